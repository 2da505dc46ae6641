// Points on circles, arcs and ellipses for the round shapes and the hidden-line engine. The
// common 16-segment circle and the half and quarter arcs at the default step come from a table
// of sixteenths (13 decimals) instead of the trigonometric functions.
#include <cmath>

#include "core/sorvel_internal.h"

using namespace sorvel;

namespace {

// Sines of 22.5, 45 and 67.5 degrees. Both tables are built from these three values and their
// negatives, so points mirrored about u or v get exactly opposite factors.
constexpr double kS1 = 0.3826834323651, kS2 = 0.7071067811865, kS3 = 0.9238795325113;
// cos and sin of k * 22.5 degrees, k = 0 .. 15.
constexpr double kCos16[16] = {1, kS3, kS2, kS1, 0, -kS1, -kS2, -kS3, -1, -kS3, -kS2, -kS1, 0, kS1, kS2, kS3};
constexpr double kSin16[16] = {0, kS1, kS2, kS3, 1, kS3, kS2, kS1, 0, -kS1, -kS2, -kS3, -1, -kS3, -kS2, -kS1};

// Evaluates c + cu * u + sv * v. The callers scale u and v to the radius or the semi-axes first,
// so cu and sv stay a plain cosine and sine. With centre 0, u = (5,0,0) and v = (0,5,0), the
// factors 0 and 1 give (0,5,0).
gm_point At(const gm_point& c, double cu, const gm_vector& u, double sv, const gm_vector& v) {
    return gm_point{c.x + cu * u.x + sv * v.x, c.y + cu * u.y + sv * v.y, c.z + cu * u.z + sv * v.z};
}

gm_vector Scaled(const gm_vector& v, double f) {
    return gm_vector{v.x * f, v.y * f, v.z * f};
}

// Segments for an angle at a step, as a double so that a tiny step cannot overflow: at least 1.
double Segments(double angle, double step) {
    // The 0.01 absorbs rounding: 4.005 steps give 4 segments, while 4.02 steps give 5. A segment
    // may therefore exceed the step very slightly. A result that is not a number passes through
    // and is refused by the callers' capacity test.
    double n = std::ceil(angle / step - 0.01);
    return n < 1 ? 1 : n;
}

// Decides whether the table may replace the trigonometric functions; a step up to half a degree
// off the default is treated as the default.
bool NearStandardStep(double step) {
    return std::fabs(step - kStep16) < kHalfDegree;
}

// The sweep from the unit start direction u to the unit end direction w counter-clockwise about
// the normal (v = normal x u): below 0.1 degree it is a full turn.
double Sweep(const gm_vector& u, const gm_vector& v, const gm_vector& w) {
    // This angle alone does not tell on which side of u the end direction lies; the next line
    // settles that with v.
    double sweep = gm_unitvector_angle(&w, &u);
    // More than 90 degrees away from v means that w is past the half turn. For w = -v the measured
    // 90 degrees become 270.
    if (gm_unitvector_angle(&w, &v) > kHalfPi) sweep = kTwoPi - sweep;
    while (sweep < kTenthDegree) sweep += kTwoPi;
    return sweep;
}

// The start and end parameters of an elliptic arc from its angles; false for angles that are
// not finite.
bool EllipseParameters(double startAngle, double endAngle, double ratio, double* t1, double* t2) {
    // Without this test an angle that is not a number would make the loop condition below false
    // and come back as a valid parameter.
    if (!std::isfinite(startAngle) || !std::isfinite(endAngle)) return false;
    // Turns an angle seen from the centre into the ellipse parameter t. The point at t is (cos t,
    // ratio * sin t), so tan(phi) = ratio * tan(t); with ratio 0.5, 45 degrees become about 63.4.
    // The angle is kept as it is for near-circles, for nearly flat ellipses and close to the minor
    // axis, where the tangent grows without bound.
    auto parameter = [ratio](double phi) {
        if (ratio > 0.9999999 || ratio < 1e-7 || std::fabs(std::cos(phi)) < 1e-7) return phi;
        double t = std::atan(std::tan(phi) / ratio);
        // The arc tangent covers only -90 to 90 degrees, so the quadrant is restored from phi
        // reduced to one turn. With ratio 0.5, 135 degrees give atan(-2) = -63.4, and adding 180
        // yields 116.6. Whole turns contained in phi are dropped here.
        double turned = phi - std::floor(phi / kTwoPi) * kTwoPi;
        if (turned > 4.712388980384685) return t + kTwoPi;
        if (turned > kHalfPi) return t + kPi;
        return t;
    };
    *t1 = parameter(startAngle);
    *t2 = parameter(endAngle);
    // Angles so large that a turn no longer changes them would never catch up: refused.
    for (int turns = 0; *t2 < *t1 + kTenthDegree; ++turns) {
        if (turns == 1000000) return false;
        *t2 += kTwoPi;
    }
    // Now t2 is at least 0.1 degree beyond t1: 350 to 10 degrees has become 350 to 370, and equal
    // angles have become a full turn.
    return true;
}

// The ellipse's axes: the major semi-axis vector and the minor one (normal x axis, scaled).
gm_vector MinorAxis(const gm_vector* normal, const gm_vector* axis, double ratio) {
    gm_vector v;
    // The order of the factors sets the sense of rotation: normal z and major axis x give minor
    // axis y, so parameters grow counter-clockwise about the normal.
    gm_vector_crossproduct_normalized(normal, axis, &v);
    gm_vector_set_len(&v, gm_vector_get_len(axis) * ratio);
    return v;
}

}  // namespace

// The first point lies in the +x direction and is not repeated at the end. All points get z = 0,
// whatever the height of the centre; a count of 0 writes nothing.
SORVEL_API void gm_poly_circle_xy(const gm_point* centre, double radius, gm_point* out, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        double angle = i * kTwoPi / count;
        gm_vector_set(&out[i], centre->x + radius * std::cos(angle), centre->y + radius * std::sin(angle), 0.0);
    }
}

// Builds two perpendicular vectors of length radius, u towards the first point and v = axis x u a
// quarter turn further, and steps round them. The closing point is not repeated.
SORVEL_API void gm_poly_circle(const gm_point* centre, double radius, const gm_vector* axis,
                               const gm_vector* start, gm_point* out, int32_t count) {
    gm_vector u, v;
    // Only the direction of start counts, not its length. It should be perpendicular to the axis:
    // it is not projected, and a slanted one tilts the plane of the circle.
    if (start) gm_vector_normalcopy(&u, start);
    else gm_vector_default_normal(axis, &u);
    gm_vector_crossproduct_normalized(axis, &u, &v);
    u = Scaled(u, radius);
    v = Scaled(v, radius);
    for (int32_t i = 0; i < count; ++i) {
        if (count == 16) {
            out[i] = At(*centre, kCos16[i], u, kSin16[i], v);
        } else {
            double angle = i * kTwoPi / count;
            out[i] = At(*centre, std::cos(angle), u, std::sin(angle), v);
        }
    }
}

// The start point alone sets the radius, and the end point only the direction in which the arc
// stops. Both are copied to the output unchanged, so neighbouring pieces meet exactly. Returns the
// number of points, or GM_ERR_INPUT when they do not fit the capacity.
SORVEL_API int32_t gm_poly_arc(const gm_point* centre, const gm_vector* normal, const gm_point* start,
                               const gm_point* end, double step, gm_point* out, int32_t capacity) {
    // Written as a negation so that a step that is not a number also falls back to the default.
    if (!(step > 0)) step = kStep16;
    gm_vector u, v, w;
    double r = gm_unitvector_build(centre, start, &u);
    // A start on the centre leaves no radius and no direction to turn from, so the arc shrinks to
    // the line from start to end.
    if (r < g_tol.distance) {
        if (capacity < 2) return GM_ERR_INPUT;
        out[0] = *start;
        out[1] = *end;
        return 2;
    }
    gm_vector_crossproduct_normalized(normal, &u, &v);
    gm_unitvector_build(centre, end, &w);
    double sweep = Sweep(u, v, w);
    double segments = Segments(sweep, step);
    u = Scaled(u, r);
    v = Scaled(v, r);
    // A half turn at the default step has 8 segments and 9 points. The inner points sit at exact
    // multiples of 22.5 degrees even when the sweep is, say, 180.3.
    if (NearStandardStep(step) && std::fabs(sweep - kPi) < kHalfDegree) {
        if (capacity < 9) return GM_ERR_INPUT;
        out[0] = *start;
        for (int k = 1; k < 8; ++k) out[k] = At(*centre, kCos16[k], u, kSin16[k], v);
        out[8] = *end;
        return 9;
    }
    if (NearStandardStep(step) && std::fabs(sweep - kHalfPi) < kHalfDegree) {
        if (capacity < 5) return GM_ERR_INPUT;
        out[0] = *start;
        for (int k = 1; k < 4; ++k) out[k] = At(*centre, kCos16[k], u, kSin16[k], v);
        out[4] = *end;
        return 5;
    }
    // Compared as doubles before the cast below: a step of 1e-12 would ask for more segments than
    // an int32_t can hold.
    if (!(segments + 1 <= capacity)) return GM_ERR_INPUT;  // also refuses a sweep that is not a number
    int32_t n = static_cast<int32_t>(segments);
    double delta = sweep / n;
    int32_t count = 0;
    out[count++] = *start;
    // The half step keeps rounding from adding a point just before the end. A sweep of 60 degrees
    // at 22.5 gives 3 segments of 20: k = 1 and 2 pass the limit of 50, k = 3 does not, and the
    // end point is appended separately.
    for (int32_t k = 1; k * delta < sweep - delta / 2; ++k)
        out[count++] = At(*centre, std::cos(k * delta), u, std::sin(k * delta), v);
    out[count++] = *end;
    return count;
}

SORVEL_API int32_t gm_poly_arc_3p(const gm_point* centre, const gm_point* start, const gm_point* middle,
                                  const gm_point* end, double step, gm_point* out, int32_t capacity) {
    gm_point c;
    gm_vector n;
    // When no arc can be laid through the input, the chord from start to end is returned as two
    // points instead of an error.
    if (gm_arc_center_normal(centre, start, middle, end, &c, &n) != 0) {
        if (capacity < 2) return GM_ERR_INPUT;
        out[0] = *start;
        out[1] = *end;
        return 2;
    }
    return gm_poly_arc(&c, &n, start, end, step, out, capacity);
}

// Same construction as gm_poly_arc, but with a fixed number of points instead of a step. The
// output must hold n points; below 2 it is left untouched.
SORVEL_API void gm_poly_arc_n(const gm_point* centre, const gm_vector* normal, const gm_point* start,
                              const gm_point* end, int32_t n, gm_point* out) {
    if (n < 2) return;
    gm_vector u, v, w;
    double r = gm_unitvector_build(centre, start, &u);
    if (r < g_tol.distance) {
        for (int32_t k = 0; k < n; ++k) out[k] = *centre;
        return;
    }
    gm_vector_crossproduct_normalized(normal, &u, &v);
    gm_unitvector_build(centre, end, &w);
    // n points bound n - 1 equal parts: 90 degrees with n = 4 gives steps of 30.
    double delta = Sweep(u, v, w) / (n - 1);
    u = Scaled(u, r);
    v = Scaled(v, r);
    out[0] = *start;
    for (int32_t k = 1; k < n - 1; ++k) out[k] = At(*centre, std::cos(k * delta), u, std::sin(k * delta), v);
    out[n - 1] = *end;
}

// The length of axis is the major semi-axis, and ratio scales it to the minor one. The angles are
// seen from the centre, counter-clockwise from axis, and are converted to parameters before
// stepping.
SORVEL_API int32_t gm_poly_ellipse(const gm_point* centre, const gm_vector* normal, const gm_vector* axis,
                                   double startAngle, double endAngle, double ratio, double step, gm_point* out,
                                   int32_t capacity) {
    if (!(step > 0)) step = kStep16;
    gm_vector v = MinorAxis(normal, axis, ratio);
    double t1, t2;
    if (!EllipseParameters(startAngle, endAngle, ratio, &t1, &t2)) return GM_ERR_INPUT;
    // The table applies only to arcs that start on the major axis and end half or a quarter turn
    // later. Here the end points come from the table too, so a start of 0.3 degrees is drawn at 0.
    if (std::fabs(t1) < kHalfDegree && NearStandardStep(step)) {
        int points = std::fabs(t2 - kPi) < kHalfDegree ? 9 : std::fabs(t2 - kHalfPi) < kHalfDegree ? 5 : 0;
        if (points) {
            if (capacity < points) return GM_ERR_INPUT;
            for (int k = 0; k < points; ++k) out[k] = At(*centre, kCos16[k], *axis, kSin16[k], v);
            return points;
        }
    }
    double sweep = t2 - t1;
    double segments = Segments(sweep, step);
    if (!(segments + 1 <= capacity)) return GM_ERR_INPUT;
    int32_t n = static_cast<int32_t>(segments);
    double delta = sweep / n;
    int32_t count = 0;
    // The tenth of a step lets k = n through even if n * delta rounds to just above the sweep,
    // while k = n + 1 is far beyond it. That makes n + 1 points, the number checked against the
    // capacity.
    for (int32_t k = 0; k * delta < sweep + delta / 10; ++k) {
        double t = t1 + k * delta;
        out[count++] = At(*centre, std::cos(t), *axis, std::sin(t), v);
    }
    return count;
}

SORVEL_API void gm_poly_ellipse_n(const gm_point* centre, const gm_vector* normal, const gm_vector* axis,
                                  double startAngle, double endAngle, double ratio, int32_t n, gm_point* out) {
    if (n < 2) return;
    gm_vector v = MinorAxis(normal, axis, ratio);
    double t1, t2;
    // Refused angles leave the output untouched, and the caller gets no result to tell.
    if (!EllipseParameters(startAngle, endAngle, ratio, &t1, &t2)) return;
    for (int32_t k = 0; k < n - 1; ++k) {
        double t = t1 + k * (t2 - t1) / (n - 1);
        out[k] = At(*centre, std::cos(t), *axis, std::sin(t), v);
    }
    // Taken from t2 itself, so the end of the arc does not depend on the rounding of the steps.
    out[n - 1] = At(*centre, std::cos(t2), *axis, std::sin(t2), v);
}

// The two ranges may overlap, since memmove handles that.
SORVEL_API void gm_poly_copy(gm_point* dst, const gm_point* src, int32_t count) {
    if (count > 0) std::memmove(dst, src, static_cast<size_t>(count) * sizeof(gm_point));
}

namespace sorvel {

// Inserts midpoints alternately from the front and the back, moving inwards by two each round.
int gm_poly_pad(gm_point* points, int count, int wanted) {
    // A midpoint needs two neighbours, so shorter input comes back unchanged. The array must have
    // room for wanted points.
    if (count >= wanted || count < 2) return count;
    // Puts the midpoint of points[index - 1] and points[index] between them. The index must lie in
    // 1 .. count - 1, and count grows with each call, which the index from the back relies on.
    auto insertMid = [&](int index) {
        gm_point mid;
        gm_point_copy_mid(&mid, &points[index - 1], &points[index]);
        std::memmove(&points[index + 1], &points[index], static_cast<size_t>(count - index) * sizeof(gm_point));
        points[index] = mid;
        ++count;
    };
    int i = 1;
    for (;;) {
        insertMid(i);
        if (count == wanted) break;
        insertMid(count - i);
        if (count == wanted) break;
        // Two places further passes over the midpoint just inserted, so the next original edge is
        // split. Once the middle is reached the rounds start again at the outside: from 3 to 6
        // points the inserts are at 1, 3 and then 1 again.
        i += 2;
        if (i > count / 2) i = 1;
    }
    return count;
}

}  // namespace sorvel
