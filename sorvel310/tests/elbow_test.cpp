// The elbow: its derived bend, the section counts and the refused angles, the face-on view with
// and without the inner arc, the sampled outline hidden against itself, the face, mesh and
// surface models, and its pictures.
#include "models/shapes.h"
#include "shape_pictures.h"

namespace {

const gm_point kCorner{0, 0, 0};
const gm_vector kX{1, 0, 0}, kY{0, 1, 0};

void Elbow(gm_model* m, double diameter = 1, double leg = 4, gm_vector leg2 = kY, int16_t flags = 0) {
    ASSERT_EQ(gm_elbow(m, &kCorner, &kX, &leg2, diameter, leg, 5, flags), 0);
}

TEST(Elbow, BuilderRefusesSmallSizesAndNormalisesTheLegs) {
    ScopedModel m;
    const gm_vector l1{2, 0, 0}, l2{0, 0, 3};
    EXPECT_EQ(gm_elbow(&m.m, &kCorner, &l1, &l2, 0.005, 4, 5, 0), -1);
    EXPECT_EQ(gm_elbow(&m.m, &kCorner, &l1, &l2, 1, 0.005, 5, 0), -1);
    EXPECT_EQ(m.m.count, 0);
    EXPECT_EQ(gm_elbow(&m.m, &kCorner, &l1, &l2, 1, 4, 5, 0x80), 0);
    EXPECT_EQ(Dump(m.m), "2541 5 0.000 0.000 0.000\n2542 128 1.000 0.000 0.000\n2543 0 0.000 0.000 1.000\n"
                         "2544 0 1.000 4.000 0.000\n");
}

TEST(Elbow, SectionsOfARightAngledElbow) {
    gm_point centre;
    std::vector<gm_point> centres;
    std::vector<gm_vector> directions;
    double R, alpha;
    ASSERT_EQ(sorvel::gm_elbow_sections(&kCorner, &kX, &kY, 4, 5, &centre, &centres, &directions, &R, &alpha), 0);
    EXPECT_NEAR(R, 4, 1e-12);
    EXPECT_POINT_NEAR(centre, 4.0, 4.0, 0.0, 1e-12);  // P + t L1 + t L2
    EXPECT_POINT_NEAR(centres[0], 4.0, 0.0, 0.0, 1e-12);
    EXPECT_POINT_NEAR(directions[0], -1.0, 0.0, 0.0, 1e-12);
    EXPECT_POINT_NEAR(centres[4], 0.0, 4.0, 0.0, 1e-12);
    EXPECT_POINT_NEAR(directions[4], 0.0, 1.0, 0.0, 1e-12);
    EXPECT_NEAR(gm_distance(&centres[2], &centre), 4, 1e-12);
    const gm_vector straight{-1, 0.004, 0}, narrow{0.9995, 0.031, 0};
    EXPECT_EQ(sorvel::gm_elbow_sections(&kCorner, &kX, &straight, 4, 5, &centre, &centres, &directions, &R, &alpha), -2);
    EXPECT_EQ(sorvel::gm_elbow_sections(&kCorner, &kX, &narrow, 4, 5, &centre, &centres, &directions, &R, &alpha), -2);
    EXPECT_EQ(sorvel::gm_elbow_sections(&kCorner, &kX, &kY, 0.05, 5, &centre, &centres, &directions, &R, &alpha), -1);
    EXPECT_EQ(sorvel::gm_elbow_sections(&kCorner, &kX, &kY, 4, 2, &centre, &centres, &directions, &R, &alpha), -1);
}

TEST(Elbow, SectionCountsFollowDiameterAndLeg) {
    const struct {
        double diameter, leg;
        int sections;
    } cases[] = {{1, 4, 7}, {1, 40, 10}, {5, 4, 5}};
    for (const auto& c : cases) {
        ScopedModel m, faces;
        Elbow(&m.m, c.diameter, c.leg);
        gm_model_create_facemodel(&m.m, &faces.m, 0);
        EXPECT_EQ(faces.m.count, (c.sections - 1) * 16 * 4) << c.leg;
    }
}

TEST(Elbow, RefusedAnglesGiveNothing) {
    for (gm_vector leg2 : {gm_vector{-1, 0.004, 0}, gm_vector{0.9995, 0.031, 0}}) {
        ScopedModel m, faces;
        Elbow(&m.m, 1, 4, leg2);
        Picture p;
        Draw(m.m, Eye(0, 0, -1), 0, &p);
        gm_model_create_facemodel(&m.m, &faces.m, 0);
        EXPECT_EQ(p.edges.m.count + p.shadow.m.count + faces.m.count, 0);
    }
}

TEST(Elbow, FaceOnViewsAreTheBendsArcsFromEitherSide) {
    ScopedModel thick, thin;
    Elbow(&thick.m, 7, 4);  // R - r = 0.5: no inner arc
    Elbow(&thin.m, 1, 4);
    Picture a, b, c;
    Draw(thick.m, Eye(0, 0, -1), 0, &a);
    Draw(thin.m, Eye(0, 0, -1), 0, &b);
    Draw(thin.m, Eye(0, 0, 1), 0, &c);
    auto arcs = [](const gm_model& m) {
        int n = 0;
        for (int i = 0; i < m.count; ++i) n += m.nodes[i].type == 1011;
        return n;
    };
    EXPECT_EQ(arcs(a.edges.m), 3);  // outer arc and the two ends
    EXPECT_EQ(arcs(b.edges.m), 4);
    gm_edgepic_to_polypic(&b.edges.m, 5);
    gm_edgepic_to_polypic(&c.edges.m, 5);
    gm_point lo1, hi1, lo2, hi2;
    gm_edgepic_get_bounding_box(&b.edges.m, &lo1, &hi1);
    gm_edgepic_get_bounding_box(&c.edges.m, &lo2, &hi2);
    EXPECT_POINT_NEAR(lo1, lo2.x, lo2.y, lo2.z, 1e-9);
    EXPECT_POINT_NEAR(hi1, hi2.x, hi2.y, hi2.z, 1e-9);
    EXPECT_EQ(FaceSizes(b.shadow.m).size(), FaceSizes(c.shadow.m).size());
}

TEST(Elbow, SideViewsHideTheFarEndBehindTheBend) {
    ScopedModel m;
    Elbow(&m.m, 1, 4);
    // Looking along -x from beyond the first end: the second end lies behind the bend's side.
    Picture p, hidden;
    Draw(m.m, Eye(-1, 0.2, -0.3), 0, &p);
    Draw(m.m, Eye(-1, 0.2, -0.3), 1, &hidden);
    int hiddenPieces = 0;
    for (int i = 0; i < hidden.edges.m.count; ++i) hiddenPieces += hidden.edges[i].attr == 98;
    for (int i = 0; i < p.edges.m.count; ++i) EXPECT_NE(p.edges[i].attr, 98);
    EXPECT_GT(hiddenPieces, 0);
    EXPECT_FALSE(p.shadow.m.count == 0);
}

TEST(Elbow, MeshAndSurfaceModels) {
    ScopedModel m, mesh, openMesh, surface;
    Elbow(&m.m, 1, 4, kY, 0x0001);
    gm_model_create_meshmodel(&m.m, &mesh.m, 0);
    gm_model_create_meshmodel(&m.m, &openMesh.m, 0x1000);
    EXPECT_EQ(mesh.m.count, 7 * 17);
    EXPECT_EQ(mesh[1].attr, 7);
    EXPECT_EQ(mesh[3].attr, 35);
    EXPECT_EQ(openMesh.m.count, 7 * 16);
    EXPECT_EQ(openMesh[3].attr, 35 + 0x40);
    gm_model_create_surfacemodel(&m.m, &surface.m, 0);
    EXPECT_EQ(surface.m.count, 1 + 2 * 7 * 16);
    EXPECT_NEAR(surface[2].data.d[1], 4.0, 0.51);  // the rows start at the second end (y = 4)
}

TEST(Elbow, Pictures) {
    ScopedModel m;
    Elbow(&m.m, 1.5, 4, kY, 0x80);
    pictures::Check(m.m, "elbow", {{0, 0, -1}, {0.02, -1, 0}, {-0.5, -0.6, -0.6}}, 0, 0.002, true);
    ScopedModel wide;
    const gm_vector leg2{-0.5, 0.866, 0};
    Elbow(&wide.m, 2.5, 3, leg2);
    // Both ends face away in the oblique view: the far half of each rim is hidden by the bend.
    pictures::Check(wide.m, "elbow_wide", {{0, 0, -1}, {1, 0.3, 0}, {0.4, 0.5, -0.7}}, 0, 0.002, true);
}

}  // namespace
