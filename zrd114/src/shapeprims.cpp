// The drawing operations of the shape pictures in picture units: lines, outlines, circles and arcs
// mapped onto the picture rectangle, arrowheads, dimension lines with their labels, and centre
// marks.
#include "shapepic.h"

#include "PLib/gwgdi.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace zrd114 {

// Turns picture units into device context coordinates and builds lines, outlines, arrowheads and
// dimensions on that one mapping. The scale and offset come from the shared state, so a new
// rectangle moves and resizes all of them together. Shapes use whatever pen is selected, while
// dimensions and centre marks select the thin pen and leave it selected, so a caller must choose
// its pen again afterwards.
int zrdshapepic_X(int x) {
    const zrdshapepicstate& s = ShapePic();
    // Rounding down treats negative positions like positive ones, and 0.1 absorbs small errors in
    // the product. At scale 1, x = -30 gives floor(-29.9) = -30, where plain truncation would give
    // -29.
    return static_cast<int>(std::floor(x * s.xscale + 0.1)) + s.left;
}

int zrdshapepic_Y(int y) {
    const zrdshapepicstate& s = ShapePic();
    // Counts from drawtop, not top, so y = 0 lies below the title strip.
    return static_cast<int>(std::floor(y * s.yscale + 0.1)) + s.drawtop;
}

void zrdshapepic_moveto(HDC dc, int x, int y) { MoveToEx(dc, zrdshapepic_X(x), zrdshapepic_Y(y), nullptr); }
void zrdshapepic_lineto(HDC dc, int x, int y) { LineTo(dc, zrdshapepic_X(x), zrdshapepic_Y(y)); }

void zrdshapepic_line(HDC dc, int x1, int y1, int x2, int y2) {
    zrdshapepic_moveto(dc, x1, y1);
    zrdshapepic_lineto(dc, x2, y2);
}

// Drawn as four lines, so unlike GDI's Rectangle it leaves what is already inside visible.
void zrdshapepic_rect(HDC dc, int x1, int y1, int x2, int y2) {
    zrdshapepic_moveto(dc, x1, y1);
    zrdshapepic_lineto(dc, x2, y1);
    zrdshapepic_lineto(dc, x2, y2);
    zrdshapepic_lineto(dc, x1, y2);
    zrdshapepic_lineto(dc, x1, y1);
}

void ShapePoly(HDC dc, const POINT* points, int n, bool closed) {
    if (n < 1) return;
    zrdshapepic_moveto(dc, points[0].x, points[0].y);
    for (int i = 1; i < n; ++i) zrdshapepic_lineto(dc, points[i].x, points[i].y);
    if (closed) zrdshapepic_lineto(dc, points[0].x, points[0].y);
}

void zrdshapepic_circle(HDC dc, int x, int y, int r) {
    const int cx = zrdshapepic_X(x), cy = zrdshapepic_Y(y);
    // Subtracting the mapped 0 removes the picture's offset and leaves a pure length. Unequal
    // scales give an ellipse.
    const int rx = zrdshapepic_X(r) - zrdshapepic_X(0), ry = zrdshapepic_Y(r) - zrdshapepic_Y(0);
    Ellipse(dc, cx - rx, cy - ry, cx + rx, cy + ry);
}

void zrdshapepic_arc(HDC dc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye) {
    Arc(dc, zrdshapepic_X(left), zrdshapepic_Y(top), zrdshapepic_X(right), zrdshapepic_Y(bottom), zrdshapepic_X(xs),
        zrdshapepic_Y(ys), zrdshapepic_X(xe), zrdshapepic_Y(ye));
}

void zrdshapepic_arrow(HDC dc, int x, int y, int direction) {
    int dx1, dy1, dx2, dy2;  // the two strokes' far ends, relative to the tip
    switch (direction) {
    case 3: dx1 = -12, dy1 = 6, dx2 = -12, dy2 = -6; break;
    case 6: dx1 = -6, dy1 = -12, dx2 = 6, dy2 = -12; break;
    case 9: dx1 = 12, dy1 = 6, dx2 = 12, dy2 = -6; break;
    case 12: dx1 = -6, dy1 = 12, dx2 = 6, dy2 = 12; break;
    // Another direction draws nothing, and the offsets are never used unset.
    default: return;
    }
    zrdshapepic_moveto(dc, x + dx1, y + dy1);
    zrdshapepic_lineto(dc, x, y);
    zrdshapepic_lineto(dc, x + dx2, y + dy2);
}

void zrdshapepic_txt(HDC dc, int x, int y, const char* text) {
    TextOutA(dc, zrdshapepic_X(x), zrdshapepic_Y(y), text, static_cast<int>(std::strlen(text)));
}

// The arrowheads point outwards only if the first point is the left or upper one. Equal spans
// count as vertical. A line from (120, 35) to (300, 35) has its text centred at x = 210, and one
// from (-30, 60) to (-30, 300) has it at (-25, 198).
void zrdshapepic_dim(HDC dc, int x1, int y1, int x2, int y2, const char* text) {
    gwselectobject(dc, ShapePic().thin);
    zrdshapepic_line(dc, x1, y1, x2, y2);
    if (std::abs(x1 - x2) > std::abs(y1 - y2)) {
        zrdshapepic_arrow(dc, x1, y1, 9);
        zrdshapepic_arrow(dc, x2, y2, 3);
        SetTextAlign(dc, TA_CENTER | TA_BOTTOM);
        zrdshapepic_txt(dc, (x1 + x2) / 2, y1, text);
    } else {
        zrdshapepic_arrow(dc, x1, y1, 12);
        zrdshapepic_arrow(dc, x2, y2, 6);
        SetTextAlign(dc, TA_LEFT | TA_BOTTOM);
        zrdshapepic_txt(dc, x1 + 5, (y1 + y2) / 2 + 18, text);
    }
}

// The buffer must hold at least 16 characters. A stored 0 prints as "0", so it differs from a
// missing value.
char* zrdshapepic_valuelabel(char* buffer, int k) {
    const zrdshapepicstate& s = ShapePic();
    if (k >= 0 && k < s.nvalues)
        std::snprintf(buffer, 16, "%hd", s.values[k]);
    else
        std::strcpy(buffer, "##");
    return buffer;
}

void zrdshapepic_dimv(HDC dc, int x1, int y1, int x2, int y2, int k) {
    char label[16];
    zrdshapepic_dim(dc, x1, y1, x2, y2, zrdshapepic_valuelabel(label, k));
}

void zrdshapepic_dimnum(HDC dc, int x1, int y1, int x2, int y2, int n) {
    char label[16];
    std::snprintf(label, sizeof label, "%d", n);
    zrdshapepic_dim(dc, x1, y1, x2, y2, label);
}

void zrdshapepic_centremark(HDC dc, int x, int y) {
    const zrdshapepicstate& s = ShapePic();
    gwselectobject(dc, s.thin);
    const int r = (s.right - s.left) / 50, a = (s.right - s.left) / 80;
    // The circle comes first because Ellipse fills its inside with the current brush and would
    // cover the cross. At a width of 500, r is 10 and a is 6, so the cross ends inside the circle.
    zrdshapepic_circle(dc, x, y, r);
    zrdshapepic_line(dc, x - a, y - a, x + a, y + a);
    zrdshapepic_line(dc, x - a, y + a, x + a, y - a);
}

int ShapeValue(int k) {
    const zrdshapepicstate& s = ShapePic();
    // A missing value and a stored 0 look the same here; ShapeHas tells them apart.
    return k >= 0 && k < s.nvalues ? s.values[k] : 0;
}

}  // namespace zrd114
