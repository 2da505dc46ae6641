// The rectangular-to-round reduction: the open lateral surface from a round end (2551 centre K
// with the pen, 2552 axis A with the display flags) to a rectangular end (2553 centre P, 2554
// normal N, 2555 second side S, 2556 diameter and the side lengths b and c). The edge generator
// finds the outline as seen: the visible part of the circle, the visible rectangle sides and the
// tangent lines from rectangle corners to the circle. The circle's projection is handled as an
// affine image of the unit circle, so inside tests and tangents are exact.
#include <cmath>
#include <vector>

#include "models/shapes.h"

namespace sorvel {

namespace {

// The bits are stored in the attribute of the axis node. The first two take the end's own edges
// out of the picture or give them the auxiliary pen in the models; they do not remove any surface.
enum : int16_t {
    kNoCircle = 0x0001,
    kNoRectangle = 0x0002,
    kHalfCircle = 0x0004,
    kSilhouetteSides = 0x0008,
    kLateralShadowOnly = 0x0100,
};
// This is 179 degrees in radians. Above it the rectangle counts as seen straight on.
constexpr double kPiLessDegree = 3.124139361069847;

// R holds the corners in order round the rectangle, and side i runs from R[i] to R[i + 1], with
// side 3 closing at R[0]. The per-side arrays in the edge generator use the same numbering.
struct Reduction {
    gm_point K, P;
    gm_vector A, N, S, W;
    double r, b, c;
    int16_t pen, flags;
    gm_point R[4];
};

int32_t ReadReduction(const gm_model* m, int32_t* index, Reduction* d) {
    // Only the type of the first node is checked; the other five are read by position, in the
    // order in which gm_rcreduction appends them.
    const gm_node* n = TakeRun(m, index, 6);
    if (!n || n[0].type != GM_RCREDUCTION_ROUND) return GM_ERR_INPUT;
    d->K = NodePoint(n[0]);
    d->pen = n[0].attr;
    d->A = NodePoint(n[1]);
    d->flags = n[1].attr;
    d->P = NodePoint(n[2]);
    d->N = NodePoint(n[3]);
    d->S = NodePoint(n[4]);
    d->r = n[5].data.d[0] / 2;
    d->b = n[5].data.d[1];
    d->c = n[5].data.d[2];
    gm_vector_crossproduct_normalized(&d->S, &d->N, &d->W);
    // Sides 0 and 2 have length b along W, sides 1 and 3 length c along S. With b = 4 and c = 6
    // the corners in (S, W) coordinates from P are (3, -2), (3, 2), (-3, 2) and (-3, -2). They run
    // counter-clockwise about -N, the same sense as the circle points about -A, which Lateral
    // relies on.
    d->R[0] = Along(Along(d->P, d->S, d->c / 2), d->W, -d->b / 2);
    d->R[1] = Along(d->R[0], d->W, d->b);
    d->R[2] = Along(d->R[1], d->S, -d->c);
    d->R[3] = Along(d->R[0], d->S, -d->c);
    return 0;
}

// The circle's n points about -A, from the direction (A x S) x A.
std::vector<gm_point> CircleRow(const Reduction& d, int32_t n) {
    // The double product is S with its part along A removed, so point 0 lies toward side 0 of the
    // rectangle. S must not be parallel to A, or there is no start direction.
    gm_vector as, reference;
    gm_vector_crossproduct(&d.A, &d.S, &as);
    gm_vector_crossproduct_normalized(&as, &d.A, &reference);
    return CirclePoints(d.K, d.r, Neg(d.A), &reference, n);
}

// The lateral surface as triangles: per side the triangle to the circle and n / 4 triangles
// along the circle, calling face(p1, pen12, p2, pen23, p3, pen31).
template <class Face>
void Lateral(const Reduction& d, const std::vector<gm_point>& q, int16_t rectPen, int16_t circlePen, Face face) {
    // j runs on across the four sides, so the fan at corner R[i + 1] starts where the triangle of
    // side i touches the circle. The point count must be a multiple of 4 for the surface to close;
    // 8 points give 4 + 8 = 12 triangles.
    int32_t n = static_cast<int32_t>(q.size()), quarter = n / 4, j = 0;
    for (int i = 0; i < 4; ++i) {
        const gm_point &a = d.R[i], &b = d.R[(i + 1) % 4];
        face(a, rectPen, b, GM_PEN_INNER, q[j % n], GM_PEN_INNER);
        for (int32_t k = 0; k < quarter; ++k, ++j) face(b, GM_PEN_INNER, q[(j + 1) % n], circlePen, q[j % n], GM_PEN_INNER);
    }
}

int16_t RectPen(const Reduction& d) {
    return (d.flags & kNoRectangle) ? GM_PEN_AUX : d.pen;
}
int16_t CirclePen(const Reduction& d) {
    return (d.flags & kNoCircle) ? GM_PEN_AUX : d.pen;
}

// ---- the projected circle: C + cos t a + sin t b in the eye plane ----------------------------------

struct Ellipse2 {
    // (ax, ay) and (bx, by) are the projected ends of two perpendicular radii, and det is their
    // cross product. Local divides by det, so a flat ellipse must be ruled out before Local,
    // Radius, Ray or Tangent is used.
    double cx, cy, ax, ay, bx, by, det;
    // The point's coordinates in the unit circle's frame.
    void Local(double x, double y, double* u, double* v) const {
        // Cramer's rule for p - C = u a + v b. With a = (2, 0), b = (0, 1) and det = 2, the offset
        // (2, 0) gives u = 1, v = 0, a point on the ellipse.
        double dx = x - cx, dy = y - cy;
        *u = (dx * by - dy * bx) / det;
        *v = (ax * dy - ay * dx) / det;
    }
    gm_point At(double t) const {
        return gm_point{cx + std::cos(t) * ax + std::sin(t) * bx, cy + std::cos(t) * ay + std::sin(t) * by, 0};
    }
    double Radius(const gm_point& p) const {  // 1 on the ellipse, below 1 inside
        double u, v;
        Local(p.x, p.y, &u, &v);
        return std::hypot(u, v);
    }
    // The point where the ray from the centre in direction (dx, dy) meets the ellipse.
    gm_point Ray(double dx, double dy) const {
        // The direction need not have unit length, since s scales it, but it must not be zero.
        // With a = (2, 0) and b = (0, 1), direction (4, 0) gives u = 2, s = 0.5 and the point (2,
        // 0).
        double u, v;
        Local(cx + dx, cy + dy, &u, &v);
        double s = 1 / std::hypot(u, v);
        return gm_point{cx + s * dx, cy + s * dy, 0};
    }
    // The tangent point seen from p nearest the start point, or false from inside.
    bool Tangent(const gm_point& p, const gm_point& start, gm_point* out) const {
        double u, v;
        Local(p.x, p.y, &u, &v);
        double dist = std::hypot(u, v);
        if (dist <= 1) return false;
        // An affine map keeps tangency, so the tangent is found on the unit circle and mapped back
        // by At. At distance 2 the tangent points lie acos(1 / 2) = 60 degrees to either side of
        // the point's direction. Which one is nearer to start is measured in the eye plane.
        double base = std::atan2(v, u), spread = std::acos(1 / dist);
        gm_point t1 = At(base + spread), t2 = At(base - spread);
        *out = gm_distance_xy(&t1, &start) <= gm_distance_xy(&t2, &start) ? t1 : t2;
        return true;
    }
};

gm_point Flat(const gm_point& p, const gm_cs& cs) {
    gm_point e;
    gm_point_trans_to_cs(&p, &cs, &e);
    e.z = 0;
    return e;
}

gm_vector Unit2(const gm_point& from, const gm_point& to) {
    gm_vector u{to.x - from.x, to.y - from.y, 0};
    gm_vector_normalize(&u);
    return u;
}

// The edge picture's rectangle (with the sides' visibility when the end faces away).
void DrawRectangle(const Reduction& d, const bool visible[4], double psi, double omega, double chi,
                   const GenArgs& a) {
    if (!a.edges || (d.flags & kNoRectangle)) return;
    const bool hiddenWanted = (a.options & GM_OPT_HIDDEN_EDGES) != 0;
    // Up to a right angle between view and N the rectangle faces away, so the surface may cover
    // its sides and each is decided on its own. Beyond that the end faces the eye and visible is
    // not used.
    if (psi <= kHalfPi) {
        for (int i = 0; i < 4; ++i) {
            if (visible[i]) gm_line(a.edges, d.pen, &d.R[i], &d.R[(i + 1) % 4]);
            else if (hiddenWanted) gm_line(a.edges, GM_PEN_HIDDEN, &d.R[i], &d.R[(i + 1) % 4]);
        }
        return;
    }
    if (!(d.flags & kSilhouetteSides) || psi > kPiLessDegree) {
        gm_rect(a.edges, d.pen, &d.R[0], &d.R[1], &d.R[2], &d.R[3]);
        return;
    }
    // With the silhouette flag only sides on the near side of P go out, at most one of each
    // parallel pair. A view running along +W, omega below a right angle, meets the side at -W
    // first, which is R0 to R3.
    if (omega < kHalfPi) gm_line(a.edges, d.pen, &d.R[0], &d.R[3]);
    if (omega > kHalfPi) gm_line(a.edges, d.pen, &d.R[1], &d.R[2]);
    if (chi < kHalfPi) gm_line(a.edges, d.pen, &d.R[3], &d.R[2]);
    if (chi > kHalfPi) gm_line(a.edges, d.pen, &d.R[1], &d.R[0]);
}

// The circle when it faces the eye: whole, or with flag 4 the half from K + r q to K - r q.
void DrawFacingCircle(const Reduction& d, const GenArgs& a) {
    if (!a.edges || (d.flags & kNoCircle)) return;
    const gm_vector& v = a.eye->view;
    // Near the axis the product of A and the view shrinks to nothing and gives no direction for
    // cutting the circle in half, so the whole circle is drawn.
    if (!(d.flags & kHalfCircle) || gm_vector_angle(&v, &d.A) < kHalfDegree) {
        gm_circle(a.edges, d.pen, &d.K, &d.A, d.r);
        return;
    }
    gm_vector q;
    gm_vector_crossproduct_normalized(&d.A, &v, &q);
    gm_point from = Along(d.K, q, d.r), to = Along(d.K, q, -d.r);
    gm_arc(a.edges, d.pen, &d.K, &d.A, &from, &to);
}

void LateralShadow(const Reduction& d, const GenArgs& a) {
    std::vector<gm_point> q = CircleRow(d, a.segments);
    // The pens are passed as 0 because the callback ignores them; the null fourth corner makes
    // each face a triangle.
    Lateral(d, q, 0, 0, [&](const gm_point& p1, int16_t, const gm_point& p2, int16_t, const gm_point& p3, int16_t) {
        gm_shadow_quad(a.shadow, &p1, &p2, &p3, nullptr, &a.eye->view);
    });
}

// An end seen edge-on: two lines from the circle's silhouette points to the rectangle's.
void EdgeOnView(const Reduction& d, double chi, double omega, const GenArgs& a) {
    const gm_vector& v = a.eye->view;
    const double tol = g_tol.angle;
    // first, middle and last are the corners of the rectangle's near sides in order; middle stays
    // -1 when the view is square to S or W and just one side shows. With chi = 120 and omega = 60
    // degrees, k = 1 and l = 0, so the chain is R1, R0, R3.
    int first, middle = -1, last;
    if (std::fabs(chi - kHalfPi) >= tol) {
        bool u = std::fabs(omega - kHalfPi) >= tol;
        int k = omega <= kHalfPi ? 1 : 0, l = 1 - k;
        if (chi > kHalfPi) {
            first = u ? k : 0;
            middle = u ? l : -1;
            last = u ? k + 2 : 1;
        } else {
            first = u ? l : 2;
            middle = u ? k + 2 : -1;
            last = u ? l + 2 : 3;
        }
    } else {
        first = omega >= kHalfPi ? 1 : 0;
        last = omega >= kHalfPi ? 2 : 3;
    }
    gm_vector D, toFirst;
    gm_vector_crossproduct_normalized(&v, &d.A, &D);
    gm_vector arcAxis = d.A;
    gm_unitvector_build(&d.P, &d.R[first], &toFirst);
    // e1 must lie on the same side as the first corner, or the two outline lines would cross.
    // Turning D swaps e1 and e2, so the arc axis turns with it and the arc still covers the same
    // half of the circle.
    if (gm_vector_angle(&D, &toFirst) > kHalfPi) {
        D = Neg(D);
        arcAxis = Neg(d.A);
    }
    gm_point e1 = Along(d.K, D, d.r), e2 = Along(d.K, D, -d.r);
    if (a.edges) {
        gm_line(a.edges, d.pen, &e1, &d.R[first]);
        gm_line(a.edges, d.pen, &e2, &d.R[last]);
        if (!(d.flags & kNoCircle)) gm_arc(a.edges, d.pen, &d.K, &arcAxis, &e2, &e1);
        if (!(d.flags & kNoRectangle)) {
            gm_poly_startpoint(a.edges, &d.R[first], d.pen);
            if (middle >= 0) gm_poly_midpoint(a.edges, &d.R[middle], d.pen);
            gm_poly_endpoint(a.edges, &d.R[last]);
        }
    }
    if (a.shadow && (d.flags & kLateralShadowOnly)) LateralShadow(d, a);
    if (a.shadow && !(d.flags & kLateralShadowOnly)) {
        gm_vector back = Neg(v);
        gm_shadow_face_begin(a.shadow, &d.K, &back, 0);
        // The whole outline hides as one flat quadrilateral between the two silhouette lines,
        // unless the flag asks for the lateral triangles.
        gm_shadow_face_corners(a.shadow, &d.R[first], &e1, &e2, &d.R[last]);
    }
}

}  // namespace

int32_t gm_rcreduction_edgepic(const gm_model* m, int32_t* index, const GenArgs& a) {
    Reduction d;
    if (ReadReduction(m, index, &d) != 0) return GM_ERR_INPUT;
    const gm_vector& v = a.eye->view;
    const double tol = g_tol.angle;
    double phi = gm_vector_angle(&v, &d.A), psi = gm_vector_angle(&v, &d.N);
    double chi = gm_vector_angle(&v, &d.S), omega = gm_vector_angle(&v, &d.W);
    // One end edge-on is enough to take this way out. The code below may therefore count on the
    // circle's plane not containing the view direction.
    if (std::fabs(phi - kHalfPi) < tol || std::fabs(psi - kHalfPi) < tol) {
        EdgeOnView(d, chi, omega, a);
        return 0;
    }
    const bool lateralOnly = (d.flags & kLateralShadowOnly) != 0;
    // With this flag the whole shadow is written here, so every later exit tests lateralOnly
    // before adding its own.
    if (a.shadow && lateralOnly) LateralShadow(d, a);
    // Project into the eye's plane; seen along the axis the circle's axes come from A x S.
    gm_vector V = v;
    if (phi < kHalfDegree || phi > kPi - kHalfDegree) gm_vector_crossproduct_normalized(&d.A, &d.S, &V);
    gm_vector I, J;
    gm_vector_crossproduct_normalized(&V, &d.A, &I);
    gm_vector_crossproduct_normalized(&d.A, &I, &J);
    const gm_cs& cs = a.eye->cs;
    gm_point K2 = Flat(d.K, cs), P2 = Flat(d.P, cs), I2 = Flat(Along(d.K, I, d.r), cs), J2 = Flat(Along(d.K, J, d.r), cs);
    gm_point R2[4];
    for (int i = 0; i < 4; ++i) R2[i] = Flat(d.R[i], cs);
    Ellipse2 e{K2.x, K2.y, I2.x - K2.x, I2.y - K2.y, J2.x - K2.x, J2.y - K2.y, 0};
    e.det = e.ax * e.by - e.ay * e.bx;
    bool visible[4] = {true, true, true, true};
    auto fallback = [&]() {  // all corners covered, or no outline found
        // The circle alone stands for the hiding area here. If all four corners are covered, the
        // loop below has already marked all four sides as not visible.
        DrawRectangle(d, visible, psi, omega, chi, a);
        if (!(d.flags & kNoCircle)) {
            if (phi >= kHalfPi && a.edges) gm_circle(a.edges, d.pen, &d.K, &d.A, d.r);
            else DrawFacingCircle(d, a);
        }
        if (a.shadow && !lateralOnly)
            gm_shadow_circle(a.shadow, &d.K, &d.A, d.r, &v, a.segments, phi > kHalfPi ? 1 : 0);
        return 0;
    };
    auto insideRectangle = [&]() {  // the round end lies within the rectangle's outline
        if (!(d.flags & kNoCircle)) {
            // With phi at or above a right angle the round end lies behind the rectangle and shows
            // only as hidden edges; below it, the round end is in front and is drawn in full view.
            // In both cases the rectangle alone gives the hiding outline.
            if (phi >= kHalfPi) {
                if (a.edges && (a.options & GM_OPT_HIDDEN_EDGES)) gm_circle(a.edges, GM_PEN_HIDDEN, &d.K, &d.A, d.r);
            } else {
                DrawFacingCircle(d, a);
            }
        }
        DrawRectangle(d, visible, psi, omega, chi, a);
        if (a.shadow && !lateralOnly) gm_shadow_polygon(a.shadow, d.R, 4, &d.N, &v, psi < kHalfPi ? 1 : 0);
        return 0;
    };
    if (std::fabs(e.det) < 1e-12) return fallback();
    bool covered[4];
    int coveredCount = 0;
    for (int i = 0; i < 4; ++i) {
        // The margin is 0.01 in length, scaled to the unit circle: with r = 50 the limit is
        // 1.0002. A corner practically on the rim thus counts as covered and no tangent is sought
        // from it. The lower bound on r avoids a division by zero.
        covered[i] = e.Radius(R2[i]) <= 1 + 0.01 / std::max(d.r, 1e-9);
        if (covered[i]) {
            // Corner i ends side i and side i - 1, and (i + 3) % 4 is that previous side: corner 0
            // takes out sides 0 and 3.
            visible[i] = visible[(i + 3) % 4] = false;
            ++coveredCount;
        }
    }
    if (coveredCount == 4) return fallback();
    struct Silhouette {
        int corner;
        gm_point tangent;  // in the eye plane
    };
    std::vector<Silhouette> lines;
    auto tangentFrom = [&](int corner, double dx, double dy, gm_point* t) {
        return e.Tangent(R2[corner], e.Ray(dx, dy), t);
    };
    bool sidesCut = false;
    if (coveredCount == 0) {
        // Sides that cross the chords through the centre parallel to the rectangle's sides.
        for (int chord = 0; chord < 2; ++chord) {
            gm_vector dir = Unit2(R2[chord], R2[chord + 1]);
            gm_point c1 = e.Ray(dir.x, dir.y), c2 = e.Ray(-dir.x, -dir.y), x;
            for (int i = 0; i < 4; ++i) {
                const gm_point &s1 = R2[i], &s2 = R2[(i + 1) % 4];
                if (gm_lineseg_intersection_xy(&s1, &s2, &c1, &c2, &x) != 0) continue;
                // Both chord ends must be clear of the side. A side that merely touches the circle
                // at a chord end does not count as cut.
                if (gm_distance_p_lineseg_xy(&c1, &s1, &s2) > g_tol.distance &&
                    gm_distance_p_lineseg_xy(&c2, &s1, &s2) > g_tol.distance) {
                    visible[i] = false;
                    sidesCut = true;
                }
            }
        }
        if (!sidesCut) {
            gm_point quad[4] = {R2[0], R2[1], R2[2], R2[3]};
            // No corner is covered and no side is cut, so the centre tells whether the circle lies
            // within the rectangle or beside it. Beside it, one tangent line is sought on either
            // side of the direction from K to P.
            if (gm_poly_point_inside_xy(&K2, quad, 4) != 0) return insideRectangle();
            gm_vector Z = Unit2(K2, P2), X;
            const gm_vector up{0, 0, 1};
            gm_vector_crossproduct_normalized(&up, &Z, &X);
            for (double side : {1.0, -1.0}) {
                gm_vector Xs{side * X.x, side * X.y, 0};
                gm_point ox = e.Ray(Xs.x, Xs.y);
                int best = -1;
                double bestAngle = -99999999999.9;
                for (int i = 0; i < 4; ++i) {
                    gm_vector fromP = Unit2(P2, R2[i]);
                    if (gm_vector_angle(&fromP, &Xs) > kHalfPi) continue;
                    gm_vector fromO = Unit2(ox, R2[i]);
                    double angle = gm_vector_angle(&fromO, &Z);
                    // The angle is signed: positive when the corner lies further out than ox,
                    // negative when it lies further in. The largest value therefore picks the
                    // outermost corner on this side, for example 10 degrees outward over 5 degrees
                    // inward.
                    if (gm_vector_angle(&fromO, &Xs) > kHalfPi) angle = -angle;
                    if (angle > bestAngle) bestAngle = angle, best = i;
                }
                gm_point t;
                if (best >= 0 && e.Tangent(R2[best], ox, &t)) lines.push_back({best, t});
            }
            if (lines.size() == 2) {
                // The outline goes through P and not round the far corners, so it holds the part
                // of the rectangle that faces the circle. Sides with their midpoint strictly
                // inside it are covered by the lateral surface.
                gm_point outline[5] = {lines[0].tangent, R2[lines[0].corner], P2, R2[lines[1].corner],
                                       lines[1].tangent};
                for (int i = 0; i < 4; ++i) {
                    gm_point mid;
                    gm_point_copy_mid(&mid, &R2[i], &R2[(i + 1) % 4]);
                    if (gm_poly_point_inside_xy(&mid, outline, 5) == 2) visible[i] = false;
                }
            }
        }
    }
    if (coveredCount > 0 || sidesCut) {
        // Tangents from the uncovered corners of the hidden sides.
        auto found = [&](int corner) {
            for (const Silhouette& s : lines)
                if (s.corner == corner) return true;
            return false;
        };
        // lines is empty on arrival here, because the branch that fills it needs neither a covered
        // corner nor a cut side. A corner shared by two hidden sides is taken once, so at most
        // four lines result.
        for (int i = 0; i < 4 && lines.size() < 8; ++i) {
            if (visible[i]) continue;
            gm_point mid;
            gm_point_copy_mid(&mid, &R2[i], &R2[(i + 1) % 4]);
            for (int end = 0; end < 2; ++end) {
                int corner = (i + end) % 4;
                if (covered[corner] || found(corner)) continue;
                gm_vector toK = Unit2(R2[corner], K2), side = Unit2(P2, mid);
                // When the side's direction nearly matches the direction to K, it cannot tell left
                // from right of that line, so the direction from P to K decides instead.
                if (gm_vector_angle(&side, &toK) < kTenthDegree * 10) side = Unit2(P2, K2);
                gm_vector across{-toK.y, toK.x, 0};
                // across is square to the line from the corner to K and is turned toward the
                // hidden side; the tangent point nearest to it is used. With toK = (1, 0) and side
                // = (0.6, -0.8) the product is -0.8, so across changes from (0, 1) to (0, -1).
                if (gm_vector_dotproduct(&across, &side) < 0) across = Neg(across);
                gm_point t;
                if (tangentFrom(corner, across.x, across.y, &t)) lines.push_back({corner, t});
            }
        }
        if (lines.empty()) return insideRectangle();
    }
    if (lines.empty()) return fallback();
    // The silhouette lines, carried back onto the round end's plane along the view.
    std::vector<gm_point> onCircle;
    // onCircle[i] must stay the partner of lines[i], as the arcs and the silhouette lines below
    // use both by the same index.
    for (const Silhouette& s : lines) {
        gm_point w, t;
        gm_point_trans_from_cs(&s.tangent, &cs, &w);
        if (gm_line_plane_intersection(&w, &v, &d.K, &d.A, &t) != 0) t = w;
        onCircle.push_back(t);
    }
    DrawRectangle(d, visible, psi, omega, chi, a);
    if (a.edges && !(d.flags & kNoCircle)) {
        if (phi >= kHalfPi) {
            gm_vector back = Neg(d.A);
            double s = gm_vector_angle(&v, &back) >= kHalfPi ? 1 : -1;
            size_t count = lines.size();
            // The arcs run from each tangent point to the next and wrap round, so two lines give
            // two arcs that together make the circle. A single line gives none.
            for (size_t i = 0; i < count && count > 1; ++i) {
                size_t j = (i + 1) % count;
                if (gm_distance_xy(&lines[i].tangent, &lines[j].tangent) < 0.5) continue;
                gm_vector radial = Unit2(K2, lines[i].tangent), across{-s * radial.y, s * radial.x, 0};
                gm_vector toCorner = Unit2(lines[i].tangent, R2[lines[i].corner]);
                // An arc that sets out away from the corner is on the outer side and visible. One
                // that sets out toward the corner runs behind the surface and goes out only as a
                // hidden edge.
                if (gm_vector_angle(&toCorner, &across) > kHalfPi)
                    gm_arc(a.edges, d.pen, &d.K, &back, &onCircle[i], &onCircle[j]);
                else if (a.options & GM_OPT_HIDDEN_EDGES)
                    gm_arc(a.edges, GM_PEN_HIDDEN, &d.K, &back, &onCircle[i], &onCircle[j]);
            }
        } else {
            DrawFacingCircle(d, a);
        }
    }
    if (a.edges)
        for (size_t i = 0; i < lines.size(); ++i) gm_line(a.edges, d.pen, &d.R[lines[i].corner], &onCircle[i]);
    if (a.shadow && !lateralOnly) {
        // The lateral triangles leave the ends open, so the end that faces the eye is added to
        // complete the hiding area.
        LateralShadow(d, a);
        if (phi >= kHalfPi) gm_shadow_polygon(a.shadow, d.R, 4, &d.N, &v, 0);
        else gm_shadow_circle(a.shadow, &d.K, &d.A, d.r, &v, a.segments, 0);
    }
    return 0;
}

int32_t gm_rcreduction_facemodel(const gm_model* m, int32_t* index, const GenArgs& a) {
    Reduction d;
    if (ReadReduction(m, index, &d) != 0) return GM_ERR_INPUT;
    std::vector<gm_point> q = CircleRow(d, a.segments);
    int32_t result = 0;
    Lateral(d, q, RectPen(d), CirclePen(d),
            [&](const gm_point& p1, int16_t a1, const gm_point& p2, int16_t a2, const gm_point& p3, int16_t a3) {
                // The value returned to the caller is that of the last triangle appended.
                result = gm_pface_3(a.out, &p1, a1, &p2, a2, &p3, a3);
            });
    return result;
}

namespace {

// The mesh rows: the rectangle's corners, each repeated over a quarter of the circle, and the
// circle with its quarter points written twice.
void MeshRows(const Reduction& d, const std::vector<gm_point>& q, std::vector<gm_point>* rect,
              std::vector<gm_point>* circle) {
    // Both rows need the same length, as a column pairs a corner with a circle point. For n = 8
    // each has 13 points: R0, three times R1, R2, R3 and R0, against q0, q0, q1, q2, q2, q3 and so
    // on to q0. Where a circle point repeats, the corner changes, which makes the flat side
    // triangle.
    int32_t n = static_cast<int32_t>(q.size()), quarter = n / 4;
    rect->push_back(d.R[0]);
    for (int i = 1; i <= 4; ++i) rect->insert(rect->end(), static_cast<size_t>(quarter + 1), d.R[i % 4]);
    for (int32_t j = 0; j < n; ++j) {
        circle->push_back(q[j]);
        if (quarter > 0 && j % quarter == 0 && j / quarter < 4) circle->push_back(q[j]);
    }
    circle->push_back(q[0]);
}

}  // namespace

int32_t gm_rcreduction_meshmodel(const gm_model* m, int32_t* index, const GenArgs& a) {
    Reduction d;
    if (ReadReduction(m, index, &d) != 0) return GM_ERR_INPUT;
    std::vector<gm_point> q = CircleRow(d, a.segments), rect, circle;
    MeshRows(d, q, &rect, &circle);
    // 1 is added when the rectangle's edges are off and 4 when the circle's are, so both give 37.
    // The rectangle is the first of the two rows.
    int16_t flags = (d.flags & kNoRectangle) ? 33 : 32;
    if (d.flags & kNoCircle) flags += 4;
    std::vector<gm_point> points = rect;
    points.insert(points.end(), circle.begin(), circle.end());
    return gm_mesh_grid(a.out, points, 2, static_cast<int32_t>(rect.size()), d.pen, flags);
}

int32_t gm_rcreduction_surfacemodel(const gm_model* m, int32_t* index, const GenArgs& a) {
    Reduction d;
    if (ReadReduction(m, index, &d) != 0) return GM_ERR_INPUT;
    int32_t n = a.segments, quarter = n / 4;
    std::vector<gm_point> q = CircleRow(d, n), rect, circle;
    MeshRows(d, q, &rect, &circle);
    // The closing column is dropped, which leaves n + 4 columns as stated in the head node. With a
    // vector and a point for each of 2 (n + 4) places plus the head, that makes 4 n + 17 nodes, or
    // 49 for n = 8.
    circle.pop_back();
    rect.pop_back();
    gm_model_prealloc(a.out, 4 * n + 17);
    gm_node head = MakeNode(GM_SURFACE_HEAD, 2, gm_point{2.0, static_cast<double>(n + 4), 0.0});
    int32_t result = gm_model_append_node(a.out, &head);
    for (const gm_point& p : circle) {
        gm_vector normal;
        // On the circle the normal is simply the radial direction from K, without the slope of the
        // surface. It must come before its point.
        gm_unitvector_build(&d.K, &p, &normal);
        AppendPoint(a.out, GM_SURFACE_VECTOR, 0, &normal);
        result = AppendPoint(a.out, GM_SURFACE_POINT, 0, &p);
    }
    // Each corner's run carries the normal of the side triangle before it, then of the next one
    // from half-way through.
    for (size_t k = 0; k < rect.size(); ++k) {
        // With n = 8 a run has 3 entries: k = 1 and 2 give side 0, and k = 3 has within = 2, so it
        // already takes side 1. In the last run s can reach 4, which the modulo operations bring
        // back to side 0.
        int side = k == 0 ? 0 : static_cast<int>((k - 1) / static_cast<size_t>(quarter + 1));
        size_t within = k == 0 ? 0 : (k - 1) % static_cast<size_t>(quarter + 1);
        int s = within * 2 >= static_cast<size_t>(quarter + 1) ? side + 1 : side;
        const gm_point &p1 = d.R[s % 4], &p2 = d.R[(s + 1) % 4], &p3 = q[(s * quarter) % n];
        gm_vector u, w, normal;
        gm_unitvector_build(&p1, &p2, &u);
        gm_unitvector_build(&p2, &p3, &w);
        gm_vector_crossproduct_normalized(&u, &w, &normal);
        AppendPoint(a.out, GM_SURFACE_VECTOR, 0, &normal);
        result = AppendPoint(a.out, GM_SURFACE_POINT, 0, &rect[k]);
    }
    return result;
}

}  // namespace sorvel

using namespace sorvel;

SORVEL_API int32_t gm_rcreduction(gm_model* m, const gm_point* round, const gm_vector* axis, double diameter,
                                  const gm_point* rect, const gm_vector* normal, const gm_vector* side, double b,
                                  double c, int16_t pen, int16_t flags) {
    // The sizes are checked before the model is touched, so a rejected call appends nothing.
    if (diameter < g_tol.distance || b < g_tol.distance || c < g_tol.distance) return GM_ERR_INPUT;
    gm_model_prealloc(m, 6);
    gm_vector A, N, S;
    gm_vector_normalcopy(&A, axis);
    gm_vector_normalcopy(&N, normal);
    gm_vector_normalcopy(&S, side);
    // The axis points from the round end toward the rectangle, and the normal the same way.
    gm_point f0;
    // f0 is the foot of the rectangle's centre on the axis line, so a sideways offset does not
    // matter. With round at the origin, axis (0, 0, -1) and rect at (5, 0, 10), f0 is (0, 0, 10)
    // and the axis turns to (0, 0, 1).
    gm_line_p_nearest_to_p(round, &A, rect, &f0);
    gm_vector toF0;
    bool apart = gm_unitvector_build(round, &f0, &toF0) >= g_tol.distance;
    if (apart && gm_vector_dotproduct(&toF0, &A) < 0) A = Neg(A);
    // If the centre has no offset along the axis, the given axis stays and N is turned to match
    // it. The tests on phi and psi in the edge generator depend on both directions pointing from
    // the round end to the rectangle.
    const gm_vector& reference = apart ? toF0 : A;
    if (gm_vector_dotproduct(&N, &reference) < 0) N = Neg(N);
    const gm_point sizes{diameter, b, c};
    AppendPoint(m, GM_RCREDUCTION_ROUND, pen, round);
    AppendPoint(m, GM_RCREDUCTION_AXIS, flags, &A);
    AppendPoint(m, GM_RCREDUCTION_RECT, 0, rect);
    AppendPoint(m, GM_RCREDUCTION_NORMAL, 0, &N);
    AppendPoint(m, GM_RCREDUCTION_SIDE, 0, &S);
    return AppendPoint(m, GM_RCREDUCTION_SIZES, 0, &sizes);
}
