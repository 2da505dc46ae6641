// The torus: a tube of radius r swept along a ring of radius R (2591 centre with the pen, 2592
// axis with a second attribute, 2593 the two radii). Its outline is drawn for views along,
// across and oblique to the axis; its faces, meshes and surfaces are a grid of tube circles.
#include <cmath>
#include <vector>

#include "models/shapes.h"

namespace sorvel {

namespace {

constexpr double kContourStep = 0.08726646259971639;  // 5 degrees: the oblique outline's sampling

struct Torus {
    gm_point centre;
    gm_vector axis;
    double ringRadius, tubeRadius;
    int16_t pen;
};

int32_t ReadTorus(const gm_model* m, int32_t* index, Torus* t) {
    const gm_node* n = TakeRun(m, index, 3);
    if (!n) return GM_ERR_INPUT;
    t->centre = NodePoint(n[0]);
    t->pen = n[0].attr;
    t->axis = NodePoint(n[1]);
    gm_vector_normalize(&t->axis);
    t->ringRadius = n[2].data.d[0];
    t->tubeRadius = n[2].data.d[1];
    return 0;
}

// The tube circles T0..Tn-1 at the ring points, each starting on the ring's outside.
std::vector<std::vector<gm_point>> TubeCircles(const Torus& t, int32_t n) {
    std::vector<gm_point> ring = CirclePoints(t.centre, t.ringRadius, t.axis, nullptr, n);
    std::vector<std::vector<gm_point>> tubes;
    for (const gm_point& g : ring) {
        gm_vector out, about;
        gm_unitvector_build(&t.centre, &g, &out);
        gm_vector_crossproduct_normalized(&t.axis, &out, &about);
        tubes.push_back(CirclePoints(g, t.tubeRadius, about, &out, n));
    }
    return tubes;
}

gm_point Mix(const gm_point& c, double a, const gm_vector& u, double b, const gm_vector& w) {
    return gm_point{c.x + a * u.x + b * w.x, c.y + a * u.y + b * w.y, c.z + a * u.z + b * w.z};
}

// Looking along the axis: the two outline circles and the annulus between them.
void TopView(const Torus& t, const gm_vector& axis, const gm_vector& u, const GenArgs& a) {
    double inner = std::max(t.ringRadius - t.tubeRadius, 0.0), outer = t.ringRadius + t.tubeRadius;
    if (a.edges) {
        if (inner > g_tol.distance) gm_circle(a.edges, t.pen, &t.centre, &axis, inner);
        gm_circle(a.edges, t.pen, &t.centre, &axis, outer);
    }
    if (!a.shadow) return;
    std::vector<gm_point> in = CirclePoints(t.centre, inner, axis, &u, a.segments);
    std::vector<gm_point> out = CirclePoints(t.centre, outer, axis, &u, a.segments);
    in.push_back(in[0]);
    out.push_back(out[0]);
    gm_shadow_strip(a.shadow, in.data(), out.data(), static_cast<int32_t>(in.size()), &axis, &a.eye->view);
}

// Looking across the axis: top and bottom lines, the half circles at the ring's extreme points.
void SideView(const Torus& t, const gm_vector& axis, const gm_vector& u, const gm_vector& h, const GenArgs& a) {
    const gm_vector& v = a.eye->view;
    double r = t.tubeRadius;
    gm_point e1 = Along(t.centre, u, t.ringRadius), e2 = Along(t.centre, u, -t.ringRadius);
    gm_point m1 = Along(e1, h, r), n1 = Along(e1, h, -r), m2 = Along(e2, h, r), n2 = Along(e2, h, -r);
    gm_point topCentre = Along(t.centre, h, r), bottomCentre = Along(t.centre, h, -r);
    if (a.edges) {
        gm_arc(a.edges, t.pen, &topCentre, &axis, &m2, &m1);
        gm_arc(a.edges, t.pen, &bottomCentre, &axis, &n2, &n1);
        gm_arc(a.edges, t.pen, &e1, &v, &m1, &n1);
        gm_arc(a.edges, t.pen, &e2, &v, &n2, &m2);
    }
    if (!a.shadow) return;
    int32_t half = std::max(a.segments / 2, 2);
    std::vector<gm_point> top(static_cast<size_t>(half)), bottom(static_cast<size_t>(half));
    gm_poly_arc_n(&topCentre, &axis, &m2, &m1, half, top.data());
    gm_poly_arc_n(&bottomCentre, &axis, &n2, &n1, half, bottom.data());
    gm_shadow_strip(a.shadow, top.data(), bottom.data(), half, nullptr, &v);
    gm_shadow_arc(a.shadow, &e1, &v, &m1, &n1, &v, a.step, 0);
    gm_shadow_arc(a.shadow, &e2, &v, &n2, &m2, &v, a.step, 0);
}

// The oblique outline. The projected ring is an ellipse with semi-axes R (along u) and b (along h);
// the outline is the curve at distance r outside it, the hole's rims the curves at distance r
// inside it. Samples every 5 degrees of the outward normal's direction over one quarter give the
// rest by reflection.
void ObliqueView(const Torus& t, const gm_vector& axis, const gm_vector& u, const gm_vector& h, double phi,
                 const GenArgs& a) {
    const double R = t.ringRadius, r = t.tubeRadius, b = R * std::fabs(std::cos(phi));
    gm_vector w;
    gm_vector_crossproduct_normalized(&axis, &u, &w);
    if (gm_vector_dotproduct(&w, &h) < 0) w = Neg(w);
    // The quarter's directions: from -90 degrees (not included) up to 0, the last exactly 0.
    std::vector<double> quarter;
    for (double theta = -kHalfPi + kContourStep; theta < -kContourStep / 2; theta += kContourStep)
        quarter.push_back(theta);
    quarter.push_back(0.0);
    struct Sample {
        gm_point ring, outer, inner;
        double curvature;
    };
    // A sample at direction theta of the full circle (-pi..pi).
    auto sample = [&](double theta) {
        double tParam = std::atan2(b * std::sin(theta), R * std::cos(theta));
        Sample s;
        s.ring = Mix(t.centre, R * std::cos(tParam), u, R * std::sin(tParam), w);
        gm_vector d{std::cos(theta) * u.x + std::sin(theta) * h.x, std::cos(theta) * u.y + std::sin(theta) * h.y,
                    std::cos(theta) * u.z + std::sin(theta) * h.z};
        s.outer = Along(s.ring, d, r);
        s.inner = Along(s.ring, d, -r);
        double st = std::sin(tParam), ct = std::cos(tParam);
        s.curvature = b > 0 ? std::pow(R * R * st * st + b * b * ct * ct, 1.5) / (R * b) : 0.0;
        return s;
    };
    // The near half runs on h's negative side from direction -pi to 0, the outline all round.
    std::vector<double> nearHalf;
    for (auto it = quarter.rbegin(); it != quarter.rend(); ++it) nearHalf.push_back(-kPi - *it);
    for (double theta : quarter) nearHalf.push_back(theta);
    std::vector<Sample> nearSamples;
    for (double theta : nearHalf) nearSamples.push_back(sample(theta));
    std::vector<Sample> farSamples;
    for (double theta : nearHalf) farSamples.push_back(sample(-theta));
    const bool holeSeen = b > r;
    const bool holePartly = R > 0 && b * b / R < r;
    std::vector<gm_point> outline, nearRim, farRim;
    for (const Sample& s : nearSamples) outline.push_back(s.outer);
    for (auto it = farSamples.rbegin() + 1; it + 1 != farSamples.rend(); ++it) outline.push_back(it->outer);
    for (size_t k = 0; k < nearSamples.size(); ++k) {
        bool shown = !holePartly || nearSamples[k].curvature >= r;
        if (shown) nearRim.push_back(nearSamples[k].inner);
        if (shown) farRim.push_back(farSamples[k].inner);
    }
    if (a.edges) {
        if (holeSeen && nearRim.size() > 1) gm_poly(a.edges, t.pen, nearRim.data(), static_cast<int32_t>(nearRim.size()));
        if (holeSeen && farRim.size() > 1) {
            if (!holePartly) {
                gm_poly(a.edges, t.pen, farRim.data(), static_cast<int32_t>(farRim.size()));
            } else {
                // Only the part on h's side of the plane through the centre with normal h is seen.
                std::vector<gm_point> seen;
                for (size_t k = 0; k < farRim.size(); ++k) {
                    gm_vector d{farRim[k].x - t.centre.x, farRim[k].y - t.centre.y, farRim[k].z - t.centre.z};
                    bool inFront = gm_vector_dotproduct(&d, &h) >= 0;
                    if (inFront && seen.empty() && k > 0) {
                        gm_point cut, prev = farRim[k - 1];
                        gm_vector along;
                        gm_unitvector_build(&prev, &farRim[k], &along);
                        if (gm_line_plane_intersection(&prev, &along, &t.centre, &h, &cut) == 0) seen.push_back(cut);
                    }
                    if (inFront) seen.push_back(farRim[k]);
                    if (!inFront && !seen.empty()) {
                        gm_point cut, prev = farRim[k - 1];
                        gm_vector along;
                        gm_unitvector_build(&prev, &farRim[k], &along);
                        if (gm_line_plane_intersection(&prev, &along, &t.centre, &h, &cut) == 0) seen.push_back(cut);
                        break;
                    }
                }
                if (seen.size() > 1) gm_poly(a.edges, t.pen, seen.data(), static_cast<int32_t>(seen.size()));
            }
        }
        outline.push_back(outline[0]);
        gm_poly(a.edges, t.pen, outline.data(), static_cast<int32_t>(outline.size()));
    }
    if (!a.shadow) return;
    // The apparent area: for each pair of neighbouring samples the band across the tube, from the
    // outline to the rim through the ring, as two triangles at the ring's depth.
    auto band = [&](const std::vector<Sample>& samples) {
        for (size_t k = 0; k + 1 < samples.size(); ++k) {
            const Sample &p = samples[k], &q = samples[k + 1];
            gm_shadow_quad(a.shadow, &p.outer, &q.outer, &q.inner, nullptr, &a.eye->view);
            gm_shadow_quad(a.shadow, &p.outer, &q.inner, &p.inner, nullptr, &a.eye->view);
        }
    };
    band(nearSamples);
    band(farSamples);
}

}  // namespace

int32_t gm_torus_edgepic(const gm_model* m, int32_t* index, const GenArgs& a) {
    Torus t;
    if (ReadTorus(m, index, &t) != 0) return GM_ERR_INPUT;
    const gm_vector& v = a.eye->view;
    double phi = gm_vector_angle(&v, &t.axis);
    gm_vector axis = phi < kHalfPi ? Neg(t.axis) : t.axis;  // at least a right angle with the view
    const bool top = phi < g_tol.angle || phi > kPi - g_tol.angle;
    gm_vector u, h;
    gm_vector_crossproduct_normalized(&v, top ? &a.eye->up : &axis, &u);
    gm_vector_crossproduct_normalized(&u, &v, &h);
    if (top) TopView(t, axis, u, a);
    else if (std::fabs(phi - kHalfPi) < g_tol.angle) SideView(t, axis, u, h, a);
    else ObliqueView(t, axis, u, h, phi, a);
    return 0;
}

int32_t gm_torus_facemodel(const gm_model* m, int32_t* index, const GenArgs& a) {
    Torus t;
    if (ReadTorus(m, index, &t) != 0) return GM_ERR_INPUT;
    std::vector<std::vector<gm_point>> tubes = TubeCircles(t, a.segments);
    int32_t n = a.segments, result = 0;
    gm_model_prealloc(a.out, 4 * n * n);
    for (int32_t k = 0; k < n; ++k)
        result = gm_band_points(a.out, tubes[k].data(), GM_PEN_INNER, tubes[(k + 1) % n].data(), GM_PEN_INNER,
                                GM_PEN_INNER, n);
    return result;
}

int32_t gm_torus_meshmodel(const gm_model* m, int32_t* index, const GenArgs& a) {
    Torus t;
    if (ReadTorus(m, index, &t) != 0) return GM_ERR_INPUT;
    const bool open = (a.options & GM_OPT_OPEN_RINGS) != 0;
    std::vector<std::vector<gm_point>> tubes = TubeCircles(t, a.segments);
    if (!open) tubes.push_back(tubes[0]);
    std::vector<gm_point> points;
    for (const std::vector<gm_point>& tube : tubes) {
        points.insert(points.end(), tube.begin(), tube.end());
        if (!open) points.push_back(tube[0]);
    }
    int32_t side = a.segments + (open ? 0 : 1);
    return gm_mesh_grid(a.out, points, side, side, t.pen, open ? 255 : 63);
}

int32_t gm_torus_surfacemodel(const gm_model* m, int32_t* index, const GenArgs& a) {
    Torus t;
    if (ReadTorus(m, index, &t) != 0) return GM_ERR_INPUT;
    int32_t n = a.segments;
    std::vector<std::vector<gm_point>> tubes = TubeCircles(t, n);
    std::vector<gm_point> ring = CirclePoints(t.centre, t.ringRadius, t.axis, nullptr, n);
    tubes.push_back(tubes[0]);
    ring.push_back(ring[0]);
    gm_model_prealloc(a.out, 1 + 2 * (n + 1) * n);
    gm_node head = MakeNode(GM_SURFACE_HEAD, 2, gm_point{static_cast<double>(n + 1), static_cast<double>(n), 0.0});
    int32_t result = gm_model_append_node(a.out, &head);
    for (size_t k = 0; k < tubes.size(); ++k) {
        for (auto p = tubes[k].rbegin(); p != tubes[k].rend(); ++p) {
            gm_vector normal;
            gm_unitvector_build(&ring[k], &*p, &normal);
            AppendPoint(a.out, GM_SURFACE_VECTOR, 0, &normal);
            result = AppendPoint(a.out, GM_SURFACE_POINT, 0, &*p);
        }
    }
    return result;
}

}  // namespace sorvel

using namespace sorvel;

SORVEL_API int32_t gm_torus(gm_model* m, const gm_point* centre, const gm_vector* axis, double ringRadius,
                            double tubeRadius, int16_t pen, int16_t attr2) {
    if (ringRadius < g_tol.distance || tubeRadius < g_tol.distance) return GM_ERR_INPUT;
    gm_vector z;
    gm_vector_normalcopy(&z, axis);
    const gm_point radii{ringRadius, tubeRadius, 0};
    gm_model_prealloc(m, 3);
    AppendPoint(m, GM_TORUS_CENTRE, pen, centre);
    AppendPoint(m, GM_TORUS_AXIS, attr2, &z);
    return AppendPoint(m, GM_TORUS_RADII, 0, &radii);
}
