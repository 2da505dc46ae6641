// The arc face: the builder, the nearer arc alone along the normal, the wall's own edges hidden
// by the wall from the side, its models and its picture.
#include "shape_pictures.h"

namespace {

// All three points lie on the circle of radius 2 about the origin. kEnd is the end of a quarter
// arc in the builder test, but the middle point of the half circle that Wall builds.
const gm_point kCentre{0, 0, 0}, kStart{2, 0, 0}, kEnd{0, 2, 0}, kTop{-2, 0, 0};

// No centre is given, so the arc is set by three points. The default pens all differ, so a pen in
// the output shows which edge it came from. A failed assertion here leaves only this helper, not
// the calling test.
void Wall(gm_model* m, int16_t upper = 1, int16_t lower = 2, int16_t a = 3, int16_t b = 4, int16_t side = 5) {
    ASSERT_EQ(gm_arcface(m, nullptr, &kStart, &kEnd, &kTop, 2, upper, lower, a, b, side), 0);
}

TEST(ArcFace, BuilderSetsUpTheArcOrRefusesIt) {
    ScopedModel m;
    // The same point as start and end spans no arc, so the call must fail and add no nodes.
    EXPECT_EQ(gm_arcface(&m.m, &kCentre, &kStart, nullptr, &kStart, 2, 1, 2, 3, 4, 5), -1);
    EXPECT_EQ(m.m.count, 0);
    ASSERT_EQ(gm_arcface(&m.m, &kCentre, &kStart, nullptr, &kEnd, 2, 1, 2, 3, 4, 5), 0);
    EXPECT_EQ(Dump(m.m), "2041 1 0.000 0.000 0.000\n2042 2 0.000 0.000 1.000\n2043 3 2.000 0.000 0.000\n"
                         "2044 4 0.000 2.000 0.000\n2045 5 2.000 0.000 0.000\n");
}

TEST(ArcFace, AlongTheNormalOnlyTheNearerArcShows) {
    ScopedModel m;
    Wall(&m.m);
    Picture above, below;
    Draw(m.m, Eye(0, 0, -1), 0, &above);
    Draw(m.m, Eye(0, 0, 1), 0, &below);
    ASSERT_EQ(Types(above.edges.m), (std::vector<int>{1011, 1012, 1013, 1014}));
    EXPECT_EQ(above.edges[0].attr, 1);
    // The height of 2 is split evenly about the plane of the arc, so the upper arc lies at z = 1
    // and the lower at z = -1.
    EXPECT_NEAR(above.edges[0].data.d[2], 1.0, 1e-12);
    EXPECT_EQ(below.edges[0].attr, 2);
    EXPECT_NEAR(below.edges[0].data.d[2], -1.0, 1e-12);
    // Seen along its normal the wall has no visible area, so it must cast no shadow face from
    // either side.
    EXPECT_EQ(above.shadow.m.count + below.shadow.m.count, 0);
}

TEST(ArcFace, FromTheSideTheWallHidesItsOwnBackEdges) {
    ScopedModel m;
    Wall(&m.m);
    Picture p, hidden;
    Draw(m.m, Eye(0.4, -0.8, -0.5), 0, &p);
    Draw(m.m, Eye(0.4, -0.8, -0.5), 1, &hidden);
    int hiddenPieces = 0;
    // Pen 98 marks the hidden pieces, which are looked for in the picture drawn with 1 as the
    // third argument.
    for (int i = 0; i < hidden.edges.m.count; ++i) hiddenPieces += hidden.edges[i].attr == 98;
    EXPECT_GT(hiddenPieces, 0);
    EXPECT_EQ(FaceSizes(p.shadow.m), std::vector<int>(8, 4));  // a half circle at 16 segments
}

TEST(ArcFace, Models) {
    ScopedModel m, faces, mesh, surface;
    Wall(&m.m, 1, 99, 3, 99, 5);
    gm_model_create_facemodel(&m.m, &faces.m, 0);
    // Eight segments give one quadrilateral each. Only the outer ends of the wall carry its side
    // pens; an edge shared by two neighbours gets 96.
    ASSERT_EQ(faces.m.count, 8 * 4);
    EXPECT_EQ(faces[0].attr, 1);
    EXPECT_EQ(faces[3].attr, 99);   // pen B at the start
    EXPECT_EQ(faces[1].attr, 96);
    EXPECT_EQ(faces[29].attr, 3);   // pen A at the end
    gm_model_create_meshmodel(&m.m, &mesh.m, 0);
    // Eight segments have nine division points, once along each of the two arcs.
    EXPECT_EQ(mesh.m.count, 2 * 9);
    EXPECT_EQ(mesh[0].attr, 1);
    EXPECT_EQ(mesh[3].attr, 8 + 4);
    gm_model_create_surfacemodel(&m.m, &surface.m, 0);
    EXPECT_EQ(surface.m.count, 1 + 4 * 9);
    EXPECT_EQ(surface[0].attr, 1);
}

TEST(ArcFace, Picture) {
    ScopedModel m;
    // The pens all differ here as well, so an edge drawn with the wrong one changes the picture.
    Wall(&m.m);
    pictures::Check(m.m, "arcface", {{0, 0, -1}, {0, -1, 0}, {0.4, -0.8, -0.5}}, 1);
}

}  // namespace
