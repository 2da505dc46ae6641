// The nut: the builder's corner and width limits, the views along, across and oblique to the
// axis with and without hidden back edges, the face, mesh and surface models, and its picture.
#include "shape_pictures.h"

namespace {

const gm_point kMiddle{0, 0, 0};
const gm_vector kCorner{1, 0, 0}, kAxis{0, 0, 1};

// A hexagonal nut of width 4 and height 2 about z, pen 5.
void Hexagon(gm_model* m, double height = 2, int16_t flags = 0) {
    ASSERT_EQ(gm_nut(m, &kMiddle, &kCorner, &kAxis, 6, 4, height, 5, flags), 0);
}

TEST(Nut, BuilderKeepsToFiveToTwentyCornersAndAWidth) {
    const struct {
        int16_t corners;
        double width;
        int result;
    } cases[] = {{4, 4, -1}, {5, 4, 0}, {20, 4, 0}, {21, 4, -1}, {6, 0.005, -1}};
    for (const auto& c : cases) {
        ScopedModel m;
        EXPECT_EQ(gm_nut(&m.m, &kMiddle, &kCorner, &kAxis, c.corners, c.width, 1, 5, 0), c.result) << c.corners;
        EXPECT_EQ(m.m.count, c.result == 0 ? 4 : 0);
    }
    ScopedModel m;
    const gm_vector corner{0, 2, 0}, axis{0, 0, -3};
    gm_nut(&m.m, &kMiddle, &corner, &axis, 6, 4, 2, 5, 0x200);
    EXPECT_EQ(Dump(m.m),
              "2601 5 0.000 0.000 0.000\n2602 6 0.000 1.000 0.000\n2603 512 0.000 0.000 -1.000\n"
              "2604 0 4.000 2.000 0.000\n");
}

TEST(Nut, SeenAlongItsAxisItIsOneHexagonAndOneHidingFace) {
    ScopedModel m;
    Hexagon(&m.m);
    Picture p;
    Draw(m.m, Eye(0, 0, -1), 0, &p);
    EXPECT_EQ(Types(p.edges.m), (std::vector<int>{1001, 1002, 1002, 1002, 1002, 1002, 1003}));
    EXPECT_POINT_NEAR(NodeXYZ(p.edges[0]), 2.0, 0.0, 1.0, 1e-12);  // the top face, first corner
    EXPECT_EQ(FaceSizes(p.shadow.m), std::vector<int>{6});
}

TEST(Nut, ObliqueViewsShowTheSilhouetteAndTheVisibleVerticalEdges) {
    ScopedModel m;
    Hexagon(&m.m);
    const gm_vector view{0.2, 0.7, -0.7};
    Picture p, hidden;
    Draw(m.m, Eye(view.x, view.y, view.z), 0, &p);
    Draw(m.m, Eye(view.x, view.y, view.z), 1, &hidden);
    // The near hexagon closed, one silhouette polyline, and lines for the vertical edges between.
    int polylines = 0, lines = 0, hiddenPieces = 0;
    for (int i = 0; i < p.edges.m.count; ++i) {
        if (p.edges[i].type != 1001) continue;
        int k = i + 1;
        while (p.edges[k].type == 1002) ++k;
        (k - i == 1 ? lines : polylines) += 1;
    }
    EXPECT_EQ(polylines, 2);
    EXPECT_EQ(lines, 2);  // a hexagon seen from a general direction shows three side faces
    for (int i = 0; i < hidden.edges.m.count; ++i) hiddenPieces += hidden.edges[i].attr == 98;
    EXPECT_GT(hiddenPieces, 0);
    for (int i = 0; i < p.edges.m.count; ++i) EXPECT_NE(p.edges[i].attr, 98);
    // The near face and the three visible side faces hide.
    EXPECT_EQ(FaceSizes(p.shadow.m), (std::vector<int>{6, 4, 4, 4}));
}

TEST(Nut, SeenAcrossItsAxisItShowsItsSidesOnly) {
    ScopedModel m;
    Hexagon(&m.m);
    Picture p;
    Draw(m.m, Eye(0, 1, 0), 0, &p);
    // Two polylines (near and far corners from silhouette to silhouette) and a vertical edge at
    // each of their corners; no end face.
    EXPECT_EQ(FaceSizes(p.shadow.m), (std::vector<int>{4, 4, 4}));
    EXPECT_EQ(p.edges[0].type, 1001);
}

TEST(Nut, FaceMeshAndSurfaceModels) {
    ScopedModel m, flat, faces, flatFaces, mesh, openMesh, surface;
    Hexagon(&m.m);
    Hexagon(&flat.m, 0);
    gm_model_create_facemodel(&m.m, &faces.m, 0);
    gm_model_create_facemodel(&flat.m, &flatFaces.m, 0);
    // Top fan, six side quadrilaterals, bottom fan.
    EXPECT_EQ(faces.m.count, 6 * 3 + 6 * 4 + 6 * 3);
    EXPECT_EQ(faces[0].attr, 5);
    EXPECT_EQ(faces[1].attr, 99);
    EXPECT_EQ(faces[18 + 1].attr, 96);  // a vertical edge of a side
    EXPECT_EQ(flatFaces.m.count, 6 * 3);  // height 0: only the top fan
    gm_model_create_meshmodel(&m.m, &mesh.m, 0);
    gm_model_create_meshmodel(&m.m, &openMesh.m, 0x1000);
    EXPECT_EQ(mesh[3].attr, 57);
    EXPECT_EQ(openMesh[3].attr, 121);
    EXPECT_EQ(mesh.m.count, 2 * 14 + 6 * 4);
    EXPECT_EQ(openMesh.m.count, 2 * 12 + 6 * 4);
    gm_model_create_surfacemodel(&m.m, &surface.m, 0);
    EXPECT_EQ(surface.m.count, 2 * (6 + 3) + 6 * 6);
}

TEST(Nut, Picture) {
    ScopedModel m;
    Hexagon(&m.m, 1.5);
    pictures::Check(m.m, "nut", {{0, 0, -1}, {0, 1, 0}, {0.3, 0.7, -0.6}});
}

}  // namespace
