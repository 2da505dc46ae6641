// Tessellation routines of the shape generators: grid meshes (3001-3003), bands and fans of
// polygon faces, surface patches (3011-3013), and the face converter's face normals and its
// conversion of meshes into polygon faces.
#include <vector>

#include "models/shapes.h"

namespace sorvel {

namespace {

// Turns point lists into runs of model nodes: meshes and surface patches store their header values
// in the leading nodes, and faces are written vertex by vertex with a pen for each edge. The point
// helpers produce rings and arcs that the mesh, band and fan builders can take as input. In the
// other direction, a stored mesh is read back from its header attributes and cut into polygon
// faces. A separate pass then puts a normal node ahead of each face in a finished list.
constexpr int32_t kArcCapacity = 1024;

// Packs three plain numbers into a node's coordinates, which is how a surface head carries its
// counts.
gm_node ValueNode(int16_t type, int16_t attr, double a, double b, double c) {
    return MakeNode(type, attr, gm_point{a, b, c});
}

}  // namespace

// The points run row by row, so p3 lies opposite p1, and not next to p2 around the outline. The
// attributes of the four nodes hold pen, rows, columns and flags in that order.
int32_t gm_mesh_2x2(gm_model* m, const gm_point* p1, const gm_point* p2, const gm_point* p3, const gm_point* p4,
                    int16_t pen, int16_t flags) {
    gm_model_prealloc(m, 4);
    AppendPoint(m, GM_MESH_FIRST, pen, p1);
    AppendPoint(m, GM_MESH_NEXT, 2, p2);
    AppendPoint(m, GM_MESH_NEXT, 2, p3);
    return AppendPoint(m, GM_MESH_LAST, flags, p4);
}

int32_t gm_mesh_rings(gm_model* m, const gm_point* ring1, const gm_point* ring2, int32_t count, int16_t pen,
                      bool flagA, bool flagB, bool flagC, bool openD) {
    if (count < 1) return GM_ERR_INPUT;
    // A closed ring repeats its first point as an extra column, so 4 points per ring give 5
    // columns and 10 nodes, while an open one gives 4 columns and 8 nodes.
    int32_t columns = count + (openD ? 0 : 1);
    int16_t flags = 32;
    if (!flagA) flags |= 1;
    if (!flagB) flags |= 4;
    if (!flagC) flags |= 8 + 16;
    if (openD) flags |= 64;
    std::vector<gm_point> points;
    for (const gm_point* ring : {ring1, ring2}) {
        points.insert(points.end(), ring, ring + count);
        if (!openD) points.push_back(ring[0]);
    }
    gm_model_prealloc(m, static_cast<int32_t>(points.size()));
    int32_t r = 0;
    for (size_t k = 0; k < points.size(); ++k) {
        int16_t type = k == 0 ? GM_MESH_FIRST : k + 1 == points.size() ? GM_MESH_LAST : GM_MESH_NEXT;
        int16_t attr = k == 0 ? pen : k == 1 ? 2 : k == 2 ? static_cast<int16_t>(columns) : k == 3 ? flags : 0;
        r = AppendPoint(m, type, attr, &points[k]);
    }
    return r;
}

int32_t gm_mesh_grid(gm_model* m, const std::vector<gm_point>& points, int32_t rows, int32_t columns, int16_t pen,
                     int16_t flags) {
    // The product is taken in 64 bits so that large dimensions cannot overflow before the
    // comparison.
    assert(static_cast<int64_t>(rows) * columns == static_cast<int64_t>(points.size()));
    // Four nodes are the minimum because pen, rows, columns and flags each occupy the attribute of
    // one of the first four.
    if (points.size() < 4) return GM_ERR_INPUT;
    gm_model_prealloc(m, static_cast<int32_t>(points.size()));
    int32_t r = 0;
    for (size_t k = 0; k < points.size(); ++k) {
        int16_t type = k == 0 ? GM_MESH_FIRST : k + 1 == points.size() ? GM_MESH_LAST : GM_MESH_NEXT;
        int16_t attr = k == 0   ? pen
                       : k == 1 ? static_cast<int16_t>(rows)
                       : k == 2 ? static_cast<int16_t>(columns)
                       : k == 3 ? flags
                                : int16_t(0);
        r = AppendPoint(m, type, attr, &points[k]);
    }
    return r;
}

// Fills a buffer of fixed capacity and then trims it to the count returned; a zero or negative
// count gives an empty list.
std::vector<gm_point> ArcPoints(const gm_point& centre, const gm_vector& axis, const gm_point& start,
                                const gm_point& end, double step) {
    std::vector<gm_point> points(kArcCapacity);
    int32_t n = gm_poly_arc(&centre, &axis, &start, &end, step, points.data(), kArcCapacity);
    points.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return points;
}

std::vector<gm_point> CirclePoints(const gm_point& centre, double radius, const gm_vector& axis,
                                   const gm_vector* reference, int32_t n) {
    std::vector<gm_point> points(static_cast<size_t>(std::max(n, 0)));
    if (n > 0) gm_poly_circle(&centre, radius, &axis, reference, points.data(), n);
    return points;
}

// Both rings need count points, matched by index, without a repeated closing point: the modulo
// joins the last point to the first, so with count 4 the last face uses i = 3 and j = 0. Each pen
// belongs to the edge starting at its vertex, so pen1 and pen2 draw the ring edges and innerPen
// the two cross edges.
int32_t gm_band_points(gm_model* m, const gm_point* ring1, int16_t pen1, const gm_point* ring2, int16_t pen2,
                       int16_t innerPen, int32_t count) {
    gm_model_prealloc(m, 4 * count);
    int32_t r = 0;
    for (int32_t i = 0; i < count; ++i) {
        int32_t j = (i + 1) % count;
        r = gm_pface_4(m, &ring1[i], pen1, &ring1[j], innerPen, &ring2[j], pen2, &ring2[i], innerPen);
    }
    return r;
}

// Only the ring edge of each triangle gets the given pen; the two edges meeting at the apex are
// auxiliary.
int32_t gm_fan_points(gm_model* m, const gm_point* apex, const gm_point* ring, int32_t count, int16_t pen) {
    gm_model_prealloc(m, 3 * count);
    int32_t r = 0;
    for (int32_t i = 0; i < count; ++i)
        r = gm_pface_3(m, &ring[i], pen, &ring[(i + 1) % count], GM_PEN_AUX, apex, GM_PEN_AUX);
    return r;
}

// A negative count means the same points taken in reverse: -3 appends points 2, 1, 0. The head
// stores the count without p, which is written ahead of them, hence n + 3 nodes in all.
int32_t gm_surface_strip(gm_model* m, int16_t kind, const gm_vector* v, const gm_point* p, const gm_point* points,
                         int32_t count) {
    if (kind != 5 && kind != 6) return GM_ERR_INPUT;
    int32_t n = count < 0 ? -count : count;
    gm_model_prealloc(m, n + 3);
    gm_node head = ValueNode(GM_SURFACE_HEAD, kind, 2.0, n, 0.0);
    gm_model_append_node(m, &head);
    AppendPoint(m, GM_SURFACE_VECTOR, 0, v);
    int32_t r = AppendPoint(m, GM_SURFACE_POINT, 0, p);
    for (int32_t k = 0; k < n; ++k) r = AppendPoint(m, GM_SURFACE_POINT, 0, &points[count < 0 ? n - 1 - k : k]);
    return r;
}

int32_t gm_surface_patch4(gm_model* m, const gm_vector* v, const gm_point* p1, const gm_point* p2,
                          const gm_point* p3, const gm_point* p4) {
    gm_model_prealloc(m, 6);
    gm_node head = ValueNode(GM_SURFACE_HEAD, 3, 2.0, 2.0, 0.0);
    gm_model_append_node(m, &head);
    AppendPoint(m, GM_SURFACE_VECTOR, 0, v);
    for (const gm_point* p : {p1, p2, p3}) AppendPoint(m, GM_SURFACE_POINT, 0, p);
    return AppendPoint(m, GM_SURFACE_POINT, 0, p4);
}

// Writes the same nodes as a strip of kind 5 that has p1 as its leading point and p2, p3 as its
// two others.
int32_t gm_surface_patch3(gm_model* m, const gm_vector* v, const gm_point* p1, const gm_point* p2,
                          const gm_point* p3) {
    gm_model_prealloc(m, 5);
    gm_node head = ValueNode(GM_SURFACE_HEAD, 5, 2.0, 2.0, 0.0);
    gm_model_append_node(m, &head);
    AppendPoint(m, GM_SURFACE_VECTOR, 0, v);
    AppendPoint(m, GM_SURFACE_POINT, 0, p1);
    AppendPoint(m, GM_SURFACE_POINT, 0, p2);
    return AppendPoint(m, GM_SURFACE_POINT, 0, p3);
}

// Takes the normal from the first usable corner, skipping repeated and collinear vertices. For
// (0,0,0), (1,0,0), (1,1,0) the direction back to the start is (-1,0,0) and the one onward is
// (0,1,0), whose cross product is (0,0,1).
gm_vector gm_face_normal(const gm_node* nodes, int32_t s, int32_t e) {
    gm_point first = NodePoint(nodes[s]);
    for (int32_t v = s + 1; v <= e; ++v) {
        gm_point pv = NodePoint(nodes[v]);
        gm_vector d{pv.x - first.x, pv.y - first.y, pv.z - first.z};
        if (gm_vector_dotproduct(&d, &d) <= g_tol.distance2) continue;
        gm_vector t;
        gm_unitvector_build(&pv, &first, &t);
        for (int32_t w = v + 1; w <= e; ++w) {
            gm_point pw = NodePoint(nodes[w]);
            gm_vector dir;
            double length = gm_unitvector_build(&pv, &pw, &dir);
            if (length * length <= g_tol.distance2 || gm_vector_are_parallel(&dir, &t, g_tol.angle)) continue;
            gm_vector n;
            gm_vector_crossproduct_normalized(&dir, &t, &n);
            return n;
        }
        // Vertices before v coincide with the first and those after it lie on the same line, so
        // another v would not help; the face has no area and gets the default normal.
        break;
    }
    return gm_vector{0, 0, 1};
}

void gm_face_normals(gm_model* faces) {
    if (faces->count < 3) return;
    gm_model out{nullptr, 0, 0};
    // Each face adds at most one node, so with three or more vertices per face this is enough: two
    // triangles reserve 6 + 2 + 1 = 9 and use 8. If the reservation fails, the input list stays as
    // it was.
    if (gm_model_prealloc(&out, faces->count + faces->count / 3 + 1) != 0) return;
    const gm_node* nodes = faces->nodes;
    for (int32_t i = 0; i < faces->count; ++i) {
        if (nodes[i].type != GM_PFACE_FIRST) {
            gm_model_append_node(&out, &nodes[i]);
            continue;
        }
        int32_t e = i;
        // The face ends at its last-vertex node, or earlier if the next node does not continue a
        // face.
        while (e + 1 < faces->count && nodes[e].type != GM_PFACE_LAST &&
               (nodes[e + 1].type == GM_PFACE_NEXT || nodes[e + 1].type == GM_PFACE_LAST))
            ++e;
        gm_vector n = gm_face_normal(nodes, i, e);
        gm_node normal = MakeNode(GM_PFACE_NORMAL, 0, n);
        // A normal already standing before the face is replaced, so running the pass again does
        // not pile up normals.
        if (out.count > 0 && out.nodes[out.count - 1].type == GM_PFACE_NORMAL) out.nodes[out.count - 1] = normal;
        else gm_model_append_node(&out, &normal);
        for (int32_t k = i; k <= e; ++k) gm_model_append_node(&out, &nodes[k]);
        i = e;
    }
    // The old nodes may be released only now, after the last read through the nodes pointer; the
    // assignment then hands the new buffer to the caller's model.
    gm_model_reset(faces);
    *faces = out;
}

int32_t gm_mesh_to_faces(const gm_model* m, int32_t* index, gm_model* faces, int32_t /*options*/) {
    // The index moves on by one node before any check, so a caller looping over the model still
    // advances after an error; success moves it past the whole mesh.
    int32_t s = *index;
    *index = s + 1;
    if (m->count - s < 4) return GM_ERR_INPUT;
    const gm_node* mesh = m->nodes + s;
    int32_t rows = mesh[1].attr, columns = mesh[2].attr;
    int16_t pen = mesh[0].attr;
    if (rows < 1 || columns < 1 || static_cast<int64_t>(m->count - s) < static_cast<int64_t>(rows) * columns) {
        ReportError("Erroneous meshmodel");
        return GM_ERR_INPUT;
    }
    auto at = [&](int32_t i, int32_t j) { return NodePoint(mesh[i * columns + j]); };
    for (int32_t i = 0; i + 1 < rows; ++i) {
        for (int32_t j = 0; j + 1 < columns; ++j) {
            gm_point a = at(i, j), b = at(i, j + 1), c = at(i + 1, j + 1), d = at(i + 1, j);
            // Edges on the mesh border keep the mesh pen and shared ones get the inner pen. In a 3
            // by 3 mesh, cell (0,0) has the mesh pen on ab and da, and the inner pen on bc and cd.
            int16_t ab = i == 0 ? pen : int16_t(GM_PEN_INNER);
            int16_t bc = j + 2 == columns ? pen : int16_t(GM_PEN_INNER);
            int16_t cd = i + 2 == rows ? pen : int16_t(GM_PEN_INNER);
            int16_t da = j == 0 ? pen : int16_t(GM_PEN_INNER);
            gm_vector abd{b.x - a.x, b.y - a.y, b.z - a.z}, dcd{c.x - d.x, c.y - d.y, c.z - d.z};
            // Where a row shrinks to a point, as at a cone's tip, the cell becomes a triangle: one
            // of the two coinciding corners is dropped together with the pen of the collapsed
            // edge.
            if (gm_vector_dotproduct(&abd, &abd) < g_tol.distance2) gm_pface_3(faces, &b, bc, &c, cd, &d, da);
            else if (gm_vector_dotproduct(&dcd, &dcd) < g_tol.distance2) gm_pface_3(faces, &a, ab, &b, bc, &d, da);
            else gm_pface_4(faces, &a, ab, &b, bc, &c, cd, &d, da);
        }
    }
    *index = s + rows * columns;
    return 0;
}

}  // namespace sorvel
