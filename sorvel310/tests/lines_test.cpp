// Distances, lines, segments, the box and tube intersections and the eye information.
#include <cmath>

#include "sorvel_test_util.h"

namespace {

// Feeds the geometry functions small inputs that can be worked out by hand and compares return
// code and output point together, since several functions still fill the output when they report a
// miss or a parallel case. Within a test the same output point is reused, so it holds the last
// result until the next call writes it. The eye tests also pass two eye systems through the
// hidden-line generator and compare the pictures node by node.
TEST(Distances, SmallSquaresAreZero) {
    gm_point a{0, 0, 0}, b{1e-6, 0, 0}, c{3, 4, 12};
    EXPECT_EQ(gm_distance(&a, &b), 0.0);
    EXPECT_DOUBLE_EQ(gm_distance(&a, &c), 13.0);
    EXPECT_DOUBLE_EQ(gm_distance_xy(&a, &c), 5.0);

    gm_vector x{1, 0, 0};
    gm_point on{7, 0, 0}, off{2, 3, 0};
    EXPECT_EQ(gm_distance_p_line(&on, &a, &x), 0.0);
    EXPECT_NEAR(gm_distance_p_line(&off, &a, &x), 3.0, 1e-12);

    gm_vector vertical{0, 0, 1};
    gm_point q{1, 1, 5};
    // In the xy plane the vertical line shrinks to the point (1, 1), a direction of length zero,
    // so the result is the distance from (2, 3) to that point: sqrt(1 + 4).
    EXPECT_NEAR(gm_distance_p_line_xy(&off, &q, &vertical), std::sqrt(5.0), 1e-12);
    gm_vector sloped{1, 0, 7};  // flattened to the x direction
    EXPECT_NEAR(gm_distance_p_line_xy(&off, &a, &sloped), 3.0, 1e-12);

    gm_point n{0, 0, 1};
    EXPECT_DOUBLE_EQ(gm_distance_p_plane(&c, &a, &n), 12.0);
}

TEST(Distances, ToSegments) {
    gm_point a{0, 0, 0}, b{10, 0, 0};
    const struct {
        gm_point p;
        double distance;
    } cases[] = {{{5, 3, 0}, 3.0}, {{-3, 4, 0}, 5.0}, {{13, 0, 4}, 5.0}, {{5, 0, 0}, 0.0}};
    // Only a foot between the ends gives the perpendicular distance; (-3, 4, 0) falls before a and
    // is measured to a, giving 5.
    for (const auto& c : cases) EXPECT_NEAR(gm_distance_p_lineseg(&c.p, &a, &b), c.distance, 1e-12);
    gm_point raised{5, 3, 100};
    EXPECT_NEAR(gm_distance_p_lineseg_xy(&raised, &a, &b), 3.0, 1e-12);
}

TEST(Lines, NearestPointsAndPlanes) {
    gm_point q{0, 0, 0}, p{3, 4, 0}, out;
    gm_vector x{1, 0, 0};
    gm_line_p_nearest_to_p(&q, &x, &p, &out);
    EXPECT_POINT_EQ(out, 3.0, 0.0, 0.0);

    // A line 0.05 degree off the plane counts as parallel.
    double off = 0.05 * 3.14159265358979 / 180;
    gm_vector nearlyFlat{std::cos(off), 0, std::sin(off)}, n{0, 0, 1};
    gm_point p0{0, 0, -1}, start{1, 2, 3};
    // On -1 the output is the start point, replacing the (3, 0, 0) left by the call above.
    EXPECT_EQ(gm_line_plane_intersection(&start, &nearlyFlat, &p0, &n, &out), -1);
    EXPECT_POINT_EQ(out, 1.0, 2.0, 3.0);
    gm_vector down{0, 0, -1};
    EXPECT_EQ(gm_line_plane_intersection(&start, &down, &p0, &n, &out), 0);
    EXPECT_POINT_NEAR(out, 1.0, 2.0, -1.0, 1e-12);

    gm_point b{10, 0, 0};
    gm_point beyond{12, 3, 0};
    // The foot is not clamped to the segment: x = 12 lies past b and is returned as it is, with
    // code 2. Code 1 means before the first point, and equal end points give -1 because they
    // define no direction.
    EXPECT_EQ(gm_lineseg_p_nearest_to_p(&q, &b, &beyond, &out), 2);
    EXPECT_POINT_NEAR(out, 12.0, 0.0, 0.0, 1e-12);
    gm_point before{-1, 3, 0};
    EXPECT_EQ(gm_lineseg_p_nearest_to_p(&q, &b, &before, &out), 1);
    EXPECT_EQ(gm_lineseg_p_nearest_to_p(&q, &q, &before, &out), -1);
}

TEST(Lines, LineToLine) {
    gm_point origin{0, 0, 0}, out;
    gm_vector x{1, 0, 0}, y{0, 1, 0};
    gm_point skew{5, 0, 3};
    EXPECT_EQ(gm_line_p_nearest_to_line(&origin, &x, &skew, &y, &out), 0);
    EXPECT_POINT_NEAR(out, 5.0, 0.0, 0.0, 1e-12);

    gm_point axisPoint{5, 0, 0};
    // The 2.0 is a diameter: with radius 1 about x = 5 the line enters at 4 and leaves at 6, and
    // the first point met along x is returned.
    EXPECT_EQ(gm_line_tube_intersection(&origin, &x, &axisPoint, &y, 2.0, &out), 0);
    EXPECT_POINT_NEAR(out, 4.0, 0.0, 0.0, 1e-12);

    // Parallel lines, a point on the other line, and a distance the line never reaches.
    EXPECT_EQ(gm_line_p_at_dist_from_line(&origin, &x, &skew, &x, 1.0, &out), -1);
    gm_point onY{0, 7, 0};
    // The start point lies on the other line, so (1, 7, 0) and (-1, 7, 0) are both 1 away and
    // neither side is nearer: -2. Distance 0 has a single answer and succeeds.
    EXPECT_EQ(gm_line_p_at_dist_from_line(&onY, &x, &origin, &y, 1.0, &out), -2);
    EXPECT_EQ(gm_line_p_at_dist_from_line(&onY, &x, &origin, &y, 0.0, &out), 0);
    // The lines pass 3 apart, so distance 1 cannot be reached; code 1 comes with the nearest point
    // instead.
    EXPECT_EQ(gm_line_p_at_dist_from_line(&origin, &x, &skew, &y, 1.0, &out), 1);
    EXPECT_POINT_NEAR(out, 5.0, 0.0, 0.0, 1e-12);

    gm_point q{10, 0, 0}, p{0, 5, 0};
    // The foot of p is the origin, and of the two points 2 away from it the one towards q is
    // chosen. For abovQ the foot is q itself, which leaves no such side.
    EXPECT_EQ(gm_line_p_at_dist_from_nearest(&q, &x, &p, 2.0, &out), 0);
    EXPECT_POINT_NEAR(out, 2.0, 0.0, 0.0, 1e-12);
    gm_point abovQ{10, 5, 0};
    EXPECT_EQ(gm_line_p_at_dist_from_nearest(&q, &x, &abovQ, 2.0, &out), -1);

    gm_point q2{5, -5, 0};
    EXPECT_EQ(gm_line_intersection_xy(&origin, &x, &q2, &y, &out), 0);
    EXPECT_POINT_NEAR(out, 5.0, 0.0, 0.0, 1e-12);
    EXPECT_EQ(gm_line_intersection_xy(&origin, &x, &q2, &x, &out), -1);
}

TEST(Segments, IntersectionXY) {
    const struct {
        gm_point a, b, c, d;
        int result;
        gm_point crossing;
    } cases[] = {
        {{0, 0, 0}, {2, 2, 2}, {0, 2, 0}, {2, 0, 0}, 0, {1, 1, 1}},       // crossing, z along a-b
        {{0, 0, 0}, {1, 0, 0}, {3, -1, 0}, {3, 1, 0}, 1, {3, 0, 0}},      // outside the first
        {{0, 0, 0}, {4, 0, 0}, {2, 1, 0}, {2, 5, 0}, 2, {2, 0, 0}},       // on the first only
        {{0, 0, 0}, {0, 4, 0}, {-1, 2, 0}, {1, 2, 0}, 0, {0, 2, 0}},      // vertical and horizontal
        {{0, 0, 0}, {1, 3, 0}, {1, 0, 0}, {1, 5, 0}, 0, {1, 3, 0}},       // touching at an end
    };
    for (const auto& c : cases) {
        gm_point out;
        // The crossing belongs to the infinite lines and is filled in for codes 0, 1 and 2 alike.
        // Code 1 means it is off the first segment, 2 that it is on the first but off the second;
        // an end point counts as on.
        EXPECT_EQ(gm_lineseg_intersection_xy(&c.a, &c.b, &c.c, &c.d, &out), c.result);
        EXPECT_POINT_NEAR(out, c.crossing.x, c.crossing.y, c.crossing.z, 1e-12);
    }
    gm_point a{0, 0, 0}, b{1, 1, 0}, c{0, 1, 0}, d{1, 2, 0}, e{0.005, 0, 0}, out;
    EXPECT_EQ(gm_lineseg_intersection_xy(&a, &b, &c, &d, &out), -1);  // parallel
    EXPECT_EQ(gm_lineseg_intersection_xy(&a, &e, &c, &d, &out), -1);  // first too short
    EXPECT_EQ(gm_lineseg_intersection_xy(&c, &d, &a, &e, &out), -1);  // second too short
}

TEST(Segments, Slopes) {
    gm_point a{0, 0, 0}, steep{0.001, 0, 1}, flat{1, 0, 0.001};
    // 0.1 degree in radians. The steep segment leans 0.001 from the vertical and passes; 1.6 is
    // more than a right angle, and with it the answer is 0 even for that segment.
    const double tenth = 0.0017453292519943279;
    EXPECT_EQ(gm_lineseg_is_vertical(&a, &steep, tenth), 1);
    EXPECT_EQ(gm_lineseg_is_vertical(&a, &steep, 1.6), 0);
    EXPECT_EQ(gm_lineseg_is_horizontal(&a, &flat, tenth), 1);
    EXPECT_EQ(gm_lineseg_is_horizontal(&a, &flat, 1.6), 0);
    EXPECT_EQ(gm_lineseg_is_horizontal(&a, &steep, tenth), 0);
}

TEST(Lines, BoxIntersection) {
    gm_point centre{0, 0, 0}, out;
    gm_vector x{1, 0, 0}, z{0, 0, 1};
    const struct {
        gm_point q;
        gm_vector v;
        int face;
        gm_point hit;
    } cases[] = {
        {{10, 0, 0}, {-1, 0, 0}, 1, {1, 0, 0}},
        {{-10, 0.5, 0}, {1, 0, 0}, 2, {-1, 0.5, 0}},
        {{0, 0, 10}, {0, 0, -1}, 5, {0, 0, 3}},
        {{0, -10, 0}, {0, 1, 0}, 4, {0, -2, 0}},
        {{10, 5, 0}, {-1, 0, 0}, -1, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        out = gm_point{0, 0, 0};
        // The sizes 2, 4 and 6 are full lengths, so the faces lie 1, 2 and 3 from the centre. The
        // line at y = 5 passes outside the 2 and misses.
        EXPECT_EQ(gm_line_box_intersection(&c.q, &c.v, &centre, &x, &z, 2, 4, 6, &out), c.face);
        EXPECT_POINT_NEAR(out, c.hit.x, c.hit.y, c.hit.z, 1e-12);
    }
}

TEST(Eye, InitAndPosition) {
    gm_eyeinfo eye;
    gm_vector view{0, 0, -1}, up{0, 1, 0};
    gm_eyeinfo_init(&eye, &view, &up);
    gm_cs identity;
    gm_cs_identity(&identity);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(eye.cs.m[r][c], identity.m[r][c]);

    gm_vector side{1, 0, 0};
    gm_eyeinfo_init(&eye, &side, nullptr);
    EXPECT_POINT_EQ(eye.up, 0.0, 0.0, 1.0);
    gm_vector zAxis;
    gm_cs_get_z(&eye.cs, &zAxis);
    EXPECT_POINT_EQ(zAxis, -1.0, 0.0, 0.0);

    gm_vector toEye;
    gm_eyeinfo_pos_in_cs(&view, &identity, &toEye);
    EXPECT_POINT_EQ(toEye, 0.0, 0.0, 1.0);
}

// A slanted up vector is made perpendicular to the view: the eye system is orthonormal and the
// hidden-line picture of a box is the one of the upright up vector; an up vector along the view
// falls back to the default normal.
TEST(Eye, SlantedUpVectorGivesTheSamePicture) {
    gm_vector view{1, 2, -1.5};
    gm_vector upright;
    gm_vector_default_normal(&view, &upright);
    gm_vector_normalize(&upright);
    // With upright perpendicular to view, taking off the view part again, 2.9 / 7.25 = 0.4 times
    // view, leaves upright itself.
    const gm_vector slanted{upright.x + 0.4 * view.x, upright.y + 0.4 * view.y, upright.z + 0.4 * view.z};
    gm_eyeinfo a, b;
    gm_eyeinfo_init(&a, &view, &upright);
    gm_eyeinfo_init(&b, &view, &slanted);
    EXPECT_NEAR(gm_vector_dotproduct(&b.up, &b.view), 0.0, 1e-12);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(a.cs.m[r][c], b.cs.m[r][c], 1e-12) << r << c;

    ScopedModel box, pictureA, pictureB;
    const gm_point centre{0, 0, 0};
    const gm_vector x{1, 0, 0}, z{0, 0, 1};
    gm_box(&box.m, &centre, &x, &z, 4, 2, 1, 1, 0);
    gm_model_create_selfhided_edgepic(&box.m, &a, &pictureA.m, 1, GM_PEN_HIDDEN);
    gm_model_create_selfhided_edgepic(&box.m, &b, &pictureB.m, 1, GM_PEN_HIDDEN);
    // The loop indexes both arrays with one count, so unequal counts must stop the test here.
    ASSERT_EQ(pictureA.m.count, pictureB.m.count);
    ASSERT_GT(pictureA.m.count, 0);
    for (int i = 0; i < pictureA.m.count; ++i) {
        const gm_node &na = pictureA.m.nodes[i], &nb = pictureB.m.nodes[i];
        EXPECT_EQ(na.type, nb.type);
        EXPECT_EQ(na.attr, nb.attr);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(na.data.d[k], nb.data.d[k], 1e-9);
    }

    gm_eyeinfo along;
    gm_eyeinfo_init(&along, &view, &view);
    EXPECT_POINT_NEAR(along.up, upright.x, upright.y, upright.z, 1e-12);
}

}  // namespace
