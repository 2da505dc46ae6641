// Sorvel310 whole-model work: node editing, the converters that turn a model of shapes into edge
// pictures, hiding faces, face, mesh, surface and DXF models, the model transforms, hidden-line
// removal, edge-picture preparation, the hiding-face emitters and the parametric box, circular
// duct and circular face. Converters append to caller-owned outputs and never clear them.
#pragma once

#include "sorvel_types.h"

// ---- converter option word -------------------------------------------------------------------
// Segments per full circle: 0x20 64, else 0x10 48, else 0x08 32, else 0x04 24, else 16.
enum gm_createoptions : int32_t {
    GM_OPT_HIDDEN_EDGES = 0x0001,  // hidden edges wanted (pen 98); face model: bounding-box nodes
    GM_OPT_FACE_NORMALS = 0x0002,  // face model: a 2004 normal ahead of each polygon face
    GM_OPT_FILTER8 = 0x0100,       // filter mask 8 instead of 4
    GM_OPT_OPEN_RINGS = 0x1000,    // mesh rings are not closed by a repeated first point
};

// The hidden-line options (20 packed bytes).
#pragma pack(push, 1)
typedef struct gm_hideoptions {
    int16_t pen;       // pen of hidden pieces (default 98)
    int16_t segments;  // segments per circle: 16, 24, 32, 48 or 64 (default 16)
    double gap;        // a visible piece stops this short of a hidden one (default 1.0)
    double minlength;  // visible stretches shorter than gap + this are dropped (default 1.0)
} gm_hideoptions;
#pragma pack(pop)
static_assert(sizeof(gm_hideoptions) == 20, "gm_hideoptions is 20 packed bytes");

// A hidden-line context, made by gm_edgepic_hide_init and freed by gm_edgepic_hide_get_result.
typedef struct gm_hidecontext gm_hidecontext;

// ---- node editing ------------------------------------------------------------------------------
// Stores the node at index (nodes from index on move up; an index above count appends):
// 0, -1 for a negative index (nothing changes), -2 out of memory (the model keeps its nodes).
SORVEL_API int32_t gm_model_insert_node(gm_model* m, int32_t index, const gm_node* node);
SORVEL_API int32_t gm_model_update_node(gm_model* m, int32_t index, const gm_node* node);  // 0 or -1
SORVEL_API int32_t gm_model_delete_node(gm_model* m, int32_t index);                      // 0 or -1

// ---- converters (0; an empty input returns at once) ----------------------------------------------
SORVEL_API int32_t gm_model_create_edgepic_and_shadow(const gm_model* m, const gm_eyeinfo* eye, gm_model* edges,
                                                      gm_model* shadow, int32_t options);
SORVEL_API int32_t gm_model_create_edgepic(const gm_model* m, const gm_eyeinfo* eye, gm_model* edges,
                                           int32_t options);
// The fourth argument is not read; the shadow is made with option word 0.
SORVEL_API int32_t gm_model_create_shadow(const gm_model* m, const gm_eyeinfo* eye, gm_model* shadow,
                                          int32_t ignored);
// Each object's edges hidden by the other objects' faces. A negative pen word gives the object
// code |pen word| and hidden pen 99.
SORVEL_API int32_t gm_model_create_selfhided_edgepic_and_shadow(const gm_model* m, const gm_eyeinfo* eye,
                                                                gm_model* edges, gm_model* shadow,
                                                                int32_t options, int16_t penword);
SORVEL_API int32_t gm_model_create_selfhided_edgepic(const gm_model* m, const gm_eyeinfo* eye, gm_model* edges,
                                                     int32_t options, int16_t penword);
SORVEL_API int32_t gm_model_create_facemodel(const gm_model* m, gm_model* faces, int32_t options);
SORVEL_API int32_t gm_model_create_meshmodel(const gm_model* m, gm_model* meshes, int32_t options);
SORVEL_API int32_t gm_model_create_surfacemodel(const gm_model* m, gm_model* surfaces, int32_t options);
SORVEL_API int32_t gm_model_create_dxfmodel(const gm_model* m, gm_model* out, int32_t options);

// ---- whole-model operations ----------------------------------------------------------------------
SORVEL_API int32_t gm_model_trans_to_cs(gm_model* m, const gm_cs* cs);    // world to local
SORVEL_API int32_t gm_model_trans_from_cs(gm_model* m, const gm_cs* cs);  // local to world
SORVEL_API int32_t gm_model_move(gm_model* m, double dx, double dy, double dz);
SORVEL_API int32_t gm_model_scale(gm_model* m, double sx, double sy, double sz);
// Reflection in the plane through the point with the normal (any length).
SORVEL_API int32_t gm_model_mirror(gm_model* m, const gm_point* point, const gm_vector* normal);
// Corners of the model's points; the outputs stay unwritten when it has none. 0.
SORVEL_API int32_t gm_model_get_bounding_box(const gm_model* m, gm_point* lower, gm_point* upper);
// Every pen of oldPen (every pen when oldPen is 0) becomes newPen.
SORVEL_API void gm_model_change_linetype(gm_model* m, int16_t oldPen, int16_t newPen);

// ---- hidden-line removal ---------------------------------------------------------------------------
SORVEL_API void gm_edgepic_hide_get_default_options(gm_hideoptions* out);
// Replaces the defaults; the segments only when 16, 24, 32, 48 or 64.
SORVEL_API void gm_edgepic_hide_set_default_options(const gm_hideoptions* in);
// Null when memory runs out or the picture has no polyline point; null options take the defaults.
SORVEL_API gm_hidecontext* gm_edgepic_hide_init(const gm_model* edges, const gm_eyeinfo* eye,
                                                const gm_hideoptions* options);
// Prepares a shadow model in place (eye coordinates and face boxes). 0.
SORVEL_API int32_t gm_edgepic_hide_init_shadow(gm_model* shadow, const gm_eyeinfo* eye);
// The state after comparing with every face: 0 visible, 1 partly hidden, 2 hidden; -1 no context.
SORVEL_API int32_t gm_edgepic_hide_cmp(gm_hidecontext* ctx, const gm_model* shadow);
// The state; for 1 and 2 the result replaces out's nodes. Frees the context; -1 for none.
SORVEL_API int32_t gm_edgepic_hide_get_result(gm_hidecontext* ctx, gm_model* out);

// ---- edge pictures -----------------------------------------------------------------------------------
SORVEL_API void gm_edgepic_remove_lines(gm_model* edges, int16_t pen);
// Circles, ellipses and arcs become polylines (step in degrees, at least 2). 0.
SORVEL_API int32_t gm_edgepic_to_polypic(gm_model* edges, double stepDegrees);
SORVEL_API int32_t gm_edgepic_to_planpic(gm_model* edges);  // z = 0 in the line points; 0
SORVEL_API int32_t gm_edgepic_get_bounding_box(const gm_model* edges, gm_point* lower, gm_point* upper);

// ---- hiding-face emitters (shadow models: 501 head, 502 normal, 503/504 box, 505 vertices) ----------
SORVEL_API int32_t gm_shadow_face_begin(gm_model* shadow, const gm_point* point, const gm_vector* normal,
                                        int16_t flags);
SORVEL_API int32_t gm_shadow_face_point(gm_model* shadow, const gm_point* p);
SORVEL_API int32_t gm_shadow_face_corners(gm_model* shadow, const gm_point* p1, const gm_point* p2,
                                          const gm_point* p3, const gm_point* p4);
SORVEL_API int32_t gm_shadow_face_points(gm_model* shadow, const gm_point* points, int32_t count);
SORVEL_API int32_t gm_shadow_quad(gm_model* shadow, const gm_point* p1, const gm_point* p2, const gm_point* p3,
                                  const gm_point* p4, const gm_vector* view);
SORVEL_API int32_t gm_shadow_polygon(gm_model* shadow, const gm_point* points, int32_t count,
                                     const gm_vector* normal, const gm_vector* view, int16_t flags);
SORVEL_API int32_t gm_shadow_strip(gm_model* shadow, const gm_point* rowA, const gm_point* rowB, int32_t count,
                                   const gm_vector* normal, const gm_vector* view);
SORVEL_API int32_t gm_shadow_circle(gm_model* shadow, const gm_point* centre, const gm_vector* normal,
                                    double radius, const gm_vector* view, int32_t segments, int16_t flags);
SORVEL_API int32_t gm_shadow_arc(gm_model* shadow, const gm_point* centre, const gm_vector* normal,
                                 const gm_point* start, const gm_point* end, const gm_vector* view, double step,
                                 int16_t flags);
// Copies the hiding faces (and with flag 0 the 98 separators) of source, from cs when given.
SORVEL_API int32_t gm_shadow_copy(gm_model* shadow, const gm_model* source, int32_t flag, const gm_cs* cs);

// ---- parametric solids ----------------------------------------------------------------------------------
// Box run 2501-2504: centre, x axis, z axis, full sizes. -1 for a size below the distance tolerance.
SORVEL_API int32_t gm_box(gm_model* m, const gm_point* centre, const gm_vector* xAxis, const gm_vector* zAxis,
                          double sizeX, double sizeY, double sizeZ, int32_t pen, int32_t flags);
// Circular duct run 2521-2523: centre of the axis, axis, diameter, length.
SORVEL_API int32_t gm_cduct(gm_model* m, const gm_point* centre, const gm_vector* axis, double diameter,
                            double length, int32_t pen, int32_t flags);
// Circular face run 2011-2013: centre, normal, inner and outer radius, inner and outer pen.
SORVEL_API int32_t gm_cface(gm_model* m, const gm_point* centre, const gm_vector* normal, double inner,
                            double outer, int32_t innerPen, int32_t outerPen);
// Nut run 2601-2604: a right prism over a regular polygon of corners (5..20) corners, the first
// towards corner, about axis through middle; width across the corners, any height. Flag 0x200
// draws the hidden back edges with pen 98. -1 and nothing appended for a width below the
// distance tolerance or a corner count outside 5..20; else 0.
SORVEL_API int32_t gm_nut(gm_model* m, const gm_point* middle, const gm_vector* corner, const gm_vector* axis,
                          int16_t corners, double width, double height, int16_t pen, int16_t flags);
// Torus run 2591-2593: a tube of radius tubeRadius swept along the ring of radius ringRadius
// about axis through centre (attr2 is stored, not read). -1 and nothing appended when either
// radius is below the distance tolerance; else 0.
SORVEL_API int32_t gm_torus(gm_model* m, const gm_point* centre, const gm_vector* axis, double ringRadius,
                            double tubeRadius, int16_t pen, int16_t attr2);
// Ball run 2581-2582: centre and radius (the flag word is stored, not read). Room for two nodes is
// reserved first; -1 and nothing appended for a radius below the distance tolerance; else 0.
SORVEL_API int32_t gm_ball(gm_model* m, const gm_point* centre, double radius, int16_t pen, int16_t flags);
// Rectangular-to-round reduction run 2551-2556: the round end (centre, axis, diameter) and the
// rectangular end (centre, normal, direction of the second side, side lengths b and c). The axis
// and the normal are turned toward the rectangle. Flags: 1 no circle, 2 no rectangle edges, 4 a
// facing circle as a half, 8 only the silhouette sides of a facing rectangle, 0x100 hiding faces of
// the lateral surface only. -1 and nothing appended for a diameter, b or c below the distance
// tolerance; else 0.
SORVEL_API int32_t gm_rcreduction(gm_model* m, const gm_point* round, const gm_vector* axis, double diameter,
                                  const gm_point* rect, const gm_vector* normal, const gm_vector* side, double b,
                                  double c, int16_t pen, int16_t flags);
// Skin head 2611: the caller appends profiles count profiles after it, each an elliptic arc
// (gm_ellipse) or a polyline (gm_poly_*), every one resampled to points points (capped at 68; 0
// for automatic). A polyline of more than 68 points is refused by the generators. Flags: 1, 2, 4
// first, inner and last seams auxiliary; 8 each hiding face its own object when self-hidden; 0x10
// and 0x20 silhouettes of auxiliary profiles and seams; 0x40 three arcs swept along circles; 0x80
// hiding faces per triangle. Always 0.
SORVEL_API int32_t gm_skin(gm_model* m, int16_t profiles, int16_t points, int16_t pen, int16_t flags);
// Elbow run 2541-2544: a bent duct of diameter between two legs from the corner, each of length
// leg. Flags: 1 and 2 no edges at the first and second end, 0x80 the centre line, 0x200 and 0x400
// hidden edges with pen 98 at the ends. -1 and nothing appended for a diameter or leg below the
// distance tolerance; else 0 (the angle between the legs is checked by the generators).
SORVEL_API int32_t gm_elbow(gm_model* m, const gm_point* corner, const gm_vector* leg1, const gm_vector* leg2,
                            double diameter, double leg, int16_t pen, int16_t flags);
// Circular reduction run 2511-2515: a cone piece from end 1 (centre, normal, diameter) to end 2.
// Flags: 1 and 2 no edges at end 1 and 2, 4 and 8 the front end as a half, 0x80 the centre line,
// 0x100 a faceted shadow. Ends whose centres coincide make a circular face (gm_cface) between the
// two circles instead. 0 (or -2).
SORVEL_API int32_t gm_creduction(gm_model* m, const gm_point* centre1, const gm_vector* normal1, double diameter1,
                                 const gm_point* centre2, const gm_vector* normal2, double diameter2, int16_t pen,
                                 int16_t flags);
// Circular collar run 2531-2535: a round stub of collarDiameter from its free end along collarAxis
// (stored pointing away from the duct) down to the surface of the duct of ductDiameter through
// ductPoint along ductAxis; the third value is stored only. Flags: 1 no edges at the free end, 2
// none where it meets the duct, 4 the free end hides nothing. -1 and nothing appended for a
// diameter below the distance tolerance or a free end on the duct point; else 0 (or -2).
SORVEL_API int32_t gm_cc_collar(gm_model* m, const gm_point* ductPoint, const gm_vector* ductAxis,
                                double ductDiameter, const gm_point* end, const gm_vector* collarAxis,
                                double collarDiameter, double third, int16_t pen, int16_t flags);
// Collar on a plane, run 2561-2564: a round stub of diameter from its free end along collarAxis
// down to the plane through planePoint with planeNormal (stored: the point where the axis meets
// the plane, the normal pointing away from the collar). Flags as the circular collar's. -1 and
// nothing appended for a diameter below the distance tolerance, an axis along the plane or a
// free end on the plane point; else 0 (or -2).
SORVEL_API int32_t gm_cp_collar(gm_model* m, const gm_point* planePoint, const gm_vector* planeNormal,
                                const gm_point* end, const gm_vector* collarAxis, double diameter, double third,
                                int16_t pen, int16_t flags);
// Ball segment run 2571-2574: the cap of height b over the base circle of radius a at base about
// axis (a height above a is taken as a), from the reference direction (null: the axis' default
// normal); cut flat where the sphere's section has radius f (pen 99 and f 0: no cut). Flags: 1
// doubles the meridian steps of the models. -1 and nothing appended for a or b below the distance
// tolerance or f above a less it; else 0.
SORVEL_API int32_t gm_ballsegment_cutted(gm_model* m, const gm_point* base, const gm_vector* axis,
                                         const gm_vector* reference, double a, double b, double f, int16_t basePen,
                                         int16_t outlinePen, int16_t cutPen, int16_t flags);
SORVEL_API int32_t gm_ballsegment(gm_model* m, const gm_point* base, const gm_vector* axis, const gm_vector* reference,
                                  double a, double b, int16_t basePen, int16_t outlinePen, int16_t flags);

// ---- plane faces bounded by arcs ------------------------------------------------------------------
// Each derives centre and axis from its points: with a middle point the circle through start,
// middle and end; without one (null) the given centre, the arc running the short way. -1 and
// nothing appended when the arc cannot be set up (coincident ends, a middle point on the chord,
// an end on the centre, or ends more than 179.9 degrees apart about the centre); else 0.
// Sector face 2021-2024: the arc and the two radii to its ends.
SORVEL_API int32_t gm_sectorface(gm_model* m, const gm_point* centre, const gm_point* start, const gm_point* middle,
                                 const gm_point* end, int16_t startPen, int16_t endPen, int16_t arcPen);
// Segment face 2031-2034: the arc and its chord.
SORVEL_API int32_t gm_segmentface(gm_model* m, const gm_point* centre, const gm_point* start,
                                  const gm_point* middle, const gm_point* end, int16_t chordPen, int16_t arcPen);
// Ring-sector face 2061-2065: between the arc and the concentric arc width inside it, closed by
// radial ends (or, with end mode 1, ends along the chord). An arc whose radius is below the
// width makes the sector face of the outer arc instead (start, end and outer pens).
SORVEL_API int32_t gm_ringsectorface(gm_model* m, const gm_point* centre, const gm_point* start,
                                     const gm_point* middle, const gm_point* end, double width, int16_t startPen,
                                     int16_t endPen, int16_t innerPen, int16_t outerPen, int16_t endMode);
// Arc face 2041-2045: the wall of the cylinder about the arc's normal through the arc (by a middle
// point or about the centre, as above), height high, half below and half above the arc's plane;
// pens of the upper arc, the lower arc, A (node of the start), B (node of the end) and of the
// silhouettes. -1 and nothing appended when the arc cannot be set up; else 0.
SORVEL_API int32_t gm_arcface(gm_model* m, const gm_point* centre, const gm_point* start, const gm_point* middle,
                              const gm_point* end, double height, int16_t upperPen, int16_t lowerPen, int16_t penA,
                              int16_t penB, int16_t sidePen);

// ---- hatching, float models, collision test ------------------------------------------------------
// Polygon faces whose first vertex has facePen and circular faces whose normal node has it become
// hatch lines of hatchPen the spacing apart (and, unless rimPen is 99, their outline). 0, or -2.
SORVEL_API int32_t gm_model_hatch_faces(gm_model* m, const gm_vector* direction, double spacing, int16_t facePen,
                                        int16_t hatchPen, int16_t rimPen);
SORVEL_API gm_floatmodel* gm_floatmodel_init(gm_floatmodel* f);
// Appends m's nodes (reordered first with option bit 1): 0, or -2 with f as it was.
SORVEL_API int32_t gm_floatmodel_from_model(gm_floatmodel* f, const gm_model* m, int32_t options);
SORVEL_API int32_t gm_floatmodel_to_model(const gm_floatmodel* f, gm_model* m);
// 1 when faces of the two models intersect (lines gets the crossings, centre their middle), 0
// when not, -1 for malformed face models.
SORVEL_API int32_t gm_model_collision_cmp(const gm_model* a, const gm_model* b, gm_model* lines, gm_point* centre);
SORVEL_API int32_t gm_facemodel_collision_cmp(const gm_model* a, const gm_model* b, gm_model* lines,
                                              gm_point* centre);

// ---- ordering and picking -------------------------------------------------------------------------
// Regroups the nodes so that each filter and each surface colour is stated once.
SORVEL_API void gm_model_optimize_order(gm_model* m);
// The point of the edge picture nearest to the line (p, unit v), with its tangent: 0, or -1 when
// the picture has no polyline, arc or circle.
SORVEL_API int32_t gm_edgepic_nearest_point(const gm_model* edges, const gm_point* p, const gm_vector* v,
                                            gm_point* out, gm_vector* tangent);
