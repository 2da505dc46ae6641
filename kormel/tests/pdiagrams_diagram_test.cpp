// The product diagrams: the base's flow data, header and air-flow axis; the pressure-drop and the
// throw-length diagram with their settings texts, units, grids, curves and operating points.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "pdiagrams_flow_support.h"
#include "pdiagrams_test_support.h"
#include "plib_test_support.h"

namespace {

using pdtest::Record;

// A diagram's records set in code.
template <class D>
PFlowData& Add(D& diagram, const PFlowData& f) {
  // The diagram owns a heap copy, so the returned reference stays valid when later calls grow the
  // vector, and changes made through it reach the drawing. Nothing is checked as AddFlowData
  // would, and productCode stays as it was.
  diagram.flowData.push_back(std::make_unique<PFlowData>(f));
  return *diagram.flowData.back();
}

// Overrides the ranges of a ready-made record; air flows are in l/s and pressures in Pa. The name
// is copied without a length check, so it must fit productName.
PFlowData Sized(const char* name, int16_t type, float qvMin, float qvMax, float dpMin, float dpMax) {
  PFlowData f = pdtest::Flow(type, 200, 0);
  std::strcpy(f.productName, name);
  f.sizeData.qvMin = qvMin;
  f.sizeData.qvMax = qvMax;
  f.sizeData.dpMin = dpMin;
  f.sizeData.dpMax = dpMax;
  return f;
}

TEST(PDiagramsCommon, AcceptsRecordsWithRanges) {
  pdtest::ScratchProducts db;
  Record good(db.fh(), "ASD", "ABC-100");
  good.Set(1650, sizedatatype{120, 100, 0, 10, 100, 5, 200}).Text(1505, "ABC 100 diffuser");
  Record flat(db.fh(), "ASD", "ABC-125");
  // Same layout as the good record, but 50, 50 where that one has 10, 100: an air-flow range
  // without width, for which AddFlowData returns null.
  flat.Set(1650, sizedatatype{120, 125, 0, 50, 50, 5, 200});
  PDiagramDP dp;
  PFlowData* f = dp.AddFlowData(db.fh(), good.get(), 42);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->tag, 42);
  EXPECT_STREQ(dp.productCode, "ABC 100 diffuser");
  EXPECT_EQ(dp.AddFlowData(db.fh(), flat.get(), 1), nullptr);
  // The refused record leaves no trace: the list still holds one entry and the header still comes
  // from the first product's text.
  EXPECT_EQ(dp.flowData.size(), 1u);
  EXPECT_EQ(dp.GetDefaultHeaderText(), "ABC 100 diffuser");
}

// With one record the product code wins, and its name stands in for an empty code. With several
// the code is ignored and the name up to the dash or space is used: "ABC-100" and "ABC-125" give
// "ABC", not the longer common start "ABC-1". A dash in first place does not cut, so "-ABC" stays
// whole.
TEST(PDiagramsCommon, HeaderTexts) {
  struct Case {
    std::vector<const char*> names;
    const char* code;
    const char* header;
  } cases[] = {
      {{"ABC-100", "ABC-125"}, "", "ABC"},      {{"ABC 100", "ABC 125"}, "", "ABC"},
      {{"-ABC", "-DEF"}, "", "-ABC"},           {{"ABC-100"}, "", "ABC-100"},
      {{"ABC-100"}, "Code", "Code"},            {{}, "", ""},
      {{"ABC-100", "ABC-125"}, "Code", "ABC"},
  };
  for (const auto& c : cases) {
    PDiagramDP dp;
    for (const char* n : c.names) Add(dp, Sized(n, 20, 10, 100, 5, 200));
    std::strcpy(dp.productCode, c.code);
    EXPECT_EQ(dp.GetDefaultHeaderText(), c.header);
  }
}

TEST(PDiagramsCommon, Angles) {
  struct Case {
    float x2, y2, angle;
  } cases[] = {{1, 1, 45}, {-1, 0, 180}, {0, -1, 270}, {1, -1, 315}, {1, 0, 0}, {0, 0, 90}, {-1, -1, 225}};
  // Angles run counter-clockwise from 0 up to 360, never negative: (1, -1) gives 315, not -45. Two
  // coinciding points have no direction and yield 90.
  for (const auto& c : cases) EXPECT_NEAR(PDiagramCommon::AngleOfLineFromX(0, 0, c.x2, c.y2), c.angle, 1e-4);
}

// The air-flow title by unit, and the labels in the unit the title names.
TEST(PDiagramsCommon, AirFlowUnits) {
  // The factor converts from l/s, the unit of the records. In the last row type 22 puts a velocity
  // on the axis, so the chosen unit 4 changes neither title nor factor.
  struct Case {
    int unit;
    int16_t type;
    const char* title;
    const char* shortTitle;
    float factor;
  } cases[] = {{0, 20, "qv [l/s]", "q, l/s", 1},       {1, 20, "qv [l/h]", "q, l/h", 3600},
               {2, 20, "qv [m3/s]", "q, m3/s", 0.001f}, {3, 20, "qv [m3/h]", "q, m3/h", 3.6f},
               {4, 20, "qv [cfm]", "q, cfm", 2.118644f}, {4, 22, "v [m/s]", "q, m/s", 1}};
  for (const auto& c : cases) {
    for (const char* title : {"__DEFAULT", "__MERKODEFAULT", "Flow"}) {
      PDiagramDP dp;
      Add(dp, Sized("X-1", c.type, 10, 100, 5, 200));
      dp.Set_xunit(c.unit);
      // Units outside 0 to 4 are ignored rather than clamped; the earlier choice stays.
      dp.Set_xunit(5);
      dp.Set_xunit(-1);
      EXPECT_EQ(dp.xunit, c.unit);
      EXPECT_FLOAT_EQ(dp.kx_unit(), c.factor);
      dp.AirFlowMainAxis.HeaderLogText.text = title;
      zeftest::Canvas canvas(400, 300);
      pdtest::Recording d(canvas.dc, RECT{0, 0, 400, 300}, false);
      dp.DrawAirFlowAxisHeaderText(&d);
      ASSERT_EQ(d.texts.size(), 1u);
      // The third character tells the titles apart: 'D' for the default, 'M' for the short form,
      // and 'o' in "Flow", which must come out word for word.
      std::string want = title[2] == 'D' ? c.title : title[2] == 'M' ? c.shortTitle : "Flow";
      EXPECT_EQ(d.texts[0].text, want);
    }
    // The 100 l/s tick is labelled in the unit of the title.
    PDiagramDP dp;
    Add(dp, Sized("X-1", c.type, 10, 100, 5, 200));
    dp.Set_xunit(c.unit);
    // A single step means its multiples, so the range 10 to 100 gets exactly one tick, at 100.
    dp.AirFlowMainAxis.Grid.LogGrid.steps = "100";
    zeftest::Canvas canvas(400, 300);
    pdtest::Recording d(canvas.dc, RECT{0, 0, 400, 300}, false);
    // The qualified call runs the base's version and adds just the air-flow axis. Draw refuses to
    // work without a main grid on both axes, so a plain pressure grid without font or steps is
    // added by hand and contributes no text.
    dp.PDiagramCommon::AddGrids(&d);
    PLogGrid y(GRID_AXIS_Y, GRID_POSITION_LEFT, GRID_SCALE_LOG, 1, 5, 200, "", 0, 0, "", 6, 0, 0);
    PLogPen pen;
    d.AddGrid(&y, d.CreatePen(&pen), 0);
    d.Draw();
    EXPECT_FLOAT_EQ(dp.AirFlowMainAxis.Grid.LogGrid.factor, 1);  // the setting itself is unchanged
    ASSERT_FALSE(d.texts.empty());
    // The tolerance allows for the rounding of the label: 211.86 cfm may be printed as a whole
    // number, while 0.1 m3/s needs the finer limit.
    EXPECT_NEAR(std::atof(d.texts[0].text.c_str()), 100 * c.factor, c.factor > 1 ? 0.5 : 0.051) << c.unit;
  }
}

TEST(PDiagramsDP, SettingsText) {
  PDiagramDP a;
  std::string saved;
  EXPECT_EQ(a.Save(&saved), 0);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(saved.rfind("<PDiagramDP>\n<pdo name=\"HeaderLogText\">__DEFAULT</pdo>\n", 0), 0u);
  // 13 is the length of the end tag; the same number cuts it off further down.
  EXPECT_EQ(saved.substr(saved.size() - 13), "</PDiagramDP>");
  size_t items = 0;
  for (size_t at = 0; (at = saved.find("<pdo name=", at)) != std::string::npos; ++at) ++items;
  EXPECT_EQ(items, 27u);
  EXPECT_NE(saved.find("<pdo name=\"SoundCurvesHeaderLogFont\">"), std::string::npos);
  PDiagramDP b;
  EXPECT_EQ(b.Load(saved.c_str()), 0);
  std::string again;
  b.Save(&again);
  EXPECT_EQ(again, saved);
  a.DpMainAxis.HeaderLogText.text = "Pressure";
  a.Save(&saved);
  // A text without its end tag is refused as a whole: the title keeps its old value even though
  // the new one is in the text.
  EXPECT_EQ(b.Load(saved.substr(0, saved.size() - 13).c_str()), -1);  // no end tag
  EXPECT_EQ(b.DpMainAxis.HeaderLogText.text, "__DEFAULT");
  EXPECT_EQ(b.Load(saved.c_str()), 0);
  EXPECT_EQ(b.DpMainAxis.HeaderLogText.text, "Pressure");
  // A copy names its own members and its own records.
  Add(b, Sized("X-1", 20, 10, 100, 5, 200));
  // The records are held by unique_ptr, so copying a diagram has to clone them. Clearing the
  // source's list must leave the copy with its one record.
  auto c = std::make_unique<PDiagramDP>(b);
  b.flowData.clear();
  c->Save(&again);
  EXPECT_EQ(again, saved);
  EXPECT_EQ(c->flowData.size(), 1u);
  PDiagramL02 l;
  l.Save(&saved);
  EXPECT_NE(saved.find("<pdo name=\"L02CurveHeaderFont\">"), std::string::npos);
  EXPECT_EQ(saved.rfind("<PDiagramL02>\n", 0), 0u);
  EXPECT_EQ(l.Load("<PDiagramL02>"), -1);
}

TEST(PDiagramsDP, Units) {
  PDiagramDP dp;
  // Accepted pressure units are 0 to 2; 3 and -1 leave the 1 in place. The factors convert from
  // Pa.
  dp.Set_yunit(1);
  dp.Set_yunit(3);
  dp.Set_yunit(-1);
  EXPECT_EQ(dp.yunit, 1);
  EXPECT_FLOAT_EQ(dp.ky_unit(), 0.001f);
  dp.Set_yunit(2);
  EXPECT_FLOAT_EQ(dp.ky_unit(), 0.004014631f);
  // Kinds other than 0 and 1 are refused, so total pressure stays selected.
  dp.SetDptype(2);
  EXPECT_EQ(dp.dptype, 0);
  dp.SetLpATagPos(true, 0, -5, 2);
  EXPECT_TRUE(dp.lpaTagRotate);
  EXPECT_EQ(dp.lpaTagAlign, 2u);
  EXPECT_EQ(dp.lpaTagX, 0);
  // An overlong label is cut to 49 characters instead of being refused.
  dp.SetDamperposLabel(std::string(80, 'x').c_str());
  EXPECT_EQ(std::strlen(dp.damperposLabel), 49u);
  PDiagramL02 l;
  // The throw-length diagram does not take unit 1, although the pressure-drop diagram does.
  l.Set_yunit(1);
  EXPECT_EQ(l.yunit, 0);
}

}  // namespace

// Reads the pressure-drop diagram's default labels.
struct PDiagramDPLabels {
  static std::string X(PDiagramDP& dp) {
    // The filler text makes a call that writes nothing fail the comparison instead of passing on
    // leftover bytes.
    char out[64] = "unwritten";
    dp.XLabel(out);
    return out;
  }
  static std::string Y(PDiagramDP& dp) {
    char out[64] = "unwritten";
    dp.YLabel(out);
    return out;
  }
  static int Default(PDiagramDP& dp) { return dp.GetDefaultData(); }
};

namespace {

// The default air-flow label follows the air-flow unit, the pressure label the pressure kind and
// unit; forming them both leaves the diagram as it was.
TEST(PDiagramsDP, DefaultLabels) {
  PDiagramDP dp;
  const struct {
    int unit;
    const char* label;
  } flows[] = {{0, "qv [l/s]"}, {1, "qv [l/h]"}, {2, "qv [m3/s]"}, {3, "qv [m3/h]"}, {4, "qv [cfm]"}, {5, "qv [l/s]"}};
  for (const auto& c : flows) {
    // The member is set directly because Set_xunit would drop the 5; the label for an unknown unit
    // must fall back to l/s.
    dp.xunit = static_cast<int16_t>(c.unit);
    EXPECT_EQ(PDiagramDPLabels::X(dp), c.label) << c.unit;
  }
  const struct {
    int dptype, yunit;
    const char* label;
  } pressures[] = {{0, 0, "dpt [Pa]"}, {0, 1, "dpt [kPa]"}, {0, 2, "dpt [\"WC]"},
                   {1, 0, "dpst [Pa]"}, {1, 1, "dpst [kPa]"}, {1, 2, "dpst [\"WC]"}};
  for (const auto& c : pressures) {
    dp.SetDptype(c.dptype);
    dp.Set_yunit(c.yunit);
    EXPECT_EQ(PDiagramDPLabels::Y(dp), c.label) << c.dptype << " " << c.yunit;
  }
  Add(dp, Sized("X-1", 20, 10, 100, 5, 200));
  std::string before, after;
  // The settings are saved on both sides of the call, so a default label or step list written into
  // the members would show as a difference.
  dp.Save(&before);
  EXPECT_EQ(PDiagramDPLabels::Default(dp), 0);
  dp.Save(&after);
  EXPECT_EQ(after, before);
}

// Pressure titles and labels by unit; the default step lists stay "__DEFAULT" in the settings.
TEST(PDiagramsDP, PressureAxis) {
  struct Case {
    int unit;
    const char* title;
    float factor;
  } cases[] = {{0, "dpt [Pa]", 1}, {1, "dpt [kPa]", 0.001f}, {2, "dpt [Pa]", 1}};
  for (const auto& c : cases) {
    PDiagramDP dp;
    Add(dp, Sized("A-1", 20, 10, 100, 5, 200));
    // The axes span both records: air flow from 10 to 300 and pressure from 2 to 200, each end
    // taken from whichever record reaches further.
    Add(dp, Sized("A-2", 20, 20, 300, 2, 150));
    dp.Set_yunit(c.unit);
    zeftest::Canvas canvas(600, 400);
    pdtest::Recording d(canvas.dc, RECT{0, 0, 600, 400}, false);
    dp.Draw(&d);
    const pdtest::Recording::Text* title = nullptr;
    for (const auto& t : d.texts)
      if (t.text == c.title) title = &t;
    ASSERT_TRUE(title) << c.title;
    EXPECT_EQ(title->escapement, -900);  // running downwards
    // The title is turned on a copy of the font; turning the setting itself would put the angle
    // into saved texts.
    EXPECT_EQ(dp.DpMainAxis.HeaderLogFont.lfEscapement, 0);
    EXPECT_FLOAT_EQ(d.GetYMinVal(), 2);
    EXPECT_FLOAT_EQ(d.GetYMaxVal(), 200);
    EXPECT_FLOAT_EQ(d.GetXMaxVal(), 300);
    // Unlike the air-flow axis, whose factor stays 1 in the settings, drawing stores the pressure
    // factor in the grid's own member.
    EXPECT_FLOAT_EQ(dp.DpMainAxis.Grid.LogGrid.factor, c.factor);
    std::string saved;
    dp.Save(&saved);
    EXPECT_NE(saved.find("!__DEFAULT!-1!0!!2!100!0!"), std::string::npos);
  }
}

TEST(PDiagramsDP, ConstantLine) {
  struct Case {
    float xmax;
  } cases[] = {{1000}, {200}};
  // With a largest air flow of 200 the line still ends at 447: its ends follow from the pressure
  // limits alone, and cutting at the plot area is left to the drawer.
  for (const auto& c : cases) {
    PDiagramDP dp;
    PFlowData& f = Add(dp, Sized("C-1", 10, 10, c.xmax, 5, 1000));
    f.constCount = 1;
    f.constPoint = {100, 50};
    zeftest::Canvas canvas(600, 400);
    pdtest::Recording d(canvas.dc, RECT{0, 0, 600, 400}, false);
    dp.Draw(&d);
    ASSERT_EQ(d.valueLines.size(), 1u);
    const auto& l = d.valueLines[0];
    EXPECT_NEAR(l.x1, std::sqrt(1000.0), 0.01);  // k = 0.005: from (31.6, 5) to (447, 1000)
    EXPECT_FLOAT_EQ(l.y1, 5);
    EXPECT_NEAR(l.x2, std::sqrt(200000.0), 0.1);
    EXPECT_FLOAT_EQ(l.y2, 1000);
  }
}

TEST(PDiagramsDP, FloatingAndStatic) {
  PDiagramDP dp;
  PFlowData& f = Add(dp, Sized("F-1", 12, 10, 1000, 5, 1000));
  f.qvdpCount = 3;
  f.qvdpPoints[0] = {20, 10};
  f.qvdpPoints[1] = {100, 100};
  f.qvdpPoints[2] = {1000, 900};
  {
    zeftest::Canvas canvas(600, 400);
    pdtest::Recording d(canvas.dc, RECT{0, 0, 600, 400}, false);
    dp.Draw(&d);
    // One line leads from the lowest air flow, 10, to the first point at 20, and two join the
    // three points. The last point already lies at the upper limit of 1000, so no extension
    // follows.
    ASSERT_EQ(d.valueLines.size(), 3u);  // below the first point; none above the last
    EXPECT_FLOAT_EQ(d.valueLines[0].x1, 10);
    // Below the first point pressure falls with the square of the air flow: 10 * (10 / 20)^2 =
    // 2.5.
    EXPECT_NEAR(d.valueLines[0].y1, 2.5f, 1e-4);
  }
  // One point without pressure suppresses the whole curve, not just the pieces touching it.
  f.qvdpPoints[1].dp = 0;
  {
    zeftest::Canvas canvas(600, 400);
    pdtest::Recording d(canvas.dc, RECT{0, 0, 600, 400}, false);
    dp.Draw(&d);
    EXPECT_TRUE(d.valueLines.empty());
  }
  // Static pressure: supply lowered, exhaust raised, other classes unchanged.
  struct Case {
    const char* cls;
    float sign;
  } cases[] = {{"ASD", -1}, {"CCB", -1}, {"AED", 1}, {"XYZ", 0}};
  for (const auto& c : cases) {
    PDiagramDP s;
    PFlowData& g = Add(s, Sized("S-1", 10, 10, 1000, 5, 1000));
    // Four bytes take the three letters and the terminating zero.
    std::memcpy(g.productClass, c.cls, 4);
    g.ductArea = 0.02f;
    g.constCount = 1;
    g.constPoint = {100, 50};
    s.SetDptype(1);
    zeftest::Canvas canvas(600, 400);
    pdtest::Recording d(canvas.dc, RECT{0, 0, 600, 400}, false);
    s.Draw(&d);
    ASSERT_EQ(d.valueLines.size(), 1u);
    // Dynamic pressure is 0.6 v^2 with v in m/s, hence l/s divided by 1000 and by the duct area in
    // m2. At 31.6 l/s and 0.02 m2, v is 1.58 and the shift 1.5 Pa: 5 becomes 3.5 for supply and
    // 6.5 for exhaust.
    const float xa = d.valueLines[0].x1, v = xa / 1000 / 0.02f;
    EXPECT_NEAR(d.valueLines[0].y1, 5 + c.sign * 0.6f * v * v, 1e-3) << c.cls;
  }
}

TEST(PDiagramsDP, DamperLabels) {
  PDiagramDP dp;
  PFlowData& f = Add(dp, Sized("D-1", 20, 10, 1000, 5, 1000));
  f.damperCount = 3;
  f.damperRows[0] = {1, 100, 200};
  f.damperRows[1] = {2.5f, 100, 80};
  f.damperRows[2] = {4, 100, 20};
  dp.SetDamperposLabel("Pos");
  zeftest::Canvas canvas(600, 400);
  pdtest::Recording d(canvas.dc, RECT{0, 0, 600, 400}, false);
  dp.Draw(&d);
  EXPECT_EQ(d.valueLines.size(), 3u);
  std::vector<std::string> labels;
  // The filter also lets through "2.5" and "3", so a label on the middle damper position, exact or
  // rounded, would make the comparison fail. Only the first position carries the label word and
  // only the last is marked besides it.
  for (const auto& t : d.texts)
    if (t.text == "Pos 1" || t.text == "4" || t.text == "2.5" || t.text == "3") labels.push_back(t.text);
  EXPECT_EQ(labels, (std::vector<std::string>{"Pos 1", "4"}));
}

TEST(PDiagramsDP, OperatingPoint) {
  // The point is marked by three circles strictly inside both ranges. A pressure on or beyond its
  // limit leaves one line for the air flow, as at 1000 and 5; an air flow on or beyond its own
  // limit, as at 10 and 2000, leaves nothing.
  struct Case {
    float qv, dp;
    size_t circles, lines;
  } cases[] = {{100, 50, 3, 0}, {100, 1000, 0, 1}, {100, 5, 0, 1}, {10, 50, 0, 0}, {2000, 50, 0, 0}};
  for (const auto& c : cases) {
    PDiagramDP dp;
    Add(dp, Sized("O-1", 20, 10, 1000, 5, 1000));
    dp.SetOperationPoint(c.qv, c.dp);
    zeftest::Canvas canvas(600, 400);
    pdtest::Recording d(canvas.dc, RECT{0, 0, 600, 400}, false);
    dp.Draw(&d);
    // Draw has recorded its own value lines, which would be counted with those of the operating
    // point. The circles are not cleared, so the zero rows also show that Draw makes none.
    d.valueLines.clear();
    dp.DrawOperatingPoint(&d);
    EXPECT_EQ(d.circles.size(), c.circles) << c.qv << " " << c.dp;  // drawn, not refused
    EXPECT_EQ(d.valueLines.size(), c.lines) << c.qv << " " << c.dp;
  }
}

// Sound power is drawn with no room damping; the records keep their own afterwards.
TEST(PDiagramsDP, SoundPowerKeepsRoomDamping) {
  PDiagramDP dp;
  // The damping is set on the stored record through the returned reference, not on the temporary.
  Add(dp, Sized("S-1", 20, 10, 1000, 5, 1000)).SetRoomDamp(6);
  dp.showLwA = true;
  zeftest::Canvas canvas(600, 400);
  pdtest::Recording d(canvas.dc, RECT{0, 0, 600, 400}, false);
  dp.Draw(&d);
  EXPECT_STREQ(dp.lpaLabel, "LwA");
  // The label is rebuilt at each drawing, so a changed header text shows only after another Draw.
  dp.SoundCurvesLwAHeader.text = "__LWADBA";
  dp.Draw(&d);
  EXPECT_STREQ(dp.lpaLabel, "LwA, dB(A)");
  // Two drawings have passed by now; a damping set to zero and not put back would show here.
  EXPECT_FLOAT_EQ(dp.flowData[0]->GetRoomDamp(), 6);
  dp.SoundCurvesSteps.text = "3";
  dp.Draw(&d);
  EXPECT_EQ(dp.lpLwStep, 3);
}

TEST(PDiagramsL02, AxisAndLine) {
  PDiagramL02 l;
  PFlowData& f = Add(l, Sized("T-1", 20, 50, 400, 5, 100));
  f.l02PointCount = 1;
  // Throw grows in proportion to air flow: 5 m at 100 l/s is 0.05 m per l/s, so the range 50 to
  // 400 gives a line from 2.5 m to 20 m. The axis then runs from 2 to 21, whole metres with room
  // above the line.
  f.l02Points[0] = {100, 5};
  zeftest::Canvas canvas(600, 400);
  pdtest::Recording d(canvas.dc, RECT{0, 0, 600, 400}, false);
  l.Draw(&d);
  EXPECT_FLOAT_EQ(d.GetYMinVal(), 2);
  EXPECT_FLOAT_EQ(d.GetYMaxVal(), 21);
  ASSERT_EQ(d.valueLines.size(), 1u);
  EXPECT_FLOAT_EQ(d.valueLines[0].x1, 50);
  EXPECT_NEAR(d.valueLines[0].y1, 2.5f, 1e-4);
  EXPECT_NEAR(d.valueLines[0].y2, 20, 1e-4);
  const pdtest::Recording::Text* title = nullptr;
  for (const auto& t : d.texts)
    if (t.text == "L02 [m]") title = &t;
  ASSERT_TRUE(title);
  EXPECT_EQ(title->escapement, -900);  // running downwards
  EXPECT_EQ(l.L02MainAxis.HeaderLogFont.lfEscapement, 0);
  // Limits given by the record; two records keep their order.
  PDiagramL02 m;
  PFlowData& a = Add(m, Sized("T-2", 20, 50, 400, 5, 100));
  // Limits in the record replace those derived from the line: 12.7 is rounded up to 13, and 0.3
  // comes out as 0.5.
  a.l02Limits[0] = 0.3f;
  a.l02Limits[1] = 12.7f;
  a.l02PointCount = 1;
  a.l02Points[0] = {100, 5};
  Add(m, Sized("T-3", 20, 50, 400, 5, 100)).l02Limits[1] = 0;
  m.flowData[1]->l02Limits[0] = 0.3f;
  m.flowData[1]->l02Limits[1] = 12.7f;
  zeftest::Canvas c2(600, 400);
  pdtest::Recording e(c2.dc, RECT{0, 0, 600, 400}, false);
  m.Draw(&e);
  EXPECT_FLOAT_EQ(e.GetYMinVal(), 0.5f);
  EXPECT_FLOAT_EQ(e.GetYMaxVal(), 13);
  EXPECT_STREQ(m.flowData[0]->productName, "T-2");
  EXPECT_STREQ(m.flowData[1]->productName, "T-3");
  EXPECT_EQ(e.valueLines.size(), 1u);  // the second record has no throw data
  // The symbol title in three pieces.
  l.L02MainAxis.HeaderLogText.text = "__L02M";
  pdtest::Recording g(canvas.dc, RECT{0, 0, 600, 400}, false);
  l.Draw(&g);
  std::vector<std::string> pieces;
  // The pieces are picked by their alignment value, which sets them apart from the other texts,
  // and must arrive in reading order.
  for (const auto& t : g.texts)
    if (t.align == 24) pieces.push_back(t.text);
  EXPECT_EQ(pieces, (std::vector<std::string>{"L", "0,2", ", m"}));
}

TEST(PDiagramsL02, OperatingPoint) {
  struct Case {
    float qv;
    size_t circles, lines;
  } cases[] = {{200, 3, 0}, {30, 0, 0}, {500, 0, 0}};
  for (const auto& c : cases) {
    PDiagramL02 l;
    PFlowData& f = Add(l, Sized("T-1", 20, 50, 400, 5, 100));
    f.l02PointCount = 1;
    f.l02Points[0] = {100, 5};
    // The second value is a placeholder: Draw replaces it by the throw at this air flow, even
    // outside the range, where 30 gives 1.5 and 500 gives 25 but nothing is marked.
    l.SetOperationPoint(c.qv, 0);
    zeftest::Canvas canvas(600, 400);
    pdtest::Recording d(canvas.dc, RECT{0, 0, 600, 400}, false);
    l.Draw(&d);
    EXPECT_NEAR(l.operationPoint[1], 0.05f * c.qv, 1e-4);  // recomputed by the drawing
    d.valueLines.clear();
    l.DrawOperatingPoint(&d);
    EXPECT_EQ(d.circles.size(), c.circles) << c.qv;
    EXPECT_EQ(d.valueLines.size(), c.lines) << c.qv;
  }
  PDiagramL02 l;
  PFlowData& f = Add(l, Sized("T-1", 20, 50, 400, 5, 100));
  // A fixed axis of 1 to 5 m is needed here, since an axis derived from the line would reach past
  // 15 m and the point would get its circles.
  f.l02Limits[0] = 1;
  f.l02Limits[1] = 5;
  f.l02PointCount = 1;
  f.l02Points[0] = {100, 5};
  l.SetOperationPoint(300, 0);  // 15 m: above the axis, so the air flow is marked by a line
  zeftest::Canvas canvas(600, 400);
  pdtest::Recording d(canvas.dc, RECT{0, 0, 600, 400}, false);
  l.Draw(&d);
  d.valueLines.clear();
  l.DrawOperatingPoint(&d);
  EXPECT_EQ(d.valueLines.size(), 1u);
}

TEST(PDiagramsDP, NothingToDraw) {
  PDiagramDP dp;
  zeftest::Canvas canvas(100, 100);
  EXPECT_EQ(dp.Draw(canvas.dc, RECT{0, 0, 100, 100}, nullptr, false), -1);
  PDiagramL02 l;
  EXPECT_EQ(l.Draw(canvas.dc, RECT{0, 0, 100, 100}, nullptr, false), -1);
  // With a record present, the missing device context is the sole reason left for the -1.
  Add(dp, Sized("X", 20, 10, 100, 5, 200));
  EXPECT_EQ(dp.Draw(nullptr, RECT{0, 0, 100, 100}, nullptr, false), -1);
}

}  // namespace
