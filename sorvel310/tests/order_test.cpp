// Reordering by filter and colour, and picking the nearest point of an edge picture.
#include "sorvel_test_util.h"

namespace {

// Builds small models by hand, then checks the node order after regrouping and the point that
// comes closest to an eye ray.
TEST(Order, FiltersAndColoursAreStatedOnce) {
    ScopedModel m;
    const gm_point p{0, 0, 0};
    gm_surface_color_rgb(&m.m, 1, 65535, 0, 0);
    gm_snap_point(&m.m, 1101, &p);
    gm_filter(&m.m, 4);
    gm_snap_point(&m.m, 1102, &p);
    gm_filter(&m.m, 0);
    gm_surface_color_rgb(&m.m, 1, 0, 65535, 0);
    gm_snap_point(&m.m, 1103, &p);
    gm_surface_color_rgb(&m.m, 1, 65535, 0, 0);
    gm_snap_point(&m.m, 1104, &p);
    gm_filter(&m.m, 4);
    gm_snap_point(&m.m, 1105, &p);
    // Nodes under filter 0 come first, without a filter node. There 1104 moves up to 1101, which
    // has the same colour, ahead of 1103; within a group the old order stays.
    gm_model_optimize_order(&m.m);
    EXPECT_EQ(Types(m.m), (std::vector<int>{1990, 1101, 1104, 1990, 1103, 1995, 1102, 1105}));
}

TEST(Order, NearestPointOfLinesAndCircles) {
    ScopedModel empty, m;
    const gm_point eye{0.5, 5, 10};
    const gm_vector down{0, 0, -1};
    gm_point out;
    gm_vector tangent;
    EXPECT_EQ(gm_edgepic_nearest_point(&empty.m, &eye, &down, &out, &tangent), -1);
    const gm_point a{0, 0, 0}, b{4, 0, 0}, c{0, 5, 0};
    const gm_vector n{0, 0, 1};
    gm_line(&m.m, 5, &a, &b);
    gm_circle(&m.m, 5, &c, &n, 1);
    // Seen from above, the ray at (0.5, 5) is 5 from the line but only 0.5 from the circle, so the
    // circle wins.
    EXPECT_EQ(gm_edgepic_nearest_point(&m.m, &eye, &down, &out, &tangent), 0);
    EXPECT_NEAR(gm_distance(&out, &c), 1.0, 1e-9);  // on the circle under the ray
    EXPECT_NEAR(gm_vector_dotproduct(&tangent, &n), 0.0, 1e-9);
}

}  // namespace
