// Device-independent bitmaps: every depth and compression loaded from files and drawn, pixels read
// back, sizes and palettes, the module-folder lookup, resources and memory, the read-only mapping,
// and damaged files (truncated, huge counts, wrong headers) refused cleanly.
#include <gtest/gtest.h>

#include "PLib/gwdib.h"
#include "PLib/gwstate.h"
#include "plib_test_support.h"

#include <winport.h>

#include <zeftest/canvas.h>

#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The colours of the little test picture, row by row from the top: 4 x 3 pixels.
const COLORREF kPicture[3][4] = {{RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 255)},
                                 {RGB(0, 0, 0), RGB(255, 255, 0), RGB(0, 255, 255), RGB(255, 0, 255)},
                                 {RGB(128, 128, 128), RGB(255, 0, 0), RGB(0, 0, 0), RGB(0, 0, 255)}};
// The position of a colour in this table is the value that the 4-bit and 8-bit pixels store, so
// the order fixes the bytes of those files. All nine colours of the picture must be here, and the
// count 9 is repeated in Index, in Bmp and in the palette checks.
const COLORREF kPalette[] = {RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(0, 0, 255),     RGB(255, 255, 255),
                             RGB(0, 0, 0),     RGB(255, 255, 0), RGB(0, 255, 255),   RGB(255, 0, 255),
                             RGB(128, 128, 128)};

// Searches the table from the front. A colour that is not in it would come back as 0 and so turn
// red, which the present picture cannot cause.
int Index(COLORREF c) {
    for (int i = 0; i < 9; ++i)
        if (kPalette[i] == c) return i;
    return 0;
}

// Appends the low bytes of v, lowest first, as BMP fields are stored: Put(s, 0x7C00, 4) adds 00 7C
// 00 00. More than 4 bytes would shift a 32-bit value too far.
void Put(std::string& s, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s.push_back((char)(v >> (8 * i)));
}

struct Format {
    const char* name;
    int bpp;
    DWORD compression;
    // True stores the top row first and writes the height as a negative number.
    bool topDown;
};

// A BMP file of the test picture in the format; the 1-bit one shows only black and white.
std::string Bmp(const Format& f) {
    const int w = 4, h = 3;
    std::string pixels;
    // Rows are filled up to whole 32-bit words. Four pixels take 4 bytes at 1, 4 and 8 bits, 8
    // bytes at 16, 12 bytes at 24 and 16 bytes at 32.
    const int stride = ((w * f.bpp + 31) / 32) * 4;
    for (int r = 0; r < h; ++r) {
        // A bottom-up file begins with the last picture row, so r = 0 takes y = 2.
        const int y = f.topDown ? r : h - 1 - r;
        std::string row;
        if (f.compression == BI_RLE8) {
            // The braces make a string of two characters, a run length of 1 and the colour index.
            // Round brackets would mean one copy of the index character and lose the length.
            for (int x = 0; x < w; ++x) row += std::string{1, (char)Index(kPicture[y][x])};
            // The length 2 is needed because the literal alone would end at its first zero and add
            // nothing. Run rows are not padded to the stride, hence the jump past the resize
            // below.
            pixels += row + std::string("\0\0", 2);  // four runs of one, end of line
            continue;
        }
        if (f.compression == BI_RLE4) {
            // One run of length 2 covers two pixels, with the left index in the high half of the
            // byte. The top row, with indexes 0 1 2 3, becomes 02 01 02 23.
            for (int x = 0; x < w; x += 2)
                row += std::string{2, (char)(Index(kPicture[y][x]) << 4 | Index(kPicture[y][x + 1]))};
            pixels += row + std::string("\0\0", 2);
            continue;
        }
        for (int x = 0; x < w; ++x) {
            COLORREF c = kPicture[y][x];
            BYTE r8 = GetRValue(c), g8 = GetGValue(c), b8 = GetBValue(c);
            switch (f.bpp) {
            case 1:
                if (x == 0) row.assign(1, 0);
                // The leftmost pixel is the highest bit. In the top row just x = 3 is white, which
                // gives 0x80 >> 3 = 0x10.
                if (c == RGB(255, 255, 255)) row[0] |= (char)(0x80 >> x);
                break;
            case 4:
                // An even x opens a new byte with its index in the high half and the odd x after
                // it fills the low half, so indexes 8 and 0 give 0x80.
                if (x % 2 == 0) row.push_back((char)(Index(c) << 4));
                else row.back() |= (char)Index(c);
                break;
            case 8: row.push_back((char)Index(c)); break;
            // Five bits for each channel with red highest. Grey 128 becomes 16 in every channel,
            // which makes 0x4210.
            case 16: Put(row, (uint32_t)(r8 >> 3) << 10 | (g8 >> 3) << 5 | (b8 >> 3), 2); break;
            // Blue sits in the lowest byte, so the file order is blue, green, red; pure red is
            // written as 00 00 FF.
            case 24: Put(row, (uint32_t)b8 | g8 << 8 | r8 << 16, 3); break;
            case 32: Put(row, (uint32_t)b8 | g8 << 8 | r8 << 16, 4); break;
            }
        }
        row.resize(stride, 0);
        pixels += row;
    }
    // The closing pair 0, 1 marks the end of the bitmap. With it the 8-bit runs take 3 * 10 + 2 =
    // 32 bytes and the 4-bit runs 3 * 6 + 2 = 20.
    if (f.compression == BI_RLE8 || f.compression == BI_RLE4) pixels += std::string("\0\1", 2);
    std::string table;
    // Palette files carry nine entries, fewer than the 16 or 256 their depth allows, so a loader
    // has to use the stated count to find where the pixels begin.
    int colors = f.bpp == 1 ? 2 : f.bpp <= 8 ? 9 : 0;
    if (f.bpp == 1) {
        Put(table, 0, 4);
        Put(table, 0xFFFFFF, 4);
    } else {
        for (int i = 0; i < colors; ++i) Put(table, GetBValue(kPalette[i]) | GetGValue(kPalette[i]) << 8 | GetRValue(kPalette[i]) << 16, 4);
    }
    std::string masks;
    // The masks describe the same 5-5-5 layout that the plain 16-bit file has by default, so both
    // files hold equal pixel bytes. These 12 bytes stand between the 40-byte header and the
    // pixels.
    if (f.compression == BI_BITFIELDS) {
        Put(masks, 0x7C00, 4);
        Put(masks, 0x03E0, 4);
        Put(masks, 0x001F, 4);
    }
    std::string info;
    // The fields follow the 40-byte header in order. WithField relies on their offsets: width 4,
    // height 8, planes 12, bits 14, compression 16, image size 20, colour count 32.
    Put(info, 40, 4);
    Put(info, w, 4);
    Put(info, f.topDown ? (uint32_t)-h : (uint32_t)h, 4);
    Put(info, 1, 2);
    Put(info, f.bpp, 2);
    Put(info, f.compression, 4);
    // Uncompressed pictures may state 0 because their size follows from the dimensions. The length
    // of runs cannot be worked out that way, so it is stated.
    Put(info, f.compression == BI_RLE8 || f.compression == BI_RLE4 ? (uint32_t)pixels.size() : 0, 4);
    Put(info, 2835, 4);
    Put(info, 2835, 4);
    Put(info, f.bpp == 1 ? 0 : colors, 4);  // the 1-bit picture leaves its count to the default of 2
    Put(info, 0, 4);
    std::string body = info + masks + table + pixels;
    std::string file = "BM";
    Put(file, (uint32_t)(14 + body.size()), 4);
    Put(file, 0, 4);
    // The offset of the pixels from the start of the file: 14 + 40 + 36 = 90 for the 8-bit
    // picture, 54 for the 24-bit one and 66 with bit fields.
    Put(file, (uint32_t)(14 + info.size() + masks.size() + table.size()), 4);
    return file + body;
}

// Tests pick entries by position: 2 is plain 8-bit, 4 is 16-bit, 5 is bit fields, 6 is 24-bit and
// 8 is 8-bit runs. New formats belong at the end, or those indexes must change too.
const Format kFormats[] = {
    {"1 bit", 1, BI_RGB, false},        {"4 bits", 4, BI_RGB, false},  {"8 bits", 8, BI_RGB, false},
    {"8 bits top-down", 8, BI_RGB, true}, {"16 bits", 16, BI_RGB, false}, {"16 bits bit fields", 16, BI_BITFIELDS, false},
    {"24 bits", 24, BI_RGB, false},     {"32 bits", 32, BI_RGB, true}, {"8-bit runs", 8, BI_RLE8, false},
    {"4-bit runs", 4, BI_RLE4, false},
};

// What should be read back after the loss of the format. One bit turns everything but white into
// black, and 16 bits drop the low three bits of a channel, so 255 becomes 248 while 128 stays.
COLORREF Expected(const Format& f, int x, int y) {
    COLORREF c = kPicture[y][x];
    if (f.bpp == 1) return c == RGB(255, 255, 255) ? c : RGB(0, 0, 0);
    if (f.bpp == 16) return RGB(GetRValue(c) & 0xF8, GetGValue(c) & 0xF8, GetBValue(c) & 0xF8);
    return c;
}

// Colours compared with room for the 5-bit channels' widening.
bool Near(COLORREF a, COLORREF b) {
    // A full 5-bit channel may be widened to 248 or to 255, a difference of 7, which the limit of
    // 8 lets through.
    return std::abs(GetRValue(a) - GetRValue(b)) <= 8 && std::abs(GetGValue(a) - GetGValue(b)) <= 8 &&
           std::abs(GetBValue(a) - GetBValue(b)) <= 8;
}

// googletest builds a new fixture for every test, so the report mode and the temporary folder are
// set up afresh each time.
class GwDib : public ::testing::Test {
protected:
    plibtest::ReportModes quiet{LOGMODE_CONSOLE};
    zeftest::TempDir dir{"gwdib"};
    std::string Write(const std::string& name, const std::string& bytes) {
        std::string path = dir.file(name);
        plibtest::WriteAll(path, bytes);
        return path;
    }
};

// Takes every format through a whole life: load, dimensions, palette, drawing, single pixels and
// unloading. The record is unloaded at the end of a pass, before the next pass writes p.bmp again.
TEST_F(GwDib, EveryDepthLoadsAndDraws) {
    for (const Format& f : kFormats) {
        DIB dib{};
        ASSERT_EQ(DIB_LoadFile(&dib, Write("p.bmp", Bmp(f)).c_str(), 0), 1) << f.name;
        EXPECT_EQ(dib.mark, DIB_MARK);
        EXPECT_EQ(dib.fromFile, 1u);
        DWORD w = 0, h = 0, bpp = 0;
        ASSERT_EQ(DIB_GetDim(&dib, &w, &h, &bpp), 1);
        EXPECT_EQ(w, 4u);
        EXPECT_EQ(h, 3u);
        EXPECT_EQ(bpp, (DWORD)f.bpp);
        // The 1-bit file states a count of 0, so the 2 shows that the default was filled in, while
        // 9 is the count as stated in the file.
        EXPECT_EQ(dib.colors, f.bpp == 1 ? 2u : f.bpp <= 8 ? 9u : 0u) << f.name;
        EXPECT_EQ(DIB_GetPalette(&dib) != nullptr, f.bpp <= 8) << f.name;

        zeftest::Canvas c(20, 12);
        // The plain copy covers columns 2 to 5 and rows 1 to 3, and the stretched one columns 8 to
        // 15 and rows 0 to 5, so they do not overlap on the canvas.
        EXPECT_EQ(DIB_Draw(&dib, c.dc, 2, 1), 1);
        EXPECT_EQ(DIB_Draw2(&dib, c.dc, 8, 0, 8, 6), 1);  // stretched twice
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 4; ++x) {
                EXPECT_TRUE(Near(c.At(2 + x, 1 + y), Expected(f, x, y))) << f.name << " " << x << "," << y;
                // Every source pixel becomes a 2 x 2 block, and its lower right corner is read.
                // The last pixel, 3,2, is found at 15,5.
                EXPECT_TRUE(Near(c.At(8 + 2 * x + 1, 2 * y + 1), Expected(f, x, y))) << f.name << " " << x << "," << y;
                EXPECT_TRUE(Near(DIB_GetPixel(&dib, x, y), Expected(f, x, y))) << f.name << " " << x << "," << y;
            }
        }
        EXPECT_EQ(c.At(6, 1), RGB(255, 255, 255));  // nothing beyond the picture's own size
        EXPECT_EQ(DIB_GetPixel(&dib, 4, 0), 0u);    // x equal to the width
        EXPECT_EQ(DIB_GetPixel(&dib, 0, 3), 0u);
        EXPECT_EQ(DIB_GetPixel(&dib, -1, 0), 0u);
        EXPECT_EQ(DIB_Unload(&dib), 1);
        EXPECT_EQ(dib.mark, 0u);
        // Unloading clears the mark, and the record can still be passed in: the calls then answer
        // 0 instead of using the released picture.
        EXPECT_EQ(DIB_GetDim(&dib, &w, &h, &bpp), 0);
        EXPECT_EQ(DIB_Draw(&dib, c.dc, 0, 0), 0);
    }
}

TEST_F(GwDib, ImageSizeAndPalettes) {
    // A 24-bit picture states 0 as its image size: rows raised to whole words times the height.
    DIB dib{};
    ASSERT_EQ(DIB_LoadFile(&dib, Write("p24.bmp", Bmp(kFormats[6])).c_str(), 1), 1);
    // A row takes (96 + 31) / 32 = 3 words or 12 bytes, and three rows make 36.
    EXPECT_EQ(dib.imageSize, (DWORD)(((24 * 4 + 31) / 32) * 4 * 3));
    EXPECT_EQ(DIB_GetPalette(&dib), nullptr);
    zeftest::Canvas c(4, 4);
    EXPECT_EQ(DIB_UsePalette(&dib, c.dc, 0), 0);
    EXPECT_EQ(DIB_SetSystemPalette(&dib, c.dc), 1);  // no colour table: a halftone palette
    EXPECT_NE(DIB_GetPalette(&dib), nullptr);
    EXPECT_GT(DIB_UsePalette(&dib, c.dc, 1), 0);
    // The default palette goes back into the context first, because the next load releases the
    // record's palette and GDI palettes should not be deleted while selected.
    SelectPalette(c.dc, (HPALETTE)GetStockObject(DEFAULT_PALETTE), TRUE);
    // Reloading an 8-bit picture into the same record releases the first one.
    ASSERT_EQ(DIB_LoadFile(&dib, Write("p8.bmp", Bmp(kFormats[2])).c_str(), 1), 1);
    // The 8-bit picture already has a palette from its own colour table, so no halftone palette is
    // made and the answer is 0.
    EXPECT_EQ(DIB_SetSystemPalette(&dib, c.dc), 0);
    EXPECT_EQ(DIB_UsePalette(&dib, c.dc, 0), 9);
    SelectPalette(c.dc, (HPALETTE)GetStockObject(DEFAULT_PALETTE), TRUE);
    PALETTEENTRY e[9];
    ASSERT_EQ(GetPaletteEntries(DIB_GetPalette(&dib), 0, 9, e), 9u);
    EXPECT_EQ(RGB(e[5].peRed, e[5].peGreen, e[5].peBlue), kPalette[5]);
    EXPECT_EQ(dib.imageSize, (DWORD)(4 * 3));
    DIB_Unload(&dib);
    // Records without a picture.
    DIB garbage;
    // The filling stands for an uninitialised record. Its mark does not match, so the pointers and
    // handles in it must not be released as if they were real.
    memset(&garbage, 0x5A, sizeof garbage);
    EXPECT_EQ(DIB_Unload(&garbage), 1);  // not marked: just cleared
    EXPECT_EQ(garbage.view, nullptr);
    EXPECT_EQ(DIB_Unload(nullptr), 0);
    EXPECT_EQ(DIB_LoadFile(nullptr, "x.bmp", 0), 0);
    EXPECT_EQ(DIB_GetPalette(nullptr), nullptr);
}

// A bare name not found as it stands is looked for in the folder of the module given to gwinit; a
// name with a folder part is not looked for elsewhere.
TEST_F(GwDib, BareNamesAreLookedForInTheModuleFolder) {
    char program[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, program, sizeof program);
    ASSERT_GT(n, 0u);
    std::string folder(program, n);
    folder = folder.substr(0, folder.find_last_of("\\/"));
    // The process id keeps two test programs running at the same time from using the same file in
    // the shared folder.
    const std::string name = "gwdib_module_" + std::to_string(getpid()) + ".bmp";
    // The module's file name is in the system's form; the fixture is written through its native form.
    plibtest::WriteAll(winport::NativePath((folder + "\\" + name).c_str()), Bmp(kFormats[2]));
    // The module is state of the whole process. It is set back to none at the end, so that later
    // tests do not inherit the folder search.
    gwinit(GetModuleHandleA(nullptr));
    DIB dib{};
    EXPECT_EQ(DIB_LoadFile(&dib, name.c_str(), 1), 1);
    EXPECT_EQ(DIB_Unload(&dib), 1);
    EXPECT_EQ(DIB_LoadFile(&dib, ("nowhere\\" + name).c_str(), 1), 0);  // a folder part: no looking further
    EXPECT_EQ(DIB_LoadFile(&dib, "gwdib_missing.bmp", 1), 0);
    EXPECT_EQ(dib.mark, 0u);
    gwinit(plibtest::NoModule());
    // This file lies beside the program and not in the fixture's temporary folder, so it has to be
    // deleted here, after the picture has been unloaded.
    DeleteFileA((folder + "\\" + name).c_str());
}

TEST_F(GwDib, TheFileStaysMappedReadOnly) {
    const std::string path = Write("ro.bmp", Bmp(kFormats[6]));
    const std::string before = plibtest::ReadAll(path);
    // With this attribute an open that asks for write access fails, so a successful load shows
    // that reading is all the loader asks for.
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
    DIB dib{};
    ASSERT_EQ(DIB_LoadFile(&dib, path.c_str(), 0), 1);  // a read-only file loads
    EXPECT_NE(dib.view, nullptr);
    // Not shared: nobody else opens it while it is loaded; shared for reading: readers may.
    HANDLE other = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(other, INVALID_HANDLE_VALUE);
    if (other != INVALID_HANDLE_VALUE) CloseHandle(other);
    // Loading into the same record has to let go of the first, unshared open of this file, or the
    // second open would be refused.
    ASSERT_EQ(DIB_LoadFile(&dib, path.c_str(), 1), 1);
    // Sharing must agree on both sides: the reader offers FILE_SHARE_READ too, since the loader
    // already holds the file open for reading.
    other = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(other, INVALID_HANDLE_VALUE);
    if (other != INVALID_HANDLE_VALUE) CloseHandle(other);
    zeftest::Canvas c(4, 3);
    DIB_Draw(&dib, c.dc, 0, 0);
    DIB_Unload(&dib);
    EXPECT_EQ(plibtest::ReadAll(path), before);
    // Windows does not delete a read-only file, so the attribute is taken off before the temporary
    // folder is cleaned up.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(GwDib, ResourcesAndMemory) {
    DIB dib{};
    // The test program must carry a bitmap resource of this name: 8 bits deep, 4 pixels wide and
    // with yellow at 1,1, like the picture above.
    ASSERT_EQ(DIB_LoadRes(&dib, GetModuleHandleA(nullptr), "GWDRAW_DIB"), 1);
    EXPECT_EQ(dib.fromResource, 1u);
    DWORD w = 0, h = 0, bpp = 0;
    DIB_GetDim(&dib, &w, &h, &bpp);
    EXPECT_EQ(w, 4u);
    EXPECT_EQ(bpp, 8u);
    EXPECT_EQ(DIB_GetPixel(&dib, 1, 1), kPicture[1][1]);
    // A failed load does not leave the earlier picture in place; the record ends up unmarked.
    EXPECT_EQ(DIB_LoadRes(&dib, GetModuleHandleA(nullptr), "NO_SUCH_BITMAP"), 0);
    EXPECT_EQ(dib.mark, 0u);

    const std::string file = Bmp(kFormats[4]);
    // In memory a picture begins with its info header, so the 14 bytes of file header are left
    // out. Whole 32-bit words give the header the alignment it would lack at offset 14; here 64
    // bytes make 16 words.
    std::vector<uint32_t> aligned((file.size() - 14 + 3) / 4);
    memcpy(aligned.data(), file.data() + 14, file.size() - 14);
    ASSERT_EQ(DIB_LoadMem(&dib, aligned.data()), 1);
    EXPECT_EQ(dib.fromMemory, 1u);
    EXPECT_TRUE(Near(DIB_GetPixel(&dib, 2, 0), Expected(kFormats[4], 2, 0)));
    std::string os2 = file.substr(14);
    // The header size is stored lowest byte first and its other three bytes are 0, so changing
    // this one byte turns 40 into 12.
    os2[0] = 12;  // a 12-byte header
    plibtest::Console console;
    EXPECT_EQ(DIB_LoadMem(&dib, os2.data()), 0);
    EXPECT_NE(console.Take().find("Not a valid Windows bitmap -- probably an OS/2 bitmap"), std::string::npos);
    EXPECT_EQ(dib.mark, 0u);
    EXPECT_EQ(DIB_LoadMem(&dib, nullptr), 0);
}

// A 40-byte header field changed in a valid 8-bit file.
std::string WithField(std::string bmp, size_t offset, uint32_t value, int bytes = 4) {
    // Offsets count from the info header, behind the 14 bytes of file header. The string is taken
    // by value, so the valid file stays as it was. Planes and bit count are 2-byte fields and need
    // bytes = 2, or the field after them would be overwritten.
    for (int i = 0; i < bytes; ++i) bmp[14 + offset + i] = (char)(value >> (8 * i));
    return bmp;
}

// The damaged values aim at size arithmetic as well as at plain limits. A width of 0x40000000 at 8
// bits gives 2^33 bits, which is 0 in 32-bit arithmetic; a height of 0x80000000 has no positive
// counterpart in 32 bits; 200 colours need 800 bytes in a file of 90; and 30000 rows of 4 bytes
// need 120000 in a file of 102.
TEST_F(GwDib, DamagedFilesAreRefused) {
    const std::string good8 = Bmp(kFormats[2]), good24 = Bmp(kFormats[6]), runs = Bmp(kFormats[8]);
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"not BM", "BA" + good8.substr(2)},
        {"OS/2 header", WithField(good8, 0, 12)},
        {"longer header", WithField(good8, 0, 124)},
        {"huge colour count", WithField(good8, 32, 0x7FFFFFFF)},
        {"colour count above the bits", WithField(good8, 32, 257)},
        {"colour count of a deep picture", WithField(good24, 32, 100000)},
        {"colour table beyond the file", WithField(good24, 32, 200)},
        {"huge width", WithField(good8, 4, 0x40000000)},
        {"negative width", WithField(good8, 4, (uint32_t)-4)},
        {"zero height", WithField(good8, 8, 0)},
        {"rows beyond the file", WithField(good8, 8, 30000)},
        {"huge top-down height", WithField(good8, 8, 0x80000000u)},
        {"two planes", WithField(good8, 12, 2, 2)},
        {"7 bits", WithField(good8, 14, 7, 2)},
        {"24-bit bit fields", WithField(good24, 16, BI_BITFIELDS)},
        {"unknown compression", WithField(good8, 16, 9)},
        {"image size beyond the file", WithField(good8, 20, 100000)},
        {"runs without a size", WithField(runs, 20, 0)},
        {"runs beyond the file", WithField(runs, 20, 5000)},
        {"runs of a huge picture", WithField(WithField(runs, 4, 30000), 8, 30000)},
        {"top-down runs", WithField(runs, 8, (uint32_t)-3)},
    };
    for (const Case& c : cases) {
        plibtest::Console console;
        DIB dib{};
        EXPECT_EQ(DIB_LoadFile(&dib, Write("bad.bmp", c.bytes).c_str(), 0), 0) << c.what;
        EXPECT_EQ(dib.mark, 0u) << c.what;
        EXPECT_EQ(dib.file, nullptr) << c.what;
        // The file is closed again: it can be replaced at once.
        EXPECT_TRUE(DeleteFileA(dir.file("bad.bmp").c_str())) << c.what;
        std::string out = console.Take();
        // The empty file is exempt from the message check; the other cases must report something
        // that mentions a bitmap.
        if (!c.bytes.empty()) {
            EXPECT_NE(out.find("bitmap"), std::string::npos) << c.what << ": " << out;
        }
    }
    // Every truncation of valid files of each kind.
    for (const std::string& good : {good8, good24, runs, Bmp(kFormats[5])}) {
        // The lengths run from 0 to one byte short of the whole file, so the complete file, which
        // would load, is not among them.
        for (size_t n = 0; n < good.size(); ++n) {
            plibtest::Console console;
            DIB dib{};
            std::string path = Write("cut.bmp", good.substr(0, n));
            int loaded = DIB_LoadFile(&dib, path.c_str(), 0);
            // Every stated byte must be there: the pixels, or the runs up to their stated size.
            EXPECT_EQ(loaded, 0) << n;
            // Reached just when a cut file was accepted against expectation. Drawing it then makes
            // the picture code read the pixels that are not there.
            if (loaded) {
                zeftest::Canvas canvas(4, 3);
                DIB_Draw(&dib, canvas.dc, 0, 0);
            }
            DIB_Unload(&dib);
        }
    }
}

}  // namespace
