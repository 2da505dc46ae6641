// Metafile pictures from files and streams: enhanced metafiles taken as they are, Windows
// metafiles converted (a placeable one with the extent of its bounding box), and damaged or
// foreign bytes refused cleanly.
#include <gtest/gtest.h>

#include "PLib/Metafile.h"
#include "PLib/StorageIO.h"
#include "plib_test_support.h"

#include <zeftest/canvas.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A Windows metafile of a filled rectangle and a line.
std::string Wmf() {
    HDC dc = CreateMetaFileA(nullptr);
    Rectangle(dc, 10, 10, 200, 100);
    MoveToEx(dc, 0, 0, nullptr);
    LineTo(dc, 300, 150);
    HMETAFILE m = CloseMetaFile(dc);
    std::string bytes(GetMetaFileBitsEx(m, 0, nullptr), '\0');
    GetMetaFileBitsEx(m, (UINT)bytes.size(), bytes.data());
    DeleteMetaFile(m);
    return bytes;
}

// The 22-byte placeable header for a bounding box, with its checksum.
std::string Placeable(short left, short top, short right, short bottom) {
    std::vector<uint16_t> w = {0xCDD7, 0x9AC6, 0, (uint16_t)left, (uint16_t)top, (uint16_t)right, (uint16_t)bottom, 1440, 0, 0};
    uint16_t sum = 0;
    for (uint16_t v : w) sum ^= v;
    w.push_back(sum);
    return std::string(reinterpret_cast<const char*>(w.data()), w.size() * 2);
}

std::string Emf() {
    RECT frame{0, 0, 2000, 1000};
    HDC dc = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
    Ellipse(dc, 5, 5, 60, 40);
    HENHMETAFILE e = CloseEnhMetaFile(dc);
    std::string bytes(GetEnhMetaFileBits(e, 0, nullptr), '\0');
    GetEnhMetaFileBits(e, (UINT)bytes.size(), reinterpret_cast<BYTE*>(bytes.data()));
    DeleteEnhMetaFile(e);
    return bytes;
}

class GwMetafile : public ::testing::Test {
protected:
    zeftest::TempDir dir{"gwmeta"};
    HENHMETAFILE Load(const std::string& bytes) {
        const std::string path = dir.file("m.bin");
        plibtest::WriteAll(path, bytes);
        return LoadMetafileEnh(path.c_str());
    }
};

TEST_F(GwMetafile, PlaceableMetafileTakesItsBoundingBox) {
    HENHMETAFILE e = Load(Placeable(0, 0, 1000, 500) + Wmf());
    ASSERT_NE(e, nullptr);
    ENHMETAHEADER head;
    ASSERT_GT(GetEnhMetaFileHeader(e, sizeof head, &head), 0u);
    EXPECT_EQ(head.rclFrame.right - head.rclFrame.left, 1000);
    EXPECT_EQ(head.rclFrame.bottom - head.rclFrame.top, 500);
    // Played into a canvas it draws something.
    zeftest::Canvas c(100, 60);
    RECT to{0, 0, 100, 60};
    EXPECT_TRUE(PlayEnhMetaFile(c.dc, e, &to));
    EXPECT_LT(c.Count(RGB(255, 255, 255), to), 100 * 60);
    DeleteEnhMetaFile(e);

    // A bounding box away from the origin: its width and height.
    e = Load(Placeable(-200, 100, 300, 400) + Wmf());
    ASSERT_NE(e, nullptr);
    GetEnhMetaFileHeader(e, sizeof head, &head);
    EXPECT_EQ(head.rclFrame.right - head.rclFrame.left, 500);
    EXPECT_EQ(head.rclFrame.bottom - head.rclFrame.top, 300);
    DeleteEnhMetaFile(e);

    // A plain Windows metafile converts without an extent; an enhanced one is taken as it is.
    e = Load(Wmf());
    EXPECT_NE(e, nullptr);
    DeleteEnhMetaFile(e);
    const std::string emf = Emf();
    e = Load(emf);
    ASSERT_NE(e, nullptr);
    std::string back(GetEnhMetaFileBits(e, 0, nullptr), '\0');
    GetEnhMetaFileBits(e, (UINT)back.size(), reinterpret_cast<BYTE*>(back.data()));
    EXPECT_EQ(back, emf);
    DeleteEnhMetaFile(e);
}

TEST_F(GwMetafile, StreamsStayTheCallers) {
    const std::string path = dir.file("s.emf");
    plibtest::WriteAll(path, Emf());
    std::unique_ptr<StorageIO> s(StorageIO::Get(STORAGE_IO_MEMORY));
    ASSERT_EQ(s->Open(path.c_str(), STORAGE_IO_READ), 0);
    HENHMETAFILE e = LoadMetafileEnh(s.get());
    EXPECT_NE(e, nullptr);
    DeleteEnhMetaFile(e);
    EXPECT_NE(s->GetName(), nullptr);  // still open
    s->Close();
    EXPECT_EQ(LoadMetafileEnh(s.get()), nullptr);  // closed: nothing to read
    EXPECT_EQ(LoadMetafileEnh(static_cast<StorageIO*>(nullptr)), nullptr);
    EXPECT_EQ(LoadMetafileEnh(static_cast<const char*>(nullptr)), nullptr);
    EXPECT_EQ(LoadMetafileEnh(dir.file("missing.emf").c_str()), nullptr);
}

TEST_F(GwMetafile, DamagedBytesAreRefused) {
    const std::string wmf = Wmf(), emf = Emf(), placeable = Placeable(0, 0, 1000, 500) + wmf;
    // Every truncation of each kind: refused, or a picture made of the records that are whole.
    for (const std::string* good : {&wmf, &emf, &placeable}) {
        for (size_t n = 0; n < good->size(); ++n) {
            HENHMETAFILE e = Load(good->substr(0, n));
            if (e) {
                zeftest::Canvas c(20, 20);
                RECT to{0, 0, 20, 20};
                PlayEnhMetaFile(c.dc, e, &to);
                DeleteEnhMetaFile(e);
            }
        }
    }
    // Huge counts and sizes in the headers.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"text", "This is no picture at all, just words."},
        {"placeable header alone", Placeable(0, 0, 10, 10)},
        {"placeable key and nothing else", Placeable(0, 0, 10, 10).substr(0, 4)},
    };
    for (const Case& c : cases) EXPECT_EQ(Load(c.bytes), nullptr) << c.what;
    auto patched = [](std::string s, size_t at, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) s[at + i] = (char)(v >> (8 * i));
        return s;
    };
    // Windows metafile header: size in words at 6, object count at 10, largest record at 12.
    for (const std::string& bad : {patched(wmf, 6, 0x7FFFFFFF, 4), patched(wmf, 10, 0xFFFF, 2), patched(wmf, 12, 0x7FFFFFFF, 4),
                                   patched(wmf, 18 + 0, 0x7FFFFFFF, 4), patched(emf, 4, 0x7FFFFFFF, 4),
                                   patched(emf, 48, 0x7FFFFFFF, 4), patched(emf, 52, 0x7FFFFFFF, 4),
                                   patched(emf, 56, 0xFFFF, 2)}) {
        HENHMETAFILE e = Load(bad);
        if (e) {
            zeftest::Canvas c(20, 20);
            RECT to{0, 0, 20, 20};
            PlayEnhMetaFile(c.dc, e, &to);
            DeleteEnhMetaFile(e);
        }
    }
}

}  // namespace
