// A whole session through the page records alone, as the desktop pages drive it: a new project
// with two rooms, the ventilation values, an automatic selection placed from its results, a
// device moved and its properties and results read, then saved and reopened with the same
// records.
#include "bl_test_support.h"

#include "Bl/BLPageRecords.h"
#include "PLib/NullValues.h"
#include "PProj/PProj.h"

#include <cstring>
#include <string>

namespace {

// What the session reads back from the pages, compared after reopening.
struct Seen {
  std::string title;
  double length = 0, width = 0, height = 0;
  double airflow = 0;
  int devices = 0;
  double x = 0, y = 0;
  std::string product;
  std::string room2;
};

Seen Look(C_BLDll* bl) {
  Seen seen;
  DLG_MENU_AND_TAB menu = {};
  bl->MenuAndTab_UpdateCurrentRoomList(&menu);
  EXPECT_NE(+menu.rooms, nullptr);
  if (menu.rooms) {
    seen.room2 = menu.rooms[1].text;
    EXPECT_EQ(bl->SetCurrentRoom(static_cast<int>(+menu.rooms[0].value)), 0);
  }
  bl->MenuAndTab_FreeVar(&menu);

  DLG_ROOM_DESCRIPTION room = {};
  EXPECT_EQ(bl->RoomDescription_ReadVar(&room), 0);
  EXPECT_EQ(bl->RoomDescription_UpdateVar(&room), 0) << +room.message;
  seen.title = room.title;
  seen.length = room.length, seen.width = room.width, seen.height = room.height;
  bl->RoomDescription_FreeVar(&room);

  DLG_VENTILATION ventilation = {};
  EXPECT_EQ(bl->Ventilation_ReadVar(&ventilation), 0);
  bl->Ventilation_UpdateVar(&ventilation);
  seen.airflow = ventilation.values[VENT_AIRFLOW];

  DLG_DEVICE_POSITION position = {};
  EXPECT_EQ(bl->DevicePosition_ReadVar(&position), 0);
  seen.devices = position.deviceCount;
  bl->DevicePosition_FreeVar(&position);

  DLG_DEVICE_PLACEMENT place = {};
  if (bl->PlaceDevice_ReadVar(&place) == 0) {
    seen.x = place.x;
    seen.y = place.y;
  }
  DLG_DEVICE_PROPERTIES properties = {};
  if (bl->DeviceProperties_ReadVar(&properties, 0, nullptr) == 0)
    seen.product = properties.productCode;
  bl->DeviceProperties_FreeVar(&properties);
  return seen;
}

TEST(BlPageSession, ANewProjectThroughThePagesSavedAndReopened) {
  bltest::Instance bl;
  ASSERT_EQ(bl->NewProject(), 0);

  // Two rooms through the room page; the first is named and sized.
  DLG_ROOM_DESCRIPTION room = {};
  ASSERT_EQ(bl->RoomDescription_ReadVar(&room), 0);
  ASSERT_EQ(bl->RoomDescription_UpdateVar(&room), 0) << +room.message;
  DLG_MENU_AND_TAB menu = {};
  ASSERT_EQ(bl->MenuAndTab_UpdateCurrentRoomList(&menu), 0);
  ASSERT_NE(+menu.rooms, nullptr);
  const int first = static_cast<int>(menu.rooms[0].value);
  bl->MenuAndTab_FreeVar(&menu);
  snprintf(room.title, sizeof(room.title), "Office");
  room.length = 8, room.width = 5, room.height = 2.7;
  ASSERT_EQ(bl->RoomDescription_UpdateVar(&room), 0) << +room.message;
  ASSERT_EQ(bl->RoomDescription_WriteVar(&room), 0);
  ASSERT_EQ(bl->RoomDescription_AddRoom(&room), 0);
  EXPECT_NE(+room.roomId, first);
  bl->RoomDescription_FreeVar(&room);
  ASSERT_EQ(bl->SetCurrentRoom(first), 0);

  // The room airflow is given.
  DLG_VENTILATION ventilation = {};
  ASSERT_EQ(bl->Ventilation_ReadVar(&ventilation), 0);
  ASSERT_EQ(bl->Ventilation_UpdateVar(&ventilation), 0) << +ventilation.message;
  ventilation.given[VENT_AIRFLOW] = 1;
  ventilation.values[VENT_AIRFLOW] = 160;
  ASSERT_EQ(bl->Ventilation_UpdateVar(&ventilation), 0) << +ventilation.message;
  ASSERT_EQ(bl->Ventilation_WriteVar(&ventilation), 0);

  // Automatic selection: criteria, search, and the first accepted result placed.
  DLG_AUTOMATIC_SELECTION selection = {};
  ASSERT_EQ(bl->AutomaticDeviceSelection_ReadVar(&selection), 0);
  selection.minDevices = 1;
  selection.maxDevices = 4;
  ASSERT_EQ(bl->AutomaticDeviceSelection_UpdateVar(&selection), 0);
  ASSERT_EQ(bl->AutomaticDeviceSelection_WriteVar(&selection), 0);
  bl->AutomaticDeviceSelection_FreeVar(&selection);
  ASSERT_EQ(bl->AutomaticDeviceSelection_Search(), 0);
  DLG_DEVICE_RESULTS results = {};
  const int rows = bl->DeviceResults_ReadVar(&results, 0);
  ASSERT_GT(rows, 0);
  const std::string code = results.rows[0].productCode;
  const int count = results.rows[0].devices;
  bl->DeviceResults_FreeVar(&results);
  ASSERT_EQ(bl->DeviceResults_SaveSelectedResult(code.c_str(), count), 0);

  // One device moved; its properties read.
  DLG_DEVICE_POSITION position = {};
  ASSERT_EQ(bl->DevicePosition_ReadVar(&position), 0);
  ASSERT_EQ(+position.deviceCount, count);
  ASSERT_EQ(bl->SetCurrentPart(+position.devices[0].id), 0);
  bl->DevicePosition_FreeVar(&position);
  DLG_DEVICE_PLACEMENT place = {};
  ASSERT_EQ(bl->PlaceDevice_ReadVar(&place), 0);
  place.x = 1.5;
  place.y = 1.2;
  ASSERT_EQ(bl->PlaceDevice_UpdateVar(&place), 0) << +place.message;
  ASSERT_EQ(bl->PlaceDevice_WriteVar(&place), 0);
  DLG_DEVICE_PROPERTIES properties = {};
  ASSERT_EQ(bl->DeviceProperties_ReadVar(&properties, 0, nullptr), 0);
  EXPECT_EQ(std::string(+properties.productCode), code);
  bl->DeviceProperties_FreeVar(&properties);
  DLG_ISOVEL_VIEW isovel = {};
  ASSERT_EQ(bl->IsovelView_ReadVar(&isovel), 0);
  ASSERT_EQ(bl->IsovelView_WriteVar(&isovel), 0);
  bl->IsovelView_FreeVar(&isovel);

  const Seen before = Look(bl.get());
  EXPECT_EQ(before.title, "Office");
  EXPECT_DOUBLE_EQ(before.length, 8);
  EXPECT_DOUBLE_EQ(before.airflow, 160);
  EXPECT_EQ(before.devices, count);
  EXPECT_DOUBLE_EQ(before.x, 1.5);
  EXPECT_EQ(before.product, code);
  EXPECT_EQ(before.room2, "2: ---");

  const std::string file = bl.dir().file("session.prj");
  ASSERT_EQ(bl->SaveProject(file.c_str()), 0);
  ASSERT_EQ(bl->NewProject(), 0);
  ASSERT_EQ(bl->LoadProject(file.c_str(), PROJ_MODE_RDWR), 0);
  const Seen after = Look(bl.get());
  EXPECT_EQ(after.title, before.title);
  EXPECT_DOUBLE_EQ(after.length, before.length);
  EXPECT_DOUBLE_EQ(after.width, before.width);
  EXPECT_DOUBLE_EQ(after.height, before.height);
  EXPECT_DOUBLE_EQ(after.airflow, before.airflow);
  EXPECT_EQ(after.devices, before.devices);
  EXPECT_DOUBLE_EQ(after.x, before.x);
  EXPECT_DOUBLE_EQ(after.y, before.y);
  EXPECT_EQ(after.product, before.product);
  EXPECT_EQ(after.room2, before.room2);
}

}  // namespace
