// The nut: a right prism over a regular polygon of 5 to 20 corners (2601 middle point with the
// pen, 2602 direction of the first corner with the corner count, 2603 axis with the display
// flags, 2604 width across the corners and height): its builder and generators.
#include <cmath>
#include <vector>

#include "models/shapes.h"

namespace sorvel {

namespace {

// Stores a nut as four nodes in a model and turns such a run back into edges, hiding faces,
// triangulated faces, meshes or surfaces. gm_nut checks and appends the nodes; the generators
// start with ReadNut, which unpacks them into a Nut in the same order, so the two must change
// together. The generators build one ring of corners and shift it along the axis for the other
// end, so equal indices in both rings bound the same side edge. A height within tolerance leaves a
// single flat polygon.
constexpr int16_t kHiddenBackEdges = 0x200;
constexpr int32_t kMinCorners = 5, kMaxCorners = 20;

// The middle lies halfway up the prism, so a height of 10 puts Top 5 along the axis and Bottom 5
// against it. This relies on the axis having unit length, which gm_nut ensures before storing it.
struct Nut {
    gm_point middle;
    gm_vector corner, axis;
    int32_t corners;
    double width, height;
    int16_t pen, flags;
    gm_point Top() const { return Along(middle, axis, height / 2); }
    gm_point Bottom() const { return Along(middle, axis, -height / 2); }
    // The radius is half the width, as the width is measured across the corners. The about vector
    // sets the sense in which the ring runs, so callers pass the axis of the face they want to
    // look at.
    std::vector<gm_point> Corners(const gm_point& centre, const gm_vector& about) const {
        return CirclePoints(centre, width / 2, about, &corner, corners);
    }
    // A zero height passes gm_nut, so callers must ask this before drawing side edges or side
    // faces.
    bool HasSides() const { return height > g_tol.distance; }
};

// Returns 0 on success. The corner count and display flags travel in the attr of the second and
// third nodes, where the first node holds the pen.
int32_t ReadNut(const gm_model* m, int32_t* index, Nut* nut) {
    const gm_node* n = TakeRun(m, index, 4);
    if (!n) return GM_ERR_INPUT;
    nut->middle = NodePoint(n[0]);
    nut->pen = n[0].attr;
    nut->corner = NodePoint(n[1]);
    nut->corners = n[1].attr;
    nut->axis = NodePoint(n[2]);
    nut->flags = n[2].attr;
    nut->width = n[3].data.d[0];
    nut->height = n[3].data.d[1];
    // A stored count outside the builder's range would overrun nothing but make no prism.
    return nut->corners >= kMinCorners && nut->corners <= kMaxCorners ? 0 : GM_ERR_INPUT;
}

// Keeps the order of the points, which is what lets callers pair corner i of one ring with corner
// i of the other.
std::vector<gm_point> Moved(const std::vector<gm_point>& points, const gm_vector& v, double d) {
    std::vector<gm_point> out;
    for (const gm_point& p : points) out.push_back(Along(p, v, d));
    return out;
}

// Needs at least one point. The first corner is repeated as the end point, hence the one extra
// node: 6 corners take 7.
void ClosedPolyline(gm_model* edges, const std::vector<gm_point>& points, int16_t pen) {
    gm_model_prealloc(edges, static_cast<int32_t>(points.size()) + 1);
    gm_poly_startpoint(edges, &points[0], pen);
    for (size_t i = 1; i < points.size(); ++i) gm_poly_midpoint(edges, &points[i], pen);
    gm_poly_endpoint(edges, &points[0]);
}

// The polyline through points from index from forward (modulo n) to index to.
void ForwardPolyline(gm_model* edges, const std::vector<gm_point>& points, int32_t from, int32_t to, int16_t pen) {
    // With n = 6, from = 5 and to = 2 the line starts at 5, passes 0 and 1 and ends at 2. Equal
    // from and to would run round the whole ring, so callers keep them apart.
    int32_t n = static_cast<int32_t>(points.size());
    gm_poly_startpoint(edges, &points[from], pen);
    for (int32_t i = (from + 1) % n; i != to; i = (i + 1) % n) gm_poly_midpoint(edges, &points[i], pen);
    gm_poly_endpoint(edges, &points[to]);
}

}  // namespace

int32_t gm_nut_edgepic(const gm_model* m, int32_t* index, const GenArgs& a) {
    Nut nut;
    if (ReadNut(m, index, &nut) != 0) return GM_ERR_INPUT;
    int16_t flags = nut.flags;
    // Only the local copy changes; the option can add hidden back edges for this picture but not
    // remove those the nut asks for itself.
    if (a.options & GM_OPT_HIDDEN_EDGES) flags |= kHiddenBackEdges;
    const gm_vector& v = a.eye->view;
    double phi = gm_vector_angle(&v, &nut.axis);
    // The near end face is the one whose outward axis faces the eye.
    gm_vector nearAxis = phi > kHalfPi ? nut.axis : Neg(nut.axis);
    gm_point nearCentre = phi > kHalfPi ? nut.Top() : nut.Bottom();
    std::vector<gm_point> nearCorners = nut.Corners(nearCentre, nearAxis);
    // Built by shifting, not by a second call of Corners, so that indices match whichever end is
    // nearer.
    std::vector<gm_point> farCorners = Moved(nearCorners, nearAxis, -nut.height);
    int32_t n = nut.corners;
    // Looking along the axis, the sides are edge-on and the near face covers the far one, so the
    // near face alone is enough. Returning here also keeps the cross product below away from
    // parallel vectors, which have no across direction.
    if (phi < g_tol.angle || phi > kPi - g_tol.angle) {
        if (a.edges) ClosedPolyline(a.edges, nearCorners, nut.pen);
        if (a.shadow) {
            gm_shadow_face_begin(a.shadow, &nearCentre, &nearAxis, 0);
            gm_shadow_face_points(a.shadow, nearCorners.data(), n);
        }
        return 0;
    }
    // The silhouette corners: the largest (f) and the smallest (e) angle with the across direction.
    gm_vector across;
    gm_vector_crossproduct_normalized(&v, &nearAxis, &across);
    int32_t f = -1, e = -1;
    // The start values lie outside the range of an angle in radians, so the first corner replaces
    // both. Equal angles keep the lower index.
    double largest = -999.9, smallest = 999.9;
    for (int32_t i = 0; i < n; ++i) {
        gm_vector u;
        gm_unitvector_build(&nearCentre, &nearCorners[i], &u);
        double angle = gm_unitvector_angle(&u, &across);
        if (angle > largest) largest = angle, f = i;
        if (angle < smallest) smallest = angle, e = i;
    }
    // Both indices stay at -1 if no angle compares, as with NaN. Equal indices would leave no
    // front and back part to split the ring into.
    if (f < 0 || e < 0 || f == e) return GM_ERR_INPUT;
    const bool sides = nut.HasSides();
    // Going forward from f to e passes the sides facing the eye, and from e to f those facing
    // away. In a hexagon with f = 2 and e = 5 the front sides are 2-3, 3-4 and 4-5.
    auto next = [n](int32_t i) { return (i + 1) % n; };
    const bool perpendicular = std::fabs(phi - kHalfPi) < g_tol.angle;
    if (a.edges) {
        if (!perpendicular) {
            ClosedPolyline(a.edges, nearCorners, nut.pen);
            if (sides) {
                // One polyline goes down the side edge at f, along the far corners and up the side
                // edge at e. The loop tests after drawing so that far corner e is included.
                gm_poly_startpoint(a.edges, &nearCorners[f], nut.pen);
                for (int32_t i = f;; i = next(i)) {
                    gm_poly_midpoint(a.edges, &farCorners[i], nut.pen);
                    if (i == e) break;
                }
                gm_poly_endpoint(a.edges, &nearCorners[e]);
                // Only the corners strictly between f and e, since the polyline above already
                // holds the two outer side edges.
                for (int32_t i = next(f); i != e; i = next(i)) gm_line(a.edges, nut.pen, &nearCorners[i], &farCorners[i]);
                if (flags & kHiddenBackEdges) {
                    ForwardPolyline(a.edges, farCorners, e, f, GM_PEN_HIDDEN);
                    // Starts after e and stops before f, because those two edges are visible and
                    // already drawn.
                    for (int32_t i = next(e); i != f; i = next(i))
                        gm_line(a.edges, GM_PEN_HIDDEN, &nearCorners[i], &farCorners[i]);
                }
            }
        } else {
            // Both end faces are edge-on here, so each shows as a line from f to e. No outline
            // polyline has covered the side edges at f and e, so the loop below includes both.
            ForwardPolyline(a.edges, nearCorners, f, e, nut.pen);
            if (sides) {
                ForwardPolyline(a.edges, farCorners, f, e, nut.pen);
                for (int32_t i = f;; i = next(i)) {
                    gm_line(a.edges, nut.pen, &nearCorners[i], &farCorners[i]);
                    if (i == e) break;
                }
            }
        }
    }
    if (a.shadow) {
        // An edge-on end face hides nothing. The far face is left out as well, since it always
        // looks away from the eye.
        if (!perpendicular) {
            gm_shadow_face_begin(a.shadow, &nearCentre, &nearAxis, 0);
            gm_shadow_face_points(a.shadow, nearCorners.data(), n);
        }
        if (sides) {
            // Takes sides, not corners, so it stops before e: f = 2 and e = 5 give three faces.
            for (int32_t i = f; i != e; i = next(i)) {
                int32_t j = next(i);
                gm_vector edge, normal;
                gm_unitvector_build(&farCorners[i], &farCorners[j], &edge);
                // Edge times near axis points out of the prism: with the edge along +x on the -y
                // side and the axis along +z, the normal is -y.
                gm_vector_crossproduct_normalized(&edge, &nearAxis, &normal);
                gm_shadow_face_begin(a.shadow, &farCorners[i], &normal, 0);
                gm_shadow_face_corners(a.shadow, &nearCorners[i], &farCorners[i], &farCorners[j], &nearCorners[j]);
            }
        }
    }
    return 0;
}

int32_t gm_nut_facemodel(const gm_model* m, int32_t* index, const GenArgs& a) {
    Nut nut;
    if (ReadNut(m, index, &nut) != 0) return GM_ERR_INPUT;
    gm_point top = nut.Top(), bottom = nut.Bottom();
    std::vector<gm_point> upper = nut.Corners(top, nut.axis);
    int32_t result = gm_fan_points(a.out, &top, upper.data(), nut.corners, nut.pen);
    if (nut.height < g_tol.distance) return result;
    std::vector<gm_point> lower = Moved(upper, nut.axis, -nut.height);
    gm_band_points(a.out, lower.data(), GM_PEN_AUX, upper.data(), GM_PEN_AUX, GM_PEN_INNER, nut.corners);
    // The lower ring runs in the sense of the upper one. Reversing it, 0 to 4 becoming 4 to 0,
    // turns the bottom fan to face against the axis.
    std::vector<gm_point> reversed(lower.rbegin(), lower.rend());
    return gm_fan_points(a.out, &bottom, reversed.data(), nut.corners, nut.pen);
}

int32_t gm_nut_meshmodel(const gm_model* m, int32_t* index, const GenArgs& a) {
    Nut nut;
    if (ReadNut(m, index, &nut) != 0) return GM_ERR_INPUT;
    const bool open = (a.options & GM_OPT_OPEN_RINGS) != 0;
    int32_t n = nut.corners;
    gm_point top = nut.Top(), bottom = nut.Bottom();
    std::vector<gm_point> upper = nut.Corners(top, nut.axis);
    // The centre is repeated once per corner so that a face can be passed as two rings of equal
    // length.
    std::vector<gm_point> centres(static_cast<size_t>(n), top);
    // End faces: a ring of the centre repeated and the corners, flag word 57 (121 open).
    int32_t result = gm_mesh_rings(a.out, centres.data(), upper.data(), n, nut.pen, false, true, false, open);
    if (nut.height < g_tol.distance) return result;
    std::vector<gm_point> lower = Moved(upper, nut.axis, -nut.height);
    centres.assign(static_cast<size_t>(n), bottom);
    gm_mesh_rings(a.out, centres.data(), lower.data(), n, nut.pen, false, true, false, open);
    for (int32_t i = 0; i < n; ++i) {
        // The modulo closes the band: with 6 corners the last side joins 5 to 0.
        int32_t j = (i + 1) % n;
        result = gm_mesh_2x2(a.out, &upper[i], &upper[j], &lower[i], &lower[j], nut.pen, 37);
    }
    return result;
}

int32_t gm_nut_surfacemodel(const gm_model* m, int32_t* index, const GenArgs& a) {
    Nut nut;
    if (ReadNut(m, index, &nut) != 0) return GM_ERR_INPUT;
    int32_t n = nut.corners;
    gm_point top = nut.Top(), bottom = nut.Bottom();
    std::vector<gm_point> upper = nut.Corners(top, nut.axis);
    int32_t result = gm_surface_strip(a.out, 6, &nut.axis, &top, upper.data(), n);
    if (nut.height < g_tol.distance) return result;
    std::vector<gm_point> lower = Moved(upper, nut.axis, -nut.height);
    gm_vector down = Neg(nut.axis);
    // The lower ring still runs about the axis, not about down, so the count is negated along with
    // the flipped normal.
    gm_surface_strip(a.out, 6, &down, &bottom, lower.data(), -n);
    for (int32_t i = 0; i < n; ++i) {
        int32_t j = (i + 1) % n;
        gm_vector edge, normal;
        gm_unitvector_build(&upper[i], &upper[j], &edge);
        gm_vector_crossproduct_normalized(&edge, &nut.axis, &normal);
        result = gm_surface_patch4(a.out, &normal, &upper[i], &upper[j], &lower[i], &lower[j]);
    }
    return result;
}

}  // namespace sorvel

using namespace sorvel;

// Bad sizes are refused before anything is appended, so the model is then left as it was. The
// directions are normalised into copies, and the caller's vectors stay unchanged.
SORVEL_API int32_t gm_nut(gm_model* m, const gm_point* middle, const gm_vector* corner, const gm_vector* axis,
                          int16_t corners, double width, double height, int16_t pen, int16_t flags) {
    if (width < g_tol.distance || corners < kMinCorners || corners > kMaxCorners) return GM_ERR_INPUT;
    gm_vector c, z;
    gm_vector_normalcopy(&c, corner);
    gm_vector_normalcopy(&z, axis);
    // Width and height travel as the first two coordinates of a point, where ReadNut picks them up
    // as d[0] and d[1].
    const gm_point sizes{width, height, 0};
    gm_model_prealloc(m, 4);
    AppendPoint(m, GM_NUT_MIDDLE, pen, middle);
    AppendPoint(m, GM_NUT_CORNER, corners, &c);
    AppendPoint(m, GM_NUT_AXIS, flags, &z);
    return AppendPoint(m, GM_NUT_SIZES, 0, &sizes);
}
