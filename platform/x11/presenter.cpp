// The presenter's connection to the X server: whether the layer shows its windows at all
// (DISPLAY set, ZEF_HEADLESS not "1", the display opened with a 24-bit true-colour visual), the
// step every message loop makes (the X windows follow the layer, X events become messages, the
// changed pixels go on screen), waiting on the connection together with the layer's queues, and
// the end of it all.
#include "x11/presenter.h"

#include "x11/x11_internal.h"

#include <winport_user.h>

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace winport {
namespace x11 {

// windows.cpp: the X windows follow the layer's top-level windows of this thread; the changed
// pixels go on screen; everything of ours on the server is freed.
void FollowWindows(Connection* c);
void PresentDamage();
void FreeWindows(Connection* c);

namespace {

enum State { Undecided, On, Off };
std::atomic<int> state{Undecided};
Connection* connection = nullptr;

// Requests about windows that went away meanwhile, or focus given to a window the window
// manager has not mapped yet, fail harmlessly; anything else is told.
int ReportError(Display* display, XErrorEvent* e) {
    if (e->error_code == BadWindow || e->error_code == BadMatch) return 0;
    char text[160];
    XGetErrorText(display, e->error_code, text, sizeof text);
    std::fprintf(stderr, "winport: the X server refused a request (%s, request %d)\n", text, e->request_code);
    return 0;
}

Connection* Open() {
    const char* headless = std::getenv("ZEF_HEADLESS");
    if (headless && std::strcmp(headless, "1") == 0) return nullptr;
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) return nullptr;
    Display* d = XOpenDisplay(name);
    if (!d) {
        std::fprintf(stderr, "winport: cannot open the display \"%s\"; windows stay headless\n", name);
        return nullptr;
    }
    int screen = DefaultScreen(d);
    XVisualInfo vi;
    if (!XMatchVisualInfo(d, screen, 24, TrueColor, &vi) || vi.red_mask != 0xFF0000 || vi.green_mask != 0xFF00 ||
        vi.blue_mask != 0xFF) {
        std::fprintf(stderr, "winport: the display \"%s\" has no 24-bit true-colour visual; windows stay headless\n", name);
        XCloseDisplay(d);
        return nullptr;
    }
    auto* c = new Connection;
    c->display = d;
    c->screen = screen;
    c->root = RootWindow(d, screen);
    c->visual = vi.visual;
    c->depth = 24;
    // The screen's own colormap when the visual is the screen's: windows of a private colormap
    // make screenshot tools read each window apart (xwd then shows override-redirect popups
    // black), and a true-colour visual needs no colormap of its own.
    c->ownColormap = vi.visual != DefaultVisual(d, screen);
    c->colormap = c->ownColormap ? XCreateColormap(d, c->root, vi.visual, AllocNone) : DefaultColormap(d, screen);
    const char* names[] = {"WM_PROTOCOLS", "WM_DELETE_WINDOW", "_NET_WM_NAME", "UTF8_STRING", "_MOTIF_WM_HINTS",
                           "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_DIALOG",
                           "_NET_WM_WINDOW_TYPE_POPUP_MENU", "_NET_WM_WINDOW_TYPE_TOOLTIP", "CLIPBOARD", "TARGETS",
                           "TEXT", "WINPORT_SELECTION", "INCR", "_NET_WM_MOVERESIZE", "WM_STATE", "Caps Lock",
                           "Num Lock", "Scroll Lock"};
    Atom atoms[sizeof names / sizeof names[0]];
    XInternAtoms(d, const_cast<char**>(names), static_cast<int>(sizeof names / sizeof names[0]), False, atoms);
    Atom* into[] = {&c->wmProtocols, &c->wmDeleteWindow, &c->netWmName, &c->utf8String, &c->motifHints,
                    &c->netWmWindowType, &c->typeNormal, &c->typeDialog, &c->typePopupMenu, &c->typeTooltip,
                    &c->clipboard, &c->targets, &c->text, &c->selectionProperty, &c->incr, &c->netWmMoveResize,
                    &c->wmState, &c->capsLock, &c->numLock, &c->scrollLock};
    for (size_t i = 0; i < sizeof into / sizeof into[0]; ++i) *into[i] = atoms[i];
    c->selectionOwner = XCreateSimpleWindow(d, c->root, 0, 0, 1, 1, 0, 0, 0);
    c->wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    XSetErrorHandler(ReportError);
    return c;
}

void Close(Connection* c) {
    FreeWindows(c);
    XDestroyWindow(c->display, c->selectionOwner);
    if (c->ownColormap) XFreeColormap(c->display, c->colormap);
    XCloseDisplay(c->display);
    if (c->wakeFd >= 0) close(c->wakeFd);
    delete c;
}

}  // namespace

std::recursive_mutex& Lock() {
    static std::recursive_mutex lock;
    return lock;
}

Connection* Conn() { return state.load() == On ? connection : nullptr; }

bool Active() {
    int s = state.load();
    if (s != Undecided) return s == On;
    std::lock_guard<std::recursive_mutex> guard(Lock());
    if (state.load() == Undecided) {
        connection = Open();
        state.store(connection ? On : Off);
    }
    return state.load() == On;
}

void Pump() {
    if (!Active()) return;
    std::vector<XEvent> events;
    {
        std::lock_guard<std::recursive_mutex> guard(Lock());
        Connection* c = Conn();
        if (!c) return;
        FollowWindows(c);
        while (XPending(c->display)) {
            XEvent e;
            XNextEvent(c->display, &e);
            if (HandleSelection(e)) continue;
            // Of a run of pointer motions only the last one counts.
            if (e.type == MotionNotify && XPending(c->display)) {
                XEvent next;
                XPeekEvent(c->display, &next);
                if (next.type == MotionNotify && next.xmotion.window == e.xmotion.window) continue;
            }
            // A key held down repeats as release and press at the same time: only the press is kept.
            if (e.type == KeyPress && !events.empty() && events.back().type == KeyRelease &&
                events.back().xkey.keycode == e.xkey.keycode && events.back().xkey.time == e.xkey.time)
                events.pop_back();
            events.push_back(e);
        }
    }
    for (const XEvent& e : events) HandleInput(e);
    PresentDamage();
}

void Wait(int milliseconds) {
    int xfd, wfd;
    {
        std::lock_guard<std::recursive_mutex> guard(Lock());
        Connection* c = Conn();
        if (!c) return;
        XFlush(c->display);
        if (XPending(c->display)) return;
        xfd = ConnectionNumber(c->display);
        wfd = c->wakeFd;
    }
    pollfd fds[2] = {{xfd, POLLIN, 0}, {wfd, POLLIN, 0}};
    poll(fds, wfd >= 0 ? 2 : 1, milliseconds < 0 ? 0 : milliseconds);
    if (wfd >= 0 && (fds[1].revents & POLLIN)) {
        uint64_t count;
        if (read(wfd, &count, sizeof count) < 0) return;
    }
}

void Wake() {
    if (state.load() != On) return;
    std::lock_guard<std::recursive_mutex> guard(Lock());
    Connection* c = Conn();
    if (!c || c->wakeFd < 0) return;
    uint64_t one = 1;
    if (write(c->wakeFd, &one, sizeof one) < 0) return;
}

void Stop() {
    std::lock_guard<std::recursive_mutex> guard(Lock());
    Connection* c = Conn();
    state.store(Off);
    connection = nullptr;
    if (c) Close(c);
}

}  // namespace x11

namespace user32 {

bool Presenting() { return x11::Active(); }

void StopPresenting() { x11::Stop(); }

}  // namespace user32
}  // namespace winport
