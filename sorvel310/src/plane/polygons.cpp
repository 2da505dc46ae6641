// Measures and tests of polygons in the xy plane: bounding box, point in polygon (a winding-angle
// test), area, the parts of a segment inside a polygon, overlap of two polygons, and the outline
// of a band around a polyline.
#include <cmath>

#include "core/sorvel_internal.h"

using namespace sorvel;

namespace {

constexpr double k150Degrees = 2.6179938779914917;
// A segment cut by a polygon's edges keeps at most this many points.
constexpr int kMaxSegmentPoints = 70;

double LengthXY(const gm_point& a, const gm_point& b) {
    double dx = b.x - a.x, dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

namespace sorvel {

// The angle of the direction from a to b, from 0 up to a full turn, except that straight down is
// -90 degrees: (1,-1) gives 315 and (-1,-1) gives 225. A difference in x below 0.0001 counts as
// vertical, which avoids the division; coinciding points give 90.
double gm_direction_angle_xy(const gm_point* a, const gm_point* b) {
    if (std::fabs(a->x - b->x) < 0.0001) return b->y >= a->y ? kHalfPi : -kHalfPi;
    double t = std::atan((b->y - a->y) / (b->x - a->x));
    if (b->x >= a->x) return t < 0 ? t + kTwoPi : t;
    return t + kPi;
}

// The turn from a to b by the shorter way: from 350 to 10 degrees it is +20, not -340. Only one
// full turn is corrected, which is enough for the angles of gm_direction_angle_xy, including its
// -90.
double gm_angle_difference(double a, double b) {
    double d = b - a;
    if (b > a && d > kPi) return d - kTwoPi;
    if (b < a && d < -kPi) return d + kTwoPi;
    return d;
}

int gm_poly_lineseg_parts_xy(const gm_point* a, const gm_point* b, const gm_point* points, int count,
                             double* length, gm_point* firstStart, gm_point* firstEnd) {
    *length = 0.0;
    // The length is judged in xy, so a segment parallel to the z axis is handled here as a single
    // point. If that point is inside or on the edge, the whole spatial length counts.
    if (LengthXY(*a, *b) < g_tol.distance) {
        if (gm_poly_point_inside_xy(a, points, count) == 0) return 0;
        *length = gm_distance(a, b);
        if (firstStart && firstEnd) {
            *firstStart = *a;
            *firstEnd = *b;
        }
        return 1;
    }
    // Points on the segment in order of their distance from a.
    gm_point cuts[kMaxSegmentPoints];
    // Distances from a, parallel to cuts and kept in ascending order; both arrays must be shifted
    // together.
    double at[kMaxSegmentPoints];
    int n = 2;
    cuts[0] = *a;
    at[0] = 0.0;
    cuts[1] = *b;
    at[1] = gm_distance(a, b);
    for (int i = 0; i < count; ++i) {
        // The predecessor of the first vertex is the last one, which adds the closing edge.
        const gm_point* prev = &points[i == 0 ? count - 1 : i - 1];
        gm_point x;
        if (gm_lineseg_intersection_xy(a, b, prev, &points[i], &x) != 0) continue;
        double d = gm_distance(a, &x);
        bool known = false;
        int place = n;
        for (int k = 0; k < n; ++k) {
            // A crossing at a vertex is reported by both of its edges; a second cut at the same
            // distance would only make an empty piece. The place is the first entry farther than
            // d: with distances 0 and 10, a cut at 4 goes to index 1.
            if (std::fabs(at[k] - d) <= g_tol.distance) known = true;
            if (place == n && at[k] > d) place = k;
        }
        if (known) continue;
        if (n == kMaxSegmentPoints) return 1;  // too many crossings: length 0
        std::memmove(&cuts[place + 1], &cuts[place], (n - place) * sizeof(gm_point));
        std::memmove(&at[place + 1], &at[place], (n - place) * sizeof(double));
        cuts[place] = x;
        at[place] = d;
        ++n;
    }
    int result = 0;
    for (int k = 0; k + 1 < n; ++k) {
        gm_point mid;
        // No edge is crossed between neighbouring cuts, so the midpoint speaks for the whole
        // piece. For the square 0..10 and a segment from (-5,5) to (15,5) the cuts are at 0, 5, 15
        // and 20, and only the middle piece counts, with length 10.
        gm_point_copy_mid(&mid, &cuts[k], &cuts[k + 1]);
        if (gm_poly_point_inside_xy(&mid, points, count) <= 0) continue;
        // Only the first inside piece is handed out, while the length sums them all.
        if (result == 0 && firstStart && firstEnd) {
            *firstStart = cuts[k];
            *firstEnd = cuts[k + 1];
        }
        result = 1;
        *length += gm_distance(&cuts[k], &cuts[k + 1]);
    }
    return result;
}

// Gives the two border points beside p for a band of the given width, left and right as seen along
// the polyline. A missing prev or next marks an end of the line, where the border points lie
// square to the single edge.
void gm_poly_edgepoint_pair_xy(const gm_point* prev, const gm_point* p, const gm_point* next, double width,
                               gm_point* left, gm_point* right) {
    if ((!prev && !next) || width < g_tol.distance) {
        *left = *right = *p;
        return;
    }
    const gm_vector zAxis{0, 0, 1};
    double h = width / 2;
    gm_vector u1, u2, direction;
    if (prev) gm_unitvector_build(p, prev, &u1);
    if (next) gm_unitvector_build(p, next, &u2);
    if (!prev) {
        gm_vector_crossproduct(&zAxis, &u2, &direction);
        gm_vector_normalize(&direction);
    } else {
        // u1 points backwards, so this product gives the left side, just as z x u2 does at the
        // first point: travelling along +x, both yield +y.
        gm_vector_crossproduct(&u1, &zAxis, &direction);
        gm_vector_normalize(&direction);
        double angle = next ? gm_vector_angle(&u1, &u2) : 0.0;
        // Between 0.1 and 179.9 degrees the two borders meet on the bisector. Outside that range
        // the line is nearly straight or folded back, and the perpendicular of the incoming edge
        // is kept, because the bisector or the mitre length becomes unusable.
        if (next && angle >= kTenthDegree && angle <= 3.139847324337796) {
            gm_vector m;
            gm_vector_normalized_midway(&u1, &u2, &m);
            // The bisector points into the bend, which may be on either side; it is turned to the
            // left so that the borders do not swap.
            if (gm_vector_dotproduct(&m, &direction) < 0) gm_vector_negation(&m);
            direction = m;
            // Along the bisector the distance must be longer to keep the width square to both
            // edges: at a right angle the half width is divided by cos 45, so 1 becomes 1.414.
            h /= std::cos(kHalfPi - angle / 2);  // the mitre
        }
    }
    gm_point_move_unitv(left, p, &direction, h);
    gm_point_move_unitv(right, p, &direction, -h);
}

}  // namespace sorvel

SORVEL_API void gm_poly_bounding_box(const gm_point* points, int32_t count, gm_point* min, gm_point* max) {
    gm_point lo{0, 0, 0}, hi{0, 0, 0};
    for (int32_t i = 0; i < count; ++i) {
        const gm_point& p = points[i];
        // The box starts from the first point rather than from the origin, which need not belong
        // to it. Without points it stays all zero.
        if (i == 0) {
            lo = hi = p;
            continue;
        }
        lo = gm_point{std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = gm_point{std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    *min = lo;
    *max = hi;
}

// Sums the turns of the direction from p to the vertices; a turn beyond 150 degrees means p may
// lie on that edge.
SORVEL_API int32_t gm_poly_point_inside_xy(const gm_point* p, const gm_point* points, int32_t count) {
    // The result is 0 outside, 1 on the boundary and 2 inside; fewer than three points enclose
    // nothing.
    if (count <= 2) return 0;
    double sum = 0.0, previousAngle = 0.0;
    // One step more than there are vertices, so that the last turn leads back to the first vertex
    // and closes the polygon.
    for (int32_t s = 0; s <= count; ++s) {
        const gm_point& v = points[s % count];
        if (gm_distance_xy(p, &v) <= g_tol.distance) return 1;
        double angle = gm_direction_angle_xy(p, &v);
        if (s > 0) {
            const gm_point& previous = points[s - 1];
            double turn = gm_angle_difference(previousAngle, angle);
            if (std::fabs(turn) > k150Degrees) {
                gm_vector edge{v.x - previous.x, v.y - previous.y, v.z - previous.z};
                if (gm_distance_p_line_xy(p, &v, &edge) <= g_tol.distance) return 1;
            }
            sum += turn;
        }
        previousAngle = angle;
    }
    // Around an inside point the turns add up to a full turn, around an outside point to 0, so
    // half a turn separates the two. The absolute value makes the direction of the outline
    // irrelevant.
    return std::fabs(sum) > kPi ? 2 : 0;
}

SORVEL_API double gm_poly_area_xy(const gm_point* points, int32_t count) {
    if (count <= 2) return 0.0;
    gm_point g{0, 0, 0};
    for (int32_t i = 0; i < count; ++i) gm_point_copy_sum(&g, &g, &points[i]);
    // Any reference point would do for the signed sum; the mean of the vertices keeps the
    // triangles small.
    g = gm_point{g.x / count, g.y / count, g.z / count};
    double sum = 0.0;
    for (int32_t i = 0; i < count; ++i) {
        const gm_point& previous = points[i == 0 ? count - 1 : i - 1];
        const gm_point& v = points[i];
        double turn = gm_angle_difference(gm_direction_angle_xy(&g, &previous), gm_direction_angle_xy(&g, &v));
        // The signed area of the triangle between g and one edge. In a concave polygon the
        // triangles with a backward turn are subtracted. A square of side 2 gives four times 0.5 *
        // 1.414 * 1.414 * 1 = 4.
        sum += 0.5 * gm_distance(&g, &previous) * gm_distance(&g, &v) * std::sin(turn);
    }
    return std::fabs(sum);
}

SORVEL_API int32_t gm_poly_lineseg_inside_xy(const gm_point* a, const gm_point* b, const gm_point* points,
                                             int32_t count, double* length) {
    return gm_poly_lineseg_parts_xy(a, b, points, count, length, nullptr, nullptr);
}

// Polygons that touch along an edge or at a corner count as overlapping.
SORVEL_API int32_t gm_poly_overlaps_xy(const gm_point* a, int32_t countA, const gm_point* b, int32_t countB) {
    gm_point minA, maxA, minB, maxB;
    gm_poly_bounding_box(a, countA, &minA, &maxA);
    gm_poly_bounding_box(b, countB, &minB, &maxB);
    // Strict comparisons let boxes that merely touch go on to the exact tests.
    if (minA.x > maxB.x || minB.x > maxA.x || minA.y > maxB.y || minB.y > maxA.y) return 0;
    // Only vertices strictly inside settle it here; contact on the boundary is left to the edge
    // test.
    for (int32_t i = 0; i < countA; ++i)
        if (gm_poly_point_inside_xy(&a[i], b, countB) == 2) return 1;
    // Needed in both directions: if b lies wholly within a, no vertex of a is inside b.
    for (int32_t i = 0; i < countB; ++i)
        if (gm_poly_point_inside_xy(&b[i], a, countA) == 2) return 1;
    for (int32_t i = 0; i < countA; ++i)
        for (int32_t j = 0; j < countB; ++j) {
            // Two bars crossing like a plus sign have no vertex inside each other; only their
            // edges show the overlap.
            gm_point x;
            const gm_point* a0 = &a[i == 0 ? countA - 1 : i - 1];
            const gm_point* b0 = &b[j == 0 ? countB - 1 : j - 1];
            if (gm_lineseg_intersection_xy(a0, &a[i], b0, &b[j], &x) == 0) return 1;
        }
    return 0;
}

// Writes a closed ring of 2 * count points: the right border forwards, then the left border
// backwards. For 3 points the right ones take places 0, 1, 2 and the left ones 5, 4, 3. The output
// must have room for all of them.
SORVEL_API int32_t gm_poly_edgepoints_xy(const gm_point* points, int32_t count, double width, gm_point* out) {
    if (count < 2) return 0;
    for (int32_t i = 0; i < count; ++i) {
        gm_point left, right;
        gm_poly_edgepoint_pair_xy(i > 0 ? &points[i - 1] : nullptr, &points[i],
                                  i + 1 < count ? &points[i + 1] : nullptr, width, &left, &right);
        out[i] = right;
        out[2 * count - 1 - i] = left;
    }
    return 2 * count;
}
