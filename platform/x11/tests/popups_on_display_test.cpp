// Popup windows on a display show their own pixels: the dropped list of a combo box opened with a
// click through XTest, and a popup menu, each compared (in a screenshot of the whole screen, as a
// person sees it) with the window's own picture while it is open.
#ifdef ZEF_HAVE_XTEST
#include "xserver.h"

#include "res/tests_resource.h"

#include <winport.h>

#include <X11/keysym.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace xserver;

// How many pixels of the screen (an xwd screenshot of the root window) under the window differ
// from the window's own picture; -1 when the screenshot could not be had. The screen's part is
// written as `name`.png in the tests' folder, to be looked at.
int ScreenDiffers(const std::string& xwd, const std::string& display, HWND window, const char* name) {
    const std::string folder = TempFolder(), shot = folder + "/" + name + ".xwd";
    if (!Run({xwd, "-silent", "-root", "-display", display, "-out", shot})) return -1;
    int width = 0, height = 0;
    std::vector<uint32_t> screen;
    if (!ReadXwd(shot, &width, &height, &screen)) return -1;
    RECT r;
    GetWindowRect(window, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    zeftest::Canvas own(w, h), seen(w, h);
    zeftest::CopyWindowPicture(window, own);
    int differing = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int sx = r.left + x, sy = r.top + y;
            const uint32_t rgb = sx >= 0 && sy >= 0 && sx < width && sy < height
                                     ? screen[static_cast<size_t>(sy) * static_cast<size_t>(width) + static_cast<size_t>(sx)]
                                     : 0;
            const COLORREF c = RGB(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF);
            SetPixel(seen.dc, x, y, c);
            differing += c != own.At(x, y);
        }
    winport::WriteDCToPNG(seen.dc, (folder + "/" + name + ".png").c_str());
    return differing;
}

INT_PTR CALLBACK Controls(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// The popup menu's state while it is open, looked at by a thread timer from the menu's own loop.
struct MenuLook {
    Display* d = nullptr;
    std::string xwd, display;
    int looks = 0;
    int differing = -1;
    bool closed = false;
};
MenuLook* menuLook = nullptr;

void CALLBACK LookAtMenu(HWND, UINT, UINT_PTR, DWORD) {
    MenuLook& m = *menuLook;
    HWND popup = FindWindowA("#32768", nullptr);
    if (!popup || m.closed || ++m.looks < 8) return;  // a while after it opened
    m.differing = ScreenDiffers(m.xwd, m.display, popup, "popup_menu_screen");
    if (m.differing == 0 || m.looks > 60) {
        m.closed = true;
        Press(m.d, XK_Escape);
    }
}

TEST_F(Presenter, PopupsShowTheirOwnPixels) {
    HWND dialog = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_CONTROLS), nullptr, Controls, 0);
    ASSERT_NE(dialog, nullptr);
    HWND combo = GetDlgItem(dialog, IDC_CHOICE);
    for (const char* room : {"Office 2.14", "Meeting room 1.02", "Corridor"})
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(room));
    SendMessageA(combo, CB_SETCURSEL, 1, 0);
    ShowWindow(dialog, SW_SHOW);
    ASSERT_TRUE(PumpUntil([&] { return FindShown(d, "Controls") != 0; }));

    // The combo box's list, dropped by a click as a person drops it.
    ClickAt(d, CentreOf(combo));
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(PumpUntil([&] { return SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; })) << "the list did not drop";
    ASSERT_TRUE(GetComboBoxInfo(combo, &info));
    int differing = -1;
    PumpUntil([&] { return (differing = ScreenDiffers(xwd, server->display(), info.hwndList, "combo_list_screen")) == 0; });
    EXPECT_EQ(differing, 0) << "the dropped list is not on screen; see " << TempFolder() << "/combo_list_screen.png";
    Press(d, XK_Escape);
    EXPECT_TRUE(PumpUntil([&] { return SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0) == 0; }));

    // A popup menu, opened over the dialog.
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 101, "&Open...");
    AppendMenuA(menu, MF_STRING, 102, "&Save");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING, 103, "E&xit");
    MenuLook look;
    look.d = d;
    look.xwd = xwd;
    look.display = server->display();
    menuLook = &look;
    RECT at;
    GetWindowRect(dialog, &at);
    UINT_PTR timer = SetTimer(nullptr, 0, 50, LookAtMenu);
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN, at.left + 30, at.top + 40, 0, dialog, nullptr);
    KillTimer(nullptr, timer);
    menuLook = nullptr;
    EXPECT_TRUE(look.closed) << "the menu was not open long enough to be looked at";
    EXPECT_EQ(look.differing, 0) << "the menu is not on screen; see " << TempFolder() << "/popup_menu_screen.png";
    DestroyMenu(menu);
    DestroyWindow(dialog);
    ProcessOnce();
}

}  // namespace

#endif
