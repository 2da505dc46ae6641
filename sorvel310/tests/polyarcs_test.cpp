// Points on circles, arcs and ellipses: the table of sixteenths, point counts at the default and
// other steps, degenerate arcs and the capacity that bounds every arc.
#include <cmath>

#include "sorvel_test_util.h"

namespace {

const double kPi = 3.14159265358979;
const gm_point kOrigin{0, 0, 0};
const gm_vector kUp{0, 0, 1}, kDown{0, 0, -1};

TEST(PolyCircle, XYCircleLiesAtZeroHeight) {
    gm_point centre{0, 0, 7}, out[4];
    // The centre's height of 7 must not reach the output: the points have z = 0.
    gm_poly_circle_xy(&centre, 1.0, out, 4);
    const gm_point expected[4] = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}};
    for (int i = 0; i < 4; ++i) EXPECT_POINT_NEAR(out[i], expected[i].x, expected[i].y, 0.0, 1e-12);
}

TEST(PolyCircle, SixteenPointsFromTheTable) {
    gm_point centre{10, 20, 30}, out[16];
    gm_poly_circle(&centre, 2.0, &kUp, nullptr, out, 16);
    // The default normal of +z is -x, so the circle starts at -x and turns counter-clockwise.
    EXPECT_POINT_EQ(out[0], 8.0, 20.0, 30.0);
    // Sixteen points lie 22.5 degrees apart, and the two factors are the cosine and sine of that
    // angle. The first point is not repeated at the end, so index 4 is a quarter turn and index 8
    // the opposite side.
    EXPECT_POINT_EQ(out[1], 10 - 2 * 0.9238795325113, 20 - 2 * 0.3826834323651, 30.0);
    EXPECT_POINT_EQ(out[4], 10.0, 18.0, 30.0);
    EXPECT_POINT_EQ(out[8], 12.0, 20.0, 30.0);

    gm_point eight[8];
    gm_vector start{1, 0, 0};
    // An explicit start direction replaces the default one. With eight points the spacing is 45
    // degrees, so index 2 is the quarter turn at +y.
    gm_poly_circle(&kOrigin, 1.0, &kUp, &start, eight, 8);
    EXPECT_POINT_NEAR(eight[2], 0.0, 1.0, 0.0, 1e-12);
}

// A step of 0 selects the table with 16 segments to the turn, and an arc has one point more than
// segments: a half has 8 + 1 = 9, three quarters have 12 + 1 = 13. Reversing the normal turns the
// quarter into the three quarters.
TEST(PolyArc, PointCounts) {
    gm_point start{1, 0, 0}, half{-1, 0, 0}, quarter{0, 1, 0};
    // This is 0.2 degrees in radians, an arc so short that its two ends are enough.
    double tenth = 0.2 * kPi / 180;
    gm_point slightly{std::cos(tenth), std::sin(tenth), 0};
    const struct {
        const gm_point* end;
        const gm_vector* normal;
        double step;
        int count;
    } cases[] = {
        {&half, &kUp, 0.0, 9},       // half circle from the table
        {&quarter, &kUp, 0.0, 5},    // quarter circle from the table
        {&start, &kUp, 0.0, 17},     // start = end: a full circle
        {&slightly, &kUp, 0.0, 2},   // 0.2 degrees
        {&quarter, &kUp, 0.1, 17},   // ceil(15.708 - 0.01) = 16 segments
        {&quarter, &kDown, 0.0, 13}, // three quarters the other way round
    };
    for (const auto& c : cases) {
        gm_point out[64];
        EXPECT_EQ(gm_poly_arc(&kOrigin, c.normal, &start, c.end, c.step, out, 64), c.count);
        EXPECT_POINT_EQ(out[0], 1.0, 0.0, 0.0);
        // The last point must equal the given end exactly, with no tolerance, so that outlines
        // joined at that point close without a gap.
        EXPECT_POINT_EQ(out[c.count - 1], c.end->x, c.end->y, c.end->z);
    }
}

TEST(PolyArc, HalfCircleFollowsTheNormal) {
    gm_point start{1, 0, 0}, end{-1, 0, 0}, out[9];
    ASSERT_EQ(gm_poly_arc(&kOrigin, &kUp, &start, &end, 0.0, out, 9), 9);
    // Index 4 of nine points is the middle of the arc. The ends are opposite each other, so the
    // normal alone decides whether the arc passes through +y or -y.
    EXPECT_POINT_NEAR(out[4], 0.0, 1.0, 0.0, 1e-15);
    ASSERT_EQ(gm_poly_arc(&kOrigin, &kDown, &start, &end, 0.0, out, 9), 9);
    EXPECT_POINT_NEAR(out[4], 0.0, -1.0, 0.0, 1e-15);
}

TEST(PolyArc, StartAtTheCentreGivesTwoPoints) {
    // The start is 0.005 from the centre, too close to give a direction, so the result is a
    // straight line from start to end.
    gm_point start{0.005, 0, 0}, end{0, 1, 0}, out[4];
    EXPECT_EQ(gm_poly_arc(&kOrigin, &kUp, &start, &end, 0.0, out, 4), 2);
    EXPECT_POINT_EQ(out[1], 0.0, 1.0, 0.0);
}

// The capacity is the number of points that fit in out. A quarter needs 17 points at step 0.1 and
// 5 from the table, so 17 and 5 are just enough while 16 and 4 are refused. A step of 1e-300 asks
// for far too many points and is refused; NaN gives the same five points as the default step.
TEST(PolyArc, CapacityBoundsThePoints) {
    gm_point start{1, 0, 0}, end{0, 1, 0}, out[17];
    const struct {
        double step;
        int capacity;
        int result;
    } cases[] = {
        {0.1, 17, 17}, {0.1, 16, -1}, {0.0, 4, -1}, {0.0, 5, 5}, {1e-300, 17, -1}, {NAN, 5, 5},
    };
    for (const auto& c : cases) {
        gm_point sentinel{99, 99, 99};
        for (auto& p : out) p = sentinel;
        EXPECT_EQ(gm_poly_arc(&kOrigin, &kUp, &start, &end, c.step, out, c.capacity), c.result) << c.step;
        // The sentinel shows that a refused call has not written the first point.
        if (c.result < 0) EXPECT_POINT_EQ(out[0], 99.0, 99.0, 99.0);
    }
    gm_point centre{0, 0, 0};
    // The two-point answer for a start at the centre obeys the capacity as well: one place is too
    // few.
    EXPECT_EQ(gm_poly_arc(&centre, &kUp, &centre, &end, 0.0, out, 1), -1);
}

TEST(PolyArc, ThreePoints) {
    gm_point start{1, 0, 0}, middle{0, 1, 0}, end{-1, 0, 0}, out[32];
    // Without a centre, the circle comes from the three points; with one, the middle point may be
    // null, as in the last call here.
    EXPECT_EQ(gm_poly_arc_3p(nullptr, &start, &middle, &end, 0.0, out, 32), 9);
    EXPECT_POINT_NEAR(out[4], 0.0, 1.0, 0.0, 1e-12);
    gm_point inLine{0, 0, 0};
    EXPECT_EQ(gm_poly_arc_3p(nullptr, &start, &inLine, &end, 0.0, out, 32), 2);  // no circle: start, end
    EXPECT_POINT_EQ(out[1], -1.0, 0.0, 0.0);
    gm_point quarter{0, 1, 0};
    EXPECT_EQ(gm_poly_arc_3p(&kOrigin, &start, nullptr, &quarter, 0.0, out, 32), 5);
}

TEST(PolyArc, ExactCount) {
    gm_point start{2, 0, 0}, end{0, 2, 0}, out[4];
    // Four points over a quarter turn make three segments of 30 degrees, hence pi / 6 at index 1.
    gm_poly_arc_n(&kOrigin, &kUp, &start, &end, 4, out);
    EXPECT_POINT_EQ(out[0], 2.0, 0.0, 0.0);
    EXPECT_POINT_NEAR(out[1], 2 * std::cos(kPi / 6), 2 * std::sin(kPi / 6), 0.0, 1e-12);
    EXPECT_POINT_EQ(out[3], 0.0, 2.0, 0.0);
    gm_point atCentre{0.001, 0, 0};
    gm_poly_arc_n(&kOrigin, &kUp, &atCentre, &end, 3, out);
    // With no usable start direction the requested three points are still written, all at the
    // centre, so the caller never reads unset points.
    for (int i = 0; i < 3; ++i) EXPECT_POINT_EQ(out[i], 0.0, 0.0, 0.0);
}

// The step is an angle here: with 0.1 a quarter gives ceil(15.708 - 0.01) = 16 segments although
// the major axis is 2 long. Equal start and end angles mean a full turn.
TEST(PolyEllipse, PointCounts) {
    gm_vector axis{2, 0, 0};
    gm_point out[64];
    const struct {
        double start, end, ratio, step;
        int count;
    } cases[] = {
        {0, 0, 1.0, 0.0, 17},             // a full turn, no shortcut
        {0, 0.2 * kPi / 180, 0.5, 0.0, 2},
        {0, kPi, 0.5, 0.0, 9},            // half from the table
        {0, kPi / 2, 0.5, 0.0, 5},        // quarter from the table
        {0, kPi / 2, 0.5, 0.1, 17},
    };
    for (const auto& c : cases)
        EXPECT_EQ(gm_poly_ellipse(&kOrigin, &kUp, &axis, c.start, c.end, c.ratio, c.step, out, 64), c.count)
            << c.end;
    ASSERT_EQ(gm_poly_ellipse(&kOrigin, &kUp, &axis, 0, kPi, 0.5, 0.0, out, 64), 9);
    EXPECT_POINT_EQ(out[0], 2.0, 0.0, 0.0);
    // The minor half axis is the ratio times the major one, 0.5 * 2 = 1.
    EXPECT_POINT_NEAR(out[4], 0.0, 1.0, 0.0, 1e-15);
    EXPECT_POINT_NEAR(out[8], -2.0, 0.0, 0.0, 1e-15);
    EXPECT_EQ(gm_poly_ellipse(&kOrigin, &kUp, &axis, 0, kPi / 2, 0.5, 0.1, out, 16), -1);
    EXPECT_EQ(gm_poly_ellipse(&kOrigin, &kUp, &axis, 0, kPi / 2, 0.5, 1e-300, out, 64), -1);
    EXPECT_EQ(gm_poly_ellipse(&kOrigin, &kUp, &axis, 1e300, 0, 1.0, 0.0, out, 64), -1);  // never catches up
}

TEST(PolyEllipse, AnglesBecomeParameters) {
    // The point in the direction of 45 degrees on an ellipse of ratio 0.5 lies on that ray.
    gm_vector axis{2, 0, 0};
    gm_point out[2];
    // The half axes are 2 and 1, so the ray at 45 degrees needs the parameter whose tangent is 2,
    // about 63.4 degrees. That gives the point (0.894, 0.894), whereas using 45 degrees as the
    // parameter would give (1.414, 0.707).
    gm_poly_ellipse_n(&kOrigin, &kUp, &axis, kPi / 4, kPi / 2, 0.5, 2, out);
    EXPECT_NEAR(out[0].x, out[0].y, 1e-9);
    EXPECT_NEAR(out[1].x, 0.0, 1e-9);
    EXPECT_NEAR(out[1].y, 1.0, 1e-9);
}

TEST(PolyCopy, CopiesCountPoints) {
    gm_point src[2] = {{1, 2, 3}, {4, 5, 6}}, dst[2] = {};
    // A count of 0 must leave the zeroed destination as it is.
    gm_poly_copy(dst, src, 0);
    EXPECT_EQ(dst[0].x, 0.0);
    gm_poly_copy(dst, src, 2);
    EXPECT_POINT_EQ(dst[1], 4.0, 5.0, 6.0);
}

}  // namespace
