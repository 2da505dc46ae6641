// The throw-length diagram: its axis from the throw data and the airflow range, the airflow
// units, the loads it refuses, the throw curves' values in the combo box, and a diagram of its
// own for each thread.
#include "diagram_support.h"

#include <zeftest/windows.h>

#include <thread>

namespace {

using zrd114::ThrowDescriptor;

class ThrowRecords : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_GE(file_.handle(), 0); }
    void TearDown() override { L2dg_release(); }
    zrtest::ScratchProductFile file_;
};

TEST_F(ThrowRecords, AxisFromTheThrowAtTheEndsOfTheAirflowRange) {
    zrtest::ProductRecord rec(file_.handle(), "ASD", "T-1");
    rec.Set(1650, zrconntype{20, 200, 0, 10, 100, 5, 80}).Set(1659, qvl02pointstype{2, 3});
    ASSERT_EQ(L2dg_init(nullptr, file_.handle(), rec.get(), 0, 50, 0, 0, 0), 0);
    const GWDIAGRAM* d = ThrowDescriptor();
    ASSERT_TRUE(d);
    EXPECT_FLOAT_EQ(d->yMin, 15.0f);
    EXPECT_FLOAT_EQ(d->yMax, 151.0f);
    EXPECT_FLOAT_EQ(d->xMin, 10.0f);
    EXPECT_STREQ(d->yTitle, "L02 [m]");
    EXPECT_STREQ(d->caption, "T-1");

    L2dg_release();

    // A throw so short at the lowest airflow starts the axis at 0.5 m.
    zrtest::ProductRecord shorter(file_.handle(), "ASD", "T-2");
    shorter.Set(1650, zrconntype{20, 200, 0, 10, 100, 5, 80}).Set(1659, qvl02pointstype{100, 4});
    ASSERT_EQ(L2dg_init(nullptr, file_.handle(), shorter.get(), 0, 50, 0, 0, 0), 0);
    EXPECT_FLOAT_EQ(ThrowDescriptor()->yMin, 0.5f);
    EXPECT_FLOAT_EQ(ThrowDescriptor()->yMax, 5.0f);
}

TEST_F(ThrowRecords, AirflowUnits) {
    zrtest::ProductRecord rec(file_.handle(), "ASD", "T-1");
    rec.Set(1650, zrconntype{20, 200, 0, 10, 100, 5, 80}).Set(1659, qvl02pointstype{2, 3});
    struct Case {
        int16_t unit;
        const char* title;
        float xmin;
    };
    const Case cases[] = {{5, "qv [m3/h/m]", 36}, {9, "qv [l/s]", 10}, {-1, "qv [l/s]", 10}, {6, "qv [l/s/m]", 10},
                          {4, "qv [cfm]", 21.18644f}};
    for (const Case& c : cases) {
        ASSERT_EQ(L2dg_init(nullptr, file_.handle(), rec.get(), 0, 50, 0, c.unit, 0), 0) << c.unit;
        EXPECT_STREQ(ThrowDescriptor()->xTitle, c.title) << c.unit;
        EXPECT_FLOAT_EQ(ThrowDescriptor()->xMin, c.xmin) << c.unit;
        L2dg_release();
    }
}

TEST_F(ThrowRecords, LoadsThatCannotBeDrawn) {
    zrtest::ProductRecord nothrow(file_.handle(), "ASD", "NOTHROW");
    nothrow.Set(1650, zrconntype{20, 200, 0, 10, 100, 5, 80});
    zrtest::ProductRecord norange(file_.handle(), "ASD", "NORANGE");
    norange.Set(1650, zrconntype{20, 200, 0, 10, 100, 0, 80}).Set(1659, qvl02pointstype{2, 3});
    EXPECT_EQ(L2dg_init(nullptr, file_.handle(), nothrow.get(), 0, 50, 0, 0, 0), -1);
    EXPECT_EQ(ThrowDescriptor(), nullptr);
    EXPECT_EQ(L2dg_init(nullptr, file_.handle(), norange.get(), 0, 50, 0, 0, 0), -1);
    EXPECT_EQ(L2dg_initdiagramdata(nullptr), -1);

    // A thread that never started a diagram does not read through handle 0.
    zrtest::ProductRecord good(file_.handle(), "ASD", "GOOD");
    good.Set(1650, zrconntype{20, 200, 0, 10, 100, 5, 80}).Set(1659, qvl02pointstype{2, 3});
    int fresh = 0;
    std::thread([&] { fresh = L2dg_initdiagramdata(good.get()); }).join();
    EXPECT_EQ(fresh, -1);
    L2dg_init_empty(nullptr, file_.handle());
    EXPECT_EQ(L2dg_initdiagramdata(good.get()), 0);
}

TEST_F(ThrowRecords, ThrowCurveValuesInTheComboBox) {
    auto row = [](char value, float q, float l) {
        zrl02rowtype r{{value, ' ', ' ', ' ', ' ', ' '}, {q, l}};
        return r;
    };
    zrtest::ProductRecord rec(file_.handle(), "ASD", "R-1");
    rec.Set(1650, zrconntype{20, 200, 0, 10, 100, 5, 80})
        .Set(1660, std::vector<zrl02rowtype>{row('A', 20, 2), row('A', 60, 5), row('B', 20, 1.5f), row('A', 40, 3)});
    ASSERT_EQ(L2dg_init(nullptr, file_.handle(), rec.get(), 0, 50, 0, 0, 0), 0);
    diagramtest::ControlDialog box("COMBOBOX", 9, CBS_DROPDOWNLIST);
    HWND dialog = box.dialog(), combo = box.control();
    ASSERT_TRUE(combo);
    ASSERT_EQ(L2dg_fill_parameter_combo(dialog, 9, 0), 3);
    std::vector<std::string> values;
    for (int i = 0; i < 3; ++i) {
        char text[16] = {};
        SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        values.push_back(text);
    }
    EXPECT_EQ(values, (std::vector<std::string>{"A", "B", "A"}));
}

// The throw diagrams of two devices drawn at once on two threads match those drawn one after the
// other: each thread has its own diagram and curve.
TEST(ThrowDiagramThreads, TwoThreadsDrawTheirOwnDiagrams) {
    zrtest::ProductFile file;
    ASSERT_GE(file.handle(), 0);
    const char* codes[2] = {"TSD-400", "TWG-400x150"};
    const float airflows[2] = {90, 80};
    vdrecord records[2];
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(records[i] = diagramtest::Product(file.handle(), "ASD", codes[i]));
    auto draw = [&](int i) {
        zeftest::Canvas canvas(300, 220);
        EXPECT_EQ(diagramtest::DrawThrow(canvas.dc, file.handle(), records[i], airflows[i], RECT{0, 0, 300, 220}), 0);
        return zeftest::GreyPixels(canvas);
    };
    const std::vector<int> alone[2] = {draw(0), draw(1)};
    EXPECT_NE(alone[0], alone[1]);
    std::vector<int> together[2];
    bool same[2] = {true, true};
    std::thread threads[2];
    for (int i = 0; i < 2; ++i)
        threads[i] = std::thread([&, i] {
            for (int round = 0; round < 10; ++round) {
                together[i] = draw(i);
                same[i] = same[i] && together[i] == alone[i];
            }
        });
    for (std::thread& t : threads) t.join();
    EXPECT_TRUE(same[0]);
    EXPECT_TRUE(same[1]);
    for (vdrecord r : records) vdreleaserec(r);
}

}  // namespace
