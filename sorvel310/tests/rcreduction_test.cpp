// The rectangular-to-round reduction: the builder's refusals and turned directions, the lateral
// triangles of the face model and of the faceted shadow, the flags, the views along the axis and
// with the circle inside the rectangle, and its pictures.
#include "shape_pictures.h"

namespace {

// Round end of diameter 2 at the origin, rectangle 4 x 3 at z = 5, axis +z.
void Reduction(gm_model* m, int16_t flags = 0, double b = 4, double c = 3, double diameter = 2) {
    const gm_point k{0, 0, 0}, p{0, 0, 5};
    const gm_vector a{0, 0, 1}, n{0, 0, 1}, s{1, 0, 0};
    ASSERT_EQ(gm_rcreduction(m, &k, &a, diameter, &p, &n, &s, b, c, 5, flags), 0);
}

TEST(RectangularToRound, BuilderRefusesSmallSizesAndTurnsTheAxisTowardTheRectangle) {
    ScopedModel m;
    const gm_point k{0, 0, 0}, p{0, 0, 5};
    const gm_vector down{0, 0, -2}, n{0, 0, -1}, s{3, 0, 0};
    for (double size : {0.005, 1.0}) {
        EXPECT_EQ(gm_rcreduction(&m.m, &k, &down, size, &p, &n, &s, 1 / size, 1, 5, 0), size < 0.01 ? -1 : 0);
    }
    ASSERT_EQ(m.m.count, 6);
    EXPECT_POINT_EQ(NodeXYZ(m[1]), 0.0, 0.0, 1.0);  // axis turned toward the rectangle
    EXPECT_POINT_EQ(NodeXYZ(m[3]), 0.0, 0.0, 1.0);  // and the normal with it
    EXPECT_POINT_EQ(NodeXYZ(m[4]), 1.0, 0.0, 0.0);
}

TEST(RectangularToRound, FaceModelAndFacetedShadowHoldFourTimesOnePlusAQuarterTriangles) {
    for (int options : {0, 0x08, 0x20}) {
        int n = options == 0 ? 16 : options == 0x08 ? 32 : 64;
        ScopedModel m, faces;
        Reduction(&m.m, 0x100);
        gm_model_create_facemodel(&m.m, &faces.m, options);
        EXPECT_EQ(faces.m.count, 3 * 4 * (1 + n / 4)) << n;
        for (gm_vector v : {gm_vector{0, 0, -1}, gm_vector{0, 1, 0}, gm_vector{0.3, 0.4, -0.8}, gm_vector{1, 1, 1}}) {
            ScopedModel shadow;
            gm_eyeinfo eye = Eye(v.x, v.y, v.z);
            gm_model_create_shadow(&m.m, &eye, &shadow.m, options);
            EXPECT_EQ(FaceSizes(shadow.m), std::vector<int>(4 * (1 + 16 / 4), 3));
        }
    }
}

TEST(RectangularToRound, NoCircleFlagGivesPen99InFacesAndNoCircleEdges) {
    ScopedModel m, faces;
    Reduction(&m.m, 1);
    gm_model_create_facemodel(&m.m, &faces.m, 0);
    // The second triangle of each side runs along the circle: its middle edge has pen 99.
    EXPECT_EQ(faces[3 + 1].attr, 99);
    EXPECT_EQ(faces[0].attr, 5);  // the rectangle's side
    for (gm_vector v : {gm_vector{0, 0, -1}, gm_vector{0, 0, 1}, gm_vector{0.3, 0.4, -0.8}}) {
        Picture p;
        Draw(m.m, Eye(v.x, v.y, v.z), 0, &p);
        for (int i = 0; i < p.edges.m.count; ++i) {
            EXPECT_NE(p.edges[i].type, 1021);
            EXPECT_NE(p.edges[i].type, 1011);
        }
    }
}

TEST(RectangularToRound, RectangleCoveringTheCircleHidesWithItsOwnFace) {
    // Looking from below (-z up to the rectangle): the rectangle faces away and covers the circle.
    ScopedModel m;
    Reduction(&m.m);
    Picture p;
    Draw(m.m, Eye(0, 0, 1), 0, &p);
    ASSERT_EQ(FaceSizes(p.shadow.m), std::vector<int>{4});
    EXPECT_EQ(p.shadow[0].attr, 1);
    // From above the round end faces the eye and lies inside the rectangle too.
    Picture q;
    Draw(m.m, Eye(0, 0, -1), 0, &q);
    ASSERT_EQ(FaceSizes(q.shadow.m), std::vector<int>{4});
    EXPECT_EQ(q.shadow[0].attr, 0);
}

TEST(RectangularToRound, MeshAndSurfaceModels) {
    ScopedModel m, mesh, surface;
    Reduction(&m.m, 2);
    gm_model_create_meshmodel(&m.m, &mesh.m, 0);
    ASSERT_EQ(mesh.m.count, 2 * 21);
    EXPECT_EQ(mesh[1].attr, 2);
    EXPECT_EQ(mesh[2].attr, 21);
    EXPECT_EQ(mesh[3].attr, 33);
    EXPECT_EQ(mesh[41].type, 3003);
    gm_model_create_surfacemodel(&m.m, &surface.m, 0);
    EXPECT_EQ(surface.m.count, 4 * 16 + 17);
    EXPECT_POINT_EQ(NodeXYZ(surface[0]), 2.0, 20.0, 0.0);
}

TEST(RectangularToRound, Pictures) {
    ScopedModel m;
    Reduction(&m.m, 0, 6, 4, 2);
    pictures::Check(m.m, "rcreduction", {{0, 0.02, -1}, {0, 1, 0}, {0.5, 0.7, -0.5}});
    ScopedModel narrow;
    Reduction(&narrow.m, 0, 1.6, 1.2, 3);
    pictures::Check(narrow.m, "rcreduction_narrow", {{0, 0.02, 1}, {0, 1, 0.3}, {0.5, 0.7, 0.5}});
}

}  // namespace
