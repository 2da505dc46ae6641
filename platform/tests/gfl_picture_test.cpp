// The image library: pictures saved and loaded again in PNG, JPEG, GIF and BMP through stream
// callbacks and files (PNGs of few colours with a small palette), damaged pictures refused with
// the library's error, conversions.
#include <windows.h>
#include <libgfl.h>

#include <gtest/gtest.h>
#include <zeftest/files.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_seeds.h"
#include "gfl_stream.h"

namespace {

using gfltest::LoadFromStream;
using gfltest::Read;
using gfltest::Seek;
using gfltest::Stream;
using gfltest::Tell;
using gfltest::Write;

// Saves small generated pictures through the image library into memory streams, loads them back
// and compares the pixels, then feeds it damaged streams and expects errors with no picture
// returned. The fixture starts the library before each test with allocators that count live
// blocks, and after shutdown the count must be back at zero, so a test must free each bitmap it
// obtains. A separate hook, present only under the sanitizers, records the largest single
// allocation while a test has watching switched on.
int allocations = 0;
void* Alloc(GFL_UINT32 n, void*) { ++allocations; return malloc(n); }
// Blocks are counted, not bytes, so resizing one leaves the count alone.
void* Realloc(void* p, GFL_UINT32 n, void*) { return realloc(p, n); }
void Free(void* p, void*) { --allocations; free(p); }

// Under the sanitizers, the largest single allocation while a test watches.
extern "C" __attribute__((weak)) int __sanitizer_install_malloc_and_free_hooks(
    void (*onMalloc)(const volatile void*, size_t), void (*onFree)(const volatile void*));
// Atomic, because the hook runs on whichever thread allocates.
std::atomic<bool> watching{false};
std::atomic<size_t> largest{0};
// Must not allocate itself, as that would call the hook again from within.
void OnMalloc(const volatile void*, size_t n) {
    if (watching && n > largest) largest = n;
}
// Frees do not matter here: the size of single requests is wanted, not the total held.
void OnFree(const volatile void*) {}

class Gfl : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Static, so the hooks go in once per process. The symbol is weak and its address null
        // without a sanitizer, so it has to be tested before the call.
        static bool installed = false;
        if (!installed && __sanitizer_install_malloc_and_free_hooks)
            installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
    }
    void SetUp() override {
        ASSERT_EQ(gflLibraryInitEx(Alloc, Realloc, Free, nullptr), GFL_NO_ERROR);
        // GIF data is LZW-compressed, and several tests save GIFs.
        gflEnableLZW(GFL_TRUE);
    }
    void TearDown() override {
        // The library shuts down before the count is checked, so that blocks it holds for itself
        // are not taken for leaks.
        gflLibraryExit();
        EXPECT_EQ(allocations, 0);
    }
    // Eight colours in blocks: exact in every lossless format.
    static GFL_BITMAP* Picture() {
        GFL_BITMAP* b = gflAllocBitmap(GFL_RGB, 16, 12);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 16; ++x) {
                GFL_UINT8* p = b->Data + y * b->BytesPerLine + 3 * x;
                // Each block is 4 x 6 pixels, and the three bits of its number 0 to 7 switch red,
                // green and blue. Pixel (5, 7) is in block 1 + 4 = 5, so red and blue are full and
                // green is 0.
                int k = (x / 4) + 4 * (y / 6);
                p[0] = (k & 1) ? 255 : 0;
                p[1] = (k & 2) ? 255 : 0;
                p[2] = (k & 4) ? 255 : 0;
            }
        return b;
    }
    static Stream Save(const GFL_BITMAP* b, const char* ext) {
        GFL_SAVE_PARAMS sp;
        gflGetDefaultSaveParams(&sp);
        // Lets the library convert where a format cannot hold the picture as it is, as with RGB
        // pixels into GIF's palette.
        sp.Flags = GFL_SAVE_ANYWAY;
        sp.FormatIndex = gflGetFormatIndexByName(ext);
        sp.Callbacks.Write = Write;
        sp.Callbacks.Tell = Tell;
        sp.Callbacks.Seek = Seek;
        Stream s;
        EXPECT_EQ(gflSaveBitmapIntoHandle(&s, b, &sp), GFL_NO_ERROR) << ext;
        // The stream comes back standing at its end, where Write left it.
        return s;
    }
    static GFL_ERROR Load(Stream& s, GFL_BITMAP** b) { return LoadFromStream(s, b); }
};

TEST_F(Gfl, SavesAndLoadsEveryFormat) {
    GFL_BITMAP* pic = Picture();
    for (const char* ext : {"png", "jpg", "gif", "bmp"}) {
        EXPECT_TRUE(gflFormatIsReadableByName(ext));
        EXPECT_TRUE(gflFormatIsWritableByName(ext));
        Stream s = Save(pic, ext);
        ASSERT_GT(s.data.size(), 20u) << ext;
        WriteFuzzSeed("picture", std::string("blocks.") + ext, s.data);
        // Handed over at its end, as after writing: read from the start.
        GFL_BITMAP* back = nullptr;
        ASSERT_EQ(Load(s, &back), GFL_NO_ERROR) << ext;
        ASSERT_TRUE(back);
        EXPECT_EQ(back->Width, 16);
        EXPECT_EQ(back->Height, 12);
        EXPECT_EQ(back->BitsPerComponent, 8);
        // JPEG is lossy: its block centres keep their colours.
        bool lossy = strcmp(ext, "jpg") == 0;
        // JPEG is compared at one point inside each block only, x = 2, 6, 10, 14 and y = 3, 9,
        // since its errors gather at the block borders. The other formats are compared at each
        // pixel without tolerance.
        int tolerance = lossy ? 64 : 0;
        // Taken from the loaded picture, so the comparison steps through its pixels by its own
        // size while the source steps by 3.
        int comps = back->ComponentsPerPixel;
        for (int y = lossy ? 3 : 0; y < 12; y += lossy ? 6 : 1)
            for (int x = lossy ? 2 : 0; x < 16; x += lossy ? 4 : 1)
                for (int k = 0; k < 3; ++k)
                    EXPECT_NEAR(back->Data[y * back->BytesPerLine + comps * x + k], pic->Data[y * pic->BytesPerLine + 3 * x + k],
                                tolerance) << ext << " " << x << "," << y;
        gflFreeBitmap(back);
    }
    EXPECT_EQ(gflGetFormatIndexByName("wmf"), -1);
    EXPECT_FALSE(gflFormatIsReadableByName(""));
    gflFreeBitmap(pic);
}

TEST_F(Gfl, PngsOfFewColoursAreWrittenWithASmallPalette) {
    // Pictures of 20 x 16 pixels with the number of colours; the PNG header's bit depth and
    // colour type (3: palette, 2: RGB); and the pixels read back exactly.
    const struct {
        int colours, depth, type;
    } cases[] = {{1, 1, 3}, {2, 1, 3}, {3, 2, 3}, {4, 2, 3}, {5, 4, 3}, {16, 4, 3}, {17, 8, 3}, {256, 8, 3}, {257, 8, 2}, {320, 8, 2}};
    // The depth is the smallest of 1, 2, 4 and 8 bits that can number the colours: 4 colours fit 2
    // bits, 5 need 4 and 17 need 8. At 257 a palette is too small and the file turns to RGB. With
    // 320 colours each of the 20 x 16 pixels has its own.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colours);
        GFL_BITMAP* pic = gflAllocBitmap(GFL_RGB, 20, 16);
        for (int i = 0; i < 20 * 16; ++i) {
            const int k = i % c.colours;
            // Indexing straight through the pixels relies on rows without padding; 20 pixels take
            // 60 bytes, already a multiple of four.
            GFL_UINT8* p = pic->Data + i * 3;
            // Red alone tells the first 256 values of k apart, as 37 is odd and the product wraps
            // at 256. Beyond that green does: k = 0 and k = 256 both give red 0, but green 0 and
            // 36.
            p[0] = (GFL_UINT8)(k * 37);
            p[1] = (GFL_UINT8)(k / 7);
            p[2] = (GFL_UINT8)(255 - k % 200);
        }
        Stream s = Save(pic, "png");
        // The signature takes 8 bytes, the header chunk's length and type 8 and the width and
        // height 8, which puts the bit depth at byte 24 and the colour type at 25.
        ASSERT_GT(s.data.size(), 26u);
        EXPECT_EQ(s.data[24], c.depth);
        EXPECT_EQ(s.data[25], c.type);
        GFL_BITMAP* back = nullptr;
        ASSERT_EQ(Load(s, &back), GFL_NO_ERROR);
        // A palette file too is expected back as RGB, so the pixels can be compared directly.
        ASSERT_EQ(back->ComponentsPerPixel, 3);
        EXPECT_EQ(memcmp(back->Data, pic->Data, 20 * 16 * 3), 0);
        gflFreeBitmap(back);
        gflFreeBitmap(pic);
    }
}

TEST_F(Gfl, PngsReadBackExactlyAtEveryCompressionLevel) {
    // Rows that repeat the row above in runs, and rows that change: a few colours (a palette), more
    // than 256 colours (RGB) and grey; at the fast levels and the default.
    const struct {
        GFL_UINT16 type;
        int colours;
    } pictures[] = {{GFL_RGB, 3}, {GFL_RGB, 40}, {GFL_RGB, 300}, {GFL_GREY, 200}};
    for (const auto& pic : pictures)
        for (GFL_UINT16 level : {1, 3, 6}) {
            SCOPED_TRACE(std::to_string(pic.colours) + " colours, level " + std::to_string(level));
            // An RGB row of 37 pixels is 111 bytes, not a multiple of four, so rows may carry
            // padding. They are addressed through BytesPerLine and compared one by one without it.
            GFL_BITMAP* b = gflAllocBitmap(pic.type, 37, 29);
            for (int y = 0; y < 29; ++y)
                for (int x = 0; x < 37; ++x) {
                    // Rows 4 to 9 and 20 to 28 each repeat the row above.
                    const int row = y >= 4 && y < 10 ? 3 : y >= 20 ? 19 : y;
                    const int k = (x * 7 + row * 13) % pic.colours;
                    GFL_UINT8* p = b->Data + y * b->BytesPerLine + x * b->ComponentsPerPixel;
                    // Values past 255 wrap in the first component, and the second keeps them
                    // apart: k = 4 gives 4, 2, 12 and k = 260 gives 4, 130, 12.
                    for (int c = 0; c < b->ComponentsPerPixel; ++c) p[c] = (GFL_UINT8)(c == 0 ? k : c == 1 ? k / 2 : k * 3);
                }
            GFL_SAVE_PARAMS sp;
            gflGetDefaultSaveParams(&sp);
            sp.FormatIndex = gflGetFormatIndexByName("png");
            sp.CompressionLevel = level;
            sp.Callbacks.Write = Write;
            sp.Callbacks.Tell = Tell;
            sp.Callbacks.Seek = Seek;
            Stream s;
            ASSERT_EQ(gflSaveBitmapIntoHandle(&s, b, &sp), GFL_NO_ERROR);
            GFL_BITMAP* back = nullptr;
            ASSERT_EQ(Load(s, &back), GFL_NO_ERROR);
            ASSERT_EQ(back->ComponentsPerPixel, b->ComponentsPerPixel);
            for (int y = 0; y < 29; ++y)
                EXPECT_EQ(memcmp(back->Data + y * back->BytesPerLine, b->Data + y * b->BytesPerLine,
                                 (size_t)37 * b->ComponentsPerPixel),
                          0)
                    << "row " << y;
            gflFreeBitmap(back);
            gflFreeBitmap(b);
        }
}

TEST_F(Gfl, DamagedPicturesAreRefused) {
    GFL_BITMAP* pic = Picture();
    for (const char* ext : {"png", "jpg", "gif", "bmp"}) {
        Stream good = Save(pic, ext);
        // Cut in the middle of the pixels, and with the header mangled.
        Stream cut;
        cut.data.assign(good.data.begin(), good.data.begin() + good.data.size() / 3);
        Stream mangled = good;
        for (size_t i = 10; i < 40 && i < mangled.data.size(); ++i) mangled.data[i] = 0xFF;
        for (Stream* s : {&cut, &mangled}) {
            // Starts as a non-null pointer to show that a failed load itself sets the result to
            // null.
            GFL_BITMAP* b = reinterpret_cast<GFL_BITMAP*>(1);
            GFL_ERROR e = Load(*s, &b);
            EXPECT_NE(e, GFL_NO_ERROR) << ext;
            EXPECT_EQ(b, nullptr) << ext;
        }
    }
    // A GIF whose logical screen is far larger than its one small image: refused, not filled.
    Stream huge = Save(pic, "gif");
    // A GIF keeps its screen width in bytes 6 and 7 and its height in 8 and 9, low byte first, so
    // 0x00 0x30 reads as 0x3000 = 12288. The image inside stays 16 x 12.
    for (size_t i : {6, 7, 8, 9}) huge.data[i] = i % 2 ? 0x30 : 0x00;  // 12288 x 12288
    GFL_BITMAP* hb = nullptr;
    EXPECT_EQ(Load(huge, &hb), GFL_ERROR_FILE_READ);
    EXPECT_EQ(hb, nullptr);
    // A progressive JPEG declaring 56832 x 53719 pixels, past the library's 1 GiB a picture: refused
    // before the decoder sets up its buffers for that size (which ask for a gigabyte at once).
    GFL_SAVE_PARAMS sp;
    gflGetDefaultSaveParams(&sp);
    sp.Flags = GFL_SAVE_ANYWAY;
    sp.FormatIndex = gflGetFormatIndexByName("jpg");
    sp.Progressive = GFL_TRUE;
    sp.Callbacks.Write = Write;
    sp.Callbacks.Tell = Tell;
    sp.Callbacks.Seek = Seek;
    Stream vast;
    ASSERT_EQ(gflSaveBitmapIntoHandle(&vast, pic, &sp), GFL_NO_ERROR);
    // Starts after the two-byte start marker and steps from segment to segment. A segment's length
    // is stored high byte first and counts itself but not the marker, hence the step of 2 plus the
    // length. 0xFFC2 marks a progressive frame.
    size_t frame = 2;
    while (frame + 9 < vast.data.size() && !(vast.data[frame] == 0xFF && vast.data[frame + 1] == 0xC2))
        frame += 2 + (vast.data[frame + 2] << 8 | vast.data[frame + 3]);
    // The frame header must have been found with its size inside the data before four bytes are
    // overwritten there.
    ASSERT_LT(frame + 9, vast.data.size());
    const unsigned char size[4] = {0xD1, 0xD7, 0xDE, 0x00};  // height 53719, width 56832
    // Marker, length and sample precision take the first five bytes of the segment; height and
    // width follow, high byte first. At three bytes a pixel the declared size comes to about 9.2
    // billion bytes.
    std::memcpy(&vast.data[frame + 5], size, sizeof size);
    // Reset just before watching starts, and watching stops right after the load, so only this
    // load's requests are recorded.
    largest = 0;
    watching = true;
    GFL_BITMAP* vb = reinterpret_cast<GFL_BITMAP*>(1);
    EXPECT_EQ(Load(vast, &vb), GFL_ERROR_FILE_READ);
    watching = false;
    EXPECT_EQ(vb, nullptr);
    if (__sanitizer_install_malloc_and_free_hooks) {
        EXPECT_LT(largest.load(), size_t(64) << 20);
    }
    Stream garbage;
    garbage.data.assign(100, 0x42);
    GFL_BITMAP* b = nullptr;
    EXPECT_EQ(Load(garbage, &b), GFL_ERROR_UNKNOWN_FORMAT);
    // Its first read already returns 0 bytes.
    Stream empty;
    EXPECT_NE(Load(empty, &b), GFL_NO_ERROR);
    EXPECT_STRNE(gflGetErrorString(GFL_ERROR_UNKNOWN_FORMAT), "");
    gflFreeBitmap(pic);
}

TEST_F(Gfl, FilesAndConversions) {
    GFL_BITMAP* pic = Picture();
    zeftest::TempDir dir;
    std::string path = dir.file("gfl_test_picture.png");
    GFL_SAVE_PARAMS sp;
    gflGetDefaultSaveParams(&sp);
    sp.FormatIndex = gflGetFormatIndexByName("png");
    ASSERT_EQ(gflSaveBitmap(path.c_str(), pic, &sp), GFL_NO_ERROR);
    GFL_BITMAP* back = nullptr;
    GFL_FILE_INFORMATION info;
    ASSERT_EQ(gflLoadBitmap(path.c_str(), &back, nullptr, &info), GFL_NO_ERROR);
    EXPECT_EQ(info.FormatIndex, sp.FormatIndex);
    EXPECT_EQ(info.Width, 16);
    // With the file gone, the same path now serves for the load that cannot open it.
    remove(path.c_str());
    GFL_BITMAP* missing = nullptr;
    EXPECT_EQ(gflLoadBitmap(path.c_str(), &missing, nullptr, nullptr), GFL_ERROR_FILE_OPEN);
    EXPECT_EQ(missing, nullptr);

    GFL_BITMAP* big = nullptr;
    // The result goes to a new bitmap and pic stays as it was, since later steps still use it.
    ASSERT_EQ(gflResize(pic, &big, 32, 24, GFL_RESIZE_BILINEAR, 0), GFL_NO_ERROR);
    EXPECT_EQ(big->Width, 32);
    EXPECT_EQ(big->Data[0], pic->Data[0]);
    GFL_BITMAP* grey = nullptr;
    ASSERT_EQ(gflChangeColorDepth(pic, &grey, GFL_MODE_TO_256GREY, 0), GFL_NO_ERROR);
    EXPECT_EQ(grey->Type, GFL_GREY);
    EXPECT_EQ(grey->ComponentsPerPixel, 1);
    GFL_BITMAP* colour = nullptr;
    ASSERT_EQ(gflChangeColorDepth(grey, &colour, GFL_MODE_TO_RGB, 0), GFL_NO_ERROR);
    EXPECT_EQ(colour->ComponentsPerPixel, 3);

    // Through a device-dependent bitmap and back.
    HBITMAP ddb = nullptr;
    ASSERT_EQ(gflConvertBitmapIntoDDB(pic, &ddb), GFL_NO_ERROR);
    GFL_BITMAP* again = nullptr;
    ASSERT_EQ(gflConvertDDBIntoBitmap(ddb, &again), GFL_NO_ERROR);
    // One comparison over whole rows works because 16 pixels take 48 bytes and need no padding.
    EXPECT_EQ(memcmp(again->Data, pic->Data, pic->BytesPerLine * pic->Height), 0);
    DeleteObject(ddb);
    GFL_BITMAP* none = nullptr;
    // The handle was deleted just above, so the conversion must fail and leave the result null.
    EXPECT_NE(gflConvertDDBIntoBitmap(ddb, &none), GFL_NO_ERROR);
    EXPECT_EQ(none, nullptr);
    // Each result is a bitmap of its own; one left out would show up in TearDown's count.
    for (GFL_BITMAP* x : {pic, back, big, grey, colour, again}) gflFreeBitmap(x);
}

}  // namespace
