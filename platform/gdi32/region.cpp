// Regions: sets of pixels kept as y-x banded rectangles, their combination (a band sweep), the
// region calls, and the clipping calls of a device context.
#include "gdi32/gdi32_internal.h"
#include "gdi32/metafile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace winport {
namespace gdi32 {

namespace {

typedef std::vector<std::pair<int, int>> Spans;  // sorted, disjoint [x0, x1)

// Only rectangles covering the whole strip from y0 to y1 count. Normalize cuts strips at each top
// and bottom edge, so no rectangle covers a strip in part.
Spans SpansAt(const RectList& r, int y0, int y1) {
    Spans s;
    for (const RECT& rc : r)
        if (rc.top <= y0 && rc.bottom >= y1) s.push_back({rc.left, rc.right});
    std::sort(s.begin(), s.end());
    Spans merged;
    for (auto& p : s) {
        // The source rectangles may overlap or touch, so [0, 5) and [5, 9) become one span [0, 9).
        // This works only on sorted spans.
        if (!merged.empty() && p.first <= merged.back().second)
            merged.back().second = std::max(merged.back().second, p.second);
        else
            merged.push_back(p);
    }
    return merged;
}

bool Inside(const Spans& s, int x) {
    for (auto& p : s)
        if (x >= p.first && x < p.second) return true;
    return false;
}

// Decides for one point, from whether it lies in the first and in the second region. A mode not
// listed keeps the first region.
bool Op(int mode, bool a, bool b) {
    switch (mode) {
    case RGN_AND: return a && b;
    case RGN_OR: return a || b;
    case RGN_XOR: return a != b;
    case RGN_DIFF: return a && !b;
    default: return a;
    }
}

// Appends a band's spans, joining it with the band above when that has the same spans.
void Emit(RectList& out, size_t& prevStart, int y0, int y1, const Spans& spans) {
    // The rectangles from prevStart to the end of the list are the band emitted last. While the
    // list is empty the count is 0, so out[prevStart] is not read.
    size_t prevCount = out.size() - prevStart;
    // The bottom must equal y0: two equal bands with a gap between them stay separate.
    if (prevCount == spans.size() && prevCount > 0 && out[prevStart].bottom == y0) {
        bool same = true;
        for (size_t i = 0; i < spans.size() && same; ++i)
            same = out[prevStart + i].left == spans[i].first && out[prevStart + i].right == spans[i].second;
        if (same) {
            for (size_t i = prevStart; i < out.size(); ++i) out[i].bottom = y1;
            return;
        }
    }
    // An empty band leaves prevStart alone. The next band then starts below the old one's bottom,
    // so the two are not joined across the gap.
    if (spans.empty()) return;
    prevStart = out.size();
    for (auto& s : spans) out.push_back(RECT{s.first, y0, s.second, y1});
}

// Cuts the plane into strips at the tops and bottoms of both lists and combines the spans of each
// strip. For {0, 0, 10, 10} and {5, 5, 15, 15} under RGN_OR the cuts are 0, 5, 10 and 15, and the
// strips hold [0, 10), [0, 15) and [5, 15): three rectangles. The input may be unsorted or
// overlapping; the output is banded and disjoint.
RectList Normalize(const RectList& in, const RectList& other, int mode) {
    std::vector<int> ys;
    for (const RECT& r : in) { ys.push_back(r.top); ys.push_back(r.bottom); }
    for (const RECT& r : other) { ys.push_back(r.top); ys.push_back(r.bottom); }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    RectList out;
    size_t prevStart = 0;
    for (size_t i = 0; i + 1 < ys.size(); ++i) {
        int y0 = ys[i], y1 = ys[i + 1];
        Spans a = SpansAt(in, y0, y1), b = SpansAt(other, y0, y1);
        std::vector<int> xs;
        for (auto& p : a) { xs.push_back(p.first); xs.push_back(p.second); }
        for (auto& p : b) { xs.push_back(p.first); xs.push_back(p.second); }
        std::sort(xs.begin(), xs.end());
        xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
        Spans result;
        for (size_t j = 0; j + 1 < xs.size(); ++j) {
            // No span begins or ends between neighbouring values of xs, so the answer at the left
            // end holds for the whole piece.
            if (!Op(mode, Inside(a, xs[j]), Inside(b, xs[j]))) continue;
            // Pieces that touch are joined, so a band's spans have gaps between them. Emit needs
            // this to recognise equal bands.
            if (!result.empty() && result.back().second == xs[j])
                result.back().second = xs[j + 1];
            else
                result.push_back({xs[j], xs[j + 1]});
        }
        Emit(out, prevStart, y0, y1, result);
    }
    return out;
}

}  // namespace

// RGN_COPY hands back the first list as it stands, without banding it again; b is not looked at.
RectList RegionCombine(const RectList& a, const RectList& b, int mode) {
    if (mode == RGN_COPY) return a;
    return Normalize(a, b, mode);
}

// Corners may come in either order: (10, 0, 4, 5) gives {4, 0, 10, 5}. A rectangle without width
// or height gives an empty list, so callers needn't filter it out.
RectList RegionFromRect(int l, int t, int r, int b) {
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    if (l == r || t == b) return {};
    return {RECT{l, t, r, b}};
}

// Walks the pixel rows from top to bottom, finds where the edges cross each row's centre line, and
// turns the stretches between crossings into spans for Emit. Each polygon is closed from its last
// point to its first, and all polygons are filled together, so one can cut a hole in another.
RectList RegionFromPolygons(const std::vector<std::vector<std::pair<double, double>>>& polys, int fillMode) {
    struct Edge {
        double ylo, yhi, x0, y0, slope;
        int dir;
    };
    std::vector<Edge> edges;
    double minY = 1e18, maxY = -1e18;
    for (auto& p : polys) {
        size_t n = p.size();
        for (size_t i = 0; i < n; ++i) {
            auto a = p[i], b = p[(i + 1) % n];
            minY = std::min(minY, a.second);
            maxY = std::max(maxY, a.second);
            // A horizontal edge never crosses from one side of a row's centre to the other, and
            // its slope would divide by zero. Its y still counts for the range above.
            if (a.second == b.second) continue;
            edges.push_back(Edge{std::min(a.second, b.second), std::max(a.second, b.second), a.first, a.second,
                                 (b.first - a.first) / (b.second - a.second), a.second < b.second ? 1 : -1});
        }
    }
    RectList out;
    if (minY > maxY) return out;
    // Sorted by upper end, so that next passes over the edges just once. The active list points
    // into this vector, which must not grow or be reordered from here on.
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.ylo < b.ylo; });
    size_t prevStart = 0, next = 0;
    std::vector<const Edge*> active;
    // Scan lines are walked one by one: shapes beyond this range are cut there.
    const double range = 32768;
    // A coordinate held in the range (NaN at its low end) before it becomes an int.
    auto within = [range](double v) { return std::min(range, std::max(-range, v)); };
    int y0 = (int)std::floor(within(minY)), y1 = (int)std::ceil(within(maxY));
    std::vector<std::pair<double, int>> cross;
    Spans spans;
    for (int y = y0; y < y1; ++y) {
        double cy = y + 0.5;
        // The edges that span this scan line's centre.
        while (next < edges.size() && edges[next].ylo <= cy) active.push_back(&edges[next++]);
        // An edge holds its upper end but not its lower one. Where two edges meet exactly on a
        // centre line, one going on below the other, the vertex is counted once, not twice.
        active.erase(std::remove_if(active.begin(), active.end(), [&](const Edge* e) { return e->yhi <= cy; }),
                     active.end());
        cross.clear();
        spans.clear();
        for (const Edge* e : active)
            if (cy >= e->ylo && cy < e->yhi) cross.push_back({e->x0 + (cy - e->y0) * e->slope, e->dir});
        std::sort(cross.begin(), cross.end());
        int wind = 0;
        // With the crossings in order from left to right, the stretch after crossing i is inside
        // by the even-odd rule when i is even. For WINDING the directions are summed: two nested
        // outlines running the same way give 1, 2, 1, 0 and leave no hole.
        for (size_t i = 0; i + 1 < cross.size(); ++i) {
            wind += cross[i].second;
            bool in = fillMode == WINDING ? wind != 0 : (i % 2) == 0;
            if (!in) continue;
            // Pixel x is inside when its centre x + 0.5 lies between the crossings.
            int xa = (int)std::ceil(within(cross[i].first) - 0.5);
            // Both ends round by the same rule, so shapes sharing an edge neither overlap nor
            // leave a gap. Crossings at 2.0 and 5.6 give xa = 2 and xb = 6: pixel 5 has its centre
            // at 5.5 and is in.
            int xb = (int)std::ceil(within(cross[i + 1].first) - 0.5);
            if (xb <= xa) continue;
            if (!spans.empty() && spans.back().second >= xa)
                spans.back().second = std::max(spans.back().second, xb);
            else
                spans.push_back({xa, xb});
        }
        // Rows with equal spans grow one rectangle, so an upright box 100 rows high ends as a
        // single entry.
        Emit(out, prevStart, y, y + 1, spans);
    }
    return out;
}

RECT RegionBox(const RectList& r) {
    // An empty region has a box of zeros, not an error; callers that must tell the two apart test
    // the list itself.
    if (r.empty()) return RECT{0, 0, 0, 0};
    RECT b = r[0];
    for (const RECT& x : r) {
        b.left = std::min(b.left, x.left);
        b.top = std::min(b.top, x.top);
        b.right = std::max(b.right, x.right);
        b.bottom = std::max(b.bottom, x.bottom);
    }
    return b;
}

// Counts rectangles, so the answer depends on the list being merged: a plain box left in two
// pieces would be reported as complex.
int RegionComplexity(const RectList& r) {
    return r.empty() ? NULLREGION : r.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

RectList RegionOffset(const RectList& r, int dx, int dy) {
    RectList out = r;
    // Held at the ends of the int range rather than wrapped.
    for (RECT& x : out) {
        x.left = ToLong((double)x.left + dx);
        x.right = ToLong((double)x.right + dx);
        x.top = ToLong((double)x.top + dy);
        x.bottom = ToLong((double)x.bottom + dy);
    }
    return out;
}

// An empty list is registered like the others: CreateRectRgn(5, 5, 5, 9) makes an empty region and
// does not fail for it.
HRGN MakeRegion(RectList rects) {
    auto r = std::make_shared<Region>();
    r->rects = std::move(rects);
    return (HRGN)Register(r);
}

// Points of an ellipse inscribed in a box, as a polygon in pixel space.
static std::vector<std::pair<double, double>> EllipsePoints(double l, double t, double r, double b) {
    std::vector<std::pair<double, double>> pts;
    double cx = (l + r) / 2, cy = (t + b) / 2, rx = (r - l) / 2, ry = (b - t) / 2;
    // About two points for each pixel of the larger radius, held between 16 and 16384: a radius of
    // 50 gives 100 points, a radius of 3 gives 16.
    int n = (int)std::max(16.0, std::min(16384.0, std::max(rx, ry) * 2));
    for (int i = 0; i < n; ++i) {
        double a = 2 * M_PI * i / n;
        pts.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    return pts;
}

}  // namespace gdi32
}  // namespace winport

using namespace winport::gdi32;

static std::shared_ptr<Region> GetRegion(HRGN h) { return LookupAs<Region>(h, Kind::Region); }

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    return MakeRegion(RegionFromRect(left, top, right, bottom));
}

HRGN CreateRectRgnIndirect(const RECT* r) {
    if (!r) return nullptr;
    return CreateRectRgn(r->left, r->top, r->right, r->bottom);
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    return MakeRegion(RegionFromPolygons({EllipsePoints(left, top, right, bottom)}, ALTERNATE));
}

HRGN CreateEllipticRgnIndirect(const RECT* r) {
    if (!r) return nullptr;
    return CreateEllipticRgn(r->left, r->top, r->right, r->bottom);
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int w, int h) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    // The corner ellipse can't be larger than the box. With a box from 0 to 10 and w = 40
    // unclamped, the next rectangle would run from 20 to -10, and RegionFromRect would turn that
    // into -10 to 20, outside the box.
    w = std::min(std::abs(w), right - left);
    h = std::min(std::abs(h), bottom - top);
    // The shape is the union of an upright bar, a level bar and four corner ellipses. For a box of
    // 100 by 40 with 20 by 20 corners, the bars are columns 10 to 90 and rows 10 to 30.
    RectList r = RegionFromRect(left + w / 2, top, right - w / 2, bottom);
    r = RegionCombine(r, RegionFromRect(left, top + h / 2, right, bottom - h / 2), RGN_OR);
    const int corners[4][2] = {{left, top}, {right - w, top}, {left, bottom - h}, {right - w, bottom - h}};
    for (auto& c : corners)
        r = RegionCombine(r, RegionFromPolygons({EllipsePoints(c[0], c[1], c[0] + w, c[1] + h)}, ALTERNATE), RGN_OR);
    return MakeRegion(r);
}

HRGN CreatePolyPolygonRgn(const POINT* points, const INT* counts, int polygons, int fillMode) {
    if (!points || !counts || polygons <= 0) return nullptr;
    std::vector<std::vector<std::pair<double, double>>> polys;
    const POINT* p = points;
    // The points of all polygons lie one after another and p runs on across them: counts of 3 and
    // 4 take points 0 to 2, then 3 to 6.
    for (int i = 0; i < polygons; ++i) {
        if (counts[i] < 0) return nullptr;
        std::vector<std::pair<double, double>> poly;
        for (int j = 0; j < counts[i]; ++j, ++p) poly.push_back({(double)p->x, (double)p->y});
        polys.push_back(poly);
    }
    return MakeRegion(RegionFromPolygons(polys, fillMode));
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode) {
    return CreatePolyPolygonRgn(points, &count, 1, fillMode);
}

// The destination must already be a region; its contents are replaced and its handle stays. It may
// also be one of the sources, since RegionCombine builds a new list before the assignment.
int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode) {
    auto d = GetRegion(dest), ra = GetRegion(a);
    if (!d || !ra || mode < RGN_AND || mode > RGN_COPY) return ERROR;
    // A copy has no second source, so b is neither looked up nor checked, and rb stays null in the
    // hold below.
    auto rb = mode == RGN_COPY ? nullptr : GetRegion(b);
    if (mode != RGN_COPY && !rb) return ERROR;
    HoldAll hold({d.get(), ra.get(), rb.get()});
    if (mode == RGN_COPY) d->rects = ra->rects;
    else d->rects = RegionCombine(ra->rects, rb->rects, mode);
    return RegionComplexity(d->rects);
}

BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom) {
    Held<Region> r(GetRegion(region));
    if (!r) return FALSE;
    r->rects = RegionFromRect(left, top, right, bottom);
    return TRUE;
}

int OffsetRgn(HRGN region, int x, int y) {
    Held<Region> r(GetRegion(region));
    if (!r) return ERROR;
    r->rects = RegionOffset(r->rects, x, y);
    return RegionComplexity(r->rects);
}

int GetRgnBox(HRGN region, LPRECT rect) {
    Held<Region> r(GetRegion(region));
    if (!r || !rect) return ERROR;
    *rect = RegionBox(r->rects);
    return RegionComplexity(r->rects);
}

BOOL PtInRegion(HRGN region, int x, int y) {
    Held<Region> r(GetRegion(region));
    if (!r) return FALSE;
    // Right and bottom edges are outside: a region made from (0, 0, 10, 10) contains (9, 9) but
    // not (10, 10).
    for (const RECT& rc : r->rects)
        if (x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom) return TRUE;
    return FALSE;
}

BOOL RectInRegion(HRGN region, const RECT* rect) {
    Held<Region> r(GetRegion(region));
    if (!r || !rect) return FALSE;
    // True when at least one pixel is shared. A rectangle with swapped corners works as well; one
    // without area shares nothing.
    RectList x = RegionCombine(r->rects, RegionFromRect(rect->left, rect->top, rect->right, rect->bottom), RGN_AND);
    return !x.empty();
}

BOOL EqualRgn(HRGN a, HRGN b) {
    auto ra = GetRegion(a), rb = GetRegion(b);
    if (!ra || !rb) return ERROR;
    HoldAll hold({ra.get(), rb.get()});
    // Compares the pixels covered, not the lists: the exclusive-or is empty just when both regions
    // cover the same ones.
    return RegionCombine(ra->rects, rb->rects, RGN_XOR).empty();
}

DWORD GetRegionData(HRGN region, DWORD size, LPRGNDATA data) {
    Held<Region> r(GetRegion(region));
    if (!r) return 0;
    DWORD need = (DWORD)(sizeof(RGNDATAHEADER) + r->rects.size() * sizeof(RECT));
    // Without a buffer the call only reports the size. With a 32-byte header and 16-byte
    // rectangles, a region of three needs 80 bytes.
    if (!data) return need;
    // A buffer that is too small is left untouched.
    if (size < need) return 0;
    data->rdh.dwSize = sizeof(RGNDATAHEADER);
    data->rdh.iType = RDH_RECTANGLES;
    data->rdh.nCount = (DWORD)r->rects.size();
    data->rdh.nRgnSize = (DWORD)(r->rects.size() * sizeof(RECT));
    data->rdh.rcBound = RegionBox(r->rects);
    memcpy(data->Buffer, r->rects.data(), r->rects.size() * sizeof(RECT));
    return need;
}

HRGN ExtCreateRegion(const XFORM* xform, DWORD size, const RGNDATA* data) {
    if (!data || size < sizeof(RGNDATAHEADER) || data->rdh.dwSize < sizeof(RGNDATAHEADER)) return nullptr;
    if (data->rdh.nCount > (size - data->rdh.dwSize) / sizeof(RECT)) return nullptr;
    RectList out;
    const RECT* rects = reinterpret_cast<const RECT*>(reinterpret_cast<const BYTE*>(data) + data->rdh.dwSize);
    for (DWORD i = 0; i < data->rdh.nCount; ++i) {
        RECT rc;
        // Copied out as bytes, because the header size given in the data decides where the
        // rectangles begin and they may not be aligned.
        memcpy(&rc, rects + i, sizeof rc);
        if (xform) {
            double x0 = rc.left * xform->eM11 + xform->eDx, y0 = rc.top * xform->eM22 + xform->eDy;
            double x1 = rc.right * xform->eM11 + xform->eDx, y1 = rc.bottom * xform->eM22 + xform->eDy;
            rc = RECT{ToLong(x0), ToLong(y0), ToLong(x1), ToLong(y1)};
        }
        // Adds one rectangle or none: empty ones drop out, and a negative scale, which swaps the
        // sides, is put back in order.
        for (const RECT& one : RegionFromRect(rc.left, rc.top, rc.right, rc.bottom)) out.push_back(one);
    }
    // The caller's rectangles may overlap and come in any order. Combining them with an empty list
    // changes no pixel but sorts them into disjoint bands.
    return MakeRegion(RegionCombine(out, {}, RGN_OR));
}

// ---- clipping of a DC (regions are given and kept in device coordinates) ------------------

int ExtSelectClipRgn(HDC hdc, HRGN region, int mode) {
    auto dc = GetDC(hdc);
    if (!dc) return ERROR;
    auto r = region ? GetRegion(region) : nullptr;
    // A handle that isn't a region is an error; only a null handle means removing the clip, and
    // that only with RGN_COPY.
    if (region && !r) return ERROR;
    HoldAll hold({r.get()});
    if (!r && mode != RGN_COPY) return ERROR;
    // Recorded after the checks, so that a refused call leaves nothing in the metafile.
    if (dc->emf || dc->wmf) RecordClipRgn(*dc, r ? &r->rects : nullptr, mode);
    DCState& s = dc->s;
    if (!r) {
        s.hasClip = false;
        s.clip.clear();
    } else if (mode == RGN_COPY) {
        s.hasClip = true;
        s.clip = r->rects;
    } else {
        // Without a clip the base is a square reaching 134217728 either way from the origin, so
        // that RGN_DIFF and RGN_XOR have an area to work on.
        RectList base = s.hasClip ? s.clip : RectList{RECT{-(1 << 27), -(1 << 27), 1 << 27, 1 << 27}};
        s.clip = RegionCombine(base, r->rects, mode);
        s.hasClip = true;
    }
    RECT box;
    // The result describes the clip in effect on the surface, as SurfaceClip gives it, not just
    // the region selected here. The box itself is dropped.
    return GetClipBox(hdc, &box);
}

int SelectClipRgn(HDC hdc, HRGN region) { return ExtSelectClipRgn(hdc, region, RGN_COPY); }

int GetClipRgn(HDC hdc, HRGN region) {
    auto dc = GetDC(hdc);
    Held<Region> r(GetRegion(region));
    if (!dc || !r) return -1;
    // Three answers: -1 for a bad handle, 0 for no clip, with the region unchanged, and 1 when the
    // clip was copied.
    if (!dc->s.hasClip) return 0;
    r->rects = dc->s.clip;
    return 1;
}

int GetMetaRgn(HDC hdc, HRGN region) {
    auto dc = GetDC(hdc);
    Held<Region> r(GetRegion(region));
    if (!dc || !r) return 0;
    if (!dc->s.hasMeta) return 0;
    r->rects = dc->s.meta;
    return 1;
}

int SetMetaRgn(HDC hdc) {
    auto dc = GetDC(hdc);
    if (!dc) return ERROR;
    if (dc->emf || dc->wmf) Record(*dc, EMR_SETMETARGN, 0, {});
    DCState& s = dc->s;
    if (s.hasClip) {
        // The clip moves into the meta region by intersection, so repeated calls can only shrink
        // it: a meta region over columns 0 to 100 and a clip over 50 to 150 leave 50 to 100. The
        // clip is then cleared, and a new one can be set on top.
        s.meta = s.hasMeta ? RegionCombine(s.meta, s.clip, RGN_AND) : s.clip;
        s.hasMeta = true;
        s.hasClip = false;
        s.clip.clear();
    }
    return s.hasMeta ? RegionComplexity(s.meta) : SIMPLEREGION;
}

// A logical rectangle as device pixels.
static RECT DeviceRect(const DC& dc, int l, int t, int r, int b) {
    Affine m = dc.ToDevice();
    double x0 = l, y0 = t, x1 = r, y1 = b;
    m.Apply(x0, y0);
    m.Apply(x1, y1);
    // The mapping may mirror an axis, so the smaller coordinate is picked again after it.
    RECT rc{ToLong(std::min(x0, x1)), ToLong(std::min(y0, y1)),
            ToLong(std::max(x0, x1)), ToLong(std::max(y0, y1))};
    return rc;
}

// A logical rectangle as the device pixels it covers: under a rotating or shearing mapping the
// rectangle becomes a parallelogram.
static RectList DeviceArea(const DC& dc, int l, int t, int r, int b) {
    Affine m = dc.ToDevice();
    if (m.b == 0 && m.c == 0) {
        RECT rc = DeviceRect(dc, l, t, r, b);
        return RegionFromRect(rc.left, rc.top, rc.right, rc.bottom);
    }
    std::vector<std::pair<double, double>> corners;
    // The corners go round the rectangle in turn; listed row by row, the outline would cross
    // itself.
    for (POINT p : {POINT{l, t}, POINT{r, t}, POINT{r, b}, POINT{l, b}}) {
        double x = p.x, y = p.y;
        m.Apply(x, y);
        corners.push_back({x, y});
    }
    return RegionFromPolygons({corners}, WINDING);
}

// Shared by the two calls below, which differ in the mode and the record types. The record keeps
// the logical coordinates, while the clip is combined in device coordinates. With no clip set and
// a one-to-one mapping, excluding {0, 0, 10, 10} leaves four rectangles: one above, two beside and
// one below.
static int ClipWithRect(HDC hdc, int l, int t, int r, int b, int mode, DWORD emr, WORD meta) {
    auto dc = GetDC(hdc);
    if (!dc) return ERROR;
    if (dc->emf || dc->wmf) Record(*dc, emr, meta, {l, t, r, b});
    RectList base = dc->s.hasClip ? dc->s.clip : RectList{RECT{-(1 << 27), -(1 << 27), 1 << 27, 1 << 27}};
    dc->s.clip = RegionCombine(base, DeviceArea(*dc, l, t, r, b), mode);
    dc->s.hasClip = true;
    return RegionComplexity(dc->s.clip);
}

int IntersectClipRect(HDC hdc, int l, int t, int r, int b) {
    return ClipWithRect(hdc, l, t, r, b, RGN_AND, EMR_INTERSECTCLIPRECT, META_INTERSECTCLIPRECT);
}

int ExcludeClipRect(HDC hdc, int l, int t, int r, int b) {
    return ClipWithRect(hdc, l, t, r, b, RGN_DIFF, EMR_EXCLUDECLIPRECT, META_EXCLUDECLIPRECT);
}

int OffsetClipRgn(HDC hdc, int x, int y) {
    auto dc = GetDC(hdc);
    if (!dc) return ERROR;
    if (!dc->s.hasClip) return SIMPLEREGION;
    Affine m = dc->ToDevice();
    // The offset is a distance, not a point, so it is multiplied by the mapping's factors and no
    // origin is added.
    int dx = ToLong(x * m.a), dy = ToLong(y * m.d);
    dc->s.clip = RegionOffset(dc->s.clip, dx, dy);
    return RegionComplexity(dc->s.clip);
}

int GetClipBox(HDC hdc, LPRECT rect) {
    auto dc = GetDC(hdc);
    if (!dc || !rect) return ERROR;
    RectList clip = SurfaceClip(*dc);
    // SurfaceClip counts from the surface's corner; taking the origin away gives device
    // coordinates, which the inverse mapping expects.
    RECT box = RegionBox(RegionOffset(clip, -dc->origin.x, -dc->origin.y));
    // Back to logical units: the bounds of the four corners (a rotated mapping turns them).
    Affine inv = dc->ToDevice().Inverse();
    double left = 0, top = 0, right = 0, bottom = 0;
    bool first = true;
    for (POINT p : {POINT{box.left, box.top}, POINT{box.right, box.top}, POINT{box.right, box.bottom}, POINT{box.left, box.bottom}}) {
        double x = p.x, y = p.y;
        inv.Apply(x, y);
        // The first corner sets all four bounds; starting from the zeros would pull (0, 0) into
        // the box. An empty clip has a box of zeros, so its corners all map to one point.
        left = first ? x : std::min(left, x);
        right = first ? x : std::max(right, x);
        top = first ? y : std::min(top, y);
        bottom = first ? y : std::max(bottom, y);
        first = false;
    }
    *rect = RECT{ToLong(left), ToLong(top), ToLong(right), ToLong(bottom)};
    return RegionComplexity(clip);
}

BOOL PtVisible(HDC hdc, int x, int y) {
    auto dc = GetDC(hdc);
    if (!dc) return FALSE;
    double px = x, py = y;
    dc->ToSurface().Apply(px, py);
    // Rounded down, not toward zero: -0.5 belongs to pixel -1, while a plain cast would make it
    // pixel 0.
    int ix = FarPixel(std::floor(px)), iy = FarPixel(std::floor(py));
    for (const RECT& r : SurfaceClip(*dc))
        if (ix >= r.left && ix < r.right && iy >= r.top && iy < r.bottom) return TRUE;
    return FALSE;
}

BOOL RectVisible(HDC hdc, const RECT* rect) {
    auto dc = GetDC(hdc);
    if (!dc || !rect) return FALSE;
    // The area is in device coordinates and the clip in surface coordinates, so the origin is
    // added before they are intersected, the reverse of GetClipBox.
    RectList r = RegionOffset(DeviceArea(*dc, rect->left, rect->top, rect->right, rect->bottom), dc->origin.x, dc->origin.y);
    return !RegionCombine(SurfaceClip(*dc), r, RGN_AND).empty();
}
