// What the presenter's files share: the connection to the X server with its atoms, what each
// X window shows of its layer window, and the entry points between the window, input and
// clipboard files. Every Xlib call is made holding Lock().
#pragma once

#include <windows.h>

#include <X11/Xlib.h>

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace winport {
namespace x11 {

// One top-level window of the layer as X shows it.
struct Shown {
    ::Window xid = 0;
    RECT rect{};            // the layer's window rectangle last given to X (screen coordinates)
    bool mapped = false;
    // The window manager's state of the window (WM_STATE: withdrawn 0, normal 1, iconic 3) that
    // the presenter last asked for, or that the window manager gave it by itself; `settled` once
    // the window manager has shown that state (until then the states it reports are old news).
    long state = 0;
    bool settled = true;
    std::string title;
    bool transient = false;  // WM_TRANSIENT_FOR names the owner's X window
    bool damaged = false;   // `dirty` (window coordinates) waits to be put on screen
    RECT dirty{};
};

struct Connection {
    Display* display = nullptr;
    int screen = 0;
    ::Window root = 0;
    Visual* visual = nullptr;
    int depth = 0;
    Colormap colormap = 0;
    bool ownColormap = false;  // made for the visual (freed at the end), not the screen's
    GC gc = nullptr;
    int wakeFd = -1;
    // Atoms.
    Atom wmProtocols = 0, wmDeleteWindow = 0, netWmName = 0, utf8String = 0, motifHints = 0;
    Atom netWmWindowType = 0, typeNormal = 0, typeDialog = 0, typePopupMenu = 0, typeTooltip = 0;
    Atom clipboard = 0, targets = 0, text = 0, selectionProperty = 0, incr = 0, netWmMoveResize = 0, wmState = 0;
    Atom capsLock = 0, numLock = 0, scrollLock = 0;  // the keyboard's indicators by name
    // While the pointer is confined: the input-only window it is kept in, which holds the grab.
    ::Window confine = 0;
    // The windows shown, by layer window and by X window.
    std::map<HWND, Shown> windows;
    std::map<::Window, HWND> byXid;
    HWND focused = nullptr;  // the active window last given the X input focus
    std::vector<HWND> raise;  // top-level windows to raise at the next step (Raise)
    // Cursors made for the layer's cursors; the one shown.
    std::map<HCURSOR, Cursor> cursors;
    HCURSOR cursor = nullptr;
    // The keys held down (by X key code), and the characters of the last key presses: each key
    // message from X carries its press's slot in bits 25 to 28 of lParam (bits Windows reserves).
    std::set<unsigned> keysDown;
    char typed[16] = {};
    unsigned nextTyped = 0;
    // The clipboard: an unmapped window owns the selection while the layer's text is offered.
    ::Window selectionOwner = 0;
    bool ownsClipboard = false;
    std::string clipboardText;  // UTF-8, LF line ends
};

std::recursive_mutex& Lock();
// The open connection; null when the presenter is off.
Connection* Conn();

// window.cpp: the X window of a layer window (0 for none) and the layer window of an X window.
HWND LayerWindowOf(::Window xid);
// The whole window needs to go on screen again (Expose, a new size).
void DamageAll(HWND top);
void DamageRect(HWND top, const RECT& inWindow);

// input.cpp: one X event of a window of ours, turned into the layer's messages. Called without
// the lock held.
void HandleInput(const XEvent& event);

// clipboard.cpp: selection events (requests for our text, losing the selection); true when the
// event was one of them. Called with the lock held.
bool HandleSelection(const XEvent& event);

// Text between the layer's ANSI code page (CR LF) and UTF-8 (LF).
std::string AnsiToUtf8(const std::string& ansi);
std::string Utf8ToAnsi(const std::string& utf8);

}  // namespace x11
}  // namespace winport
