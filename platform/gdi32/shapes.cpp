// Filled shapes: Polygon, PolyPolygon, Rectangle, RoundRect, Ellipse, Pie, Chord, the region
// painters, and single pixels. A shape is filled with the brush and outlined with the pen; with
// the null pen, a rectangle or ellipse covers one pixel less to the right and bottom.
#include "gdi32/gdi32_internal.h"
#include "gdi32/metafile.h"
#include "gdi32/shape_path.h"

#include <cmath>

namespace winport {
namespace gdi32 {

// Both corners go through the DC's mapping first and are sorted afterwards, because a mapping that
// flips an axis can swap left with right or top with bottom even when the caller gave them in
// order. Right and bottom are exclusive; a box may still come out empty, so callers test its size
// themselves.
PixelBox ToPixelBox(const DC& dc, int l, int t, int r, int b) {
    POINT p[2] = {{l, t}, {r, b}};
    Points s = ToSurfacePoints(dc, p, 2);
    PixelBox box{(int)s[0].first, (int)s[0].second, (int)s[1].first, (int)s[1].second};
    if (box.left > box.right) std::swap(box.left, box.right);
    if (box.top > box.bottom) std::swap(box.top, box.bottom);
    return box;
}

// Samples the arc twice with the same angles, once per coordinate space. For a box from 0 to 10
// the outline has centre 4.5 and radius 4.5, running through pixels 0 to 9, while the fill has
// centre 5 and radius 5, reaching the edges 0 and 10.
ArcPoints MakeArc(const DC& dc, int l, int t, int r, int b, int xs, int ys, int xe, int ye, bool partial) {
    PixelBox box = ToPixelBox(dc, l, t, r, b);
    ArcPoints out;
    // Outline through the pixel centres of the box's edges; fill up to the box's corners.
    double cx = (box.left + box.right - 1) / 2.0, cy = (box.top + box.bottom - 1) / 2.0;
    double rx = (box.right - box.left - 1) / 2.0, ry = (box.bottom - box.top - 1) / 2.0;
    double fcx = (box.left + box.right) / 2.0, fcy = (box.top + box.bottom) / 2.0;
    double frx = (box.right - box.left) / 2.0, fry = (box.bottom - box.top) / 2.0;
    out.centre = {cx, cy};
    out.fillCentre = {fcx, fcy};
    // These values stand for a whole ellipse: it starts at the rightmost point and its last sample
    // falls on its first.
    double a0 = 0, sweep = 2 * M_PI;
    if (partial) {
        POINT p[2] = {{xs, ys}, {xe, ye}};
        Affine m = dc.ToSurface();
        double sx = p[0].x, sy = p[0].y, ex = p[1].x, ey = p[1].y;
        m.Apply(sx, sy);
        m.Apply(ex, ey);
        // Angles on the screen, counter-clockwise positive (device y grows downwards).
        a0 = std::atan2(-(sy - cy) * std::max(rx, 1.0), (sx - cx) * std::max(ry, 1.0));
        // Scaling by the opposite radius turns the direction of the radial into the ellipse's
        // parameter angle. With rx 20 and ry 10, a radial 10 right and 10 up gives atan2(200,
        // 100), about 63 degrees, and the sampled point (8.9, 8.9) lies on that diagonal. The
        // floor of 1 keeps a zero radius from wiping out an argument.
        double a1 = std::atan2(-(ey - cy) * std::max(rx, 1.0), (ex - cx) * std::max(ry, 1.0));
        bool ccw = dc.s.arcDirection == AD_COUNTERCLOCKWISE;
        // A mapping that turns y upwards turns the direction round on the screen.
        if (m.d < 0) ccw = !ccw;
        // The sweep is first measured as a positive amount in the chosen direction, and its sign
        // is put back afterwards. From 90 to 0 degrees that is 270 counter-clockwise, or 90
        // clockwise, stored as -90. Radials that coincide give 0, which the loop raises to a full
        // turn.
        sweep = ccw ? a1 - a0 : a0 - a1;
        while (sweep <= 1e-9) sweep += 2 * M_PI;
        if (!ccw) sweep = -sweep;
    }
    // Steps of about a pixel and a half, bounded for shapes far larger than any surface.
    int n = (int)std::max(8.0, std::min(16384.0, std::fabs(sweep) * std::max(rx, ry) / 1.5));
    // Both ends are included, so there are n + 1 points. A full circle of radius 100 takes 418
    // steps.
    for (int i = 0; i <= n; ++i) {
        double a = a0 + sweep * i / n;
        out.points.push_back({cx + rx * std::cos(a), cy - ry * std::sin(a)});
        out.fillPoints.push_back({fcx + frx * std::cos(a), fcy - fry * std::sin(a)});
    }
    return out;
}

}  // namespace gdi32
}  // namespace winport

using namespace winport::gdi32;

namespace {

bool HasPen(const DC& dc) { return dc.s.pen && dc.s.pen->Dash() != PS_NULL; }

// The pen's width in pixels as it will be drawn.
double PenPixels(const DC& dc) {
    // A pen thinner than a pixel, including one of width 0, counts as one pixel wide.
    if (!HasPen(dc)) return 0;
    return std::max(1.0, dc.s.pen->width * dc.ToDevice().Scale());
}

bool InsideFrame(const DC& dc) { return HasPen(dc) && dc.s.pen->Dash() == PS_INSIDEFRAME; }

// Fills the shape and draws its closed outlines; the outline's pixels are not filled.
void FillAndStroke(DC& dc, const std::vector<Points>& fill, int fillMode, const std::vector<Points>& outlines) {
    // The stroke masks have to exist before the fill, since FillPolygons needs them to know which
    // pixels to leave out. Were a pixel both filled and stroked, a mode such as R2_XORPEN would
    // combine it twice.
    std::vector<Mask> masks;
    for (const Points& o : outlines) masks.push_back(StrokeMask(dc, o, true));
    FillPolygons(dc, fill, fillMode, &masks);
    for (const Mask& m : masks) PaintMask(dc, m, Fill::Pen);
}

// Sorted bounds for the record; the recorded coordinates themselves keep the caller's order.
RECT LogicalBounds(int l, int t, int r, int b) {
    return RECT{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
}

}  // namespace

BOOL Polygon(HDC hdc, const POINT* points, int count) {
    auto dc = GetDC(hdc);
    if (!dc || !points || count < 2) return FALSE;
    if (Recording(*dc)) {
        RecordPoly(*dc, EMR_POLYGON16, META_POLYGON, points, count);
        return TRUE;
    }
    Access access(*dc);
    Points pts = ToSurfacePoints(*dc, points, count);
    FillAndStroke(*dc, {pts}, dc->s.polyFill, {pts});
    return TRUE;
}

BOOL PolyPolygon(HDC hdc, const POINT* points, const INT* counts, int polygons) {
    auto dc = GetDC(hdc);
    if (!dc || !points || !counts || polygons <= 0) return FALSE;
    // All counts are checked before anything is recorded or drawn, so a bad one leaves no partial
    // output.
    for (int i = 0; i < polygons; ++i)
        if (counts[i] < 2) return FALSE;
    if (Recording(*dc)) {
        RecordPolyPolygon(*dc, points, counts, polygons);
        return TRUE;
    }
    Access access(*dc);
    std::vector<Points> polys;
    const POINT* p = points;
    // The polygons lie end to end in points: counts of 3 and 4 take points 0 to 2 and then 3 to 6.
    for (int i = 0; i < polygons; ++i) {
        polys.push_back(ToSurfacePoints(*dc, p, counts[i]));
        p += counts[i];
    }
    // The polygons go to the fill in one call, so that the fill mode applies to them together and
    // not to each alone.
    FillAndStroke(*dc, polys, dc->s.polyFill, polys);
    return TRUE;
}

BOOL Rectangle(HDC hdc, int l, int t, int r, int b) {
    auto dc = GetDC(hdc);
    if (!dc) return FALSE;
    if (Recording(*dc)) {
        RECT bounds = LogicalBounds(l, t, r, b);
        Record(*dc, EMR_RECTANGLE, META_RECTANGLE, {l, t, r, b}, &bounds);
        return TRUE;
    }
    Access access(*dc);
    PixelBox box = ToPixelBox(*dc, l, t, r, b);
    // An empty box draws nothing but still counts as success.
    if (box.right - box.left < 1 || box.bottom - box.top < 1) return TRUE;
    if (!HasPen(*dc)) {
        // Without a pen the fill stops one pixel short on the right and bottom.
        FillPolygons(*dc, {{{(double)box.left, (double)box.top}, {(double)box.right - 1, (double)box.top},
                            {(double)box.right - 1, (double)box.bottom - 1}, {(double)box.left, (double)box.bottom - 1}}},
                     ALTERNATE);
        return TRUE;
    }
    // An inside-frame pen moves the outline inwards by half its width. With a 5 pixel pen and a
    // box from 0 to 20 the inset is 2, so the edges run at 2 and 17 and the stroke covers 0 to 4
    // and 15 to 19.
    double inset = InsideFrame(*dc) ? std::floor(PenPixels(*dc) / 2) : 0;
    double x0 = box.left + inset, y0 = box.top + inset, x1 = box.right - 1 - inset, y1 = box.bottom - 1 - inset;
    // The fill is given by pixel corners and the outline by pixel positions, hence the extra 1 on
    // the fill's right and bottom.
    FillAndStroke(*dc, {{{x0, y0}, {x1 + 1, y0}, {x1 + 1, y1 + 1}, {x0, y1 + 1}}}, ALTERNATE,
                  {{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}});
    return TRUE;
}

static BOOL EllipseShape(HDC hdc, int l, int t, int r, int b, int kind, int xs, int ys, int xe, int ye) {
    // kind: 0 ellipse, 1 pie, 2 chord
    auto dc = GetDC(hdc);
    if (!dc) return FALSE;
    if (Recording(*dc)) {
        RECT bounds = LogicalBounds(l, t, r, b);
        if (kind == 0)
            Record(*dc, EMR_ELLIPSE, META_ELLIPSE, {l, t, r, b}, &bounds);
        else
            Record(*dc, kind == 1 ? EMR_PIE : EMR_CHORD, kind == 1 ? META_PIE : META_CHORD,
                   {l, t, r, b, xs, ys, xe, ye}, &bounds);
        return TRUE;
    }
    Access access(*dc);
    PixelBox box = ToPixelBox(*dc, l, t, r, b);
    // Shrinking comes before the size test, so without a pen a box one pixel wide or high draws
    // nothing.
    if (!HasPen(*dc)) { box.right--; box.bottom--; }
    if (box.right - box.left < 1 || box.bottom - box.top < 1) return TRUE;
    // MakeArc works on logical boxes: hand it the pixel box through an identity DC state.
    DC flat;
    flat.s.arcDirection = dc->s.arcDirection;
    Affine inv = dc->ToSurface().Inverse();
    double sx = xs, sy = ys, ex = xe, ey = ye;
    Affine m = dc->ToSurface();
    m.Apply(sx, sy);
    m.Apply(ex, ey);
    // The mapping's flip has to be applied here, because MakeArc sees only the identity mapping of
    // flat and will not turn the direction itself.
    if (m.d < 0) flat.s.arcDirection = flat.s.arcDirection == AD_CLOCKWISE ? AD_COUNTERCLOCKWISE : AD_CLOCKWISE;
    (void)inv;
    ArcPoints arc = MakeArc(flat, box.left, box.top, box.right, box.bottom, FarPixel(sx), FarPixel(sy),
                            FarPixel(ex), FarPixel(ey), kind != 0);
    Points fill = arc.fillPoints, outline = arc.points;
    // A pie gets its centre as one more point, and closing the figure then draws both radials. A
    // chord needs none, as closing it joins the two ends of the arc.
    if (kind == 1) {
        fill.push_back(arc.fillCentre);
        outline.push_back({std::round(arc.centre.first), std::round(arc.centre.second)});
    }
    FillAndStroke(*dc, {fill}, ALTERNATE, {outline});
    return TRUE;
}

// The zero radials are not used: kind 0 asks MakeArc for the whole ellipse.
BOOL Ellipse(HDC hdc, int l, int t, int r, int b) { return EllipseShape(hdc, l, t, r, b, 0, 0, 0, 0, 0); }

BOOL Pie(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    return EllipseShape(hdc, l, t, r, b, 1, xs, ys, xe, ye);
}

BOOL Chord(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    return EllipseShape(hdc, l, t, r, b, 2, xs, ys, xe, ye);
}

BOOL RoundRect(HDC hdc, int l, int t, int r, int b, int w, int h) {
    auto dc = GetDC(hdc);
    if (!dc) return FALSE;
    if (Recording(*dc)) {
        RECT bounds = LogicalBounds(l, t, r, b);
        Record(*dc, EMR_ROUNDRECT, META_ROUNDRECT, {l, t, r, b, w, h}, &bounds);
        return TRUE;
    }
    Access access(*dc);
    PixelBox box = ToPixelBox(*dc, l, t, r, b);
    if (!HasPen(*dc)) { box.right--; box.bottom--; }
    if (box.right - box.left < 1 || box.bottom - box.top < 1) return TRUE;
    Affine m = dc->ToDevice();
    // w is the full width of the corner ellipse, so half of it is the radius. It is capped at the
    // box: w of 40 in a box 30 wide gives 15, and the corners meet. The absolute value allows for
    // negative sizes and flipped axes.
    double rw = std::min(std::fabs(w * m.a), (double)(box.right - box.left)) / 2;
    double rh = std::min(std::fabs(h * m.d), (double)(box.bottom - box.top)) / 2;
    // Walks the corners counter-clockwise from the top right, a quarter turn each; the straight
    // sides arise from joining the end of one corner to the start of the next.
    auto corners = [&](double l0, double t0, double r0, double b0) {
        Points p;
        const double cx[4] = {r0 - rw, l0 + rw, l0 + rw, r0 - rw}, cy[4] = {t0 + rh, t0 + rh, b0 - rh, b0 - rh};
        int n = (int)std::max(4.0, std::min(4096.0, std::max(rw, rh)));
        for (int c = 0; c < 4; ++c)
            for (int i = 0; i <= n; ++i) {
                double a = M_PI / 2 * c + M_PI / 2 * i / n;
                p.push_back({cx[c] + rw * std::cos(a), cy[c] - rh * std::sin(a)});
            }
        return p;
    };
    // The outline's box is one pixel smaller so that it runs on the last column and row inside the
    // fill's box.
    FillAndStroke(*dc, {corners(box.left, box.top, box.right, box.bottom)}, ALTERNATE,
                  {corners(box.left, box.top, box.right - 1, box.bottom - 1)});
    return TRUE;
}

// ---- pixels -------------------------------------------------------------------------------

static bool PixelAt(const DC& dc, int x, int y, int* px, int* py) {
    double fx = x, fy = y;
    dc.ToSurface().Apply(fx, fy);
    *px = (int)std::floor(HoldFar(fx) + 1e-9);
    *py = (int)std::floor(HoldFar(fy) + 1e-9);
    // Callers index the bitmap with px and py, so they may do so only after a true result. The
    // outputs are written even when it is false.
    if (!dc.bitmap || *px < 0 || *py < 0 || *px >= dc.bitmap->width || *py >= dc.bitmap->height) return false;
    for (const RECT& r : SurfaceClip(dc))
        if (*px >= r.left && *px < r.right && *py >= r.top && *py < r.bottom) return true;
    return false;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
    auto dc = GetDC(hdc);
    if (!dc) return (COLORREF)-1;
    if (Recording(*dc)) {
        RecordPixel(*dc, x, y, color);
        // The mask clears the top byte, so this result can never equal the -1 by which SetPixelV
        // detects failure.
        return color & 0xFFFFFF;
    }
    Access access(*dc);
    int px, py;
    if (!PixelAt(*dc, x, y, &px, &py)) return (COLORREF)-1;
    uint32_t v = ToPixel(Resolve(*dc, color));
    if (dc->bitmap->bpp == 1) v = ToMono(v);
    dc->bitmap->Row(py)[px] = 0xFF000000u | v;
    // Returns the colour actually stored, which on a 1 bit bitmap is the one ToMono chose.
    return ToColor(v);
}

BOOL SetPixelV(HDC hdc, int x, int y, COLORREF color) { return SetPixel(hdc, x, y, color) != (COLORREF)-1; }

COLORREF GetPixel(HDC hdc, int x, int y) {
    auto dc = GetDC(hdc);
    if (!dc || !dc->bitmap) return CLR_INVALID;
    Access access(*dc, false);
    int px, py;
    // A pixel outside the clip is refused here too, even if the bitmap holds it.
    if (!PixelAt(*dc, x, y, &px, &py)) return CLR_INVALID;
    return ToColor(dc->bitmap->Row(py)[px]);
}

// ---- regions painted ----------------------------------------------------------------------

// Paints a region (device coordinates) with a brush and a raster operation.
static BOOL PaintRegion(HDC hdc, const RectList& rects, HBRUSH brush, bool invert) {
    auto dc = GetDC(hdc);
    // A DC without a bitmap succeeds and paints nothing; only a bad DC handle fails.
    if (!dc || !dc->bitmap) return dc ? TRUE : FALSE;
    Access access(*dc);
    RectList surf = RegionOffset(rects, dc->origin.x, dc->origin.y);
    RECT box = RegionBox(surf);
    Mask m = MakeMask(*dc, box.left, box.top, box.right, box.bottom);
    for (const RECT& r : surf) m.SetRect(r.left, r.top, r.right, r.bottom, 1);
    // PaintMask takes its pen, brush and mode from the DC's state, so they are swapped in for the
    // call and the whole state is put back below. Any return added in between must restore it as
    // well.
    DCState keep = dc->s;
    if (invert) {
        // R2_NOT ignores the pen's colour; the stock pen is there so that the result does not
        // depend on the selected one. A pixel 0x123456 becomes 0xEDCBA9, and a second inversion
        // restores it.
        dc->s.rop2 = R2_NOT;
        dc->s.pen = LookupAs<Pen>(Stock(BLACK_PEN), Kind::Pen);
        PaintMask(*dc, m, Fill::Pen);
    } else {
        auto b = LookupAs<Brush>(brush, Kind::Brush);
        if (b) {
            dc->s.brush = b;
            PaintMask(*dc, m, Fill::Brush);
        }
    }
    dc->s = keep;
    return TRUE;
}

// A copy of a region's rectangles, taken under its lock; false for a bad handle.
static bool RegionRects(HRGN region, RectList* rects) {
    // The hold ends on return, so the caller paints from its own copy without keeping the region
    // locked.
    Held<Region> r = HoldAs<Region>(region, Kind::Region);
    if (!r) return false;
    *rects = r->rects;
    return true;
}

BOOL FillRgn(HDC hdc, HRGN region, HBRUSH brush) {
    RectList rects;
    // The brush is checked here because PaintRegion skips an unknown brush and still returns TRUE.
    if (!RegionRects(region, &rects) || !LookupAs<Brush>(brush, Kind::Brush)) return FALSE;
    return PaintRegion(hdc, rects, brush, false);
}

BOOL PaintRgn(HDC hdc, HRGN region) {
    RectList rects;
    if (!RegionRects(region, &rects)) return FALSE;
    auto dc = GetDC(hdc);
    if (!dc) return FALSE;
    return PaintRegion(hdc, rects, (HBRUSH)dc->s.brushHandle, false);
}

BOOL InvertRgn(HDC hdc, HRGN region) {
    RectList rects;
    if (!RegionRects(region, &rects)) return FALSE;
    return PaintRegion(hdc, rects, nullptr, true);
}

BOOL FrameRgn(HDC hdc, HRGN region, HBRUSH brush, int w, int h) {
    RectList rects;
    if (!RegionRects(region, &rects) || w <= 0 || h <= 0) return FALSE;
    // The frame is the region less the region shrunk by w and h.
    RectList inner = rects;
    // Intersecting with copies shifted both ways trims each side: for 0 to 10 and w of 2, the
    // copies -2 to 8 and 2 to 12 leave 2 to 8, so the frame is 0 to 2 and 8 to 10. If nothing is
    // left, the whole region is painted.
    for (int dx : {-w, w}) inner = RegionCombine(inner, RegionOffset(rects, dx, 0), RGN_AND);
    for (int dy : {-h, h}) inner = RegionCombine(inner, RegionOffset(rects, 0, dy), RGN_AND);
    return PaintRegion(hdc, RegionCombine(rects, inner, RGN_DIFF), brush, false);
}
