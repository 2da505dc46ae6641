// Keyboard focus, activation of top-level windows and mouse capture, per thread: WM_KILLFOCUS
// before WM_SETFOCUS, WM_ACTIVATE on both windows, WM_CAPTURECHANGED; and what becomes of them
// when a window is hidden or destroyed. A disabled window takes neither: a press on a disabled
// top-level window brings forward the window it waits for instead.
#include "user32/user32_internal.h"

namespace winport {
namespace user32 {

void ActivateWindow(Window* top, bool setFocus) {
    if (top && (top->style & WS_DISABLED)) return;
    ThreadState& t = Thread();
    HWND previous = t.active;
    HWND target = top ? top->handle : nullptr;
    if (previous != target) {
        t.active = target;
        if (Find(previous)) {
            Send(previous, WM_NCACTIVATE, FALSE, 0);
            Send(previous, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(target));
        }
        if (target && Find(target)) {
            Send(target, WM_NCACTIVATE, TRUE, 0);
            Send(target, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, IsIconic(target) ? 1 : 0), reinterpret_cast<LPARAM>(previous));
        }
    }
    // DefWindowProc's answer to WM_ACTIVATE gives the focus to the window; a dialog's restores
    // its own control. Without either the window takes it here.
    if (setFocus && target && Find(target)) {
        Window* focus = Find(t.focus);
        Window* w = Find(target);
        if (!focus || !IsDescendant(w, focus)) {
            DialogData* d = DialogOf(w);
            if (d && Find(d->lastFocus) && IsDescendant(w, Find(d->lastFocus)))
                SetFocus(d->lastFocus);
            else if (!d)
                SetFocus(target);
        }
    }
}

bool MayTakeFocus(const Window* w) {
    for (const Window* p = w; p; p = (p->style & WS_CHILD) ? p->parent : nullptr)
        if (p->style & (WS_DISABLED | WS_MINIMIZE)) return false;
    return true;
}

Window* EnabledPopupOf(Window* top) {
    // A window with a caption first (a dialog, a message box) before a tooltip or a menu.
    Window* any = nullptr;
    for (HWND h : TopLevelWindows()) {
        Window* o = Find(h);
        if (!o || o == top || o->destroying || !(o->style & WS_VISIBLE) || (o->style & WS_DISABLED)) continue;
        bool owned = false;
        for (Window* p = o->owner; p && !owned; p = p->owner) owned = p == top;
        if (!owned) continue;
        if ((o->style & WS_CAPTION) == WS_CAPTION) return o;
        if (!any) any = o;
    }
    return any;
}

void ShowEnabledPopup(Window* top) {
    // A box without an owner (task-modal) disables every window: the active one is it.
    Window* popup = EnabledPopupOf(top);
    Window* active = Find(Thread().active);
    if (!popup && active && active != top && !(active->style & WS_DISABLED)) popup = active;
    if (!popup) return;
    HWND handle = popup->handle;
    BringWindowToTop(handle);
    if (Window* p = Find(handle)) ActivateWindow(p, true);
}

void ForgetWindow(Window* w) {
    ThreadState& t = Thread();
    Window* focus = Find(t.focus);
    if (focus && IsDescendant(w, focus)) {
        Window* parent = w->parent;
        HWND next = parent && !parent->destroying ? parent->handle : nullptr;
        SetFocus(next);
        if (Find(t.focus) && IsDescendant(w, Find(t.focus))) t.focus = nullptr;
    }
    Window* capture = Find(t.capture);
    if (capture && IsDescendant(w, capture)) ReleaseCapture();
    if (t.active == w->handle) {
        // The owner takes over, else the next visible top-level window of the thread.
        Window* next = nullptr;
        if (w->owner && !w->owner->destroying && IsReallyVisible(w->owner) && !(w->owner->style & WS_DISABLED))
            next = w->owner;
        if (!next) {
            for (HWND h : TopLevelWindows()) {
                Window* o = Find(h);
                if (o && o != w && !o->destroying && o->thread == t.thread && (o->style & WS_VISIBLE) &&
                    !(o->style & WS_DISABLED)) {
                    next = o;
                    break;
                }
            }
        }
        if (next) {
            ActivateWindow(next, true);
        } else {
            t.active = nullptr;
            Send(w->handle, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
        }
    }
}

}  // namespace user32
}  // namespace winport

using namespace winport::user32;

WINPORT_API HWND SetFocus(HWND window) {
    ThreadState& t = Thread();
    if (window) {
        Window* w = Checked(window);
        if (!w || w->thread != t.thread || !MayTakeFocus(w)) return nullptr;
        Window* top = TopLevelOf(w);
        if (t.active != top->handle) {
            ActivateWindow(top, false);
            if (!Find(window)) return nullptr;
        }
    }
    HWND previous = t.focus;
    if (previous == window) return previous;
    t.focus = window;
    if (previous && Find(previous)) Send(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    if (window && t.focus == window && Find(window)) {
        Send(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
        Window* w = Find(window);
        for (Window* p = w ? w->parent : nullptr; p; p = p->parent)
            if (p->isDialog) {
                DialogFocusChanged(p, window);
                break;
            }
    }
    return previous;
}

WINPORT_API HWND GetFocus(void) {
    ThreadState& t = Thread();
    if (t.focus && !Find(t.focus)) t.focus = nullptr;
    return t.focus;
}

WINPORT_API HWND SetActiveWindow(HWND window) {
    HWND previous = Thread().active;
    Window* w = window ? Checked(window) : nullptr;
    if (window && !w) return nullptr;
    Window* top = w ? TopLevelOf(w) : nullptr;
    if (top && (top->style & WS_DISABLED)) return nullptr;
    ActivateWindow(top, true);
    return previous;
}

WINPORT_API HWND GetActiveWindow(void) {
    ThreadState& t = Thread();
    if (t.active && !Find(t.active)) t.active = nullptr;
    return t.active;
}

WINPORT_API BOOL SetForegroundWindow(HWND window) {
    Window* w = Checked(window);
    if (!w || (TopLevelOf(w)->style & WS_DISABLED)) return FALSE;
    ActivateWindow(TopLevelOf(w), true);
    return TRUE;
}

WINPORT_API HWND GetForegroundWindow(void) { return GetActiveWindow(); }

WINPORT_API HWND SetCapture(HWND window) {
    ThreadState& t = Thread();
    HWND previous = t.capture;
    if (!Checked(window)) return nullptr;
    t.capture = window;
    if (previous && previous != window && Find(previous))
        Send(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
    return previous;
}

WINPORT_API HWND GetCapture(void) {
    ThreadState& t = Thread();
    if (t.capture && !Find(t.capture)) t.capture = nullptr;
    return t.capture;
}

WINPORT_API BOOL ReleaseCapture(void) {
    ThreadState& t = Thread();
    HWND previous = t.capture;
    t.capture = nullptr;
    if (previous && Find(previous)) Send(previous, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}
