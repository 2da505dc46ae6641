// Ear clipping and the common region of two polygons: the triangles and their order, the refusals
// (-1, -2, -3), the common outline and area, face models, and the point test against node polygons.
#include <cmath>
#include <vector>

#include "sorvel_test_util.h"

namespace {

const gm_point kSquare[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};

// The caller must make sure that first + 2 is still a valid node index.
std::vector<gm_point> Triangle(const gm_model& m, int first) {
    return {NodeXYZ(m.nodes[first]), NodeXYZ(m.nodes[first + 1]), NodeXYZ(m.nodes[first + 2])};
}

// Checks that the model is made of whole triangles, with the node type given by the position
// within each group of three. A failed ASSERT leaves this helper alone; the calling test goes on.
void ExpectTriangles(const gm_model& m, int16_t pen) {
    ASSERT_EQ(m.count % 3, 0);
    for (int i = 0; i < m.count; ++i) {
        static const int16_t types[3] = {2001, 2002, 2003};
        EXPECT_EQ(m.nodes[i].type, types[i % 3]);
        EXPECT_EQ(m.nodes[i].attr, pen);
    }
}

// The area of each triangle is positive in either orientation, so overlapping triangles would add
// up to too much instead of cancelling out. Incomplete triangles at the end are ignored.
double TrianglesArea(const gm_model& m) {
    double area = 0;
    for (int i = 0; i + 2 < m.count; i += 3) {
        std::vector<gm_point> t = Triangle(m, i);
        area += gm_poly_area_xy(t.data(), 3);
    }
    return area;
}

TEST(Triangulation, SquareGivesTwoTrianglesInOrder) {
    ScopedModel model;
    ASSERT_EQ(gm_pface_triangles_xy(&model.m, kSquare, 4, 7, 2.5), 0);
    ASSERT_EQ(model.m.count, 6);
    ExpectTriangles(model.m, 7);
    // Two ears in a fixed order: points 2, 3, 0 come first, then the remaining 0, 1, 2. The height
    // argument replaces the z of the outline.
    const gm_point expected[6] = {{1, 1, 2.5}, {0, 1, 2.5}, {0, 0, 2.5}, {0, 0, 2.5}, {1, 0, 2.5}, {1, 1, 2.5}};
    for (int i = 0; i < 6; ++i) EXPECT_POINT_EQ(NodeXYZ(model[i]), expected[i].x, expected[i].y, expected[i].z);
}

TEST(Triangulation, OutlinesThatTriangulate) {
    const std::vector<std::vector<gm_point>> outlines = {
        {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}},                        // clockwise
        {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}},             // repeated first point
        {{0, 0, 0}, {1, 0, 0}, {1.005, 0, 0}, {0, 1, 0}},                    // two points within 0.01
        {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}},  // concave L
        {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {2, 1, 0}, {0, 4, 0}},             // deep notch
        {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}},             // collinear points
    };
    // The close pair loses its second point, so its triangle is a little smaller than the outline.
    const double areas[] = {1, 1, 0.5, 3, 10, 2};
    for (size_t k = 0; k < outlines.size(); ++k) {
        ScopedModel model;
        const auto& o = outlines[k];
        ASSERT_EQ(gm_pface_triangles_xy(&model.m, o.data(), static_cast<int32_t>(o.size()), 3, 0.0), 0) << k;
        ExpectTriangles(model.m, 3);
        EXPECT_NEAR(TrianglesArea(model.m), areas[k], 1e-9) << k;
    }
}

// The codes tell the reasons apart: -1 when fewer than three distinct points remain, -3 when the
// outline runs back over itself, -2 when its edges cross.
TEST(Triangulation, Refusals) {
    const struct {
        std::vector<gm_point> outline;
        int result;
    } cases[] = {
        {{{0, 0, 0}, {1, 0, 0}}, -1},
        {{{0, 0, 0}, {0.004, 0, 0}, {0.008, 0.002, 0}, {0.002, 0.006, 0}}, -1},      // all within 0.01
        {{{0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {1, 1, 0}}, -3},                          // a spike
        {{{0, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}}, -2},                          // figure eight
        {{{0, 0, 0}, {3, 0, 0}, {3, 3, 0}, {1, -1, 0}, {0, 3, 0}}, -2},              // crossing edges
    };
    for (const auto& c : cases) {
        ScopedModel model;
        // An old node in the model shows whether a refusal empties it. For -2 nothing is checked
        // about the contents, so callers should go by the result and not by the count.
        gm_node stale;
        gm_node_init(&stale, 1001, 1, 0, 0, 0);
        gm_model_append_node(&model.m, &stale);
        EXPECT_EQ(gm_pface_triangles_xy(&model.m, c.outline.data(), static_cast<int32_t>(c.outline.size()), 1, 0.0),
                  c.result);
        if (c.result == -1 || c.result == -3) {
            EXPECT_EQ(model.m.count, 0);  // emptied first
        }
        // The check without a model must give the same code as the triangulation, so that it can
        // be used as a test beforehand.
        EXPECT_EQ(gm_poly_check_area_xy(c.outline.data(), static_cast<int32_t>(c.outline.size())), c.result);
    }
    EXPECT_EQ(gm_poly_check_area_xy(kSquare, 4), 0);
}

TEST(Triangulation, ThreePointsKeepTheirHeight) {
    const gm_point t[3] = {{0, 0, 1}, {1, 0, 2}, {0, 1, 3}};
    ScopedModel model;
    // Three points are already a triangle and are taken over as they are: the height of 9 is not
    // applied, unlike for the square above.
    ASSERT_EQ(gm_pface_triangles_xy(&model.m, t, 3, 5, 9.0), 0);
    ASSERT_EQ(model.m.count, 3);
    EXPECT_EQ(NodeXYZ(model[2]).z, 3.0);
}

TEST(CommonOutline, SquaresAndTheirOverlap) {
    gm_point out[10];
    // Despite its name the function gives the outline common to both polygons, not the joined one:
    // equal squares return themselves, and separate squares return no points.
    EXPECT_EQ(gm_poly_union_xy(kSquare, 4, kSquare, 4, out, 10), 4);
    EXPECT_NEAR(gm_poly_area_xy(out, 4), 1.0, 1e-12);

    const gm_point distant[4] = {{5, 5, 0}, {6, 5, 0}, {6, 6, 0}, {5, 6, 0}};
    EXPECT_EQ(gm_poly_union_xy(kSquare, 4, distant, 4, out, 10), 0);

    const gm_point shifted[4] = {{0.5, 0.5, 0}, {1.5, 0.5, 0}, {1.5, 1.5, 0}, {0.5, 1.5, 0}};
    ASSERT_EQ(gm_poly_union_xy(kSquare, 4, shifted, 4, out, 10), 4);
    // The common square has its corners at 0.5 and 1.0 in x and y. Checking each coordinate
    // against both values leaves the starting corner and the direction open.
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(out[i].x == 0.5 || out[i].x == 1.0);
        EXPECT_TRUE(out[i].y == 0.5 || out[i].y == 1.0);
    }
    EXPECT_NEAR(gm_poly_area_xy(out, 4), 0.25, 1e-12);
    // Too small a bound cuts the outline short and returns the number of points that fit, not an
    // error. A result equal to the bound may therefore be incomplete.
    EXPECT_EQ(gm_poly_union_xy(kSquare, 4, shifted, 4, out, 2), 2);  // the caller's bound
}

TEST(CommonArea, PolygonsAndCodes) {
    const gm_point shifted[4] = {{0.5, 0.5, 0}, {1.5, 0.5, 0}, {1.5, 1.5, 0}, {0.5, 1.5, 0}};
    const gm_point distant[4] = {{5, 5, 0}, {6, 5, 0}, {6, 6, 0}, {5, 6, 0}};
    const gm_point spike[4] = {{0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    const gm_point ell[6] = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}};
    const gm_point big[4] = {{0.5, 0.5, 0}, {3, 0.5, 0}, {3, 3, 0}, {0.5, 3, 0}};
    EXPECT_NEAR(gm_poly_unionarea_xy(kSquare, 4, shifted, 4), 0.25, 1e-9);
    EXPECT_EQ(gm_poly_unionarea_xy(kSquare, 4, distant, 4), 0.0);
    // Refusals of the triangulation come back as negative areas, whichever polygon caused them has
    // the same codes. Callers must test for a negative result before using it as an area; 0 means
    // nothing in common.
    EXPECT_EQ(gm_poly_unionarea_xy(spike, 4, kSquare, 4), -3.0);
    EXPECT_EQ(gm_poly_unionarea_xy(kSquare, 2, kSquare, 4), -1.0);
    // The L's enclosing square and the big one share the square from 0.5 to 2, 1.5 * 1.5 = 2.25,
    // and the notch from 1 to 2 takes away 1.
    EXPECT_NEAR(gm_poly_unionarea_xy(ell, 6, big, 4), 1.25, 1e-9);  // 2.25 less the missing notch
}

TEST(CommonPicture, PolylinesAndFaces) {
    const gm_point shifted[4] = {{0.5, 0.5, 0}, {1.5, 0.5, 0}, {1.5, 1.5, 0}, {0.5, 1.5, 0}};
    ScopedModel pic;
    // The picture made from polygons holds polyline nodes, while the one made from two face models
    // below holds faces.
    ASSERT_EQ(gm_poly_unionpic_xy(kSquare, 4, shifted, 4, &pic.m, 4), 0);
    ASSERT_GT(pic.m.count, 0);
    for (int i = 0; i < pic.m.count; ++i) {
        EXPECT_GE(pic[i].type, 1001);
        EXPECT_LE(pic[i].type, 1003);
    }

    ScopedModel a, b, faces;
    gm_pface_triangles_xy(&a.m, kSquare, 4, 6, 0.0);
    gm_pface_triangles_xy(&b.m, shifted, 4, 8, 0.0);
    ASSERT_EQ(gm_triangles_unionpic_xy(&a.m, &b.m, &faces.m), 0);
    ASSERT_GT(faces.m.count, 0);
    // The two models have pens 6 and 8, so this shows that b's pen is not carried over.
    for (int i = 0; i < faces.m.count; ++i) EXPECT_EQ(faces[i].attr, 6);  // the pen of a's first node
    EXPECT_EQ(faces[0].type, 2001);
    EXPECT_NEAR(gm_triangles_unionarea_xy(&a.m, &b.m), 0.25, 1e-9);

    ScopedModel tiny;
    gm_pface_startpoint(&tiny.m, &kSquare[0], 1);
    // A model of a single node is refused with -1, whether it is the first argument or, in the
    // area call, the second.
    EXPECT_EQ(gm_triangles_unionpic_xy(&tiny.m, &b.m, &faces.m), -1);
    EXPECT_EQ(gm_triangles_unionarea_xy(&a.m, &tiny.m), -1.0);
}

TEST(CommonPicture, FacesOutsideThreeToFortyPointsAreRefused) {
    ScopedModel a, twoPoints, big;
    gm_pface_triangles_xy(&a.m, kSquare, 4, 1, 0.0);
    gm_node lead;
    gm_node_init(&lead, 1101, 0, 0, 0, 0);  // nodes before a face are skipped
    gm_model_append_node(&twoPoints.m, &lead);
    gm_pface_startpoint(&twoPoints.m, &kSquare[0], 1);
    gm_pface_endpoint(&twoPoints.m, &kSquare[1], 1);
    // The extra node brings this model to three nodes, but its face has two points, so the answer
    // is -9 and not -1.
    EXPECT_EQ(gm_triangles_unionarea_xy(&a.m, &twoPoints.m), -9.0);

    gm_point ring[41];
    gm_poly_circle_xy(&kSquare[0], 1.0, ring, 41);
    gm_pface_startpoint(&big.m, &ring[0], 1);
    // One start, 39 middle nodes and one end make 41 points, one more than a face may have. The
    // types must follow this order for the nodes to form one face.
    for (int i = 1; i < 40; ++i) gm_pface_midpoint(&big.m, &ring[i], 1);
    gm_pface_endpoint(&big.m, &ring[40], 1);
    ScopedModel out;
    EXPECT_EQ(gm_triangles_unionpic_xy(&big.m, &a.m, &out.m), -9);
    // The limit holds for the first model as well as for the second.
    EXPECT_EQ(gm_triangles_unionarea_xy(&a.m, &big.m), -9.0);

    // Forty points are still taken.
    ScopedModel forty;
    gm_poly_circle_xy(&kSquare[0], 1.0, ring, 40);
    gm_pface_startpoint(&forty.m, &ring[0], 1);
    for (int i = 1; i < 39; ++i) gm_pface_midpoint(&forty.m, &ring[i], 1);
    gm_pface_endpoint(&forty.m, &ring[39], 1);
    double area = gm_triangles_unionarea_xy(&forty.m, &a.m);
    EXPECT_GT(area, 0.0);
    // The ring is centred on a corner of the unit square, which covers a quarter of it. A quarter
    // of the unit circle is pi / 4 = 0.785, and the polygon drawn inside the circle is a little
    // smaller, so 0.79 is a safe upper bound.
    EXPECT_LE(area, 0.79);
}

// The result here is 1 or 0: points on the outline count as inside and are not told apart, unlike
// in gm_poly_point_inside_xy. The tolerance reaches outwards too: y = -0.005 is taken and -0.02 is
// not.
TEST(NodePolygon, PointInArea) {
    gm_node square[4];
    for (int i = 0; i < 4; ++i) gm_node_init(&square[i], 505, 0, kSquare[i].x, kSquare[i].y, 0);
    const struct {
        gm_point p;
        int result;
    } cases[] = {
        {{0.5, 0.5, 0}, 1}, {{0.005, 0.005, 0}, 1}, {{1.5, 0.5, 0}, 0}, {{1, 0.5, 0}, 1}, {{0.5, -0.005, 0}, 1},
        {{0.5, -0.02, 0}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(gm_nodepoly_point_in_area_xy(&c.p, square, 4), c.result) << c.p.x << "," << c.p.y;
    gm_point centre{0.5, 0.5, 0};
    // Two nodes enclose no area, so the answer is 0.
    EXPECT_EQ(gm_nodepoly_point_in_area_xy(&centre, square, 2), 0);

    // Outside a triangle on the extension of an edge.
    gm_node triangle[3];
    gm_node_init(&triangle[0], 505, 0, 0, 0, 0);
    gm_node_init(&triangle[1], 505, 0, 2, 0, 0);
    gm_node_init(&triangle[2], 505, 0, 0, 2, 0);
    // The point is at distance 0 from the infinite line through the edge from (0, 0) to (2, 0) but
    // 1 past its end. A test of the distance to the line alone would wrongly accept it.
    gm_point extension{3, 0, 0};
    EXPECT_EQ(gm_nodepoly_point_in_area_xy(&extension, triangle, 3), 0);
}

}  // namespace
