// The hiding-face emitters: every shape writes the opaque faces that hide other lines through
// them. A face is 501 (plane point, face flags), 502 (unit normal turned toward the eye), 503 and
// 504 (its box, filled when the shadow is prepared) and three or more 505 outline vertices.
#include <vector>

#include "models/shapes.h"

using namespace sorvel;

namespace {

// Flips a normal that points along the view, away from the eye. With view (0, 0, -1) the normal
// (0, 0, -1) gives 1 and becomes (0, 0, 1). A face seen edge-on gives 0 and is turned only when
// reverseOnZero is set.
gm_vector Toward(gm_vector n, const gm_vector* view, bool reverseOnZero) {
    double d = gm_vector_dotproduct(&n, view);
    if (d > 0 || (reverseOnZero && d == 0)) gm_vector_negation(&n);
    return n;
}

// Enough room for the points of an arc at any step the engine hands out.
constexpr int32_t kArcPoints = 1024;

}  // namespace

// Writes the four head nodes of a face; its vertices must follow directly. The normal is stored as
// given, so turning it toward the eye is the caller's part. The two zero points hold the place of
// the box.
SORVEL_API int32_t gm_shadow_face_begin(gm_model* shadow, const gm_point* point, const gm_vector* normal,
                                        int16_t flags) {
    const gm_point zero{0, 0, 0};
    AppendPoint(shadow, GM_HFACE_PLANE, flags, point);
    AppendPoint(shadow, GM_HFACE_NORMAL, 0, normal);
    AppendPoint(shadow, GM_HFACE_LOWER, 0, &zero);
    return AppendPoint(shadow, GM_HFACE_UPPER, 0, &zero);
}

SORVEL_API int32_t gm_shadow_face_point(gm_model* shadow, const gm_point* p) {
    return AppendPoint(shadow, GM_HFACE_VERTEX, 0, p);
}

// A null p4 makes a triangle. The result is that of the last append.
SORVEL_API int32_t gm_shadow_face_corners(gm_model* shadow, const gm_point* p1, const gm_point* p2,
                                          const gm_point* p3, const gm_point* p4) {
    gm_model_prealloc(shadow, 4);
    gm_shadow_face_point(shadow, p1);
    gm_shadow_face_point(shadow, p2);
    int32_t r = gm_shadow_face_point(shadow, p3);
    return p4 ? gm_shadow_face_point(shadow, p4) : r;
}

SORVEL_API int32_t gm_shadow_face_points(gm_model* shadow, const gm_point* points, int32_t count) {
    gm_model_prealloc(shadow, count);
    int32_t r = 0;
    for (int32_t i = 0; i < count; ++i) r = gm_shadow_face_point(shadow, &points[i]);
    return r;
}

// The normal comes from the first three points alone, so p4 should lie in their plane or be null.
// For (0,0,0), (1,0,0), (1,1,0) the directions are x and y and the normal is (0,0,1), which a view
// of (0,0,-1) leaves alone.
SORVEL_API int32_t gm_shadow_quad(gm_model* shadow, const gm_point* p1, const gm_point* p2, const gm_point* p3,
                                  const gm_point* p4, const gm_vector* view) {
    gm_vector u, w, n;
    if (gm_unitvector_build(p1, p2, &u) < g_tol.distance) gm_unitvector_build(p1, p3, &u);
    gm_unitvector_build(p2, p3, &w);
    gm_vector_crossproduct_normalized(&u, &w, &n);
    n = Toward(n, view, false);
    gm_shadow_face_begin(shadow, p1, &n, 0);
    return gm_shadow_face_corners(shadow, p1, p2, p3, p4);
}

// The first outline point doubles as the plane point. Only the normal is turned; the order of the
// outline stays. An empty outline writes nothing and returns 0.
SORVEL_API int32_t gm_shadow_polygon(gm_model* shadow, const gm_point* points, int32_t count,
                                     const gm_vector* normal, const gm_vector* view, int16_t flags) {
    if (count <= 0) return 0;
    gm_vector n = Toward(*normal, view, true);
    gm_shadow_face_begin(shadow, &points[0], &n, flags);
    return gm_shadow_face_points(shadow, points, count);
}

// Two rows of count points give count - 1 faces, so 5 points give 4, and fewer than 2 give none.
SORVEL_API int32_t gm_shadow_strip(gm_model* shadow, const gm_point* rowA, const gm_point* rowB, int32_t count,
                                   const gm_vector* normal, const gm_vector* view) {
    int32_t r = 0;
    for (int32_t i = 0; i + 1 < count; ++i) {
        gm_vector n;
        // A given normal serves all faces of the strip unchanged and view is then not read, so it
        // must already face the eye.
        if (normal) {
            n = *normal;
        } else {
            // Rows may touch or run into a point. Where the two rows meet at i the diagonal
            // replaces the cross edge, and where rowA stands still, as at an apex, the edge of
            // rowB replaces it.
            gm_vector u, w;
            if (gm_unitvector_build(&rowA[i], &rowB[i], &u) < g_tol.distance)
                gm_unitvector_build(&rowA[i], &rowB[i + 1], &u);
            if (gm_unitvector_build(&rowA[i], &rowA[i + 1], &w) < g_tol.distance)
                gm_unitvector_build(&rowB[i], &rowB[i + 1], &w);
            gm_vector_crossproduct_normalized(&u, &w, &n);
            n = Toward(n, view, false);
        }
        gm_shadow_face_begin(shadow, &rowA[i], &n, 0);
        // Down one cross edge and back up the next, so that the outline does not cross itself.
        r = gm_shadow_face_corners(shadow, &rowA[i], &rowB[i], &rowB[i + 1], &rowA[i + 1]);
    }
    return r;
}

// Input is checked before anything is written, so an error leaves the shadow untouched.
SORVEL_API int32_t gm_shadow_circle(gm_model* shadow, const gm_point* centre, const gm_vector* normal,
                                    double radius, const gm_vector* view, int32_t segments, int16_t flags) {
    if (segments < 3) return GM_ERR_INPUT;
    std::vector<gm_point> points(static_cast<size_t>(segments));
    gm_poly_circle(centre, radius, normal, nullptr, points.data(), segments);
    gm_vector n = Toward(*normal, view, true);
    // The plane point is the centre, which is not an outline vertex. Bit 2 is added to the
    // caller's flags, here and for arcs: flags 1 become 3.
    gm_shadow_face_begin(shadow, centre, &n, static_cast<int16_t>(flags | 2));
    return gm_shadow_face_points(shadow, points.data(), segments);
}

SORVEL_API int32_t gm_shadow_arc(gm_model* shadow, const gm_point* centre, const gm_vector* normal,
                                 const gm_point* start, const gm_point* end, const gm_vector* view, double step,
                                 int16_t flags) {
    std::vector<gm_point> points(kArcPoints);
    int32_t count = gm_poly_arc(centre, normal, start, end, step, points.data(), kArcPoints);
    // Fewer than two points make no face; this is tested before the head is written, so no head is
    // left without vertices.
    if (count < 2) return GM_ERR_INPUT;
    gm_vector n = Toward(*normal, view, true);
    gm_shadow_face_begin(shadow, centre, &n, static_cast<int16_t>(flags | 2));
    return gm_shadow_face_points(shadow, points.data(), count);
}

// Copies face nodes only. Object markers go along when flag is 0 and are left out otherwise, and
// the source is not changed.
SORVEL_API int32_t gm_shadow_copy(gm_model* shadow, const gm_model* source, int32_t flag, const gm_cs* cs) {
    gm_model_prealloc(shadow, source->count);
    int32_t r = 0;
    for (int32_t i = 0; i < source->count; ++i) {
        gm_node n = source->nodes[i];
        if (n.type == GM_OBJECT_MARKER) {
            if (flag == 0) r = gm_model_append_node(shadow, &n);
            continue;
        }
        if (n.type < GM_HFACE_PLANE || n.type > GM_HFACE_VERTEX) continue;
        if (cs) {
            gm_point p = NodePoint(n);
            // A normal is a direction and must not take on the origin of the system. With the
            // origin at (10,0,0) and unturned axes, the vertex (1,2,0) becomes (11,2,0) while the
            // normal (0,0,1) stays.
            if (n.type == GM_HFACE_NORMAL) gm_vector_trans_from_cs(&p, cs, &p);
            else gm_point_trans_from_cs(&p, cs, &p);
            SetNodePoint(n, p);
        }
        r = gm_model_append_node(shadow, &n);
    }
    return r;
}
