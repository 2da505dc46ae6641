// The line-and-arc face (2051 first vertex, 2052 middle vertex, 2053 arc point, 2054 last vertex):
// a plane face whose outline may hold circular arcs through an arc point between two vertices.
// Its edges are drawn as polylines and arc elements; for hiding faces, faces, meshes and surfaces
// the outline is polygonised into a plane polygon face and handed to that face's generators.
#include <cmath>
#include <vector>

#include "models/shapes.h"

namespace sorvel {

namespace {

constexpr int32_t kArcCapacity = 1024;

bool IsArcPoint(const gm_node& n) {
    return n.type == GM_PAFACE_ARC;
}

// The run from the head to its first 2054 node (or the model's last node); the index moves past it.
struct Run {
    const gm_node* nodes;
    int32_t count;
};

Run ReadRun(const gm_model* m, int32_t* index) {
    int32_t s = *index, e = s;
    while (e < m->count - 1 && m->nodes[e].type != GM_PAFACE_LAST) ++e;
    *index = e + 1;
    return Run{m->nodes + s, e - s + 1};
}

// The run as a plane polygon face in out (emptied first): each arc replaced by its points at the step.
void Polygonise(const Run& run, double step, gm_model* out) {
    gm_model_reset(out);
    std::vector<gm_point> arc(kArcCapacity);
    for (int32_t k = 0; k < run.count; ++k) {
        const gm_node& n = run.nodes[k];
        int16_t type = k == 0 ? GM_PFACE_FIRST : n.type == GM_PAFACE_LAST ? GM_PFACE_LAST : GM_PFACE_NEXT;
        if (!IsArcPoint(n) && k + 2 < run.count && IsArcPoint(run.nodes[k + 1])) {
            gm_point v = NodePoint(n), middle = NodePoint(run.nodes[k + 1]), next = NodePoint(run.nodes[k + 2]);
            int32_t count = gm_poly_arc_3p(nullptr, &v, &middle, &next, step, arc.data(), kArcCapacity);
            for (int32_t j = 0; j + 1 < count; ++j) AppendPoint(out, j == 0 ? type : GM_PFACE_NEXT, n.attr, &arc[j]);
            ++k;  // the arc point; the walk goes on at the vertex after it
            continue;
        }
        gm_point p = NodePoint(n);
        AppendPoint(out, type, n.attr, &p);
    }
}

// Runs a plane-face generator over the polygonised run.
int32_t ViaPolygon(const gm_model* m, int32_t* index, const GenArgs& a, Generator generator) {
    Run run = ReadRun(m, index);
    if (run.count < 3) return GM_ERR_INPUT;
    gm_model polygon{nullptr, 0, 0};
    Polygonise(run, a.step, &polygon);
    int32_t at = 0;
    int32_t result = generator(&polygon, &at, a);
    gm_model_reset(&polygon);
    return result;
}

// The visible outline: arcs as arc elements, straight runs of visible edges as polylines.
void DrawOutline(const Run& run, gm_model* edges) {
    const gm_node* n = run.nodes;
    gm_point first = NodePoint(n[0]);
    int32_t k = 0;
    while (k < run.count) {
        if (IsArcPoint(n[k]) || n[k].attr == GM_PEN_AUX) {
            ++k;
            continue;
        }
        gm_point v = NodePoint(n[k]);
        if (k + 1 < run.count && IsArcPoint(n[k + 1])) {
            gm_point middle = NodePoint(n[k + 1]), end = k + 2 < run.count ? NodePoint(n[k + 2]) : first;
            gm_arc_3p(edges, n[k].attr, nullptr, &v, &middle, &end);
            k += 2;
            continue;
        }
        gm_poly_startpoint(edges, &v, n[k].attr);
        int32_t current = k;
        for (;;) {
            int32_t next = current + 1;
            if (next >= run.count) {  // the closing edge back to the first vertex
                gm_poly_endpoint(edges, &first);
                k = run.count;
                break;
            }
            gm_point p = NodePoint(n[next]);
            if (n[next].attr == GM_PEN_AUX || (next + 1 < run.count && IsArcPoint(n[next + 1]))) {
                gm_poly_endpoint(edges, &p);
                k = next;
                break;
            }
            gm_poly_midpoint(edges, &p, n[next].attr);
            current = next;
        }
    }
}

// Hiding triangles (P0, Pk, Pk+1) of the polygonised outline, normal from the first three
// vertices not in one line, turned toward the eye.
void HidingTriangles(const gm_model& polygon, const gm_vector& view, gm_model* shadow) {
    int32_t n = polygon.count;
    if (n < 3) return;
    std::vector<gm_point> p;
    for (int32_t k = 0; k < n; ++k) p.push_back(NodePoint(polygon.nodes[k]));
    gm_vector u, w, normal;
    bool found = false;
    gm_unitvector_build(&p[1], &p[0], &u);
    for (int32_t k = 2; k < n && !found; ++k) {
        gm_unitvector_build(&p[1], &p[k], &w);
        found = std::fabs(gm_vector_dotproduct(&u, &w)) < g_tol.angleCos;
    }
    if (!found) return;
    gm_vector_crossproduct_normalized(&u, &w, &normal);
    if (gm_vector_dotproduct(&normal, &view) > 0) gm_vector_negation(&normal);
    for (int32_t k = 1; k + 1 < n; ++k) {
        gm_shadow_face_begin(shadow, &p[0], &normal, 0);
        gm_shadow_face_corners(shadow, &p[0], &p[k], &p[k + 1], nullptr);
    }
}

}  // namespace

int32_t gm_paface_edgepic(const gm_model* m, int32_t* index, const GenArgs& a) {
    Run run = ReadRun(m, index);
    if (run.count < 3) return GM_ERR_INPUT;
    bool anyVisible = false;
    for (int32_t k = 0; k < run.count; ++k)
        anyVisible = anyVisible || (!IsArcPoint(run.nodes[k]) && run.nodes[k].attr != GM_PEN_AUX);
    if (!anyVisible && !a.shadow) return 0;
    if (a.edges && anyVisible) DrawOutline(run, a.edges);
    if (a.shadow) {
        gm_model polygon{nullptr, 0, 0};
        Polygonise(run, a.step, &polygon);
        HidingTriangles(polygon, a.eye->view, a.shadow);
        gm_model_reset(&polygon);
    }
    return 0;
}

int32_t gm_paface_facemodel(const gm_model* m, int32_t* index, const GenArgs& a) {
    return ViaPolygon(m, index, a, gm_pface_facemodel);
}

int32_t gm_paface_meshmodel(const gm_model* m, int32_t* index, const GenArgs& a) {
    return ViaPolygon(m, index, a, gm_pface_meshmodel);
}

int32_t gm_paface_surfacemodel(const gm_model* m, int32_t* index, const GenArgs& a) {
    return ViaPolygon(m, index, a, gm_pface_surfacemodel);
}

}  // namespace sorvel

using namespace sorvel;

SORVEL_API int32_t gm_paface_startpoint(gm_model* m, const gm_point* p, int16_t pen) {
    return AppendPoint(m, GM_PAFACE_FIRST, pen, p);
}

SORVEL_API int32_t gm_paface_midpoint(gm_model* m, const gm_point* p, int16_t pen) {
    return AppendPoint(m, GM_PAFACE_NEXT, pen, p);
}

SORVEL_API int32_t gm_paface_arcpoint(gm_model* m, const gm_point* p) {
    return AppendPoint(m, GM_PAFACE_ARC, 0, p);
}

SORVEL_API int32_t gm_paface_endpoint(gm_model* m, const gm_point* p, int16_t pen) {
    return AppendPoint(m, GM_PAFACE_LAST, pen, p);
}
