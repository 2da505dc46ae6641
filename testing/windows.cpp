// Test windows: class registration once per run, a client filled in one colour, a page laid over
// a tab control, and the top-level window fixture.
#include "zeftest/windows.h"

#include <winport_user.h>

#include <commctrl.h>

#include <mutex>
#include <set>
#include <string>

namespace zeftest {

void RegisterWindowClass(const char* name, WNDPROC proc, int windowExtra) {
    static std::mutex lock;
    static std::set<std::string> registered;
    std::lock_guard<std::mutex> guard(lock);
    // Insert reports false for a name already in the set, so a repeated name leaves before
    // RegisterClassA. The lock covers the set and the registration together, so a second thread
    // asking for the same name waits until the first is through.
    if (!registered.insert(name).second) return;
    WNDCLASSA wc{};
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = windowExtra;
    wc.lpszClassName = name;
    RegisterClassA(&wc);
}

void FillClient(HWND window, HDC dc, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    RECT r;
    GetClientRect(window, &r);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

void ShowOverTab(HWND page, HWND tab) {
    RECT area;
    GetClientRect(tab, &area);
    // With FALSE the tab control turns its window rectangle into the display area clear of the
    // tabs, still in its own client coordinates.
    SendMessageA(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    // The RECT is mapped as two corner points, since SetWindowPos places a child in its parent's
    // coordinates.
    MapWindowPoints(tab, GetParent(page), reinterpret_cast<POINT*>(&area), 2);
    SetWindowPos(page, HWND_TOP, area.left, area.top, area.right - area.left, area.bottom - area.top, SWP_SHOWWINDOW);
}

void DestroyAndSettle(HWND window) {
    // A test may have destroyed the window itself or never made one; waiting messages are
    // processed either way.
    if (window && IsWindow(window)) DestroyWindow(window);
    winport::user32::ProcessMessages();
}

HWND TopWindowTest::MakeTopWindow(const char* className, WNDPROC proc, const char* title, DWORD style, int width,
                                   int height) {
    RegisterWindowClass(className, proc);
    top_ = CreateWindowExA(0, className, title, style, 0, 0, width, height, nullptr, nullptr, nullptr, nullptr);
    return top_;
}

void TopWindowTest::TearDown() {
    DestroyAndSettle(top_);
    top_ = nullptr;
}

}  // namespace zeftest
