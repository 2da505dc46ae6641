// Insertion, listing and deletion of dimensions: single dimensions and their attributes, the
// face sets of boxes, the dimensions of a caller's parts by the settings, and the totals.
#include <vorda.h>

#include <vector>

#include "draw_dim_support.h"
#include "proj_test_support.h"

namespace {

using dimtest::DimTest;
using dimtest::GetPoint;
using dimtest::PartBox;

using DimInsert = DimTest;

// The attribute ids of a persistent object, in the order its record holds them.
std::vector<int> AttributeOrder(PDraw& d, long h) {
  std::vector<int> ids;
  const int16_t fh = Proj_GetDbHandle(d.projectHandle);
  int32_t member = static_cast<int32_t>(h);
  vdrecord rec = vdfindrec(fh, nullptr, &member, 0);
  // A handle without a record yields an empty list, so a caller's comparison fails instead of the
  // walk below reading a null record.
  if (!rec) return ids;
  vdattID id = 0;
  uint16_t count = 0;
  char buffer[512];
  for (void* a = vdcopyfirstatt(fh, rec, &id, &count, buffer, sizeof buffer); a;
       a = vdcopynextatt(fh, rec, &id, &count, buffer, sizeof buffer))
    ids.push_back(id);
  // The walk reads through rec up to its last step, so the record is released after the loop; the
  // early return above has nothing to release.
  vdreleaserec(rec);
  return ids;
}

TEST_F(DimInsert, SimpleDimensionCarriesItsAttributesInOrder) {
  const long h = d.DimInsertSimpleDimension(42, DR_SNAP_CORNER1, DR_SNAP_CORNER2, DR_FACE_PZ, 10, 0);
  // This stops the test on failure, because the lines below use h as the handle of a stored
  // object.
  ASSERT_GE(h, DR_FIRST_PERSISTENT);
  char cls[4] = {};
  Proj_GetClass(d.projectHandle, static_cast<int>(h), cls);
  EXPECT_STREQ(cls, "DIM");
  // One part number goes in and is stored for both ends, hence 42 twice. A new dimension also
  // starts with its proceed flag set, which the update test further down relies on.
  const std::pair<int, int> expected[] = {{DR_DIMATT_KIND, 1},    {DR_DIMATT_SNAP1, 1}, {DR_DIMATT_SNAP2, 2},
                                          {DR_DIMATT_PART1, 42},  {DR_DIMATT_PART2, 42}, {DR_DIMATT_FACE, 5},
                                          {DR_DIMATT_GROUP, 10},  {DR_DIMATT_PROCEED, 1}};
  for (const auto& [a, v] : expected) EXPECT_EQ(d.GetIntAtt(h, a), v) << a;
  // Without points and text nothing is stored for them.
  const std::vector<int> order = {1115, 1106, 7205, 1107, 7206, 1109, 1111, 7208, 1114};
  // Comparing the whole list also catches attributes that should not be there, which the value
  // checks above cannot see.
  EXPECT_EQ(AttributeOrder(d, h), order);

  const double a[3] = {1, 2, 3}, b[3] = {4, 5, 6};
  const long full = d.DimInsertFixedLineDimension(DR_SNAP_WCSPOINT, 0, a, DR_SNAP_WCSPOINT, 0, b, DR_FACE_NY, 33,
                                                  "A-B", 77);
  EXPECT_EQ(d.GetIntAtt(full, DR_DIMATT_KIND), DR_DIM_FIXEDLINE);
  EXPECT_EQ(d.GetIntAtt(full, DR_DIMATT_STYLE), 77);
  EXPECT_STREQ(d.GetStringAtt(full, DR_DIMATT_TEXT), "A-B");
  drawtest::ExpectPoint(GetPoint(d, full, DR_DIMATT_POINT2), 4, 5, 6);
  // Compared with the plain dimension, the two points and the text add three ids: 1401 after 7205,
  // 1402 after 7206 and 1501 before 7208. The style adds none, so it is stored for a plain
  // dimension as well.
  const std::vector<int> fullOrder = {1115, 1106, 7205, 1401, 1107, 7206, 1402, 1109, 1111, 1501, 7208, 1114};
  EXPECT_EQ(AttributeOrder(d, full), fullOrder);
  EXPECT_EQ(d.GetIntAtt(d.DimInsertRectangularDimension(1, DR_SNAP_CORNER1, DR_SNAP_CORNER7, DR_FACE_PZ, 10, 0),
                        DR_DIMATT_KIND),
            DR_DIM_RECTANGULAR);
}

TEST_F(DimInsert, WorldBoxIsOrderedAndGetsSixFaces) {
  // The corners are mixed on purpose: A has the larger x and z, B the larger y.
  double A[3] = {10, 0, 5}, B[3] = {0, 8, 1};
  EXPECT_EQ(d.DimInsertBoxDimensions(A, B, 10, nullptr, 3), 0);
  // The insertion sorts the caller's own arrays, leaving the minima in A and the maxima in B.
  // Callers that need their original corners must keep a copy.
  drawtest::ExpectPoint(*reinterpret_cast<gm_point*>(A), 0, 0, 1);
  drawtest::ExpectPoint(*reinterpret_cast<gm_point*>(B), 10, 8, 5);
  Pvector<long, 32> dims;
  ASSERT_EQ(d.DimGetDimensions(&dims), 6);
  const int faces[6] = {4, 3, 1, 2, 5, 6};
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(d.GetIntAtt(dims[k], DR_DIMATT_FACE), faces[k]);
    EXPECT_EQ(d.GetIntAtt(dims[k], DR_DIMATT_SNAP1), DR_SNAP_WCSPOINT);
    EXPECT_EQ(d.GetIntAtt(dims[k], DR_DIMATT_PART2), 3);
  }
  // Face 4 (-Y) from (A.x, A.y, B.z) to (B.x, A.y, A.z).
  drawtest::ExpectPoint(GetPoint(d, dims[0], DR_DIMATT_POINT1), 0, 0, 5);
  drawtest::ExpectPoint(GetPoint(d, dims[0], DR_DIMATT_POINT2), 10, 0, 1);
}

TEST_F(DimInsert, LengthWidthAndHeightSetsCarryTheirDirectionFlags) {
  struct Case {
    // The three insertions share one signature, so a table of member pointers can run them through
    // the same checks.
    int (PDraw::*insert)(double*, double*, int, CDimensionsSettings*);
    std::vector<std::pair<int, int>> faceAndFlag;
  } cases[] = {
      {&PDraw::DimInsertBoxLengthDimensions, {{4, 1128}, {3, 1128}, {5, 1128}, {6, 1128}}},
      {&PDraw::DimInsertBoxWidthDimensions, {{1, 1128}, {2, 1128}, {5, 1127}, {6, 1127}}},
      {&PDraw::DimInsertBoxHeightDimensions, {{4, 1127}, {3, 1127}, {1, 1127}, {2, 1127}}},
  };
  for (const Case& c : cases) {
    // A null list deletes every dimension, so each case counts from an empty drawing.
    d.DimDeleteDimensions(static_cast<Pvector<int, 32>*>(nullptr));
    double A[3] = {0, 0, 0}, B[3] = {10, 20, 30};
    (d.*c.insert)(A, B, 10, nullptr);
    Pvector<long, 32> dims;
    ASSERT_EQ(d.DimGetDimensions(&dims), 4);
    // A length, width or height shows on four faces; the two it is perpendicular to are missing: 1
    // and 2 for length, 3 and 4 for width, 5 and 6 for height. Which flag is set depends on the
    // face too: width has 1128 on faces 1 and 2 but 1127 on 5 and 6.
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(d.GetIntAtt(dims[k], DR_DIMATT_FACE), c.faceAndFlag[k].first);
      EXPECT_EQ(d.GetIntAtt(dims[k], c.faceAndFlag[k].second), 1);
      EXPECT_EQ(d.GetIntAtt(dims[k], DR_DIMATT_PART1), 0);
    }
  }
}

TEST_F(DimInsert, PartsAreDimensionedByTheirTypesSettings) {
  projtest::Project prj;
  Proj_CreatePage(prj, true, 0);
  const int device = Proj_CreatePart(prj, "PPA", -1, 0), room = Proj_CreatePart(prj, "PPA", -1, 0);
  // Attribute 1100 holds the part type, which decides the group a part's dimensions get: 181 leads
  // to group 20, 200 to group 10.
  Proj_SetIntAtt(prj, device, 1100, 181);
  Proj_SetIntAtt(prj, room, 1100, 200);
  double size[3] = {600, 600, 100};
  Proj_SetAtt(prj, device, 1404, 3, size);
  Proj_SetAtt(prj, room, 1404, 3, size);
  PartBox(d, device, Cgm_point(0, 0, 0), Cgm_point(600, 600, 100));
  PartBox(d, room, Cgm_point(0, 0, 0), Cgm_point(600, 600, 100));

  struct Case {
    int part;
    int width, length;  // group 10's flags
    int count, group;
  } cases[] = {
      {device, 1, 1, 6, 20},  // the part type of group 20: its full box
      {room, 1, 1, 6, 10},
      {room, 0, 1, 4, 10},  // length only
      {room, 1, 0, 0, 10},
  };
  for (const Case& c : cases) {
    d.DimDeleteDimensions(static_cast<Pvector<int, 32>*>(nullptr));
    // Changing a copy keeps the flags of one case out of the next.
    CDimensionsSettings s = d.dimSettings;
    s.group10Width = c.width;
    s.group10Length = c.length;
    // The result is 0 even for the last case, which inserts nothing, so success has to be told
    // from the count below.
    EXPECT_EQ(d.DimInsertPartDimensions(prj, c.part, 0, &s), 0);
    Pvector<long, 32> dims;
    ASSERT_EQ(d.DimGetDimensions(&dims), c.count);
    for (int k = 0; k < dims.Count(); ++k) EXPECT_EQ(d.GetIntAtt(dims[k], DR_DIMATT_GROUP), c.group);
  }
  // An unknown part is an error, unlike a known part whose settings ask for no dimensions.
  EXPECT_EQ(d.DimInsertPartDimensions(prj, 999, 0, nullptr), -1);
}

TEST_F(DimInsert, TotalsNeedDepthInEveryAxis) {
  PartBox(d, 1, Cgm_point(0, 0, 0), Cgm_point(10, 10, 0));
  PartBox(d, 2, Cgm_point(20, 0, 0), Cgm_point(10, 10, 0));
  Pvector<int, 32> parts;
  // A missing list is an error, while an empty one is valid and simply gives no totals.
  EXPECT_EQ(d.DimInsertTotalDimensions(nullptr, nullptr), -1);
  EXPECT_EQ(d.DimInsertTotalDimensions(&parts, nullptr), 0);
  parts.Append(1);
  parts.Append(2);
  Pvector<long, 32> dims;
  EXPECT_EQ(d.DimInsertTotalDimensions(&parts, nullptr), 0);
  EXPECT_EQ(d.DimGetDimensions(&dims), 0);  // all flat in z
  // Part 2 now reaches from z 0 to 10, which gives the common box depth although part 1 stays
  // flat.
  PartBox(d, 2, Cgm_point(20, 0, 5), Cgm_point(10, 10, 10));
  d.DimInsertTotalDimensions(&parts, nullptr);
  ASSERT_EQ(d.DimGetDimensions(&dims), 6);
  EXPECT_EQ(d.GetIntAtt(dims[0], DR_DIMATT_GROUP), DR_DIMGROUP_TOTAL);
  // The boxes are given by centre and size, so together they span x -5 to 25, y -5 to 5 and z 0 to
  // 10. The first dimension starts at the low x, low y and high z.
  drawtest::ExpectPoint(GetPoint(d, dims[0], DR_DIMATT_POINT1), -5, -5, 10);
}

TEST_F(DimInsert, ObjectsAreDimensionedByTheirWorldBoxes) {
  projtest::Project prj;
  Proj_CreatePage(prj, true, 0);
  const int part = Proj_CreatePart(prj, "PPA", -1, 0);
  // A round duct of length 20 and radius 2 along x at (0, 50, 0): its box is 20 x 4 x 4.
  const long duct = PartBox(d, part, Cgm_point(0, 50, 0), Cgm_point(), 0, DROBJ_TUBE);
  // A tube keeps its length and radius as geometry, so these two values replace the size that
  // PartBox stored.
  const double lengthAndRadius[2] = {20, 2};
  d.SetAtt(duct, DRATT_GEOMETRY, lengthAndRadius, sizeof lengthAndRadius);
  EXPECT_EQ(d.DimInsertHOBJDimensions(prj, duct, 0, nullptr), 0);
  Pvector<long, 32> dims;
  ASSERT_EQ(d.DimGetDimensions(&dims), 6);
  EXPECT_EQ(d.GetIntAtt(dims[0], DR_DIMATT_PART1), part);
  EXPECT_EQ(d.GetIntAtt(dims[0], DR_DIMATT_GROUP), 10);
  // The box spans x -10 to 10, y 50 - 2 to 50 + 2 and z -2 to 2, and the first dimension runs
  // along its low y side.
  drawtest::ExpectPoint(GetPoint(d, dims[0], DR_DIMATT_POINT1), -10, 48, 2);
  drawtest::ExpectPoint(GetPoint(d, dims[0], DR_DIMATT_POINT2), 10, 48, -2);

  // Length only: the four length dimensions over the object's box as stored.
  d.DimDeleteDimensions(static_cast<Pvector<int, 32>*>(nullptr));
  CDimensionsSettings s = d.dimSettings;
  s.group10Width = 0;
  d.DimInsertHOBJDimensions(prj, duct, 0, &s);
  // DimGetDimensions appends to the list, so the six handles of the deleted dimensions must be
  // cleared before it is filled again.
  dims.RemoveAll();
  ASSERT_EQ(d.DimGetDimensions(&dims), 4);
  const int faces[4] = {4, 3, 5, 6};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(d.GetIntAtt(dims[k], DR_DIMATT_FACE), faces[k]);
    EXPECT_EQ(d.GetIntAtt(dims[k], DR_DIMATT_NOVERTICAL), 1);
  }
  // Here 20 and 2 count as box sizes with no depth in z, so the low y is 50 - 2 / 2 = 49 rather
  // than 48.
  drawtest::ExpectPoint(GetPoint(d, dims[0], DR_DIMATT_POINT1), -10, 49, 0);  // the box as stored

  // A part's box given in its own system: six dimensions of own points.
  d.DimDeleteDimensions(static_cast<Pvector<int, 32>*>(nullptr));
  const double A[3] = {0, 0, 0}, B[3] = {1, 2, 3};
  d.DimInsertBoxPartDimensions(part, A, B, 20, nullptr);
  dims.RemoveAll();
  ASSERT_EQ(d.DimGetDimensions(&dims), 6);
  EXPECT_EQ(d.GetIntAtt(dims[5], DR_DIMATT_SNAP2), DR_SNAP_ECSPOINT);
  // The point is (A.x, B.y, A.z) and stays in the part's own system: y is 2, although the part's
  // object lies at y 50.
  drawtest::ExpectPoint(GetPoint(d, dims[5], DR_DIMATT_POINT1), 0, 2, 0);
}

TEST_F(DimInsert, AutoUpdateRebuildsAndFlagsOnlyTheNewDimensions) {
  projtest::Project prj;
  Proj_CreatePage(prj, true, 0);
  // The project has a page but no parts yet, and the update refuses that.
  EXPECT_EQ(d.DimAutoUpdateDimensions(prj, nullptr, nullptr), -1);
  const int a = Proj_CreatePart(prj, "PPA", -1, 0), b = Proj_CreatePart(prj, "PPA", -1, 0);
  double size[3] = {100, 100, 100};
  for (int p : {a, b}) Proj_SetAtt(prj, p, 1404, 3, size);
  PartBox(d, a, Cgm_point(0, 0, 0), Cgm_point(100, 100, 100));
  PartBox(d, b, Cgm_point(300, 0, 0), Cgm_point(100, 100, 100));
  // Part 77 does not exist in the project, so this dimension stands for one left over from
  // earlier.
  d.DimInsertSimpleDimension(77, DR_SNAP_CORNER1, DR_SNAP_CORNER2, DR_FACE_PZ, 10, 0);
  EXPECT_EQ(d.DimAutoUpdateDimensions(prj, nullptr, nullptr), 0);
  Pvector<long, 32> all, flagged;
  // The old dimension is gone; six per part and six totals.
  EXPECT_EQ(d.DimGetDimensions(&all), 18);
  for (int k = 0; k < all.Count(); ++k) EXPECT_NE(d.GetIntAtt(all[k], DR_DIMATT_PART1), 77);
  Pvector<int, 32> onlyA;
  onlyA.Append(a);
  const long kept = d.DimInsertSimpleDimension(77, DR_SNAP_CORNER1, DR_SNAP_CORNER2, DR_FACE_PZ, 10, 0);
  EXPECT_EQ(d.DimAutoUpdateDimensions(prj, nullptr, &onlyA), 0);
  all.RemoveAll();
  // Nineteen dimensions exist before this update: the 18 from above and the one for part 77. Six
  // go and twelve are new, 19 - 6 + 12 = 25.
  EXPECT_EQ(d.DimGetDimensions(&all), 6 + 6 + 1 + 6 + 6);
  EXPECT_EQ(d.DimGetDimensionsWithProceedFlag(&flagged), 12);
  // It was inserted with the flag set, so the update must have cleared the flag on dimensions it
  // keeps.
  EXPECT_EQ(d.GetIntAtt(kept, DR_DIMATT_PROCEED), 0);
}

TEST_F(DimInsert, DeletionByGroupPartAndList) {
  for (int group : {10, 10, 33}) d.DimInsertSimpleDimension(5, DR_SNAP_CORNER1, DR_SNAP_CORNER2, DR_FACE_PZ, group, 0);
  const double p[3] = {0, 0, 0};
  // Part 5 is the second part here and 8 the first, which separates the ways of deleting by part
  // below.
  d.DimInsertSimpleDimension(DR_SNAP_WCSPOINT, 8, p, DR_SNAP_WCSPOINT, 5, p, DR_FACE_PZ, 20, nullptr, 0);
  Pvector<long, 32> list;
  list.Append(1);
  list.Append(2);
  list.Append(3);
  // The three handles already in the list stay and are counted in the result: 3 + 4 = 7.
  EXPECT_EQ(d.DimGetDimensions(&list), 7);
  EXPECT_EQ(d.DimDeleteDimensions(DR_DIMGROUP_PARTS), 2);
  EXPECT_EQ(d.DimDeleteDimensions(5), 1);  // the second part alone does not count
  Pvector<int, 32> parts;
  parts.Append(5);
  // The list form returns a status, not a count. It also matches the second part: the remaining
  // dimension from 8 to 5 is removed, as the empty list below shows.
  EXPECT_EQ(d.DimDeleteDimensions(&parts), 0);
  Pvector<long, 32> left;
  EXPECT_EQ(d.DimGetDimensions(&left), 0);
  const long h = d.DimInsertSimpleDimension(5, DR_SNAP_CORNER1, DR_SNAP_CORNER2, DR_FACE_PZ, 10, 0);
  EXPECT_EQ(d.DimDeleteDimension(h), 0);
  d.DimInsertSimpleDimension(5, DR_SNAP_CORNER1, DR_SNAP_CORNER2, DR_FACE_PZ, 10, 0);
  // A null list clears the flag on every dimension, including the one just inserted with it set.
  EXPECT_EQ(d.DimClearDimensionsProceedFlag(nullptr), 0);
  EXPECT_EQ(d.DimGetDimensionsWithProceedFlag(&left), 0);
}

}  // namespace
