// The circular duct (2521 centre of the axis with the pen, 2522 unit axis with the flag word,
// 2523 diameter and length) and the circular face (2011 centre with the inner pen, 2012 unit
// normal with the outer pen, 2013 inner and outer radius): builders and generators.
#include <cmath>
#include <vector>

#include "models/shapes.h"

namespace sorvel {

namespace {

// Builds, rescales and draws two shapes that share one three-node layout: a point, a unit
// direction and two sizes. AppendAxisShape writes that layout and gm_axisshape_read decodes it, so
// the two must change together. The generators then sample circles as rings of a.segments points
// and join them by index into bands, fans, meshes or surface strips. The edge generators instead
// choose by viewing angle between end-on, oblique and edge-on cases, because each has a different
// outline. The index moves past the run even when reading fails.
enum : int16_t {
    kNoEdgesStart = 0x0001,
    kNoEdgesFar = 0x0002,
    kHalfStart = 0x0004,
    kHalfFar = 0x0008,
    kCapStart = 0x0010,
    kCapFar = 0x0020,
    kCentreLine = 0x0080,
    kHollow = 0x0100,
    kHiddenHalves = 0x0200,
};

// Capacity of the buffer HalfRing hands to the arc sampler; the vector is cut to the real count
// afterwards.
constexpr int32_t kArcPoints = 1024;

// Start is the end at -length / 2 and far the end at +length / 2 along the axis. The flag bits
// refer to these ends, so turning the axis round requires swapping them.
struct Duct {
    gm_point centre;
    gm_vector axis;
    double diameter, length;
    int16_t pen, flags;
};

int32_t ReadDuct(const gm_model* m, int32_t* index, Duct* d) {
    return gm_axisshape_read(m, index, &d->centre, &d->axis, &d->diameter, &d->length, &d->pen, &d->flags);
}

// Callers join two rings point by point, so both must be made with the same axis and n. The count
// must not be negative, as it is converted to size_t.
std::vector<gm_point> Ring(const gm_point& centre, double radius, const gm_vector& axis, int32_t n) {
    std::vector<gm_point> ring(static_cast<size_t>(n));
    gm_poly_circle(&centre, radius, &axis, nullptr, ring.data(), n);
    return ring;
}

// The half circles of an edge-on end as points from a through the middle to b.
std::vector<gm_point> HalfRing(const gm_point& a, const gm_point& middle, const gm_point& b, double step) {
    std::vector<gm_point> points(kArcPoints);
    int32_t count = gm_poly_arc_3p(nullptr, &a, &middle, &b, step, points.data(), kArcPoints);
    // A count of zero or below becomes an empty vector rather than a huge size.
    points.resize(count > 0 ? static_cast<size_t>(count) : 0);
    return points;
}

// The centres of the duct's start (-length / 2) and far end (+length / 2) and their rings of n points.
struct DuctEnds {
    gm_point start, farEnd;
    std::vector<gm_point> ringA, ringB;
};

// Uses the axis as stored, without the turn toward the viewer that the edge generator makes. ringA
// belongs to the start and ringB to the far end.
DuctEnds Ends(const Duct& d, int32_t n) {
    double r = d.diameter / 2;
    DuctEnds e;
    e.start = Along(d.centre, d.axis, -d.length / 2);
    e.farEnd = Along(d.centre, d.axis, d.length / 2);
    e.ringA = Ring(e.start, r, d.axis, n);
    e.ringB = Ring(e.farEnd, r, d.axis, n);
    return e;
}

// The view along the axis: both ends project onto the same circle, so the front one is enough. The
// caller has already turned the axis, hence the far bits describe the front.
void EndOn(const Duct& d, const gm_point& front, const gm_point& back, double r, const GenArgs& a) {
    if (a.edges && !(d.flags & kNoEdgesFar)) gm_circle(a.edges, d.pen, &front, &d.axis, r);
    if (!a.shadow) return;
    const gm_point* at = &front;
    // A hollow duct can be looked through. The front cap hides if there is one, otherwise the back
    // cap does, and with neither no shadow is written; a duct that is not hollow keeps the front
    // circle.
    if ((d.flags & kHollow) && !(d.flags & kCapFar)) at = (d.flags & kCapStart) ? &back : nullptr;
    if (at) gm_shadow_circle(a.shadow, at, &d.axis, r, &a.eye->view, a.segments, 0);
}

}  // namespace

namespace {

// Writes the three-node run that gm_axisshape_read reads: codes head, head + 1 and head + 2 with
// the point, the direction made a unit vector and the two sizes; 0 or -2.
int32_t AppendAxisShape(gm_model* m, int16_t head, const gm_point* point, const gm_vector* direction, double size1,
                        double size2, int32_t attr1, int32_t attr2) {
    gm_model_prealloc(m, 3);
    gm_vector unit;
    gm_vector_normalcopy(&unit, direction);
    // The third coordinate is only filler; gm_axisshape_read takes the first two.
    const gm_point sizes{size1, size2, 0};
    AppendPoint(m, head, static_cast<int16_t>(attr1), point);
    AppendPoint(m, static_cast<int16_t>(head + 1), static_cast<int16_t>(attr2), &unit);
    return AppendPoint(m, static_cast<int16_t>(head + 2), 0, &sizes);
}

}  // namespace

// Shared by the duct and the circular face, which give the sizes and attributes their own meaning.
// It goes by position without checking the node codes, and on failure the outputs stay unset while
// the index has still moved by 3.
int32_t gm_axisshape_read(const gm_model* m, int32_t* index, gm_point* point, gm_vector* direction,
                          double* size1, double* size2, int16_t* attr1, int16_t* attr2) {
    int32_t s = *index;
    *index = s + 3;
    if (m->count - s < 3) return GM_ERR_INPUT;
    const gm_node* n = m->nodes + s;
    *point = NodePoint(n[0]);
    *direction = NodePoint(n[1]);
    *size1 = n[2].data.d[0];
    *size2 = n[2].data.d[1];
    *attr1 = n[0].attr;
    *attr2 = n[1].attr;
    return 0;
}

// Draws the duct in one of three ways: end-on through EndOn, oblique with visible and hidden end
// halves, or edge-on with the ends seen as straight lines. In the last two the silhouette lines
// are drawn whatever the edge flags say.
int32_t gm_cduct_edgepic(const gm_model* m, int32_t* index, const GenArgs& a) {
    Duct d;
    if (ReadDuct(m, index, &d) != 0) return GM_ERR_INPUT;
    if (a.options & GM_OPT_HIDDEN_EDGES) d.flags |= kHiddenHalves;
    const gm_vector& v = a.eye->view;
    double angle = gm_unitvector_angle(&v, &d.axis);
    // The view vector runs away from the viewer, so an angle below a right angle means the axis
    // does too. Flipping it, swapping all three pairs of bits and replacing the angle belong
    // together: an angle of 1.0 becomes about 2.14, and the later code needs to know only this one
    // orientation.
    if (angle < kHalfPi) {
        gm_vector_negation(&d.axis);
        gm_flags_swap(&d.flags, kNoEdgesStart, kNoEdgesFar);
        gm_flags_swap(&d.flags, kHalfStart, kHalfFar);
        gm_flags_swap(&d.flags, kCapStart, kCapFar);
        angle = kPi - angle;
    }
    // The axis now points toward the viewer: the farEnd bits belong to the front end.
    double r = d.diameter / 2;
    gm_point front = Along(d.centre, d.axis, d.length / 2), back = Along(d.centre, d.axis, -d.length / 2);
    if (a.edges && (d.flags & kCentreLine)) gm_line(a.edges, GM_PEN_CENTRE, &back, &front);
    // The distance of the front centre from the sight line through the back centre is the offset
    // between the two ends as seen. The test must come before the cross product below, which has
    // no usable direction when view and axis are parallel.
    if (gm_distance_p_line(&front, &back, &v) < g_tol.distance) {
        EndOn(d, front, back, r, a);
        return 0;
    }
    gm_vector side, w;
    // side is perpendicular to both view and axis, so stepping the radius along it gives the
    // silhouette points. w is perpendicular to the axis and leans toward the viewer, marking the
    // near half of the wall.
    gm_vector_crossproduct_normalized(&v, &d.axis, &side);
    gm_vector_crossproduct_normalized(&side, &d.axis, &w);
    gm_point bp = Along(back, side, r), bm = Along(back, side, -r);
    gm_point fp = Along(front, side, r), fm = Along(front, side, -r);
    if (a.edges) {
        gm_line(a.edges, d.pen, &bp, &fp);
        gm_line(a.edges, d.pen, &bm, &fm);
    }
    bool hollow = (d.flags & kHollow) != 0;
    // The ends appear as ellipses only when the angle is off a right angle by at least the
    // tolerance.
    if (std::fabs(angle - kHalfPi) >= g_tol.angle) {
        if (a.edges) {
            if (!(d.flags & kNoEdgesStart)) {
                // From bm to bp the arc passes through the w side, which is the visible half of
                // the back end; the reverse order gives the half behind the wall.
                gm_arc(a.edges, d.pen, &back, &d.axis, &bm, &bp);
                if (d.flags & kHiddenHalves) gm_arc(a.edges, GM_PEN_HIDDEN, &back, &d.axis, &bp, &bm);
            }
            if (!(d.flags & kNoEdgesFar)) {
                // The front end faces the viewer and normally shows as a full circle. With the
                // half flag only its near half counts as visible.
                if (d.flags & kHalfFar) {
                    gm_arc(a.edges, d.pen, &front, &d.axis, &fm, &fp);
                    if (d.flags & kHiddenHalves) gm_arc(a.edges, GM_PEN_HIDDEN, &front, &d.axis, &fp, &fm);
                } else {
                    gm_circle(a.edges, d.pen, &front, &d.axis, r);
                }
            }
        }
        if (!a.shadow) return 0;
        if (hollow) {
            int32_t n = a.segments;
            std::vector<gm_point> backRing = Ring(back, r, d.axis, n), frontRing = Ring(front, r, d.axis, n);
            for (int32_t i = 0; i < n; ++i) {
                // The previous index with wrap-around: for n = 24 and i = 0 it is 23, which closes
                // the wall.
                int32_t p = (i + n - 1) % n;
                gm_shadow_quad(a.shadow, &backRing[p], &backRing[i], &frontRing[i], &frontRing[p], &v);
            }
            if (d.flags & kCapFar) {
                gm_shadow_face_begin(a.shadow, &front, &d.axis, 0);
                gm_shadow_face_points(a.shadow, frontRing.data(), n);
            }
        } else {
            // For a duct that is not hollow, a rectangle through the axis replaces the wall
            // facets. It misses only the half ellipse bulging out at each end, which the two arcs
            // add: the w half at the back and the opposite half at the front. The half flags leave
            // these out.
            gm_shadow_face_begin(a.shadow, &back, &w, 0);
            gm_shadow_face_corners(a.shadow, &bp, &fp, &fm, &bm);
            if (!(d.flags & kHalfStart)) gm_shadow_arc(a.shadow, &back, &d.axis, &bm, &bp, &v, a.step, 1);
            if (!(d.flags & kHalfFar)) gm_shadow_arc(a.shadow, &front, &d.axis, &fp, &fm, &v, a.step, 0);
        }
        return 0;
    }
    if (a.edges) {
        // Both halves of an end fall on the same line here, so one half circle draws the whole of
        // it.
        if (!(d.flags & kNoEdgesStart)) gm_arc(a.edges, d.pen, &back, &d.axis, &bm, &bp);
        if (!(d.flags & kNoEdgesFar)) gm_arc(a.edges, d.pen, &front, &d.axis, &fm, &fp);
    }
    if (!a.shadow) return 0;
    if (hollow) {
        // The near half of the wall covers the same area as the far half in this view, so only
        // that one is sampled, from one silhouette line through w to the other.
        std::vector<gm_point> backHalf = HalfRing(bp, Along(back, w, r), bm, a.step);
        std::vector<gm_point> frontHalf = HalfRing(fp, Along(front, w, r), fm, a.step);
        // The smaller count keeps the strip within both vectors, and is 0 if either arc gave no
        // points.
        int32_t count = static_cast<int32_t>(std::min(backHalf.size(), frontHalf.size()));
        gm_shadow_strip(a.shadow, backHalf.data(), frontHalf.data(), count, nullptr, &v);
    } else {
        gm_shadow_face_begin(a.shadow, &d.centre, &w, 0);
        gm_shadow_face_corners(a.shadow, &bp, &fp, &fm, &bm);
    }
    return 0;
}

int32_t gm_cduct_facemodel(const gm_model* m, int32_t* index, const GenArgs& a) {
    Duct d;
    if (ReadDuct(m, index, &d) != 0) return GM_ERR_INPUT;
    int32_t n = a.segments;
    // The names bind by position to the members of DuctEnds. Reordering members of equal type
    // there would exchange the two ends here without a compile error.
    auto [start, farEnd, ringA, ringB] = Ends(d, n);
    int16_t penA = (d.flags & kNoEdgesStart) ? GM_PEN_AUX : d.pen, penB = (d.flags & kNoEdgesFar) ? GM_PEN_AUX : d.pen;
    gm_band_points(a.out, ringA.data(), penA, ringB.data(), penB, GM_PEN_INNER, n);
    if (d.flags & kCapStart) {
        // The start cap faces against the axis, so its ring is walked backward; the far cap uses
        // its ring as it is.
        std::vector<gm_point> reversed(ringA.rbegin(), ringA.rend());
        gm_fan_points(a.out, &start, reversed.data(), n, penA);
    }
    if (d.flags & kCapFar) gm_fan_points(a.out, &farEnd, ringB.data(), n, penB);
    return 0;
}

int32_t gm_cduct_meshmodel(const gm_model* m, int32_t* index, const GenArgs& a) {
    Duct d;
    if (ReadDuct(m, index, &d) != 0) return GM_ERR_INPUT;
    int32_t n = a.segments;
    bool open = (a.options & GM_OPT_OPEN_RINGS) != 0;
    auto [start, farEnd, ringA, ringB] = Ends(d, n);
    bool noStart = (d.flags & kNoEdgesStart) != 0, noFar = (d.flags & kNoEdgesFar) != 0;
    gm_mesh_rings(a.out, ringA.data(), ringB.data(), n, d.pen, !noStart, !noFar, true, open);
    if (d.flags & kCapStart) {
        // A ring of n copies of the centre acts as a row of zero radius, so the same ring mesher
        // yields the cap. That row gets no edges, while the outer row follows the end's own flag.
        std::vector<gm_point> centres(static_cast<size_t>(n), start);
        gm_mesh_rings(a.out, centres.data(), ringA.data(), n, d.pen, false, !noStart, false, open);
    }
    if (d.flags & kCapFar) {
        std::vector<gm_point> centres(static_cast<size_t>(n), farEnd);
        gm_mesh_rings(a.out, centres.data(), ringB.data(), n, d.pen, false, !noFar, false, open);
    }
    return 0;
}

int32_t gm_cduct_surfacemodel(const gm_model* m, int32_t* index, const GenArgs& a) {
    Duct d;
    if (ReadDuct(m, index, &d) != 0) return GM_ERR_INPUT;
    int32_t n = a.segments;
    auto [start, farEnd, ringA, ringB] = Ends(d, n);
    gm_model* out = a.out;
    // One head, then a normal and a point for each of the 2n ring points: 97 nodes for n = 24. The
    // caps are not included in this number.
    gm_model_prealloc(out, 4 * n + 1);
    gm_node head = MakeNode(GM_SURFACE_HEAD, 2, gm_point{2.0, static_cast<double>(n), 0.0});
    gm_model_append_node(out, &head);
    for (const std::vector<gm_point>* ring : {&ringA, &ringB}) {
        const gm_point& c = ring == &ringA ? start : farEnd;
        for (const gm_point& p : *ring) {
            gm_vector radial;
            // Each normal runs from the centre of the point's own ring, so it is perpendicular to
            // the axis, and it has to precede its point.
            gm_unitvector_build(&c, &p, &radial);
            AppendPoint(out, GM_SURFACE_VECTOR, 0, &radial);
            AppendPoint(out, GM_SURFACE_POINT, 0, &p);
        }
    }
    if (d.flags & kCapStart) {
        // The start cap takes the negated axis together with a negative count, where the far cap
        // takes the axis and n.
        gm_vector down = Neg(d.axis);
        gm_surface_strip(out, 6, &down, &start, ringA.data(), -n);
    }
    if (d.flags & kCapFar) gm_surface_strip(out, 6, &d.axis, &farEnd, ringB.data(), n);
    return 0;
}

int32_t gm_cduct_scale(gm_model* m, int32_t* index, const gm_cs* cs) {
    int32_t s = *index;
    *index = s + 3;
    if (m->count - s < 3) return GM_ERR_INPUT;
    gm_node* n = m->nodes + s;
    gm_point centre = NodePoint(n[0]);
    gm_vector axis = NodePoint(n[1]);
    gm_point_trans_from_cs(&centre, cs, &centre);
    gm_vector_trans_from_cs(&axis, cs, &axis);
    // The stretch is measured before the axis is normalized, since afterwards the factor would be
    // 1. A length of 10 with the axis stretched to 1.5 becomes 15.
    n[2].data.d[1] *= gm_vector_get_len(&axis);
    gm_vector_normalize(&axis);
    gm_vector radial;
    gm_vector_default_normal(&axis, &radial);
    gm_vector_trans_from_cs(&radial, cs, &radial);
    n[2].data.d[0] *= gm_vector_get_len(&radial);
    SetNodePoint(n[0], centre);
    SetNodePoint(n[1], axis);
    return 0;
}

// ---- circular face ---------------------------------------------------------------------------------

namespace {

// Both sizes are radii here, unlike the duct's diameter, and the two attributes are both pens, so
// there is no flag word.
struct Disk {
    gm_point centre;
    gm_vector normal;
    double inner, outer;
    int16_t innerPen, outerPen;
};

int32_t ReadDisk(const gm_model* m, int32_t* index, Disk* d) {
    return gm_axisshape_read(m, index, &d->centre, &d->normal, &d->inner, &d->outer, &d->innerPen, &d->outerPen);
}

}  // namespace

// A face seen at an angle gives its circles and a shadow; one seen edge-on gives a single line and
// no shadow, as it covers no area.
int32_t gm_cface_edgepic(const gm_model* m, int32_t* index, const GenArgs& a) {
    Disk d;
    if (ReadDisk(m, index, &d) != 0) return GM_ERR_INPUT;
    const gm_vector& v = a.eye->view;
    double facing = gm_vector_dotproduct(&d.normal, &v);
    // For unit vectors this product is the sine of the angle between the view and the plane of the
    // face, hence the comparison with a sine.
    if (std::fabs(facing) >= g_tol.angleSin) {
        if (a.edges) {
            if (d.outerPen != GM_PEN_AUX) gm_circle(a.edges, d.outerPen, &d.centre, &d.normal, d.outer);
            if (d.inner > 0.0001 && d.innerPen != GM_PEN_AUX)
                gm_circle(a.edges, d.innerPen, &d.centre, &d.normal, d.inner);
        }
        if (!a.shadow) return 0;
        int32_t n = a.segments;
        if (d.inner >= g_tol.distance) {
            gm_vector toward = d.normal;
            // A positive product means that the normal runs away from the viewer, so a copy is
            // turned round for the shadow faces.
            if (facing > 0) gm_vector_negation(&toward);
            std::vector<gm_point> inner = Ring(d.centre, d.inner, d.normal, n);
            std::vector<gm_point> outer = Ring(d.centre, d.outer, d.normal, n);
            for (int32_t i = 0; i < n; ++i) {
                int32_t p = (i + n - 1) % n;
                // With a hole the shadow is built from n quads between the rings, so that what
                // lies behind the hole stays visible.
                gm_shadow_face_begin(a.shadow, &d.centre, &toward, 4);
                gm_shadow_face_corners(a.shadow, &outer[p], &outer[i], &inner[i], &inner[p]);
            }
        } else {
            gm_shadow_circle(a.shadow, &d.centre, &d.normal, d.outer, &v, n, 0);
        }
        return 0;
    }
    if (a.edges && d.outerPen != GM_PEN_AUX) {
        gm_vector k;
        // k lies in the plane of the face and across the view, so the half circle between its two
        // ends projects to the full diameter. The inner circle would fall on the same line.
        gm_vector_crossproduct_normalized(&v, &d.normal, &k);
        gm_point from = Along(d.centre, k, -d.outer), to = Along(d.centre, k, d.outer);
        gm_arc(a.edges, d.outerPen, &d.centre, &d.normal, &from, &to);
    }
    return 0;
}

int32_t gm_cface_facemodel(const gm_model* m, int32_t* index, const GenArgs& a) {
    Disk d;
    if (ReadDisk(m, index, &d) != 0) return GM_ERR_INPUT;
    int32_t n = a.segments;
    std::vector<gm_point> outer = Ring(d.centre, d.outer, d.normal, n);
    // A hole with a radius below 0.1 is filled: the face becomes a fan about the centre. The edge
    // picture has a lower limit, so an inner radius of 0.05 still gets its circle there.
    if (d.inner >= 0.1) {
        std::vector<gm_point> inner = Ring(d.centre, d.inner, d.normal, n);
        return gm_band_points(a.out, inner.data(), d.innerPen, outer.data(), d.outerPen, GM_PEN_AUX, n);
    }
    return gm_fan_points(a.out, &d.centre, outer.data(), n, d.outerPen);
}

int32_t gm_cface_meshmodel(const gm_model* m, int32_t* index, const GenArgs& a) {
    Disk d;
    if (ReadDisk(m, index, &d) != 0) return GM_ERR_INPUT;
    int32_t n = a.segments;
    std::vector<gm_point> outer = Ring(d.centre, d.outer, d.normal, n);
    // Without a usable hole the inner row collapses to n copies of the centre, which keeps a
    // single call for both forms.
    std::vector<gm_point> inner =
        d.inner >= 0.1 ? Ring(d.centre, d.inner, d.normal, n) : std::vector<gm_point>(static_cast<size_t>(n), d.centre);
    // The mesh takes one pen for both rows. The inner pen wins unless it is the auxiliary one, and
    // the two edge arguments then switch each row on or off.
    int16_t pen = d.innerPen == GM_PEN_AUX ? d.outerPen : d.innerPen;
    return gm_mesh_rings(a.out, inner.data(), outer.data(), n, pen, d.innerPen != GM_PEN_AUX, d.outerPen != GM_PEN_AUX,
                         false, (a.options & GM_OPT_OPEN_RINGS) != 0);
}

int32_t gm_cface_surfacemodel(const gm_model* m, int32_t* index, const GenArgs& a) {
    Disk d;
    if (ReadDisk(m, index, &d) != 0) return GM_ERR_INPUT;
    int32_t n = a.segments;
    std::vector<gm_point> outer = Ring(d.centre, d.outer, d.normal, n);
    if (d.inner < 0.1) return gm_surface_strip(a.out, 6, &d.normal, &d.centre, outer.data(), n);
    std::vector<gm_point> inner = Ring(d.centre, d.inner, d.normal, n);
    // One head, one normal shared by the whole flat face, and 2n points: 50 nodes for n = 24. The
    // inner ring must be written in full before the outer one, as the head announces two rows of
    // n.
    gm_model_prealloc(a.out, 2 * n + 2);
    gm_node head = MakeNode(GM_SURFACE_HEAD, 4, gm_point{2.0, static_cast<double>(n), 0.0});
    gm_model_append_node(a.out, &head);
    AppendPoint(a.out, GM_SURFACE_VECTOR, 0, &d.normal);
    int32_t r = 0;
    for (const gm_point& p : inner) r = AppendPoint(a.out, GM_SURFACE_POINT, 0, &p);
    for (const gm_point& p : outer) r = AppendPoint(a.out, GM_SURFACE_POINT, 0, &p);
    return r;
}

}  // namespace sorvel

using namespace sorvel;

SORVEL_API int32_t gm_cduct(gm_model* m, const gm_point* centre, const gm_vector* axis, double diameter,
                            double length, int32_t pen, int32_t flags) {
    // Rejected sizes leave the model untouched, because the check comes before the first append.
    if (diameter < g_tol.distance || length < g_tol.distance) return GM_ERR_INPUT;
    return AppendAxisShape(m, GM_CDUCT_CENTRE, centre, axis, diameter, length, pen, flags);
}

SORVEL_API int32_t gm_cface(gm_model* m, const gm_point* centre, const gm_vector* normal, double inner,
                            double outer, int32_t innerPen, int32_t outerPen) {
    // An inner radius of 0 is accepted and gives a full disk; one equal to the outer radius also
    // passes.
    if (inner > outer || outer < g_tol.distance) return GM_ERR_INPUT;
    return AppendAxisShape(m, GM_CFACE_CENTRE, centre, normal, inner, outer, innerPen, outerPen);
}
