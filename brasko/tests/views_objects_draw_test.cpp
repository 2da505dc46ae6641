// Tests of the drawing of the room's objects, read back from a metafile recording of the GDI back
// end: the metre rulers and their labels, the head-height line, the split lines, the temperature
// scale of a displacement room, the direction symbols of the device kinds, the shapes of the device
// models and the bubbles kept within the room.
#include "views_objects_support.h"

#include "PLib/NullValues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using objectstest::Drawing;
using objectstest::Recording;
using objectstest::RoomScene;
using Strings = std::vector<std::string>;

constexpr int kPlan = 5, kFront = 4;
constexpr int kWidth = 600, kHeight = 400;
constexpr COLORREF kGrey = 0x808080;

// The current room drawn through the interface (its own drawing object, GDI, standard colours),
// part filter -1 (no bubbles), recorded.
Recording DrawRoom(RoomScene& scene, int view) {
  return objectstest::Record([&](HDC dc) {
    RECT r{0, 0, kWidth, kHeight};
    EXPECT_GT(scene.bl()->DrawModel(nullptr, nullptr, dc, nullptr, &r, -1, view, DR_HDC, DR_COLORS_STANDARD), 0);
  });
}

// The texts of the recording that are not those of the rulers (ruler labels are digits and "m").
Strings NonRulerTexts(const Recording& r) {
  Strings out;
  for (const auto& t : r.texts)
    if (t.text.find_first_not_of("0123456789m") != std::string::npos) out.push_back(t.text);
  return out;
}

// The box around a shape's points (left, top, right, bottom).
RECT BoxOf(const objectstest::Shape& s) {
  RECT box{s.points[0].x, s.points[0].y, s.points[0].x, s.points[0].y};
  for (const POINT& p : s.points) {
    box.left = std::min(box.left, p.x), box.right = std::max(box.right, p.x);
    box.top = std::min(box.top, p.y), box.bottom = std::max(box.bottom, p.y);
  }
  return box;
}

// The boxes of the black closed polylines of five points, in drawing order.
std::vector<RECT> Outlines(const Recording& r) {
  std::vector<RECT> out;
  for (const auto& s : r.LinesOf(PS_SOLID, 0))
    if (s.points.size() == 5) out.push_back(BoxOf(s));
  return out;
}

// A catalogue device in the middle of the room drawn as the solid of the given shape codes and
// sizes (mm), without a direction symbol.
DB_SupDevice* ShapedDevice(RoomScene& scene, int shape, int turned, double x, double y, double z) {
  DB_SupDevice* device = scene.Device("TSD-400", 3000, 2000, 1500);
  if (!device) return nullptr;
  device->Kind = 1000;  // no direction symbol
  device->ModelShape1 = turned;
  device->ModelShape2 = shape;
  device->Size[0] = x, device->Size[1] = y, device->Size[2] = z;
  return device;
}

// The room's outline: the black closed polyline of five points.
RECT Outline(const Recording& r) {
  const std::vector<RECT> outlines = Outlines(r);
  if (!outlines.empty()) return outlines[0];
  ADD_FAILURE() << "no outline";
  return RECT{};
}

TEST(ViewsObjectsDraw, RulersStepAndLabelByRoomSize) {
  struct Row {
    double l, w, h;
    int view;
    Strings labels;  // the horizontal ruler's, its "0", then the vertical ruler's
  };
  const Row rows[] = {
      {6, 4, 3, kPlan, {"1", "2", "3", "4", "5", "6m", "0", "1", "2", "3", "4m"}},
      {6, 4, 3, kFront, {"1", "2", "3", "4", "5", "6m", "0", "1", "2", "3m"}},
      {6.5, 4, 2.5, kFront, {"1", "2", "3", "4", "5", "6m", "0", "1", "2m"}},
      // Over 20 m a tick every 5 m: 25 m long and 8 m wide.
      {25, 8, 3, kPlan, {"5", "10", "15", "20", "25m", "0", "5m"}},
      // The height alone counts too.
      {8, 6, 21, kFront, {"5m", "0", "5", "10", "15", "20m"}},
  };
  for (const Row& row : rows) {
    RoomScene scene(row.l, row.w, row.h);
    const Recording r = DrawRoom(scene, row.view);
    EXPECT_EQ(r.Strings(), row.labels) << row.l << " x " << row.w << " x " << row.h;
  }
  // The 25 m ruler's labels run left to right under the outline, centred at their ticks.
  RoomScene scene(25, 8, 3);
  const Recording r = DrawRoom(scene, kPlan);
  const RECT outline = Outline(r);
  ASSERT_GE(r.texts.size(), 5u);
  for (int k = 0; k < 5; ++k) {
    EXPECT_NEAR(r.texts[k].x, outline.left + (outline.right - outline.left) * (k + 1) / 5.0, 1.5) << k;
    EXPECT_GT(r.texts[k].y, outline.bottom);
    EXPECT_EQ(r.texts[k].align, static_cast<UINT>(TA_CENTER | TA_TOP));
  }
}

TEST(ViewsObjectsDraw, HeadHeightLineInSideViewsOfHighRooms) {
  struct Row {
    double h;
    int view;
    size_t lines;
  };
  // In 3D along both back walls.
  const Row rows[] = {{3, kFront, 1}, {3, 1, 1}, {3, 7, 2}, {3, 8, 2}, {1.8, kFront, 0}, {1.8, 7, 0}, {3, kPlan, 0}};
  for (const Row& row : rows) {
    RoomScene scene(6, 4, row.h);
    const Recording r = DrawRoom(scene, row.view);
    const auto lines = r.LinesOf(PS_DASH, 0);
    ASSERT_EQ(lines.size(), row.lines) << row.h << " view " << row.view;
    if (row.lines == 0 || row.view != kFront) continue;
    // Across the whole width at 1.8 of 3 m.
    const RECT outline = Outline(r);
    const auto& p = lines[0].points;
    EXPECT_EQ(std::min(p.front().x, p.back().x), outline.left);
    EXPECT_EQ(std::max(p.front().x, p.back().x), outline.right);
    EXPECT_NEAR(p[0].y, outline.bottom - (outline.bottom - outline.top) * 0.6, 1);
  }
}

// A 3D view shows the floor and the two walls the view looks towards, the floor's near edges
// and a back wall's near edge with rulers, and both split lines on the floor.
TEST(ViewsObjectsDraw, TheRoomIn3D) {
  struct Row {
    int view;
    UINT heightAlign;  // the height ruler's labels: left of its edge or right of it
  };
  for (const Row row : {Row{7, TA_RIGHT | TA_BASELINE}, Row{8, TA_LEFT | TA_BASELINE}}) {
    SCOPED_TRACE(row.view);
    RoomScene scene(6, 4, 3);
    scene.room()->SplitX = scene.room()->SplitY = 1;
    const Recording r = DrawRoom(scene, row.view);
    EXPECT_EQ(r.Strings(), (Strings{"1", "2", "3", "4", "5", "6m", "0", "1", "2", "3", "4m", "1", "2", "3m"}));
    ASSERT_EQ(r.texts.size(), 14u);
    for (size_t k = 11; k < 14; ++k) EXPECT_EQ(r.texts[k].align, row.heightAlign) << k;
    EXPECT_EQ(r.LinesOf(PS_DASH, kGrey).size(), 2u);
    // Three outlines: the two walls, rising above the floor from its back edges, then the floor.
    const std::vector<RECT> outlines = Outlines(r);
    ASSERT_EQ(outlines.size(), 3u);
    const RECT floor = outlines[2];
    for (int k = 0; k < 2; ++k) {
      EXPECT_LT(outlines[k].top, floor.top) << k;
      EXPECT_LT(outlines[k].bottom, floor.bottom) << k;
    }
    // The ruler labels lie outside the floor, under its near edges.
    for (size_t k = 0; k < 11; ++k) EXPECT_GT(r.texts[k].y, floor.top) << k;
  }
}

TEST(ViewsObjectsDraw, SplitLinesByViewAndCount) {
  struct Row {
    int splitX, splitY, view;
    size_t lines;
  };
  // Along x seen from above and from the front; along y from above (across) and from the side.
  const Row rows[] = {{2, 0, kPlan, 2}, {2, 0, kFront, 2}, {2, 0, 1, 0}, {0, 1, kPlan, 1},
                      {0, 3, 1, 3},     {0, 3, kFront, 0}, {2, 1, kPlan, 3}, {0, 0, kPlan, 0}};
  for (const Row& row : rows) {
    RoomScene scene(6, 4, 3);
    scene.room()->SplitX = row.splitX;
    scene.room()->SplitY = row.splitY;
    const Recording r = DrawRoom(scene, row.view);
    EXPECT_EQ(r.LinesOf(PS_DASH, kGrey).size(), row.lines) << row.splitX << "/" << row.splitY << " view " << row.view;
  }
  // Split count 2 along x: at one and two thirds of the width, from wall to wall.
  RoomScene scene(6, 4, 3);
  scene.room()->SplitX = 2;
  const Recording r = DrawRoom(scene, kPlan);
  const RECT outline = Outline(r);
  const auto lines = r.LinesOf(PS_DASH, kGrey);
  ASSERT_EQ(lines.size(), 2u);
  for (int k = 0; k < 2; ++k) {
    EXPECT_NEAR(lines[k].points[0].x, outline.left + (outline.right - outline.left) * (k + 1) / 3.0, 1);
    EXPECT_EQ(std::abs(lines[k].points[0].y - lines[k].points[1].y), outline.bottom - outline.top);
  }
}

TEST(ViewsObjectsDraw, TemperatureScaleOfADisplacementRoomFromTheSide) {
  struct Row {
    int unit;
    double upper, lower;  // degrees Celsius
    int principle, view;
    Strings texts;
  };
  const Row rows[] = {
      {BL_UNIT_DEGC, 26, 20, PRINCIPLE_DISPLACEMENT, kFront,
       {"18#", "20#", "22#", "24#", "26#", "28#", "20.0#", "26.0#"}},
      // 21.5 to 22.4: a span of 4 gives a step of 1; 23 makes the upper end odd, raised to 26.
      {BL_UNIT_DEGC, 22.4, 21.5, PRINCIPLE_DISPLACEMENT, 1, {"20#", "21#", "22#", "23#", "24#", "21.5#", "22.4#"}},
      {BL_UNIT_DEGC, 23, 21.5, PRINCIPLE_DISPLACEMENT, 1, {"20#", "22#", "24#", "26#", "21.5#", "23.0#"}},
      // 68 to 78.8 degrees Fahrenheit.
      {BL_UNIT_DEGF, 26, 20, PRINCIPLE_DISPLACEMENT, kFront,
       {"66#", "68#", "70#", "72#", "74#", "76#", "78#", "80#", "68.0#", "78.8#"}},
      // A span of 20 or more is scaled by 5.
      {BL_UNIT_DEGC, 40, 20, PRINCIPLE_DISPLACEMENT, kFront, {"18#", "23#", "28#", "33#", "38#", "20.0#", "40.0#"}},
      {BL_UNIT_DEGC, 26, 20, PRINCIPLE_DISPLACEMENT, kPlan, {}},
      {BL_UNIT_DEGC, 26, 20, PRINCIPLE_MIXING, kFront, {}},
      {BL_UNIT_DEGC, NULLDOUBLE, 20, PRINCIPLE_DISPLACEMENT, kFront, {}},
      // An upper temperature so far below the lower one that the scale has no span draws none.
      {BL_UNIT_DEGC, 22, 25, PRINCIPLE_DISPLACEMENT, kFront, {}},
  };
  for (const Row& row : rows) {
    RoomScene scene(6, 4, 3);
    DB_Room* room = scene.room();
    room->Principle = row.principle;
    room->ExhaustTemp = row.upper;
    room->FloorTemp = row.lower;
    scene.bl()->Settings.TemperatureUnit = row.unit;
    const std::string unit = scene.bl()->GetStrParam(row.unit, nullptr);
    Strings expected;
    for (std::string t : row.texts) expected.push_back(t.replace(t.size() - 1, 1, unit));
    const Recording r = DrawRoom(scene, row.view);
    EXPECT_EQ(NonRulerTexts(r), expected) << row.upper << "/" << row.lower << " view " << row.view;
  }
  // The gradient line runs from the lower temperature on the floor to the upper under the ceiling.
  RoomScene scene(6, 4, 3);
  scene.room()->Principle = PRINCIPLE_DISPLACEMENT;
  scene.room()->ExhaustTemp = 26;
  scene.room()->FloorTemp = 20;
  const Recording r = DrawRoom(scene, kFront);
  const RECT outline = Outline(r);
  const double w = outline.right - outline.left;
  bool found = false;
  for (const auto& s : r.LinesOf(PS_SOLID, 0))
    if (s.points.size() == 2 && std::abs(std::abs(s.points[0].y - s.points[1].y) - (outline.bottom - outline.top)) <= 1) {
      EXPECT_NEAR(s.points[0].x, outline.left + w * 2 / 10, 1);  // 20 on the scale 18..28
      EXPECT_NEAR(s.points[1].x, outline.left + w * 8 / 10, 1);  // 26
      found = true;
    }
  EXPECT_TRUE(found);
}

// Triangles of arrows, circles and "?" texts a device of the kind adds to the drawing.
TEST(ViewsObjectsDraw, DirectionSymbolsOfTheDeviceKinds) {
  struct Row {
    int kind;
    size_t triangles, extraLines;
    bool question;
  };
  const Row rows[] = {{1100, 1, 0, false}, {1200, 2, 0, false}, {1300, 2, 0, false}, {1400, 3, 0, false},
                      {1500, 4, 0, false}, {1600, 4, 4, false}, {1900, 4, 4, false}, {1700, 0, 1, false},
                      {0, 0, 0, true},     {1800, 0, 0, true},  {3000, 0, 0, true},  {5000, 0, 0, true},
                      {1000, 0, 0, false}};
  RoomScene empty(6, 4, 3);
  const Recording bare = DrawRoom(empty, kPlan);
  for (const Row& row : rows) {
    RoomScene scene(6, 4, 3);
    DB_SupDevice* device = scene.Device("TSD-400", 3000, 2000, 2700);
    ASSERT_NE(device, nullptr);
    device->Kind = row.kind;
    device->ModelShape1 = 0;
    device->ModelShape2 = 1;
    const Recording r = DrawRoom(scene, kPlan);
    size_t triangles = 0;
    for (const auto& p : r.polygons) triangles += p.points.size() == 3;
    EXPECT_EQ(triangles, row.triangles) << row.kind;
    // The device's box is one polygon; each arrow adds its line.
    EXPECT_EQ(r.polygons.size(), 1 + row.triangles) << row.kind;
    EXPECT_EQ(r.polylines.size(), bare.polylines.size() + row.triangles + row.extraLines) << row.kind;
    const Strings texts = NonRulerTexts(r);
    EXPECT_EQ(texts, row.question ? Strings{"?"} : Strings{}) << row.kind;
  }
}

TEST(ViewsObjectsDraw, DeviceModelShapes) {
  struct Row {
    int shape, turned;
    double x, y, z;
    bool drawn;
  };
  RoomScene empty(6, 4, 3);
  const int bare = DrawRoom(empty, kPlan).shapes;
  const Row rows[] = {
      {1, 0, 300, 200, 100, true},  {2, 0, 300, 300, 100, true}, {2, 1, 300, 100, 100, true},
      {2, 1, 100, 300, 100, true},  {3, 0, 300, 200, 100, true}, {3, 1, 300, 200, 100, true},
      // A lying cylinder of unequal sizes across its axis (y differs from z, z from x): no shape.
      {2, 1, 300, 200, 100, false},
  };
  for (const Row& row : rows) {
    RoomScene scene(6, 4, 3);
    ASSERT_NE(ShapedDevice(scene, row.shape, row.turned, row.x, row.y, row.z), nullptr);
    const Recording r = DrawRoom(scene, kPlan);
    EXPECT_EQ(r.shapes > bare, row.drawn) << row.shape << "/" << row.turned;
  }
}

// In a 3D view a solid shows the faces it turns to the eye: three of a box, the side and the
// upper end of a standing round body, the side and one end of a lying one.
TEST(ViewsObjectsDraw, SolidsIn3DShowTheirFacesTowardsTheEye) {
  {
    RoomScene scene(6, 4, 3);
    ASSERT_NE(scene.Obstacle(4000, 1000, 1000, 1000, 800, 2000), nullptr);
    const Recording r = DrawRoom(scene, 7);
    ASSERT_EQ(r.polygons.size(), 3u);
    for (const auto& face : r.polygons) {
      EXPECT_EQ(face.points.size(), 4u);
      EXPECT_EQ(face.penColour, 0xC6C3C6u);
    }
  }
  struct Row {
    int shape, turned;
    double x, y, z;
    size_t polygons;
  };
  const Row rows[] = {
      {1, 0, 300, 200, 100, 3}, {2, 0, 300, 300, 100, 2}, {2, 1, 300, 100, 100, 2},
      {2, 1, 100, 300, 100, 2}, {2, 1, 300, 200, 100, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.shape) + "/" + std::to_string(row.turned) + " " + std::to_string(row.y));
    RoomScene scene(6, 4, 3);
    ASSERT_NE(ShapedDevice(scene, row.shape, row.turned, row.x, row.y, row.z), nullptr);
    const Recording r = DrawRoom(scene, 7);
    ASSERT_EQ(r.polygons.size(), row.polygons);
    if (row.shape == 1) {
      for (const auto& face : r.polygons) EXPECT_EQ(face.points.size(), 4u);
    } else if (row.polygons == 2) {
      // The mantle: both ends of the run of about half the 32 sides that face the eye.
      const size_t mantle = r.polygons[0].points.size();
      EXPECT_EQ(mantle % 2, 0u);
      EXPECT_GE(mantle, 30u);
      EXPECT_LE(mantle, 36u);
      EXPECT_EQ(r.polygons[1].points.size(), 32u);
    }
  }
}

TEST(ViewsObjectsDraw, ObstacleHatchedInItsColour) {
  RoomScene scene(6, 4, 3);
  DB_Obstacle* obstacle = scene.Obstacle(4000, 1000, 1000, 1000, 800, 2000);
  ASSERT_NE(obstacle, nullptr);
  const Recording r = DrawRoom(scene, kPlan);
  ASSERT_EQ(r.polygons.size(), 1u);
  EXPECT_EQ(r.polygons[0].penColour, 0xC6C3C6u);
  EXPECT_EQ(r.polygons[0].points.size(), 4u);
  scene.room()->SetCurrentPart(obstacle);
  EXPECT_EQ(DrawRoom(scene, kPlan).polygons[0].penColour, 0x0082FFu);
}

TEST(ViewsObjectsDraw, BubblePointsOutsideTheRoomLieOnItsEdge) {
  RoomScene scene(6, 4, 3);
  DB_SupDevice* device = scene.Device("TSD-400", 3000, 2000, 2700);
  ASSERT_NE(device, nullptr);
  THROWBUBBLE bubble;
  const double corners[][2] = {{-1000, -500}, {7000, 1000}, {8000, 5000}, {2000, 4500}, {3000, 2000}};
  for (const auto& c : corners) bubble.push_back(c[0], c[1], 0);
  device->Bubbles.Append(bubble);
  // Drawn through the steps of the interface with the bubbles as they are (a drawing with part
  // filter 0 through DrawModel would make them anew).
  const double plan[3] = {0, 0, -1};
  const Recording r = objectstest::Record([&](HDC dc) {
    Drawing drawing(scene.bl(), DR_HDC, plan, kWidth, kHeight);
    drawing->SetHDC(dc);
    ASSERT_EQ(scene.bl()->CreateModelObjects(&*drawing, 0), 0);
    scene.bl()->FitViewToModel(&*drawing);
    scene.bl()->DrawObjects(*drawing);
    drawing->SetHDC(nullptr);
  });
  const RECT outline = Outline(r);
  const objectstest::Shape* drawn = nullptr;
  for (const auto& p : r.polygons)
    if (p.points.size() == 5) drawn = &p;
  ASSERT_NE(drawn, nullptr);
  EXPECT_EQ(drawn->penColour, static_cast<COLORREF>(scene.bl()->Settings.BubbleColor1));
  const POINT expected[5] = {{outline.left, outline.bottom},
                             {outline.right, outline.bottom - (outline.bottom - outline.top) / 4},
                             {outline.right, outline.top},
                             {outline.left + (outline.right - outline.left) / 3, outline.top},
                             {(outline.left + outline.right) / 2, (outline.top + outline.bottom) / 2}};
  for (int k = 0; k < 5; ++k) {
    EXPECT_NEAR(drawn->points[k].x, expected[k].x, 1) << k;
    EXPECT_NEAR(drawn->points[k].y, expected[k].y, 1) << k;
  }
}

}  // namespace
