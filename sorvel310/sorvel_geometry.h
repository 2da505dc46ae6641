// Sorvel310 arithmetic: vectors, points, coordinate systems, distances, lines and eye information.
// Every function takes caller-owned records by pointer and doubles by value; an output may be the
// same record as an input unless noted. Angles are radians, the engine's pi is 3.14159265358979.
#pragma once

#include "sorvel_types.h"

// ---- vectors --------------------------------------------------------------------------------
// Unit results lying within 1e-12 of a world axis are snapped onto it exactly.
SORVEL_API void gm_vector_set(gm_vector* v, double x, double y, double z);
SORVEL_API void gm_point_set(gm_point* p, double x, double y, double z);  // same function
SORVEL_API void gm_vector_copy(gm_vector* dst, const gm_vector* src);
SORVEL_API void gm_point_copy(gm_point* dst, const gm_point* src);  // same function
// Copy scaled to length 1: 0, or -1 (dst holds the unscaled copy) below a squared length of 1e-6.
SORVEL_API int32_t gm_vector_normalcopy(gm_vector* dst, const gm_vector* src);
SORVEL_API int32_t gm_vector_normalcopy_xy(gm_vector* dst, const gm_vector* src);  // z set to 0
SORVEL_API void gm_vector_negacopy(gm_vector* dst, const gm_vector* src);
SORVEL_API gm_vector* gm_vector_negation(gm_vector* v);  // in place; returns v
SORVEL_API double gm_vector_get_len(const gm_vector* v);  // 0 below a squared length of 1e-8
// Scales v in place (a negative length reverses it); -1 and v unchanged below a squared length of 1e-6.
SORVEL_API int32_t gm_vector_set_len(gm_vector* v, double length);
SORVEL_API int32_t gm_vector_normalize(gm_vector* v);
SORVEL_API int32_t gm_vector_normalized_midway(const gm_vector* a, const gm_vector* b, gm_vector* out);
// The unit up vector of a view direction (in the vertical plane through it, z >= 0).
SORVEL_API void gm_vector_default_normal(const gm_vector* direction, gm_vector* out);
SORVEL_API double gm_vector_dotproduct(const gm_vector* a, const gm_vector* b);
// out = a x b; out must not be a or b.
SORVEL_API void gm_vector_crossproduct(const gm_vector* a, const gm_vector* b, gm_vector* out);
SORVEL_API void gm_vector_crossproduct_normalized(const gm_vector* a, const gm_vector* b, gm_vector* out);
// The unit vector from one point to another and their distance; (1, 0, 0) and 0 for coincident points.
SORVEL_API double gm_unitvector_build(const gm_point* from, const gm_point* to, gm_vector* out);
SORVEL_API double gm_unitvector_angle(const gm_vector* u, const gm_vector* v);  // unit inputs
SORVEL_API double gm_vector_angle(const gm_vector* a, const gm_vector* b);       // any lengths
// The angle from reference to v turning towards quarter (a quarter turn from reference), 0 to 2 pi:
// the angle between the two, or 2 pi minus it when v makes more than a right angle with quarter.
SORVEL_API double gm_vector_angle_ccw(const gm_vector* v, const gm_vector* reference, const gm_vector* quarter);
SORVEL_API int32_t gm_vector_are_parallel(const gm_vector* a, const gm_vector* b, double tolerance);
SORVEL_API int32_t gm_vector_are_perpendicular(const gm_vector* a, const gm_vector* b, double tolerance);
SORVEL_API int32_t gm_vector_are_against(const gm_vector* a, const gm_vector* b, double tolerance);
SORVEL_API int32_t gm_vector_is_vertical(const gm_vector* v, double tolerance);
SORVEL_API int32_t gm_vector_is_horizontal(const gm_vector* v, double tolerance);

// ---- points ---------------------------------------------------------------------------------
// Right-handed rotations in place about the world axes.
SORVEL_API void gm_point_rotate_by_x(gm_point* p, double angle);
SORVEL_API void gm_point_rotate_by_y(gm_point* p, double angle);
SORVEL_API void gm_point_rotate_by_z(gm_point* p, double angle);
SORVEL_API void gm_point_copy_xy(gm_point* dst, const gm_point* src);  // z set to 0
SORVEL_API void gm_point_copy_mid(gm_point* out, const gm_point* a, const gm_point* b);
SORVEL_API void gm_point_copy_sum(gm_point* out, const gm_point* a, const gm_point* b);
// out = p moved by d along v (any length); out = p for a v shorter than the distance tolerance.
SORVEL_API void gm_point_move_v(gm_point* out, const gm_point* p, const gm_vector* v, double d);
SORVEL_API void gm_point_move_unitv(gm_point* out, const gm_point* p, const gm_vector* unit, double d);
// out = p moved by d towards q; out = p when p and q coincide within the distance tolerance.
SORVEL_API void gm_point_move_p(gm_point* out, const gm_point* p, const gm_point* q, double d);
SORVEL_API void gm_point_swap(gm_point* a, gm_point* b);
SORVEL_API void gm_point_sort_by_z(gm_point* a, gm_point* b);  // afterwards a.z <= b.z

// ---- coordinate systems ---------------------------------------------------------------------
// Given axes are scaled to length 1 (not made perpendicular); a null axis is the normalised cross
// product of the other two (x = y x z, y = z x x, z = x x y). At least two axes must be given.
SORVEL_API void gm_cs_init(gm_cs* cs, const gm_point* origin, const gm_vector* x, const gm_vector* y,
                           const gm_vector* z);
SORVEL_API int32_t gm_cs_identity(gm_cs* cs);
SORVEL_API void gm_cs_copy(gm_cs* dst, const gm_cs* src);
// out = a b (transform by b, then by a); out must be a third record.
SORVEL_API void gm_cs_multiply(const gm_cs* a, const gm_cs* b, gm_cs* out);
SORVEL_API int32_t gm_cs_inverse(const gm_cs* cs, gm_cs* out);  // -1 and out unchanged when singular
// Null arguments change nothing.
SORVEL_API void gm_cs_set_origo(gm_cs* cs, const gm_point* origin);
SORVEL_API void gm_cs_set_x(gm_cs* cs, const gm_vector* v);
SORVEL_API void gm_cs_set_y(gm_cs* cs, const gm_vector* v);
SORVEL_API void gm_cs_set_z(gm_cs* cs, const gm_vector* v);
// Null outputs are skipped.
SORVEL_API void gm_cs_get_origo(const gm_cs* cs, gm_point* out);
SORVEL_API void gm_cs_get_x(const gm_cs* cs, gm_vector* out);
SORVEL_API void gm_cs_get_y(const gm_cs* cs, gm_vector* out);
SORVEL_API void gm_cs_get_z(const gm_cs* cs, gm_vector* out);
SORVEL_API void gm_cs_get_vectors(const gm_cs* cs, gm_point* origin, gm_vector* x, gm_vector* y, gm_vector* z);
// Local to world (from) and world to local (to); the "to" forms are exact for orthonormal frames.
SORVEL_API int32_t gm_point_trans_from_cs(const gm_point* in, const gm_cs* cs, gm_point* out);
SORVEL_API int32_t gm_point_trans_to_cs(const gm_point* in, const gm_cs* cs, gm_point* out);
SORVEL_API int32_t gm_vector_trans_from_cs(const gm_vector* in, const gm_cs* cs, gm_vector* out);
SORVEL_API int32_t gm_vector_trans_to_cs(const gm_vector* in, const gm_cs* cs, gm_vector* out);
SORVEL_API int32_t gm_poly_trans_from_cs(gm_point* points, int32_t count, const gm_cs* cs);
SORVEL_API int32_t gm_poly_trans_to_cs(gm_point* points, int32_t count, const gm_cs* cs);

// ---- distances (0 when the squared value is not above 1e-10) ----------------------------------
SORVEL_API double gm_distance(const gm_point* a, const gm_point* b);
SORVEL_API double gm_distance_xy(const gm_point* a, const gm_point* b);
SORVEL_API double gm_distance_p_line(const gm_point* p, const gm_point* q, const gm_vector* unit);
SORVEL_API double gm_distance_p_line_xy(const gm_point* p, const gm_point* q, const gm_vector* v);
SORVEL_API double gm_distance_p_lineseg(const gm_point* p, const gm_point* a, const gm_point* b);
SORVEL_API double gm_distance_p_lineseg_xy(const gm_point* p, const gm_point* a, const gm_point* b);
SORVEL_API double gm_distance_p_plane(const gm_point* p, const gm_point* q, const gm_vector* n);

// ---- lines (point and unit direction) and segments -------------------------------------------
SORVEL_API void gm_line_p_nearest_to_p(const gm_point* q, const gm_vector* v, const gm_point* p, gm_point* out);
// 0, or -1 (out = q) when the line runs parallel to the plane within the angle tolerance.
SORVEL_API int32_t gm_line_plane_intersection(const gm_point* q, const gm_vector* v, const gm_point* p0,
                                              const gm_vector* n, gm_point* out);
// The point of line 1 (p, u) at distance d from line 2 (q, w): 0; 1 when no point is that close
// (out = the nearest point); -1 parallel lines; -2 p on line 2 and d not 0.
SORVEL_API int32_t gm_line_p_at_dist_from_line(const gm_point* p, const gm_vector* u, const gm_point* q,
                                               const gm_vector* w, double d, gm_point* out);
SORVEL_API int32_t gm_line_p_nearest_to_line(const gm_point* p, const gm_vector* u, const gm_point* q,
                                             const gm_vector* w, gm_point* out);
SORVEL_API int32_t gm_line_tube_intersection(const gm_point* q, const gm_vector* v, const gm_point* axisPoint,
                                             const gm_vector* axis, double diameter, gm_point* out);
SORVEL_API int32_t gm_line_p_at_dist_from_nearest(const gm_point* q, const gm_vector* v, const gm_point* p,
                                                  double d, gm_point* out);
SORVEL_API int32_t gm_line_intersection_xy(const gm_point* p, const gm_vector* u, const gm_point* q,
                                           const gm_vector* w, gm_point* out);
// 0 foot within a-b, 1 before a, 2 beyond b, -1 (out = a) for a segment shorter than 0.00001.
SORVEL_API int32_t gm_lineseg_p_nearest_to_p(const gm_point* a, const gm_point* b, const gm_point* p, gm_point* out);
// Crossing of a-b and c-d in x and y (z along a-b): 0 on both, 1 off a-b, 2 on a-b only, -1 none.
SORVEL_API int32_t gm_lineseg_intersection_xy(const gm_point* a, const gm_point* b, const gm_point* c,
                                              const gm_point* d, gm_point* out);
SORVEL_API int32_t gm_lineseg_is_vertical(const gm_point* a, const gm_point* b, double tolerance);
SORVEL_API int32_t gm_lineseg_is_horizontal(const gm_point* a, const gm_point* b, double tolerance);
// Where the line meets a box (centre, unit x and z axes, full sizes): the face hit, 1 to 6
// (+x, -x, +y, -y, +z, -z), with the crossing nearest to q in out; -1 when it meets none.
SORVEL_API int32_t gm_line_box_intersection(const gm_point* q, const gm_vector* v, const gm_point* centre,
                                            const gm_vector* xAxis, const gm_vector* zAxis, double sizeX,
                                            double sizeY, double sizeZ, gm_point* out);

// ---- eye information --------------------------------------------------------------------------
// A null up vector takes the default normal of the view direction.
SORVEL_API void gm_eyeinfo_init(gm_eyeinfo* eye, const gm_vector* view, const gm_vector* up);
// The unit direction towards the eye in the local axes of cs.
SORVEL_API void gm_eyeinfo_pos_in_cs(const gm_vector* view, const gm_cs* cs, gm_vector* out);

// ---- ellipses by centre and semi-axes -------------------------------------------------------------
// An ellipse in the plane of its two unit axes u and w, semi-axis a along u and b along w. Polar
// angles are counted from u toward w.
typedef struct gm_ellipsedef {
    gm_point centre;
    gm_vector u, w;
    double a, b;
} gm_ellipsedef;
// The axes and semi-axes from the centre and the ends of the two semi-axes.
SORVEL_API void gm_ellipsedef_set(gm_ellipsedef* out, const gm_point* centre, const gm_point* end1,
                                  const gm_point* end2);
// The point where the ray from the centre at the polar angle meets the ellipse.
SORVEL_API void gm_ellipsedef_point_at_angle(const gm_ellipsedef* e, double angle, gm_point* out);
// 0 outside (more than 0.01 beyond), 1 on it (within 0.01 outside), 2 inside.
SORVEL_API int32_t gm_ellipsedef_point_test(const gm_ellipsedef* e, const gm_point* p);
// The point whose outward normal has the polar angle (or the direction's): 0, or -1 when none.
SORVEL_API int32_t gm_ellipsedef_point_by_normal(const gm_ellipsedef* e, double angle, gm_point* out);
SORVEL_API int32_t gm_ellipsedef_point_by_normal_dir(const gm_ellipsedef* e, const gm_vector* direction,
                                                     gm_point* out);
// The tangent point seen from outside nearest the given point, written over it (left as it is
// from inside). Always 0.
SORVEL_API int32_t gm_ellipsedef_tangent_point(const gm_ellipsedef* e, const gm_point* outside, gm_point* point);
// The touching points on A and B of the two outer common tangents of two ellipses in one plane:
// 0, or -1 when there are no two (one within the other) or a point cannot be found.
SORVEL_API int32_t gm_ellipsedef_common_tangents(const gm_ellipsedef* a, const gm_ellipsedef* b, gm_point* a1,
                                                 gm_point* b1, gm_point* a2, gm_point* b2);
// The radius of curvature at parameter t of the ellipse of semi-axes a and b; 0 when degenerate.
SORVEL_API double gm_ellipse_curvature_radius(double a, double b, double t);
