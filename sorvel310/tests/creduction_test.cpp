// Ellipses by centre and semi-axes and the circular reduction built on their common tangents:
// points, tests and tangents of ellipses, the reduction's builder (coincident centres make a
// circular face), its views along the axis and oblique, its models and pictures.
#include "shape_pictures.h"

namespace {

gm_ellipsedef Flat(double cx, double a, double b) {
    gm_ellipsedef e;
    const gm_point c{cx, 0, 0}, e1{cx + a, 0, 0}, e2{cx, b, 0};
    gm_ellipsedef_set(&e, &c, &e1, &e2);
    return e;
}

TEST(Ellipses, PointsTestsAndCurvature) {
    gm_ellipsedef e = Flat(0, 4, 2);
    gm_point p;
    gm_ellipsedef_point_at_angle(&e, 1.5707963267948966, &p);
    EXPECT_POINT_NEAR(p, 0.0, 2.0, 0.0, 1e-9);
    gm_ellipsedef_point_at_angle(&e, 0.7853981633974483, &p);
    EXPECT_NEAR(p.x, p.y, 1e-9);  // on the diagonal ray
    EXPECT_NEAR(p.x * p.x / 16 + p.y * p.y / 4, 1.0, 1e-9);
    const struct {
        gm_point p;
        int result;
    } tests[] = {{{0, 0, 0}, 2}, {{4.005, 0, 0}, 1}, {{4.5, 0, 0}, 0}, {{0, 1.99, 0}, 2}};
    for (const auto& t : tests) EXPECT_EQ(gm_ellipsedef_point_test(&e, &t.p), t.result);
    ASSERT_EQ(gm_ellipsedef_point_by_normal(&e, 0.3, &p), 0);
    EXPECT_NEAR(std::atan2(p.y / 4, p.x / 16), 0.3, 1e-9);  // the normal (x / a^2, y / b^2) points at 0.3
    EXPECT_NEAR(gm_ellipse_curvature_radius(4, 2, 0), 1.0, 1e-12);           // b^2 / a at the major vertex
    EXPECT_NEAR(gm_ellipse_curvature_radius(4, 2, 1.5707963267948966), 8.0, 1e-12);
    EXPECT_EQ(gm_ellipse_curvature_radius(0, 0, 1), 0.0);
    const gm_point outside{0, 5, 0};
    gm_point t{3, 1, 0};
    gm_ellipsedef_tangent_point(&e, &outside, &t);
    gm_vector toPoint{t.x - outside.x, t.y - outside.y, 0}, normal{t.x / 16, t.y / 4, 0};
    EXPECT_NEAR(gm_vector_dotproduct(&toPoint, &normal), 0.0, 1e-9);
    EXPECT_GT(t.x, 0);  // the one on the given point's side
}

TEST(Ellipses, OuterCommonTangents) {
    gm_ellipsedef a = Flat(0, 1, 1), b = Flat(10, 3, 3);
    gm_point a1, b1, a2, b2;
    ASSERT_EQ(gm_ellipsedef_common_tangents(&a, &b, &a1, &b1, &a2, &b2), 0);
    // Both touching points of a tangent lie on one line that touches both circles.
    for (auto [pa, pb] : {std::make_pair(a1, b1), std::make_pair(a2, b2)}) {
        EXPECT_NEAR(std::hypot(pa.x, pa.y), 1, 1e-6);
        EXPECT_NEAR(std::hypot(pb.x - 10, pb.y), 3, 1e-6);
        gm_vector along{pb.x - pa.x, pb.y - pa.y, 0}, radial{pa.x, pa.y, 0};
        EXPECT_NEAR(gm_vector_dotproduct(&along, &radial), 0.0, 1e-5);
    }
    EXPECT_LT(a1.y * a2.y, 0);  // one above, one below
    gm_ellipsedef inside = Flat(10, 1, 1);
    EXPECT_EQ(gm_ellipsedef_common_tangents(&inside, &b, &a1, &b1, &a2, &b2), -1);
}

void Cone(gm_model* m, int16_t flags = 0) {
    const gm_point c1{0, 0, 0}, c2{0, 0, 6};
    const gm_vector n{0, 0, 1};
    ASSERT_EQ(gm_creduction(m, &c1, &n, 2, &c2, &n, 5, 5, flags), 0);
}

TEST(CircularReduction, CoincidentCentresMakeACircularFace) {
    ScopedModel m;
    const gm_point c{1, 1, 1};
    const gm_vector n{0, 0, 2};
    ASSERT_EQ(gm_creduction(&m.m, &c, &n, 4, &c, &n, 2, 5, 0), 0);
    EXPECT_EQ(Dump(m.m), "2011 5 1.000 1.000 1.000\n2012 5 0.000 0.000 1.000\n2013 0 1.000 2.000 0.000\n");
    ScopedModel r;
    Cone(&r.m);
    EXPECT_EQ(Types(r.m), (std::vector<int>{2511, 2512, 2513, 2514, 2515}));
}

TEST(CircularReduction, AlongTheAxisTheSmallEndBehindIsHidden) {
    ScopedModel m;
    Cone(&m.m);
    Picture fromSmall, fromLarge, hidden;
    Draw(m.m, Eye(0, 0, 1), 0, &fromSmall);  // the small end in front: both circles
    Draw(m.m, Eye(0, 0, -1), 0, &fromLarge);  // the large end in front hides the small one
    Draw(m.m, Eye(0, 0, -1), 1, &hidden);
    EXPECT_EQ(Types(fromSmall.edges.m).size(), 6u);
    ASSERT_EQ(Types(fromLarge.edges.m).size(), 3u);
    EXPECT_NEAR(fromLarge.edges[2].data.d[0], 2.5, 1e-12);
    ASSERT_EQ(Types(hidden.edges.m).size(), 6u);
    EXPECT_EQ(hidden.edges[0].attr, 98);  // the small end, drawn as hidden when asked
    EXPECT_NEAR(hidden.edges[2].data.d[0], 1.0, 1e-12);
    EXPECT_EQ(FaceSizes(fromLarge.shadow.m), std::vector<int>{16});
    EXPECT_EQ(fromSmall.shadow[0].attr, 3);  // the larger end at the back
}

TEST(CircularReduction, ObliqueOutlineTouchesBothEnds) {
    ScopedModel m;
    Cone(&m.m);
    Picture p;
    Draw(m.m, Eye(0, 1, -0.3), 0, &p);
    ASSERT_GE(p.edges.m.count, 4);
    // The two outline lines come first, each from a point of end 1 to a point of end 2.
    for (int k = 0; k < 4; k += 2) {
        gm_point a = NodeXYZ(p.edges[k]), b = NodeXYZ(p.edges[k + 1]);
        EXPECT_NEAR(a.z, 0, 1e-6);
        EXPECT_NEAR(std::hypot(a.x, a.y), 1, 1e-6);
        EXPECT_NEAR(b.z, 6, 1e-6);
        EXPECT_NEAR(std::hypot(b.x, b.y), 2.5, 1e-6);
    }
    EXPECT_FALSE(p.shadow.m.count == 0);
}

TEST(CircularReduction, Models) {
    ScopedModel m, faces, mesh, surface;
    Cone(&m.m, 1);
    gm_model_create_facemodel(&m.m, &faces.m, 0);
    ASSERT_EQ(faces.m.count, 16 * 4);
    EXPECT_EQ(faces[0].attr, 99);  // no edges at end 1
    EXPECT_EQ(faces[1].attr, 96);
    EXPECT_EQ(faces[2].attr, 5);
    gm_model_create_meshmodel(&m.m, &mesh.m, 0x1000);
    EXPECT_EQ(mesh.m.count, 2 * 16);
    EXPECT_EQ(mesh[3].attr, 32 + 1 + 0x40);
    gm_model_create_surfacemodel(&m.m, &surface.m, 0);
    EXPECT_EQ(surface.m.count, 1 + 4 * 16);
    gm_vector normal = NodeXYZ(surface[1]);
    EXPECT_LT(normal.z, 0);  // a cone widening upward faces down-and-out
}

TEST(CircularReduction, Pictures) {
    ScopedModel m;
    Cone(&m.m, 0x80);
    pictures::Check(m.m, "creduction", {{0, 0, -1}, {0, 1, 0}, {0.3, 0.8, -0.5}});
}

}  // namespace
