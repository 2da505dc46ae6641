// The sound marks of the pressure-drop diagram: the level search with its groups and level lists,
// the points, curves and labels of each data type, and the joins of several sizes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "PDiagrams/internal/SoundLevels.h"
#include "pdiagrams_flow_support.h"
#include "pdiagrams_test_support.h"
#include "plib_test_support.h"

namespace {

using pdiagrams::lwpointtype;

// A sound row with the same level in every band.
soundrowtype Band(float qv, float dp, int level) { return pdtest::Sound(qv, dp, {level, level, level, level, level, level, level, level}); }

// Flow data whose room damping makes a row's level equal its band level (plus offset).
PFlowData Calibrated(int16_t type, float offset = 0, int16_t b = 200, int16_t h = 0) {
  PFlowData f = pdtest::Flow(type, b, h);
  f.SetRoomDamp(0);
  const float zero[8] = {};
  f.SetRoomDamp(f.LpA(zero) - offset);
  return f;
}

PFlowData& Add(PDiagramDP& dp, const PFlowData& f) {
  dp.flowData.push_back(std::make_unique<PFlowData>(f));
  return *dp.flowData.back();
}

// A size on the line dp = k q^2 with sound rows 20 dB at 10 Pa and 45 dB at 100 Pa (25, 30, 35
// and 40 dB lie between), in a diagram of 10 ... xmax l/s and 1 ... 1000 Pa.
PFlowData Constant(float k, float xmax = 1000, int16_t b = 200, int16_t h = 0) {
  PFlowData f = Calibrated(10, 0, b, h);
  f.sizeData = {110, b, h, 10, xmax, 1, 1000};
  f.constCount = 1;
  f.constPoint = {100, k * 100 * 100};
  pdtest::SetSound(f, {Band(std::sqrt(10 / k), 10, 20), Band(std::sqrt(100 / k), 100, 45)});
  return f;
}

// The level of the bands interpolated between two equal-band rows (levels l1 at x1, l2 at x2).
float LineLevel(float x1, float l1, float x2, float l2, float x) {
  return l1 + (l2 - l1) * std::log10(x / x1) / std::log10(x2 / x1);
}

const pdtest::Recording::Text* Find(const pdtest::Recording& d, const std::string& text) {
  for (const auto& t : d.texts)
    if (t.text == text) return &t;
  return nullptr;
}

TEST(PDiagramsSoundMarks, SearchBisectsAndExtrapolates) {
  PFlowData f = Calibrated(10);
  pdtest::SetSound(f, {Band(63.2f, 20, 30), Band(126.5f, 80, 40)});
  lwpointtype rows[60];
  float lo, hi;
  ASSERT_TRUE(pdiagrams::PrepareSoundRows(f, pdiagrams::SoundKind::kConstant, rows, &lo, &hi));
  EXPECT_NEAR(lo, 30, 1e-3);
  EXPECT_NEAR(hi, 40, 1e-3);
  struct Case {
    float level;
    bool found;
  } cases[] = {
      {35, true},  {30, true},    {25, true}, {60, true},
      {-30, true},                // found below 0.02 Pa
      {-40, false},               // not reached above 0.01 Pa
      {79.5f, true},              // reached at the doubling to 20480 Pa
      {80.5f, false}, {100, false},  // not reached by 20000 Pa
  };
  for (const auto& c : cases) {
    const float dp = pdiagrams::DrawSoundCurves_FindLpPointDp(f, 2, rows, c.level, 0);
    if (!c.found) {
      EXPECT_EQ(dp, 0) << c.level;
      continue;
    }
    EXPECT_NEAR(LineLevel(20, 30, 80, 40, dp), c.level, 0.1) << c.level;
    if (c.level == 35) {
      EXPECT_TRUE(dp > 20 && dp < 80);
    }
  }
  // A group of one row, and a group that is not there.
  rows[1].group = 1;
  EXPECT_EQ(pdiagrams::DrawSoundCurves_FindLpPointDp(f, 2, rows, 35, 0), 0);
  EXPECT_EQ(pdiagrams::DrawSoundCurves_FindLpPointDp(f, 2, rows, 35, 2), 0);
  // Rows without air flow or pressure cannot be prepared.
  f.soundRows[1].dp = 0;
  EXPECT_FALSE(pdiagrams::PrepareSoundRows(f, pdiagrams::SoundKind::kConstant, rows, &lo, &hi));
}

TEST(PDiagramsSoundMarks, Groups) {
  struct Case {
    int16_t type;
    std::vector<std::pair<float, float>> rows;  // air flow, coefficient
    short groups;
    std::vector<float> keys;
  } cases[] = {
      {20, {{10, 10}, {10, 10.5f}, {10, 20}, {10, 21}}, 2, {10, 20}},
      {20, {{10, 10}, {10, 20}, {10, 21}}, 0, {}},  // the first group holds one row
      {30, {{50, 1}, {50.05f, 1}, {80, 1}, {80.1f, 1}}, 2, {50, 80}},
      {30, {{50, 1}, {80, 1}}, 2, {50, 80}},  // groups of one row are kept for constant air flow
  };
  for (const auto& c : cases) {
    PDiagramDP dp;
    PFlowData& f = Add(dp, Calibrated(c.type));
    std::vector<soundrowtype> sound;
    int level = 30;
    for (const auto& [q, k] : c.rows) sound.push_back(Band(q, k * q * q, level++));
    pdtest::SetSound(f, sound);
    dp.lwDevice = 0;
    lwpointtype rows[60];
    float levels[20], keys[20], step, next, high;
    short groups = -1, n = -1;
    if (c.type == 20)
      dp.DrawSoundCurves_FindLpMinMax(rows, levels, keys, &groups, &n, &step, &next, &high);
    else
      dp.DrawSoundCurves_FindLpMinMaxConstQv(rows, levels, keys, &groups, &n, &step, &next, &high);
    EXPECT_EQ(groups, c.groups) << c.type << " " << c.rows.size();
    for (size_t g = 0; g < c.keys.size(); ++g) EXPECT_FLOAT_EQ(keys[g], c.keys[g]);
    if (c.groups == 0) {
      EXPECT_EQ(n, 0);
    }
  }
}

TEST(PDiagramsSoundMarks, ProposedLevels) {
  struct Case {
    float offset;  // row levels are 30 + offset and 52 or 38 + offset
    int top;
    short step;
    std::vector<float> levels;
    float high;
  } cases[] = {
      {-2.7f, 52, 0, {25, 35, 45}, 50},  // 27.3 ... 49.3 dB
      {-2.7f, 52, 5, {25, 30, 35, 40, 45, 50}, 50},
      {32, 38, 0, {60}, 60},  // 62 ... 70 dB, the top lowered to 60
      {-20, 35, 0, {25, 30}, 30},
  };
  for (const auto& c : cases) {
    // The diagram's own step and the record it draws.
    PDiagramDP dp;
    Add(dp, Calibrated(20));
    PFlowData& f = Add(dp, Calibrated(20, c.offset));
    pdtest::SetSound(f, {Band(10, 100, 30), Band(20, 400, c.top)});
    dp.SetLpLwStep(c.step);
    dp.lwDevice = 1;
    lwpointtype rows[60];
    float levels[20], keys[20], step, next, high;
    short groups, n;
    dp.DrawSoundCurves_FindLpMinMax(rows, levels, keys, &groups, &n, &step, &next, &high);
    EXPECT_EQ(groups, 1);
    EXPECT_EQ(std::vector<float>(levels, levels + n), c.levels) << c.offset << " " << c.step;
    EXPECT_FLOAT_EQ(high, c.high);
    EXPECT_FLOAT_EQ(next, c.levels.back() + step);
  }
}

TEST(PDiagramsSoundMarks, LevelList) {
  struct Case {
    int16_t lo, hi, step;
    size_t count;
    float first, last;
  } cases[] = {{30, 55, 5, 6, 30, 55}, {20, 150, 5, 20, 20, 115}, {0, 55, 5, 4, 25, 40}, {30, 55, 0, 4, 25, 40}};
  const float fallback[] = {25, 30, 35, 40};
  for (const auto& c : cases) {
    PFlowData f = pdtest::Flow(10);
    f.lpRange[0] = c.lo;
    f.lpRange[1] = c.hi;
    float levels[20];
    const int n = pdiagrams::SoundLevelList(f, c.step, fallback, 4, levels);
    ASSERT_EQ(static_cast<size_t>(n), c.count);
    EXPECT_FLOAT_EQ(levels[0], c.first);
    EXPECT_FLOAT_EQ(levels[n - 1], c.last);
  }
}

// One size of constant data: its levels circled on its line, each value beside its circle, the
// kind label with the first value or at its own place.
TEST(PDiagramsSoundMarks, ConstantPoints) {
  for (bool placed : {false, true}) {
    PDiagramDP dp;
    Add(dp, Constant(0.005f));
    if (placed) dp.SetLpATagPos(false, 500, 800, 6);
    zeftest::Canvas canvas(600, 400);
    pdtest::Recording d(canvas.dc, RECT{0, 0, 600, 400}, false);
    dp.Draw(&d);
    const int r = d.GetSize().cx / 100;
    ASSERT_EQ(d.circles.size(), 4u);
    const char* values[] = {"25", "30", "35", "40"};
    for (int i = 0; i < 4; ++i) {
      const auto& c = d.circles[i];
      EXPECT_EQ(c.radius, r);
      std::string text = values[i];
      if (i == 0 && !placed) text += " LpA10, dB(A)";
      const auto* t = Find(d, text);
      ASSERT_TRUE(t) << text;
      EXPECT_EQ(t->x, c.x + r + 10);
      EXPECT_EQ(t->y, c.y);
      EXPECT_EQ(t->align, 0u);
    }
    const auto* tag = Find(d, "LpA10, dB(A)");
    if (placed) {
      ASSERT_TRUE(tag);
      EXPECT_EQ(tag->x, 500);
      EXPECT_EQ(tag->y, 800);
      EXPECT_EQ(tag->align, 6u);
    } else {
      EXPECT_FALSE(tag);
    }
  }
}

// Several sizes: points of equal level joined from the steeper line to the flatter one, a short
// stroke where a point has no neighbour, sizes along their lines, level values once.
TEST(PDiagramsSoundMarks, SeveralSizes) {
  PDiagramDP dp;
  PFlowData& flat = Add(dp, Constant(0.005f, 300, 500, 300));
  flat.lpRange[0] = 25;
  flat.lpRange[1] = 35;
  PFlowData& steep = Add(dp, Constant(0.02f, 300, 315, 0));
  steep.lpRange[0] = 25;
  steep.lpRange[1] = 40;
  zeftest::Canvas canvas(600, 400);
  pdtest::Recording d(canvas.dc, RECT{0, 0, 600, 400}, false);
  dp.Draw(&d);
  EXPECT_TRUE(d.circles.empty());
  EXPECT_FLOAT_EQ(dp.lwDevices[0].k, 0.02f);  // sorted, largest coefficient first
  EXPECT_FLOAT_EQ(dp.lwDevices[1].k, 0.005f);
  EXPECT_EQ(dp.lwDevices[2].k, 0);
  // Two pressure-drop lines, then the joins and strokes.
  ASSERT_EQ(d.valueLines.size(), 2u + 3 + 1 + 3);
  const auto &a = dp.lwDevices[0].points, &b = dp.lwDevices[1].points;
  for (int j = 0; j < 3; ++j) {
    const auto& l = d.valueLines[2 + j];
    EXPECT_FLOAT_EQ(l.x1, a[j].q);
    EXPECT_FLOAT_EQ(l.x2, b[j].q);
    EXPECT_NEAR(b[j].dp, 0.005f * b[j].q * b[j].q, 1e-3f * b[j].dp);
    EXPECT_FLOAT_EQ(a[j].level, 25 + 5 * j);
    EXPECT_NEAR(LineLevel(10, 20, 100, 45, b[j].dp), 25 + 5 * j, 0.1);
  }
  const auto& stroke = d.valueLines[5];  // 40 dB is reached by the steeper size only
  EXPECT_FLOAT_EQ(stroke.x1, a[3].q);
  EXPECT_FLOAT_EQ(stroke.x2, 0.99f * a[3].q);
  EXPECT_FLOAT_EQ(d.valueLines[6].x1, b[0].q);  // the flatter size has no neighbour
  // The flatter line leaves through the right edge, the steeper one through the top.
  const auto* wide = Find(d, "500 x 300");
  const auto* round = Find(d, "315");
  ASSERT_TRUE(wide && round);
  EXPECT_EQ(wide->align, 0u);
  EXPECT_EQ(round->align, 8u);
  EXPECT_EQ(wide->x, d.ValToX(300));
  EXPECT_GT(wide->escapement, 0);  // rising along the line
  EXPECT_LT(wide->escapement, 900);
  EXPECT_EQ(dp.SoundCurvesValuesLogFont.lfEscapement, 0);
  // The level values beside the flatter line's points.
  const char* values[] = {"25 LpA10, dB(A)", "30", "35"};
  for (int j = 0; j < 3; ++j) {
    const auto* t = Find(d, values[j]);
    ASSERT_TRUE(t) << values[j];
    EXPECT_EQ(t->x, d.ValToX(b[j].q) + 110);
    EXPECT_EQ(t->y, d.ValToY(b[j].dp));
  }
  EXPECT_FALSE(Find(d, "40"));
}

// Only 19 levels of a size are kept for the joins; the 20th is reported and dropped.
TEST(PDiagramsSoundMarks, TwentiethLevelDropped) {
  plibtest::ReportModes quiet(LOGMODE_CONSOLE);
  plibtest::Console console;
  PDiagramDP dp;
  for (float k : {0.02f, 0.005f}) {
    PFlowData& f = Add(dp, Constant(k));
    pdtest::SetSound(f, {Band(std::sqrt(10 / k), 10, 20), Band(std::sqrt(100 / k), 100, 120)});
    f.lpRange[0] = 20;
    f.lpRange[1] = 120;
  }
  zeftest::Canvas canvas(600, 400);
  pdtest::Recording d(canvas.dc, RECT{0, 0, 600, 400}, false);
  dp.Draw(&d);
  const std::string out = console.Take();
  size_t reports = 0;
  for (size_t at = 0; (at = out.find("too many devices or points", at)) != std::string::npos; ++at) ++reports;
  EXPECT_EQ(reports, 2u);
  for (int r = 0; r < 2; ++r) {
    EXPECT_NE(dp.lwDevices[r].points[18].q, 0) << r;
    EXPECT_EQ(dp.lwDevices[r].points[19].q, 0) << r;
  }
}

// Damper and constant-air-flow data: one curve of equal level per level that every group
// reaches, labelled at its end.
TEST(PDiagramsSoundMarks, CurvesOfEqualLevel) {
  struct Case {
    int16_t type;
    bool flatGroup;  // a group whose rows all have one level reaches no other
    size_t curves;
  } cases[] = {{20, false, 5}, {20, true, 0}, {30, false, 5}};
  for (const auto& c : cases) {
    PDiagramDP dp;
    PFlowData& f = Add(dp, Calibrated(c.type));
    f.sizeData = {static_cast<int16_t>(c.type + 100), 200, 0, 10, 1000, 1, 1000};
    std::vector<soundrowtype> rows;
    if (c.type == 20) {
      f.damperCount = 2;
      f.damperRows[0] = {1, 100, 200};
      f.damperRows[1] = {2, 100, 50};
      for (float k : {0.02f, 0.005f})
        for (auto [dpv, level] : {std::pair<float, int>{10, 20}, {100, 45}}) rows.push_back(Band(std::sqrt(dpv / k), dpv, level));
      if (c.flatGroup) rows.insert(rows.end(), {Band(5, 50, 40), Band(10, 200, 40)});
    } else {
      for (float q : {50.f, 100.f})
        for (auto [dpv, level] : {std::pair<float, int>{10, 20}, {100, 45}}) rows.push_back(Band(q, dpv, level));
    }
    pdtest::SetSound(f, rows);
    zeftest::Canvas canvas(600, 400);
    pdtest::Recording d(canvas.dc, RECT{0, 0, 600, 400}, false);
    dp.Draw(&d);
    ASSERT_EQ(d.curves.size(), c.curves) << c.type;
    if (!c.curves) continue;
    // Levels 25 ... 45 (the proposal from rows of 20 ... 45 dB), each curve from group to group.
    for (const auto& curve : d.curves) EXPECT_EQ(curve.size(), 2u);
    EXPECT_TRUE(Find(d, "25 LpA10, dB(A)"));
    EXPECT_TRUE(Find(d, "45"));
  }
}

// A label turned along its curve (rising, as the curve does, on either surface), placed at the
// middle of the curve's visible part; the values font keeps no turn.
TEST(PDiagramsSoundMarks, TurnedLabel) {
  for (bool originTop : {false, true}) {
    PDiagramDP dp;
    PFlowData& f = Add(dp, Calibrated(20));
    f.sizeData = {120, 200, 0, 10, 1000, 1, 1000};
    f.damperCount = 1;
    f.damperRows[0] = {1, 100, 50};
    std::vector<soundrowtype> rows;
    for (float k : {0.02f, 0.005f})
      for (auto [dpv, level] : {std::pair<float, int>{10, 20}, {100, 45}})
        rows.push_back(Band(std::sqrt(dpv / k), dpv, level));
    pdtest::SetSound(f, rows);
    dp.SetLpATagPos(true, 0, 0, 0);
    zeftest::Canvas canvas(600, 400);
    pdtest::Recording d(canvas.dc, RECT{0, 0, 600, 400}, originTop);
    if (originTop) {  // y grows downwards: the plot area's top is the smaller y
      const SIZE z = d.GetSize();
      RECT plot{z.cx / 10, z.cy / 10, z.cx * 9 / 10, z.cy * 9 / 10};
      d.SetPlotArea(&plot);
    }
    dp.Draw(&d);
    const auto* tag = Find(d, "LpA10, dB(A)");
    ASSERT_TRUE(tag) << originTop;
    // The turn as described; the surface turns it the other way when y grows downwards.
    if (originTop) {
      EXPECT_GT(tag->escapement, 2700);
      EXPECT_LT(tag->escapement, 3600);
    } else {
      EXPECT_GT(tag->escapement, 0);
      EXPECT_LT(tag->escapement, 900);
    }
    EXPECT_EQ(dp.SoundCurvesValuesLogFont.lfEscapement, 0);
    const auto* first = Find(d, "25");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->escapement, 0);
  }
}

// Floating data is marked by its pressure-drop points; levels outside the diagram are left out.
TEST(PDiagramsSoundMarks, FloatingPoints) {
  struct Case {
    float xmax;
    size_t circles;
  } cases[] = {{1000, 4}, {60, 2}};
  for (const auto& c : cases) {
    PDiagramDP dp;
    PFlowData& f = Add(dp, Calibrated(12));
    f.sizeData = {112, 200, 0, 10, c.xmax, 1, 1000};
    f.qvdpCount = 2;
    f.qvdpPoints[0] = {20, 4};
    f.qvdpPoints[1] = {200, 400};
    pdtest::SetSound(f, {Band(20, 4, 20), Band(200, 400, 45)});  // levels rise with the air flow
    ASSERT_EQ(f.constCount, 0);
    zeftest::Canvas canvas(600, 400);
    pdtest::Recording d(canvas.dc, RECT{0, 0, 600, 400}, false);
    dp.Draw(&d);
    EXPECT_EQ(d.circles.size(), c.circles) << c.xmax;
    EXPECT_TRUE(Find(d, "25 LpA10, dB(A)"));
  }
}

// Sizes of damper data keep no lines for the joins: nothing is joined or labelled.
TEST(PDiagramsSoundMarks, DamperSizesHaveNoJoins) {
  PDiagramDP dp;
  for (int i = 0; i < 2; ++i) {
    PFlowData& f = Add(dp, Calibrated(20));
    f.sizeData = {120, 200, 0, 10, 1000, 1, 1000};
    f.damperCount = 1;
    f.damperRows[0] = {1, 100, 50.0f * (i + 1)};
  }
  zeftest::Canvas canvas(600, 400);
  pdtest::Recording d(canvas.dc, RECT{0, 0, 600, 400}, false);
  dp.Draw(&d);
  for (const auto& row : dp.lwDevices) EXPECT_EQ(row.k, 0);
  EXPECT_EQ(d.valueLines.size(), 2u);  // the two damper curves
  for (const auto& t : d.texts)  // no size labels: only the pressure title is turned
    EXPECT_TRUE(t.escapement == 0 || t.escapement == -900) << t.text;
}

// A family of constant sizes with its joined sound points.
void AddSizeFamily(PDiagramDP& family) {
  // Larger sizes are louder at the same pressure drop.
  const struct {
    float k;
    int16_t b, h;
    int louder;
  } sizes[] = {{0.05f, 160, 0, 0}, {0.012f, 250, 0, 3}, {0.004f, 400, 200, 6}, {0.0012f, 600, 300, 9}};
  for (const auto& s : sizes) {
    PFlowData& f = Add(family, Constant(s.k, 1000, s.b, s.h));
    pdtest::SetSound(f, {Band(std::sqrt(10 / s.k), 10, 20 + s.louder), Band(std::sqrt(100 / s.k), 100, 45 + s.louder)});
    f.lpRange[0] = 20;
    f.lpRange[1] = 45;
  }
}

// The sizes' turned labels, too tall for the room above the plot, come down into it rather than
// being cut at the surface's edge.
TEST(PDiagramsSoundMarks, SizeLabelsStayOnTheSurface) {
  zeftest::Canvas canvas(450, 360);
  PDiagramDP family;
  AddSizeFamily(family);
  pdtest::Recording d(canvas.dc, RECT{0, 0, 450, 360}, false);
  family.Draw(&d);
  const SIZE s = d.GetSize();
  int sizes = 0;
  for (const auto& t : d.texts) {
    if (t.escapement == 0 || t.escapement == -900 || t.escapement == 900) continue;
    ++sizes;
    EXPECT_TRUE(t.box.left >= 0 && t.box.right <= s.cx && t.box.bottom >= 0 && t.box.top <= s.cy)
        << "\"" << t.text << "\" leaves the surface";
  }
  EXPECT_EQ(sizes, 4);
}

// The family beside a damper product with the level label turned along its curve.
TEST(PDiagramsSoundMarks, Picture) {
  zeftest::Canvas canvas(900, 360);
  PDiagramDP family;
  AddSizeFamily(family);
  EXPECT_EQ(family.Draw(canvas.dc, RECT{0, 0, 450, 360}, nullptr, false), 0);
  PDiagramDP damper;
  PFlowData& f = Add(damper, Calibrated(20));
  f.sizeData = {120, 200, 0, 10, 300, 2, 500};
  f.damperCount = 3;
  f.damperRows[0] = {1, 100, 200};
  f.damperRows[1] = {2, 100, 80};
  f.damperRows[2] = {3, 100, 20};
  std::vector<soundrowtype> rows;
  // The more open the damper, the louder at the same pressure drop.
  for (auto [k, louder] : {std::pair<float, int>{0.02f, 0}, {0.008f, 4}, {0.002f, 8}})
    for (auto [dpv, level] : {std::pair<float, int>{5, 18}, {400, 55}})
      rows.push_back(Band(std::sqrt(dpv / k), dpv, level + louder));
  pdtest::SetSound(f, rows);
  damper.SetLpATagPos(true, 0, 0, 0);
  EXPECT_EQ(damper.Draw(canvas.dc, RECT{450, 0, 900, 360}, nullptr, false), 0);
  pdtest::ExpectPicture(canvas, "pdiagrams_sound", 0.003);
}

}  // namespace
