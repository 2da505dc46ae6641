// Tests of hit testing, arrows and the connection frame.
#include "draw_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using drawtest::ExpectPoint;
using drawtest::RecordingBackend;

// A view of 400 x 400 pixels along dir, one pixel per unit, the world origin at the centre.
void SetView(PDraw& d, const double dir[3], const double up[3]) {
  const double eye[3] = {0, 0, 0}, lo[3] = {0, 0, 0}, hi[3] = {400, 400, 0};
  d.SetViewpoint(eye, dir, up);
  d.SetDevice(lo, hi, 1);
  d.SetScale(1);
}

const double kPlan[3] = {0, 0, -1}, kNorth[3] = {0, 1, 0};

// An object with the type, a coordinate system through origin (x axis along x), extents and the
// geometry attribute.
long MakeObject(PDraw& d, int type, const double origin[3], const double x[3], const void* geometry, int bytes) {
  const long h = d.CreateObj();
  d.SetIntAtt(h, DRATT_OBJTYPE, type);
  const Cgm_vector ax(x);
  const Cgm_vector n = ax.DefaultNormal();
  Cgm_coordsystem cs;
  cs.SetOrigin(Cgm_point(origin));
  cs.SetX(ax);
  cs.SetY(n.Cross(ax));
  cs.SetZ(n);
  d.SetCSAtt(h, DRATT_CS, cs.m);
  d.SetAtt(h, DRATT_GEOMETRY, geometry, bytes);
  return h;
}

long MakeBox(PDraw& d, const double origin[3], const double size[3]) {
  const double x[3] = {1, 0, 0};
  const long h = MakeObject(d, DROBJ_CUBE, origin, x, size, 24);
  d.MinMaxSetECSCube(h, size);
  return h;
}

TEST(DrawHitTest, ModesOfABoxInPlan) {
  PDraw d(0, DR_HDC, DR_COLORS_STANDARD);
  SetView(d, kPlan, kNorth);
  const double origin[3] = {0, 0, 0}, size[3] = {100, 60, 40};
  const long box = MakeBox(d, origin, size);  // device 150..250 x 170..230
  struct Case {
    RECT r;
    int mode;
    bool hit;
  } cases[] = {
      {{100, 100, 300, 300}, 1, true},   // wholly inside
      {{200, 200, 300, 300}, 1, true},   // overlapping
      {{200, 200, 300, 300}, 2, false},  // not wholly inside
      {{150, 170, 250, 230}, 2, true},   // edges may touch
      {{300, 300, 100, 100}, 2, true},   // normalised
      {{260, 100, 300, 300}, 1, false},  // beside it
      {{200, 200, 500, 500}, 3, true},   // the pixel (200, 200) only
      {{140, 200, 500, 500}, 3, false},
      {{200, 200, 0, 0}, 7, false},
  };
  for (const Case& k : cases)
    EXPECT_EQ(d.IsObjAtPos(box, k.r, k.mode), k.hit) << k.r.left << "," << k.r.top << " mode " << k.mode;

  // Mode 4 over the top face: the top (+Z) and the bottom (-Z) face coincide on the screen.
  ASSERT_TRUE(d.IsObjAtPos(box, RECT{210, 190, 0, 0}, 4));
  int type = 0;
  double fcs[3], ecs[3], wcs[3], dcs[3];
  ASSERT_TRUE(d.GetIntersection(0, &type, fcs, ecs, wcs, nullptr, dcs));
  EXPECT_EQ(type, DR_FACE_PZ);
  ExpectPoint(Cgm_point(fcs), 10, 10, 0);
  ExpectPoint(Cgm_point(ecs), 10, 10, 20);
  ExpectPoint(Cgm_point(wcs), 10, 10, 20);
  EXPECT_NEAR(dcs[0], 210, 1e-9);
  EXPECT_NEAR(dcs[1], 190, 1e-9);
  ASSERT_TRUE(d.GetIntersection(1, &type, nullptr, ecs, nullptr, nullptr, nullptr));
  EXPECT_EQ(type, DR_FACE_NZ);
  ExpectPoint(Cgm_point(ecs), 10, 10, -20);
  EXPECT_FALSE(d.GetIntersection(2, &type, nullptr, nullptr, nullptr, nullptr, nullptr));
  EXPECT_FALSE(d.GetIntersection(10, &type, nullptr, nullptr, nullptr, nullptr, nullptr));
  EXPECT_FALSE(d.GetIntersection(-1, &type, nullptr, nullptr, nullptr, nullptr, nullptr));

  // A handle of 0 keeps the records; an object without extents empties them.
  EXPECT_FALSE(d.IsObjAtPos(0, RECT{210, 190, 0, 0}, 4));
  EXPECT_TRUE(d.GetIntersection(0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
  const long bare = d.CreateObj();
  EXPECT_FALSE(d.IsObjAtPos(bare, RECT{210, 190, 0, 0}, 4));
  EXPECT_FALSE(d.GetIntersection(0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
}

TEST(DrawHitTest, DuctsBySilhouetteAndRay) {
  PDraw d(0, DR_HDC, DR_COLORS_STANDARD);
  SetView(d, kPlan, kNorth);
  const double origin[3] = {0, 0, 0}, x[3] = {1, 0, 0}, geometry[2] = {200, 20};
  const long tube = MakeObject(d, DROBJ_TUBE, origin, x, geometry, sizeof geometry);
  d.MinMaxSetECSTube(tube, 200, 20);
  EXPECT_TRUE(d.IsObjAtPos(tube, RECT{250, 195, 260, 205}, 1));
  EXPECT_FALSE(d.IsObjAtPos(tube, RECT{250, 230, 260, 235}, 1));
  // Picked in the middle of its side: the ray meets the front and the back of the mantle.
  ASSERT_TRUE(d.IsObjAtPos(tube, RECT{200, 200, 0, 0}, 4));
  int type = 0;
  double ecs[3];
  ASSERT_TRUE(d.GetIntersection(0, &type, nullptr, ecs, nullptr, nullptr, nullptr));
  EXPECT_EQ(type, 1000);
  EXPECT_NEAR(std::fabs(ecs[2]), 20, 1e-9);
  ASSERT_TRUE(d.GetIntersection(1, &type, nullptr, nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(type, 1000);
  EXPECT_FALSE(d.GetIntersection(2, &type, nullptr, nullptr, nullptr, nullptr, nullptr));

  // Along its axis from the end: the two end caps, start (-X) then end (+X).
  const double along[3] = {-1, 0, 0}, up[3] = {0, 0, 1};
  SetView(d, along, up);
  ASSERT_TRUE(d.IsObjAtPos(tube, RECT{205, 195, 0, 0}, 4));
  double fcs[3], wcs[3];
  ASSERT_TRUE(d.GetIntersection(0, &type, fcs, nullptr, wcs, nullptr, nullptr));
  EXPECT_EQ(type, DR_FACE_NX);
  ExpectPoint(Cgm_point(wcs), -100, fcs[0], fcs[1]);
  ASSERT_TRUE(d.GetIntersection(1, &type, nullptr, nullptr, wcs, nullptr, nullptr));
  EXPECT_EQ(type, DR_FACE_PX);
  EXPECT_NEAR(wcs[0], 100, 1e-9);
}

TEST(DrawHitTest, FlatObjectsAndObjectsNeverHit) {
  PDraw d(0, DR_HDC, DR_COLORS_STANDARD);
  SetView(d, kPlan, kNorth);
  const double origin[3] = {0, 0, 0}, x[3] = {1, 0, 0};
  const double triangle[6] = {0, 0, 100, 0, 0, 100};
  const long t = MakeObject(d, DROBJ_TRIANGLE, origin, x, triangle, sizeof triangle);
  d.MinMaxSetECSPolygon(t);
  EXPECT_TRUE(d.IsObjAtPos(t, RECT{210, 190, 0, 0}, 4));  // world (10, 10)
  int type = 0;
  double fcs[3];
  ASSERT_TRUE(d.GetIntersection(0, &type, fcs, nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(type, DR_FACE_PZ);
  ExpectPoint(Cgm_point(fcs), 10, 10, 0);
  EXPECT_FALSE(d.IsObjAtPos(t, RECT{290, 110, 0, 0}, 3));  // (90, 90): beyond the long side
  // A band across the triangle: no corner of it lies inside, but the vertical edge crosses it.
  EXPECT_TRUE(d.IsObjAtPos(t, RECT{150, 150, 350, 152}, 1));

  // Two corners are never hit at a point.
  const double segment[4] = {0, 0, 100, 100};
  const long s = MakeObject(d, DROBJ_POLYGON, origin, x, segment, sizeof segment);
  d.MinMaxSetECSPolygon(s);
  EXPECT_FALSE(d.IsObjAtPos(s, RECT{250, 150, 0, 0}, 3));

  // An arrow is found in modes 1 and 2 by its extents only.
  const double dir[3] = {1, 0, 0};
  const long arrow = d.CreateArrowObj(origin, dir, false, 5, 100);
  EXPECT_TRUE(d.IsObjAtPos(arrow, RECT{150, 150, 350, 250}, 2));
  EXPECT_FALSE(d.IsObjAtPos(arrow, RECT{250, 200, 0, 0}, 3));
  EXPECT_FALSE(d.IsObjAtPos(arrow, RECT{240, 190, 260, 210}, 1));
}

// Records the world points of every polygon drawn.
class WorldRecorder : public RecordingBackend {
 public:
  WorldRecorder() : RecordingBackend(DR_HDC) {}
  int Polygon(PDraw& d, int n, const double (*points)[3]) override {
    worlds.emplace_back();
    for (int i = 0; i < n; ++i) worlds.back().push_back(d.TopCS().Apply(Cgm_point(points[i])));
    return RecordingBackend::Polygon(d, n, points);
  }
  std::vector<std::vector<Cgm_point>> worlds;
};

TEST(DrawArrows, CreateAndDrawFacingTheViewer) {
  WorldRecorder rec;
  PDraw d(0, DR_HDC, DR_COLORS_STANDARD);
  SetView(d, kPlan, kNorth);
  const double origin[3] = {0, 0, 0}, dir[3] = {1, 0, 0};
  const long arrow = d.CreateArrowObj(origin, dir, false, 5, 100);
  int length = 0;
  const double* g = static_cast<const double*>(d.GetAtt(arrow, DRATT_GEOMETRY, &length));
  ASSERT_EQ(length, 16);
  EXPECT_EQ(g[0], 100);
  EXPECT_EQ(g[1], 80);
  const auto* mm = static_cast<const DR_MINMAXPOINTS*>(d.GetAtt(arrow, DRATT_MINMAX, &length));
  ASSERT_EQ(length, static_cast<int>(sizeof(DR_MINMAXPOINTS)));
  ExpectPoint(mm->ECS.min, 0, -40, -40);
  ExpectPoint(mm->ECS.max, 100, 40, 40);
  EXPECT_FALSE(mm->WCS.fIsValid);
  EXPECT_EQ(d.GetIntAtt(arrow, DRATT_ARROWREVERSE), 0);
  EXPECT_EQ(d.GetIntAtt(arrow, DRATT_ARROWPEN), 5);
  double m[4][4];
  ASSERT_TRUE(d.GetCSAtt(arrow, DRATT_CS, m));
  ExpectPoint(Cgm_coordsystem(m).Z(), 0, 0, 1);
  ExpectPoint(Cgm_coordsystem(m).Y(), 0, 1, 0);

  // In plan: the tip at x = 100, the head corners at (60, +-40), the shaft 20 either side.
  d.SetPen(3);
  EXPECT_EQ(d.DrawArrow(arrow), 0);
  ASSERT_EQ(rec.worlds.size(), 1u);
  EXPECT_EQ(rec.calls[0].pen, 5);
  EXPECT_EQ(d.penId, 3);
  const auto& p = rec.worlds[0];
  ASSERT_EQ(p.size(), 7u);
  ExpectPoint(p[0], 100, 0, 0);
  ExpectPoint(p[1], 60, 40, 0);
  ExpectPoint(p[3], 0, 20, 0);
  ExpectPoint(p[4], 0, -20, 0);
  ExpectPoint(p[6], 60, -40, 0);
  // Reversed: the tip at the point, the head corners at (40, +-40).
  d.DrawArrow(d.CreateArrowObj(origin, dir, true, 5, 100));
  ExpectPoint(rec.worlds[1][0], 0, 0, 0);
  ExpectPoint(rec.worlds[1][1], 40, 40, 0);

  // Seen along its axis it draws nothing and keeps the pen.
  for (double sign : {1.0, -1.0}) {
    const double along[3] = {sign, 0, 0}, up[3] = {0, 0, 1};
    SetView(d, along, up);
    EXPECT_EQ(d.DrawArrow(arrow), 1);
  }
  EXPECT_EQ(rec.worlds.size(), 2u);
  EXPECT_EQ(d.penId, 3);
  // An object without arrow geometry draws nothing.
  EXPECT_EQ(d.DrawArrow(d.CreateObj()), 1);

  // Pointing up, seen along y and along x: the width goes across the screen each time.
  const double upwards[3] = {0, 0, 1};
  const long standing = d.CreateArrowObj(origin, upwards, false, 5, 100);
  for (int axis : {0, 1}) {
    const double view[3] = {axis == 1 ? 1.0 : 0.0, axis == 0 ? 1.0 : 0.0, 0};
    SetView(d, view, upwards);
    EXPECT_EQ(d.DrawArrow(standing), 0);
    const Cgm_point head = rec.worlds.back()[1];  // a head corner: 60 up, 40 across
    EXPECT_NEAR(head.z, 60, 1e-9);
    EXPECT_NEAR(std::fabs(head.data()[axis]), 40, 1e-9) << axis;
    EXPECT_NEAR(head.data()[1 - axis], 0, 1e-9) << axis;
  }
}

TEST(DrawConnframe, WallsAndFrontRing) {
  const double origin[3] = {0, 0, 0}, x[3] = {1, 0, 0}, z[3] = {0, 0, 1};
  {
    RecordingBackend rec(DR_HDC);
    PDraw d(0, DR_HDC, DR_COLORS_STANDARD);
    EXPECT_EQ(d.DrawConnframe(origin, x, z, -1, 200, 100, 20), 0);
    EXPECT_EQ(d.DrawConnframe(origin, x, z, 10, 0.5, 100, 20), 0);
    EXPECT_EQ(d.DrawConnframe(origin, x, z, 10, 200, 0.5, 20), 0);
    EXPECT_TRUE(rec.calls.empty());
    // Shorter than 1: its outline only, in the frame's own system at x = length / 2.
    d.DrawConnframe(origin, x, z, 0.5, 200, 100, 20);
    ASSERT_EQ(rec.calls.size(), 1u);
    EXPECT_EQ(rec.calls[0].what, "polyline");
    EXPECT_TRUE(rec.calls[0].closed);
    ExpectPoint(d.TopCS().Origin(), 0, 0, 0);  // the stack is as before
    ExpectPoint(rec.calls[0].points[0], 0, -100, -50);
    ExpectPoint(rec.calls[0].points[2], 0, 100, 50);
    rec.calls.clear();
    d.DrawConnframe(origin, x, z, 10, 200, 100, 0.5);
    EXPECT_EQ(rec.calls.size(), 4u);  // the outer walls only
    rec.calls.clear();
    d.DrawConnframe(origin, x, z, 10, 200, 100, 20);
    EXPECT_EQ(rec.calls.size(), 8u);  // in GDI mode no front ring
  }
  PDraw d(0, DR_ACTIVE2D, DR_COLORS_STANDARD);
  d.penId = 7;
  d.DrawConnframe(origin, x, z, 10, 200, 100, 20);
  // Twelve faces of four vertices; the ring's diagonals carry the auxiliary pen.
  ASSERT_EQ(d.active2DModel.count, 12 * 4);
  std::vector<int> ringPens;
  for (int k = 32; k < 48; ++k) ringPens.push_back(d.active2DModel.nodes[k].attr);
  EXPECT_EQ(ringPens, (std::vector<int>{7, 99, 7, 99, 7, 99, 7, 99, 7, 99, 7, 99, 7, 99, 7, 99}));
  for (int k = 0; k < 32; ++k) EXPECT_EQ(d.active2DModel.nodes[k].attr, 7);
  // The front ring lies at x = length.
  EXPECT_NEAR(d.active2DModel.nodes[32].data.d[0], 10, 1e-9);
}

}  // namespace

namespace {

TEST(DrawMembers, HitTestAndDimensioningDefaults) {
  PDraw d(0, DR_HDC, DR_COLORS_STANDARD);
  const CDimensionsSettings& s = d.dimSettings;
  EXPECT_EQ((std::vector<int>{s.horizontalLocation, s.horizontalLocationMode, s.verticalLocation,
                              s.verticalLocationMode, s.group20PartType}),
            (std::vector<int>{2, 1, 3, 1, 181}));
  const int switches[12] = {s.totalDimensions, s.group20Enabled, s.group10Enabled, s.spareFlags[0],
                            s.spareFlags[1],   s.spareFlags[2],  s.group20Length, s.group20Width,
                            s.group20Height,   s.group10Length,  s.group10Width,  s.group10Height};
  for (int v : switches) EXPECT_EQ(v, 1);
  // The records are packed: their fields are compared as values.
  EXPECT_EQ(+s.includeArrows, 0);
  EXPECT_EQ(+s.levelSpacing, 0.0);
  EXPECT_EQ(+s.dimStyle, 0);
  EXPECT_EQ(+s.shortLength, 0.0);
  EXPECT_EQ(d.dimensionCount, 0);
  EXPECT_EQ(d.dimLevels[3][19].count, 0);
  EXPECT_EQ(+d.dimensions[499].dimHandle, 0);
  EXPECT_FALSE(d.hitTest.collectIntersections);
  for (const auto& r : d.hitTest.intersections) EXPECT_EQ(r.type, 0);
}

}  // namespace

// The circle tests, in device x and y: a point on the circle counts as inside; a rectangle is
// partly inside when one of its corners is; the crossing test answers no in every case.
TEST(DrawHitTest, CircleTests) {
  const gm_point c{100, 100, 0};
  const struct {
    gm_point p;
    bool inside;
  } points[] = {{{100, 100, 0}, true}, {{130, 140, 0}, true}, {{131, 140, 0}, false}, {{100, 50, 7}, true}};
  for (const auto& k : points) EXPECT_EQ(objatposPointInsideCircle(k.p, c, 50), k.inside) << k.p.x << ", " << k.p.y;
  const struct {
    RECT r;
    bool partly;
  } rects[] = {{{140, 140, 200, 200}, false},  // no corner inside, though the circle reaches in
               {{130, 140, 200, 200}, true},   // left-top on the circle
               {{0, 0, 200, 200}, false},      // round the whole circle
               {{90, 90, 95, 95}, true}};
  for (const auto& k : rects) {
    EXPECT_EQ(objatposRectPartiallyInsideCircle(k.r, c, 50), k.partly) << k.r.left << ", " << k.r.top;
    EXPECT_FALSE(objatposRectCrossesCircle(k.r, c, 50));
  }
}
