// The progress bar: a position within a range shown as a row of blocks (or one smooth bar)
// in a sunken frame; PBM_STEPIT starts again from the low end once it passes the high end.
#include "comctl32/comctl32_internal.h"

namespace winport {
namespace comctl32 {
namespace {

// The range messages and Move keep low <= high and low <= pos <= high, which Clamp and Paint rely
// on. CLR_DEFAULT in a colour means the system colour is looked up at each paint.
struct ProgressData : user32::ControlData {
    int low = 0, high = 100, pos = 0, step = 10;
    COLORREF bar = CLR_DEFAULT, background = CLR_DEFAULT;
};

int Clamp(const ProgressData* d, int v) { return std::max(d->low, std::min(d->high, v)); }

void Paint(HWND window, ProgressData* d) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    RECT r;
    GetClientRect(window, &r);
    HBRUSH back = d->background == CLR_DEFAULT ? GetSysColorBrush(COLOR_BTNFACE) : CreateSolidBrush(d->background);
    FillRect(dc, &r, back);
    // Only a brush created here may be deleted; one from GetSysColorBrush belongs to the system.
    if (d->background != CLR_DEFAULT) DeleteObject(back);
    DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    InflateRect(&r, -1, -1);
    bool vertical = (GetWindowLongA(window, GWL_STYLE) & PBS_VERTICAL) != 0;
    bool smooth = (GetWindowLongA(window, GWL_STYLE) & PBS_SMOOTH) != 0;
    int length = vertical ? r.bottom - r.top : r.right - r.left;
    int span = d->high - d->low;
    // The product is taken in 64 bits because length times position can exceed an int. With a
    // length of 200, a range of 0 to 100 and pos 25, 50 pixels are filled; an empty range fills
    // none.
    int filled = span > 0 ? static_cast<int>(static_cast<long long>(length) * (d->pos - d->low) / span) : 0;
    HBRUSH bar = d->bar == CLR_DEFAULT ? GetSysColorBrush(COLOR_HIGHLIGHT) : CreateSolidBrush(d->bar);
    int thickness = vertical ? r.right - r.left : r.bottom - r.top;
    // A thickness of 15 gives blocks of 10 with gaps of 2, so 50 filled pixels start blocks at 0,
    // 12, 24, 36 and 48, the last one cut to 2 pixels.
    int block = smooth ? filled : std::max(2, thickness * 2 / 3);
    for (int at = 0; at < filled; at += block + (smooth ? 0 : 2)) {
        int end = std::min(filled, at + block);
        // A vertical bar grows upwards, so its distances count from the bottom edge.
        RECT b = vertical ? RECT{r.left, r.bottom - end, r.right, r.bottom - at} : RECT{r.left + at, r.top, r.left + end, r.bottom};
        FillRect(dc, &b, bar);
        if (smooth) break;
    }
    if (d->bar != CLR_DEFAULT) DeleteObject(bar);
    EndPaint(window, &ps);
}

// Returns the position before the move, as the position messages answer with it, and repaints only
// if clamping left a real change.
LRESULT Move(HWND window, ProgressData* d, int to) {
    int old = d->pos;
    d->pos = Clamp(d, to);
    if (d->pos != old) InvalidateRect(window, nullptr, TRUE);
    return old;
}

}  // namespace

LRESULT CALLBACK ProgressProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    ProgressData* d = DataOf<ProgressData>(window);
    if (!d) return 0;
    switch (message) {
    case WM_PAINT: Paint(window, d); return 0;
    // Paint fills the whole client area itself, so erasing first would only add flicker.
    case WM_ERASEBKGND: return 1;
    case PBM_SETRANGE:
    case PBM_SETRANGE32: {
        LRESULT old = MAKELONG(d->low, d->high);
        if (message == PBM_SETRANGE) {
            d->low = LOWORD(lParam), d->high = HIWORD(lParam);
        } else {
            d->low = static_cast<int>(wParam), d->high = static_cast<int>(lParam);
        }
        // Clamp needs the ends in order. The position is then pulled into the new range: 80
        // becomes 50 when the range shrinks to 0 to 50.
        if (d->high < d->low) std::swap(d->low, d->high);
        d->pos = Clamp(d, d->pos);
        InvalidateRect(window, nullptr, TRUE);
        return old;
    }
    case PBM_GETRANGE: {
        auto* range = reinterpret_cast<PBRANGE*>(lParam);
        if (range) range->iLow = d->low, range->iHigh = d->high;
        return wParam ? d->low : d->high;
    }
    case PBM_SETPOS: return Move(window, d, static_cast<int>(wParam));
    case PBM_DELTAPOS: return Move(window, d, d->pos + static_cast<int>(wParam));
    case PBM_GETPOS: return d->pos;
    case PBM_SETSTEP: {
        int old = d->step;
        d->step = static_cast<int>(wParam);
        return old;
    }
    case PBM_STEPIT: {
        int next = d->pos + d->step;
        // The overshoot carries over to the other end: in 0 to 100, 95 plus 10 gives 105 and wraps
        // to 5, while exactly 100 stays. A negative step wraps the other way, 5 minus 10 giving
        // 95. If a step is longer than the range, Move still clamps the result.
        if (next > d->high) next = d->low + (next - d->high);
        if (next < d->low) next = d->high - (d->low - next);
        return Move(window, d, next);
    }
    case PBM_SETBARCOLOR:
    case PBM_SETBKCOLOR: {
        COLORREF& c = message == PBM_SETBARCOLOR ? d->bar : d->background;
        COLORREF old = c;
        c = static_cast<COLORREF>(lParam);
        InvalidateRect(window, nullptr, TRUE);
        return old;
    }
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace comctl32
}  // namespace winport
