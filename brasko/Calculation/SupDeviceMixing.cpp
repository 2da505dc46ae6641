// Throw bubbles (isovels) of mixing devices: in a side view a band of varying width around the
// jet path, in the plan a polygon whose arm lengths are the horizontal extents of those bands.
// Metres in the device's frame.
#include "Calculation/Reports-private.h"
#include "Calculation/Throw-private.h"
#include "Classes/DBRoom.h"
#include "Classes/DBSupDevice.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979;
constexpr double kRadiansPerDegree = 0.017453292519943278;

// Width of the band at the fraction x of the path, cut to four decimals; 0 outside the jet.
double WidthProfile(double x) {
    x = std::floor(x * 10000) / 10000;
    const double s = std::sin(x * kPi);
    if (!(s > 0)) return 0;
    const double f = x * std::sqrt(s) * 1.55;
    return std::fabs(f) > 100 ? 0 : f;
}

// True when the plan segments a-b and c-d cross: both parameters of their intersection lie in
// 0..1. Parallel segments never cross.
bool SegmentsIntersect(const POINT3D& a, const POINT3D& b, const POINT3D& c, const POINT3D& d) {
    const double rx = b.x - a.x, ry = b.y - a.y, sx = d.x - c.x, sy = d.y - c.y;
    const double denom = rx * sy - ry * sx;
    if (denom == 0) return false;
    const double t = ((c.x - a.x) * sy - (c.y - a.y) * sx) / denom;
    const double u = ((c.x - a.x) * ry - (c.y - a.y) * rx) / denom;
    return t >= 0 && t <= 1 && u >= 0 && u <= 1;
}

// Where the segment a-b meets the line through p along u on the side of p that u points away
// from (p - t u, t >= 0): false when they do not meet or are parallel.
bool MeetsLineBehind(const POINT3D& a, const POINT3D& b, const POINT3D& p, const POINT3D& u, POINT3D* at) {
    const double rx = b.x - a.x, ry = b.y - a.y;
    const double denom = rx * u.y - ry * u.x;
    if (denom == 0) return false;
    const double s = ((p.x - a.x) * u.y - (p.y - a.y) * u.x) / denom;  // along a-b
    const double t = ((p.x - a.x) * ry - (p.y - a.y) * rx) / denom;    // along u from p
    if (s < 0 || s > 1 || t > 0) return false;
    *at = POINT3D(a.x + s * rx, a.y + s * ry, 0);
    return true;
}

// Continues the path after point r on the straight line of its segment r-1 .. r: every later
// point keeps the length its segment had before (the first one takes the length of segment
// r-1 .. r). Coincident points add no length and keep the line's direction, so a zero-length
// segment is never divided by. Nothing changes when no segment up to r has a length.
void StraightenAfter(POLYLINE& path, int r) {
    POINT3D dir;
    for (int i = r; i > 0 && dir.Length() == 0; --i) {
        const double length = path[i].Distance(path[i - 1]);
        if (length > 0) dir = (path[i] - path[i - 1]) / length;
    }
    if (dir.Length() == 0) return;
    double length = path[r].Distance(path[r - 1]);
    POINT3D before = path[r];
    for (int u = r + 1; u < path.size(); ++u) {
        const POINT3D original = path[u];
        if (u > r + 1) length = original.Distance(before);
        path[u] = path[u - 1] + dir * length;
        before = original;
    }
}

bool MirroredView(int view, int32_t d) {
    return (view == 4 && d == DIR_MINUS_X) || (view == 3 && d == DIR_PLUS_X) || (view == 1 && d == DIR_MINUS_Y) ||
           (view == 2 && d == DIR_PLUS_Y);
}

}  // namespace

int DB_SupDevice::MakeJetOutline(int32_t d, int view, double v, POLYLINE* path, THROWBUBBLE* outline,
                                 bool removeCrossings) {
    if (!path || !outline) return -1;
    outline->Clear();
    POLYLINE& s = *path;
    const int n = s.size();
    if (n < 2) return -1;
    // The band's length leaves out the last segment (the tip); a path of two points is all tip.
    double total = 0;
    for (int i = 1; i + 1 < n; ++i) total += s[i].Distance(s[i - 1]);
    if (!(total + s[n - 1].Distance(s[n - 2]) > 0)) return -2;
    for (int i = 0; i < 2 * n - 1; ++i) outline->push_back(0, 0, 0);
    POLYLINE& o = *outline;
    const int m = 2 * n - 2;

    const bool down = d == DIR_DOWN;
    const double e = down ? 0 : DimensionZ() / 2;
    const double b = !down ? 0 : (view == 3 || view == 4) ? DimensionX() / 2 : DimensionY() / 2;
    o[0] = POINT3D(s[0].x - b, s[0].y - e, 0);
    o[m] = POINT3D(s[0].x + b, s[0].y + e, 0);
    const double scale = GetIsovelWidthScale(v, total);

    bool widening = true, straightened = false;
    double walked = 0, previous = 0;
    for (int r = 1; r <= n - 2; ++r) {
        walked += s[r].Distance(s[r - 1]);
        double w = std::max(WidthProfile(total > 0 ? walked / total : 0) * scale, 0.03);
        if (widening) {
            if (w < previous) widening = false;
            previous = w;
            w = std::max(w, b + e);
        }
        if (removeCrossings && !straightened && r > 1 && total - walked < w) {
            StraightenAfter(s, r);
            straightened = true;
        }
        const double a = std::atan2(s[r + 1].y - s[r - 1].y, s[r + 1].x - s[r - 1].x) - kPi / 2;
        o[r] = s[r] + POINT3D(w * std::cos(a), w * std::sin(a), 0);
        o[m - r] = s[r] + POINT3D(w * std::cos(a + kPi), w * std::sin(a + kPi), 0);
    }
    o[n - 1] = s[n - 1];
    if (calc::IsKestla(this)) {
        const double top = -KestlaDrop - DimensionZ() / 2;
        for (int i = 0; i < o.size() / 2; ++i) o[i].y = std::min(o[i].y, top);
    }
    if (removeCrossings) {
        // A side that folds over itself loses the loop, and the path with it.
        for (int r = 1; r <= s.size() - 2; ++r) {
            for (int k = 1; k <= r - 2; ++k) {
                if (SegmentsIntersect(o[r - 1], o[r], o[k - 1], o[k])) {
                    o.Erase(k, r);
                    s.Erase(k, r);
                    r = k - 1;  // the point after the loop now stands at k: examined next
                    break;
                }
            }
        }
        // Where the path bends more tightly than the band is wide, the side overshoots the bend
        // and turns back on itself without crossing: it turns the corner where the side after
        // the fold, drawn back, meets the side before it.
        for (int r = 1; r + 1 <= s.size() - 2; ++r) {
            const POINT3D in = o[r] - o[r - 1], out = o[r + 1] - o[r];
            if (!(in.x * out.x + in.y * out.y < -0.8 * in.Length() * out.Length())) continue;
            int j = r + 1;  // the first point from which the side goes on forward again
            while (j + 1 <= s.size() - 2 && (o[j + 1] - o[j]).x * in.x + (o[j + 1] - o[j]).y * in.y <= 0) ++j;
            if (j + 1 > s.size() - 2) break;
            const POINT3D on = o[j + 1] - o[j];
            POINT3D corner;
            int k = r;
            while (k >= 1 && !MeetsLineBehind(o[k - 1], o[k], o[j], on, &corner)) --k;
            if (k < 1) continue;
            // o[k - 1] .. corner .. o[j] .. : the overshoot and the way back are left out.
            o[k] = corner;
            if (j - 1 >= k + 1) {
                o.Erase(k + 1, j - 1);
                s.Erase(k + 1, j - 1);
            }
            r = k;
        }
    }
    return 0;
}

int DB_SupDevice::MakeMixingSideBubble(int32_t d, int view, double v) {
    if (!ThrowsInRoomDirection(d)) return 0;
    POLYLINE path;
    THROWBUBBLE outline;
    if (GetJetPath(d, v, &path, nullptr, false, false) >= 0) MakeJetOutline(d, view, v, &path, &outline, true);
    if (MirroredView(view, d))
        for (int i = 0; i < outline.size(); ++i) outline[i].x = -outline[i].x;
    if (outline.size() > 0) Bubbles.Append(outline);
    if (calc::IsKestla(this)) {
        const int32_t c = ToDeviceDirection(d);
        const double w = (c == DIR_PLUS_X || c == DIR_MINUS_X ? Size[0] : Size[1]) / 1000;
        const double k = KestlaDrop, dz = DimensionZ();
        THROWBUBBLE r;
        r.push_back(-w / 2, -k - dz / 2, 0);
        r.push_back(w / 2, -k - dz / 2, 0);
        r.push_back(w / 2, -dz / 2, 0);
        r.push_back(-w / 2, -dz / 2, 0);
        r.noSmoothing = 1;
        Bubbles.Append(r);
    }
    return 0;
}

double DB_SupDevice::GetMixingArmLength(int32_t a, double v, THROWBUBBLE* box, bool noObstacleStop) {
    if (!ThrowsInDeviceDirection(a)) return 0;
    const int32_t d = ToRoomDirection(a);
    POLYLINE path;
    double o = 0;
    if (GetJetPath(d, v, &path, &o, true, noObstacleStop) < 0) path.Clear();
    if (box) {
        if (d == DIR_PLUS_X) box->x2 = o;
        if (d == DIR_PLUS_Y) box->y2 = o;
        if (d == DIR_MINUS_X) box->x1 = -o;
        if (d == DIR_MINUS_Y) box->y1 = -o;
    }
    THROWBUBBLE outline;
    if (MakeJetOutline(d, 4, v, &path, &outline, false) != 0) return 0;
    const double floor = -PositionZ();
    double lo = 0, hi = 0;
    for (int i = 0; i < outline.size(); ++i) {
        if (!(outline[i].y > floor)) continue;
        lo = std::min(lo, outline[i].x);
        hi = std::max(hi, outline[i].x);
    }
    return hi - lo;
}

int DB_SupDevice::MakeMixingPlanBubble(double v) {
    if (ThrowCharacter != 150000 && ThrowCharacter != 160000) {
        CALC_WARN("Device %s has wrong throw character.", Name);
        return -1;
    }
    const double c = OutlineRatio, t = TBh, dx = DimensionX(), dy = DimensionY();
    const double s45 = std::sin(45 * kRadiansPerDegree), c45 = std::cos(45 * kRadiansPerDegree);
    const double s135 = std::sin(135 * kRadiansPerDegree), c135 = std::cos(135 * kRadiansPerDegree);
    THROWBUBBLE b;
    auto arm = [&](int32_t direction) { return GetMixingArmLength(direction, v, &b, true); };
    auto circle = [&b](double rx, double ry) {
        for (int j = 0; j <= 8; ++j) {
            const double angle = j * 45 * kRadiansPerDegree;
            b.push_back(std::cos(angle) * rx, std::sin(angle) * ry, 0);
        }
    };
    switch (Kind) {
    case KIND_ONE_WAY: {
        if (t == 0) {
            CALC_WARN("Cannot calculate isovel for device %s, because TBh is 0.", Name);
            return -2;
        }
        const double l = arm(DIR_PLUS_X), shoulder = (c + 1) * l / 1.9;
        const POINT3D points[] = {{dx / 2, -dy / 2, 0}, {l * c, -l * t / 2, 0}, {shoulder, -l * t / 2, 0},
                                  {l, 0, 0},           {shoulder, l * t / 2, 0}, {l * c, l * t / 2, 0},
                                  {dx / 2, dy / 2, 0}};
        for (const POINT3D& p : points) b.push_back(p.x, p.y, 0);
        break;
    }
    case KIND_CORNER: {
        const double l1 = arm(DIR_PLUS_X), l2 = arm(DIR_MINUS_Y);
        const POINT3D points[] = {{dx / 2, dy / 2, 0}, {l1 * c, l1 * t, 0},       {l1, 0, 0},
                                  {s45 * l1, -c45 * l2, 0}, {0, -l2, 0},          {-l1 * t, -l2 * c, 0},
                                  {-dx / 2, -dy / 2, 0}};
        for (const POINT3D& p : points) b.push_back(p.x, p.y, 0);
        break;
    }
    case KIND_TWO_WAY: {
        const double l1 = arm(DIR_PLUS_Y), l2 = arm(DIR_MINUS_Y);
        const POINT3D points[] = {
            {-dx / 2, dy / 2, 0},  {-l1 * t / 2, l1 * c, 0}, {-l1 * t / 2, l1 * (c + 1) / 1.9, 0},
            {0, l1, 0},            {l1 * t / 2, l1 * (c + 1) / 1.9, 0}, {l1 * t / 2, l1 * c, 0},
            {dx / 2, dy / 2, 0},   {-dx / 2, -dy / 2, 0}, {-l2 * t / 2, -l2 * c, 0},
            {-l2 * t / 2, -l2 * (1 + c) / 1.9, 0}, {0, -l2, 0}, {l2 * t / 2, -l2 * (1 + c) / 1.9, 0},
            {l2 * t / 2, -l2 * c, 0}, {dx / 2, -dy / 2, 0}};
        for (const POINT3D& p : points) b.push_back(p.x, p.y, 0);
        break;
    }
    case KIND_THREE_WAY: {
        const double l1 = arm(DIR_PLUS_Y), l2 = arm(DIR_MINUS_Y), l3 = arm(DIR_PLUS_X);
        const POINT3D points[] = {{-dx / 2, dy / 2, 0},   {-l1 * t, l1 * c, 0},      {0, l1, 0},
                                  {s45 * l3, -c135 * l1, 0}, {l3, 0, 0},            {s135 * l3, -c45 * l2, 0},
                                  {0, -l2, 0},            {-l2 * t, -l2 * c, 0},     {-dx / 2, -dy / 2, 0}};
        for (const POINT3D& p : points) b.push_back(p.x, p.y, 0);
        break;
    }
    case KIND_FOUR_WAY:
    case KIND_FOUR_WAY_2:
    case KIND_FOUR_WAY_3: {
        const double px = arm(DIR_PLUS_X);
        arm(DIR_MINUS_X);
        const double py = arm(DIR_PLUS_Y);
        arm(DIR_MINUS_Y);
        circle(px, py);
        break;
    }
    case KIND_VERTICAL: {
        const double l = GetThrowLengthInDirection(DIR_DOWN, v), radius = GetIsovelWidthScale(v, l);
        circle(radius, radius);
        break;
    }
    default: break;
    }
    Bubbles.Append(b);
    return 0;
}
