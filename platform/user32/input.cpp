// Keyboard and mouse: the key state of the thread, the caret kept as state, the beep, and the
// input seam through which tests click, type and press keys, plus the loop that handles what is
// queued. Mouse input asks the window under the mouse for its cursor first (WM_SETCURSOR). No
// window of a disabled top-level window gets mouse input: the top-level window is told of a
// press with WM_SETCURSOR and HTERROR, which the default procedure answers with a beep and by
// bringing forward the window it waits for (a modal dialog, a message box).
#include "user32/user32_internal.h"

#include "x11/presenter.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace winport {
namespace user32 {

namespace {

std::atomic<int> beeps{0};

// The deepest visible, enabled descendant under a point of the window's client area whose hit
// test is not transparent; the point is changed to that window's client coordinates.
HWND TargetAt(HWND window, POINT* point) {
    HWND current = window;
    for (;;) {
        Window* w = Find(current);
        if (!w) return nullptr;
        HWND next = nullptr;
        for (HWND h : ChildHandles(w)) {
            Window* c = Find(h);
            if (!c || !(c->style & WS_VISIBLE) || (c->style & WS_DISABLED)) continue;
            POINT local = *point;
            if (!PtInRect(&c->rect, local)) continue;
            POINT screen = local;
            ClientToScreen(current, &screen);
            if (Send(h, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)) == HTTRANSPARENT) continue;
            next = h;
            point->x -= c->rect.left + c->clientInWindow.left;
            point->y -= c->rect.top + c->clientInWindow.top;
            break;
        }
        if (!next) return current;
        current = next;
    }
}

// Mouse input over a disabled top-level window goes nowhere: the window only hears of it as
// WM_SETCURSOR with HTERROR. True when the window is disabled.
bool RefusedByDisabled(Window* top, UINT mouseMessage) {
    if (!(top->style & WS_DISABLED)) return false;
    AskCursor(top->handle, HTERROR, mouseMessage);
    return true;
}

void PostInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    POINT pt;
    GetCursorPos(&pt);
    PostTo(GetCurrentThreadId(), MSG{window, message, wParam, lParam, Now(), pt});
}

// The last button pressed, for double clicks.
struct LastPress {
    HWND window = nullptr;
    UINT message = 0;
    DWORD time = 0;
    POINT at{};
};
thread_local LastPress lastPress;

// A second press of the same button on the same window, within the double-click time and
// rectangle, is a double click: the DBLCLK message when the window's class asks for them (the
// non-client area always does).
UINT PressOrDoubleClick(Window* w, UINT down, bool client, POINT at, DWORD time) {
    const LastPress& last = lastPress;
    bool twice = last.window == w->handle && last.message == down && time - last.time <= GetDoubleClickTime() &&
                 std::abs(at.x - last.at.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                 std::abs(at.y - last.at.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    if (!twice) {
        lastPress = LastPress{w->handle, down, time, at};
        return down;
    }
    lastPress = LastPress{};
    return (!client || (w->cls && (w->cls->style & CS_DBLCLKS))) ? down + 2 : down;
}

// Moves the cursor to a point of the window's client area, as far as ClipCursor lets it go; the
// point it reached, in the window's client coordinates.
POINT PlaceCursor(HWND window, int x, int y) {
    POINT p{x, y};
    ClientToScreen(window, &p);
    SetCursorPos(p.x, p.y);
    GetCursorPos(&p);
    ScreenToClient(window, &p);
    return p;
}

void Mouse(HWND window, int x, int y, UINT down, UINT up, UINT doubleClick, WPARAM keyFlag) {
    Window* w = Find(window);
    if (!w) return;
    POINT point = PlaceCursor(window, x, y);
    if (!GetCapture() && RefusedByDisabled(TopLevelOf(w), down)) return;
    HWND target = TargetAt(window, &point);
    Window* t = Find(target);
    if (!t) return;
    // A click into an inactive top-level window activates it first (WM_MOUSEACTIVATE).
    Window* top = TopLevelOf(t);
    if (Thread().active != top->handle && !(top->style & WS_DISABLED)) {
        LRESULT answer = Send(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top->handle), MAKELPARAM(HTCLIENT, down));
        if (answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT) ActivateWindow(top, true);
        if (answer == MA_ACTIVATEANDEAT || answer == MA_NOACTIVATEANDEAT) return;
    }
    LPARAM at = MAKELPARAM(point.x, point.y);
    AskCursor(target, HTCLIENT, down);
    if (!Find(target)) return;
    PostInput(target, down, keyFlag, at);
    PostInput(target, up, 0, at);
    if (doubleClick) {
        bool dbl = t->cls && (t->cls->style & CS_DBLCLKS);
        PostInput(target, dbl ? doubleClick : down, keyFlag, at);
        PostInput(target, up, 0, at);
    }
}

}  // namespace

void Click(HWND window, int x, int y) { Mouse(window, x, y, WM_LBUTTONDOWN, WM_LBUTTONUP, 0, MK_LBUTTON); }
void DoubleClick(HWND window, int x, int y) {
    Mouse(window, x, y, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, MK_LBUTTON);
}
void RightClick(HWND window, int x, int y) { Mouse(window, x, y, WM_RBUTTONDOWN, WM_RBUTTONUP, 0, MK_RBUTTON); }

void MoveMouse(HWND window, int x, int y) {
    if (!Find(window)) return;
    POINT point = PlaceCursor(window, x, y);
    if (!GetCapture() && RefusedByDisabled(TopLevelOf(Find(window)), WM_MOUSEMOVE)) return;
    HWND target = TargetAt(window, &point);
    if (!Find(target)) return;
    AskCursor(target, HTCLIENT, WM_MOUSEMOVE);
    if (!Find(target)) return;
    PostInput(target, WM_MOUSEMOVE, 0, MAKELPARAM(point.x, point.y));
}

void ClickCenter(HWND window) {
    Window* w = Find(window);
    if (!w) return;
    Click(window, ClientWidth(w) / 2, ClientHeight(w) / 2);
}

void KeyDown(UINT virtualKey) {
    bool alt = (Thread().keys[VK_MENU] & 0x80) || virtualKey == VK_MENU;
    PostInput(kFocusTarget, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, virtualKey, 1);
}

void KeyUp(UINT virtualKey) {
    bool alt = (Thread().keys[VK_MENU] & 0x80) && virtualKey != VK_MENU;
    PostInput(kFocusTarget, alt ? WM_SYSKEYUP : WM_KEYUP, virtualKey, static_cast<LPARAM>(0xC0000001u));
}

void PressKey(UINT virtualKey, bool shift, bool control) {
    if (shift) PostInput(kFocusTarget, WM_KEYDOWN, VK_SHIFT, 1);
    if (control) PostInput(kFocusTarget, WM_KEYDOWN, VK_CONTROL, 1);
    PostInput(kFocusTarget, WM_KEYDOWN, virtualKey, 1);
    PostInput(kFocusTarget, WM_KEYUP, virtualKey, static_cast<LPARAM>(0xC0000001u));
    if (control) PostInput(kFocusTarget, WM_KEYUP, VK_CONTROL, static_cast<LPARAM>(0xC0000001u));
    if (shift) PostInput(kFocusTarget, WM_KEYUP, VK_SHIFT, static_cast<LPARAM>(0xC0000001u));
}

void TypeText(const char* text) {
    if (!text) return;
    for (const char* p = text; *p; ++p) PostInput(kFocusTarget, WM_CHAR, static_cast<BYTE>(*p), 1);
}

void PointerInput(HWND top, POINT screen, UINT message, WPARAM keys, DWORD time) {
    Window* root = Find(top);
    if (!root) return;
    SetCursorPos(screen.x, screen.y);
    ThreadState& ts = Thread();
    HWND target = top;
    LRESULT hit = HTCLIENT;
    bool captured = ts.capture && Find(ts.capture);
    if (captured) {
        target = ts.capture;
    } else if (RefusedByDisabled(root, message)) {
        return;
    } else {
        hit = Send(top, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
        if (hit == HTCLIENT) {
            POINT origin = ClientOrigin(root);
            POINT p{screen.x - origin.x, screen.y - origin.y};
            target = TargetAt(top, &p);
            if (target != top) hit = Send(target, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
        }
    }
    Window* w = Find(target);
    if (!w) return;
    bool down = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
    // A press into an inactive top-level window activates it first (WM_MOUSEACTIVATE).
    Window* owner = TopLevelOf(w);
    if (down && !captured && ts.active != owner->handle) {
        LRESULT answer = Send(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(owner->handle), MAKELPARAM(hit, message));
        if (answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT) ActivateWindow(owner, true);
        if (answer == MA_ACTIVATEANDEAT || answer == MA_NOACTIVATEANDEAT) return;
    }
    AskCursor(target, static_cast<int>(hit), message);
    if (!(w = Find(target))) return;
    bool client = captured || hit == HTCLIENT;
    if (down) message = PressOrDoubleClick(w, message, client, screen, time);
    if (client) {
        POINT origin = ClientOrigin(w);
        PostInput(target, message, keys, MAKELPARAM(screen.x - origin.x, screen.y - origin.y));
    } else {
        PostInput(target, message - WM_MOUSEMOVE + WM_NCMOUSEMOVE, static_cast<WPARAM>(hit), MAKELPARAM(screen.x, screen.y));
    }
}

void WheelInput(POINT screen, WPARAM keys, int delta) {
    SetCursorPos(screen.x, screen.y);
    PostInput(kFocusTarget, WM_MOUSEWHEEL, MAKEWPARAM(keys, static_cast<WORD>(delta)), MAKELPARAM(screen.x, screen.y));
}

// lParam of a key message: repeat count 1, the scan code, bit 29 with Alt held, bit 30 when the
// key was down before, bit 31 when it is being released.
void KeyInput(UINT virtualKey, UINT scanCode, bool down, bool repeat, bool alt, LPARAM marks) {
    bool system = alt || virtualKey == VK_F10;
    LPARAM flags = 1 | static_cast<LPARAM>((scanCode & 0xFF) << 16) | (alt ? (1L << 29) : 0) |
                   ((!down || repeat) ? (1L << 30) : 0) | (!down ? (1L << 31) : 0);
    UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    PostInput(kFocusTarget, message, virtualKey, static_cast<LPARAM>(static_cast<uint32_t>(flags)) | marks);
}

int ProcessMessages() {
    int handled = 0;
    MSG msg;
    while (handled < 100000 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ++handled;
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        Window* w = Find(msg.hwnd);
        Window* top = w ? TopLevelOf(w) : nullptr;
        if (top && top->isDialog && IsDialogMessageA(top->handle, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return handled;
}

int BeepCount() { return beeps.load(); }

}  // namespace user32
}  // namespace winport

using namespace winport::user32;

WINPORT_API SHORT GetKeyState(int virtualKey) {
    BYTE k = Thread().keys[virtualKey & 0xFF];
    // On a display the lock keys' toggles are the X server's: another program, or a press while
    // none of the layer's windows had the keyboard, may have changed them.
    bool on;
    if ((virtualKey == VK_CAPITAL || virtualKey == VK_NUMLOCK || virtualKey == VK_SCROLL) &&
        winport::x11::LockOn(static_cast<UINT>(virtualKey), &on))
        k = static_cast<BYTE>((k & 0x80) | (on ? 0x01 : 0x00));
    if (virtualKey == VK_SHIFT || virtualKey == VK_CONTROL || virtualKey == VK_MENU) {
        int left = virtualKey == VK_SHIFT ? VK_LSHIFT : virtualKey == VK_CONTROL ? VK_LCONTROL : VK_LMENU;
        k |= Thread().keys[left] | Thread().keys[left + 1];
    }
    return static_cast<SHORT>(((k & 0x80) ? 0x8000 : 0) | (k & 0x01));
}

WINPORT_API SHORT GetAsyncKeyState(int virtualKey) {
    return static_cast<SHORT>(GetKeyState(virtualKey) & 0x8000);
}

WINPORT_API BOOL GetKeyboardState(PBYTE keyState) {
    if (!keyState) return FALSE;
    std::memcpy(keyState, Thread().keys, 256);
    for (int lock : {VK_CAPITAL, VK_NUMLOCK, VK_SCROLL}) keyState[lock] = static_cast<BYTE>((keyState[lock] & 0x80) | (GetKeyState(lock) & 0x01));
    return TRUE;
}

WINPORT_API BOOL SetKeyboardState(PBYTE keyState) {
    if (!keyState) return FALSE;
    std::memcpy(Thread().keys, keyState, 256);
    return TRUE;
}

// Virtual key to character (type 2, MAPVK_VK_TO_CHAR): letters in upper case, digits, space.
WINPORT_API UINT MapVirtualKeyA(UINT code, UINT mapType) {
    if (mapType == 2) {
        if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9') || code == VK_SPACE) return code;
        return 0;
    }
    return code & 0xFF;
}

WINPORT_API SHORT VkKeyScanA(CHAR ch) {
    if (ch >= 'a' && ch <= 'z') return static_cast<SHORT>(ch - 'a' + 'A');
    if (ch >= 'A' && ch <= 'Z') return static_cast<SHORT>(0x100 | ch);
    if ((ch >= '0' && ch <= '9') || ch == ' ') return ch;
    if (ch == '\r') return VK_RETURN;
    if (ch == '\t') return VK_TAB;
    if (ch == '\b') return VK_BACK;
    return -1;
}

WINPORT_API BOOL MessageBeep(UINT) {
    ++beeps;
    return TRUE;
}

WINPORT_API UINT GetDoubleClickTime(void) { return 500; }

WINPORT_API BOOL CreateCaret(HWND window, HBITMAP, int, int) {
    if (!Checked(window)) return FALSE;
    ThreadState& t = Thread();
    t.caretWindow = window;
    t.caretPos = {0, 0};
    t.caretShow = 0;
    return TRUE;
}

WINPORT_API BOOL DestroyCaret(void) {
    ThreadState& t = Thread();
    if (!t.caretWindow) return FALSE;
    t.caretWindow = nullptr;
    return TRUE;
}

WINPORT_API BOOL ShowCaret(HWND window) {
    ThreadState& t = Thread();
    if (!t.caretWindow || (window && window != t.caretWindow)) return FALSE;
    ++t.caretShow;
    return TRUE;
}

WINPORT_API BOOL HideCaret(HWND window) {
    ThreadState& t = Thread();
    if (!t.caretWindow || (window && window != t.caretWindow)) return FALSE;
    --t.caretShow;
    return TRUE;
}

WINPORT_API BOOL SetCaretPos(int x, int y) {
    ThreadState& t = Thread();
    if (!t.caretWindow) return FALSE;
    t.caretPos = {x, y};
    return TRUE;
}

WINPORT_API BOOL GetCaretPos(LPPOINT point) {
    if (!point) return FALSE;
    *point = Thread().caretPos;
    return TRUE;
}
