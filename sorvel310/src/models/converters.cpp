// The model converters: each walks a model node by node, skips filtered sections, copies plain
// drawing nodes through and hands every shape's head to that shape's generator, which writes the
// shape's edges and hiding faces, polygon faces, meshes, surfaces or DXF geometry.
#include "models/shapes.h"

using namespace sorvel;

namespace {

// Picks which generator of a shape's table row Convert calls.
enum class Output { Faces, Meshes, Surfaces, Dxf };

// Exclusion bit of the face, mesh, surface and DXF converters.
constexpr int16_t kNotInFaces = 1;
// The edge converters pass this bit to SkipFilter, so a section can be left out of edge pictures
// and still appear in faces, or the reverse.
constexpr int16_t kNotInEdges = 2;

// Each branch must move the index, either by itself or through SkipFilter or a generator, or the
// loop would not end. Results of the generators are not looked at, so a shape that fails does not
// stop the shapes after it.
void Convert(const gm_model* m, gm_model* out, int32_t options, Output kind) {
    GenArgs args = OptionArgs(options);
    args.out = out;
    int16_t mask = OptionFilterMask(options);
    int32_t i = 0;
    while (i < m->count) {
        const gm_node& n = m->nodes[i];
        if (n.type == GM_FILTER) {
            i = SkipFilter(m, i, kNotInFaces, mask);
            continue;
        }
        // The range reaches 1994, further than in the edge converter, so connection and attribute
        // nodes are kept here too.
        if (n.type >= kPlainFirst && n.type <= kCopiedLast) {
            gm_model_append_node(out, &n);
            ++i;
            continue;
        }
        // Ready meshes in the source are turned into polygons for face output only. For the other
        // kinds the first mesh node has no row in the shape table and is passed over.
        if (n.type == GM_MESH_FIRST && kind == Output::Faces) {
            gm_mesh_to_faces(m, &i, out, options);
            continue;
        }
        const ShapeKind* shape = FindShape(n.type);
        if (!shape) {
            ++i;
            continue;
        }
        switch (kind) {
        case Output::Faces:
            shape->faces(m, &i, args);
            break;
        case Output::Meshes:
            shape->meshes(m, &i, args);
            break;
        case Output::Surfaces:
            shape->surfaces(m, &i, args);
            break;
        case Output::Dxf: {
            // A copy is changed, so one shape's option word does not leak into the next. Segments
            // and step were worked out from the full word and stay valid even where the options
            // are cut down below.
            GenArgs dxf = args;
            if (shape->dxf == DxfRoute::Face) {
                dxf.options = 0;
                shape->faces(m, &i, dxf);
            } else if (shape->dxf == DxfRoute::Mesh) {
                shape->meshes(m, &i, dxf);
            } else if (shape->dxf == DxfRoute::MeshOpenRings) {
                // Just the open-rings bit survives; the plain mesh route above passes the whole
                // word.
                dxf.options = options & GM_OPT_OPEN_RINGS;
                shape->meshes(m, &i, dxf);
            } else {
                // No generator runs for this route, so the index is moved by hand.
                ++i;
            }
            break;
        }
        }
    }
}

}  // namespace

// Works directly in the caller's coordinates and eye, with no hiding between shapes. Edges and
// shadow may each be null, and the generators are told so through the arguments.
SORVEL_API int32_t gm_model_create_edgepic_and_shadow(const gm_model* m, const gm_eyeinfo* eye, gm_model* edges,
                                                      gm_model* shadow, int32_t options) {
    if (m->count <= 0) return 0;
    GenArgs args = OptionArgs(options);
    args.eye = eye;
    args.edges = edges;
    args.shadow = shadow;
    int16_t mask = OptionFilterMask(options);
    int32_t i = 0;
    while (i < m->count) {
        const gm_node& n = m->nodes[i];
        if (n.type == GM_FILTER) {
            i = SkipFilter(m, i, kNotInEdges, mask);
            continue;
        }
        // Surface colours are let through besides the plain nodes; the remaining codes without a
        // table row are dropped.
        if ((n.type >= kPlainFirst && n.type <= kPlainLast) || n.type == GM_SURFACE_COLOR) {
            if (edges) gm_model_append_node(edges, &n);
            ++i;
            continue;
        }
        const ShapeKind* shape = FindShape(n.type);
        if (shape) shape->edges(m, &i, args);
        else ++i;
    }
    return 0;
}

SORVEL_API int32_t gm_model_create_edgepic(const gm_model* m, const gm_eyeinfo* eye, gm_model* edges,
                                           int32_t options) {
    return gm_model_create_edgepic_and_shadow(m, eye, edges, nullptr, options);
}

// The option word is not used: the faces are built with word 0 whatever the caller passes.
SORVEL_API int32_t gm_model_create_shadow(const gm_model* m, const gm_eyeinfo* eye, gm_model* shadow,
                                          int32_t /*ignored*/) {
    return gm_model_create_edgepic_and_shadow(m, eye, nullptr, shadow, 0);
}

// An empty model returns at once, without box or normals.
SORVEL_API int32_t gm_model_create_facemodel(const gm_model* m, gm_model* faces, int32_t options) {
    if (m->count <= 0) return 0;
    Convert(m, faces, options, Output::Faces);
    if (options & 0x01) {
        gm_point lower{0, 0, 0}, upper{0, 0, 0};
        // The box is measured before its own nodes go in, and over everything in faces, including
        // what was there before the call.
        gm_model_get_bounding_box(faces, &lower, &upper);
        gm_node lo = MakeNode(GM_BBOX_LOWER, 0, lower), hi = MakeNode(GM_BBOX_UPPER, 0, upper);
        // Both go in at the front, so the upper corner is inserted first and ends up second,
        // behind the lower one.
        gm_model_insert_node(faces, 0, &hi);
        gm_model_insert_node(faces, 0, &lo);
    }
    if (options & 0x02) gm_face_normals(faces);
    return 0;
}

SORVEL_API int32_t gm_model_create_meshmodel(const gm_model* m, gm_model* meshes, int32_t options) {
    if (m->count > 0) Convert(m, meshes, options, Output::Meshes);
    return 0;
}

SORVEL_API int32_t gm_model_create_surfacemodel(const gm_model* m, gm_model* surfaces, int32_t options) {
    if (m->count > 0) Convert(m, surfaces, options, Output::Surfaces);
    return 0;
}

// The options reach the shapes only as far as each row's DXF route lets them through.
SORVEL_API int32_t gm_model_create_dxfmodel(const gm_model* m, gm_model* out, int32_t options) {
    if (m->count > 0) Convert(m, out, options, Output::Dxf);
    return 0;
}
