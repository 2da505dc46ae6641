// The ball segment: the sphere of a hemisphere and of a flatter cap, the builders' refusals, the
// rings of its models with and without a cut, and its pictures.
#include "shape_pictures.h"

namespace {

const gm_point kBase{0, 0, 0};
const gm_vector kAxis{0, 0, 1};

TEST(BallSegment, BuildersRefuseAndLimitTheirSizes) {
    ScopedModel m;
    EXPECT_EQ(gm_ballsegment(&m.m, &kBase, &kAxis, nullptr, 0.005, 1, 5, 6, 0), -1);
    EXPECT_EQ(gm_ballsegment_cutted(&m.m, &kBase, &kAxis, nullptr, 2, 1, 1.995, 5, 6, 7, 0), -1);
    EXPECT_EQ(m.m.count, 0);
    ASSERT_EQ(gm_ballsegment(&m.m, &kBase, &kAxis, nullptr, 2, 3, 5, 6, 0), 0);
    EXPECT_EQ(m[3].data.d[1], 2.0);  // a height above the base radius is the hemisphere's
    EXPECT_EQ(m[3].attr, 99);        // no cut
}

TEST(BallSegment, AHemisphereIsHalfABall) {
    ScopedModel m, faces;
    gm_ballsegment(&m.m, &kBase, &kAxis, nullptr, 2, 2, 5, 6, 0);
    gm_model_create_facemodel(&m.m, &faces.m, 0);
    // Every vertex lies on the sphere of radius 2 about the base centre, none below it.
    for (int i = 0; i < faces.m.count; ++i) {
        gm_point p = NodeXYZ(faces[i]);
        EXPECT_NEAR(std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z), 2.0, 1e-9);
        EXPECT_GE(p.z, -1e-12);
    }
    // Seen along the axis from above: the base circle is the outline.
    Picture p;
    Draw(m.m, Eye(0, 0, -1), 0, &p);
    EXPECT_EQ(p.edges[0].type, 1021);
}

TEST(BallSegment, ModelsWithAndWithoutACut) {
    ScopedModel whole, cut, f1, f2, mesh, surface;
    gm_ballsegment(&whole.m, &kBase, &kAxis, nullptr, 2, 1, 5, 6, 0);
    gm_ballsegment_cutted(&cut.m, &kBase, &kAxis, nullptr, 2, 1, 1, 5, 6, 7, 0);
    gm_model_create_facemodel(&whole.m, &f1.m, 0);
    gm_model_create_facemodel(&cut.m, &f2.m, 0);
    EXPECT_EQ(f1[0].attr, 5);                       // the base ring's edges
    EXPECT_EQ(f1[f1.m.count - 3].type, 2001);       // triangles up to the apex at the end
    EXPECT_POINT_NEAR(NodeXYZ(f1[f1.m.count - 1]), 0.0, 0.0, 1.0, 1e-9);
    EXPECT_EQ(f2[f2.m.count - 2].attr, 7);          // the cut circle's pen on the last band
    gm_model_create_meshmodel(&whole.m, &mesh.m, 0);
    EXPECT_EQ(mesh[3].attr, 33);
    gm_model_create_surfacemodel(&whole.m, &surface.m, 0);
    EXPECT_EQ(surface[0].type, 3011);
}

TEST(BallSegment, Pictures) {
    ScopedModel m;
    gm_ballsegment(&m.m, &kBase, &kAxis, nullptr, 2, 1.2, 5, 5, 0);
    const gm_point second{5, 0, 0};
    gm_ballsegment_cutted(&m.m, &second, &kAxis, nullptr, 2, 1.6, 1, 5, 5, 5, 0);
    pictures::Check(m.m, "ballsegment", {{0, 0, -1}, {0, 1, 0}, {0.3, 0.8, -0.5}});
}

}  // namespace
