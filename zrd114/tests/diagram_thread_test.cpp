// Both diagrams of two devices drawn at once on two threads give the pixels they give one after
// the other: each thread has diagrams, parameter slots and curves of its own.
#include "diagram_support.h"

#include <thread>

namespace {

TEST(DiagramThreads, TwoThreadsDrawTheirOwnDiagrams) {
    zrtest::ProductFile file;
    ASSERT_GE(file.handle(), 0);
    const char* codes[2] = {"TSD-400", "TWG-400x150"};
    const float airflows[2] = {90, 80};
    vdrecord records[2];
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(records[i] = diagramtest::Product(file.handle(), "ASD", codes[i]));
    // The pressure-drop diagram on the left, the throw-length diagram on the right.
    auto draw = [&](int i) {
        zeftest::Canvas canvas(600, 220);
        EXPECT_EQ(diagramtest::DrawPressure(canvas.dc, file.handle(), records[i], airflows[i], 20, RECT{0, 0, 300, 220}),
                  0);
        EXPECT_EQ(diagramtest::DrawThrow(canvas.dc, file.handle(), records[i], airflows[i], RECT{300, 0, 600, 220}), 0);
        return zeftest::GreyPixels(canvas);
    };
    const std::vector<int> alone[2] = {draw(0), draw(1)};
    EXPECT_NE(alone[0], alone[1]);
    bool same[2] = {true, true};
    int fresh[2] = {0, 0};
    std::thread threads[2];
    for (int i = 0; i < 2; ++i)
        threads[i] = std::thread([&, i] {
            // A thread that has not started a diagram reads nothing through handle 0.
            fresh[i] = zrdg_initdiagramdata(records[i]) + L2dg_initdiagramdata(records[i]);
            for (int round = 0; round < 10; ++round) same[i] = same[i] && draw(i) == alone[i];
        });
    for (std::thread& t : threads) t.join();
    EXPECT_TRUE(same[0]);
    EXPECT_TRUE(same[1]);
    EXPECT_EQ(fresh[0], -2);
    EXPECT_EQ(fresh[1], -2);
    for (vdrecord r : records) vdreleaserec(r);
}

}  // namespace
