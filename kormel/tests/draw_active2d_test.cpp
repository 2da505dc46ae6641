// Tests of the hidden-line 2D back end: the elements the primitives collect, the drawing of the
// collected model with clipping and texts, and the visibility check against the objects' boxes.
#include "draw_test_support.h"

#include <gtest/gtest.h>
#include <zeftest/canvas.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using drawtest::ExpectPoint;

constexpr double kPi = 3.14159265358979323846;

std::vector<int> Types(const gm_model& m) {
  std::vector<int> types;
  for (int i = 0; i < m.count; ++i) types.push_back(m.nodes[i].type);
  return types;
}

gm_point NodePoint(const gm_node& n) { return gm_point{n.data.d[0], n.data.d[1], n.data.d[2]}; }

TEST(DrawActive2D, PolylinesPolygonsAndSolidsBecomeElements) {
  PDraw d(0, DR_ACTIVE2D, DR_COLORS_STANDARD);
  d.penId = 5;
  const double square[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  d.DrawPolyline(4, square, true);
  EXPECT_EQ(Types(d.active2DModel), (std::vector<int>{1001, 1002, 1002, 1002, 1003}));
  ExpectPoint(NodePoint(d.active2DModel.nodes[4]), 0, 0, 0);
  EXPECT_EQ(d.active2DModel.nodes[0].attr, 5);
  EXPECT_EQ(d.active2DModel.nodes[4].attr, 0);  // the end point carries no pen

  d.A2InitActive2D();
  EXPECT_EQ(d.active2DModel.count, 0);
  d.DrawTriangle(square[0], square[1], square[2]);
  EXPECT_EQ(Types(d.active2DModel), (std::vector<int>{2001, 2002, 2003}));

  // Points go through the current coordinate system into world coordinates.
  d.A2InitActive2D();
  const double move[3] = {10, 20, 30};
  d.PushCS();
  d.TranslateCS(move);
  d.DrawLine(square[0], square[1]);
  d.PopCS();
  ExpectPoint(NodePoint(d.active2DModel.nodes[1]), 11, 20, 30);

  // Boxes keep their sizes by magnitude; a zero size is refused by the engine.
  d.A2InitActive2D();
  const double size[3] = {-2, 4, 6}, flat[3] = {0, 4, 6};
  d.DrawCube(square[0], size);
  ASSERT_EQ(Types(d.active2DModel), (std::vector<int>{2501, 2502, 2503, 2504}));
  ExpectPoint(NodePoint(d.active2DModel.nodes[3]), 2, 4, 6);
  d.DrawCube(square[0], flat);
  EXPECT_EQ(d.active2DModel.count, 4);

  // A duct drawn without edges is a hiding surface (bit 256 on its axis node).
  for (bool edges : {false, true}) {
    d.A2InitActive2D();
    const double axis[3] = {1, 0, 0};
    d.DrawTube(square[0], axis, 100, 10, edges);
    ASSERT_EQ(Types(d.active2DModel), (std::vector<int>{2521, 2522, 2523}));
    EXPECT_EQ(d.active2DModel.nodes[1].attr, edges ? 0 : 256);
    ExpectPoint(NodePoint(d.active2DModel.nodes[2]), 20, 100, 0);
  }

  // The bevelled box: 6 face rectangles and 12 bevels of 4 vertices, 8 corner triangles.
  d.A2InitActive2D();
  const double box[3] = {10, 20, 30};
  d.DrawRoundedCube(square[0], box, 2);
  EXPECT_EQ(d.active2DModel.count, 18 * 4 + 8 * 3);
  ExpectPoint(NodePoint(d.active2DModel.nodes[1]), 5, 8, 13);  // vertex 1: +++ corner's x face
  d.A2CloseActive2D();
  EXPECT_EQ(d.active2DModel.count, 0);
}

TEST(DrawActive2D, EllipseAnglesAndAxes) {
  PDraw d(0, DR_ACTIVE2D, DR_COLORS_STANDARD);
  const double c[3] = {0, 0, 0};
  struct Case {
    double rx, ry, start, end;
    double major[3], ratio, from, to;  // degrees
  } cases[] = {
      {2, 1, 90, 0, {2, 0, 0}, 0.5, 90, 360},
      {2, 1, -90, 90, {2, 0, 0}, 0.5, 270, 450},
      {2, 1, 0, 360, {2, 0, 0}, 0.5, 0, 360},
      {1, 2, 0, 360, {0, 2, 0}, 0.5, 270, 630},
  };
  for (const Case& k : cases) {
    d.A2InitActive2D();
    d.DrawEllipse(c, k.rx, k.ry, k.start, k.end);
    ASSERT_EQ(Types(d.active2DModel), (std::vector<int>{1011, 1012, 1013, 1014})) << k.start << " " << k.end;
    ExpectPoint(NodePoint(d.active2DModel.nodes[1]), 0, 0, 1);
    ExpectPoint(NodePoint(d.active2DModel.nodes[2]), k.major[0], k.major[1], k.major[2]);
    const gm_node& angles = d.active2DModel.nodes[3];
    EXPECT_NEAR(angles.data.d[0], k.from * kPi / 180, 1e-9);
    EXPECT_NEAR(angles.data.d[1], k.to * kPi / 180, 1e-9);
    EXPECT_NEAR(angles.data.d[2], k.ratio, 1e-12);
  }
  // Both angles become 360: no sweep, nothing added.
  d.A2InitActive2D();
  d.DrawEllipse(c, 2, 1, 360, 0);
  EXPECT_EQ(d.active2DModel.count, 0);
  d.DrawCircle(c, 3);
  EXPECT_EQ(Types(d.active2DModel), (std::vector<int>{1021, 1022, 1023}));
}

TEST(DrawActive2D, TextLinesCarryTheirAttributeNode) {
  PDraw d(0, DR_ACTIVE2D, DR_COLORS_STANDARD);
  d.penId = 3;
  d.fontId = 105;
  d.textAlign = TA_BOTTOM;
  const double p[3] = {1, 2, 3};
  const std::string text(45, 'x');
  EXPECT_EQ(d.DrawTextA(p, text.c_str()), 0);
  EXPECT_EQ(Types(d.active2DModel), (std::vector<int>{1041, 1042, 1043, 1044, 1045, 1046, 1046, 1046, 1952}));
  EXPECT_EQ(d.active2DModel.nodes[5].attr, 3);  // the first piece holds the count of pieces
  DR_TEXTATTR_NODE attr;
  memcpy(&attr, &d.active2DModel.nodes[8], sizeof attr);
  EXPECT_EQ(attr.pen, 3);
  EXPECT_EQ(attr.fontId, 105);
  EXPECT_EQ(attr.textAlign, TA_BOTTOM);
  EXPECT_DOUBLE_EQ(attr.charHeight, 24.0);
  // An empty text adds nothing.
  d.A2InitActive2D();
  EXPECT_EQ(d.DrawTextA(p, ""), 0);
  EXPECT_EQ(d.active2DModel.count, 0);
}

TEST(DrawActive2D, ClipsSegmentsBoundaryByBoundary) {
  const double lo[2] = {0, 0}, hi[2] = {100, 100};
  struct Case {
    double a[2], b[2];
    int result;
    double ca[2], cb[2];
  } cases[] = {
      {{-50, 50}, {50, 50}, 1, {0, 50}, {50, 50}},     // moved onto x = 0; the last boundary's 1
      {{-50, 50}, {-10, 50}, 2, {-50, 50}, {-10, 50}}, // wholly left: nothing
      {{10, 10}, {90, 90}, 1, {10, 10}, {90, 90}},     // inside
      {{50, -50}, {50, 150}, 0, {50, 0}, {50, 100}},   // cut at both y boundaries, the last one moved
      {{150, 50}, {50, 50}, 1, {100, 50}, {50, 50}},   // the first end beyond x maximum moves
  };
  for (const Case& k : cases) {
    double a[2] = {k.a[0], k.a[1]}, b[2] = {k.b[0], k.b[1]};
    EXPECT_EQ(a2ClipSegment(a, b, lo, hi), k.result) << k.a[0] << "," << k.a[1];
    if (k.result == 2) continue;
    EXPECT_DOUBLE_EQ(a[0], k.ca[0]);
    EXPECT_DOUBLE_EQ(a[1], k.ca[1]);
    EXPECT_DOUBLE_EQ(b[0], k.cb[0]);
    EXPECT_DOUBLE_EQ(b[1], k.cb[1]);
  }
  // A segment along a boundary has no crossing to compute.
  double a[2] = {-5, 20}, b[2] = {-5, 30};
  EXPECT_EQ(a2ClipToBoundary(0, 0, a, b), 2);
}

// A plan view of 200 x 200 pixels, one pixel per unit, the world origin at the centre.
void PlanView(PDraw& d, HDC dc) {
  const double eye[3] = {0, 0, 0}, dir[3] = {0, 0, -1}, up[3] = {0, 1, 0};
  const double lo[3] = {0, 0, 0}, hi[3] = {200, 200, 0};
  d.SetHDC(dc);
  d.SetViewpoint(eye, dir, up);
  d.SetDevice(lo, hi, 1);
  d.SetScale(1);
}

TEST(DrawActive2D, DrawsTheVisibleEdgesOnTheDeviceContext) {
  zeftest::Canvas canvas(200, 200);
  PDraw d(0, DR_ACTIVE2D, DR_COLORS_STANDARD);
  EXPECT_EQ(d.A2DrawHDC(), 0);  // nothing collected: no device context needed
  PlanView(d, canvas.dc);
  // The end of a line at device (10.5, 20.4) is drawn by a step of one pixel along x.
  const double a[3] = {-90, 79.6, 0}, b[3] = {-89.5, 79.6, 0};
  d.SetPen(1);
  d.DrawLine(a, b);
  EXPECT_EQ(d.A2DrawHDC(), 0);
  EXPECT_EQ(canvas.At(11, 20), RGB(0, 0, 0));
  EXPECT_EQ(canvas.At(12, 20), RGB(255, 255, 255));

  // With clipping, what lies left of x = 100 is not drawn.
  d.A2InitActive2D();
  const double clipLo[3] = {100, 0, 0}, clipHi[3] = {200, 200, 0};
  d.SetClipping(true, clipLo, clipHi);
  const double l1[3] = {-50, -50, 0}, l2[3] = {50, -50, 0};
  d.DrawLine(l1, l2);
  d.A2DrawHDC();
  EXPECT_EQ(canvas.At(80, 150), RGB(255, 255, 255));
  EXPECT_EQ(canvas.At(120, 150), RGB(0, 0, 0));
  d.SetClipping(false, nullptr, nullptr);

  // A drawn model stays: a second drawing draws it again; the last pen drawn is the current one.
  EXPECT_EQ(d.active2DModel.count, 2);
  EXPECT_EQ(d.A2DrawHDC(), 0);
  EXPECT_EQ(canvas.At(80, 150), RGB(0, 0, 0));
}

TEST(DrawActive2D, LongTextsAreCutAtTheBuffer) {
  zeftest::Canvas canvas(200, 200);
  PDraw d(0, DR_ACTIVE2D, DR_COLORS_STANDARD);
  PlanView(d, canvas.dc);
  d.fontHeight = 8;
  const std::string text(3000, 'W');
  const double p[3] = {-95, 0, 0};
  d.DrawTextA(p, text.c_str());
  EXPECT_EQ(d.A2DrawHDC(), 0);
  const RECT row{0, 100, 200, 116};
  EXPECT_GT(canvas.Count(RGB(0, 0, 0), row), 0);
}

// A visibility model of one box of 10 x 10 x 10 at the origin, seen from above.
struct VisibilityScene {
  PDraw d{0, DR_HDC, DR_COLORS_STANDARD};
  long box = 0;
  VisibilityScene(int type, bool withSize) {
    const double eye[3] = {0, 0, 100}, dir[3] = {0, 0, -1}, up[3] = {0, 1, 0};
    d.SetViewpoint(eye, dir, up);
    box = d.CreateObj();
    d.SetIntAtt(box, DRATT_OBJTYPE, type);
    Cgm_coordsystem cs;
    d.SetCSAtt(box, DRATT_CS, cs.m);
    const double size[3] = {10, 10, 10};
    if (withSize) d.SetPointAtt(box, DRATT_GEOMETRY, size);
  }
};

TEST(DrawVisibility, BoxesHideWhatLiesBehindThem) {
  VisibilityScene scene(DROBJ_CUBE, true);
  PDraw& d = scene.d;
  EXPECT_EQ(d.InitVisibilityCheck(0, 0), 0);
  const double below[3] = {0, 0, -20}, beside[3] = {30, 0, -20}, above[3] = {0, 0, 20};
  const double across1[3] = {-30, 0, -20}, across2[3] = {30, 0, -20};
  EXPECT_EQ(d.GetWCSPointVisibility(below), 2);
  EXPECT_EQ(d.GetWCSPointVisibility(beside), 0);
  EXPECT_EQ(d.GetWCSPointVisibility(above), 0);
  EXPECT_EQ(d.GetWCSLineVisibility(across1, across2), 1);
  EXPECT_EQ(d.ReleaseVisibilityCheck(), 0);
  EXPECT_EQ(d.GetWCSPointVisibility(below), 0);

  // The parent of the object that shows a measured part is left out of the model.
  const long marker = d.CreateObj();
  d.SetIntAtt(marker, DRATT_OWNER, 77);
  d.SetIntAtt(marker, DRATT_PARENT, static_cast<int>(scene.box));
  d.InitVisibilityCheck(77, 0);
  EXPECT_EQ(d.GetWCSPointVisibility(below), 0);
  d.InitVisibilityCheck(0, 78);
  EXPECT_EQ(d.GetWCSPointVisibility(below), 2);
}

TEST(DrawVisibility, OtherObjectsHideNothing) {
  for (auto [type, withSize] : {std::pair{DROBJ_TUBE, true}, std::pair{DROBJ_CUBE, false}}) {
    VisibilityScene scene(type, withSize);
    scene.d.InitVisibilityCheck(0, 0);
    const double below[3] = {0, 0, -20};
    EXPECT_EQ(scene.d.GetWCSPointVisibility(below), 0) << type;
  }
}

}  // namespace
