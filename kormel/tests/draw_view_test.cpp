// Tests of the drawing object's view and transforms, its coordinate-system stack, the faces of
// a box and the numbered drawing objects.
#include "PDraw.h"
#include "draw_test_support.h"
#include "plib_test_support.h"

#include <gtest/gtest.h>

namespace {

using drawtest::ExpectPoint;
using plibtest::Console;
using plibtest::ReportModes;

// The comparison is exact, with no tolerance. It suits matrices that were never computed or were
// restored from a copy; a computed one could miss by a rounding error.
bool IsIdentity(const gm_cs& cs) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (cs.m[r][c] != (r == c ? 1.0 : 0.0)) return false;
  return true;
}

TEST(DrawView, FreshObjectHasTheDefaults) {
  PDraw d(3, DR_HDC, DR_COLORS_CAD);
  EXPECT_EQ(d.drawMode, DR_HDC);
  EXPECT_EQ(d.colorMode, DR_COLORS_CAD);
  EXPECT_EQ(d.id, 3);
  ExpectPoint(d.view.eyePoint, 0, 0, 0);
  ExpectPoint(d.view.viewDirection, 0, 0, -1);
  ExpectPoint(d.view.upVector, 0, 1, 0);
  ExpectPoint(d.view.deviceMin, 0, 0, 0);
  ExpectPoint(d.view.deviceMax, 100, 100, 0);
  EXPECT_EQ(d.view.scale, 1.0);
  EXPECT_FALSE(d.view.perspective);
  // The view has usable default values, yet none counts as set. The transforms wait for these
  // flags, which is why the matrices below are still identity.
  EXPECT_FALSE(d.view.viewpointSet || d.view.deviceSet || d.view.scaleSet);
  EXPECT_TRUE(IsIdentity(d.view.wcsToVpcs) && IsIdentity(d.view.vpcsToDcs) && IsIdentity(d.view.wcsToDcs));
  EXPECT_EQ(d.csStack.size(), 1u);
  EXPECT_TRUE(IsIdentity(d.TopCS()));
  EXPECT_FALSE(d.strokeFont);
  EXPECT_EQ(d.textAlign, 0);
  EXPECT_EQ(d.textPenId, 1);
  EXPECT_EQ(d.strokeCharHeight, 1.0);
  EXPECT_EQ(d.glColorBits, 24);
  EXPECT_TRUE(d.glTrueColor);
  EXPECT_EQ(d.setPenHook, nullptr);
  EXPECT_EQ(d.setFontHook, nullptr);
  EXPECT_EQ(d.GetCustomPointer(), nullptr);
  // The call returns the number it replaces. It starts at 0 although the constructor was given 3,
  // so this number is kept apart from id.
  EXPECT_EQ(d.SetObjID(5), 0);
  EXPECT_EQ(d.SetObjID(6), 5);
}

TEST(DrawView, ViewpointNormalisesAndDefaultsTheUpVector) {
  PDraw d(0, DR_HDC, DR_COLORS_STANDARD);
  const double eye[3] = {1, 2, 3}, dir[3] = {0, 0, -5};
  EXPECT_EQ(d.SetViewpoint(eye, dir, nullptr), 0);
  ExpectPoint(d.view.viewDirection, 0, 0, -1);
  gm_vector expected;
  // The expected vector is derived from the normalised direction, so the test holds whatever
  // normal the library picks for a missing up vector.
  gm_vector_default_normal(&d.view.viewDirection, &expected);
  ExpectPoint(d.view.upVector, expected.x, expected.y, expected.z);
  ExpectPoint(d.view.eyePoint, 1, 2, 3);
  // The eye system has the eye as origin, so the eye itself is the view origin.
  Cgm_point atEye = Cgm_coordsystem(d.view.wcsToVpcs.m).Apply(Cgm_point(1, 2, 3));
  ExpectPoint(atEye, 0, 0, 0);
}

TEST(DrawView, WorldPointReachesTheDeviceOnceAllThreeAreSet) {
  PDraw d(0, DR_HDC, DR_COLORS_STANDARD);
  const double dmin[3] = {0, 0, 0}, dmax[3] = {800, 600, 0};
  const double eye[3] = {0, 0, 0}, dir[3] = {0, 0, -1}, up[3] = {0, 1, 0};
  // Scale before the device: nothing is recomputed yet.
  EXPECT_EQ(d.SetScale(2), 0);
  EXPECT_TRUE(IsIdentity(d.view.vpcsToDcs) && IsIdentity(d.view.wcsToDcs));
  // Scale and device are both known now, so the view-to-device matrix is computed. The full
  // world-to-device matrix still needs the viewpoint.
  d.SetDevice(dmin, dmax, 1);
  EXPECT_FALSE(IsIdentity(d.view.vpcsToDcs));
  EXPECT_TRUE(IsIdentity(d.view.wcsToDcs));  // no viewpoint yet
  d.SetViewpoint(eye, dir, up);
  // The device centre is (400, 300) and its y runs downward: 400 + 2 * 10 = 420 and 300 - 2 * 10 =
  // 280.
  ExpectPoint(Cgm_coordsystem(d.view.wcsToDcs.m).Apply(Cgm_point(10, 10, 0)), 420, 280, 0);
  // The coordinate-system stack is left as it was by the recomputation.
  EXPECT_EQ(d.csStack.size(), 1u);
}

TEST(DrawView, MoveEyeCenterMovesInViewAxes) {
  PDraw d(0, DR_HDC, DR_COLORS_STANDARD);
  const double offset[3] = {1, 0, 0};
  // Without a viewpoint there are no view axes to move along, so the call is refused and neither
  // the eye nor the flag changes.
  EXPECT_EQ(d.MoveEyeCenter(offset), -1);
  ExpectPoint(d.view.eyePoint, 0, 0, 0);
  EXPECT_FALSE(d.view.viewpointSet);
  const double eye[3] = {0, 0, 0}, dir[3] = {0, 0, -1}, up[3] = {0, 1, 0};
  d.SetViewpoint(eye, dir, up);
  EXPECT_EQ(d.MoveEyeCenter(offset), 0);
  ExpectPoint(d.view.eyePoint, 1, 0, 0);
  const double lift[3] = {0, 2, 3};
  d.MoveEyeCenter(lift);
  // The third component runs along the view direction (0, 0, -1), so 3 becomes z = -3. Moves add
  // up: x keeps the 1 from the first one.
  ExpectPoint(d.view.eyePoint, 1, 2, -3);
}

TEST(DrawView, PointDivisionRefusesNearZero) {
  // The exception is a plain int, so a handler for std::exception would not catch it.
  EXPECT_THROW(Cgm_point(1, 2, 3) / 1e-8, int);
  ExpectPoint(Cgm_point(2, 4, 6) / 2, 1, 2, 3);
}

TEST(DrawCoordStack, TransformsMultiplyOnTheRight) {
  PDraw d(0, DR_HDC, DR_COLORS_STANDARD);
  const double t[3] = {1, 2, 3};
  d.PushCS();
  d.TranslateCS(t);
  d.ScaleCS(2, 2, 2);
  // The last transform added acts on the point first: (1, 0, 0) is scaled to (2, 0, 0) and then
  // moved to (3, 2, 3). The other order would give (4, 4, 6).
  ExpectPoint(d.TopCS().Apply(Cgm_point(1, 0, 0)), 3, 2, 3);
  EXPECT_EQ(d.PopCS(), 0);
  EXPECT_TRUE(IsIdentity(d.TopCS()));

  const double x[3] = {0, 1, 0}, y[3] = {-1, 0, 0}, z[3] = {0, 0, 1};
  d.LoadIdentityCS();
  d.AxelsCS(x, y, z);
  // The three axes become the columns of the matrix, so the point (1, 0, 0) lands on the given x
  // axis.
  ExpectPoint(d.TopCS().Apply(Cgm_point(1, 0, 0)), 0, 1, 0);
  d.TranslateCS(t);
  d.InverseCS();
  // Before inversion the origin is moved to (1, 2, 3) and then turned to (-2, 1, 3). The inverse
  // must bring that point back to zero.
  ExpectPoint(d.TopCS().Apply(Cgm_point(-2, 1, 3)), 0, 0, 0);
}

TEST(DrawCoordStack, TheBaseEntryIsNeverRemoved) {
  ReportModes modes(LOGMODE_CONSOLE);
  PDraw d(0, DR_HDC, DR_COLORS_STANDARD);
  Console console;
  // Popping the only entry is refused and reported, so the stack keeps its base.
  EXPECT_EQ(d.PopCS(), -1);
  EXPECT_EQ(d.csStack.size(), 1u);
  d.csStack.clear();  // a caller emptying the member itself
  // An emptied stack is repaired on reading: TopCS reports it and puts an identity entry back, so
  // its caller still gets a matrix.
  EXPECT_TRUE(IsIdentity(d.TopCS()));
  EXPECT_EQ(d.csStack.size(), 1u);
  std::string out = console.Take();
  EXPECT_NE(out.find("PDraw: PopCS"), std::string::npos);
  EXPECT_NE(out.find("PDraw: TopCS"), std::string::npos);
}

TEST(DrawFaces, FaceOfADirection) {
  PDraw d(0, DR_HDC, DR_COLORS_STANDARD);
  struct { double v[3]; int face; } cases[] = {
      {{0, 0, -5}, 6}, {{0.7, 0.7, 0}, 0}, {{0.9995, 0.03, 0}, 1}, {{-3, 0, 0}, 2}, {{0, 1, 0}, 3},
      {{0, -1, 0}, 4}, {{0, 0, 1}, 5},
  };
  // The length of the direction does not matter, as (0, 0, -5) shows. A slight tilt such as
  // (0.9995, 0.03, 0) still counts as face 1, but a direction between two axes gives 0 for no
  // face.
  for (auto& c : cases) EXPECT_EQ(d.GetFace(c.v), c.face) << c.v[0] << "," << c.v[1] << "," << c.v[2];
}

TEST(DrawFaces, FaceVectorsAndDimensions) {
  PDraw d(0, DR_HDC, DR_COLORS_STANDARD);
  ExpectPoint(d.GetFaceVector(11640), -1, 0, 0);
  ExpectPoint(d.GetFaceVector(11130), 0, 0, 1);
  // An unknown face number gives the zero vector, not an error, so a caller has to test for it.
  ExpectPoint(d.GetFaceVector(7), 0, 0, 0);
  const double size[3] = {2, 4, 6};
  double out[3] = {9, 9, 9};
  EXPECT_EQ(d.GetFaceDim(size, 11098, out), -1);
  // A refused face leaves the output untouched, so the 9 is still there.
  EXPECT_EQ(out[0], 9);
  EXPECT_EQ(d.GetFaceDim(nullptr, 1, out), -2);
  // The extent along the face's normal drops out: face 1 looks along x, leaving 4 and 6, and face
  // 4 looks along y, leaving 2 and 6.
  struct { int face; double a, b; } dims[] = {{1, 4, 6}, {4, 2, 6}, {6, 2, 4}, {11641, 4, 6}};
  for (auto& c : dims) {
    EXPECT_EQ(d.GetFaceDim(size, c.face, out), 0);
    EXPECT_EQ(out[0], c.a) << c.face;
    EXPECT_EQ(out[1], c.b) << c.face;
    EXPECT_EQ(out[2], 0);
  }
}

TEST(DrawFaces, FaceCoordinateSystems) {
  PDraw d(0, DR_HDC, DR_COLORS_STANDARD);
  const double size[3] = {2, 4, 6};
  double cs[4][4];
  double dims[3];
  EXPECT_EQ(d.GetFaceCS(4, size, 1, cs, dims), 0);
  Cgm_coordsystem c(cs);
  // Half the y size is 2, and the third argument moves the origin 1 further outward, which gives
  // -3. The axes stay right-handed: x cross y is the outward normal (0, -1, 0).
  ExpectPoint(c.Origin(), 0, -3, 0);
  ExpectPoint(c.X(), 1, 0, 0);
  ExpectPoint(c.Y(), 0, 0, 1);
  ExpectPoint(c.Z(), 0, -1, 0);
  EXPECT_EQ(dims[0], 2);
  EXPECT_EQ(dims[1], 6);
  // With no offset the origin lies on the face itself, at 2 / 2 = 1. The dimensions are optional
  // and may be null.
  EXPECT_EQ(d.GetFaceCS(1, size, 0, cs, nullptr), 0);
  c = Cgm_coordsystem(cs);
  ExpectPoint(c.Origin(), 1, 0, 0);
  ExpectPoint(c.X(), 0, 1, 0);
  ExpectPoint(c.Z(), 1, 0, 0);
  EXPECT_EQ(d.GetFaceCS(6, size, 0, cs, nullptr), 0);
  c = Cgm_coordsystem(cs);
  ExpectPoint(c.Origin(), 0, 0, -3);
  ExpectPoint(c.Y(), 0, 1, 0);
  EXPECT_EQ(d.GetFaceCS(7, size, 0, cs, dims), -1);
}

TEST(DrawStates, NumberedObjectsAreKeptAndCurrent) {
  PDraw* first = Dr_SelectState(7);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->id, 7);
  EXPECT_EQ(first->drawMode, 0);
  EXPECT_EQ(Dr_SelectState(8)->id, 8);
  // Selecting 8 in between must not replace number 7: the same object comes back and becomes the
  // current one.
  EXPECT_EQ(Dr_SelectState(7), first);
  EXPECT_EQ(Dr_GetState(), first);
  EXPECT_EQ(Dr_AddSnapPoint(), 0);
}

}  // namespace
