// The classic look the layer draws: a dialog with every standard control kept as a picture, the
// non-client area (frames, edges, captions) in step with the system metrics and the hit test,
// the pieces of the controls' look read back by pixel, and edits that wrap their lines.
#include <windows.h>
#include <winport_user.h>
#include <zeftest/canvas.h>
#include <zeftest/windows.h>

#include "res/tests_resource.h"
#include "window_picture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

HINSTANCE Module() { return GetModuleHandleA(nullptr); }

INT_PTR CALLBACK Quiet(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// The window's pixels (frame included) on a canvas.
struct Shot {
    explicit Shot(HWND window) : canvas(Width(window), Height(window)) {
        HDC dc = GetWindowDC(window);
        BitBlt(canvas.dc, 0, 0, canvas.w, canvas.h, dc, 0, 0, SRCCOPY);
        ReleaseDC(window, dc);
    }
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

}  // namespace
