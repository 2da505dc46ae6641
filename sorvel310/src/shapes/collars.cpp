// The collars: round stubs whose free end is a circle and whose other end meets a duct (the
// circular collar, 2531 duct point with the pen, 2532 duct axis with the flag word, 2533 free
// end, 2534 collar axis, 2535 duct and collar diameter and a third value) or a plane (the collar
// on a plane, 2561 the point where its axis meets the plane with the pen, 2562 plane normal with
// the flag word, 2563 free end, 2564 diameter and a third value). Both are sampled as the ring of
// the free end and the ring where its points, carried along the collar axis, meet the duct or the
// plane; their edges are hidden against their own faces.
#include <algorithm>
#include <cmath>
#include <vector>

#include "models/shapes.h"

namespace sorvel {

namespace {

constexpr int16_t kNoFreeEdges = 0x0001;     // no edges at the free end
constexpr int16_t kNoMeetingEdges = 0x0002;  // no edges along the meeting curve
constexpr int16_t kNoEndFace = 0x0004;       // the free end hides nothing

struct Stub {
    gm_point end;    // centre of the free end
    gm_vector axis;  // unit, from the free end toward where the collar meets the duct or plane
    double radius;
    int16_t pen, flags;
    // Where the line from p along the axis meets the duct or plane.
    gm_point (*meet)(const Stub& s, const gm_point& p);
    gm_point ductPoint;  // circular collar: the duct's axis point and axis, its radius
    gm_vector ductAxis;
    double ductRadius;
    gm_point planePoint;  // collar on a plane: the plane's point and normal
    gm_vector planeNormal;
};

// The first point of the duct's surface on the way from p along the axis; where the line misses
// the duct (a collar wider than it), the point of the line nearest to the duct's axis.
gm_point MeetDuct(const Stub& s, const gm_point& p) {
    const gm_vector e{p.x - s.ductPoint.x, p.y - s.ductPoint.y, p.z - s.ductPoint.z};
    auto across = [&](const gm_vector& v) {
        const double along = gm_vector_dotproduct(&v, &s.ductAxis);
        return gm_vector{v.x - along * s.ductAxis.x, v.y - along * s.ductAxis.y, v.z - along * s.ductAxis.z};
    };
    const gm_vector e1 = across(e), w1 = across(s.axis);
    const double A = gm_vector_dotproduct(&w1, &w1), B = 2 * gm_vector_dotproduct(&e1, &w1);
    const double C = gm_vector_dotproduct(&e1, &e1) - s.ductRadius * s.ductRadius;
    if (A < 1e-12) return p;  // the collar runs along the duct: nothing to meet
    const double disc = B * B - 4 * A * C;
    double t = -B / (2 * A);
    if (disc >= 0) {
        const double root = std::sqrt(disc);
        t = (-B - root) / (2 * A) >= 0 ? (-B - root) / (2 * A) : (-B + root) / (2 * A);
    }
    return Along(p, s.axis, std::max(t, 0.0));
}

gm_point MeetPlane(const Stub& s, const gm_point& p) {
    gm_point out = p;
    gm_line_plane_intersection(&p, &s.axis, &s.planePoint, &s.planeNormal, &out);
    return out;
}

int32_t ReadCCCollar(const gm_model* m, int32_t* index, Stub* s) {
    const gm_node* n = TakeRun(m, index, 5);
    if (!n) return GM_ERR_INPUT;
    s->ductPoint = NodePoint(n[0]);
    s->ductAxis = NodePoint(n[1]);
    s->end = NodePoint(n[2]);
    s->axis = Neg(NodePoint(n[3]));  // stored pointing away from the duct
    s->ductRadius = n[4].data.d[0] / 2;
    s->radius = n[4].data.d[1] / 2;
    s->pen = n[0].attr;
    s->flags = n[1].attr;
    s->meet = MeetDuct;
    return 0;
}

int32_t ReadCPCollar(const gm_model* m, int32_t* index, Stub* s) {
    const gm_node* n = TakeRun(m, index, 4);
    if (!n) return GM_ERR_INPUT;
    s->planePoint = NodePoint(n[0]);
    s->planeNormal = NodePoint(n[1]);
    s->end = NodePoint(n[2]);
    gm_unitvector_build(&s->end, &s->planePoint, &s->axis);
    s->radius = n[3].data.d[0] / 2;
    s->pen = n[0].attr;
    s->flags = n[1].attr;
    s->meet = MeetPlane;
    return 0;
}

// The free end's ring and the meeting ring, point for point.
void Rings(const Stub& s, int32_t n, std::vector<gm_point>* free, std::vector<gm_point>* meeting) {
    *free = CirclePoints(s.end, s.radius, s.axis, nullptr, n);
    meeting->clear();
    for (const gm_point& p : *free) meeting->push_back(s.meet(s, p));
}

// The curve where the collar meets the duct or plane: on a plane the ellipse of the cylinder's
// section, on a duct a polyline of four times the segments.
void MeetingCurve(const Stub& s, int32_t segments, gm_model* lines) {
    if (s.meet == MeetPlane) {
        const double cosine = std::fabs(gm_vector_dotproduct(&s.axis, &s.planeNormal));
        const double along = gm_vector_dotproduct(&s.axis, &s.planeNormal);
        gm_vector major{s.axis.x - along * s.planeNormal.x, s.axis.y - along * s.planeNormal.y,
                        s.axis.z - along * s.planeNormal.z};
        if (gm_vector_normalize(&major) != 0) gm_vector_default_normal(&s.planeNormal, &major);
        gm_vector_set_len(&major, s.radius / cosine);
        gm_ellipse(lines, s.pen, &s.planePoint, &s.planeNormal, &major, 0, kTwoPi, cosine);
        return;
    }
    std::vector<gm_point> free, meeting;
    Rings(s, 4 * segments, &free, &meeting);
    if (meeting.size() < 2) return;
    gm_poly_startpoint(lines, &meeting[0], s.pen);
    for (size_t k = 1; k < meeting.size(); ++k) gm_poly_midpoint(lines, &meeting[k], s.pen);
    gm_poly_endpoint(lines, &meeting[0]);
}

int16_t RingPen(const Stub& s, int16_t noEdges) { return (s.flags & noEdges) ? GM_PEN_AUX : s.pen; }

int32_t StubEdgepic(const Stub& s, const GenArgs& a) {
    const gm_vector& v = a.eye->view;
    std::vector<gm_point> free, meeting;
    Rings(s, a.segments, &free, &meeting);
    const int32_t n = static_cast<int32_t>(free.size());
    gm_model faces{nullptr, 0, 0};
    // The mantle's facets, turned toward the viewer, and the free end's disk.
    for (int32_t k = 0; k < n; ++k) {
        const int32_t j = (k + 1) % n;
        gm_shadow_quad(&faces, &free[k], &free[j], &meeting[j], &meeting[k], &v);
    }
    if (!(s.flags & kNoEndFace)) {
        const gm_vector facing = gm_vector_dotproduct(&s.axis, &v) > 0 ? Neg(s.axis) : s.axis;
        gm_shadow_face_begin(&faces, &s.end, &facing, 0);
        gm_shadow_face_points(&faces, free.data(), n);
    }
    if (a.edges) {
        gm_model lines{nullptr, 0, 0};
        if (!(s.flags & kNoFreeEdges)) gm_circle(&lines, s.pen, &s.end, &s.axis, s.radius);
        if (!(s.flags & kNoMeetingEdges)) MeetingCurve(s, a.segments, &lines);
        // The silhouette lines where the view's tangents touch the mantle.
        gm_vector side;
        gm_vector_crossproduct(&s.axis, &v, &side);
        if (gm_vector_normalize(&side) == 0) {
            for (double sign : {1.0, -1.0}) {
                const gm_point p = Along(s.end, side, sign * s.radius), q = s.meet(s, p);
                gm_line(&lines, s.pen, &p, &q);
            }
        }
        HideByOwnFaces(&lines, &faces, a.eye, (a.options & GM_OPT_HIDDEN_EDGES) != 0, a.edges);
    }
    if (a.shadow) gm_model_append_model(a.shadow, &faces);
    gm_model_reset(&faces);
    return 0;
}

int32_t StubFacemodel(const Stub& s, const GenArgs& a) {
    std::vector<gm_point> free, meeting;
    Rings(s, a.segments, &free, &meeting);
    return gm_band_points(a.out, free.data(), RingPen(s, kNoFreeEdges), meeting.data(), RingPen(s, kNoMeetingEdges),
                          GM_PEN_INNER, a.segments);
}

// One 2-row mesh: first row, second row, each row's no-edges bit in the flag word.
int32_t StubMeshmodel(const Stub& s, const GenArgs& a, bool meetingFirst) {
    std::vector<gm_point> free, meeting;
    Rings(s, a.segments, &free, &meeting);
    const std::vector<gm_point>& first = meetingFirst ? meeting : free;
    const std::vector<gm_point>& second = meetingFirst ? free : meeting;
    const bool firstEdges = !(s.flags & (meetingFirst ? kNoMeetingEdges : kNoFreeEdges));
    const bool secondEdges = !meetingFirst || !(s.flags & kNoFreeEdges);
    return gm_mesh_rings(a.out, first.data(), second.data(), a.segments, s.pen, firstEdges, secondEdges, true,
                         (a.options & GM_OPT_OPEN_RINGS) != 0);
}

// A kind-2 patch of the two rings with the mantle's radial normals.
int32_t StubSurfacemodel(const Stub& s, const GenArgs& a) {
    std::vector<gm_point> free, meeting;
    const int32_t n = a.segments;
    Rings(s, n, &free, &meeting);
    gm_model_prealloc(a.out, 1 + 4 * n);
    gm_node head = MakeNode(GM_SURFACE_HEAD, 2, gm_point{2.0, static_cast<double>(n), 0.0});
    int32_t result = gm_model_append_node(a.out, &head);
    for (const std::vector<gm_point>* ring : {&free, &meeting}) {
        for (int32_t k = 0; k < n; ++k) {
            gm_vector radial;
            gm_unitvector_build(&s.end, &free[k], &radial);
            AppendPoint(a.out, GM_SURFACE_VECTOR, 0, &radial);
            result = AppendPoint(a.out, GM_SURFACE_POINT, 0, &(*ring)[k]);
        }
    }
    return result;
}

}  // namespace

int32_t gm_cc_collar_edgepic(const gm_model* m, int32_t* index, const GenArgs& a) {
    Stub s{};
    return ReadCCCollar(m, index, &s) != 0 ? GM_ERR_INPUT : StubEdgepic(s, a);
}
int32_t gm_cc_collar_facemodel(const gm_model* m, int32_t* index, const GenArgs& a) {
    Stub s{};
    return ReadCCCollar(m, index, &s) != 0 ? GM_ERR_INPUT : StubFacemodel(s, a);
}
int32_t gm_cc_collar_meshmodel(const gm_model* m, int32_t* index, const GenArgs& a) {
    Stub s{};
    return ReadCCCollar(m, index, &s) != 0 ? GM_ERR_INPUT : StubMeshmodel(s, a, true);
}
int32_t gm_cc_collar_surfacemodel(const gm_model* m, int32_t* index, const GenArgs& a) {
    Stub s{};
    return ReadCCCollar(m, index, &s) != 0 ? GM_ERR_INPUT : StubSurfacemodel(s, a);
}
int32_t gm_cp_collar_edgepic(const gm_model* m, int32_t* index, const GenArgs& a) {
    Stub s{};
    return ReadCPCollar(m, index, &s) != 0 ? GM_ERR_INPUT : StubEdgepic(s, a);
}
int32_t gm_cp_collar_facemodel(const gm_model* m, int32_t* index, const GenArgs& a) {
    Stub s{};
    return ReadCPCollar(m, index, &s) != 0 ? GM_ERR_INPUT : StubFacemodel(s, a);
}
int32_t gm_cp_collar_meshmodel(const gm_model* m, int32_t* index, const GenArgs& a) {
    Stub s{};
    return ReadCPCollar(m, index, &s) != 0 ? GM_ERR_INPUT : StubMeshmodel(s, a, false);
}
int32_t gm_cp_collar_surfacemodel(const gm_model* m, int32_t* index, const GenArgs& a) {
    Stub s{};
    return ReadCPCollar(m, index, &s) != 0 ? GM_ERR_INPUT : StubSurfacemodel(s, a);
}

}  // namespace sorvel

using namespace sorvel;

SORVEL_API int32_t gm_cc_collar(gm_model* m, const gm_point* ductPoint, const gm_vector* ductAxis,
                                double ductDiameter, const gm_point* end, const gm_vector* collarAxis,
                                double collarDiameter, double third, int16_t pen, int16_t flags) {
    if (ductDiameter < g_tol.distance || collarDiameter < g_tol.distance) return GM_ERR_INPUT;
    if (gm_distance(ductPoint, end) < g_tol.distance) return GM_ERR_INPUT;
    gm_vector a, c, toEnd;
    if (gm_vector_normalcopy(&a, ductAxis) != 0 || gm_vector_normalcopy(&c, collarAxis) != 0) return GM_ERR_INPUT;
    gm_unitvector_build(ductPoint, end, &toEnd);
    // The collar axis points away from the duct.
    if (gm_vector_dotproduct(&c, &toEnd) < 0) c = Neg(c);
    const gm_point sizes{ductDiameter, collarDiameter, third};
    gm_model_prealloc(m, 5);
    AppendPoint(m, GM_CCCOLLAR_DUCTPOINT, pen, ductPoint);
    AppendPoint(m, GM_CCCOLLAR_DUCTAXIS, flags, &a);
    AppendPoint(m, GM_CCCOLLAR_END, 0, end);
    AppendPoint(m, GM_CCCOLLAR_AXIS, 0, &c);
    return AppendPoint(m, GM_CCCOLLAR_SIZES, 0, &sizes);
}

SORVEL_API int32_t gm_cp_collar(gm_model* m, const gm_point* planePoint, const gm_vector* planeNormal,
                                const gm_point* end, const gm_vector* collarAxis, double diameter, double third,
                                int16_t pen, int16_t flags) {
    if (diameter < g_tol.distance || gm_distance(planePoint, end) < g_tol.distance) return GM_ERR_INPUT;
    gm_vector n, c;
    if (gm_vector_normalcopy(&n, planeNormal) != 0 || gm_vector_normalcopy(&c, collarAxis) != 0) return GM_ERR_INPUT;
    // Where the collar's axis meets the plane; an axis along the plane meets it nowhere.
    gm_point meet;
    if (gm_line_plane_intersection(end, &c, planePoint, &n, &meet) != 0) return GM_ERR_INPUT;
    if (gm_distance(&meet, end) < g_tol.distance) return GM_ERR_INPUT;
    // The normal points away from the collar.
    const gm_vector toEnd{end->x - meet.x, end->y - meet.y, end->z - meet.z};
    if (gm_vector_dotproduct(&n, &toEnd) > 0) n = Neg(n);
    const gm_point sizes{diameter, third, 0};
    gm_model_prealloc(m, 4);
    AppendPoint(m, GM_CPCOLLAR_PLANEPOINT, pen, &meet);
    AppendPoint(m, GM_CPCOLLAR_NORMAL, flags, &n);
    AppendPoint(m, GM_CPCOLLAR_END, 0, end);
    return AppendPoint(m, GM_CPCOLLAR_SIZES, 0, &sizes);
}
