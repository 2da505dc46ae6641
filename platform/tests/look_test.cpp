// The classic look the layer draws: a dialog with every standard control kept as a picture, the
// non-client area (frames, edges, captions) in step with the system metrics and the hit test,
// the pieces of the controls' look read back by pixel, and edits that wrap their lines.
#include <windows.h>
#include <winport.h>
#include <winport_user.h>
#include <zeftest/canvas.h>
#include <zeftest/windows.h>

#include "res/tests_resource.h"
#include "window_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

HINSTANCE Module() { return GetModuleHandleA(nullptr); }

INT_PTR CALLBACK Quiet(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// The window's pixels (frame included) on a canvas.
struct Shot {
    explicit Shot(HWND window) : canvas(Width(window), Height(window)) { zeftest::CopyWindowPicture(window, canvas); }
    static int Width(HWND w) {
        RECT r;
        GetWindowRect(w, &r);
        return r.right - r.left;
    }
    static int Height(HWND w) {
        RECT r;
        GetWindowRect(w, &r);
        return r.bottom - r.top;
    }
    COLORREF At(int x, int y) const { return canvas.At(x, y); }
    int Count(COLORREF c, RECT r) const { return canvas.Count(c, r); }
    zeftest::Canvas canvas;
};

void Send(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    SendDlgItemMessageA(dialog, id, message, wParam, lParam);
}

void AddTexts(HWND dialog, int id, UINT message, std::initializer_list<const char*> texts) {
    for (const char* t : texts) Send(dialog, id, message, 0, reinterpret_cast<LPARAM>(t));
}

TEST(ClassicLook, DialogWithEveryStandardControl) {
    HWND dialog = CreateDialogParamA(Module(), MAKEINTRESOURCEA(IDD_LOOK), nullptr, Quiet, 0);
    ASSERT_TRUE(dialog);
    SetDlgItemTextA(dialog, IDC_LOOK_NAME, "Swirl diffuser");
    AddTexts(dialog, IDC_LOOK_TYPE, CB_ADDSTRING, {"Ceiling", "Wall", "Floor"});
    Send(dialog, IDC_LOOK_TYPE, CB_SETCURSEL, 0, 0);
    AddTexts(dialog, IDC_LOOK_SIZE, CB_ADDSTRING, {"300", "400", "500"});
    Send(dialog, IDC_LOOK_SIZE, CB_SETCURSEL, 1, 0);
    SetDlgItemTextA(dialog, IDC_LOOK_CODE, "SD-400");
    CheckDlgButton(dialog, IDC_LOOK_SOUND, BST_CHECKED);
    CheckDlgButton(dialog, IDC_LOOK_MIXED, BST_INDETERMINATE);
    CheckDlgButton(dialog, IDC_LOOK_LOCKED, BST_CHECKED);
    CheckRadioButton(dialog, IDC_LOOK_SUPPLY, IDC_LOOK_TRANSFER, IDC_LOOK_SUPPLY);
    AddTexts(dialog, IDC_LOOK_LIST, LB_ADDSTRING, {"Office", "Hall", "Kitchen", "Store", "Toilet"});
    Send(dialog, IDC_LOOK_LIST, LB_SETCURSEL, 1, 0);
    Send(dialog, IDC_LOOK_COLUMNS, LB_SETCOLUMNWIDTH, 40, 0);
    AddTexts(dialog, IDC_LOOK_COLUMNS, LB_ADDSTRING, {"A1", "A2", "A3", "A4", "A5", "B1", "B2", "B3", "B4"});
    SetDlgItemTextA(dialog, IDC_LOOK_NOTES, "The swirl diffuser sits in the middle of the ceiling and throws the air along it.");
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 25, 30, 0};
    SetScrollInfo(GetDlgItem(dialog, IDC_LOOK_SCROLL), SB_CTL, &info, TRUE);
    HBITMAP bitmap = LoadBitmapA(Module(), "SMALLBMP");
    Send(dialog, IDC_LOOK_BITMAP, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
    HICON icon = LoadIconA(Module(), "APPICON");
    Send(dialog, IDC_LOOK_ICON, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon));
    ShowWindow(dialog, SW_SHOW);
    SetFocus(GetDlgItem(dialog, IDC_LOOK_SOUND));
    winport::user32::ProcessMessages();
    pictures::CheckWindow(dialog, "look_dialog");
    zeftest::DestroyAndSettle(dialog);
    DeleteObject(bitmap);
    DestroyIcon(icon);
}

LRESULT CALLBACK Plain(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, m, wp, lp); }

// The client area a style leaves is what the frame, caption and edges take by the system
// metrics; AdjustWindowRectEx agrees; the first pixels of the frame are the edge's colours.
TEST(ClassicLook, FramesFollowTheMetrics) {
    zeftest::RegisterWindowClass("LookFrame", Plain);
    const int frame = GetSystemMetrics(SM_CXFRAME), dlg = GetSystemMetrics(SM_CXDLGFRAME),
              edge = GetSystemMetrics(SM_CXEDGE), caption = GetSystemMetrics(SM_CYCAPTION);
    struct Case {
        DWORD style, exStyle;
        int side, top;
        COLORREF corner, inner;  // pixels (0, 0) and (1, 1)
    } cases[] = {
        {WS_POPUP | WS_BORDER, 0, 1, 1, GetSysColor(COLOR_WINDOWFRAME), GetSysColor(COLOR_WINDOW)},
        {WS_POPUP, WS_EX_CLIENTEDGE, edge, edge, GetSysColor(COLOR_3DSHADOW), GetSysColor(COLOR_3DDKSHADOW)},
        {WS_POPUP, WS_EX_STATICEDGE, 1, 1, GetSysColor(COLOR_3DSHADOW), GetSysColor(COLOR_WINDOW)},
        {WS_POPUP | WS_DLGFRAME, WS_EX_DLGMODALFRAME, dlg, dlg, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DHILIGHT)},
        {WS_OVERLAPPEDWINDOW, 0, frame, frame + caption, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DHILIGHT)},
        {WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_CLIENTEDGE, dlg + edge, dlg + edge + caption, GetSysColor(COLOR_3DLIGHT),
         GetSysColor(COLOR_3DHILIGHT)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.style << " " << c.exStyle);
        HWND w = CreateWindowExA(c.exStyle, "LookFrame", "Frame", c.style, 10, 10, 200, 120, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(w);
        ShowWindow(w, SW_SHOWNOACTIVATE);
        winport::user32::ProcessMessages();
        RECT client;
        GetClientRect(w, &client);
        EXPECT_EQ(client.right, 200 - 2 * c.side);
        EXPECT_EQ(client.bottom, 120 - c.side - c.top);
        RECT adjusted = client;
        AdjustWindowRectEx(&adjusted, c.style, FALSE, c.exStyle);
        EXPECT_EQ(adjusted.right - adjusted.left, 200);
        EXPECT_EQ(adjusted.bottom - adjusted.top, 120);
        Shot shot(w);
        EXPECT_EQ(shot.At(0, 0), c.corner);
        EXPECT_EQ(shot.At(1, 1), c.inner);
        zeftest::DestroyAndSettle(w);
    }
}

// Captions: the active window's in the active colour, the others' in the inactive one; the hit
// test finds the buttons where they are drawn.
TEST(ClassicLook, CaptionsShowActivationAndAnswerTheHitTest) {
    zeftest::RegisterWindowClass("LookFrame", Plain);
    HWND first = CreateWindowExA(0, "LookFrame", "First", WS_OVERLAPPEDWINDOW, 0, 0, 240, 100, nullptr, nullptr, nullptr, nullptr);
    HWND second = CreateWindowExA(0, "LookFrame", "Second", WS_OVERLAPPEDWINDOW, 0, 200, 240, 100, nullptr, nullptr, nullptr, nullptr);
    ShowWindow(first, SW_SHOW);
    ShowWindow(second, SW_SHOW);
    winport::user32::ProcessMessages();
    const int frame = GetSystemMetrics(SM_CXFRAME), caption = GetSystemMetrics(SM_CYCAPTION);
    EXPECT_EQ(Shot(second).At(frame, frame + caption / 2), GetSysColor(COLOR_ACTIVECAPTION));
    EXPECT_EQ(Shot(first).At(frame, frame + caption / 2), GetSysColor(COLOR_INACTIVECAPTION));
    SetActiveWindow(first);
    EXPECT_EQ(Shot(first).At(frame, frame + caption / 2), GetSysColor(COLOR_ACTIVECAPTION));
    EXPECT_EQ(Shot(second).At(frame, frame + caption / 2), GetSysColor(COLOR_INACTIVECAPTION));

    // From the right: close, then maximise and minimise side by side, each SM_CXSIZE - 2 wide.
    const int button = GetSystemMetrics(SM_CXSIZE) - 2, y = frame + caption / 2;
    struct Hit {
        int x, y;
        LRESULT code;
    } hits[] = {
        {240 - frame - 2 - button / 2, y, HTCLOSE},
        {240 - frame - 4 - button - button / 2, y, HTMAXBUTTON},
        {240 - frame - 4 - 2 * button - button / 2, y, HTMINBUTTON},
        {frame + 2 + 8, y, HTSYSMENU},
        {120, y, HTCAPTION},
        {120, 50, HTCLIENT},
        {1, 50, HTLEFT},
        {239, 50, HTRIGHT},
        {120, 99, HTBOTTOM},
        {1, 1, HTTOPLEFT},
        {239, 99, HTBOTTOMRIGHT},
    };
    for (const Hit& h : hits)
        EXPECT_EQ(SendMessageA(first, WM_NCHITTEST, 0, MAKELPARAM(h.x, h.y)), h.code) << h.x << "," << h.y;
    // A press on the close button closes the window.
    SendMessageA(first, WM_NCLBUTTONDOWN, HTCLOSE, MAKELPARAM(hits[0].x, hits[0].y));
    EXPECT_FALSE(IsWindow(first));
    zeftest::DestroyAndSettle(second);
}

// Check boxes show a tick, radio buttons a dot, both only when checked; a combo box's button
// shows its arrow; disabled texts are etched (highlight under shadow).
TEST(ClassicLook, ControlsDrawTheirMarks) {
    HWND dialog = CreateDialogParamA(Module(), MAKEINTRESOURCEA(IDD_LOOK), nullptr, Quiet, 0);
    ASSERT_TRUE(dialog);
    ShowWindow(dialog, SW_SHOW);
    CheckDlgButton(dialog, IDC_LOOK_SOUND, BST_CHECKED);
    CheckRadioButton(dialog, IDC_LOOK_SUPPLY, IDC_LOOK_TRANSFER, IDC_LOOK_EXTRACT);
    winport::user32::ProcessMessages();
    const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
    auto marks = [&](int id) {
        HWND control = GetDlgItem(dialog, id);
        Shot shot(control);
        int box = GetSystemMetrics(SM_CXMENUCHECK), top = (shot.canvas.h - box) / 2;
        return shot.Count(ink, RECT{2, top + 2, box - 2, top + box - 2});
    };
    EXPECT_GE(marks(IDC_LOOK_SOUND), 15);  // the tick
    EXPECT_EQ(marks(IDC_LOOK_THROW), 0);
    EXPECT_GE(marks(IDC_LOOK_EXTRACT), 12);  // the dot
    EXPECT_EQ(marks(IDC_LOOK_SUPPLY), 0);

    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetComboBoxInfo(GetDlgItem(dialog, IDC_LOOK_TYPE), &info));
    Shot combo(GetDlgItem(dialog, IDC_LOOK_TYPE));
    EXPECT_EQ(combo.Count(GetSysColor(COLOR_BTNTEXT), info.rcButton), 7 + 5 + 3 + 1);

    Shot label(GetDlgItem(dialog, IDC_LOOK_CODE_LABEL));  // a disabled static: grey text
    EXPECT_GT(label.Count(GetSysColor(COLOR_GRAYTEXT), RECT{0, 0, label.canvas.w, label.canvas.h}), 10);
    Shot help(GetDlgItem(dialog, IDC_LOOK_HELP));  // a disabled button: etched text
    RECT inside{4, 4, help.canvas.w - 4, help.canvas.h - 4};
    EXPECT_GT(help.Count(GetSysColor(COLOR_3DSHADOW), inside), 10);
    EXPECT_GT(help.Count(GetSysColor(COLOR_3DHILIGHT), inside), 10);
    EXPECT_EQ(help.Count(GetSysColor(COLOR_BTNTEXT), inside), 0);
    zeftest::DestroyAndSettle(dialog);
}

// A drop-down list shows its selected text highlighted while it has the focus, and plain after.
TEST(ClassicLook, DropDownListHighlightsItsSelectionOnlyWithTheFocus) {
    HWND dialog = CreateDialogParamA(Module(), MAKEINTRESOURCEA(IDD_LOOK), nullptr, Quiet, 0);
    ASSERT_TRUE(dialog);
    ShowWindow(dialog, SW_SHOW);
    HWND combo = GetDlgItem(dialog, IDC_LOOK_TYPE);
    AddTexts(dialog, IDC_LOOK_TYPE, CB_ADDSTRING, {"Supply", "Extract"});
    SendMessageA(combo, CB_SETCURSEL, 1, 0);
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetComboBoxInfo(combo, &info));
    const RECT field = info.rcItem;
    const int area = (field.right - field.left) * (field.bottom - field.top);
    auto look = [&](HWND focus) {
        SetFocus(focus);
        winport::user32::ProcessMessages();
        Shot shot(combo);
        return std::make_pair(shot.Count(GetSysColor(COLOR_HIGHLIGHT), field), shot.Count(GetSysColor(COLOR_WINDOWTEXT), field));
    };
    auto focused = look(combo);
    EXPECT_GT(focused.first, area / 2);
    auto left = look(GetDlgItem(dialog, IDC_LOOK_NAME));
    EXPECT_EQ(left.first, 0);
    EXPECT_GT(left.second, 10);  // the text is still there, in the window's ink
    EXPECT_GT(look(combo).first, area / 2);
    zeftest::DestroyAndSettle(dialog);
}

// A multi-column list shows the items beyond the first column's rows in the next column.
TEST(ClassicLook, MultiColumnListDrawsEveryColumn) {
    HWND dialog = CreateDialogParamA(Module(), MAKEINTRESOURCEA(IDD_LOOK), nullptr, Quiet, 0);
    ASSERT_TRUE(dialog);
    ShowWindow(dialog, SW_SHOW);
    HWND list = GetDlgItem(dialog, IDC_LOOK_COLUMNS);
    SendMessageA(list, LB_SETCOLUMNWIDTH, 40, 0);
    for (const char* t : {"A1", "A2", "A3", "A4", "A5", "B1", "B2"}) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
    SendMessageA(list, LB_SETCURSEL, 6, 0);
    winport::user32::ProcessMessages();
    RECT last;
    ASSERT_EQ(SendMessageA(list, LB_GETITEMRECT, 6, reinterpret_cast<LPARAM>(&last)), 1);
    EXPECT_EQ(last.left, 40);
    HDC dc = GetDC(list);
    int highlighted = 0;
    for (int y = last.top; y < last.bottom; ++y)
        for (int x = last.left; x < last.right; ++x) highlighted += GetPixel(dc, x, y) == GetSysColor(COLOR_HIGHLIGHT);
    ReleaseDC(list, dc);
    EXPECT_GT(highlighted, (last.right - last.left) * (last.bottom - last.top) / 2);
    zeftest::DestroyAndSettle(dialog);
}

// A multi-line edit without automatic horizontal scrolling wraps at word boundaries to its width;
// the line messages count the wrapped lines, and hard breaks still end lines.
TEST(ClassicLook, EditsWrapWords) {
    zeftest::RegisterWindowClass("LookFrame", Plain);
    HWND top = CreateWindowExA(0, "LookFrame", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
    auto edit = [&](DWORD style) {
        HWND e = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE | ES_MULTILINE | style, 0, 0, 100, 80, top, nullptr, nullptr, nullptr);
        SendMessageA(e, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
        return e;
    };
    const char* text = "The swirl diffuser throws the air\r\nalong the ceiling";
    HWND wrapping = edit(0), scrolling = edit(ES_AUTOHSCROLL);
    SetWindowTextA(wrapping, text);
    SetWindowTextA(scrolling, text);
    EXPECT_EQ(SendMessageA(scrolling, EM_GETLINECOUNT, 0, 0), 2);
    LRESULT lines = SendMessageA(wrapping, EM_GETLINECOUNT, 0, 0);
    EXPECT_GE(lines, 3);
    // Every wrapped line fits the width and starts a word; together they hold the whole text.
    HDC dc = GetDC(wrapping);
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    std::string joined;
    for (LRESULT i = 0; i < lines; ++i) {
        LRESULT start = SendMessageA(wrapping, EM_LINEINDEX, static_cast<WPARAM>(i), 0);
        LRESULT length = SendMessageA(wrapping, EM_LINELENGTH, static_cast<WPARAM>(start), 0);
        std::string line(text + start, static_cast<size_t>(length));
        SIZE size;
        std::string visible = line.substr(0, line.find_last_not_of(' ') + 1);
        GetTextExtentPoint32A(dc, visible.c_str(), static_cast<int>(visible.size()), &size);
        EXPECT_LE(size.cx, 98) << line;
        EXPECT_NE(line.front(), ' ') << line;
        if (i > 0 && text[start - 1] != '\n') {
            EXPECT_EQ(text[start - 1], ' ') << line;
        }
        joined += line + (text[start + length] == '\r' ? "\r\n" : "");
        EXPECT_EQ(SendMessageA(wrapping, EM_LINEFROMCHAR, static_cast<WPARAM>(start), 0), i);
    }
    ReleaseDC(wrapping, dc);
    EXPECT_EQ(joined, text);
    zeftest::DestroyAndSettle(top);
}

// The scroll bar's state: range, page and position.
std::vector<int> BarState(HWND w, int bar) {
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
    GetScrollInfo(w, bar, &info);
    return {info.nMin, info.nMax, static_cast<int>(info.nPage), info.nPos};
}

// A press on a window's scroll bar `along` pixels from its start (screen coordinates from the
// window's rectangle).
void PressScrollBar(HWND w, int along) {
    RECT r;
    GetWindowRect(w, &r);
    POINT p{r.right - GetSystemMetrics(SM_CXVSCROLL) / 2, r.top + along};
    ASSERT_EQ(SendMessageA(w, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y)), HTVSCROLL);
    SendMessageA(w, WM_NCLBUTTONDOWN, HTVSCROLL, MAKELPARAM(p.x, p.y));
}

// Turns the mouse wheel by notches (of 120), away from the person when positive.
void Wheel(HWND w, int notches) { SendMessageA(w, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(notches * 120)), 0); }

// A list box shows its scroll bar only while its items do not all fit, with a page of the rows
// shown; the first item shown follows its arrows, its track and the wheel, and stops at a full
// last page. A multi-line edit keeps the caret's line in view, and its bar follows its lines.
TEST(ClassicLook, ScrollBarsFollowListsAndEdits) {
    zeftest::RegisterWindowClass("LookFrame", Plain);
    HWND top = CreateWindowExA(0, "LookFrame", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
    HWND list = CreateWindowExA(0, "ListBox", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOINTEGRALHEIGHT, 0, 0, 100, 80, top,
                                nullptr, nullptr, nullptr);
    ASSERT_TRUE(list);
    const int rows = 80 / static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0)), bar = GetSystemMetrics(SM_CXVSCROLL);
    for (int i = 0; i < rows; ++i) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Room"));
    RECT client;
    GetClientRect(list, &client);
    EXPECT_EQ(client.right, 100);  // everything fits: no bar
    for (int i = rows; i < 20; ++i) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Room"));
    GetClientRect(list, &client);
    EXPECT_EQ(client.right, 100 - bar);
    EXPECT_EQ(BarState(list, SB_VERT), (std::vector<int>{0, 19, rows, 0}));
    PressScrollBar(list, 80 - bar / 2);  // the down arrow
    EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 1);
    PressScrollBar(list, 80 - bar - 2);  // the track below the thumb
    EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 1 + rows);
    PressScrollBar(list, bar / 2);  // the up arrow
    EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), rows);
    Wheel(list, -1);
    EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), rows + 3);
    EXPECT_EQ(BarState(list, SB_VERT)[3], rows + 3);
    Wheel(list, -10);
    EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 20 - rows);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    GetClientRect(list, &client);
    EXPECT_EQ(client.right, 100);

    HWND edit = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE, 120, 0, 100, 40, top, nullptr,
                                nullptr, nullptr);
    ASSERT_TRUE(edit);
    const int shown = 40 / 13;
    std::string text;
    for (int i = 1; i <= 10; ++i) text += std::to_string(i) + (i < 10 ? "\r\n" : "");
    SetWindowTextA(edit, text.c_str());
    EXPECT_EQ(BarState(edit, SB_VERT), (std::vector<int>{0, 9, shown, 0}));
    SendMessageA(edit, EM_SETSEL, text.size(), text.size());  // the caret on the last line
    EXPECT_EQ(SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 10 - shown);
    EXPECT_EQ(BarState(edit, SB_VERT)[3], 10 - shown);
    PressScrollBar(edit, bar / 2);
    EXPECT_EQ(SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 9 - shown);
    Wheel(edit, 1);
    EXPECT_EQ(SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 6 - shown);
    EXPECT_EQ(BarState(edit, SB_VERT)[3], 6 - shown);
    zeftest::DestroyAndSettle(top);
}

// Icons and pattern brushes made from DIB sections whose pixels were written through the bits
// show those pixels (the resource icon is a green square).
TEST(ClassicLook, IconsAndPatternsFromDibSectionBitsKeepTheirPixels) {
    HICON icon = LoadIconA(Module(), "APPICON");
    ASSERT_TRUE(icon);
    zeftest::Canvas canvas(40, 40);
    ASSERT_TRUE(DrawIconEx(canvas.dc, 4, 4, icon, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(canvas.At(20, 20), RGB(0, 200, 0));
    DestroyIcon(icon);

    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = 2;
    bi.bmiHeader.biHeight = 2;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_TRUE(section && bits);
    for (int i = 0; i < 4; ++i) static_cast<DWORD*>(bits)[i] = 0x0000FF;  // blue
    HBRUSH pattern = CreatePatternBrush(section);
    RECT r{0, 0, 10, 10};
    FillRect(canvas.dc, &r, pattern);
    EXPECT_EQ(canvas.At(5, 5), RGB(0, 0, 255));
    DeleteObject(pattern);
    DeleteObject(section);
}

// ---- menus and message boxes ---------------------------------------------------------------------
// Pixels of several top-level windows as they lie on the screen, on the desktop colour.
void ExpectScreenPicture(std::initializer_list<HWND> windows, const std::string& name) {
    RECT all{0, 0, 0, 0};
    for (HWND w : windows) {
        RECT r;
        GetWindowRect(w, &r);
        if (IsRectEmpty(&all)) all = r;
        else UnionRect(&all, &all, &r);
    }
    zeftest::Canvas canvas(all.right - all.left, all.bottom - all.top);
    RECT whole{0, 0, canvas.w, canvas.h};
    FillRect(canvas.dc, &whole, GetSysColorBrush(COLOR_BACKGROUND));
    for (HWND w : windows) {  // bottom first
        RECT r;
        GetWindowRect(w, &r);
        HDC dc = GetWindowDC(w);
        BitBlt(canvas.dc, r.left - all.left, r.top - all.top, r.right - r.left, r.bottom - r.top, dc, 0, 0, SRCCOPY);
        ReleaseDC(w, dc);
    }
    zeftest::ExpectPicture(canvas, std::string(PLATFORM_TEST_PICTURES) + "/" + name + ".png", name, 0.002,
                           std::getenv("PLATFORM_UPDATE_PICTURES") != nullptr);
}

enum { kNew = 1, kOpen, kSave, kPreview, kRecent1, kRecent2, kSwatch, kExit, kEdit, kGrid, kPlan, kSide, kAbout };

HMENU PlannerMenu() {
    HMENU recent = CreatePopupMenu();
    AppendMenuA(recent, MF_STRING, kRecent1, "&1 Office.zpr");
    AppendMenuA(recent, MF_STRING, kRecent2, "&2 Hall.zpr");
    HMENU file = CreatePopupMenu();
    AppendMenuA(file, MF_STRING, kNew, "&New\tCtrl+N");
    AppendMenuA(file, MF_STRING, kOpen, "&Open...\tCtrl+O");
    AppendMenuA(file, MF_STRING | MF_CHECKED, kSave, "&Save on exit");
    AppendMenuA(file, MF_STRING | MF_GRAYED, kPreview, "Print pre&view\tCtrl+F2");
    AppendMenuA(file, MF_POPUP, reinterpret_cast<UINT_PTR>(recent), "&Recent files");
    AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(file, MF_OWNERDRAW, kSwatch, reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(0x00C08040)));
    AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(file, MF_STRING, kExit, "E&xit\tAlt+F4");
    HMENU view = CreatePopupMenu();
    AppendMenuA(view, MF_STRING, kGrid, "&Grid");
    AppendMenuA(view, MF_STRING, kPlan, "&Plan");
    AppendMenuA(view, MF_STRING, kSide, "&Side");
    CheckMenuRadioItem(view, kPlan, kSide, kPlan, MF_BYCOMMAND);
    HMENU bar = CreateMenu();
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    AppendMenuA(bar, MF_STRING, kEdit, "&Edit");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(view), "&View");
    AppendMenuA(bar, MF_STRING | MF_GRAYED, kAbout, "&Help");
    return bar;
}

// The planner's frame window with its menu bar, shown at 40, 30.
HWND ShowPlanner(const char* className, WNDPROC proc, int width, int height) {
    zeftest::RegisterWindowClass(className, proc);
    HWND frame = CreateWindowExA(0, className, "Zone planner", WS_OVERLAPPEDWINDOW, 40, 30, width, height, nullptr,
                                 PlannerMenu(), nullptr, nullptr);
    if (!frame) return nullptr;
    ShowWindow(frame, SW_SHOW);
    winport::user32::ProcessMessages();
    return frame;
}

std::vector<std::string> plannerHeard;

// Owner-drawn items show their item data as a colour swatch with its name.
LRESULT CALLBACK Planner(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    case WM_MEASUREITEM: {
        auto* mi = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
        mi->itemWidth = 90;
        mi->itemHeight = 20;
        plannerHeard.push_back("measure " + std::to_string(mi->itemID));
        return TRUE;
    }
    case WM_DRAWITEM: {
        auto* di = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
        RECT r = di->rcItem;
        FillRect(di->hDC, &r, GetSysColorBrush((di->itemState & ODS_SELECTED) ? COLOR_HIGHLIGHT : COLOR_MENU));
        RECT swatch{r.left + 20, r.top + 3, r.left + 50, r.bottom - 3};
        HBRUSH b = CreateSolidBrush(static_cast<COLORREF>(di->itemData));
        FillRect(di->hDC, &swatch, b);
        DeleteObject(b);
        plannerHeard.push_back("draw " + std::to_string(di->itemID) + ((di->itemState & ODS_SELECTED) ? " selected" : ""));
        return TRUE;
    }
    case WM_COMMAND: plannerHeard.push_back("command " + std::to_string(LOWORD(wp))); return 0;
    default: return DefWindowProcA(w, m, wp, lp);
    }
}

struct MenuShow {
    HWND frame = nullptr;
    HWND popup = nullptr;
    RECT popupRect{};
    int barPressed = 0;
    UINT answer = 0;
    bool picture = false;
};

UINT PictureOfOpenMenu(HMENU menu, HWND owner, int, int, void* context) {
    auto* show = static_cast<MenuShow*>(context);
    show->popup = FindWindowA("#32768", nullptr);
    if (!show->popup) return 0;
    GetWindowRect(show->popup, &show->popupRect);
    EXPECT_EQ(owner, show->frame);
    EXPECT_EQ(GetMenuItemID(menu, 1), static_cast<UINT>(kOpen));
    if (show->picture) {
        // The person points at "Open...": it is highlighted.
        int itemHeight = GetSystemMetrics(SM_CYMENU) - 2;
        SendMessageA(show->popup, WM_MOUSEMOVE, 0, MAKELPARAM(30, itemHeight + itemHeight / 2));
        ExpectScreenPicture({show->frame, show->popup}, "look_menu");
    }
    return show->answer;
}

// A window with a menu bar: pressing the bar opens the menu below its item as a popup window
// (checks, accelerator texts, a grey item, a submenu arrow, separators, an owner-drawn item and
// the highlighted item), kept as a picture; the chosen command reaches the window.
TEST(ClassicLook, MenuBarAndOpenPopupMenu) {
    HWND frame = ShowPlanner("LookPlanner", Planner, 360, 240);
    ASSERT_TRUE(frame);
    RECT window;
    GetWindowRect(frame, &window);
    const int frameWidth = GetSystemMetrics(SM_CXFRAME);
    POINT file{window.left + frameWidth + 10, window.top + frameWidth + GetSystemMetrics(SM_CYCAPTION) + 8};
    EXPECT_EQ(SendMessageA(frame, WM_NCHITTEST, 0, MAKELPARAM(file.x, file.y)), HTMENU);
    MenuShow show;
    show.frame = frame;
    show.picture = true;
    winport::user32::SetPopupMenuHook(PictureOfOpenMenu, &show);
    plannerHeard.clear();
    SendMessageA(frame, WM_NCLBUTTONDOWN, HTMENU, MAKELPARAM(file.x, file.y));
    ASSERT_TRUE(show.popup);
    EXPECT_EQ(show.popupRect.left, window.left + frameWidth);
    EXPECT_EQ(show.popupRect.top, window.top + frameWidth + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYMENU) - 1);
    EXPECT_FALSE(IsWindow(show.popup));  // closed with the menu
    ASSERT_GE(plannerHeard.size(), 2u);  // measured when the menu opened, drawn when shown (and again when highlighted)
    EXPECT_EQ(plannerHeard[0], "measure 7");
    EXPECT_EQ(plannerHeard[1], "draw 7");

    // Chosen: the command comes as WM_COMMAND.
    show.picture = false;
    show.answer = kOpen;
    plannerHeard.clear();
    SendMessageA(frame, WM_NCLBUTTONDOWN, HTMENU, MAKELPARAM(file.x, file.y));
    winport::user32::ProcessMessages();
    EXPECT_EQ(plannerHeard.back(), "command 2");
    winport::user32::SetPopupMenuHook(nullptr, nullptr);
    zeftest::DestroyAndSettle(frame);
}

int PictureOfMessageBox(HWND, const char*, const char* caption, UINT, void*) {
    HWND box = FindWindowA("#32770", caption);
    EXPECT_TRUE(box);
    if (box) {
        UpdateWindow(box);
        pictures::CheckWindow(box, "look_msgbox");
    }
    return IDNO;
}

// A message box: caption, the question icon, the text and its buttons.
TEST(ClassicLook, MessageBoxAsksItsQuestion) {
    winport::MessageBoxHook old = winport::SetMessageBoxHook(PictureOfMessageBox, nullptr);
    EXPECT_EQ(MessageBoxA(nullptr, "The room has no supply device.\nPlace one now?", "Zone planner", MB_YESNO | MB_ICONQUESTION),
              IDNO);
    winport::SetMessageBoxHook(old, nullptr);
}

// A pressed push button, a button showing its bitmap, the simple combo box's edit above its list,
// and a drop-down list open below its combo box as a popup window, kept as a picture.
TEST(ClassicLook, PressedButtonBitmapAndOpenComboList) {
    HWND dialog = CreateDialogParamA(Module(), MAKEINTRESOURCEA(IDD_LOOK_STATES), nullptr, Quiet, 0);
    ASSERT_TRUE(dialog);
    SetWindowPos(dialog, nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    AddTexts(dialog, IDC_STATES_SIMPLE, CB_ADDSTRING, {"Round", "Square", "Slot"});
    Send(dialog, IDC_STATES_SIMPLE, CB_SETCURSEL, 1, 0);
    AddTexts(dialog, IDC_STATES_DROPPED, CB_ADDSTRING, {"Ceiling", "Wall", "Floor"});
    Send(dialog, IDC_STATES_DROPPED, CB_SETCURSEL, 1, 0);
    // A bitmap of a blue frame around a red cross on white.
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 24, 16);
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    RECT whole{0, 0, 24, 16};
    FillRect(dc, &whole, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    FrameRect(dc, &whole, blue);
    DeleteObject(blue);
    HPEN red = CreatePen(PS_SOLID, 2, RGB(255, 0, 0));
    HGDIOBJ oldPen = SelectObject(dc, red);
    MoveToEx(dc, 3, 3, nullptr);
    LineTo(dc, 21, 13);
    MoveToEx(dc, 21, 3, nullptr);
    LineTo(dc, 3, 13);
    SelectObject(dc, oldPen);
    DeleteObject(red);
    SelectObject(dc, oldBitmap);
    DeleteDC(dc);
    Send(dialog, IDC_STATES_BITMAP, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
    Send(dialog, IDC_STATES_PRESSED, BM_SETSTATE, TRUE, 0);
    ShowWindow(dialog, SW_SHOW);
    HWND combo = GetDlgItem(dialog, IDC_STATES_DROPPED);
    Send(dialog, IDC_STATES_DROPPED, CB_SHOWDROPDOWN, TRUE, 0);
    winport::user32::ProcessMessages();

    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetComboBoxInfo(combo, &info));
    EXPECT_EQ(info.stateButton, static_cast<DWORD>(STATE_SYSTEM_PRESSED));
    ASSERT_TRUE(IsWindowVisible(info.hwndList));
    EXPECT_TRUE(GetWindowLongA(info.hwndList, GWL_STYLE) & WS_POPUP);
    RECT field, list;
    GetWindowRect(combo, &field);
    GetWindowRect(info.hwndList, &list);
    EXPECT_EQ(list.left, field.left);
    EXPECT_EQ(list.top, field.bottom);
    // The pressed button (which has the focus) is flat: in its black frame a shadow line all round.
    Shot pressed(GetDlgItem(dialog, IDC_STATES_PRESSED));
    EXPECT_EQ(pressed.At(0, 0), GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(pressed.At(1, 1), GetSysColor(COLOR_3DSHADOW));
    EXPECT_EQ(pressed.At(pressed.canvas.w - 2, pressed.canvas.h - 2), GetSysColor(COLOR_3DSHADOW));
    ExpectScreenPicture({dialog, info.hwndList}, "look_states");

    Send(dialog, IDC_STATES_DROPPED, CB_SHOWDROPDOWN, FALSE, 0);
    EXPECT_FALSE(IsWindowVisible(info.hwndList));
    zeftest::DestroyAndSettle(dialog);
    DeleteObject(bitmap);
}

// The window menu: what opened it and where, the state of its items, the command chosen.
struct WindowMenuShow {
    HWND frame = nullptr;
    HMENU menu = nullptr;
    POINT at{};
    std::string greyed;  // the items shown grey
    UINT answer = 0;
    bool picture = false;
};

UINT AnswerWindowMenu(HMENU menu, HWND owner, int x, int y, void* context) {
    auto* show = static_cast<WindowMenuShow*>(context);
    show->menu = menu;
    show->at = POINT{x, y};
    show->greyed.clear();
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[32] = "";
        GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        if (!text[0] || !(GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_GRAYED)) continue;
        std::string label = text;
        label.erase(std::remove(label.begin(), label.end(), '&'), label.end());
        show->greyed += (show->greyed.empty() ? "" : ", ") + label;
    }
    EXPECT_EQ(owner, show->frame);
    if (show->picture) {
        HWND popup = FindWindowA("#32768", nullptr);
        EXPECT_TRUE(popup);
        if (popup) ExpectScreenPicture({show->frame, popup}, "look_window_menu");
    }
    return show->answer;
}

std::vector<std::string> windowMenuHeard;

LRESULT CALLBACK HearsWindowMenu(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_INITMENUPOPUP && HIWORD(lp)) windowMenuHeard.push_back("init window menu");
    if (m == WM_SYSCOMMAND && (wp & 0xFFF0) != SC_KEYMENU) windowMenuHeard.push_back("command " + std::to_string(wp & 0xFFF0));
    if (m == WM_COMMAND) windowMenuHeard.push_back("menu bar " + std::to_string(LOWORD(wp)));
    return DefWindowProcA(w, m, wp, lp);
}

// A press on the caption's icon opens the window menu below the caption with the items the window
// allows (grey: Restore until maximised, then Move, Size and Maximize); the item chosen is its
// command. Alt with space opens it too, Alt with a letter the menu-bar item of that mnemonic; a
// double click on the caption maximises or restores, one on the icon closes the window.
TEST(ClassicLook, WindowMenuFromTheIconAndTheKeyboard) {
    HWND frame = ShowPlanner("LookWindowMenu", HearsWindowMenu, 260, 150);
    ASSERT_TRUE(frame);
    RECT window;
    GetWindowRect(frame, &window);
    const int frameWidth = GetSystemMetrics(SM_CXFRAME), caption = GetSystemMetrics(SM_CYCAPTION);
    POINT icon{window.left + frameWidth + 8, window.top + frameWidth + caption / 2};
    ASSERT_EQ(SendMessageA(frame, WM_NCHITTEST, 0, MAKELPARAM(icon.x, icon.y)), HTSYSMENU);

    WindowMenuShow show;
    show.frame = frame;
    show.picture = true;
    show.answer = SC_MAXIMIZE;
    winport::user32::SetPopupMenuHook(AnswerWindowMenu, &show);
    windowMenuHeard.clear();
    SendMessageA(frame, WM_NCLBUTTONDOWN, HTSYSMENU, MAKELPARAM(icon.x, icon.y));
    winport::user32::ProcessMessages();
    EXPECT_EQ(show.menu, GetSystemMenu(frame, FALSE));
    EXPECT_EQ(show.at.x, window.left + frameWidth);
    EXPECT_EQ(show.at.y, window.top + frameWidth + caption);
    EXPECT_EQ(show.greyed, "Restore");
    EXPECT_TRUE(IsZoomed(frame));
    EXPECT_EQ(windowMenuHeard, (std::vector<std::string>{"init window menu", "command " + std::to_string(SC_MAXIMIZE)}));

    // Alt+Space: the maximised window's menu, restored by it.
    show.picture = false;
    show.answer = SC_RESTORE;
    show.menu = nullptr;
    SendMessageA(frame, WM_SYSCHAR, ' ', 1 << 29);
    winport::user32::ProcessMessages();
    EXPECT_EQ(show.menu, GetSystemMenu(frame, FALSE));
    EXPECT_EQ(show.greyed, "Move, Size, Maximize");
    EXPECT_FALSE(IsZoomed(frame));

    // Alt+F: the File menu; a grey choice is no command.
    show.answer = kNew;
    windowMenuHeard.clear();
    SendMessageA(frame, WM_SYSCHAR, 'f', 1 << 29);
    winport::user32::ProcessMessages();
    EXPECT_EQ(GetMenuItemID(show.menu, 0), static_cast<UINT>(kNew));
    EXPECT_EQ(windowMenuHeard, (std::vector<std::string>{"menu bar " + std::to_string(kNew)}));
    show.menu = nullptr;
    SendMessageA(frame, WM_SYSCHAR, 'h', 1 << 29);  // "&Help" is grey: nothing opens
    SendMessageA(frame, WM_SYSCHAR, 'f', 0);         // no Alt: nothing opens
    EXPECT_EQ(show.menu, nullptr);
    winport::user32::SetPopupMenuHook(nullptr, nullptr);

    POINT middle{(window.left + window.right) / 2, icon.y};
    SendMessageA(frame, WM_NCLBUTTONDBLCLK, HTCAPTION, MAKELPARAM(middle.x, middle.y));
    EXPECT_TRUE(IsZoomed(frame));
    SendMessageA(frame, WM_NCLBUTTONDBLCLK, HTCAPTION, MAKELPARAM(middle.x, middle.y));
    EXPECT_FALSE(IsZoomed(frame));
    SendMessageA(frame, WM_NCLBUTTONDBLCLK, HTSYSMENU, MAKELPARAM(icon.x, icon.y));
    EXPECT_FALSE(IsWindow(frame));
    zeftest::DestroyAndSettle(frame);
}

// ---- clipping ----------------------------------------------------------------------------------
// A parent that clips its children leaves their pixels alone; a child that clips its siblings
// leaves alone the siblings above it; without the styles both paint over.
TEST(ClassicLook, WindowsClipChildrenAndSiblingsByStyle) {
    zeftest::RegisterWindowClass("LookFrame", Plain);
    for (bool clipping : {true, false}) {
        SCOPED_TRACE(clipping ? "clipping" : "not clipping");
        DWORD parentStyle = WS_POPUP | WS_VISIBLE | (clipping ? WS_CLIPCHILDREN : 0);
        HWND top = CreateWindowExA(0, "LookFrame", "", parentStyle, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
        DWORD childStyle = WS_CHILD | WS_VISIBLE | (clipping ? WS_CLIPSIBLINGS : 0);
        HWND above = CreateWindowExA(0, "LookFrame", "", childStyle, 10, 10, 30, 30, top, nullptr, nullptr, nullptr);
        HWND below = CreateWindowExA(0, "LookFrame", "", childStyle, 20, 20, 30, 30, top, nullptr, nullptr, nullptr);
        winport::user32::ProcessMessages();
        auto fill = [](HWND w, COLORREF c) {
            HDC dc = GetDC(w);
            HBRUSH b = CreateSolidBrush(c);
            RECT r{0, 0, 100, 100};
            FillRect(dc, &r, b);
            DeleteObject(b);
            ReleaseDC(w, dc);
        };
        fill(above, RGB(0, 255, 0));
        fill(below, RGB(0, 0, 255));  // created later: below the first in the Z order
        fill(top, RGB(255, 0, 0));
        Shot shot(top);
        EXPECT_EQ(shot.At(5, 5), RGB(255, 0, 0));
        EXPECT_EQ(shot.At(15, 15), clipping ? RGB(0, 255, 0) : RGB(255, 0, 0));
        EXPECT_EQ(shot.At(25, 25), clipping ? RGB(0, 255, 0) : RGB(255, 0, 0));
        EXPECT_EQ(shot.At(45, 45), clipping ? RGB(0, 0, 255) : RGB(255, 0, 0));
        if (clipping) {
            fill(below, RGB(0, 0, 255));
            EXPECT_EQ(Shot(top).At(25, 25), RGB(0, 255, 0));  // the sibling above keeps its pixels
        }
        zeftest::DestroyAndSettle(top);
    }
}

// Clip rectangles set under a rotated mapping are the rotated rectangles.
TEST(ClassicLook, ClipRectanglesFollowARotatedMapping) {
    zeftest::Canvas canvas(100, 100);
    SetGraphicsMode(canvas.dc, GM_ADVANCED);
    XFORM quarter{0, 1, -1, 0, 60, 10};  // a quarter turn: (x, y) -> (60 - y, 10 + x)
    ASSERT_TRUE(SetWorldTransform(canvas.dc, &quarter));
    IntersectClipRect(canvas.dc, 0, 0, 40, 20);  // covers x 40..60, y 10..50 on the canvas
    RECT box;
    GetClipBox(canvas.dc, &box);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.right, 40);
    EXPECT_EQ(box.bottom, 20);
    ModifyWorldTransform(canvas.dc, nullptr, MWT_IDENTITY);
    RECT all{0, 0, 100, 100};
    FillRect(canvas.dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SelectClipRgn(canvas.dc, nullptr);
    EXPECT_EQ(canvas.At(50, 30), RGB(0, 0, 0));
    EXPECT_EQ(canvas.At(30, 15), RGB(255, 255, 255));  // inside the unturned rectangle only
    EXPECT_EQ(canvas.At(50, 55), RGB(255, 255, 255));
    EXPECT_EQ(canvas.Count(RGB(0, 0, 0), all), 20 * 40);
}


}  // namespace
