// Device contexts over windows: a child window draws into its area of its top-level window's
// pixels, clipped to it, and any window can be written to a PNG.
#include <windows.h>
#include <winport_gdi.h>
#include <zeftest/windows.h>

#include <gtest/gtest.h>
#include <zeftest/files.h>

#include <cstdio>
#include <string>

namespace {

LRESULT CALLBACK Plain(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, m, wp, lp); }

TEST(GdiWindow, ChildDrawsIntoItsAreaOfTheTopLevelSurface) {
    zeftest::RegisterWindowClass("GdiWindowTest", Plain);
    HWND top = CreateWindowExA(0, "GdiWindowTest", "top", WS_POPUP | WS_VISIBLE, 10, 10, 100, 80, nullptr, nullptr,
                               nullptr, nullptr);
    ASSERT_TRUE(top);
    HWND child = CreateWindowExA(0, "GdiWindowTest", "child", WS_CHILD | WS_VISIBLE, 20, 30, 10, 10, top, nullptr,
                                 nullptr, nullptr);
    ASSERT_TRUE(child);
    HDC topDc = GetDC(top);
    ASSERT_TRUE(topDc);
    RECT all{0, 0, 100, 80};
    FillRect(topDc, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
    HDC dc = GetDC(child);
    ASSERT_TRUE(dc);
    // Far more than the child: only its 10 x 10 pixels change.
    RECT big{-50, -50, 200, 200};
    FillRect(dc, &big, (HBRUSH)GetStockObject(BLACK_BRUSH));
    EXPECT_EQ(GetPixel(dc, 0, 0), 0u);
    ReleaseDC(child, dc);
    EXPECT_EQ(GetPixel(topDc, 20, 30), 0u);
    EXPECT_EQ(GetPixel(topDc, 29, 39), 0u);
    EXPECT_EQ(GetPixel(topDc, 30, 40), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(topDc, 19, 30), RGB(255, 255, 255));
    ReleaseDC(top, topDc);
    zeftest::TempDir dir;
    std::string path = dir.file("gdi_window.png");
    EXPECT_TRUE(winport::WriteWindowToPNG(top, path.c_str()));
    FILE* f = fopen(path.c_str(), "rb");
    EXPECT_TRUE(f);
    if (f) fclose(f);
    remove(path.c_str());
    DestroyWindow(top);
    EXPECT_FALSE(winport::WriteWindowToPNG(top, path.c_str()));
    EXPECT_EQ(GetDC(top), nullptr);
}

}  // namespace
