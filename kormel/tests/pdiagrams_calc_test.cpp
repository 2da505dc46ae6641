// The flow data's calculations: pressure drop and damper position, sound power and room level,
// end reflection, throw length.
#include <gtest/gtest.h>

#include <cmath>

#include "PDiagrams/internal/DuctSize.h"
#include "pdiagrams_flow_support.h"

namespace {

using pdtest::Flow;
using pdtest::Sound;

// The arguments are x0, x1, x, y0, y1, and the name tells which axis is linear and which
// logarithmic. When x0 equals x1 the first y is returned, which avoids dividing by zero.
TEST(PDiagramsPressure, Interpolations) {
  EXPECT_FLOAT_EQ(PFlowData::LinLogInterp(2, 2, 5, 7, 9), 7);
  EXPECT_FLOAT_EQ(PFlowData::LogLinInterp(2, 2, 5, 7, 9), 7);
  // Halfway on a linear x, the logarithmic y is the geometric mean: sqrt(10 * 1000) = 100.
  EXPECT_NEAR(PFlowData::LinLogInterp(0, 10, 5, 10, 1000), 100, 1e-3);
  // 100 is halfway between 10 and 1000 on a logarithmic x, so the linear y is 30.
  EXPECT_NEAR(PFlowData::LogLinInterp(10, 1000, 100, 20, 40), 30, 1e-4);
}

// Between two points the curve is a straight line in log-log scale; outside them the pressure
// follows the square of the air flow from the nearest end point. So 5 gives 5 / 4 = 1.25 and 80
// gives 50 * 4 = 200.
TEST(PDiagramsPressure, FloatingCurve) {
  PFlowData f = Flow(12);
  f.qvdpCount = 3;
  f.qvdpPoints[0] = {10, 5};
  f.qvdpPoints[1] = {20, 16};
  f.qvdpPoints[2] = {40, 50};
  struct Case {
    float qv, dp;
  } cases[] = {{10, 5}, {40, 50}, {5, 1.25f}, {80, 200}, {20, 16},
               {14.142136f, 5 * std::pow(std::sqrt(2.0f), std::log10(3.2f) / std::log10(2.0f))}};
  for (const auto& c : cases) EXPECT_NEAR(f.FloatingDp(c.qv), c.dp, 1e-3 * c.dp) << c.qv;
  float lo, hi;
  // The selected row adds 0.01 * qv squared to the curve: at 20 that is 4 on top of 16.
  pdtest::SetParam(f, 0, "p", {pdtest::ParamRow("1", 0.01f)});
  f.ParamSetvalue("p", "1");
  EXPECT_EQ(f.MinMaxDptot(20, &lo, &hi), 0);
  EXPECT_NEAR(lo, 16 + 0.01f * 400, 1e-3);  // the correction once
  EXPECT_NEAR(f.FloatingDp(20), 16 + 4, 1e-3);
  EXPECT_FLOAT_EQ(f.DptotMax(20), hi);
  PFlowData none = Flow(12);
  // Without points the result is 0, not an error code.
  EXPECT_EQ(none.FloatingDp(20), 0);
}

// All rows carry the same data, so the result depends on the data type alone. At 200, twice the
// reference air flow, pressures are multiplied by 4: type 10 gives 20 * 4 = 80 for both ends, type
// 20 gives 5 * 4 and 80 * 4. Types 30 and 13 take the size's own limits unscaled, and type 40 is
// refused with both ends set to 0.
TEST(PDiagramsPressure, RangesByDataType) {
  struct Case {
    int16_t type;
    short result;
    float lo, hi;
  } cases[] = {{10, 0, 80, 80}, {20, 0, 20, 320}, {30, 0, 5, 150}, {13, 0, 5, 150}, {40, -400, 0, 0}};
  for (const auto& c : cases) {
    PFlowData f = Flow(c.type);
    f.sizeData.dpMin = 5;
    f.sizeData.dpMax = 150;
    f.constCount = 1;
    f.constPoint = {100, 20};
    f.damperCount = 3;
    f.damperRows[0] = {0, 100, 80};
    f.damperRows[1] = {45, 100, 30};
    f.damperRows[2] = {90, 100, 5};
    float lo, hi;
    EXPECT_EQ(f.MinMaxDptot(200, &lo, &hi), c.result) << c.type;
    EXPECT_NEAR(lo, c.lo, 1e-3) << c.type;
    EXPECT_NEAR(hi, c.hi, 1e-3) << c.type;
  }
  PFlowData empty;
  float lo, hi;
  EXPECT_EQ(empty.MinMaxDptot(10, &lo, &hi), -500);
  // DptotMin gives 0 where MinMaxDptot returns an error, so its result alone does not tell missing
  // data from no pressure drop.
  EXPECT_EQ(empty.DptotMin(10), 0);
}

// Builds damper curves whose pressures all apply at an air flow of 100, from the most closed to
// the most open position. Two rows take the outermost positions, 0 and 90; otherwise the first
// rows are used, at most four.
PFlowData Damper(int rows) {
  PFlowData f = Flow(20);
  f.damperCount = static_cast<int16_t>(rows);
  const float pos[] = {0, 30, 60, 90}, dp[] = {160, 80, 40, 10};
  for (int i = 0; i < rows; ++i) {
    int k = rows == 2 ? i * 3 : i;
    f.damperRows[i] = {pos[k], 100, dp[k]};
  }
  return f;
}

TEST(PDiagramsPressure, DamperPosition) {
  PFlowData f = Damper(4);
  float pos;
  struct Case {
    float qv, dp;
    short result;
    float pos;
  } cases[] = {
      {100, 80, 0, 30},      {100, 56.568542f, 0, 45},  // halfway in log between 80 and 40
      {100, 161.5f, 0, -0.4038773f},  // up to 1 % above the most closed curve: still interpolated
      {100, 170, 1, 0},      {100, 9.95f, 0, 90},       {100, 9, -500, 90},
      {200, 160, 0, 60},     {0, 10, -500, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(f.DamperPos(c.qv, c.dp, &pos), c.result) << c.dp;
    EXPECT_NEAR(pos, c.pos, 1e-3) << c.dp;
  }
  PFlowData k = Flow(10);
  // Type 10 has no damper, which is reported as 2.
  EXPECT_EQ(k.DamperPos(100, 10, &pos), 2);
  // Fixed positions: the nearest curve, never between two.
  EXPECT_EQ(f.DamperPosFixed(100, 56.568542f * 1.01f, &pos), 0);
  // The distance is measured in log scale: 57.1 is just above the logarithmic middle of 40 and 80,
  // 56.57, so 80 wins, although 40 is nearer in plain numbers.
  EXPECT_FLOAT_EQ(pos, 30);
  EXPECT_EQ(f.DamperPosFixed(100, 50, &pos), 0);
  EXPECT_FLOAT_EQ(pos, 60);
  EXPECT_EQ(f.DamperPosFixed(100, 200, &pos), 1);
  EXPECT_EQ(f.DamperPosFixed(100, 5, &pos), -500);
  EXPECT_FLOAT_EQ(pos, 90);
  PFlowData two = Damper(2);
  float a, b;
  // With only two curves the fixed variant interpolates as well: 40 is halfway in log between 160
  // and 10, so both give 45.
  EXPECT_EQ(two.DamperPosFixed(100, 40, &a), two.DamperPos(100, 40, &b));
  EXPECT_FLOAT_EQ(a, b);
}

// The inverse of DamperPos: position in, pressure out, interpolated in log scale. Positions
// outside the curves are limited to 0 and 90, and half the air flow gives a quarter of the
// pressure.
TEST(PDiagramsPressure, PressureAtDamperPosition) {
  PFlowData f = Damper(4);
  struct Case {
    float pos, dp;
  } cases[] = {{30, 80}, {45, 56.568542f}, {-20, 160}, {120, 10}, {90, 10}, {0, 160}};
  for (const auto& c : cases) EXPECT_NEAR(f.DptotDamperPos(100, c.pos), c.dp, 1e-3) << c.pos;
  EXPECT_NEAR(f.DptotDamperPos(50, 30), 20, 1e-3);
  PFlowData none;
  // The error code comes back as the pressure itself, so a caller must test for a negative value
  // before using it.
  EXPECT_FLOAT_EQ(none.DptotDamperPos(100, 30), -400);
  PFlowData k = Flow(10);
  k.constCount = 1;
  k.constPoint = {100, 20};
  EXPECT_NEAR(k.DptotDamperPos(200, 30), 80, 1e-3);
}

// The room level is the sum of the bands as powers, each band with its A-weighting added and the
// room damping subtracted. The damping is 4 dB until SetRoomDamp changes it, hence 80 - 4 = 76.
TEST(PDiagramsSound, RoomLevel) {
  PFlowData f;
  const float aw[8] = {-26.2f, -16.1f, -8.6f, -3.2f, 0, 1.2f, 1.0f, -1.1f};
  for (int b = 0; b < 8; ++b) {
    float lw[8] = {};
    lw[b] = 80;
    // The silent bands add next to nothing.
    EXPECT_NEAR(f.LpA(lw), 76 + aw[b], 0.01) << b;
  }
  float two[8] = {0, 0, 0, 0, 60, 60, 0, 0};
  float one[8] = {0, 0, 0, 0, 60, 0, 0, 0};
  EXPECT_NEAR(f.LpA(two), 10 * std::log10(std::pow(10, 5.6) + std::pow(10, 5.72)), 0.01);
  float equal[8] = {0, 0, 0, 0, 60, 0, 0, 0}, equal2[8] = {0, 0, 0, 0, 60, 0, 0, 0};
  equal2[6] = 59;  // 59 + 1.0 = 60 + 0.0: two equal A-weighted bands
  // Doubling the power raises the level by 10 * log10(2) = 3.01 dB, whatever the level is.
  EXPECT_NEAR(f.LpA(equal2) - f.LpA(equal), 3.01, 0.01);
  f.SetRoomDamp(0);
  EXPECT_NEAR(f.LpA(one), 60, 0.01);
}

// For this type the pressure argument is not needed: it is 0 here, and the pressure follows from
// the constant point, 40 * 1.2 squared = 57.6. The level is then interpolated between the rows at
// 40 and 90, giving about 53.5 in the first band.
TEST(PDiagramsSound, ConstantK) {
  PFlowData f = Flow(10);
  f.constCount = 1;
  f.constPoint = {100, 40};
  pdtest::SetSound(f, {Sound(50, 10, {20, 30}), Sound(100, 40, {40, 50}), Sound(150, 90, {70, 80}),
                       Sound(200, 160, {98, 99})});
  float lw[8];
  EXPECT_EQ(f.Lw(120, 0, lw, nullptr), 0);  // between the neighbouring 100 and 150 l/s rows, by pressure
  float dp = 40 * 1.44f;
  EXPECT_NEAR(lw[0], PFlowData::LogLinInterp(40, 90, dp, 40, 70), 1e-3);
  // Rows out of order: the pair still closes in on the wanted air flow from either side.
  PFlowData shuffled = f;
  pdtest::SetSound(shuffled, {Sound(200, 160, {98, 99}), Sound(150, 90, {70, 80}), Sound(50, 10, {20, 30}),
                              Sound(100, 40, {40, 50})});
  float same[8];
  EXPECT_EQ(shuffled.Lw(120, 0, same, nullptr), 0);
  EXPECT_NEAR(same[0], lw[0], 1e-3);
  EXPECT_EQ(f.Lw(400, 0, lw, nullptr), 0);  // extrapolated past the rows: limited to 99
  EXPECT_FLOAT_EQ(lw[1], 99);
  EXPECT_EQ(f.Lw(5, 0, lw, nullptr), 0);  // below: limited to 0
  EXPECT_FLOAT_EQ(lw[0], 0);
  EXPECT_EQ(f.Lw(0.0005f, 0, lw, nullptr), -500);
  PFlowData one = Flow(10);
  pdtest::SetSound(one, {Sound(50, 10, {20})});
  // One sound row is too few to interpolate and gives -600, even when the request matches it
  // exactly.
  EXPECT_EQ(one.Lw(50, 10, lw, nullptr), -600);
  PFlowData none;
  EXPECT_EQ(none.Lw(50, 10, lw, nullptr), -400);
  PFlowData odd = Flow(40);
  pdtest::SetSound(odd, {Sound(50, 10, {20}), Sound(60, 10, {20})});
  EXPECT_EQ(odd.Lw(50, 10, lw, nullptr), -400);
  // A size factor with a duct: 10 / 3 x factor x log10 of the area on every band.
  f.lwAreaFactor = 3;
  // The area is 0.1 * 0.1 = 0.01, whose log10 is -2, so the correction is 10 / 3 * 3 * -2 = -20
  // dB.
  ovuductsizetype duct{1, 100, 100};
  float plain[8];
  f.lwAreaFactor = 0;
  f.Lw(120, 0, plain, nullptr);
  f.lwAreaFactor = 3;
  EXPECT_EQ(f.Lw(120, 0, lw, &duct), 0);
  EXPECT_NEAR(lw[0] - plain[0], -20, 1e-3);
  EXPECT_EQ(f.Lw(120, 0, lw, nullptr), 0);  // without a duct: no area correction
  EXPECT_FLOAT_EQ(lw[0], plain[0]);
}

// Sound rows belong to one curve when dp / qv squared agrees: 25 / 50 squared and 100 / 100
// squared are both 0.01. At least two such curves are needed to interpolate between them.
TEST(PDiagramsSound, DamperCurves) {
  PFlowData f = Flow(20);
  f.damperCount = 2;
  f.damperRows[0] = {0, 100, 100};
  f.damperRows[1] = {90, 100, 25};
  // Two curves (k 0.01 and 0.0025), two rows each.
  pdtest::SetSound(f, {Sound(50, 25, {30}), Sound(100, 100, {50}), Sound(100, 25, {20}), Sound(200, 100, {40})});
  float lw[8];
  EXPECT_EQ(f.Lw(100, 100, lw, nullptr), 0);
  EXPECT_NEAR(lw[0], 50, 1e-3);  // on the closed curve
  EXPECT_EQ(f.Lw(100, 25, lw, nullptr), 0);
  EXPECT_NEAR(lw[0], 20, 1e-3);  // on the open one
  EXPECT_EQ(f.Lw(100, 500, lw, nullptr), 0);  // a pressure above the range is limited to it
  EXPECT_NEAR(lw[0], 50, 1e-3);
  PFlowData one = f;
  pdtest::SetSound(one, {Sound(50, 25, {30}), Sound(100, 100, {50})});
  EXPECT_EQ(one.Lw(100, 50, lw, nullptr), -600);  // a single curve
  PFlowData zero = f;
  zero.soundRows[1].dp = 0;
  // A single row with pressure 0 is enough to make the whole calculation fail.
  EXPECT_EQ(zero.Lw(100, 50, lw, nullptr), -600);
}

// The four sound rows are the corners of the permitted air flow and pressure range. Outside it,
// the level at the limit is changed by 30 * log10 of the ratio to that limit, so twice the highest
// pressure gives 45 + 9.03.
TEST(PDiagramsSound, ConstantAirFlow) {
  PFlowData f = Flow(30);
  f.sizeData.qvMin = 50;
  f.sizeData.qvMax = 100;
  f.sizeData.dpMin = 20;
  f.sizeData.dpMax = 80;
  pdtest::SetSound(f, {Sound(50, 20, {30, 30, 30, 30, 30, 30, 30, 30}), Sound(50, 80, {40, 40, 40, 40, 40, 40, 40, 40}),
                       Sound(100, 20, {35, 35, 35, 35, 35, 35, 35, 35}),
                       Sound(100, 80, {45, 45, 45, 45, 45, 45, 45, 45})});
  float at[8], twice[8];
  EXPECT_EQ(f.Lw(100, 80, at, nullptr), 0);
  EXPECT_NEAR(at[0], 45, 1e-3);
  EXPECT_EQ(f.Lw(100, 160, twice, nullptr), 0);
  for (int b = 0; b < 8; ++b) EXPECT_NEAR(twice[b] - at[b], 30 * std::log10(2.0), 1e-3);  // 9.03 dB
  EXPECT_EQ(f.Lw(25, 20, twice, nullptr), 0);  // half the lowest air flow: -9.03 dB
  EXPECT_NEAR(twice[0], 30 - 9.031, 1e-2);
}

// A single row applies as it stands, whatever the air flow and pressure. Several rows are tied to
// damper positions, so DLw first finds the position and then interpolates linearly: halfway
// between 10 and 1 is 5.5.
TEST(PDiagramsSound, BandCorrections) {
  PFlowData f = Flow(20);
  float dlw[8];
  f.dlwRowCount = 1;
  for (int b = 0; b < 8; ++b) f.dlwRow[b] = static_cast<uint8_t>(b);
  f.DLw(100, 50, dlw);
  EXPECT_FLOAT_EQ(dlw[5], 5);
  f.dlwRowCount = 0;
  f.dlwRowsCount = 2;
  f.dlwRows[0] = {0, {10, 10}};
  f.dlwRows[1] = {90, {1, 4}};
  f.damperCount = 2;
  f.damperRows[0] = {0, 100, 160};
  f.damperRows[1] = {90, 100, 10};
  f.DLw(100, 40, dlw);  // damper at 45: halfway
  EXPECT_NEAR(dlw[0], 5.5f, 1e-3);
  EXPECT_NEAR(dlw[1], 7, 1e-3);
  PFlowData none;
  none.dlwRowCount = 1;
  none.dlwRow[0] = 9;
  // Without a data type the row is ignored and the output is set to 0, replacing the 5.5 of the
  // previous call.
  EXPECT_EQ(none.DLw(1, 1, dlw), 0);
  EXPECT_FLOAT_EQ(dlw[0], 0);
}

// The reflection fades with rising band and growing area, and is 0 beyond a limit that differs by
// band. CheckEndReflection subtracts it from the sound rows in place, so a second call would
// subtract it again.
TEST(PDiagramsSound, EndReflection) {
  EXPECT_GT(PFlowData::EndRefA(0, 2.0f), -1);  // computed at exactly 2.0
  EXPECT_EQ(PFlowData::EndRefA(1, 2.0f), 0);
  EXPECT_EQ(PFlowData::EndRefA(5, 0.01f), 0);
  EXPECT_EQ(PFlowData::EndRefA(4, 0.05f), 0);
  EXPECT_GT(PFlowData::EndRefA(0, 0.01f), 10);
  PFlowData f = Flow(10, 100, 100);
  pdtest::SetSound(f, {Sound(50, 10, {60, 60, 60, 60, 60, 60, 60, 60}), Sound(100, 40, {1, 1, 1, 1, 1, 1, 1, 1})});
  PFlowData ccb = f;
  std::memcpy(ccb.productClass, "CCB", 3);
  ccb.CheckEndReflection();
  // This product class is exempt, so its rows keep their values.
  EXPECT_EQ(ccb.soundRows[0].lw[0], 60);
  f.CheckEndReflection();
  for (int b = 0; b < 8; ++b) {
    int e = static_cast<int>(std::floor(PFlowData::EndRefA(b, 0.01f) + 0.5f));
    EXPECT_EQ(f.soundRows[0].lw[b], 60 - e) << b;
    // A level never goes below 0: the first band loses at least 10 dB, so its 1 becomes 0.
    EXPECT_EQ(f.soundRows[1].lw[b], 1 > e ? 1 - e : 0) << b;
  }
  EXPECT_LT(f.soundRows[0].lw[0], 50);
  EXPECT_EQ(f.soundRows[0].lw[6], 60);
}

// Throw length is K * qv to the power n. One point fixes n at 1 and gives K = 5 / 100 = 0.05,
// hence 10 at an air flow of 200. Two points give n as the slope in log-log scale. A zero air flow
// is refused with -300.
TEST(PDiagramsThrow, Factors) {
  qvl02pointstype one[] = {{100, 5}};
  float n, K;
  EXPECT_EQ(PFlowData::L2Factors(one, 1, &n, &K), 0);
  EXPECT_FLOAT_EQ(n, 1);
  EXPECT_FLOAT_EQ(K, 0.05f);
  qvl02pointstype two[] = {{100, 5}, {200, 8}};
  EXPECT_EQ(PFlowData::L2Factors(two, 2, &n, &K), 0);
  EXPECT_NEAR(n, std::log10(1.6) / std::log10(2.0), 1e-5);  // about 0.68
  qvl02pointstype zero[] = {{0, 5}};
  EXPECT_EQ(PFlowData::L2Factors(zero, 1, &n, &K), -300);
  PFlowData f;
  f.l02PointCount = 1;
  f.l02Points[0] = {100, 5};
  EXPECT_NEAR(f.L2Isothermal(200, ""), 10, 1e-4);
  PFlowData none;
  EXPECT_EQ(none.L2Isothermal(200, ""), 0);
}

// The value is padded with blanks to 6 characters and gets no terminator, so the text passed in
// must not be longer than 6.
l02rowtype Row(const char* value, float qv, float l) {
  l02rowtype r;
  std::memset(r.value, ' ', 6);
  std::memcpy(r.value, value, std::strlen(value));
  r.qv = qv;
  r.L02 = l;
  return r;
}

// Numeric values are interpolated between neighbouring curves, and the result is the number of
// points written. The ends are treated differently: above the last curve that curve is used, below
// the first the search fails with -300.
TEST(PDiagramsThrow, CurvesByParameterValue) {
  PFlowData f;
  f.l02RowCount = 4;
  f.l02Rows[0] = Row("10", 100, 4);
  f.l02Rows[1] = Row("10", 200, 6);
  f.l02Rows[2] = Row("20", 100, 8);
  f.l02Rows[3] = Row("20", 200, 12);
  qvl02pointstype out[2];
  EXPECT_EQ(f.L2FindCurve(out, "15"), 2);  // halfway between the curves at both air flows
  EXPECT_NEAR(out[0].L02, 6, 1e-3);
  EXPECT_NEAR(out[1].L02, 9, 1e-3);
  EXPECT_FLOAT_EQ(out[1].qv, 200);
  EXPECT_EQ(f.L2FindCurve(out, "20"), 2);
  EXPECT_FLOAT_EQ(out[0].L02, 8);
  EXPECT_EQ(f.L2FindCurve(out, "25"), 2);  // above the last curve: the last curve
  EXPECT_FLOAT_EQ(out[1].L02, 12);
  EXPECT_EQ(f.L2FindCurve(out, "5"), -300);
  EXPECT_EQ(f.L2FindCurve(out, "  "), 2);  // blank: the first rows
  EXPECT_FLOAT_EQ(out[0].L02, 4);
  EXPECT_NEAR(f.L2Isothermal(100, "15"), 6, 1e-3);
  PFlowData t;
  t.l02RowCount = 3;
  t.l02Rows[0] = Row("open", 100, 4);
  t.l02Rows[1] = Row("Half", 100, 3);
  t.l02Rows[2] = Row("half", 200, 5);
  // Text values are matched without regard to case, so the rows Half and half form one curve of
  // two points.
  EXPECT_EQ(t.L2FindCurve(out, "HALF"), 2);
  EXPECT_FLOAT_EQ(out[0].L02, 3);
  EXPECT_FLOAT_EQ(out[1].L02, 5);
  EXPECT_EQ(t.L2FindCurve(out, "shut"), -300);
  // Single-row curves: the upper curve taken as proportional to the air flow.
  PFlowData s;
  s.l02RowCount = 2;
  s.l02Rows[0] = Row("10", 100, 4);
  s.l02Rows[1] = Row("20", 200, 12);
  EXPECT_EQ(s.L2FindCurve(out, "15"), 1);
  EXPECT_FLOAT_EQ(out[0].qv, 100);
  // The upper curve gives 100 * 12 / 200 = 6 at the lower curve's air flow; halfway between 4 and
  // 6 is 5.
  EXPECT_NEAR(out[0].L02, 4 + (100 * (12.0f / 200) - 4) * 0.5f, 1e-4);
}

}  // namespace
