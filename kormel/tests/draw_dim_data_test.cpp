// Dimension styles, the world extents and systems of the objects that dimensions measure, the
// decimal places of values, the level tables handed out, and the store dictionary's classes and
// attributes of dimensions and styles.
#include <vorda.h>
#include <zeftest/files.h>

#include <cmath>
#include <limits>

#include "draw_dim_support.h"
#include "draw_test_support.h"

namespace {

using dimtest::DimTest;
using dimtest::PartBox;
using drawtest::ExpectPoint;

using DimData = DimTest;

TEST_F(DimData, WorldExtentsNeedLiveObjectsWithExtents) {
  // The flag starts as true so that the false below proves the call itself clears it, even when it
  // returns -1.
  DR_MINMAXPOINT box;
  box.fIsValid = true;
  EXPECT_EQ(d.DimGetMinMaxWCS(&box, nullptr, 0), -1);
  EXPECT_FALSE(box.fIsValid);
  // A deleted object must count like no object at all, so the result stays the -1 of the empty
  // drawing.
  const long gone = PartBox(d, 1, Cgm_point(0, 0, 0), Cgm_point(2, 2, 2));
  d.DeleteObj(gone);
  EXPECT_EQ(d.DimGetMinMaxWCS(&box, nullptr, 0), -1);
  // A live object without extents counts as none.
  d.SetIntAtt(d.CreateObj(), DRATT_OBJTYPE, DROBJ_CUBE);
  // The return value and the flag answer different questions: 0 says that a live object was found,
  // fIsValid whether extents came of it. A caller has to look at both before using min and max.
  EXPECT_EQ(d.DimGetMinMaxWCS(&box, nullptr, 0), 0);
  EXPECT_FALSE(box.fIsValid);
}

// PartBox centres each box on its point. Part 1 spans x -1 to 1 and y -2 to 2, the arrow of part 2
// reaches x = 11, and the dimension line of part 3 reaches down to y = -21, so each type leaves
// its own mark on the extents.
TEST_F(DimData, WorldExtentsLeaveOutTypesAndOtherParts) {
  PartBox(d, 1, Cgm_point(0, 0, 0), Cgm_point(2, 4, 6));
  PartBox(d, 2, Cgm_point(10, 0, 0), Cgm_point(2, 2, 2), 0, DROBJ_ARROW);
  PartBox(d, 3, Cgm_point(0, -20, 0), Cgm_point(2, 2, 2), 0, DROBJ_DIMLINE);
  struct Case {
    int includeArrows;
    double maxX, minY;
  } cases[] = {{0, 1, -2}, {1, 11, -2}};
  // Without arrows max.x is part 1's 1; with them it is the arrow's 10 + 1 = 11. A min.y of -21
  // would mean that the dimension line had slipped in.
  for (const Case& c : cases) {
    DR_MINMAXPOINT box;
    EXPECT_EQ(d.DimGetMinMaxWCSNotDimline(&box, nullptr, c.includeArrows), 0);
    ASSERT_TRUE(box.fIsValid);
    EXPECT_EQ(box.max.x, c.maxX);
    EXPECT_EQ(box.min.y, c.minY);  // dimension lines never count
  }
  DR_MINMAXPOINT box;
  // Here the type passed is the one left out. Without the cube, z shrinks from its -3 to 3 to the
  // -1 to 1 of the other two, while the dimension line now counts and gives y = -21.
  d.DimGetMinMaxWCS(&box, nullptr, DROBJ_CUBE, 0);
  ExpectPoint(box.min, -1, -21, -1);
  ExpectPoint(box.max, 11, 1, 1);
  // A part list limits the extents to the parts in it. The same box is used again, so a min.y of
  // -1 also shows that the -21 of the previous call is not carried over.
  Pvector<int, 32> parts;
  parts.Append(2);
  d.DimGetMinMaxWCS(&box, &parts, 0);
  ExpectPoint(box.min, 9, -1, -1);
  ExpectPoint(box.max, 11, 1, 1);
}

// The parent stands at x = 100 and is turned by 90 degrees, so the child's offset of 10 along x
// becomes 10 along y in the world: (100, 10, 0). The turn also swaps the child's sizes of 2 and 4,
// which gives half sizes of 2 in x and 1 in y: 98 to 102 and 9 to 11.
TEST_F(DimData, ChildObjectsAreMeasuredInTheirParentsSystem) {
  const long parent = PartBox(d, 1, Cgm_point(100, 0, 0), Cgm_point(2, 2, 2), 90);
  const long child = PartBox(d, 2, Cgm_point(10, 0, 0), Cgm_point(2, 4, 6));
  d.SetIntAtt(child, DRATT_PARENT, static_cast<int>(parent));
  double cs[4][4], lo[3], hi[3];
  EXPECT_EQ(d.DimGetObjectWCS(child, cs), 0);
  ExpectPoint(Cgm_coordsystem(cs).Origin(), 100, 10, 0);
  EXPECT_EQ(d.DimGetObjectCornersWCS(child, lo, hi), 0);
  ExpectPoint(*reinterpret_cast<gm_point*>(lo), 98, 9, -3);
  ExpectPoint(*reinterpret_cast<gm_point*>(hi), 102, 11, 3);

  // A parent without a system is reported; the extents gathered so far are kept.
  d.DeleteAtt(parent, DRATT_CS);
  // The console must be capturing before both calls, because each of them reports the missing
  // system under its own name.
  plibtest::Console console;
  DR_MINMAXPOINT box;
  EXPECT_EQ(d.DimGetMinMaxWCS(&box, nullptr, 0), 0);
  EXPECT_EQ(d.DimGetObjectWCS(child, cs), 0);
  // With no parent system to apply, the child's own system is taken as the world system, hence 10
  // in x and no turn.
  ExpectPoint(Cgm_coordsystem(cs).Origin(), 10, 0, 0);
  // The output is taken once and kept, since two messages are looked for in the same text.
  const std::string out = console.Take();
  EXPECT_NE(out.find("PDraw: CalculateWCSPositionOfSnapPoint : number = 1405"), std::string::npos) << out;
  EXPECT_NE(out.find("PDraw: GetObjectWCS : number = 1405"), std::string::npos) << out;
}

TEST_F(DimData, ObjectCornersOfABox) {
  double lo[3], hi[3];
  const long box = PartBox(d, 1, Cgm_point(0, 0, 0), Cgm_point(2, 4, 6));
  EXPECT_EQ(d.DimGetObjectCornersWCS(box, lo, hi), 0);
  ExpectPoint(*reinterpret_cast<gm_point*>(lo), -1, -2, -3);
  ExpectPoint(*reinterpret_cast<gm_point*>(hi), 1, 2, 3);
  // A box with no size in any direction has a system but no corners to report, so the call fails
  // with -1.
  const long flat = PartBox(d, 2, Cgm_point(0, 0, 0), Cgm_point(0, 0, 0));
  EXPECT_EQ(d.DimGetObjectCornersWCS(flat, lo, hi), -1);
  // The matrix is left unset on purpose: the x axis of (1, 0, 0) checked below must have been
  // written by the failing call, so a caller finds a usable axis there even after -1.
  double cs[4][4];
  EXPECT_EQ(d.DimGetObjectWCS(d.CreateObj(), cs), -1);
  ExpectPoint(Cgm_coordsystem(cs).X(), 1, 0, 0);
}

// The half sizes 1, 2 and 3 differ, so each expected pair tells which world axes became the
// horizontal and vertical of the plane. The box is symmetric about the origin, so the signs of
// those axes are not tested.
TEST_F(DimData, ExtentsInTheDimensionLinePlaneOfTheView) {
  PartBox(d, 1, Cgm_point(0, 0, 0), Cgm_point(2, 4, 6));
  struct Case {
    double dir[3];
    double lo[2], hi[2];
  } cases[] = {
      {{0, 0, -1}, {-1, -2}, {1, 2}},  // plan: x and y
      {{0, 1, 0}, {-1, -3}, {1, 3}},   // from the front: x and z
      {{-1, 0, 0}, {-2, -3}, {2, 3}},  // from the +x side: y and z
  };
  for (const Case& c : cases) {
    const double eye[3] = {0, 0, 0};
    d.SetViewpoint(eye, c.dir, nullptr);
    double lo[3], hi[3];
    EXPECT_EQ(d.DimGetMinMaxNotDimlineInDimLineCS(nullptr, 0, lo, hi), 0);
    // The comparison allows a small tolerance because turning points into the plane's system can
    // leave rounding errors.
    EXPECT_NEAR(lo[0], c.lo[0], 1e-9);
    EXPECT_NEAR(lo[1], c.lo[1], 1e-9);
    EXPECT_NEAR(hi[0], c.hi[0], 1e-9);
    EXPECT_NEAR(hi[1], c.hi[1], 1e-9);
  }
}

TEST_F(DimData, FractionalDigits) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double value;
    int digits;
  } cases[] = {{1200, 0}, {0.05, 2}, {0.5, 1}, {0.25, 2}, {3, 0}, {-0.125, 3},
               {std::nan(""), 0}, {inf, 0}, {-inf, 0}};
  for (const Case& c : cases) EXPECT_EQ(d.DimNumberOfFractionalDigits(c.value), c.digits) << c.value;
  // The smallest values end too, when their product becomes whole.
  EXPECT_GT(d.DimNumberOfFractionalDigits(1e-300), 300);
  // This value is about 4.9e-324. A single power of ten large enough to make it whole would exceed
  // the range of a double, so this is the hardest case for ending the count.
  EXPECT_GT(d.DimNumberOfFractionalDigits(std::numeric_limits<double>::denorm_min()), 300);
}

// The list already holds 7 and 8, which must stay in front, and the result is the length of the
// whole list, 4, not the 2 styles found. The dimension created between the styles shows that other
// objects are passed over.
TEST_F(DimData, StylesAreAppendedInPartOrder) {
  Pvector<long, 32> list;
  list.Append(7);
  list.Append(8);
  const long a = d.DimCreateDimStyle();
  d.DimInsertSimpleDimension(1, DR_SNAP_CORNER1, DR_SNAP_CORNER2, DR_FACE_PZ, 10, 0);
  const long b = d.DimCreateDimStyle();
  ASSERT_GE(a, DR_FIRST_PERSISTENT);
  EXPECT_EQ(d.DimGetDimStyles(&list), 4);
  EXPECT_EQ(list[0], 7);
  EXPECT_EQ(list[2], a);
  EXPECT_EQ(list[3], b);
  // Room for the three letters of the class and the terminating zero.
  char cls[4] = {};
  Proj_GetClass(d.projectHandle, static_cast<int>(a), cls);
  EXPECT_STREQ(cls, "DST");
}

// The pointers must be the drawing's own tables and counter, not copies, so whoever receives them
// reads and changes the live data. The order below, above, left, right is that of the table
// indices 0 to 3.
TEST_F(DimData, LevelTablesAreHandedOut) {
  DR_DIMLEVEL *below, *above, *left, *right;
  DR_DIMENSION* records;
  int* count;
  EXPECT_EQ(d.DimGetDimensionLinesLevels(&below, &above, &left, &right, &records, &count), 0);
  EXPECT_EQ(below, d.dimLevels[0]);
  EXPECT_EQ(above, d.dimLevels[1]);
  EXPECT_EQ(left, d.dimLevels[2]);
  EXPECT_EQ(right, d.dimLevels[3]);
  EXPECT_EQ(records, d.dimensions);
  EXPECT_EQ(count, &d.dimensionCount);
}

// The drawing store's dictionary names both classes and every attribute a dimension or a style
// stores, each with the type its number gives: handles of parts and styles need 32 bits, points
// and lengths are doubles.
TEST(DimDictionary, HoldsTheClassesAndAttributesOfDimensionsAndStyles) {
  const vdd_databasehandle db = vdd_opendatabase(zeftest::TestData("PDraw.vdd").c_str(), VDD_MODE_EDIT, nullptr);
  // A negative handle means that the dictionary could not be opened, and nothing after this point
  // makes sense without it.
  ASSERT_GE(db, 0);
  char symbol[64];
  EXPECT_STREQ(vdd_classIDtosymbol(db, "DIM", symbol), "Dimension");
  EXPECT_STREQ(vdd_classIDtosymbol(db, "DST", symbol), "DimensionStyle");
  const struct {
    int id;
    int16_t type;
  } attributes[] = {
      {DR_DIMATT_KIND, VDTYPE_SHORT},         {DR_DIMATT_SNAP1, VDTYPE_SHORT},
      {DR_DIMATT_PART1, VDTYPE_LONG},         {DR_DIMATT_POINT1, VDTYPE_DOUBLE},
      {DR_DIMATT_SNAP2, VDTYPE_SHORT},        {DR_DIMATT_PART2, VDTYPE_LONG},
      {DR_DIMATT_POINT2, VDTYPE_DOUBLE},      {DR_DIMATT_FACE, VDTYPE_SHORT},
      {DR_DIMATT_GROUP, VDTYPE_SHORT},        {DR_DIMATT_TEXT, VDTYPE_TEXT},
      {DR_DIMATT_STYLE, VDTYPE_LONG},         {DR_DIMATT_PROCEED, VDTYPE_SHORT},
      {DR_DIMATT_WCS1, VDTYPE_DOUBLE},        {DR_DIMATT_WCS2, VDTYPE_DOUBLE},
      {DR_DIMATT_2D1, VDTYPE_DOUBLE},         {DR_DIMATT_2D2, VDTYPE_DOUBLE},
      {DR_DIMATT_NOHORIZONTAL, VDTYPE_SHORT}, {DR_DIMATT_NOVERTICAL, VDTYPE_SHORT},
      {DR_DIMATT_TOLERANCE, VDTYPE_DOUBLE},   {DR_DIMATT_DIAMETER, VDTYPE_SHORT},
      {DR_DIMATT_TEXTSIDE, VDTYPE_SHORT},     {DR_DIMATT_TEXTPOS, VDTYPE_SHORT},
      {DR_DIMATT_TEXTDIR, VDTYPE_SHORT},      {DR_DIMATT_FONT, VDTYPE_SHORT},
      {DR_DIMATT_TERM1, VDTYPE_SHORT},        {DR_DIMATT_TERM2, VDTYPE_SHORT},
      {DR_DIMATT_TEXTGAP, VDTYPE_DOUBLE},     {DRATT_DIMSTYLE_SIZE, VDTYPE_DOUBLE},
  };
  // Only the result and the type are checked; size, length and flag are there because the call
  // needs somewhere to write them.
  for (const auto& a : attributes) {
    int16_t type = 0, size = 0, length = 0, flag = 0;
    EXPECT_EQ(vdd_getattinfo(db, static_cast<vdattID>(a.id), symbol, &type, &size, &length, &flag), 0) << a.id;
    EXPECT_EQ(type, a.type) << a.id;
  }
  vdd_releasedatabase(db);
}

}  // namespace
