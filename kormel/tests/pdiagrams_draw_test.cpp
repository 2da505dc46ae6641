// The GDI drawer: set-up and restore of the device context, handles, value mapping, clipping and
// the drawing operations, looked at in pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "PLib/NullValues.h"
#include "pdiagrams_test_support.h"
#include "plib_test_support.h"

namespace {

using pdtest::Brush;
using pdtest::Font;
using pdtest::Pen;

constexpr COLORREF kBlack = RGB(0, 0, 0), kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kWhite = RGB(255, 255, 255);

TEST(PDiagramsDraw, SetUpAndRestore) {
  EXPECT_EQ(PDiagram::Get(nullptr, RECT{0, 0, 10, 10}, false), nullptr);
  zeftest::Canvas c(1000, 500);
  SetBkColor(c.dc, RGB(1, 2, 3));
  SetBkMode(c.dc, OPAQUE);
  SetViewportOrgEx(c.dc, 7, 9, nullptr);
  {
    std::unique_ptr<PDiagram> d(PDiagram::Get(c.dc, RECT{0, 0, 1000, 500}, false));
    ASSERT_TRUE(d);
    SIZE s = d->GetSize();
    EXPECT_NEAR(s.cx, 1000 * 2540 / 96, 2);  // 0.01 mm at 96 pixels an inch
    EXPECT_NEAR(s.cy, 500 * 2540 / 96, 2);
    RECT p = d->GetPlotArea();
    EXPECT_EQ(p.left, static_cast<LONG>(0.1 * s.cx));
    EXPECT_EQ(p.top, static_cast<LONG>(0.9 * s.cy));
    EXPECT_EQ(p.right, static_cast<LONG>(0.9 * s.cx));
    EXPECT_EQ(p.bottom, static_cast<LONG>(0.1 * s.cy));
    EXPECT_EQ(GetMapMode(c.dc), MM_HIMETRIC);
    EXPECT_EQ(GetBkMode(c.dc), TRANSPARENT);
    d->SetUserData(17);
    EXPECT_EQ(d->GetUserData(), 17);
    EXPECT_EQ(d->DrawUser(), 0);
    d->SetUserDrawFunc([](PDiagram* self) { return self->GetUserData() + 1; });
    EXPECT_EQ(d->DrawUser(), 18);
  }
  POINT org;
  GetViewportOrgEx(c.dc, &org);
  EXPECT_EQ(GetMapMode(c.dc), MM_TEXT);
  EXPECT_EQ(org.x, 7);
  EXPECT_EQ(org.y, 9);
  EXPECT_EQ(GetBkMode(c.dc), OPAQUE);
  EXPECT_EQ(GetBkColor(c.dc), RGB(1, 2, 3));
}

TEST(PDiagramsDraw, HandlesByKindAndPosition) {
  plibtest::ReportModes quiet(LOGMODE_CONSOLE | LOGMODE_FILELINE);
  plibtest::Console console;
  zeftest::Canvas c(200, 200);
  std::unique_ptr<PDiagram> d(PDiagram::Get(c.dc, RECT{0, 0, 200, 200}, false));
  PLogPen pen = Pen(kBlack);
  PLogBrush brush = Brush(kRed);
  PLogFont font = Font(10);
  EXPECT_EQ(d->CreatePen(&pen), 1);
  EXPECT_EQ(d->CreateBrush(&brush), 2);
  EXPECT_EQ(d->CreateFont(&font), 3);
  EXPECT_EQ(d->CreatePen(nullptr), PDIAGRAM_ERR_PARAM);
  RECT all{0, 0, 200, 200};
  for (int h : {2, 0, 4, -1}) EXPECT_EQ(d->DrawLine(h, 0, 0, 5000, 5000), PDIAGRAM_ERR_HANDLE) << h;
  EXPECT_EQ(pdtest::Count(c, kWhite, all), 200 * 200);
  EXPECT_EQ(d->DrawCircle(1, 1, 1000, 1000, 100), PDIAGRAM_ERR_HANDLE);
  EXPECT_EQ(d->DrawCircle(1, 2, 1000, 1000, 0), PDIAGRAM_ERR_HANDLE);
  EXPECT_EQ(d->DrawText(1, 0, 0, 0, "x"), PDIAGRAM_ERR_HANDLE);
  EXPECT_EQ(d->DrawPolyLine(1, nullptr, 2), PDIAGRAM_ERR_PARAM);
  POINT pts[2] = {{0, 0}, {100, 100}};
  EXPECT_EQ(d->DrawPolyLine(1, pts, 0), PDIAGRAM_ERR_HANDLE);
  EXPECT_EQ(d->DrawCurve(1, pts, 2, 2), PDIAGRAM_ERR_CURVE);  // no grids yet
  EXPECT_EQ(pdtest::Count(c, kWhite, all), 200 * 200);
  EXPECT_EQ(d->DrawLine(1, 0, 0, 5000, 5000), 0);
  EXPECT_LT(pdtest::Count(c, kWhite, all), 200 * 200);
  std::string out = console.Take();
  EXPECT_NE(out.find("PDiagram: DrawLine failed. Wrong parameter: _pen_handler = 2"), std::string::npos);
  EXPECT_NE(out.find("PDiagram: CreatePen failed. Wrong parameter: PLogPen *_lp=NULL"), std::string::npos);
  EXPECT_NE(out.find("PDiagram: DrawCircle failed. Wrong parameter: _radius = 0"), std::string::npos);
  EXPECT_NE(out.find("PDiagram: DrawCurve failed. Can't create curve. Wrong parameters."), std::string::npos);
  EXPECT_NE(out.find("PDiagramDraw"), std::string::npos);
}

TEST(PDiagramsDraw, ValueMapping) {
  plibtest::ReportModes quiet(LOGMODE_SILENT);
  zeftest::Canvas c(400, 300);
  std::unique_ptr<PDiagram> d(PDiagram::Get(c.dc, RECT{0, 0, 400, 300}, false));
  EXPECT_EQ(d->ValToX(5), 0);
  EXPECT_EQ(d->GetXMinVal(), NULLFLOAT);
  EXPECT_EQ(d->GetYMaxVal(), NULLFLOAT);
  PLogPen pen = Pen(kBlack);
  int p = d->CreatePen(&pen);
  PLogGrid x(GRID_AXIS_X, GRID_POSITION_BOTTOM, GRID_SCALE_LOG, 1, 10, 1000, "", 0, 0, "", 6, 0, 0);
  PLogGrid y(GRID_AXIS_Y, GRID_POSITION_LEFT, GRID_SCALE_LINEAR, 1, 0, 50, "", 0, 0, "", 6, 0, 0);
  PLogGrid wider(GRID_AXIS_X, GRID_POSITION_TOP, GRID_SCALE_LINEAR, 1, 0, 5000, "", 0, 0, "", 6, 0, 0);
  EXPECT_EQ(d->AddGrid(&x, p, 0), 1);
  EXPECT_EQ(d->AddGrid(&wider, p, 0), 2);  // a second X grid does not take over the mapping
  EXPECT_EQ(d->AddGrid(&y, p, 0), 3);
  x.min_val = 99;  // the drawer keeps its own copy
  RECT a = d->GetPlotArea();
  EXPECT_EQ(d->ValToX(10), a.left);
  EXPECT_EQ(d->ValToX(1000), a.right);
  EXPECT_NEAR(d->ValToX(100), (a.left + a.right) / 2, 1);
  EXPECT_EQ(d->ValToY(0), a.bottom);
  EXPECT_EQ(d->ValToY(50), a.top);
  EXPECT_EQ(d->ValToY(25), a.bottom + (a.top - a.bottom) / 2);
  EXPECT_EQ(d->ValToX(0), a.left);  // no place on a logarithmic axis: its low end
  EXPECT_FLOAT_EQ(d->GetXMinVal(), 10);
  EXPECT_FLOAT_EQ(d->GetYMaxVal(), 50);
  PLogGrid bad = y;
  bad.axis = GRID_AXIS_X;
  EXPECT_EQ(d->AddGrid(&bad, p, 0), PDIAGRAM_ERR_PARAM);  // position 2 on an X grid
  bad = x;
  bad.max_val = bad.min_val;
  EXPECT_EQ(d->AddGrid(&bad, p, 0), PDIAGRAM_ERR_PARAM);
  EXPECT_EQ(d->AddGrid(&y, 7, 0), PDIAGRAM_ERR_HANDLE);
  EXPECT_EQ(d->AddGrid(&y, p, 1), PDIAGRAM_ERR_HANDLE);  // a pen is not a font
  EXPECT_EQ(d->AddGrid(nullptr, p, 0), PDIAGRAM_ERR_PARAM);
}

// With origin_top, logical y runs down from the top edge, and the value drawings are clipped to
// the plot area on the rectangle (not above it).
TEST(PDiagramsDraw, OriginTop) {
  zeftest::Canvas c(300, 200);
  std::unique_ptr<PDiagram> d(PDiagram::Get(c.dc, RECT{0, 0, 300, 200}, true));
  PLogPen pen = Pen(kRed);
  int p = d->CreatePen(&pen);
  d->DrawLine(p, 0, 100, 20000, 100);  // 1 mm below the top edge: row 3 or 4 at 96 pixels an inch
  RECT row3{0, 3, 300, 5};
  EXPECT_GT(pdtest::Count(c, kRed, row3), 250);
  PLogGrid x(GRID_AXIS_X, GRID_POSITION_BOTTOM, GRID_SCALE_LINEAR, 1, 0, 10, "", 0, 0, "", 6, 0, 0);
  PLogGrid y(GRID_AXIS_Y, GRID_POSITION_LEFT, GRID_SCALE_LINEAR, 1, 0, 10, "", 0, 0, "", 6, 0, 0);
  d->AddGrid(&x, p, 0);
  d->AddGrid(&y, p, 0);
  PLogPen bluePen = Pen(kBlue, 100);
  int b = d->CreatePen(&bluePen);
  EXPECT_EQ(d->DrawLineVal(b, -5, 5, 15, 5), 0);  // runs past both sides: cut at the plot area
  RECT all{0, 0, 300, 200};
  int blue = pdtest::Count(c, kBlue, all);
  EXPECT_GT(blue, 0);
  RECT outside{0, 0, 29, 200};
  EXPECT_EQ(pdtest::Count(c, kBlue, outside), 0);
}

// Ticks and labels of the steps texts on a main X grid from 0 to 100.
TEST(PDiagramsDraw, GridSteps) {
  struct Case {
    const char* steps;
    float factor;
    std::vector<float> ticks;
    std::vector<std::string> labels;
    bool crowded = false;  // ticks too close for their labels side by side
  } cases[] = {
      {"20", 1, {20, 40, 60, 80, 100}, {"20", "40", "60", "80", "100"}},
      {"0;10;50;100", 1, {0, 10, 50, 100}, {"0", "10", "50", "100"}},
      {"0.5;1;2.25", 1, {0.5f, 1, 2.25f}, {"0.5", "1", "2.25"}, true},
      {"25", 0.5f, {25, 50, 75, 100}, {"12.5", "25.0", "37.5", "50.0"}},
      {"-10;10;;200;50", 1, {10, 10}, {"10", "10"}},  // below the range skipped, above it ends
      {"0;50;", 1, {0, 50}, {"0", "50"}},              // a trailing ";" changes nothing
      {"-5", 1, {}, {}},                                // a single negative step: at most one tick
      {"0", 1, {0}, {"0"}},
  };
  for (const auto& cs : cases) {
    zeftest::Canvas c(500, 600);  // room below the plot for crowded labels
    pdtest::Recording d(c.dc, RECT{0, 0, 500, 600}, false);
    PLogPen pen = Pen(kBlack);
    PLogFont font = Font(8);
    int p = d.CreatePen(&pen), f = d.CreateFont(&font);
    PLogGrid x(GRID_AXIS_X, GRID_POSITION_BOTTOM, GRID_SCALE_LINEAR, cs.factor, 0, 100, cs.steps, -1, 0, "", 6, 50,
               0);
    PLogGrid y(GRID_AXIS_Y, GRID_POSITION_LEFT, GRID_SCALE_LINEAR, 1, 0, 10, "", 0, 0, "", 6, 0, 0);
    d.AddGrid(&x, p, f);
    d.AddGrid(&y, p, 0);
    ASSERT_EQ(d.Draw(), 0);
    // Two frame lines of each main grid, then one line a tick.
    ASSERT_EQ(d.lines.size(), 4 + cs.ticks.size()) << cs.steps;
    ASSERT_EQ(d.texts.size(), cs.labels.size()) << cs.steps;
    RECT a = d.GetPlotArea();
    for (size_t i = 0; i < cs.ticks.size(); ++i) {
      const auto& l = d.lines[2 + i];  // the X grid is drawn before the Y grid
      EXPECT_EQ(l.x1, d.ValToX(cs.ticks[i])) << cs.steps;
      EXPECT_EQ(l.y1, a.top);  // a negative tick length: a line across the plot area
      EXPECT_EQ(l.y2, a.bottom);
      EXPECT_EQ(d.texts[i].text, cs.labels[i]) << cs.steps;
      // Each label at its tick; one that would lie on another only moved further down.
      EXPECT_EQ(d.texts[i].x, d.ValToX(cs.ticks[i])) << cs.steps;
      if (cs.crowded)
        EXPECT_LE(d.texts[i].y, a.bottom - 50) << cs.steps;
      else
        EXPECT_EQ(d.texts[i].y, a.bottom - 50) << cs.steps;
      for (size_t j = 0; j < i; ++j) {
        const RECT &p = d.texts[i].box, &q = d.texts[j].box;
        if (cs.labels[i] != cs.labels[j]) {
          EXPECT_FALSE(p.left < q.right && q.left < p.right && p.bottom < q.top && q.bottom < p.top) << cs.steps;
        }
      }
    }
  }
}

TEST(PDiagramsDraw, DrawNeedsBothMainGrids) {
  plibtest::ReportModes quiet(LOGMODE_SILENT);
  zeftest::Canvas c(100, 100);
  pdtest::Recording d(c.dc, RECT{0, 0, 100, 100}, false);
  PLogPen pen = Pen(kBlack);
  int p = d.CreatePen(&pen);
  PLogGrid x;
  d.AddGrid(&x, p, 0);
  EXPECT_EQ(d.Draw(), PDIAGRAM_ERR_NOGRIDS);
  EXPECT_TRUE(d.lines.empty());
}

// A whole diagram: background, a logarithmic X grid with grid lines and labels, a linear Y grid
// on both sides, a curve through measured points, a polygon, circles and texts, drawn once from
// the bottom edge and once from the top edge of two rectangles of one canvas (y growing
// downwards there, the same drawing comes out upside down).
void DrawDiagram(HDC dc, RECT r, bool top) {
  std::unique_ptr<PDiagram> d(PDiagram::Get(dc, r, top));
  d->SetBackground(RGB(250, 250, 235));
  PLogPen frame = Pen(kBlack, 30), grid = Pen(RGB(170, 170, 170)), curve = Pen(kBlue, 40), red = Pen(kRed, 20);
  PLogBrush fill = Brush(RGB(255, 200, 200)), none = Brush(0, BS_HOLLOW);
  PLogFont font = Font(9), title = Font(11, kBlue), turned = Font(9, kRed, top ? -900 : 900);
  int pf = d->CreatePen(&frame), pg = d->CreatePen(&grid), pc = d->CreatePen(&curve), pr = d->CreatePen(&red);
  int bf = d->CreateBrush(&fill), bn = d->CreateBrush(&none);
  int ff = d->CreateFont(&font), ft = d->CreateFont(&title), fr = d->CreateFont(&turned);
  PLogGrid x(GRID_AXIS_X, GRID_POSITION_BOTTOM, GRID_SCALE_LOG, 1, 10, 1000, "10;20;50;100;200;500;1000", 150, 0,
             "", TA_CENTER | TA_TOP, 100, 0);
  PLogGrid xl(GRID_AXIS_X, GRID_POSITION_BOTTOM, GRID_SCALE_LOG, 1, 10, 1000,
              "10;20;30;40;50;60;70;80;90;100;200;300;400;500;600;700;800;900;1000", -1, 0, "", 0, 0, 0);
  PLogGrid y(GRID_AXIS_Y, GRID_POSITION_LEFT, GRID_SCALE_LINEAR, 1, 0, 100, "20", -1, 0, "",
             TA_RIGHT | TA_TOP, 150, 0);
  PLogGrid yr(GRID_AXIS_Y, GRID_POSITION_RIGHT, GRID_SCALE_LINEAR, 0.1f, 0, 100, "25", 150, 0, "",
              TA_LEFT | TA_TOP, 150, 0);
  if (top) {  // labels hang below their point when y runs down
    x.text_align = TA_CENTER | TA_BOTTOM;
    y.text_align = TA_RIGHT | TA_BOTTOM;
    yr.text_align = TA_LEFT | TA_BOTTOM;
    x.label_gap = xl.label_gap = 0;
  }
  d->AddGrid(&x, pf, ff);
  d->AddGrid(&xl, pg, 0);
  d->AddGrid(&y, pf, ff);
  d->AddGrid(&yr, pf, ff);
  d->Draw();
  gwpoint2Dtype pts[] = {{15, 5}, {60, 30}, {200, 60}, {700, 95}};
  EXPECT_EQ(d->DrawCurveVal(pc, pts, 4, 4), 0);
  gwpoint2Dtype over[] = {{300, 50}, {2000, 120}};  // leaves the plot area: clipped
  EXPECT_EQ(d->DrawLineVal(pr, over[0].x, over[0].y, over[1].x, over[1].y), 0);
  gwpoint2Dtype tri[] = {{20, 80}, {40, 95}, {60, 75}};
  EXPECT_EQ(d->DrawPolygonVal(pr, bf, tri, 3), 0);
  for (const auto& p : pts) EXPECT_EQ(d->DrawCircleVal(pr, bn, p.x, p.y, 120), 0);
  EXPECT_EQ(d->DrawCircleVal(pr, bf, 100, 10, 200), 0);
  RECT a = d->GetPlotArea();
  EXPECT_EQ(d->DrawText(ft, (a.left + a.right) / 2, a.top + 400, TA_CENTER | (top ? TA_TOP : TA_BOTTOM), "qv [l/s]"),
            0);
  EXPECT_EQ(d->DrawText(fr, a.left - 900, (a.top + a.bottom) / 2, TA_CENTER | TA_BOTTOM, "dp [Pa]"), 0);
  EXPECT_EQ(d->DrawTextVal(ft, 500, 20, TA_LEFT | TA_BASELINE, "point"), 0);
}

TEST(PDiagramsDraw, DiagramPicture) {
  zeftest::Canvas c(1000, 420);
  DrawDiagram(c.dc, RECT{0, 0, 500, 420}, false);
  DrawDiagram(c.dc, RECT{500, 0, 1000, 420}, true);
  pdtest::ExpectPicture(c, "pdiagrams_draw");
}

}  // namespace
