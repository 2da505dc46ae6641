// The user-interface drawing helpers: FillRect, FrameRect, InvertRect, DrawFocusRect and
// DrawEdge (classic three-dimensional frames in the system colours).
#include "gdi32/gdi32_internal.h"

using namespace winport::gdi32;

namespace {

// FillRect also takes a system colour index plus one in place of a brush.
HBRUSH BrushFor(HBRUSH brush) {
    // Small values from 1 to 31 are read as a system colour index plus one, so the value 6 becomes
    // GetSysColorBrush(5). Zero and real handles go through unchanged, and the callers' Brush
    // lookup decides whether they are usable.
    uintptr_t v = reinterpret_cast<uintptr_t>(brush);
    if (v >= 1 && v <= 31) return GetSysColorBrush((int)v - 1);
    return brush;
}

void FillBox(HDC hdc, int l, int t, int r, int b, HBRUSH brush) {
    // Right and bottom are exclusive. Empty or reversed boxes stop here, because PatBlt takes
    // signed sizes and would otherwise draw a reversed box mirrored.
    if (r <= l || b <= t) return;
    HGDIOBJ old = SelectObject(hdc, brush);
    PatBlt(hdc, l, t, r - l, b - t, PATCOPY);
    // Putting the old brush back keeps the caller's selection, and lets DrawEdge delete its
    // temporary brush straight after.
    SelectObject(hdc, old);
}

void Line(HDC hdc, int x0, int y0, int x1, int y1, COLORREF color) {
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HGDIOBJ old = SelectObject(hdc, pen);
    POINT keep;
    // LineTo moves the current position, which belongs to the caller, so it is kept here and
    // restored below. LineTo also leaves out its end point, so x1 and y1 can be exclusive edges
    // such as r.right.
    MoveToEx(hdc, x0, y0, &keep);
    LineTo(hdc, x1, y1);
    MoveToEx(hdc, keep.x, keep.y, nullptr);
    SelectObject(hdc, old);
    DeleteObject(pen);
}

}  // namespace

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    HBRUSH b = BrushFor(brush);  // before our lock: the system brushes are the windowing module's
    if (!rect || !GetDC(hdc)) return 0;
    if (!LookupAs<Brush>(b, Kind::Brush)) return 0;
    FillBox(hdc, rect->left, rect->top, rect->right, rect->bottom, b);
    return 1;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    HBRUSH b = BrushFor(brush);
    if (!rect || !GetDC(hdc)) return 0;
    if (!LookupAs<Brush>(b, Kind::Brush)) return 0;
    const RECT& r = *rect;
    // Four strips one pixel thick, inside the rectangle: for 0,0,10,5 they are row 0, row 4,
    // column 0 and column 9. Corners are painted twice, which PATCOPY allows. An empty rectangle
    // draws nothing but still returns 1.
    if (r.right > r.left && r.bottom > r.top) {
        FillBox(hdc, r.left, r.top, r.right, r.top + 1, b);
        FillBox(hdc, r.left, r.bottom - 1, r.right, r.bottom, b);
        FillBox(hdc, r.left, r.top, r.left + 1, r.bottom, b);
        FillBox(hdc, r.right - 1, r.top, r.right, r.bottom, b);
    }
    return 1;
}

BOOL InvertRect(HDC hdc, const RECT* rect) {
    if (!rect || !GetDC(hdc)) return FALSE;
    return PatBlt(hdc, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, DSTINVERT);
}

BOOL DrawFocusRect(HDC hdc, const RECT* rect) {
    auto dc = GetDC(hdc);
    if (!rect || !dc) return FALSE;
    // A dotted frame, every other pixel inverted: drawing it twice removes it.
    const RECT& r = *rect;
    for (int x = r.left; x < r.right; x += 2) {
        PatBlt(hdc, x, r.top, 1, 1, DSTINVERT);
        // The bottom row starts one pixel further right when its distance from the top row is odd,
        // which continues the checkerboard: with a height of 4, the distance is 3 and the shift is
        // 1.
        if (r.bottom - 1 > r.top) PatBlt(hdc, x + ((r.bottom - 1 - r.top) & 1), r.bottom - 1, 1, 1, DSTINVERT);
    }
    // The left column starts two rows down because the top row has already inverted the corner,
    // and a second inversion would erase it.
    for (int y = r.top + 2; y < r.bottom - 1; y += 2) {
        PatBlt(hdc, r.left, y, 1, 1, DSTINVERT);
        if (r.right - 1 > r.left) PatBlt(hdc, r.right - 1, y + ((r.right - 1 - r.left) & 1), 1, 1, DSTINVERT);
    }
    return TRUE;
}

BOOL DrawEdge(HDC hdc, LPRECT rect, UINT edge, UINT flags) {
    if (!rect) return FALSE;
    RECT r = *rect;
    const COLORREF light = GetSysColor(COLOR_3DLIGHT), hilight = GetSysColor(COLOR_3DHILIGHT),
                   shadow = GetSysColor(COLOR_3DSHADOW), dark = GetSysColor(COLOR_3DDKSHADOW),
                   face = GetSysColor(COLOR_3DFACE);
    if (!GetDC(hdc)) return FALSE;
    // Outer then inner ring: colours of top-left and bottom-right.
    for (int ring = 0; ring < 2; ++ring) {
        // The shift gives both rings the same bits: 1 for raised, 2 for sunken. EDGE_ETCHED is 6,
        // so the outer ring gets 2 (sunken) and the inner ring 1 (raised).
        UINT bits = ring == 0 ? (edge & BDR_OUTER) : (edge & BDR_INNER) >> 2;
        if (!bits) continue;
        bool raised = bits & 1;
        COLORREF tl, br;
        if (flags & BF_MONO) {
            tl = br = dark;
        } else if (flags & BF_FLAT) {
            tl = br = ring == 0 ? shadow : face;
        } else if (ring == 0) {
            // BF_SOFT swaps the light and hilight colours between the two rings, and only on the
            // top-left sides of raised edges.
            tl = raised ? ((flags & BF_SOFT) ? hilight : light) : shadow;
            br = raised ? dark : hilight;
        } else {
            tl = raised ? ((flags & BF_SOFT) ? light : hilight) : dark;
            br = raised ? shadow : light;
        }
        if (flags & BF_TOP) Line(hdc, r.left, r.top, r.right, r.top, tl);
        if (flags & BF_LEFT) Line(hdc, r.left, r.top, r.left, r.bottom, tl);
        // Bottom and right come after top and left, so the top-right and bottom-left corners end
        // up in the bottom-right colour.
        if (flags & BF_BOTTOM) Line(hdc, r.left, r.bottom - 1, r.right, r.bottom - 1, br);
        if (flags & BF_RIGHT) Line(hdc, r.right - 1, r.top, r.right - 1, r.bottom, br);
        // Only sides that were drawn move inwards, so the inner ring still reaches the rectangle's
        // edge where a side was left out. With all four sides and both rings, 0,0,20,10 becomes
        // 2,2,18,8, which BF_MIDDLE fills and BF_ADJUST hands back.
        if (flags & BF_LEFT) r.left++;
        if (flags & BF_TOP) r.top++;
        if (flags & BF_RIGHT) r.right--;
        if (flags & BF_BOTTOM) r.bottom--;
    }
    if (flags & BF_MIDDLE) {
        HBRUSH b = CreateSolidBrush(face);
        FillBox(hdc, r.left, r.top, r.right, r.bottom, b);
        DeleteObject(b);
    }
    if (flags & BF_ADJUST) *rect = r;
    return TRUE;
}
