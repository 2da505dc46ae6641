// The collision test: two models meet when faces of their face models cross each other; the
// pieces where they cross are written as lines.
#include <cmath>
#include <cstdio>
#include <vector>

#include "models/shapes.h"

namespace {

using namespace sorvel;

// One polygon face as read by ReadFaces: three or four vertices in outline order, with the closing
// edge from last to first implied. The normal is expected to have unit length, because its dot
// product is compared directly with a cosine.
struct Face {
    gm_vector normal;
    std::vector<gm_point> v;
};

// The faces of a face model that starts with its bounding box: 0, or -1 (reported) when a face
// is not a normal followed by three or four vertices.
int ReadFaces(const gm_model* m, std::vector<Face>* faces, const char* which) {
    char startError[48], endError[48];
    std::snprintf(startError, sizeof startError, "Polyface startpoint excepted(%s)", which);
    std::snprintf(endError, sizeof endError, "Polyface endpoint excepted(%s)", which);
    // The two bounding box nodes come first; the caller has already checked them.
    int32_t i = 2;
    while (i < m->count) {
        if (m->nodes[i].type != GM_PFACE_NORMAL || i + 1 >= m->count || m->nodes[i + 1].type != GM_PFACE_FIRST) {
            ReportError(startError);
            return GM_ERR_INPUT;
        }
        Face f;
        f.normal = NodePoint(m->nodes[i]);
        f.v.push_back(NodePoint(m->nodes[i + 1]));
        i += 2;
        bool ended = false;
        // Stops at four vertices, so a face with a fifth leaves the loop with ended still false
        // and is reported below.
        while (i < m->count && f.v.size() < 4 &&
               (m->nodes[i].type == GM_PFACE_NEXT || m->nodes[i].type == GM_PFACE_LAST)) {
            f.v.push_back(NodePoint(m->nodes[i]));
            ended = m->nodes[i++].type == GM_PFACE_LAST;
            if (ended) break;
        }
        // A first vertex followed directly by a last one gives only two points and is refused too.
        if (!ended || f.v.size() < 3) {
            ReportError(endError);
            return GM_ERR_INPUT;
        }
        faces->push_back(f);
    }
    return 0;
}

// The two points where the edges of f cross the plane (p0, n): false unless there are two.
bool PlaneCrossings(const Face& f, const gm_point& p0, const gm_vector& n, gm_point out[2]) {
    int found = 0;
    size_t count = f.v.size();
    // Starting with the edge from the last vertex to the first closes the outline without a
    // special case.
    for (size_t k = 0; k < count && found < 2; ++k) {
        const gm_point& a = f.v[(k + count - 1) % count];
        const gm_point& b = f.v[k];
        gm_vector u;
        double length = gm_unitvector_build(&a, &b, &u);
        // An edge this short gives no dependable direction; its neighbours cover the same place.
        if (length < g_tol.distance) continue;
        gm_point x;
        if (gm_line_plane_intersection(&a, &u, &p0, &n, &x) != 0) continue;
        gm_vector ax{x.x - a.x, x.y - a.y, x.z - a.z};
        double t = gm_vector_dotproduct(&ax, &u);
        // The intersection is with the endless line, and t is the distance along the edge because
        // u has unit length. On an edge of length 10, t = 10.5 is rejected, while the small slack
        // keeps crossings exactly at a vertex.
        if (t < -1e-9 || t > length + 1e-9) continue;
        // A plane through a vertex meets both edges there; counting that point twice would fill
        // the pair with one place.
        if (found == 1 && gm_distance(&x, &out[0]) <= g_tol.distance) continue;
        out[found++] = x;
    }
    return found == 2;
}

bool BoxesOverlap(const gm_model* a, const gm_model* b) {
    gm_point alo = NodePoint(a->nodes[0]), ahi = NodePoint(a->nodes[1]);
    gm_point blo = NodePoint(b->nodes[0]), bhi = NodePoint(b->nodes[1]);
    return alo.x < bhi.x && blo.x < ahi.x && alo.y < bhi.y && blo.y < ahi.y && alo.z < bhi.z && blo.z < ahi.z;
}

}  // namespace

SORVEL_API int32_t gm_facemodel_collision_cmp(const gm_model* a, const gm_model* b, gm_model* lines,
                                              gm_point* centre) {
    // Emptied before any check, so on every early return the caller gets no lines and loses what
    // the model held.
    gm_model_reset(lines);
    if (a->count == 0 || b->count == 0) return 0;
    if (a->count < 2 || b->count < 2) return GM_ERR_INPUT;
    if (a->nodes[0].type != GM_BBOX_LOWER || a->nodes[1].type != GM_BBOX_UPPER || b->nodes[0].type != GM_BBOX_LOWER ||
        b->nodes[1].type != GM_BBOX_UPPER) {
        ReportError("Missing bounding boxes");
        return GM_ERR_INPUT;
    }
    if (!BoxesOverlap(a, b)) return 0;
    std::vector<Face> fa, fb;
    if (ReadFaces(a, &fa, "1") != 0 || ReadFaces(b, &fb, "2") != 0) return GM_ERR_INPUT;
    for (const Face& f : fa) {
        for (const Face& g : fb) {
            // Nearly parallel planes, whichever way their normals point, have no usable common
            // line. Faces lying in the same plane are therefore not counted as crossing.
            if (std::fabs(gm_vector_dotproduct(&f.normal, &g.normal)) > g_tol.angleCos) continue;
            gm_point pf[2], pg[2];
            // Each face is cut by the plane of the other; any vertex serves as the point on its
            // plane.
            if (!PlaneCrossings(f, g.v[0], g.normal, pf) || !PlaneCrossings(g, f.v[0], f.normal, pg)) continue;
            // Both pieces lie on the planes' common line: keep what they share.
            gm_vector d;
            gm_vector_crossproduct_normalized(&f.normal, &g.normal, &d);
            // Position along the common line measured from pf[0], which makes f1 zero. The same
            // origin must be used when the points are rebuilt below.
            auto at = [&](const gm_point& p) {
                gm_vector r{p.x - pf[0].x, p.y - pf[0].y, p.z - pf[0].z};
                return gm_vector_dotproduct(&r, &d);
            };
            double f1 = at(pf[0]), f2 = at(pf[1]), g1 = at(pg[0]), g2 = at(pg[1]);
            // The ends come in no fixed order, hence the inner min and max. Pieces 0..6 and 4..9
            // share 4..6; pieces 0..3 and 4..9 give lo 4 and hi 3, a negative length that the next
            // test drops.
            double lo = std::max(std::min(f1, f2), std::min(g1, g2));
            double hi = std::min(std::max(f1, f2), std::max(g1, g2));
            if (hi - lo <= g_tol.distance) continue;
            gm_point p1, p2;
            gm_point_move_unitv(&p1, &pf[0], &d, lo);
            gm_point_move_unitv(&p2, &pf[0], &d, hi);
            gm_line(lines, 1, &p1, &p2);
        }
    }
    if (lines->count == 0) return 0;
    // The centre is the middle of the box around all crossing lines, and it is written only when
    // the result is 1.
    gm_point lo{0, 0, 0}, hi{0, 0, 0};
    gm_model_get_bounding_box(lines, &lo, &hi);
    gm_point_copy_mid(centre, &lo, &hi);
    return 1;
}

SORVEL_API int32_t gm_model_collision_cmp(const gm_model* a, const gm_model* b, gm_model* lines, gm_point* centre) {
    gm_model fa{nullptr, 0, 0}, fb{nullptr, 0, 0};
    gm_model_create_facemodel(a, &fa, 3);
    gm_model_create_facemodel(b, &fb, 3);
    // The result is held so that both temporary face models can be released first; lines and
    // centre do not depend on them.
    int32_t r = gm_facemodel_collision_cmp(&fa, &fb, lines, centre);
    gm_model_reset(&fa);
    gm_model_reset(&fb);
    return r;
}
