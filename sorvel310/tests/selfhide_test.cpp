// The self-hiding driver: objects hide each other but not themselves, hidden pieces carry the pen
// word, hiding faces come out in world coordinates, and the pen -97 never reaches the result.
#include "sorvel_test_util.h"

namespace {

void Box(gm_model* m, double x, double y, double z, double size, int flags = 0) {
    const gm_point c{x, y, z};
    const gm_vector ax{1, 0, 0}, az{0, 0, 1};
    gm_box(m, &c, &ax, &az, size, size, size, 5, flags);
}

int CountPen(const gm_model& m, int16_t pen) {
    int n = 0;
    for (int i = 0; i < m.count; ++i) n += (m.nodes[i].type == 1001 || m.nodes[i].type == 1002 ||
                                            m.nodes[i].type == 1011 || m.nodes[i].type == 1021) &&
                                           m.nodes[i].attr == pen;
    return n;
}

TEST(SelfHide, ABoxBehindAnotherIsPartlyHidden) {
    ScopedModel m, edges, shadow;
    Box(&m.m, 0, 0, 0, 2);
    Box(&m.m, 0, 0, -5, 4);  // below the first, larger
    gm_eyeinfo eye = Eye(0, 0, -1);
    ASSERT_EQ(gm_model_create_selfhided_edgepic_and_shadow(&m.m, &eye, &edges.m, &shadow.m, 0, 98), 0);
    // The lower box's top outline lies outside the upper box's view: nothing of it hidden.
    EXPECT_EQ(CountPen(edges.m, 98), 0);
    EXPECT_EQ(CountPen(edges.m, 5), 8);  // two rectangles of four pieces

    // Seen from the side a small box in front hides part of a big one's outline.
    ScopedModel row, side, sideShadow;
    Box(&row.m, 0, -5, 0, 2);
    Box(&row.m, 0, 0, 0, 4);
    gm_eyeinfo along = Eye(0, 1, -0.3);
    gm_model_create_selfhided_edgepic_and_shadow(&row.m, &along, &side.m, &sideShadow.m, 0, 98);
    EXPECT_GT(CountPen(side.m, 98), 0);
    EXPECT_EQ(CountPen(side.m, -97), 0);
    // The shadow output is in world coordinates: the first box's top face at z = 1.
    bool topFace = false;
    for (int i = 0; i < sideShadow.m.count; ++i)
        if (sideShadow[i].type == 501 && std::fabs(NodeXYZ(sideShadow[i]).z - 1) < 1e-9) topFace = true;
    EXPECT_TRUE(topFace);
    for (int i = 0; i < sideShadow.m.count; ++i) EXPECT_NE(sideShadow[i].type, 98);
}

TEST(SelfHide, ACircleBehindABoxBecomesArcsWithoutTheInternalPen) {
    ScopedModel m, edges;
    Box(&m.m, 0, 0, 0, 2);
    const gm_point c{1.5, 0, -3};
    const gm_vector n{0, 0, 1};
    gm_circle(&m.m, 6, &c, &n, 1.5);
    gm_eyeinfo eye = Eye(0.1, 0, -1);
    gm_model_create_selfhided_edgepic(&m.m, &eye, &edges.m, 0, 98);
    EXPECT_EQ(CountPen(edges.m, -97), 0);
    EXPECT_GT(CountPen(edges.m, 98), 0);
    EXPECT_GT(CountPen(edges.m, 6), 0);
}

TEST(SelfHide, NegativePenWordDropsHiddenPieces) {
    ScopedModel m, edges;
    Box(&m.m, 0, -5, 0, 2);
    Box(&m.m, 0, 0, 0, 4);
    gm_eyeinfo eye = Eye(0, 1, -0.3);
    gm_model_create_selfhided_edgepic(&m.m, &eye, &edges.m, 0, -5);  // object code 5: pen 99, removed
    EXPECT_EQ(CountPen(edges.m, 99), 0);
    EXPECT_EQ(CountPen(edges.m, 98), 0);
    EXPECT_GT(CountPen(edges.m, 5), 0);
}

}  // namespace

namespace {

TEST(SelfHide, ModeNodeChoosesThePenOfHiddenPieces) {
    // Mode 0: hidden pieces get 99 and are dropped; mode 1: they get 98, whatever the pen word.
    gm_eyeinfo eye = Eye(0, 1, -0.3);
    const gm_vector dir{0, 0, -1};
    for (int16_t mode : {0, 1}) {
        ScopedModel m, edges;
        gm_selfhide_mode(&m.m, mode, &dir);
        Box(&m.m, 0, -5, 0, 2);
        Box(&m.m, 0, 0, 0, 4);
        gm_model_create_selfhided_edgepic(&m.m, &eye, &edges.m, 0, mode == 0 ? 98 : -3);
        EXPECT_EQ(CountPen(edges.m, 99), 0) << mode;
        EXPECT_EQ(CountPen(edges.m, 98) > 0, mode == 1) << mode;
        EXPECT_GT(CountPen(edges.m, 5), 0) << mode;
    }
}

}  // namespace
