// Cursors: the script's cursor with its hot spot, the standard cursors and their shapes, and
// WM_SETCURSOR as mouse input sends it: the class cursor of the window under the mouse by
// default, the parent first, the shapes outside the client area.
#include <windows.h>
#include <wingdi.h>
#include <winport_user.h>
#include <zeftest/canvas.h>
#include <zeftest/windows.h>

#include "res/tests_resource.h"
#include "window_picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

HINSTANCE Module() { return GetModuleHandleA(nullptr); }

POINT HotSpot(HCURSOR cursor) {
    ICONINFO info{};
    EXPECT_TRUE(GetIconInfo(cursor, &info));
    EXPECT_FALSE(info.fIcon);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    return POINT{static_cast<LONG>(info.xHotspot), static_cast<LONG>(info.yHotspot)};
}

TEST(Cursors, FromTheScriptAndStandard) {
    HCURSOR pointer = LoadCursorA(Module(), "POINTER");
    ASSERT_NE(pointer, nullptr);
    POINT hot = HotSpot(pointer);
    EXPECT_EQ(hot.x, 3);
    EXPECT_EQ(hot.y, 5);
    // Drawn, the cursor is its white square with a black edge, the standard arrow and cross
    // beside it; the rest leaves the grey background as it was.
    zeftest::Canvas canvas(96, 32);
    HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
    RECT all{0, 0, 96, 32};
    FillRect(canvas.dc, &all, grey);
    DeleteObject(grey);
    EXPECT_TRUE(DrawIcon(canvas.dc, 0, 0, pointer));
    EXPECT_TRUE(DrawIcon(canvas.dc, 32, 0, LoadCursorA(nullptr, IDC_ARROW)));
    EXPECT_TRUE(DrawIcon(canvas.dc, 64, 0, LoadCursorA(nullptr, IDC_CROSS)));
    EXPECT_EQ(canvas.At(3, 5), RGB(0, 0, 0));
    EXPECT_EQ(canvas.At(6, 8), RGB(255, 255, 255));
    EXPECT_EQ(canvas.At(20, 20), RGB(128, 128, 128));
    pictures::CheckPicture(canvas, "cursors");
    // The standard shapes, on light and on dark: arrow, I-beam, hourglass, cross, four-way arrow,
    // the four sizing arrows, the slashed circle and the hand.
    const LPCSTR shapes[] = {IDC_ARROW,    IDC_IBEAM,    IDC_WAIT,   IDC_CROSS, IDC_SIZEALL, IDC_SIZEWE,
                             IDC_SIZENS,   IDC_SIZENWSE, IDC_SIZENESW, IDC_NO,  IDC_HAND};
    const int count = static_cast<int>(sizeof shapes / sizeof shapes[0]);
    zeftest::Canvas sheet(34 * count, 68);
    RECT dark{0, 34, 34 * count, 68};
    FillRect(sheet.dc, &dark, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    for (int i = 0; i < count; ++i)
        for (int row : {0, 34}) EXPECT_TRUE(DrawIcon(sheet.dc, 34 * i + 1, row + 1, LoadCursorA(nullptr, shapes[i])));
    pictures::CheckPicture(sheet, "cursors_standard");
    DestroyCursor(pointer);
    EXPECT_EQ(LoadCursorA(Module(), "NO_SUCH_CURSOR"), nullptr);

    struct Standard {
        LPCSTR id;
        LONG hotX, hotY;
    } standard[] = {{IDC_ARROW, 0, 0}, {IDC_IBEAM, 16, 16}, {IDC_WAIT, 16, 16}, {IDC_CROSS, 16, 16},
                    {IDC_SIZEWE, 16, 16}, {IDC_SIZENS, 16, 16}, {IDC_HAND, 16, 16}, {IDC_HELP, 0, 0}};
    std::vector<HCURSOR> seen;
    for (const Standard& s : standard) {
        HCURSOR c = LoadCursorA(nullptr, s.id);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(LoadCursorA(nullptr, s.id), c);  // made once
        POINT p = HotSpot(c);
        EXPECT_EQ(p.x, s.hotX);
        EXPECT_EQ(p.y, s.hotY);
        for (HCURSOR other : seen) EXPECT_NE(other, c);
        seen.push_back(c);
    }
    EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCEA(1234)), nullptr);
}

std::vector<std::string> heard;
bool parentTakesCursor = false;

LRESULT CALLBACK Parent(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_SETCURSOR) {
        heard.push_back("parent " + std::to_string(LOWORD(lp)) + " " + std::to_string(HIWORD(lp)));
        if (parentTakesCursor) {
            SetCursor(LoadCursorA(nullptr, IDC_WAIT));
            return TRUE;
        }
    }
    return DefWindowProcA(w, m, wp, lp);
}

class CursorTest : public zeftest::TopWindowTest {
protected:
    void SetUp() override {
        parent = MakeTopWindow("CursorParent", Parent, "p", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 200);
        edit = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE, 10, 10, 100, 20, parent, nullptr, nullptr, nullptr);
        button = CreateWindowExA(0, "Button", "b", WS_CHILD | WS_VISIBLE, 10, 50, 100, 20, parent, nullptr, nullptr, nullptr);
        winport::user32::ProcessMessages();
        heard.clear();
        parentTakesCursor = false;
        SetCursor(nullptr);
    }
    HWND parent = nullptr, edit = nullptr, button = nullptr;
};

TEST_F(CursorTest, MouseInputAsksTheWindowUnderIt) {
    winport::user32::MoveMouse(parent, 20, 20);
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_IBEAM));  // the edit class's cursor
    EXPECT_EQ(heard, (std::vector<std::string>{"parent 1 512"}));  // asked first: HTCLIENT, WM_MOUSEMOVE
    winport::user32::Click(parent, 20, 60);
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_ARROW));
    EXPECT_EQ(heard.back(), "parent 1 513");  // WM_LBUTTONDOWN
    winport::user32::ProcessMessages();

    // A parent that sets the cursor itself ends the matter.
    parentTakesCursor = true;
    winport::user32::MoveMouse(parent, 20, 20);
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_WAIT));
    parentTakesCursor = false;

    // While the mouse is captured nobody is asked.
    heard.clear();
    SetCursor(nullptr);
    SetCapture(button);
    winport::user32::MoveMouse(parent, 20, 20);
    ReleaseCapture();
    EXPECT_EQ(GetCursor(), nullptr);
    EXPECT_TRUE(heard.empty());
    winport::user32::ProcessMessages();
}

INT_PTR CALLBACK Quiet(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// Sets the cross itself on every move: its class has no cursor.
LRESULT CALLBACK OwnCursor(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_MOUSEMOVE) SetCursor(LoadCursorA(nullptr, IDC_CROSS));
    return DefWindowProcA(w, m, wp, lp);
}

// The parents asked first have cursors of their own (the dialog's and the frame's arrow): the
// class cursor of the window under the mouse still wins, and a window without one keeps the
// cursor it set.
TEST(Cursors, TheWindowUnderTheMouseChoosesThroughItsParents) {
    HWND dialog = CreateDialogParamA(Module(), MAKEINTRESOURCEA(IDD_CONTROLS), nullptr, Quiet, 0);
    ASSERT_NE(dialog, nullptr);
    ShowWindow(dialog, SW_SHOW);
    RECT edit;
    GetWindowRect(GetDlgItem(dialog, IDC_NAME), &edit);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&edit), 2);
    SetCursor(nullptr);
    winport::user32::MoveMouse(dialog, edit.left + 5, edit.top + 5);
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_IBEAM));
    winport::user32::MoveMouse(dialog, edit.left - 2, edit.top - 2);  // the dialog itself
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_ARROW));
    zeftest::DestroyAndSettle(dialog);

    WNDCLASSA frameClass{};
    frameClass.lpfnWndProc = DefWindowProcA;
    frameClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    frameClass.lpszClassName = "CursorArrowFrame";
    RegisterClassA(&frameClass);
    zeftest::RegisterWindowClass("CursorOwnView", OwnCursor);
    HWND frame = CreateWindowExA(0, "CursorArrowFrame", "", 0x02CA0000 | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr,
                                 nullptr, nullptr);
    CreateWindowExA(0, "CursorOwnView", "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 100, frame, nullptr, nullptr, nullptr);
    winport::user32::MoveMouse(frame, 20, 20);
    winport::user32::ProcessMessages();
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_CROSS));
    for (int x : {30, 40}) {
        winport::user32::MoveMouse(frame, x, 20);  // WM_SETCURSOR, before the move itself is handled
        EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_CROSS)) << x;
        winport::user32::ProcessMessages();
    }
    winport::user32::MoveMouse(frame, 250, 150);
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_ARROW));
    zeftest::DestroyAndSettle(frame);
}

std::vector<POINT> moves;  // where the mouse moves reached the recording window

LRESULT CALLBACK RecordMoves(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_MOUSEMOVE) moves.push_back(POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
    return DefWindowProcA(w, m, wp, lp);
}

// ClipCursor keeps the cursor, and the mouse moves, inside its rectangle (held within the
// screen) until it is let go.
TEST(Cursors, ClipCursorKeepsTheCursorInItsRectangle) {
    zeftest::RegisterWindowClass("CursorMoves", RecordMoves);
    HWND w = CreateWindowExA(0, "CursorMoves", "", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, nullptr, nullptr, nullptr,
                             nullptr);
    RECT screen;
    ASSERT_TRUE(GetClipCursor(&screen));
    EXPECT_EQ(screen.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(screen.bottom, GetSystemMetrics(SM_CYSCREEN));
    SetCursorPos(10, 10);
    RECT area{150, 120, 250, 220};
    ASSERT_TRUE(ClipCursor(&area));
    POINT p;
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 150);  // moved into the rectangle at once
    EXPECT_EQ(p.y, 120);
    struct Case {
        POINT to, reached;
    } cases[] = {{{160, 130}, {160, 130}}, {{500, 150}, {249, 150}}, {{120, 400}, {150, 219}}, {{-5, -5}, {150, 120}}};
    for (const Case& c : cases) {
        SetCursorPos(c.to.x, c.to.y);
        GetCursorPos(&p);
        EXPECT_EQ(p.x, c.reached.x) << c.to.x << "," << c.to.y;
        EXPECT_EQ(p.y, c.reached.y) << c.to.x << "," << c.to.y;
    }
    moves.clear();
    winport::user32::MoveMouse(w, 290, 190);  // outside: the move stops at the edge
    winport::user32::ProcessMessages();
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].x, 149);
    EXPECT_EQ(moves[0].y, 119);
    RECT got;
    GetClipCursor(&got);
    EXPECT_TRUE(EqualRect(&got, &area));
    // A rectangle reaching past the screen is held within it.
    RECT wide{-50, -50, 100000, 100};
    ClipCursor(&wide);
    GetClipCursor(&got);
    EXPECT_EQ(got.left, 0);
    EXPECT_EQ(got.right, GetSystemMetrics(SM_CXSCREEN));
    ClipCursor(nullptr);
    SetCursorPos(600, 500);
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 600);
    GetClipCursor(&got);
    EXPECT_TRUE(EqualRect(&got, &screen));
    zeftest::DestroyAndSettle(w);
}

TEST_F(CursorTest, DefaultShapesOutsideTheClientArea) {
    struct Case {
        int hit;
        LPCSTR shape;
    } cases[] = {{HTLEFT, IDC_SIZEWE},        {HTRIGHT, IDC_SIZEWE},       {HTTOP, IDC_SIZENS},
                 {HTBOTTOM, IDC_SIZENS},      {HTTOPLEFT, IDC_SIZENWSE},   {HTBOTTOMRIGHT, IDC_SIZENWSE},
                 {HTTOPRIGHT, IDC_SIZENESW},  {HTBOTTOMLEFT, IDC_SIZENESW}, {HTCAPTION, IDC_ARROW}};
    for (const Case& c : cases) {
        SetCursor(nullptr);
        EXPECT_TRUE(DefWindowProcA(parent, WM_SETCURSOR, reinterpret_cast<WPARAM>(parent), MAKELPARAM(c.hit, WM_MOUSEMOVE)));
        EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, c.shape)) << c.hit;
    }
    // A class without a cursor leaves the client area's cursor to the window.
    SetCursor(nullptr);
    EXPECT_FALSE(DefWindowProcA(parent, WM_SETCURSOR, reinterpret_cast<WPARAM>(parent), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
    EXPECT_EQ(GetCursor(), nullptr);
    // A button pressed where the hit test found an error beeps; moving there does not.
    int beeps = winport::user32::BeepCount();
    DefWindowProcA(parent, WM_SETCURSOR, reinterpret_cast<WPARAM>(parent), MAKELPARAM(static_cast<WORD>(HTERROR), WM_MOUSEMOVE));
    EXPECT_EQ(winport::user32::BeepCount(), beeps);
    DefWindowProcA(parent, WM_SETCURSOR, reinterpret_cast<WPARAM>(parent), MAKELPARAM(static_cast<WORD>(HTERROR), WM_LBUTTONDOWN));
    EXPECT_EQ(winport::user32::BeepCount(), beeps + 1);
}

}  // namespace
