// The pressure-drop and sound diagram: tick-label formats, units and their titles, pens and
// marks sized from the diagram, the levels of the sound curves, loading and its refusals, the
// operating point, level marks on point data, damper lines and their labels, the size lists of
// both diagrams, the parameter combo box and the window.
#include "diagram_support.h"

#include <zeftest/windows.h>

#include <vector>

namespace {

using zrd114::Dp;

TEST(PressureDiagram, TickLabelFormatsFromTheAxisMinimum) {
    struct Case {
        float minimum;
        int width, decimals;
    };
    const Case cases[] = {{20, 4, 0}, {0.5f, 4, 1}, {150, 5, 0}, {0.05f, 5, 2}, {1, 3, 0}, {5, 3, 0}, {12000, 7, 0}};
    for (const Case& c : cases) {
        int16_t width = 0, decimals = 0;
        zrd114::zrdg_label_format(c.minimum, &width, &decimals);
        EXPECT_EQ(width, c.width) << c.minimum;
        EXPECT_EQ(decimals, c.decimals) << c.minimum;
    }
}

// Labels written at one anchor are stacked clear of each other, each moved the least that clears
// the ones before; a label with room where it is stays there.
TEST(PressureDiagram, LabelsKeepClearOfEachOther) {
    zeftest::Canvas canvas(400, 300);
    for (const UINT align : {TA_TOP | TA_LEFT, TA_BOTTOM | TA_RIGHT, TA_BOTTOM | TA_CENTER}) {
        SetTextAlign(canvas.dc, align);
        DiagramLabels labels(canvas.dc);
        for (const char* text : {"35", "20", "100", "45"}) labels.Text(200, 150, text);
        labels.Text(20, 20, "6");
        const std::vector<RECT>& boxes = labels.Boxes();
        ASSERT_EQ(boxes.size(), 5u);
        const LONG height = boxes[0].bottom - boxes[0].top;
        EXPECT_EQ(align & TA_BOTTOM ? boxes[0].bottom : boxes[0].top, 150) << align;
        EXPECT_EQ(boxes[4].top, align & TA_BOTTOM ? 20 - height : 20) << align;
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                const RECT &a = boxes[i], &b = boxes[j];
                EXPECT_FALSE(a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
                    << align << ": labels " << i << " and " << j;
            }
        // The second and third go just above and just below the first: the least shift.
        EXPECT_LE(std::abs(boxes[1].top - boxes[0].top), height * 12 / 10);
        EXPECT_LE(std::abs(boxes[2].top - boxes[0].top), height * 12 / 10);
    }
}

TEST(PressureDiagram, UnitsAndTheirRefusals) {
    zrdg_init_empty(nullptr, 0);
    zrdg_set_xunit(3);
    EXPECT_EQ(Dp().xunit, 3);
    EXPECT_FLOAT_EQ(Dp().xfactor, 3.6f);
    for (int16_t refused : {5, -1, 9}) {
        zrdg_set_xunit(refused);
        EXPECT_EQ(Dp().xunit, 3) << refused;
        EXPECT_FLOAT_EQ(Dp().xfactor, 3.6f) << refused;
    }
    zrdg_set_yunit(2);
    EXPECT_FLOAT_EQ(Dp().yfactor, 0.00401463f);
    zrdg_set_yunit(3);
    EXPECT_EQ(Dp().yunit, 2);
    zrdg_setcurveresolution(5);
    EXPECT_EQ(Dp().resolution, 4);
    zrdg_setcurveresolution(-3);
    EXPECT_EQ(Dp().resolution, -2);
}

TEST(PressureDiagram, SoundCurveLevels) {
    EXPECT_EQ(zrd114::CurveLevels(30, 48), (std::vector<int>{30, 35, 40, 45, 50}));
    EXPECT_EQ(zrd114::CurveLevels(26, 57), (std::vector<int>{25, 35, 45, 55}));
    EXPECT_EQ(zrd114::CurveLevels(10, 12), (std::vector<int>{25, 30})) << "at least 25, and 5 above";
    EXPECT_EQ(zrd114::CurveLevels(58, 70), (std::vector<int>{55, 60})) << "at most 60";
}

// A product record of the scratch file with a connection of data type `type` and its ranges.
class PressureRecords : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_GE(file_.handle(), 0); }
    zrtest::ScratchProductFile file_;
};

TEST_F(PressureRecords, AxesFromTheConnectionRanges) {
    zrtest::ProductRecord rec(file_.handle(), "ASD", "P-1");
    rec.Set(1650, zrconntype{20, 200, 0, 20, 150, 0.5f, 380}).Set(1652, zrdampertype{90, 50, 10});
    zrdg_init_empty(nullptr, file_.handle());
    zrdg_set_xunit(3);
    ASSERT_EQ(zrdg_initdiagramdata(rec.get()), 0);
    const GWDIAGRAM* d = Dp().descriptor;
    EXPECT_STREQ(d->xTitle, "qv [m3/h]");
    EXPECT_STREQ(d->yTitle, "dpt [Pa]");
    EXPECT_FLOAT_EQ(d->xMin, 72.0f);
    EXPECT_FLOAT_EQ(d->yMin, 0.5f);
    EXPECT_EQ(d->xLabelChars, 4);
    EXPECT_EQ(d->xDecimals, 0);
    EXPECT_EQ(d->yLabelChars, 4);
    EXPECT_EQ(d->yDecimals, 1);
    EXPECT_STREQ(d->caption, "P-1");

    // Velocity data: "v [m/s]" with factor 1 whatever the airflow unit.
    zrtest::ProductRecord velocity(file_.handle(), "ASD", "V-1");
    velocity.Set(1650, zrconntype{22, 300, 300, 1, 5, 5, 100});
    zrdg_set_dptype(1);
    zrdg_set_yunit(1);
    zrdg_set_title("Velocity grille");
    ASSERT_EQ(zrdg_initdiagramdata(velocity.get()), 0);
    d = Dp().descriptor;
    EXPECT_STREQ(d->xTitle, "v [m/s]");
    EXPECT_FLOAT_EQ(d->xMin, 1.0f);
    EXPECT_STREQ(d->yTitle, "dpst [kPa]");
    EXPECT_FLOAT_EQ(d->yMin, 0.005f);
    EXPECT_STREQ(d->caption, "Velocity grille");
    zrdg_release();
    EXPECT_EQ(Dp().descriptor, nullptr);
}

TEST_F(PressureRecords, LoadsThatCannotBeDrawn) {
    zrtest::ProductRecord none(file_.handle(), "ASD", "NONE");
    zrtest::ProductRecord empty(file_.handle(), "ASD", "EMPTY");
    empty.Set(1650, zrconntype{20, 200, 0, 20, 20, 5, 80});
    zrtest::ProductRecord good(file_.handle(), "ASD", "GOOD");
    good.Set(1650, zrconntype{20, 200, 0, 20, 150, 5, 80});

    zrdg_init(nullptr, file_.handle(), nullptr, 0, 0, 0);
    EXPECT_EQ(zrdg_initdiagramdata(nullptr), -1);
    EXPECT_EQ(Dp().error, 0);
    for (const zrtest::ProductRecord* bad : {&none, &empty}) {
        EXPECT_EQ(zrdg_initdiagramdata(bad->get()), -1);
        EXPECT_EQ(Dp().error, -1);
        EXPECT_EQ(Dp().drawable, 0);
    }
    ASSERT_EQ(zrdg_initdiagramdata(good.get()), 0);
    EXPECT_EQ(Dp().error, 0);

    // Before any database is given, handle 0 is not taken for the product database.
    zrdg_release();
    std::memset(&Dp(), 0, sizeof(zrd114::zrdgdiagramtype));
    EXPECT_EQ(zrdg_initdiagramdata(good.get()), -1);
    zrdg_set_vd(file_.handle());
    EXPECT_EQ(zrdg_initdiagramdata(good.get()), 0);
    zrdg_release();

    // Drawing after the release draws nothing.
    zeftest::Canvas canvas(200, 200);
    zrdg_resize(0, 0, 200, 200);
    zrdg_create_drawing_tools();
    zrdg_draw_diagram(canvas.dc);
    zrdg_destroy_drawing_tools();
    EXPECT_EQ(canvas.Count(RGB(255, 255, 255), RECT{0, 0, 200, 200}), 200 * 200);
}

TEST_F(PressureRecords, PensMarksAndOperatingPointAtTenThousand) {
    // Data type 10: one point, sound rows from which the levels 25 to 40 dB(A) are found.
    zrtest::ProductRecord rec(file_.handle(), "ASD", "K-1");
    rec.Set(1650, zrconntype{10, 200, 0, 10, 200, 1, 500}).Set(1651, zrqdptype{100, 50});
    rec.Set(1653, std::vector<zrsoundtype>{zrtest::Sound(20, 2, {20, 20, 20, 20, 20, 20, 20, 20}),
                                           zrtest::Sound(200, 200, {60, 60, 60, 60, 60, 60, 60, 60})});
    zrdg_init(nullptr, file_.handle(), rec.get(), 0, 100, 50);
    ASSERT_EQ(Dp().drawable, 1);
    zrdg_resize_default();
    zrdg_create_drawing_tools();
    LOGPEN pen;
    ASSERT_EQ(GetObjectA(Dp().tools.red, sizeof pen, &pen), static_cast<int>(sizeof pen));
    EXPECT_EQ(pen.lopnWidth.x, 20);
    for (HPEN other : {Dp().tools.black, Dp().tools.grey, Dp().tools.blue}) {
        ASSERT_EQ(GetObjectA(other, sizeof pen, &pen), static_cast<int>(sizeof pen));
        EXPECT_EQ(pen.lopnWidth.x, 10);
    }
    LOGFONTA font;
    ASSERT_EQ(GetObjectA(Dp().tools.font, sizeof font, &font), static_cast<int>(sizeof font));
    EXPECT_EQ(font.lfHeight, -400);
    const std::vector<int> circles = zrtest::Radii(zrtest::RecordedCircles([](HDC dc) { zrdg_draw_diagram(dc); }));
    zrdg_destroy_drawing_tools();
    // Four level marks of radius 100, then the operating point's three circles.
    ASSERT_EQ(circles.size(), 7u);
    EXPECT_EQ(std::vector<int>(circles.begin(), circles.begin() + 4), std::vector<int>(4, 100));
    EXPECT_EQ(std::vector<int>(circles.begin() + 4, circles.end()), (std::vector<int>{200, 100, 50}));

    // An operating pressure above the axis: no circles (a vertical line); airflow at the axis'
    // minimum: nothing.
    zrdg_set_operation_point(100, 900);
    zrdg_create_drawing_tools();
    EXPECT_EQ(zrtest::RecordedCircles([](HDC dc) { zrdg_draw_diagram(dc); }).size(), 4u);
    zrdg_set_operation_point(10, 50);
    EXPECT_EQ(zrtest::RecordedCircles([](HDC dc) { zrdg_draw_diagram(dc); }).size(), 4u);
    zrdg_destroy_drawing_tools();
    zrdg_release();
}

// Point data with sound rows: the level marks stand on its point curve.
TEST_F(PressureRecords, PointDataGetsLevelMarks) {
    zrtest::ProductRecord rec(file_.handle(), "ASD", "P-12");
    rec.Set(1650, zrconntype{112, 200, 0, 10, 200, 1, 500})
        .Set(1657, std::vector<zrqdptype>{{20, 2}, {50, 12.5f}, {100, 50}, {200, 200}});
    rec.Set(1653, std::vector<zrsoundtype>{zrtest::Sound(20, 2, {20, 20, 20, 20, 20, 20, 20, 20}),
                                           zrtest::Sound(200, 200, {60, 60, 60, 60, 60, 60, 60, 60})});
    zrdg_init(nullptr, file_.handle(), rec.get(), 0, 0, 0);
    ASSERT_EQ(Dp().drawable, 1);
    zrdg_resize_default();
    zrdg_create_drawing_tools();
    const std::vector<zrtest::RecordedCircle> marks =
        zrtest::RecordedCircles([](HDC dc) { zrdg_draw_diagram(dc); });
    zrdg_destroy_drawing_tools();
    // The four levels, 25 to 40 dB(A), rising with the airflow along the curve; the sound label
    // on the first only.
    ASSERT_EQ(zrtest::Radii(marks), std::vector<int>(4, 100));
    for (size_t i = 1; i < marks.size(); ++i) {
        EXPECT_GT(marks[i].x, marks[i - 1].x);
        EXPECT_LT(marks[i].y, marks[i - 1].y);
    }
    zrdg_set_LpA_label("dB(A)");
    zrdg_create_drawing_tools();
    // The labels stand beside their marks (the tick labels elsewhere).
    std::vector<std::string> labels;
    for (const zrtest::RecordedText& t : zrtest::RecordedTexts([](HDC dc) { zrdg_draw_diagram(dc); }))
        for (const zrtest::RecordedCircle& m : marks)
            if (t.x == m.x + m.r && t.y == m.y) labels.push_back(t.text);
    zrdg_destroy_drawing_tools();
    EXPECT_EQ(labels, (std::vector<std::string>{"25 dB(A)", "30", "35", "40"}));
    zrdg_release();
}

// Damper lines: whole positions black and labelled (the first with the damper label, aligned to
// end at the right edge), the others grey without a label.
TEST_F(PressureRecords, DamperLinesAndTheirLabels) {
    zrtest::ProductRecord rec(file_.handle(), "ASD", "D-1");
    rec.Set(1650, zrconntype{120, 200, 0, 20, 150, 1, 380})
        .Set(1652, std::vector<zrdampertype>{{1, 50, 20}, {1.5f, 50, 10}, {2, 50, 5}});
    zrdg_init_empty(nullptr, file_.handle());
    zrdg_set_damperpos_label("Pos");
    ASSERT_EQ(zrdg_initdiagramdata(rec.get()), 0);
    zrdg_resize(0, 0, 600, 400);
    zrdg_create_drawing_tools();
    // The lines leave through the right edge: their labels stand just right of it.
    std::vector<zrtest::RecordedText> labels;
    for (const zrtest::RecordedText& t : zrtest::RecordedTexts([](HDC dc) { zrdg_draw_diagram(dc); }))
        if (t.x == zrd114::DpX(150) + 600 / 200) labels.push_back(t);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].text, "Pos 1");
    EXPECT_EQ(labels[0].align, static_cast<UINT>(TA_BOTTOM | TA_RIGHT));
    EXPECT_EQ(labels[1].text, "2");
    EXPECT_EQ(labels[1].align, static_cast<UINT>(TA_BOTTOM | TA_LEFT));
    EXPECT_GT(labels[1].y, labels[0].y) << "the more open line lower";
    zeftest::Canvas canvas(600, 400);
    zrdg_draw_diagram(canvas.dc);
    zrdg_destroy_drawing_tools();
    EXPECT_GT(canvas.Count(RGB(128, 128, 128), RECT{0, 0, 600, 400}), 100) << "the line at 1.5";
    zrdg_release();
}

// The size lists of both diagrams: the family's codes, the first selected; the size chosen there
// loaded, a failed load's flag cleared first.
TEST_F(PressureRecords, SizeListsLoadTheChosenSize) {
    const vdfilehandle fh = file_.handle();
    zrtest::ProductRecord(fh, "ASD", "SZ-*").Set<int16_t>(1150, int16_t{1}).Save();
    zrtest::ProductRecord(fh, "ASD", "SZ-1").Text(1505, "SZ-1 small")
        .Set(1650, zrconntype{20, 200, 0, 10, 100, 5, 80}).Set(1659, qvl02pointstype{2, 3}).Save();
    zrtest::ProductRecord(fh, "ASD", "SZ-2").Text(1505, "SZ-2 large")
        .Set(1650, zrconntype{20, 300, 0, 40, 400, 5, 80}).Set(1659, qvl02pointstype{4, 3}).Save();
    char member[VD_MAXIDLEN + 8] = {};
    vdobjIDfromsz(fh, member, "SZ-*");
    vdrecord head = vdfindrec(fh, "ASD", member, 0);
    ASSERT_TRUE(head);
    diagramtest::ControlDialog box("LISTBOX", 100, 0);
    HWND list = box.control();

    zrdg_init(nullptr, fh, head, 100, 0, 0);
    EXPECT_EQ(Dp().descriptor, nullptr) << "with a size list nothing is loaded at init";
    zrdg_fillsizeLB(box.dialog());
    ASSERT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 0);
    char text[64] = {};
    SendMessageA(list, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "SZ-2 large");
    Dp().error = -1;
    SendMessageA(list, LB_SETCURSEL, 1, 0);
    zrdg_update_from_list(box.dialog());
    EXPECT_EQ(Dp().error, 0);
    ASSERT_TRUE(Dp().descriptor);
    EXPECT_STREQ(Dp().descriptor->caption, "SZ-2 large");
    EXPECT_FLOAT_EQ(Dp().descriptor->xMin, 40.0f);
    EXPECT_EQ(Dp().record, head) << "the record given at init stays";
    zrdg_release();

    L2dg_init(nullptr, fh, head, 100, 0, 0, 0, 0);
    EXPECT_EQ(zrd114::ThrowDescriptor(), nullptr);
    L2dg_fillsizeLB(box.dialog());
    ASSERT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 2);
    SendMessageA(list, LB_SETCURSEL, 1, 0);
    L2dg_update_from_list(box.dialog());
    ASSERT_TRUE(zrd114::ThrowDescriptor());
    EXPECT_STREQ(zrd114::ThrowDescriptor()->caption, "SZ-2 large");
    EXPECT_FLOAT_EQ(zrd114::ThrowDescriptor()->yMax, 301.0f) << "0.75 m per l/s at 400 l/s";
    SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    L2dg_update_from_list(box.dialog());
    EXPECT_STREQ(zrd114::ThrowDescriptor()->caption, "SZ-2 large") << "nothing without a selection";
    L2dg_release();
    vdreleaserec(head);
}

TEST_F(PressureRecords, ParameterValuesInTheComboBox) {
    zrtest::ProductRecord rec(file_.handle(), "ASD", "G-1");
    rec.Set(1650, zrconntype{20, 200, 0, 20, 150, 5, 80}).Text(1514, "G");
    rec.Set(1661, std::vector<zrparamrowtype>{{{'0', ' ', ' ', ' ', ' ', ' '}, 0, 0, 0, 1},
                                              {{'"', '2', '2', '"', ' ', ' '}, 0.001f, 1, 1, 0.85f},
                                              {{'4', '5', ' ', ' ', ' ', ' '}, 0.002f, 3, 2, 0.65f}});
    zrdg_set_parameter("G", "45");
    zrdg_init(nullptr, file_.handle(), rec.get(), 0, 0, 0);
    ASSERT_EQ(Dp().drawable, 1);
    diagramtest::ControlDialog box("COMBOBOX", 7, CBS_DROPDOWNLIST);
    HWND dialog = box.dialog(), combo = box.control();
    ASSERT_TRUE(combo);
    EXPECT_EQ(zrdg_fill_parameter_combo(dialog, 7, 0), 3);
    char text[16] = {};
    SendMessageA(combo, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "22");
    EXPECT_LT(zrdg_update_parameter_combo(dialog, 7), 0) << "nothing selected";
    SendMessageA(combo, CB_SETCURSEL, 2, 0);
    EXPECT_EQ(zrdg_update_parameter_combo(dialog, 7), 0);
    EXPECT_EQ(std::string(Dp().fd.param[0].value, 2), "45");
    zrdg_release();
    zrdg_reset_parameters();
}

TEST_F(PressureRecords, TheWindowPaintsTheLoadedDiagram) {
    zrtest::ProductRecord rec(file_.handle(), "ASD", "W-1");
    rec.Set(1650, zrconntype{20, 200, 0, 20, 150, 5, 80}).Set(1652, zrdampertype{90, 50, 10});
    zrdg_init(nullptr, file_.handle(), rec.get(), 0, 50, 10);
    ASSERT_EQ(Dp().drawable, 1);
    HWND window = CreateWindowExA(0, "ZRDDGR", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr, nullptr,
                                  nullptr);
    ASSERT_TRUE(window);
    UpdateWindow(window);
    HDC dc = GetDC(window);
    int dark = 0;
    for (int y = 0; y < 300; y += 2)
        for (int x = 0; x < 400; x += 2) dark += GetPixel(dc, x, y) != RGB(255, 255, 255);
    ReleaseDC(window, dc);
    EXPECT_GT(dark, 500) << "frame, grid, labels and the damper line";
    zeftest::DestroyAndSettle(window);
    zrdg_release();
}

}  // namespace
