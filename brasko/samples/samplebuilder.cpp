// samplebuilder: builds the sample project through the business interface, page by page as the
// desktop pages drive it, so the file always has the project-file format of this build. Five
// rooms of an office floor: mixing rooms with ceiling diffusers or wall grilles, displacement
// rooms with floor units, exhaust valves, and beams and ducts under the ceiling as obstacles.
// Every room is selected for printing, and the printout choices ask for every content.
//   samplebuilder <output.zwp>
// Runs beside the databases (the build's output folder).
#include "Bl/BLDll.h"
#include "Bl/BLPageRecords.h"
#include "PProj/PProj.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Failure {
  std::string what;
};

void Check(bool ok, const std::string& what, const char* message = "") {
  if (!ok)
    throw Failure{what + (message && *message ? std::string(": ") + message : std::string())};
}

struct Obstacle {
  double x, y;                  // centre in plan, m
  double length, width, height;  // m; it hangs from the ceiling
};

struct Exhaust {
  const char* product;  // empty: none
  int number;           // enough valves that each takes an airflow within its size's range
  double totalAirflow;  // l/s
};

struct Room {
  const char* name;
  int type;       // value of the room-type list: 1 office, 2 meeting room, 3 classroom, 4 restaurant
  int principle;  // 1 mixing, 2 displacement
  double length, width, height;
  int persons;
  double airflow;      // l/s
  double temperature;  // room, degC
  double supply;       // supply air, degC
  int minDevices, maxDevices;
  const char* preferred;  // the product family the selection result should be of
  const char* added;      // a further supply device of another product, placed by hand ("": none)
  double addedX, addedY, addedHeight;  // its place, m
  std::vector<Obstacle> obstacles;
  Exhaust exhaust;
};

const Room kRooms[] = {
    {"Office 1.01", 1, 1, 6.0, 4.0, 2.7, 2, 60, 24, 17, 2, 4, "TSD", "", 0, 0, 0, {{3.0, 3.3, 4.0, 0.3, 0.35}},
     {"", 0, 0}},
    {"Meeting room 1.02", 2, 1, 8.0, 5.0, 2.8, 12, 180, 23, 16, 2, 6, "TSD", "TWG-400x150", 0.05, 2.5, 2.3, {}, {"TEV-125", 5, 160}},
    {"Classroom 1.03", 3, 2, 9.0, 7.0, 3.2, 26, 320, 22, 19, 4, 6, "TDL", "", 0, 0, 0, {{4.5, 6.4, 9.0, 0.6, 0.4}},
     {"TEV-160", 6, 300}},
    {"Open-plan office 2.01", 1, 1, 12.0, 8.0, 2.7, 10, 280, 24, 17, 4, 12, "TSD", "", 0, 0, 0,
     {{6.0, 4.0, 12.0, 0.3, 0.4}, {2.0, 7.2, 4.0, 0.8, 0.3}}, {"TEV-125", 8, 240}},
    {"Canteen 0.01", 4, 2, 10.0, 6.0, 3.0, 30, 360, 22, 19, 4, 6, "TDL", "", 0, 0, 0, {}, {"TEV-160", 6, 340}},
};

// The current room's description from the room page: its type first, whose values the page
// takes over, then its own title, principle and dimensions.
void DescribeRoom(C_BLDll* bl, const Room& plan) {
  DLG_ROOM_DESCRIPTION room = {};
  Check(bl->RoomDescription_ReadVar(&room) == 0, "room page");
  Check(bl->RoomDescription_UpdateVar(&room) == 0, "room page", room.message);
  room.roomType = plan.type;
  room.applyTypeDefaults = 1;
  Check(bl->RoomDescription_UpdateVar(&room) == 0, std::string(plan.name) + ": room type", room.message);
  snprintf(room.title, sizeof(room.title), "%s", plan.name);
  room.principle = plan.principle;
  room.length = plan.length, room.width = plan.width, room.height = plan.height;
  Check(bl->RoomDescription_UpdateVar(&room) == 0, std::string(plan.name) + ": room", room.message);
  Check(bl->RoomDescription_WriteVar(&room) == 0, std::string(plan.name) + ": room written");
  bl->RoomDescription_FreeVar(&room);
}

// Persons, temperatures and the room airflow, all given.
void Ventilate(C_BLDll* bl, const Room& plan) {
  DLG_VENTILATION ventilation = {};
  Check(bl->Ventilation_ReadVar(&ventilation) == 0, "ventilation page");
  Check(bl->Ventilation_UpdateVar(&ventilation) == 0, "ventilation page", ventilation.message);
  ventilation.persons = plan.persons;
  const struct {
    int line;
    double value;
  } given[] = {{VENT_ROOM_TEMPERATURE, plan.temperature}, {VENT_SUPPLY_TEMPERATURE, plan.supply},
               {VENT_AIRFLOW, plan.airflow}};
  for (const auto& line : given) {
    ventilation.given[line.line] = 1;
    ventilation.values[line.line] = line.value;
    Check(bl->Ventilation_UpdateVar(&ventilation) == 0, std::string(plan.name) + ": ventilation", ventilation.message);
  }
  Check(bl->Ventilation_WriteVar(&ventilation) == 0, std::string(plan.name) + ": ventilation written");
}

void PlaceObstacles(C_BLDll* bl, const Room& plan) {
  for (const Obstacle& obstacle : plan.obstacles) {
    Check(bl->AddObstacle() == 0, std::string(plan.name) + ": obstacle");
    DLG_DEVICE_PLACEMENT place = {};
    Check(bl->PlaceDevice_ReadVar(&place) == 0, std::string(plan.name) + ": obstacle page");
    place.length = obstacle.length, place.width = obstacle.width, place.partHeight = obstacle.height;
    place.x = obstacle.x, place.y = obstacle.y;
    Check(bl->PlaceDevice_UpdateVar(&place) == 0, std::string(plan.name) + ": obstacle", place.message);
    Check(bl->PlaceDevice_WriteVar(&place) == 0, std::string(plan.name) + ": obstacle written");
  }
}

// The automatic selection, and its first accepted result of the preferred family placed.
void SelectDevices(C_BLDll* bl, const Room& plan) {
  DLG_AUTOMATIC_SELECTION selection = {};
  Check(bl->AutomaticDeviceSelection_ReadVar(&selection) == 0, "selection page");
  selection.minDevices = plan.minDevices;
  selection.maxDevices = plan.maxDevices;
  Check(bl->AutomaticDeviceSelection_UpdateVar(&selection) == 0, std::string(plan.name) + ": selection");
  Check(bl->AutomaticDeviceSelection_WriteVar(&selection) == 0, std::string(plan.name) + ": selection written");
  bl->AutomaticDeviceSelection_FreeVar(&selection);
  Check(bl->AutomaticDeviceSelection_Search() == 0, std::string(plan.name) + ": selection search");
  DLG_DEVICE_RESULTS results = {};
  const int rows = bl->DeviceResults_ReadVar(&results, 0);
  // An accepted result (no flags) of the family, else its first result, as a designer would
  // take it and look at the warnings.
  std::string code;
  int count = 0;
  for (bool accepted : {true, false})
    for (int i = 0; i < rows && code.empty(); ++i)
      if ((!accepted || results.rows[i].flags == 0) &&
          strncmp(results.rows[i].productCode, plan.preferred, strlen(plan.preferred)) == 0)
        code = results.rows[i].productCode, count = results.rows[i].devices;
  std::string offered;
  for (int i = 0; i < rows; ++i)
    offered += std::string(" ") + std::to_string(results.rows[i].devices) + " x " + results.rows[i].productCode + " (" +
               std::to_string(results.rows[i].flags) + ")";
  bl->DeviceResults_FreeVar(&results);
  Check(!code.empty(), std::string(plan.name) + ": no " + plan.preferred + " among " + std::to_string(rows) +
                           " selection results:" + offered);
  Check(bl->DeviceResults_SaveSelectedResult(code.c_str(), count) == 0, std::string(plan.name) + ": result placed");
  if (!*plan.added)
    return;
  Check(bl->AddDevice(210, plan.added) == 0, std::string(plan.name) + ": " + plan.added + " added");
  DLG_DEVICE_PLACEMENT place = {};
  Check(bl->PlaceDevice_ReadVar(&place) == 0, std::string(plan.name) + ": placement page");
  place.x = plan.addedX, place.y = plan.addedY, place.height = plan.addedHeight;
  Check(bl->PlaceDevice_UpdateVar(&place) == 0, std::string(plan.name) + ": " + plan.added + " placed", place.message);
  Check(bl->PlaceDevice_WriteVar(&place) == 0, std::string(plan.name) + ": " + plan.added + " placed");
}

void AddExhaust(C_BLDll* bl, const Room& plan) {
  if (!*plan.exhaust.product)
    return;
  Check(bl->AddDevice(220, plan.exhaust.product) == 0, std::string(plan.name) + ": exhaust device");
  DLG_EXHAUST_DEVICE exhaust = {};
  Check(bl->ExhaustDevice_ReadVar(&exhaust) == 0, "exhaust page");
  exhaust.include = 1;
  exhaust.number = plan.exhaust.number;
  exhaust.totalAirflow = plan.exhaust.totalAirflow;
  exhaust.airflowPerDevice = plan.exhaust.totalAirflow / plan.exhaust.number;
  exhaust.storing = 1;
  Check(bl->ExhaustDevice_UpdateVar(&exhaust) == 0, std::string(plan.name) + ": exhaust", exhaust.message);
  Check(bl->ExhaustDevice_WriteVar(&exhaust) == 0, std::string(plan.name) + ": exhaust written");
  bl->ExhaustDevice_FreeVar(&exhaust);
}

void DescribeProject(C_BLDll* bl) {
  DLG_PROJECT_INFORMATION info = {};
  Check(bl->ProjectInformation_ReadVar(&info) == 0, "project page");
  snprintf(info.projectName, sizeof(info.projectName), "Riverside office building");
  snprintf(info.house, sizeof(info.house), "House B, floors 0 to 2");
  snprintf(info.city, sizeof(info.city), "Harbour Street 12, Lakeside");
  snprintf(info.madeBy, sizeof(info.madeBy), "HVAC design office");
  snprintf(info.date, sizeof(info.date), "2026-03-02");
  snprintf(info.notes, sizeof(info.notes),
           "Sample project: offices and a meeting room with mixing ventilation, a classroom and the canteen "
           "with displacement ventilation.\r\nSupply air from the central air handling unit.");
  Check(bl->ProjectInformation_UpdateVar(&info) == 0, "project page updated");
  Check(bl->ProjectInformation_WriteVar(&info) == 0, "project page written");
}

// Every content and the plan and north views, as PDF.
void ChoosePrintout(C_BLDll* bl) {
  DLG_PRINT print = {};
  Check(bl->Print_ReadVar(&print) == 0, "printout page");
  print.catalogue = print.technical = print.deviceList = print.co2 = print.summary = 1;
  print.views = 0x1 | 0x2;
  print.outputKind = 1;
  Check(bl->Print_UpdateVar(&print) == 0, "printout page updated");
  Check(bl->Print_WriteVar(&print) == 0, "printout page written");
  for (int index = 0; index < static_cast<int>(sizeof(kRooms) / sizeof(kRooms[0])); ++index) {
    DLG_PRINT_ROOM room = {};
    room.index = index;
    room.selected = 1;
    Check(bl->Print_SetCurrentRoom(&room) == 0, "room selected for printing");
  }
}

int Build(C_BLDll* bl, const std::string& output) {
  Check(bl->NewProject() == 0, "new project");
  DescribeProject(bl);
  int first = 0;
  for (const Room& plan : kRooms) {
    if (&plan != &kRooms[0]) {
      DLG_ROOM_DESCRIPTION added = {};
      Check(bl->RoomDescription_AddRoom(&added) == 0 && added.roomId > 0, std::string(plan.name) + ": added");
    }
    DescribeRoom(bl, plan);
    Ventilate(bl, plan);
    PlaceObstacles(bl, plan);
    SelectDevices(bl, plan);
    AddExhaust(bl, plan);
    if (!first) {
      DLG_DEVICE_POSITION position = {};
      Check(bl->DevicePosition_ReadVar(&position) == 0, "device page");
      first = position.roomId;
      bl->DevicePosition_FreeVar(&position);
    }
  }
  ChoosePrintout(bl);
  Check(bl->SetCurrentRoom(first) == 0, "first room current");
  Check(bl->SaveProject(output.c_str()) == 0, "saved as " + output);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: samplebuilder <output.zwp>\n");
    return 2;
  }
  const std::string output = argv[1];
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(output).parent_path(), error);
  // The settings of this run live beside the output and go with it: no user's settings are read
  // or changed.
  const std::string settings = output + ".settings";
  std::filesystem::remove(settings, error);
  std::filesystem::remove(output, error);
  C_BLDll* bl = C_BLDll::Create(BL_MODE_WEB, settings.c_str());
  if (bl == nullptr) {
    fprintf(stderr, "samplebuilder: the business logic did not start (databases beside the program?)\n");
    return 1;
  }
  int result = 1;
  try {
    Check(bl->Init() == 0, "start");
    result = Build(bl, output);
  } catch (const Failure& failure) {
    fprintf(stderr, "samplebuilder: %s\n", failure.what.c_str());
  }
  C_BLDll::Dispose(bl);
  std::filesystem::remove(settings, error);
  if (result != 0)
    std::filesystem::remove(output, error);
  return result;
}
