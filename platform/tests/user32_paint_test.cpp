// Painting as the system asks for it: after a window is shown, moved, sized, minimised and
// restored, every visible child gets WM_PAINT and shows what it painted, under a parent that
// clips its children and one that does not; a clipping parent's update area leaves its children
// out; a class without a background brush shows only what was painted.
#include <windows.h>
#include <commctrl.h>
#include <winport_user.h>
#include <zeftest/canvas.h>
#include <zeftest/windows.h>

#include "window_picture.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

std::map<HWND, int> paints;
std::map<HWND, RECT> painted;  // the update area of each window's last WM_PAINT

// Paints its client area in the colour kept in its user data.
LRESULT CALLBACK Coloured(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(w, &ps);
        ++paints[w];
        painted[w] = ps.rcPaint;
        zeftest::FillClient(w, dc, static_cast<COLORREF>(GetWindowLongPtrA(w, GWLP_USERDATA)));
        EndPaint(w, &ps);
        return 0;
    }
    return DefWindowProcA(w, m, wp, lp);
}

HWND Make(HWND parent, DWORD style, int x, int y, int cx, int cy, COLORREF colour) {
    zeftest::RegisterWindowClass("PaintColoured", Coloured);
    HWND w = CreateWindowExA(0, "PaintColoured", "Paint", style, x, y, cx, cy, parent, nullptr, nullptr, nullptr);
    SetWindowLongPtrA(w, GWLP_USERDATA, static_cast<LONG_PTR>(colour));
    return w;
}

// The pixels of a window's client area.
struct Client {
    explicit Client(HWND w) {
        RECT r;
        GetClientRect(w, &r);
        canvas = std::make_unique<zeftest::Canvas>(r.right, r.bottom);
        HDC dc = GetDC(w);
        BitBlt(canvas->dc, 0, 0, r.right, r.bottom, dc, 0, 0, SRCCOPY);
        ReleaseDC(w, dc);
    }
    COLORREF At(int x, int y) const { return canvas->At(x, y); }
    std::unique_ptr<zeftest::Canvas> canvas;
};

const COLORREF kParent = RGB(200, 200, 0), kLeft = RGB(0, 0, 255), kRight = RGB(0, 160, 0), kInner = RGB(255, 0, 0);

// A frame of the given style with two children, the second holding a grandchild; every step the
// system takes shows each of them painted (its own colour in the middle of its area).
TEST(Painting, EveryChildIsPaintedAfterShowMoveSizeMinimiseAndRestore) {
    const DWORD mainStyle = 0x02CA0000;  // clips its children, caption, window menu, minimise box
    for (DWORD style : {mainStyle, mainStyle & ~static_cast<DWORD>(WS_CLIPCHILDREN)}) {
        SCOPED_TRACE(style);
        HWND top = Make(nullptr, style, 30, 30, 300, 200, kParent);
        HWND left = Make(top, WS_CHILD | WS_VISIBLE, 10, 10, 100, 100, kLeft);
        HWND right = Make(top, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 150, 10, 100, 100, kRight);
        HWND inner = Make(right, WS_CHILD | WS_VISIBLE, 20, 20, 40, 40, kInner);
        auto expectAllPainted = [&](const char* step) {
            SCOPED_TRACE(step);
            for (HWND w : {top, left, right, inner}) EXPECT_GE(paints[w], 1) << "window " << w;
            Client shot(top);
            EXPECT_EQ(shot.At(5, 150), kParent);
            EXPECT_EQ(shot.At(60, 60), kLeft);
            EXPECT_EQ(shot.At(160, 20), kRight);
            EXPECT_EQ(shot.At(190, 50), kInner);
            paints.clear();
        };
        paints.clear();
        ShowWindow(top, SW_SHOWNORMAL);
        UpdateWindow(top);
        winport::user32::ProcessMessages();
        expectAllPainted("shown");
        SetWindowPos(top, nullptr, 60, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        winport::user32::ProcessMessages();
        expectAllPainted("moved");
        SetWindowPos(top, nullptr, 0, 0, 320, 240, SWP_NOMOVE | SWP_NOZORDER);
        winport::user32::ProcessMessages();
        expectAllPainted("sized");
        SendMessageA(top, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        winport::user32::ProcessMessages();
        EXPECT_TRUE(IsIconic(top));
        paints.clear();
        SendMessageA(top, WM_SYSCOMMAND, SC_RESTORE, 0);
        winport::user32::ProcessMessages();
        EXPECT_FALSE(IsIconic(top));
        expectAllPainted("restored");
        // A child shown later, and one moved, paint too.
        ShowWindow(left, SW_HIDE);
        winport::user32::ProcessMessages();
        paints.clear();
        ShowWindow(left, SW_SHOW);
        SetWindowPos(inner, nullptr, 30, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        winport::user32::ProcessMessages();
        EXPECT_EQ(paints[left], 1);
        EXPECT_EQ(paints[inner], 1);
        EXPECT_EQ(Client(top).At(195, 60), kInner);
        zeftest::DestroyAndSettle(top);
    }
}

// What the system marks for repainting in a parent that clips its children leaves out a child
// that covers part of it; the child is marked itself.
TEST(Painting, AClippingParentsUpdateAreaLeavesItsChildrenOut) {
    HWND top = Make(nullptr, WS_POPUP | WS_CLIPCHILDREN, 0, 0, 200, 100, kParent);
    HWND strip = Make(top, WS_CHILD | WS_VISIBLE, 0, 0, 200, 60, kLeft);
    painted.clear();
    ShowWindow(top, SW_SHOWNA);
    winport::user32::ProcessMessages();
    RECT expected{0, 60, 200, 100};
    EXPECT_TRUE(EqualRect(&painted[top], &expected)) << painted[top].top << " " << painted[top].bottom;
    EXPECT_EQ(painted[strip].bottom, 60);
    // A child that covers all of it leaves it nothing to paint.
    SetWindowPos(strip, nullptr, 0, 0, 200, 100, SWP_NOZORDER);
    winport::user32::ProcessMessages();
    painted.clear();
    paints.clear();
    SetWindowPos(top, nullptr, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    winport::user32::ProcessMessages();
    EXPECT_EQ(paints[top], 0);
    EXPECT_EQ(paints[strip], 1);
    // Asked for by the program, the parent's own area is marked; its children are not.
    paints.clear();
    InvalidateRect(top, nullptr, TRUE);
    winport::user32::ProcessMessages();
    EXPECT_EQ(paints[top], 1);
    EXPECT_EQ(paints[strip], 0);
    zeftest::DestroyAndSettle(top);
}

INT_PTR CALLBACK Page(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// A tab control with two tabs and, over its display area, a page of controls (a child dialog)
// made a child of `pageParent`.
HWND AddTabs(HWND tab, HWND pageParent) {
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<char*>("Rooms");
    SendMessageA(tab, TCM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    item.pszText = const_cast<char*>("Devices");
    SendMessageA(tab, TCM_INSERTITEMA, 1, reinterpret_cast<LPARAM>(&item));
    HWND page = CreateDialogParamA(GetModuleHandleA(nullptr), "TABDLG_PAGE", pageParent, Page, 0);
    zeftest::ShowOverTab(page, tab);
    SetDlgItemTextA(page, 101, "Office 2.14");
    return page;
}

// The pictures of a frame of the main window's style (a tab control holding a page, and a
// painted view) and of a dialog with tabs are the same after every step the system takes.
TEST(Painting, TabsPagesAndViewsLookTheSameAfterEveryStep) {
    InitCommonControls();
    HWND frame = Make(nullptr, 0x02CA0000, 40, 40, 420, 220, RGB(192, 192, 192));
    SetWindowTextA(frame, "Main");
    HWND tab = CreateWindowExA(0, WC_TABCONTROLA, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 5, 5, 250, 150, frame,
                               nullptr, nullptr, nullptr);
    SendMessageA(tab, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    AddTabs(tab, tab);
    Make(frame, WS_CHILD | WS_VISIBLE | WS_BORDER, 265, 5, 140, 150, kRight);
    HWND dialog = CreateDialogParamA(GetModuleHandleA(nullptr), "TABS_DIALOG", nullptr, Page, 0);
    ASSERT_NE(dialog, nullptr);
    AddTabs(GetDlgItem(dialog, 300), dialog);
    SetWindowPos(dialog, nullptr, 480, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);

    struct Step {
        const char* name;
        void (*apply)(HWND);
    } steps[] = {
        {"shown", [](HWND w) { ShowWindow(w, SW_SHOWNORMAL); }},
        {"moved", [](HWND w) { SetWindowPos(w, nullptr, 70, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER); }},
        {"restored", [](HWND w) {
             SendMessageA(w, WM_SYSCOMMAND, SC_MINIMIZE, 0);
             winport::user32::ProcessMessages();
             SendMessageA(w, WM_SYSCOMMAND, SC_RESTORE, 0);
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        for (HWND w : {frame, dialog}) step.apply(w);
        winport::user32::ProcessMessages();
        pictures::CheckWindow(frame, "paint_main_window");
        pictures::CheckWindow(dialog, "paint_tabs_dialog");
    }
    SetWindowPos(frame, nullptr, 0, 0, 460, 260, SWP_NOMOVE | SWP_NOZORDER);
    winport::user32::ProcessMessages();
    pictures::CheckWindow(frame, "paint_main_window_sized");
    zeftest::DestroyAndSettle(dialog);
    zeftest::DestroyAndSettle(frame);
}

// WM_SETREDRAW turned off leaves a window and its children unpainted, whatever marks them; turned
// on again, it paints what is marked from then on.
TEST(Painting, SetRedrawHoldsPaintingBack) {
    HWND top = Make(nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, kParent);
    HWND child = Make(top, WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, kLeft);
    winport::user32::ProcessMessages();
    InvalidateRect(top, nullptr, TRUE);  // waiting when painting is turned off: dropped
    paints.clear();
    SendMessageA(top, WM_SETREDRAW, FALSE, 0);
    InvalidateRect(top, nullptr, TRUE);
    InvalidateRect(child, nullptr, TRUE);
    SetWindowPos(child, nullptr, 20, 20, 60, 60, SWP_NOZORDER);
    winport::user32::ProcessMessages();
    UpdateWindow(top);
    EXPECT_EQ(paints[top], 0);
    EXPECT_EQ(paints[child], 0);
    SendMessageA(top, WM_SETREDRAW, TRUE, 0);
    winport::user32::ProcessMessages();
    EXPECT_EQ(paints[top], 0);
    RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    EXPECT_EQ(paints[top], 1);
    EXPECT_EQ(paints[child], 1);
    EXPECT_EQ(Client(top).At(75, 75), kLeft);
    zeftest::DestroyAndSettle(top);
}

// Paints a grey square in its top-left corner and nothing else.
LRESULT CALLBACK Corner(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(w, &ps);
        RECT r{0, 0, 20, 20};
        FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
        EndPaint(w, &ps);
        return 0;
    }
    return DefWindowProcA(w, m, wp, lp);
}

// A class whose background is the stock null brush (as the main window's is) erases nothing: what
// its windows do not paint stays as it was, never black, after every step; so does a FillRect
// with that brush.
TEST(Painting, ANullBackgroundBrushLeavesWhatItDidNotPaint) {
    WNDCLASSA c{};
    c.lpfnWndProc = Corner;
    c.lpszClassName = "PaintNullBrush";
    c.hbrBackground = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    RegisterClassA(&c);
    HWND top = CreateWindowExA(0, "PaintNullBrush", "", 0x02CA0000 | WS_THICKFRAME, 10, 10, 200, 150, nullptr, nullptr,
                               nullptr, nullptr);
    CreateWindowExA(0, "PaintNullBrush", "", WS_CHILD | WS_VISIBLE, 50, 50, 60, 40, top, nullptr, nullptr, nullptr);
    auto blackPixels = [&] {
        Client shot(top);
        return shot.canvas->Count(RGB(0, 0, 0), RECT{0, 0, shot.canvas->w, shot.canvas->h});
    };
    struct Step {
        const char* name;
        void (*apply)(HWND);
    } steps[] = {
        {"shown", [](HWND w) { ShowWindow(w, SW_SHOW); }},
        {"sized", [](HWND w) { SetWindowPos(w, nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER); }},
        {"restored", [](HWND w) {
             ShowWindow(w, SW_MINIMIZE);
             winport::user32::ProcessMessages();
             ShowWindow(w, SW_RESTORE);
         }},
    };
    for (const Step& step : steps) {
        step.apply(top);
        winport::user32::ProcessMessages();
        EXPECT_EQ(blackPixels(), 0) << step.name;
        Client shot(top);
        EXPECT_EQ(shot.At(5, 5), RGB(128, 128, 128)) << step.name;
        EXPECT_EQ(shot.At(55, 55), RGB(128, 128, 128)) << step.name;  // the child's corner
    }
    zeftest::Canvas canvas(10, 10);
    RECT all{0, 0, 10, 10};
    EXPECT_TRUE(FillRect(canvas.dc, &all, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))));
    EXPECT_EQ(canvas.Count(RGB(255, 255, 255), all), 100);
    zeftest::DestroyAndSettle(top);
}

// A group box draws only its frame and label, so a parent that clips its children still paints
// the box's inside: what a page shown there before left behind does not stay.
TEST(Painting, AGroupBoxShowsItsClippingParentInside) {
    HWND top = Make(nullptr, WS_POPUP | WS_CLIPCHILDREN, 0, 0, 200, 120, kParent);
    HWND box = CreateWindowExA(0, "Button", "Split", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 10, 10, 150, 80, top, nullptr,
                               nullptr, nullptr);
    HWND inner = Make(top, WS_CHILD | WS_VISIBLE, 30, 40, 40, 20, kInner);
    HWND before = Make(top, WS_CHILD, 0, 0, 200, 120, kLeft);  // the page shown before
    ShowWindow(top, SW_SHOWNA);
    winport::user32::ProcessMessages();
    SetWindowPos(before, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    winport::user32::ProcessMessages();
    ASSERT_EQ(Client(top).At(100, 60), kLeft);
    ShowWindow(before, SW_HIDE);
    winport::user32::ProcessMessages();
    Client after(top);
    EXPECT_EQ(after.At(100, 60), kParent);  // inside the box
    EXPECT_EQ(after.At(40, 50), kInner);   // a control inside it
    EXPECT_EQ(after.At(10, 50), GetSysColor(COLOR_3DSHADOW));  // its frame
    // Painted again alone, the box keeps the control inside it.
    InvalidateRect(box, nullptr, TRUE);
    winport::user32::ProcessMessages();
    EXPECT_EQ(Client(top).At(40, 50), kInner);
    // The parent painted again repaints the box's frame over its own background.
    InvalidateRect(top, nullptr, TRUE);
    winport::user32::ProcessMessages();
    EXPECT_EQ(Client(top).At(10, 50), GetSysColor(COLOR_3DSHADOW));
    (void)inner;
    zeftest::DestroyAndSettle(top);
}

// A parent that does not clip its children paints over all of them, so whatever makes it paint
// (a child shown or hidden, a part of it marked by the program, several parts at once) has every
// child paint again, grandchildren under a clipping child too.
TEST(Painting, AParentThatPaintsOverItsChildrenHasThemPaintAgain) {
    HWND top = Make(nullptr, WS_POPUP, 0, 0, 300, 200, kParent);
    Make(top, WS_CHILD | WS_VISIBLE, 10, 10, 60, 60, kLeft);
    HWND right = Make(top, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 120, 10, 100, 100, kRight);
    Make(right, WS_CHILD | WS_VISIBLE, 20, 20, 40, 40, kInner);
    HWND shown = Make(top, WS_CHILD, 240, 150, 40, 30, kLeft);
    ShowWindow(top, SW_SHOWNA);
    winport::user32::ProcessMessages();
    const RECT corner{0, 150, 20, 170}, other{280, 0, 300, 20};
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"a child shown", [&] { ShowWindow(shown, SW_SHOW); }},
        {"a child hidden", [&] { ShowWindow(shown, SW_HIDE); }},
        {"a part marked", [&] { InvalidateRect(top, &corner, TRUE); }},
        {"two parts marked", [&] {
             RedrawWindow(top, &corner, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_NOCHILDREN);
             RedrawWindow(top, &other, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_NOCHILDREN);
         }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.first);
        step.second();
        winport::user32::ProcessMessages();
        Client shot(top);
        EXPECT_EQ(shot.At(40, 40), kLeft);
        EXPECT_EQ(shot.At(130, 100), kRight);
        EXPECT_EQ(shot.At(160, 50), kInner);
        EXPECT_EQ(shot.At(5, 190), kParent);
    }
    zeftest::DestroyAndSettle(top);
}

}  // namespace
