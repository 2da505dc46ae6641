// POLYLINE and THROWBUBBLE: the point operations and the finishing of a throw-bubble outline.
#include "Calculation/Polyline.h"

#include <PLib.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943278;

double PlanDistance(const POINT3D& a, const POINT3D& b) { return std::hypot(b.x - a.x, b.y - a.y); }

// v kept within [lo, hi]; lo wins when a box is inverted.
double Clamp(double v, double lo, double hi) { return std::max(lo, std::min(v, hi)); }

}  // namespace

POLYLINE::POLYLINE() : capacity(kCapacity), count(0) {}

POLYLINE::POLYLINE(const POLYLINE& other) : capacity(other.capacity), count(other.count) {
    std::copy(other.points, other.points + kCapacity, points);
}

POLYLINE& POLYLINE::operator=(const POLYLINE& other) {
    if (this != &other) {
        std::copy(other.points, other.points + kCapacity, points);
        capacity = other.capacity;
        count = other.count;
    }
    return *this;
}

POLYLINE::~POLYLINE() = default;

void POLYLINE::CopyPoints(const POLYLINE& other) {
    if (this == &other) return;
    std::copy(other.points, other.points + kCapacity, points);
    count = other.count;
}

void POLYLINE::push_back(double x, double y, double z) {
    if (count >= capacity - 1) {
        PDEBUG_REPORT(Warning, "POLYLINE::push_back(): Too many points in the bubble.");
        return;
    }
    points[count++] = POINT3D(x, y, z);
}

void POLYLINE::Clear() {
    std::fill(points, points + kCapacity, POINT3D());
    count = 0;
}

POINT3D* POLYLINE::LastPoint() { return count > 0 ? &points[count - 1] : nullptr; }

void POLYLINE::Erase(int first, int last) {
    if (last < first || last >= count || first < 0) return;
    const int removed = last - first + 1;
    std::copy(points + last + 1, points + count, points + first);
    std::fill(points + count - removed, points + count, POINT3D());
    count -= removed;
}

double POLYLINE::Length() const {
    double sum = 0;
    for (int i = 1; i < count; ++i) sum += gm_distance(&points[i - 1], &points[i]);
    return sum;
}

void POLYLINE::Move(const POINT3D& v) {
    for (int i = 0; i < count; ++i) points[i] = points[i] + v;
}

THROWBUBBLE::THROWBUBBLE() : x1(0), x2(0), y1(0), y2(0), flag(0), noSmoothing(0) {}

THROWBUBBLE::~THROWBUBBLE() = default;

void THROWBUBBLE::Scale(double f) {
    for (int i = 0; i < count; ++i) points[i] = points[i] * f;
    x1 *= f;
    x2 *= f;
    y1 *= f;
    y2 *= f;
}

void THROWBUBBLE::RotateZ(double degrees) {
    for (int i = 0; i < count; ++i) gm_point_rotate_by_z(&points[i], -degrees * kRadiansPerDegree);
}

void THROWBUBBLE::Move(const POINT3D& v) {
    POLYLINE::Move(v);
    x1 += v.x;
    x2 += v.x;
    y1 += v.y;
    y2 += v.y;
}

int THROWBUBBLE::Finish() {
    ClampToBand();
    const double step = Length() / 100;
    if (!noSmoothing) Smooth(step);
    FitToBox();
    return 0;
}

// Keeps every point within the box widened by half its width on the left and right and by half
// its height below and above.
void THROWBUBBLE::ClampToBand() {
    const double wx = (x2 - x1) / 2, wy = (y2 - y1) / 2;
    for (int i = 0; i < count; ++i) {
        points[i].x = Clamp(points[i].x, x1 - wx, x2 + wx);
        points[i].y = Clamp(points[i].y, y1 - wy, y2 + wy);
    }
}

// Catmull-Rom through the outline's points in the plan (z = 0). Each segment is sampled at g + 1
// parameters, g growing with its length over the step, and a sample is kept only when it lies
// farther than the step from the one kept before; the end point is always kept. An open outline
// repeats its end points as the outer control points. A closed one (a ring whose last point is
// its first, as the circles and ellipses of the plan bubbles are) takes them from the other side
// of the seam, so that the curve passes the seam as smoothly as any other point instead of
// showing a corner there.
int THROWBUBBLE::Smooth(double step) {
    if (count == 0) return -1;
    const POLYLINE source(*this);
    const int n = source.count;
    Clear();
    if (n == 1) {
        push_back(source[0].x, source[0].y, 0);
        return 0;
    }
    const bool ring = n >= 4 && PlanDistance(source[0], source[n - 1]) < 1e-6;
    for (int i = 0; i + 1 < n; ++i) {
        const POINT3D& a = source[i > 0 ? i - 1 : ring ? n - 2 : 0];
        const POINT3D& b = source[i];
        const POINT3D& c = source[i + 1];
        const POINT3D& d = source[i + 2 < n ? i + 2 : ring ? 1 : n - 1];
        const double c3x = -a.x + 3 * b.x - 3 * c.x + d.x, c3y = -a.y + 3 * b.y - 3 * c.y + d.y;
        const double c2x = 2 * a.x - 5 * b.x + 4 * c.x - d.x, c2y = 2 * a.y - 5 * b.y + 4 * c.y - d.y;
        const double c1x = -a.x + c.x, c1y = -a.y + c.y;
        const double c0x = 2 * b.x, c0y = 2 * b.y;
        auto at = [&](double t) {
            return POINT3D((((c3x * t + c2x) * t + c1x) * t + c0x) / 2, (((c3y * t + c2y) * t + c1y) * t + c0y) / 2, 0);
        };
        const double length = PlanDistance(b, c);
        const int g = length > step ? static_cast<int>(length / step) + 1 : 1;
        for (int k = 0; k <= g; ++k) {
            const POINT3D p = at(static_cast<double>(k) / (g + 1));
            if (count == 0 || PlanDistance(*LastPoint(), p) > step) push_back(p.x, p.y, 0);
        }
        if (i + 2 == n) {
            const POINT3D end = at(1);
            push_back(end.x, end.y, 0);
        }
    }
    return 0;
}

// Moves the ends of segments that cross a box edge onto that edge, clamps every point into the
// box and drops the points that lie between two neighbours on one straight horizontal or vertical
// line.
void THROWBUBBLE::FitToBox() {
    for (int i = 1; i < count; ++i) {
        POINT3D a = points[i - 1], b = points[i];
        if (a.x < x1 && x1 < b.x) {
            a.y = (a.y + b.y) / 2;
            a.x = x1;
        } else if (b.x < x1 && x1 < a.x) {
            b.y = (a.y + b.y) / 2;
            b.x = x1;
        }
        if (a.x < x2 && x2 < b.x) {
            b.y = (a.y + b.y) / 2;
            b.x = x2;
        } else if (b.x < x2 && x2 < a.x) {
            a.y = (a.y + b.y) / 2;
            a.x = x2;
        }
        if (a.y < y1 && y1 < b.y) {
            a.x = (a.x + b.x) / 2;
            a.y = y1;
        } else if (b.y < y1 && y1 < a.y) {
            b.x = (a.x + b.x) / 2;
            b.y = y1;
        }
        if (a.y < y2 && y2 < b.y) {
            b.x = (a.x + b.x) / 2;
            b.y = y2;
        } else if (b.y < y2 && y2 < a.y) {
            a.x = (a.x + b.x) / 2;
            a.y = y2;
        }
        points[i - 1] = a;
        points[i] = b;
    }
    for (int i = 0; i < count; ++i) {
        points[i].x = Clamp(points[i].x, x1, x2);
        points[i].y = Clamp(points[i].y, y1, y2);
    }
    for (int i = count - 2; i >= 1; --i) {
        const POINT3D &prev = points[i - 1], &p = points[i], &next = points[i + 1];
        if ((prev.x == p.x && next.x == p.x) || (prev.y == p.y && next.y == p.y)) Erase(i, i);
    }
}
