// Vectors: thresholds, axis snapping, angles and the default normal.
#include <cmath>

#include "sorvel_test_util.h"

namespace {

// Pi cut to 14 decimals, which is not the nearest double. The clamped angle below is compared with
// it exactly, so a more precise pi here would break that check.
const double kPi = 3.14159265358979;
// A tenth of a degree in radians.
const double kTenth = 0.0017453292519943279;

TEST(Vectors, SetLenThresholdsAndSnapping) {
    // A vector this short is refused and left as it was, while 0.002 below is long enough to be
    // scaled.
    gm_vector v{0.0009, 0, 0};
    EXPECT_EQ(gm_vector_set_len(&v, 1.0), -1);
    EXPECT_POINT_EQ(v, 0.0009, 0.0, 0.0);

    v = {0.002, 0, 0};
    EXPECT_EQ(gm_vector_set_len(&v, 3.0), 0);
    EXPECT_POINT_NEAR(v, 3.0, 0.0, 0.0, 1e-12);

    // Length 2 does not snap; length 1 snaps exactly onto the axis.
    v = {1.0, 1e-13, 0};
    EXPECT_EQ(gm_vector_set_len(&v, 2.0), 0);
    // The small y part is doubled to 2e-13 and kept; at length 1 the same input loses it.
    EXPECT_NE(v.y, 0.0);
    v = {1.0, 1e-13, 0};
    EXPECT_EQ(gm_vector_normalize(&v), 0);
    EXPECT_POINT_EQ(v, 1.0, 0.0, 0.0);

    // A negative length reverses the direction.
    v = {0, 2, 0};
    gm_vector_set_len(&v, -1.0);
    // The exact comparison holds even if a zero part comes out as -0, since -0 equals 0.
    EXPECT_POINT_EQ(v, 0.0, -1.0, 0.0);
}

TEST(Vectors, GetLenAndCopies) {
    const struct {
        gm_vector v;
        // Lengths are cut off lower than in gm_vector_set_len: 0.0002 still counts here, and
        // 0.00009 reads as exactly 0.
        double length;
    } cases[] = {{{0.0002, 0, 0}, 0.0002}, {{0.00009, 0, 0}, 0.0}, {{3, 4, 0}, 5.0}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(gm_vector_get_len(&c.v), c.length);

    gm_vector src{0.0001, 0, 0}, dst;
    // A failed call still writes dst, so the return value has to be checked before dst is taken
    // for a unit vector.
    EXPECT_EQ(gm_vector_normalcopy(&dst, &src), -1);
    EXPECT_POINT_EQ(dst, 0.0001, 0.0, 0.0);  // the unscaled copy
    src = {3, 4, 12};
    // The z part is dropped before scaling: (3,4,12) becomes (3,4,0) of length 5, hence 0.6 and
    // 0.8.
    EXPECT_EQ(gm_vector_normalcopy_xy(&dst, &src), 0);
    EXPECT_POINT_NEAR(dst, 0.6, 0.8, 0.0, 1e-15);
    gm_vector_negacopy(&dst, &src);
    EXPECT_POINT_EQ(dst, -3.0, -4.0, -12.0);
    // Negates in place and returns its own argument.
    EXPECT_EQ(gm_vector_negation(&dst), &dst);
    EXPECT_POINT_EQ(dst, 3.0, 4.0, 12.0);
    gm_point p;
    gm_point_set(&p, 1, 2, 3);  // the same function under a second name
    gm_point_copy(&dst, &p);
    EXPECT_POINT_EQ(dst, 1.0, 2.0, 3.0);
}

TEST(Vectors, UnitVectorBuild) {
    gm_point origin{0, 0, 0};
    gm_vector u;
    gm_point close1{1e-6, 0, 0};
    // Points 1e-6 apart count as one and give a distance of exactly 0, yet u is still a unit
    // vector.
    EXPECT_EQ(gm_unitvector_build(&origin, &close1, &u), 0.0);
    EXPECT_POINT_EQ(u, 1.0, 0.0, 0.0);

    gm_point apart{0, 1e-4, 0};
    EXPECT_NEAR(gm_unitvector_build(&origin, &apart, &u), 1e-4, 1e-18);
    EXPECT_POINT_EQ(u, 0.0, 1.0, 0.0);

    gm_point up{1e-7, 0, 5};
    // The x part of the direction is 1e-7 / 5 = 2e-8. It is snapped away, so the exact comparison
    // below holds.
    EXPECT_NEAR(gm_unitvector_build(&origin, &up, &u), 5.0, 1e-12);
    EXPECT_POINT_EQ(u, 0.0, 0.0, 1.0);  // snapped
}

TEST(Vectors, CrossProducts) {
    gm_vector a{2, 0, 0}, b{0, 3, 0}, out;
    gm_vector_crossproduct(&a, &b, &out);
    EXPECT_POINT_EQ(out, 0.0, 0.0, 6.0);
    gm_vector_crossproduct_normalized(&a, &b, &out);
    EXPECT_POINT_EQ(out, 0.0, 0.0, 1.0);
    gm_vector c{4, 0, 0};
    gm_vector_crossproduct_normalized(&a, &c, &out);  // parallel: left as computed
    EXPECT_POINT_EQ(out, 0.0, 0.0, 0.0);
    EXPECT_EQ(gm_vector_dotproduct(&a, &c), 8.0);
}

TEST(Vectors, Angles) {
    gm_vector zero{0, 0, 0}, x{1, 0, 0}, y{0, 1, 0};
    // A zero vector has no direction; the angle is then reported as pi and not as an error. It
    // also passes as parallel to x at each tolerance tried, even 0.
    EXPECT_DOUBLE_EQ(gm_vector_angle(&zero, &x), kPi);
    for (double tol : {0.0, kTenth, 1.0}) EXPECT_EQ(gm_vector_are_parallel(&zero, &x, tol), 1);
    EXPECT_NEAR(gm_vector_angle(&x, &y), kPi / 2, 1e-14);
    // Counter-clockwise from x towards y: the half turn beyond y counts on to 2 pi; any lengths.
    const struct {
        gm_vector v;
        double angle;
    } turns[] = {{{2, 0, 0}, 0}, {{0, 3, 0}, kPi / 2}, {{-1, 0, 0}, kPi}, {{0, -1, 0}, 3 * kPi / 2}, {{1, -1, 0}, 7 * kPi / 4}};
    // The x argument is where counting starts and y gives the turning sense. For (0,-1,0) that is
    // 3 pi / 2, where the plain angle to x would be only pi / 2.
    for (const auto& t : turns) EXPECT_NEAR(gm_vector_angle_ccw(&t.v, &x, &y), t.angle, 1e-12) << t.angle;

    // A dot product just beyond +-1 is clamped.
    gm_vector over{1.0000000001, 0, 0};
    // Without the clamp, acos of a value above 1 would return NaN.
    EXPECT_EQ(gm_unitvector_angle(&over, &x), 0.0);
    gm_vector under{-1.0000000001, 0, 0};
    EXPECT_EQ(gm_unitvector_angle(&under, &x), kPi);

    // About 0.001 radians off x: inside the tenth of a degree, 0.00175, but outside a tolerance of
    // 0.
    gm_vector slightly{1, 0.001, 0}, minusX{-1, 0, 0};
    const struct {
        const gm_vector *a, *b;
        double tol;
        // Opposite vectors count as parallel too; only the against test tells them from vectors
        // that point the same way.
        int parallel, perpendicular, against;
    } cases[] = {
        {&x, &y, kTenth, 0, 1, 0},
        {&x, &slightly, kTenth, 1, 0, 0},
        {&x, &slightly, 0.0, 0, 0, 0},
        {&x, &minusX, kTenth, 1, 0, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gm_vector_are_parallel(c.a, c.b, c.tol), c.parallel);
        EXPECT_EQ(gm_vector_are_perpendicular(c.a, c.b, c.tol), c.perpendicular);
        EXPECT_EQ(gm_vector_are_against(c.a, c.b, c.tol), c.against);
    }
}

TEST(Vectors, DefaultNormal) {
    const struct {
        gm_vector d;
        gm_vector expected;
    } cases[] = {
        {{0, 0, -1}, {1, 0, 0}},  {{0, 0, 1}, {-1, 0, 0}},    {{0, 1, 0}, {0, 0, 1}},
        {{1, 0, 0}, {0, 0, 1}},   {{0.1, 0, -0.995}, {1, 0, 0}}, {{0, 0, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        gm_vector out;
        // Near the vertical the result is a horizontal x direction: +x for a downward d, -x for an
        // upward one. (0.1,0,-0.995), almost 6 degrees off, still falls under this rule, and a
        // zero vector gives zero.
        gm_vector_default_normal(&c.d, &out);
        EXPECT_POINT_NEAR(out, c.expected.x, c.expected.y, c.expected.z, 1e-15);
    }
    // A sloping direction gets the upward unit vector in its vertical plane.
    gm_vector d{1, 0, 1}, out;
    gm_vector_default_normal(&d, &out);
    // For (1,0,1) the perpendicular that points up is (-1,0,1), scaled to unit length.
    EXPECT_NEAR(out.x, -std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(out.z, std::sqrt(0.5), 1e-12);
}

TEST(Vectors, VerticalAndHorizontal) {
    gm_vector v{0.001, 0, 1};
    EXPECT_EQ(gm_vector_is_vertical(&v, kTenth), 1);
    EXPECT_EQ(gm_vector_is_vertical(&v, 0.0), 0);
    // The vector is well within 1.6 of vertical, but a tolerance above pi / 2, about 1.571, or
    // below 0 gives 0.
    EXPECT_EQ(gm_vector_is_vertical(&v, 1.6), 0);
    EXPECT_EQ(gm_vector_is_vertical(&v, -0.1), 0);
    gm_vector flat{1, 0, 0.001};
    EXPECT_EQ(gm_vector_is_horizontal(&flat, kTenth), 1);
    EXPECT_EQ(gm_vector_is_horizontal(&v, kTenth), 0);
    gm_vector zero{0, 0, 0};
    // A zero vector passes both tests, even with tolerance 0.
    EXPECT_EQ(gm_vector_is_vertical(&zero, 0.0), 1);
    EXPECT_EQ(gm_vector_is_horizontal(&zero, 0.0), 1);
}

TEST(Vectors, Midway) {
    gm_vector a{1, 0, 0}, b{-1, 0, 0}, out;
    // Opposite directions cancel out, so there is no midway direction to scale.
    EXPECT_EQ(gm_vector_normalized_midway(&a, &b, &out), -1);
    gm_vector c{0, 5, 0};
    // The lengths carry no weight: adding (1,0,0) and (0,5,0) as they stand would lean towards y,
    // but the result is at 45 degrees.
    EXPECT_EQ(gm_vector_normalized_midway(&a, &c, &out), 0);
    EXPECT_POINT_NEAR(out, std::sqrt(0.5), std::sqrt(0.5), 0.0, 1e-15);
}

}  // namespace
