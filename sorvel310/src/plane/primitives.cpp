// Builders of the drawing primitives: polylines (1001-1003), ellipses and arcs (1011-1014) and
// circles (1021-1023), and the construction of an arc's centre and plane from points.
#include <cmath>

#include "core/sorvel_internal.h"

using namespace sorvel;

// A polyline is a run of nodes in fixed order: one first, any number of middle ones, one last. The
// first and middle nodes carry the pen, and the last one gets 0.
SORVEL_API int32_t gm_poly_startpoint(gm_model* m, const gm_point* p, int16_t pen) {
    return AppendPoint(m, GM_POLYLINE_FIRST, pen, p);
}

SORVEL_API int32_t gm_poly_midpoint(gm_model* m, const gm_point* p, int16_t pen) {
    return AppendPoint(m, GM_POLYLINE_NEXT, pen, p);
}

SORVEL_API int32_t gm_poly_endpoint(gm_model* m, const gm_point* p) {
    return AppendPoint(m, GM_POLYLINE_LAST, 0, p);
}

SORVEL_API int32_t gm_line(gm_model* m, int16_t pen, const gm_point* p1, const gm_point* p2) {
    gm_poly_startpoint(m, p1, pen);
    return gm_poly_endpoint(m, p2);
}

// Closes the outline by ending on p1 again, which makes five nodes. The corners are taken in the
// given order, and it is not checked that they form a rectangle.
SORVEL_API int32_t gm_rect(gm_model* m, int16_t pen, const gm_point* p1, const gm_point* p2, const gm_point* p3,
                           const gm_point* p4) {
    gm_poly_startpoint(m, p1, pen);
    gm_poly_midpoint(m, p2, pen);
    gm_poly_midpoint(m, p3, pen);
    gm_poly_midpoint(m, p4, pen);
    return gm_poly_endpoint(m, p1);
}

// 1001 first point, 1002 the middle points, 1003 the last; one point gives a lone 1003.
SORVEL_API int32_t gm_poly(gm_model* m, int16_t pen, const gm_point* points, int32_t count) {
    // An empty list appends nothing and returns 0.
    if (count <= 0) return 0;
    if (count > 1) gm_poly_startpoint(m, &points[0], pen);
    for (int32_t i = 1; i < count - 1; ++i) gm_poly_midpoint(m, &points[i], pen);
    return gm_poly_endpoint(m, &points[count - 1]);
}

// A circle takes three nodes in a row: the centre with the pen, the unit normal, and a node whose
// x holds the radius.
SORVEL_API int32_t gm_circle(gm_model* m, int16_t pen, const gm_point* centre, const gm_vector* normal,
                             double radius) {
    gm_vector unit;
    gm_vector_normalcopy(&unit, normal);
    const gm_point size{radius, 0, 0};
    AppendPoint(m, GM_CIRCLE_CENTRE, pen, centre);
    AppendPoint(m, GM_CIRCLE_NORMAL, 0, &unit);
    return AppendPoint(m, GM_CIRCLE_RADIUS, 0, &size);
}

// An ellipse takes four nodes in a row: the centre with the pen, the unit normal, the major axis,
// and a node that packs start angle, end angle and ratio into x, y and z.
SORVEL_API int32_t gm_ellipse(gm_model* m, int16_t pen, const gm_point* centre, const gm_vector* normal,
                              const gm_vector* major, double start, double end, double ratio) {
    // Equal angles are refused before any node is written, so a full ellipse has to be given as 0
    // to a full turn.
    if (std::fabs(end - start) <= g_tol.angle) return GM_ERR_INPUT;
    gm_vector unit;
    gm_vector_normalcopy(&unit, normal);
    const gm_point values{start, end, ratio};
    AppendPoint(m, GM_ELLIPSE_CENTRE, pen, centre);
    AppendPoint(m, GM_ELLIPSE_NORMAL, 0, &unit);
    // Not normalized, unlike the normal: its length is the major semi-axis.
    AppendPoint(m, GM_ELLIPSE_AXIS, 0, major);
    return AppendPoint(m, GM_ELLIPSE_ANGLES, 0, &values);
}

// The radius is the start point's; the end point gives only the end angle.
SORVEL_API int32_t gm_arc(gm_model* m, int16_t pen, const gm_point* centre, const gm_vector* normal,
                          const gm_point* start, const gm_point* end) {
    // The vector to the start point serves as the major axis, so its length gives the radius and
    // the arc begins at angle 0.
    gm_vector major{start->x - centre->x, start->y - centre->y, start->z - centre->z};
    // Both sides are squares, which saves the root. A start on the centre has no radius and is
    // refused.
    if (gm_vector_dotproduct(&major, &major) <= g_tol.distance2) return GM_ERR_INPUT;
    gm_vector toEnd{end->x - centre->x, end->y - centre->y, end->z - centre->z};
    double angle = gm_vector_angle(&major, &toEnd);
    gm_vector quarter;
    // Points a quarter turn onwards from the start, counter-clockwise about the normal. An end
    // more than 90 degrees away from it lies in the second half turn: with the start at +x and the
    // end at -y about z, the measured 90 degrees become 270.
    gm_vector_crossproduct(normal, &major, &quarter);
    // An end in the start direction keeps the end angle 0 (and is refused below): exactly
    // perpendicular vectors measure a hair above the engine's pi/2.
    if (angle > 0.0 && gm_vector_angle(&toEnd, &quarter) > kHalfPi) angle = kTwoPi - angle;
    return gm_ellipse(m, pen, centre, normal, &major, 0.0, angle, 1.0);
}

SORVEL_API int32_t gm_arc_3p(gm_model* m, int16_t pen, const gm_point* centre, const gm_point* start,
                             const gm_point* middle, const gm_point* end) {
    gm_point c;
    gm_vector n;
    // Points without a usable arc are refused here, before anything is appended to the model.
    if (gm_arc_center_normal(centre, start, middle, end, &c, &n) != 0) return GM_ERR_INPUT;
    return gm_arc(m, pen, &c, &n, start, end);
}

// Finds the circle through a, b and c by starting at the middle of the chord a-c and moving along
// its perpendicular. On failure the centre and the normal still get substitute values.
SORVEL_API int32_t gm_arc_circlecenter(const gm_point* a, const gm_point* b, const gm_point* c, gm_point* centre,
                                       gm_vector* normal) {
    const gm_vector zAxis{0, 0, 1};
    gm_vector u;
    double L = gm_unitvector_build(a, c, &u);
    // With a and c in the same place there is no chord to start from.
    if (L <= g_tol.distance) {
        *centre = *a;
        if (normal) *normal = zAxis;
        return GM_ERR_INPUT;
    }
    double d = gm_distance_p_line(b, a, &u);
    // The three points lie on one line, so no finite circle passes through them; the middle of a
    // and c stands in for the centre.
    if (d <= g_tol.distance) {
        gm_point_copy_mid(centre, a, c);
        if (normal) *normal = zAxis;
        return GM_ERR_INPUT;
    }
    gm_vector w, n, v;
    gm_unitvector_build(a, b, &w);
    // The order of the factors makes a, b, c run counter-clockwise about n, so an arc drawn from a
    // to c about this normal passes through b.
    gm_vector_crossproduct_normalized(&w, &u, &n);
    // Perpendicular to the chord and directed to the side of b, which gives d its positive sign in
    // the formula below.
    gm_vector_crossproduct_normalized(&u, &n, &v);
    gm_point mid;
    gm_point_copy_mid(&mid, a, c);
    double e = gm_distance_p_line(b, &mid, &v);
    // Here e is the offset of b along the chord from its middle, and the formula makes the centre
    // equally far from a and b. For a = (0,0), b = (4,2), c = (8,0): L / 2 = 4, d = 2, e = 0, so
    // the shift is (4 - 16) / 4 = -3. The centre is (4,-3) and the radius 5.
    gm_point_move_unitv(centre, &mid, &v, (e * e + d * d - (L / 2) * (L / 2)) / (2 * d));
    if (normal) *normal = n;
    return 0;
}

namespace sorvel {

int32_t gm_arc_center_normal(const gm_point* centre, const gm_point* start, const gm_point* middle,
                             const gm_point* end, gm_point* centreOut, gm_vector* normalOut) {
    const gm_vector zAxis{0, 0, 1};
    // Start and end must be apart, so a full circle cannot be described this way.
    gm_vector chord{end->x - start->x, end->y - start->y, end->z - start->z};
    if (gm_vector_dotproduct(&chord, &chord) <= g_tol.distance2) {
        *centreOut = *start;
        *normalOut = zAxis;
        return GM_ERR_INPUT;
    }
    // A middle point takes precedence, and the centre is then not read at all.
    if (middle) return gm_arc_circlecenter(start, middle, end, centreOut, normalOut);
    *centreOut = *centre;
    gm_vector rs{start->x - centre->x, start->y - centre->y, start->z - centre->z};
    gm_vector re{end->x - centre->x, end->y - centre->y, end->z - centre->z};
    // Without a middle point the plane comes from the two radii. Neither may vanish, and they may
    // not be closer than 0.1 degree to opposite directions, where the plane is undefined.
    if (gm_vector_dotproduct(&rs, &rs) > g_tol.distance2 && gm_vector_dotproduct(&re, &re) > g_tol.distance2 &&
        gm_vector_angle(&rs, &re) <= 3.139847324337796) {
        // About this normal the way from start to end is always the shorter one, below half a
        // turn.
        gm_vector_crossproduct_normalized(&rs, &re, normalOut);
        return 0;
    }
    *normalOut = zAxis;
    return GM_ERR_INPUT;
}

}  // namespace sorvel
