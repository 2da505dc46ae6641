// The pixel layer: coverage masks of what a call draws (made by our own line walker or by
// cairo with antialiasing off), painted through the DC's clip with its raster operation.
#include "gdi32/gdi32_internal.h"

#include <algorithm>
#include <cmath>

namespace winport {
namespace gdi32 {

Mask MakeMask(const DC& dc, double left, double top, double right, double bottom) {
    assert(GdiLockHeld());
    Mask m;
    RECT box = RegionBox(SurfaceClip(dc));
    // Each edge held inside the clip box before it becomes an int (far-off or NaN edges too).
    auto within = [](double v, LONG low, LONG high) { return (int)std::max<double>(low, std::min<double>(high, v)); };
    int x0 = within(std::floor(left), box.left, box.right);
    int y0 = within(std::floor(top), box.top, box.bottom);
    int x1 = within(std::ceil(right), box.left, box.right);
    int y1 = within(std::ceil(bottom), box.top, box.bottom);
    if (x1 <= x0 || y1 <= y0) return m;
    m.x0 = x0;
    m.y0 = y0;
    m.w = x1 - x0;
    m.h = y1 - y0;
    m.a.assign((size_t)m.w * m.h, 0);
    return m;
}

cairo_t* MaskCairo(Mask& m, cairo_surface_t** surface) {
    *surface = cairo_image_surface_create(CAIRO_FORMAT_A8, std::max(m.w, 1), std::max(m.h, 1));
    cairo_t* cr = cairo_create(*surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_translate(cr, -m.x0, -m.y0);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    return cr;
}

void AddClippedPolygon(cairo_t* cr, const Mask& m, const std::vector<std::pair<double, double>>& polygon) {
    // Sutherland-Hodgman against the four sides of the box: a convex cut keeps the winding
    // number of every point inside the box, so both fill rules give the same pixels there.
    typedef std::pair<double, double> P;
    const double edges[4] = {m.x0 - 2.0, m.y0 - 2.0, (double)m.x0 + m.w + 2.0, (double)m.y0 + m.h + 2.0};
    std::vector<P> in = polygon, out;
    for (int side = 0; side < 4 && !in.empty(); ++side) {
        auto value = [&](const P& p) { return side % 2 == 0 ? p.first : p.second; };
        auto inside = [&](const P& p) { return side < 2 ? value(p) >= edges[side] : value(p) <= edges[side]; };
        out.clear();
        for (size_t i = 0; i < in.size(); ++i) {
            const P& a = in[i];
            const P& b = in[(i + 1) % in.size()];
            bool ia = inside(a), ib = inside(b);
            if (ia) out.push_back(a);
            if (ia != ib) {
                double t = (edges[side] - value(a)) / (value(b) - value(a));
                out.push_back({a.first + t * (b.first - a.first), a.second + t * (b.second - a.second)});
            }
        }
        in.swap(out);
    }
    if (in.size() < 3) return;
    cairo_move_to(cr, in[0].first, in[0].second);
    for (size_t i = 1; i < in.size(); ++i) cairo_line_to(cr, in[i].first, in[i].second);
    cairo_close_path(cr);
}

void FinishCairo(Mask& m, cairo_t* cr, cairo_surface_t* surface) {
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < m.h; ++y) {
        const uint8_t* row = data + (size_t)y * stride;
        for (int x = NextSet(row, 0, m.w); x < m.w; x = NextSet(row, x + 1, m.w))
            if (row[x] >= 128) m.a[(size_t)y * m.w + x] = 1;
    }
    cairo_surface_destroy(surface);
}

void PaintMask(DC& dc, const Mask& m, Fill fill, COLORREF solid) {
    assert(GdiLockHeld());
    if (m.Empty() || !dc.bitmap) return;
    Bitmap& bm = *dc.bitmap;
    const bool mono = bm.bpp == 1;
    int rop = (fill == Fill::Pen || fill == Fill::Brush) ? dc.s.rop2 : R2_COPYPEN;
    uint32_t fg = 0, bg = ToPixel(Resolve(dc, dc.s.bkColor));
    if (fill == Fill::Pen && dc.s.pen) {
        COLORREF c = dc.s.pen->color;
        if (dc.s.pen->handle == Stock(DC_PEN)) c = dc.s.dcPenColor;
        fg = ToPixel(Resolve(dc, c));
    } else if (fill == Fill::Text || fill == Fill::Solid) {
        fg = ToPixel(Resolve(dc, solid));
    }
    const Brush* brush = dc.s.brush.get();
    if (fill == Fill::Brush && (!brush || brush->style == BS_NULL)) return;
    // A solid brush gives every pixel the same colour: taken once, not for each pixel.
    const bool solidBrush = fill == Fill::Brush && brush->style == BS_SOLID && BrushPixel(dc, *brush, 0, 0, &fg);
    // A hatch repeats every eight pixels both ways: its 64 pixels are taken once, not for each
    // pixel painted.
    const bool hatched = fill == Fill::Brush && brush->style == BS_HATCHED;
    uint32_t hatch[64];
    bool hatchSet[64];
    if (hatched)
        for (int k = 0; k < 64; ++k) hatchSet[k] = BrushPixel(dc, *brush, k % 8, k / 8, &hatch[k]);
    RECT mbox{m.x0, m.y0, m.x0 + m.w, m.y0 + m.h};
    for (const RECT& c : SurfaceClip(dc)) {
        int x0 = std::max(c.left, mbox.left), x1 = std::min(c.right, mbox.right);
        int y0 = std::max(c.top, mbox.top), y1 = std::min(c.bottom, mbox.bottom);
        x0 = std::max(x0, 0);
        y0 = std::max(y0, 0);
        x1 = std::min(x1, bm.width);
        y1 = std::min(y1, bm.height);
        for (int y = y0; y < y1; ++y) {
            uint32_t* row = bm.Row(y);
            const uint8_t* mrow = &m.a[(size_t)(y - m.y0) * m.w];
            // Positions along the mask's row: the pixels it leaves out are skipped in words.
            const int end = x1 - m.x0;
            if (solidBrush && rop == R2_COPYPEN && !mono) {
                // One colour copied: the mask's runs filled whole.
                for (int at = NextSet(mrow, x0 - m.x0, end); at < end;) {
                    int runEnd = at + 1;
                    while (runEnd < end && mrow[runEnd]) ++runEnd;
                    std::fill(row + m.x0 + at, row + m.x0 + runEnd, 0xFF000000u | fg);
                    at = NextSet(mrow, runEnd, end);
                }
                continue;
            }
            for (int at = NextSet(mrow, x0 - m.x0, end); at < end; at = NextSet(mrow, at + 1, end)) {
                const int x = m.x0 + at;
                uint8_t v = mrow[at];
                uint32_t src;
                if (solidBrush) {
                    src = fg;
                } else if (hatched) {
                    const int k = (y & 7) * 8 + (x & 7);
                    if (!hatchSet[k]) continue;
                    src = hatch[k];
                } else if (fill == Fill::Brush) {
                    if (!BrushPixel(dc, *brush, x, y, &src)) continue;
                } else {
                    src = v == 2 ? bg : fg;
                }
                uint32_t out = rop == R2_COPYPEN ? src : Rop2(rop, src, row[x] & 0xFFFFFF);
                if (mono) out = ToMono(out);
                row[x] = 0xFF000000u | out;
            }
        }
    }
}

namespace {

// Dash patterns of the cosmetic styled pens, in pixels: on, off, on, off ...
const std::vector<int>& DashPattern(const Pen& pen, std::vector<int>& user) {
    static const std::vector<int> solid, dash{18, 6}, dot{3, 3}, dashDot{9, 6, 3, 6},
        dashDotDot{9, 3, 3, 3, 3, 3}, alternate{1, 1};
    switch (pen.Dash()) {
    case PS_DASH: return dash;
    case PS_DOT: return dot;
    case PS_DASHDOT: return dashDot;
    case PS_DASHDOTDOT: return dashDotDot;
    case PS_ALTERNATE: return alternate;
    case PS_USERSTYLE:
        user.clear();
        for (DWORD d : pen.userStyle) user.push_back(std::max<int>(1, (int)d));
        return user;
    default: return solid;
    }
}

struct Walker {
    Mask* m;
    const std::vector<int>* dash;
    bool opaque;
    size_t seg = 0;
    int left = 0;
    void Plot(int x, int y) {
        if (dash->empty()) {
            m->Set(x, y, 1);
            return;
        }
        if (left == 0) left = (*dash)[seg];
        bool on = (seg % 2) == 0;
        if (on)
            m->Set(x, y, 1);
        else if (opaque)
            m->Set(x, y, 2);
        if (--left == 0) seg = (seg + 1) % dash->size();
    }
    // The pixels of a line from (x0, y0) to (x1, y1), the last one left out.
    void Line(int x0, int y0, int x1, int y1) {
        int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
        int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
        if (dx >= dy) {
            int err = dx / 2;
            for (int i = 0, x = x0, y = y0; i < dx; ++i) {
                Plot(x, y);
                x += sx;
                err -= dy;
                if (err < 0) { y += sy; err += dx; }
            }
        } else {
            int err = dy / 2;
            for (int i = 0, x = x0, y = y0; i < dy; ++i) {
                Plot(x, y);
                y += sy;
                err -= dx;
                if (err < 0) { x += sx; err += dy; }
            }
        }
    }
};

int PixelOf(double v) { return FarPixel(v); }

// Cuts a segment that reaches far beyond the mask down to a margin around it, so that the line
// walker never walks millions of pixels nobody sees (nearby segments keep their dash phase) and
// cairo never strokes far-off coordinates; false when nothing of it is near the mask.
bool ClipToBox(const Mask& m, std::pair<double, double>* a, std::pair<double, double>* b, double margin = 4096) {
    double x0 = m.x0 - margin, y0 = m.y0 - margin, x1 = m.x0 + m.w + margin, y1 = m.y0 + m.h + margin;
    auto inside = [&](const std::pair<double, double>& p) {
        return p.first >= x0 && p.first <= x1 && p.second >= y0 && p.second <= y1;
    };
    if (inside(*a) && inside(*b)) return true;
    double t0 = 0, t1 = 1, dx = b->first - a->first, dy = b->second - a->second;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a->first - x0, x1 - a->first, a->second - y0, y1 - a->second};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        double t = q[i] / p[i];
        if (p[i] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
    std::pair<double, double> na{std::round(a->first + t0 * dx), std::round(a->second + t0 * dy)};
    std::pair<double, double> nb{std::round(a->first + t1 * dx), std::round(a->second + t1 * dy)};
    *a = na;
    *b = nb;
    return true;
}

}  // namespace

Mask StrokeMask(DC& dc, const std::vector<std::pair<double, double>>& pts, bool closed) {
    assert(GdiLockHeld());
    const Pen* pen = dc.s.pen.get();
    if (!pen || pen->Dash() == PS_NULL || pts.empty() || !dc.bitmap) return Mask();
    // Pens wider than twice the largest surface draw as that wide.
    double width = std::min(pen->width * dc.ToDevice().Scale(), 65536.0);
    double minX = 1e18, minY = 1e18, maxX = -1e18, maxY = -1e18;
    for (auto& p : pts) {
        minX = std::min(minX, p.first); maxX = std::max(maxX, p.first);
        minY = std::min(minY, p.second); maxY = std::max(maxY, p.second);
    }
    double grow = std::max(2.0, width) + 2;
    Mask m = MakeMask(dc, minX - grow, minY - grow, maxX + grow, maxY + grow);
    if (m.Empty()) return m;
    if (width <= 1.5 || (pen->Dash() != PS_SOLID && pen->Dash() != PS_INSIDEFRAME && !pen->Geometric())) {
        std::vector<int> user;
        Walker w{&m, &DashPattern(*pen, user), dc.s.bkMode == OPAQUE};
        auto segment = [&](std::pair<double, double> a, std::pair<double, double> b) {
            if (!ClipToBox(m, &a, &b)) return;
            w.Line(PixelOf(a.first), PixelOf(a.second), PixelOf(b.first), PixelOf(b.second));
        };
        for (size_t i = 0; i + 1 < pts.size(); ++i) segment(pts[i], pts[i + 1]);
        if (closed && pts.size() > 1) {
            segment(pts.back(), pts[0]);
        } else if (pts.size() == 1) {
            w.Plot(PixelOf(pts[0].first), PixelOf(pts[0].second));
        }
    } else {
        cairo_surface_t* surface;
        cairo_t* cr = MaskCairo(m, &surface);
        cairo_set_line_width(cr, width);
        UINT cap = pen->style & PS_ENDCAP_MASK, join = pen->style & PS_JOIN_MASK;
        cairo_set_line_cap(cr, cap == PS_ENDCAP_SQUARE ? CAIRO_LINE_CAP_SQUARE
                               : cap == PS_ENDCAP_FLAT ? CAIRO_LINE_CAP_BUTT : CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, join == PS_JOIN_BEVEL ? CAIRO_LINE_JOIN_BEVEL
                                : join == PS_JOIN_MITER ? CAIRO_LINE_JOIN_MITER : CAIRO_LINE_JOIN_ROUND);
        // A path reaching far beyond the mask is stroked as its segments cut at a margin wider
        // than the pen, so that cairo never sees far-off coordinates: the joins and caps where
        // they were cut lie outside the mask.
        const double margin = width + 16;
        bool nearby = true;
        for (auto& p : pts)
            nearby = nearby && p.first >= m.x0 - margin && p.first <= m.x0 + m.w + margin && p.second >= m.y0 - margin &&
                   p.second <= m.y0 + m.h + margin;
        if (nearby) {
            cairo_move_to(cr, PixelOf(pts[0].first) + 0.5, PixelOf(pts[0].second) + 0.5);
            for (size_t i = 1; i < pts.size(); ++i)
                cairo_line_to(cr, PixelOf(pts[i].first) + 0.5, PixelOf(pts[i].second) + 0.5);
            if (closed) cairo_close_path(cr);
        } else {
            size_t n = closed ? pts.size() : pts.size() - 1;
            for (size_t i = 0; i < n; ++i) {
                std::pair<double, double> a = pts[i], b = pts[(i + 1) % pts.size()];
                if (!ClipToBox(m, &a, &b, margin)) continue;
                cairo_move_to(cr, PixelOf(a.first) + 0.5, PixelOf(a.second) + 0.5);
                cairo_line_to(cr, PixelOf(b.first) + 0.5, PixelOf(b.second) + 0.5);
            }
        }
        cairo_stroke(cr);
        FinishCairo(m, cr, surface);
    }
    return m;
}

void StrokePolyline(DC& dc, const std::vector<std::pair<double, double>>& pts, bool closed) {
    Mask m = StrokeMask(dc, pts, closed);
    PaintMask(dc, m, Fill::Pen);
}

namespace {

// Whether the polygon is the rectangle of the given bounds with its corners on whole pixels (a
// background, a bar) and within the int range: four corners in turn, each side along an axis.
bool IsPixelRectangle(const std::vector<std::pair<double, double>>& polygon, double minX, double minY, double maxX,
                      double maxY) {
    if (polygon.size() != 4 || minX == maxX || minY == maxY) return false;
    if (std::fabs(minX) > 1e9 || std::fabs(minY) > 1e9 || std::fabs(maxX) > 1e9 || std::fabs(maxY) > 1e9) return false;
    if (std::floor(minX) != minX || std::floor(minY) != minY || std::floor(maxX) != maxX || std::floor(maxY) != maxY)
        return false;
    for (size_t i = 0; i < 4; ++i) {
        const auto& a = polygon[i];
        const auto& b = polygon[(i + 1) % 4];
        if ((a.first != minX && a.first != maxX) || (a.second != minY && a.second != maxY)) return false;
        // Neighbours share exactly one coordinate: a side, never a diagonal or a repeated corner.
        if ((a.first == b.first) == (a.second == b.second)) return false;
    }
    // Four different corners, not two visited twice.
    return polygon[0] != polygon[2] && polygon[1] != polygon[3];
}

}  // namespace

void FillPolygons(DC& dc, const std::vector<std::vector<std::pair<double, double>>>& polys, int fillMode,
                  const std::vector<Mask>* exclude) {
    assert(GdiLockHeld());
    const Brush* brush = dc.s.brush.get();
    if (!brush || brush->style == BS_NULL || !dc.bitmap) return;
    double minX = 1e18, minY = 1e18, maxX = -1e18, maxY = -1e18;
    for (auto& poly : polys)
        for (auto& p : poly) {
            minX = std::min(minX, p.first); maxX = std::max(maxX, p.first);
            minY = std::min(minY, p.second); maxY = std::max(maxY, p.second);
        }
    if (minX > maxX) return;
    // A rectangle's pixels are the ones whose centres lie inside, as the fill would find them.
    const bool rectangle = polys.size() == 1 && IsPixelRectangle(polys[0], minX, minY, maxX, maxY);
    uint32_t solid = 0;
    if (rectangle && dc.s.rop2 == R2_COPYPEN && dc.bitmap->bpp != 1 && brush->style == BS_SOLID &&
        BrushPixel(dc, *brush, 0, 0, &solid)) {
        // One colour copied into a rectangle (a background): its rows filled within the clip. The
        // outline is painted over it afterwards, which copies the same pixels it would have had.
        Bitmap& bm = *dc.bitmap;
        for (const RECT& c : SurfaceClip(dc)) {
            const int x0 = std::max({(int)c.left, (int)minX, 0}), x1 = std::min({(int)c.right, (int)maxX, bm.width});
            const int y0 = std::max({(int)c.top, (int)minY, 0}), y1 = std::min({(int)c.bottom, (int)maxY, bm.height});
            for (int y = y0; y < y1 && x0 < x1; ++y) std::fill(bm.Row(y) + x0, bm.Row(y) + x1, 0xFF000000u | solid);
        }
        return;
    }
    Mask m = MakeMask(dc, minX - 1, minY - 1, maxX + 1, maxY + 1);
    if (m.Empty()) return;
    if (rectangle) {
        m.SetRect((int)minX, (int)minY, (int)maxX, (int)maxY, 1);
    } else {
        cairo_surface_t* surface;
        cairo_t* cr = MaskCairo(m, &surface);
        cairo_set_fill_rule(cr, fillMode == WINDING ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
        for (auto& poly : polys)
            if (poly.size() >= 2) AddClippedPolygon(cr, m, poly);
        cairo_fill(cr);
        FinishCairo(m, cr, surface);
    }
    if (exclude) {
        // The outline's pixels are the pen's alone: a raster operation meets them once.
        for (const Mask& e : *exclude)
            for (int y = 0; y < e.h; ++y) {
                const uint8_t* row = &e.a[(size_t)y * e.w];
                for (int x = NextSet(row, 0, e.w); x < e.w; x = NextSet(row, x + 1, e.w)) m.Set(e.x0 + x, e.y0 + y, 0);
            }
    }
    PaintMask(dc, m, Fill::Brush);
}

}  // namespace gdi32
}  // namespace winport
