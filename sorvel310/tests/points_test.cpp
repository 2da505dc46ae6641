// Points: rotations, moves along directions and towards points, swapping and sorting.
#include <cmath>

#include "sorvel_test_util.h"

namespace {

const double kHalfPi = 1.570796326794895;

// Positive angles follow the right-hand rule: about z, +x goes to +y; about x, +y goes to +z;
// about y, +z goes to +x. The coordinate along the axis stays, as z = 5 shows.
TEST(Points, Rotations) {
    const struct {
        void (*rotate)(gm_point*, double);
        gm_point p;
        double angle;
        gm_point expected;
    } cases[] = {
        {gm_point_rotate_by_z, {1, 0, 5}, kHalfPi, {0, 1, 5}},
        {gm_point_rotate_by_z, {1, 0, 5}, -kHalfPi, {0, -1, 5}},
        {gm_point_rotate_by_x, {0, 1, 0}, kHalfPi, {0, 0, 1}},
        {gm_point_rotate_by_y, {0, 0, 1}, kHalfPi, {1, 0, 0}},
    };
    for (const auto& c : cases) {
        gm_point p = c.p;
        c.rotate(&p, c.angle);
        // kHalfPi is rounded, so its cosine is about 1.6e-15 instead of 0 and the comparison needs
        // a tolerance.
        EXPECT_POINT_NEAR(p, c.expected.x, c.expected.y, c.expected.z, 1e-12);
    }
}

TEST(Points, CopiesAndSums) {
    gm_point a{1, 2, 3}, b{3, 4, 5}, out;
    gm_point_copy_mid(&out, &a, &b);
    EXPECT_POINT_EQ(out, 2.0, 3.0, 4.0);
    gm_point_copy_sum(&out, &a, &b);
    EXPECT_POINT_EQ(out, 4.0, 6.0, 8.0);
    gm_point_copy_xy(&out, &a);
    EXPECT_POINT_EQ(out, 1.0, 2.0, 0.0);
    gm_point_copy_mid(&a, &a, &b);  // the output may be an input
    EXPECT_POINT_EQ(a, 2.0, 3.0, 4.0);
}

TEST(Points, Moves) {
    gm_point p{1, 1, 1}, out;
    gm_vector tiny{0.005, 0, 0}, up{0, 0, 10};
    // The vector gives the direction alone: up is 10 long, yet a distance of 2 raises z from 1 to
    // 3. A vector of length 0.005 counts as no direction, so the point is copied unmoved.
    gm_point_move_v(&out, &p, &tiny, 2.0);
    EXPECT_POINT_EQ(out, 1.0, 1.0, 1.0);
    gm_point_move_v(&out, &p, &up, 2.0);
    EXPECT_POINT_EQ(out, 1.0, 1.0, 3.0);
    gm_vector unit{0, 1, 0};
    gm_point_move_unitv(&out, &p, &unit, -3.0);
    EXPECT_POINT_EQ(out, 1.0, -2.0, 1.0);

    gm_point close{1.005, 1, 1}, distant{11, 1, 1};
    // The distance runs from p along the line to the target, 10 away: 2.5 gives x = 3.5, and -1
    // steps back to x = 0. A target 0.005 away leaves p where it is.
    gm_point_move_p(&out, &p, &close, 1.0);
    EXPECT_POINT_EQ(out, 1.0, 1.0, 1.0);
    gm_point_move_p(&out, &p, &distant, 2.5);
    EXPECT_POINT_NEAR(out, 3.5, 1.0, 1.0, 1e-15);
    gm_point_move_p(&out, &p, &distant, 10.0);
    EXPECT_POINT_NEAR(out, 11.0, 1.0, 1.0, 1e-15);
    gm_point_move_p(&out, &p, &distant, -1.0);
    EXPECT_POINT_NEAR(out, 0.0, 1.0, 1.0, 1e-15);
}

TEST(Points, SwapAndSort) {
    gm_point a{0, 0, 2}, b{1, 1, 1};
    gm_point_sort_by_z(&a, &b);
    EXPECT_EQ(a.z, 1.0);
    EXPECT_EQ(b.z, 2.0);
    gm_point c{5, 0, 1}, d{6, 0, 1};
    gm_point_sort_by_z(&c, &d);  // equal z keeps the order
    EXPECT_EQ(c.x, 5.0);
    gm_point_swap(&c, &d);
    EXPECT_EQ(c.x, 6.0);
    EXPECT_EQ(d.x, 5.0);
}

}  // namespace
