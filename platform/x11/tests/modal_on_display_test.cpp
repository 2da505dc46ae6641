// A window that waits for its message box on a display, with and without a window manager: the
// owner raised over the box and given the focus (as a window manager does on a click), or clicked,
// brings the box back above it; the click reaches none of the owner's controls; the window
// manager's close request does not close it; Return still answers the box.
#ifdef ZEF_HAVE_XTEST
#include "xserver.h"

#include <winport_user.h>

#include <X11/keysym.h>

#include <chrono>
#include <string>

namespace {

using namespace xserver;

// The owner: a frame with a button in its top left corner, counting the button's clicks and the
// close requests that reach it.
int ownerClicks = 0, ownerCloses = 0;

LRESULT CALLBACK Owner(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) ++ownerClicks;
    if (message == WM_CLOSE) {
        ++ownerCloses;
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// The X window that holds the window at the top of the stacking order: the window itself, or the
// frame a window manager put around it.
Window TopOf(Display* d, Window w) {
    for (;;) {
        Window root, parent, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(d, w, &root, &parent, &children, &count)) return w;
        if (children) XFree(children);
        if (parent == root) return w;
        w = parent;
    }
}

// Whether the X window `upper` is stacked above `lower` (both children of the root, or in
// frames that are).
bool StackedAbove(Display* d, Window upper, Window lower) {
    Window a = TopOf(d, upper), b = TopOf(d, lower), root, parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) return false;
    int ia = -1, ib = -1;
    for (unsigned i = 0; i < count; ++i) {
        if (children[i] == a) ia = static_cast<int>(i);
        if (children[i] == b) ib = static_cast<int>(i);
    }
    if (children) XFree(children);
    return ia > ib && ib >= 0;  // bottom first
}

// What happens to the owner while the box is up.
enum class Push { Focus, Click };

// The person, called by a thread timer from the box's own loop: once both windows are shown, the
// owner is raised over the box and given the focus or clicked (and asked to close); once the box is
// above the owner again (or after ten seconds), Return.
struct Person {
    Display* d = nullptr;
    HWND owner = nullptr, button = nullptr;
    Push push = Push::Focus;
    int stage = 0;
    bool boxCameBack = false;
    int beepsBefore = 0;
    std::chrono::steady_clock::time_point since{};
};
Person* person = nullptr;

void CALLBACK Look(HWND, UINT, UINT_PTR, DWORD) {
    Person& p = *person;
    Window box = FindShown(p.d, "Owned box"), owner = FindShown(p.d, "Waiting owner");
    if (!box || !owner) return;
    auto now = std::chrono::steady_clock::now();
    if (p.stage == 0) {
        p.beepsBefore = winport::user32::BeepCount();
        XRaiseWindow(p.d, TopOf(p.d, owner));
        XSync(p.d, False);
        if (p.push == Push::Focus) {
            XSetInputFocus(p.d, owner, RevertToParent, CurrentTime);
        } else {
            ClickAt(p.d, CentreOf(p.button));
        }
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = owner;
        e.xclient.message_type = XInternAtom(p.d, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(XInternAtom(p.d, "WM_DELETE_WINDOW", False));
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(p.d, owner, False, NoEventMask, &e);
        XFlush(p.d);
        p.stage = 1;
        p.since = now;
        return;
    }
    if (p.stage == 1) {
        p.boxCameBack = StackedAbove(p.d, box, owner);
        if (!p.boxCameBack && now - p.since < std::chrono::seconds(10)) return;
        Press(p.d, XK_Return);
        p.stage = 2;
    }
}

void Try(Display* d, Push push, const char* what) {
    SCOPED_TRACE(what);
    WNDCLASSA wc{};
    wc.lpfnWndProc = Owner;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = "WaitingOwner";
    RegisterClassA(&wc);
    HWND owner = CreateWindowExA(0, wc.lpszClassName, "Waiting owner", 0x02CA0000, 40, 40, 500, 360, nullptr, nullptr,
                                 nullptr, nullptr);
    HWND button = CreateWindowExA(0, "Button", "Place", WS_CHILD | WS_VISIBLE, 10, 10, 90, 26, owner, nullptr, nullptr,
                                  nullptr);
    ShowWindow(owner, SW_SHOWNORMAL);
    ASSERT_TRUE(PumpUntil([&] { return FindShown(d, "Waiting owner") != 0; }));
    ownerClicks = ownerCloses = 0;
    Person p;
    p.d = d;
    p.owner = owner;
    p.button = button;
    p.push = push;
    person = &p;
    UINT_PTR timer = SetTimer(nullptr, 0, 50, Look);
    const int answer = MessageBoxA(owner, "Add a new room?", "Owned box", MB_OKCANCEL | MB_ICONEXCLAMATION);
    KillTimer(nullptr, timer);
    person = nullptr;
    EXPECT_EQ(answer, IDOK) << "Return did not answer the box";
    EXPECT_EQ(p.stage, 2);
    EXPECT_TRUE(p.boxCameBack) << "the box stayed under its owner";
    EXPECT_EQ(ownerClicks, 0) << "the click reached the waiting owner's button";
    EXPECT_EQ(ownerCloses, 0) << "the waiting owner was asked to close";
    if (push == Push::Click) {
        EXPECT_GT(winport::user32::BeepCount(), p.beepsBefore);
    }
    EXPECT_TRUE(IsWindowEnabled(owner));
    DestroyWindow(owner);
    UnregisterClassA(wc.lpszClassName, nullptr);
    winport::user32::ProcessMessages();
}

TEST_F(Presenter, AWindowWaitingForItsBoxKeepsTheBoxAboveAndTakesNoInput) {
    Try(d, Push::Focus, "no window manager: raised and focused");
    Try(d, Push::Click, "no window manager: raised and clicked");
    const std::string twm = FindProgram("twm");
    if (twm.empty()) GTEST_SKIP() << "twm is not installed: the box is not tried under a window manager";
    WindowManager manager(d, twm, TempFolder());
    ASSERT_TRUE(manager.ready()) << "twm did not start";
    Try(d, Push::Focus, "twm: raised and focused");
    Try(d, Push::Click, "twm: raised and clicked");
}

}  // namespace

#endif
