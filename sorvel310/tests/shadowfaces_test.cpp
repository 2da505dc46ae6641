// The hiding-face emitters: face layout, normals turned toward the eye, strips, circles and arcs,
// and copying the faces out of a mixed model.
#include "sorvel_test_util.h"

namespace {

TEST(ShadowFaces, LayoutAndNormals) {
    ScopedModel s;
    const gm_point a{0, 0, 0}, b{1, 0, 0}, c{1, 1, 0};
    const gm_vector toward{0, 0, -1}, edgeOn{1, 0, 0};
    gm_shadow_face_begin(&s.m, &a, &toward, 0);
    gm_shadow_face_corners(&s.m, &a, &b, &c, nullptr);
    EXPECT_EQ(Types(s.m), (std::vector<int>{501, 502, 503, 504, 505, 505, 505}));

    ScopedModel q;  // p1 = p2: the first vector runs to p3; an edge-on normal keeps its sign
    gm_shadow_quad(&q.m, &a, &a, &b, &c, &edgeOn);
    EXPECT_POINT_NEAR(NodeXYZ(q[1]), 0, 0, 0, 1e-12);  // degenerate: p1-p3 and p2-p3 are parallel
    ScopedModel q2;
    gm_shadow_quad(&q2.m, &a, &b, &c, nullptr, &toward);
    EXPECT_POINT_EQ(NodeXYZ(q2[1]), 0.0, 0.0, 1.0);  // reversed to face the eye

    ScopedModel poly;
    const gm_point pts[3] = {a, b, c};
    const gm_vector side{0, 1, 0};
    gm_shadow_polygon(&poly.m, pts, 3, &side, &edgeOn, 0);  // dot 0: reversed
    EXPECT_POINT_EQ(NodeXYZ(poly[1]), 0.0, -1.0, 0.0);
}

TEST(ShadowFaces, StripsCirclesAndCopies) {
    const gm_point rowA[3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, rowB[3] = {{0, 1, 0}, {1, 1, 0}, {2, 1, 0}};
    const gm_vector view{0, 0, -1};
    ScopedModel one, two;
    gm_shadow_strip(&one.m, rowA, rowB, 1, nullptr, &view);
    gm_shadow_strip(&two.m, rowA, rowB, 3, nullptr, &view);
    EXPECT_EQ(one.m.count, 0);
    EXPECT_EQ(two.m.count, 16);
    EXPECT_POINT_EQ(NodeXYZ(two[1]), 0.0, 0.0, 1.0);

    ScopedModel circle;
    const gm_point c{0, 0, 0};
    const gm_vector n{0, 0, 1};
    gm_shadow_circle(&circle.m, &c, &n, 1, &view, 16, 1);
    EXPECT_EQ(circle[0].attr, 3);
    EXPECT_EQ(circle.m.count, 4 + 16);

    ScopedModel mixed, copy;
    gm_circle(&mixed.m, 5, &c, &n, 1);
    gm_node marker;
    gm_node_init(&marker, 98, 4, 0, 0, 0);
    gm_model_append_node(&mixed.m, &marker);
    gm_model_append_model(&mixed.m, &two.m);
    gm_cs moved;
    const gm_point o{0, 0, 5};
    const gm_vector x{1, 0, 0}, z{0, 0, 1};
    gm_cs_init(&moved, &o, &x, nullptr, &z);
    gm_shadow_copy(&copy.m, &mixed.m, 0, &moved);
    EXPECT_EQ(copy.m.count, 17);
    EXPECT_EQ(copy[0].type, 98);
    EXPECT_POINT_EQ(NodeXYZ(copy[1]), 0.0, 0.0, 5.0);
    EXPECT_POINT_EQ(NodeXYZ(copy[2]), 0.0, 0.0, 1.0);  // the normal turns, it does not move
    ScopedModel faces;
    gm_shadow_copy(&faces.m, &mixed.m, 1, nullptr);
    EXPECT_EQ(faces.m.count, 16);
}

}  // namespace
