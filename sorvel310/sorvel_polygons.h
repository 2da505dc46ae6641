// Sorvel310 plane geometry: drawing-primitive and polygon-face builders, points on circles, arcs
// and ellipses, polygon measures and tests in the xy plane, and the common region of two polygons.
// A polygon is a caller-owned point array with a count, closed implicitly.
#pragma once

#include "sorvel_types.h"

// ---- drawing primitives (each returns the append's result: 0, or -2 out of memory) -------------
SORVEL_API int32_t gm_poly_startpoint(gm_model* m, const gm_point* p, int16_t pen);  // 1001
SORVEL_API int32_t gm_poly_midpoint(gm_model* m, const gm_point* p, int16_t pen);    // 1002
SORVEL_API int32_t gm_poly_endpoint(gm_model* m, const gm_point* p);                 // 1003
SORVEL_API int32_t gm_line(gm_model* m, int16_t pen, const gm_point* p1, const gm_point* p2);
SORVEL_API int32_t gm_rect(gm_model* m, int16_t pen, const gm_point* p1, const gm_point* p2, const gm_point* p3,
                           const gm_point* p4);
SORVEL_API int32_t gm_poly(gm_model* m, int16_t pen, const gm_point* points, int32_t count);
SORVEL_API int32_t gm_circle(gm_model* m, int16_t pen, const gm_point* centre, const gm_vector* normal,
                             double radius);
// -1 and nothing appended when the angles differ by no more than the angle tolerance.
SORVEL_API int32_t gm_ellipse(gm_model* m, int16_t pen, const gm_point* centre, const gm_vector* normal,
                              const gm_vector* major, double start, double end, double ratio);
// Arc from start counter-clockwise about the normal to end; -1 when start lies at the centre.
SORVEL_API int32_t gm_arc(gm_model* m, int16_t pen, const gm_point* centre, const gm_vector* normal,
                          const gm_point* start, const gm_point* end);
SORVEL_API int32_t gm_arc_3p(gm_model* m, int16_t pen, const gm_point* centre, const gm_point* start,
                             const gm_point* middle, const gm_point* end);
// Centre and unit normal of the circle through three points; -1 when they define none.
SORVEL_API int32_t gm_arc_circlecenter(const gm_point* a, const gm_point* b, const gm_point* c, gm_point* centre,
                                       gm_vector* normal);

// ---- polygon faces (2001 first, 2002 middle, 2003 last vertex; pen of the edge that starts there) --
SORVEL_API int32_t gm_pface_startpoint(gm_model* m, const gm_point* p, int16_t pen);
SORVEL_API int32_t gm_pface_midpoint(gm_model* m, const gm_point* p, int16_t pen);
SORVEL_API int32_t gm_pface_endpoint(gm_model* m, const gm_point* p, int16_t pen);
SORVEL_API int32_t gm_pface_3(gm_model* m, const gm_point* p1, int16_t pen1, const gm_point* p2, int16_t pen2,
                              const gm_point* p3, int16_t pen3);
SORVEL_API int32_t gm_pface_4(gm_model* m, const gm_point* p1, int16_t pen1, const gm_point* p2, int16_t pen2,
                              const gm_point* p3, int16_t pen3, const gm_point* p4, int16_t pen4);
// Line-and-arc faces: 2051 first vertex, 2052 middle vertex, 2053 an arc point (the edge from the
// vertex before it to the vertex after it is the arc through the three), 2054 last vertex; each
// vertex with the pen of the edge that starts there. Each appends one node and returns 0 (or -2).
SORVEL_API int32_t gm_paface_startpoint(gm_model* m, const gm_point* p, int16_t pen);
SORVEL_API int32_t gm_paface_midpoint(gm_model* m, const gm_point* p, int16_t pen);
SORVEL_API int32_t gm_paface_arcpoint(gm_model* m, const gm_point* p);
SORVEL_API int32_t gm_paface_endpoint(gm_model* m, const gm_point* p, int16_t pen);

// ---- points on circles, arcs and ellipses ---------------------------------------------------------
// count points counter-clockwise on a circle in the xy plane at z = 0, the first at centre + (r, 0).
SORVEL_API void gm_poly_circle_xy(const gm_point* centre, double radius, gm_point* out, int32_t count);
// count points about the axis, the first at centre + r u (u = start or the axis' default normal).
SORVEL_API void gm_poly_circle(const gm_point* centre, double radius, const gm_vector* axis,
                               const gm_vector* start, gm_point* out, int32_t count);
// The arc generators write at most capacity points and return their number; an arc that needs
// more points than capacity (a tiny step) is refused with -1 and nothing is written.
// A step of 0 or below means pi/8.
SORVEL_API int32_t gm_poly_arc(const gm_point* centre, const gm_vector* normal, const gm_point* start,
                               const gm_point* end, double step, gm_point* out, int32_t capacity);
SORVEL_API int32_t gm_poly_arc_3p(const gm_point* centre, const gm_point* start, const gm_point* middle,
                                  const gm_point* end, double step, gm_point* out, int32_t capacity);
SORVEL_API int32_t gm_poly_ellipse(const gm_point* centre, const gm_vector* normal, const gm_vector* axis,
                                   double startAngle, double endAngle, double ratio, double step, gm_point* out,
                                   int32_t capacity);
// Exactly n points (n >= 2; nothing for fewer).
SORVEL_API void gm_poly_arc_n(const gm_point* centre, const gm_vector* normal, const gm_point* start,
                              const gm_point* end, int32_t n, gm_point* out);
SORVEL_API void gm_poly_ellipse_n(const gm_point* centre, const gm_vector* normal, const gm_vector* axis,
                                  double startAngle, double endAngle, double ratio, int32_t n, gm_point* out);
SORVEL_API void gm_poly_copy(gm_point* dst, const gm_point* src, int32_t count);

// ---- polygon measures and tests in the xy plane ------------------------------------------------------
SORVEL_API void gm_poly_bounding_box(const gm_point* points, int32_t count, gm_point* min, gm_point* max);
// 0 outside, 1 on the outline (within the distance tolerance), 2 inside; 0 for count <= 2.
SORVEL_API int32_t gm_poly_point_inside_xy(const gm_point* p, const gm_point* points, int32_t count);
SORVEL_API double gm_poly_area_xy(const gm_point* points, int32_t count);
// 1 when part of the segment lies inside or on the polygon; length = total length of those parts.
SORVEL_API int32_t gm_poly_lineseg_inside_xy(const gm_point* a, const gm_point* b, const gm_point* points,
                                             int32_t count, double* length);
SORVEL_API int32_t gm_poly_overlaps_xy(const gm_point* a, int32_t countA, const gm_point* b, int32_t countB);
// Outline of a band of the width around a polyline into out (2 count points); 2 count, or 0.
SORVEL_API int32_t gm_poly_edgepoints_xy(const gm_point* points, int32_t count, double width, gm_point* out);

// ---- triangulation and the common region of two polygons ---------------------------------------------
// Ear clipping into triangles (2001-2003) at height z: 0; -1 fewer than 3 usable points; -2 a
// crossing outline, coincident neighbours or no ear; -3 an outline that turns back on itself.
SORVEL_API int32_t gm_pface_triangles_xy(gm_model* m, const gm_point* points, int32_t count, int16_t pen, double z);
SORVEL_API int32_t gm_poly_check_area_xy(const gm_point* points, int32_t count);
// The outline of the region common to a and b (at most maxOut points, maxOut >= 2): its point count,
// 0 when there is none.
SORVEL_API int32_t gm_poly_union_xy(const gm_point* a, int32_t countA, const gm_point* b, int32_t countB,
                                    gm_point* out, int32_t maxOut);
SORVEL_API int32_t gm_poly_unionpic_xy(const gm_point* a, int32_t countA, const gm_point* b, int32_t countB,
                                       gm_model* out, int16_t pen);
// The common area, or the error code (-1, -2, -3, -9) as a number.
SORVEL_API double gm_poly_unionarea_xy(const gm_point* a, int32_t countA, const gm_point* b, int32_t countB);
// The same for two models of polygon faces (at most 40 points a face; -9 for a face outside 3..40).
SORVEL_API int32_t gm_triangles_unionpic_xy(const gm_model* a, const gm_model* b, gm_model* out);
SORVEL_API double gm_triangles_unionarea_xy(const gm_model* a, const gm_model* b);
// 1 when p lies inside or on the convex polygon of count nodes whose payloads are its vertices.
SORVEL_API int32_t gm_nodepoly_point_in_area_xy(const gm_point* p, const gm_node* first, int32_t count);
