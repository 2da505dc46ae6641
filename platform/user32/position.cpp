// Window geometry: the non-client frame the styles give, position and size (SetWindowPos with
// its WM_WINDOWPOSCHANGING/CHANGED, WM_MOVE and WM_SIZE), show states with the restored
// placement, coordinate mapping between windows, hit lookup, and the enabled state.
#include "user32/user32_internal.h"

#include "x11/presenter.h"

#include <algorithm>
#include <mutex>

namespace winport {
namespace user32 {

// Gives the frame thickness per side. The border tests run from thickest to thinnest and the first
// match wins, so a window with several border styles gets one base frame, to which the edge styles
// add. With a 3 pixel dialog frame and a 19 pixel caption, WS_CAPTION alone gives 3 on the left,
// right and bottom and 22 on top.
RECT FrameInsets(DWORD style, DWORD exStyle, bool menu) {
    RECT r{0, 0, 0, 0};
    int frame = 0;
    if (style & WS_THICKFRAME)
        frame = GetSystemMetrics(SM_CXFRAME);
    else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
        frame = GetSystemMetrics(SM_CXDLGFRAME);
    else if (style & WS_BORDER)
        frame = GetSystemMetrics(SM_CXBORDER);
    if (exStyle & WS_EX_CLIENTEDGE) frame += GetSystemMetrics(SM_CXEDGE);
    if (exStyle & WS_EX_STATICEDGE) frame += GetSystemMetrics(SM_CXBORDER);
    r.left = r.top = r.right = r.bottom = frame;
    // WS_CAPTION is the two bits WS_BORDER and WS_DLGFRAME together, so the whole mask is
    // compared; a plain bit test would give a caption to a window that has only a border.
    if ((style & WS_CAPTION) == WS_CAPTION)
        r.top += (exStyle & WS_EX_TOOLWINDOW) ? GetSystemMetrics(SM_CYSMCAPTION) : GetSystemMetrics(SM_CYCAPTION);
    // Child windows have no menu bar, so the flag is ignored for them.
    if (menu && !(style & WS_CHILD)) r.top += GetSystemMetrics(SM_CYMENU);
    if (style & WS_VSCROLL) r.right += GetSystemMetrics(SM_CXVSCROLL);
    if (style & WS_HSCROLL) r.bottom += GetSystemMetrics(SM_CYHSCROLL);
    return r;
}

// Stores the client area relative to the window's own top left corner, so a pure move leaves it
// valid. It has to run again after a change of size or frame, which is why SetWindowPos calls it
// for just those two.
void RecalcClient(Window* w) {
    NCCALCSIZE_PARAMS calc{};
    calc.rgrc[0] = w->rect;
    // Until the window is created its procedure is not asked, and the insets of the styles are
    // used directly.
    if (w->handle && w->created) {
        // With FALSE as wParam the message carries a plain RECT pointer. The address of calc
        // serves, because rgrc[0] is the first member of the structure.
        Send(w->handle, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&calc));
    } else {
        RECT in = FrameInsets(w->style, w->exStyle, w->menu != nullptr);
        calc.rgrc[0].left += in.left;
        calc.rgrc[0].top += in.top;
        calc.rgrc[0].right -= in.right;
        calc.rgrc[0].bottom -= in.bottom;
    }
    RECT& c = calc.rgrc[0];
    // A frame larger than the window would turn the client area inside out. With a window 4 wide
    // and insets of 3, left is 3 and right is 1; right becomes 3 and the width 0.
    if (c.right < c.left) c.right = c.left;
    if (c.bottom < c.top) c.bottom = c.top;
    w->clientInWindow = {c.left - w->rect.left, c.top - w->rect.top, c.right - w->rect.left, c.bottom - w->rect.top};
}

int ClientWidth(const Window* w) { return w->clientInWindow.right - w->clientInWindow.left; }
int ClientHeight(const Window* w) { return w->clientInWindow.bottom - w->clientInWindow.top; }

// Screen position of the client area's top left corner. A child's rect is relative to its parent's
// client area, so the origins of all ancestors are added up. A parent at (100, 50) with insets 3
// and 22 and a frameless child at (10, 10) give (113, 82).
POINT ClientOrigin(const Window* w) {
    POINT p{w->rect.left + w->clientInWindow.left, w->rect.top + w->clientInWindow.top};
    if (w->parent) {
        POINT o = ClientOrigin(w->parent);
        p.x += o.x;
        p.y += o.y;
    }
    return p;
}

namespace {

bool Minimized(const Window* w) { return (w->style & WS_MINIMIZE) != 0; }
bool Maximized(const Window* w) { return (w->style & WS_MAXIMIZE) != 0; }

// Moves a child within its parent's list, whose front is the top of the stacking order.
void Restack(Window* w, HWND after) {
    std::vector<Window*>* list = nullptr;
    if (w->parent) {
        list = &w->parent->children;
    } else {
        // Top-level order is kept by the window table; moving to the top is done through
        // SetParent's list handling, which keeps one place for the lock. On a display the X
        // window comes to the top (its owned windows above it).
        if (after == HWND_TOP || after == HWND_TOPMOST) winport::x11::Raise(w->handle);
        return;
    }
    auto it = std::find(list->begin(), list->end(), w);
    if (it == list->end()) return;
    // The window is taken out before the neighbour is looked up, since an erase after the lookup
    // would invalidate the position found.
    list->erase(it);
    if (after == HWND_BOTTOM) {
        list->push_back(w);
    } else if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
        // Siblings have no separate topmost group, so all three values mean the front of the list.
        list->insert(list->begin(), w);
    } else {
        // The window goes directly behind the named sibling: in A, B, C, placing C after A gives
        // A, C, B. A handle that is not a sibling puts the window in front.
        Window* a = Find(after);
        auto pos = std::find(list->begin(), list->end(), a);
        if (pos == list->end())
            list->insert(list->begin(), w);
        else
            list->insert(pos + 1, w);
    }
}

}  // namespace

}  // namespace user32
}  // namespace winport

using namespace winport::user32;

// Applies position, size, order and visibility in one step, between the CHANGING and CHANGED
// messages. Coordinates are relative to the parent's client area for a child and to the screen
// otherwise. The message handlers may destroy the window, so the reference is held to the end and
// the destroyed mark is read after each of the two sends.
WINPORT_API BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    WindowRef ref = FindRef(window);
    if (!ref) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    Window* w = ref.get();
    WINDOWPOS pos{window, insertAfter, x, y, width, height, flags};
    // The present values replace the ignored arguments, so the handler sees real geometry and the
    // target rectangle below can be computed the same way in every case.
    if (flags & SWP_NOMOVE) {
        pos.x = w->rect.left;
        pos.y = w->rect.top;
    }
    if (flags & SWP_NOSIZE) {
        pos.cx = w->rect.right - w->rect.left;
        pos.cy = w->rect.bottom - w->rect.top;
    }
    // The handler may edit pos, so the geometry, order and visibility below are taken from pos and
    // not from the arguments.
    if (!(flags & SWP_NOSENDCHANGING)) Send(window, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    if (w->destroyed) return FALSE;
    // Checked after the handler has run, because it can also have set a negative size.
    if (pos.cx < 0) pos.cx = 0;
    if (pos.cy < 0) pos.cy = 0;
    // The old rectangle and visibility must be taken before anything is changed; the repaint
    // decisions below compare them with the new ones.
    RECT old = w->rect;
    bool wasVisible = IsReallyVisible(w);
    RECT next{pos.x, pos.y, pos.x + pos.cx, pos.y + pos.cy};
    bool moved = next.left != old.left || next.top != old.top;
    bool sized = (next.right - next.left) != (old.right - old.left) || (next.bottom - next.top) != (old.bottom - old.top);
    w->rect = next;
    // normalRect follows the window only in its normal state. Otherwise moving a maximized window
    // would overwrite the place that ShowWindow restores it to.
    if (!Minimized(w) && !Maximized(w)) w->normalRect = next;
    if (!(pos.flags & SWP_NOZORDER)) Restack(w, pos.hwndInsertAfter);
    if (pos.flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
    if (pos.flags & SWP_HIDEWINDOW) w->style &= ~WS_VISIBLE;
    // This comes before WM_WINDOWPOSCHANGED so that a handler asking for the client size gets the
    // new one.
    if (sized || (pos.flags & SWP_FRAMECHANGED)) RecalcClient(w);
    bool nowVisible = IsReallyVisible(w);
    // The receiver learns what really changed: a call that repeats the present rectangle arrives
    // with both flags set.
    if (!moved) pos.flags |= SWP_NOMOVE;
    if (!sized) pos.flags |= SWP_NOSIZE;
    Send(window, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    if (w->destroyed) return TRUE;
    if (!(flags & SWP_NOREDRAW)) {
        // The area the child has left belongs to the parent again, and old is already in the
        // parent's client coordinates.
        if (wasVisible && w->parent && (moved || sized || !nowVisible)) MarkExposed(w->parent, &old);
        if (nowVisible && (sized || moved || !wasVisible || (flags & SWP_FRAMECHANGED))) {
            MarkExposed(w, nullptr);
            InvalidateFrame(w);
            if (w->parent) Invalidate(w->parent, &w->rect, true, false);
        }
    }
    // Activation needs an explicit SWP_SHOWWINDOW, so moving or raising a visible window does not
    // activate it.
    if (!(flags & SWP_NOACTIVATE) && !(w->style & WS_CHILD) && nowVisible && (flags & SWP_SHOWWINDOW))
        ActivateWindow(w, true);
    return TRUE;
}

WINPORT_API BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(window, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// Deferred positioning applies each change at once: the system only ever batches the changes
// it makes here for smoother repainting.
WINPORT_API HDWP BeginDeferWindowPos(int count) {
    // The handle is only a non-null token and holds no state, so there is nothing to free.
    return count < 0 ? nullptr : reinterpret_cast<HDWP>(static_cast<uintptr_t>(1));
}

WINPORT_API HDWP DeferWindowPos(HDWP info, HWND window, HWND insertAfter, int x, int y, int width, int height,
                                UINT flags) {
    // A failed step returns null, which the following steps pass on without moving their windows,
    // so EndDeferWindowPos reports the failure.
    if (!info) return nullptr;
    return SetWindowPos(window, insertAfter, x, y, width, height, flags) ? info : nullptr;
}

WINPORT_API BOOL EndDeferWindowPos(HDWP info) { return info ? TRUE : FALSE; }

WINPORT_API BOOL BringWindowToTop(HWND window) {
    return SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// Changes the size state first, then the visibility, then the activation, and returns whether the
// window was visible before. The size states write w->rect directly instead of going through
// SetWindowPos, and save normalRect themselves.
WINPORT_API BOOL ShowWindow(HWND window, int command) {
    WindowRef ref = FindRef(window);
    if (!ref) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    Window* w = ref.get();
    // Looks at the window's own style bit, so a shown child of a hidden parent counts as visible
    // here.
    bool wasVisible = (w->style & WS_VISIBLE) != 0;
    bool top = !(w->style & WS_CHILD);
    if (command == SW_HIDE) {
        if (!wasVisible) return FALSE;
        Send(window, WM_SHOWWINDOW, FALSE, 0);
        SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (!w->destroyed) ForgetWindow(w);
        return TRUE;
    }
    bool activate = top;
    UINT sizeKind = SIZE_RESTORED;
    bool resized = false;
    switch (command) {
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE:
        if (!Minimized(w)) {
            // Saved only when leaving the normal state. A maximized window already has its normal
            // place in normalRect, and its present rect would overwrite it.
            if (!Maximized(w)) w->normalRect = w->rect;
            w->style = (w->style | WS_MINIMIZE) & ~WS_MAXIMIZE;
            // A minimized window is parked far off the screen, at the place Windows itself uses.
            w->rect = {-32000, -32000, -32000 + GetSystemMetrics(SM_CXMINIMIZED), -32000 + GetSystemMetrics(SM_CYMINIMIZED)};
            resized = true;
        }
        sizeKind = SIZE_MINIMIZED;
        activate = command == SW_SHOWMINIMIZED && top;
        break;
    case SW_SHOWMAXIMIZED:
        if (!Maximized(w)) {
            if (!Minimized(w)) w->normalRect = w->rect;
            w->style = (w->style | WS_MAXIMIZE) & ~WS_MINIMIZE;
            RECT in = FrameInsets(w->style, w->exStyle, w->menu != nullptr);
            // The frame is pushed outside the screen on the left, top and right. With a frame of 4
            // on a screen 1024 wide, the window runs from -4 to 1028. in.left also serves for the
            // top, because in.top includes the caption, which has to stay on the screen.
            w->rect = {-in.left, -in.left, GetSystemMetrics(SM_CXSCREEN) + in.left,
                       GetSystemMetrics(SM_CYFULLSCREEN) + GetSystemMetrics(SM_CYCAPTION) + in.left};
            resized = true;
        }
        sizeKind = SIZE_MAXIMIZED;
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
        if (Minimized(w) || Maximized(w)) {
            w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
            // normalRect was saved on the way into the minimized or maximized state, or set since
            // by SetWindowPlacement.
            w->rect = w->normalRect;
            resized = true;
        }
        break;
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNA:
        activate = false;
        break;
    // SW_SHOW ends here: the size state stays and a top-level window is still activated.
    default:
        break;
    }
    if (resized) {
        // WM_SIZE carries the client size, so the client area has to be computed first.
        RecalcClient(w);
        Send(window, WM_SIZE, sizeKind, MAKELPARAM(ClientWidth(w), ClientHeight(w)));
        MarkExposed(w, nullptr);
        InvalidateFrame(w);
    }
    if (w->destroyed) return wasVisible;
    if (!wasVisible) {
        Send(window, WM_SHOWWINDOW, TRUE, 0);
        if (w->destroyed) return FALSE;
        // The zeros are ignored because of SWP_NOMOVE and SWP_NOSIZE, so a rectangle set above
        // stays in force. Activation is left to the line below, which also skips disabled windows.
        SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (activate && !w->destroyed && !(w->style & WS_DISABLED)) ActivateWindow(w, true);
    return wasVisible;
}

WINPORT_API BOOL IsWindowVisible(HWND window) {
    Window* w = Find(window);
    return w && IsReallyVisible(w) ? TRUE : FALSE;
}

WINPORT_API BOOL IsIconic(HWND window) {
    Window* w = Find(window);
    return w && Minimized(w) ? TRUE : FALSE;
}

WINPORT_API BOOL IsZoomed(HWND window) {
    Window* w = Find(window);
    return w && Maximized(w) ? TRUE : FALSE;
}

// The stored rect is in the parent's client coordinates; adding the parent's client origin gives
// screen coordinates. A top-level rect is on the screen already.
WINPORT_API BOOL GetWindowRect(HWND window, LPRECT rect) {
    Window* w = Checked(window);
    if (!w || !rect) return FALSE;
    *rect = w->rect;
    if (w->parent) {
        POINT o = ClientOrigin(w->parent);
        OffsetRect(rect, o.x, o.y);
    }
    return TRUE;
}

WINPORT_API BOOL GetClientRect(HWND window, LPRECT rect) {
    Window* w = Checked(window);
    if (!w || !rect) return FALSE;
    *rect = {0, 0, ClientWidth(w), ClientHeight(w)};
    return TRUE;
}

WINPORT_API BOOL GetWindowPlacement(HWND window, WINDOWPLACEMENT* placement) {
    Window* w = Checked(window);
    if (!w || !placement) return FALSE;
    placement->length = sizeof *placement;
    placement->flags = 0;
    placement->showCmd = Minimized(w) ? SW_SHOWMINIMIZED : Maximized(w) ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    placement->ptMinPosition = {-1, -1};
    placement->ptMaxPosition = {-1, -1};
    // While minimized or maximized, rect holds the temporary place, so the saved one is reported.
    placement->rcNormalPosition = (Minimized(w) || Maximized(w)) ? w->normalRect : w->rect;
    return TRUE;
}

WINPORT_API BOOL SetWindowPlacement(HWND window, const WINDOWPLACEMENT* placement) {
    Window* w = Checked(window);
    if (!w || !placement) return FALSE;
    const RECT& r = placement->rcNormalPosition;
    // A minimized or maximized window does not move now; the new rectangle takes effect when it is
    // restored.
    if (Minimized(w) || Maximized(w))
        w->normalRect = r;
    else
        SetWindowPos(window, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
    // The handlers run by SetWindowPos may have destroyed the window, and w is a bare pointer
    // here, so the handle is looked up again before w is used.
    if (!Find(window)) return FALSE;
    if (placement->showCmd == SW_HIDE ? (w->style & WS_VISIBLE) != 0 : true) ShowWindow(window, static_cast<int>(placement->showCmd));
    return TRUE;
}

// The reverse of RecalcClient: grows a wanted client rectangle to the window rectangle around it.
// With a frame of 3 and a caption of 19, (0, 0, 200, 100) becomes (-3, -22, 203, 103).
WINPORT_API BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle) {
    if (!rect) return FALSE;
    // Scroll bars are not counted, as in the Windows function; a caller that wants them adds their
    // size itself.
    RECT in = FrameInsets(style & ~(WS_VSCROLL | WS_HSCROLL), exStyle, menu != FALSE);
    rect->left -= in.left;
    rect->top -= in.top;
    rect->right += in.right;
    rect->bottom += in.bottom;
    return TRUE;
}

WINPORT_API BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) {
    return AdjustWindowRectEx(rect, style, menu, 0);
}

WINPORT_API BOOL ClientToScreen(HWND window, LPPOINT point) {
    Window* w = Checked(window);
    if (!w || !point) return FALSE;
    POINT o = ClientOrigin(w);
    point->x += o.x;
    point->y += o.y;
    return TRUE;
}

WINPORT_API BOOL ScreenToClient(HWND window, LPPOINT point) {
    Window* w = Checked(window);
    if (!w || !point) return FALSE;
    POINT o = ClientOrigin(w);
    point->x -= o.x;
    point->y -= o.y;
    return TRUE;
}

// Shifts the points by the difference of the two client origins, where a null handle stands for
// the screen at (0, 0). From origin (113, 82) to (100, 50) each point moves by (13, 32). The shift
// is returned as well, x in the low word, even when points is null.
WINPORT_API int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
    POINT a{0, 0}, b{0, 0};
    if (from) {
        Window* w = Checked(from);
        if (!w) return 0;
        a = ClientOrigin(w);
    }
    if (to) {
        Window* w = Checked(to);
        if (!w) return 0;
        b = ClientOrigin(w);
    }
    LONG dx = a.x - b.x, dy = a.y - b.y;
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    // Windows with the same origin give 0 as a valid result, so the error code is cleared to tell
    // it from a failure.
    SetLastError(ERROR_SUCCESS);
    return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

// The point and the children's rectangles are both in the parent's client coordinates. A point
// outside the client area gives null; one that no accepted child contains gives the parent itself.
WINPORT_API HWND ChildWindowFromPointEx(HWND parentHandle, POINT point, UINT flags) {
    Window* p = Checked(parentHandle);
    if (!p) return nullptr;
    if (point.x < 0 || point.y < 0 || point.x >= ClientWidth(p) || point.y >= ClientHeight(p)) return nullptr;
    for (HWND h : ChildHandles(p)) {
        Window* c = Find(h);
        if (!c) continue;
        if ((flags & CWP_SKIPINVISIBLE) && !(c->style & WS_VISIBLE)) continue;
        if ((flags & CWP_SKIPDISABLED) && (c->style & WS_DISABLED)) continue;
        if ((flags & CWP_SKIPTRANSPARENT) && (c->exStyle & WS_EX_TRANSPARENT)) continue;
        if (PtInRect(&c->rect, point)) return h;
    }
    return parentHandle;
}

WINPORT_API HWND ChildWindowFromPoint(HWND parentHandle, POINT point) {
    return ChildWindowFromPointEx(parentHandle, point, CWP_ALL);
}

// The deepest visible, enabled window under a screen point whose hit test is not transparent.
WINPORT_API HWND WindowFromPoint(POINT point) {
    for (HWND h : TopLevelWindows()) {
        Window* w = Find(h);
        if (!w || !(w->style & WS_VISIBLE)) continue;
        RECT r = w->rect;
        if (!PtInRect(&r, point)) continue;
        HWND found = h;
        // Goes down one level per turn and stops at the window where no child takes the point. The
        // point is converted anew each time, since children's rectangles are relative to the
        // client area of the window just reached: with its origin at (100, 50), screen point (120,
        // 90) is (20, 40).
        for (;;) {
            Window* cur = Find(found);
            POINT local = point;
            ScreenToClient(found, &local);
            HWND next = nullptr;
            for (HWND c : ChildHandles(cur)) {
                Window* child = Find(c);
                if (!child || !(child->style & WS_VISIBLE) || (child->style & WS_DISABLED)) continue;
                if (!PtInRect(&child->rect, local)) continue;
                POINT screen = point;
                // The hit test expects screen coordinates, not local ones. A transparent answer
                // passes the point on to the next sibling.
                if (Send(c, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)) == HTTRANSPARENT) continue;
                next = c;
                break;
            }
            if (!next) break;
            found = next;
        }
        return found;
    }
    return nullptr;
}

// Returns whether the window was disabled before the call, not whether the call succeeded. Asking
// for the state it already has sends no message.
WINPORT_API BOOL EnableWindow(HWND window, BOOL enable) {
    WindowRef ref = FindRef(window);
    if (!ref) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    Window* w = ref.get();
    BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
    if (enable && wasDisabled) {
        w->style &= ~WS_DISABLED;
        Send(window, WM_ENABLE, TRUE, 0);
        Invalidate(w, nullptr, true, false);
    } else if (!enable && !wasDisabled) {
        // Sent while the window is still enabled, so it can end a running mode before input is cut
        // off.
        Send(window, WM_CANCELMODE, 0, 0);
        w->style |= WS_DISABLED;
        Window* focus = Find(Thread().focus);
        // A focus inside the disabled branch is given up, so keys do not keep going there.
        if (focus && IsDescendant(w, focus)) SetFocus(nullptr);
        Send(window, WM_ENABLE, FALSE, 0);
        Invalidate(w, nullptr, true, false);
    }
    return wasDisabled;
}

// Only the window's own bit counts; a disabled parent does not change the answer.
WINPORT_API BOOL IsWindowEnabled(HWND window) {
    Window* w = Find(window);
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}
