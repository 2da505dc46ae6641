// Pictures of the room's objects drawn through the interface, compared with the expected pictures
// kept beside the tests (BRASKO_UPDATE_PICTURES set: they are made anew): the device kinds' symbols
// with obstacles and split lines in plan, throw bubbles in plan, a displacement room from the front
// with its temperature scale and head-height line, and the 5 m rulers of a long room.
#include "views_objects_support.h"

#include <gtest/gtest.h>
#include <zeftest/canvas.h>

#include <cstdlib>
#include <string>

namespace {

using objectstest::RoomScene;

constexpr int kPlan = 5, kFront = 4;

void ExpectRoomPicture(RoomScene& scene, int part, int view, const std::string& name) {
  zeftest::Canvas canvas(640, 420);
  RECT r{0, 0, canvas.w, canvas.h};
  ASSERT_GT(scene.bl()->DrawModel(nullptr, nullptr, canvas.dc, nullptr, &r, part, view, DR_HDC, DR_COLORS_STANDARD),
            0);
  zeftest::ExpectPicture(canvas, std::string(BRASKO_TEST_PICTURES) + "/" + name + ".png", name, 0.002,
                         std::getenv("BRASKO_UPDATE_PICTURES") != nullptr);
}

TEST(ViewsObjectsPicture, DeviceKindsObstaclesAndSplitsInPlan) {
  RoomScene scene(8, 5, 3);
  scene.room()->SplitX = 1;
  scene.room()->SplitY = 1;
  const int kinds[] = {1100, 1200, 1300, 1400, 1500, 1600, 1700, 1800};
  for (int k = 0; k < 8; ++k) {
    DB_SupDevice* device = scene.Device("TSD-400", 800 + 900.0 * k, k % 2 ? 3600 : 1400, 2700);
    ASSERT_NE(device, nullptr);
    device->Kind = kinds[k];
  }
  scene.room()->SetCurrentPart(scene.room()->SupDevices.GetAt(2));
  scene.Obstacle(1500, 4300, 1000, 2000, 600, 2000);
  scene.Obstacle(6500, 500, 400, 1200, 800, 800);
  ExpectRoomPicture(scene, -1, kPlan, "views_objects_plan");
}

TEST(ViewsObjectsPicture, ThrowBubblesInPlan) {
  RoomScene scene(8, 5, 3);
  scene.room()->Airflow = 80;
  ASSERT_NE(scene.Device("TSD-400", 2000, 2500, 3000), nullptr);
  ASSERT_NE(scene.Device("TSD-400", 6000, 2500, 3000), nullptr);
  scene.Obstacle(4000, 4400, 1000, 1500, 800, 2000);
  ExpectRoomPicture(scene, 0, kPlan, "views_objects_bubbles");
}

TEST(ViewsObjectsPicture, DisplacementRoomFromTheFront) {
  RoomScene scene(6, 4, 3);
  DB_Room* room = scene.room();
  room->Principle = PRINCIPLE_DISPLACEMENT;
  room->ExhaustTemp = 26.3;
  room->FloorTemp = 20.4;
  room->Airflow = 120;
  // A wall-standing unit at the rear wall, 750 wide, 330 deep and 1100 high.
  DB_SupDevice* device = scene.Device("TDL-315", 3000, 3835, 550);
  ASSERT_NE(device, nullptr);
  device->Size[0] = 750, device->Size[1] = 330, device->Size[2] = 1100;
  scene.Obstacle(1000, 2000, 400, 1200, 800, 800);
  ExpectRoomPicture(scene, 0, kFront, "views_objects_section");
}

TEST(ViewsObjectsPicture, LongRoomRulers) {
  RoomScene scene(25, 8, 3.5);
  for (int k = 0; k < 5; ++k) ASSERT_NE(scene.Device("TSD-400", 2500 + 5000.0 * k, 4000, 3500), nullptr);
  ExpectRoomPicture(scene, -1, kPlan, "views_objects_ruler25");
}

}  // namespace
