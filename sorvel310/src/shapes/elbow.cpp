// The elbow: a bent circular duct joining two straight ducts whose axes meet in a corner (2541
// corner P with the pen, 2542 first leg L1 with the flag word, 2543 second leg L2, 2544 diameter
// and leg length). The bend is a piece of a torus about the bend centre Z, from the first end
// E1 = P + t L1 to the second end E2 = P + t L2. Seen face-on the outline is the bend's two arcs;
// in every other view it is found by sampling the bend and hiding the elbow's own outline against
// its own hiding faces, so the inner silhouette is cut where the bend covers it.
#include <cmath>
#include <vector>

#include "models/shapes.h"

namespace sorvel {

namespace {

enum : int16_t {
    kNoEdgesFirst = 0x0001,
    kNoEdgesSecond = 0x0002,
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

void TopView(const Elbow& e, const gm_vector& normal, const GenArgs& a) {
    double r = e.diameter / 2, R = e.bendRadius;
    gm_point i1, i2, o1, o2;
    gm_point_move_p(&i1, &e.centre, &e.e1, R - r);
    gm_point_move_p(&i2, &e.centre, &e.e2, R - r);
    gm_point_move_p(&o1, &e.centre, &e.e1, R + r);
    gm_point_move_p(&o2, &e.centre, &e.e2, R + r);
    // The arcs run about the normal facing the viewer; with the ends exchanged the same picture.
    const bool swapped = gm_vector_dotproduct(&normal, &e.normal) < 0;
    const gm_point &from1 = swapped ? i2 : i1, &to1 = swapped ? i1 : i2;
    const gm_point &from2 = swapped ? o2 : o1, &to2 = swapped ? o1 : o2;
    if (a.edges) {
        if (R - r > 0.5) gm_arc(a.edges, e.pen, &e.centre, &normal, &from1, &to1);
        gm_arc(a.edges, e.pen, &e.centre, &normal, &from2, &to2);
        if (e.flags & kCentreLine) {
            const gm_point &c1 = swapped ? e.e2 : e.e1, &c2 = swapped ? e.e1 : e.e2;
            gm_arc(a.edges, GM_PEN_CENTRE, &e.centre, &normal, &c1, &c2);
        }
        if (!(e.flags & kNoEdgesFirst)) gm_arc(a.edges, e.pen, &e.e1, &e.leg1, &o1, &i1);
        if (!(e.flags & kNoEdgesSecond)) gm_arc(a.edges, e.pen, &e.e2, &e.leg2, &i2, &o2);
    }
    if (a.shadow) {
        std::vector<gm_point> inner = ArcPoints(e.centre, normal, from1, to1, a.step);
        std::vector<gm_point> outer(inner.size());
        gm_poly_arc_n(&e.centre, &normal, &from2, &to2, static_cast<int32_t>(inner.size()), outer.data());
        gm_shadow_strip(a.shadow, inner.data(), outer.data(), static_cast<int32_t>(inner.size()), &normal,
                        &a.eye->view);
    }
}

// Any other view: the bend sampled, its outline on both sides hidden against its own faces.
void SampledView(const Elbow& e, int16_t flags, const GenArgs& a) {
    const gm_vector& v = a.eye->view;
    double r = e.diameter / 2, sweep = kPi - e.alpha;
    int32_t samples = std::max(2, static_cast<int32_t>(std::ceil(sweep / (a.step / 2))) + 1);
    std::vector<gm_point> left, right;
    gm_vector across{0, 0, 0};
    for (int32_t k = 0; k < samples; ++k) {
        gm_point at;
        gm_vector along, side;
        OnBend(e, sweep * k / (samples - 1), &at, &along);
        gm_vector_crossproduct(&v, &along, &side);
        // Where the bend runs along the view the previous silhouette direction stands. Past such a
        // place the cross product turns over; each side keeps to its own line instead of crossing
        // to the other.
        if (gm_vector_get_len(&side) > 1e-9) {
            gm_vector_normalize(&side);
            if (k > 0 && gm_vector_dotproduct(&side, &across) < 0) side = Neg(side);
            across = side;
        } else if (k == 0) {
            across = e.normal;
        }
        left.push_back(Along(at, across, r));
        right.push_back(Along(at, across, -r));
    }
    gm_model faces{nullptr, 0, 0}, lines{nullptr, 0, 0};
    for (int32_t k = 0; k + 1 < samples; ++k) {
        gm_shadow_quad(&faces, &left[k], &left[k + 1], &right[k + 1], nullptr, &v);
        gm_shadow_quad(&faces, &left[k], &right[k + 1], &right[k], nullptr, &v);
    }
    gm_shadow_circle(&faces, &e.e1, &e.leg1, r, &v, a.segments, 0);
    gm_shadow_circle(&faces, &e.e2, &e.leg2, r, &v, a.segments, 0);
    if (a.edges) {
        gm_poly(&lines, e.pen, left.data(), samples);
        gm_poly(&lines, e.pen, right.data(), samples);
        if (!(flags & kNoEdgesFirst)) gm_circle(&lines, e.pen, &e.e1, &e.leg1, r);
        if (!(flags & kNoEdgesSecond)) gm_circle(&lines, e.pen, &e.e2, &e.leg2, r);
        HideByOwnFaces(&lines, &faces, a.eye, (flags & (kHiddenFirst | kHiddenSecond)) != 0, a.edges);
        if (flags & kCentreLine) gm_arc(a.edges, GM_PEN_CENTRE, &e.centre, &e.normal, &e.e1, &e.e2);
    }
    if (a.shadow) gm_shadow_copy(a.shadow, &faces, 1, nullptr);
    gm_model_reset(&faces);
    gm_model_reset(&lines);
}

}  // namespace

int32_t gm_elbow_edgepic(const gm_model* m, int32_t* index, const GenArgs& a) {
    Elbow e;
    if (gm_elbow_read(m, index, &e) != 0) return GM_ERR_INPUT;
    int16_t flags = e.flags;
    if (a.options & GM_OPT_HIDDEN_EDGES) flags |= kHiddenFirst | kHiddenSecond;
    const gm_vector& v = a.eye->view;
    double tilt = gm_vector_angle(&e.normal, &v);
    if (tilt < g_tol.angle || tilt > kPi - g_tol.angle) {
        // Face-on: the arcs about the normal that faces the viewer.
        TopView(e, tilt < kHalfPi ? Neg(e.normal) : e.normal, a);
        return 0;
    }
    e.flags = flags;
    SampledView(e, flags, a);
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
