// The line-and-arc face: arcs and straight runs in the edge picture, auxiliary edges left out,
// hiding triangles of the polygonised outline, an arc point on its chord, and its picture.
#include "shape_pictures.h"

namespace {

// 2051 A (pen 5), 2053 M, 2052 B (pen 6), 2054 E (pen 7): an arc from A through M to B, then B, E, A.
void ArcFace(gm_model* m, int16_t penA = 5, int16_t penB = 6, int16_t penE = 7, gm_point mid = {0, 2, 0}) {
    const gm_point a{-2, 0, 0}, b{2, 0, 0}, e{0, -3, 0};
    gm_paface_startpoint(m, &a, penA);
    gm_paface_arcpoint(m, &mid);
    gm_paface_midpoint(m, &b, penB);
    gm_paface_endpoint(m, &e, penE);
}

TEST(LineAndArcFace, EdgesAreTheArcAndAClosedPolyline) {
    ScopedModel m;
    ArcFace(&m.m);
    Picture p;
    Draw(m.m, Eye(0, 0, -1), 0, &p);
    EXPECT_EQ(Types(p.edges.m), (std::vector<int>{1011, 1012, 1013, 1014, 1001, 1002, 1003}));
    EXPECT_EQ(p.edges[0].attr, 5);
    EXPECT_POINT_NEAR(NodeXYZ(p.edges[0]), 0.0, 0.0, 0.0, 1e-12);  // the arc's centre
    EXPECT_EQ(Dump(p.edges.m).substr(Dump(p.edges.m).find("1001")),
              "1001 6 2.000 0.000 0.000\n1002 7 0.000 -3.000 0.000\n1003 0 -2.000 0.000 0.000\n");
    // The hiding triangles: the half circle's 9 points without B, then B and E: 10 vertices, 8 triangles.
    EXPECT_EQ(FaceSizes(p.shadow.m), std::vector<int>(8, 3));
}

TEST(LineAndArcFace, AuxiliaryEdgesAreLeftOutAndAllAuxiliaryStillHides) {
    ScopedModel m, aux;
    ArcFace(&m.m, 5, 99, 7);
    ArcFace(&aux.m, 99, 99, 99);
    Picture p, q;
    Draw(m.m, Eye(0, 0, -1), 0, &p);
    Draw(aux.m, Eye(0, 0, -1), 0, &q);
    // The arc, then only E to A: the edge B-E is auxiliary.
    EXPECT_EQ(Types(p.edges.m), (std::vector<int>{1011, 1012, 1013, 1014, 1001, 1003}));
    EXPECT_POINT_EQ(NodeXYZ(p.edges[4]), 0.0, -3.0, 0.0);
    EXPECT_EQ(q.edges.m.count, 0);
    EXPECT_EQ(FaceSizes(q.shadow.m).size(), 8u);
}

TEST(LineAndArcFace, AnArcPointOnTheChordIsAStraightEdgeExceptInTheEdgePicture) {
    ScopedModel m, faces;
    ArcFace(&m.m, 5, 6, 7, gm_point{0, 0, 0});
    Picture p;
    Draw(m.m, Eye(0, 0, -1), 0, &p);
    // No arc element (the arc cannot be made), the polyline B, E, A stays.
    EXPECT_EQ(Types(p.edges.m), (std::vector<int>{1001, 1002, 1003}));
    EXPECT_EQ(FaceSizes(p.shadow.m), std::vector<int>{3});
    gm_model_create_facemodel(&m.m, &faces.m, 0);
    EXPECT_EQ(Types(faces.m), (std::vector<int>{2001, 2002, 2003}));
}

TEST(LineAndArcFace, FaceModelIsThePolygonisedOutlineInPiecesOfFour) {
    ScopedModel m, faces, mesh, surface;
    ArcFace(&m.m);
    gm_model_create_facemodel(&m.m, &faces.m, 0);
    // 10 vertices: the fan (P0..P3), (P0, P3..P5), (P0, P5..P7), (P0, P7..P9).
    std::vector<int> sizes;
    for (int i = 0; i < faces.m.count; ++i) {
        if (faces[i].type == 2001) sizes.push_back(0);
        ++sizes.back();
    }
    EXPECT_EQ(sizes, (std::vector<int>{4, 4, 4, 4}));
    EXPECT_EQ(faces[0].attr, 5);  // the arc's pen on its pieces
    EXPECT_POINT_EQ(NodeXYZ(faces[0]), -2.0, 0.0, 0.0);
    gm_model_create_meshmodel(&m.m, &mesh.m, 0);
    EXPECT_EQ(mesh[0].type, 3001);
    EXPECT_EQ(mesh[1].attr, 9);  // rows of (P0, Pk+1)
    gm_model_create_surfacemodel(&m.m, &surface.m, 0);
    EXPECT_EQ(surface[0].type, 3011);
    EXPECT_EQ(surface[0].attr, 5);
}

TEST(LineAndArcFace, RunsOfFewerThanThreeNodesAreRefused) {
    ScopedModel m, faces;
    const gm_point a{0, 0, 0}, b{1, 0, 0};
    gm_paface_startpoint(&m.m, &a, 5);
    gm_paface_endpoint(&m.m, &b, 5);
    Picture p;
    Draw(m.m, Eye(0, 0, -1), 0, &p);
    gm_model_create_facemodel(&m.m, &faces.m, 0);
    EXPECT_EQ(p.edges.m.count + p.shadow.m.count + faces.m.count, 0);
}

TEST(LineAndArcFace, Picture) {
    ScopedModel m;
    // A door-like outline: a round top between two straight sides, an arc on one side.
    const gm_point p0{-2, -3, 0}, p1{2, -3, 0}, p2{2, 1, 0}, top{0, 3, 0}, p3{-2, 1, 0}, side{-2.8, -0.6, 0},
                   last{-2, -2.2, 0};
    gm_paface_startpoint(&m.m, &p0, 5);
    gm_paface_midpoint(&m.m, &p1, 5);
    gm_paface_midpoint(&m.m, &p2, 5);
    gm_paface_arcpoint(&m.m, &top);
    gm_paface_midpoint(&m.m, &p3, 5);
    gm_paface_arcpoint(&m.m, &side);
    gm_paface_endpoint(&m.m, &last, 5);
    pictures::Check(m.m, "paface", {{0, 0, -1}, {0, -1, -0.02}, {0.4, -0.6, -0.7}});
}

}  // namespace
