// One-call GDI helpers of the gw library: selecting and deleting objects, fonts, lines,
// rectangles, circles, formatted text, the system font's size and the sunken frame of picture
// areas. They use the platform layer only, so a library that carries its own build of the
// diagram plotter compiles this file too (see gwdrawhost.h).
#pragma once

#include <windows.h>

#include "gwdrawhost.h"

// Selects obj into dc and returns the object it replaced; a null object is not selected and gives
// null.
GW_DRAW_API HGDIOBJ gwselectobject(HDC dc, HGDIOBJ obj);
// Deletes obj; null is ignored and gives 0.
GW_DRAW_API int gwdeleteobject(HGDIOBJ obj);

// A font of character height `height` (made with -height), the weight, italic and underline flags,
// the default character set and the face (cut to 31 characters; null: the default face). Null on
// failure; the font is the caller's to delete.
GW_DRAW_API HFONT gwfont(short height, int weight, char italic, char underline, const char* face);
// The same font, also selected into dc (the replaced font is not returned).
GW_DRAW_API HFONT gwfontMF(HDC dc, short height, int weight, char italic, char underline, const char* face);

// A line from (x1, y1) to (x2, y2) with the selected pen (the end point itself is not drawn).
GW_DRAW_API void gwline(HDC dc, int x1, int y1, int x2, int y2);
// The rectangle's outline: four lines from (x1, y1) around and back to (x1, y1).
GW_DRAW_API void gwrect(HDC dc, int x1, int y1, int x2, int y2);
// The ellipse in the square (x - r, y - r)-(x + r, y + r) with the selected pen and brush.
GW_DRAW_API void gwcircle(HDC dc, int x, int y, int r);
// Formats printf-style (at most 255 characters) and writes the text at (x, y) when it is not
// empty. Returns TextOutA's answer, or the formatted length when that is 0 or negative.
GW_DRAW_API int gwtxt(HDC dc, int x, int y, const char* format, ...) __attribute__((format(printf, 4, 5)));

// The dialog base units: average character width and height of the system font, stored where
// the pointers are given. Returns the height.
GW_DRAW_API int gwgetsystemfontsize(int* width, int* height);

// A sunken frame two pixels wide just inside r, in four fixed colours (outer top and left
// 0x99A8AC, inner top and left 0x646F71, inner bottom and right 0xD8E9EC, outer bottom and right
// white). The device context keeps its pen. Returns 3.
GW_DRAW_API int DrawDiagramFrame(HDC dc, RECT r);
