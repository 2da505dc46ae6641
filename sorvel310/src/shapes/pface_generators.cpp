// The generators of the plane polygon face (2001 first, 2002 middle, 2003 last vertex): its
// outline and hiding faces, its split into faces of at most four vertices, its mesh and its
// surface patch. A polygon of five or more vertices is cut into a fan of quadrilaterals from P0.
#include <cmath>
#include <vector>

#include "models/shapes.h"

namespace sorvel {

namespace {

// pen[k] belongs to the edge from p[k] to the next vertex, and the last pen to the closing edge
// back to p[0]. The two vectors must stay the same length.
struct Polygon {
    std::vector<gm_point> p;
    std::vector<int16_t> pen;
    int32_t first = 0;  // index of the head node
    int32_t last = 0;   // index of the last vertex node
};

// The run from the head to its first 2003 node (or to the model's last node); the index moves
// behind it. The vertex count.
int ReadPolygon(const gm_model* m, int32_t* index, Polygon* poly) {
    // *index must name an existing node. With the head at 4 and the 2003 node at 7, four vertices
    // are read and the index becomes 8, even if the generator then rejects the polygon.
    int32_t s = *index, e = s;
    while (e < m->count - 1 && m->nodes[e].type != GM_PFACE_LAST) ++e;
    *index = e + 1;
    poly->first = s;
    poly->last = e;
    for (int32_t k = s; k <= e; ++k) {
        poly->p.push_back(NodePoint(m->nodes[k]));
        poly->pen.push_back(m->nodes[k].attr);
    }
    return static_cast<int>(poly->p.size());
}

// The fan pieces: (P0, Pk, Pk+1, Pk+2) while three vertices remain, else the triangle (P0, Pk, Pk+1).
template <class Piece>
void ForFan(int n, Piece piece) {
    // For n = 5 the pieces are a quadrilateral at k = 1 and a triangle at k = 3; for n = 6 they
    // are quadrilaterals at k = 1 and k = 3. The third argument marks the piece that reaches
    // vertex n - 1 and so owns the closing edge.
    for (int k = 1; k + 1 < n;) {
        if (k + 2 < n) {
            piece(k, 4, k + 2 == n - 1);
            k += 2;
        } else {
            piece(k, 3, true);
            k += 1;
        }
    }
}

// u from P1 to P0 and the first w from P1 to Pk not parallel to it: false when all lie in a line.
bool FacePlane(const Polygon& poly, gm_vector* u, gm_vector* w) {
    gm_unitvector_build(&poly.p[1], &poly.p[0], u);
    for (size_t k = 2; k < poly.p.size(); ++k) {
        gm_unitvector_build(&poly.p[1], &poly.p[k], w);
        if (std::fabs(gm_vector_dotproduct(u, w)) < g_tol.angleCos) return true;
    }
    return false;
}

// Used when the polygon is seen edge-on and collapses to a line: only edges on the near side of
// the vertex mean go out.
void NearEdges(const Polygon& poly, const GenArgs& a) {
    int n = static_cast<int>(poly.p.size());
    gm_point mid{0, 0, 0};
    for (const gm_point& q : poly.p) {
        mid.x += q.x / n;
        mid.y += q.y / n;
        mid.z += q.z / n;
    }
    for (int k = 0; k < n; ++k) {
        if (poly.pen[k] == GM_PEN_AUX) continue;
        const gm_point& from = poly.p[k];
        const gm_point& to = poly.p[(k + 1) % n];
        gm_vector dir;
        if (gm_unitvector_build(&from, &to, &dir) < g_tol.distance) continue;
        gm_point foot;
        gm_line_p_nearest_to_p(&from, &dir, &mid, &foot);
        gm_vector toFoot;
        double d = gm_unitvector_build(&mid, &foot, &toFoot);
        // The edge is dropped when its foot lies further along the view than the middle. If its
        // line runs through the middle, toFoot has no reliable direction, so the edge is kept.
        if (d > g_tol.distance && gm_vector_dotproduct(&toFoot, &a.eye->view) > 0) continue;
        gm_line(a.edges, poly.pen[k], &from, &to);
    }
}

}  // namespace

int32_t gm_pface_edgepic(const gm_model* m, int32_t* index, const GenArgs& a) {
    Polygon poly;
    int n = ReadPolygon(m, index, &poly);
    if (n < 3) return GM_ERR_INPUT;
    bool allAux = true;
    for (int16_t pen : poly.pen) allAux = allAux && pen == GM_PEN_AUX;
    // A polygon without visible edges can still hide others, so a shadow request carries on.
    if (allAux && !a.shadow) return 0;
    gm_vector u, w, normal;
    if (!FacePlane(poly, &u, &w)) return GM_ERR_INPUT;
    gm_vector_crossproduct_normalized(&u, &w, &normal);
    if (std::fabs(gm_vector_dotproduct(&normal, &a.eye->view)) < g_tol.angleSin) {
        if (a.edges) NearEdges(poly, a);
        return 0;
    }
    if (a.edges) {
        // The polyline runs from the first visible edge to the end of the last one, and auxiliary
        // edges between them keep their own pen. With n = 5 and visible pens 1 and 3 it is P1, P2,
        // P3, P4, which is l - f + 2 = 4 points.
        int f = 0;
        while (f < n - 1 && poly.pen[f] == GM_PEN_AUX) ++f;
        int l = n - 1;
        while (l > f && poly.pen[l] == GM_PEN_AUX) --l;
        gm_model_prealloc(a.edges, l - f + 2);
        gm_poly_startpoint(a.edges, &poly.p[f], poly.pen[f]);
        for (int k = f + 1; k <= l; ++k) gm_poly_midpoint(a.edges, &poly.p[k], poly.pen[k]);
        gm_poly_endpoint(a.edges, &poly.p[(l + 1) % n]);
    }
    if (a.shadow) {
        if (gm_vector_dotproduct(&normal, &a.eye->view) > 0) gm_vector_negation(&normal);
        if (n <= 4) {
            gm_shadow_face_begin(a.shadow, &poly.p[0], &normal, 0);
            gm_shadow_face_points(a.shadow, poly.p.data(), n);
        } else {
            ForFan(n, [&](int k, int corners, bool) {
                gm_shadow_face_begin(a.shadow, &poly.p[0], &normal, 0);
                gm_shadow_face_corners(a.shadow, &poly.p[0], &poly.p[k], &poly.p[k + 1],
                                       corners == 4 ? &poly.p[k + 2] : nullptr);
            });
        }
    }
    return 0;
}

int32_t gm_pface_facemodel(const gm_model* m, int32_t* index, const GenArgs& a) {
    Polygon poly;
    int n = ReadPolygon(m, index, &poly);
    if (n < 3) return GM_ERR_INPUT;
    if (n <= 4) {
        gm_model_prealloc(a.out, n);
        for (int32_t k = poly.first; k <= poly.last; ++k) gm_model_append_node(a.out, &m->nodes[k]);
        return 0;
    }
    ForFan(n, [&](int k, int corners, bool last) {
        // Cuts inside the polygon must not show as edges, so they get the auxiliary pen. For n = 5
        // the quadrilateral P0, P1, P2, P3 has pens 0, 1, 2, auxiliary, and the triangle P0, P3,
        // P4 has auxiliary, 3, 4.
        int16_t fromP0 = k == 1 ? poly.pen[0] : int16_t(GM_PEN_AUX);
        int lastCorner = k + corners - 2;
        int16_t closing = last ? poly.pen[lastCorner] : int16_t(GM_PEN_AUX);
        if (corners == 4)
            gm_pface_4(a.out, &poly.p[0], fromP0, &poly.p[k], poly.pen[k], &poly.p[k + 1], poly.pen[k + 1],
                       &poly.p[k + 2], closing);
        else
            gm_pface_3(a.out, &poly.p[0], fromP0, &poly.p[k], poly.pen[k], &poly.p[k + 1], closing);
    });
    return 0;
}

int32_t gm_pface_meshmodel(const gm_model* m, int32_t* index, const GenArgs& a) {
    Polygon poly;
    int n = ReadPolygon(m, index, &poly);
    if (n < 3) return GM_ERR_INPUT;
    int16_t pen = GM_PEN_AUX;
    for (int16_t p : poly.pen)
        if (p != GM_PEN_AUX) {
            pen = p;
            break;
        }
    gm_model* out = a.out;
    if (n <= 4) {
        // Each bit switches off one border edge. A triangle repeats P0 as its fourth point, so
        // that side has no length and bit 8 is always set for it.
        int16_t flags = 0;
        if (poly.pen[0] == GM_PEN_AUX) flags |= 1;
        if (poly.pen[1] == GM_PEN_AUX) flags |= 0x20;
        if (poly.pen[2] == GM_PEN_AUX) flags |= 4;
        if (n == 3 || poly.pen[3] == GM_PEN_AUX) flags |= 8;
        gm_model_prealloc(out, 4);
        AppendPoint(out, GM_MESH_FIRST, pen, &poly.p[0]);
        AppendPoint(out, GM_MESH_NEXT, 2, &poly.p[1]);
        // The grid goes row by row, so the second row is P3, P2 and not the outline order.
        AppendPoint(out, GM_MESH_NEXT, 2, n == 4 ? &poly.p[3] : &poly.p[0]);
        AppendPoint(out, GM_MESH_LAST, flags, &poly.p[2]);
        return 0;
    }
    // The grid has n - 1 rows of two points, P0 with P1, P0 with P2 and so on; n = 5 gives 8
    // nodes.
    gm_model_prealloc(out, 2 * (n - 1));
    AppendPoint(out, GM_MESH_FIRST, pen, &poly.p[0]);
    AppendPoint(out, GM_MESH_NEXT, static_cast<int16_t>(n - 1), &poly.p[1]);
    AppendPoint(out, GM_MESH_NEXT, 2, &poly.p[0]);
    AppendPoint(out, GM_MESH_NEXT, pen == GM_PEN_AUX ? 63 : 18, &poly.p[2]);
    for (int k = 3; k < n; ++k) {
        AppendPoint(out, GM_MESH_NEXT, 0, &poly.p[0]);
        AppendPoint(out, GM_MESH_NEXT, 0, &poly.p[k]);
    }
    return 0;
}

int32_t gm_pface_surfacemodel(const gm_model* m, int32_t* index, const GenArgs& a) {
    Polygon poly;
    int n = ReadPolygon(m, index, &poly);
    if (n < 3) return GM_ERR_INPUT;
    gm_vector u, w, normal;
    gm_unitvector_build(&poly.p[1], &poly.p[0], &u);
    bool found = false;
    for (int k = 2; k < n && !found; ++k) {
        gm_unitvector_build(&poly.p[1], &poly.p[k], &w);
        double d = gm_vector_dotproduct(&w, &u);
        // This test is a fixed one: the angle at P1 must lie between about 8 and 172 degrees for
        // some Pk. A triangle with 5 degrees at P1 is an input error.
        found = d > -0.99 && d < 0.99;
    }
    if (!found) return GM_ERR_INPUT;
    gm_vector_crossproduct_normalized(&w, &u, &normal);
    if (n == 3) return gm_surface_patch3(a.out, &normal, &poly.p[0], &poly.p[1], &poly.p[2]);
    // The corners are passed as two rows, P0 with P3 and P1 with P2, not round the outline.
    if (n == 4) return gm_surface_patch4(a.out, &normal, &poly.p[0], &poly.p[3], &poly.p[1], &poly.p[2]);
    return gm_surface_strip(a.out, 5, &normal, &poly.p[0], &poly.p[1], n - 1);
}

}  // namespace sorvel
