// A whole session through the page records alone, as the desktop pages drive it: a new project
// with two rooms (a mixing office and a displacement meeting room), their ventilation values, an
// automatic selection placed from its results, a device moved and its properties and results
// read, then saved and reopened, after which every page reads the same records again.
#include "bl_test_support.h"

#include "Bl/BLPageRecords.h"
#include "PLib/NullValues.h"
#include "PProj/PProj.h"

#include <cstring>
#include <initializer_list>
#include <map>
#include <string>

namespace {

int Count(const DLG_COMBO_ITEM* list) {
  int n = 0;
  while (list && list[n].value != NULLFLOAT)
    n++;
  return n;
}

// What one read of the pages gave: per page, the record's bytes with its pointer fields cleared,
// followed by the lists and arrays they pointed to.
using Pages = std::map<std::string, std::string>;

template <class Record>
std::string Bytes(const Record& record) {
  return std::string(reinterpret_cast<const char*>(&record), sizeof(record));
}

void AddList(std::string* out, const DLG_COMBO_ITEM* list) {
  const int n = Count(list);
  out->append(reinterpret_cast<const char*>(&n), sizeof(n));
  if (list)
    out->append(reinterpret_cast<const char*>(list), sizeof(DLG_COMBO_ITEM) * static_cast<size_t>(n + 1));
}

template <class Row>
void AddRows(std::string* out, const Row* rows, int count) {
  if (rows && count > 0)
    out->append(reinterpret_cast<const char*>(rows), sizeof(Row) * static_cast<size_t>(count));
}

// The offset of the first byte in which the two texts differ, -1 when they are equal.
long FirstDifference(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; i++)
    if (a[i] != b[i])
      return static_cast<long>(i);
  return a.size() == b.size() ? -1 : static_cast<long>(n);
}

// Makes the room current through the room selector's list (by its place, from 0).
void ChooseRoom(C_BLDll* bl, int index) {
  DLG_MENU_AND_TAB menu = {};
  ASSERT_EQ(bl->MenuAndTab_UpdateCurrentRoomList(&menu), 0);
  ASSERT_GT(Count(+menu.rooms), index);
  ASSERT_EQ(bl->SetCurrentRoom(static_cast<int>(+menu.rooms[index].value)), 0);
  bl->MenuAndTab_FreeVar(&menu);
}

// Reads every page of the current room as the desktop shows them, its first supply device made
// the current part through the device page's positions.
void ReadRoomPages(C_BLDll* bl, const std::string& prefix, Pages* pages) {
  DLG_ROOM_DESCRIPTION room = {};
  EXPECT_EQ(bl->RoomDescription_ReadVar(&room), 0);
  EXPECT_EQ(bl->RoomDescription_UpdateVar(&room), 0) << +room.message;
  std::string& roomBytes = (*pages)[prefix + "room"];
  for (DLG_COMBO_ITEM* list : {+room.roomTypes, +room.activities, +room.absorptions, +room.soundLevels,
                               +room.damperModes, +room.endVelocities})
    AddList(&roomBytes, list);
  bl->RoomDescription_FreeVar(&room);
  roomBytes.insert(0, Bytes(room));

  DLG_VENTILATION ventilation = {};
  EXPECT_EQ(bl->Ventilation_ReadVar(&ventilation), 0);
  EXPECT_EQ(bl->Ventilation_UpdateVar(&ventilation), 0) << +ventilation.message;
  (*pages)[prefix + "ventilation"] = Bytes(ventilation);

  DLG_EXHAUST_DEVICE exhaust = {};
  EXPECT_EQ(bl->ExhaustDevice_ReadVar(&exhaust), 0);
  EXPECT_EQ(bl->ExhaustDevice_UpdateVar(&exhaust), 0) << +exhaust.message;
  std::string exhaustBytes;
  AddList(&exhaustBytes, +exhaust.damperModes);
  bl->ExhaustDevice_FreeVar(&exhaust);
  (*pages)[prefix + "exhaust"] = Bytes(exhaust) + exhaustBytes;

  DLG_DEVICE_POSITION position = {};
  EXPECT_EQ(bl->DevicePosition_ReadVar(&position), 0);
  EXPECT_GT(+position.deviceCount, 0);
  if (position.deviceCount > 0) {
    EXPECT_EQ(bl->SetCurrentPart(+position.devices[0].id), 0);
  }
  EXPECT_EQ(bl->DevicePosition_ReadVar(&position), 0);
  std::string rows;
  AddRows(&rows, +position.devices, +position.deviceCount);
  AddRows(&rows, +position.obstacles, +position.obstacleCount);
  DLG_DEVICE_RECORD* heldDevices = position.devices;
  DLG_OBSTACLE_RECORD* heldObstacles = position.obstacles;
  position.devices = nullptr;
  position.obstacles = nullptr;
  (*pages)[prefix + "position"] = Bytes(position) + rows;
  position.devices = heldDevices;
  position.obstacles = heldObstacles;
  bl->DevicePosition_FreeVar(&position);

  DLG_DEVICE_PLACEMENT place = {};
  EXPECT_EQ(bl->PlaceDevice_ReadVar(&place), 0);
  (*pages)[prefix + "placement"] = Bytes(place);

  DLG_DEVICE_PROPERTIES properties = {};
  EXPECT_EQ(bl->DeviceProperties_ReadVar(&properties, 0, nullptr), 0);
  std::string lists;
  for (DLG_COMBO_ITEM* list : {+properties.throws, +properties.devices, +properties.sizes})
    AddList(&lists, list);
  bl->DeviceProperties_FreeVar(&properties);
  (*pages)[prefix + "properties"] = Bytes(properties) + lists;

  DLG_ISOVEL_VIEW isovel = {};
  EXPECT_EQ(bl->IsovelView_ReadVar(&isovel), 0);
  lists.clear();
  AddList(&lists, +isovel.devices);
  AddList(&lists, +isovel.endVelocities);
  bl->IsovelView_FreeVar(&isovel);
  (*pages)[prefix + "isovel"] = Bytes(isovel) + lists;

  DLG_AUTOMATIC_SELECTION selection = {};
  EXPECT_EQ(bl->AutomaticDeviceSelection_ReadVar(&selection), 0);
  lists.clear();
  for (DLG_COMBO_ITEM* list : {+selection.positions, +selection.throws, +selection.groups, +selection.deviceNames,
                               +selection.deviceIds, +selection.dampers})
    AddList(&lists, list);
  bl->AutomaticDeviceSelection_FreeVar(&selection);
  (*pages)[prefix + "selection"] = Bytes(selection) + lists;

  DLG_DEVICE_RESULTS results = {};
  const int count = bl->DeviceResults_ReadVar(&results, 1);
  EXPECT_EQ(count, +results.rowCount);
  rows.clear();
  AddRows(&rows, +results.rows, +results.rowCount);
  DLG_RESULT_RECORD* held = results.rows;
  results.rows = nullptr;
  (*pages)[prefix + "results"] = Bytes(results) + rows;
  results.rows = held;
  bl->DeviceResults_FreeVar(&results);
}

// Every page of the project: the project page, the room selector, both rooms' pages, the
// settings and the printout choices.
Pages ReadAllPages(C_BLDll* bl) {
  Pages pages;
  DLG_PROJECT_INFORMATION project = {};
  EXPECT_EQ(bl->ProjectInformation_ReadVar(&project), 0);
  pages["project"] = Bytes(project);
  DLG_MENU_AND_TAB menu = {};
  EXPECT_EQ(bl->MenuAndTab_UpdateCurrentRoomList(&menu), 0);
  std::string rooms;
  AddList(&rooms, +menu.rooms);
  pages["menu"] = rooms;
  bl->MenuAndTab_FreeVar(&menu);
  for (int index = 0; index < 2; index++) {
    ChooseRoom(bl, index);
    ReadRoomPages(bl, "room " + std::to_string(index + 1) + " ", &pages);
  }
  DLG_PROGRAM_SETTINGS settings = {};
  EXPECT_EQ(bl->Settings_ReadVar(&settings), 0);
  bl->Settings_FreeVar(&settings);
  pages["settings"] = Bytes(settings);
  DLG_PRINT print = {};
  EXPECT_EQ(bl->Print_ReadVar(&print), 0);
  pages["print"] = Bytes(print);
  return pages;
}

// The room page of the current room given a title, a principle and a size, updated and written.
void DescribeRoom(C_BLDll* bl, const char* title, int principle, double length, double width, double height) {
  DLG_ROOM_DESCRIPTION room = {};
  ASSERT_EQ(bl->RoomDescription_ReadVar(&room), 0);
  ASSERT_EQ(bl->RoomDescription_UpdateVar(&room), 0) << +room.message;
  snprintf(room.title, sizeof(room.title), "%s", title);
  room.principle = principle;
  room.length = length, room.width = width, room.height = height;
  room.damperMode = 3;  // the devices are judged with their dampers closed
  ASSERT_EQ(bl->RoomDescription_UpdateVar(&room), 0) << +room.message;
  ASSERT_EQ(bl->RoomDescription_WriteVar(&room), 0);
  bl->RoomDescription_FreeVar(&room);
}

// One value given on the ventilation page: its line and value in the page's units.
struct GivenValue {
  int line;
  double value;
};

// The ventilation page of the current room with the number of persons and the values given, each
// of them one the page lets the user give.
void GiveVentilation(C_BLDll* bl, int persons, std::initializer_list<GivenValue> given) {
  DLG_VENTILATION page = {};
  ASSERT_EQ(bl->Ventilation_ReadVar(&page), 0);
  ASSERT_EQ(bl->Ventilation_UpdateVar(&page), 0) << +page.message;
  page.persons = persons;
  for (const GivenValue& g : given) {
    ASSERT_EQ(+page.mayBeGiven[g.line], 1) << "line " << g.line;
    page.given[g.line] = 1;
    page.values[g.line] = g.value;
    ASSERT_EQ(bl->Ventilation_UpdateVar(&page), 0) << +page.message;
  }
  ASSERT_EQ(bl->Ventilation_WriteVar(&page), 0);
  for (const GivenValue& g : given)
    EXPECT_DOUBLE_EQ(+page.values[g.line], g.value) << "line " << g.line;
  // The values not given are all computed.
  for (int line = 0; line < VENT_LINES; line++) {
    if (line != VENT_GRADIENT || page.gradientShown) {
      EXPECT_NE(+page.values[line], NULLDOUBLE) << "line " << line;
    }
  }
}

// The automatic selection of the current room between one and six devices, and its first
// accepted result placed. The number of devices placed.
int SelectDevices(C_BLDll* bl, std::string* code) {
  DLG_AUTOMATIC_SELECTION selection = {};
  EXPECT_EQ(bl->AutomaticDeviceSelection_ReadVar(&selection), 0);
  selection.minDevices = 1;
  selection.maxDevices = 6;
  EXPECT_EQ(bl->AutomaticDeviceSelection_UpdateVar(&selection), 0);
  EXPECT_EQ(bl->AutomaticDeviceSelection_WriteVar(&selection), 0);
  bl->AutomaticDeviceSelection_FreeVar(&selection);
  EXPECT_EQ(bl->AutomaticDeviceSelection_Search(), 0);
  DLG_DEVICE_RESULTS results = {};
  const int rows = bl->DeviceResults_ReadVar(&results, 0);
  EXPECT_GT(rows, 0);
  if (rows <= 0)
    return 0;
  // The accepted rows come first.
  EXPECT_EQ(+results.rows[0].flags, 0);
  *code = results.rows[0].productCode;
  const int count = results.rows[0].devices;
  bl->DeviceResults_FreeVar(&results);
  EXPECT_EQ(bl->DeviceResults_SaveSelectedResult(code->c_str(), count), 0);
  return count;
}

TEST(BlPageSession, ANewProjectThroughThePagesSavedAndReopened) {
  bltest::Instance bl;
  ASSERT_EQ(bl->NewProject(), 0);
  DLG_PROJECT_INFORMATION project = {};
  ASSERT_EQ(bl->ProjectInformation_ReadVar(&project), 0);
  snprintf(project.projectName, sizeof(project.projectName), "Harbour offices");
  snprintf(project.notes, sizeof(project.notes), "Second floor");
  ASSERT_EQ(bl->ProjectInformation_WriteVar(&project), 0);

  // Two rooms through the room page: the first an office, the second a meeting room added by the
  // page and switched to displacement.
  ASSERT_NO_FATAL_FAILURE(DescribeRoom(bl.get(), "Office", 1, 8, 5, 2.7));
  DLG_ROOM_DESCRIPTION room = {};
  ASSERT_EQ(bl->RoomDescription_ReadVar(&room), 0);
  ASSERT_EQ(bl->RoomDescription_AddRoom(&room), 0);
  bl->RoomDescription_FreeVar(&room);
  DLG_MENU_AND_TAB added = {};
  ASSERT_EQ(bl->MenuAndTab_UpdateCurrentRoomList(&added), 0);
  ASSERT_EQ(Count(+added.rooms), 2);
  EXPECT_EQ(+room.roomId, static_cast<int>(+added.rooms[1].value));
  bl->MenuAndTab_FreeVar(&added);
  ASSERT_NO_FATAL_FAILURE(DescribeRoom(bl.get(), "Meeting", 2, 6, 4, 3));
  ASSERT_NO_FATAL_FAILURE(GiveVentilation(bl.get(), 6, {{VENT_ROOM_TEMPERATURE, 24}, {VENT_AIRFLOW, 60}}));
  std::string meetingCode;
  const int meetingDevices = SelectDevices(bl.get(), &meetingCode);
  ASSERT_GT(meetingDevices, 0);

  // The office: its ventilation values and its devices.
  ASSERT_NO_FATAL_FAILURE(ChooseRoom(bl.get(), 0));
  ASSERT_NO_FATAL_FAILURE(
      GiveVentilation(bl.get(), 4, {{VENT_ROOM_TEMPERATURE, 23}, {VENT_SUPPLY_TEMPERATURE, 16}, {VENT_AIRFLOW, 160}}));
  std::string code;
  const int count = SelectDevices(bl.get(), &code);
  ASSERT_GT(count, 0);

  // One device moved; its properties read; the results no longer describe the room.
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
  EXPECT_EQ(+properties.partType, 210);
  EXPECT_GE(+properties.product, 0);
  bl->DeviceProperties_FreeVar(&properties);
  DLG_DEVICE_RESULTS results = {};
  EXPECT_EQ(bl->DeviceResults_ReadVar(&results, 0), 0);
  bl->DeviceResults_FreeVar(&results);
  DLG_ISOVEL_VIEW isovel = {};
  ASSERT_EQ(bl->IsovelView_ReadVar(&isovel), 0);
  ASSERT_EQ(bl->IsovelView_WriteVar(&isovel), 0);
  bl->IsovelView_FreeVar(&isovel);
  // A new search fills the results again, with the moved device left where it is.
  ASSERT_EQ(bl->AutomaticDeviceSelection_Search(), 0);
  EXPECT_GT(bl->DeviceResults_ReadVar(&results, 0), 0);
  bl->DeviceResults_FreeVar(&results);

  const Pages before = ReadAllPages(bl.get());
  ASSERT_NO_FATAL_FAILURE(ChooseRoom(bl.get(), 0));
  ASSERT_EQ(bl->PlaceDevice_ReadVar(&place), 0);
  EXPECT_DOUBLE_EQ(+place.x, 1.5);
  EXPECT_DOUBLE_EQ(+place.y, 1.2);
  EXPECT_NE(std::string(+place.roomDimensions).find("8.00"), std::string::npos) << +place.roomDimensions;

  const std::string file = bl.dir().file("session.prj");
  ASSERT_EQ(bl->SaveProject(file.c_str()), 0);
  ASSERT_EQ(bl->NewProject(), 0);
  ASSERT_EQ(bl->LoadProject(file.c_str(), PROJ_MODE_RDWR), 0);
  const Pages after = ReadAllPages(bl.get());
  ASSERT_EQ(after.size(), before.size());
  for (const auto& [page, bytes] : before) {
    ASSERT_EQ(after.count(page), 1u) << page;
    EXPECT_EQ(FirstDifference(bytes, after.at(page)), -1) << page;
  }

  // What the pages show after reopening, named.
  ChooseRoom(bl.get(), 1);
  DLG_ROOM_DESCRIPTION meeting = {};
  ASSERT_EQ(bl->RoomDescription_ReadVar(&meeting), 0);
  EXPECT_STREQ(+meeting.title, "Meeting");
  EXPECT_EQ(+meeting.principle, 2);
  EXPECT_DOUBLE_EQ(+meeting.height, 3);
  bl->RoomDescription_FreeVar(&meeting);
  DLG_DEVICE_POSITION devices = {};
  ASSERT_EQ(bl->DevicePosition_ReadVar(&devices), 0);
  EXPECT_EQ(+devices.deviceCount, meetingDevices);
  EXPECT_EQ(+devices.principle, 2);
  bl->DevicePosition_FreeVar(&devices);
  ChooseRoom(bl.get(), 0);
  DLG_VENTILATION ventilation = {};
  ASSERT_EQ(bl->Ventilation_ReadVar(&ventilation), 0);
  EXPECT_EQ(+ventilation.persons, 4);
  EXPECT_DOUBLE_EQ(+ventilation.values[VENT_AIRFLOW], 160);
  EXPECT_DOUBLE_EQ(+ventilation.values[VENT_SUPPLY_TEMPERATURE], 16);
  DLG_PROJECT_INFORMATION reopened = {};
  ASSERT_EQ(bl->ProjectInformation_ReadVar(&reopened), 0);
  EXPECT_STREQ(+reopened.projectName, "Harbour offices");
  DLG_MENU_AND_TAB menu = {};
  ASSERT_EQ(bl->MenuAndTab_UpdateCurrentRoomList(&menu), 0);
  ASSERT_EQ(Count(+menu.rooms), 2);
  EXPECT_STREQ(+menu.rooms[0].text, "1: Office");
  EXPECT_STREQ(+menu.rooms[1].text, "2: Meeting");
  bl->MenuAndTab_FreeVar(&menu);
}

// An office made through the pages with the room's own damper mode, its devices chosen by the
// automatic selection, then a length typed wrong and corrected: the typo changes nothing, and
// after saving and reopening every page of the room reads as it did.
TEST(BlPageSession, ATypoCorrectedAndTheSelectionSurviveSavingAndReopening) {
  bltest::Instance bl;
  ASSERT_EQ(bl->NewProject(), 0);
  DLG_ROOM_DESCRIPTION room = {};
  ASSERT_EQ(bl->RoomDescription_ReadVar(&room), 0);
  ASSERT_EQ(bl->RoomDescription_UpdateVar(&room), 0) << +room.message;
  snprintf(room.title, sizeof(room.title), "Office 2.14");
  room.length = 6, room.width = 4, room.height = 2.8;
  ASSERT_EQ(bl->RoomDescription_UpdateVar(&room), 0) << +room.message;
  ASSERT_EQ(bl->RoomDescription_WriteVar(&room), 0);
  bl->RoomDescription_FreeVar(&room);
  ASSERT_NO_FATAL_FAILURE(GiveVentilation(bl.get(), 4, {{VENT_AIRFLOW, 80}}));
  std::string code;
  const int count = SelectDevices(bl.get(), &code);
  ASSERT_GT(count, 0);
  EXPECT_EQ(code.substr(0, 4), "TSD-");
  Pages before;
  ReadRoomPages(bl.get(), "", &before);

  // 0.5 m typed for 6 m: refused with its message and kept in the record for correction; then
  // corrected.
  ASSERT_EQ(bl->RoomDescription_ReadVar(&room), 0);
  ASSERT_EQ(bl->RoomDescription_UpdateVar(&room), 0) << +room.message;
  room.length = 0.5;
  EXPECT_EQ(bl->RoomDescription_UpdateVar(&room), -1);
  EXPECT_NE(+room.message[0], 0);
  EXPECT_DOUBLE_EQ(+room.length, 0.5);
  room.length = 6;
  ASSERT_EQ(bl->RoomDescription_UpdateVar(&room), 0) << +room.message;
  ASSERT_EQ(bl->RoomDescription_WriteVar(&room), 0);
  bl->RoomDescription_FreeVar(&room);
  Pages corrected;
  ReadRoomPages(bl.get(), "", &corrected);
  for (const auto& [page, bytes] : before)
    EXPECT_EQ(FirstDifference(bytes, corrected.at(page)), -1) << page << " after the typo";

  const std::string file = bl.dir().file("typo.prj");
  ASSERT_EQ(bl->SaveProject(file.c_str()), 0);
  ASSERT_EQ(bl->NewProject(), 0);
  ASSERT_EQ(bl->LoadProject(file.c_str(), PROJ_MODE_RDWR), 0);
  Pages reopened;
  ReadRoomPages(bl.get(), "", &reopened);
  ASSERT_EQ(reopened.size(), before.size());
  for (const auto& [page, bytes] : before)
    EXPECT_EQ(FirstDifference(bytes, reopened.at(page)), -1) << page << " after reopening";
  DLG_VENTILATION ventilation = {};
  ASSERT_EQ(bl->Ventilation_ReadVar(&ventilation), 0);
  EXPECT_EQ(+ventilation.persons, 4);
  EXPECT_DOUBLE_EQ(+ventilation.values[VENT_AIRFLOW], 80);
  DLG_DEVICE_POSITION devices = {};
  ASSERT_EQ(bl->DevicePosition_ReadVar(&devices), 0);
  EXPECT_EQ(+devices.deviceCount, count);
  bl->DevicePosition_FreeVar(&devices);
}

}  // namespace
