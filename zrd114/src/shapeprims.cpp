// The drawing operations of the shape pictures in picture units: lines, outlines, circles and arcs
// mapped onto the picture rectangle, arrowheads, dimension lines with their labels, and centre
// marks.
#include "shapepic.h"

#include "PLib/gwgdi.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace zrd114 {

int ShapeX(int x) {
    const ShapePicState& s = ShapePic();
    return static_cast<int>(std::floor(x * s.xscale + 0.1)) + s.left;
}

int ShapeY(int y) {
    const ShapePicState& s = ShapePic();
    return static_cast<int>(std::floor(y * s.yscale + 0.1)) + s.drawtop;
}

void ShapeMoveTo(HDC dc, int x, int y) { MoveToEx(dc, ShapeX(x), ShapeY(y), nullptr); }
void ShapeLineTo(HDC dc, int x, int y) { LineTo(dc, ShapeX(x), ShapeY(y)); }

void ShapeLine(HDC dc, int x1, int y1, int x2, int y2) {
    ShapeMoveTo(dc, x1, y1);
    ShapeLineTo(dc, x2, y2);
}

void ShapeRect(HDC dc, int x1, int y1, int x2, int y2) {
    ShapeMoveTo(dc, x1, y1);
    ShapeLineTo(dc, x2, y1);
    ShapeLineTo(dc, x2, y2);
    ShapeLineTo(dc, x1, y2);
    ShapeLineTo(dc, x1, y1);
}

void ShapePoly(HDC dc, const POINT* points, int n, bool closed) {
    if (n < 1) return;
    ShapeMoveTo(dc, points[0].x, points[0].y);
    for (int i = 1; i < n; ++i) ShapeLineTo(dc, points[i].x, points[i].y);
    if (closed) ShapeLineTo(dc, points[0].x, points[0].y);
}

void ShapeCircle(HDC dc, int x, int y, int r) {
    const int cx = ShapeX(x), cy = ShapeY(y);
    const int rx = ShapeX(r) - ShapeX(0), ry = ShapeY(r) - ShapeY(0);
    Ellipse(dc, cx - rx, cy - ry, cx + rx, cy + ry);
}

void ShapeArc(HDC dc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye) {
    Arc(dc, ShapeX(left), ShapeY(top), ShapeX(right), ShapeY(bottom), ShapeX(xs), ShapeY(ys), ShapeX(xe), ShapeY(ye));
}

void ShapeArrow(HDC dc, int x, int y, int direction) {
    int dx1, dy1, dx2, dy2;  // the two strokes' far ends, relative to the tip
    switch (direction) {
    case 3: dx1 = -12, dy1 = 6, dx2 = -12, dy2 = -6; break;
    case 6: dx1 = -6, dy1 = -12, dx2 = 6, dy2 = -12; break;
    case 9: dx1 = 12, dy1 = 6, dx2 = 12, dy2 = -6; break;
    case 12: dx1 = -6, dy1 = 12, dx2 = 6, dy2 = 12; break;
    default: return;
    }
    ShapeMoveTo(dc, x + dx1, y + dy1);
    ShapeLineTo(dc, x, y);
    ShapeLineTo(dc, x + dx2, y + dy2);
}

void ShapeText(HDC dc, int x, int y, const char* text) {
    TextOutA(dc, ShapeX(x), ShapeY(y), text, static_cast<int>(std::strlen(text)));
}

void ShapeDim(HDC dc, int x1, int y1, int x2, int y2, const char* text) {
    gwselectobject(dc, ShapePic().thin);
    ShapeLine(dc, x1, y1, x2, y2);
    if (std::abs(x1 - x2) > std::abs(y1 - y2)) {
        ShapeArrow(dc, x1, y1, 9);
        ShapeArrow(dc, x2, y2, 3);
        SetTextAlign(dc, TA_CENTER | TA_BOTTOM);
        ShapeText(dc, (x1 + x2) / 2, y1, text);
    } else {
        ShapeArrow(dc, x1, y1, 12);
        ShapeArrow(dc, x2, y2, 6);
        SetTextAlign(dc, TA_LEFT | TA_BOTTOM);
        ShapeText(dc, x1 + 5, (y1 + y2) / 2 + 18, text);
    }
}

char* ShapeValueLabel(char* buffer, int k) {
    const ShapePicState& s = ShapePic();
    if (k >= 0 && k < s.nvalues)
        std::snprintf(buffer, 16, "%hd", s.values[k]);
    else
        std::strcpy(buffer, "##");
    return buffer;
}

void ShapeDimV(HDC dc, int x1, int y1, int x2, int y2, int k) {
    char label[16];
    ShapeDim(dc, x1, y1, x2, y2, ShapeValueLabel(label, k));
}

void ShapeDimNum(HDC dc, int x1, int y1, int x2, int y2, int n) {
    char label[16];
    std::snprintf(label, sizeof label, "%d", n);
    ShapeDim(dc, x1, y1, x2, y2, label);
}

void ShapeCentreMark(HDC dc, int x, int y) {
    const ShapePicState& s = ShapePic();
    gwselectobject(dc, s.thin);
    const int r = (s.right - s.left) / 50, a = (s.right - s.left) / 80;
    ShapeCircle(dc, x, y, r);
    ShapeLine(dc, x - a, y - a, x + a, y + a);
    ShapeLine(dc, x - a, y + a, x + a, y - a);
}

int ShapeValue(int k) {
    const ShapePicState& s = ShapePic();
    return k >= 0 && k < s.nvalues ? s.values[k] : 0;
}

}  // namespace zrd114
