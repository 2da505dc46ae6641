// Polygon measures and tests in the xy plane: point in polygon on edges and corners, area,
// segment parts inside, overlap, band outline and bounding box.
#include <cmath>

#include "sorvel_test_util.h"

namespace {

const gm_point kSquare[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
// The same square in the opposite order; results that must not depend on orientation are checked
// on both.
const gm_point kSquareCW[4] = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};

// The result is 2 inside, 1 on or near the outline and 0 outside. The band around an edge is about
// 0.01 wide on either side: y = 1.005 still counts as on the edge, 1.02 does not, and (0.005,
// 0.005) belongs to the corner though it lies within the square. The point's height of 9 plays no
// part.
TEST(PolyInside, EdgesCornersAndOutside) {
    const struct {
        gm_point p;
        int result;
    } cases[] = {
        {{0.5, 0.5, 0}, 2}, {{1, 0.5, 0}, 1},     {{0.005, 0.005, 0}, 1}, {{2, 2, 0}, 0},
        {{0.5, 1.005, 0}, 1}, {{0.5, 1.02, 0}, 0}, {{0.5, 0.5, 9}, 2},   {{-0.5, 0.5, 0}, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gm_poly_point_inside_xy(&c.p, kSquare, 4), c.result) << c.p.x << "," << c.p.y;
        EXPECT_EQ(gm_poly_point_inside_xy(&c.p, kSquareCW, 4), c.result) << c.p.x << "," << c.p.y;
    }
    gm_point centre{0.5, 0.5, 0};
    // Two points enclose nothing, so the answer is 0.
    EXPECT_EQ(gm_poly_point_inside_xy(&centre, kSquare, 2), 0);
    // A concave L: its notch is outside.
    const gm_point ell[6] = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}};
    gm_point notch{1.5, 1.5, 0}, arm{1.5, 0.5, 0};
    EXPECT_EQ(gm_poly_point_inside_xy(&notch, ell, 6), 0);
    EXPECT_EQ(gm_poly_point_inside_xy(&arm, ell, 6), 2);
}

TEST(PolyArea, EitherOrientationAndHeight) {
    EXPECT_NEAR(gm_poly_area_xy(kSquare, 4), 1.0, 1e-12);
    EXPECT_NEAR(gm_poly_area_xy(kSquareCW, 4), 1.0, 1e-12);
    const gm_point raised[4] = {{0, 0, 5}, {1, 0, 5}, {1, 1, 5}, {0, 1, 5}};
    EXPECT_NEAR(gm_poly_area_xy(raised, 4), 1.0, 1e-12);
    const gm_point triangle[3] = {{0, 0, 0}, {4, 0, 0}, {0, 3, 0}};
    EXPECT_NEAR(gm_poly_area_xy(triangle, 3), 6.0, 1e-12);
    // Fewer than three points have no area; the result is 0 and not an error code.
    EXPECT_EQ(gm_poly_area_xy(kSquare, 2), 0.0);
}

// The result tells whether some part lies inside, and the length is that of the part inside. An
// edge counts as inside. A vertical segment is a single point in the xy plane, so that point
// decides and the full height of 3 is the length.
TEST(PolySegment, PartsInside) {
    const struct {
        gm_point a, b;
        int result;
        double length;
    } cases[] = {
        {{-1, 0.5, 0}, {2, 0.5, 0}, 1, 1.0},    // through the middle
        {{0.2, 0.5, 0}, {0.7, 0.5, 0}, 1, 0.5}, // wholly inside
        {{-1, 2, 0}, {2, 2, 0}, 0, 0.0},        // outside
        {{-1, 0, 0}, {2, 0, 0}, 1, 1.0},        // along an edge
        {{0.5, 0.5, 0}, {0.5, 0.5, 3}, 1, 3.0}, // vertical, inside
        {{5, 5, 0}, {5, 5, 3}, 0, 0.0},         // vertical, outside
    };
    for (const auto& c : cases) {
        // Starting from -1 proves that the length is written even when nothing lies inside.
        double length = -1;
        EXPECT_EQ(gm_poly_lineseg_inside_xy(&c.a, &c.b, kSquare, 4, &length), c.result);
        EXPECT_NEAR(length, c.length, 1e-12);
    }
}

TEST(PolySegment, TooManyCrossingsStopAtOnce) {
    // A comb whose 40 teeth cut the segment 80 times: more points than the segment keeps.
    gm_point comb[82];
    int n = 0;
    // Each tooth rises from (i, 0) to (i + 0.5, 2) and falls to (i + 1, 0), so the line y = 1 cuts
    // it at i + 0.25 and i + 0.75. The last two points close the comb from below, away from the
    // segment.
    for (int i = 0; i < 40; ++i) {
        comb[n++] = gm_point{i * 1.0, 0, 0};
        comb[n++] = gm_point{i + 0.5, 2, 0};
    }
    comb[n++] = gm_point{40, 0, 0};
    comb[n++] = gm_point{20, -5, 0};
    gm_point a{-1, 1, 0}, b{41, 1, 0};
    double length = -1;
    // When the crossings do not fit, the answer is 1 with length 0, not a partial sum. A zero
    // length therefore does not by itself mean that the segment is outside.
    EXPECT_EQ(gm_poly_lineseg_inside_xy(&a, &b, comb, n, &length), 1);
    EXPECT_EQ(length, 0.0);
}

TEST(PolyOverlap, TouchingCrossingAndApart) {
    const gm_point right[4] = {{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}};
    const gm_point apart[4] = {{1.5, 0, 0}, {2.5, 0, 0}, {2.5, 1, 0}, {1.5, 1, 0}};
    const gm_point wide[4] = {{-1, 0.4, 0}, {2, 0.4, 0}, {2, 0.6, 0}, {-1, 0.6, 0}};
    const gm_point tall[4] = {{0.4, -1, 0}, {0.6, -1, 0}, {0.6, 2, 0}, {0.4, 2, 0}};
    const gm_point inner[4] = {{0.2, 0.2, 0}, {0.8, 0.2, 0}, {0.8, 0.8, 0}, {0.2, 0.8, 0}};
    // The squares share just the edge x = 1, and touching counts as overlap. The next pair is 0.5
    // apart.
    EXPECT_EQ(gm_poly_overlaps_xy(kSquare, 4, right, 4), 1);
    EXPECT_EQ(gm_poly_overlaps_xy(kSquare, 4, apart, 4), 0);
    EXPECT_EQ(gm_poly_overlaps_xy(wide, 4, tall, 4), 1);  // a cross: no vertex inside the other
    // No edges cross here, so the overlap has to be found from the inner square's points.
    EXPECT_EQ(gm_poly_overlaps_xy(kSquare, 4, inner, 4), 1);
}

TEST(PolyBand, OutlineAroundAPolyline) {
    const gm_point line[2] = {{0, 0, 0}, {10, 0, 0}};
    gm_point out[6];
    // The band is 2 wide, so each side lies 1 from the line. The outline runs along the right side
    // and returns along the left, two points for each point of the line.
    ASSERT_EQ(gm_poly_edgepoints_xy(line, 2, 2.0, out), 4);
    const gm_point expected[4] = {{0, -1, 0}, {10, -1, 0}, {10, 1, 0}, {0, 1, 0}};
    for (int i = 0; i < 4; ++i) EXPECT_POINT_NEAR(out[i], expected[i].x, expected[i].y, 0.0, 1e-12);

    const gm_point corner[3] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
    ASSERT_EQ(gm_poly_edgepoints_xy(corner, 3, 2.0, out), 6);
    gm_point c{10, 0, 0};
    // For n points, outline points i and 2n - 1 - i belong to the same corner, here 1 and 4. At a
    // right angle both lie on the bisector at 1 / cos(45 degrees) = sqrt(2), which keeps the
    // band's full width on both legs.
    EXPECT_NEAR(gm_distance(&out[1], &c), std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(gm_distance(&out[4], &c), std::sqrt(2.0), 1e-12);
    EXPECT_POINT_NEAR(out[1], 11.0, -1.0, 0.0, 1e-12);  // outside the corner
    EXPECT_POINT_NEAR(out[4], 9.0, 1.0, 0.0, 1e-12);    // inside the corner

    EXPECT_EQ(gm_poly_edgepoints_xy(line, 1, 2.0, out), 0);
    // A width below the tolerance keeps the four-point form but puts the points on the line
    // itself.
    ASSERT_EQ(gm_poly_edgepoints_xy(line, 2, 0.001, out), 4);  // narrower than the tolerance
    EXPECT_POINT_EQ(out[0], 0.0, 0.0, 0.0);
}

TEST(PolyBox, MinimumAndMaximum) {
    const gm_point points[3] = {{1, -2, 3}, {-4, 5, 0}, {2, 0, -6}};
    gm_point lo, hi;
    gm_poly_bounding_box(points, 3, &lo, &hi);
    EXPECT_POINT_EQ(lo, -4.0, -2.0, -6.0);
    EXPECT_POINT_EQ(hi, 2.0, 5.0, 3.0);
    // Both corners hold values from the call before, so this shows that an empty list resets them
    // to zero.
    gm_poly_bounding_box(points, 0, &lo, &hi);
    EXPECT_POINT_EQ(lo, 0.0, 0.0, 0.0);
    EXPECT_POINT_EQ(hi, 0.0, 0.0, 0.0);
}

}  // namespace
