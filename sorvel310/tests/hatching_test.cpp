// Hatching of polygon and circular faces, float models, and the collision test of two models.
#include "sorvel_test_util.h"

#include <map>

namespace {

// A line is a 1001 node and the node after it, so collecting the 1001 nodes of one pen gives one
// entry per line. The pen keeps hatch lines apart from outline lines.
std::vector<gm_node> Lines(const gm_model& m, int16_t pen) {
    std::vector<gm_node> starts;
    for (int i = 0; i < m.count; ++i)
        if (m.nodes[i].type == 1001 && m.nodes[i].attr == pen) starts.push_back(m.nodes[i]);
    return starts;
}

TEST(Hatching, PolygonFaceLinesRunAlongTheProjectedDirection) {
    ScopedModel m;
    const gm_point a{0, 0, 0}, b{4, 0, 0}, c{4, 2, 0}, d{0, 2, 0};
    gm_pface_4(&m.m, &a, 5, &b, 5, &c, 5, &d, 5);
    gm_pface_3(&m.m, &a, 6, &b, 6, &c, 6);  // another pen: untouched
    const gm_vector dir{1, 0, 1};            // projected into the face: along x
    ASSERT_EQ(gm_model_hatch_faces(&m.m, &dir, 0.5, 5, 7, 8), 0);
    EXPECT_EQ(Types(m.m)[0], 1001);  // the outline in the rim pen first
    EXPECT_EQ(m[0].attr, 8);
    std::vector<gm_node> hatch = Lines(m.m, 7);
    ASSERT_EQ(hatch.size(), 4u);  // offsets 0, 0.5, 1.0, 1.5 from the extreme edge; not 2 - 0.05
    for (size_t k = 0; k < hatch.size(); ++k) EXPECT_NEAR(hatch[k].data.d[1], 0.5 * k, 1e-9);
    EXPECT_EQ(Types(m.m).back(), 2003);  // the other face stays
    // The triangle takes the last three nodes, so its start is third from the end.
    EXPECT_EQ(m.m.nodes[m.m.count - 3].type, 2001);
}

TEST(Hatching, CircularFaceChords) {
    ScopedModel m;
    const gm_point c{0, 0, 0};
    const gm_vector n{0, 0, 1};
    gm_cface(&m.m, &c, &n, 0, 1, 4, 5);
    // No direction is given here, and the rim pen 99 leaves the outline out.
    gm_model_hatch_faces(&m.m, nullptr, 0.5, 5, 7, 99);
    std::vector<gm_node> hatch = Lines(m.m, 7);
    // With radius 1 and spacing 0.5 the chords lie at -0.5, 0 and 0.5 from the centre.
    ASSERT_EQ(hatch.size(), 3u);
    EXPECT_EQ(m.m.count, 6);  // three chords, no rim, the face's nodes dropped
    double half0 = std::sqrt(1 - 0.25);
    // The first chord is an outer one, so its end has coordinates of size 0.5 and about 0.866.
    // Adding the sizes gives 1.366 whichever axis the chords follow.
    EXPECT_NEAR(std::fabs(NodeXYZ(m[0]).x) + std::fabs(NodeXYZ(m[0]).y), 0.5 + half0, 1e-9);
}

TEST(FloatModel, RoundTripAndEmptyInput) {
    ScopedModel m, back;
    // These values are exact in single precision, so the trip through float loses nothing.
    const gm_point p{1.5, 2.25, -3};
    gm_snap_point(&m.m, 1101, &p);
    gm_floatmodel f;
    gm_floatmodel_init(&f);
    ScopedModel empty;
    EXPECT_EQ(gm_floatmodel_from_model(&f, &empty.m, 0), 0);
    EXPECT_EQ(f.count, 0);
    ASSERT_EQ(gm_floatmodel_from_model(&f, &m.m, 1), 0);
    ASSERT_EQ(f.count, 1);
    EXPECT_EQ(f.nodes[0].type, 1101);
    EXPECT_EQ(gm_floatmodel_to_model(&f, &back.m), 0);
    EXPECT_EQ(Dump(back.m), "1101 0 1.500 2.250 -3.000\n");
    gm_floatmodel_release(reinterpret_cast<gm_model*>(&f));
    EXPECT_EQ(f.nodes, nullptr);
}

TEST(Collision, OverlappingBoxesCrossTouchingOnesDoNot) {
    const gm_vector x{1, 0, 0}, z{0, 0, 1};
    // The boxes have edge 2 about these centres. The second overlaps the first from 0 to 1 on each
    // axis, hence the centre at 0.5, while the third only shares the plane x = 1.
    const gm_point c1{0, 0, 0}, c2{1, 1, 1}, c3{2, 0, 0};
    ScopedModel a, b, touching, lines;
    gm_box(&a.m, &c1, &x, &z, 2, 2, 2, 5, 0);
    gm_box(&b.m, &c2, &x, &z, 2, 2, 2, 5, 0);
    gm_box(&touching.m, &c3, &x, &z, 2, 2, 2, 5, 0);
    gm_point centre{9, 9, 9};
    EXPECT_EQ(gm_model_collision_cmp(&a.m, &b.m, &lines.m, &centre), 1);
    EXPECT_GT(lines.m.count, 0);
    EXPECT_POINT_NEAR(centre, 0.5, 0.5, 0.5, 1e-9);
    EXPECT_EQ(gm_model_collision_cmp(&a.m, &touching.m, &lines.m, &centre), 0);
    // The lines of the previous comparison are cleared even when nothing crosses.
    EXPECT_EQ(lines.m.count, 0);

    ScopedModel faces, bare;
    gm_model_create_facemodel(&a.m, &faces.m, 3);
    // With 0 in place of 3 the face model gets no bounding boxes. The comparison then refuses it
    // with -1 and a message instead of reporting no collision.
    gm_model_create_facemodel(&a.m, &bare.m, 0);
    BoxCatcher boxes;
    EXPECT_EQ(gm_facemodel_collision_cmp(&faces.m, &bare.m, &lines.m, &centre), -1);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Missing bounding boxes");
}

}  // namespace

namespace {

TEST(Hatching, AtMostThirtyCrossingsALine) {
    // A comb of 20 teeth: a hatch line through the teeth meets the outline 40 times.
    std::vector<gm_point> comb = {{0, 0, 0}, {20, 0, 0}};
    for (int k = 19; k >= 0; --k) {
        comb.push_back({k + 1.0, 10, 0});
        comb.push_back({k + 0.5, 1, 0});
    }
    // The last notch point (0.5, 1) is replaced by the outer top corner, so the outline closes
    // straight down the left side.
    comb.back() = gm_point{0, 10, 0};
    ScopedModel m;
    gm_pface_startpoint(&m.m, &comb[0], 5);
    for (size_t k = 1; k + 1 < comb.size(); ++k) gm_pface_midpoint(&m.m, &comb[k], 5);
    gm_pface_endpoint(&m.m, &comb.back(), 5);
    const gm_vector dir{1, 0, 1};
    gm_model_hatch_faces(&m.m, &dir, 2.0, 5, 7, 99);
    // Strokes are grouped by height in thousandths, so rounding noise cannot split one hatch line
    // into two groups.
    std::map<long, int> perLine;
    for (int i = 0; i < m.m.count; ++i)
        if (m[i].type == 1001) ++perLine[std::lround(m[i].data.d[1] * 1000)];
    ASSERT_FALSE(perLine.empty());
    for (const auto& line : perLine) EXPECT_LE(line.second, 15) << line.first;
    // At y = 4 the 20 teeth would give 20 strokes. Thirty crossings taken in pairs leave 15, which
    // shows that the limit is really reached.
    EXPECT_EQ(perLine[std::lround(4000)], 15);
}

}  // namespace
