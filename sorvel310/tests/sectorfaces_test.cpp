// Sector, segment and ring-sector faces: the builders' refusals and the ring that becomes a
// sector, edges face-on and edge-on, hiding faces, the face, mesh and surface models, and the
// hidden-line pictures of each.
#include "shape_pictures.h"

namespace {

const gm_point kCentre{0, 0, 0}, kStart{2, 0, 0}, kEnd{0, 2, 0}, kHalfEnd{-2, 0, 0}, kTop{0, 2, 0};

TEST(SectorFaces, BuildersRefuseArcsThatCannotBeSetUp) {
    const gm_point onChord{0, 0, 0}, farEnd{-2, -0.001, 0};
    struct Case {
        const char* what;
        const gm_point *centre, *start, *middle, *end;
        int result;
    } cases[] = {
        {"quarter about the centre", &kCentre, &kStart, nullptr, &kEnd, 0},
        {"half circle about the centre", &kCentre, &kStart, nullptr, &kHalfEnd, -1},
        {"more than 179.9 degrees", &kCentre, &kStart, nullptr, &farEnd, -1},
        {"half circle through a middle point", nullptr, &kStart, &kTop, &kHalfEnd, 0},
        {"middle point on the chord", nullptr, &kStart, &onChord, &kHalfEnd, -1},
        {"coincident ends", &kCentre, &kStart, nullptr, &kStart, -1},
        {"end on the centre", &kCentre, &kStart, nullptr, &kCentre, -1},
    };
    for (const Case& c : cases) {
        ScopedModel sector, segment, ring;
        EXPECT_EQ(gm_sectorface(&sector.m, c.centre, c.start, c.middle, c.end, 1, 2, 3), c.result) << c.what;
        EXPECT_EQ(gm_segmentface(&segment.m, c.centre, c.start, c.middle, c.end, 1, 2), c.result) << c.what;
        EXPECT_EQ(gm_ringsectorface(&ring.m, c.centre, c.start, c.middle, c.end, 0.5, 1, 2, 3, 4, 0), c.result)
            << c.what;
        EXPECT_EQ(sector.m.count, c.result == 0 ? 4 : 0) << c.what;
        EXPECT_EQ(ring.m.count, c.result == 0 ? 5 : 0) << c.what;
    }
}

TEST(SectorFaces, BuildersStoreTheRunsAndARingWiderThanItsRadiusIsASector) {
    ScopedModel m;
    ASSERT_EQ(gm_sectorface(&m.m, &kCentre, &kStart, nullptr, &kEnd, 1, 2, 3), 0);
    EXPECT_EQ(Dump(m.m),
              "2021 3 0.000 0.000 0.000\n2022 1 0.000 0.000 1.000\n2023 2 2.000 0.000 0.000\n"
              "2024 0 0.000 2.000 0.000\n");
    ScopedModel ring, narrow;
    const gm_point s{0.3, 0, 0}, e{0, 0.3, 0};
    ASSERT_EQ(gm_ringsectorface(&ring.m, &kCentre, &s, nullptr, &e, 0.4, 1, 2, 3, 4, 0), 0);
    EXPECT_EQ(Types(ring.m), (std::vector<int>{2021, 2022, 2023, 2024}));
    EXPECT_EQ(ring[0].attr, 4);  // the outer arc's pen on the arc
    ASSERT_EQ(gm_ringsectorface(&narrow.m, &kCentre, &kStart, nullptr, &kEnd, 0.5, 1, 2, 3, 4, 1), 0);
    EXPECT_EQ(Dump(narrow.m),
              "2061 1 0.000 0.000 0.000\n2062 2 0.000 0.000 1.000\n2063 3 2.000 0.000 0.000\n"
              "2064 4 0.000 2.000 0.000\n2065 1 0.500 0.000 0.000\n");
}

TEST(SectorFaces, SectorRadiiAreOnePolylineWhenTheirPensAgree) {
    ScopedModel same, different;
    gm_sectorface(&same.m, &kCentre, &kStart, nullptr, &kEnd, 5, 5, 7);
    gm_sectorface(&different.m, &kCentre, &kStart, nullptr, &kEnd, 5, 6, 7);
    Picture a, b;
    Draw(same.m, Eye(0, 0, -1), 0, &a);
    Draw(different.m, Eye(0, 0, -1), 0, &b);
    EXPECT_EQ(Types(a.edges.m), (std::vector<int>{1001, 1002, 1003, 1011, 1012, 1013, 1014}));
    EXPECT_POINT_EQ(NodeXYZ(a.edges[1]), 0.0, 0.0, 0.0);
    EXPECT_EQ(Types(b.edges.m), (std::vector<int>{1001, 1003, 1001, 1003, 1011, 1012, 1013, 1014}));
    EXPECT_EQ(b.edges[0].attr, 5);
    EXPECT_EQ(b.edges[2].attr, 6);
    EXPECT_EQ(a.edges[3].attr, 7);
    // One hiding face: the arc's points closed through the centre (a quarter at 16 segments).
    EXPECT_EQ(FaceSizes(a.shadow.m), std::vector<int>{6});
}

TEST(SectorFaces, EdgeOnFacesDrawTheirNearEdgesAndHideNothing) {
    // Looking along -y at quarter sectors in the plane z = 0: the edges nearer the eye are drawn.
    const gm_point away1{-1, -1, 0}, away2{1, -1, 0}, near1{1, 1, 0}, near2{-1, 1, 0};
    struct Case {
        const char* what;
        const gm_point *start, *end;
        int16_t pens[3];
        std::vector<int> pensDrawn;
    } cases[] = {
        {"arc away from the eye: both radii", &away1, &away2, {5, 6, 7}, {5, 6}},
        {"arc towards the eye: the arc alone", &near1, &near2, {5, 6, 7}, {7}},
        {"every pen auxiliary: nothing", &near1, &near2, {99, 99, 99}, {}},
    };
    for (const Case& c : cases) {
        ScopedModel m;
        ASSERT_EQ(gm_sectorface(&m.m, &kCentre, c.start, nullptr, c.end, c.pens[0], c.pens[1], c.pens[2]), 0);
        Picture p;
        Draw(m.m, Eye(0, -1, 0), 0, &p);
        EXPECT_EQ(p.shadow.m.count, 0) << c.what;
        std::vector<int> drawn;
        for (int i = 0; i < p.edges.m.count; ++i)
            if (p.edges[i].type == 1001 || p.edges[i].type == 1011) drawn.push_back(p.edges[i].attr);
        EXPECT_EQ(drawn, c.pensDrawn) << c.what;
    }
}

TEST(SectorFaces, RingSectorSeenAlongItsAxisHidesWithQuadrilateralsAboutTheCentre) {
    ScopedModel m;
    gm_ringsectorface(&m.m, &kCentre, &kStart, nullptr, &kEnd, 1, 1, 2, 3, 4, 0);
    Picture p;
    Draw(m.m, Eye(0, 0, -1), 0, &p);
    EXPECT_EQ(FaceSizes(p.shadow.m), (std::vector<int>{4, 4, 4, 4}));
    for (int i = 0; i < p.shadow.m.count; ++i) {
        if (p.shadow[i].type != 501) continue;
        EXPECT_EQ(p.shadow[i].attr, 4);
        EXPECT_POINT_EQ(NodeXYZ(p.shadow[i]), 0.0, 0.0, 0.0);
    }
    // Two radial edges and two arcs.
    EXPECT_EQ(Types(p.edges.m), (std::vector<int>{1001, 1003, 1001, 1003, 1011, 1012, 1013, 1014, 1011, 1012, 1013,
                                                 1014}));
}

TEST(SectorFaces, ChordCutEndsMeetTheInnerCircleAlongTheChord) {
    ScopedModel m;
    gm_ringsectorface(&m.m, &kCentre, &kStart, nullptr, &kEnd, 0.5, 1, 2, 3, 4, 1);
    Picture p;
    Draw(m.m, Eye(0, 0, -1), 0, &p);
    // The start edge runs along the chord from the inner circle (radius 1.5) to the start.
    gm_point inner = NodeXYZ(p.edges[0]);
    EXPECT_NEAR(std::hypot(inner.x, inner.y), 1.5, 1e-9);
    EXPECT_NEAR(inner.x + inner.y, 2.0, 1e-9);  // on the chord x + y = 2
    EXPECT_POINT_NEAR(NodeXYZ(p.edges[1]), 2.0, 0.0, 0.0, 1e-12);
}

TEST(SectorFaces, FaceModelsAreFansAndBands) {
    ScopedModel sector, segment, ring;
    gm_sectorface(&sector.m, &kCentre, &kStart, nullptr, &kEnd, 1, 2, 3);
    gm_segmentface(&segment.m, &kCentre, &kStart, nullptr, &kEnd, 4, 5);
    gm_ringsectorface(&ring.m, &kCentre, &kStart, nullptr, &kEnd, 1, 6, 7, 8, 9, 0);
    ScopedModel sf, gf, rf;
    gm_model_create_facemodel(&sector.m, &sf.m, 0);
    gm_model_create_facemodel(&segment.m, &gf.m, 0);
    gm_model_create_facemodel(&ring.m, &rf.m, 0);
    // A quarter at 16 segments: four triangles, four quadrilaterals.
    ASSERT_EQ(sf.m.count, 12);
    EXPECT_EQ(sf[0].attr, 1);   // first triangle: the start radius
    EXPECT_EQ(sf[1].attr, 3);   // the arc
    EXPECT_EQ(sf[2].attr, 99);  // an inner spoke
    EXPECT_EQ(sf[11].attr, 2);  // last triangle: the end radius
    // The segment's fan is about the chord's midpoint, with the chord pen on its two outer spokes.
    ASSERT_EQ(gf.m.count, 12);
    for (int i = 0; i < 12; i += 3) EXPECT_POINT_NEAR(NodeXYZ(gf[i]), 1.0, 1.0, 0.0, 1e-12);
    EXPECT_EQ(gf[0].attr, 4);
    EXPECT_EQ(gf[11].attr, 4);
    ASSERT_EQ(rf.m.count, 16);
    EXPECT_EQ(Types(rf.m)[0], 2001);
    EXPECT_EQ(rf[0].attr, 6);   // inner start to outer start: the start edge
    EXPECT_EQ(rf[1].attr, 9);   // the outer arc
    EXPECT_EQ(rf[3].attr, 8);   // the inner arc
    EXPECT_EQ(rf[14].attr, 7);  // the last quadrilateral's end edge
}

TEST(SectorFaces, MeshAndSurfaceModels) {
    struct Case {
        const char* what;
        int16_t pens[4];
        int pen, flags;
    } sectors[] = {{"visible", {1, 2, 3, 0}, 1, 22}, {"no start radius", {99, 2, 3, 0}, 2, 30},
                   {"only the arc", {99, 99, 3, 0}, 3, 62}, {"nothing", {99, 99, 99, 0}, 0, 63}};
    for (const Case& c : sectors) {
        ScopedModel m, mesh;
        gm_sectorface(&m.m, &kCentre, &kStart, nullptr, &kEnd, c.pens[0], c.pens[1], c.pens[2]);
        gm_model_create_meshmodel(&m.m, &mesh.m, 0);
        ASSERT_EQ(mesh.m.count, 10) << c.what;  // two rows of the arc's five points
        EXPECT_EQ(mesh[0].attr, c.pen) << c.what;
        EXPECT_EQ(mesh[1].attr, 2) << c.what;
        EXPECT_EQ(mesh[2].attr, 5) << c.what;
        EXPECT_EQ(mesh[3].attr, c.flags) << c.what;
        EXPECT_EQ(mesh[9].type, 3003) << c.what;
    }
    ScopedModel ring, surface;
    gm_ringsectorface(&ring.m, &kCentre, &kStart, nullptr, &kEnd, 1, 6, 7, 8, 9, 0);
    gm_model_create_surfacemodel(&ring.m, &surface.m, 0);
    ASSERT_EQ(surface.m.count, 12);
    EXPECT_EQ(surface[0].type, 3011);
    EXPECT_EQ(surface[0].attr, 3);
    EXPECT_POINT_EQ(NodeXYZ(surface[0]), 2.0, 5.0, 0.0);
    EXPECT_POINT_NEAR(NodeXYZ(surface[2]), 1.0, 0.0, 0.0, 1e-12);   // inner row first
    EXPECT_POINT_NEAR(NodeXYZ(surface[7]), 2.0, 0.0, 0.0, 1e-12);   // then the outer row
}

TEST(SectorFaces, GeneratorsRefuseCutOffRuns) {
    ScopedModel m, faces;
    gm_sectorface(&m.m, &kCentre, &kStart, nullptr, &kEnd, 1, 2, 3);
    gm_model_delete_node(&m.m, 3);
    EXPECT_EQ(gm_model_create_facemodel(&m.m, &faces.m, 0), 0);
    EXPECT_EQ(faces.m.count, 0);
}

TEST(SectorFaces, Pictures) {
    ScopedModel m;
    const gm_point c1{-7, 0, 0}, s1{-4, 0, 0}, e1{-7, 3, 0};
    const gm_point c2{-2, 0, 0}, s2{0.5, -1, 0}, e2{-2, 2.7, 0};
    const gm_point c3{5, 0, 0}, s3{8, 0, 0}, m3{5, 3, 0}, e3{2, 0, 0};
    gm_sectorface(&m.m, &c1, &s1, nullptr, &e1, 5, 5, 5);
    gm_segmentface(&m.m, &c2, &s2, nullptr, &e2, 5, 5);
    gm_ringsectorface(&m.m, &c3, &s3, &m3, &e3, 1.2, 5, 5, 5, 5, 0);
    const gm_vector tilt{0.3, -0.8, -0.5};
    pictures::Check(m.m, "sectorfaces", {{0, 0, -1}, {0, -1, -0.02}, tilt});
}

}  // namespace
