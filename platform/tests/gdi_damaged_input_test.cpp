// Pictures and metafiles from outside that lie about their contents: DIB headers whose colour
// count, masks or compressed size reach past their bytes, poly records whose point counts wrap
// 32 bits, and coordinates, extents and font heights near the ends of the int range. Each is
// refused or drawn clipped, quickly and without reading past its bytes.
#include <windows.h>
#include <libgfl.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_seeds.h"
#include "gdi_fixture.h"
#include "gfl_stream.h"

namespace {

typedef std::vector<uint32_t> Words;

void Put(std::vector<BYTE>& b, const void* p, size_t n) {
    const BYTE* q = static_cast<const BYTE*>(p);
    b.insert(b.end(), q, q + n);
}

// An enhanced metafile: the header (a 64 x 48 pixel picture of a 1024 x 768 pixel,
// 271 x 203 mm device, or the given frame), the records (type first, the size is filled in),
// EMR_EOF.
std::vector<BYTE> Emf(const std::vector<Words>& records, RECT frame = RECT{0, 0, 1667, 1243}) {
    Words all{EMR_HEADER, 88, 0, 0, 63, 47, (uint32_t)frame.left, (uint32_t)frame.top, (uint32_t)frame.right,
              (uint32_t)frame.bottom, ENHMETA_SIGNATURE, 0x10000, 0, 0, 1, 0, 0, 0, 1024, 768, 271, 203};
    for (Words r : records) {
        r.insert(r.begin() + 1, (uint32_t)(4 * (r.size() + 1)));
        all.insert(all.end(), r.begin(), r.end());
    }
    Words eof{EMR_EOF, 20, 0, 16, 20};
    all.insert(all.end(), eof.begin(), eof.end());
    all[12] = (uint32_t)(4 * all.size());
    all[13] = (uint32_t)(records.size() + 2);
    std::vector<BYTE> bytes;
    Put(bytes, all.data(), 4 * all.size());
    return bytes;
}

// Plays the metafile bytes onto a white 64 x 48 canvas; false when the bytes were refused.
bool PlayEmf(Canvas& c, const std::vector<BYTE>& bytes) {
    HENHMETAFILE emf = SetEnhMetaFileBits((UINT)bytes.size(), bytes.data());
    if (!emf) return false;
    RECT to{0, 0, 64, 48};
    PlayEnhMetaFile(c.dc, emf, &to);
    DeleteEnhMetaFile(emf);
    return true;
}

// A Windows metafile of one record (function and parameters in file order) and META_EOF.
std::vector<BYTE> Wmf(WORD function, const std::vector<WORD>& params) {
    std::vector<WORD> w{1, 9, 0x300, 0, 0, 0, 0, 0, 0};
    uint32_t words = (uint32_t)(3 + params.size());
    w.push_back((WORD)words);
    w.push_back((WORD)(words >> 16));
    w.push_back(function);
    w.insert(w.end(), params.begin(), params.end());
    w.insert(w.end(), {3, 0, 0});
    uint32_t total = (uint32_t)w.size();
    w[3] = (WORD)total;
    w[4] = (WORD)(total >> 16);
    w[6] = (WORD)words;
    std::vector<BYTE> bytes;
    Put(bytes, w.data(), 2 * w.size());
    return bytes;
}

BITMAPINFOHEADER Header(int bpp, DWORD compression, DWORD colours = 0, DWORD imageSize = 0) {
    return BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 1, 1, 1, (WORD)bpp, compression, imageSize, 0, 0, colours, 0};
}

// A packed DIB: a header and what follows it (masks, colour table, pixels).
std::vector<BYTE> Dib(const BITMAPINFOHEADER& h, const std::vector<BYTE>& after) {
    std::vector<BYTE> b;
    Put(b, &h, sizeof h);
    b.insert(b.end(), after.begin(), after.end());
    return b;
}

// Headers that promise more than the bytes after them hold, each with the bytes that follow it.
struct BadDib {
    const char* what;
    std::vector<BYTE> dib;
    size_t headerBytes;  // where the pixels start
};

std::vector<BadDib> BadDibs() {
    return {
        {"colour count of 2^31", Dib(Header(8, BI_RGB, 0x80000000u), std::vector<BYTE>(8, 0)), 40},
        {"colour count of 2^32 - 1", Dib(Header(8, BI_RGB, 0xFFFFFFFFu), std::vector<BYTE>(8, 0)), 40},
        {"bit-field masks missing", Dib(Header(32, BI_BITFIELDS), {}), 40},
        {"bit-field masks cut", Dib(Header(32, BI_BITFIELDS), {0, 0, 0xFF, 0}), 40},
        {"colour table cut", Dib(Header(8, BI_RGB, 16), std::vector<BYTE>(20, 0)), 40},
    };
}

// A one-pixel red picture, 32 bits a pixel.
std::vector<BYTE> RedDib() { return Dib(Header(32, BI_RGB), {0, 0, 0xFF, 0}); }

// EMR_STRETCHDIBITS of a packed DIB onto the whole canvas; the DIB's first headerBytes bytes
// are its header and colour table.
Words StretchDibits(const std::vector<BYTE>& dib, size_t headerBytes) {
    Words r{EMR_STRETCHDIBITS, 0, 0, 63, 47, 0, 0, 0, 0, 1, 1, 80, (uint32_t)headerBytes, (uint32_t)(80 + headerBytes),
            (uint32_t)(dib.size() - headerBytes), DIB_RGB_COLORS, SRCCOPY, 64, 48};
    std::vector<BYTE> padded = dib;
    padded.resize((dib.size() + 3) / 4 * 4, 0);
    for (size_t i = 0; i < padded.size(); i += 4) {
        uint32_t v;
        memcpy(&v, &padded[i], 4);
        r.push_back(v);
    }
    return r;
}

// META_STRETCHDIB of a packed DIB onto the whole canvas.
std::vector<BYTE> StretchDibWmf(const std::vector<BYTE>& dib) {
    std::vector<WORD> p{(WORD)(SRCCOPY & 0xFFFF), (WORD)(SRCCOPY >> 16), DIB_RGB_COLORS, 1, 1, 0, 0, 48, 64, 0, 0};
    for (size_t i = 0; i < dib.size(); i += 2) p.push_back((WORD)(dib[i] | (i + 1 < dib.size() ? dib[i + 1] << 8 : 0)));
    return Wmf(META_STRETCHDIB, p);
}

bool PlayWmf(Canvas& c, const std::vector<BYTE>& bytes) {
    HMETAFILE wmf = SetMetaFileBitsEx((UINT)bytes.size(), bytes.data());
    if (!wmf) return false;
    PlayMetaFile(c.dc, wmf);
    DeleteMetaFile(wmf);
    return true;
}

// A BMP file around a packed DIB.
std::vector<BYTE> Bmp(const std::vector<BYTE>& dib, size_t headerBytes) {
    BITMAPFILEHEADER fh{0x4D42, (DWORD)(sizeof(BITMAPFILEHEADER) + dib.size()), 0, 0,
                        (DWORD)(sizeof(BITMAPFILEHEADER) + headerBytes)};
    std::vector<BYTE> b;
    Put(b, &fh, sizeof fh);
    b.insert(b.end(), dib.begin(), dib.end());
    return b;
}

GFL_ERROR LoadPicture(const std::vector<BYTE>& bytes, GFL_BITMAP** picture) {
    gfltest::Stream s{std::vector<unsigned char>(bytes.begin(), bytes.end()), 0};
    return gfltest::LoadFromStream(s, picture);
}

const RECT kAll{0, 0, 64, 48};
const COLORREF kWhite = RGB(255, 255, 255);

TEST(GdiDamagedInput, DibHeadersAreReadInsideTheirBytes) {
    ASSERT_EQ(gflLibraryInit(), GFL_NO_ERROR);
    // The fixtures draw: a good picture in each container.
    {
        GFL_BITMAP* pic = nullptr;
        ASSERT_EQ(LoadPicture(Bmp(RedDib(), 40), &pic), GFL_NO_ERROR);
        EXPECT_EQ(pic->Data[0], 255);
        gflFreeBitmap(pic);
        Canvas e(64, 48), w(64, 48);
        std::vector<BYTE> emf = Emf({StretchDibits(RedDib(), 40)}), wmf = StretchDibWmf(RedDib());
        WriteFuzzSeed("emf", "stretchdibits.emf", emf);
        WriteFuzzSeed("wmf", "stretchdib.wmf", wmf);
        ASSERT_TRUE(PlayEmf(e, emf));
        EXPECT_EQ(e.Count(RGB(255, 0, 0), kAll), 64 * 48);
        ASSERT_TRUE(PlayWmf(w, wmf));
        EXPECT_EQ(w.Count(RGB(255, 0, 0), kAll), 64 * 48);
    }
    for (const BadDib& bad : BadDibs()) {
        GFL_BITMAP* pic = nullptr;
        EXPECT_NE(LoadPicture(Bmp(bad.dib, bad.headerBytes), &pic), GFL_NO_ERROR) << bad.what;
        EXPECT_EQ(pic, nullptr);
        Canvas e(64, 48), w(64, 48);
        ASSERT_TRUE(PlayEmf(e, Emf({StretchDibits(bad.dib, bad.headerBytes)}))) << bad.what;
        EXPECT_EQ(e.Count(kWhite, kAll), 64 * 48) << bad.what;
        ASSERT_TRUE(PlayWmf(w, StretchDibWmf(bad.dib))) << bad.what;
        EXPECT_EQ(w.Count(kWhite, kAll), 64 * 48) << bad.what;
    }
    // A record whose picture has no bytes at all, neither header nor pixels.
    {
        Words empty{EMR_STRETCHDIBITS, 0, 0, 63, 47, 0, 0, 0, 0, 1, 1, 80, 0, 80, 0, DIB_RGB_COLORS, SRCCOPY, 64, 48};
        Canvas e(64, 48);
        ASSERT_TRUE(PlayEmf(e, Emf({empty})));
        EXPECT_EQ(e.Count(kWhite, kAll), 64 * 48);
    }
    gflLibraryExit();
}

TEST(GdiDamagedInput, CompressedPixelsAreReadNoFurtherThanTheRecord) {
    // RLE8: a run of two pixels of colour 1, end of picture; the header claims 4096 bytes.
    std::vector<BYTE> table{0, 0, 0, 0, 0, 0, 0xFF, 0};
    BITMAPINFOHEADER h = Header(8, BI_RLE8, 2, 4096);
    h.biWidth = 2;
    for (bool endMark : {true, false}) {
        std::vector<BYTE> after = table;
        after.insert(after.end(), {2, 1});
        if (endMark) after.insert(after.end(), {0, 1});
        std::vector<BYTE> dib = Dib(h, after);
        if (endMark) WriteFuzzSeed("picture", "rle8.bmp", Bmp(dib, 48));
        Canvas e(64, 48), w(64, 48);
        ASSERT_TRUE(PlayEmf(e, Emf({StretchDibits(dib, 48)})));
        ASSERT_TRUE(PlayWmf(w, StretchDibWmf(dib)));
        // Both pixels are red: the run was read, and nothing past it.
        EXPECT_EQ(e.Count(RGB(255, 0, 0), kAll), 64 * 48) << endMark;
        EXPECT_EQ(w.Count(RGB(255, 0, 0), kAll), 64 * 48) << endMark;
    }
    // No pixel bytes at all.
    std::vector<BYTE> bare = Dib(h, table);
    Canvas e(64, 48);
    ASSERT_TRUE(PlayEmf(e, Emf({StretchDibits(bare, 48)})));
    EXPECT_EQ(e.Count(kWhite, kAll), 64 * 48);
}

// A few bytes of runs can describe a run-length picture of any size (here a blank one, ended at
// once, every pixel colour 0: red); from a file, one of more than 4096 x 4096 pixels is refused.
TEST(GdiDamagedInput, RunLengthPicturesFromFilesAreBoundedInSize) {
    ASSERT_EQ(gflLibraryInit(), GFL_NO_ERROR);
    for (int height : {64, 4097}) {
        BITMAPINFOHEADER h = Header(8, BI_RLE8, 1);
        h.biWidth = 4096;
        h.biHeight = height;
        const std::vector<BYTE> dib = Dib(h, {0, 0, 0xFF, 0, 0, 1});  // the colour, end of picture
        const bool fits = height <= 4096;
        GFL_BITMAP* pic = nullptr;
        EXPECT_EQ(LoadPicture(Bmp(dib, 44), &pic) == GFL_NO_ERROR, fits) << height;
        if (pic) gflFreeBitmap(pic);
        Canvas e(64, 48), w(64, 48);
        ASSERT_TRUE(PlayEmf(e, Emf({StretchDibits(dib, 44)})));
        EXPECT_EQ(e.Count(RGB(255, 0, 0), kAll), fits ? 64 * 48 : 0) << height;
        ASSERT_TRUE(PlayWmf(w, StretchDibWmf(dib)));
        EXPECT_EQ(w.Count(RGB(255, 0, 0), kAll), fits ? 64 * 48 : 0) << height;
    }
    gflLibraryExit();
}

TEST(GdiDamagedInput, PointCountsThatWrapAreRefused) {
    // A line across the canvas shows the records are played.
    Canvas good(64, 48);
    ASSERT_TRUE(PlayEmf(good, Emf({{EMR_POLYLINE16, 0, 0, 63, 47, 2, 0 | 24u << 16, 63 | 24u << 16}})));
    EXPECT_GT(good.Count(RGB(0, 0, 0), kAll), 60);
    struct Case {
        const char* what;
        Words record;
    };
    // Counts whose products with the point size wrap to the one point there is.
    const Case cases[] = {
        {"polyline16", {EMR_POLYLINE16, 0, 0, 63, 47, 0x40000001u, 0 | 24u << 16}},
        {"polygon16", {EMR_POLYGON16, 0, 0, 63, 47, 0x40000001u, 0 | 24u << 16}},
        {"polyline", {EMR_POLYLINE, 0, 0, 63, 47, 0x20000001u, 0, 24}},
        {"polylineto", {EMR_POLYLINETO, 0, 0, 63, 47, 0x20000001u, 0, 24}},
        // Three polygons of 0x55555556 points add up to 2 in 32 bits.
        {"polypolygon16",
         {EMR_POLYPOLYGON16, 0, 0, 63, 47, 3, 2, 0x55555556u, 0x55555556u, 0x55555556u, 0, 63 | 47u << 16}},
        {"polypolygon count", {EMR_POLYPOLYGON16, 0, 0, 63, 47, 0x40000001u, 2, 2, 0}},
    };
    for (const Case& c : cases) {
        Canvas canvas(64, 48);
        ASSERT_TRUE(PlayEmf(canvas, Emf({c.record}))) << c.what;
        EXPECT_EQ(canvas.Count(kWhite, kAll), 64 * 48) << c.what;
    }
}

TEST(GdiFarOff, ExtentsNearTheIntLimitsAreClipped) {
    Canvas c(64, 48);
    // From x = 10 over the whole int range: everything right of 10 is drawn.
    EXPECT_TRUE(PatBlt(c.dc, 10, 0, INT_MAX, 8, BLACKNESS));
    EXPECT_EQ(c.At(9, 4), kWhite);
    EXPECT_EQ(c.At(10, 4), 0u);
    EXPECT_EQ(c.At(63, 4), 0u);
    // A copy from a far-off source rectangle and to a far-off destination.
    HDC mem = CreateCompatibleDC(c.dc);
    HBITMAP bm = CreateCompatibleBitmap(c.dc, 4, 4);
    HGDIOBJ old = SelectObject(mem, bm);
    PatBlt(mem, 0, 0, 4, 4, BLACKNESS);
    EXPECT_TRUE(StretchBlt(c.dc, 0, 8, 64, 8, mem, INT_MIN + 1, 0, INT_MAX, 4, SRCCOPY));
    EXPECT_TRUE(StretchBlt(c.dc, INT_MIN + 1, 16, INT_MAX, INT_MAX, mem, 0, 0, 4, 4, SRCCOPY));
    SelectObject(mem, old);
    DeleteObject(bm);
    DeleteDC(mem);
    // An opaque text rectangle over the whole int plane fills the canvas at once.
    SetBkColor(c.dc, RGB(0, 0, 255));
    RECT plane{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
    EXPECT_TRUE(ExtTextOutA(c.dc, 0, 0, ETO_OPAQUE, &plane, "", 0, nullptr));
    EXPECT_EQ(c.Count(RGB(0, 0, 255), kAll), 64 * 48);
    // A region of the whole plane is painted as quickly.
    HRGN rgn = CreateRectRgn(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    EXPECT_TRUE(FillRgn(c.dc, rgn, (HBRUSH)GetStockObject(WHITE_BRUSH)));
    DeleteObject(rgn);
    EXPECT_EQ(c.Count(kWhite, kAll), 64 * 48);
    // Text far off, and moved to from the far end.
    EXPECT_TRUE(TextOutA(c.dc, INT_MAX - 5, INT_MIN + 5, "far", 3));
    SetTextAlign(c.dc, TA_UPDATECP);
    MoveToEx(c.dc, INT_MAX - 2, 10, nullptr);
    EXPECT_TRUE(TextOutA(c.dc, 0, 0, "far", 3));
    POINT cur;
    GetCurrentPositionEx(c.dc, &cur);
    EXPECT_EQ(cur.x, INT_MAX);
    EXPECT_EQ(c.Count(kWhite, kAll), 64 * 48);
}

TEST(GdiFarOff, HugeShapesAreCutBeforeTheyAreFilled) {
    // An ellipse two billion units wide covers the canvas at its centre.
    Canvas c(64, 48);
    SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
    SelectObject(c.dc, GetStockObject(NULL_PEN));
    EXPECT_TRUE(Ellipse(c.dc, -1000000000, -1000000000, 1000000000, 1000000000));
    EXPECT_EQ(c.Count(0, kAll), 64 * 48);
    // A wide pen around an ellipse of a billion units: its right end passes down the canvas
    // at x = 32.
    Canvas a(64, 48);
    HPEN pen = CreatePen(PS_SOLID, 5, RGB(0, 0, 0));
    SelectObject(a.dc, pen);
    EXPECT_TRUE(Arc(a.dc, -2000000000, 24 - 1000000000, 33, 24 + 1000000000, 33, 24, 33, 24));
    for (int y : {4, 24, 44}) {
        int black = 0;
        for (int x = 20; x < 44; ++x) black += a.At(x, y) == 0;
        EXPECT_GE(black, 3) << y;
        EXPECT_EQ(a.At(5, y), kWhite) << y;
    }
    DeleteObject(SelectObject(a.dc, GetStockObject(BLACK_PEN)));
}

TEST(GdiFarOff, MappingsFramesAndFontHeightsStayInRange) {
    Canvas c(64, 48);
    SetMapMode(c.dc, MM_ANISOTROPIC);
    SetViewportExtEx(c.dc, 1000, 1000, nullptr);
    SIZE ext;
    EXPECT_TRUE(ScaleViewportExtEx(c.dc, INT_MAX, 1, INT_MIN, -1, nullptr));
    GetViewportExtEx(c.dc, &ext);
    EXPECT_EQ(ext.cx, INT_MAX);
    EXPECT_EQ(ext.cy, INT_MAX);
    SetMapMode(c.dc, MM_TEXT);
    // Font heights at both ends: drawn at the largest size, metrics positive and in range.
    for (int height : {INT_MIN, INT_MAX, INT_MIN + 1}) {
        HFONT font = CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
        HGDIOBJ old = SelectObject(c.dc, font);
        TEXTMETRICA tm;
        ASSERT_TRUE(GetTextMetricsA(c.dc, &tm)) << height;
        EXPECT_GT(tm.tmHeight, 0) << height;
        EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent) << height;
        SIZE size;
        EXPECT_TRUE(GetTextExtentPoint32A(c.dc, "Wide", 4, &size)) << height;
        EXPECT_GT(size.cx, 0) << height;
        EXPECT_TRUE(TextOutA(c.dc, 0, 0, "W", 1)) << height;
        DeleteObject(SelectObject(c.dc, old));
    }
    // A picture whose frame spans the int range plays (its records shrink to nothing).
    Canvas f(64, 48);
    ASSERT_TRUE(PlayEmf(f, Emf({{EMR_RECTANGLE, 0, 0, 63, 47, 0, 0, 64, 48}}, RECT{INT_MIN, INT_MIN, INT_MAX, INT_MAX})));
}

}  // namespace
