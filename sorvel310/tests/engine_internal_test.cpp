// The engine's internal routines, tested directly: angle and plane-side helpers, the half-arc
// emitter, midpoint padding, the node-polygon test, the shape generators' small routines, the
// gw copies (arrays, global memory, message boxes) and the configuration switch.
#include <unistd.h>

#include "core/sorvel_internal.h"
#include "sorvel_test_util.h"

namespace {

using namespace sorvel;

// The boxes caught, each as "text|caption|type".
std::vector<std::string> Shown(const BoxCatcher& catcher) {
    // The strings are copies, so a test can close the catcher's scope first and assert on the
    // boxes afterwards.
    std::vector<std::string> shown;
    for (const BoxCatcher::Box& box : catcher.boxes)
        shown.push_back(box.text + "|" + box.caption + "|" + std::to_string(box.type));
    return shown;
}

// The angle runs from h towards v through a full turn and does not come back negative: w = (1, -1,
// 0) gives 7/4 pi, not -pi/4.
TEST(Internal, ViewAngle) {
    gm_vector h{1, 0, 0}, v{0, 1, 0};
    const struct {
        gm_vector w;
        double angle;
    } cases[] = {{{0, -1, 0}, 3 * kPi / 2}, {{-1, 0, 0}, kPi}, {{0, 1, 0}, kPi / 2}, {{1, -1, 0}, 7 * kPi / 4}};
    for (const auto& c : cases) EXPECT_NEAR(gm_vector_view_angle(&h, &v, &c.w), c.angle, 1e-12);
    // The first case again, written as a full turn less a quarter and held to a tolerance a
    // hundred times tighter.
    EXPECT_NEAR(gm_vector_view_angle(&h, &v, &cases[0].w), kTwoPi - kHalfPi, 1e-14);
}

TEST(Internal, PlaneSide) {
    gm_point q{0, 0, 0};
    gm_vector n{0, 0, 1};
    // The plane is z = 0 with its normal along +z, so the signed distance is z itself and the 3, 4
    // of the point drop out. Distances up to and including 0.05 count as in the plane: 0.05 gives
    // 0, 0.06 gives 1.
    const struct {
        double z;
        int side;
    } cases[] = {{0.04, 0}, {-0.04, 0}, {0.06, 1}, {-0.06, -1}, {0.05, 0}};
    for (const auto& c : cases) {
        gm_point p{3, 4, c.z};
        EXPECT_EQ(gm_point_plane_side(&p, &q, &n), c.side) << c.z;
    }
}

TEST(Internal, ArcFrontPart) {
    gm_point centre{0, 0, 0};
    gm_vector normal{0, 0, 1}, e{1, 0, 0};
    // Only the half turn from pi to 2 pi is kept, and a2 below a1 means the arc runs on through 0.
    // From 5.0 to 4.5 it leaves the kept half at 2 pi (written 0.0), crosses the dropped half and
    // enters again at pi, which makes two arcs. From 4.0 to 3.15 the second piece would be only
    // about 0.008 radians long, and it is not emitted.
    const struct {
        double a1, a2;
        int arcs;
        // the start and end points of the appended arcs, as angles from e
        std::vector<std::pair<double, double>> ends;
    } cases[] = {
        {0.5, 2.0, 0, {}},
        {4.0, 5.0, 1, {{4.0, 5.0}}},
        {5.0, 4.5, 2, {{5.0, 0.0}, {kPi, 4.5}}},
        {2.0, 1.0, 1, {{kPi, 0.0}}},
        {4.0, 3.15, 1, {{4.0, 0.0}}},
    };
    for (const auto& c : cases) {
        gm_model m;
        gm_model_init(&m);
        gm_point s{2 * std::cos(c.a1), 2 * std::sin(c.a1), 0}, t{2 * std::cos(c.a2), 2 * std::sin(c.a2), 0};
        gm_arc_front_part(&m, &centre, &normal, 2.0, &s, &t, c.a1, c.a2, &e, 7);
        // An arc takes four nodes, so arc k begins at node 4k, and its third node, read below,
        // lies at the arc's start.
        ASSERT_EQ(m.count, 4 * c.arcs) << c.a1 << " " << c.a2;
        for (int k = 0; k < c.arcs; ++k) {
            const gm_node& head = m.nodes[4 * k];
            EXPECT_EQ(head.type, 1011);
            EXPECT_EQ(head.attr, 7);
            gm_point major = NodePoint(m.nodes[4 * k + 2]);
            EXPECT_NEAR(major.x, 2 * std::cos(c.ends[k].first), 1e-9);
            EXPECT_NEAR(major.y, 2 * std::sin(c.ends[k].first), 1e-9);
        }
        gm_model_release(&m);
    }
}

TEST(Internal, PolyPad) {
    gm_point pts[5] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}};
    EXPECT_EQ(gm_poly_pad(pts, 3, 3), 3);
    // A target below the present count removes nothing.
    EXPECT_EQ(gm_poly_pad(pts, 3, 2), 3);
    // The two missing points become the midpoints of the two edges, and the old points move up to
    // keep the order. The array must already have room for the target count.
    ASSERT_EQ(gm_poly_pad(pts, 3, 5), 5);
    const gm_point expected[5] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {2, 2, 0}};
    for (int i = 0; i < 5; ++i) EXPECT_POINT_NEAR(pts[i], expected[i].x, expected[i].y, 0.0, 0.0);

    // Two points have a single gap, so ten more can only be fitted by splitting gaps that the
    // padding itself has made.
    gm_point many[12] = {{0, 0, 0}, {8, 0, 0}};
    EXPECT_EQ(gm_poly_pad(many, 2, 12), 12);
    for (int i = 1; i < 12; ++i) EXPECT_GT(many[i].x, many[i - 1].x);  // stays in order
}

TEST(Internal, NodePolygonInside) {
    gm_node square[4];
    const double xy[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) gm_node_init(&square[i], 505, 0, xy[i][0], xy[i][1], 0);
    // 2 is inside, 1 on the outline and 0 outside. The outline has a tolerance: (0.005, 0.005)
    // lies just within the square but still gives 1.
    const struct {
        gm_point p;
        int result;
    } cases[] = {{{0.5, 0.5, 0}, 2}, {{0.005, 0.005, 0}, 1}, {{1, 0.3, 0}, 1}, {{2, 0.5, 0}, 0}};
    for (const auto& c : cases) EXPECT_EQ(gm_nodepoly_point_inside_xy(&c.p, square, 4), c.result);
}

TEST(Internal, DirectionAngleAndDifference) {
    gm_point a{0, 0, 0};
    // The result is not confined to 0 to 2 pi: straight down gives -pi/2, while (1, -1) gives 7/4
    // pi. Two of these angles therefore need folding before they are compared.
    const struct {
        gm_point b;
        double angle;
    } cases[] = {{{1, 0, 0}, 0.0}, {{0, 1, 0}, kHalfPi}, {{0, -1, 0}, -kHalfPi}, {{-1, 0, 0}, kPi},
                 {{1, -1, 0}, kTwoPi - kPi / 4}};
    for (const auto& c : cases) EXPECT_NEAR(gm_direction_angle_xy(&a, &c.b), c.angle, 1e-12);
    // The second angle less the first, folded by a full turn to the shorter way round: 6.2 - 0.1 =
    // 6.1 becomes about -0.18.
    EXPECT_NEAR(gm_angle_difference(0.1, 6.2), 6.1 - kTwoPi, 1e-12);
    EXPECT_NEAR(gm_angle_difference(6.2, 0.1), kTwoPi - 6.1, 1e-12);
    EXPECT_NEAR(gm_angle_difference(1.0, 2.0), 1.0, 1e-12);
}

TEST(Internal, SegmentPartsAndBandPairs) {
    const gm_point square[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    // The segment is 3 long in x while z climbs from 0 to 3. It enters the square a third of the
    // way along, at z = 1, and leaves at two thirds, at z = 2.
    gm_point a{-1, 0.5, 0}, b{2, 0.5, 3}, s, e;
    double length;
    ASSERT_EQ(gm_poly_lineseg_parts_xy(&a, &b, square, 4, &length, &s, &e), 1);
    EXPECT_POINT_NEAR(s, 0.0, 0.5, 1.0, 1e-12);  // z interpolated along a-b
    EXPECT_POINT_NEAR(e, 1.0, 0.5, 2.0, 1e-12);
    // The clipping is done in xy but the length is spatial: 1 along x and 1 along z give the root
    // of 2.
    EXPECT_NEAR(length, std::sqrt(2.0), 1e-12);

    gm_point p{0, 0, 0}, next{10, 0, 0}, left, right;
    // Without a neighbour on either side there is no direction to offset across, and left falls on
    // the point itself.
    gm_poly_edgepoint_pair_xy(nullptr, &p, nullptr, 2.0, &left, &right);
    EXPECT_POINT_NEAR(left, 0.0, 0.0, 0.0, 0.0);
    // The width of 2 is shared between the sides, so each point lies 1 from the path, with left at
    // +y when heading along +x.
    gm_poly_edgepoint_pair_xy(nullptr, &p, &next, 2.0, &left, &right);
    EXPECT_POINT_NEAR(left, 0.0, 1.0, 0.0, 1e-15);
    EXPECT_POINT_NEAR(right, 0.0, -1.0, 0.0, 1e-15);
}

TEST(Internal, ShapeHelpers) {
    // Sums and differences are brought back within half a turn of zero: 3 + 1 = 4 exceeds pi and
    // becomes about -2.28.
    EXPECT_NEAR(gm_angle_add(3.0, 1.0), 4.0 - kTwoPi, 1e-12);
    EXPECT_NEAR(gm_angle_add(-3.0, -1.0), -4.0 + kTwoPi, 1e-12);
    EXPECT_NEAR(gm_angle_add(1.0, 1.0), 2.0, 1e-12);
    EXPECT_NEAR(gm_angle_sub(-3.0, 1.0), -4.0 + kTwoPi, 1e-12);
    EXPECT_NEAR(gm_angle_sub(3.0, -1.0), 4.0 - kTwoPi, 1e-12);

    // In these cases the first pen other than 0, 98 and 99 wins, wherever it stands. Failing that,
    // 98 is taken if present, and otherwise 99, even when all four are 0.
    const struct {
        int16_t p1, p2, p3, p4, pen;
    } pens[] = {{99, 0, 7, 98, 7}, {0, 98, 0, 99, 98}, {0, 0, 0, 0, 99}, {5, 6, 7, 8, 5}, {98, 99, 99, 0, 98}};
    for (const auto& c : pens) EXPECT_EQ(gm_pen_choose(c.p1, c.p2, c.p3, c.p4), c.pen);

    int16_t word = 0x11, a = 3, b = 4;
    // A flag that is set alone hands over to its partner and the other bits stay: 0x11 becomes
    // 0x12, then 0x22.
    gm_flags_swap(&word, 0x01, 0x02);
    EXPECT_EQ(word, 0x12);
    gm_flags_swap(&word, 0x10, 0x20);
    EXPECT_EQ(word, 0x22);
    word = 0x03;
    gm_flags_swap(&word, 0x01, 0x02);  // both set: unchanged
    EXPECT_EQ(word, 0x03);
    gm_short_swap(&a, &b);
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, 3);
}

TEST(Internal, GwArray) {
    // Counts are compared with this starting value, because arrays made elsewhere may still be
    // live.
    int32_t live = gwarray_live_count();
    GWARRAY a;
    gwarray_init(&a, sizeof(int32_t));
    EXPECT_EQ(gwarray_live_count(), live + 1);
    for (int32_t v : {10, 20, 30}) ASSERT_EQ(gwarray_append(&a, &v), 0);
    int32_t out = -1;
    EXPECT_EQ(gwarray_get(&a, 1, &out), 0);
    EXPECT_EQ(out, 20);
    // A failed read also clears the output, so the 20 from the read before does not linger.
    EXPECT_EQ(gwarray_get(&a, -1, &out), -1);
    EXPECT_EQ(out, 0);
    EXPECT_EQ(gwarray_get(&a, 3, &out), -1);
    EXPECT_EQ(gwarray_delete(&a, 0), 0);
    EXPECT_EQ(a.count, 2);
    // Deleting closes the gap: 20 has moved from index 1 to index 0, and index 2 is now out of
    // range.
    gwarray_get(&a, 0, &out);
    EXPECT_EQ(out, 20);
    EXPECT_EQ(gwarray_delete(&a, 2), -1);
    gwarray_release(&a);
    EXPECT_EQ(a.data, nullptr);
    EXPECT_EQ(a.elemsize, 0);
    EXPECT_EQ(gwarray_live_count(), live);
}

TEST(Internal, WorkingListsAreReleasedOnEveryPath) {
    int32_t live = gwarray_live_count();
    // A plain square, a self-crossing outline, one that doubles back along its own edge, and one
    // only 0.003 long without any area. The results are ignored because only the count of live
    // arrays matters here.
    const std::vector<std::vector<gm_point>> outlines = {
        {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
        {{0, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {1, 1, 0}},
        {{0, 0, 0}, {0.001, 0, 0}, {0.002, 0, 0}, {0.003, 0, 0}},
    };
    for (const auto& o : outlines) {
        gm_poly_check_area_xy(o.data(), static_cast<int32_t>(o.size()));
        gm_poly_unionarea_xy(o.data(), static_cast<int32_t>(o.size()), outlines[0].data(), 4);
        EXPECT_EQ(gwarray_live_count(), live);
    }
}

TEST(Internal, GlobalMemoryBlocks) {
    char* block = static_cast<char*>(gwGmalloc(16, 0));
    ASSERT_NE(block, nullptr);
    // Fifteen characters and the terminator fill the block exactly, so the string comparison after
    // growing it covers every byte.
    std::memcpy(block, "0123456789abcde", 16);
    block = static_cast<char*>(gwGrealloc(block, 4096, 0));
    ASSERT_NE(block, nullptr);
    EXPECT_STREQ(block, "0123456789abcde");
    EXPECT_EQ(gwGfree(block), 0);
    EXPECT_EQ(gwGfree(nullptr), 0);

    // A pointer that is not a global block is refused with the engine's warning box.
    std::vector<std::string> shown;
    {
        BoxCatcher boxes;
        char foreign[8];
        EXPECT_EQ(gwGrealloc(foreign, 64, 0), nullptr);
        shown = Shown(boxes);
    }
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Not enough memory !!||" + std::to_string(MB_ICONEXCLAMATION | MB_TASKMODAL));
}

TEST(Internal, MessageBoxes) {
    std::vector<std::string> shown;
    {
        BoxCatcher boxes;
        EXPECT_EQ(gwmsg(nullptr, "plain"), IDOK);
        EXPECT_EQ(gwnearmsg(nullptr, "n=%d %s", 5, "x"), IDOK);
        ReportError("reported");
        // The mode belongs to the process, not to this test. It is set back to 1 below, or later
        // tests would miss their boxes.
        gm_warningmode_set(0);
        ReportError("silent");
        gm_warningmode_set(1);
        shown = Shown(boxes);
    }
    const std::string info = "||" + std::to_string(MB_ICONINFORMATION | MB_TASKMODAL);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0], "plain" + info);
    EXPECT_EQ(shown[1], "n=5 x" + info);
    EXPECT_EQ(shown[2], "reported" + info);
}

TEST(Internal, DebugSwitch) {
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = tmp && *tmp ? tmp : "/tmp";
    std::string path = folder + "/sorvel_switch_XXXXXX";
    int fd = mkstemp(&path[0]);  // a name of our own, so parallel runs never share the file
    ASSERT_GE(fd, 0);
    // Only the name is needed, since each case opens the file again.
    close(fd);
    const struct {
        const char* content;
        bool on;
    } cases[] = {{"[SORVEL]\r\nDebugWnd=1\r\n", true}, {"[SORVEL]\r\nDebugWnd=0\r\n", false},
                 {"[SORVEL]\r\nOther=1\r\n", false}, {"[OTHER]\r\nDebugWnd=1\r\n", false}};
    for (const auto& c : cases) {
        // Opening for writing drops the previous case's text, and binary mode keeps the CR LF
        // pairs as written.
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs(c.content, f);
        std::fclose(f);
        EXPECT_EQ(ReadDebugSwitch(path.c_str()), c.on) << c.content;
    }
    std::remove(path.c_str());
    // A missing file reads as switched off.
    EXPECT_FALSE(ReadDebugSwitch(path.c_str()));
    EXPECT_FALSE(DebugMonitorRequested());  // no "SORVEL.INI" beside the test program
}

TEST(EngineServices, DebugMonitorCountsLiveModelsWhileItIsOpen) {
    HWND monitor = OpenMonitor();
    ASSERT_TRUE(monitor);
    char text[64];
    GetClassNameA(monitor, text, sizeof text);
    EXPECT_STREQ(text, "GMDEBWND");
    GetWindowTextA(monitor, text, sizeof text);
    EXPECT_STREQ(text, "Sorvel - Debug monitor");
    EXPECT_TRUE(IsWindowVisible(monitor));
    // The window keeps the count of live models in its extra bytes at offset 0.
    EXPECT_EQ(GetWindowLongA(monitor, 0), 0);
    gm_model a, b;
    gm_model_init(&a);
    gm_model_init(&b);
    EXPECT_EQ(GetWindowLongA(monitor, 0), 2);
    gm_model_release(&b);
    EXPECT_EQ(GetWindowLongA(monitor, 0), 1);
    gm_model_release(&a);
    DestroyWindow(monitor);
    gm_model c;
    gm_model_init(&c);  // no monitor: not counted
    HWND again = OpenMonitor();
    ASSERT_TRUE(again);
    EXPECT_EQ(GetWindowLongA(again, 0), 0);
    DestroyWindow(again);
    // Released only after the second monitor has closed, as that monitor never counted this model.
    gm_model_release(&c);
}

}  // namespace
