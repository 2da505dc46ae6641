// Distances between points, lines, segments and planes; nearest points and intersections of
// lines, segments, planes, boxes and tubes; slope tests of segments; and the eye information.
// A line is a point and a direction (a unit vector unless stated), a plane a point and a unit normal.
#include <cmath>

#include "core/sorvel_internal.h"

using namespace sorvel;

namespace {

// Measures and intersects by projecting differences of points onto unit directions with dot
// products. Several entry points are thin layers: the segment distance rests on
// gm_lineseg_p_nearest_to_p, the nearest point to a line and the tube intersection on
// gm_line_p_at_dist_from_line, and the plan (xy) distances to lines and segments flatten z and
// reuse the spatial code. Intersections return a status and put the point in out, so the status
// must be read before the point is used. Squared lengths up to 1e-10 count as zero here, so
// gm_distance reports 0 for points within 0.00001 of each other.
double Rooted(double squared) {
    return squared > 1e-10 ? std::sqrt(squared) : 0.0;
}

gm_vector Sub(const gm_point& a, const gm_point& b) {
    return gm_vector{a.x - b.x, a.y - b.y, a.z - b.z};
}

double LengthXY(const gm_point& a, const gm_point& b) {
    double dx = b.x - a.x, dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

gm_point Flat(const gm_point& p) {
    return gm_point{p.x, p.y, 0.0};
}

// L sqrt(1 - c^2) for the unit direction v from q, with c the cosine towards p.
double DistanceFromLine(const gm_point* p, const gm_point* q, const gm_vector* v) {
    double L = gm_distance(q, p);
    if (L < 1e-10) return 0.0;
    gm_vector u;
    gm_unitvector_build(q, p, &u);
    double c = gm_vector_dotproduct(v, &u);
    // The cosine is squared, so it does not matter which way v points. With L = 5 and c = 0.8, s
    // is 0.36 and the distance 5 * 0.6 = 3. The test below also keeps a value rounded to just
    // under zero away from the root.
    double s = 1.0 - c * c;
    if (s < 1e-10) return 0.0;
    return L * std::sqrt(s);
}

}  // namespace

SORVEL_API double gm_distance(const gm_point* a, const gm_point* b) {
    gm_vector d = Sub(*b, *a);
    return Rooted(gm_vector_dotproduct(&d, &d));
}

SORVEL_API double gm_distance_xy(const gm_point* a, const gm_point* b) {
    double dx = b->x - a->x, dy = b->y - a->y;
    return Rooted(dx * dx + dy * dy);
}

SORVEL_API double gm_distance_p_line(const gm_point* p, const gm_point* q, const gm_vector* unit) {
    return DistanceFromLine(p, q, unit);
}

SORVEL_API double gm_distance_p_line_xy(const gm_point* p, const gm_point* q, const gm_vector* v) {
    // A vertical line is a single point in plan and has no direction left to scale, so the
    // distance to q is the answer. Other directions are shortened by flattening and must be
    // brought back to unit length.
    if (gm_vector_is_vertical(v, g_tol.angle)) return gm_distance_xy(p, q);
    gm_point fp = Flat(*p), fq = Flat(*q);
    gm_vector fv = Flat(*v);
    gm_vector_set_len(&fv, 1.0);
    return DistanceFromLine(&fp, &fq, &fv);
}

SORVEL_API double gm_distance_p_lineseg(const gm_point* p, const gm_point* a, const gm_point* b) {
    gm_point foot;
    // The foot lies on the endless line, so it counts only when the status says it falls between
    // the ends; otherwise the nearer end is measured.
    switch (gm_lineseg_p_nearest_to_p(a, b, p, &foot)) {
        case 0: return gm_distance(p, &foot);
        case 2: return gm_distance(p, b);
        default: return gm_distance(p, a);  // before a, or a degenerate segment
    }
}

SORVEL_API double gm_distance_p_lineseg_xy(const gm_point* p, const gm_point* a, const gm_point* b) {
    gm_point fp = Flat(*p), fa = Flat(*a), fb = Flat(*b);
    return gm_distance_p_lineseg(&fp, &fa, &fb);
}

SORVEL_API double gm_distance_p_plane(const gm_point* p, const gm_point* q, const gm_vector* n) {
    gm_vector d = Sub(*p, *q);
    // The distance has no sign, so the side of the plane is lost; n must be a unit vector for it
    // to be a length.
    return std::fabs(gm_vector_dotproduct(&d, n));
}

SORVEL_API void gm_line_p_nearest_to_p(const gm_point* q, const gm_vector* v, const gm_point* p, gm_point* out) {
    gm_vector d = Sub(*p, *q);
    gm_point_move_unitv(out, q, v, gm_vector_dotproduct(&d, v));
}

SORVEL_API int32_t gm_line_plane_intersection(const gm_point* q, const gm_vector* v, const gm_point* p0,
                                              const gm_vector* n, gm_point* out) {
    double e = std::clamp(gm_vector_dotproduct(v, n), -1.0, 1.0);
    // An exactly parallel line never divides, whatever the tolerance was set to.
    if (std::fabs(e) < g_tol.angleSin || e == 0.0) {
        *out = *q;
        return GM_ERR_INPUT;
    }
    gm_vector d = Sub(*q, *p0);
    // The step along v is the height over the plane divided by the rate of approach: 10 above it
    // with v pointing straight down gives -10 / -1 = 10. A negative step is valid too, as the line
    // runs both ways from q.
    gm_point_move_unitv(out, q, v, -gm_vector_dotproduct(&d, n) / e);
    return 0;
}

SORVEL_API int32_t gm_line_p_at_dist_from_line(const gm_point* p, const gm_vector* u, const gm_point* q,
                                               const gm_vector* w, double d, gm_point* out) {
    double a = std::fabs(gm_vector_dotproduct(u, w));
    if (a > 0.9999984769133) {  // parallel within 0.1 degree
        *out = *p;
        return GM_ERR_INPUT;
    }
    double b = gm_distance_p_line(p, q, w);
    // Here p already lies on the second line: it is the answer for d = 0, while any real distance
    // is refused with -2.
    if (b < 1e-6) {
        *out = *p;
        return d >= 1e-6 ? -2 : 0;
    }
    gm_vector n;
    gm_vector_crossproduct_normalized(u, w, &n);
    gm_vector qp = Sub(*q, *p);
    // The part of qp along the common normal is the shortest distance between the two lines, and s
    // is the sine of the angle between them. The parallel test above keeps s away from zero.
    double g = std::fabs(gm_vector_dotproduct(&qp, &n));
    double s = std::sqrt(1.0 - a * a);
    gm_vector e = *u;
    gm_point ahead;
    gm_point_move_unitv(&ahead, p, u, 1.0);
    if (!(gm_distance_p_line(&ahead, q, w) < b)) gm_vector_negation(&e);
    double D = b * b - g * g >= 1e-8 ? std::sqrt(b * b - g * g) / s : 0.0;
    int32_t result = 0;
    if (d < 0.00001) {
        // the nearest point
    } else if (d > g) {
        // Stops short of the nearest point, where the distance is still d: in the example above d
        // = 6.5 takes off the root of 42.25 - 36, which is 2.5, and leaves 5.5. When d is larger
        // than b, D turns negative.
        D -= std::sqrt(d * d - g * g) / s;
    } else {
        result = 1;  // no point of line 1 comes that close to line 2
    }
    gm_point_move_unitv(out, p, &e, D);
    return result;
}

SORVEL_API int32_t gm_line_p_nearest_to_line(const gm_point* p, const gm_vector* u, const gm_point* q,
                                             const gm_vector* w, gm_point* out) {
    return gm_line_p_at_dist_from_line(p, u, q, w, 0.0, out);
}

SORVEL_API int32_t gm_line_tube_intersection(const gm_point* q, const gm_vector* v, const gm_point* axisPoint,
                                             const gm_vector* axis, double diameter, gm_point* out) {
    // The tube is endless. A line that misses or just touches it gives 1, with out set from the
    // nearest approach rather than from a crossing.
    return gm_line_p_at_dist_from_line(q, v, axisPoint, axis, diameter / 2.0, out);
}

SORVEL_API int32_t gm_line_p_at_dist_from_nearest(const gm_point* q, const gm_vector* v, const gm_point* p,
                                                  double d, gm_point* out) {
    gm_vector u;
    double L = gm_unitvector_build(p, q, &u);
    gm_vector dir = *v;
    // Turning the direction away from p selects the side of p's foot on which q lies.
    if (gm_vector_dotproduct(&u, &dir) < 0) gm_vector_negation(&dir);
    double g = std::min(gm_vector_dotproduct(&u, &dir), 1.0);
    if (g < 0.0001) {
        *out = *q;
        return GM_ERR_INPUT;
    }
    // The foot is g * L back from q, and the result lies d from it towards q. For p (0,0,0), q
    // (3,4,0), v (1,0,0) and d = 2 the step is 2 - 0.6 * 5 = -1, giving (2,4,0).
    gm_point_move_unitv(out, q, &dir, d - g * L);
    return 0;
}

SORVEL_API int32_t gm_line_intersection_xy(const gm_point* p, const gm_vector* u, const gm_point* q,
                                           const gm_vector* w, gm_point* out) {
    gm_point p2, q2;
    gm_point_move_unitv(&p2, p, u, 1000.0);
    gm_point_move_unitv(&q2, q, w, 1000.0);
    // The 1000 long segments only stand for the directions: crossings outside them (1 or 2) are
    // just as valid for lines and become 0.
    return gm_lineseg_intersection_xy(p, &p2, q, &q2, out) == -1 ? -1 : 0;
}

SORVEL_API int32_t gm_lineseg_p_nearest_to_p(const gm_point* a, const gm_point* b, const gm_point* p,
                                             gm_point* out) {
    gm_vector u;
    double L = gm_unitvector_build(a, b, &u);
    if (L < 0.00001) {
        *out = *a;
        return GM_ERR_INPUT;
    }
    gm_vector ap = Sub(*p, *a);
    double t = gm_vector_dotproduct(&ap, &u);
    // The foot is not clamped to the segment: with status 1 (before a) or 2 (beyond b) out lies
    // outside it, and the caller has to choose the end.
    gm_point_move_unitv(out, a, &u, t);
    if (t < 0) return 1;
    if (t > L) return 2;
    return 0;
}

SORVEL_API int32_t gm_lineseg_intersection_xy(const gm_point* a, const gm_point* b, const gm_point* c,
                                              const gm_point* d, gm_point* out) {
    double lengthAB = LengthXY(*a, *b);
    double dx2 = d->x - c->x, dy2 = d->y - c->y;
    if (lengthAB < g_tol.distance || dx2 * dx2 + dy2 * dy2 < g_tol.distance2) return GM_ERR_INPUT;
    double dx1 = b->x - a->x, dy1 = b->y - a->y;
    bool vertical1 = std::fabs(dx1) < 1e-10, horizontal1 = std::fabs(dy1) < 1e-10;
    bool vertical2 = std::fabs(dx2) < 1e-10, horizontal2 = std::fabs(dy2) < 1e-10;
    if ((vertical1 && vertical2) || (horizontal1 && horizontal2)) return GM_ERR_INPUT;
    gm_point x{0, 0, 0};
    // Vertical segments are handled apart because their slope would divide by zero; the horizontal
    // cases take y directly from the level segment.
    if (vertical1) {
        x.x = a->x;
        x.y = horizontal2 ? c->y : c->y + dy2 / dx2 * (x.x - c->x);
    } else if (vertical2) {
        x.x = c->x;
        x.y = horizontal1 ? a->y : a->y + dy1 / dx1 * (x.x - a->x);
    } else {
        double m1 = dy1 / dx1, m2 = dy2 / dx2;
        if (std::fabs(m1 - m2) < 1e-10) return GM_ERR_INPUT;
        if (horizontal1) {
            x.y = a->y;
            x.x = c->x + (x.y - c->y) / m2;
        } else if (horizontal2) {
            x.y = c->y;
            x.x = a->x + (x.y - a->y) / m1;
        } else {
            // Equates both line equations: a = (0,0) with slope 1 and c = (0,4) with slope -1 give
            // x = 4 / 2 = 2 and y = 2.
            x.x = (m1 * a->x - m2 * c->x + c->y - a->y) / (m1 - m2);
            x.y = a->y + m1 * (x.x - a->x);
        }
    }
    x.z = a->z + (b->z - a->z) * LengthXY(*a, x) / lengthAB;
    *out = x;
    gm_point midAB, midCD;
    gm_point_copy_mid(&midAB, a, b);
    // A point on the line belongs to the segment when it is within half the length of the
    // midpoint, plus the tolerance. The first segment is tested first, so 1 says nothing about the
    // second, while 2 means the point is on the first only.
    if (LengthXY(midAB, x) > lengthAB / 2 + g_tol.distance) return 1;
    gm_point_copy_mid(&midCD, c, d);
    return LengthXY(midCD, x) <= LengthXY(midCD, *d) + g_tol.distance ? 0 : 2;
}

SORVEL_API int32_t gm_lineseg_is_vertical(const gm_point* a, const gm_point* b, double tolerance) {
    // The tolerance is an angle in radians from the vertical. The limit stays below a right angle,
    // where the tangent grows without bound; values outside the range answer 0.
    if (tolerance < 0 || tolerance > 1.539380400258997) return 0;
    double dz = std::fabs(b->z - a->z);
    double q = (b->x - a->x) * (b->x - a->x) + (b->y - a->y) * (b->y - a->y);
    // Small squares are used unrooted, so a plan offset under about 0.0003 counts as almost
    // nothing. A segment of zero length passes this test and the horizontal one alike.
    double h = q > 1e-7 ? std::sqrt(q) : q;
    return h <= dz * std::tan(tolerance) ? 1 : 0;
}

SORVEL_API int32_t gm_lineseg_is_horizontal(const gm_point* a, const gm_point* b, double tolerance) {
    if (tolerance < 0 || tolerance > 1.539380400258997) return 0;
    double dz = std::fabs(b->z - a->z);
    double q = (b->x - a->x) * (b->x - a->x) + (b->y - a->y) * (b->y - a->y);
    double h = q > 1e-7 ? std::sqrt(q) : q;
    return dz <= std::tan(tolerance) * h ? 1 : 0;
}

// Of each pair of opposite faces the one on q's side is tried; the nearest crossing inside its
// face wins. Faces: 1 +x, 2 -x, 3 +y, 4 -y, 5 +z, 6 -z.
SORVEL_API int32_t gm_line_box_intersection(const gm_point* q, const gm_vector* v, const gm_point* centre,
                                            const gm_vector* xAxis, const gm_vector* zAxis, double sizeX,
                                            double sizeY, double sizeZ, gm_point* out) {
    gm_vector axes[3];
    axes[0] = *xAxis;
    axes[2] = *zAxis;
    gm_vector_crossproduct_normalized(zAxis, xAxis, &axes[1]);
    const double sizes[3] = {sizeX, sizeY, sizeZ};
    gm_vector towardsQ = Sub(*q, *centre);
    double best = 99999.9 * gm_distance(centre, q);
    int32_t hit = -1;
    for (int k = 0; k < 3; ++k) {
        bool negative = gm_vector_angle(&towardsQ, &axes[k]) >= kHalfPi;
        gm_point faceCentre;
        gm_point_move_unitv(&faceCentre, centre, &axes[k], (negative ? -0.5 : 0.5) * sizes[k]);
        gm_point crossing;
        // A line parallel to this pair of faces cannot hit them, but may still hit another pair.
        if (gm_line_plane_intersection(q, v, &faceCentre, &axes[k], &crossing) != 0) continue;
        gm_vector inFace = Sub(crossing, faceCentre);
        bool inside = true;
        // The offset is checked only along the two axes lying in the face; a crossing exactly on
        // an edge counts as inside.
        for (int j = 0; j < 3; ++j)
            if (j != k && std::fabs(gm_vector_dotproduct(&inFace, &axes[j])) > sizes[j] / 2) inside = false;
        double distance = gm_distance(q, &crossing);
        if (inside && distance < best) {
            best = distance;
            *out = crossing;
            // Turns axis and side into the face number: k = 1 on the negative side gives 2 + 2 =
            // 4, the -y face. Without a hit the result stays -1 and out is not written.
            hit = 2 * k + (negative ? 2 : 1);
        }
    }
    return hit;
}

SORVEL_API void gm_eyeinfo_init(gm_eyeinfo* eye, const gm_vector* view, const gm_vector* up) {
    gm_vector_normalcopy(&eye->view, view);
    // The up vector loses its part along the view, so that the eye system is orthonormal; one
    // along the view (or none) gives the view's default normal.
    bool perpendicular = false;
    if (up) {
        // The view must already be unit length here for the projection to be right. View
        // (0,0.6,-0.8) with up (0,0,1) gives along = -0.8 and up (0,0.48,0.36), scaled to
        // (0,0.8,0.6).
        const double along = gm_vector_dotproduct(up, &eye->view);
        eye->up = gm_vector{up->x - along * eye->view.x, up->y - along * eye->view.y, up->z - along * eye->view.z};
        perpendicular = gm_vector_normalize(&eye->up) == 0;
    }
    if (!perpendicular) gm_vector_default_normal(&eye->view, &eye->up);
    gm_vector back;
    gm_vector_negacopy(&back, &eye->view);
    const gm_point origin{0, 0, 0};
    // With z pointing back against the view and y up, the x axis left to gm_cs_init points to the
    // viewer's right. The origin is zero, so the system only turns.
    gm_cs_init(&eye->cs, &origin, nullptr, &eye->up, &back);
}

SORVEL_API void gm_eyeinfo_pos_in_cs(const gm_vector* view, const gm_cs* cs, gm_vector* out) {
    // The result is reversed, so it points from the object towards the eye, in the axes of cs.
    gm_vector_trans_to_cs(view, cs, out);
    gm_vector_set_len(out, 1.0);
    gm_vector_negation(out);
}

namespace sorvel {

int gm_point_on_lineseg_xy(const gm_point* p, const gm_point* a, const gm_point* b) {
    // Heights are ignored, and points up to the tolerance beyond either end still count as on the
    // segment.
    return gm_distance_p_lineseg_xy(p, a, b) <= g_tol.distance ? 1 : 0;
}

}  // namespace sorvel
