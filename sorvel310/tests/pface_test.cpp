// The plane polygon face's generators: outlines without leading and trailing auxiliary edges,
// hiding faces and face splits of larger polygons, edge-on faces, meshes and surfaces.
#include "sorvel_test_util.h"

namespace {

void Polygon(gm_model* m, const std::vector<gm_point>& p, const std::vector<int16_t>& pens) {
    gm_pface_startpoint(m, &p[0], pens[0]);
    for (size_t k = 1; k + 1 < p.size(); ++k) gm_pface_midpoint(m, &p[k], pens[k]);
    gm_pface_endpoint(m, &p.back(), pens.back());
}

const std::vector<gm_point> kSquare = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};

TEST(PolygonFace, OutlinesLeaveOutOuterAuxiliaryEdges) {
    gm_eyeinfo eye = Eye(0, 0, -1);
    const struct {
        std::vector<int16_t> pens;
        std::string edges;
    } table[] = {
        {{99, 5, 5, 99}, "1001 5 1.000 0.000 0.000\n1002 5 1.000 1.000 0.000\n1003 0 0.000 1.000 0.000\n"},
        {{5, 99, 99, 5},
         "1001 5 0.000 0.000 0.000\n1002 99 1.000 0.000 0.000\n1002 99 1.000 1.000 0.000\n"
         "1002 5 0.000 1.000 0.000\n1003 0 0.000 0.000 0.000\n"},
    };
    for (const auto& row : table) {
        ScopedModel m, edges;
        Polygon(&m.m, kSquare, row.pens);
        gm_model_create_edgepic(&m.m, &eye, &edges.m, 0);
        EXPECT_EQ(Dump(edges.m), row.edges);
    }
    // All auxiliary: nothing without a shadow; with one, the face and a pen-99 closing edge.
    ScopedModel tri, edges, shadow;
    Polygon(&tri.m, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {99, 99, 99});
    gm_model_create_edgepic(&tri.m, &eye, &edges.m, 0);
    EXPECT_EQ(edges.m.count, 0);
    gm_model_create_edgepic_and_shadow(&tri.m, &eye, &edges.m, &shadow.m, 0);
    EXPECT_EQ(Dump(edges.m), "1001 99 0.000 1.000 0.000\n1003 0 0.000 0.000 0.000\n");
    EXPECT_EQ(FaceSizes(shadow.m), std::vector<int>{3});
}

TEST(PolygonFace, LargePolygonsAreFans) {
    gm_eyeinfo eye = Eye(0, 0, -1);
    std::vector<gm_point> hexagon, pentagon;
    for (int k = 0; k < 6; ++k) hexagon.push_back({std::cos(k * M_PI / 3), std::sin(k * M_PI / 3), 0});
    for (int k = 0; k < 5; ++k) pentagon.push_back({std::cos(k * 2 * M_PI / 5), std::sin(k * 2 * M_PI / 5), 0});
    ScopedModel hex, pent, hs, ps, faces;
    Polygon(&hex.m, hexagon, {1, 1, 1, 1, 1, 1});
    Polygon(&pent.m, pentagon, {0, 1, 2, 3, 4});
    gm_model_create_shadow(&hex.m, &eye, &hs.m, 256);
    gm_model_create_shadow(&pent.m, &eye, &ps.m, 256);
    EXPECT_EQ(FaceSizes(hs.m), (std::vector<int>{4, 4}));
    EXPECT_EQ(FaceSizes(ps.m), (std::vector<int>{4, 3}));
    EXPECT_POINT_EQ(NodeXYZ(hs[8]), NodeXYZ(hs[0]).x, NodeXYZ(hs[0]).y, 0.0);  // the same plane point
    EXPECT_POINT_EQ(NodeXYZ(hs[9]), 0.0, 0.0, 1.0);
    gm_model_create_facemodel(&pent.m, &faces.m, 0);
    std::vector<int> pens;
    for (int i = 0; i < faces.m.count; ++i) pens.push_back(faces[i].attr);
    EXPECT_EQ(Types(faces.m), (std::vector<int>{2001, 2002, 2002, 2003, 2001, 2002, 2003}));
    EXPECT_EQ(pens, (std::vector<int>{0, 1, 2, 99, 99, 3, 4}));
}

TEST(PolygonFace, EdgeOnFacesDrawTheirNearEdges) {
    ScopedModel m, edges, shadow;
    Polygon(&m.m, kSquare, {5, 5, 5, 5});
    gm_eyeinfo eye = Eye(0, 1, 0);  // the face's plane holds the view direction
    gm_model_create_edgepic_and_shadow(&m.m, &eye, &edges.m, &shadow.m, 0);
    EXPECT_EQ(shadow.m.count, 0);
    // The near edge (y = 0) and the two side edges through the centre's line; not the far one.
    EXPECT_EQ(Dump(edges.m),
              "1001 5 0.000 0.000 0.000\n1003 0 1.000 0.000 0.000\n"
              "1001 5 1.000 0.000 0.000\n1003 0 1.000 1.000 0.000\n"
              "1001 5 0.000 1.000 0.000\n1003 0 0.000 0.000 0.000\n");
}

TEST(PolygonFace, MeshAndSurface) {
    ScopedModel tri, quad, meshes, surfaces;
    Polygon(&tri.m, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {99, 5, 5});
    gm_model_create_meshmodel(&tri.m, &meshes.m, 0);
    EXPECT_EQ(Dump(meshes.m), "3001 5 0.000 0.000 0.000\n3002 2 1.000 0.000 0.000\n3002 2 0.000 0.000 0.000\n"
                              "3003 9 0.000 1.000 0.000\n");
    // First three vertices in line: the normal comes from P3; the corners are P0, P3, P1, P2.
    Polygon(&quad.m, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}}, {5, 5, 5, 5});
    gm_model_create_surfacemodel(&quad.m, &surfaces.m, 0);
    EXPECT_EQ(Dump(surfaces.m), "3011 3 2.000 2.000 0.000\n3012 0 0.000 0.000 1.000\n3013 0 0.000 0.000 0.000\n"
                                "3013 0 0.000 1.000 0.000\n3013 0 1.000 0.000 0.000\n3013 0 2.000 0.000 0.000\n");
}

}  // namespace
