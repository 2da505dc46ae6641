// Hatching: polygon faces and circular faces of a pen are replaced by parallel hatch lines (and
// their outline), the spacing apart, along a direction projected into each face's plane.
#include <cmath>
#include <vector>

#include "models/shapes.h"

namespace {

using namespace sorvel;

// At most this many crossings of one hatch line with a face's edges are kept.
constexpr int kMaxCrossings = 30;

// One edge of a face in the face's own coordinates, stored by value in the edge array.
struct EdgePair {
    gm_point a, b;
};

// The hatch direction in the plane of normal n: the given direction projected, else the default.
gm_vector HatchDirection(const gm_vector& n, const gm_vector* direction) {
    gm_vector h;
    if (direction) {
        // The direction is used only when it is between 10 and 170 degrees from the normal; closer
        // to the normal its projection is too short to give a steady direction.
        double angle = gm_vector_angle(direction, &n);
        if (angle > 0.17453292519943278 && angle < 2.9670597283903573) {
            gm_vector t;
            // Crossing twice with the normal leaves the part of the direction that lies in the
            // plane, reversed. The reversal does not matter for hatch lines.
            gm_vector_crossproduct(&n, direction, &t);
            gm_vector_crossproduct_normalized(&n, &t, &h);
            return h;
        }
    }
    gm_vector_default_normal(&n, &h);
    return h;
}

void HatchPolygon(const gm_node* nodes, int32_t s, int32_t e, const gm_vector* direction, double spacing,
                  int16_t hatchPen, int16_t rimPen, gm_model* out) {
    std::vector<gm_point> v;
    for (int32_t k = s; k <= e; ++k) v.push_back(NodePoint(nodes[k]));
    // The outline has to be written now, while v still holds model coordinates; it is overwritten
    // further down. The auxiliary pen means no outline.
    if (rimPen != GM_PEN_AUX) {
        gm_poly_startpoint(out, &v[0], rimPen);
        for (size_t k = 1; k < v.size(); ++k) gm_poly_midpoint(out, &v[k], rimPen);
        gm_poly_endpoint(out, &v[0]);
    }
    gm_vector n = gm_face_normal(nodes, s, e);
    gm_vector h = HatchDirection(n, direction), x;
    // The local x axis runs across the hatch lines and z along the normal, so each hatch line
    // becomes a line of constant x and the crossings can be found in two dimensions.
    gm_vector_crossproduct_normalized(&h, &n, &x);
    gm_cs cs;
    gm_cs_init(&cs, &v[0], &x, nullptr, &n);
    gm_poly_trans_to_cs(v.data(), static_cast<int32_t>(v.size()), &cs);
    GWARRAY edges;
    gwarray_init(&edges, sizeof(EdgePair));
    gm_point lo = v[0], hi = v[0];
    for (size_t k = 0; k < v.size(); ++k) {
        EdgePair pair{v[k], v[(k + 1) % v.size()]};
        gwarray_append(&edges, &pair);
        lo.x = std::min(lo.x, v[k].x);
        lo.y = std::min(lo.y, v[k].y);
        hi.x = std::max(hi.x, v[k].x);
        hi.y = std::max(hi.y, v[k].y);
    }
    // Taken only after the last append, because each append resizes the array and may move its
    // data.
    const EdgePair* pairs = static_cast<const EdgePair*>(edges.data);
    // Stopping a tenth of the spacing early avoids a line on the far edge: for a width of 10 and a
    // spacing of 2, lines fall at 0, 2, 4, 6 and 8.
    for (double lx = lo.x; lx < hi.x - 0.1 * spacing; lx += spacing) {
        // Extended past the face at both ends so that crossings on its border are not missed.
        gm_point from{lx, lo.y - 100, 0}, to{lx, hi.y + 100, 0};
        std::vector<std::pair<double, gm_point>> crossings;
        for (int32_t k = 0; k < edges.count; ++k) {
            gm_point c;
            if (gm_lineseg_intersection_xy(&from, &to, &pairs[k].a, &pairs[k].b, &c) != 0) continue;
            double d = c.y - from.y;
            // Crossings are kept sorted by distance from the lower end, as the pairing below
            // needs. When the list is full, the farthest ones are given up.
            auto at = crossings.begin();
            while (at != crossings.end() && at->first <= d) ++at;
            if (at - crossings.begin() >= kMaxCrossings) continue;
            crossings.insert(at, {d, c});
            if (crossings.size() > static_cast<size_t>(kMaxCrossings)) crossings.pop_back();
        }
        for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
            gm_point a = crossings[k].second, b = crossings[k + 1].second;
            // Puts both ends exactly into the face's plane before they are turned back into model
            // coordinates.
            a.z = b.z = 0;
            gm_point_trans_from_cs(&a, &cs, &a);
            gm_point_trans_from_cs(&b, &cs, &b);
            gm_line(out, hatchPen, &a, &b);
        }
    }
    gwarray_release(&edges);
}

void HatchDisk(const gm_node* g, const gm_vector* direction, double spacing, int16_t hatchPen, int16_t rimPen,
               gm_model* out) {
    gm_point c = NodePoint(g[0]);
    gm_vector n = NodePoint(g[1]);
    double r = g[2].data.d[1];
    // A spacing near zero would keep the loop below from advancing. Here not even the outline is
    // drawn.
    if (r < g_tol.distance || spacing < g_tol.distance) return;
    if (rimPen != GM_PEN_AUX) gm_circle(out, rimPen, &c, &n, r);
    gm_vector h = HatchDirection(n, direction), o;
    gm_vector_crossproduct_normalized(&n, &h, &o);
    // Starts one spacing inside the rim, where a chord would have no length: radius 5 and spacing
    // 2 give lines at -3, -1, 1 and 3.
    for (double t = -r + spacing; t < r - 0.1 * spacing; t += spacing) {
        gm_point m;
        gm_point_move_unitv(&m, &c, &o, t);
        // Half the chord at distance t from the centre: radius 5 and t = 3 give 4. The loop bounds
        // keep t inside the radius.
        double half = std::sqrt(r * r - t * t);
        gm_point a, b;
        gm_point_move_unitv(&a, &m, &h, -half);
        gm_point_move_unitv(&b, &m, &h, half);
        gm_line(out, hatchPen, &a, &b);
    }
}

}  // namespace

SORVEL_API int32_t gm_model_hatch_faces(gm_model* m, const gm_vector* direction, double spacing, int16_t facePen,
                                        int16_t hatchPen, int16_t rimPen) {
    gm_model out{nullptr, 0, 0};
    // Nothing has been changed yet, so when this fails the model is still as it was.
    if (gm_model_prealloc(&out, m->count) != 0) return GM_ERR_MEMORY;
    const gm_node* nodes = m->nodes;
    int32_t i = 0;
    while (i < m->count) {
        const gm_node& n = nodes[i];
        if (n.type == GM_PFACE_FIRST && n.attr == facePen) {
            int32_t e = i;
            // Ends on the last vertex of this face, or before the first node of another type.
            while (e + 1 < m->count && (nodes[e + 1].type == GM_PFACE_NEXT || nodes[e + 1].type == GM_PFACE_LAST) &&
                   nodes[e].type != GM_PFACE_LAST)
                ++e;
            // A face without an end node, with fewer than three vertices or with too small a
            // spacing gets no hatching; its vertices are not copied to the result either.
            bool whole = nodes[e].type == GM_PFACE_LAST && e - i >= 2 && spacing >= g_tol.distance;
            if (whole) HatchPolygon(nodes, i, e, direction, spacing, hatchPen, rimPen, &out);
            i = e + 1;
            continue;
        }
        // Circular faces carry their pen on the second node, unlike polygon faces, which have it
        // on the first vertex.
        if (n.type == GM_CFACE_CENTRE && m->count - i >= 3 && nodes[i + 1].attr == facePen) {
            HatchDisk(nodes + i, direction, spacing, hatchPen, rimPen, &out);
            i += 3;
            continue;
        }
        gm_model_append_node(&out, &n);
        ++i;
    }
    // The old nodes can be released only now, since the loop reads them through nodes; m then
    // takes over the memory of out.
    gm_model_reset(m);
    *m = out;
    return 0;
}
