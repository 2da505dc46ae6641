// Tests of the drawing objects made for the current room: the room's box and the widening box of
// a displacement room, devices turned by their plan angle with their pens and marks, bubbles as
// polygons, obstacles, a device drawn alone, and the refusals.
#include "views_objects_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using objectstest::Drawing;
using objectstest::RoomScene;

constexpr int kAttWithBubbles = 30005;

std::vector<long> Objects(PDraw& draw) {
  Pvector<long, 32> list;
  draw.GetObjList(list);
  std::vector<long> out;
  for (int i = 0; i < list.Count(); ++i) out.push_back(list[i]);
  return out;
}

void ExpectBox(PDraw& draw, long h, const double size[3], const double extents[3]) {
  EXPECT_EQ(draw.GetIntAtt(h, DRATT_OBJTYPE), DROBJ_CUBE);
  double geometry[3];
  ASSERT_EQ(draw.GetPointAtt(h, DRATT_GEOMETRY, geometry), 1);
  for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(geometry[k], size[k]) << k;
  int length = 0;
  const auto* box = static_cast<const DR_MINMAXPOINTS*>(draw.GetAtt(h, DRATT_MINMAX, &length));
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(box->ECS.fIsValid);
  EXPECT_DOUBLE_EQ(box->ECS.max.x - box->ECS.min.x, extents[0]);
  EXPECT_DOUBLE_EQ(box->ECS.max.y - box->ECS.min.y, extents[1]);
  EXPECT_DOUBLE_EQ(box->ECS.max.z - box->ECS.min.z, extents[2]);
  EXPECT_DOUBLE_EQ(box->ECS.min.x, -extents[0] / 2);  // centred on the object's origin
}

void ExpectOrigin(PDraw& draw, long h, double x, double y, double z) {
  double cs[4][4];
  ASSERT_EQ(draw.GetCSAtt(h, DRATT_CS, cs), 1);
  EXPECT_DOUBLE_EQ(cs[0][3], x);
  EXPECT_DOUBLE_EQ(cs[1][3], y);
  EXPECT_DOUBLE_EQ(cs[2][3], z);
}

class ViewsObjectsModel : public ::testing::Test {
protected:
  ViewsObjectsModel() : scene_(6, 4, 3), drawing_(scene_.bl(), DR_HDC, kPlan, 600, 400) {}
  static constexpr double kPlan[3] = {0, 0, -1};
  RoomScene scene_;
  Drawing drawing_;
};

TEST_F(ViewsObjectsModel, RoomDevicesAndObstaclesInStoreOrder) {
  DB_Room* room = scene_.room();
  DB_SupDevice* first = scene_.Device("TSD-400", 1500, 2000, 2700);
  DB_SupDevice* second = scene_.Device("TSD-400", 4500, 2000, 2700);
  ASSERT_TRUE(first && second);
  second->PlanAngle = 90;
  DB_Obstacle* cabinet = scene_.Obstacle(5000, 500, 1000, 800, 600, 2000);
  DB_Obstacle* beam = scene_.Obstacle(3000, 3500, 2800, 6000, 300, 400);
  room->SetCurrentPart(second);
  ASSERT_EQ(scene_.bl()->CreateModelObjects(&*drawing_, -1), 0);

  PDraw& d = *drawing_;
  const std::vector<long> objects = Objects(d);
  ASSERT_EQ(objects.size(), 5u);  // a mixing room has no widening box
  // The room: its id, an unturned system at its centre, its size.
  EXPECT_EQ(d.GetIntAtt(objects[0], DRATT_OWNER), room->GetId());
  EXPECT_EQ(d.GetIntAtt(objects[0], DRATT_PEN), 1);
  ExpectBox(d, objects[0], room->Size, room->Size);
  ExpectOrigin(d, objects[0], 3000, 2000, 1500);
  // Devices in list order, the current one with pen 7; no bubble mark without bubbles.
  EXPECT_EQ(d.GetIntAtt(objects[1], DRATT_OWNER), first->GetId());
  EXPECT_EQ(d.GetIntAtt(objects[1], DRATT_PEN), 6);
  EXPECT_EQ(d.GetIntAtt(objects[2], DRATT_OWNER), second->GetId());
  EXPECT_EQ(d.GetIntAtt(objects[2], DRATT_PEN), 7);
  EXPECT_EQ(d.GetIntAtt(objects[2], kAttWithBubbles), 0);
  ExpectBox(d, objects[2], second->Size, second->Size);
  ExpectOrigin(d, objects[2], 4500, 2000, 2700);
  // The quarter turn: the device's x axis runs along the room's -y.
  double cs[4][4];
  d.GetCSAtt(objects[2], DRATT_CS, cs);
  EXPECT_EQ(cs[0][0], 0.0);
  EXPECT_EQ(cs[1][0], -1.0);
  // Obstacles last, unturned at their origins.
  EXPECT_EQ(d.GetIntAtt(objects[3], DRATT_OWNER), cabinet->GetId());
  EXPECT_EQ(d.GetIntAtt(objects[3], DRATT_PEN), 4);
  ExpectBox(d, objects[3], cabinet->Size, cabinet->Size);
  ExpectOrigin(d, objects[3], 5000, 500, 1000);
  EXPECT_EQ(d.GetIntAtt(objects[4], DRATT_OWNER), beam->GetId());
  room->SetCurrentPart(beam);
  ASSERT_EQ(scene_.bl()->CreateModelObjects(&*drawing_, -1), 0);
  EXPECT_EQ(Objects(d).size(), 5u);  // the store is made anew
  EXPECT_EQ(d.GetIntAtt(Objects(d)[4], DRATT_PEN), 5);
}

TEST_F(ViewsObjectsModel, DisplacementRoomGetsTheWideningBox) {
  DB_Room* room = scene_.room();
  room->Principle = PRINCIPLE_DISPLACEMENT;
  ASSERT_EQ(scene_.bl()->CreateModelObjects(&*drawing_, 0), 0);
  PDraw& d = *drawing_;
  const std::vector<long> objects = Objects(d);
  ASSERT_EQ(objects.size(), 2u);
  const double wide[3] = {7200, 4800, 3600};
  EXPECT_EQ(d.GetIntAtt(objects[1], DRATT_OWNER), 0);
  ExpectBox(d, objects[1], wide, wide);
  ExpectOrigin(d, objects[1], 3000, 2000, 1500);
  // The fit sees the wider box: the world extents reach 0.6 m beyond each wall.
  DR_MINMAXPOINT world;
  d.MinMaxUpdateAllObjects(true, &world, false, nullptr, false, nullptr);
  EXPECT_DOUBLE_EQ(world.min.x, -600);
  EXPECT_DOUBLE_EQ(world.max.z, 3300);
}

TEST_F(ViewsObjectsModel, BubblesAsPolygonsOfTheirDevice) {
  DB_Room* room = scene_.room();
  DB_SupDevice* device = scene_.Device("TSD-400", 3000, 2000, 2700);
  ASSERT_NE(device, nullptr);
  // Two bubbles of the device (the second of the second kind) and an empty one, which is left out.
  THROWBUBBLE bubble;
  for (int k = 0; k < 4; ++k) bubble.push_back(1000.0 * k, 500.0 + k, 0);
  device->Bubbles.Append(bubble);
  device->Bubbles.Append(THROWBUBBLE());
  bubble.flag = 1;
  device->Bubbles.Append(bubble);
  room->SetCurrentPart(device);
  ASSERT_EQ(scene_.bl()->CreateModelObjects(&*drawing_, 0), 0);

  PDraw& d = *drawing_;
  const std::vector<long> objects = Objects(d);
  ASSERT_EQ(objects.size(), 4u);
  EXPECT_EQ(d.GetIntAtt(objects[1], kAttWithBubbles), 1);
  const int pens[2] = {10, 12};
  for (int b = 0; b < 2; ++b) {
    const long h = objects[2 + b];
    EXPECT_EQ(d.GetIntAtt(h, DRATT_OBJTYPE), DROBJ_POLYGON);
    EXPECT_EQ(d.GetIntAtt(h, DRATT_OWNER), device->GetId());
    EXPECT_EQ(d.GetIntAtt(h, DRATT_PEN), pens[b]);
    ExpectOrigin(d, h, 3000, 2000, 2700);
    int length = 0;
    const auto* xy = static_cast<const double*>(d.GetAtt(h, DRATT_GEOMETRY, &length));
    ASSERT_EQ(length, 4 * 16);
    double last[2];
    memcpy(last, xy + 6, sizeof last);
    EXPECT_EQ(last[0], 3000.0);
    EXPECT_EQ(last[1], 503.0);
    EXPECT_EQ(d.GetAtt(h, DRATT_MINMAX, &length), nullptr);  // no extents of its own
  }
  // Not current: pens 9 and 11.
  room->SetCurrentPart(nullptr);
  scene_.bl()->CreateModelObjects(&*drawing_, 0);
  EXPECT_EQ(d.GetIntAtt(Objects(d)[2], DRATT_PEN), 9);
  EXPECT_EQ(d.GetIntAtt(Objects(d)[3], DRATT_PEN), 11);
  // Without bubbles (a negative filter) the device carries no mark and no bubble is made.
  scene_.bl()->CreateModelObjects(&*drawing_, -1);
  EXPECT_EQ(Objects(d).size(), 2u);
  EXPECT_EQ(d.GetIntAtt(Objects(d)[1], kAttWithBubbles), 0);
}

TEST_F(ViewsObjectsModel, OneDeviceAloneWithWiderExtents) {
  scene_.Device("TSD-400", 1000, 1000, 2700);
  DB_SupDevice* device = scene_.Device("TSD-400", 3000, 2000, 2700);
  scene_.Obstacle(5000, 500, 1000, 800, 600, 2000);
  ASSERT_EQ(scene_.bl()->CreateModelObjects(&*drawing_, device->GetId()), 0);
  PDraw& d = *drawing_;
  const std::vector<long> objects = Objects(d);
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_EQ(d.GetIntAtt(objects[0], DRATT_OWNER), device->GetId());
  const double wider[3] = {device->Size[0] + 90, device->Size[1] + 90, device->Size[2] + 90};
  ExpectBox(d, objects[0], device->Size, wider);
  // An id of no device gives an empty store.
  ASSERT_EQ(scene_.bl()->CreateModelObjects(&*drawing_, device->GetId() + 100), 0);
  EXPECT_TRUE(Objects(d).empty());
}

TEST_F(ViewsObjectsModel, RefusedWithoutARoomOrDrawing) {
  PDraw& d = *drawing_;
  d.CreateObj();
  EXPECT_EQ(scene_.bl()->CreateModelObjects(nullptr, 0), -1);
  scene_.bl()->CloseProject();
  EXPECT_EQ(scene_.bl()->CreateModelObjects(&d, 0), -1);
  EXPECT_EQ(Objects(d).size(), 1u);  // the store is left as it was
}

}  // namespace
