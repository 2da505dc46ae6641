// The arc face: a curved wall, the part of a cylinder about the normal through an arc, from half
// the height below to half above the arc's plane (2041 centre with the upper arc's pen, 2042
// normal with the lower arc's pen, 2043 start with pen A, 2044 end with pen B, 2045 height with
// the silhouettes' pen). Seen along the normal only the nearer arc shows; otherwise the wall's
// edges are hidden against the wall itself, so what it covers is cut away.
#include <cmath>
#include <vector>

#include "models/shapes.h"

namespace sorvel {

namespace {

// Turns a stored run of five nodes into a picture, faces, a mesh or a surface, and builds such a
// run. Every generator reads the run into a Wall and, except when the picture is seen along the
// normal, samples the arc into two rows of points that match one for one. Faces, mesh columns and
// surface points all rest on that pairing. The picture generator may turn its Wall over to suit
// the viewer; the other generators keep the stored sense. The builder writes the nodes in the
// order in which the reader takes them.
struct Wall {
    gm_point centre, start, end;
    gm_vector normal;
    double height;
    int16_t upperPen, lowerPen, penA, penB, sidePen;
    gm_point Up(const gm_point& p) const { return Along(p, normal, height / 2); }
    gm_point Down(const gm_point& p) const { return Along(p, normal, -height / 2); }
};

// The order is centre, normal, start, end, height, and each node's attr holds a pen. On failure w
// is left unset, so callers return at once.
int32_t ReadWall(const gm_model* m, int32_t* index, Wall* w) {
    const gm_node* n = TakeRun(m, index, 5);
    if (!n) return GM_ERR_INPUT;
    w->centre = NodePoint(n[0]);
    w->normal = NodePoint(n[1]);
    w->start = NodePoint(n[2]);
    w->end = NodePoint(n[3]);
    w->height = n[4].data.d[0];
    w->upperPen = n[0].attr;
    w->lowerPen = n[1].attr;
    w->penA = n[2].attr;
    w->penB = n[3].attr;
    w->sidePen = n[4].attr;
    return 0;
}

// GM_PEN_AUX marks an edge that is not to be drawn.
bool Visible(int16_t pen) {
    return pen != GM_PEN_AUX;
}

// The upper and lower arcs' points at the step, one for one.
void Rows(const Wall& w, double step, std::vector<gm_point>* upper, std::vector<gm_point>* lower) {
    // Sampled once in the middle plane and then shifted both ways, so that upper[k] and lower[k]
    // always form an upright.
    std::vector<gm_point> arc = ArcPoints(w.centre, w.normal, w.start, w.end, step);
    upper->clear();
    lower->clear();
    for (const gm_point& p : arc) {
        upper->push_back(w.Up(p));
        lower->push_back(w.Down(p));
    }
}

// The angle of p about the normal from the start, in [0, 2 pi).
double AngleFromStart(const Wall& w, const gm_point& p) {
    gm_vector u, v, across;
    gm_unitvector_build(&w.centre, &w.start, &u);
    gm_unitvector_build(&w.centre, &p, &v);
    gm_vector_crossproduct(&u, &v, &across);
    // atan2 yields an angle from -pi to pi, its sign taken from the side of the normal on which
    // the cross product falls. With the normal along z, the start along x and p along -y it gives
    // -pi/2, returned as 3 pi/2.
    double a = std::atan2(gm_vector_dotproduct(&across, &w.normal), gm_vector_dotproduct(&u, &v));
    return a < 0 ? a + kTwoPi : a;
}

}  // namespace

int32_t gm_arcface_edgepic(const gm_model* m, int32_t* index, const GenArgs& a) {
    Wall w;
    if (ReadWall(m, index, &w) != 0) return GM_ERR_INPUT;
    const gm_vector& v = a.eye->view;
    double theta = gm_vector_angle(&v, &w.normal);
    // Looking along the normal the wall has no visible area, so just one arc is drawn and nothing
    // is added to a.shadow.
    if (theta < g_tol.angle || theta > kPi - g_tol.angle) {
        if (!a.edges) return 0;
        // The view vector points away from the viewer, so more than a right angle to the normal
        // means that the upper arc is nearer.
        bool upper = theta > kHalfPi;
        int16_t pen = upper ? w.upperPen : w.lowerPen;
        gm_point c = upper ? w.Up(w.centre) : w.Down(w.centre), s = upper ? w.Up(w.start) : w.Down(w.start),
                 e = upper ? w.Up(w.end) : w.Down(w.end);
        if (Visible(pen)) gm_arc(a.edges, pen, &c, &w.normal, &s, &e);
        return 0;
    }
    if (theta < kHalfPi) {  // turned so that the upper arc is the one nearer the viewer
        // All these changes belong together. With the normal reversed the arc runs the other way
        // about it, so start and end must swap or the rest of the circle would be drawn. With
        // normal +z and height 2, Up gave z = 1 and now gives z = -1, the old lower arc, hence the
        // swapped pens.
        w.normal = Neg(w.normal);
        std::swap(w.start, w.end);
        std::swap(w.upperPen, w.lowerPen);
        std::swap(w.penA, w.penB);
    }
    std::vector<gm_point> upper, lower;
    Rows(w, a.step, &upper, &lower);
    gm_model faces{nullptr, 0, 0};
    // One flat panel for each chord. Writing k + 1 on the left keeps an empty row from wrapping
    // the unsigned size.
    for (size_t k = 0; k + 1 < upper.size(); ++k) {
        gm_vector chord, normal;
        gm_unitvector_build(&upper[k], &upper[k + 1], &chord);
        gm_vector_crossproduct_normalized(&chord, &w.normal, &normal);
        // The wall is a thin sheet seen from either side, so each panel's normal is turned to face
        // the viewer.
        if (gm_vector_dotproduct(&normal, &v) > 0) normal = Neg(normal);
        gm_shadow_face_begin(&faces, &upper[k], &normal, 0);
        gm_shadow_face_corners(&faces, &upper[k], &upper[k + 1], &lower[k + 1], &lower[k]);
    }
    bool anyPen = Visible(w.upperPen) || Visible(w.lowerPen) || Visible(w.penA) || Visible(w.penB) ||
                  Visible(w.sidePen);
    if (a.edges && anyPen && !upper.empty()) {
        gm_model lines{nullptr, 0, 0};
        gm_point cu = w.Up(w.centre), cl = w.Down(w.centre);
        gm_point su = w.Up(w.start), eu = w.Up(w.end), sl = w.Down(w.start), el = w.Down(w.end);
        if (Visible(w.upperPen)) gm_arc(&lines, w.upperPen, &cu, &w.normal, &su, &eu);
        if (Visible(w.lowerPen)) gm_arc(&lines, w.lowerPen, &cl, &w.normal, &sl, &el);
        // The upright at the start takes penB and the one at the end penA, as in
        // gm_arcface_facemodel. The swap above changes points and pens together, so the pairing
        // holds.
        if (Visible(w.penB)) gm_line(&lines, w.penB, &sl, &su);
        if (Visible(w.penA)) gm_line(&lines, w.penA, &el, &eu);
        // The silhouettes where the view's tangents touch the cylinder within the arc.
        if (Visible(w.sidePen)) {
            gm_vector across;
            // Square to both the normal and the view, so the two points at radius distance along
            // it are where the view just grazes the cylinder.
            gm_vector_crossproduct_normalized(&w.normal, &v, &across);
            double radius = gm_distance(&w.centre, &w.start), sweep = AngleFromStart(w, w.end);
            for (double side : {1.0, -1.0}) {
                gm_point p = Along(w.centre, across, side * radius);
                double at = AngleFromStart(w, p);
                // Candidates outside the arc are dropped, and those close to an end, where the
                // upright already stands. With the start along x, a half-circle sweep and the view
                // along x they lie at 90 and 270 degrees, and only the first is drawn.
                if (at <= kTenthDegree * 10 || at >= sweep - kTenthDegree * 10) continue;
                gm_point top = w.Up(p), bottom = w.Down(p);
                gm_line(&lines, w.sidePen, &bottom, &top);
            }
        }
        HideByOwnFaces(&lines, &faces, a.eye, (a.options & GM_OPT_HIDDEN_EDGES) != 0, a.edges);
    }
    // The panels serve both the hiding and the shadow, so they are emptied only after both; the
    // shadow gets them even when no edges are wanted.
    if (a.shadow) gm_model_append_model(a.shadow, &faces);
    gm_model_reset(&faces);
    return 0;
}

int32_t gm_arcface_facemodel(const gm_model* m, int32_t* index, const GenArgs& a) {
    Wall w;
    if (ReadWall(m, index, &w) != 0) return GM_ERR_INPUT;
    std::vector<gm_point> upper, lower;
    Rows(w, a.step, &upper, &lower);
    // Index of the last panel: four points give panels 0 to 2. Fewer than two points make it
    // negative, so no face is written and 0 is returned.
    int32_t last = static_cast<int32_t>(upper.size()) - 2, result = 0;
    for (int32_t k = 0; k <= last; ++k)
        result = gm_pface_4(a.out, &upper[k], w.upperPen, &upper[k + 1], k == last ? w.penA : GM_PEN_INNER,
                            &lower[k + 1], w.lowerPen, &lower[k], k == 0 ? w.penB : GM_PEN_INNER);
    return result;
}

int32_t gm_arcface_meshmodel(const gm_model* m, int32_t* index, const GenArgs& a) {
    Wall w;
    if (ReadWall(m, index, &w) != 0) return GM_ERR_INPUT;
    std::vector<gm_point> upper, lower;
    Rows(w, a.step, &upper, &lower);
    int32_t columns = static_cast<int32_t>(upper.size());
    std::vector<gm_point> points = upper;
    // The grid is read row by row, so the whole upper row has to come before the lower one.
    points.insert(points.end(), lower.begin(), lower.end());
    // The mesh has one pen for everything, so the first visible one is taken; penA is the fallback
    // even when it is not visible.
    int16_t pen = Visible(w.upperPen) ? w.upperPen : Visible(w.lowerPen) ? w.lowerPen : Visible(w.penB) ? w.penB : w.penA;
    // Each boundary pen that is not visible adds its own bit. With only lowerPen and penA visible
    // the sum is 8 + 1 = 9.
    int16_t flags = Visible(w.penA) ? 0 : 32;
    if (!Visible(w.penB)) flags += 8;
    if (!Visible(w.lowerPen)) flags += 4;
    if (!Visible(w.upperPen)) flags += 1;
    return gm_mesh_grid(a.out, points, 2, columns, pen, flags);
}

int32_t gm_arcface_surfacemodel(const gm_model* m, int32_t* index, const GenArgs& a) {
    Wall w;
    if (ReadWall(m, index, &w) != 0) return GM_ERR_INPUT;
    std::vector<gm_point> upper, lower;
    Rows(w, a.step, &upper, &lower);
    int32_t n = static_cast<int32_t>(upper.size());
    // The head plus a vector and a point for each of the 2 n grid places: n = 5 gives 21 nodes.
    gm_model_prealloc(a.out, 1 + 4 * n);
    gm_node head = MakeNode(GM_SURFACE_HEAD, 1, gm_point{2.0, static_cast<double>(n), 0.0});
    int32_t result = gm_model_append_node(a.out, &head);
    gm_point cu = w.Up(w.centre), cl = w.Down(w.centre);
    for (int row = 0; row < 2; ++row) {
        for (const gm_point& p : row == 0 ? upper : lower) {
            gm_vector radial;
            // Measured from the centre of the point's own row, which keeps the normal square to
            // the axis; from the middle centre it would tilt up or down.
            gm_unitvector_build(row == 0 ? &cu : &cl, &p, &radial);
            AppendPoint(a.out, GM_SURFACE_VECTOR, 0, &radial);
            result = AppendPoint(a.out, GM_SURFACE_POINT, 0, &p);
        }
    }
    return result;
}

}  // namespace sorvel

using namespace sorvel;

SORVEL_API int32_t gm_arcface(gm_model* m, const gm_point* centre, const gm_point* start, const gm_point* middle,
                              const gm_point* end, double height, int16_t upperPen, int16_t lowerPen, int16_t penA,
                              int16_t penB, int16_t sidePen) {
    gm_point c;
    gm_vector normal;
    // Stands in for a missing centre so that the call has a valid pointer; middle is certain to be
    // given in that case.
    const gm_point any{0, 0, 0};
    if (!start || !end || (!middle && !centre)) return GM_ERR_INPUT;
    if (gm_arc_center_normal(centre ? centre : &any, start, middle, end, &c, &normal) != 0) return GM_ERR_INPUT;
    const gm_point sizes{height, 0, 0};
    // Reached only with a usable arc, so refused input adds no nodes. The five nodes must keep the
    // order that ReadWall expects.
    gm_model_prealloc(m, 5);
    AppendPoint(m, GM_ARCFACE_CENTRE, upperPen, &c);
    AppendPoint(m, GM_ARCFACE_NORMAL, lowerPen, &normal);
    AppendPoint(m, GM_ARCFACE_START, penA, start);
    AppendPoint(m, GM_ARCFACE_END, penB, end);
    return AppendPoint(m, GM_ARCFACE_HEIGHT, sidePen, &sizes);
}
