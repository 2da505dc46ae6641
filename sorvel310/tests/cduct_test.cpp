// The circular duct and the circular face: end-on, side and oblique views of solid and hollow
// ducts, the axis turned toward the viewer, caps, and the circular face's edges and models.
#include "sorvel_test_util.h"

namespace {

// A duct of diameter 2 and length 10 along x through the origin, pen 5.
void Duct(gm_model* m, int flags = 0, double ax = 1) {
    const gm_point c{0, 0, 0};
    const gm_vector axis{ax, 0, 0};
    ASSERT_EQ(gm_cduct(m, &c, &axis, 2, 10, 5, flags), 0);
}

TEST(CircularDuct, BuilderRefusesTinySizes) {
    ScopedModel m;
    const gm_point c{0, 0, 0};
    const gm_vector axis{0, 3, 0};
    EXPECT_EQ(gm_cduct(&m.m, &c, &axis, 0.001, 10, 5, 0), -1);
    EXPECT_EQ(gm_cduct(&m.m, &c, &axis, 2, 0.001, 5, 0), -1);
    EXPECT_EQ(m.m.count, 0);
    EXPECT_EQ(gm_cduct(&m.m, &c, &axis, 2, 10, 5, 0x100), 0);
    EXPECT_EQ(Dump(m.m), "2521 5 0.000 0.000 0.000\n2522 256 0.000 1.000 0.000\n2523 0 2.000 10.000 0.000\n");
}

TEST(CircularDuct, EndOnGivesTheFrontCircleAndADisk) {
    ScopedModel m;
    Duct(&m.m);
    Picture p;
    Draw(m.m, Eye(-1, 0, 0), 0, &p);
    EXPECT_EQ(Dump(p.edges.m), "1021 5 5.000 0.000 0.000\n1022 0 1.000 0.000 0.000\n1023 0 1.000 0.000 0.000\n");
    EXPECT_EQ(FaceSizes(p.shadow.m), std::vector<int>{16});
    EXPECT_EQ(p.shadow[0].attr, 2);
    EXPECT_POINT_EQ(NodeXYZ(p.shadow[0]), 5.0, 0.0, 0.0);

    // A hollow duct without caps hides nothing end-on; with a start cap the disk lies at the back.
    ScopedModel hollow, capped;
    Duct(&hollow.m, 0x100);
    Duct(&capped.m, 0x100 | 0x10);
    Picture h, c;
    Draw(hollow.m, Eye(-1, 0, 0), 0, &h);
    Draw(capped.m, Eye(-1, 0, 0), 0, &c);
    EXPECT_EQ(h.shadow.m.count, 0);
    EXPECT_POINT_EQ(NodeXYZ(c.shadow[0]), -5.0, 0.0, 0.0);
}

TEST(CircularDuct, SideViewGivesSilhouettesHalfEndsAndTheAxialSection) {
    ScopedModel m;
    Duct(&m.m);
    Picture p;
    Draw(m.m, Eye(0, 0, -1), 0, &p);
    EXPECT_EQ(Dump(p.edges.m),
              "1001 5 -5.000 -1.000 0.000\n1003 0 5.000 -1.000 0.000\n"
              "1001 5 -5.000 1.000 0.000\n1003 0 5.000 1.000 0.000\n"
              "1011 5 -5.000 0.000 0.000\n1012 0 1.000 0.000 0.000\n1013 0 0.000 1.000 0.000\n"
              "1014 0 0.000 3.142 1.000\n"
              "1011 5 5.000 0.000 0.000\n1012 0 1.000 0.000 0.000\n1013 0 0.000 1.000 0.000\n"
              "1014 0 0.000 3.142 1.000\n");
    EXPECT_EQ(Dump(p.shadow.m),
              "501 0 0.000 0.000 0.000\n502 0 0.000 0.000 1.000\n503 0 0.000 0.000 0.000\n"
              "504 0 0.000 0.000 0.000\n505 0 -5.000 -1.000 0.000\n505 0 5.000 -1.000 0.000\n"
              "505 0 5.000 1.000 0.000\n505 0 -5.000 1.000 0.000\n");
    ScopedModel hollow;
    Duct(&hollow.m, 0x100);
    Picture h;
    Draw(hollow.m, Eye(0, 0, -1), 0, &h);
    EXPECT_EQ(FaceSizes(h.shadow.m), std::vector<int>(8, 4));  // facets over the near half
}

TEST(CircularDuct, ObliqueSolidAndHollow) {
    ScopedModel m;
    Duct(&m.m);
    Picture p;
    Draw(m.m, Eye(-1, 0, -1), 0, &p);
    EXPECT_EQ(Types(p.edges.m), (std::vector<int>{1001, 1003, 1001, 1003, 1011, 1012, 1013, 1014, 1021, 1022, 1023}));
    EXPECT_EQ(FaceSizes(p.shadow.m), (std::vector<int>{4, 9, 9}));
    EXPECT_EQ(p.shadow[8].attr, 3);   // the back end piece
    EXPECT_EQ(p.shadow[21].attr, 2);  // the front end piece

    Picture all;
    Draw(m.m, Eye(-1, 0, -1), 1, &all);  // the back end's hidden half follows with pen 98
    ASSERT_EQ(all.edges.m.count, 15);
    EXPECT_EQ(all.edges[8].type, 1011);
    EXPECT_EQ(all.edges[8].attr, 98);

    ScopedModel hollow;
    Duct(&hollow.m, 0x100 | 0x20);
    Picture h;
    Draw(hollow.m, Eye(-1, 0, -1), 0, &h);
    std::vector<int> sizes(16, 4);
    sizes.push_back(16);  // the far cap, in front
    EXPECT_EQ(FaceSizes(h.shadow.m), sizes);
}

TEST(CircularDuct, AnAxisPointingAwayIsTurnedWithItsEndBits) {
    ScopedModel away, toward;
    Duct(&away.m, 0x0001 | 0x0010, -1);  // start end (at +x) without edges, capped
    Duct(&toward.m, 0x0002 | 0x0020, 1);
    Picture a, t;
    Draw(away.m, Eye(-1, 0, -1), 0, &a);
    Draw(toward.m, Eye(-1, 0, -1), 0, &t);
    EXPECT_EQ(Dump(a.edges.m), Dump(t.edges.m));
    EXPECT_EQ(Dump(a.shadow.m), Dump(t.shadow.m));
}

TEST(CircularDuct, ModelsAndScale) {
    ScopedModel m, faces, meshes, surfaces;
    Duct(&m.m, 0x0010 | 0x0001);
    gm_model_create_facemodel(&m.m, &faces.m, 0);
    EXPECT_EQ(faces.m.count, 16 * 4 + 16 * 3);  // mantle and the start cap
    EXPECT_EQ(faces[0].attr, 99);               // the start ring has no edges
    EXPECT_EQ(faces[1].attr, 96);
    EXPECT_EQ(faces[2].attr, 5);
    gm_model_create_meshmodel(&m.m, &meshes.m, 0);
    EXPECT_EQ(meshes.m.count, 2 * 17 * 2);
    EXPECT_EQ(meshes[2].attr, 17);
    EXPECT_EQ(meshes[3].attr, 32 + 1);
    EXPECT_EQ(meshes[34 + 3].attr, 33 + 0x18 + 4);
    gm_model_create_surfacemodel(&m.m, &surfaces.m, 0);
    EXPECT_EQ(surfaces.m.count, 1 + 64 + 3 + 16);
    EXPECT_EQ(surfaces[0].attr, 2);

    gm_model_scale(&m.m, 2, 3, 3);
    EXPECT_EQ(Dump(m.m), "2521 5 0.000 0.000 0.000\n2522 17 1.000 0.000 0.000\n2523 0 6.000 20.000 0.000\n");
}

TEST(CircularFace, DiskRingAndAuxiliaryPens) {
    const gm_point c{0, 0, 0};
    const gm_vector n{0, 0, 1};
    ScopedModel disk, ring, hidden;
    EXPECT_EQ(gm_cface(&disk.m, &c, &n, 2, 1, 5, 6), -1);  // inner beyond outer
    ASSERT_EQ(gm_cface(&disk.m, &c, &n, 0, 1, 5, 6), 0);
    ASSERT_EQ(gm_cface(&ring.m, &c, &n, 0.05, 1, 5, 6), 0);
    ASSERT_EQ(gm_cface(&hidden.m, &c, &n, 0.5, 1, 99, 99), 0);
    gm_eyeinfo eye = Eye(0, -1, -1);
    Picture d, r, h;
    Draw(disk.m, eye, 0, &d);
    Draw(ring.m, eye, 0, &r);
    Draw(hidden.m, eye, 0, &h);
    EXPECT_EQ(Types(d.edges.m), (std::vector<int>{1021, 1022, 1023}));
    EXPECT_EQ(FaceSizes(d.shadow.m), std::vector<int>{16});
    EXPECT_EQ(Types(r.edges.m), (std::vector<int>{1021, 1022, 1023, 1021, 1022, 1023}));
    EXPECT_EQ(FaceSizes(r.shadow.m), std::vector<int>(16, 4));
    EXPECT_EQ(r.shadow[0].attr, 4);
    EXPECT_EQ(h.edges.m.count, 0);
    EXPECT_EQ(FaceSizes(h.shadow.m).size(), 16u);

    ScopedModel faces;
    gm_model_create_facemodel(&ring.m, &faces.m, 0);  // 0.05 is no hole in face models
    EXPECT_EQ(faces.m.count, 16 * 3);

    Picture edgeOn;
    Draw(disk.m, Eye(1, 0, 0), 0, &edgeOn);
    EXPECT_EQ(Types(edgeOn.edges.m), (std::vector<int>{1011, 1012, 1013, 1014}));
    EXPECT_EQ(edgeOn.shadow.m.count, 0);
}

}  // namespace
