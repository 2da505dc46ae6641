// What the converters, the hidden-line engine and the shape generators of Sorvel310 share and do
// not export: the node-code classes, the option word, filter sections, the generator protocol
// with its one table of shapes, the tessellation routines and the hidden-line internals.
#pragma once

#include <vector>

#include "core/sorvel_internal.h"
#include "sorvel_models.h"

namespace sorvel {

// ---- node codes ----------------------------------------------------------------------------------
// Plain drawing nodes (primitives, texts, caller points and directions) run from kPlainFirst to
// kPlainLast; the converters copy everything up to kCopiedLast (connection and attribute nodes).
constexpr int16_t kPlainFirst = 1000;
constexpr int16_t kPlainLast = 1969;
constexpr int16_t kCopiedLast = 1994;
bool IsPointCode(int16_t type);   // payload transformed as a point
bool IsVectorCode(int16_t type);  // payload transformed as a vector
inline bool IsLineVertex(int16_t type) {
    return type == GM_SPLIT_POINT || (type >= GM_POLYLINE_FIRST && type <= GM_POLYLINE_LAST);
}

// ---- option word ---------------------------------------------------------------------------------
int32_t OptionSegments(int32_t options);                          // 16, 24, 32, 48 or 64
inline double OptionStep(int32_t options) {
    return kTwoPi / OptionSegments(options);
}
inline int16_t OptionFilterMask(int32_t options) {
    return (options & GM_OPT_FILTER8) ? 8 : 4;
}
// At a 1995 node: the index behind the filtered section it starts, or behind the node alone.
int32_t SkipFilter(const gm_model* m, int32_t index, int16_t exclusionBit, int16_t maskBit);

// The engine's default eye: view (0, 0, -1), up (0, 1, 0), the identity as eye system.
const gm_eyeinfo& DefaultEye();
// Looking straight down -z: models are then used untransformed.
inline bool StraightDown(const gm_eyeinfo* eye) {
    return eye->view.z < -0.9999;
}

// ---- the generator protocol ------------------------------------------------------------------------
// What a generator may need; every generator takes the source model, the index of the shape's head
// (moved behind the shape's run whatever the result) and these arguments, and uses what its shape
// needs. New fields may be added for new shapes without touching the existing generators.
struct GenArgs {
    const gm_eyeinfo* eye = nullptr;  // edge/shadow: the eye
    gm_model* edges = nullptr;        // edge/shadow: edge picture or null
    gm_model* shadow = nullptr;       // edge/shadow: hiding faces or null
    gm_model* out = nullptr;          // face, mesh and surface generators: the output model
    int32_t segments = 16;            // segments per full circle
    double step = kTwoPi / 16;        // 2 pi / segments
    int32_t options = 0;              // the converter's option word
    bool selfHide = false;            // called by the self-hiding driver
    int16_t penWord = GM_PEN_HIDDEN;             // the self-hiding driver's pen word
};
// The arguments that follow from a converter's option word: segments, step and the word itself.
inline GenArgs OptionArgs(int32_t options) {
    GenArgs args;
    args.segments = OptionSegments(options);
    args.step = OptionStep(options);
    args.options = options;
    return args;
}
typedef int32_t (*Generator)(const gm_model* m, int32_t* index, const GenArgs& args);
typedef int32_t (*ScaleGenerator)(gm_model* m, int32_t* index, const gm_cs* cs);

// How the DXF converter treats a shape.
enum class DxfRoute { None, Face, Mesh, MeshOpenRings };

// One row for each kind of shape, found by the code of its head node.
struct ShapeKind {
    int16_t head;
    Generator edges;
    Generator faces;
    Generator meshes;
    Generator surfaces;
    ScaleGenerator scale;  // null: the run is transformed node by node
    DxfRoute dxf;
};
// The row of a head code, or null for a code that starts no shape.
const ShapeKind* FindShape(int16_t type);

// ---- shape generators -------------------------------------------------------------------------------
int32_t gm_pface_edgepic(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_pface_facemodel(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_pface_meshmodel(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_pface_surfacemodel(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_box_edgepic(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_box_facemodel(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_box_meshmodel(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_box_surfacemodel(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_box_scale(gm_model* m, int32_t* index, const gm_cs* cs);
int32_t gm_cduct_edgepic(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_cduct_facemodel(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_cduct_meshmodel(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_cduct_surfacemodel(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_cduct_scale(gm_model* m, int32_t* index, const gm_cs* cs);
int32_t gm_cface_edgepic(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_cface_facemodel(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_cface_meshmodel(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_cface_surfacemodel(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_elbow_edgepic(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_elbow_facemodel(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_elbow_meshmodel(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_elbow_surfacemodel(const gm_model* m, int32_t* index, const GenArgs& a);
// The elbow's q sections: E1 (direction -L1), the bend at equal steps, E2 (direction L2); the bend
// centre, radius and the angle between the legs. 0; -1 for q <= 2, a leg below 0.1 or a bend
// radius below 0.01; -2 for an angle between the legs outside 2 pi / 100 .. 179.5 degrees.
int32_t gm_elbow_sections(const gm_point* corner, const gm_vector* leg1, const gm_vector* leg2, double leg,
                          int32_t q, gm_point* centre, std::vector<gm_point>* centres,
                          std::vector<gm_vector>* directions, double* bendRadius, double* alpha);
int32_t gm_creduction_edgepic(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_creduction_facemodel(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_creduction_meshmodel(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_creduction_surfacemodel(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_arcface_edgepic(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_arcface_facemodel(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_arcface_meshmodel(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_arcface_surfacemodel(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_ballsegment_edgepic(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_ballsegment_facemodel(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_ballsegment_meshmodel(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_ballsegment_surfacemodel(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_sectorface_edgepic(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_sectorface_facemodel(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_sectorface_meshmodel(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_sectorface_surfacemodel(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_segmentface_edgepic(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_segmentface_facemodel(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_segmentface_meshmodel(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_segmentface_surfacemodel(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_ringsectorface_edgepic(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_ringsectorface_facemodel(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_ringsectorface_meshmodel(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_ringsectorface_surfacemodel(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_paface_edgepic(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_paface_facemodel(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_paface_meshmodel(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_paface_surfacemodel(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_nut_edgepic(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_nut_facemodel(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_nut_meshmodel(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_nut_surfacemodel(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_torus_edgepic(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_torus_facemodel(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_torus_meshmodel(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_torus_surfacemodel(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_ball_edgepic(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_ball_facemodel(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_ball_meshmodel(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_ball_surfacemodel(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_rcreduction_edgepic(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_rcreduction_facemodel(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_rcreduction_meshmodel(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_rcreduction_surfacemodel(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_skin_edgepic(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_skin_facemodel(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_skin_meshmodel(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_skin_surfacemodel(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_cc_collar_edgepic(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_cc_collar_facemodel(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_cc_collar_meshmodel(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_cc_collar_surfacemodel(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_cp_collar_edgepic(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_cp_collar_facemodel(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_cp_collar_meshmodel(const gm_model* m, int32_t* index, const GenArgs& a);
int32_t gm_cp_collar_surfacemodel(const gm_model* m, int32_t* index, const GenArgs& a);

// The point d along v from c, and v reversed: the shape generators' small vector steps.
inline gm_point Along(const gm_point& c, const gm_vector& v, double d) {
    return gm_point{c.x + d * v.x, c.y + d * v.y, c.z + d * v.z};
}
inline gm_vector Neg(const gm_vector& v) {
    return gm_vector{-v.x, -v.y, -v.z};
}

// Reads a three-node run (point, direction, two sizes, two attributes); the index moves by 3.
// 0, or -1 when fewer than three nodes remain.
int32_t gm_axisshape_read(const gm_model* m, int32_t* index, gm_point* point, gm_vector* direction,
                          double* size1, double* size2, int16_t* attr1, int16_t* attr2);

// The points of the arc from start to end about the axis through centre at the step, both ends
// included (at most 1024; a start on the centre gives the two ends).
std::vector<gm_point> ArcPoints(const gm_point& centre, const gm_vector& axis, const gm_point& start,
                                const gm_point& end, double step);
// The n points of the circle about axis (first point towards reference, or the default direction).
std::vector<gm_point> CirclePoints(const gm_point& centre, double radius, const gm_vector& axis,
                                   const gm_vector* reference, int32_t n);
// The run of count nodes from the index, which moves past it whatever the result: the first node
// of the run, or null when fewer nodes are left.
inline const gm_node* TakeRun(const gm_model* m, int32_t* index, int32_t count) {
    int32_t s = *index;
    *index = s + count;
    return m->count - s >= count ? m->nodes + s : nullptr;
}

// ---- tessellation -----------------------------------------------------------------------------------
// A mesh of rows x columns points given row by row: 3001 the first (pen), 3002 the others, 3003
// the last; the second, third and fourth nodes carry rows, columns and the flag word.
int32_t gm_mesh_grid(gm_model* m, const std::vector<gm_point>& points, int32_t rows, int32_t columns, int16_t pen,
                     int16_t flags);
// A 2 x 2 mesh: 3001 p1 (pen), 3002 p2 (2), 3002 p3 (2), 3003 p4 (flag word).
int32_t gm_mesh_2x2(gm_model* m, const gm_point* p1, const gm_point* p2, const gm_point* p3, const gm_point* p4,
                    int16_t pen, int16_t flags);
// A mesh of two rings of count points; closed unless openD (the first point repeated).
int32_t gm_mesh_rings(gm_model* m, const gm_point* ring1, const gm_point* ring2, int32_t count, int16_t pen,
                      bool flagA, bool flagB, bool flagC, bool openD);
// count quadrilaterals between two point rings (the last joins the first).
int32_t gm_band_points(gm_model* m, const gm_point* ring1, int16_t pen1, const gm_point* ring2, int16_t pen2,
                       int16_t innerPen, int32_t count);
// Two circles of count points about their normals, the second starting nearest the first's start,
// and the count quadrilaterals between them (ring edges with pen1 and pen2, the rest innerPen).
int32_t gm_band_rings(gm_model* m, const gm_point* centre1, const gm_vector* normal1, double radius1, int16_t pen1,
                      const gm_point* centre2, const gm_vector* normal2, double radius2, int16_t pen2,
                      int16_t innerPen, int32_t count);
// count triangles (ring i, ring i + 1, apex): ring edges with the pen, spokes 99.
int32_t gm_fan_points(gm_model* m, const gm_point* apex, const gm_point* ring, int32_t count, int16_t pen);
// Surface strip of kind 5 or 6 (else -1); a negative count writes the points in reverse.
int32_t gm_surface_strip(gm_model* m, int16_t kind, const gm_vector* v, const gm_point* p, const gm_point* points,
                         int32_t count);
int32_t gm_surface_patch4(gm_model* m, const gm_vector* v, const gm_point* p1, const gm_point* p2,
                          const gm_point* p3, const gm_point* p4);
int32_t gm_surface_patch3(gm_model* m, const gm_vector* v, const gm_point* p1, const gm_point* p2,
                          const gm_point* p3);
// The right-hand unit normal of the face whose vertex nodes run from s to e; (0, 0, 1) when the
// vertices give none.
gm_vector gm_face_normal(const gm_node* nodes, int32_t s, int32_t e);
// A 2004 unit normal ahead of every polygon face of the model.
void gm_face_normals(gm_model* faces);
// The mesh at the index as polygon faces; the index moves past the mesh. 0 or -1.
int32_t gm_mesh_to_faces(const gm_model* m, int32_t* index, gm_model* faces, int32_t options);

// ---- hidden-line internals ----------------------------------------------------------------------------
// The context of gm_edgepic_hide_init with the two object numbers whose faces are not compared.
gm_hidecontext* HideInit(const gm_model* edges, const gm_eyeinfo* eye, const gm_hideoptions* options,
                         int16_t excluded1, int16_t excluded2);
// A shape's own edges (lines, emptied) hidden by its own faces as the eye sees them and appended to
// edges; hidden pieces with pen 98 when hiddenWanted, else dropped.
void HideByOwnFaces(gm_model* lines, const gm_model* faces, const gm_eyeinfo* eye, bool hiddenWanted, gm_model* edges);
// The per-object pass of the self-hiding driver: the edges of each object of the edge working
// model hidden by the faces of the others, appended to out in world coordinates.
void HideObjects(gm_model* edgeWork, gm_model* faceWork, gm_model* out, const gm_eyeinfo* eye, int16_t objectCode,
                 int16_t penWord, int32_t segments);

}  // namespace sorvel
