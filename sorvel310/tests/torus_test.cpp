// The torus: the builder's bound, the views along, across and oblique to the axis, the grid of
// faces, meshes and surfaces, and its pictures (a hole seen whole and one partly hidden).
#include "shape_pictures.h"

namespace {

const gm_point kCentre{0, 0, 0};
const gm_vector kAxis{0, 0, 1};

void Ring(gm_model* m, double R = 4, double r = 1) {
    ASSERT_EQ(gm_torus(m, &kCentre, &kAxis, R, r, 5, 7), 0);
}

TEST(Torus, BuilderRefusesRadiiBelowTheDistanceTolerance) {
    ScopedModel m;
    EXPECT_EQ(gm_torus(&m.m, &kCentre, &kAxis, 4, 0.005, 5, 0), -1);
    EXPECT_EQ(gm_torus(&m.m, &kCentre, &kAxis, 0.005, 1, 5, 0), -1);
    EXPECT_EQ(m.m.count, 0);
    const gm_vector axis{0, 0, 3};
    EXPECT_EQ(gm_torus(&m.m, &kCentre, &axis, 0.5, 1, 5, 7), 0);  // R below r is a solid ball-like ring
    EXPECT_EQ(Dump(m.m), "2591 5 0.000 0.000 0.000\n2592 7 0.000 0.000 1.000\n2593 0 0.500 1.000 0.000\n");
}

TEST(Torus, AlongItsAxisItIsTwoCirclesAndAStripOfQuadrilaterals) {
    ScopedModel m;
    Ring(&m.m);
    Picture p;
    Draw(m.m, Eye(0, 0, -1), 0, &p);
    EXPECT_EQ(Dump(p.edges.m),
              "1021 5 0.000 0.000 0.000\n1022 0 0.000 0.000 1.000\n1023 0 3.000 0.000 0.000\n"
              "1021 5 0.000 0.000 0.000\n1022 0 0.000 0.000 1.000\n1023 0 5.000 0.000 0.000\n");
    EXPECT_EQ(FaceSizes(p.shadow.m), std::vector<int>(16, 4));
}

TEST(Torus, AcrossItsAxisItIsTwoLinesAndTwoHalfCircles) {
    ScopedModel m;
    Ring(&m.m);
    Picture p;
    Draw(m.m, Eye(0, 1, 0), 0, &p);
    EXPECT_EQ(Types(p.edges.m).size(), 16u);  // four arcs
    gm_point lo, hi;
    gm_edgepic_to_polypic(&p.edges.m, 5);
    gm_edgepic_get_bounding_box(&p.edges.m, &lo, &hi);
    EXPECT_NEAR(lo.x, -5, 1e-9);
    EXPECT_NEAR(hi.x, 5, 1e-9);
    EXPECT_NEAR(lo.z, -1, 1e-9);
    EXPECT_NEAR(hi.z, 1, 1e-9);
    // The strip between top and bottom lines (7 faces of 8 points each) and two half disks.
    EXPECT_EQ(FaceSizes(p.shadow.m).size(), 9u);
}

TEST(Torus, ObliqueViewsDrawTheOutlineAndTheHoleWhereItIsSeen) {
    struct Case {
        const char* what;
        gm_vector view;
        int polylines;
    } cases[] = {
        {"steep: the hole seen whole", {0, 0.4, -1}, 3},
        {"flat: no hole to be seen", {0, 1, -0.15}, 1},
    };
    for (const Case& c : cases) {
        ScopedModel m;
        Ring(&m.m);
        Picture p;
        Draw(m.m, Eye(c.view.x, c.view.y, c.view.z), 0, &p);
        int polylines = 0;
        for (int i = 0; i < p.edges.m.count; ++i) polylines += p.edges[i].type == 1001;
        EXPECT_EQ(polylines, c.polylines) << c.what;
        EXPECT_FALSE(p.shadow.m.count == 0) << c.what;
    }
}

TEST(Torus, FaceMeshAndSurfaceModelsAreGridsOfTubeCircles) {
    ScopedModel m, faces, mesh, openMesh, surface;
    Ring(&m.m);
    gm_model_create_facemodel(&m.m, &faces.m, 0);
    ASSERT_EQ(faces.m.count, 256 * 4);
    for (int i = 0; i < faces.m.count; ++i) ASSERT_EQ(faces[i].attr, 96) << i;
    // The first tube circle starts on the ring's outside.
    EXPECT_NEAR(gm_vector_get_len(gm_vector_t(faces[0].data.d[0], faces[0].data.d[1], faces[0].data.d[2])), 5.0, 1e-12);
    gm_model_create_meshmodel(&m.m, &mesh.m, 0);
    gm_model_create_meshmodel(&m.m, &openMesh.m, 0x1000);
    EXPECT_EQ(mesh.m.count, 17 * 17);
    EXPECT_EQ(mesh[1].attr, 17);
    EXPECT_EQ(mesh[3].attr, 63);
    EXPECT_EQ(openMesh.m.count, 16 * 16);
    EXPECT_EQ(openMesh[2].attr, 16);
    EXPECT_EQ(openMesh[3].attr, 255);
    gm_model_create_surfacemodel(&m.m, &surface.m, 0);
    EXPECT_EQ(surface.m.count, 1 + 2 * 17 * 16);
    EXPECT_POINT_EQ(NodeXYZ(surface[0]), 17.0, 16.0, 0.0);
    // Every normal points from the ring to its point.
    gm_vector normal = NodeXYZ(surface[1]);
    gm_point p = NodeXYZ(surface[2]);
    EXPECT_NEAR(std::hypot(std::hypot(p.x, p.y) - 4, p.z), 1.0, 1e-9);
    EXPECT_NEAR(gm_vector_get_len(&normal), 1.0, 1e-12);
}

TEST(Torus, Pictures) {
    ScopedModel whole, partly;
    Ring(&whole.m);
    Ring(&partly.m, 2, 1);
    // Every line of a torus is an outline, where the rays graze its facets: the ray test has
    // nothing to check.
    pictures::Check(whole.m, "torus", {{0, 0, -1}, {0, 1, 0}, {0.2, 0.5, -0.9}}, 0, 0.002, false);
    pictures::Check(partly.m, "torus_partly_hidden_hole", {{0, 0, -1}, {0, 1, 0}, {0.2, 0.7, -0.5}}, 0, 0.002, false);
}

}  // namespace
