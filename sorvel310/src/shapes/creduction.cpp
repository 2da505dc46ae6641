// The circular reduction: a cone piece between two end circles (2511 centre of end 1 with the
// pen, 2512 normal of end 1 with the flag word, 2513 centre of end 2, 2514 normal of end 2, 2515
// the two diameters). Both normals point from end 1 toward end 2. Its outline is found from the
// outer common tangents of the two end circles as the eye sees them (two ellipses).
#include <cmath>
#include <vector>

#include "models/shapes.h"

namespace sorvel {

namespace {

enum : int16_t {
    kNoEdges1 = 0x0001,
    kNoEdges2 = 0x0002,
    kHalf1 = 0x0004,
    kHalf2 = 0x0008,
    kCentreLine = 0x0080,
    kFacets = 0x0100,
};
constexpr double kPiLessDegree = 3.124139361069847;

struct End {
    gm_point centre;
    gm_vector normal;
    double radius;
    bool noEdges, half;
};

struct Reduction {
    End end[2];
    int16_t pen, flags;
};

int32_t ReadReduction(const gm_model* m, int32_t* index, Reduction* d) {
    const gm_node* n = TakeRun(m, index, 5);
    if (!n || n[0].type != GM_CREDUCTION_CENTRE1) return GM_ERR_INPUT;
    d->pen = n[0].attr;
    d->flags = n[1].attr;
    gm_vector axis;
    gm_point c1 = NodePoint(n[0]), c2 = NodePoint(n[2]);
    gm_unitvector_build(&c1, &c2, &axis);
    for (int k = 0; k < 2; ++k) {
        End& e = d->end[k];
        e.centre = k == 0 ? c1 : c2;
        e.normal = NodePoint(n[1 + 2 * k]);
        if (gm_vector_dotproduct(&e.normal, &axis) < 0) e.normal = Neg(e.normal);
        e.radius = n[4].data.d[k] / 2;
        e.noEdges = (d->flags & (k == 0 ? kNoEdges1 : kNoEdges2)) != 0;
        e.half = (d->flags & (k == 0 ? kHalf1 : kHalf2)) != 0;
    }
    return 0;
}

// The two end circles at n points each, from their default directions (paired).
void Rings(const Reduction& d, int32_t n, std::vector<gm_point>* r1, std::vector<gm_point>* r2) {
    gm_vector s1, s2;
    gm_vector_default_normal(&d.end[0].normal, &s1);
    gm_vector_default_normal(&d.end[1].normal, &s2);
    *r1 = CirclePoints(d.end[0].centre, d.end[0].radius, d.end[0].normal, &s1, n);
    *r2 = CirclePoints(d.end[1].centre, d.end[1].radius, d.end[1].normal, &s2, n);
}

void Facets(const Reduction& d, const GenArgs& a) {
    std::vector<gm_point> r1, r2;
    Rings(d, a.segments, &r1, &r2);
    for (int32_t i = 0; i < a.segments; ++i) {
        int32_t j = (i + 1) % a.segments;
        gm_shadow_quad(a.shadow, &r1[i], &r1[j], &r2[j], &r2[i], &a.eye->view);
    }
}

// Looking along the axis: the end circles, the smaller one behind the larger hidden.
void EndOn(const Reduction& d, const GenArgs& a) {
    const gm_vector& v = a.eye->view;
    gm_vector axis;
    gm_unitvector_build(&d.end[0].centre, &d.end[1].centre, &axis);
    int front = gm_vector_dotproduct(&v, &axis) > 0 ? 0 : 1;
    int larger = d.end[1].radius > d.end[0].radius ? 1 : 0;
    if (a.edges) {
        for (int k = 0; k < 2; ++k) {
            const End& e = d.end[k];
            if (e.noEdges) continue;
            if (k == front || k == larger) gm_circle(a.edges, d.pen, &e.centre, &e.normal, e.radius);
            else if (a.options & GM_OPT_HIDDEN_EDGES) gm_circle(a.edges, GM_PEN_HIDDEN, &e.centre, &e.normal, e.radius);
        }
    }
    if (!a.shadow) return;
    if (d.flags & kFacets) return Facets(d, a);
    const End& big = d.end[larger];
    gm_shadow_circle(a.shadow, &big.centre, &big.normal, big.radius, &v, a.segments, larger == front ? 0 : 1);
}

// Whether the arc of the end circle from p counter-clockwise about its normal to q runs on the
// side away from the other end as the eye sees them (along the view v): in the picture plane the
// ends' centres are apart even where, as on a straight cone, they lie on one line with the view.
// An end seen edge-on shows both arcs on one line; the one towards the eye counts as away, since
// it is the one in front.
bool ArcAway(const End& e, const End& other, const gm_point& p, const gm_point& q, const gm_vector& v) {
    gm_vector u, w, cross, perp;
    gm_unitvector_build(&e.centre, &p, &u);
    gm_unitvector_build(&e.centre, &q, &w);
    gm_vector_crossproduct(&u, &w, &cross);
    double sweep = std::atan2(gm_vector_dotproduct(&cross, &e.normal), gm_vector_dotproduct(&u, &w));
    if (sweep < 0) sweep += kTwoPi;
    gm_vector_crossproduct(&e.normal, &u, &perp);
    double c = std::cos(sweep / 2), s = std::sin(sweep / 2);
    gm_vector mid{c * u.x + s * perp.x, c * u.y + s * perp.y, c * u.z + s * perp.z};
    gm_vector toward{other.centre.x - e.centre.x, other.centre.y - e.centre.y, other.centre.z - e.centre.z};
    // Both directions in the picture plane.
    const double midDepth = gm_vector_dotproduct(&mid, &v), towardDepth = gm_vector_dotproduct(&toward, &v);
    gm_vector midSeen{mid.x - midDepth * v.x, mid.y - midDepth * v.y, mid.z - midDepth * v.z};
    gm_vector towardSeen{toward.x - towardDepth * v.x, toward.y - towardDepth * v.y, toward.z - towardDepth * v.z};
    if (gm_vector_get_len(&midSeen) < 0.01) return midDepth < 0;
    return gm_vector_dotproduct(&midSeen, &towardSeen) < 0;
}

// The end circle as its arc between p and q away from the other end as seen along v (awayPen)
// and the rest (nearPen, or not drawn when 0).
void EndArcs(const End& e, const End& other, const gm_point& p, const gm_point& q, const gm_vector& v, int16_t awayPen,
             int16_t nearPen, gm_model* edges) {
    bool away = ArcAway(e, other, p, q, v);
    const gm_point &from = away ? p : q, &to = away ? q : p;
    gm_arc(edges, awayPen, &e.centre, &e.normal, &from, &to);
    if (nearPen) gm_arc(edges, nearPen, &e.centre, &e.normal, &to, &from);
}

gm_point FlatInEye(const gm_point& p, const gm_cs& cs) {
    gm_point e;
    gm_point_trans_to_cs(&p, &cs, &e);
    e.z = 0;
    return e;
}

}  // namespace

int32_t gm_creduction_edgepic(const gm_model* m, int32_t* index, const GenArgs& a) {
    Reduction d;
    if (ReadReduction(m, index, &d) != 0) return GM_ERR_INPUT;
    const gm_vector& v = a.eye->view;
    if (a.edges && (d.flags & kCentreLine)) gm_line(a.edges, GM_PEN_CENTRE, &d.end[0].centre, &d.end[1].centre);
    gm_vector axis;
    gm_unitvector_build(&d.end[0].centre, &d.end[1].centre, &axis);
    double seen = gm_vector_angle(&v, &axis);
    if (seen < kTenthDegree * 10 || seen > kPiLessDegree) {
        EndOn(d, a);
        return 0;
    }
    const bool hiddenWanted = (a.options & GM_OPT_HIDDEN_EDGES) != 0;
    // Each end's silhouette points across the view, and its projection as an ellipse.
    gm_point side[2][2];
    gm_ellipsedef flat[2];
    bool edgeOn = false;
    for (int k = 0; k < 2; ++k) {
        const End& e = d.end[k];
        gm_vector across, inPlane;
        gm_vector_crossproduct_normalized(&e.normal, &v, &across);
        gm_vector_crossproduct_normalized(&e.normal, &across, &inPlane);
        side[k][0] = Along(e.centre, across, e.radius);
        side[k][1] = Along(e.centre, across, -e.radius);
        edgeOn = edgeOn || std::fabs(gm_vector_angle(&v, &e.normal) - kHalfPi) < g_tol.angle;
        gm_point c = FlatInEye(e.centre, a.eye->cs), p1 = FlatInEye(side[k][0], a.eye->cs),
                 p2 = FlatInEye(Along(e.centre, inPlane, e.radius), a.eye->cs);
        gm_ellipsedef_set(&flat[k], &c, &p1, &p2);
    }
    gm_point touch[4];  // end 1 and end 2 of the first tangent, then of the second
    if (!edgeOn) {
        gm_point t[4];
        if (gm_ellipsedef_common_tangents(&flat[0], &flat[1], &t[0], &t[1], &t[2], &t[3]) != 0) {
            EndOn(d, a);  // one end within the other as seen
            return 0;
        }
        for (int k = 0; k < 4; ++k) {
            const End& e = d.end[k % 2];
            gm_point w;
            gm_point_trans_from_cs(&t[k], &a.eye->cs, &w);
            if (gm_line_plane_intersection(&w, &v, &e.centre, &e.normal, &touch[k]) != 0) touch[k] = w;
        }
    } else {
        touch[0] = side[0][0];
        touch[1] = side[1][0];
        touch[2] = side[0][1];
        touch[3] = side[1][1];
    }
    if (a.edges) {
        gm_line(a.edges, d.pen, &touch[0], &touch[1]);
        gm_line(a.edges, d.pen, &touch[2], &touch[3]);
        for (int k = 0; k < 2; ++k) {
            const End& e = d.end[k];
            if (e.noEdges) continue;
            double facing = gm_vector_dotproduct(&v, &e.normal);
            bool back = k == 0 ? facing <= 0 : facing >= 0;
            if (back || edgeOn) {
                EndArcs(e, d.end[1 - k], touch[k], touch[k + 2], v, d.pen, hiddenWanted ? GM_PEN_HIDDEN : 0, a.edges);
            } else if (e.half) {
                EndArcs(e, d.end[1 - k], side[k][0], side[k][1], v, d.pen, hiddenWanted ? GM_PEN_HIDDEN : 0, a.edges);
            } else {
                gm_circle(a.edges, d.pen, &e.centre, &e.normal, e.radius);
            }
        }
    }
    if (!a.shadow) return 0;
    if (d.flags & kFacets) {
        Facets(d, a);
        return 0;
    }
    gm_shadow_quad(a.shadow, &touch[0], &touch[1], &touch[3], &touch[2], &v);
    if (edgeOn) return 0;
    for (int k = 0; k < 2; ++k) {
        const End& e = d.end[k];
        if (e.half) continue;
        double facing = gm_vector_dotproduct(&v, &e.normal);
        bool back = k == 0 ? facing <= 0 : facing >= 0;
        // The end's piece beyond the tangent points, on the side away from the other end.
        gm_point from = touch[k], to = touch[k + 2];
        if (!ArcAway(e, d.end[1 - k], from, to, v)) std::swap(from, to);
        gm_shadow_arc(a.shadow, &e.centre, &e.normal, &from, &to, &v, a.step, back ? 1 : 0);
    }
    return 0;
}

int32_t gm_creduction_facemodel(const gm_model* m, int32_t* index, const GenArgs& a) {
    Reduction d;
    if (ReadReduction(m, index, &d) != 0) return GM_ERR_INPUT;
    std::vector<gm_point> r1, r2;
    Rings(d, a.segments, &r1, &r2);
    int16_t pen1 = d.end[0].noEdges ? GM_PEN_AUX : d.pen, pen2 = d.end[1].noEdges ? GM_PEN_AUX : d.pen;
    return gm_band_points(a.out, r1.data(), pen1, r2.data(), pen2, GM_PEN_INNER, a.segments);
}

int32_t gm_creduction_meshmodel(const gm_model* m, int32_t* index, const GenArgs& a) {
    Reduction d;
    if (ReadReduction(m, index, &d) != 0) return GM_ERR_INPUT;
    std::vector<gm_point> r1, r2;
    Rings(d, a.segments, &r1, &r2);
    return gm_mesh_rings(a.out, r1.data(), r2.data(), a.segments, d.pen, !d.end[0].noEdges, !d.end[1].noEdges, true,
                         (a.options & GM_OPT_OPEN_RINGS) != 0);
}

int32_t gm_creduction_surfacemodel(const gm_model* m, int32_t* index, const GenArgs& a) {
    Reduction d;
    if (ReadReduction(m, index, &d) != 0) return GM_ERR_INPUT;
    int32_t n = a.segments;
    std::vector<gm_point> r1, r2;
    Rings(d, n, &r1, &r2);
    gm_model_prealloc(a.out, 1 + 4 * n);
    gm_node head = MakeNode(GM_SURFACE_HEAD, 2, gm_point{2.0, static_cast<double>(n), 0.0});
    int32_t result = gm_model_append_node(a.out, &head);
    for (int k = 0; k < 2; ++k) {
        const End& e = d.end[k];
        const std::vector<gm_point>& ring = k == 0 ? r1 : r2;
        for (int32_t j = 0; j < n; ++j) {
            // The cone's normal: across the generator line and the circle's tangent, outward.
            gm_vector radial, tangent, line, normal;
            gm_unitvector_build(&e.centre, &ring[j], &radial);
            gm_vector_crossproduct(&e.normal, &radial, &tangent);
            gm_unitvector_build(&r1[j], &r2[j], &line);
            gm_vector_crossproduct_normalized(&tangent, &line, &normal);
            if (gm_vector_dotproduct(&normal, &radial) < 0) normal = Neg(normal);
            AppendPoint(a.out, GM_SURFACE_VECTOR, 0, &normal);
            result = AppendPoint(a.out, GM_SURFACE_POINT, 0, &ring[j]);
        }
    }
    return result;
}

}  // namespace sorvel

using namespace sorvel;

SORVEL_API int32_t gm_creduction(gm_model* m, const gm_point* centre1, const gm_vector* normal1, double diameter1,
                                 const gm_point* centre2, const gm_vector* normal2, double diameter2, int16_t pen,
                                 int16_t flags) {
    // Ends in one place make a circular face between the two circles.
    if (gm_distance(centre1, centre2) < g_tol.distance)
        return gm_cface(m, centre1, normal1, std::min(diameter1, diameter2) / 2, std::max(diameter1, diameter2) / 2, pen,
                        pen);
    gm_vector n1, n2;
    gm_vector_normalcopy(&n1, normal1);
    gm_vector_normalcopy(&n2, normal2);
    const gm_point sizes{diameter1, diameter2, 0};
    gm_model_prealloc(m, 5);
    AppendPoint(m, GM_CREDUCTION_CENTRE1, pen, centre1);
    AppendPoint(m, GM_CREDUCTION_NORMAL1, flags, &n1);
    AppendPoint(m, GM_CREDUCTION_CENTRE2, 0, centre2);
    AppendPoint(m, GM_CREDUCTION_NORMAL2, 0, &n2);
    return AppendPoint(m, GM_CREDUCTION_SIZES, 0, &sizes);
}
