// The recurring parts of the shape drawings: dimensions with their extension lines, small
// dimensions, spigots, centre lines and the duct-size dimension.
#include "shapeparts.h"

#include "PLib/gwgdi.h"

#include <cstdio>

namespace zrd114 {

// The pen stays selected in dc after the call, so it also applies to whatever is drawn next until
// another is chosen.
void Thick(HDC dc) { gwselectobject(dc, ShapePic().thick); }
void Thin(HDC dc) { gwselectobject(dc, ShapePic().thin); }
void Dotted(HDC dc) { gwselectobject(dc, ShapePic().dotted); }

DimLabel Val(int k) {
    char text[16];
    return {zrdshapepic_valuelabel(text, k)};
}

DimLabel Num(int n) { return {std::to_string(n)}; }

// Shows "##" in place of the number as soon as one of the shape values it is calculated from is
// absent.
DimLabel NumOf(int n, std::initializer_list<int> uses) {
    for (int k : uses)
        if (!ShapeHas(k)) return {"##"};
    return Num(n);
}

// Leaves a gap of 8 at the edge and runs 10 past the dimension line, on whichever side that lies:
// an edge at 100 and a dimension at 40 give a line from 92 to 30.
void ExtV(HDC dc, int x, int yEdge, int yDim) {
    const int dir = yDim < yEdge ? -1 : 1;
    zrdshapepic_line(dc, x, yEdge + 8 * dir, x, yDim + 10 * dir);
}

void ExtH(HDC dc, int y, int xEdge, int xDim) {
    const int dir = xDim < xEdge ? -1 : 1;
    zrdshapepic_line(dc, xEdge + 8 * dir, y, xDim + 10 * dir, y);
}

// Draws with the pen that is selected at the time; HDim selects the thin one first.
void HDimBare(HDC dc, const DimLabel& label, int x1, int x2, int y) {
    zrdshapepic_dim(dc, x1, y, x2, y, label.text.c_str());
}
void VDimBare(HDC dc, const DimLabel& label, int y1, int y2, int x) {
    zrdshapepic_dim(dc, x, y1, x, y2, label.text.c_str());
}

// Each end has its own edge, because the two measured points may lie at different heights of the
// shape.
void HDim(HDC dc, const DimLabel& label, int x1, int x2, int y, int y1e, int y2e) {
    Thin(dc);
    ExtV(dc, x1, y1e, y);
    ExtV(dc, x2, y2e, y);
    HDimBare(dc, label, x1, x2, y);
}

void VDim(HDC dc, const DimLabel& label, int y1, int y2, int x, int x1e, int x2e) {
    Thin(dc);
    ExtH(dc, y1, x1e, x);
    ExtH(dc, y2, x2e, x);
    VDimBare(dc, label, y1, y2, x);
}

// For distances too short to hold arrows and text: the arrows come from outside on tails of 50
// above and 60 below, and the label stands where the caller puts it. The text alignment stays set
// in dc afterwards.
void SmallDimV(HDC dc, const DimLabel& label, int x, int yTop, int yBot, int xEdge, int tx, int ty, UINT align) {
    Thin(dc);
    ExtH(dc, yTop, xEdge, x);
    ExtH(dc, yBot, xEdge, x);
    zrdshapepic_line(dc, x, yTop - 50, x, yTop);
    zrdshapepic_arrow(dc, x, yTop, 6);
    zrdshapepic_line(dc, x, yBot + 60, x, yBot);
    zrdshapepic_arrow(dc, x, yBot, 12);
    SetTextAlign(dc, align);
    zrdshapepic_txt(dc, tx, ty, label.text.c_str());
}

void SmallDimH(HDC dc, const DimLabel& label, int y, int xLeft, int xRight, int yEdge, int tx, int ty, UINT align) {
    Thin(dc);
    ExtV(dc, xLeft, yEdge, y);
    ExtV(dc, xRight, yEdge, y);
    zrdshapepic_line(dc, xLeft - 50, y, xLeft, y);
    zrdshapepic_arrow(dc, xLeft, y, 3);
    zrdshapepic_line(dc, xRight + 60, y, xRight, y);
    zrdshapepic_arrow(dc, xRight, y, 9);
    SetTextAlign(dc, align);
    zrdshapepic_txt(dc, tx, ty, label.text.c_str());
}

// Draws the two side walls only and leaves the end open. A negative len points the spigot upwards.
void SpigotV(HDC dc, int xc, int y, int half, int len) {
    Thick(dc);
    zrdshapepic_line(dc, xc - half, y, xc - half, y + len);
    zrdshapepic_line(dc, xc + half, y, xc + half, y + len);
}

// Here a negative len points the spigot to the left.
void SpigotH(HDC dc, int x, int yc, int half, int len) {
    Thick(dc);
    zrdshapepic_line(dc, x, yc - half, x + len, yc - half);
    zrdshapepic_line(dc, x, yc + half, x + len, yc + half);
}

void CentreLineH(HDC dc, int x1, int x2, int y) {
    Dotted(dc);
    zrdshapepic_line(dc, x1, y, x2, y);
}

void CentreLineV(HDC dc, int x, int y1, int y2) {
    Dotted(dc);
    zrdshapepic_line(dc, x, y1, x, y2);
}

bool HasDuct() { return ShapePic().nconn != 0; }

// Reads the connection without a check, so HasDuct has to be true first, as the two functions
// below make sure.
DimLabel DuctLabel() { return Num(ShapePic().conn.b); }

// Draws nothing for a product without a connection; otherwise both extension lines start from the
// same edge.
void DuctDimV(HDC dc, int y1, int y2, int x, int xEdge) {
    if (HasDuct()) VDim(dc, DuctLabel(), y1, y2, x, xEdge, xEdge);
}

void DuctDimH(HDC dc, int x1, int x2, int y, int yEdge) {
    if (HasDuct()) HDim(dc, DuctLabel(), x1, x2, y, yEdge, yEdge);
}

// With both values present the label is their sum, 300 and 50 giving 350; without k2 it is the
// label of k1 alone.
DimLabel HeightLabel(int k1, int k2) {
    if (ShapeHas(k2)) return Num(ShapeValue(k1) + ShapeValue(k2));
    return Val(k1);
}

}  // namespace zrd114
