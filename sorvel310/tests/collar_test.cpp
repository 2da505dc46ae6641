// Tests of the collars: the circular collar on a duct and the collar on a plane, their builders'
// refusals and stored directions, their models and hidden-line pictures.
#include <cmath>

#include "shape_pictures.h"
#include "sorvel_test_util.h"

namespace {

// A collar of diameter 60 standing on a duct of diameter 100 along x, its free end 120 above
// the duct's axis.
int32_t DuctCollar(gm_model* m, const gm_vector& collarAxis, int16_t flags = 0) {
    const gm_point ductPoint{0, 0, 0}, end{0, 0, 120};
    const gm_vector ductAxis{2, 0, 0};
    return gm_cc_collar(m, &ductPoint, &ductAxis, 100, &end, &collarAxis, 60, 7, 1, flags);
}

TEST(CircularCollar, BuilderStoresAndRefuses) {
    ScopedModel m;
    ASSERT_EQ(DuctCollar(&m.m, gm_vector{0, 0, -1}, 0x0004), 0);
    ASSERT_EQ(m.m.count, 5);
    EXPECT_EQ(m[0].type, GM_CCCOLLAR_DUCTPOINT);
    EXPECT_EQ(m[1].attr, 0x0004);
    EXPECT_POINT_EQ(NodeXYZ(m[1]), 1.0, 0.0, 0.0);  // normalised
    EXPECT_POINT_EQ(NodeXYZ(m[3]), 0.0, 0.0, 1.0);  // turned away from the duct
    EXPECT_POINT_EQ(NodeXYZ(m[4]), 100.0, 60.0, 7.0);
    const gm_point p{0, 0, 0};
    const gm_vector x{1, 0, 0}, z{0, 0, 1};
    EXPECT_EQ(gm_cc_collar(&m.m, &p, &x, 100, &p, &z, 60, 0, 1, 0), -1);  // free end on the duct point
    const gm_point end{0, 0, 120};
    EXPECT_EQ(gm_cc_collar(&m.m, &p, &x, 0, &end, &z, 60, 0, 1, 0), -1);
    EXPECT_EQ(gm_cc_collar(&m.m, &p, &x, 100, &end, &z, 0.001, 0, 1, 0), -1);
    EXPECT_EQ(m.m.count, 5);
}

TEST(CircularCollar, ModelsMeetTheDuct) {
    ScopedModel m, faces, mesh;
    DuctCollar(&m.m, gm_vector{0, 0, 1}, 0x0001);
    gm_model_create_facemodel(&m.m, &faces.m, 0);
    EXPECT_EQ(faces.m.count, 16 * 4);
    // Every point of the meeting ring lies on the duct's surface, every free-end point at z 120.
    for (int i = 0; i < faces.m.count; ++i) {
        const gm_point p = NodeXYZ(faces[i]);
        if (std::fabs(p.z - 120) < 1e-9) continue;
        EXPECT_NEAR(std::hypot(p.y, p.z), 50, 1e-9) << i;
    }
    EXPECT_EQ(faces[0].attr, GM_PEN_AUX);  // the free end's edges: none with flag 1
    gm_model_create_meshmodel(&m.m, &mesh.m, 0x1000);
    EXPECT_EQ(mesh.m.count, 2 * 16);
}

TEST(CircularCollar, Pictures) {
    ScopedModel m;
    DuctCollar(&m.m, gm_vector{0, 0, 1});
    const gm_point centre{0, 0, 0};
    const gm_vector x{1, 0, 0};
    gm_cduct(&m.m, &centre, &x, 100, 300, 1, 0);
    pictures::Check(m.m, "cccollar", {{0, 0, -1}, {1, 0, 0}, {0.5, 0.8, -0.6}});
}

// A collar of diameter 40 slanted onto the floor plane z = 0 from a free end at (0, 0, 80).
int32_t FloorCollar(gm_model* m, const gm_vector& normal) {
    const gm_point planePoint{10, 10, 0}, end{0, 0, 80};
    const gm_vector axis{0.5, 0, -1};
    return gm_cp_collar(m, &planePoint, &normal, &end, &axis, 40, 3, 1, 0);
}

TEST(PlaneCollar, BuilderStoresAndRefuses) {
    ScopedModel m;
    ASSERT_EQ(FloorCollar(&m.m, gm_vector{0, 0, 1}), 0);
    ASSERT_EQ(m.m.count, 4);
    EXPECT_POINT_NEAR(NodeXYZ(m[0]), 40.0, 0.0, 0.0, 1e-9);  // where the axis meets the plane
    EXPECT_POINT_EQ(NodeXYZ(m[1]), 0.0, 0.0, -1.0);       // away from the collar
    EXPECT_POINT_EQ(NodeXYZ(m[3]), 40.0, 3.0, 0.0);
    const gm_point plane{0, 0, 0}, end{0, 0, 80};
    const gm_vector up{0, 0, 1}, along{1, 0, 0};
    EXPECT_EQ(gm_cp_collar(&m.m, &plane, &up, &end, &along, 40, 0, 1, 0), -1);  // parallel to the plane
    EXPECT_EQ(gm_cp_collar(&m.m, &plane, &up, &plane, &up, 40, 0, 1, 0), -1);   // free end on the plane
    EXPECT_EQ(gm_cp_collar(&m.m, &plane, &up, &end, &up, 0, 0, 1, 0), -1);
    EXPECT_EQ(m.m.count, 4);
}

TEST(PlaneCollar, ModelsMeetThePlane) {
    ScopedModel m, faces, surface;
    FloorCollar(&m.m, gm_vector{0, 0, -1});
    gm_model_create_facemodel(&m.m, &faces.m, 0);
    ASSERT_EQ(faces.m.count, 16 * 4);
    int onPlane = 0;
    for (int i = 0; i < faces.m.count; ++i) onPlane += std::fabs(NodeXYZ(faces[i]).z) < 1e-9;
    EXPECT_EQ(onPlane, 16 * 2);
    gm_model_create_surfacemodel(&m.m, &surface.m, 0);
    EXPECT_EQ(surface.m.count, 1 + 4 * 16);
}

TEST(PlaneCollar, Pictures) {
    ScopedModel m;
    FloorCollar(&m.m, gm_vector{0, 0, 1});
    pictures::Check(m.m, "cpcollar", {{0.5, 0, -1}, {0, 1, 0}, {0.5, 0.8, -0.6}});
}

}  // namespace
