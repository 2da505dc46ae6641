// Coordinate systems: building, combining, inverting and the transforms in both directions.
#include <cmath>

#include "sorvel_test_util.h"

namespace {

// The cosines and sines stand so that each column is the image of an axis: x goes to (cos, sin,
// 0), and a positive angle turns x toward y.
gm_cs RotationZ(double angle) {
    gm_cs cs;
    gm_cs_identity(&cs);
    cs.m[0][0] = std::cos(angle);
    cs.m[0][1] = -std::sin(angle);
    cs.m[1][0] = std::sin(angle);
    cs.m[1][1] = std::cos(angle);
    return cs;
}

TEST(CoordSys, InitScalesGivenAxesAndCrossesTheMissingOne) {
    gm_cs cs;
    gm_point origin{1, 2, 3};
    gm_vector x{2, 0, 0}, y{0, 3, 0};
    // The null z asks for x cross y. The lengths 2 and 3 must not survive, since the transforms
    // below rely on unit axes.
    gm_cs_init(&cs, &origin, &x, &y, nullptr);
    gm_point o;
    gm_vector ax, ay, az;
    gm_cs_get_vectors(&cs, &o, &ax, &ay, &az);
    EXPECT_POINT_EQ(o, 1.0, 2.0, 3.0);
    EXPECT_POINT_EQ(ax, 1.0, 0.0, 0.0);
    EXPECT_POINT_EQ(ay, 0.0, 1.0, 0.0);
    EXPECT_POINT_EQ(az, 0.0, 0.0, 1.0);
    EXPECT_EQ(cs.m[3][3], 1.0);
    EXPECT_EQ(cs.m[3][0], 0.0);

    // With unit axes this is a plain shift by the origin: (1, 1, 1) + (1, 2, 3) = (2, 3, 4).
    // Unscaled axes would give x = 1 + 2 = 3 and y = 2 + 3 = 5.
    gm_point local{1, 1, 1}, world, back;
    gm_point_trans_from_cs(&local, &cs, &world);
    EXPECT_POINT_EQ(world, 2.0, 3.0, 4.0);
    gm_point_trans_to_cs(&world, &cs, &back);
    EXPECT_POINT_EQ(back, 1.0, 1.0, 1.0);

    // Given axes are not made perpendicular.
    gm_vector slanted{1, 1, 0};
    gm_vector unitX{1, 0, 0};
    gm_cs_init(&cs, &origin, &unitX, &slanted, nullptr);
    gm_cs_get_y(&cs, &ay);
    gm_cs_get_z(&cs, &az);
    // The unit axes are 45 degrees apart, so their cross product is only 0.707 long; z is still
    // expected at length 1.
    EXPECT_POINT_NEAR(ay, std::sqrt(0.5), std::sqrt(0.5), 0.0, 1e-15);
    EXPECT_POINT_EQ(az, 0.0, 0.0, 1.0);
}

TEST(CoordSys, Inverse) {
    gm_cs rotation = RotationZ(1.570796326794895), inverse;
    // The angle is a hair under a quarter turn, so the cosine comes out near 1.6e-15 rather than 0
    // and has to be overwritten. The 1e-12 tolerance below absorbs that difference.
    rotation.m[0][0] = 0.0;  // exactly zero: the first pivot needs a row exchange
    rotation.m[1][1] = 0.0;
    ASSERT_EQ(gm_cs_inverse(&rotation, &inverse), 0);
    gm_cs expected = RotationZ(-1.570796326794895);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(inverse.m[r][c], expected.m[r][c], 1e-12) << r << "," << c;

    gm_cs moved;
    gm_cs_identity(&moved);
    gm_point origin{5, 0, 0};
    gm_cs_set_origo(&moved, &origin);
    ASSERT_EQ(gm_cs_inverse(&moved, &inverse), 0);
    gm_point o;
    gm_cs_get_origo(&inverse, &o);
    EXPECT_POINT_EQ(o, -5.0, 0.0, 0.0);

    gm_cs singular;
    gm_cs_identity(&singular);
    gm_vector zero{0, 0, 0};
    gm_cs_set_y(&singular, &zero);
    // A zero y axis leaves no inverse. The output still holds the shift by -5 from above, so a
    // partial write before the -1 would show up against this snapshot.
    gm_cs untouched = inverse;
    EXPECT_EQ(gm_cs_inverse(&singular, &inverse), -1);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(inverse.m[r][c], untouched.m[r][c]);
}

TEST(CoordSys, MultiplyTransformsWithTheRightFactorFirst) {
    gm_cs translate, rotate = RotationZ(1.570796326794895), both;
    gm_cs_identity(&translate);
    gm_point shift{1, 0, 0};
    gm_cs_set_origo(&translate, &shift);
    gm_cs_multiply(&translate, &rotate, &both);
    // Rotating first takes (1, 0, 0) to (0, 1, 0), and the shift then gives (1, 1, 0). The
    // opposite order would end at (0, 2, 0).
    gm_point p{1, 0, 0}, out;
    gm_point_trans_from_cs(&p, &both, &out);
    EXPECT_POINT_NEAR(out, 1.0, 1.0, 0.0, 1e-12);
}

TEST(CoordSys, NullArgumentsAndVectors) {
    gm_cs cs;
    gm_cs_identity(&cs);
    gm_cs before = cs;
    // A null input must leave the matrix as it was, and a null output is simply not written.
    gm_cs_set_origo(&cs, nullptr);
    gm_cs_set_x(&cs, nullptr);
    gm_cs_get_x(&cs, nullptr);
    gm_cs_get_vectors(&cs, nullptr, nullptr, nullptr, nullptr);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(cs.m[r][c], before.m[r][c]);

    gm_point origin{5, 5, 5};
    gm_cs_set_origo(&cs, &origin);
    // A vector is a direction, so the origin (5, 5, 5) must not be added in either direction; a
    // point would move to (6, 5, 5).
    gm_vector v{1, 0, 0}, out;
    gm_vector_trans_from_cs(&v, &cs, &out);
    EXPECT_POINT_EQ(out, 1.0, 0.0, 0.0);
    gm_vector_trans_to_cs(&v, &cs, &out);
    EXPECT_POINT_EQ(out, 1.0, 0.0, 0.0);

    gm_cs copy;
    gm_cs_copy(&copy, &cs);
    gm_point points[2] = {{0, 0, 0}, {1, 2, 3}};
    gm_poly_trans_from_cs(points, 2, &copy);
    // The array is overwritten in place, so the call back below starts from these shifted points
    // and must restore the originals.
    EXPECT_POINT_EQ(points[1], 6.0, 7.0, 8.0);
    gm_poly_trans_to_cs(points, 2, &copy);
    EXPECT_POINT_EQ(points[0], 0.0, 0.0, 0.0);
    EXPECT_POINT_EQ(points[1], 1.0, 2.0, 3.0);
}

}  // namespace
