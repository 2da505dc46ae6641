// The presenter on a real X server: the tests start Xvfb on a free display, show the controls
// dialog of the test script as an X window, click a check box and a button and type into an
// edit through XTest (real X events), read the dialog's state back, compare an xwd screenshot
// of the X window with the window's own PNG, share clipboard text with another X client both
// ways, and close the dialog the way a window manager does. The cursor the server shows (read
// through XFixes) is the X cursor font's I-beam over an edit and its four-way arrow all through a
// drag. The lock keys' toggles and ClipCursor's confinement are the server's. Under twm, a frame of the main window's style is minimised to an icon and restored from
// it, and one starts as an icon. Skipped where Xvfb, xwd, twm or XTest is missing.
#include <windows.h>
#include <winport_user.h>
#include <zeftest/canvas.h>
#include <zeftest/windows.h>

#include "res/tests_resource.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#ifdef ZEF_HAVE_XTEST
#include "xserver.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <X11/cursorfont.h>

#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>
#endif

namespace {

#ifdef ZEF_HAVE_XTEST

using namespace xserver;

std::vector<std::string> commands;

INT_PTR CALLBACK Dialog(HWND dialog, UINT message, WPARAM wp, LPARAM) {
    if (message == WM_INITDIALOG) return TRUE;
    if (message == WM_COMMAND && HIWORD(wp) == BN_CLICKED) {
        commands.push_back(std::to_string(LOWORD(wp)));
        if (LOWORD(wp) == IDCANCEL) DestroyWindow(dialog);
        return TRUE;
    }
    return FALSE;
}

// Another X client's side of the clipboard: owns CLIPBOARD with a text and answers requests for
// it as UTF8_STRING until stopped.
class ClipboardClient {
public:
    ClipboardClient(const std::string& display, const std::string& text) : text_(text) {
        thread_ = std::thread([this, display] { Run(display); });
        while (!owned_.load() && !failed_.load()) usleep(1000);
    }
    ~ClipboardClient() {
        stop_.store(true);
        thread_.join();
    }
    bool owned() const { return owned_.load(); }

private:
    void Run(const std::string& name) {
        Display* d = XOpenDisplay(name.c_str());
        if (!d) {
            failed_.store(true);
            return;
        }
        Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
        Atom clipboard = XInternAtom(d, "CLIPBOARD", False), utf8 = XInternAtom(d, "UTF8_STRING", False);
        XSetSelectionOwner(d, clipboard, w, CurrentTime);
        XSync(d, False);
        owned_.store(XGetSelectionOwner(d, clipboard) == w);
        if (!owned_.load()) failed_.store(true);
        while (!stop_.load()) {
            while (XPending(d)) {
                XEvent e;
                XNextEvent(d, &e);
                if (e.type != SelectionRequest) continue;
                XSelectionRequestEvent& r = e.xselectionrequest;
                XSelectionEvent reply{};
                reply.type = SelectionNotify;
                reply.requestor = r.requestor;
                reply.selection = r.selection;
                reply.target = r.target;
                reply.time = r.time;
                reply.property = None;
                if (r.target == utf8) {
                    XChangeProperty(d, r.requestor, r.property, utf8, 8, PropModeReplace,
                                    reinterpret_cast<const unsigned char*>(text_.data()), static_cast<int>(text_.size()));
                    reply.property = r.property;
                }
                XSendEvent(d, r.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
                XFlush(d);
            }
            usleep(2000);
        }
        XDestroyWindow(d, w);
        XCloseDisplay(d);
    }
    std::string text_;
    std::thread thread_;
    std::atomic<bool> owned_{false}, failed_{false}, stop_{false};
};

// Asks the clipboard's owner for its text as UTF8_STRING, running the layer meanwhile (it is the
// owner); the text, or "(none)".
std::string ClipboardOfDisplay(Display* d) {
    Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    Atom clipboard = XInternAtom(d, "CLIPBOARD", False), utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom property = XInternAtom(d, "TEST_CLIPBOARD", False);
    XConvertSelection(d, clipboard, utf8, property, w, CurrentTime);
    XFlush(d);
    XEvent e;
    std::string text = "(none)";
    if (PumpUntil([&] { return XCheckTypedWindowEvent(d, w, SelectionNotify, &e) != 0; }) && e.xselection.property != None) {
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(d, w, property, 0, 1 << 20, True, AnyPropertyType, &type, &format, &count, &after, &data) == Success &&
            data) {
            text.assign(reinterpret_cast<const char*>(data), count);
            XFree(data);
        }
    }
    XDestroyWindow(d, w);
    return text;
}

TEST_F(Presenter, DialogOnARealXServer) {
    HWND dialog = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_CONTROLS), nullptr, Dialog, 0);
    ASSERT_NE(dialog, nullptr);
    ShowWindow(dialog, SW_SHOW);
    Window shown = 0;
    ASSERT_TRUE(PumpUntil([&] { return (shown = FindShown(d, "Controls")) != 0; })) << "the dialog never appeared on the display";

    // A click on the check box checks it; a click on a push button is its command.
    HWND check = GetDlgItem(dialog, IDC_CHECK);
    ClickAt(d, CentreOf(check));
    EXPECT_TRUE(PumpUntil([&] { return IsDlgButtonChecked(dialog, IDC_CHECK) == BST_CHECKED; }));
    ClickAt(d, CentreOf(GetDlgItem(dialog, IDC_APPLY)));
    EXPECT_TRUE(PumpUntil([&] { return commands.size() == 2; }));
    EXPECT_EQ(commands, (std::vector<std::string>{std::to_string(IDC_CHECK), std::to_string(IDC_APPLY)}));

    // Typed into the edit it was clicked into, with the keyboard's characters.
    HWND name = GetDlgItem(dialog, IDC_NAME);
    ClickAt(d, CentreOf(name));
    EXPECT_TRUE(PumpUntil([&] { return GetFocus() == name; }));
    Type(d, "Hi, all 42!");
    char text[64] = {};
    EXPECT_TRUE(PumpUntil([&] {
        GetWindowTextA(name, text, sizeof text);
        return std::strcmp(text, "Hi, all 42!") == 0;
    })) << "the edit holds \"" << text << "\"";

    // What the display shows (an xwd screenshot of the X window) is the window's own picture as
    // a PNG (once the presenter has put the last changes there).
    RECT r;
    GetWindowRect(dialog, &r);
    int w = r.right - r.left, h = r.bottom - r.top;
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = tmp && *tmp ? tmp : "/tmp";
    std::string png = folder + "/presenter_own.png", screenshot = folder + "/presenter_screen.xwd";
    zeftest::Canvas own(w, h);
    int differing = -1;
    PumpUntil([&] {
        zeftest::CopyWindowPicture(dialog, own);
        differing = ScreenshotDiffers(xwd, server->display(), shown, screenshot, own, png);
        return differing == 0;
    });
    EXPECT_EQ(differing, 0) << "of " << w * h << " pixels; see " << screenshot << " and " << png;

    // Clipboard text goes both ways, with the line ends of each side.
    const char* ours = "from the layer\r\nsecond line";
    ASSERT_TRUE(OpenClipboard(dialog));
    EmptyClipboard();
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, std::strlen(ours) + 1);
    std::memcpy(GlobalLock(mem), ours, std::strlen(ours) + 1);
    GlobalUnlock(mem);
    SetClipboardData(CF_TEXT, mem);
    CloseClipboard();
    EXPECT_EQ(ClipboardOfDisplay(d), "from the layer\nsecond line");
    {
        ClipboardClient other(server->display(), "\xC3\xBC" "ber X\nzwei");  // "über X", in UTF-8
        ASSERT_TRUE(other.owned());
        EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
        ASSERT_TRUE(OpenClipboard(dialog));
        HANDLE got = GetClipboardData(CF_TEXT);
        ASSERT_NE(got, nullptr);
        EXPECT_STREQ(static_cast<const char*>(GlobalLock(got)), "\xFC" "ber X\r\nzwei");  // the ANSI code page
        GlobalUnlock(got);
        CloseClipboard();
    }

    // The window manager's close request is WM_CLOSE: the dialog cancels and goes.
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = shown;
    close.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    XSendEvent(d, shown, False, 0, &close);
    XFlush(d);
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(dialog); }));
    EXPECT_EQ(commands.back(), std::to_string(IDCANCEL));
    EXPECT_TRUE(PumpUntil([&] { return FindShown(d, "Controls") == 0; }));

}

// The cursor the server shows (XFixes), as its size, hot spot and pixels.
struct Shape {
    int width = 0, height = 0, hotX = 0, hotY = 0;
    std::vector<unsigned long> pixels;
    bool operator==(const Shape& o) const {
        return width == o.width && height == o.height && hotX == o.hotX && hotY == o.hotY && pixels == o.pixels;
    }
};

Shape ShownCursor(Display* d) {
    Shape s;
    XSync(d, False);
    if (XFixesCursorImage* image = XFixesGetCursorImage(d)) {
        s.width = image->width;
        s.height = image->height;
        s.hotX = image->xhot;
        s.hotY = image->yhot;
        s.pixels.assign(image->pixels, image->pixels + static_cast<size_t>(image->width) * image->height);
        XFree(image);
    }
    return s;
}

// What the server shows for a shape of the X cursor font: the pointer over a window of ours
// that has that cursor.
Shape FontCursor(Display* d, unsigned shape) {
    XSetWindowAttributes a{};
    a.override_redirect = True;
    Window w = XCreateWindow(d, DefaultRootWindow(d), 700, 500, 40, 40, 0, CopyFromParent, InputOutput, CopyFromParent,
                             CWOverrideRedirect, &a);
    Cursor cursor = XCreateFontCursor(d, shape);
    XDefineCursor(d, w, cursor);
    XMapRaised(d, w);
    XTestFakeMotionEvent(d, -1, 720, 520, 0);
    Shape s = ShownCursor(d);
    XDestroyWindow(d, w);
    XFreeCursor(d, cursor);
    XSync(d, False);
    return s;
}

// Moves a drawing in its view: a press takes the mouse and shows the four-way arrow until the
// button is released.
LRESULT CALLBACK DragView(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_LBUTTONDOWN) {
        SetCapture(w);
        SetCursor(LoadCursorA(nullptr, IDC_SIZEALL));
        return 0;
    }
    if (m == WM_LBUTTONUP) {
        ReleaseCapture();
        return 0;
    }
    return DefWindowProcA(w, m, wp, lp);
}

// What the server shows over the layer's windows is the X cursor of the layer's cursor: the
// I-beam over an edit of a dialog, and the four-way arrow all through a drag that passes over
// the edit.
TEST_F(Presenter, CursorsOnTheDisplay) {
    const Shape ibeam = FontCursor(d, XC_xterm), fleur = FontCursor(d, XC_fleur), arrow = FontCursor(d, XC_left_ptr);
    ASSERT_GT(ibeam.width, 0) << "XFixes shows no cursor image";
    ASSERT_FALSE(ibeam == fleur);
    HWND dialog = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_CONTROLS), nullptr, Dialog, 0);
    ASSERT_NE(dialog, nullptr);
    WNDCLASSA view{};
    view.lpfnWndProc = DragView;
    view.lpszClassName = "PresenterDragView";
    RegisterClassA(&view);
    HWND drag = CreateWindowExA(0, "PresenterDragView", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 150, 140, 60, 40, dialog,
                                nullptr, nullptr, nullptr);
    ShowWindow(dialog, SW_SHOW);
    ASSERT_TRUE(PumpUntil([&] { return FindShown(d, "Controls") != 0; }));
    auto moveTo = [&](POINT p) {
        XTestFakeMotionEvent(d, -1, p.x, p.y, 0);
        XFlush(d);
    };
    POINT edit = CentreOf(GetDlgItem(dialog, IDC_NAME));
    moveTo(edit);
    EXPECT_TRUE(PumpUntil([&] { return ShownCursor(d) == ibeam; })) << "no I-beam over the edit";
    moveTo(CentreOf(GetDlgItem(dialog, IDC_CHECK)));
    EXPECT_TRUE(PumpUntil([&] { return ShownCursor(d) == arrow; })) << "no arrow over the check box";

    POINT start = CentreOf(drag);
    moveTo(start);
    XTestFakeButtonEvent(d, 1, True, 0);
    XFlush(d);
    EXPECT_TRUE(PumpUntil([&] { return GetCapture() == drag && ShownCursor(d) == fleur; })) << "no drag cursor";
    // Over the dialog to the edit, and out of the window and back.
    RECT outer;
    GetWindowRect(dialog, &outer);
    std::vector<POINT> path;
    for (int step = 1; step <= 4; ++step)
        path.push_back(POINT{start.x + (edit.x - start.x) * step / 4, start.y + (edit.y - start.y) * step / 4});
    path.push_back(POINT{outer.right + 20, outer.bottom + 20});
    path.push_back(edit);
    for (const POINT& p : path) {
        moveTo(p);
        // The layer has taken the move when its cursor position is there.
        EXPECT_TRUE(PumpUntil([&] {
            POINT at{};
            GetCursorPos(&at);
            return at.x == p.x && at.y == p.y;
        })) << "the move to " << p.x << "," << p.y << " did not arrive";
        EXPECT_TRUE(ShownCursor(d) == fleur) << "the drag cursor went at " << p.x << "," << p.y;
    }
    XTestFakeButtonEvent(d, 1, False, 0);
    XFlush(d);
    EXPECT_TRUE(PumpUntil([&] { return GetCapture() == nullptr; }));
    moveTo(POINT{edit.x + 1, edit.y});
    EXPECT_TRUE(PumpUntil([&] { return ShownCursor(d) == ibeam; })) << "no I-beam after the drag";
    DestroyWindow(dialog);
    winport::user32::ProcessMessages();
}

// The lock keys' toggles are the server's, whoever pressed them; ClipCursor keeps the server's
// pointer inside its rectangle until it is let go.
TEST_F(Presenter, LockKeysAndTheConfinedPointerAreTheServers) {
    auto press = [&](KeySym key) {
        KeyCode code = XKeysymToKeycode(d, key);
        XTestFakeKeyEvent(d, code, True, 0);
        XTestFakeKeyEvent(d, code, False, 0);
        XSync(d, False);
    };
    for (auto lock : {std::make_pair(XK_Caps_Lock, VK_CAPITAL), std::make_pair(XK_Num_Lock, VK_NUMLOCK)}) {
        bool before = (GetKeyState(lock.second) & 1) != 0;
        press(lock.first);
        EXPECT_TRUE(PumpUntil([&] { return ((GetKeyState(lock.second) & 1) != 0) != before; })) << lock.second;
        BYTE keys[256];
        GetKeyboardState(keys);
        EXPECT_EQ((keys[lock.second] & 1) != 0, !before);
        press(lock.first);
        EXPECT_TRUE(PumpUntil([&] { return ((GetKeyState(lock.second) & 1) != 0) == before; })) << lock.second;
    }

    auto pointer = [&] {
        Window root, child;
        int x = 0, y = 0, wx, wy;
        unsigned mask;
        XQueryPointer(d, DefaultRootWindow(d), &root, &child, &x, &y, &wx, &wy, &mask);
        return POINT{x, y};
    };
    RECT area{200, 150, 300, 250};
    ASSERT_TRUE(ClipCursor(&area));
    XTestFakeMotionEvent(d, -1, 600, 500, 0);
    XSync(d, False);
    POINT p = pointer();
    EXPECT_TRUE(PtInRect(&area, p)) << p.x << "," << p.y;
    ClipCursor(nullptr);
    XTestFakeMotionEvent(d, -1, 600, 500, 0);
    XSync(d, False);
    p = pointer();
    EXPECT_EQ(p.x, 600);
    EXPECT_EQ(p.y, 500);
}

// The window manager's state of a window (WM_STATE); -1 without one.
long ManagerState(Display* d, Window w) {
    Atom wmState = XInternAtom(d, "WM_STATE", False), type;
    int format;
    unsigned long count = 0, after;
    unsigned char* data = nullptr;
    long state = -1;
    if (XGetWindowProperty(d, w, wmState, 0, 2, False, wmState, &type, &format, &count, &after, &data) == Success && data &&
        count >= 1)
        state = reinterpret_cast<long*>(data)[0];
    if (data) XFree(data);
    return state;
}

std::vector<WPARAM> sizes;  // the kinds of WM_SIZE the frame was sent

INT_PTR CALLBACK PageDialog(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// A frame of the main window's style: a view painted in one colour, and a page of controls.
LRESULT CALLBACK Frame(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_SIZE) sizes.push_back(wp);
    return DefWindowProcA(w, m, wp, lp);
}

LRESULT CALLBACK View(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(w, &ps);
        zeftest::FillClient(w, dc, RGB(0, 160, 0));
        EndPaint(w, &ps);
        return 0;
    }
    return DefWindowProcA(w, m, wp, lp);
}

HWND MakeFrame(const char* title) {
    WNDCLASSA frame{}, view{};
    frame.lpfnWndProc = Frame;
    frame.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    frame.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    frame.lpszClassName = "PresenterFrame";
    view.lpfnWndProc = View;
    view.lpszClassName = "PresenterView";
    RegisterClassA(&frame);
    RegisterClassA(&view);
    HWND w = CreateWindowExA(0, "PresenterFrame", title, 0x02CA0000, 60, 50, 360, 200, nullptr, nullptr, nullptr, nullptr);
    CreateWindowExA(0, "PresenterView", "", WS_CHILD | WS_VISIBLE, 220, 10, 120, 140, w, nullptr, nullptr, nullptr);
    HWND page = CreateDialogParamA(GetModuleHandleA(nullptr), "TABDLG_PAGE", w, PageDialog, 0);
    SetWindowPos(page, nullptr, 10, 10, 210, 140, SWP_NOZORDER | SWP_SHOWWINDOW);
    SetDlgItemTextA(page, IDC_NAME, "Office 2.14");
    return w;
}

// Under a window manager, a frame of the main window's style and a dialog with tabs show every
// child on screen when shown, moved and sized; minimised, they are iconified by the window
// manager, and come back from the icon (restored by the window manager) as SC_RESTORE, with
// SIZE_RESTORED and every child on screen again; a frame shown minimised from the start starts as
// an icon and is restored by the program.
TEST_F(Presenter, MinimiseAndRestoreThroughAWindowManager) {
    std::string twm = FindProgram("twm");
    if (twm.empty()) GTEST_FAIL() << "twm is not installed (scripts/setup installs it): iconifying cannot be tried with a window manager";
    const char* tmp = std::getenv("TMPDIR");
    const std::string folder = tmp && *tmp ? tmp : "/tmp";
    WindowManager manager(d, twm, folder);
    ASSERT_TRUE(manager.ready()) << "twm did not start";
    // What the display shows of the frame is its own picture, children and all.
    auto showsItself = [&](HWND frame, Window shown, const char* name) {
        RECT r;
        GetWindowRect(frame, &r);
        int w = r.right - r.left, h = r.bottom - r.top;
        zeftest::Canvas own(w, h);
        int differing = -1;
        PumpUntil([&] {
            zeftest::CopyWindowPicture(frame, own);
            differing = ScreenshotDiffers(xwd, server->display(), shown, folder + "/" + name + ".xwd", own,
                                          folder + "/" + name + ".png");
            return differing == 0;
        });
        EXPECT_EQ(differing, 0) << name << ": of " << w * h << " pixels; see " << folder;
        // The middle of the view (when there is one) and of the page's edit, in window coordinates
        // (where the window manager has put the window by now).
        GetWindowRect(frame, &r);
        HWND view = FindWindowExA(frame, nullptr, "PresenterView", nullptr);
        HWND page = FindWindowExA(frame, nullptr, "#32770", nullptr);
        POINT v = CentreOf(view), e = CentreOf(GetDlgItem(page, IDC_NAME));
        if (view) {
            EXPECT_EQ(own.At(v.x - r.left, v.y - r.top), RGB(0, 160, 0)) << name << ": the view is painted";
        }
        EXPECT_EQ(own.At(e.x - r.left, e.y - r.top), RGB(255, 255, 255)) << name << ": the page's edit is painted";
    };

    // The frame, and a dialog with tabs whose page lies over the tab control's display area.
    InitCommonControls();
    HWND frame = MakeFrame("Iconified");
    HWND dialog = CreateDialogParamA(GetModuleHandleA(nullptr), "TABS_DIALOG", nullptr, PageDialog, 0);
    ASSERT_NE(dialog, nullptr);
    HWND tab = GetDlgItem(dialog, 300);
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<char*>("Rooms");
    SendMessageA(tab, TCM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    HWND page = CreateDialogParamA(GetModuleHandleA(nullptr), "TABDLG_PAGE", dialog, PageDialog, 0);
    zeftest::ShowOverTab(page, tab);
    SetWindowPos(dialog, nullptr, 440, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    struct Shown {
        HWND window;
        const char* title;
        Window xid;
    } windows[] = {{frame, "Iconified", 0}, {dialog, "Tabs", 0}};
    for (Shown& w : windows) {
        SCOPED_TRACE(w.title);
        ShowWindow(w.window, SW_SHOWNORMAL);
        ASSERT_TRUE(PumpUntil([&] { return (w.xid = FindShown(d, w.title)) != 0; }));
        EXPECT_TRUE(PumpUntil([&] { return ManagerState(d, w.xid) == NormalState; }));
        showsItself(w.window, w.xid, "presenter_shown");
        // Moved and sized by the program while the window manager frames it.
        SetWindowPos(w.window, nullptr, w.window == frame ? 30 : 420, 70, w.window == frame ? 380 : 0, 230,
                     SWP_NOZORDER | (w.window == frame ? 0 : SWP_NOSIZE));
        showsItself(w.window, w.xid, "presenter_moved");

        SendMessageA(w.window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        EXPECT_TRUE(PumpUntil([&] { return ManagerState(d, w.xid) == IconicState; })) << "the window manager was not asked";
        EXPECT_EQ(FindShown(d, w.title), 0u);
        WINDOWPLACEMENT placement{};
        placement.length = sizeof placement;
        GetWindowPlacement(w.window, &placement);
        const RECT before = placement.rcNormalPosition;
        RECT kept;
        // Asked back (as a task bar does: the window is mapped again), the window manager restores it.
        sizes.clear();
        XMapWindow(d, w.xid);
        XFlush(d);
        EXPECT_TRUE(PumpUntil([&] { return !IsIconic(w.window); })) << "the restore did not reach the layer";
        if (w.window == frame) {
            EXPECT_EQ(sizes, std::vector<WPARAM>{SIZE_RESTORED});
        }
        GetWindowRect(w.window, &kept);
        EXPECT_EQ(kept.right - kept.left, before.right - before.left);
        EXPECT_EQ(kept.bottom - kept.top, before.bottom - before.top);
        EXPECT_TRUE(PumpUntil([&] { return FindShown(d, w.title) == w.xid; }));
        showsItself(w.window, w.xid, "presenter_restored");
        DestroyWindow(w.window);
    }

    // Shown minimised at the start (show command 2), it starts as an icon.
    HWND later = MakeFrame("Started iconic");
    ShowWindow(later, SW_SHOWMINIMIZED);
    Window icon = 0;
    EXPECT_TRUE(PumpUntil([&] {
        icon = FindNamed(d, DefaultRootWindow(d), "Started iconic", true);
        return icon && ManagerState(d, icon) == IconicState;
    }));
    EXPECT_EQ(FindShown(d, "Started iconic"), 0u);
    ShowWindow(later, SW_RESTORE);
    EXPECT_TRUE(PumpUntil([&] { return FindShown(d, "Started iconic") != 0; })) << "never restored on the display";
    EXPECT_FALSE(IsIconic(later));
    showsItself(later, icon, "presenter_frame_started_iconic");
    DestroyWindow(later);
    winport::user32::ProcessMessages();
}

// Under a window manager a window is shown where the program put it, its frame around it (not
// the frame there): the place it reports is where it is, so a window put again where it was last
// seen does not move by the frame's size (the main window's placement at every start).
TEST_F(Presenter, AWindowPutWhereItWasSeenStaysThereUnderAWindowManager) {
    std::string twm = FindProgram("twm");
    if (twm.empty()) GTEST_SKIP() << "twm is not installed: placing is not tried with a window manager";
    WindowManager manager(d, twm, TempFolder());
    ASSERT_TRUE(manager.ready()) << "twm did not start";
    // Where the X window is on the screen.
    auto shownAt = [&](Window xid) {
        int x = 0, y = 0;
        Window child;
        XTranslateCoordinates(d, xid, DefaultRootWindow(d), 0, 0, &x, &y, &child);
        return POINT{x, y};
    };
    POINT place{120, 90};
    for (int start = 0; start < 3; ++start) {
        SCOPED_TRACE(start);
        HWND frame = MakeFrame("Placed");
        SetWindowPos(frame, nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ShowWindow(frame, SW_SHOWNORMAL);
        Window xid = 0;
        ASSERT_TRUE(PumpUntil([&] { return (xid = FindShown(d, "Placed")) != 0 && ManagerState(d, xid) == NormalState; }));
        POINT at{};
        EXPECT_TRUE(PumpUntil([&] {
            at = shownAt(xid);
            return at.x == place.x && at.y == place.y;
        })) << "shown at " << at.x << ", " << at.y;
        RECT r;
        GetWindowRect(frame, &r);
        EXPECT_EQ(r.left, place.x);
        EXPECT_EQ(r.top, place.y);
        place = POINT{r.left, r.top};  // put there again at the next start
        DestroyWindow(frame);
        winport::user32::ProcessMessages();
        PumpUntil([&] { return FindShown(d, "Placed") == 0; });
    }
}

#else

TEST(Presenter, DialogOnARealXServer) {
    GTEST_FAIL() << "the XTest library (libxtst-dev, installed by scripts/setup) was not found at build time: the presenter cannot be tried";
}

#endif

}  // namespace
