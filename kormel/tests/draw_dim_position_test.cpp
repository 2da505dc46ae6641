// Automatic positioning of dimension lines: the projection into the face the viewer sees, the
// records made of each kind of dimension, and how lines are spread over the levels of the four
// sides (shared lines, partial overlaps, nesting, groups, the golden-section split, the modes
// and locations) with the limits of the level tables.
#include <string>
#include <vector>

#include "draw_dim_support.h"

namespace {

using dimtest::Dim2D;
using dimtest::DimTest;
using dimtest::GetPoint;
using dimtest::Levels;
using dimtest::PartBox;
using dimtest::SetPoint;
using Strings = std::vector<std::string>;

// The drawing spans 0 to 1000 in x and y, so the split points across are 382 and 618.
class DimPosition : public DimTest {
 protected:
  DimPosition() { PartBox(d, 99, Cgm_point(500, 500, 0), Cgm_point(1000, 1000, 10)); }
  void Run(CDimensionsSettings* s = nullptr) { EXPECT_EQ(d.Dim2DAutoPositionDimensionLines(s, nullptr), 0); }
  // A horizontal line over start..end measuring a thing that spans lo..hi across.
  long Horizontal(double start, double end, double lo, double hi, int group = 10) {
    const long h = Dim2D(d, DR_DIM_RECTANGULAR, start, lo, end, hi, group);
    d.SetIntAtt(h, DR_DIMATT_NOVERTICAL, 1);
    return h;
  }
  Strings Below() { return Levels(d.dimLevels[0]); }
  Strings Above() { return Levels(d.dimLevels[1]); }
};

TEST_F(DimPosition, EndsAreProjectedIntoTheFaceTheViewerSees) {
  struct Case {
    double dir[3];
    double u, v;
  } cases[] = {{{-1, 0, 0}, 2, 3}, {{1, 0, 0}, -2, 3}, {{0, -1, 0}, -1, 3},
               {{0, 1, 0}, 1, 3},  {{0, 0, -1}, 1, 2}, {{0, 0, 1}, 1, -2}};
  const long h = d.DimInsertSimpleDimension(1, DR_SNAP_CORNER1, DR_SNAP_CORNER2, DR_FACE_PZ, 10, 0);
  SetPoint(d, h, DR_DIMATT_WCS1, 1, 2, 3);
  SetPoint(d, h, DR_DIMATT_WCS2, 4, 5, 6);
  for (const Case& c : cases) {
    const double eye[3] = {0, 0, 0};
    d.SetViewpoint(eye, c.dir, nullptr);
    EXPECT_EQ(d.DimProjectDimensionsTo2D(nullptr), 0);
    drawtest::ExpectPoint(GetPoint(d, h, DR_DIMATT_2D1), c.u, c.v, 0);
  }
  // Without its world ends a dimension loses its 2D ends, with a warning.
  d.DeleteAtt(h, DR_DIMATT_WCS1);
  plibtest::Console console;
  d.DimProjectDimensionsTo2D(nullptr);
  EXPECT_EQ(d.GetAtt(h, DR_DIMATT_2D1, nullptr, nullptr, 0), nullptr);
  EXPECT_NE(console.Take().find("PDraw: Dr_ProjectDimensionTo2D(): P3DPOINT1_POINT : attid = " + std::to_string(h)),
            std::string::npos);
}

TEST_F(DimPosition, EachKindGivesItsRecords) {
  Dim2D(d, DR_DIM_SIMPLE, 0, 5, 0, 1);
  const long oblique = Dim2D(d, DR_DIM_SIMPLE, 1, 2, 3, 4);
  const long onlyVertical = Dim2D(d, DR_DIM_RECTANGULAR, 100, 200, 300, 400);
  d.SetIntAtt(onlyVertical, DR_DIMATT_NOHORIZONTAL, 1);
  const long none = Dim2D(d, DR_DIM_RECTANGULAR, 500, 600, 700, 800);
  d.SetIntAtt(none, DR_DIMATT_NOHORIZONTAL, 1);
  d.SetIntAtt(none, DR_DIMATT_NOVERTICAL, 1);
  Dim2D(d, DR_DIM_FIXEDLINE, 0, 0, 10, 0);
  plibtest::Console console;
  Run();
  EXPECT_NE(console.Take().find("PDraw: Dr_2DAutoPositionDimensionLines : attid = " + std::to_string(oblique)),
            std::string::npos);
  EXPECT_EQ(Below(), Strings{});
  EXPECT_EQ(Above(), Strings{});
  // Both vertical records lie at x 0 to 300, near the left side.
  EXPECT_EQ(Levels(d.dimLevels[2]), (Strings{"1-5 200-400"}));
  const DR_DIMENSION r = *d.dimLevels[2][0].lines[0].dims[0];
  const double crossMin = r.crossMin, crossMax = r.crossMax;
  EXPECT_EQ(crossMin, 0);
  EXPECT_EQ(crossMax, 0);
}

TEST_F(DimPosition, EqualIntervalsShareALineTouchingOnesALevel) {
  Horizontal(0, 100, 100, 150);
  Horizontal(0, 100, 120, 150);
  Horizontal(100, 200, 100, 150);
  Run();
  EXPECT_EQ(Below(), Strings{"0-100 100-200"});
  EXPECT_EQ(d.dimLevels[0][0].lines[0].dimCount, 2);
}

TEST_F(DimPosition, PartialOverlapsGoToTheOtherSideOrNowhere) {
  Horizontal(0, 100, 100, 150);
  Horizontal(50, 150, 100, 150);
  const long third = Horizontal(75, 175, 100, 150);
  Run();
  EXPECT_EQ(Below(), Strings{"0-100"});
  EXPECT_EQ(Above(), Strings{"50-150"});
  for (int t = 0; t < 4; ++t)
    for (int l = 0; l < 20; ++l)
      for (int i = 0; i < d.dimLevels[t][l].count; ++i) {
        const int32_t handle = d.dimLevels[t][l].lines[i].dims[0]->dimHandle;
        EXPECT_NE(handle, third);
      }
}

TEST_F(DimPosition, InnerIntervalsLieOnInnerLevels) {
  Horizontal(0, 100, 100, 150);
  Horizontal(20, 40, 100, 150);
  Horizontal(500, 600, 100, 150);
  Run();
  EXPECT_EQ(Below(), (Strings{"20-40 500-600", "0-100"}));
}

TEST_F(DimPosition, GroupsAreStackedThenCompacted) {
  Horizontal(0, 100, 100, 150, 33);
  Horizontal(200, 300, 100, 150, 10);
  Horizontal(0, 1000, 0, 1000, 33);
  Run();
  // The total over everything stays outside; the two apart share the inner level.
  EXPECT_EQ(Below(), (Strings{"200-300 0-100", "0-1000"}));
}

TEST_F(DimPosition, ShortDimensionsAreDroppedByTheMinimumLength) {
  struct Case {
    double minimum;
    Strings below;
  } cases[] = {{50, {"100-150"}}, {-1, {"0-49 100-150"}}, {0, {"0-49 100-150"}}};
  Horizontal(0, 49, 100, 150);
  Horizontal(100, 150, 100, 150);
  for (const Case& c : cases) {
    CDimensionsSettings s = d.dimSettings;
    s.minimumLength = c.minimum;
    Run(&s);
    EXPECT_EQ(Below(), c.below) << c.minimum;
  }
}

TEST_F(DimPosition, GoldenSectionSplitPicksTheSide) {
  Horizontal(300, 400, 100, 200);  // near the low side
  Horizontal(0, 100, 700, 900);    // far from it
  Run();
  EXPECT_EQ(Below(), Strings{"300-400"});
  EXPECT_EQ(Above(), Strings{"0-100"});
  // A later record that partially overlaps the far one keeps it on the first side.
  Horizontal(50, 150, 800, 850);
  Run();
  EXPECT_EQ(Below(), Strings{"300-400 0-100"});
  EXPECT_EQ(Above(), Strings{"50-150"});
}

TEST_F(DimPosition, ModesAndLocationsChooseTheFirstSide) {
  Horizontal(300, 400, 100, 200);
  Horizontal(0, 100, 700, 900);
  Horizontal(500, 600, 450, 550);  // in the middle
  Dim2D(d, DR_DIM_SIMPLE, 100, 0, 100, 50);  // a vertical line near the left side
  struct Case {
    int location, mode, vertical;
    Strings below, above;
    bool left;
  } cases[] = {
      {2, 1, 3, {"300-400 500-600"}, {"0-100"}, true},
      {1, 1, 3, {"300-400"}, {"0-100 500-600"}, true},
      {2, 3, 3, {"300-400 500-600 0-100"}, {}, false},
      {2, 2, 4, {"300-400 500-600 0-100"}, {}, true},
  };
  for (const Case& c : cases) {
    CDimensionsSettings s = d.dimSettings;
    s.horizontalLocation = c.location;
    s.horizontalLocationMode = c.mode;
    s.verticalLocation = c.vertical;
    s.verticalLocationMode = c.mode;
    Run(&s);
    EXPECT_EQ(Below(), c.below) << c.location << " " << c.mode;
    EXPECT_EQ(Above(), c.above) << c.location << " " << c.mode;
    EXPECT_EQ(d.dimLevels[2][0].count == 1, c.left) << c.location << " " << c.mode;
    EXPECT_EQ(d.dimLevels[3][0].count == 1, !c.left) << c.location << " " << c.mode;
  }
}

TEST_F(DimPosition, TablesAreNeverOverrun) {
  // Twenty-one nested intervals: the innermost finds no 21st level and goes to the other side.
  for (int k = 0; k <= 20; ++k) Horizontal(10.0 * k, 1000.0 - 10 * k, 100, 150);
  plibtest::Console console;
  Run();
  std::string out = console.Take();
  EXPECT_NE(out.find("PDraw: InsertDimensionLineToLevels : nlevel = 20"), std::string::npos) << out;
  EXPECT_EQ(Below().size(), 20u);
  EXPECT_EQ(Above(), Strings{"200-800"});
  d.DimDeleteDimensions(static_cast<Pvector<int, 32>*>(nullptr));

  // Two levels of 30 lines apart from each other are not merged into one of 60.
  for (int k = 0; k < 30; ++k) Horizontal(30.0 * k, 30.0 * k + 20, 100, 150, 10);
  for (int k = 0; k < 30; ++k) Horizontal(2000 + 30.0 * k, 2000 + 30.0 * k + 20, 100, 150, 33);
  plibtest::Console console2;
  Run();
  out = console2.Take();
  EXPECT_NE(out.find("PDraw: CompactDimensionLinesOnLevel : nline = 60"), std::string::npos) << out;
  ASSERT_EQ(Below().size(), 2u);
  EXPECT_EQ(d.dimLevels[0][0].count, 30);
  EXPECT_EQ(d.dimLevels[0][1].count, 30);
  d.DimDeleteDimensions(static_cast<Pvector<int, 32>*>(nullptr));

  // More than 500 records in one direction: the rest are refused.
  for (int k = 0; k < 501; ++k) Horizontal(0, 100, 100, 150);
  plibtest::Console console3;
  Run();
  out = console3.Take();
  EXPECT_NE(out.find("PDraw: Dr_2DAutoPositionDimensionLines : ndim = 500"), std::string::npos) << out;
  EXPECT_EQ(d.dimLevels[0][0].lines[0].dimCount, 20);
}

}  // namespace
