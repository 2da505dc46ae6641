// The box (2501 centre with the pen, 2502 unit x axis with the flag word, 2503 unit z axis,
// 2504 the three full sizes): its builder and its edge/shadow, face, mesh, surface and scale
// generators. Corners P0-P3 form the +x end face and P4-P7 the -x end face.
#include "models/shapes.h"

namespace sorvel {

namespace {

// Turns a four-node run of the model into drawable output, and writes or rescales such runs. The
// generators that produce output read the run into a Box, rebuild the y axis, place the eight
// corners and pass them on by index; the scale edits the nodes in place. The edge generator
// expresses the view in the box's own axes, tries AxisView first and falls back to GeneralView.
// The index lists throughout depend on the corner order that CornersLocal writes, so that order
// cannot change alone.
enum : int16_t {
    kNoEdgesMinus = 0x0001,
    kNoEdgesPlus = 0x0002,
    kOpenMinus = 0x0004,
    kOpenPlus = 0x0008,
    kCentreLine = 0x0080,
    kHiddenEdges = 0x0200,
};

// The run decoded: a, b and c are full sizes along x, y and z, not half sizes. The flags are a
// private copy, so a generator may add bits to them without touching the model.
struct Box {
    gm_point centre;
    gm_vector x, y, z;
    double a, b, c;
    int16_t pen, flags;
};

// Reads the run; the index moves by 4. -1 for a run the model cuts off.
int32_t ReadBox(const gm_model* m, int32_t* index, Box* box) {
    int32_t s = *index;
    *index = s + 4;
    // The index has already moved at this point, so a caller that gets the error must not expect
    // it to still point at the run.
    if (m->count - s < 4) return GM_ERR_INPUT;
    const gm_node* n = m->nodes + s;
    box->centre = NodePoint(n[0]);
    box->x = NodePoint(n[1]);
    box->z = NodePoint(n[2]);
    // The y axis is not stored; z cross x gives it, which makes x, y, z right-handed. Swapping the
    // operands would mirror the corner numbering in y.
    gm_vector_crossproduct_normalized(&box->z, &box->x, &box->y);
    box->a = n[3].data.d[0];
    box->b = n[3].data.d[1];
    box->c = n[3].data.d[2];
    box->pen = n[0].attr;
    box->flags = n[1].attr;
    return 0;
}

// Corners about the origin in the box's own axes, with the sign tables choosing the half size. For
// sizes 4, 2, 6, P1 has signs +, -, + and lands at (2, -1, 3). P(k+4) is the -x partner of Pk, so
// the long edges are 0-4, 1-5, 2-6 and 3-7.
void CornersLocal(double a, double b, double c, gm_point* p) {
    const int sx[8] = {1, 1, 1, 1, -1, -1, -1, -1};
    const int sy[8] = {1, -1, -1, 1, 1, -1, -1, 1};
    const int sz[8] = {1, 1, -1, -1, 1, 1, -1, -1};
    for (int k = 0; k < 8; ++k) p[k] = gm_point{sx[k] * a / 2, sy[k] * b / 2, sz[k] * c / 2};
}

void BoxSystem(const Box& box, gm_cs* cs) {
    gm_cs_init(cs, &box.centre, &box.x, &box.y, &box.z);
}

void Corners(const Box& box, gm_point* p) {
    gm_cs cs;
    BoxSystem(box, &cs);
    CornersLocal(box.a, box.b, box.c, p);
    gm_poly_trans_from_cs(p, 8, &cs);
}

// The point and the normal describe the plane of the face, and the four indices go around its
// outline. A null shadow model means no shadow was asked for, which lets AxisView call this
// unconditionally.
void ShadowFace(gm_model* shadow, const gm_point& point, const gm_vector& normal, const gm_point* p, int i0,
                int i1, int i2, int i3) {
    if (!shadow) return;
    gm_shadow_face_begin(shadow, &point, &normal, 0);
    gm_shadow_face_corners(shadow, &p[i0], &p[i1], &p[i2], &p[i3]);
}

// The outline of a side face seen straight on: long edges l1 and l2, -x edge m and +x edge p.
void SideOutline(gm_model* edges, const Box& box, const gm_point* p, int q0, int q1, int q2, int q3, int l1a,
                 int l1b, int l2a, int l2b, int ma, int mb, int pa, int pb) {
    // The closed rectangle is only right when neither end is suppressed. With one or both bits
    // set, the long edges are drawn singly and each end edge depends on its own bit.
    if (!(box.flags & (kNoEdgesMinus | kNoEdgesPlus))) {
        gm_rect(edges, box.pen, &p[q0], &p[q1], &p[q2], &p[q3]);
        return;
    }
    gm_line(edges, box.pen, &p[l1a], &p[l1b]);
    gm_line(edges, box.pen, &p[l2a], &p[l2b]);
    if (!(box.flags & kNoEdgesMinus)) gm_line(edges, box.pen, &p[ma], &p[mb]);
    if (!(box.flags & kNoEdgesPlus)) gm_line(edges, box.pen, &p[pa], &p[pb]);
}

// Handles a view along one of the box's axes, where a single face hides the rest, and returns
// false if none fits. For a unit e, 0.999 means within about 2.6 degrees of the axis. The
// components of e are positive on the side the viewer looks from.
bool AxisView(const Box& box, const gm_vector& e, const gm_point* p, const GenArgs& a) {
    gm_model* edges = a.edges;
    bool bothEnds = (box.flags & kNoEdgesMinus) && (box.flags & kNoEdgesPlus);
    if (e.x > 0.999) {
        // Seen along x the two end outlines coincide, so the rectangle stands for both and is left
        // out only when both ends are suppressed.
        if (edges && !bothEnds) gm_rect(edges, box.pen, &p[0], &p[1], &p[2], &p[3]);
        ShadowFace(a.shadow, Along(box.centre, box.x, box.a / 2), box.x, p, 0, 1, 2, 3);
    } else if (e.x < -0.999) {
        if (edges && !bothEnds) gm_rect(edges, box.pen, &p[4], &p[5], &p[6], &p[7]);
        ShadowFace(a.shadow, Along(box.centre, box.x, -box.a / 2), Neg(box.x), p, 4, 5, 6, 7);
    } else if (e.z > 0.999) {
        if (edges) SideOutline(edges, box, p, 4, 0, 1, 5, 0, 4, 1, 5, 4, 5, 0, 1);
        ShadowFace(a.shadow, Along(box.centre, box.z, box.c / 2), box.z, p, 4, 0, 1, 5);
    } else if (e.z < -0.999) {
        if (edges) SideOutline(edges, box, p, 3, 2, 6, 7, 3, 7, 2, 6, 7, 6, 3, 2);
        ShadowFace(a.shadow, Along(box.centre, box.z, -box.c / 2), Neg(box.z), p, 3, 2, 6, 7);
    } else if (e.y > 0.999) {
        if (edges) SideOutline(edges, box, p, 0, 3, 7, 4, 0, 4, 3, 7, 7, 4, 3, 0);
        ShadowFace(a.shadow, Along(box.centre, box.y, box.b / 2), box.y, p, 0, 3, 7, 4);
    } else if (e.y < -0.999) {
        if (edges) SideOutline(edges, box, p, 1, 2, 6, 5, 1, 5, 2, 6, 6, 5, 2, 1);
        ShadowFace(a.shadow, Along(box.centre, box.y, -box.b / 2), Neg(box.y), p, 1, 2, 6, 5);
    } else {
        return false;
    }
    return true;
}

// Draws the oblique view: an edge is visible if at least one of the two faces it borders is turned
// to the viewer, and one shadow face is emitted per axis for the side that is turned to the
// viewer.
void GeneralView(const Box& box, const gm_vector& e, const gm_point* p, const GenArgs& a) {
    if (gm_model* edges = a.edges) {
        // An end flagged as open does not make its own edges visible; they then depend on the
        // adjoining side faces alone.
        bool plusEnd = e.x > 0 && !(box.flags & kOpenPlus);
        bool minusEnd = e.x < 0 && !(box.flags & kOpenMinus);
        // Edges that are not visible are dropped unless hidden edges were requested, in which case
        // they get the hidden pen instead of the box's pen.
        auto edge = [&](int i, int j, bool visible) {
            if (visible) gm_line(edges, box.pen, &p[i], &p[j]);
            else if (box.flags & kHiddenEdges) gm_line(edges, GM_PEN_HIDDEN, &p[i], &p[j]);
        };
        // With e = (0.5, 0.5, 0.7) and no flags, nine edges are visible; 2-6, 6-7 and 5-6 are not,
        // and these are the three that meet at P6, the corner farthest from the viewer.
        edge(4, 0, e.z > 0 || e.y > 0);
        edge(7, 3, e.z < 0 || e.y > 0);
        edge(5, 1, e.z > 0 || e.y < 0);
        edge(6, 2, e.z < 0 || e.y < 0);
        if (!(box.flags & kNoEdgesPlus)) {
            edge(0, 1, e.z > 0 || plusEnd);
            edge(2, 3, e.z < 0 || plusEnd);
            edge(0, 3, e.y > 0 || plusEnd);
            edge(1, 2, e.y < 0 || plusEnd);
        }
        if (!(box.flags & kNoEdgesMinus)) {
            edge(4, 5, e.z > 0 || minusEnd);
            edge(6, 7, e.z < 0 || minusEnd);
            edge(4, 7, e.y > 0 || minusEnd);
            edge(5, 6, e.y < 0 || minusEnd);
        }
    }
    if (!a.shadow) return;
    // A component of exactly zero means that both faces of that axis are edge-on, so neither is
    // emitted.
    if (e.z > 0) ShadowFace(a.shadow, Along(box.centre, box.z, box.c / 2), box.z, p, 0, 1, 5, 4);
    else if (e.z < 0) ShadowFace(a.shadow, Along(box.centre, box.z, -box.c / 2), Neg(box.z), p, 2, 3, 7, 6);
    if (e.x > 0) ShadowFace(a.shadow, Along(box.centre, box.x, box.a / 2), box.x, p, 0, 1, 2, 3);
    else if (e.x < 0) ShadowFace(a.shadow, Along(box.centre, box.x, -box.a / 2), Neg(box.x), p, 4, 5, 6, 7);
    if (e.y > 0) ShadowFace(a.shadow, Along(box.centre, box.y, box.b / 2), box.y, p, 0, 4, 7, 3);
    else if (e.y < 0) ShadowFace(a.shadow, Along(box.centre, box.y, -box.b / 2), Neg(box.y), p, 1, 2, 6, 5);
}

}  // namespace

int32_t gm_box_edgepic(const gm_model* m, int32_t* index, const GenArgs& a) {
    Box box;
    if (ReadBox(m, index, &box) != 0) return GM_ERR_INPUT;
    // The caller's option and the bit in the model's flag word lead to the same result; the bit is
    // set in the local copy only.
    if (a.options & GM_OPT_HIDDEN_EDGES) box.flags |= kHiddenEdges;
    gm_cs cs;
    BoxSystem(box, &cs);
    gm_point p[8];
    CornersLocal(box.a, box.b, box.c, p);
    gm_poly_trans_from_cs(p, 8, &cs);
    gm_vector e;
    // The same system that placed the corners converts the view, so the signs of e can be compared
    // directly with the corner signs.
    gm_eyeinfo_pos_in_cs(&a.eye->view, &cs, &e);
    if (a.edges && (box.flags & kCentreLine)) {
        gm_point from = Along(box.centre, box.x, -box.a / 2), to = Along(box.centre, box.x, box.a / 2);
        gm_line(a.edges, GM_PEN_CENTRE, &from, &to);
    }
    if (!AxisView(box, e, p, a)) GeneralView(box, e, p, a);
    return 0;
}

// Emits six four-cornered faces, each running counterclockwise seen from outside. The pen after a
// corner belongs to the edge from that corner to the next one, so changing where a face starts
// means moving its pens too.
int32_t gm_box_facemodel(const gm_model* m, int32_t* index, const GenArgs& a) {
    Box box;
    if (ReadBox(m, index, &box) != 0) return GM_ERR_INPUT;
    gm_point p[8];
    Corners(box, p);
    int16_t pen = box.pen;
    // M is the pen of the -x end edges and N that of the +x end edges; a suppressed end gets the
    // auxiliary pen.
    int16_t M = (box.flags & kNoEdgesMinus) ? GM_PEN_AUX : pen;
    int16_t N = (box.flags & kNoEdgesPlus) ? GM_PEN_AUX : pen;
    gm_model* out = a.out;
    gm_model_prealloc(out, 24);
    gm_pface_4(out, &p[0], pen, &p[4], M, &p[5], pen, &p[1], N);
    gm_pface_4(out, &p[3], N, &p[2], pen, &p[6], M, &p[7], pen);
    // The ±y faces carry the auxiliary pen on their long edges because the ±z faces already carry
    // those, and the end faces carry it all round. This way each of the twelve edges has the real
    // pen at most once.
    gm_pface_4(out, &p[1], GM_PEN_AUX, &p[5], M, &p[6], GM_PEN_AUX, &p[2], N);
    gm_pface_4(out, &p[0], N, &p[3], GM_PEN_AUX, &p[7], M, &p[4], GM_PEN_AUX);
    gm_pface_4(out, &p[0], GM_PEN_AUX, &p[1], GM_PEN_AUX, &p[2], GM_PEN_AUX, &p[3], GM_PEN_AUX);
    return gm_pface_4(out, &p[4], GM_PEN_AUX, &p[7], GM_PEN_AUX, &p[6], GM_PEN_AUX, &p[5], GM_PEN_AUX);
}

int32_t gm_box_meshmodel(const gm_model* m, int32_t* index, const GenArgs& a) {
    Box box;
    if (ReadBox(m, index, &box) != 0) return GM_ERR_INPUT;
    gm_point p[8];
    Corners(box, p);
    int16_t flags = 32;
    // These bits follow the argument order below: the side meshes pass their two +x corners first
    // and their two -x corners second. Reversing a mesh would need the bits exchanged.
    if (box.flags & kNoEdgesMinus) flags |= 4;
    if (box.flags & kNoEdgesPlus) flags |= 1;
    gm_model* out = a.out;
    gm_model_prealloc(out, 24);
    // The corners go in as two rows, 0-1 and 4-5, not as a loop around the face.
    gm_mesh_2x2(out, &p[0], &p[1], &p[4], &p[5], box.pen, flags);
    gm_mesh_2x2(out, &p[1], &p[2], &p[5], &p[6], box.pen, flags);
    gm_mesh_2x2(out, &p[2], &p[3], &p[6], &p[7], box.pen, flags);
    gm_mesh_2x2(out, &p[3], &p[0], &p[7], &p[4], box.pen, flags);
    if (!(box.flags & kOpenMinus)) gm_mesh_2x2(out, &p[4], &p[5], &p[7], &p[6], box.pen, 63);
    if (!(box.flags & kOpenPlus)) gm_mesh_2x2(out, &p[1], &p[0], &p[2], &p[3], box.pen, 63);
    return 0;
}

// One flat patch per face with its outward normal, corners given in rows as for the meshes. Here
// both ends are emitted whatever the open flags say.
int32_t gm_box_surfacemodel(const gm_model* m, int32_t* index, const GenArgs& a) {
    Box box;
    if (ReadBox(m, index, &box) != 0) return GM_ERR_INPUT;
    gm_point p[8];
    Corners(box, p);
    gm_vector nx = Neg(box.x), ny = Neg(box.y), nz = Neg(box.z);
    gm_model* out = a.out;
    gm_model_prealloc(out, 36);
    gm_surface_patch4(out, &box.z, &p[0], &p[1], &p[4], &p[5]);
    gm_surface_patch4(out, &nz, &p[2], &p[3], &p[6], &p[7]);
    gm_surface_patch4(out, &box.y, &p[3], &p[0], &p[7], &p[4]);
    gm_surface_patch4(out, &ny, &p[1], &p[2], &p[5], &p[6]);
    gm_surface_patch4(out, &box.x, &p[1], &p[0], &p[2], &p[3]);
    return gm_surface_patch4(out, &nx, &p[4], &p[5], &p[7], &p[6]);
}

int32_t gm_box_scale(gm_model* m, int32_t* index, const gm_cs* cs) {
    int32_t s = *index;
    *index = s + 4;
    if (m->count - s < 4) return GM_ERR_INPUT;
    gm_node* n = m->nodes + s;
    gm_point centre = NodePoint(n[0]);
    gm_vector x = NodePoint(n[1]), z = NodePoint(n[2]), y0;
    // The y axis must be formed before the transformation, because its stretched length is the
    // only measure of how the second size changes.
    gm_vector_crossproduct_normalized(&z, &x, &y0);
    gm_point_trans_from_cs(&centre, cs, &centre);
    gm_vector_trans_from_cs(&x, cs, &x);
    gm_vector_trans_from_cs(&z, cs, &z);
    gm_vector_trans_from_cs(&y0, cs, &y0);
    // The lengths are taken before normalizing; afterwards each factor would be 1. If the system
    // doubles x, the transformed unit axis has length 2 and a size of 3 becomes 6.
    n[3].data.d[0] *= gm_vector_get_len(&x);
    n[3].data.d[1] *= gm_vector_get_len(&y0);
    n[3].data.d[2] *= gm_vector_get_len(&z);
    gm_vector_normalize(&x);
    gm_vector_normalize(&z);
    SetNodePoint(n[0], centre);
    SetNodePoint(n[1], x);
    SetNodePoint(n[2], z);
    return 0;
}

}  // namespace sorvel

using namespace sorvel;

SORVEL_API int32_t gm_box(gm_model* m, const gm_point* centre, const gm_vector* xAxis, const gm_vector* zAxis,
                          double sizeX, double sizeY, double sizeZ, int32_t pen, int32_t flags) {
    // Checked before anything is appended, so a rejected box leaves the model without a partial
    // run.
    if (sizeX < g_tol.distance || sizeY < g_tol.distance || sizeZ < g_tol.distance) return GM_ERR_INPUT;
    gm_model_prealloc(m, 5);
    gm_vector x, z;
    gm_vector_normalcopy(&x, xAxis);
    gm_vector_normalcopy(&z, zAxis);
    const gm_point sizes{sizeX, sizeY, sizeZ};
    // The order of these nodes is what ReadBox relies on, since it reads by position and does not
    // look at the codes. Pen and flags are narrowed to 16 bits.
    AppendPoint(m, GM_BOX_CENTRE, static_cast<int16_t>(pen), centre);
    AppendPoint(m, GM_BOX_XAXIS, static_cast<int16_t>(flags), &x);
    AppendPoint(m, GM_BOX_ZAXIS, 0, &z);
    return AppendPoint(m, GM_BOX_SIZES, 0, &sizes);
}
