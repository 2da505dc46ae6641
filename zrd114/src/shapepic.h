// What the shape picture shares inside the library: its one state record, the drawing operations
// in picture units (500 units across, y downwards from the top of the drawing area) that every
// shape drawing is made of, and the shape drawings themselves.
#pragma once

#include "zrd114.h"

namespace zrd114 {

// Shape data values kept: the shape code and 29 measures.
constexpr int kShapeValues = 30;

struct zrdshapepicstate {
    HPEN thick, dotted, dashdot, thin;
    HFONT label, title;
    int16_t nvalues;                 // shape-data values read, shape code included
    int16_t values[kShapeValues];    // value 0 the shape code, the others measures in mm
    char classid[8];                 // class of the product record
    char caption[80];
    char fixedtitle[80];             // shown instead of the product code when not empty
    int32_t listbox;                 // control id of the sizes list box, 0 for none
    const BYTE* record;              // the caller's product record
    zrfamilytype family;
    vdfilehandle db;
    int32_t left, top, right, bottom, drawtop;
    double xscale, yscale;
    int16_t nconn;                   // connection records read, 0 without one
    zrconntype conn;                 // b (and h) the duct size
};

// The library's one shape picture.
zrdshapepicstate& ShapePic();

// ---- drawing operations (picture units) ----------------------------------------------------
int zrdshapepic_X(int x);
int zrdshapepic_Y(int y);
void zrdshapepic_moveto(HDC dc, int x, int y);
void zrdshapepic_lineto(HDC dc, int x, int y);
void zrdshapepic_line(HDC dc, int x1, int y1, int x2, int y2);
// The closed outline of the rectangle with the selected pen.
void zrdshapepic_rect(HDC dc, int x1, int y1, int x2, int y2);
// The open polyline through n points, closed back to the first when closed is set.
void ShapePoly(HDC dc, const POINT* points, int n, bool closed = false);
void zrdshapepic_circle(HDC dc, int x, int y, int r);
// The counter-clockwise arc of the ellipse in the rectangle from the ray through (xs, ys) to the
// ray through (xe, ye).
void zrdshapepic_arc(HDC dc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye);
// An open arrowhead with its tip at (x, y) pointing to the clock hour 3, 6, 9 or 12.
void zrdshapepic_arrow(HDC dc, int x, int y, int direction);
void zrdshapepic_txt(HDC dc, int x, int y, const char* text);
// A dimension line with arrowheads at both ends and its text above (or beside) its middle.
void zrdshapepic_dim(HDC dc, int x1, int y1, int x2, int y2, const char* text);
// "%hd" of value k when the data holds it, else "##".
char* zrdshapepic_valuelabel(char* buffer, int k);
// A dimension labelled with value k.
void zrdshapepic_dimv(HDC dc, int x1, int y1, int x2, int y2, int k);
// A dimension labelled with the number n ("%d").
void zrdshapepic_dimnum(HDC dc, int x1, int y1, int x2, int y2, int n);
void zrdshapepic_centremark(HDC dc, int x, int y);
// Value k, 0 where the data does not hold it.
int ShapeValue(int k);
// True when the data holds value k.
inline bool ShapeHas(int k) { return k < ShapePic().nvalues; }

// ---- the drawings (one per shape code or group of codes) -----------------------------------
void DrawRoundDiffuser(HDC dc);         // 101, 111
void DrawPlenumDiffuser(HDC dc);        // 102, 110, 115
void DrawSquareDiffuser(HDC dc);        // 103
void DrawExtendedBox(HDC dc);           // 104
void DrawWallUnit(HDC dc);              // 105
void DrawSteppedBox(HDC dc);            // 106
void DrawGrilleBox(HDC dc);             // 107
void DrawGrille(HDC dc);                // 109
void DrawDisc(HDC dc);                  // 112, 113
void DrawSpigotGrille(HDC dc);          // 114
void DrawOffsetPlenum(HDC dc);          // 116, 117, 118
void DrawNeckBox(HDC dc);               // 119
void DrawTopBox(HDC dc);                // 120 to 123, 125, 128
void DrawCornerBox(HDC dc);             // 124, 127
void DrawFrontBox(HDC dc);              // 126
void DrawCornerPlinth(HDC dc);          // 129
void DrawStrips(HDC dc);                // 130
void DrawBend(HDC dc);                  // 132
void DrawLShape(HDC dc);                // 133
void DrawSquare(HDC dc);                // 140, 150
void DrawTwoViews(int code, HDC dc);    // 141, 151
void DrawLongBox(HDC dc);               // 160
void DrawFootSection(HDC dc);           // 163
void DrawChamferSection(HDC dc);        // 164
void DrawRoundedSection(HDC dc);        // 165
void DrawTopConnectionBox(HDC dc);      // 170
void DrawDuctPart(HDC dc);              // 131, 180 to 183
void DrawSlotDisc(HDC dc);              // 191
void DrawFaceBox(HDC dc);               // 192

}  // namespace zrd114
