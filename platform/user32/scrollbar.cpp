// Scroll bars: the range, page and position of a window's own bars (SB_HORZ, SB_VERT) and of
// the SCROLLBAR control (SB_CTL, the SBM_ messages), and the control's keyboard and mouse
// input, which it reports to its parent as WM_HSCROLL / WM_VSCROLL.
#include "user32/user32_internal.h"

#include <algorithm>

namespace winport {
namespace user32 {

namespace {

// Holds the scroll state and the input handling for window bars and the SCROLLBAR control. StateOf
// picks the state: a window's own bars use hscroll and vscroll, and a control uses vscroll even
// when it is horizontal. After WM_CREATE has reset a control, changes to range, page and position
// pass through SetScrollInfo, which keeps the position within bounds; the SBM_ messages and the
// other setters lead there. Keys and clicks don't move the position themselves: they are reported
// to the parent, which has to set a new position in answer.
ScrollState* StateOf(HWND window, int bar, Window** out) {
    Window* w = Checked(window);
    if (out) *out = w;
    if (!w) return nullptr;
    if (bar == SB_CTL) return IsClass(w, "ScrollBar") ? &w->vscroll : nullptr;
    if (bar == SB_HORZ) return &w->hscroll;
    if (bar == SB_VERT) return &w->vscroll;
    return nullptr;
}

// The highest position at which a whole page still fits. With 0 to 100 and a page of 10 it is 100
// - 9 = 91; with a page of 0 or 1 it is max itself. A page wider than the range gives min.
int MaxPos(const ScrollState& s) {
    int span = s.page ? static_cast<int>(s.page) - 1 : 0;
    return std::max(s.min, s.max - span);
}

// The position travels in the high word and is cut to 16 bits. The control's handle in lParam lets
// the parent tell the control from its own bars.
void Report(Window* w, UINT code, int pos) {
    if (!w->parent) return;
    UINT message = (w->style & SBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
    Send(w->parent->handle, message, MAKEWPARAM(code, static_cast<WORD>(pos)), reinterpret_cast<LPARAM>(w->handle));
}

}  // namespace

LRESULT CALLBACK ScrollBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The reference keeps the window object alive to the end of the call. Reports run the parent's
    // code, which may destroy the control, and w and s must stay valid even then.
    WindowRef ref = FindRef(window);
    if (!ref) return 0;
    Window* w = ref.get();
    ScrollState& s = w->vscroll;
    switch (message) {
    case WM_CREATE:
        s = ScrollState{};
        s.max = 100;
        s.min = 0;
        return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case SBM_SETPOS: return SetScrollPos(window, SB_CTL, static_cast<int>(wParam), lParam != 0);
    case SBM_GETPOS: return s.pos;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
        // Read before the range changes, because SetScrollRange may move the position to fit the
        // new range.
        int old = s.pos;
        SetScrollRange(window, SB_CTL, static_cast<int>(wParam), static_cast<int>(lParam), message == SBM_SETRANGEREDRAW);
        return old;
    }
    case SBM_GETRANGE:
        if (wParam) *reinterpret_cast<LPINT>(wParam) = s.min;
        if (lParam) *reinterpret_cast<LPINT>(lParam) = s.max;
        return 0;
    case SBM_SETSCROLLINFO: return SetScrollInfo(window, SB_CTL, reinterpret_cast<LPCSCROLLINFO>(lParam), wParam != 0);
    case SBM_GETSCROLLINFO: return GetScrollInfo(window, SB_CTL, reinterpret_cast<LPSCROLLINFO>(lParam));
    case SBM_ENABLE_ARROWS: return TRUE;
    case WM_KEYDOWN: {
        UINT code;
        switch (wParam) {
        case VK_UP:
        case VK_LEFT: code = SB_LINEUP; break;
        case VK_DOWN:
        case VK_RIGHT: code = SB_LINEDOWN; break;
        case VK_PRIOR: code = SB_PAGEUP; break;
        case VK_NEXT: code = SB_PAGEDOWN; break;
        case VK_HOME: code = SB_TOP; break;
        case VK_END: code = SB_BOTTOM; break;
        default: return DefWindowProcA(window, message, wParam, lParam);  // F1 asks for help
        }
        Report(w, code, 0);
        // The parent may have destroyed the control while handling the first report; the closing
        // SB_ENDSCROLL goes out only if it is still live.
        if (Find(window)) Report(w, SB_ENDSCROLL, 0);
        return 0;
    }
    case WM_LBUTTONDOWN: {
        // An arrow scrolls a line, the track a page towards the click.
        bool vertical = (w->style & SBS_VERT) != 0;
        // The first coordinate and size run along the bar and the last size across it, so the two
        // dimensions swap with SBS_VERT.
        UINT code = ScrollCodeAt(s, vertical ? GET_Y_LPARAM(lParam) : GET_X_LPARAM(lParam), vertical ? ClientHeight(w) : ClientWidth(w),
                                 vertical ? ClientWidth(w) : ClientHeight(w));
        // SB_ENDSCROLL is the answer for a press that asks for nothing, such as one on the thumb,
        // so the parent hears nothing.
        if (code == SB_ENDSCROLL) return 0;
        Report(w, code, 0);
        if (Find(window)) Report(w, SB_ENDSCROLL, 0);
        return 0;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        AskColours(w, WM_CTLCOLORSCROLLBAR, dc);
        // AskColours consults the parent, which may destroy the window, so both drawing and
        // EndPaint check the handle again.
        if (Find(window)) DrawScrollBar(w, dc, w->vscroll);
        if (Find(window)) EndPaint(window, &ps);
        return 0;
    }
    case WM_ERASEBKGND: return 1;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

// With 100 lines, 10 shown and top at 5, SB_PAGEDOWN gives 15, and SB_BOTTOM gives 100, which the
// last line cuts to 90.
int ScrollTarget(WPARAM request, int top, int page, int count) {
    int to = top;
    switch (LOWORD(request)) {
    case SB_LINEUP: --to; break;
    case SB_LINEDOWN: ++to; break;
    case SB_PAGEUP: to -= page; break;
    case SB_PAGEDOWN: to += page; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: to = HIWORD(request); break;
    case SB_TOP: to = 0; break;
    case SB_BOTTOM: to = count; break;
    default: break;
    }
    // The lower bound is applied last: when everything fits, count - page is negative and the
    // result must still be 0.
    return std::max(0, std::min(to, count - page));
}

}  // namespace user32
}  // namespace winport

using namespace winport::user32;

// The order of the steps matters: the page is limited by the new range, and the position by both.
// Returns the position after clamping, which may differ from the one asked for.
WINPORT_API int SetScrollInfo(HWND window, int bar, LPCSCROLLINFO info, BOOL redraw) {
    Window* w;
    ScrollState* s = StateOf(window, bar, &w);
    if (!s || !info) return 0;
    if (info->fMask & SIF_RANGE) {
        s->min = info->nMin;
        // A maximum below the minimum leaves a range of a single position, so max is not less than
        // min.
        s->max = std::max(info->nMin, info->nMax);
    }
    // The page can't exceed the number of positions: for 0 to 100 a page of 200 becomes 101.
    if (info->fMask & SIF_PAGE) s->page = std::min<UINT>(info->nPage, static_cast<UINT>(s->max - s->min + 1));
    if (info->fMask & SIF_POS) s->pos = info->nPos;
    // Runs whatever the mask holds, so a narrower range or a larger page also pulls the position
    // in. With 0 to 100 and a page of 10, position 120 becomes 91.
    s->pos = std::max(s->min, std::min(s->pos, MaxPos(*s)));
    // A control draws its bar in the client area, while a window's own bars belong to its frame,
    // so each needs a different repaint.
    if (redraw && bar == SB_CTL) Invalidate(w, nullptr, true, false);
    else if (redraw) RedrawFrame(w);
    return s->pos;
}

WINPORT_API BOOL GetScrollInfo(HWND window, int bar, LPSCROLLINFO info) {
    ScrollState* s = StateOf(window, bar, nullptr);
    if (!s || !info) return FALSE;
    // Only the fields named in fMask are written; the others keep what the caller had in them.
    if (info->fMask & SIF_RANGE) {
        info->nMin = s->min;
        info->nMax = s->max;
    }
    if (info->fMask & SIF_PAGE) info->nPage = s->page;
    if (info->fMask & SIF_POS) info->nPos = s->pos;
    if (info->fMask & SIF_TRACKPOS) info->nTrackPos = s->trackPos;
    return TRUE;
}

WINPORT_API int SetScrollPos(HWND window, int bar, int pos, BOOL redraw) {
    ScrollState* s = StateOf(window, bar, nullptr);
    if (!s) return 0;
    int old = s->pos;
    // Only SIF_POS is set, so the zeros given for range and page are ignored and the stored values
    // stay.
    SCROLLINFO info{sizeof info, SIF_POS, 0, 0, 0, pos, 0};
    SetScrollInfo(window, bar, &info, redraw);
    return old;
}

WINPORT_API int GetScrollPos(HWND window, int bar) {
    ScrollState* s = StateOf(window, bar, nullptr);
    return s ? s->pos : 0;
}

WINPORT_API BOOL SetScrollRange(HWND window, int bar, int minPos, int maxPos, BOOL redraw) {
    ScrollState* s = StateOf(window, bar, nullptr);
    if (!s) return FALSE;
    SCROLLINFO info{sizeof info, SIF_RANGE, minPos, maxPos, 0, 0, 0};
    SetScrollInfo(window, bar, &info, redraw);
    return TRUE;
}

WINPORT_API BOOL GetScrollRange(HWND window, int bar, LPINT minPos, LPINT maxPos) {
    ScrollState* s = StateOf(window, bar, nullptr);
    if (!s) return FALSE;
    if (minPos) *minPos = s->min;
    if (maxPos) *maxPos = s->max;
    return TRUE;
}

WINPORT_API BOOL ShowScrollBar(HWND window, int bar, BOOL show) {
    Window* w = Checked(window);
    if (!w) return FALSE;
    if (bar == SB_CTL) {
        ShowWindow(window, show ? SW_SHOW : SW_HIDE);
        return TRUE;
    }
    // A bar value other than SB_HORZ or SB_VERT, such as SB_BOTH, changes both bars.
    DWORD bits = bar == SB_HORZ ? WS_HSCROLL : bar == SB_VERT ? WS_VSCROLL : (WS_HSCROLL | WS_VSCROLL);
    DWORD style = show ? (w->style | bits) : (w->style & ~bits);
    if (style != w->style) {
        w->style = style;
        // Showing or hiding a bar changes the room left for the client area; SWP_FRAMECHANGED has
        // it computed anew. Calls that change no style bit skip this.
        SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    return TRUE;
}

WINPORT_API BOOL EnableScrollBar(HWND window, UINT, UINT) { return Checked(window) ? TRUE : FALSE; }
