// The sample project the build makes: it opens through the interface, and its five rooms hold
// what the printouts and views need of a project (both ventilation principles, supply devices of
// every family, exhaust valves, obstacles, every room selected for printing, every content
// chosen); saved again it reads back the same.
#include "bl_test_support.h"
#include "sample_project.h"

#include "Bl/BLPageRecords.h"
#include "Classes/DBExhDevice.h"
#include "Classes/DBProject.h"
#include "Classes/DBObstacle.h"
#include "Classes/DBRoom.h"
#include "Classes/DBSupDevice.h"
#include "PLib/NullValues.h"
#include "PProj/PProj.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

struct RoomSeen {
  std::string name;
  int principle = 0;
  double length = 0, width = 0;
  double airflow = 0;
  int devices = 0, obstacles = 0;
  std::string product;                // of the first supply device
  std::vector<std::string> products;  // of every supply device
  int exhaust = 0;
  std::string exhaustProduct;
  double measuringPressure = 0;  // Pa, of each exhaust valve
  int printed = 0;
};

std::vector<RoomSeen> Look(C_BLDll* bl) {
  std::vector<RoomSeen> seen;
  DLG_MENU_AND_TAB menu = {};
  EXPECT_EQ(bl->MenuAndTab_UpdateCurrentRoomList(&menu), 0);
  std::vector<int> ids;
  for (int i = 0; menu.rooms && menu.rooms[i].value != NULLFLOAT; ++i)
    ids.push_back(static_cast<int>(menu.rooms[i].value));
  bl->MenuAndTab_FreeVar(&menu);
  for (size_t i = 0; i < ids.size(); ++i) {
    RoomSeen room;
    EXPECT_EQ(bl->SetCurrentRoom(ids[i]), 0);
    DLG_ROOM_DESCRIPTION description = {};
    EXPECT_EQ(bl->RoomDescription_ReadVar(&description), 0);
    room.name = description.title;
    room.principle = description.principle;
    room.length = description.length, room.width = description.width;
    bl->RoomDescription_FreeVar(&description);
    DLG_VENTILATION ventilation = {};
    EXPECT_EQ(bl->Ventilation_ReadVar(&ventilation), 0);
    room.airflow = ventilation.values[VENT_AIRFLOW];
    DLG_DEVICE_POSITION position = {};
    EXPECT_EQ(bl->DevicePosition_ReadVar(&position), 0);
    room.devices = position.deviceCount;
    room.obstacles = position.obstacleCount;
    if (position.deviceCount > 0)
      room.product = position.devices[0].productName;
    for (int k = 0; k < position.deviceCount; ++k)
      room.products.push_back(position.devices[k].productName);
    bl->DevicePosition_FreeVar(&position);
    DLG_EXHAUST_DEVICE exhaust = {};
    EXPECT_EQ(bl->ExhaustDevice_ReadVar(&exhaust), 0);
    room.exhaust = exhaust.include ? exhaust.number : 0;
    room.exhaustProduct = exhaust.include ? exhaust.productCode : "";
    bl->ExhaustDevice_FreeVar(&exhaust);
    if (DB_ExhDevice* valve = bl->Project->GetCurrentRoom()->ExhDevice; exhaust.include && valve)
      room.measuringPressure = valve->GetMeasuringPressure();
    DLG_PRINT_ROOM print = {};
    print.index = static_cast<int>(i);
    EXPECT_EQ(bl->Print_GetCurrentRoom(&print), 0);
    room.printed = print.selected;
    seen.push_back(room);
  }
  return seen;
}

TEST(SamplesProject, FiveRoomsOfBothPrinciplesWithDevicesAndObstacles) {
  bltest::Installation install;
  bltest::Instance bl;
  sampletest::SampleProject sample;
  ASSERT_EQ(bl->LoadProject(sample.path().c_str(), PROJ_MODE_RDWR), 0);
  const struct {
    int principle;
    double length, width, airflow;
    int obstacles;
    const char* family;
    const char* also;  // a further product in the room
    int exhaust;
    const char* exhaustProduct;
  } expected[] = {
      {1, 6, 4, 60, 1, "TSD", "", 0, ""},
      {1, 8, 5, 180, 0, "TSD", "TWG-400x150", 5, "TEV-125"},
      {2, 9, 7, 320, 1, "TDL", "", 6, "TEV-160"},
      {1, 12, 8, 280, 2, "TSD", "", 8, "TEV-125"},
      {2, 10, 6, 360, 0, "TDL", "", 6, "TEV-160"},
  };
  const std::vector<RoomSeen> rooms = Look(bl.get());
  ASSERT_EQ(rooms.size(), std::size(expected));
  for (size_t i = 0; i < rooms.size(); ++i) {
    SCOPED_TRACE(rooms[i].name);
    EXPECT_EQ(rooms[i].name, sampletest::kSampleRooms[i]);
    EXPECT_EQ(rooms[i].principle, expected[i].principle);
    EXPECT_DOUBLE_EQ(rooms[i].length, expected[i].length);
    EXPECT_DOUBLE_EQ(rooms[i].width, expected[i].width);
    EXPECT_DOUBLE_EQ(rooms[i].airflow, expected[i].airflow);
    EXPECT_GT(rooms[i].devices, 0);
    EXPECT_EQ(rooms[i].product.rfind(expected[i].family, 0), 0u) << rooms[i].product;
    if (*expected[i].also) {
      EXPECT_EQ(rooms[i].products.back().rfind(expected[i].also, 0), 0u) << rooms[i].products.back();
    }
    EXPECT_EQ(rooms[i].obstacles, expected[i].obstacles);
    EXPECT_EQ(rooms[i].exhaust, expected[i].exhaust);
    EXPECT_EQ(rooms[i].exhaustProduct, expected[i].exhaustProduct);
    // Each valve's share of the exhaust airflow is one it is made for: it is set at a measuring
    // pressure in the usual range, not at several hundred pascals.
    if (expected[i].exhaust) {
      EXPECT_GT(rooms[i].measuringPressure, 50);
      EXPECT_LT(rooms[i].measuringPressure, 150);
    }
    EXPECT_EQ(rooms[i].printed, 1);
  }
  // Every content of the printout, the plan and one side view, as PDF.
  DLG_PRINT print = {};
  ASSERT_EQ(bl->Print_ReadVar(&print), 0);
  EXPECT_EQ(print.rooms, 5);
  EXPECT_EQ(print.catalogue + print.technical + print.deviceList + print.co2 + print.summary, 5);
  EXPECT_EQ(print.views, 3);
  EXPECT_EQ(print.outputKind, 1);
  DLG_PROJECT_INFORMATION info = {};
  ASSERT_EQ(bl->ProjectInformation_ReadVar(&info), 0);
  EXPECT_STREQ(info.projectName, "Riverside office building");

  // Saved and opened again, it holds the same.
  const std::string again = bl.dir().file("again.zwp");
  ASSERT_EQ(bl->SaveProject(again.c_str()), 0);
  ASSERT_EQ(bl->NewProject(), 0);
  ASSERT_EQ(bl->LoadProject(again.c_str(), PROJ_MODE_RDWR), 0);
  const std::vector<RoomSeen> reopened = Look(bl.get());
  ASSERT_EQ(reopened.size(), rooms.size());
  for (size_t i = 0; i < rooms.size(); ++i) {
    EXPECT_EQ(reopened[i].name, rooms[i].name);
    EXPECT_EQ(reopened[i].devices, rooms[i].devices);
    EXPECT_EQ(reopened[i].product, rooms[i].product);
    EXPECT_EQ(reopened[i].obstacles, rooms[i].obstacles);
  }
}

// Each room has the type it is, and its supply devices stand clear of its beams and ducts, so the
// printout's views show every device with its throw.
TEST(SamplesProject, RoomsHaveTheirTypesAndNoDeviceSitsInAnObstacle) {
  bltest::Installation install;
  bltest::Instance bl;
  sampletest::SampleProject sample;
  ASSERT_EQ(bl->LoadProject(sample.path().c_str(), PROJ_MODE_RDWR), 0);
  const int types[] = {1, 2, 3, 1, 4};  // office, meeting room, classroom, office, restaurant
  DB_Project* project = bl->Project;
  ASSERT_EQ(project->Rooms.size(), static_cast<int>(std::size(types)));
  for (int r = 0; r < project->Rooms.size(); ++r) {
    DB_Room* room = project->Rooms.GetAt(r);
    SCOPED_TRACE(room->RoomName);
    EXPECT_EQ(room->RoomType, types[r]);
    ASSERT_EQ(bl->SetCurrentRoom(room->GetId()), 0);
    for (int d = 0; d < room->SupDevices.size(); ++d) {
      DB_SupDevice* device = room->SupDevices.GetAt(d);
      for (int o = 0; o < room->Obstacles.size(); ++o) {
        DB_Obstacle* obstacle = room->Obstacles.GetAt(o);
        bool apart = false;
        for (int axis = 0; axis < 3; ++axis) {
          const double a = axis == 0 ? device->PositionX() : axis == 1 ? device->PositionY() : device->PositionZ();
          const double b = axis == 0 ? obstacle->PositionX() : axis == 1 ? obstacle->PositionY() : obstacle->PositionZ();
          const double reach = ((axis == 0   ? device->DimensionX() + obstacle->DimensionX()
                                 : axis == 1 ? device->DimensionY() + obstacle->DimensionY()
                                             : device->DimensionZ() + obstacle->DimensionZ())) /
                               2;
          apart = apart || std::fabs(a - b) >= reach;
        }
        EXPECT_TRUE(apart) << device->Name << " " << d + 1 << " at " << device->PositionX() << ", "
                           << device->PositionY() << " sits in obstacle " << o + 1;
      }
    }
  }
}

// Opened and closed again without a change, the file is as it was byte for byte: the load
// writes nothing into it but the in-use mark, which the close takes back.
TEST(SamplesProject, OpenedAndClosedUnchangedItsFileIsAsItWas) {
  bltest::Installation install;
  sampletest::SampleProject sample;
  const std::string before = zeftest::ReadWholeFile(sample.path());
  {
    bltest::Instance bl;
    ASSERT_EQ(bl->LoadProject(sample.path().c_str(), PROJ_MODE_RDWR), 0);
    EXPECT_NE(zeftest::ReadWholeFile(sample.path()), before);  // marked in use
    bl->CloseProject();
  }
  EXPECT_EQ(zeftest::ReadWholeFile(sample.path()), before);
}

// The automatic selection finds an accepted layout in every room of the sample, one of each room
// type the sample holds and the fifth type given to its open-plan office: the sound limit of
// each type leaves a product family that meets it at the room's airflow. The rooms' own selection
// settings are kept, only the number of devices runs from one to six.
TEST(SamplesProject, TheSelectionAcceptsALayoutInEveryRoomType) {
  bltest::Installation install;
  bltest::Instance bl;
  sampletest::SampleProject sample;
  ASSERT_EQ(bl->LoadProject(sample.path().c_str(), PROJ_MODE_RDWR), 0);
  DB_Project* project = bl->Project;
  std::vector<int> typesSeen;
  auto search = [&](DB_Room* room) {
    SCOPED_TRACE(std::string(room->RoomName) + " of type " + std::to_string(room->RoomType));
    typesSeen.push_back(room->RoomType);
    DLG_AUTOMATIC_SELECTION selection = {};
    ASSERT_EQ(bl->AutomaticDeviceSelection_ReadVar(&selection), 0);
    selection.minDevices = 1;
    selection.maxDevices = 6;
    EXPECT_EQ(bl->AutomaticDeviceSelection_UpdateVar(&selection), 0);
    EXPECT_EQ(bl->AutomaticDeviceSelection_WriteVar(&selection), 0);
    bl->AutomaticDeviceSelection_FreeVar(&selection);
    ASSERT_EQ(bl->AutomaticDeviceSelection_Search(), 0);
    DLG_DEVICE_RESULTS results = {};
    const int rows = bl->DeviceResults_ReadVar(&results, 0);
    ASSERT_GT(rows, 0);
    EXPECT_EQ(+results.rows[0].flags, 0) << "the first result is accepted: " << results.rows[0].productCode << " x "
                                          << +results.rows[0].devices << ", " << results.rows[0].soundText;
    bl->DeviceResults_FreeVar(&results);
  };
  for (int r = 0; r < project->Rooms.size(); ++r) {
    DB_Room* room = project->Rooms.GetAt(r);
    ASSERT_EQ(bl->SetCurrentRoom(room->GetId()), 0);
    search(room);
  }
  DB_Room* openPlan = project->Rooms.GetAt(3);
  ASSERT_EQ(bl->SetCurrentRoom(openPlan->GetId()), 0);
  DLG_ROOM_DESCRIPTION description = {};
  ASSERT_EQ(bl->RoomDescription_ReadVar(&description), 0);
  description.roomType = 5;
  ASSERT_EQ(bl->RoomDescription_UpdateVar(&description), 0);
  ASSERT_EQ(bl->RoomDescription_WriteVar(&description), 0);
  bl->RoomDescription_FreeVar(&description);
  search(openPlan);
  std::sort(typesSeen.begin(), typesSeen.end());
  typesSeen.erase(std::unique(typesSeen.begin(), typesSeen.end()), typesSeen.end());
  EXPECT_EQ(typesSeen, (std::vector<int>{1, 2, 3, 4, 5}));
}

}  // namespace
