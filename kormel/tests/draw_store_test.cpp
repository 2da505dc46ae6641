// Tests of the drawing object's store: handles, typed attributes in arenas, and the extents
// kept on the objects.
#include "PDraw.h"
#include "draw_test_support.h"
#include "plib_test_support.h"
#include "PProj/PProj.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using drawtest::ExpectPoint;
using plibtest::Console;
using plibtest::ReportModes;

// Handles are numbered upward from 10000 in order of creation. A deleted object keeps its number,
// so the store can still tell a deleted handle from one it never gave out.
TEST(DrawStore, HandlesDeletionAndLists) {
  PDraw d(0, DR_HDC, DR_COLORS_STANDARD);
  int n = -1;
  // An empty store gives a null list and also writes the count. Starting n at -1 shows that the 0
  // comes from the call.
  EXPECT_EQ(d.GetObjList(&n), nullptr);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(d.CreateObj(), 10000);
  EXPECT_EQ(d.CreateObj(), 10001);
  EXPECT_EQ(d.CreateObj(), 10002);
  d.SetIntAtt(10001, DRATT_OBJTYPE, DROBJ_CUBE);
  // Three answers: 0 when the object is deleted now, 1 when it was deleted before, -1 when the
  // handle was never issued. With 10000 to 10002 issued, 9999 and 10003 are the nearest numbers
  // outside on each side.
  EXPECT_EQ(d.DeleteObj(10001), 0);
  EXPECT_EQ(d.DeleteObj(10001), 1);
  EXPECT_EQ(d.DeleteObj(9999), -1);
  EXPECT_EQ(d.DeleteObj(10003), -1);
  // Reading from a deleted object gives the default 0 although a cube type had been stored. Only
  // writing tells the two bad cases apart: deleted here, never issued for 10005 below.
  EXPECT_EQ(d.GetIntAtt(10001, DRATT_OBJTYPE), 0);
  EXPECT_EQ(d.SetIntAtt(10001, DRATT_PEN, 3), DR_ERR_DELETED);
  EXPECT_EQ(d.SetIntAtt(10005, DRATT_PEN, 3), DR_ERR_BADHANDLE);

  Pvector<long, 32> list;
  list.Insert(0, 42L);  // appended to, not emptied
  // The result is the length of the whole list, not the number of objects added: the 42 already
  // there plus the two live handles make 3. The deleted 10001 is skipped.
  EXPECT_EQ(d.GetObjList(list), 3);
  EXPECT_EQ(list[1], 10000);
  EXPECT_EQ(list[2], 10002);
  long* handles = d.GetObjList(&n);
  ASSERT_NE(handles, nullptr);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(handles[0], 10000);
  EXPECT_EQ(handles[1], 10002);
  // The array from the pointer form goes back through this call, so handles must not be read
  // afterwards. A null list is answered with -1.
  EXPECT_EQ(d.ReleaseObjList(handles), 0);
  EXPECT_EQ(d.ReleaseObjList(nullptr), -1);

  // Clearing the store also restarts the numbering. A handle kept from before would then name a
  // different, new object.
  EXPECT_EQ(d.DeleteObjSys(), 0);
  EXPECT_EQ(d.GetObjList(&n), nullptr);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(d.CreateObj(), 10000);
}

TEST(DrawStore, ValuesGrowIntoNewRoomAndShrinkInPlace) {
  PDraw d(0, DR_HDC, DR_COLORS_STANDARD);
  long h = d.CreateObj();
  int length = 0;
  EXPECT_EQ(d.SetAtt(h, 7, "abcd", 4), 0);
  void* first = d.GetAtt(h, 7, &length);
  EXPECT_EQ(length, 4);
  EXPECT_EQ(d.SetAtt(h, 7, "123456789", 9), 0);
  void* second = d.GetAtt(h, 7, &length);
  EXPECT_EQ(length, 9);
  // Nine bytes do not fit where four were, so the value moves. A pointer from GetAtt is therefore
  // out of date once the same attribute has been set to something longer.
  EXPECT_NE(second, first);
  EXPECT_EQ(std::memcmp(second, "123456789", 9), 0);
  EXPECT_EQ(d.SetAtt(h, 7, "xy", 2), 0);
  // Two bytes fit into the room of nine, so the address stays and only the length changes.
  EXPECT_EQ(d.GetAtt(h, 7, &length), second);
  EXPECT_EQ(length, 2);
  // For an in-memory object the result is the number removed: 1, then 0 when nothing is left.
  // Persistent objects answer 0 on success instead, as
  // PersistentObjectsLiveInTheDrawingsOwnDatabase shows.
  EXPECT_EQ(d.DeleteAtt(h, 7), 1);
  EXPECT_EQ(d.DeleteAtt(h, 7), 0);
  EXPECT_EQ(d.GetAtt(h, 7, &length), nullptr);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(d.SetAtt(h, 7, nullptr, 4), DR_ERR_NODATA);
  EXPECT_EQ(d.SetStringAtt(h, 8, nullptr), DR_ERR_NODATA);
}

TEST(DrawStore, TypedValuesKeepTheirWidths) {
  PDraw d(0, DR_HDC, DR_COLORS_STANDARD);
  long h = d.CreateObj();
  int length = 0;
  d.SetIntAtt(h, 1, -5);
  d.SetFloatAtt(h, 2, 1.5f);
  d.SetDoubleAtt(h, 3, 2.25);
  d.SetStringAtt(h, 4, "room");
  const double p[3] = {1, 2, 3};
  d.SetPointAtt(h, 5, p);
  double m[4][4] = {{1, 0, 0, 4}, {0, 1, 0, 5}, {0, 0, 1, 6}, {0, 0, 0, 1}};
  d.SetCSAtt(h, 6, m);
  // The widths are part of the stored form: "room" takes 5 bytes because its terminating zero is
  // kept, a point is three doubles (3 * 8 = 24) and a matrix is sixteen (16 * 8 = 128).
  struct { long a; int width; } widths[] = {{1, 4}, {2, 4}, {3, 8}, {4, 5}, {5, 24}, {6, 128}};
  for (auto& w : widths) {
    d.GetAtt(h, w.a, &length);
    EXPECT_EQ(length, w.width) << w.a;
  }
  EXPECT_EQ(d.GetIntAtt(h, 1), -5);
  // Exact comparison is right here, since 1.5 and 2.25 have exact binary forms and are stored
  // without conversion.
  EXPECT_EQ(d.GetFloatAtt(h, 2), 1.5f);
  EXPECT_EQ(d.GetDoubleAtt(h, 3), 2.25);
  EXPECT_STREQ(d.GetStringAtt(h, 4), "room");
  double q[3] = {0, 0, 0}, n[4][4];
  EXPECT_EQ(d.GetPointAtt(h, 5, q), 1);
  EXPECT_EQ(q[2], 3);
  EXPECT_EQ(d.GetCSAtt(h, 6, n), 1);
  // The translation sits in the fourth column, so row 1, column 3 is the y offset 5. A transposed
  // copy would give 0 here.
  EXPECT_EQ(n[1][3], 5);
  EXPECT_EQ(d.GetPointAtt(h, 99, q), 0);
  EXPECT_EQ(d.GetCSAtt(h, 99, n), 0);
  EXPECT_EQ(d.GetStringAtt(h, 99), nullptr);
  // A value too short for the type reads as missing, never past its end.
  d.SetAtt(h, 9, "ab", 2);
  // The two bytes are fewer than an int's four, and they were stored without the terminating zero
  // that SetStringAtt keeps. So the int reads as 0 and the string as null.
  EXPECT_EQ(d.GetIntAtt(h, 9), 0);
  EXPECT_EQ(d.GetStringAtt(h, 9), nullptr);
}

// Values of 200 bytes are added until one arena is full. 51 of them (10200 bytes) fit and the 52nd
// (10400) does not, so this test must be adapted if the arena size is changed.
TEST(DrawStore, ArenasFillAndValuesBeyondOneAreRefused) {
  ReportModes modes(LOGMODE_CONSOLE);
  PDraw d(0, DR_HDC, DR_COLORS_STANDARD);
  long h = d.CreateObj();
  char value[200];
  void* pointers[52];
  for (int k = 0; k < 52; ++k) {
    std::memset(value, 'a' + k % 26, sizeof value);
    ASSERT_EQ(d.SetAtt(h, 100 + k, value, 200), 0);
    pointers[k] = d.GetAtt(h, 100 + k, nullptr);
    if (k == 50) {
      EXPECT_EQ(d.dataArea->previous, nullptr);
    }
  }
  ASSERT_NE(d.dataArea->previous, nullptr);  // the 52nd value opened a second arena
  // The count covers the newest arena alone: it holds just the 52nd value. The older arena hangs
  // behind it on previous.
  EXPECT_EQ(d.dataArea->used, 200);
  // Opening a second arena must not move what is in the first. Reading the last byte of each value
  // through its old pointer would show a moved or overwritten one; k = 27, for example, must still
  // end in 'b'.
  for (int k = 0; k < 52; ++k) EXPECT_EQ(static_cast<char*>(pointers[k])[199], 'a' + k % 26) << k;

  std::string big(DR_DATAAREA_SIZE + 1, 'x');
  Console console;
  // One byte more than an arena holds is refused and reported, as a value is never split over two
  // arenas.
  EXPECT_EQ(d.SetAtt(h, 7, big.data(), static_cast<int>(big.size())), DR_ERR_TOOLARGE);
  EXPECT_NE(console.Take().find("PDraw: Dr_SetAtt"), std::string::npos);
  // The refusal happens before anything is stored, so no empty or partial attribute is left
  // behind.
  EXPECT_EQ(d.GetAtt(h, 7, nullptr), nullptr);
  EXPECT_EQ(d.SetAtt(h, 7, big.data(), DR_DATAAREA_SIZE), 0);  // exactly one arena is allowed
}

TEST(DrawStore, PersistentHandlesAreRefusedWhereOnlyInMemoryObjectsGo) {
  ReportModes modes(LOGMODE_CONSOLE);
  PDraw d(0, DR_HDC, DR_COLORS_STANDARD);
  long h = d.CreateObj();
  const double p[3] = {0, 0, 0};
  double m[4][4] = {};
  Console console;
  // This form of SetAtt takes data and then a length, and serves in-memory objects only. The
  // handle lies in the persistent range, so the call is refused before any object is looked up.
  EXPECT_EQ(d.SetAtt(123456789, 7, "abcd", 4), DR_ERR_PERSISTENT);
  EXPECT_EQ(d.SetPointAtt(123456789, 7, p), DR_ERR_PERSISTENT);
  EXPECT_EQ(d.SetCSAtt(123456789, 7, m), DR_ERR_PERSISTENT);
  EXPECT_EQ(d.GetAtt(123456789L, 7L, nullptr), nullptr);
  int value = 1;
  // The other form takes a type code before the data and serves persistent objects. Given the
  // in-memory handle 10000 it refuses in turn, with its own error code.
  EXPECT_EQ(d.SetAtt(h, 7, 3, &value), DR_ERR_INMEMORY);
  std::string out = console.Take();
  // The texts are matched letter by letter, parentheses and blanks included. Those small
  // differences show which function reported: "Dr_SetAtt :" is the in-memory form and "Dr_SetAtt()
  // :" the persistent one.
  EXPECT_NE(out.find("PDraw: Dr_SetAtt : hatt = 7"), std::string::npos);
  EXPECT_NE(out.find("PDraw: Dr_SetPointAtt : hatt = 7"), std::string::npos);
  EXPECT_NE(out.find("PDraw: Dr_SetCSAtt() : hatt = 7"), std::string::npos);
  EXPECT_NE(out.find("PDraw: this->GetAtt() : hatt = 7"), std::string::npos);
  EXPECT_NE(out.find("PDraw: Dr_SetAtt() : hObj = 10000"), std::string::npos);
}

TEST(DrawExtents, BoxesOfCubesTubesAndPolygons) {
  PDraw d(0, DR_HDC, DR_COLORS_STANDARD);
  long cube = d.CreateObj(), tube = d.CreateObj(), poly = d.CreateObj(), empty = d.CreateObj();
  const double size[3] = {2, 4, 6};
  // Boxes are centred on the object's own origin, so each side is halved: size 2, 4, 6 gives -1,
  // -2, -3 to 1, 2, 3. The tube lies along x, with length 10 giving -5 to 5 and radius 1 giving -1
  // to 1 in y and z.
  EXPECT_EQ(d.MinMaxSetECSCube(cube, size), 0);
  EXPECT_EQ(d.MinMaxSetECSTube(tube, 10, 1), 0);
  const double corners[3][2] = {{0, 0}, {5, 0}, {5, 3}};
  // The corners are stored as plain pairs of x and y, 48 bytes here. No corner count is passed to
  // the extents call, and the box gets z = 0.
  d.SetAtt(poly, DRATT_GEOMETRY, corners, sizeof corners);
  EXPECT_EQ(d.MinMaxSetECSPolygon(poly), 0);
  // A polygon without geometry is not an error: it gets a valid box from -100000 to 100000 in x
  // and y.
  EXPECT_EQ(d.MinMaxSetECSPolygon(empty), 0);
  struct { long h; double lo[3], hi[3]; } cases[] = {
      {cube, {-1, -2, -3}, {1, 2, 3}},
      {tube, {-5, -1, -1}, {5, 1, 1}},
      {poly, {0, 0, 0}, {5, 3, 0}},
      {empty, {-100000, -100000, 0}, {100000, 100000, 0}},
  };
  for (auto& c : cases) {
    int length = 0;
    auto* mmps = static_cast<DR_MINMAXPOINTS*>(d.GetAtt(c.h, DRATT_MINMAX, &length));
    ASSERT_EQ(length, static_cast<int>(sizeof(DR_MINMAXPOINTS)));
    EXPECT_TRUE(mmps->ECS.fIsValid);
    ExpectPoint(mmps->ECS.min, c.lo[0], c.lo[1], c.lo[2]);
    ExpectPoint(mmps->ECS.max, c.hi[0], c.hi[1], c.hi[2]);
    // Setting the object's own box leaves the world, view and device boxes invalid. They are
    // filled later by MinMaxUpdateAllObjects.
    EXPECT_FALSE(mmps->WCS.fIsValid || mmps->VPCS.fIsValid || mmps->DCS.fIsValid);
  }
}

TEST(DrawExtents, DimensionLineIsWidenedByItsStyle) {
  PDraw d(0, DR_HDC, DR_COLORS_STANDARD);
  long style = d.CreateObj(), line = d.CreateObj();
  d.SetDoubleAtt(style, DRATT_DIMSTYLE_SIZE, 0.5);
  const double a[3] = {4, 1, 0}, b[3] = {0, 3, 2};
  d.SetPointAtt(line, DRATT_DIMPOINT1, a);
  d.SetPointAtt(line, DRATT_DIMPOINT2, b);
  // The line refers to its style by handle, stored as an int. The extents call follows that handle
  // to read the size from the other object.
  d.SetIntAtt(line, DRATT_DIMSTYLE, static_cast<int>(style));
  d.MinMaxSetECSDimLine_v2(line);
  auto* mmps = static_cast<DR_MINMAXPOINTS*>(d.GetAtt(line, DRATT_MINMAX, nullptr));
  // The points are unordered on purpose: per axis they span (0, 1, 0) to (4, 3, 2). With style
  // size 0.5 the box grows by 5 on every side, giving -5, -4, -5 and 9, 8, 7.
  ExpectPoint(mmps->ECS.min, -5, -4, -5);
  ExpectPoint(mmps->ECS.max, 9, 8, 7);
}

TEST(DrawExtents, UpdateAllObjectsFollowsTheView) {
  PDraw d(0, DR_HDC, DR_COLORS_STANDARD);
  DR_MINMAXPOINT wcs, vpcs, dcs;
  wcs.fIsValid = true;
  // With no objects the answer is 1 and the caller's boxes are cleared. The flag was set to true
  // above so that a call leaving it alone would be noticed.
  EXPECT_EQ(d.MinMaxUpdateAllObjects(true, &wcs, true, &vpcs, true, &dcs), 1);
  EXPECT_FALSE(wcs.fIsValid);

  long placed = d.CreateObj(), loose = d.CreateObj();
  const double size[3] = {2, 2, 2};
  d.MinMaxSetECSCube(placed, size);
  d.MinMaxSetECSCube(loose, size);
  double cs[4][4] = {{1, 0, 0, 10}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  // Only an object with a coordinate system has a place in the world. The other cube gets none and
  // must stay out of the totals.
  d.SetCSAtt(placed, DRATT_CS, cs);
  const double dmin[3] = {0, 0, 0}, dmax[3] = {800, 600, 0};
  const double eye[3] = {0, 0, 0}, dir[3] = {0, 0, -1}, up[3] = {0, 1, 0};
  d.SetDevice(dmin, dmax, 1);
  d.SetScale(2);
  d.SetViewpoint(eye, dir, up);
  EXPECT_EQ(d.MinMaxUpdateAllObjects(true, &wcs, true, &vpcs, true, &dcs), 0);
  ASSERT_TRUE(wcs.fIsValid);
  ExpectPoint(wcs.min, 9, -1, -1);  // only the placed object counts
  ExpectPoint(wcs.max, 11, 1, 1);
  ASSERT_TRUE(dcs.fIsValid);
  // The device centre is (400, 300) and the scale 2. World x from 9 to 11 becomes 400 + 18 = 418
  // to 422, y from -1 to 1 becomes 298 to 302, and z is scaled to -2 and 2.
  ExpectPoint(dcs.min, 418, 298, -2);
  ExpectPoint(dcs.max, 422, 302, 2);
  auto* loosebox = static_cast<DR_MINMAXPOINTS*>(d.GetAtt(loose, DRATT_MINMAX, nullptr));
  EXPECT_FALSE(loosebox->WCS.fIsValid);

  // A new scale drops the cached view and device boxes, not the world box.
  auto* placedbox = static_cast<DR_MINMAXPOINTS*>(d.GetAtt(placed, DRATT_MINMAX, nullptr));
  // The box pointer was fetched before this call and is read after it, so the flags have to be
  // cleared in the stored box itself.
  d.SetScale(3);
  EXPECT_TRUE(placedbox->WCS.fIsValid);
  EXPECT_FALSE(placedbox->VPCS.fIsValid || placedbox->DCS.fIsValid);
  EXPECT_EQ(d.MinMaxResetAllObjects(true, false, false), 0);
  EXPECT_FALSE(placedbox->WCS.fIsValid);
}

TEST(DrawExtents, TransformsRefuseMissingInput) {
  ReportModes modes(LOGMODE_CONSOLE | LOGMODE_FILELINE);
  PDraw d(0, DR_HDC, DR_COLORS_STANDARD);
  DR_MINMAXPOINTS mmps;
  const double p[3] = {1, 1, 1};
  double cs[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  Console console;
  EXPECT_EQ(d.MinMaxECStoWCS(nullptr, cs), -19001);
  EXPECT_EQ(d.MinMaxECStoWCS(&mmps, cs), -19002);
  // Adding a point makes the object box valid, so the next call gets past the -19002 check and
  // fails on the missing matrix instead.
  d.MinMaxPoint(&mmps.ECS, p);
  EXPECT_EQ(d.MinMaxECStoWCS(&mmps, nullptr), -19003);
  EXPECT_EQ(d.MinMaxECStoWCS(&mmps, cs), 0);
  EXPECT_EQ(d.MinMaxWCStoVPCS(nullptr), -19101);
  // The world box is valid by now, but this drawing object has had no viewpoint set. The call is
  // refused and the view box stays invalid.
  EXPECT_EQ(d.MinMaxWCStoVPCS(&mmps), -19103);
  EXPECT_FALSE(mmps.VPCS.fIsValid);
  EXPECT_EQ(d.MinMaxVPCStoDCS(&mmps), -19202);
  // A view box cannot be computed without a viewpoint, so a valid box is copied in. That gets past
  // the -19202 check and reaches the next one, for the device and scale that were never set.
  mmps.VPCS = mmps.WCS;
  EXPECT_EQ(d.MinMaxVPCStoDCS(&mmps), -19203);
  std::string out = console.Take();
  EXPECT_NE(out.find("PDraw::MinMaxECStoWCS ! this->View.fVpGiven"), std::string::npos);
  EXPECT_NE(out.find("PDraw::MinMaxECStoWCS pos == NULL"), std::string::npos);
  EXPECT_NE(out.find("PDrawMinMax"), std::string::npos);
  EXPECT_EQ(d.MinMaxReset(nullptr), -1);
  EXPECT_EQ(d.MinMaxPoint(nullptr, p), -1);
}

}  // namespace

namespace {

TEST(DrawStore, PersistentObjectsLiveInTheDrawingsOwnDatabase) {
  PDraw d(0, DR_HDC, DR_COLORS_STANDARD);
  short type = 0;
  char buffer[64];
  // The first persistent call makes the database and its page.
  EXPECT_EQ(d.GetAtt(DR_FIRST_PERSISTENT, 1115, &type, buffer, sizeof buffer), nullptr);
  ASSERT_GT(d.projectHandle, 0);
  // The page is current as soon as the first call returns, although that call found no attribute.
  // Parts can then be created without further setup.
  EXPECT_EQ(Proj_GetCurrentPage(d.projectHandle), 1000000);
  const int part = Proj_CreatePart(d.projectHandle, "PPA", -1, 0);
  // The first part of a new database gets the first persistent handle. Attribute calls tell the
  // two kinds of object apart by the handle's range, so the two number ranges must not overlap.
  ASSERT_EQ(part, DR_FIRST_PERSISTENT);

  // The same typed calls serve both kinds of object. With a persistent handle the value goes to
  // the database instead of an arena.
  EXPECT_EQ(d.SetIntAtt(part, 1115, 4), 0);
  EXPECT_EQ(d.GetIntAtt(part, 1115), 4);
  EXPECT_EQ(d.SetDoubleAtt(part, 1422, 0.25), 0);
  EXPECT_EQ(d.GetDoubleAtt(part, 1422), 0.25);
  EXPECT_EQ(d.SetStringAtt(part, 1501, "A-B"), 0);
  EXPECT_STREQ(d.GetStringAtt(part, 1501), "A-B");
  int32_t style = 17;
  EXPECT_EQ(d.SetAtt(part, 7208, 1, &style), 0);
  int32_t back = 0;
  ASSERT_NE(d.GetAtt(part, 7208, &type, &back, sizeof back), nullptr);
  EXPECT_EQ(back, 17);
  EXPECT_EQ(d.DeleteAtt(part, 1115), 0);
  EXPECT_EQ(d.GetIntAtt(part, 1115), 0);
  EXPECT_EQ(d.DeleteObj(part), 0);
  // In-memory objects are not touched by the persistent ones, and the reverse.
  int n = 0;
  // No CreateObj was called, so the in-memory list must be empty even though a part was created
  // and deleted.
  EXPECT_EQ(d.GetObjList(&n), nullptr);
}

}  // namespace
