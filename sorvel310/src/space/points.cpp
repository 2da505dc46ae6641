// Operations on single points: rotations about the world axes, midpoints and sums, moves along a
// direction or towards a point; and the angle, plane-side and half-arc helpers of the shape
// generators and the hidden-line engine.
#include <cmath>

#include "core/sorvel_internal.h"

using namespace sorvel;

// The new y and z are both computed before either is stored, because each needs the old value of
// both. A positive angle turns +y towards +z: (0, 1, 0) turned by pi/2 becomes (0, 0, 1).
SORVEL_API void gm_point_rotate_by_x(gm_point* p, double angle) {
    double c = std::cos(angle), s = std::sin(angle);
    double y = p->y * c - p->z * s;
    double z = p->y * s + p->z * c;
    p->y = y;
    p->z = z;
}

// The signs differ from the other two rotations because a positive angle here turns +z towards +x.
SORVEL_API void gm_point_rotate_by_y(gm_point* p, double angle) {
    double c = std::cos(angle), s = std::sin(angle);
    double x = p->x * c + p->z * s;
    double z = p->z * c - p->x * s;
    p->x = x;
    p->z = z;
}

SORVEL_API void gm_point_rotate_by_z(gm_point* p, double angle) {
    double c = std::cos(angle), s = std::sin(angle);
    double x = p->x * c - p->y * s;
    double y = p->y * c + p->x * s;
    p->x = x;
    p->y = y;
}

SORVEL_API void gm_point_copy_xy(gm_point* dst, const gm_point* src) {
    dst->x = src->x;
    dst->y = src->y;
    dst->z = 0.0;
}

SORVEL_API void gm_point_copy_mid(gm_point* out, const gm_point* a, const gm_point* b) {
    // The sums are evaluated before the call writes, so out may be the same point as a or b.
    gm_vector_set(out, (a->x + b->x) * 0.5, (a->y + b->y) * 0.5, (a->z + b->z) * 0.5);
}

SORVEL_API void gm_point_copy_sum(gm_point* out, const gm_point* a, const gm_point* b) {
    gm_vector_set(out, a->x + b->x, a->y + b->y, a->z + b->z);
}

SORVEL_API void gm_point_move_v(gm_point* out, const gm_point* p, const gm_vector* v, double d) {
    double s = gm_vector_dotproduct(v, v);
    if (s < g_tol.distance2) {
        *out = *p;
        return;
    }
    double f = d / std::sqrt(s);
    gm_vector_set(out, p->x + f * v->x, p->y + f * v->y, p->z + f * v->z);
}

// There is no division here, so the step is d only when unit has length 1.
SORVEL_API void gm_point_move_unitv(gm_point* out, const gm_point* p, const gm_vector* unit, double d) {
    gm_vector_set(out, p->x + d * unit->x, p->y + d * unit->y, p->z + d * unit->z);
}

// d is a distance, not a fraction. From (0, 0, 0) towards (10, 0, 0) with d = 3 the factor is 0.3;
// a d beyond the distance passes q, and a negative d moves away from it.
SORVEL_API void gm_point_move_p(gm_point* out, const gm_point* p, const gm_point* q, double d) {
    double distance = gm_distance(p, q);
    if (distance < g_tol.distance) {
        *out = *p;
        return;
    }
    double f = d / distance;
    gm_vector_set(out, p->x + f * (q->x - p->x), p->y + f * (q->y - p->y), p->z + f * (q->z - p->z));
}

SORVEL_API void gm_point_swap(gm_point* a, gm_point* b) {
    gm_point t = *a;
    *a = *b;
    *b = t;
}

SORVEL_API void gm_point_sort_by_z(gm_point* a, gm_point* b) {
    if (b->z < a->z) gm_point_swap(a, b);
}

namespace sorvel {

// Gives the full turn of w from h, with v telling the two halves apart. With h = +x, v = +y and w
// = -y, alpha is pi/2 and w is pi away from v, so the result is 3 pi/2.
double gm_vector_view_angle(const gm_vector* h, const gm_vector* v, const gm_vector* w) {
    double alpha = gm_vector_angle(w, h);
    return gm_vector_angle(w, v) > kHalfPi ? kTwoPi - alpha : alpha;
}

// The plane passes through q. The difference runs from p to q, so a negative product means p lies
// on the side n points to, and the result is 1. The length of n scales the product and with it the
// effect of the tolerance.
int gm_point_plane_side(const gm_point* p, const gm_point* q, const gm_vector* n) {
    gm_vector d{q->x - p->x, q->y - p->y, q->z - p->z};
    double s = gm_vector_dotproduct(&d, n);
    if (s > g_tol.plane) return -1;
    if (s >= -g_tol.plane) return 0;
    return 1;
}

// The arc's points at angle 0 (M) and pi (N) lie on the axis e through the centre; the half in
// [pi, 2 pi] is appended less slivers of up to one degree at its ends.
void gm_arc_front_part(gm_model* m, const gm_point* centre, const gm_vector* normal, double radius,
                       const gm_point* start, const gm_point* end, double a1, double a2, const gm_vector* e,
                       int16_t pen) {
    const double kTwoPiLessDegree = 6.265732014659637;
    const double kPiPlusDegree = 3.1590459461097335;
    gm_point mPoint, nPoint;
    gm_point_move_unitv(&mPoint, centre, e, radius);
    gm_point_move_unitv(&nPoint, centre, e, -radius);
    // A start in this half with a1 < a2 means the arc never leaves the half and is kept whole.
    // Otherwise it runs on through angle 0, so the piece up to M is taken here and a second piece
    // may follow below: from 270 to 225 degrees gives 270 to 360 and 180 to 225.
    if (a1 >= kPi) {
        if (a1 < a2) {
            gm_arc(m, pen, centre, normal, start, end);
            return;
        }
        if (a1 < kTwoPiLessDegree) gm_arc(m, pen, centre, normal, start, &mPoint);
    }
    if (a2 > kPiPlusDegree) {
        gm_arc(m, pen, centre, normal, &nPoint, end);
        return;
    }
    // With both ends in the other half, a2 < a1 means the arc goes round through the whole of [pi,
    // 2 pi], as from 90 to 45 degrees. With a1 < a2 it never reaches that half and nothing is
    // added.
    if (a2 < a1 && a1 < kPi) gm_arc(m, pen, centre, normal, &nPoint, &mPoint);
}

}  // namespace sorvel
