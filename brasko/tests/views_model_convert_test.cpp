// From a view's device coordinates to the room's millimetres: a point keeps its sign, a part is
// moved and sized by a rectangle drawn in a view, keeping what is given negative; the extents of
// the room's drawing objects.
#include "bl_test_support.h"

#include "Classes/DBObstacle.h"
#include "Classes/DBProject.h"
#include "Classes/DBRoom.h"
#include "PDraw.h"

namespace {

class ModelConvert : public ::testing::Test {
 protected:
  ModelConvert() {
    room()->Size[0] = 6000;
    room()->Size[1] = 4000;
    room()->Size[2] = 3000;
    room()->Principle = PRINCIPLE_MIXING;
  }
  DB_Room* room() const { return bl_->Project->GetCurrentRoom(); }
  bltest::Instance bl_;
};

// The conversions fit the plan of the 6 x 4 m room into 600 x 400 pixels: 1 pixel = 12 mm, the
// room's centre (3000, 2000) at the pixel (300, 200).
constexpr double kMmPerPixel = 4000 * 1.2 / 400;

TEST_F(ModelConvert, DevicePointsBecomeSignedMillimetres) {
  struct Row {
    int x, y;
    double mmX, mmY;
  } const rows[] = {
      {300, 200, 3000, 2000},
      {350, 150, 3000 + 50 * kMmPerPixel, 2000 + 50 * kMmPerPixel},
      {0, 0, 3000 - 300 * kMmPerPixel, 2000 + 200 * kMmPerPixel},      // left of the room: x < 0
      {300, 400, 3000, 2000 - 200 * kMmPerPixel},                      // below the room: y < 0
  };
  for (const Row& row : rows) {
    double out[3] = {};
    // The eye and the scale given are replaced by the fit.
    ASSERT_EQ(bl_->TranslateDCStoMM(nullptr, row.x, row.y, out, RECT{0, 0, 600, 400}, POINT3D(5, 5, 5), 3, 5), 0);
    EXPECT_NEAR(out[0], row.mmX, 1e-6) << row.x << "," << row.y;
    EXPECT_NEAR(out[1], row.mmY, 1e-6) << row.x << "," << row.y;
  }
  double kept[3] = {1, 2, 3};
  EXPECT_EQ(bl_->TranslateDCStoMM(nullptr, 10, 10, kept, RECT{0, 0, 600, 400}, POINT3D(), 0, 5), -1);
  EXPECT_EQ(kept[0], 1);
  EXPECT_EQ(kept[1], 2);
  EXPECT_EQ(kept[2], 3);
  EXPECT_EQ(bl_->TranslateDCStoMM(nullptr, 10, 10, kept, RECT{0, 0, 0, 0}, POINT3D(), 1, 5), -1);
  EXPECT_EQ(bl_->TranslateDCStoMM(nullptr, 10, 10, nullptr, RECT{0, 0, 600, 400}, POINT3D(), 1, 5), -1);
}

TEST_F(ModelConvert, APartMovesAndSizesByAViewRectangleKeepingWhatIsNegative) {
  ASSERT_EQ(bl_->AddObstacle(), 0);
  DB_Obstacle* obstacle = room()->Obstacles.GetAt(0);
  obstacle->Size[0] = 800, obstacle->Size[1] = 600, obstacle->Size[2] = 1000;
  obstacle->Cs.SetOrigin(POINT3D(3000, 2000, 500));
  const POINT3D before = obstacle->Cs.GetOrigin();
  bl_->Project->Modified = 0;
  // x and dx negative: the x position and x size stay; y 150 px, dy 25 px.
  ASSERT_EQ(bl_->SetPartPosDimDCS(nullptr, 0, POINT3D(-1, 150, -1), POINT3D(-1, 25, -1), RECT{0, 0, 600, 400},
                                  POINT3D(), 1, 5),
            0);
  const POINT3D after = obstacle->Cs.GetOrigin();
  EXPECT_DOUBLE_EQ(after.x, before.x);
  EXPECT_NEAR(after.y, 2000 + 50 * kMmPerPixel, 1e-6);
  EXPECT_DOUBLE_EQ(after.z, 3000 - 1000 / 2);  // z stays as given, then the fit hangs obstacles from the ceiling
  EXPECT_DOUBLE_EQ(obstacle->Size[0], 800);
  EXPECT_NEAR(obstacle->Size[1], 25 * kMmPerPixel, 1e-6);  // the device's downward y, as a size
  EXPECT_DOUBLE_EQ(obstacle->Size[2], 1000);
  EXPECT_EQ(bl_->Project->Modified, 1);

  EXPECT_EQ(bl_->SetPartPosDimDCS(nullptr, 999, POINT3D(), POINT3D(), RECT{0, 0, 600, 400}, POINT3D(), 1, 5), -2);
  EXPECT_EQ(bl_->SetPartPosDimDCS(nullptr, 0, POINT3D(1, 1, 1), POINT3D(1, 1, 1), RECT{0, 0, 0, 0}, POINT3D(), 1, 5),
            -3);
  EXPECT_NEAR(obstacle->Cs.GetOrigin().y, 2000 + 50 * kMmPerPixel, 1e-6);  // the refused move changed nothing
}

TEST_F(ModelConvert, ExtentsOfTheRoomsObjects) {
  DR_MINMAXPOINT world, viewport, device;
  ASSERT_EQ(bl_->GetModelExtents(1, &world, 1, &viewport, 0, &device, 5), 0);
  ASSERT_TRUE(world.fIsValid);
  EXPECT_NEAR(world.min.x, 0, 1e-9);
  EXPECT_NEAR(world.max.x, 6000, 1e-9);
  EXPECT_NEAR(world.max.y, 4000, 1e-9);
  EXPECT_NEAR(world.max.z, 3000, 1e-9);
  EXPECT_TRUE(viewport.fIsValid);
  EXPECT_NEAR(viewport.max.x - viewport.min.x, 6000, 1e-9);
  EXPECT_FALSE(device.fIsValid);
  EXPECT_EQ(bl_->CreateModelPicture(nullptr, nullptr, 0, 5, DR_ACTIVE2D, DR_COLORS_STANDARD), -1);
}

}  // namespace
