// One-call GDI helpers of the gw library over the platform's GDI: object selection, fonts, lines,
// shapes, formatted text and the sunken picture frame.
#include "gwgdi.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

// Thin wrappers that skip null handles and format text before writing it. Drawing uses whatever
// pen, brush and font the caller's device context holds; only the sunken frame brings pens of its
// own. FrameLines shows the order a temporary object needs: create, select, draw, select the old
// one again, delete.
HGDIOBJ gwselectobject(HDC dc, HGDIOBJ obj) { return obj ? SelectObject(dc, obj) : nullptr; }

int gwdeleteobject(HGDIOBJ obj) { return obj ? DeleteObject(obj) : 0; }

HFONT gwfont(short height, int weight, char italic, char underline, const char* face) {
    char name[LF_FACESIZE] = "";
    if (face) {
        strncpy(name, face, LF_FACESIZE - 1);  // 31 characters and the terminator
    }
    // A negative height asks for the character height without internal leading. The BYTE casts
    // keep a negative char flag from widening to 32 set bits.
    return CreateFontA(-height, 0, 0, 0, weight, (DWORD)(BYTE)italic, (DWORD)(BYTE)underline, 0, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, name);
}

HFONT gwfontMF(HDC dc, short height, int weight, char italic, char underline, const char* face) {
    HFONT font = gwfont(height, weight, italic, underline, face);
    gwselectobject(dc, font);
    return font;
}

void gwline(HDC dc, int x1, int y1, int x2, int y2) {
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}

void gwrect(HDC dc, int x1, int y1, int x2, int y2) {
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y1);
    LineTo(dc, x2, y2);
    LineTo(dc, x1, y2);
    LineTo(dc, x1, y1);
}

void gwcircle(HDC dc, int x, int y, int r) { Ellipse(dc, x - r, y - r, x + r, y + r); }

int gwtxt(HDC dc, int x, int y, const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    int n = format ? vsnprintf(text, sizeof text, format, args) : 0;
    va_end(args);
    if (n <= 0) return n;
    // vsnprintf answers the length the whole text would have had, so 300 formatted characters give
    // n = 300 with only 255 in the buffer.
    if (n >= (int)sizeof text) n = (int)sizeof text - 1;  // the text was cut to the buffer
    return TextOutA(dc, x, y, text, n);
}

int gwgetsystemfontsize(int* width, int* height) {
    LONG units = GetDialogBaseUnits();
    if (width) *width = LOWORD(units);
    if (height) *height = HIWORD(units);
    return HIWORD(units);
}

namespace {

// A polyline of one solid one-pixel pen of colour c through n points.
void FrameLines(HDC dc, COLORREF c, const POINT* p, int n) {
    HPEN pen = CreatePen(PS_SOLID, 1, c);
    HGDIOBJ old = gwselectobject(dc, pen);
    MoveToEx(dc, p[0].x, p[0].y, nullptr);
    for (int i = 1; i < n; ++i) LineTo(dc, p[i].x, p[i].y);
    // The pen must leave the device context before it is deleted. If CreatePen failed, old is null
    // and both calls do nothing.
    gwselectobject(dc, old);
    gwdeleteobject(pen);
}

}  // namespace

int DrawDiagramFrame(HDC dc, RECT r) {
    // LineTo leaves out its end point, so the polylines aim one pixel further. With r from (0, 0)
    // to (10, 10) the outer top left covers (0, 8) to (0, 0) to (8, 0), and the outer bottom right
    // (9, 0) to (9, 9) to (0, 9).
    const POINT innerTopLeft[] = {{r.left + 1, r.bottom - 3}, {r.left + 1, r.top + 1}, {r.right - 2, r.top + 1}};
    const POINT outerTopLeft[] = {{r.left, r.bottom - 2}, {r.left, r.top}, {r.right - 1, r.top}};
    const POINT innerBottomRight[] = {{r.right - 2, r.top + 1}, {r.right - 2, r.bottom - 2}, {r.left, r.bottom - 2}};
    const POINT outerBottomRight[] = {{r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left - 1, r.bottom - 1}};
    FrameLines(dc, 0x646F71, innerTopLeft, 3);
    FrameLines(dc, 0x99A8AC, outerTopLeft, 3);
    FrameLines(dc, 0xD8E9EC, innerBottomRight, 3);
    FrameLines(dc, 0xFFFFFF, outerBottomRight, 3);
    return 3;
}
