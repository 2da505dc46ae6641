// The ball segment: the cap of a sphere over a base circle (2571 base centre P with the base
// circle's pen, 2572 axis with the outline's pen, 2573 reference direction with the flag word,
// 2574 base radius a, height b and cut radius f with the cut circle's pen), optionally cut flat
// where the sphere's section has radius f. Its outline is the sphere's outline where the cap has
// it, with the base and cut circles, hidden against the cap's own facets.
#include <cmath>
#include <vector>

#include "models/shapes.h"

namespace sorvel {

namespace {

// Stores a sphere cap, optionally cut flat, in four nodes and turns it into a picture, faces, a
// mesh or a surface. ReadCap derives the sphere and the cut plane from the stored sizes, Rings
// places circles from the base upwards, and RingPoints gives them matching points. All four
// generators work on those rows. The picture generator also traces the sphere's outline, keeps the
// parts between the two planes and hides the lines behind the cap's own facets. Without a cut the
// last ring has radius zero and stands for the apex, which decides how the top is closed.
enum : int16_t { kDoubleSteps = 0x0001, kFacetShadow = 0x0100 };

struct Cap {
    gm_point base, sphere, cutCentre;
    gm_vector axis, reference;
    double a, b, f, R, cutHeight;
    bool cut;
    int16_t basePen, outlinePen, cutPen, flags;
};

int32_t ReadCap(const gm_model* m, int32_t* index, Cap* c) {
    const gm_node* n = TakeRun(m, index, 4);
    if (!n) return GM_ERR_INPUT;
    c->base = NodePoint(n[0]);
    c->basePen = n[0].attr;
    c->axis = NodePoint(n[1]);
    c->outlinePen = n[1].attr;
    c->reference = NodePoint(n[2]);
    c->flags = n[2].attr;
    c->cutPen = n[3].attr;
    c->a = n[3].data.d[0];
    c->b = n[3].data.d[1];
    c->f = n[3].data.d[2];
    // Both are needed above zero: b is a divisor below, and a cap without width or height has no
    // sphere.
    if (c->a < g_tol.distance || c->b < g_tol.distance) return GM_ERR_INPUT;
    // From the right triangle of sphere centre, base centre and base edge: a = 4 and b = 2 give 20
    // / 4 = 5, which puts the centre 3 below the base.
    c->R = (c->a * c->a + c->b * c->b) / (2 * c->b);
    c->sphere = Along(c->base, c->axis, c->b - c->R);
    // An f of zero or below means no cut, and so does an f that comes up to the base radius.
    c->cut = c->f >= g_tol.distance && c->f <= c->a - g_tol.distance;
    // Height of the plane where the section has radius f. With R = 5, b = 2 and f = 3 the root is
    // 4 and the height 2 - (5 - 4) = 1. Without a cut it is the apex height, so later range tests
    // need no special case.
    c->cutHeight = c->cut ? c->b - (c->R - std::sqrt(c->R * c->R - c->f * c->f)) : c->b;
    c->cutCentre = Along(c->base, c->axis, c->cutHeight);
    return 0;
}

struct Ring {
    gm_point centre;
    double radius;
};

// The rings from the base edge over the dome at the meridian step: the apex last without a cut,
// the cut circle last with one.
std::vector<Ring> Rings(const Cap& c, int32_t segments) {
    int32_t m = (c.flags & kDoubleSteps) ? 2 * segments : segments;
    // psi is measured at the sphere's centre from the axis. For a = 4, b = 2 it starts at 53.13
    // degrees, where R sin psi is a, so the first ring is the base edge.
    double step = kTwoPi / m, start = std::atan2(c.a, c.R - c.b);
    std::vector<Ring> rings;
    // Steps are counted from the base, so the one next to the top may be shorter. With 12 segments
    // that cap has rings at 53.13 and 23.13 degrees and then the apex. The limit above zero keeps
    // rounding from adding a second apex.
    for (double psi = start; psi > 1e-9; psi -= step) {
        double radius = c.R * std::sin(psi);
        // Stops a little before the cut circle, so that no very thin band forms below it.
        if (c.cut && radius <= c.f + 5 * g_tol.distance) break;
        rings.push_back(Ring{Along(c.sphere, c.axis, c.R * std::cos(psi)), radius});
    }
    rings.push_back(c.cut ? Ring{c.cutCentre, c.f} : Ring{Along(c.base, c.axis, c.b), 0.0});
    return rings;
}

std::vector<std::vector<gm_point>> RingPoints(const Cap& c, const std::vector<Ring>& rings, int32_t n) {
    std::vector<std::vector<gm_point>> points;
    // One reference direction for all rings puts equal indices on one meridian; the apex becomes a
    // ring of n equal points.
    for (const Ring& r : rings) points.push_back(CirclePoints(r.centre, r.radius, c.axis, &c.reference, n));
    return points;
}

}  // namespace

int32_t gm_ballsegment_edgepic(const gm_model* m, int32_t* index, const GenArgs& a) {
    Cap c;
    if (ReadCap(m, index, &c) != 0) return GM_ERR_INPUT;
    const gm_vector& v = a.eye->view;
    int32_t n = a.segments;
    std::vector<std::vector<gm_point>> rings = RingPoints(c, Rings(c, n), n);
    // The cap's facets, the base disk and the cut disk hide.
    gm_model faces{nullptr, 0, 0};
    for (size_t k = 0; k + 1 < rings.size(); ++k)
        for (int32_t i = 0; i < n; ++i) {
            int32_t j = (i + 1) % n;
            // Below an uncut apex the two upper corners would coincide, so the fourth is passed as
            // null and the facet is a triangle.
            gm_shadow_quad(&faces, &rings[k][i], &rings[k][j], &rings[k + 1][j], c.cut || k + 2 < rings.size() ? &rings[k + 1][i] : nullptr, &v);
        }
    gm_shadow_circle(&faces, &c.base, &c.axis, c.a, &v, n, 0);
    if (c.cut) gm_shadow_circle(&faces, &c.cutCentre, &c.axis, c.f, &v, n, 0);
    if (a.edges) {
        gm_model lines{nullptr, 0, 0};
        if (c.basePen != GM_PEN_AUX) gm_circle(&lines, c.basePen, &c.base, &c.axis, c.a);
        if (c.cut && c.cutPen != GM_PEN_AUX) gm_circle(&lines, c.cutPen, &c.cutCentre, &c.axis, c.f);
        // The sphere's outline where the cap has it: between the base and the cut planes.
        if (c.outlinePen != GM_PEN_AUX) {
            const int32_t samples = 4 * n;
            // A circle of the sphere's own radius square to the view. The first point is repeated
            // after it so that the stretch back to the start is examined too.
            std::vector<gm_point> outline = CirclePoints(c.sphere, c.R, v, nullptr, samples);
            outline.push_back(outline[0]);
            std::vector<gm_point> run;
            auto flush = [&]() {
                // A run needs two points to make a line; shorter ones are dropped. Clearing it
                // readies the next run.
                if (run.size() > 1) gm_poly(&lines, c.outlinePen, run.data(), static_cast<int32_t>(run.size()));
                run.clear();
            };
            // Runs end on the base and cut planes, where the outline crosses them.
            auto height = [&](const gm_point& p) {
                gm_vector d{p.x - c.base.x, p.y - c.base.y, p.z - c.base.z};
                return gm_vector_dotproduct(&d, &c.axis);
            };
            auto inside = [&](double h) { return h >= 0 && h <= c.cutHeight; };
            auto crossing = [&](const gm_point& p, const gm_point& q) {
                double hp = height(p), hq = height(q);
                // The base plane applies when just one of the two heights is negative, otherwise
                // the cut plane.
                double bound = (hp < 0) != (hq < 0) ? 0.0 : c.cutHeight;
                // The heights differ, since crossing is called only when one point is inside and
                // the other is not. Heights -1 and 1 give t = 0.5, the middle of the stretch.
                double t = (bound - hp) / (hq - hp);
                return gm_point{p.x + t * (q.x - p.x), p.y + t * (q.y - p.y), p.z + t * (q.z - p.z)};
            };
            for (size_t k = 0; k < outline.size(); ++k) {
                const gm_point& p = outline[k];
                bool in = inside(height(p));
                // The crossing point goes in before p on the way in, and before the flush on the
                // way out, so a run begins and ends on the plane.
                if (k > 0 && in != inside(height(outline[k - 1]))) run.push_back(crossing(outline[k - 1], p));
                if (in) run.push_back(p);
                else flush();
            }
            // Writes the run that is still open when the circle ends.
            flush();
        }
        // Comes after all lines and facets are collected, since the lines are cut against the
        // complete cap.
        HideByOwnFaces(&lines, &faces, a.eye, (a.options & GM_OPT_HIDDEN_EDGES) != 0, a.edges);
    }
    if (a.shadow) gm_model_append_model(a.shadow, &faces);
    gm_model_reset(&faces);
    return 0;
}

int32_t gm_ballsegment_facemodel(const gm_model* m, int32_t* index, const GenArgs& a) {
    Cap c;
    if (ReadCap(m, index, &c) != 0) return GM_ERR_INPUT;
    int32_t n = a.segments;
    std::vector<std::vector<gm_point>> rings = RingPoints(c, Rings(c, n), n);
    int32_t last = static_cast<int32_t>(rings.size()) - 1, result = 0;
    for (int32_t k = 0; k < last; ++k) {
        int16_t lowPen = k == 0 ? c.basePen : GM_PEN_INNER;
        // Only an uncut top ends in a point; with a cut the last band runs to the cut circle and
        // carries cutPen there. Neither the base nor the cut disk gets a face.
        if (k + 1 == last && !c.cut) {  // triangles up to the apex
            for (int32_t i = 0; i < n; ++i)
                result = gm_pface_3(a.out, &rings[k][i], lowPen, &rings[k][(i + 1) % n], GM_PEN_INNER, &rings[last][0],
                                    GM_PEN_INNER);
        } else {
            result = gm_band_points(a.out, rings[k].data(), lowPen, rings[k + 1].data(),
                                    k + 1 == last ? c.cutPen : GM_PEN_INNER, GM_PEN_INNER, n);
        }
    }
    return result;
}

int32_t gm_ballsegment_meshmodel(const gm_model* m, int32_t* index, const GenArgs& a) {
    Cap c;
    if (ReadCap(m, index, &c) != 0) return GM_ERR_INPUT;
    int32_t n = a.segments;
    const bool open = (a.options & GM_OPT_OPEN_RINGS) != 0;
    std::vector<std::vector<gm_point>> rings = RingPoints(c, Rings(c, n), n);
    std::vector<gm_point> points;
    for (const std::vector<gm_point>& ring : rings) {
        points.insert(points.end(), ring.begin(), ring.end());
        // Closes each row by repeating its first point, the apex row included, so that all rows
        // have the same length.
        if (!open) points.push_back(ring[0]);
    }
    // The rows follow the rings from the base up. The cap with a = 4, b = 2 and 12 segments has 3
    // x 13 = 39 points when closed.
    return gm_mesh_grid(a.out, points, static_cast<int32_t>(rings.size()), n + (open ? 0 : 1), c.basePen,
                        open ? 97 : 33);
}

int32_t gm_ballsegment_surfacemodel(const gm_model* m, int32_t* index, const GenArgs& a) {
    Cap c;
    if (ReadCap(m, index, &c) != 0) return GM_ERR_INPUT;
    int32_t n = a.segments;
    std::vector<std::vector<gm_point>> rings = RingPoints(c, Rings(c, n), n);
    int32_t rows = static_cast<int32_t>(rings.size());
    gm_model_prealloc(a.out, 1 + 2 * rows * n);
    gm_node head = MakeNode(GM_SURFACE_HEAD, 2, gm_point{static_cast<double>(rows), static_cast<double>(n), 0.0});
    int32_t result = gm_model_append_node(a.out, &head);
    for (const std::vector<gm_point>& ring : rings) {
        for (const gm_point& p : ring) {
            gm_vector normal;
            // Taken from the sphere's centre, so the normals are those of the round surface, on
            // the cut circle as well; at the apex they follow the axis.
            gm_unitvector_build(&c.sphere, &p, &normal);
            AppendPoint(a.out, GM_SURFACE_VECTOR, 0, &normal);
            result = AppendPoint(a.out, GM_SURFACE_POINT, 0, &p);
        }
    }
    return result;
}

}  // namespace sorvel

using namespace sorvel;

SORVEL_API int32_t gm_ballsegment_cutted(gm_model* m, const gm_point* base, const gm_vector* axis,
                                         const gm_vector* reference, double a, double b, double f, int16_t basePen,
                                         int16_t outlinePen, int16_t cutPen, int16_t flags) {
    // Checked before anything is written, so refused input adds no nodes. An f of zero or less
    // passes and is later read as no cut.
    if (a < g_tol.distance || b < g_tol.distance || f > a - g_tol.distance) return GM_ERR_INPUT;
    // Limits the cap to half a sphere: a = 4 and b = 6 are stored as 4 and 4. The ring radii then
    // shrink steadily from the base to the top, so the stop at the cut radius in Rings works.
    b = std::min(b, a);
    gm_vector z, ref;
    gm_vector_normalcopy(&z, axis);
    if (reference) gm_vector_normalcopy(&ref, reference);
    else gm_vector_default_normal(&z, &ref);
    const gm_point sizes{a, b, f};
    gm_model_prealloc(m, 4);
    // These four nodes must keep the order in which ReadCap takes them, pens and flags included.
    AppendPoint(m, GM_BALLSEGMENT_BASE, basePen, base);
    AppendPoint(m, GM_BALLSEGMENT_AXIS, outlinePen, &z);
    AppendPoint(m, GM_BALLSEGMENT_REFERENCE, flags, &ref);
    return AppendPoint(m, GM_BALLSEGMENT_SIZES, cutPen, &sizes);
}

SORVEL_API int32_t gm_ballsegment(gm_model* m, const gm_point* base, const gm_vector* axis, const gm_vector* reference,
                                  double a, double b, int16_t basePen, int16_t outlinePen, int16_t flags) {
    // The cut radius of 0 makes ReadCap treat the cap as whole, so the cut pen is never drawn
    // with.
    return gm_ballsegment_cutted(m, base, axis, reference, a, b, 0, basePen, outlinePen, GM_PEN_AUX, flags);
}
