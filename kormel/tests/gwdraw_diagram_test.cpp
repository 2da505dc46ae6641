// The diagram plotter: layout of the default rectangle, refused axes, the grid and labels of
// logarithmic and linear axes, clipped lines, values a logarithmic axis cannot map, and a diagram
// with a smooth curve looked at as a picture.
#include <gtest/gtest.h>

#include "PLib/gwcurve.h"
#include "PLib/gwdiagram.h"
#include "gwdraw_test_support.h"
#include "plib_test_support.h"

#include <zeftest/canvas.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using gwdrawtest::Recording;

struct Release {
    void operator()(GWDIAGRAM* d) const { gwd_release(d); }
};
using Diagram = std::unique_ptr<GWDIAGRAM, Release>;

// The business logic's label settings: 3 characters without decimals on x, 4 on y.
Diagram Make(bool logX, bool logY, float x0, float y0, float x1, float y1, float xStep, float yStep,
             const char* xTitle = "q [l/s]", const char* yTitle = "dp [Pa]", const char* caption = "Caption") {
    return Diagram(gwd_init(logX, logY, x0, y0, x1, y1, xStep, yStep, 3, 0, 4, 0, xTitle, yTitle, caption));
}

// The grid lines the drawing made after the four frame lines: x of the vertical ones, y of the
// horizontal ones.
void Grid(const Recording& r, const GWDIAGRAM* d, std::vector<int>* xs, std::vector<int>* ys) {
    for (size_t i = 4; i < r.lines.size(); ++i) {
        const gwdrawtest::Line& l = r.lines[i];
        if (l.x1 == l.x2 && l.y1 == d->plotTop && l.y2 == d->plotBottom) xs->push_back(l.x1);
        else if (l.y1 == l.y2 && l.x1 == d->plotLeft && l.x2 == d->plotRight) ys->push_back(l.y1);
        else ADD_FAILURE() << "not a grid line: " << l.x1 << "," << l.y1 << " " << l.x2 << "," << l.y2;
    }
}

TEST(GwDiagram, LayoutOfTheDefaultRectangle) {
    Diagram d = Make(true, true, 10, 1, 1000, 100, 0, 0);
    ASSERT_TRUE(d);
    struct Field {
        const char* name;
        int value, expected;
    } fields[] = {
        {"caption height", d->captionHeight, 625}, {"title height", d->titleHeight, 500},
        {"label height", d->labelHeight, 400},     {"caption margin", d->captionMargin, 100},
        {"x label band", d->xLabelBand, 3 + 4 * 200}, {"x label gap", d->xLabelGap, 50},
        {"y label gap", d->yLabelGap, 50},         {"y label band", d->yLabelBand, 4 + 5 * 200},
        {"pen width", d->penWidth, 10},            {"rect right", d->rectRight, 10000},
        {"plot left", d->plotLeft, 750 + 1004},    {"plot top", d->plotTop, 1562},
        {"plot right", d->plotRight, 10000 - 600}, {"plot bottom", d->plotBottom, 10000 - 750 - 803},
    };
    for (const Field& f : fields) EXPECT_EQ(f.value, f.expected) << f.name;
    EXPECT_FLOAT_EQ(d->xScale, (9400 - 1754) / 2.0f);
    EXPECT_FLOAT_EQ(d->yScale, (8447 - 1562) / 2.0f);
    int rect[4];
    gwd_getrect(d.get(), rect);
    EXPECT_EQ(rect[0], 1754);
    EXPECT_EQ(rect[3], 8447);
    EXPECT_EQ(gwd_X(d.get(), 10), 1754);
    EXPECT_EQ(gwd_X(d.get(), 100), 1754 + (9400 - 1754) / 2);
    EXPECT_EQ(gwd_Y(d.get(), 100), 1562);
    float lim[4];
    gwd_getlimits(d.get(), &lim[0], &lim[1], &lim[2], &lim[3]);
    EXPECT_EQ(std::vector<float>(lim, lim + 4), (std::vector<float>{10, 1, 1000, 100}));
    gwd_getlimits(nullptr, &lim[0], nullptr, nullptr, nullptr);  // nothing for no diagram

    // The caption and titles, each in its font and place.
    Recording r = gwdrawtest::Record([&](HDC dc) { gwd_draw(d.get(), dc, 0, 0); });
    ASSERT_GE(r.texts.size(), 3u);
    EXPECT_EQ(r.penWidths.front(), 10);
    struct Title {
        std::string text;
        int x, y, height, escapement;
        UINT align;
    } titles[] = {{"Caption", (1754 + 9400) / 2, 100, -625, 0, TA_CENTER | TA_TOP},
                  {"q [l/s]", (1754 + 9400) / 2, 8447 + 803, -500, 0, TA_CENTER | TA_TOP},
                  {"dp [Pa]", 1754 - 1004, (1562 + 8447) / 2, -500, 900, TA_CENTER | TA_BOTTOM}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(r.texts[i].text, titles[i].text);
        EXPECT_EQ(r.texts[i].x, titles[i].x) << titles[i].text;
        EXPECT_EQ(r.texts[i].y, titles[i].y) << titles[i].text;
        EXPECT_EQ(r.texts[i].fontHeight, titles[i].height) << titles[i].text;
        EXPECT_EQ(r.texts[i].escapement, titles[i].escapement) << titles[i].text;
        EXPECT_EQ(r.texts[i].align, titles[i].align) << titles[i].text;
    }
    // The frame around the plot area.
    ASSERT_GE(r.lines.size(), 4u);
    EXPECT_EQ(r.lines[0].x1, 1754);
    EXPECT_EQ(r.lines[0].y1, 1562);
    EXPECT_EQ(r.lines[0].x2, 9400);
    EXPECT_EQ(r.lines[2].y2, 8447);
}

// The caption stays centred over the plot while it fits there; one that would leave the rectangle
// moves sideways just enough, and one wider than the rectangle gets a font small enough for it.
TEST(GwDiagram, TheCaptionKeepsInsideTheRectangle) {
    const struct {
        const char* caption;
        bool centred, fullHeight;
    } cases[] = {{"TSD-400", true, true},
                 {"TSD-400 ceiling swirl diffuser, 400x400", true, true},
                 {"TWG-400x150 wall grille with damper, 400x150", false, true},  // moved left
                 {"TWG-300x100 wall grille with damper and plenum box, 300x100", false, false}};
    for (const auto& c : cases) {
        Diagram d = Make(true, true, 10, 1, 1000, 100, 0, 0, "q [l/s]", "dp [Pa]", c.caption);
        ASSERT_TRUE(d);
        gwd_resize(d.get(), 0, 0, 480, 360);
        Recording r = gwdrawtest::Record([&](HDC dc) { gwd_draw(d.get(), dc, 0, 0); });
        const std::vector<zeftest::TextBox> boxes =
            zeftest::RecordedTextBoxes([&](HDC dc) { gwd_draw(d.get(), dc, 0, 0); });
        ASSERT_FALSE(r.texts.empty());
        ASSERT_FALSE(boxes.empty());
        ASSERT_EQ(r.texts[0].text, c.caption);
        EXPECT_EQ(r.texts[0].x == (d->plotLeft + d->plotRight) / 2, c.centred) << c.caption;
        EXPECT_EQ(r.texts[0].fontHeight == -d->captionHeight, c.fullHeight) << c.caption;
        EXPECT_GE(boxes[0].box.left, 0) << c.caption;
        EXPECT_LE(boxes[0].box.right, 480) << c.caption;
        if (!c.centred && c.fullHeight) {
            EXPECT_GE(boxes[0].box.right, 478) << c.caption << ": moved just enough";
        }
    }
}

TEST(GwDiagram, TitlesLongerThanTheirFieldsStayEmpty) {
    std::string t19(19, 'x'), t20(20, 'x'), c79(79, 'c'), c80(80, 'c');
    Diagram kept = Make(false, false, 0, 0, 1, 1, 1, 1, t19.c_str(), t19.c_str(), c79.c_str());
    Diagram cut = Make(false, false, 0, 0, 1, 1, 1, 1, t20.c_str(), nullptr, c80.c_str());
    ASSERT_TRUE(kept && cut);
    EXPECT_EQ(std::string(kept->xTitle), t19);
    EXPECT_EQ(std::string(kept->caption), c79);
    EXPECT_EQ(std::string(cut->xTitle), "");
    EXPECT_EQ(std::string(cut->yTitle), "");
    EXPECT_EQ(std::string(cut->caption), "");
}

TEST(GwDiagram, AxesThatCannotBeDrawnAreRefused) {
    plibtest::ReportModes modes(LOGMODE_CONSOLE);
    struct Case {
        bool log;
        float lo, hi, step;
        bool accepted;
    } cases[] = {
        {true, 10, 1000, 0, true},       // a logarithmic axis needs no step
        {false, 0, 4, 0.25f, true},
        {false, 5, 1, 1, true},          // reversed limits
        {true, 0, 1000, 0, false},       // log10 of 0
        {true, -10, 1000, 0, false},
        {true, 10, -1, 0, false},
        {false, 3, 3, 1, false},         // equal limits
        {true, 7, 7, 0, false},
        {false, 0, 10, 0, false},        // step 0
        {false, 0, 10, -1, false},
        {false, 0, 1e8f, 1, false},      // more steps than a grid can hold
        {false, 0, NAN, 1, false},
        {false, 0, 10, NAN, false},
    };
    for (const Case& c : cases) {
        plibtest::Console console;
        // The case on the x axis and on the y axis, the other axis always good.
        Diagram onX(gwd_init(c.log, 0, c.lo, 0, c.hi, 1, c.step, 1, 3, 0, 4, 0, "", "", ""));
        Diagram onY(gwd_init(0, c.log, 0, c.lo, 1, c.hi, 1, c.step, 3, 0, 4, 0, "", "", ""));
        EXPECT_EQ(onX != nullptr, c.accepted) << c.lo << ".." << c.hi << " step " << c.step << " log " << c.log;
        EXPECT_EQ(onY != nullptr, c.accepted) << c.lo << ".." << c.hi << " step " << c.step << " log " << c.log;
        std::string out = console.Take();
        EXPECT_EQ(out.find("PLib: gwd_init(): axis limits or step not drawable") != std::string::npos, !c.accepted) << out;
    }
    // Tick labels too long for any layout are refused as well.
    plibtest::Console console;
    EXPECT_EQ(gwd_init(0, 0, 0, 0, 1, 1, 1, 1, 30000, 0, 4, 0, "", "", ""), nullptr);
    EXPECT_NE(console.Take().find("gwd_init(): the tick label lengths"), std::string::npos);
}

TEST(GwDiagram, LogarithmicGridAndLabels) {
    Diagram d = Make(true, false, 10, 0, 1000, 100, 0, 50);
    ASSERT_TRUE(d);
    Recording r = gwdrawtest::Record([&](HDC dc) { gwd_draw(d.get(), dc, 1, 1); });
    std::vector<int> xs, ys, want;
    Grid(r, d.get(), &xs, &ys);
    // None at 10 and 1000, which lie on the frame; 100 ends one decade and starts the next.
    for (float v : {15, 20, 30, 40, 50, 60, 70, 80, 90, 100, 100, 150, 200, 300, 400, 500, 600, 700, 800, 900})
        want.push_back(gwd_X(d.get(), v));
    EXPECT_EQ(xs, want);
    EXPECT_EQ(ys, (std::vector<int>{gwd_Y(d.get(), 50)}));  // 0 and 100 lie on the frame

    std::vector<std::string> labels;
    const int offset = 4 * 400 / 6;  // "1000" is four characters long
    for (const gwdrawtest::Text& t : r.texts) {
        if (t.escapement != 900 || t.fontHeight != -400) continue;
        labels.push_back(t.text);
        EXPECT_EQ(t.x, gwd_X(d.get(), std::stof(t.text)) - 400 / 3) << t.text;
        EXPECT_EQ(t.y, d->plotBottom + 50 + offset) << t.text;
        EXPECT_EQ(t.align, UINT(TA_RIGHT | TA_TOP));
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"10", "20", "30", "50", "100", "100", "200", "300", "500", "1000"}));

    // The y labels, right-aligned left of the plot, bottom half a label below the tick.
    std::vector<std::string> yLabels;
    for (const gwdrawtest::Text& t : r.texts) {
        if (t.escapement != 0 || t.fontHeight != -400) continue;
        yLabels.push_back(t.text);
        EXPECT_EQ(t.x, d->plotLeft - 50);
        EXPECT_EQ(t.y, gwd_Y(d.get(), std::stof(t.text)) + 200);
        EXPECT_EQ(t.align, UINT(TA_RIGHT | TA_BOTTOM));
    }
    EXPECT_EQ(yLabels, (std::vector<std::string>{"0", "50", "100"}));
}

TEST(GwDiagram, LogarithmicDecadesOffTheirStart) {
    // From 2 to 5000: the first decade's walk starts at 1, which lies below 0.98 x 2 and is
    // skipped, as is its line at 1.5 below the plot; the later decades have their line at 1.5
    // times; labels at the 1, 2, 3, 5 and 10 multiples inside the limits.
    Diagram d = Make(false, true, 0, 2, 1, 5000, 1, 0);
    ASSERT_TRUE(d);
    Recording r = gwdrawtest::Record([&](HDC dc) { gwd_draw(d.get(), dc, 0, 1); });
    std::vector<int> xs, ys, want;
    Grid(r, d.get(), &xs, &ys);
    for (float v : {3, 4, 5, 6, 7, 8, 9, 10, 10, 15, 20, 30, 40, 50, 60, 70, 80, 90, 100, 100, 150, 200, 300, 400, 500,
                    600, 700, 800, 900, 1000, 1000, 1500, 2000, 3000, 4000})
        want.push_back(gwd_Y(d.get(), v));
    EXPECT_EQ(ys, want);
    std::vector<std::string> labels;
    for (const gwdrawtest::Text& t : r.texts)
        if (t.fontHeight == -400) labels.push_back(t.text);
    EXPECT_EQ(labels, (std::vector<std::string>{"2", "3", "5", "10", "10", "20", "30", "50", "100", "100", "200", "300",
                                                "500", "1000", "1000", "2000", "3000", "5000"}));
}

TEST(GwDiagram, LinearTicksFromTheFirstMultipleAboveTheMinimum) {
    Diagram d = Make(false, false, 0.3f, 0, 9.7f, 10, 1, 5);
    ASSERT_TRUE(d);
    Recording r = gwdrawtest::Record([&](HDC dc) { gwd_draw(d.get(), dc, 1, 0); });
    std::vector<int> xs, ys, want;
    Grid(r, d.get(), &xs, &ys);
    for (int v = 1; v <= 9; ++v) want.push_back(gwd_X(d.get(), (float)v));
    EXPECT_EQ(xs, want);
    EXPECT_EQ(ys, (std::vector<int>{gwd_Y(d.get(), 5)}));
    std::vector<std::string> labels;
    for (const gwdrawtest::Text& t : r.texts)
        if (t.fontHeight == -400) labels.push_back(t.text);
    // 10 still passes the loop test: its label lies right of the plot, and the walk stops there.
    EXPECT_EQ(labels, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
    EXPECT_GT(gwd_X(d.get(), 10), d->plotRight);
}

TEST(GwDiagram, LinesAreClippedToThePlotArea) {
    Diagram d = Make(false, false, 0, 0, 10, 10, 1, 1);
    ASSERT_TRUE(d);
    GWDIAGRAM* g = d.get();
    const int L = g->plotLeft, T = g->plotTop, R = g->plotRight, B = g->plotBottom;
    struct Case {
        const char* what;
        float x1, y1, x2, y2;
        bool drawn;
        int X1, Y1, X2, Y2;  // expected ends, within one unit
    } cases[] = {
        {"inside", 1, 1, 9, 9, true, gwd_X(g, 1), gwd_Y(g, 1), gwd_X(g, 9), gwd_Y(g, 9)},
        {"right of the plot", 11, 5, 12, 6, false, 0, 0, 0, 0},
        {"left of the plot", -3, 5, -1, 6, false, 0, 0, 0, 0},
        {"above the plot", 2, 11, 5, 12, false, 0, 0, 0, 0},
        {"vertical across the top", 5, 5, 5, 15, true, gwd_X(g, 5), gwd_Y(g, 5), gwd_X(g, 5), T},
        {"vertical across both", 5, -5, 5, 15, true, gwd_X(g, 5), B, gwd_X(g, 5), T},
        {"across the top", 0, 0, 10, 20, true, L, B, gwd_X(g, 5), T},
        {"across left and bottom", -5, -5, 5, 5, true, L, B, gwd_X(g, 5), gwd_Y(g, 5)},
        {"given right to left", 10, 20, 0, 0, true, L, B, gwd_X(g, 5), T},
        {"across right and bottom", 5, 5, 15, -5, true, gwd_X(g, 5), gwd_Y(g, 5), R, B},
        {"horizontal across both sides", -5, 4, 15, 4, true, L, gwd_Y(g, 4), R, gwd_Y(g, 4)},
    };
    for (const Case& c : cases) {
        Recording r = gwdrawtest::Record([&](HDC dc) { gwd_line(g, dc, c.x1, c.y1, c.x2, c.y2); });
        ASSERT_EQ(r.lines.size(), c.drawn ? 1u : 0u) << c.what;
        if (!c.drawn) continue;
        const gwdrawtest::Line& l = r.lines[0];
        EXPECT_NEAR(l.x1, c.X1, 1) << c.what;
        EXPECT_NEAR(l.y1, c.Y1, 1) << c.what;
        EXPECT_NEAR(l.x2, c.X2, 1) << c.what;
        EXPECT_NEAR(l.y2, c.Y2, 1) << c.what;
        for (int x : {l.x1, l.x2}) EXPECT_TRUE(x >= L && x <= R) << c.what;
        for (int y : {l.y1, l.y2}) EXPECT_TRUE(y >= T && y <= B) << c.what;
    }
}

TEST(GwDiagram, ValuesALogarithmicAxisCannotMap) {
    Diagram d = Make(true, true, 10, 10, 1000, 1000, 0, 0);
    ASSERT_TRUE(d);
    GWDIAGRAM* g = d.get();
    EXPECT_LT(gwd_X(g, 0), g->plotLeft);
    EXPECT_LT(gwd_X(g, -5), g->plotLeft);
    EXPECT_GT(gwd_Y(g, 0), g->plotBottom);
    EXPECT_LT(gwd_X(g, NAN), g->plotRight + 1);
    // A line from 0 comes in at the left edge; one between values not above 0 draws nothing.
    Recording r = gwdrawtest::Record([&](HDC dc) {
        gwd_line(g, dc, 0, 100, 100, 100);
        gwd_line(g, dc, -1, -1, 0, 0);
    });
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_EQ(r.lines[0].x1, g->plotLeft);
    EXPECT_EQ(r.lines[0].y1, gwd_Y(g, 100));
    EXPECT_EQ(r.lines[0].x2, gwd_X(g, 100));

    // Fields written after gwd_init so that an axis cannot be walked: frame and the other axis only.
    g->yStep = 0;
    g->logY = 0;
    g->xMin = 0;
    Recording bad = gwdrawtest::Record([&](HDC dc) { gwd_draw(g, dc, 1, 1); });
    EXPECT_EQ(bad.lines.size(), 4u);
}

TEST(GwDiagram, ResizeKeepsTheLayoutOfRectanglesItCannotHold) {
    Diagram d = Make(false, false, 0, 0, 4, 1800, 0.25f, 200);
    ASSERT_TRUE(d);
    std::vector<char> before(sizeof(GWDIAGRAM));
    memcpy(before.data(), d.get(), sizeof(GWDIAGRAM));
    gwd_resize(d.get(), 0, 0, 48, 500);  // 49 wide
    gwd_resize(d.get(), 0, 0, 500, 48);
    gwd_resize(d.get(), 0, 0, 40000, 40000);  // beyond the 16-bit layout fields
    gwd_resize(nullptr, 0, 0, 500, 500);
    EXPECT_EQ(memcmp(before.data(), d.get(), sizeof(GWDIAGRAM)), 0);
    gwd_resize(d.get(), 100, 50, 1099, 549);  // w = 1000, h = 500
    EXPECT_EQ(d->rectLeft, 100);
    EXPECT_EQ(d->penWidth, 1);
    EXPECT_EQ(d->captionHeight, 500 / 16);
    EXPECT_EQ(d->plotTop, 50 + (500 / 16) * 5 / 2);
    EXPECT_EQ(d->yLabelGap, 1000 / 200);
    gwd_resize(d.get(), 0, 0, 1500, 100);  // w = 1501
    EXPECT_EQ(d->penWidth, 1);
    gwd_resize_default(d.get());
    EXPECT_EQ(memcmp(before.data(), d.get(), sizeof(GWDIAGRAM)), 0);
}

TEST(GwDiagram, DiagramWithASmoothCurvePicture) {
    zeftest::Canvas c(640, 400);
    Diagram d = Make(true, true, 10, 10, 1000, 300, 0, 0, "q [l/s]", "dp [Pa]", "Pressure drop");
    ASSERT_TRUE(d);
    gwd_resize(d.get(), 0, 0, 639, 399);
    gwd_draw(d.get(), c.dc, 1, 1);
    const gwpoint2Dtype pts[] = {{15, 12}, {40, 35}, {90, 60}, {200, 110}, {600, 250}};
    HPEN red = CreatePen(PS_SOLID, 2, RGB(220, 0, 0));
    HGDIOBJ old = SelectObject(c.dc, red);
    ASSERT_EQ(gwc_create(5, pts, 1, 1, 4), 0);
    float x0, y0, x1, y1;
    ASSERT_EQ(gwc_first(&x0, &y0), 1);
    int segments = 0;
    while (gwc_next(&x1, &y1)) {
        gwd_line(d.get(), c.dc, x0, y0, x1, y1);
        x0 = x1, y0 = y1, ++segments;
    }
    gwc_release();
    EXPECT_EQ(segments, 4 * 16);
    // A straight line leaving the plot at the top right, clipped.
    gwd_line(d.get(), c.dc, 20, 200, 2000, 20000);
    SelectObject(c.dc, old);
    DeleteObject(red);
    // Nothing red outside the plot area.
    RECT plot{d->plotLeft - 1, d->plotTop - 1, d->plotRight + 2, d->plotBottom + 2};
    int red0 = 0;
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x)
            if (!(x >= plot.left && x < plot.right && y >= plot.top && y < plot.bottom))
                red0 += GetRValue(c.At(x, y)) > 150 && GetGValue(c.At(x, y)) < 80;
    EXPECT_EQ(red0, 0);
    zeftest::ExpectPicture(c, gwdrawtest::Expected("gwdraw_diagram"), "gwdraw_diagram", 0.005, gwdrawtest::Update());
}

}  // namespace
