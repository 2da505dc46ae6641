// The skin: the head's counts (68 points at most, counts rounded), profiles read and refused,
// polylines over a profile record's room refused, faces between profiles with each shared
// profile drawn once, the single arc profile, meshes, surfaces, the three-arc sweep and pictures.
#include "shape_pictures.h"

namespace {

const gm_vector kUp{0, 0, 1};

// A half circle of radius r at height z in the plane z, from +x through +y to -x.
void HalfCircle(gm_model* m, double z, double r, int16_t pen) {
    const gm_point c{0, 0, z};
    const gm_vector major{r, 0, 0};
    gm_ellipse(m, pen, &c, &kUp, &major, 0, 3.141592653589793, 1);
}

TEST(Skin, HeadKeepsAtMost68PointsAndCountsAreRoundedDown) {
    ScopedModel m;
    EXPECT_EQ(gm_skin(&m.m, 2, 100, 5, 3), 0);
    EXPECT_EQ(Dump(m.m), "2611 3 2.000 5.000 68.000\n");
    // A stored count of 2.95 reads as 3 profiles: with only two given, the run is cut off.
    ScopedModel odd, faces;
    gm_node head;
    gm_node_init(&head, 2611, 0, 2.95, 5, 8);
    gm_model_append_node(&odd.m, &head);
    HalfCircle(&odd.m, 0, 2, 5);
    HalfCircle(&odd.m, 1, 2, 5);
    gm_model_create_facemodel(&odd.m, &faces.m, 0);
    EXPECT_EQ(faces.m.count, 0);
    odd.m.nodes[0].data.d[0] = 1.95;  // two profiles
    gm_model_create_facemodel(&odd.m, &faces.m, 0);
    EXPECT_EQ(faces.m.count, 7 * 4);
}

TEST(Skin, TwoIdenticalArcsGiveQuadrilateralsWithTheSecondProfileAuxiliary) {
    ScopedModel m, faces;
    gm_skin(&m.m, 2, 5, 7, 0);
    HalfCircle(&m.m, 0, 2, 5);
    HalfCircle(&m.m, 0, 2, 6);
    gm_model_create_facemodel(&m.m, &faces.m, 0);
    ASSERT_EQ(faces.m.count, 4 * 4);
    for (int q = 0; q < 4; ++q) {
        EXPECT_EQ(faces[4 * q].attr, 5) << q;      // A's pen on the first profile
        EXPECT_EQ(faces[4 * q + 2].attr, 6) << q;  // B's pen: the last profile is drawn
    }
    // With three profiles the middle one is drawn by the first pair only.
    ScopedModel three, f3;
    gm_skin(&three.m, 3, 5, 7, 0);
    HalfCircle(&three.m, 0, 2, 5);
    HalfCircle(&three.m, 1, 2, 6);
    HalfCircle(&three.m, 2, 2, 8);
    gm_model_create_facemodel(&three.m, &f3.m, 0);
    ASSERT_EQ(f3.m.count, 8 * 4);
    EXPECT_EQ(f3[16].attr, 99);  // second pair: its A (the middle profile) set to 99
    EXPECT_EQ(f3[18].attr, 8);
}

TEST(Skin, OnePolylineProfileAndOverlongPolylinesAreRefused) {
    ScopedModel one, faces, shadow;
    gm_skin(&one.m, 1, 0, 5, 0);
    const gm_point pts[3] = {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}};
    gm_poly(&one.m, 5, pts, 3);
    gm_model_create_facemodel(&one.m, &faces.m, 0);
    Picture p;
    Draw(one.m, Eye(0, 0, -1), 0, &p);
    EXPECT_EQ(faces.m.count + p.edges.m.count + p.shadow.m.count, 0);
    // 69 points do not fit a profile record; 68 do.
    for (int count : {68, 69}) {
        ScopedModel m, f;
        gm_skin(&m.m, 2, 0, 5, 0);
        std::vector<gm_point> line;
        for (int i = 0; i < count; ++i) line.push_back(gm_point{0.1 * i, 0, 0});
        gm_poly(&m.m, 5, line.data(), count);
        HalfCircle(&m.m, 1, 2, 5);
        gm_model_create_facemodel(&m.m, &f.m, 0);
        int pfaces = 0;
        for (int i = 0; i < f.m.count; ++i) pfaces += f[i].type == 2001;
        EXPECT_EQ(pfaces, count == 68 ? 67 : 0) << count;  // refused: the profiles pass as plain lines
    }
}

TEST(Skin, OneArcProfileIsASegmentFace) {
    ScopedModel m, faces, mesh;
    gm_skin(&m.m, 1, 9, 5, 0);
    HalfCircle(&m.m, 0, 2, 6);
    gm_model_create_facemodel(&m.m, &faces.m, 0);
    ASSERT_EQ(faces.m.count, 8 * 3);
    EXPECT_POINT_NEAR(NodeXYZ(faces[0]), 0.0, 0.0, 0.0, 1e-12);  // the fan about the chord's midpoint
    EXPECT_EQ(faces[1].attr, 6);
    gm_model_create_meshmodel(&m.m, &mesh.m, 0);
    EXPECT_EQ(mesh[0].type, 3001);
    EXPECT_EQ(mesh[1].attr, 2);
    Picture p;
    Draw(m.m, Eye(0, 0, -1), 0, &p);
    EXPECT_EQ(p.edges[0].type, 1001);
    EXPECT_EQ(FaceSizes(p.shadow.m), std::vector<int>{9});
}

TEST(Skin, MeshAndSurfaceOfSeveralProfiles) {
    ScopedModel m, mesh, surface;
    gm_skin(&m.m, 3, 6, 7, 0);
    HalfCircle(&m.m, 0, 2, 99);
    HalfCircle(&m.m, 1, 2.5, 5);
    HalfCircle(&m.m, 2, 2, 99);
    gm_model_create_meshmodel(&m.m, &mesh.m, 0);
    ASSERT_EQ(mesh.m.count, 3 * 6);
    EXPECT_EQ(mesh[0].attr, 7);
    EXPECT_EQ(mesh[1].attr, 3);
    EXPECT_EQ(mesh[2].attr, 6);
    EXPECT_EQ(mesh[3].attr, 1 + 4);
    gm_model_create_surfacemodel(&m.m, &surface.m, 0);
    ASSERT_EQ(surface.m.count, 2 * 3 * 6 + 1);
    EXPECT_EQ(surface[0].attr, 1);
    // An arc's normal lies in its plane's... across the radius: here tangent to the circle, horizontal.
    EXPECT_NEAR(surface[1].data.d[2], 0.0, 1e-12);
}

TEST(Skin, ThreeArcsSweptAlongCircles) {
    ScopedModel m, swept, faces, sweptFaces;
    for (gm_model* model : {&m.m, &swept.m}) {
        gm_skin(model, 3, 5, 7, model == &swept.m ? 0x40 : 0);
        HalfCircle(model, 0, 2, 5);
        HalfCircle(model, 2, 3, 5);
        HalfCircle(model, 4, 2, 5);
    }
    gm_model_create_facemodel(&m.m, &faces.m, 0);
    gm_model_create_facemodel(&swept.m, &sweptFaces.m, 0);
    EXPECT_EQ(faces.m.count, 2 * 4 * 4);
    EXPECT_GT(sweptFaces.m.count, faces.m.count);  // more profiles along the bulge
}

TEST(Skin, Pictures) {
    ScopedModel m;
    gm_skin(&m.m, 3, 0, 5, 0x10 | 0x20 | 0x02);
    HalfCircle(&m.m, 0, 2, 5);
    HalfCircle(&m.m, 2, 3, 99);
    HalfCircle(&m.m, 4, 2, 5);
    pictures::Check(m.m, "skin", {{0, 0, -1}, {0, 1, 0}, {0.4, 0.8, -0.5}});
}

}  // namespace
