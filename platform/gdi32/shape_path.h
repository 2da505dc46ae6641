// Outlines of the curved shapes in surface pixels, shared by lines and shapes.
#pragma once

#include "gdi32/gdi32_internal.h"

namespace winport {
namespace gdi32 {

typedef std::vector<std::pair<double, double>> Points;

// Logical points to surface pixels, rounded to whole pixels.
Points ToSurfacePoints(const DC& dc, const POINT* pts, int count);

// A box given in logical units as whole surface pixels, normalised (left < right ...).
struct PixelBox {
    int left, top, right, bottom;
};
PixelBox ToPixelBox(const DC& dc, int l, int t, int r, int b);

struct ArcPoints {
    Points points;       // along the arc, in pixel-centre space (for outlines)
    Points fillPoints;   // the same arc in pixel-corner space (for fills)
    std::pair<double, double> centre, fillCentre;
};
// The arc of the ellipse in the box from the radial through the start point to the radial
// through the end point, in the DC's arc direction (the whole ellipse when full).
ArcPoints MakeArc(const DC& dc, int l, int t, int r, int b, int xs, int ys, int xe, int ye, bool partial);

}  // namespace gdi32
}  // namespace winport
