// Tests of the drawing object's primitives and their dispatch, ellipse points, symbol strings,
// insertion points, zoom and face planes.
#include "draw_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using drawtest::ExpectPoint;
using drawtest::RecordingBackend;

TEST(DrawEllipse, ArcsAndFullEllipses) {
  RecordingBackend backend(DR_HDC);
  PDraw d(0, DR_HDC, DR_COLORS_STANDARD);
  const double c[3] = {1, 2, 3};
  // Equal start and end angles of 0 mean the whole ellipse: 20 points 18 degrees apart, closed by
  // the flag and not by repeating the first point.
  d.DrawEllipse(c, 1, 1, 0, 0);
  ASSERT_EQ(backend.calls.size(), 1u);
  EXPECT_EQ(backend.calls[0].points.size(), 20u);
  EXPECT_TRUE(backend.calls[0].closed);
  ExpectPoint(backend.calls[0].points[5], 1, 3, 3);  // 90 degrees

  d.DrawEllipse(c, 1, 1, 0, 90);
  ASSERT_EQ(backend.calls.size(), 2u);
  const auto& arc = backend.calls[1].points;
  // The quarter is cut into four steps of 22.5 degrees, and both ends are included, which makes
  // five points.
  ASSERT_EQ(arc.size(), 5u);
  EXPECT_FALSE(backend.calls[1].closed);
  for (int k = 0; k < 5; ++k) {
    const double a = k * 22.5 * 3.14159265358979 / 180;
    ExpectPoint(arc[k], 1 + std::cos(a), 2 + std::sin(a), 3);
  }

  int n = 0;
  // An end angle below the start runs on through 0, so this arc spans 20 degrees and not 340. Its
  // two points are its ends, left in ellipsePoints with their count in n.
  d.ellipseArcPoints(c, 1, 1, &n, 350, 10);
  EXPECT_EQ(n, 2);
  EXPECT_NEAR(d.ellipsePoints[1].y, 2 + std::sin(10 * 3.14159265358979 / 180), 1e-9);
  // The angle seen from the centre is turned into the ellipse's parameter: tan t = (2 / 1) * tan
  // 45, so t = 63.43 degrees. The quadrant is kept and the result is not negative: -45 gives
  // 296.57 and 135 gives 116.57.
  EXPECT_NEAR(PDraw::ellipseAngle(2, 1, 45), 63.4349488, 1e-6);
  EXPECT_NEAR(PDraw::ellipseAngle(2, 1, -45), 360 - 63.4349488, 1e-6);
  EXPECT_NEAR(PDraw::ellipseAngle(2, 1, 135), 180 - 63.4349488, 1e-6);

  // Filled: a polygon of the arc's points, the centre not among them.
  d.DrawFilledEllipse(c, 1, 1, 0, 90);
  EXPECT_EQ(backend.calls.back().what, "polygon");
  EXPECT_EQ(backend.calls.back().points.size(), 5u);
  // Other modes draw nothing.
  d.SetDrawMode(static_cast<DR_MODE>(0), DR_COLORS_STANDARD);
  const size_t before = backend.calls.size();
  EXPECT_EQ(d.DrawEllipse(c, 1, 1, 0, 90), 0);
  EXPECT_EQ(backend.calls.size(), before);
}

TEST(DrawPrimitives, FacesRectanglesAndDispatch) {
  RecordingBackend backend(DR_HDC);
  PDraw d(0, DR_HDC, DR_COLORS_STANDARD);
  const double o[3] = {0, 0, 0}, b[3] = {2, 3, 0}, e[3] = {0, 3, 4};
  d.DrawFace(o, b);
  d.DrawFace(o, e);
  ASSERT_EQ(backend.calls.size(), 2u);
  // The two points are opposite corners, and the face lies across the axis in which they agree: z
  // for the first, x for the second. The outline leaves the first corner along the later of the
  // two remaining axes, so y comes before x and z before y.
  const double flat[4][3] = {{0, 0, 0}, {0, 3, 0}, {2, 3, 0}, {2, 0, 0}};
  const double upright[4][3] = {{0, 0, 0}, {0, 0, 4}, {0, 3, 4}, {0, 3, 0}};
  for (int k = 0; k < 4; ++k) {
    ExpectPoint(backend.calls[0].points[k], flat[k][0], flat[k][1], flat[k][2]);
    ExpectPoint(backend.calls[1].points[k], upright[k][0], upright[k][1], upright[k][2]);
  }
  d.DrawRectangle(o, b);
  EXPECT_EQ(backend.calls.back().what, "polyline");
  EXPECT_TRUE(backend.calls.back().closed);
  ExpectPoint(backend.calls.back().points[1], 0, 3, 0);

  const double size[3] = {-1, 2, 3};
  // With a bevel of 0 the call ends up as a plain cube, which the GDI mode does draw.
  d.DrawRoundedCube(o, size, 0);
  EXPECT_EQ(backend.calls.back().what, "cube");
  ExpectPoint(backend.calls.back().points[1], 1, 2, 3);  // edge lengths are absolute
  const size_t before = backend.calls.size();
  EXPECT_EQ(d.DrawRoundedCube(o, size, 1), 0);  // nothing in GDI mode
  EXPECT_EQ(d.DrawTextA(o, nullptr), 0);
  EXPECT_EQ(backend.calls.size(), before);
  d.DrawCircle(o, 2);
  EXPECT_EQ(backend.calls.back().points.size(), 20u);  // GDI: the ellipse outline
  d.SetDrawMode(DR_OPENGL, DR_COLORS_STANDARD);
  const double v[3] = {1, 0, 0};
  EXPECT_EQ(d.DrawTubeArc(o, v, 1, 2, 3, true, 4, 5), 0);
}

TEST(DrawPrimitives, SymbolStrings) {
  RecordingBackend backend(DR_HDC);
  PDraw d(0, DR_HDC, DR_COLORS_STANDARD);
  const double p[3] = {10, 20, 0}, size[2] = {2, 2};
  // Coordinates are hundredths of half the size, measured from the insertion point: with size 2,
  // 100 units are 1, so L100,-50 from (10, 20) ends at (11, 19.5).
  EXPECT_EQ(d.DrawSymbolString(p, size, "M0,0 S+100"), 0);
  // A circle of radius 0.8 (20 outline points) and the two strokes of the plus sign.
  ASSERT_EQ(backend.calls.size(), 3u);
  ExpectPoint(backend.calls[0].points[0], 10.8, 20, 0);
  ExpectPoint(backend.calls[1].points[0], 10 - 0.56, 20, 0);
  ExpectPoint(backend.calls[2].points[1], 10, 20.56, 0);
  backend.calls.clear();
  EXPECT_EQ(d.DrawSymbolString(p, size, "M0,0 L100,-50"), 0);
  ASSERT_EQ(backend.calls.size(), 1u);
  ExpectPoint(backend.calls[0].points[1], 11, 19.5, 0);
  // A command that is not known is returned as its character, where a fully drawn string returns
  // 0.
  EXPECT_EQ(d.DrawSymbolString(p, size, "M0,0 X"), 'X');
}

TEST(DrawInsertionPoints, NearestToTheEyeWins) {
  PDraw d(0, DR_HDC, DR_COLORS_STANDARD);
  const double dmin[3] = {0, 0, 0}, dmax[3] = {800, 600, 0};
  const double eye[3] = {0, 0, 0}, dir[3] = {0, 0, -1}, up[3] = {0, 1, 0};
  d.SetDevice(dmin, dmax, 1);
  d.SetScale(1);
  d.SetViewpoint(eye, dir, up);
  // At scale 1 with the eye at the origin, the origin falls on the window's centre (400, 300).
  // Back lands there, front at (401, 299) and aside at (500, 300). The view looks down -Z, so the
  // larger z is nearer.
  const double back[3] = {0, 0, -5}, front[3] = {1, 1, 5}, aside[3] = {100, 0, 0};
  EXPECT_EQ(d.InspointInsert(1, back, nullptr, nullptr), 1);
  EXPECT_EQ(d.InspointInsert(2, front, nullptr, nullptr), 2);
  EXPECT_EQ(d.InspointInsert(3, aside, nullptr, nullptr), 3);
  const double hit[2] = {400, 300}, edge[2] = {502, 300}, miss[2] = {450, 300};
  // The second argument is the square's full side: 6 reaches 3 pixels each way and takes in both
  // back and front. Front wins by depth although back lies exactly under the point. In the next
  // check, side 4 reaches from 502 to just 500.
  EXPECT_EQ(d.InspointCheck(hit, 6), 2);
  EXPECT_EQ(d.InspointCheck(edge, 4), 3);  // the square's edge counts
  EXPECT_EQ(d.InspointCheck(miss, 6), 0);
  d.InspointReset();
  EXPECT_EQ(d.InspointCheck(hit, 6), 0);
}

TEST(DrawZoom, RectangleFillsTheWindow) {
  PDraw d(0, DR_HDC, DR_COLORS_STANDARD);
  RECT r{100, 100, 300, 250};
  EXPECT_EQ(d.ZoomWindow(nullptr, r), -1);
  // A popup without a border has a client area as large as the window; the asserts below confirm
  // it, since the expected zoom is worked out from 800 by 600.
  HWND wnd = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(wnd, nullptr);
  RECT client{};
  GetClientRect(wnd, &client);
  const double dmin[3] = {0, 0, 0}, dmax[3] = {800, 600, 0};
  const double eye[3] = {0, 0, 0}, dir[3] = {0, 0, -1}, up[3] = {0, 1, 0};
  d.SetDevice(dmin, dmax, 1);
  d.SetScale(2);
  d.SetViewpoint(eye, dir, up);
  ASSERT_EQ(client.right, 800);
  ASSERT_EQ(client.bottom, 600);
  {
    EXPECT_EQ(d.ZoomWindow(wnd, r), 0);
    // The rectangle's centre (200, 175) is 200 pixels left of and 125 above the window's centre,
    // which at scale 2 is (-100, 62.5). It is 200 by 150, a quarter of the window each way, so the
    // scale goes from 2 to 8.
    ExpectPoint(d.view.eyePoint, -100, 62.5, 0);
    EXPECT_DOUBLE_EQ(d.view.scale, 8);
  }
  // A rectangle without size keeps the scale and never divides by zero.
  const double scale = d.view.scale;
  RECT empty{50, 50, 50, 50};
  EXPECT_EQ(d.ZoomWindow(wnd, empty), 0);
  EXPECT_DOUBLE_EQ(d.view.scale, scale);
  DestroyWindow(wnd);
}

TEST(DrawFacePlanes, PlanesOutsideTheExtents) {
  PDraw d(0, DR_HDC, DR_COLORS_STANDARD);
  // Faces 1 to 6 pair up as 1-2, 3-4 and 5-6; a value outside them, such as 0 or 7, has no
  // opposite and gives 0.
  struct { int face, opposite; } pairs[] = {{0, 0}, {7, 0}, {1, 2}, {6, 5}, {3, 4}};
  for (auto& p : pairs) EXPECT_EQ(d.OppositeFace(static_cast<DR_FACE>(p.face)), p.opposite) << p.face;

  DR_MINMAXPOINT box;
  const double lo[3] = {0, -3, 0}, hi[3] = {1, 2, 4};
  d.MinMaxPoint(&box, lo);
  d.MinMaxPoint(&box, hi);
  double cs[4][4];
  d.DimGetDimensionLinesCoordinateSystem(cs, DR_FACE_NY, &box, 5);
  Cgm_coordsystem c(cs);
  // The plane stands 5 beyond the lowest y, -3 - 5 = -8, with its origin at the lowest x and z. Z
  // points away from the box, and X and Y are chosen so that the system stays right-handed.
  ExpectPoint(c.Origin(), 0, -8, 0);
  ExpectPoint(c.X(), 1, 0, 0);
  ExpectPoint(c.Y(), 0, 0, 1);
  ExpectPoint(c.Z(), 0, -1, 0);
  // Face 0 with the default view is the face the viewer sees, +Z.
  d.DimGetDimensionLinesCoordinateSystem(cs, DR_FACE_NONE, &box, 1);
  c = Cgm_coordsystem(cs);
  ExpectPoint(c.Origin(), 0, 0, 5);
  ExpectPoint(c.X(), 1, 0, 0);
  ExpectPoint(c.Y(), 0, 1, 0);
  // Without a box the distance is counted from the world origin, which gives x = -2.
  d.DimGetDimensionLinesCoordinateSystem(cs, DR_FACE_NX, nullptr, 2);
  ExpectPoint(Cgm_coordsystem(cs).Origin(), -2, 0, 0);
}

}  // namespace

namespace {

// The handlers return 0 when no selection is running, 1 when they have used the message and 2 when
// the click cancels. The state is 0 when idle, 1 after the start, 2 while the crosshair follows
// the mouse and 4 while the rectangle is dragged.
TEST(DrawSelectArea, MouseMessagesDriveTheSelection) {
  PDraw d(0, DR_HDC, DR_COLORS_STANDARD);
  HWND wnd = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(wnd, nullptr);
  d.SetHWND(wnd);
  // Idle: nothing happens.
  EXPECT_EQ(d.SelectAreaOnLButtonDown(wnd, 10, 10), 0);
  EXPECT_EQ(d.SelectAreaOnMouseMove(wnd, 10, 10), 0);
  EXPECT_EQ(d.SelectAreaOnLButtonUp(wnd, 10, 10), 0);

  EXPECT_EQ(d.SelectAreaStart(wnd, 5), 0);
  EXPECT_EQ(d.selectArea.state, 1);
  EXPECT_EQ(d.SelectAreaOnLButtonDown(wnd, 10, 10), 2);  // a click before any move cancels
  EXPECT_EQ(d.selectArea.state, 0);
  d.SelectAreaEnd(wnd);

  d.SelectAreaStart(wnd, 0);
  // Mouse coordinates arrive as unsigned 16-bit values, so 65535 stands for -1 and is then limited
  // to the window's edge at 0.
  EXPECT_EQ(d.SelectAreaOnMouseMove(wnd, 65535, 20), 1);  // left of the window: -1
  EXPECT_EQ(d.selectArea.first.x, 0);
  EXPECT_EQ(d.selectArea.state, 2);
  EXPECT_EQ(d.SelectAreaOnLButtonDown(wnd, 200, 150), 1);
  EXPECT_EQ(d.SelectAreaOnMouseMove(wnd, 100, 100), 1);
  EXPECT_EQ(d.selectArea.state, 4);
  EXPECT_EQ(d.SelectAreaOnLButtonUp(wnd, 50, 30), 1);
  EXPECT_EQ(d.selectArea.state, 0);
  // The drag went up and to the left, from (200, 150) to (50, 30); the rectangle comes back with
  // its corners sorted.
  RECT r = d.SelectAreaGetRectangle();
  EXPECT_EQ(r.left, 50);
  EXPECT_EQ(r.top, 30);
  EXPECT_EQ(r.right, 200);
  EXPECT_EQ(r.bottom, 150);

  // A click outside the window while the crosshair follows cancels.
  d.SelectAreaStart(wnd, 0);
  d.SelectAreaOnMouseMove(wnd, 20, 20);
  // The client area is 400 wide, so x = 500 lies outside it.
  EXPECT_EQ(d.SelectAreaOnLButtonDown(wnd, 500, 20), 2);
  d.SelectAreaEnd(wnd);
  DestroyWindow(wnd);
}

// While an area is being selected the cursor is kept over the window's client area (in screen
// coordinates); ending the selection, however it ends, frees it.
TEST(DrawSelectArea, CursorKeptOverTheWindowMeanwhile) {
  PDraw d(0, DR_HDC, DR_COLORS_STANDARD);
  // Placing the window away from the screen's corner makes client and screen coordinates differ:
  // the client area covers 30 to 430 across and 40 to 340 down.
  HWND wnd = CreateWindowExA(0, "STATIC", "", WS_POPUP, 30, 40, 400, 300, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(wnd, nullptr);
  d.SetHWND(wnd);
  const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  // A fatal gtest assertion returns from the function it stands in, which must therefore return
  // void; in this lambda it leaves only the helper, and the test goes on.
  auto expectClip = [](const RECT& want, const char* when) {
    RECT r{};
    ASSERT_TRUE(GetClipCursor(&r));
    EXPECT_EQ(r.left, want.left) << when;
    EXPECT_EQ(r.top, want.top) << when;
    EXPECT_EQ(r.right, want.right) << when;
    EXPECT_EQ(r.bottom, want.bottom) << when;
  };
  SetCursorPos(5, 5);  // off the window: brought onto it
  ASSERT_EQ(d.SelectAreaStart(wnd, 0), 0);
  expectClip(RECT{30, 40, 430, 340}, "started");
  POINT p{};
  GetCursorPos(&p);
  // The right and bottom edges of a clip rectangle are exclusive, so the cursor can reach 429 and
  // 339 at most.
  EXPECT_TRUE(p.x >= 30 && p.x < 430 && p.y >= 40 && p.y < 340) << p.x << "," << p.y;
  EXPECT_EQ(d.selectArea.first.x, p.x - 30);  // the first corner where the cursor now is
  EXPECT_EQ(d.selectArea.first.y, p.y - 40);
  d.SelectAreaOnMouseMove(wnd, 20, 20);
  expectClip(RECT{30, 40, 430, 340}, "crosshair moving");
  EXPECT_EQ(d.SelectAreaOnLButtonDown(wnd, 20, 20), 1);
  d.SelectAreaOnMouseMove(wnd, 100, 90);
  expectClip(RECT{30, 40, 430, 340}, "rubber band");
  EXPECT_EQ(d.SelectAreaOnLButtonUp(wnd, 100, 90), 1);
  expectClip(screen, "selected");
  d.SelectAreaStart(wnd, 0);
  // No button was pressed in this second selection, so the clip has to be released by the ending
  // call itself and not by a button release as above.
  d.SelectAreaEnd(wnd);  // given up
  expectClip(screen, "given up");
  DestroyWindow(wnd);
}

}  // namespace
