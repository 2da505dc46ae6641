// Painting: update regions (kept as the bounding rectangle of what was invalidated), WM_PAINT
// and WM_ERASEBKGND, and the device contexts of windows, which the drawing module makes through
// the bridge (a null context while it offers none). Also registers the window geometry the
// drawing module asks for.
#include "user32/user32_internal.h"

#include "common/bridge.h"

#include <algorithm>

namespace winport {
namespace user32 {

namespace {

// Tracks what each window still has to paint and delivers it later as messages. A window holds one
// pending rectangle in client coordinates, with separate flags for erasing and for its frame.
// Invalidate and MarkExposed carry an area down the child tree and record it through AddUpdate;
// NextToPaint picks a window with work waiting, while UpdateTree paints at once. BeginPaint hands
// the rectangle out and clears it, and EndPaint must follow to give back the context and the
// caret. Handlers can destroy windows, so several paths look handles up again after sending.
void AddUpdate(Window* w, const RECT& r, bool erase) {
    RECT clip{0, 0, ClientWidth(w), ClientHeight(w)};
    RECT part;
    if (!IntersectRect(&part, &r, &clip)) return;
    RECT merged = part;
    // Two distant areas grow into the box around both: {0, 0, 10, 10} and {90, 90, 100, 100}
    // become {0, 0, 100, 100}.
    if (w->updatePending) UnionRect(&merged, &w->update, &part);
    w->update = merged;
    w->updatePending = true;
    // A later call without erase leaves an earlier request standing.
    if (erase) w->erasePending = true;
}

// Searches depth first, a parent before its children, so that children paint over what the parent
// drew. A hidden window rules out its whole subtree.
HWND FirstToPaint(Window* w) {
    if (!(w->style & WS_VISIBLE)) return nullptr;
    if (w->updatePending || w->framePending) return w->handle;
    for (HWND h : ChildHandles(w)) {
        Window* c = Find(h);
        if (!c) continue;
        HWND found = FirstToPaint(c);
        if (found) return found;
    }
    return nullptr;
}

void UpdateTree(Window* w) {
    if (!IsReallyVisible(w)) return;
    HWND h = w->handle;
    if (w->updatePending || w->framePending) {
        Send(h, WM_PAINT, 0, 0);
        if (!Find(h)) return;
        // A handler that did not call BeginPaint leaves the area pending, and NextToPaint would
        // then keep returning this window.
        if (w->updatePending) ValidateRect(h, nullptr);
        PaintPendingFrame(w);
        if (!Find(h)) return;
    }
    // Painting one child may destroy another, so the loop goes by handles and looks each one up
    // just before use.
    for (HWND c : ChildHandles(w)) {
        Window* child = Find(c);
        if (child) UpdateTree(child);
    }
}

// ---- what the drawing module asks about windows ------------------------------------------------
BOOL GeoIsWindow(HWND window) { return Find(window) ? TRUE : FALSE; }

BOOL GeoClientSize(HWND window, int* width, int* height) {
    Window* w = Find(window);
    if (!w) return FALSE;
    if (width) *width = ClientWidth(w);
    if (height) *height = ClientHeight(w);
    return TRUE;
}

// inParent receives the window's outer rectangle, and clientOffset the distance from its corner to
// the client area. Either may be null.
BOOL GeoWindowRect(HWND window, RECT* inParent, POINT* clientOffset) {
    Window* w = Find(window);
    if (!w) return FALSE;
    if (inParent) *inParent = w->rect;
    if (clientOffset) *clientOffset = {w->clientInWindow.left, w->clientInWindow.top};
    return TRUE;
}

HWND GeoParent(HWND window) {
    Window* w = Find(window);
    return w ? HandleOf(w->parent) : nullptr;
}

// Fills out in the reverse of the order ChildHandles gives, stopping at capacity. A null out still
// yields a count, also limited by capacity.
int GeoChildren(HWND window, HWND* out, int capacity) {
    Window* w = Find(window);
    if (!w) return 0;
    std::vector<HWND> children = ChildHandles(w);
    std::reverse(children.begin(), children.end());
    int n = 0;
    for (HWND h : children) {
        if (n >= capacity) break;
        if (out) out[n] = h;
        ++n;
    }
    return n;
}

BOOL GeoIsVisible(HWND window) {
    Window* w = Find(window);
    return w && IsReallyVisible(w) ? TRUE : FALSE;
}

DWORD GeoStyle(HWND window) {
    Window* w = Find(window);
    return w ? w->style : 0;
}

BOOL GeoSeeThrough(HWND window) {
    Window* w = Find(window);
    return w && SeeThrough(w) ? TRUE : FALSE;
}

// The entries are matched by position, so their order must follow the members of WindowGeometry.
const winport::bridge::WindowGeometry geometry = {GeoIsWindow, GeoClientSize, GeoWindowRect, GeoParent,
                                                  GeoChildren, GeoIsVisible,  GeoStyle,      GeoSeeThrough};

// The constructor of the one static object registers the table during static initialisation. The
// table holds nothing but function addresses and has static lifetime, so the pointer handed over
// stays valid.
struct RegisterGeometry {
    RegisterGeometry() { winport::bridge::SetWindowGeometry(&geometry); }
} registerGeometry;

}  // namespace

void InvalidateFrame(Window* w) {
    if (!w || w->destroyed || !IsReallyVisible(w)) return;
    RECT whole{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
    // A window whose client area covers it entirely has no frame, so the flag stays clear.
    if (!EqualRect(&whole, &w->clientInWindow)) w->framePending = true;
}

void PaintPendingFrame(Window* w) {
    if (!w || !w->framePending) return;
    // Cleared before the send, so a nested call from the handler does not paint the same frame
    // twice.
    w->framePending = false;
    if (!w->destroyed && IsReallyVisible(w)) Send(w->handle, WM_NCPAINT, 1, 0);
}

// Tests for a group box, whose inside shows what the parent painted. The low four bits of a
// button's style hold its kind, and the class procedure is checked first because those bits mean
// something else in other classes.
bool SeeThrough(const Window* w) {
    return w->cls && w->cls->proc == ButtonProc && (w->style & 0x0F) == BS_GROUPBOX;
}

void Invalidate(Window* w, const RECT* rect, bool erase, bool children) {
    if (!w || w->destroyed || !IsReallyVisible(w)) return;
    RECT r = rect ? *rect : RECT{0, 0, ClientWidth(w), ClientHeight(w)};
    AddUpdate(w, r, erase);
    // Under a clipping parent the children argument is not consulted: see-through children are
    // visited and the rest skipped. Without clipping, the argument decides for all visible
    // children.
    const bool clips = (w->style & WS_CLIPCHILDREN) != 0;
    for (HWND h : ChildHandles(w)) {
        Window* c = Find(h);
        if (!c || !(c->style & WS_VISIBLE)) continue;
        // A clipping parent still paints under a see-through child, which then draws again.
        if (clips ? !SeeThrough(c) : !children) continue;
        RECT overlap;
        if (!IntersectRect(&overlap, &r, &c->rect)) continue;
        // What covers a child's frame in its parent repaints the frame too.
        InvalidateFrame(c);
        // Moves the overlap from the parent's client coordinates to the child's: with the child at
        // 20 and its client area 2 further in, an overlap starting at 30 starts at 8.
        OffsetRect(&overlap, -(c->rect.left + c->clientInWindow.left), -(c->rect.top + c->clientInWindow.top));
        Invalidate(c, &overlap, erase, true);
    }
}

// Marks an uncovered area for repainting with erasing. Unlike Invalidate it reaches every visible
// child the area touches, even under a clipping parent.
void MarkExposed(Window* w, const RECT* rect) {
    if (!w || w->destroyed || !IsReallyVisible(w)) return;
    RECT r = rect ? *rect : RECT{0, 0, ClientWidth(w), ClientHeight(w)};
    // own is the share left for the parent. From {0, 0, 100, 100}, a child at {0, 0, 100, 40}
    // leaves {0, 40, 100, 100}, but one at {40, 40, 60, 60} takes nothing, since the rest would
    // not be a rectangle.
    RECT own = r;
    for (HWND h : ChildHandles(w)) {
        Window* c = Find(h);
        if (!c || !(c->style & WS_VISIBLE)) continue;
        RECT overlap;
        if (!IntersectRect(&overlap, &r, &c->rect)) continue;
        // The update area is one rectangle: a child takes from it what leaves a rectangle.
        if ((w->style & WS_CLIPCHILDREN) && !SeeThrough(c) && !IsRectEmpty(&own)) SubtractRect(&own, &own, &c->rect);
        InvalidateFrame(c);
        OffsetRect(&overlap, -(c->rect.left + c->clientInWindow.left), -(c->rect.top + c->clientInWindow.top));
        MarkExposed(c, &overlap);
    }
    if (!IsRectEmpty(&own)) AddUpdate(w, own, true);
}

// Windows of other threads are passed over, as each thread paints its own. The window found may be
// waiting for its frame alone, with no client area to update.
HWND NextToPaint() {
    DWORD self = Thread().thread;
    for (HWND h : TopLevelWindows()) {
        Window* w = Find(h);
        if (!w || w->thread != self) continue;
        HWND found = FirstToPaint(w);
        if (found) return found;
    }
    return nullptr;
}

}  // namespace user32
}  // namespace winport

using namespace winport::user32;

WINPORT_API HDC GetDC(HWND window) {
    if (window && !Checked(window)) return nullptr;
    return winport::bridge::AcquireWindowDC(window, FALSE);
}

// TRUE asks for a context over the whole window, frame included; GetDC passes FALSE for the client
// area.
WINPORT_API HDC GetWindowDC(HWND window) {
    if (window && !Checked(window)) return nullptr;
    return winport::bridge::AcquireWindowDC(window, TRUE);
}

WINPORT_API HDC GetDCEx(HWND window, HRGN, DWORD flags) {
    const DWORD windowDC = 0x00000001;  // DCX_WINDOW
    return (flags & windowDC) ? GetWindowDC(window) : GetDC(window);
}

WINPORT_API int ReleaseDC(HWND window, HDC dc) {
    if (!dc) return 0;
    return winport::bridge::ReleaseWindowDC(window, dc);
}

WINPORT_API HDC BeginPaint(HWND window, LPPAINTSTRUCT paint) {
    Window* w = Checked(window);
    if (!w || !paint) return nullptr;
    *paint = PAINTSTRUCT{};
    // The caret is hidden while the window paints; EndPaint shows it again, so the two calls must
    // pair.
    HideCaret(window);
    HDC dc = winport::bridge::AcquireWindowDC(window, FALSE);
    paint->hdc = dc;
    paint->rcPaint = w->updatePending ? w->update : RECT{0, 0, 0, 0};
    // The pending state is copied and cleared before the messages below go out, so an area that
    // their handlers invalidate stays pending for the next paint.
    bool erase = w->erasePending;
    w->updatePending = false;
    w->erasePending = false;
    w->update = RECT{0, 0, 0, 0};
    PaintPendingFrame(w);
    paint->fErase = TRUE;
    if (erase) paint->fErase = Send(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
    return dc;
}

WINPORT_API BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
    if (!paint) return FALSE;
    if (paint->hdc) winport::bridge::ReleaseWindowDC(window, paint->hdc);
    // The window may be gone by now; its context is released regardless, but the caret is left
    // alone.
    if (Find(window)) ShowCaret(window);
    return TRUE;
}

WINPORT_API BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
    if (!window) {
        // A null window means every top-level window in full, and rect is ignored. Invalidate
        // accepts the null that Find gives for a vanished handle.
        for (HWND h : TopLevelWindows()) Invalidate(Find(h), nullptr, erase != FALSE, true);
        return TRUE;
    }
    Window* w = Checked(window);
    if (!w) return FALSE;
    Invalidate(w, rect, erase != FALSE, true);
    return TRUE;
}

WINPORT_API BOOL InvalidateRgn(HWND window, HRGN, BOOL erase) {
    return InvalidateRect(window, nullptr, erase);
}

WINPORT_API BOOL ValidateRect(HWND window, const RECT* rect) {
    Window* w = Checked(window);
    if (!w) return FALSE;
    if (!rect) {
        w->updatePending = false;
        w->erasePending = false;
        return TRUE;
    }
    // The update region is a rectangle: what is left of it after taking away `rect`.
    RECT left;
    if (w->updatePending) {
        // SubtractRect returns zero when nothing is left. Taking {0, 0, 100, 30} from {0, 0, 100,
        // 100} leaves {0, 30, 100, 100}; taking {10, 10, 20, 20} changes nothing, as the rest is
        // no rectangle.
        if (!SubtractRect(&left, &w->update, rect)) {
            w->updatePending = false;
            w->erasePending = false;
        } else {
            w->update = left;
        }
    }
    return TRUE;
}

WINPORT_API BOOL GetUpdateRect(HWND window, LPRECT rect, BOOL erase) {
    Window* w = Checked(window);
    if (!w) return FALSE;
    if (rect) *rect = w->updatePending ? w->update : RECT{0, 0, 0, 0};
    if (w->updatePending && erase && w->erasePending) {
        HDC dc = GetDC(window);
        // A zero answer means the background was not erased, so the flag stays set and BeginPaint
        // will ask again.
        w->erasePending = !Send(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        ReleaseDC(window, dc);
    }
    return w->updatePending ? TRUE : FALSE;
}

WINPORT_API BOOL UpdateWindow(HWND window) {
    Window* w = Checked(window);
    if (!w) return FALSE;
    UpdateTree(w);
    return TRUE;
}

WINPORT_API BOOL RedrawWindow(HWND window, const RECT* rect, HRGN, UINT flags) {
    Window* w = window ? Checked(window) : nullptr;
    if (window && !w) return FALSE;
    std::vector<HWND> targets;
    if (w)
        targets.push_back(window);
    else
        targets = TopLevelWindows();
    for (HWND h : targets) {
        Window* t = Find(h);
        if (!t) continue;
        bool children = (flags & RDW_ALLCHILDREN) || (!(flags & RDW_NOCHILDREN) && !(t->style & WS_CLIPCHILDREN));
        // The rectangle is in one window's client coordinates, so it is dropped when the call
        // addresses all top-level windows.
        if (flags & RDW_INVALIDATE) Invalidate(t, w ? rect : nullptr, (flags & RDW_ERASE) != 0, children);
        if ((flags & RDW_INVALIDATE) && (flags & RDW_FRAME)) InvalidateFrame(t);
        if (flags & RDW_VALIDATE) ValidateRect(h, w ? rect : nullptr);
        // Painting comes last so that it sees the result of the invalidating and validating above.
        // Otherwise GetUpdateRect is called just for its side effect of sending WM_ERASEBKGND.
        if (flags & RDW_UPDATENOW)
            UpdateTree(t);
        else if ((flags & RDW_ERASENOW) && t->erasePending)
            GetUpdateRect(h, nullptr, TRUE);
    }
    return TRUE;
}

// The pixels are the drawing module's: the layer moves the children and repaints the client.
WINPORT_API BOOL ScrollWindow(HWND window, int dx, int dy, const RECT* scroll, const RECT*) {
    Window* w = Checked(window);
    if (!w) return FALSE;
    // Children move along only when the whole client area scrolls; their rectangles are already in
    // the parent coordinates SetWindowPos expects.
    if (!scroll) {
        for (HWND h : ChildHandles(w)) {
            Window* c = Find(h);
            if (c) SetWindowPos(h, nullptr, c->rect.left + dx, c->rect.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    Invalidate(w, scroll, true, false);
    return TRUE;
}

WINPORT_API BOOL LockWindowUpdate(HWND) { return TRUE; }
