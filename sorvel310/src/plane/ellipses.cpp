// Ellipses given by a centre and two semi-axes (gm_ellipsedef): points at a polar angle, by the
// direction of their outward normal, the point test, tangent points from outside, the two outer
// common tangents of two ellipses in one plane, and the radius of curvature. The reductions use
// them to find a cone's outline between two end circles; the bends use the curvature.
#include <cmath>
#include <vector>

#include "core/sorvel_internal.h"

using namespace sorvel;

namespace {

// The coordinates of p in the ellipse's plane (along u and w).
void Local(const gm_ellipsedef* e, const gm_point* p, double* x, double* y) {
    gm_vector d{p->x - e->centre.x, p->y - e->centre.y, p->z - e->centre.z};
    *x = gm_vector_dotproduct(&d, &e->u);
    *y = gm_vector_dotproduct(&d, &e->w);
}

gm_point At(const gm_ellipsedef* e, double x, double y) {
    return gm_point{e->centre.x + x * e->u.x + y * e->w.x, e->centre.y + x * e->u.y + y * e->w.y,
                    e->centre.z + x * e->u.z + y * e->w.z};
}

}  // namespace

SORVEL_API void gm_ellipsedef_set(gm_ellipsedef* out, const gm_point* centre, const gm_point* end1,
                                  const gm_point* end2) {
    out->centre = *centre;
    out->a = gm_unitvector_build(centre, end1, &out->u);
    out->b = gm_unitvector_build(centre, end2, &out->w);
}

SORVEL_API void gm_ellipsedef_point_at_angle(const gm_ellipsedef* e, double angle, gm_point* out) {
    double c = std::cos(angle), s = std::sin(angle);
    double t = std::fabs(c) < 1e-7 || e->b <= 0 ? angle : std::atan2(s * e->a, c * e->b);
    *out = At(e, e->a * std::cos(t), e->b * std::sin(t));
}

SORVEL_API int32_t gm_ellipsedef_point_test(const gm_ellipsedef* e, const gm_point* p) {
    double x, y;
    Local(e, p, &x, &y);
    gm_point on;
    gm_ellipsedef_point_at_angle(e, std::atan2(y, x), &on);
    double s = std::hypot(x, y), r = gm_distance(&e->centre, &on);
    if (s - r > 0.01) return 0;
    return s - r >= 0 ? 1 : 2;
}

SORVEL_API int32_t gm_ellipsedef_point_by_normal(const gm_ellipsedef* e, double angle, gm_point* out) {
    while (angle > kPi) angle -= kTwoPi;
    while (angle < -kPi) angle += kTwoPi;
    const double a = e->a, b = e->b;
    if (std::fabs(angle) < kTenthDegree) return *out = At(e, a, 0), 0;
    if (std::fabs(std::fabs(angle) - kPi) < kTenthDegree) return *out = At(e, -a, 0), 0;
    if (std::fabs(angle - kHalfPi) < kTenthDegree) return *out = At(e, 0, b), 0;
    if (std::fabs(angle + kHalfPi) < kTenthDegree) return *out = At(e, 0, -b), 0;
    double tn = std::tan(angle), root = a * a + b * b * tn * tn;
    if (!(root > 0) || a <= 0) return GM_ERR_INPUT;
    double x = a * a / std::sqrt(root);
    if (!(x * x > 0) || x > a) return GM_ERR_INPUT;
    double y = b * std::sqrt(std::max(0.0, 1 - x * x / (a * a)));
    if (std::cos(angle) < 0) x = -x;
    if (std::sin(angle) < 0) y = -y;
    *out = At(e, x, y);
    return 0;
}

SORVEL_API int32_t gm_ellipsedef_point_by_normal_dir(const gm_ellipsedef* e, const gm_vector* direction,
                                                     gm_point* out) {
    return gm_ellipsedef_point_by_normal(e, gm_vector_angle_ccw(direction, &e->u, &e->w), out);
}

SORVEL_API int32_t gm_ellipsedef_tangent_point(const gm_ellipsedef* e, const gm_point* outside, gm_point* point) {
    // In the unit circle's frame the tangent points are exact; the one nearer the given point wins.
    if (e->a <= 0 || e->b <= 0) return 0;
    double x, y;
    Local(e, outside, &x, &y);
    double u = x / e->a, v = y / e->b, d = std::hypot(u, v);
    if (d <= 1) return 0;
    double base = std::atan2(v, u), spread = std::acos(1 / d);
    gm_point t1 = At(e, e->a * std::cos(base + spread), e->b * std::sin(base + spread));
    gm_point t2 = At(e, e->a * std::cos(base - spread), e->b * std::sin(base - spread));
    *point = gm_distance(&t1, point) <= gm_distance(&t2, point) ? t1 : t2;
    return 0;
}

// The outer common tangents are the lines of equal support: for a normal direction n of the
// plane the two ellipses reach equally far, c_A . n + h_A(n) = c_B . n + h_B(n). Its roots over
// the turn of n are found by sampling and bisection; each gives the touching points by normal.
SORVEL_API int32_t gm_ellipsedef_common_tangents(const gm_ellipsedef* A, const gm_ellipsedef* B, gm_point* a1,
                                                 gm_point* b1, gm_point* a2, gm_point* b2) {
    // Normals are taken in A's frame; B's semi-axes are expressed there through B's own axes.
    auto reach = [&](const gm_ellipsedef* e, double t) {
        gm_vector n{std::cos(t) * A->u.x + std::sin(t) * A->w.x, std::cos(t) * A->u.y + std::sin(t) * A->w.y,
                    std::cos(t) * A->u.z + std::sin(t) * A->w.z};
        double along = gm_vector_dotproduct(&e->centre, &n);
        return along + std::hypot(e->a * gm_vector_dotproduct(&n, &e->u), e->b * gm_vector_dotproduct(&n, &e->w));
    };
    auto f = [&](double t) { return reach(A, t) - reach(B, t); };
    const int kSamples = 720;
    std::vector<double> roots;
    double prev = f(-kPi);
    for (int k = 1; k <= kSamples && roots.size() < 3; ++k) {
        double t0 = -kPi + kTwoPi * (k - 1) / kSamples, t1 = -kPi + kTwoPi * k / kSamples, now = f(t1);
        if ((prev < 0) != (now < 0)) {
            double lo = t0, hi = t1, flo = prev;
            for (int i = 0; i < 60; ++i) {
                double mid = (lo + hi) / 2, fm = f(mid);
                if ((fm < 0) == (flo < 0)) lo = mid, flo = fm;
                else hi = mid;
            }
            roots.push_back((lo + hi) / 2);
        }
        prev = now;
    }
    if (roots.size() != 2) return GM_ERR_INPUT;  // one ellipse within the other, or touching
    gm_point touch[4];
    for (int k = 0; k < 2; ++k) {
        double t = roots[k];
        gm_vector n{std::cos(t) * A->u.x + std::sin(t) * A->w.x, std::cos(t) * A->u.y + std::sin(t) * A->w.y,
                    std::cos(t) * A->u.z + std::sin(t) * A->w.z};
        if (gm_ellipsedef_point_by_normal_dir(A, &n, &touch[2 * k]) != 0) return GM_ERR_INPUT;
        if (gm_ellipsedef_point_by_normal_dir(B, &n, &touch[2 * k + 1]) != 0) return GM_ERR_INPUT;
    }
    *a1 = touch[0];
    *b1 = touch[1];
    *a2 = touch[2];
    *b2 = touch[3];
    return 0;
}

SORVEL_API double gm_ellipse_curvature_radius(double a, double b, double t) {
    t = std::fabs(std::remainder(t, kPi));
    if (t > kHalfPi) t = kPi - t;
    double s = std::sin(t), c = std::cos(t), sum = a * a * s * s + b * b * c * c;
    if (sum < 1e-14 || a * b == 0) return 0;
    return std::pow(sum, 1.5) / (a * b);
}
