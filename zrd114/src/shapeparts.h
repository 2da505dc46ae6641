// The recurring parts of the shape drawings, built from the drawing operations: pen choice,
// extension lines, dimensions with their extension lines, small dimensions of narrow measures,
// spigots, centre lines and the duct-size dimension. All in picture units.
#pragma once

#include "shapepic.h"

#include <string>

namespace zrd114 {

void Thick(HDC dc);
void Thin(HDC dc);
void Dotted(HDC dc);

// The text of a dimension: value k ("##" where the data does not hold it), a number, or a number
// worked out from values, which reads "##" when the data does not hold every value it uses.
struct DimLabel {
    std::string text;
};
DimLabel Val(int k);
DimLabel Num(int n);
DimLabel NumOf(int n, std::initializer_list<int> uses);

// An extension line square to a horizontal dimension at yDim, along the edge point (x, yEdge):
// from 8 units off the outline to 10 units past the dimension line. ExtH is its horizontal twin.
void ExtV(HDC dc, int x, int yEdge, int yDim);
void ExtH(HDC dc, int y, int xEdge, int xDim);

// A horizontal dimension from x1 to x2 at y with extension lines from the edge points (x1, y1e)
// and (x2, y2e); a vertical one from y1 to y2 at x with extension lines from (x1e, y1), (x2e, y2).
void HDim(HDC dc, const DimLabel& label, int x1, int x2, int y, int y1e, int y2e);
void VDim(HDC dc, const DimLabel& label, int y1, int y2, int x, int x1e, int x2e);
// The same without extension lines (a dimension inside a view or along existing edges).
void HDimBare(HDC dc, const DimLabel& label, int x1, int x2, int y);
void VDimBare(HDC dc, const DimLabel& label, int y1, int y2, int x);

// A small dimension of a narrow vertical measure from yTop to yBot at x: a shaft from above onto
// the upper edge, one from below onto the lower edge, extension lines from xEdge to the shafts,
// and the label at (tx, ty) with the alignment given.
void SmallDimV(HDC dc, const DimLabel& label, int x, int yTop, int yBot, int xEdge, int tx, int ty,
               UINT align = TA_LEFT | TA_BOTTOM);
// Its horizontal twin for a narrow measure from xLeft to xRight at y, extension lines from yEdge.
void SmallDimH(HDC dc, const DimLabel& label, int y, int xLeft, int xRight, int yEdge, int tx, int ty,
               UINT align = TA_LEFT | TA_BOTTOM);

// Spigot seen from the side: two thick lines of length len that leave the outline at y (upward
// for a negative len) at xc - half and xc + half; SpigotH leaves a vertical outline at x.
void SpigotV(HDC dc, int xc, int y, int half, int len);
void SpigotH(HDC dc, int x, int yc, int half, int len);

// Dotted centre lines.
void CentreLineH(HDC dc, int x1, int x2, int y);
void CentreLineV(HDC dc, int x, int y1, int y2);

// The duct-size dimension, only with a connection record: across a side spigot from y1 to y2 at
// x (extension lines from xEdge), or across a top spigot from x1 to x2 at y (from yEdge).
bool HasDuct();
DimLabel DuctLabel();
void DuctDimV(HDC dc, int y1, int y2, int x, int xEdge);
void DuctDimH(HDC dc, int x1, int x2, int y, int yEdge);

// The height of a box: the sum of values k1 and k2 when the data holds k2, else value k1.
DimLabel HeightLabel(int k1, int k2);

}  // namespace zrd114
