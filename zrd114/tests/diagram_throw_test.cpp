// The throw-length diagram: its axis from the throw data and the airflow range, the airflow
// units, the loads it refuses, the throw curves' values in the combo box, and the operating
// point on the curve of the selected setting.
#include "diagram_support.h"

#include <zeftest/windows.h>

#include <algorithm>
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

TEST_F(ThrowRecords, TheWindowPaintsTheLoadedDiagram) {
    zrtest::ProductRecord rec(file_.handle(), "ASD", "W-1");
    rec.Set(1650, zrconntype{20, 200, 0, 10, 100, 5, 80}).Set(1659, qvl02pointstype{2, 3});
    ASSERT_EQ(L2dg_init(nullptr, file_.handle(), rec.get(), 0, 50, 0, 0, 0), 0);
    HWND window = CreateWindowExA(0, "ZRDDGRL02", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr,
                                  nullptr, nullptr);
    ASSERT_TRUE(window);
    UpdateWindow(window);
    HDC dc = GetDC(window);
    int red = 0, blue = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) {
            const COLORREF c = GetPixel(dc, x, y);
            red += c == RGB(255, 0, 0);
            blue += c == RGB(0, 0, 255);
        }
    ReleaseDC(window, dc);
    EXPECT_GT(red, 100) << "the throw curve";
    EXPECT_GT(blue, 10) << "the operating point";
    zeftest::DestroyAndSettle(window);
}

// Throw-curve rows of the settings A and B (exponent 1, 0.1 and 0.05 m per l/s), C far above the
// axis, D that cannot be fitted; the axis runs from 0.5 to 11 m over 10 to 100 l/s.
class ThrowOperatingPoint : public ThrowRecords {
protected:
    void SetUp() override {
        ThrowRecords::SetUp();
        auto row = [](char value, float q, float l) {
            zrl02rowtype r{{value, ' ', ' ', ' ', ' ', ' '}, {q, l}};
            return r;
        };
        rec_.Set(1650, zrconntype{20, 200, 0, 10, 100, 5, 80})
            .Set(1660, std::vector<zrl02rowtype>{row('A', 20, 2), row('A', 80, 8), row('D', 0, 3), row('C', 20, 60),
                                                 row('C', 80, 240), row('B', 20, 1), row('B', 80, 4)});
    }
    void TearDown() override { L2dg_reset_parameters(); }

    // The box of the blue pixels of the diagram drawn over 600 x 400 with the operating point
    // (q, l) and the setting: the operating point's circles, or its vertical line; empty (right
    // below left) when it is not drawn.
    RECT Mark(float q, const char* setting, float l = 0) {
        L2dg_reset_parameters();
        if (setting) L2dg_set_parameter("G", setting);
        EXPECT_EQ(L2dg_init(nullptr, file_.handle(), rec_.get(), 0, q, l, 0, 0), 0);
        zeftest::Canvas canvas(600, 400);
        L2dg_resize(0, 0, 600, 400);
        L2dg_create_drawing_tools();
        L2dg_draw_diagram(canvas.dc);
        L2dg_destroy_drawing_tools();
        L2dg_release();
        RECT box{600, 400, -1, -1};
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 600; ++x)
                if (canvas.At(x, y) == RGB(0, 0, 255)) {
                    box.left = std::min<LONG>(box.left, x);
                    box.right = std::max<LONG>(box.right, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.bottom = std::max<LONG>(box.bottom, y);
                }
        return box;
    }
    static bool Circles(const RECT& r) { return r.right >= r.left && r.right - r.left < 40 && r.bottom - r.top < 40; }
    static bool Line(const RECT& r) { return r.right >= r.left && r.right - r.left < 4 && r.bottom - r.top > 200; }
    static bool None(const RECT& r) { return r.right < r.left; }

    zrtest::ProductRecord rec_{file_.handle(), "ASD", "ROWS"};
};

TEST_F(ThrowOperatingPoint, CirclesOnTheCurveOfTheSelectedSetting) {
    // Without a setting the first curve (A): the given throw length 0 is replaced by the curve's.
    const RECT a = Mark(50, nullptr);
    EXPECT_TRUE(Circles(a));
    EXPECT_EQ(a.left, Mark(50, "A").left);
    const RECT b = Mark(50, "B");
    EXPECT_TRUE(Circles(b));
    EXPECT_NEAR(b.left, a.left, 1) << "the same airflow";
    EXPECT_GT(b.top, a.top + 20) << "B throws half as far: lower on the log axis";
    // The airflow range holds its ends.
    EXPECT_TRUE(Circles(Mark(100, "A")));
    EXPECT_TRUE(Circles(Mark(10, "A")));
    EXPECT_TRUE(None(Mark(101, "A")));
    EXPECT_TRUE(None(Mark(9.9f, "A")));
}

TEST_F(ThrowOperatingPoint, LineWhereTheCurveLeavesTheAxisOrCannotBeFitted) {
    // C throws 150 m at 50 l/s, beyond the axis: a vertical line at the airflow.
    const RECT c = Mark(50, "C");
    EXPECT_TRUE(Line(c));
    EXPECT_NEAR(c.left, Mark(50, "A").left + 12, 2) << "through the circles' centre";
    // D cannot be fitted: the throw length given at init, 0 below the axis (a line), or 5 m.
    EXPECT_TRUE(Line(Mark(50, "D")));
    EXPECT_TRUE(Circles(Mark(50, "D", 5)));
    // A setting without a curve: the axes alone, no operating point.
    EXPECT_TRUE(None(Mark(50, "Z")));
}

}  // namespace
