// Rectangle arithmetic of the windowing interface. Rectangles exclude their right and bottom
// edges; an empty rectangle has no width or no height.
#include "user32/user32_internal.h"

#include <algorithm>

// The edges are stored as given, even when they are reversed; IsRectEmpty counts such a rectangle
// as empty.
WINPORT_API BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom) {
    if (!rect) return FALSE;
    *rect = {left, top, right, bottom};
    return TRUE;
}

WINPORT_API BOOL SetRectEmpty(LPRECT rect) { return SetRect(rect, 0, 0, 0, 0); }

WINPORT_API BOOL CopyRect(LPRECT dst, const RECT* src) {
    if (!dst || !src) return FALSE;
    *dst = *src;
    return TRUE;
}

// Each side moves, so the width changes by twice dx. Negative values shrink: 0 to 10 with dx -6
// becomes 6 to 4, which is empty.
WINPORT_API BOOL InflateRect(LPRECT rect, int dx, int dy) {
    if (!rect) return FALSE;
    rect->left -= dx;
    rect->top -= dy;
    rect->right += dx;
    rect->bottom += dy;
    return TRUE;
}

WINPORT_API BOOL OffsetRect(LPRECT rect, int dx, int dy) {
    if (!rect) return FALSE;
    rect->left += dx;
    rect->right += dx;
    rect->top += dy;
    rect->bottom += dy;
    return TRUE;
}

// A null pointer counts as empty.
WINPORT_API BOOL IsRectEmpty(const RECT* rect) {
    return !rect || rect->right <= rect->left || rect->bottom <= rect->top;
}

// Compares edges, so two empty rectangles at different places are not equal.
WINPORT_API BOOL EqualRect(const RECT* a, const RECT* b) {
    if (!a || !b) return FALSE;
    return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

WINPORT_API BOOL PtInRect(const RECT* rect, POINT p) {
    return rect && p.x >= rect->left && p.x < rect->right && p.y >= rect->top && p.y < rect->bottom;
}

WINPORT_API BOOL IntersectRect(LPRECT dst, const RECT* a, const RECT* b) {
    if (!dst || !a || !b) return FALSE;
    // Built in a local first, so dst may be one of the inputs. Rectangles that only touch do not
    // meet: 0 to 10 and 10 to 20 give left 10 and right 10, which is empty.
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    if (IsRectEmpty(&r)) {
        SetRectEmpty(dst);
        return FALSE;
    }
    *dst = r;
    return TRUE;
}

WINPORT_API BOOL UnionRect(LPRECT dst, const RECT* a, const RECT* b) {
    if (!dst || !a || !b) return FALSE;
    // An empty input is left out, since its edges would otherwise stretch the result towards a
    // place that covers nothing.
    if (IsRectEmpty(a)) {
        if (IsRectEmpty(b)) {
            SetRectEmpty(dst);
            return FALSE;
        }
        *dst = *b;
        return TRUE;
    }
    if (IsRectEmpty(b)) {
        *dst = *a;
        return TRUE;
    }
    *dst = {std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
            std::max(a->bottom, b->bottom)};
    return TRUE;
}

// The part of a that b leaves, when that part is a rectangle; otherwise a itself.
WINPORT_API BOOL SubtractRect(LPRECT dst, const RECT* a, const RECT* b) {
    if (!dst || !a || !b) return FALSE;
    RECT r = *a;
    RECT cut;
    if (IntersectRect(&cut, a, b)) {
        // Only a cut across the full height or width at one side leaves a rectangle. Taking (6, 0,
        // 20, 10) from (0, 0, 10, 10) leaves (0, 0, 6, 10); a strip in the middle would leave two
        // parts, so nothing is removed.
        if (cut.top == r.top && cut.bottom == r.bottom) {
            if (cut.left == r.left) r.left = cut.right;
            else if (cut.right == r.right) r.right = cut.left;
        } else if (cut.left == r.left && cut.right == r.right) {
            if (cut.top == r.top) r.top = cut.bottom;
            else if (cut.bottom == r.bottom) r.bottom = cut.top;
        }
    }
    *dst = r;
    // When b covers a completely, left moves to the right edge, and the empty result is stored as
    // zeros.
    if (IsRectEmpty(&r)) {
        SetRectEmpty(dst);
        return FALSE;
    }
    return TRUE;
}
