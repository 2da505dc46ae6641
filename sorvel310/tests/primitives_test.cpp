// Drawing primitives: polylines, ellipses, arcs and the circle through three points.
#include <cmath>

#include "sorvel_test_util.h"

namespace {

const double kPi = 3.14159265358979;

// A polyline is a run of nodes: 1001 starts it, 1002 continues it and 1003 ends it. The pen sits
// on the nodes a line leaves from, so the last has 0. No points append nothing and still succeed;
// a single point gives a lone end node.
TEST(Primitives, Polylines) {
    gm_point pts[3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    const struct {
        int count;
        std::vector<int16_t> types;
    } cases[] = {{0, {}}, {1, {1003}}, {2, {1001, 1003}}, {3, {1001, 1002, 1003}}};
    for (const auto& c : cases) {
        ScopedModel model;
        EXPECT_EQ(gm_poly(&model.m, 5, pts, c.count), 0);
        ASSERT_EQ(model.m.count, static_cast<int>(c.types.size()));
        for (int i = 0; i < model.m.count; ++i) {
            EXPECT_EQ(model[i].type, c.types[i]);
            EXPECT_EQ(model[i].attr, model[i].type == 1003 ? 0 : 5);
        }
    }
    ScopedModel rect;
    gm_rect(&rect.m, 2, &pts[0], &pts[1], &pts[2], &pts[0]);
    // Four corners and the first one again close the outline.
    ASSERT_EQ(rect.m.count, 5);
    EXPECT_EQ(rect[4].type, 1003);
    EXPECT_POINT_EQ(NodeXYZ(rect[4]), 0.0, 0.0, 0.0);
}

TEST(Primitives, EllipseAndArc) {
    gm_point centre{0, 0, 0};
    gm_vector normal{0, 0, 3}, major{2, 0, 0};
    ScopedModel model;
    // A span of 0.001 is refused without adding a node, while 0.002 is accepted.
    EXPECT_EQ(gm_ellipse(&model.m, 1, &centre, &normal, &major, 0, 0.001, 1.0), -1);
    EXPECT_EQ(model.m.count, 0);
    EXPECT_EQ(gm_ellipse(&model.m, 1, &centre, &normal, &major, 0, 0.002, 1.0), 0);
    ASSERT_EQ(model.m.count, 4);
    EXPECT_POINT_EQ(NodeXYZ(model[1]), 0.0, 0.0, 1.0);  // unit normal

    gm_point start{1, 0, 0}, ccw{0, 1, 0}, cw{0, -1, 0};
    gm_vector up{0, 0, 1};
    const struct {
        const gm_point* end;
        double endAngle;
    } cases[] = {{&ccw, kPi / 2}, {&cw, 3 * kPi / 2}};
    for (const auto& c : cases) {
        ScopedModel arc;
        ASSERT_EQ(gm_arc(&arc.m, 4, &centre, &up, &start, c.end), 0);
        ASSERT_EQ(arc.m.count, 4);
        EXPECT_EQ(arc[0].type, 1011);
        // The fourth node carries the end angle in y and the ratio of the axes in z, which is 1
        // for a circle.
        EXPECT_NEAR(NodeXYZ(arc[3]).y, c.endAngle, 1e-12);
        EXPECT_EQ(NodeXYZ(arc[3]).z, 1.0);
    }
    ScopedModel none;
    EXPECT_EQ(gm_arc(&none.m, 4, &centre, &up, &centre, &ccw), -1);
    // Equal ends are refused here, unlike in gm_poly_arc, where they mean a full circle.
    EXPECT_EQ(gm_arc(&none.m, 4, &centre, &up, &start, &start), -1);  // end angle 0
    EXPECT_EQ(none.m.count, 0);
}

TEST(Primitives, CircleThroughThreePoints) {
    gm_point a{0, 0, 0}, b{1, 1, 0}, c{2, 0, 0}, centre;
    gm_vector normal;
    EXPECT_EQ(gm_arc_circlecenter(&a, &b, &c, &centre, &normal), 0);
    EXPECT_POINT_NEAR(centre, 1.0, 0.0, 0.0, 1e-12);
    // Going from a through b to c turns clockwise seen from above, so the normal points down.
    EXPECT_POINT_EQ(normal, 0.0, 0.0, -1.0);
    gm_point inLine{1, 0, 0};
    EXPECT_EQ(gm_arc_circlecenter(&a, &inLine, &c, &centre, nullptr), -1);
    EXPECT_POINT_EQ(centre, 1.0, 0.0, 0.0);

    ScopedModel model;
    EXPECT_EQ(gm_arc_3p(&model.m, 1, nullptr, &a, &b, &c), 0);
    EXPECT_EQ(gm_arc_3p(&model.m, 1, nullptr, &a, &inLine, &c), -1);
    gm_vector n{0, 0, 1};
    EXPECT_EQ(gm_circle(&model.m, 6, &c, &n, 2.5), 0);
    // The refused arc adds nothing: four nodes of the first arc and three of the circle make
    // seven, the last holding the radius in x.
    EXPECT_EQ(model.m.count, 7);
    EXPECT_EQ(NodeXYZ(model[6]).x, 2.5);
}

}  // namespace
