// The elbow: a bent circular duct joining two straight ducts whose axes meet in a corner (2541
// corner P with the pen, 2542 first leg L1 with the flag word, 2543 second leg L2, 2544 diameter
// and leg length). The bend is a piece of a torus about the bend centre Z, from the first end
// E1 = P + t L1 to the second end E2 = P + t L2. The edge picture depends on how the bend plane is
// seen: face-on it is the bend's two arcs, edge-on the bend's upper and lower copies, otherwise
// the sampled silhouettes, the inner one hidden against the elbow's own faces where it can fold.
#include <cmath>
#include <utility>
#include <vector>

#include "models/shapes.h"

namespace sorvel {

namespace {

enum : int16_t {
    kNoEdgesFirst = 0x0001,
    kNoEdgesSecond = 0x0002,
    kHalfFirst = 0x0004,   // the first end joins on: half its rim, no hiding half-disk
    kHalfSecond = 0x0008,  // the same for the second end
    kCentreLine = 0x0080,
    kHiddenFirst = 0x0200,
    kHiddenSecond = 0x0400,
};
constexpr double kLargestAngle = 3.1328660073298185;  // 180 degrees less half a degree

struct Elbow {
    gm_point corner;
    gm_vector leg1, leg2;
    double diameter, leg;
    int16_t pen, flags;
    // Derived: the angle between the legs, the ends, the bend normal, centre and radius.
    double alpha, bendRadius;
    gm_point e1, e2, centre;
    gm_vector normal;
};

int32_t gm_elbow_read(const gm_model* m, int32_t* index, Elbow* e) {
    const gm_node* n = TakeRun(m, index, 4);
    if (!n) return GM_ERR_INPUT;
    e->corner = NodePoint(n[0]);
    e->pen = n[0].attr;
    e->leg1 = NodePoint(n[1]);
    e->flags = n[1].attr;
    e->leg2 = NodePoint(n[2]);
    e->diameter = n[3].data.d[0];
    e->leg = n[3].data.d[1];
    e->alpha = gm_vector_angle(&e->leg1, &e->leg2);
    e->e1 = Along(e->corner, e->leg1, e->leg);
    e->e2 = Along(e->corner, e->leg2, e->leg);
    e->bendRadius = e->leg * std::tan(e->alpha / 2);
    gm_vector_crossproduct_normalized(&e->leg2, &e->leg1, &e->normal);
    gm_vector toCentre;
    gm_vector_crossproduct_normalized(&e->leg1, &e->normal, &toCentre);
    e->centre = Along(e->e1, toCentre, e->bendRadius);
    if (e->alpha < kTwoPi / 100 || e->alpha > kLargestAngle) return GM_ERR_INPUT;
    return e->bendRadius < 0.01 ? GM_ERR_INPUT : 0;
}

// The point of the bend's centre arc at angle theta from E1, and the direction of travel there.
void OnBend(const Elbow& e, double theta, gm_point* at, gm_vector* along) {
    gm_vector u, w;
    gm_unitvector_build(&e.centre, &e.e1, &u);
    gm_vector_crossproduct(&e.normal, &u, &w);
    double c = std::cos(theta), s = std::sin(theta), R = e.bendRadius;
    *at = gm_point{e.centre.x + R * (c * u.x + s * w.x), e.centre.y + R * (c * u.y + s * w.y),
                   e.centre.z + R * (c * u.z + s * w.z)};
    *along = gm_vector{-s * u.x + c * w.x, -s * u.y + c * w.y, -s * u.z + c * w.z};
}

// The section count of the face, mesh and surface models.
int32_t SectionCount(const Elbow& e) {
    if (e.diameter >= e.leg) return 5;
    return std::min(static_cast<int32_t>(std::floor(e.leg / (2 * e.diameter) + 5.0001)), 10);
}

}  // namespace

// q section centres and directions: E1 (direction -L1), points on the bend at equal angular steps
// with the direction of the bend there, E2 (direction L2). 0; -1 for q <= 2, a leg below 0.1 or a
// bend radius below 0.01; -2 for an angle between the legs outside its range.
int32_t gm_elbow_sections(const gm_point* corner, const gm_vector* leg1, const gm_vector* leg2, double leg,
                          int32_t q, gm_point* centre, std::vector<gm_point>* centres,
                          std::vector<gm_vector>* directions, double* bendRadius, double* alpha) {
    Elbow e;
    e.corner = *corner;
    e.leg1 = *leg1;
    e.leg2 = *leg2;
    e.leg = leg;
    e.alpha = gm_vector_angle(leg1, leg2);
    if (e.alpha < kTwoPi / 100 || e.alpha > kLargestAngle) return GM_ERR_MEMORY;
    e.bendRadius = leg * std::tan(e.alpha / 2);
    if (q <= 2 || leg < 0.1 || e.bendRadius < 0.01) return GM_ERR_INPUT;
    e.e1 = Along(*corner, *leg1, leg);
    e.e2 = Along(*corner, *leg2, leg);
    gm_vector_crossproduct_normalized(leg2, leg1, &e.normal);
    gm_vector toCentre;
    gm_vector_crossproduct_normalized(leg1, &e.normal, &toCentre);
    e.centre = Along(e.e1, toCentre, e.bendRadius);
    centres->clear();
    directions->clear();
    double step = (kPi - e.alpha) / (q - 1);
    for (int32_t k = 0; k < q; ++k) {
        gm_point at;
        gm_vector along;
        OnBend(e, k * step, &at, &along);
        if (k == 0) at = e.e1, along = Neg(*leg1);
        if (k == q - 1) at = e.e2, along = *leg2;
        centres->push_back(at);
        directions->push_back(along);
    }
    *centre = e.centre;
    *bendRadius = e.bendRadius;
    *alpha = e.alpha;
    return 0;
}

namespace {

// The section circles of the face, mesh and surface models, all from the bend normal.
int32_t Sections(const gm_model* m, int32_t* index, int32_t n, Elbow* e, std::vector<std::vector<gm_point>>* rings) {
    if (gm_elbow_read(m, index, e) != 0) return GM_ERR_INPUT;
    gm_point centre;
    std::vector<gm_point> centres;
    std::vector<gm_vector> directions;
    double R, alpha;
    if (gm_elbow_sections(&e->corner, &e->leg1, &e->leg2, e->leg, SectionCount(*e), &centre, &centres, &directions,
                          &R, &alpha) != 0)
        return GM_ERR_INPUT;
    for (size_t k = 0; k < centres.size(); ++k)
        rings->push_back(CirclePoints(centres[k], e->diameter / 2, directions[k], &e->normal, n));
    return 0;
}

// ---- the edge picture -------------------------------------------------------------------------------
// How the bend plane is seen decides the procedure: face-on (top view), edge-on, or any other view
// (general). Outside the edge-on view the legs are exchanged where needed so that the bend normal
// faces the viewer. Angles about the bend centre are counted from m (in the bend plane, across the
// view) toward m2 = n x m; the ends get a class from their angle, and the class decides how an
// end's rim is drawn and which half of its disk hides.

struct ElbowView {
    Elbow e;  // legs, ends and flag word as this view takes them
    const GenArgs* a;
    gm_vector v, m;
    double r, sweep, phi1, phi2;
    int32_t class1, class2;
    bool edgeOn;
};

// The arc of an end circle from p to q about the axis with the pen, and the rest of the circle in
// pen 98 when the end's hidden edges are asked for.
void EndHalf(gm_model* out, const gm_point& centre, const gm_vector& axis, const gm_point& p, const gm_point& q,
             int16_t pen, bool hidden) {
    gm_arc(out, pen, &centre, &axis, &p, &q);
    if (hidden) gm_arc(out, GM_PEN_HIDDEN, &centre, &axis, &q, &p);
}

// The first end's rim. A and B are the end's silhouette points, A on the n side of the bend plane.
// limit: the angle from which a class-7 first end lies wholly behind the bend.
void gm_elbow_draw_first_end(const ElbowView& w, const gm_point& A, const gm_point& B, double limit,
                             gm_model* out) {
    const Elbow& e = w.e;
    const bool edges = !(e.flags & kNoEdgesFirst), hidden = (e.flags & kHiddenFirst) != 0,
               half = (e.flags & kHalfFirst) != 0;
    // Seen end-on at the bend's extreme the rim is the elbow's outline: drawn without edges too.
    if (!edges && w.class1 != 0) return;
    const gm_point& E = e.e1;
    const gm_vector& L = e.leg1;
    auto arc = [&](const gm_point& p, const gm_point& q) { EndHalf(out, E, L, p, q, e.pen, hidden); };
    auto circle = [&] { gm_circle(out, e.pen, &E, &L, w.r); };
    gm_vector k;
    switch (w.class1) {
        case 0:
            if (w.edgeOn) {
                arc(B, A);
            } else {
                gm_vector_crossproduct_normalized(&L, &e.normal, &k);
                arc(Along(E, k, -w.r), Along(E, k, w.r));
            }
            break;
        case 1: arc(B, A); break;
        case 2: gm_arc(out, e.pen, &E, &L, &B, &A); break;
        case 3: half ? arc(B, A) : circle(); break;
        case 4:
            if (!half) {
                circle();
            } else if (!w.edgeOn) {
                gm_vector_crossproduct_normalized(&e.normal, &L, &k);
                arc(Along(E, k, w.r), Along(E, k, -w.r));
            }
            break;
        case 5: half ? arc(A, B) : circle(); break;
        case 6: gm_arc(out, e.pen, &E, &L, &A, &B); break;
        default:
            if (w.phi1 < limit) arc(A, B);
            else if (hidden) gm_circle(out, GM_PEN_HIDDEN, &E, &L, w.r);
    }
}

// The second end's rim, as the first end's mirrored; limit: the angle below which a class-5
// second end lies wholly behind the bend.
void gm_elbow_draw_second_end(const ElbowView& w, const gm_point& A, const gm_point& B, double limit,
                              gm_model* out) {
    const Elbow& e = w.e;
    const bool edges = !(e.flags & kNoEdgesSecond), hidden = (e.flags & kHiddenSecond) != 0,
               half = (e.flags & kHalfSecond) != 0;
    if (!edges && w.class2 != 4) return;
    const gm_point& E = e.e2;
    const gm_vector& L = e.leg2;
    auto arc = [&](const gm_point& p, const gm_point& q) { EndHalf(out, E, L, p, q, e.pen, hidden); };
    auto circle = [&] { gm_circle(out, e.pen, &E, &L, w.r); };
    gm_vector k;
    gm_vector_crossproduct_normalized(&e.normal, &L, &k);
    const gm_point k1 = Along(E, k, w.r), k2 = Along(E, k, -w.r);
    switch (w.class2) {
        case 0:
            if (!half) circle();
            else if (!w.edgeOn) arc(k1, k2);
            break;
        case 1: half ? arc(A, B) : circle(); break;
        case 2: gm_arc(out, e.pen, &E, &L, &A, &B); break;
        case 3: arc(A, B); break;
        case 4: w.edgeOn ? arc(A, B) : arc(k1, k2); break;
        case 5:
            if (w.phi2 >= limit) arc(B, A);
            else if (hidden) gm_circle(out, GM_PEN_HIDDEN, &E, &L, w.r);
            break;
        case 6: gm_arc(out, e.pen, &E, &L, &B, &A); break;
        default: half ? arc(B, A) : circle();
    }
}

// The first end's hiding half-disk: the half of its disk that stands out beyond the bend, as an
// arc face about the bend's direction there (-L1). The number the edge-on view reads: 3 for the
// end at the bend's extreme on the -m side, 4 on the +m side, 1 for other half-disks, else 0.
int32_t gm_elbow_shadow_first_end(const ElbowView& w, const gm_point& A, const gm_point& B, gm_model* shadow) {
    const Elbow& e = w.e;
    const bool half = (e.flags & kHalfFirst) != 0;
    const gm_vector along = Neg(e.leg1);
    auto halfDisk = [&](const gm_point& p, const gm_point& q, int16_t kind) {
        gm_shadow_arc(shadow, &e.e1, &along, &p, &q, &w.v, w.a->step, kind);
    };
    switch (w.class1) {
        case 0: halfDisk(A, B, 1); return 3;
        case 1: if (half) return 0; halfDisk(A, B, 1); return 1;
        case 3: if (!half) halfDisk(B, A, 0); return 0;
        case 4: if (half) return 0; halfDisk(A, B, 0); return 4;
        case 5: if (half) return 0; halfDisk(A, B, 0); return 1;
        case 7: if (!half) halfDisk(B, A, 1); return 0;
        default: return 0;
    }
}

// The second end's hiding half-disk, about L2; numbers as for the first end.
int32_t gm_elbow_shadow_second_end(const ElbowView& w, const gm_point& A, const gm_point& B, gm_model* shadow) {
    const Elbow& e = w.e;
    const bool half = (e.flags & kHalfSecond) != 0;
    auto halfDisk = [&](const gm_point& p, const gm_point& q, int16_t kind) {
        gm_shadow_arc(shadow, &e.e2, &e.leg2, &p, &q, &w.v, w.a->step, kind);
    };
    switch (w.class2) {
        case 0: if (half) return 0; halfDisk(A, B, 0); return 3;
        case 1: if (!half) halfDisk(B, A, 0); return 0;
        case 3: if (half) return 0; halfDisk(A, B, 1); return 1;
        case 4: halfDisk(A, B, 1); return 4;
        case 5: if (!half) halfDisk(B, A, 1); return 0;
        case 7: if (half) return 0; halfDisk(A, B, 0); return 1;
        default: return 0;
    }
}

// The class of an end at the angle phi in (-pi, pi]: 0, 2, 4 and 6 within eps of pi, -pi/2, 0 and
// pi/2, the odd classes the quarters between (1 from -pi to -pi/2 and so on).
int32_t gm_elbow_end_class(double phi, double eps) {
    if (kPi - std::fabs(phi) < eps) return 0;
    if (std::fabs(phi + kHalfPi) < eps) return 2;
    if (std::fabs(phi) < eps) return 4;
    if (std::fabs(phi - kHalfPi) < eps) return 6;
    if (phi < -kHalfPi) return 1;
    if (phi < 0) return 3;
    return phi < kHalfPi ? 5 : 7;
}

// The point of the bend's centre arc theta along the bend from the first end, and the unit
// direction from it to the outer silhouette (v x tangent: away from the bend centre as seen).
void gm_elbow_silhouette_point(const ElbowView& w, double theta, gm_point* at, gm_vector* direction) {
    const Elbow& e = w.e;
    gm_vector m2;
    gm_vector_crossproduct(&e.normal, &w.m, &m2);
    const double phi = w.phi1 + theta, c = std::cos(phi), s = std::sin(phi);
    const gm_vector radial{c * w.m.x + s * m2.x, c * w.m.y + s * m2.y, c * w.m.z + s * m2.z};
    const gm_vector tangent{-s * w.m.x + c * m2.x, -s * w.m.y + c * m2.y, -s * w.m.z + c * m2.z};
    *at = Along(e.centre, radial, e.bendRadius);
    gm_vector_crossproduct_normalized(&w.v, &tangent, direction);
}

// Face-on: the bend's inner and outer arc about the normal (facing the viewer), the ends as arcs
// seen edge-on, the ring sector between the arcs as hiding strip.
void gm_elbow_edgepic_topview(const ElbowView& w) {
    const Elbow& e = w.e;
    const GenArgs& a = *w.a;
    const double R = e.bendRadius;
    gm_point i1, i2, o1, o2;
    gm_point_move_p(&i1, &e.centre, &e.e1, R - w.r);
    gm_point_move_p(&i2, &e.centre, &e.e2, R - w.r);
    gm_point_move_p(&o1, &e.centre, &e.e1, R + w.r);
    gm_point_move_p(&o2, &e.centre, &e.e2, R + w.r);
    if (a.edges) {
        if (R - w.r > 0.5) gm_arc(a.edges, e.pen, &e.centre, &e.normal, &i1, &i2);
        gm_arc(a.edges, e.pen, &e.centre, &e.normal, &o1, &o2);
        if (e.flags & kCentreLine) gm_arc(a.edges, GM_PEN_CENTRE, &e.centre, &e.normal, &e.e1, &e.e2);
        if (!(e.flags & kNoEdgesFirst)) gm_arc(a.edges, e.pen, &e.e1, &e.leg1, &o1, &i1);
        if (!(e.flags & kNoEdgesSecond)) gm_arc(a.edges, e.pen, &e.e2, &e.leg2, &i2, &o2);
    }
    if (a.shadow) {
        std::vector<gm_point> inner = ArcPoints(e.centre, e.normal, i1, i2, a.step);
        std::vector<gm_point> outer(inner.size());
        gm_poly_arc_n(&e.centre, &e.normal, &o1, &o2, static_cast<int32_t>(inner.size()), outer.data());
        gm_shadow_strip(a.shadow, inner.data(), outer.data(), static_cast<int32_t>(inner.size()), &e.normal,
                        &a.eye->view);
    }
}

// Edge-on: the upper and lower copies of the bend at +-r along n, the ends by their classes, and
// where the bend passes an extreme cross-section (at Z -+ R m) the half circle of its outline.
void gm_elbow_edgepic_edgeon(const ElbowView& w) {
    const Elbow& e = w.e;
    const GenArgs& a = *w.a;
    const gm_vector up{w.r * e.normal.x, w.r * e.normal.y, w.r * e.normal.z};
    const gm_point a1 = Along(e.e1, up, 1), b1 = Along(e.e1, up, -1), a2 = Along(e.e2, up, 1), b2 = Along(e.e2, up, -1);
    const gm_point zu = Along(e.centre, up, 1), zl = Along(e.centre, up, -1);
    const gm_point left = Along(e.centre, w.m, -e.bendRadius), right = Along(e.centre, w.m, e.bendRadius);
    const gm_point lu = Along(left, up, 1), ll = Along(left, up, -1);
    const gm_point ru = Along(right, up, 1), rl = Along(right, up, -1);
    // An end on the far side lies wholly behind the bend where the near part of the bend reaches
    // past it: the first end (class 7) from the angle -phi2 on, the second (class 5) below -phi1.
    const double limit1 = w.phi2 < 0 ? -w.phi2 : kPi, limit2 = w.phi1 < 0 ? -w.phi1 : 0;
    const bool throughLeft = w.class1 != 0 && w.class2 != 0 && w.phi1 + w.sweep > kPi;
    const bool throughRight = w.class1 != 4 && w.class2 != 4 && w.phi1 < 0 && w.phi1 + w.sweep > 0;
    if (a.edges) {
        gm_elbow_draw_first_end(w, a1, b1, limit1, a.edges);
        gm_elbow_draw_second_end(w, a2, b2, limit2, a.edges);
        gm_arc(a.edges, e.pen, &zu, &e.normal, &a1, &a2);
        gm_arc(a.edges, e.pen, &zl, &e.normal, &b1, &b2);
        if (e.flags & kCentreLine) gm_arc(a.edges, GM_PEN_CENTRE, &e.centre, &e.normal, &e.e1, &e.e2);
        if (throughLeft) gm_arc(a.edges, e.pen, &left, &w.v, &ll, &lu);
        if (throughRight) gm_arc(a.edges, e.pen, &right, &w.v, &ru, &rl);
    }
    if (!a.shadow) return;
    const int32_t s1 = gm_elbow_shadow_first_end(w, a1, b1, a.shadow);
    const int32_t s2 = gm_elbow_shadow_second_end(w, a2, b2, a.shadow);
    // The strip between the upper and the lower arc, without the part of the bend that lies behind
    // its near part.
    const gm_point& from = (w.class1 == 7 && w.phi1 >= limit1) ? left : e.e1;
    const gm_point& to = (w.class2 == 5 && w.phi2 < limit2) ? right : e.e2;
    // Where the bend passes an extreme cross-section the strip has a corner there, so that it meets
    // the half-disk face of that cross-section without a gap.
    std::vector<gm_point> upper;
    const gm_point* corner = (throughLeft && &from != &left) ? &left : throughRight ? &right : nullptr;
    if (corner && &to != corner) {
        upper = ArcPoints(zu, e.normal, Along(from, up, 1), Along(*corner, up, 1), a.step);
        std::vector<gm_point> rest = ArcPoints(zu, e.normal, Along(*corner, up, 1), Along(to, up, 1), a.step);
        upper.insert(upper.end(), rest.begin() + 1, rest.end());
    } else {
        upper = ArcPoints(zu, e.normal, Along(from, up, 1), Along(to, up, 1), a.step);
    }
    std::vector<gm_point> lower;
    for (const gm_point& p : upper) lower.push_back(Along(p, up, -2));
    gm_shadow_strip(a.shadow, upper.data(), lower.data(), static_cast<int32_t>(upper.size()), nullptr, &w.v);
    if (throughLeft && s1 != 3 && s2 != 3) gm_shadow_arc(a.shadow, &left, &w.v, &ll, &lu, &w.v, a.step, 0);
    if (throughRight && s1 != 4 && s2 != 4) gm_shadow_arc(a.shadow, &right, &w.v, &ru, &rl, &w.v, a.step, 0);
}

// One sample of the general view's silhouettes.
struct Silhouette {
    double phi;
    gm_point centre, outer, inner;
    bool innerVisible;
};

// The end's two silhouette points for the end operations: A on the viewer's side of the bend plane
// (n faces the viewer), which is the outer point on the far half of the bend and the inner one on
// the near half. At an end on the bend's extreme (classes 0 and 4) the two lie in the plane; there
// the half of the bend next to the end decides.
void EndPoints(const Silhouette& s, bool nearHalf, gm_point* A, gm_point* B) {
    *A = nearHalf ? s.inner : s.outer;
    *B = nearHalf ? s.outer : s.inner;
}

// Any other view: the bend projects to an ellipse with semi-axes R and R |cos tilt|, and the
// silhouettes run at r on both sides of it. The bend is sampled; where the inner silhouette can
// fold back behind the elbow it is hidden against the elbow's own hiding faces.
void gm_elbow_edgepic_general(const ElbowView& w, double cosTilt) {
    const Elbow& e = w.e;
    const GenArgs& a = *w.a;
    const double R = e.bendRadius, b = R * std::fabs(cosTilt);
    const bool foldPossible = gm_ellipse_curvature_radius(R, b, 0) < w.r;
    std::vector<Silhouette> samples;
    auto sample = [&](double theta, gm_vector* direction) {
        Silhouette s;
        s.phi = w.phi1 + theta;
        gm_elbow_silhouette_point(w, theta, &s.centre, direction);
        s.outer = Along(s.centre, *direction, w.r);
        s.inner = Along(s.centre, *direction, -w.r);
        s.innerVisible = !foldPossible || gm_ellipse_curvature_radius(R, b, s.phi) >= w.r;
        return s;
    };
    constexpr double kTen = 0.17453292519943278, kOne = 0.017453292519943278;
    gm_vector direction, next;
    double theta = 0;
    samples.push_back(sample(0, &direction));
    while (samples.size() < 10000) {
        double step = kTen;
        Silhouette s = sample(theta + step, &next);
        for (double f = 0.5; f > 0.01 && gm_vector_angle(&direction, &next) > kTen; f *= 0.5) {
            step = kTen * f;
            s = sample(theta + step, &next);
        }
        if (theta + step - w.sweep > -kOne) break;
        theta += step;
        direction = next;
        samples.push_back(s);
    }
    samples.push_back(sample(w.sweep, &next));
    const int32_t count = static_cast<int32_t>(samples.size());
    gm_point A1, B1, A2, B2;
    EndPoints(samples.front(), w.class1 == 0 || (w.class1 != 4 && std::sin(w.phi1) < 0), &A1, &B1);
    EndPoints(samples.back(), w.class2 == 4 || (w.class2 != 0 && std::sin(w.phi2) < 0), &A2, &B2);
    std::vector<gm_point> outer, inner;
    bool allVisible = true;
    for (const Silhouette& s : samples) {
        outer.push_back(s.outer);
        inner.push_back(s.inner);
        allVisible = allVisible && s.innerVisible;
    }
    const bool hidden = (e.flags & (kHiddenFirst | kHiddenSecond)) != 0;
    if (allVisible) {
        if (a.edges) {
            gm_poly(a.edges, e.pen, outer.data(), count);
            gm_poly(a.edges, e.pen, inner.data(), count);
            gm_elbow_draw_first_end(w, A1, B1, 99999.9, a.edges);
            gm_elbow_draw_second_end(w, A2, B2, -99999.9, a.edges);
        }
        if (a.shadow) {
            gm_elbow_shadow_first_end(w, A1, B1, a.shadow);
            gm_elbow_shadow_second_end(w, A2, B2, a.shadow);
            gm_shadow_strip(a.shadow, outer.data(), inner.data(), count, nullptr, &w.v);
        }
    } else {
        // Triangles between neighbouring samples on both sides of the centre arc, those of the
        // bend's near half (toward the viewer) apart from those of its far half.
        gm_model nearFaces{nullptr, 0, 0}, farFaces{nullptr, 0, 0}, lines{nullptr, 0, 0};
        for (int32_t k = 0; k + 1 < count; ++k) {
            const Silhouette &p = samples[k], &q = samples[k + 1];
            gm_model* faces = std::sin(p.phi) < 0 ? &nearFaces : &farFaces;
            gm_shadow_quad(faces, &p.centre, &p.outer, &q.outer, nullptr, &w.v);
            gm_shadow_quad(faces, &p.centre, &q.outer, &q.centre, nullptr, &w.v);
            gm_shadow_quad(faces, &p.centre, &p.inner, &q.inner, nullptr, &w.v);
            gm_shadow_quad(faces, &p.centre, &q.inner, &q.centre, nullptr, &w.v);
        }
        if (a.edges) {
            gm_poly(a.edges, e.pen, outer.data(), count);
            gm_elbow_draw_first_end(w, A1, B1, 99999.9, &lines);
            gm_elbow_draw_second_end(w, A2, B2, -99999.9, &lines);
            for (int32_t k = 0; k < count;) {
                int32_t end = k;
                while (end < count && samples[end].innerVisible) ++end;
                if (end - k > 1) gm_poly(&lines, e.pen, inner.data() + k, end - k);
                k = end + 1;
            }
        }
        // The ends' half-disks hide too: a thick elbow's end disk can stand in front of the other end.
        gm_model endFaces{nullptr, 0, 0};
        gm_elbow_shadow_first_end(w, A1, B1, &endFaces);
        gm_elbow_shadow_second_end(w, A2, B2, &endFaces);
        if (a.shadow) {
            gm_shadow_copy(a.shadow, &nearFaces, 1, nullptr);
            gm_shadow_copy(a.shadow, &farFaces, 1, nullptr);
            gm_shadow_copy(a.shadow, &endFaces, 1, nullptr);
        }
        if (a.edges) {
            if (lines.count > 0 && nearFaces.count > 0) {
                gm_shadow_copy(&nearFaces, &endFaces, 1, nullptr);
                HideByOwnFaces(&lines, &nearFaces, a.eye, hidden, a.edges);
            } else {
                gm_model_append_model(a.edges, &lines);
            }
        }
        for (gm_model* model : {&nearFaces, &farFaces, &endFaces, &lines}) gm_model_reset(model);
    }
    if (a.edges && (e.flags & kCentreLine)) gm_arc(a.edges, GM_PEN_CENTRE, &e.centre, &e.normal, &e.e1, &e.e2);
}

// The legs exchanged: the ends, their flag bits and the bend normal with them.
void Exchange(Elbow* e) {
    std::swap(e->leg1, e->leg2);
    std::swap(e->e1, e->e2);
    e->normal = Neg(e->normal);
    gm_flags_swap(&e->flags, kNoEdgesFirst, kNoEdgesSecond);
    gm_flags_swap(&e->flags, kHalfFirst, kHalfSecond);
    gm_flags_swap(&e->flags, kHiddenFirst, kHiddenSecond);
}

}  // namespace

int32_t gm_elbow_edgepic(const gm_model* m, int32_t* index, const GenArgs& a) {
    ElbowView w;
    Elbow& e = w.e;
    if (gm_elbow_read(m, index, &e) != 0) return GM_ERR_INPUT;
    if (a.options & GM_OPT_HIDDEN_EDGES) e.flags |= kHiddenFirst | kHiddenSecond;
    w.a = &a;
    w.v = a.eye->view;
    w.r = e.diameter / 2;
    w.sweep = kPi - e.alpha;
    double tilt = gm_vector_angle(&e.normal, &w.v);
    w.edgeOn = std::fabs(tilt - kHalfPi) < g_tol.angle;
    if (!w.edgeOn && tilt < kHalfPi) {
        Exchange(&e);
        tilt = kPi - tilt;
    }
    if (!w.edgeOn && tilt > kPi - g_tol.angle) {
        gm_elbow_edgepic_topview(w);
        return 0;
    }
    gm_vector_crossproduct_normalized(&w.v, &e.normal, &w.m);
    gm_vector m2, toEnd{e.e1.x - e.centre.x, e.e1.y - e.centre.y, e.e1.z - e.centre.z};
    gm_vector_crossproduct(&e.normal, &w.m, &m2);
    w.phi1 = std::atan2(gm_vector_dotproduct(&toEnd, &m2), gm_vector_dotproduct(&toEnd, &w.m));
    w.phi2 = w.phi1 + w.sweep;
    if (w.phi2 > kPi) w.phi2 -= kTwoPi;
    w.class1 = gm_elbow_end_class(w.phi1, g_tol.angle);
    w.class2 = gm_elbow_end_class(w.phi2, g_tol.angle);
    if (w.edgeOn) gm_elbow_edgepic_edgeon(w);
    else gm_elbow_edgepic_general(w, std::cos(tilt));
    return 0;
}

int32_t gm_elbow_facemodel(const gm_model* m, int32_t* index, const GenArgs& a) {
    Elbow e;
    std::vector<std::vector<gm_point>> rings;
    if (Sections(m, index, a.segments, &e, &rings) != 0) return GM_ERR_INPUT;
    int32_t result = 0, last = static_cast<int32_t>(rings.size()) - 1;
    int16_t first = (e.flags & kNoEdgesFirst) ? GM_PEN_AUX : e.pen, end = (e.flags & kNoEdgesSecond) ? GM_PEN_AUX : e.pen;
    for (int32_t k = 0; k < last; ++k)
        result = gm_band_points(a.out, rings[k].data(), k == 0 ? first : GM_PEN_AUX, rings[k + 1].data(),
                                k + 1 == last ? end : GM_PEN_AUX, GM_PEN_INNER, a.segments);
    return result;
}

int32_t gm_elbow_meshmodel(const gm_model* m, int32_t* index, const GenArgs& a) {
    Elbow e;
    std::vector<std::vector<gm_point>> rings;
    if (Sections(m, index, a.segments, &e, &rings) != 0) return GM_ERR_INPUT;
    const bool open = (a.options & GM_OPT_OPEN_RINGS) != 0;
    std::vector<gm_point> points;
    for (const std::vector<gm_point>& ring : rings) {
        points.insert(points.end(), ring.begin(), ring.end());
        if (!open) points.push_back(ring[0]);
    }
    int16_t flags = 34;
    if (e.flags & kNoEdgesFirst) flags += 1;
    if (e.flags & kNoEdgesSecond) flags += 4;
    if (e.pen == GM_PEN_AUX) flags += 0x18;
    if (open) flags += 0x40;
    return gm_mesh_grid(a.out, points, static_cast<int32_t>(rings.size()), a.segments + (open ? 0 : 1), e.pen,
                        flags);
}

int32_t gm_elbow_surfacemodel(const gm_model* m, int32_t* index, const GenArgs& a) {
    Elbow e;
    std::vector<std::vector<gm_point>> rings;
    if (Sections(m, index, a.segments, &e, &rings) != 0) return GM_ERR_INPUT;
    int32_t rows = static_cast<int32_t>(rings.size()), n = a.segments;
    gm_model_prealloc(a.out, 1 + 2 * rows * n);
    gm_node head = MakeNode(GM_SURFACE_HEAD, 2, gm_point{static_cast<double>(rows), static_cast<double>(n), 0.0});
    int32_t result = gm_model_append_node(a.out, &head);
    for (auto ring = rings.rbegin(); ring != rings.rend(); ++ring) {
        gm_point centre{0, 0, 0};
        for (const gm_point& p : *ring) centre = gm_point{centre.x + p.x / n, centre.y + p.y / n, centre.z + p.z / n};
        for (const gm_point& p : *ring) {
            gm_vector normal;
            gm_unitvector_build(&centre, &p, &normal);
            AppendPoint(a.out, GM_SURFACE_VECTOR, 0, &normal);
            result = AppendPoint(a.out, GM_SURFACE_POINT, 0, &p);
        }
    }
    return result;
}

}  // namespace sorvel

using namespace sorvel;

SORVEL_API int32_t gm_elbow(gm_model* m, const gm_point* corner, const gm_vector* leg1, const gm_vector* leg2,
                            double diameter, double leg, int16_t pen, int16_t flags) {
    if (diameter < g_tol.distance || leg < g_tol.distance) return GM_ERR_INPUT;
    gm_vector l1, l2;
    gm_vector_normalcopy(&l1, leg1);
    gm_vector_normalcopy(&l2, leg2);
    const gm_point sizes{diameter, leg, 0};
    gm_model_prealloc(m, 4);
    AppendPoint(m, GM_ELBOW_CORNER, pen, corner);
    AppendPoint(m, GM_ELBOW_LEG1, flags, &l1);
    AppendPoint(m, GM_ELBOW_LEG2, 0, &l2);
    return AppendPoint(m, GM_ELBOW_SIZES, 0, &sizes);
}
