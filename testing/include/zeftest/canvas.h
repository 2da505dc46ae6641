// A drawing canvas for the tests: a white memory DC of a given size over a colour bitmap, with
// readers for single pixels, counts of a colour and the whole picture, and the comparison of a
// canvas with an expected picture kept beside the tests.
#pragma once

#include <gtest/gtest.h>
#include <libgfl.h>
#include <windows.h>
#include <winport_gdi.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace zeftest {

struct Canvas {
    HDC dc;
    HBITMAP bm;
    HGDIOBJ old;
    int w, h;
    Canvas(int width, int height) : w(width), h(height) {
        HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
        dc = CreateCompatibleDC(screen);
        bm = CreateCompatibleBitmap(screen, w, h);
        DeleteDC(screen);
        old = SelectObject(dc, bm);
        RECT r{0, 0, w, h};
        FillRect(dc, &r, (HBRUSH)GetStockObject(WHITE_BRUSH));
    }
    ~Canvas() {
        SelectObject(dc, old);
        DeleteObject(bm);
        DeleteDC(dc);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    COLORREF At(int x, int y) const { return GetPixel(dc, x, y); }
    int Count(COLORREF c, RECT r) const {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += At(x, y) == c;
        return n;
    }
    std::vector<COLORREF> Pixels() const {
        std::vector<COLORREF> p;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) p.push_back(At(x, y));
        return p;
    }
};

// The grey values (mean of the three components) of the canvas, row by row.
inline std::vector<int> GreyPixels(Canvas& c) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = c.w;
    bi.bmiHeader.biHeight = -c.h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    bi.bmiHeader.biCompression = BI_RGB;
    const int stride = (c.w * 3 + 3) & ~3;
    std::vector<uint8_t> bits(static_cast<size_t>(stride) * c.h);
    SelectObject(c.dc, c.old);
    GetDIBits(c.dc, c.bm, 0, c.h, bits.data(), &bi, DIB_RGB_COLORS);
    SelectObject(c.dc, c.bm);
    std::vector<int> grey;
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            const uint8_t* p = bits.data() + static_cast<size_t>(y) * stride + 3 * x;
            grey.push_back((p[0] + p[1] + p[2]) / 3);
        }
    return grey;
}

// How many pixels of the canvas differ from the picture of the same size by more than a third of
// the grey range.
inline int PixelsDiffering(Canvas& c, const GFL_BITMAP& want) {
    const std::vector<int> grey = GreyPixels(c);
    int differing = 0;
    for (int y = 0; y < c.h; ++y) {
        for (int x = 0; x < c.w; ++x) {
            const uint8_t* p = want.Data + static_cast<size_t>(y) * want.BytesPerLine + x * want.BytesPerPixel;
            const int g = want.ComponentsPerPixel >= 3 ? (p[0] + p[1] + p[2]) / 3 : p[0];
            differing += std::abs(g - grey[static_cast<size_t>(y) * c.w + x]) > 85;
        }
    }
    return differing;
}

// Compares the canvas with the PNG at expected: at most tolerance of the pixels may differ by more
// than a third of the grey range. The picture is also written to the temporary folder as
// name.png, so a failing run can be looked at. With update set, or when no expected picture
// exists yet (which fails the test, so that it is looked at), the canvas becomes the expected one.
inline void ExpectPicture(Canvas& c, const std::string& expected, const std::string& name, double tolerance,
                          bool update) {
    static const bool started = gflLibraryInit() == GFL_NO_ERROR;
    ASSERT_TRUE(started);
    const char* tmp = std::getenv("TMPDIR");
    const std::string actual = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + name + ".png";
    ASSERT_TRUE(winport::WriteDCToPNG(c.dc, actual.c_str()));
    GFL_BITMAP* want = nullptr;
    if (update || gflLoadBitmap(expected.c_str(), &want, nullptr, nullptr) != GFL_NO_ERROR) {
        ASSERT_TRUE(winport::WriteDCToPNG(c.dc, expected.c_str()));
        if (!update) ADD_FAILURE() << "no expected picture: wrote " << expected << "; look at it";
        return;
    }
    ASSERT_EQ(want->Width, c.w);
    ASSERT_EQ(want->Height, c.h);
    const int differing = PixelsDiffering(c, *want);
    gflFreeBitmap(want);
    EXPECT_LE(differing, tolerance * c.w * c.h) << name << ": see " << actual;
}

// Whether the canvas matches the PNG at expected within tolerance, as ExpectPicture judges it;
// false when that picture cannot be read or has another size. Reports nothing.
inline bool MatchesPicture(Canvas& c, const std::string& expected, double tolerance) {
    if (gflLibraryInit() != GFL_NO_ERROR) return false;
    GFL_BITMAP* want = nullptr;
    if (gflLoadBitmap(expected.c_str(), &want, nullptr, nullptr) != GFL_NO_ERROR) return false;
    const bool same = want->Width == c.w && want->Height == c.h && PixelsDiffering(c, *want) <= tolerance * c.w * c.h;
    gflFreeBitmap(want);
    return same;
}

// Copies what a window shows, frame included, to the top left of canvas (as much as fits).
inline void CopyWindowPicture(HWND window, Canvas& canvas) {
    HDC dc = GetWindowDC(window);
    BitBlt(canvas.dc, 0, 0, canvas.w, canvas.h, dc, 0, 0, SRCCOPY);
    ReleaseDC(window, dc);
}

// What a window shows, frame included, compared with the picture at expected as ExpectPicture does.
inline void ExpectWindowPicture(HWND window, const std::string& expected, const std::string& name,
                                double tolerance, bool update) {
    RECT r;
    GetWindowRect(window, &r);
    Canvas canvas(r.right - r.left, r.bottom - r.top);
    CopyWindowPicture(window, canvas);
    ExpectPicture(canvas, expected, name, tolerance, update);
}

}  // namespace zeftest
