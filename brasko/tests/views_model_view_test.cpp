// The view of the model drawing: the eight view directions, the fit to the room's drawing objects
// with its margin and its default for an empty model, the scale factor's floor, the hatch
// directions, and the depth order with its ties and the device boxes it leaves in the parts.
#include "bl_test_support.h"

#include "Classes/DBObstacle.h"
#include "Classes/DBProject.h"
#include "Classes/DBRoom.h"
#include "Classes/DBSupDevice.h"
#include "views/internal/BLDrawList.h"

#include <cmath>
#include <memory>

namespace {

class ModelView : public ::testing::Test {
 protected:
  ModelView() : draw_(BL_MakeDrawing(DR_ACTIVE2D, DR_COLORS_STANDARD)) {
    const double lo[3] = {0, 0, 0}, hi[3] = {600, 400, 0};
    draw_->SetDevice(lo, hi, 1);
    Room(6, 4, 3);
  }
  DB_Room* room() const { return bl_->Project->GetCurrentRoom(); }
  void Room(double length, double width, double height) {
    room()->Size[0] = length * 1000;
    room()->Size[1] = width * 1000;
    room()->Size[2] = height * 1000;
  }
  // A box object of the owner with its centre and size (mm).
  long Box(int owner, gm_point centre, gm_point size) {
    const long h = draw_->CreateObj();
    double cs[4][4] = {{1, 0, 0, centre.x}, {0, 1, 0, centre.y}, {0, 0, 1, centre.z}, {0, 0, 0, 1}};
    draw_->SetIntAtt(h, DRATT_OBJTYPE, DROBJ_CUBE);
    draw_->SetIntAtt(h, DRATT_OWNER, owner);
    draw_->SetCSAtt(h, DRATT_CS, cs);
    draw_->SetPointAtt(h, DRATT_GEOMETRY, &size.x);
    draw_->MinMaxSetECSCube(h, &size.x);
    return h;
  }
  void View(int code) {
    double eye[3] = {0, 0, 0};
    bl_->SetViewDirection(draw_.get(), code, eye);
  }

  bltest::Instance bl_;
  std::unique_ptr<PDraw> draw_;
};

void ExpectVector(const Cgm_vector& v, double x, double y, double z, int code) {
  EXPECT_NEAR(v.x, x, 1e-9) << "view " << code;
  EXPECT_NEAR(v.y, y, 1e-9) << "view " << code;
  EXPECT_NEAR(v.z, z, 1e-9) << "view " << code;
}

TEST_F(ModelView, ViewCodesGiveTheirDirectionsAndUpVectors) {
  const double r = 1 / std::sqrt(1.5);  // |(-0.5, 1, -0.5)| = sqrt(1.5)
  struct Row {
    int code;
    double d[3], up[3];
  } const rows[] = {
      {1, {-1, 0, 0}, {0, 0, 1}},
      {2, {1, 0, 0}, {0, 0, 1}},
      {3, {0, -1, 0}, {0, 0, 1}},
      {4, {0, 1, 0}, {0, 0, 1}},
      {5, {0, 0, -1}, {0, 1, 0}},
      {6, {0, 0, 1}, {0, -1, 0}},
      {7, {-0.5 * r, r, -0.5 * r}, {0, 0, 0}},  // up: the default normal, checked below
      {8, {0.5 * r, r, -0.5 * r}, {0, 0, 0}},
      {9, {0, 1, 0}, {0, 0, 1}},
      {0, {0, 1, 0}, {0, 0, 1}},
      {-3, {0, 1, 0}, {0, 0, 1}},
      {42, {0, 1, 0}, {0, 0, 1}},
  };
  for (const Row& row : rows) {
    double eye[3] = {10, 20, 30};
    bl_->SetViewDirection(draw_.get(), row.code, eye);
    ExpectVector(draw_->view.viewDirection, row.d[0], row.d[1], row.d[2], row.code);
    ExpectVector(draw_->view.eyePoint, 10, 20, 30, row.code);
    const Cgm_vector& up = draw_->view.upVector;
    if (row.code == 7 || row.code == 8) {
      // Perpendicular to the direction, in its vertical plane, pointing up, of unit length.
      const Cgm_vector& d = draw_->view.viewDirection;
      EXPECT_NEAR(up.x * d.x + up.y * d.y + up.z * d.z, 0, 1e-9);
      EXPECT_NEAR(up.x * d.y - up.y * d.x, 0, 1e-9);
      EXPECT_GT(up.z, 0);
      EXPECT_NEAR(up.Length(), 1, 1e-9);
    } else {
      ExpectVector(up, row.up[0], row.up[1], row.up[2], row.code);
    }
  }
  bl_->SetViewDirection(nullptr, 5, nullptr);  // no drawing object: nothing happens
}

TEST_F(ModelView, FitLeavesAMarginAndShowsTwoMetresOfAnEmptyModel) {
  View(5);
  bl_->FitViewToModel(draw_.get());
  EXPECT_DOUBLE_EQ(draw_->view.scale, 400.0 / 2000);  // 2000 mm both ways into 600 x 400
  Box(0, {3000, 2000, 1500}, {6000, 4000, 3000});
  draw_->SetScale(7);
  bl_->FitViewToModel(draw_.get());
  EXPECT_DOUBLE_EQ(draw_->view.scale, std::min(400 / (4000 * 1.2), 600 / (6000 * 1.2)));
  // The eye looks at the box's centre, so the room's middle lands in the device's middle.
  const Cgm_point centre = draw_->view.wcsToDcs.Apply(gm_point{3000, 2000, 1500});
  EXPECT_NEAR(centre.x, 300, 1e-6);
  EXPECT_NEAR(centre.y, 200, 1e-6);
  // A flat box (no height in the view) gets the default for its missing extent only.
  draw_->DeleteObjSys();
  Box(0, {0, 0, 0}, {5000, 0, 0});
  View(5);
  bl_->FitViewToModel(draw_.get());
  EXPECT_DOUBLE_EQ(draw_->view.scale, std::min(400.0 / 2000, 600 / (5000 * 1.2)));
  bl_->FitViewToModel(nullptr);
}

TEST_F(ModelView, ScaleFactorNeverGoesBelowTheFloor) {
  struct Row {
    double scale, factor, expected;
  } const rows[] = {{1, 2, 2}, {0.5, 0.5, 0.25}, {1, 0.001, 0.005}, {0.01, 0.1, 0.005}, {1, -3, 0.005}};
  for (const Row& row : rows) {
    draw_->SetScale(row.scale);
    bl_->SetViewScale(draw_.get(), row.factor);
    EXPECT_DOUBLE_EQ(draw_->view.scale, row.expected) << row.scale << " x " << row.factor;
  }
  bl_->SetViewScale(nullptr, 2);
}

TEST(ModelHatch, DirectionsFollowThePatternAndTheView) {
  struct Row {
    int pattern;
    gm_vector view, expected;
  } const rows[] = {
      {1, {0, 0, -1}, {1, 0, 0}},   {1, {1, 0, 0}, {0, 1, 0}},    {2, {0, 0, -1}, {0, 1, 0}},
      {2, {0, 1, 0}, {0, 0, 1}},    {3, {0, 0, -1}, {-1, 1, 1}},  {3, {0, 1, 0}, {-1, 1, 1}},
      {3, {0, -1, 0}, {1, 1, 1}},   {3, {-1, 0, 0}, {1, -1, 1}},  {3, {1, 0, 0}, {1, 1, 1}},
      {4, {0, -1, 0}, {-1, 1, 1}},  {4, {1, 0, 0}, {1, -1, 1}},   {4, {0, 0, -1}, {1, 1, 1}},
      {5, {0, 0, -1}, {0, 0, 0}},   {0, {0, 1, 0}, {0, 0, 0}},
  };
  for (const Row& row : rows) {
    const gm_vector h = BL_HatchDirection(row.pattern, row.view);
    EXPECT_EQ(h.x, row.expected.x) << "pattern " << row.pattern << " view " << row.view.x << row.view.y << row.view.z;
    EXPECT_EQ(h.y, row.expected.y) << "pattern " << row.pattern << " view " << row.view.x << row.view.y << row.view.z;
    EXPECT_EQ(h.z, row.expected.z) << "pattern " << row.pattern << " view " << row.view.x << row.view.y << row.view.z;
  }
}

TEST_F(ModelView, DepthOrderDrawsFarthestFirstAndTiesInListOrder) {
  ASSERT_EQ(bl_->AddObstacle(), 0);
  ASSERT_EQ(bl_->AddDevice(210, "TSD-300"), 0);
  const int obstacle = room()->Obstacles.GetAt(0)->GetId();
  const int device = room()->SupDevices.GetAt(0)->GetId();
  Box(room()->GetId(), {3000, 2000, 1500}, {6000, 4000, 3000});
  const long ceiling = Box(device, {1500, 1000, 2975}, {300, 300, 50});
  const long floor = Box(obstacle, {4000, 3000, 1000}, {1000, 500, 2000});
  const long twin = Box(0, {2000, 3000, 1000}, {400, 500, 2000});  // as deep as the obstacle but along x
  struct Row {
    int view;
    long first, second, third;
  } const rows[] = {
      {5, floor, twin, ceiling},  // from above: the floor's parts are farther than the ceiling's
      {6, ceiling, floor, twin},  // from below the face gives no depth: all tie, list order
      {4, floor, twin, ceiling},  // along +y: the larger y is farther, the tie in list order
      {3, ceiling, floor, twin},  // along -y: the smaller y
      {1, ceiling, twin, floor},  // along -x: the smaller x
      {8, floor, twin, ceiling},  // obliquely from the south-west, above: along the view direction
  };
  for (const Row& row : rows) {
    View(row.view);
    BL_DrawList list(*draw_, *bl_.get());
    list.Collect();
    ASSERT_EQ(list.Count(), 4);
    ASSERT_NE(list.RoomItem(), nullptr);
    EXPECT_EQ(list.RoomItem()->part, room());
    long order[3] = {};
    for (long& h : order) {
      BL_DrawItem* item = list.Farthest();
      ASSERT_NE(item, nullptr);
      h = item->handle;
      item->drawn = 1;
    }
    EXPECT_EQ(list.Farthest(), nullptr);
    EXPECT_EQ(order[0], row.first) << "view " << row.view;
    EXPECT_EQ(order[1], row.second) << "view " << row.view;
    EXPECT_EQ(order[2], row.third) << "view " << row.view;
  }
}

TEST_F(ModelView, ListingStoresEachPartsDeviceBox) {
  ASSERT_EQ(bl_->AddObstacle(), 0);
  DB_Obstacle* obstacle = room()->Obstacles.GetAt(0);
  Box(obstacle->GetId(), {1000, 1000, 500}, {1000, 500, 1000});
  View(5);
  draw_->SetScale(0.1);
  BL_DrawList list(*draw_, *bl_.get());
  list.Collect();
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Item(0)->part, obstacle);
  EXPECT_EQ(list.Item(1), nullptr);
  // 100 x 50 x 100 device units; the corner of least x, greatest y (device y runs down) and least z.
  EXPECT_NEAR(obstacle->DrawnSize.x, 100, 1e-9);
  EXPECT_NEAR(obstacle->DrawnSize.y, 50, 1e-9);
  EXPECT_NEAR(obstacle->DrawnSize.z, 100, 1e-9);
  const Cgm_point corner = draw_->view.wcsToDcs.Apply(gm_point{500, 750, 1000});
  EXPECT_NEAR(obstacle->DrawnLow.x, corner.x, 1e-9);
  EXPECT_NEAR(obstacle->DrawnLow.y, corner.y, 1e-9);
}

}  // namespace
