// Lines: the current position, LineTo, Polyline, PolylineTo, PolyPolyline, Arc and ArcTo.
// One-pixel lines leave out their last point, as GDI draws them.
#include "gdi32/gdi32_internal.h"
#include "gdi32/metafile.h"
#include "gdi32/shape_path.h"

#include <cmath>

using namespace winport::gdi32;

namespace winport {
namespace gdi32 {

// A DC records while it owns either kind of recorder. The line functions here test this before
// they create an Access or stroke, since a metafile DC has no bitmap to draw on.
bool Recording(const DC& dc) { return dc.emf || dc.wmf; }

// Maps logical points through ToSurface, holds them within the far-pixel range and rounds them to
// whole pixels. With 100 logical units to 96 pixels, y upwards and both origins at zero, (50, 50)
// becomes (48, -48).
std::vector<std::pair<double, double>> ToSurfacePoints(const DC& dc, const POINT* pts, int count) {
    Affine m = dc.ToSurface();
    std::vector<std::pair<double, double>> out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        double x = pts[i].x, y = pts[i].y;
        m.Apply(x, y);
        out.push_back({std::round(HoldFar(x)), std::round(HoldFar(y))});
    }
    return out;
}

}  // namespace gdi32
}  // namespace winport

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT old) {
    auto dc = GetDC(hdc);
    if (!dc) return FALSE;
    if (Recording(*dc)) Record(*dc, EMR_MOVETOEX, META_MOVETO, {x, y});
    if (old) *old = dc->s.cur;
    // The position moves on a recording DC too, because LineTo and PolylineTo take their start
    // from it when they build their records.
    dc->s.cur = POINT{x, y};
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC hdc, LPPOINT pos) {
    auto dc = GetDC(hdc);
    if (!dc || !pos) return FALSE;
    *pos = dc->s.cur;
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
    auto dc = GetDC(hdc);
    if (!dc) return FALSE;
    POINT pts[2] = {dc->s.cur, POINT{x, y}};
    // Set before the recording branch, so that the next segment starts here whether this one is
    // recorded or drawn.
    dc->s.cur = pts[1];
    if (Recording(*dc)) {
        // The bounds are in logical units and sorted, since the line may run in any direction.
        RECT b{std::min(pts[0].x, pts[1].x), std::min(pts[0].y, pts[1].y), std::max(pts[0].x, pts[1].x),
               std::max(pts[0].y, pts[1].y)};
        Record(*dc, EMR_LINETO, META_LINETO, {x, y}, &b);
        return TRUE;
    }
    // Must outlive the stroke: its constructor locks the bitmap and fetches a DIB section's caller
    // bits, its destructor puts the result back.
    Access access(*dc);
    StrokePolyline(*dc, ToSurfacePoints(*dc, pts, 2), false);
    return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* points, int count) {
    auto dc = GetDC(hdc);
    if (!dc || !points || count < 2) return FALSE;
    if (Recording(*dc)) {
        RecordPoly(*dc, EMR_POLYLINE16, META_POLYLINE, points, count);
        return TRUE;
    }
    Access access(*dc);
    StrokePolyline(*dc, ToSurfacePoints(*dc, points, count), false);
    return TRUE;
}

BOOL PolylineTo(HDC hdc, const POINT* points, DWORD count) {
    auto dc = GetDC(hdc);
    if (!dc || !points || count == 0) return FALSE;
    // The current position becomes the first vertex, so a single point is enough for a line and
    // the record can be an ordinary polyline that carries its own start.
    std::vector<POINT> all{dc->s.cur};
    all.insert(all.end(), points, points + count);
    dc->s.cur = points[count - 1];
    if (Recording(*dc)) {
        RecordPoly(*dc, EMR_POLYLINE16, META_POLYLINE, all.data(), (int)all.size());
        return TRUE;
    }
    Access access(*dc);
    StrokePolyline(*dc, ToSurfacePoints(*dc, all.data(), (int)all.size()), false);
    return TRUE;
}

// Each polyline is a separate Polyline call, with its own record when recording. Counts {3, 2} use
// points 0 to 2, then 3 and 4. A count below 2 stops the call with FALSE, and what came before it
// stays drawn.
BOOL PolyPolyline(HDC hdc, const POINT* points, const DWORD* counts, DWORD polylines) {
    if (!points || !counts) return FALSE;
    for (DWORD i = 0; i < polylines; ++i) {
        if (!Polyline(hdc, points, (int)counts[i])) return FALSE;
        points += counts[i];
    }
    return TRUE;
}

static BOOL ArcCall(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye, bool to) {
    auto dc = GetDC(hdc);
    if (!dc) return FALSE;
    if (Recording(*dc)) {
        RECT bounds{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
        Record(*dc, EMR_ARC, META_ARC, {l, t, r, b, xs, ys, xe, ye}, &bounds);
        return TRUE;
    }
    Access access(*dc);
    ArcPoints arc = MakeArc(*dc, l, t, r, b, xs, ys, xe, ye, true);
    std::vector<std::pair<double, double>> pts = arc.points;
    if (to) {
        POINT cur = dc->s.cur;
        auto c = ToSurfacePoints(*dc, &cur, 1);
        // ArcTo joins the current position to the arc's start by putting it first in the same
        // polyline.
        pts.insert(pts.begin(), c[0]);
        // The arc's points include the surface origin, so the way back to logical units must
        // invert ToSurface, not ToDevice. In MM_TEXT with surface origin (10, 20), an end at (110,
        // 70) gives the position (100, 50).
        Affine inv = dc->ToSurface().Inverse();
        double x = arc.points.back().first, y = arc.points.back().second;
        inv.Apply(x, y);
        dc->s.cur = POINT{ToLong(x), ToLong(y)};
    }
    StrokePolyline(*dc, pts, false);
    return TRUE;
}

BOOL Arc(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    return ArcCall(hdc, l, t, r, b, xs, ys, xe, ye, false);
}

BOOL ArcTo(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    return ArcCall(hdc, l, t, r, b, xs, ys, xe, ye, true);
}
