// The box: its builder, the edges and hiding faces of its axis views and its general view, the
// flag word, its face, mesh and surface models and its scaling.
#include "sorvel_test_util.h"

namespace {

// A 2 x 3 x 4 box at the origin with pen 5.
void Box(gm_model* m, int flags = 0) {
    const gm_point c{0, 0, 0};
    const gm_vector x{1, 0, 0}, z{0, 0, 1};
    ASSERT_EQ(gm_box(m, &c, &x, &z, 2, 3, 4, 5, flags), 0);
}

int Count(const gm_model& m, int type, int attr = -1000) {
    int n = 0;
    for (int i = 0; i < m.count; ++i) n += m.nodes[i].type == type && (attr == -1000 || m.nodes[i].attr == attr);
    return n;
}

TEST(Box, BuilderRefusesTinySizesAndNormalisesAxes) {
    ScopedModel m;
    const gm_point c{1, 2, 3};
    const gm_vector x{2, 0, 0}, z{0, 0, 3};
    EXPECT_EQ(gm_box(&m.m, &c, &x, &z, 0.005, 1, 1, 5, 0), -1);
    EXPECT_EQ(m.m.count, 0);
    EXPECT_EQ(gm_box(&m.m, &c, &x, &z, 0.01, 1, 2, 5, 0x80), 0);  // the tolerance itself is accepted
    EXPECT_EQ(Dump(m.m), "2501 5 1.000 2.000 3.000\n2502 128 1.000 0.000 0.000\n2503 0 0.000 0.000 1.000\n"
                         "2504 0 0.010 1.000 2.000\n");
}

TEST(Box, AxisViewGivesOneRectangleAndOneFace) {
    ScopedModel m;
    Box(&m.m);
    Picture p;
    Draw(m.m, Eye(-1, 0, 0), 0, &p);  // looking at the +x end
    EXPECT_EQ(Dump(p.edges.m),
              "1001 5 1.000 1.500 2.000\n1002 5 1.000 -1.500 2.000\n1002 5 1.000 -1.500 -2.000\n"
              "1002 5 1.000 1.500 -2.000\n1003 0 1.000 1.500 2.000\n");
    EXPECT_EQ(Dump(p.shadow.m),
              "501 0 1.000 0.000 0.000\n502 0 1.000 0.000 0.000\n503 0 0.000 0.000 0.000\n"
              "504 0 0.000 0.000 0.000\n505 0 1.000 1.500 2.000\n505 0 1.000 -1.500 2.000\n"
              "505 0 1.000 -1.500 -2.000\n505 0 1.000 1.500 -2.000\n");

    ScopedModel bare;
    Box(&bare.m, 0x0001 | 0x0002);
    Picture q;
    Draw(bare.m, Eye(-1, 0, 0), 0, &q);
    EXPECT_EQ(q.edges.m.count, 0);
    EXPECT_EQ(Dump(q.shadow.m), Dump(p.shadow.m));

    // From above with the -x end's edges off: the long edges and the +x edge only.
    ScopedModel open;
    Box(&open.m, 0x0001);
    Picture top;
    Draw(open.m, Eye(0, 0, -1), 0, &top);
    EXPECT_EQ(Dump(top.edges.m),
              "1001 5 1.000 1.500 2.000\n1003 0 -1.000 1.500 2.000\n"
              "1001 5 1.000 -1.500 2.000\n1003 0 -1.000 -1.500 2.000\n"
              "1001 5 1.000 1.500 2.000\n1003 0 1.000 -1.500 2.000\n");
    EXPECT_EQ(Count(top.shadow.m, 501), 1);
}

TEST(Box, GeneralViewWritesTheVisibleEdgesAndThreeFaces) {
    ScopedModel m;
    Box(&m.m);
    Picture p;
    Draw(m.m, Eye(-1, -2, -3), 0, &p);
    EXPECT_EQ(Dump(p.edges.m),
              "1001 5 -1.000 1.500 2.000\n1003 0 1.000 1.500 2.000\n"
              "1001 5 -1.000 1.500 -2.000\n1003 0 1.000 1.500 -2.000\n"
              "1001 5 -1.000 -1.500 2.000\n1003 0 1.000 -1.500 2.000\n"
              "1001 5 1.000 1.500 2.000\n1003 0 1.000 -1.500 2.000\n"
              "1001 5 1.000 -1.500 -2.000\n1003 0 1.000 1.500 -2.000\n"
              "1001 5 1.000 1.500 2.000\n1003 0 1.000 1.500 -2.000\n"
              "1001 5 1.000 -1.500 2.000\n1003 0 1.000 -1.500 -2.000\n"
              "1001 5 -1.000 1.500 2.000\n1003 0 -1.000 -1.500 2.000\n"
              "1001 5 -1.000 1.500 2.000\n1003 0 -1.000 1.500 -2.000\n");
    EXPECT_EQ(Count(p.shadow.m, 501), 3);
    EXPECT_EQ(NodeXYZ(p.shadow[0]).z, 2.0);   // +z face first
    EXPECT_EQ(NodeXYZ(p.shadow[8]).x, 1.0);   // then the +x end
    EXPECT_EQ(NodeXYZ(p.shadow[16]).y, 1.5);  // then the +y face

    // Option bit 1: all twelve edges, the three hidden ones with pen 98.
    Picture all;
    Draw(m.m, Eye(-1, -2, -3), 1, &all);
    EXPECT_EQ(Count(all.edges.m, 1001), 12);
    EXPECT_EQ(Count(all.edges.m, 1001, 98), 3);
}

TEST(Box, OpenEndAndEdgeOnViews) {
    // +x end open: its edge P2-P3 is hidden although the end faces the viewer.
    ScopedModel open;
    Box(&open.m, 0x0008 | 0x0200);
    Picture p;
    Draw(open.m, Eye(-1, -2, -3), 0, &p);
    EXPECT_EQ(Count(p.edges.m, 1001, 98), 5);  // P6-P2, P2-P3, P1-P2, P6-P7, P5-P6
    EXPECT_EQ(Count(p.shadow.m, 501), 3);       // open ends still hide

    // ez = 0: no z face.
    ScopedModel m;
    Box(&m.m);
    Picture side;
    Draw(m.m, Eye(-1, -1, 0), 0, &side);
    EXPECT_EQ(Count(side.shadow.m, 501), 2);
    // 0.999 exactly is no axis view.
    Picture almost;
    Draw(m.m, Eye(-0.999, -std::sqrt(1 - 0.999 * 0.999), 0), 0, &almost);
    EXPECT_EQ(Count(almost.shadow.m, 501), 2);
}

TEST(Box, CutOffRunYieldsNothing) {
    ScopedModel m, edges;
    Box(&m.m);
    m.m.count = 3;  // the size node is missing
    gm_eyeinfo eye = Eye(0, 0, -1);
    EXPECT_EQ(gm_model_create_edgepic(&m.m, &eye, &edges.m, 0), 0);
    EXPECT_EQ(edges.m.count, 0);
    m.m.count = 4;
}

TEST(Box, FaceMeshAndSurfaceModels) {
    ScopedModel m, faces, meshes, surfaces;
    Box(&m.m, 0x0001 | 0x0004);
    ASSERT_EQ(gm_model_create_facemodel(&m.m, &faces.m, 1), 0);
    ASSERT_EQ(faces.m.count, 26);
    EXPECT_EQ(faces[0].type, 1191);
    EXPECT_EQ(faces[1].type, 1192);
    EXPECT_POINT_EQ(NodeXYZ(faces[0]), -1.0, -1.5, -2.0);
    EXPECT_POINT_EQ(NodeXYZ(faces[1]), 1.0, 1.5, 2.0);
    // +z side: P0 pen, P4 99 (the -x end has no edges), P5 pen, P1 pen.
    EXPECT_EQ(faces[2].type, 2001);
    EXPECT_EQ(faces[3].attr, 99);
    EXPECT_EQ(faces[4].attr, 5);
    // Every edge is drawn exactly once: 12 edges, 1 of them per face pen, less the four -x edges.
    int drawn = 0;
    for (int i = 2; i < faces.m.count; ++i) drawn += faces[i].attr == 5;
    EXPECT_EQ(drawn, 8);

    ASSERT_EQ(gm_model_create_meshmodel(&m.m, &meshes.m, 0), 0);
    EXPECT_EQ(meshes.m.count, 4 * 4 + 4);  // four sides and the +x end (the -x end is open)
    EXPECT_EQ(meshes[3].attr, 32 + 4);
    EXPECT_EQ(meshes[19].attr, 63);

    ASSERT_EQ(gm_model_create_surfacemodel(&m.m, &surfaces.m, 0), 0);
    EXPECT_EQ(surfaces.m.count, 6 * 6);
    EXPECT_EQ(surfaces[0].type, 3011);
    EXPECT_EQ(surfaces[0].attr, 3);
    EXPECT_POINT_EQ(NodeXYZ(surfaces[1]), 0.0, 0.0, 1.0);
}

TEST(Box, ScalingKeepsUnitAxes) {
    ScopedModel m;
    Box(&m.m);
    gm_model_scale(&m.m, 2, 2, 2);
    EXPECT_EQ(Dump(m.m), "2501 5 0.000 0.000 0.000\n2502 0 1.000 0.000 0.000\n2503 0 0.000 0.000 1.000\n"
                         "2504 0 4.000 6.000 8.000\n");
}

}  // namespace
