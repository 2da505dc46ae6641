// Generation of dimension lines from the level tables: their positions beside the drawing,
// value texts, extension-line ends, short lines, fixed-line dimensions, and the reference-point
// mode with its running dimensions, thinning and circle.
#include <string>
#include <vector>

#include "draw_dim_support.h"

namespace {

using dimtest::DimTest;
using dimtest::PartBox;
using dimtest::SetPoint;
using drawtest::ExpectPoint;

// The drawing spans 0 to 1000 in x and y; level lines are put into the tables by hand.
class DimGenerate : public DimTest {
 protected:
  // The part is centred at (500, 500), so its edges lie at 0 and 1000. The expected line positions
  // in the tests are measured outward from these edges.
  DimGenerate() {
    PartBox(d, 99, Cgm_point(500, 500, 0), Cgm_point(1000, 1000, 10));
    // The level tables keep the addresses of elements of this vector. It must not reallocate, so a
    // test may put at most 100 records; one more could leave the earlier pointers dangling.
    records.reserve(100);
    // Put appends at the current count of a level, so the counts have to start at zero.
    memset(d.dimLevels, 0, sizeof d.dimLevels);
  }
  // Adds a level line that holds a single dimension. Tables 0 to 3 lie below, above, left and
  // right of the drawing, and level 0 is the one nearest to it. The returned reference is the very
  // record the level points to, so a test can still set fields such as the tolerance before
  // generating.
  DR_DIMENSION& Put(int table, int level, double start, double end, double crossMin = 0, double crossMax = 0) {
    DR_DIMENSION r;
    // Every field not set here, such as tolerance and diameter, has to be zero.
    memset(&r, 0, sizeof r);
    r.start = start, r.end = end, r.crossMin = crossMin, r.crossMax = crossMax, r.group = 10;
    records.push_back(r);
    DR_DIMLEVEL& l = d.dimLevels[table][level];
    l.lines[l.count].dims[0] = &records.back();
    l.lines[l.count].dimCount = 1;
    ++l.count;
    return records.back();
  }
  // The generated dimension lines: their ends and texts.
  struct Made {
    long h;
    Cgm_point a, b;
    std::string text;
  };
  // Reads the result back from the object list, in that list's order. Tests that index the vector
  // therefore also depend on the order in which the lines were generated: table by table, level by
  // level.
  std::vector<Made> Lines() {
    std::vector<Made> out;
    Pvector<long, 32> list;
    d.GetObjList(list);
    for (int k = 0; k < list.Count(); ++k) {
      // The drawing also holds the part itself and perhaps a reference circle; only dimension
      // lines are wanted.
      if (d.GetIntAtt(list[k], DRATT_OBJTYPE) != DROBJ_DIMLINE) continue;
      Made m{list[k], {}, {}, {}};
      d.GetPointAtt(list[k], DRATT_DIMPOINT1, m.a.data());
      d.GetPointAtt(list[k], DRATT_DIMPOINT2, m.b.data());
      if (const char* t = d.GetStringAtt(list[k], DR_DIMLINE_TEXT)) m.text = t;
      out.push_back(m);
    }
    return out;
  }
  std::vector<DR_DIMENSION> records;
};

// Zero for spacing and gap selects 100 for both, which gives -100, -200 and -300. With a gap of 20
// and a spacing of 50 the levels lie at -20, -20 - 50 = -70 and -120.
TEST_F(DimGenerate, LevelsLieOneSpacingApart) {
  struct Case {
    double spacing, gap;
    double y[3];
  } cases[] = {{0, 0, {-100, -200, -300}}, {50, 20, {-20, -70, -120}}};
  // The ends 100, 101 and 102 differ so that each generated line can be matched to its level.
  for (int l = 0; l < 3; ++l) Put(0, l, 0, 100 + l);
  Put(3, 0, 0, 500);
  for (const Case& c : cases) {
    // Without this the second case would find the four lines of the first one as well.
    d.DimDeleteDimLines_v2();
    CDimensionsSettings s = d.dimSettings;
    s.levelSpacing = c.spacing;
    s.firstLevelGap = c.gap;
    EXPECT_EQ(d.DimGenerateDimensionLines(&s, nullptr), 0);
    const std::vector<Made> made = Lines();
    ASSERT_EQ(made.size(), 4u);
    for (int l = 0; l < 3; ++l) {
      ExpectPoint(made[l].a, 0, c.y[l], 0);
      ExpectPoint(made[l].b, 100 + l, c.y[l], 0);
    }
    // Right of the drawing, vertical.
    const double x = 1000 + (c.gap > 0 ? c.gap : 100);
    ExpectPoint(made[3].a, x, 0, 0);
    ExpectPoint(made[3].b, x, 500, 0);
    EXPECT_EQ(made[3].text, "500");
  }
}

TEST_F(DimGenerate, TextsExtensionLinesAndMarks) {
  // 34.6 is rounded to the text 35, unlike in the reference-point mode, which cuts it to 34. The
  // cross values 200 and 300 become the y of the two extension-line ends, each at the x of its own
  // end of the dimension.
  DR_DIMENSION& r = Put(0, 0, 0, 34.6, 200, 300);
  r.tolerance = 0.5;
  r.diameter = 1;
  CDimensionsSettings s = d.dimSettings;
  s.extensionLines = 1;
  d.DimGenerateDimensionLines(&s, nullptr);
  const std::vector<Made> made = Lines();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].text, "35");
  Cgm_point e1, e2;
  d.GetPointAtt(made[0].h, DR_DIMLINE_EXT1, e1.data());
  d.GetPointAtt(made[0].h, DR_DIMLINE_EXT2, e2.data());
  ExpectPoint(e1, 0, 200, 0);
  ExpectPoint(e2, 34.6, 300, 0);
  EXPECT_EQ(d.GetDoubleAtt(made[0].h, DR_DIMATT_TOLERANCE), 0.5);
  EXPECT_EQ(d.GetIntAtt(made[0].h, DR_DIMATT_DIAMETER), 1);
  EXPECT_EQ(d.GetIntAtt(made[0].h, DR_DIMATT_REFTEXT), 0);
}

TEST_F(DimGenerate, ShortEndLinesGetTheirArrowheadsOutside) {
  const long style = d.DimCreateDimStyle();
  d.SetIntAtt(style, DR_DIMATT_TERM1, 8);
  d.SetIntAtt(style, DR_DIMATT_TERM2, 9);
  CDimensionsSettings s = d.dimSettings;
  // Lengths below 300 are short. In table 0 that is 0-250; in table 1 it is 0-100 and 300-550, but
  // the latter has neighbours on both sides and no room outside, so it must stay as it is.
  s.shortLength = 300;
  s.dimStyle = style;
  Put(0, 0, 0, 250);
  Put(0, 0, 400, 1000);
  Put(1, 0, 0, 100);
  Put(1, 0, 300, 550);
  Put(1, 0, 600, 1000);
  d.DimGenerateDimensionLines(&s, nullptr);
  const std::vector<Made> made = Lines();
  ASSERT_EQ(made.size(), 5u);
  struct Expect {
    // For the short lines at the end of a level, the style's terminators 8 and 9 become 16 and 17
    // and the text moves to position 4. The other lines carry no values of their own and read as
    // 0.
    int t1, t2, position;
  } expected[] = {{16, 17, 4}, {0, 0, 0}, {16, 17, 4}, {0, 0, 0}, {0, 0, 0}};
  for (size_t k = 0; k < made.size(); ++k) {
    EXPECT_EQ(d.GetIntAtt(made[k].h, DR_DIMATT_TERM1), expected[k].t1) << k;
    EXPECT_EQ(d.GetIntAtt(made[k].h, DR_DIMATT_TERM2), expected[k].t2) << k;
    EXPECT_EQ(d.GetIntAtt(made[k].h, DR_DIMATT_TEXTPOS), expected[k].position) << k;
  }
}

// These dimensions bypass the level tables: their two 2D points become the ends of the line
// unchanged, and the group, terminator and text position go with them.
TEST_F(DimGenerate, FixedLineDimensionsBecomeLinesDirectly) {
  const long fixed = dimtest::Dim2D(d, DR_DIM_FIXEDLINE, 10, 20, 30, 40, 33);
  d.SetIntAtt(fixed, DR_DIMATT_TERM1, 32);
  d.SetIntAtt(fixed, DR_DIMATT_TEXTPOS, 5);
  const long broken = dimtest::Dim2D(d, DR_DIM_FIXEDLINE, 0, 0, 1, 1);
  // Without its second point this dimension cannot be placed. It must be reported by its handle
  // and skipped, while the intact one still gets its line.
  d.DeleteAtt(broken, DR_DIMATT_2D2);
  plibtest::Console console;
  d.DimGenerateDimensionLines(nullptr, nullptr);
  EXPECT_NE(console.Take().find("PDraw: GenerateFixedLineDimensionLines() : P2DPOINT2_POINT : attid = " +
                                std::to_string(broken)),
            std::string::npos);
  const std::vector<Made> made = Lines();
  ASSERT_EQ(made.size(), 1u);
  ExpectPoint(made[0].a, 10, 20, 0);
  ExpectPoint(made[0].b, 30, 40, 0);
  EXPECT_EQ(d.GetIntAtt(made[0].h, DR_DIMLINE_GROUP), 33);
  EXPECT_EQ(d.GetIntAtt(made[0].h, DR_DIMATT_TERM1), 32);
  EXPECT_EQ(d.GetIntAtt(made[0].h, DR_DIMATT_TEXTPOS), 5);
}

// With the reference at 200, every line shows the distance from there to its far end. 0-100 shows
// 200, the gap 100-150 shows 100, and 150-300 is split at the reference into 150-200, showing 50,
// and 200-300, showing 100.
TEST_F(DimGenerate, ReferencePointSplitsALevelIntoRunningDimensions) {
  Put(0, 0, 0, 100);
  Put(0, 0, 150, 300);
  DR_DIMENSION table[10];
  int count = 0;
  EXPECT_EQ(d.SwitchOneLevelToReferencePointMode(true, &d.dimLevels[0][0], 200, 0, table, &count), 0);
  // The two added records are for the gap and for the second piece of the split line. Their lines
  // go behind the existing ones, so the level is not sorted by position afterwards.
  EXPECT_EQ(count, 2);
  struct Expect {
    double start, end;
    int t1, t2, position, value;
  } expected[] = {{0, 100, 8, 1, 1, 200}, {150, 200, 8, 32, 1, 50}, {100, 150, 8, 1, 1, 100},
                  {200, 300, 32, 8, 2, 100}};
  const DR_DIMLEVEL& level = d.dimLevels[0][0];
  ASSERT_EQ(level.count, 4);
  for (int k = 0; k < 4; ++k) {
    const DR_DIMLEVELLINE& l = level.lines[k];
    const double start = l.dims[0]->start, end = l.dims[0]->end;
    EXPECT_EQ(start, expected[k].start) << k;
    EXPECT_EQ(end, expected[k].end) << k;
    EXPECT_EQ(l.startTerminator, expected[k].t1) << k;
    EXPECT_EQ(l.endTerminator, expected[k].t2) << k;
    EXPECT_EQ(l.textPosition, expected[k].position) << k;
    EXPECT_EQ(l.valueOverride, expected[k].value) << k;
  }
  // Lines on one side only: a gap record from the reference, or a closing one to it.
  struct Side {
    double ref;
    double start, end;
  } sides[] = {{0, 0, 100}, {500, 300, 500}};
  // A line from 100 to 300 does not touch either reference, so one record has to bridge the
  // distance: 0-100 in front of it, or 300-500 behind it.
  for (const Side& s : sides) {
    memset(d.dimLevels, 0, sizeof d.dimLevels);
    Put(1, 0, 100, 300);
    // The call appends at the count it is given, so the count must go back to zero for the new
    // record to land in table[0].
    count = 0;
    d.SwitchOneLevelToReferencePointMode(false, &d.dimLevels[1][0], s.ref, 0, table, &count);
    ASSERT_EQ(count, 1);
    const double start = table[0].start, end = table[0].end;
    EXPECT_EQ(start, s.start);
    EXPECT_EQ(end, s.end);
  }
}

// The reference x of 1000 serves the lines below the drawing, its y of 0 those on the left. In the
// outer level 0-300 would show 1000 again, as the inner 0-100 already does, so only the gap
// 300-1000 with 700 remains.
TEST_F(DimGenerate, ReferencePointModeThinsOuterLevelsAndTruncates) {
  Put(0, 0, 0, 100);
  Put(0, 1, 0, 300);
  Put(2, 0, 0, 34.6);
  CDimensionsSettings s = d.dimSettings;
  s.referencePointMode = 1;
  s.referencePoint[0] = 1000;
  s.referencePoint[1] = 0;
  d.DimGenerateDimensionLines(&s, nullptr);
  std::vector<std::string> texts;
  for (const Made& m : Lines()) {
    texts.push_back(m.text);
    EXPECT_EQ(d.GetIntAtt(m.h, DR_DIMATT_REFTEXT), 1);
  }
  // Below: 0-100 and 100-1000 inside, 300-1000 outside (0-300 repeats the inner start).
  // Left: the running dimension from the reference at y 0 to 34.6 shows 34.
  EXPECT_EQ(texts, (std::vector<std::string>{"1000", "900", "700", "34"}));
  // The two records are the gaps 100-1000 and 300-1000. The left line starts at the reference
  // itself and needs none.
  EXPECT_EQ(d.dimensionCount, 2);
  // Without a circle size no circle object is made.
  Pvector<long, 32> list;
  d.GetObjList(list);
  for (int k = 0; k < list.Count(); ++k) EXPECT_NE(d.GetIntAtt(list[k], DRATT_OBJTYPE), DROBJ_TUBE);
}

// The tube sits at the reference point in x and y. Its z of 5 is the upper face of the part, which
// is 10 thick and centred on z = 0, and the circle size of 25 arrives as the second geometry
// value.
TEST_F(DimGenerate, ReferenceCircleIsATubeAtThePoint) {
  Put(0, 0, 0, 100);
  CDimensionsSettings s = d.dimSettings;
  s.referencePointMode = 1;
  s.referencePoint[0] = 40;
  s.referencePoint[1] = 60;
  s.referenceCircleSize = 25;
  s.referenceCirclePen = 6;
  d.DimGenerateDimensionLines(&s, nullptr);
  Pvector<long, 32> list;
  d.GetObjList(list);
  long circle = 0;
  for (int k = 0; k < list.Count(); ++k)
    if (d.GetIntAtt(list[k], DRATT_OBJTYPE) == DROBJ_TUBE) circle = list[k];
  // Zero means that no tube was found, and the attribute checks below need a real object.
  ASSERT_NE(circle, 0);
  EXPECT_EQ(d.GetIntAtt(circle, DRATT_PEN), 6);
  double cs[4][4], geometry[3];
  d.GetCSAtt(circle, DRATT_CS, cs);
  ExpectPoint(Cgm_coordsystem(cs).Origin(), 40, 60, 5);
  d.GetPointAtt(circle, DRATT_GEOMETRY, geometry);
  ExpectPoint(*reinterpret_cast<gm_point*>(geometry), 100, 25, 0);
}

// The 45 lines cover 10-20, 30-40 and so on, so with the reference at 0 there are 45 gaps, the
// first being 0-10. Only ten records are free, so the call has to stop adding at 500 and report
// it.
TEST_F(DimGenerate, RecordTableIsNeverOverrun) {
  // Lines right of the reference with gaps between them: each gap adds a record. The table of
  // 500 records is nearly full already.
  for (int k = 0; k < 45; ++k) Put(0, 0, 20.0 * k + 10, 20.0 * k + 20);
  std::vector<DR_DIMENSION> table(500);
  int count = 490;
  plibtest::Console console;
  d.SwitchOneLevelToReferencePointMode(true, &d.dimLevels[0][0], 0, 0, table.data(), &count);
  EXPECT_EQ(count, 500);
  // The level ends at 50 lines although ten records were added to its 45, so the two counts need
  // not grow together.
  EXPECT_EQ(d.dimLevels[0][0].count, 50);
  EXPECT_NE(console.Take().find("PDraw: SwitchOneLevelToReferencePointMode : ndim = 500"), std::string::npos);
}

}  // namespace
