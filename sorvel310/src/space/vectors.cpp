// Vector arithmetic of the engine, with its fixed thresholds and the axis snapping that makes a
// unit vector within 1e-12 of a world axis that axis exactly.
#include <cmath>

#include "core/sorvel_internal.h"

namespace sorvel {

// The first component (x, y, z) beyond 0.999999999999 in magnitude becomes +-1, the others 0.
void SnapToAxis(gm_vector* v) {
    double* c[3] = {&v->x, &v->y, &v->z};
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(*c[i]) > kSnap) {
            // The sign is read before the components are cleared, since clearing would lose it.
            // The vector (0, 0, -0.9999999999995) becomes (0, 0, -1).
            double sign = *c[i] > 0 ? 1.0 : -1.0;
            *c[0] = *c[1] = *c[2] = 0.0;
            *c[i] = sign;
            return;
        }
    }
}

}  // namespace sorvel

using namespace sorvel;

SORVEL_API void gm_vector_set(gm_vector* v, double x, double y, double z) {
    v->x = x;
    v->y = y;
    v->z = z;
}
// The alias gives one function a second name, so both must keep the same parameters, and the
// target must be defined in this source file.
SORVEL_API void gm_point_set(gm_point* p, double x, double y, double z) __attribute__((alias("gm_vector_set")));

SORVEL_API void gm_vector_copy(gm_vector* dst, const gm_vector* src) {
    *dst = *src;
}
SORVEL_API void gm_point_copy(gm_point* dst, const gm_point* src) __attribute__((alias("gm_vector_copy")));

// Scales in place: (3, 0, 4) set to length 10 has s = 25 and f = 2 and becomes (6, 0, 8). A vector
// shorter than 0.001 is refused and stays unchanged. A negative length reverses the direction.
SORVEL_API int32_t gm_vector_set_len(gm_vector* v, double length) {
    double s = v->x * v->x + v->y * v->y + v->z * v->z;
    if (s < 1e-6) return GM_ERR_INPUT;
    double f = length / std::sqrt(s);
    v->x *= f;
    v->y *= f;
    v->z *= f;
    // Snapping writes components of 0 and 1, so it may run only when the requested length is 1.
    if (std::fabs(length - 1.0) < 1e-10) SnapToAxis(v);
    return 0;
}

SORVEL_API int32_t gm_vector_normalize(gm_vector* v) {
    return gm_vector_set_len(v, 1.0);
}

SORVEL_API int32_t gm_vector_normalcopy(gm_vector* dst, const gm_vector* src) {
    *dst = *src;
    // If src is too short, the error is returned and dst holds the plain copy.
    return gm_vector_set_len(dst, 1.0);
}

SORVEL_API int32_t gm_vector_normalcopy_xy(gm_vector* dst, const gm_vector* src) {
    dst->x = src->x;
    dst->y = src->y;
    dst->z = 0.0;
    // A src that points along z has nothing left after the projection, so this returns the error.
    return gm_vector_set_len(dst, 1.0);
}

SORVEL_API void gm_vector_negacopy(gm_vector* dst, const gm_vector* src) {
    dst->x = -src->x;
    dst->y = -src->y;
    dst->z = -src->z;
}

SORVEL_API gm_vector* gm_vector_negation(gm_vector* v) {
    v->x = -v->x;
    v->y = -v->y;
    v->z = -v->z;
    return v;
}

// Lengths below 0.0001 are reported as exactly 0, so callers can test the result against zero
// before dividing, as MapEllipse does.
SORVEL_API double gm_vector_get_len(const gm_vector* v) {
    double s = v->x * v->x + v->y * v->y + v->z * v->z;
    return s < 1e-8 ? 0.0 : std::sqrt(s);
}

// Both vectors are brought to length 1 first, so that the longer one does not pull the result
// towards itself: (10, 0, 0) and (0, 1, 0) give the direction halfway, at 45 degrees. Opposite
// vectors cancel out, and the last call then returns the error. The copies allow out to be a or b.
SORVEL_API int32_t gm_vector_normalized_midway(const gm_vector* a, const gm_vector* b, gm_vector* out) {
    gm_vector ua = *a, ub = *b;
    gm_vector_set_len(&ua, 1.0);
    gm_vector_set_len(&ub, 1.0);
    out->x = (ua.x + ub.x) * 0.5;
    out->y = (ua.y + ub.y) * 0.5;
    out->z = (ua.z + ub.z) * 0.5;
    return gm_vector_set_len(out, 1.0);
}

SORVEL_API void gm_vector_default_normal(const gm_vector* direction, gm_vector* out) {
    gm_vector u = *direction;
    gm_vector_set_len(&u, 1.0);
    // Within about 8 degrees of the z axis the cross product with z becomes short and its
    // direction unsteady, so a fixed x direction is used instead.
    if (u.z > 0.99) {
        gm_vector_set(out, -1, 0, 0);
    } else if (u.z < -0.99) {
        gm_vector_set(out, 1, 0, 0);
    } else {
        const gm_vector zAxis{0, 0, 1};
        gm_vector t;
        // t is horizontal and perpendicular to u; crossing it with u gives the perpendicular that
        // leans most towards +z. For u = (1, 0, 0), t is (0, -1, 0) and the result is (0, 0, 1).
        gm_vector_crossproduct(&u, &zAxis, &t);
        gm_vector_crossproduct_normalized(&t, &u, out);
        if (out->z < 0) gm_vector_negation(out);
    }
}

SORVEL_API double gm_vector_dotproduct(const gm_vector* a, const gm_vector* b) {
    return a->x * b->x + a->y * b->y + a->z * b->z;
}

SORVEL_API void gm_vector_crossproduct(const gm_vector* a, const gm_vector* b, gm_vector* out) {
    // out is written one component at a time while a and b are still being read, so sharing
    // storage would mix new values into the later components.
    assert(out != a && out != b);
    out->x = a->y * b->z - a->z * b->y;
    out->y = a->z * b->x - a->x * b->z;
    out->z = a->x * b->y - a->y * b->x;
}

SORVEL_API void gm_vector_crossproduct_normalized(const gm_vector* a, const gm_vector* b, gm_vector* out) {
    gm_vector_crossproduct(a, b, out);
    double s = out->x * out->x + out->y * out->y + out->z * out->z;
    // Nearly parallel or very short inputs leave the raw product in out, neither scaled nor
    // snapped.
    if (s < 1e-8) return;
    double length = std::sqrt(s);
    out->x /= length;
    out->y /= length;
    out->z /= length;
    SnapToAxis(out);
}

// Returns the distance and puts the direction in out. Points closer than 0.00001 give +x and 0.0,
// so out has length 1 in either case and the returned 0 is what tells the caller that there was no
// direction.
SORVEL_API double gm_unitvector_build(const gm_point* from, const gm_point* to, gm_vector* out) {
    gm_vector d{to->x - from->x, to->y - from->y, to->z - from->z};
    double s = d.x * d.x + d.y * d.y + d.z * d.z;
    if (s < 1e-10) {
        gm_vector_set(out, 1, 0, 0);
        return 0.0;
    }
    double length = std::sqrt(s);
    gm_vector_set(out, d.x / length, d.y / length, d.z / length);
    SnapToAxis(out);
    return length;
}

// Both inputs must have length 1, as nothing is divided out. The two limits are needed because
// rounding can push the product just past 1 or -1, where acos gives no number.
SORVEL_API double gm_unitvector_angle(const gm_vector* u, const gm_vector* v) {
    double c = gm_vector_dotproduct(u, v);
    if (c > 1) return 0.0;
    if (c < -1) return kPi;
    return std::acos(c);
}

// Very short vectors use their unrooted squared length, so they count as parallel or opposite
// to the other vector unless the dot product is 0; a zero vector gives pi.
SORVEL_API double gm_vector_angle(const gm_vector* a, const gm_vector* b) {
    double sa = gm_vector_dotproduct(a, a);
    double sb = gm_vector_dotproduct(b, b);
    // For a = (0.000001, 0, 0) and b = (1, 1, 0), la is 1e-12 instead of 1e-6, so c comes out near
    // 707107 and the angle is 0 rather than pi/4.
    double la = sa > 1e-10 ? std::sqrt(sa) : sa;
    double lb = sb > 1e-10 ? std::sqrt(sb) : sb;
    double denominator = la * lb;
    double dot = gm_vector_dotproduct(a, b);
    if (denominator == 0.0) return kPi;  // zero over zero: no direction to compare
    double c = dot / denominator;
    if (c >= 1) return 0.0;
    if (c <= -1) return kPi;
    return std::acos(c);
}

// quarter is the direction a quarter turn on from reference; only the sign of its product with v
// matters, not its length. With reference +x, quarter +y and v = -y, the angle pi/2 becomes 3
// pi/2.
SORVEL_API double gm_vector_angle_ccw(const gm_vector* v, const gm_vector* reference, const gm_vector* quarter) {
    const double angle = gm_vector_angle(v, reference);
    return gm_vector_dotproduct(v, quarter) < 0 ? kTwoPi - angle : angle;
}

// Opposite directions count as parallel too. The tolerance is in radians. A zero vector also
// counts, because its angle is given as pi.
SORVEL_API int32_t gm_vector_are_parallel(const gm_vector* a, const gm_vector* b, double tolerance) {
    double angle = gm_vector_angle(a, b);
    return angle <= tolerance || angle >= kPi - tolerance ? 1 : 0;
}

SORVEL_API int32_t gm_vector_are_perpendicular(const gm_vector* a, const gm_vector* b, double tolerance) {
    return std::fabs(gm_vector_angle(a, b) - kHalfPi) <= tolerance ? 1 : 0;
}

// Unlike the parallel test, this accepts only the opposite direction.
SORVEL_API int32_t gm_vector_are_against(const gm_vector* a, const gm_vector* b, double tolerance) {
    return gm_vector_angle(a, b) >= kPi - tolerance ? 1 : 0;
}

SORVEL_API int32_t gm_vector_is_vertical(const gm_vector* v, double tolerance) {
    // The vector is treated as the segment from the origin to its tip, so vectors and segments
    // share one rule for what is vertical.
    const gm_point origin{0, 0, 0};
    return gm_lineseg_is_vertical(&origin, v, tolerance);
}

SORVEL_API int32_t gm_vector_is_horizontal(const gm_vector* v, double tolerance) {
    const gm_point origin{0, 0, 0};
    return gm_lineseg_is_horizontal(&origin, v, tolerance);
}
