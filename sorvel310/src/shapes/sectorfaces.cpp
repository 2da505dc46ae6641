// The plane faces bounded by a circular arc: the sector face (2021 centre with the arc pen, 2022
// axis with the start-radius pen, 2023 start with the end-radius pen, 2024 end), the segment face
// (2031 centre with the arc pen, 2032 axis with the chord pen, 2033 start, 2034 end) and the
// ring-sector face (2061 centre, 2062 axis, 2063 start, 2064 end with the start-edge, end-edge,
// inner-arc and outer-arc pens, 2065 end mode and ring width): builders and generators.
#include <cmath>
#include <vector>

#include "models/shapes.h"

namespace sorvel {

namespace {

constexpr int16_t kChordCutEnds = 1;  // ring-sector end mode: ends cut along the chord

// Edge pictures leave out a line whose pen is auxiliary, face models hand the pen on with the
// edge, and meshes turn it into a flag bit.
bool Visible(int16_t pen) {
    return pen != GM_PEN_AUX;
}

// The fields of the three runs: centre, axis, start and end, with the run's attributes in order.
struct ArcRun {
    gm_point centre;
    gm_vector axis;
    gm_point start, end;
    // attr[k] is the attribute of node k, so its meaning depends on the run: arc, start and end
    // pen for a sector, arc and chord pen for a segment, four pens and the end mode for a ring
    // sector. A run of four leaves attr[4] unset.
    int16_t attr[5];
    double width;
};

// count is 4 for sectors and segments and 5 for ring sectors. Only the fifth node fills attr[4]
// and gives a width, so InnerEnds and RingRows need a run read with count 5. The geometry is not
// checked here: a start lying on the centre passes, and callers that need a radius test it
// themselves.
int32_t ReadArcRun(const gm_model* m, int32_t* index, int32_t count, ArcRun* r) {
    const gm_node* n = TakeRun(m, index, count);
    if (!n) return GM_ERR_INPUT;
    r->centre = NodePoint(n[0]);
    r->axis = NodePoint(n[1]);
    r->start = NodePoint(n[2]);
    r->end = NodePoint(n[3]);
    for (int32_t k = 0; k < count; ++k) r->attr[k] = n[k].attr;
    r->width = count == 5 ? n[4].data.d[0] : 0.0;
    return 0;
}

// Seen edge-on: the view lies in the face's plane.
bool EdgeOn(const ArcRun& r, const gm_vector& view) {
    // The axis is the normal of the face's plane, so a view perpendicular to it, within the angle
    // tolerance, runs along the plane. The edge pictures branch on this: such a face covers no
    // area, but its near edges hide its far ones.
    return gm_vector_are_perpendicular(&view, &r.axis, g_tol.angle) != 0;
}

// The direction angles in the face's plane of a seen edge-on face: h across, angles above pi on
// the eye's side.
struct PlaneAngles {
    gm_vector h;
    // Borrowed, not copied: the view given to Angles must outlive this object. The callers pass
    // the eye's own vector.
    const gm_vector* view;
    // The angle belongs to the direction from centre to p, whatever the distance. An inner end on
    // the same radius as an outer end therefore has the same angle.
    double Of(const gm_point& centre, const gm_point& p) const {
        gm_vector w{p.x - centre.x, p.y - centre.y, p.z - centre.z};
        return gm_vector_view_angle(&h, view, &w);
    }
};

// h is perpendicular to both view and axis, so it lies in the face's plane and runs across the
// picture. Call this only after EdgeOn has answered true: with the view along the axis the cross
// product would have no direction.
PlaneAngles Angles(const ArcRun& r, const gm_vector& view) {
    PlaneAngles a;
    gm_vector_crossproduct_normalized(&view, &r.axis, &a.h);
    a.view = &view;
    return a;
}

// The point reflected in the plane through centre perpendicular to the view direction.
gm_point MirrorAcross(const gm_point& p, const gm_point& centre, const gm_vector& view) {
    // Takes away twice the part of d that lies along the view, which needs a view of unit length.
    // With the centre at the origin, view (0, 0, -1) and p (3, 0, 4), the product is -4, s is -8
    // and the result (3, 0, -4): the same place across the picture at the opposite depth.
    gm_vector d{p.x - centre.x, p.y - centre.y, p.z - centre.z};
    double s = 2 * gm_vector_dotproduct(&d, &view);
    return gm_point{p.x - s * view.x, p.y - s * view.y, p.z - s * view.z};
}

// The chord of an edge-on face is seen when the arc's ends lie on the eye's side together.
bool ChordSeen(double as, double ae) {
    return (as >= kPi && ae > kTwoPi - as) || (as < kPi && ae < kTwoPi - as);
}

// The ring sector's inner start and end (radial or chord-cut ends).
void InnerEnds(const ArcRun& r, gm_point* innerStart, gm_point* innerEnd) {
    double radius = gm_distance(&r.centre, &r.start);
    if (r.attr[4] == kChordCutEnds) {
        gm_vector u, toCentre;
        gm_unitvector_build(&r.start, &r.end, &u);
        gm_unitvector_build(&r.start, &r.centre, &toCentre);
        // The angle at the start between chord and radius. The end has the same angle by symmetry,
        // so one distance h along the chord serves both ends.
        double a = gm_unitvector_angle(&u, &toCentre);
        double innerRadius = radius - r.width;
        // With a tiny angle the chord runs almost through the centre, where radial and chord-cut
        // ends agree and the division by sin(a) would be poor. An inner radius of zero or less
        // leaves no circle for the chord to meet.
        if (a > kHalfDegree && innerRadius > 0) {
            // By the law of sines in the triangle of start, centre and inner end, d is the sine of
            // the angle at the inner end.
            double d = std::sin(a) * radius / innerRadius;
            // radius * sin(a) is the chord's distance from the centre. Once it reaches the inner
            // radius the chord misses the inner circle, asin has no usable value, and the radial
            // ends below are taken.
            if (d < 1) {
                // Of the two crossings with the inner circle this is the one nearer the start. For
                // radius 10, width 2 and a of 30 degrees, d is 0.625, asin gives 38.68 degrees,
                // and h is sin(8.68 degrees) * 8 / 0.5, about 2.415.
                double h = std::sin(std::asin(d) - a) * innerRadius / std::sin(a);
                *innerStart = Along(r.start, u, h);
                *innerEnd = Along(r.end, u, -h);
                return;
            }
        }
    }
    // Radial ends: each outer end moved by the ring width straight toward the centre.
    gm_point_move_p(innerStart, &r.start, &r.centre, r.width);
    gm_point_move_p(innerEnd, &r.end, &r.centre, r.width);
}

// The outer and inner arcs of a ring sector as point lists of one length (the shorter padded).
void RingRows(const ArcRun& r, double step, std::vector<gm_point>* outer, std::vector<gm_point>* inner) {
    gm_point is, ie;
    InnerEnds(r, &is, &ie);
    *outer = ArcPoints(r.centre, r.axis, r.start, r.end, step);
    *inner = ArcPoints(r.centre, r.axis, is, ie, step);
    // The callers pair the rows index by index, so the lengths must agree. Chord-cut ends give the
    // inner arc another span than the outer one, smaller for a face below a half turn and larger
    // beyond it, so either row can be the shorter.
    std::vector<gm_point>& shorter = outer->size() < inner->size() ? *outer : *inner;
    size_t wanted = std::max(outer->size(), inner->size());
    int count = static_cast<int>(shorter.size());
    // The old count is taken before the resize, because the padding needs room for the full length
    // and must know where the real points stop.
    shorter.resize(wanted);
    gm_poly_pad(shorter.data(), count, static_cast<int>(wanted));
}

// The axis turned away from the eye, as hiding faces want it.
gm_vector FacingAxis(const gm_vector& axis, const gm_vector& view) {
    return gm_vector_dotproduct(&axis, &view) > 0 ? Neg(axis) : axis;
}

// A mesh carries one pen for its edges, so the order of the list is the order of preference. When
// all pens are auxiliary the result is 0, and the callers' flag bits then mark those edges hidden.
int16_t FirstVisible(std::initializer_list<int16_t> pens) {
    for (int16_t p : pens)
        if (Visible(p)) return p;
    return 0;
}

}  // namespace

// ---- sector face -----------------------------------------------------------------------------------

int32_t gm_sectorface_edgepic(const gm_model* m, int32_t* index, const GenArgs& a) {
    ArcRun r;
    if (ReadArcRun(m, index, 4, &r) != 0) return GM_ERR_INPUT;
    int16_t arcPen = r.attr[0], startPen = r.attr[1], endPen = r.attr[2];
    const gm_vector& v = a.eye->view;
    // Seen edge-on, the sector works out which of its own edges face the eye, and it adds nothing
    // to the shadow, having no area to hide with.
    if (EdgeOn(r, v)) {
        // This comes before the radius test, so a sector of zero radius is refused here only when
        // a line would be drawn.
        if (!a.edges || (!Visible(arcPen) && !Visible(startPen) && !Visible(endPen))) return 0;
        double radius = gm_distance(&r.centre, &r.start);
        if (radius < g_tol.distance) return GM_ERR_INPUT;
        PlaneAngles pa = Angles(r, v);
        double as = pa.Of(r.centre, r.start), ae = pa.Of(r.centre, r.end);
        // The face lies on the rising-angle side of its start edge and the falling-angle side of
        // its end edge. With the eye at 270 degrees the start edge therefore faces it between 270
        // and 90 degrees, the end edge between 90 and 270. A sector from 30 to 120 degrees shows
        // both.
        if (Visible(startPen) && (as > 3 * kHalfPi || as < kHalfPi)) gm_line(a.edges, startPen, &r.centre, &r.start);
        if (Visible(endPen) && ae > kHalfPi && ae < 3 * kHalfPi) gm_line(a.edges, endPen, &r.centre, &r.end);
        if (Visible(arcPen)) gm_arc_front_part(a.edges, &r.centre, &r.axis, radius, &r.start, &r.end, as, ae, &pa.h, arcPen);
        return 0;
    }
    if (a.edges) {
        // With one common pen the two radii become a single polyline, start to centre to end,
        // joined at the corner. Different pens need separate lines.
        if (startPen == endPen && Visible(startPen)) {
            gm_poly_startpoint(a.edges, &r.start, startPen);
            gm_poly_midpoint(a.edges, &r.centre, startPen);
            gm_poly_endpoint(a.edges, &r.end);
        } else {
            if (Visible(startPen)) gm_line(a.edges, startPen, &r.centre, &r.start);
            if (Visible(endPen)) gm_line(a.edges, endPen, &r.centre, &r.end);
        }
        if (Visible(arcPen)) gm_arc(a.edges, arcPen, &r.centre, &r.axis, &r.start, &r.end);
    }
    if (a.shadow) {
        gm_shadow_arc(a.shadow, &r.centre, &r.axis, &r.start, &r.end, &v, a.step, 0);
        // The centre has to follow the arc, because it completes the outline just begun. Without
        // it the hiding face would be closed by the chord, as the segment face wants it.
        gm_shadow_face_point(a.shadow, &r.centre);
    }
    return 0;
}

// A fan of triangles round the centre. The start pen goes on the first triangle's opening edge,
// the end pen on the last one's closing edge, and the edges between are auxiliary. Five arc points
// give four triangles, i from 0 to 3; a single triangle gets both pens.
int32_t gm_sectorface_facemodel(const gm_model* m, int32_t* index, const GenArgs& a) {
    ArcRun r;
    if (ReadArcRun(m, index, 4, &r) != 0) return GM_ERR_INPUT;
    std::vector<gm_point> p = ArcPoints(r.centre, r.axis, r.start, r.end, a.step);
    // The size is made signed before 2 is taken off, so a list of fewer than two points gives a
    // negative last and an empty loop, not a huge index.
    int32_t last = static_cast<int32_t>(p.size()) - 2, result = 0;
    for (int32_t i = 0; i <= last; ++i)
        result = gm_pface_3(a.out, &r.centre, i == 0 ? r.attr[1] : GM_PEN_AUX, &p[i], r.attr[0], &p[i + 1],
                            i == last ? r.attr[2] : GM_PEN_AUX);
    return result;
}

// A grid of two rows: the arc points, then the centre repeated once per column, so that each cell
// collapses to a triangle.
int32_t gm_sectorface_meshmodel(const gm_model* m, int32_t* index, const GenArgs& a) {
    ArcRun r;
    if (ReadArcRun(m, index, 4, &r) != 0) return GM_ERR_INPUT;
    int16_t arcPen = r.attr[0], startPen = r.attr[1], endPen = r.attr[2];
    std::vector<gm_point> points = ArcPoints(r.centre, r.axis, r.start, r.end, a.step);
    int32_t columns = static_cast<int32_t>(points.size());
    points.insert(points.end(), points.size(), r.centre);
    // 22 is the ring sector's 18 plus 4, the bit that there hides the last row. Here the last row
    // is one repeated point and has no line to draw. Hidden start, end and arc add 8, 0x20 and 1,
    // so with all three hidden the flags are 63.
    int16_t flags = 22;
    if (!Visible(startPen)) flags += 8;
    if (!Visible(endPen)) flags += 0x20;
    if (!Visible(arcPen)) flags += 1;
    return gm_mesh_grid(a.out, points, 2, columns, FirstVisible({startPen, endPen, arcPen}), flags);
}

// Hands the axis, the centre and the arc points to the strip builder; the pens play no part in a
// surface model.
int32_t gm_sectorface_surfacemodel(const gm_model* m, int32_t* index, const GenArgs& a) {
    ArcRun r;
    if (ReadArcRun(m, index, 4, &r) != 0) return GM_ERR_INPUT;
    std::vector<gm_point> p = ArcPoints(r.centre, r.axis, r.start, r.end, a.step);
    return gm_surface_strip(a.out, 5, &r.axis, &r.centre, p.data(), static_cast<int32_t>(p.size()));
}

// ---- segment face ----------------------------------------------------------------------------------

int32_t gm_segmentface_edgepic(const gm_model* m, int32_t* index, const GenArgs& a) {
    ArcRun r;
    if (ReadArcRun(m, index, 4, &r) != 0) return GM_ERR_INPUT;
    int16_t arcPen = r.attr[0], chordPen = r.attr[1];
    const gm_vector& v = a.eye->view;
    if (EdgeOn(r, v)) {
        if (!a.edges || (!Visible(arcPen) && !Visible(chordPen))) return 0;
        double radius = gm_distance(&r.centre, &r.start);
        if (radius < g_tol.distance) return GM_ERR_INPUT;
        PlaneAngles pa = Angles(r, v);
        double as = pa.Of(r.centre, r.start), ae = pa.Of(r.centre, r.end);
        if (Visible(chordPen) && ChordSeen(as, ae)) gm_line(a.edges, chordPen, &r.start, &r.end);
        if (Visible(arcPen)) gm_arc_front_part(a.edges, &r.centre, &r.axis, radius, &r.start, &r.end, as, ae, &pa.h, arcPen);
        return 0;
    }
    if (a.edges) {
        if (Visible(chordPen)) gm_line(a.edges, chordPen, &r.start, &r.end);
        if (Visible(arcPen)) gm_arc(a.edges, arcPen, &r.centre, &r.axis, &r.start, &r.end);
    }
    if (a.shadow) gm_shadow_arc(a.shadow, &r.centre, &r.axis, &r.start, &r.end, &v, a.step, 0);
    return 0;
}

// The fan starts from the middle of the chord, not from the centre, which would add or miss the
// triangle between centre and chord. The chord is thus drawn as two halves, one on the first and
// one on the last triangle, both with the chord pen.
int32_t gm_segmentface_facemodel(const gm_model* m, int32_t* index, const GenArgs& a) {
    ArcRun r;
    if (ReadArcRun(m, index, 4, &r) != 0) return GM_ERR_INPUT;
    gm_point middle;
    gm_point_copy_mid(&middle, &r.start, &r.end);
    std::vector<gm_point> p = ArcPoints(r.centre, r.axis, r.start, r.end, a.step);
    int32_t last = static_cast<int32_t>(p.size()) - 2, result = 0;
    for (int32_t i = 0; i <= last; ++i)
        result = gm_pface_3(a.out, &middle, i == 0 ? r.attr[1] : GM_PEN_AUX, &p[i], r.attr[0], &p[i + 1],
                            i == last ? r.attr[1] : GM_PEN_AUX);
    return result;
}

int32_t gm_segmentface_meshmodel(const gm_model* m, int32_t* index, const GenArgs& a) {
    ArcRun r;
    if (ReadArcRun(m, index, 4, &r) != 0) return GM_ERR_INPUT;
    int16_t arcPen = r.attr[0], chordPen = r.attr[1];
    gm_point middle;
    gm_point_copy_mid(&middle, &r.start, &r.end);
    std::vector<gm_point> points = ArcPoints(r.centre, r.axis, r.start, r.end, a.step);
    int32_t columns = static_cast<int32_t>(points.size());
    points.insert(points.end(), points.size(), middle);
    // The two halves of the chord are the end columns of the grid, so a hidden chord sets both end
    // bits at once: 22 + 8 + 0x20 is 62.
    int16_t flags = Visible(chordPen) ? 22 : 62;
    if (!Visible(arcPen)) flags += 1;
    return gm_mesh_grid(a.out, points, 2, columns, Visible(chordPen) ? chordPen : arcPen, flags);
}

int32_t gm_segmentface_surfacemodel(const gm_model* m, int32_t* index, const GenArgs& a) {
    ArcRun r;
    if (ReadArcRun(m, index, 4, &r) != 0) return GM_ERR_INPUT;
    gm_point middle;
    gm_point_copy_mid(&middle, &r.start, &r.end);
    std::vector<gm_point> p = ArcPoints(r.centre, r.axis, r.start, r.end, a.step);
    return gm_surface_strip(a.out, 5, &r.axis, &middle, p.data(), static_cast<int32_t>(p.size()));
}

// ---- ring-sector face ------------------------------------------------------------------------------

int32_t gm_ringsectorface_edgepic(const gm_model* m, int32_t* index, const GenArgs& a) {
    ArcRun r;
    if (ReadArcRun(m, index, 5, &r) != 0) return GM_ERR_INPUT;
    int16_t startPen = r.attr[0], endPen = r.attr[1], innerPen = r.attr[2], outerPen = r.attr[3];
    double radius = gm_distance(&r.centre, &r.start);
    // Tested before InnerEnds, which divides the chord and the radii into unit directions. Unlike
    // the sector and the segment, this also refuses a zero radius when nothing would be drawn.
    if (radius < g_tol.distance) return GM_ERR_INPUT;
    gm_point is, ie;
    InnerEnds(r, &is, &ie);
    const gm_vector& v = a.eye->view;
    if (!EdgeOn(r, v)) {
        if (a.edges) {
            if (Visible(startPen)) gm_line(a.edges, startPen, &is, &r.start);
            if (Visible(endPen)) gm_line(a.edges, endPen, &ie, &r.end);
            if (Visible(innerPen)) gm_arc(a.edges, innerPen, &r.centre, &r.axis, &is, &ie);
            if (Visible(outerPen)) gm_arc(a.edges, outerPen, &r.centre, &r.axis, &r.start, &r.end);
        }
        if (a.shadow) {
            gm_vector n = FacingAxis(r.axis, v);
            std::vector<gm_point> outer, inner;
            RingRows(r, a.step, &outer, &inner);
            // A ring sector is not convex, so it hides as a chain of four-cornered faces. The
            // corners go forward on the outer row and back on the inner one; any other order would
            // cross the outline.
            for (size_t k = 0; k + 1 < outer.size(); ++k) {
                gm_shadow_face_begin(a.shadow, &r.centre, &n, 4);
                gm_shadow_face_corners(a.shadow, &outer[k], &outer[k + 1], &inner[k + 1], &inner[k]);
            }
        }
        return 0;
    }
    if (!a.edges || (!Visible(startPen) && !Visible(endPen) && !Visible(innerPen) && !Visible(outerPen))) return 0;
    PlaneAngles pa = Angles(r, v);
    double as = pa.Of(r.centre, r.start), ae = pa.Of(r.centre, r.end);
    bool chordCut = r.attr[4] == kChordCutEnds;
    // Radial ends follow the sector's rule for its start and end edges. Chord-cut ends both lie on
    // the one chord, so a single test decides for the two.
    bool startSeen = chordCut ? ChordSeen(as, ae) : (as > 3 * kHalfPi || as < kHalfPi);
    bool endSeen = chordCut ? ChordSeen(as, ae) : (ae > kHalfPi && ae < 3 * kHalfPi);
    if (Visible(startPen) && startSeen) gm_line(a.edges, startPen, &is, &r.start);
    if (Visible(endPen) && endSeen) gm_line(a.edges, endPen, &ie, &r.end);
    if (Visible(outerPen)) gm_arc_front_part(a.edges, &r.centre, &r.axis, radius, &r.start, &r.end, as, ae, &pa.h, outerPen);
    if (!Visible(innerPen)) return 0;
    // Chord-cut inner ends lie off the radii of the outer ends, so their angles are measured anew.
    // This must follow the outer arc, which needs the outer angles.
    if (chordCut) {
        as = pa.Of(r.centre, is);
        ae = pa.Of(r.centre, ie);
    }
    // The inner arc is hidden by the face itself unless a part of it lies on the eye's side.
    gm_point from = is, to = ie;
    bool drawn = true;
    // The inner edge shows its far part, angles below pi, where the near part does not cover it;
    // mirroring a near end gives the far point it covers. From 30 to 200 degrees the 20 degrees
    // past pi cover 160 to 180, so 30 to 160 is drawn. From 340 to 200 both ends are mirrored,
    // giving 20 to 160. From 200 to 340 nothing shows.
    if (ae > kPi) {
        drawn = as > ae || as < kTwoPi - ae - g_tol.angle;
        if (as > ae) from = MirrorAcross(is, r.centre, v);
        to = MirrorAcross(ie, r.centre, v);
    } else if (ae <= as) {
        // Here the end is on the far side and the run passes through 0 degrees. From 340 to 150
        // the start is mirrored to 20 and 20 to 150 is drawn; from 200 to 150 the near part covers
        // all of it, as 200 is below 210.
        drawn = as >= kTwoPi - ae + g_tol.angle;
        from = MirrorAcross(is, r.centre, v);
    }
    if (drawn) gm_arc(a.edges, innerPen, &r.centre, &r.axis, &from, &to);
    return 0;
}

// Quadrilaterals from inner to outer row and back. Each pen belongs to the edge leaving its point:
// start edge on the first cell, outer arc, end edge on the last cell, inner arc.
int32_t gm_ringsectorface_facemodel(const gm_model* m, int32_t* index, const GenArgs& a) {
    ArcRun r;
    if (ReadArcRun(m, index, 5, &r) != 0) return GM_ERR_INPUT;
    std::vector<gm_point> outer, inner;
    RingRows(r, a.step, &outer, &inner);
    int32_t last = static_cast<int32_t>(outer.size()) - 2, result = 0;
    for (int32_t i = 0; i <= last; ++i)
        result = gm_pface_4(a.out, &inner[i], i == 0 ? r.attr[0] : GM_PEN_AUX, &outer[i], r.attr[3], &outer[i + 1],
                            i == last ? r.attr[1] : GM_PEN_AUX, &inner[i + 1], r.attr[2]);
    return result;
}

int32_t gm_ringsectorface_meshmodel(const gm_model* m, int32_t* index, const GenArgs& a) {
    ArcRun r;
    if (ReadArcRun(m, index, 5, &r) != 0) return GM_ERR_INPUT;
    int16_t startPen = r.attr[0], endPen = r.attr[1], innerPen = r.attr[2], outerPen = r.attr[3];
    std::vector<gm_point> outer, inner;
    RingRows(r, a.step, &outer, &inner);
    int32_t columns = static_cast<int32_t>(inner.size());
    std::vector<gm_point> points = inner;
    // The inner row comes first, so flag bit 1 hides the inner arc and bit 4 the outer one.
    // Exchanging the rows would exchange these bits.
    points.insert(points.end(), outer.begin(), outer.end());
    int16_t flags = 18;
    if (!Visible(startPen)) flags += 8;
    if (!Visible(endPen)) flags += 0x20;
    if (!Visible(innerPen)) flags += 1;
    if (!Visible(outerPen)) flags += 4;
    return gm_mesh_grid(a.out, points, 2, columns, FirstVisible({startPen, endPen, innerPen, outerPen}), flags);
}

int32_t gm_ringsectorface_surfacemodel(const gm_model* m, int32_t* index, const GenArgs& a) {
    ArcRun r;
    if (ReadArcRun(m, index, 5, &r) != 0) return GM_ERR_INPUT;
    std::vector<gm_point> outer, inner;
    RingRows(r, a.step, &outer, &inner);
    int32_t n = static_cast<int32_t>(outer.size());
    // Room for the head, the one normal that serves the whole flat face, and two rows of n points.
    gm_model_prealloc(a.out, 2 * n + 2);
    gm_node head = MakeNode(GM_SURFACE_HEAD, 3, gm_point{2.0, static_cast<double>(n), 0.0});
    gm_model_append_node(a.out, &head);
    int32_t result = AppendPoint(a.out, GM_SURFACE_VECTOR, 0, &r.axis);
    for (const gm_point& p : inner) result = AppendPoint(a.out, GM_SURFACE_POINT, 0, &p);
    for (const gm_point& p : outer) result = AppendPoint(a.out, GM_SURFACE_POINT, 0, &p);
    return result;
}

}  // namespace sorvel

using namespace sorvel;

namespace {

// Centre and axis of an arc from start to end, by a middle point or about the given centre.
int32_t ArcFrame(const gm_point* centre, const gm_point* start, const gm_point* middle, const gm_point* end,
                 gm_point* c, gm_vector* axis) {
    // Start and end are required, with a middle point or a centre. The builders rely on this test
    // before they dereference start and end.
    if (!start || !end || (!middle && !centre)) return GM_ERR_INPUT;
    // When the centre is null the origin is passed in its place, the circle then being found from
    // the three points.
    const gm_point any{0, 0, 0};
    return gm_arc_center_normal(centre ? centre : &any, start, middle, end, c, axis);
}

// The four node types are consecutive from head on, and attr[k] goes on node k, which is the order
// ReadArcRun takes them back in.
int32_t AppendArcRun(gm_model* m, int16_t head, const gm_point& c, const gm_vector& axis, const gm_point& start,
                     const gm_point& end, const int16_t* attr) {
    gm_model_prealloc(m, 4);
    AppendPoint(m, head, attr[0], &c);
    AppendPoint(m, head + 1, attr[1], &axis);
    AppendPoint(m, head + 2, attr[2], &start);
    return AppendPoint(m, head + 3, attr[3], &end);
}

}  // namespace

SORVEL_API int32_t gm_sectorface(gm_model* m, const gm_point* centre, const gm_point* start, const gm_point* middle,
                                 const gm_point* end, int16_t startPen, int16_t endPen, int16_t arcPen) {
    gm_point c;
    gm_vector axis;
    if (ArcFrame(centre, start, middle, end, &c, &axis) != 0) return GM_ERR_INPUT;
    // Stored in node order, arc pen first, which differs from the order of the parameters.
    const int16_t attr[4] = {arcPen, startPen, endPen, 0};
    return AppendArcRun(m, GM_SECTOR_CENTRE, c, axis, *start, *end, attr);
}

SORVEL_API int32_t gm_segmentface(gm_model* m, const gm_point* centre, const gm_point* start,
                                  const gm_point* middle, const gm_point* end, int16_t chordPen, int16_t arcPen) {
    gm_point c;
    gm_vector axis;
    if (ArcFrame(centre, start, middle, end, &c, &axis) != 0) return GM_ERR_INPUT;
    const int16_t attr[4] = {arcPen, chordPen, 0, 0};
    return AppendArcRun(m, GM_SEGMENT_CENTRE, c, axis, *start, *end, attr);
}

SORVEL_API int32_t gm_ringsectorface(gm_model* m, const gm_point* centre, const gm_point* start,
                                     const gm_point* middle, const gm_point* end, double width, int16_t startPen,
                                     int16_t endPen, int16_t innerPen, int16_t outerPen, int16_t endMode) {
    gm_point c;
    gm_vector axis;
    if (ArcFrame(centre, start, middle, end, &c, &axis) != 0) return GM_ERR_INPUT;
    // A ring wider than its radius has no inner arc: it is the sector of the outer arc.
    if (gm_distance(&c, start) < width) return gm_sectorface(m, centre, start, middle, end, startPen, endPen, outerPen);
    gm_model_prealloc(m, 5);
    const int16_t attr[4] = {startPen, endPen, innerPen, outerPen};
    AppendArcRun(m, GM_RINGSECTOR_CENTRE, c, axis, *start, *end, attr);
    const gm_point sizes{width, 0, 0};
    // The ring width travels in the first coordinate of the fifth node and the end mode as its
    // attribute. A width equal to the radius also arrives here, giving an inner radius of zero.
    return AppendPoint(m, GM_RINGSECTOR_WIDTH, endMode, &sizes);
}
