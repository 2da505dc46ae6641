// Flow data: loading from product records (connection forms, dynamic-pressure correction, kPa
// data, tables, parameters), saving back, and the parameters with their corrections.
#include <gtest/gtest.h>

#include <cmath>

#include "pdiagrams_flow_support.h"

namespace {

using pdtest::Record;

#pragma pack(push, 2)
// Record::Set hands these structs to vdinsertatt as raw memory, so the order and width of their
// fields must match what the loader reads for the attribute.
struct RoundSize {
  int16_t type, diameter;
  float qvMin, qvMax, dpMin, dpMax;
};
struct LpRange {
  int16_t low, high;
};
struct Limits {
  float low, high;
};
#pragma pack(pop)

TEST(PDiagramsFlowData, DynamicPressureByClassAndSaveAgain) {
  pdtest::ScratchProducts db;
  ASSERT_GE(db.fh(), 0);
  // The 200 x 100 mm duct has 0.02 m2, so 100 l/s flows at 5 m/s with a dynamic pressure of 0.6 *
  // 25 = 15 Pa. ASD and CCB add it to the stored 20, AED takes it off, and XYZ leaves the value
  // alone.
  struct Case {
    const char* cls;
    float want;
  } cases[] = {{"ASD", 35}, {"AED", 5}, {"XYZ", 20}, {"CCB", 35}};
  for (const auto& c : cases) {
    Record rec(db.fh(), c.cls, "P-200x100");
    rec.Set(1650, sizedatatype{10, 200, 100, 10, 200, 5, 100})
        .Set(1651, qvdppointtype{100, 20})
        .Set(1653, std::vector<soundrowtype>{pdtest::Sound(50, 10, {40}), pdtest::Sound(100, 20, {50})})
        .Save();
    PFlowData f(db.fh(), rec.get());
    EXPECT_STREQ(f.productClass, c.cls);
    EXPECT_STREQ(f.productName, "P-200x100");
    EXPECT_EQ(f.dataType, 10);
    // The stored code 10 comes back raised by 100 as the mark of corrected data, while dataType
    // keeps the plain code.
    EXPECT_EQ(f.sizeData.sizeType, 110);
    EXPECT_NEAR(f.ductArea, 0.02f, 1e-6);
    EXPECT_NEAR(f.constPoint.dp, c.want, 1e-3) << c.cls;  // 20 + 0.6 (0.1 / 0.02)^2 for supply
    EXPECT_EQ(f.soundCount, 2);
    EXPECT_FALSE(f.kPaData);
    EXPECT_EQ(f.SaveFlowData(db.fh()), 0);
  }
  // Saved with the marked type code, the record loads again without a second correction.
  char member[VD_MAXIDLEN + 8] = {};
  vdobjIDfromsz(db.fh(), member, "P-200x100");
  // The loop stored the same product name under four classes, so the class has to select the
  // record expected at 35.
  vdrecord again = vdfindrec(db.fh(), "ASD", member, 0);
  ASSERT_TRUE(again);
  PFlowData g(db.fh(), reinterpret_cast<char*>(again));
  EXPECT_NEAR(g.constPoint.dp, 35, 1e-3);
  EXPECT_EQ(g.dataType, 10);
  // Sound rows are corrected at their own air flow; this one is at 100 l/s and so gains the same
  // 15 Pa as the constant point.
  EXPECT_NEAR(g.soundRows[1].dp, 20 + 0.6f * 25, 1e-3);
  vdreleaserec(again);
}

TEST(PDiagramsFlowData, RoundConnectionInKiloPascal) {
  pdtest::ScratchProducts db;
  Record rec(db.fh(), "ASD", "R-125");
  rec.Set(1649, RoundSize{20, 125, 20, 120, 0.01f, 0.2f})
      .Set(1652, std::vector<damperrowtype>{{0, 50, 0.1f}, {90, 50, 0.01f}})
      .Save();
  PFlowData f(db.fh(), rec.get());
  EXPECT_TRUE(f.kPaData);
  EXPECT_EQ(f.dataType, 20);
  EXPECT_EQ(f.sizeData.sizeType, 120);
  EXPECT_EQ(f.sizeData.height, 0);
  EXPECT_NEAR(f.sizeData.dpMax, 200, 1e-3);
  // For a 125 mm duct the dynamic pressure at 50 l/s is about 10 Pa, so adding it by mistake would
  // give about 110 here.
  EXPECT_NEAR(f.damperRows[0].dp, 100, 1e-3);  // times 1000, no dynamic pressure
  EXPECT_NEAR(f.ductArea, 0.7853982f * 0.125f * 0.125f, 1e-7);
  f.SaveFlowData(db.fh());
  char member[VD_MAXIDLEN + 8] = {};
  vdobjIDfromsz(db.fh(), member, "R-125");
  vdrecord again = vdfindrec(db.fh(), "ASD", member, 0);
  PFlowData g(db.fh(), reinterpret_cast<char*>(again));
  // The values must survive saving and loading unchanged: scaling twice would turn 100 Pa into
  // 100000.
  EXPECT_NEAR(g.damperRows[0].dp, 100, 1e-3);
  EXPECT_NEAR(g.sizeData.dpMin, 10, 1e-3);
  vdreleaserec(again);
}

TEST(PDiagramsFlowData, MissingConnectionAndTables) {
  pdtest::ScratchProducts db;
  Record none(db.fh(), "ASD", "NONE");
  none.Set(1651, qvdppointtype{100, 20});
  PFlowData f;
  // The tag and the room damping belong to the caller, so they are set before the load to show
  // that even a failed load keeps them.
  f.tag = 7;
  f.roomDamp = 2;
  EXPECT_EQ(f.LoadFlowData(db.fh(), none.get()), PFLOW_ERR_NOSIZE);
  EXPECT_EQ(f.sizeCount, 0);
  EXPECT_STREQ(f.productName, "NONE");
  EXPECT_EQ(f.tag, 7);
  EXPECT_FLOAT_EQ(f.GetRoomDamp(), 2);
  float lo, hi;
  // Without a connection there is no data type to take a range from, so this is an error and not
  // an empty range.
  EXPECT_EQ(f.QminQmax(&lo, &hi), PFLOW_ERR_TYPE);
  // Tables beyond their capacity are cut; the throw tables, limits and parameters come along.
  Record full(db.fh(), "ASD", "FULL");
  std::vector<qvdppointtype> pts;
  for (int i = 1; i <= 25; ++i) pts.push_back({i * 10.0f, i * 5.0f});
  full.Set(1650, sizedatatype{112, 0, 0, 10, 250, 5, 200})
      .Set(1657, pts)
      .Set(1659, std::vector<qvl02pointstype>{{100, 5}, {200, 8}})
      .Set(1670, LpRange{20, 50})
      .Set(1671, Limits{0.5f, 13})
      .Set(1661, std::vector<paramrowtype>{pdtest::ParamRow("10", 0.001f), pdtest::ParamRow("20", 0.002f)})
      .Text(1514, "Setting  ");
  PFlowData g(db.fh(), full.get());
  // Of the 25 points given, 20 fit the table.
  EXPECT_EQ(g.qvdpCount, 20);
  EXPECT_EQ(g.l02PointCount, 2);
  EXPECT_EQ(g.lpRange[1], 50);
  EXPECT_FLOAT_EQ(g.l02Limits[1], 13);
  EXPECT_EQ(g.paramCount, 1);
  // The trailing blanks of the stored text are trimmed; ParamSetvalue finds parameters by this
  // name.
  EXPECT_STREQ(g.params[0].name, "Setting");
  EXPECT_EQ(g.QminQmax(&lo, &hi), 0);
  // This is the upper limit of the connection; the first 20 table points reach only 200.
  EXPECT_FLOAT_EQ(hi, 250);
}

TEST(PDiagramsFlowData, Helpers) {
  // With the last argument 1 the first one is a velocity in m/s: 0.6 * 5 * 5 = 15. With 0 it is an
  // air flow in l/s that needs an area, and a zero area gives 0 instead of a division by zero.
  EXPECT_FLOAT_EQ(PFlowData::PDyn(5, 0, 1), 15);
  EXPECT_FLOAT_EQ(PFlowData::PDyn(100, 0, 0), 0);
  EXPECT_NEAR(PFlowData::PDyn(100, 0.02f, 0), 15, 1e-4);
  EXPECT_FLOAT_EQ(PFlowData::DuctAreaM2(200, 100), 0.02f);
  EXPECT_NEAR(PFlowData::DuctAreaM2(100, 0), 0.007853982f, 1e-9);
  float v;
  // Only the first six characters count, so 1234567 reads as 123456. Signs, letters, empty text
  // and a second point are refused, and the result is then set to 0.
  struct Case {
    const char* text;
    int result;
    float value;
  } cases[] = {{"12.5", 0, 12.5f}, {" 7  ", 0, 7}, {"1234567", 0, 123456}, {"-3", -200, 0}, {"a", -200, 0},
               {"", -200, 0},      {"1.2.3", -200, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(PFlowData::ParamValueToReal(c.text, &v), c.result) << c.text;
    EXPECT_FLOAT_EQ(v, c.value) << c.text;
  }
  // The quotes are removed in place, so the texts must be writable arrays and not literals.
  char q1[] = "\"abc\"", q2[] = "\"", q3[] = "abc";
  EXPECT_EQ(PFlowData::ParamRemoveQuotes(q1), 1);
  EXPECT_STREQ(q1, "abc");
  EXPECT_EQ(PFlowData::ParamRemoveQuotes(q2), 1);
  EXPECT_EQ(PFlowData::ParamRemoveQuotes(q3), 0);
  EXPECT_EQ(PFlowData::ParamValueComp("20", "10"), 1);
  EXPECT_EQ(PFlowData::ParamValueComp("10", "10.0"), 0);
  // A smaller number gives -200, the same code as differing texts, so the result cannot serve as a
  // three-way sort order.
  EXPECT_EQ(PFlowData::ParamValueComp("5", "10"), -200);
  EXPECT_EQ(PFlowData::ParamValueComp("\"Open\"", "OPEN"), 0);
  EXPECT_EQ(PFlowData::ParamValueComp("abc", "abd"), -200);
}

TEST(PDiagramsFlowData, ParamIndex) {
  // A value between two rows gets both rows and its fraction of the step: 25 lies (25 - 20) / (30
  // - 20) = 0.5 above row 1. Values outside the range are held at the first or last row, repeated
  // numbers give -1, and text must equal a row.
  struct Case {
    std::vector<const char*> rows;
    const char* value;
    int result, lower, upper;
    float fraction;
  } cases[] = {
      {{"10", "20", "30"}, "25", 0, 1, 2, 0.5f}, {{"10", "20", "30"}, "5", 0, 0, 0, 0},
      {{"10", "20", "30"}, "35", 0, 2, 2, 0},    {{"10", "10", "30"}, "25", -1, 0, 0, 0},
      {{"10", "20", "30"}, "10", 0, 0, 0, 0},    {{"open", "Half", "shut"}, "HALF", 0, 1, 1, 0},
      {{"open", "Half", "shut"}, "none", -200, 0, 0, 0},
  };
  for (const auto& c : cases) {
    PFlowData f = pdtest::Flow(10);
    std::vector<paramrowtype> rows;
    for (const char* r : c.rows) rows.push_back(pdtest::ParamRow(r, 0));
    pdtest::SetParam(f, 0, "pos", rows);
    // The value is written directly so that ParamIndex is tested without ParamSetvalue.
    std::strcpy(f.params[0].value, c.value);
    EXPECT_EQ(f.ParamIndex(0), c.result) << c.value;
    EXPECT_EQ(f.params[0].lowerRow, c.lower) << c.value;
    EXPECT_EQ(f.params[0].upperRow, c.upper) << c.value;
    EXPECT_FLOAT_EQ(f.params[0].fraction, c.fraction) << c.value;
  }
  PFlowData none = pdtest::Flow(10);
  EXPECT_EQ(none.ParamIndex(0), -200);
}

TEST(PDiagramsFlowData, ParametersAndCorrections) {
  PFlowData f = pdtest::Flow(10);
  pdtest::SetParam(f, 0, "angle",
                   {pdtest::ParamRow("10", 0.001f, 2, 1, 1.2f), pdtest::ParamRow("20", 0.003f, 4, 3, 0.8f)});
  pdtest::SetParam(f, 1, "grille", {pdtest::ParamRow("A", 0.01f, 1, -1, 0.5f), pdtest::ParamRow("B", 0, 0, 0, 0)});
  float dp = 10, l = 10, lw[8] = {}, dlw[8] = {};
  // No value set yet: neutral.
  f.ParamDpCorr(100, &dp);
  f.ParamL2Corr(&l);
  f.ParamLwCorr(lw);
  EXPECT_FLOAT_EQ(dp, 10);
  EXPECT_FLOAT_EQ(l, 10);
  EXPECT_FLOAT_EQ(lw[3], 0);
  EXPECT_EQ(f.ParamSetvalue("nothing", "15"), -200);
  EXPECT_EQ(f.ParamSetvalue("ANGLE", "15"), 0);  // names match regardless of letter case
  EXPECT_STREQ(f.params[0].value, "15");
  f.ParamDpCorr(100, &dp);
  // At 15 the factor is halfway between 0.001 and 0.003, and it is multiplied by the air flow
  // squared: 0.002 * 10000 = 20 Pa.
  EXPECT_NEAR(dp, 10 + 0.002f * 100 * 100, 1e-3);
  f.ParamL2Corr(&l);
  EXPECT_NEAR(l, 10, 1e-5);  // 1.0 halfway, the second parameter still neutral
  f.ParamLwCorr(lw);
  // The correction is (2 + 4) / 2 = 3 dB, added to the zero the band held.
  EXPECT_FLOAT_EQ(lw[7], 3);
  EXPECT_EQ(f.ParamSetvalue("grille", "b"), 0);  // text rows match regardless of letter case
  EXPECT_EQ(f.params[1].lowerRow, 1);
  EXPECT_EQ(f.ParamSetvalue("grille", "a"), 0);
  l = 10;
  f.ParamL2Corr(&l);
  // Throw factors multiply: 10 * 1.0 * 0.5 = 5.
  EXPECT_NEAR(l, 5, 1e-5);
  f.ParamDLwCorr(dlw);
  // Level corrections add up instead: (1 + 3) / 2 = 2 from the angle and -1 from the grille.
  EXPECT_FLOAT_EQ(dlw[0], 2 - 1);
  // The correction taken off a caller's pressure is the one added.
  float p = 50 + 0.002f * 10000 + 0.01f * 10000;
  float q = p;
  // The copy carries the chosen values and row positions along, so it corrects by the same 0.012
  // in total.
  PFlowData g = f;
  g.ParamDpCorr(100, &q);
  EXPECT_NEAR(q - p, 0.012f * 10000, 1e-2);
  EXPECT_EQ(f.ParamSetvalue("angle", ""), 0);  // an empty value counts no more
  dp = 10;
  f.ParamDpCorr(100, &dp);
  // Only the grille's 0.01 is left, which makes 10 + 100 = 110.
  EXPECT_NEAR(dp, 10 + 0.01f * 10000, 1e-3);
}

}  // namespace
