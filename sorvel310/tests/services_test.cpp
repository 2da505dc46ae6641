// Engine services: version handshake, tolerances, the literal point ring per thread, the warning
// mode and the allocation information box.
#include <thread>

#include "sorvel_test_util.h"

namespace {

TEST(Services, VersionHandshake) {
    const struct {
        int32_t version;
        int32_t answer;
    } cases[] = {{2003100, 2005040}, {2005040, 2005040}, {2004000, 2005040}, {2003099, -2005040}, {2005041, -2005040}};
    for (const auto& c : cases) EXPECT_EQ(sorvel310_version_nmb(c.version), c.answer) << c.version;
}

TEST(Services, TolerancesRoundTripAndTakeEffect) {
    gm_tolerances saved;
    std::memset(&saved, 0x55, sizeof saved);
    gm_tolerances_get(&saved);
    EXPECT_EQ(saved.distance, 0.01);
    EXPECT_EQ(saved.angle, 0.0017453292519943279);
    EXPECT_EQ(saved.plane, 0.05);
    EXPECT_EQ(saved.polygon, 0.01);
    for (double r : saved.reserved) EXPECT_EQ(r, 0.0);

    // A wider distance tolerance makes nearby points coincide for the engine.
    gm_tolerances wide = saved;
    wide.distance = 0.5;
    gm_tolerances_set(&wide);
    gm_point p{0, 0, 0}, q{0.3, 0, 0}, out;
    gm_point_move_p(&out, &p, &q, 1.0);
    EXPECT_POINT_EQ(out, 0.0, 0.0, 0.0);

    // With an angle tolerance of 0 a line 0.05 degree off a plane meets it.
    gm_tolerances exact = saved;
    exact.angle = 0.0;
    gm_tolerances_set(&exact);
    double off = 0.05 * 3.14159265358979 / 180;
    gm_vector v{std::cos(off), 0, std::sin(off)}, n{0, 0, 1};
    gm_point start{0, 0, 1}, plane{0, 0, 0};
    EXPECT_EQ(gm_line_plane_intersection(&start, &v, &plane, &n, &out), 0);
    // An exactly parallel line is refused rather than divided by zero.
    gm_vector flat{1, 0, 0};
    EXPECT_EQ(gm_line_plane_intersection(&start, &flat, &plane, &n, &out), -1);

    gm_tolerances_set(&saved);
    gm_tolerances now;
    gm_tolerances_get(&now);
    EXPECT_EQ(now.distance, 0.01);
}

TEST(Services, PointRingHoldsOneHundredSlots) {
    gm_point* first = gm_point_t(1, 0, 0);
    for (int i = 2; i <= 100; ++i) {
        gm_point* p = i % 2 ? gm_point_t(i, 0, 0) : gm_vector_t(i, 0, 0);
        EXPECT_NE(p, first);
        EXPECT_EQ(p->x, i);
    }
    EXPECT_EQ(first->x, 1.0);  // still valid after 99 further calls
    gm_point* wrapped = gm_point_t(101, 2, 3);
    EXPECT_EQ(wrapped, first);
    EXPECT_POINT_EQ(*first, 101.0, 2.0, 3.0);
}

TEST(Services, PointRingIsPerThread) {
    gm_point* mine = gm_point_t(7, 7, 7);
    gm_point* theirs = nullptr;
    std::thread other([&] {
        theirs = gm_point_t(1, 1, 1);
        for (int i = 0; i < 150; ++i) gm_vector_t(i, i, i);
    });
    other.join();
    EXPECT_NE(mine, theirs);
    EXPECT_POINT_EQ(*mine, 7.0, 7.0, 7.0);
}

TEST(Services, OutOfMemoryIsShownOnlyInWarningMode) {
    gm_model m;
    gm_model_init(&m);
    gm_node node;
    gm_node_init(&node, 1001, 7, 1, 2, 3);
    ASSERT_EQ(gm_model_append_node(&m, &node), 0);
    {
        BoxCatcher boxes;
        EXPECT_EQ(gm_model_prealloc(&m, 100000000), -2);  // beyond what a model may hold
        // The model keeps what it had.
        ASSERT_NE(m.nodes, nullptr);
        EXPECT_EQ(m.count, 1);
        EXPECT_EQ(m.capacity, 10);
        EXPECT_EQ(m.nodes[0].attr, 7);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, "Out of memory");
        EXPECT_TRUE(boxes.boxes[0].caption.empty());
        EXPECT_EQ(boxes.boxes[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));
    }
    EXPECT_EQ(gm_warningmode_set(0), 0);
    {
        BoxCatcher boxes;
        ASSERT_EQ(gm_model_append_node(&m, &node), 0);
        EXPECT_EQ(gm_model_prealloc(&m, 100000000), -2);
        EXPECT_EQ(m.count, 2);
        EXPECT_TRUE(boxes.boxes.empty());
    }
    EXPECT_EQ(gm_warningmode_set(1), 1);
    gm_model_release(&m);
}

TEST(Services, AllocationInfoBox) {
    BoxCatcher boxes;
    gm_debug_show_allocation_info(nullptr);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    // Models are counted only while the debug monitor is open, which it is not.
    EXPECT_EQ(boxes.boxes[0].text, "nModel=0");
    EXPECT_NE(boxes.boxes[0].type & MB_TASKMODAL, 0u);
}

}  // namespace
