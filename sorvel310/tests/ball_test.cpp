// The ball and the band between two rings: one outline circle and one disk from any view, the
// latitude rings of its faces, meshes and surfaces, and its picture.
#include "core/sorvel_internal.h"
#include "models/shapes.h"
#include "shape_pictures.h"

namespace {

// The centre lies away from the origin with three different coordinates, so a forgotten offset or
// swapped axes would show.
const gm_point kCentre{1, 2, 3};

TEST(Ball, BuilderRefusesATinyRadius) {
    ScopedModel m;
    // A refused ball must leave the model empty, which the next line checks.
    EXPECT_EQ(gm_ball(&m.m, &kCentre, 0.005, 5, 0), -1);
    EXPECT_EQ(m.m.count, 0);
    EXPECT_EQ(gm_ball(&m.m, &kCentre, 2, 5, 9), 0);
    EXPECT_EQ(Dump(m.m), "2581 5 1.000 2.000 3.000\n2582 9 2.000 0.000 0.000\n");
}

TEST(Ball, FromAnyViewItIsOneCircleAndOneDisk) {
    ScopedModel m;
    gm_ball(&m.m, &kCentre, 2, 5, 0);
    // The views run along an axis, along another axis and obliquely, since the outline must follow
    // the direction of view.
    for (gm_vector v : {gm_vector{0, 0, -1}, gm_vector{1, 0, 0}, gm_vector{0.3, -0.5, 0.8}}) {
        Picture p;
        Draw(m.m, Eye(v.x, v.y, v.z), 0, &p);
        ASSERT_EQ(Types(p.edges.m), (std::vector<int>{1021, 1022, 1023}));
        gm_vector normal = NodeXYZ(p.edges[1]);
        // The circle's normal may point with the view or against it: angles of 0 and pi both lie
        // pi/2 away from pi/2, so this one comparison accepts either.
        EXPECT_NEAR(std::fabs(gm_vector_angle(&normal, &v) - 1.5707963267948966), 1.5707963267948966, 1e-9);
        EXPECT_EQ(FaceSizes(p.shadow.m), std::vector<int>{16});
        EXPECT_EQ(p.shadow[0].attr, 2);
    }
    ScopedModel aux;
    // Pen 99 suppresses the outline, but the ball must still yield its one disk to hide what lies
    // behind it.
    gm_ball(&aux.m, &kCentre, 2, 99, 0);
    Picture q;
    Draw(aux.m, Eye(0, 0, -1), 0, &q);
    EXPECT_EQ(q.edges.m.count, 0);
    EXPECT_EQ(FaceSizes(q.shadow.m).size(), 1u);
}

TEST(Ball, FacesMeshesAndSurfacesRunInLatitudeRings) {
    ScopedModel m, faces, mesh, openMesh, surface;
    gm_ball(&m.m, &kCentre, 2, 5, 0);
    gm_model_create_facemodel(&m.m, &faces.m, 0);
    // 16 segments: 7 rings, 16 triangles at each pole and 6 bands of 16 quadrilaterals.
    EXPECT_EQ(faces.m.count, 2 * 16 * 3 + 6 * 16 * 4);
    for (int i = 0; i < faces.m.count; ++i) ASSERT_EQ(faces[i].attr, 96);
    // The centre's z of 3 plus the radius of 2 gives 5.
    EXPECT_POINT_NEAR(NodeXYZ(faces[0]), 1.0, 2.0, 5.0, 1e-12);  // the top pole
    gm_model_create_meshmodel(&m.m, &mesh.m, 0);
    // The nine rows are the seven rings and the two poles. Without the option each row repeats its
    // first point at the end and has 17 points; with 0x1000 it has 16.
    gm_model_create_meshmodel(&m.m, &openMesh.m, 0x1000);
    EXPECT_EQ(mesh.m.count, 9 * 17);
    EXPECT_EQ(mesh[3].attr, 37);
    EXPECT_EQ(openMesh.m.count, 9 * 16);
    EXPECT_EQ(openMesh[3].attr, 101);
    gm_model_create_surfacemodel(&m.m, &surface.m, 0);
    // After one head node come two nodes for each of the 9 times 16 points. The first of each pair
    // is the normal, so the last normal is the node before the last.
    EXPECT_EQ(surface.m.count, 1 + 2 * 9 * 16);
    EXPECT_POINT_EQ(NodeXYZ(surface[1]), 0.0, 0.0, 1.0);
    EXPECT_POINT_EQ(NodeXYZ(surface[surface.m.count - 2]), 0.0, 0.0, -1.0);
}

TEST(Ball, BandBetweenTwoRingsStartsTheSecondNearTheFirst) {
    ScopedModel m;
    const gm_point c1{0, 0, 0}, c2{0, 0, 5};
    // n2 has length 1, as 0.36 + 0.64 = 1, and is tilted by acos(0.8), about 0.6435, from n1.
    const gm_vector n1{0, 0, 1}, n2{0, 0.6, 0.8};
    ASSERT_EQ(sorvel::gm_band_rings(&m.m, &c1, &n1, 2, 5, &c2, &n2, 1, 6, 96, 8), 0);
    // Each of the eight segments is a quadrilateral whose edges carry the first ring's pen, the
    // joint pen 96, the second ring's pen and 96 again for the other joint.
    ASSERT_EQ(m.m.count, 8 * 4);
    EXPECT_EQ(m[0].attr, 5);
    EXPECT_EQ(m[1].attr, 96);
    EXPECT_EQ(m[2].attr, 6);
    // Nodes 0 and 3 are the starting points of the two rings. Each is taken relative to its own
    // centre, so the 5 between the centres does not enter the angle.
    gm_vector s1{m[0].data.d[0], m[0].data.d[1], m[0].data.d[2] - 0}, s2{m[3].data.d[0], m[3].data.d[1],
                                                                         m[3].data.d[2] - 5};
    // The limit lies just above the tilt of 0.6435, so the starts may differ by the tilt but
    // hardly by any turn about the axis.
    EXPECT_LT(gm_vector_angle(&s1, &s2), 0.65);  // the starts face the same way
    // Two segments cannot enclose an area, so the call must fail.
    EXPECT_EQ(sorvel::gm_band_rings(&m.m, &c1, &n1, 2, 5, &c2, &n2, 1, 6, 96, 2), -1);
}

TEST(Ball, Picture) {
    ScopedModel m;
    gm_ball(&m.m, &kCentre, 2, 5, 0);
    // The centres are 4 apart and the radii add up to 3, so the balls do not touch and one can
    // cover the other only in the view.
    const gm_point c{5, 2, 3};
    gm_ball(&m.m, &c, 1, 5, 0);  // a smaller ball beside it, partly hidden from the side
    pictures::Check(m.m, "ball", {{0, 0, -1}, {1, 0.05, 0}, {0.6, 0.5, -0.6}});
}

}  // namespace
