// The project, room and part commands: thin ordered sequences over the room model and the
// project file, with their identifiers, limits, result codes and the project's modified flag.
#include "Bl/internal/BLDll2.h"

#include "Bl/BLText.h"
#include "Classes/DBExhDevice.h"
#include "Classes/DBObstacle.h"
#include "Classes/DBProject.h"
#include "Classes/DBRoom.h"
#include "Classes/DBSupDevice.h"
#include "Classes/ObjFactory.h"
#include "PLib/PDebug.h"
#include "PProj/PProj.h"
#include "PTech/PTech.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// New projects and converted ones are both stamped with this version, so NewProject and
// ConvertProject must keep using the same constant.
constexpr int kProjectVersion = MODEL_VERSION_SAVED;
constexpr int kRoomIdStep = 1000000;

bool IsSupplyDevice(const CDB_Part* part) { return part && part->TypeID == TYPEID_SUPDEVICE; }

// A split count is accepted from 0 to the "clB" maximum of its setting (compared in single
// precision, as the setting is kept).
bool AcceptSplit(C_BLDll* bl, const char* setting, int value) {
  // The class and setting names go to the lookup as writable character arrays, hence the local
  // copies. A maximum of 0 leaves 0 as the one accepted count, and a negative count is refused
  // whatever the maximum is.
  char cls[] = "clB";
  char name[32];
  BL_CopyText(name, setting);
  const float max = static_cast<float>(Tech_GetFloatAtt(bl->TechDb, cls, name, 1402, 0));
  return value >= 0 && static_cast<float>(value) <= max;
}

// Appends text to out within size - 1 characters.
void Append(std::string& out, const char* text) {
  // A null text adds nothing. GetStrParam can return null, and adding a null pointer to a
  // std::string is undefined. No length is checked here: the callers limit it when they copy the
  // finished string to their output buffer.
  if (text)
    out += text;
}

}  // namespace

// Null both without a project and without a current room, so a command that needs a room has just
// this one result to test.
DB_Room* C_BLDll2::CurrentRoom() const { return Project ? Project->GetCurrentRoom() : nullptr; }

// Does nothing without a project, which lets a command call it before it has checked for one.
void C_BLDll2::MarkModified() {
  if (Project)
    Project->Modified = 1;
}

// Closes the open project first, so its unsaved changes are gone even when creating the new one
// fails. Project must be set before AddRoom, which works through it. The result is that of
// AddRoom, so 0 means a project with a current room.
int C_BLDll2::NewProject() {
  CloseProject();
  Project = static_cast<DB_Project*>(Factory->CreateObject(0, this, TYPEID_PROJECT, 0, nullptr));
  if (Project == nullptr)
    return -1;
  Project->Modified = 1;
  Project->Version = kProjectVersion;
  return AddRoom();
}

void C_BLDll2::CloseProject() {
  if (Project)
    Factory->DisposeObject(Project);
  if (ProjectDb > 0)
    Proj_CloseFile(ProjectDb, false);
  // The pointer is cleared because the object was disposed above; CurrentRoom and the other
  // commands take a null Project as "none open". ProjectDb keeps its value, since LoadProject
  // opens the next file into the same database.
  Project = nullptr;
  FileName[0] = '\0';
}

// Replaces the open project in stages: a fresh project, the file opened into ProjectDb, the model
// filled by Load, then name, version and flag. A failure after the first stage does not bring back
// the former project; the fresh one stays, with an empty FileName and marked modified.
int C_BLDll2::LoadProject(const char* path, int openMode) {
  if (path == nullptr || path[0] == '\0')
    return -1;
  if (NewProject() != 0)
    return -1;
  int result;
  // An exception while opening the file becomes the result -1001, so it takes the same way out as
  // an ordinary error code.
  try {
    result = Proj_OpenFile(ProjectDb, path, openMode);
  } catch (...) {
    result = -1001;
  }
  if (result != 0)
    return result;
  result = Project->Load();
  // A project that did not load keeps no file name, so that saving it cannot replace the file.
  if (result != 0)
    return result;
  BL_CopyText(FileName, path);
  ConvertProject();
  // Comes last because NewProject and its AddRoom have marked the project modified; a project just
  // loaded has nothing to save.
  Project->Modified = 0;
  return 0;
}

// Works in two steps: Project->Save first, then the project database is written to its file. If
// the first step fails, the file step is not reached. A null path saves to the database's present
// file and leaves FileName as it is.
int C_BLDll2::SaveProject(const char* path) {
  if (Project == nullptr)
    return -1;
  int result = Project->Save();
  if (result != 0)
    return result;
  result = path ? Proj_SaveAsFile(ProjectDb, path) : Proj_SaveFile(ProjectDb);
  // A failed save keeps the changes marked, and the name of the file that holds the project.
  if (result != 0)
    return result;
  if (path)
    BL_CopyText(FileName, path);
  Project->Modified = 0;
  return 0;
}

// The project is marked modified before the room is looked up, so the mark is set for an unknown
// identifier too.
int C_BLDll2::SetCurrentRoom(int roomId) {
  if (Project == nullptr)
    return -1;
  MarkModified();
  DB_Room* room = Project->Rooms.FindById(roomId);
  if (room == nullptr)
    return -1;
  return Project->SetCurrentRoom(room);
}

int C_BLDll2::AddRoom() {
  if (Project == nullptr)
    return -1;
  MarkModified();
  DB_Room* room = Project->AddRoom();
  if (room == nullptr)
    return -1;
  return Project->SetCurrentRoom(room);
}

int C_BLDll2::CopyRoom() {
  if (Project == nullptr)
    return -1;
  MarkModified();
  DB_Room* copy = Project->CopyCurrentRoom();
  if (copy == nullptr)
    return -1;
  return Project->SetCurrentRoom(copy);
}

// Makes the room that moves into the deleted one's place current, or the new last room if the last
// was deleted. With rooms A, B, C, deleting B (position 1) selects C, now at position 1; deleting
// C (position 2) leaves two rooms, so position drops to 1 and selects B.
int C_BLDll2::DeleteRoom() {
  if (Project == nullptr)
    return -1;
  DB_Room* current = CurrentRoom();
  // Starting at the list's size covers a project without a current room: nothing is removed, and
  // the step back below selects the last room.
  int position = Project->Rooms.size();
  for (int i = 0; i < Project->Rooms.size(); i++)
    if (Project->Rooms.GetAt(i) == current)
      position = i;
  if (current)
    Project->RemoveRoom(current);
  if (position >= Project->Rooms.size())
    position--;
  // A project is not left without a room: deleting the only one adds a fresh room. Position is -1
  // in that case and must not be used as an index.
  if (Project->Rooms.empty()) {
    DB_Room* fresh = Project->AddRoom();
    if (fresh)
      Project->SetCurrentRoom(fresh);
  } else {
    Project->SetCurrentRoom(Project->Rooms.GetAt(position));
  }
  MarkModified();
  return 0;
}

// The two counts are judged separately. An accepted one is stored; a refused one is overwritten
// with the room's present value, so the caller gets back what is in force. -1 can therefore mean
// that one of the two was still stored.
int C_BLDll2::SetRoomSplit(int* horizontal, int* vertical) {
  DB_Room* room = CurrentRoom();
  if (room == nullptr || horizontal == nullptr || vertical == nullptr)
    return -1;
  const bool horizontalTaken = AcceptSplit(this, "HorizontalSplit", *horizontal);
  if (horizontalTaken)
    room->SplitX = *horizontal;
  else
    *horizontal = room->SplitX;
  const bool verticalTaken = AcceptSplit(this, "VerticalSplit", *vertical);
  if (verticalTaken)
    room->SplitY = *vertical;
  else
    *vertical = room->SplitY;
  MarkModified();
  return horizontalTaken && verticalTaken ? 0 : -1;
}

// Takes a full identifier or a number within the room. In a room with identifier 3000000, part 12
// is looked up as 3000012, while 3000012 itself passes unchanged. Zero and negative values also
// reach FindPart as given.
int C_BLDll2::SetCurrentPart(int partId) {
  MarkModified();
  DB_Room* room = CurrentRoom();
  if (room == nullptr)
    return -1;
  // Choice lists carry a part by its number within the room (a float holds it exactly); room
  // identifiers are multiples of a million, so a smaller positive number is such a number.
  if (partId > 0 && partId < kRoomIdStep)
    partId += room->GetId();
  return room->SetCurrentPart(room->FindPart(partId));
}

namespace {

// Whether the technical database knows the product code as a device of the part type: its
// product record ("ASD" supply, "AED" exhaust) holds the default jet angle (1411) every device
// record carries. Parts of other types have no product to check.
bool KnownProduct(TechDb db, int typeId, const char* productCode) {
  const char* cls = typeId == TYPEID_SUPDEVICE ? "ASD" : typeId == TYPEID_EXHDEVICE ? "AED" : nullptr;
  return cls == nullptr ||
         Tech_ExistAtt(db, const_cast<char*>(cls), const_cast<char*>(productCode), 1411) != 0;
}

void ReportUnknownProduct(const char* function, const char* productCode) {
  PDEBUG_REPORT(Warning, PDebug::FormatOutputString("%s: the product %s is not in the technical database.",
                                                    function, productCode));
}

}  // namespace

int C_BLDll2::AddDevice(int typeId, const char* productCode) {
  if (productCode == nullptr)
    return -1;
  if (productCode[0] == '\0')
    return -2;
  DB_Room* room = CurrentRoom();
  if (room == nullptr)
    return -3;
  // Checked before CreatePart, so an unknown product leaves the room, the current part and the
  // modified flag as they were.
  if (!KnownProduct(TechDb, typeId, productCode)) {
    ReportUnknownProduct("C_BLDll::AddDevice()", productCode);
    return -4;
  }
  CDB_Part* part = room->CreatePart(static_cast<int16_t>(typeId), 0, productCode);
  if (part == nullptr)
    return -4;
  FitPartToRoom(part);
  room->SetCurrentPart(part);
  MarkModified();
  return 0;
}

int C_BLDll2::AddObstacle() {
  DB_Room* room = CurrentRoom();
  if (room == nullptr)
    return -1;
  CDB_Part* part = room->CreatePart(TYPEID_OBSTACLE, 0, nullptr);
  if (part == nullptr)
    return -2;
  room->SetCurrentPart(part);
  // The number is the size of the obstacle list at this moment, not a stored counter.
  snprintf(part->Name, sizeof(part->Name), "Obstacle%d", room->Obstacles.size());
  part->PositionX(room->DimensionX() / 2);
  part->PositionY(room->DimensionY() / 2);
  part->PositionZ(room->DimensionZ() / 2);
  FitPartToRoom(part);
  MarkModified();
  return 0;
}

int C_BLDll2::CopyDevice() {
  DB_Room* room = CurrentRoom();
  const CDB_Part* part = room ? room->GetCurrentPart() : nullptr;
  if (part == nullptr || part->Name[0] == '\0')
    return -1;
  char code[sizeof(part->Name)];
  BL_CopyText(code, part->Name);
  AddDevice(TYPEID_SUPDEVICE, code);
  return 0;
}

int C_BLDll2::DeletePart() {
  DB_Room* room = CurrentRoom();
  if (room == nullptr)
    return -1;
  MarkModified();
  return room->RemovePart(room->GetCurrentPart());
}

int C_BLDll2::DeleteAllDevices() {
  DB_Room* room = CurrentRoom();
  if (room == nullptr)
    return -1;
  // The current part must be cleared before the devices are disposed, or the room would go on
  // pointing to a deleted object. A current part of another type stays selected.
  if (IsSupplyDevice(room->GetCurrentPart()))
    room->SetCurrentPart(nullptr);
  MarkModified();
  return room->SupDevices.DisposeAll();
}

int C_BLDll2::DeleteAllObstacles() {
  DB_Room* room = CurrentRoom();
  if (room == nullptr)
    return -1;
  // As with the devices, a current obstacle is deselected before the list is disposed; a current
  // device stays selected.
  const CDB_Part* current = room->GetCurrentPart();
  if (current && current->TypeID == TYPEID_OBSTACLE)
    room->SetCurrentPart(nullptr);
  MarkModified();
  return room->Obstacles.DisposeAll();
}

// Looks at supply devices alone; the room holds its exhaust device separately, in ExhDevice.
int C_BLDll2::HasDevices() {
  const DB_Room* room = CurrentRoom();
  return room && room->SupDevices.size() > 0 ? 1 : 0;
}

int C_BLDll2::HasDeviceAlternatives() {
  const DB_Room* room = CurrentRoom();
  return room && room->Alternatives.Count() > 0 ? 1 : 0;
}

namespace {

// What a supply device keeps across a change of its product.
struct KeptPlacement {
  explicit KeptPlacement(const DB_SupDevice& d) : cs(d.Cs), angle(d.PlanAngle), key(d.Key), jetAngle(d.JetAngle) {}
  void RestoreTo(DB_SupDevice& d, bool withJetAngle) const {
    d.Cs = cs;
    d.PlanAngle = angle;
    d.Key = key;
    // The jet angle has a default in the product record, so the old angle is put back only when
    // the caller says that the product stays the same.
    if (withJetAngle)
      d.JetAngle = jetAngle;
  }
  COORDSYS cs;
  int32_t angle;
  decltype(DB_SupDevice::Key) key;
  double jetAngle;
};

}  // namespace

// Gives one part or all supply devices another product while keeping their placement. For each
// supply device the order matters: keep the placement, set the name, update from the product,
// restore, then fit the result into the room.
int C_BLDll2::UpdateDevice(const char* productCode, bool allDevices) {
  DB_Room* room = CurrentRoom();
  if (productCode == nullptr || room == nullptr)
    return -1;
  if (productCode[0] == '\0')
    return -2;
  // An unknown product code changes nothing: -4.
  const CDB_Part* current = room->GetCurrentPart();
  // Without a current part the type is 0, which KnownProduct lets through, so the call goes on to
  // return -3 rather than -4.
  const int checkedType = allDevices ? TYPEID_SUPDEVICE : current ? current->TypeID : 0;
  if (!KnownProduct(TechDb, checkedType, productCode)) {
    ReportUnknownProduct("C_BLDll::UpdateDevice()", productCode);
    return -4;
  }
  if (allDevices) {
    for (DB_SupDevice* device : room->SupDevices) {
      const KeptPlacement kept(*device);
      // UpdateFromProduct gets no code as an argument, so the new code has to be in Name before
      // the call.
      BL_CopyText(device->Name, productCode);
      device->UpdateFromProduct();
      kept.RestoreTo(*device, false);
      FitPartToRoom(device);
    }
  } else {
    CDB_Part* part = room->GetCurrentPart();
    if (part == nullptr)
      return -3;
    // Compared before the copy below overwrites Name; afterwards the two would be equal every
    // time.
    const bool sameCode = strcmp(part->Name, productCode) == 0;
    BL_CopyText(part->Name, productCode);
    if (part->TypeID == TYPEID_SUPDEVICE) {
      auto* device = static_cast<DB_SupDevice*>(part);
      const KeptPlacement kept(*device);
      device->UpdateFromProduct();
      kept.RestoreTo(*device, sameCode);
      FitPartToRoom(device);
    } else if (part->TypeID == TYPEID_EXHDEVICE) {
      // An exhaust device has its defaults set again and keeps no placement. A part that is
      // neither kind of device just takes the code as its name.
      static_cast<DB_ExhDevice*>(part)->SetDefaults();
    }
  }
  MarkModified();
  if (PlugInMode == 1)
    KandoriPlugIn_Close(PlugInPath);
  return 0;
}

// Writes the sound level at a point as one line: text 80136, a colon, the level and the text of
// the sound filter setting. An x and y of exactly -1 stand for the position of the current supply
// device; z is used as given in either case.
int C_BLDll2::CalculateSoundLevelStringAtPoint(double x, double y, double z, char* out, int outLength) {
  DB_Room* room = CurrentRoom();
  if (room == nullptr || out == nullptr || outLength <= 0)
    return -1;
  POINT3D point(x, y, z);
  const CDB_Part* current = room->GetCurrentPart();
  if (x == -1 && y == -1 && IsSupplyDevice(current)) {
    const POINT3D origin = current->Cs.GetOrigin();
    point.x = origin.x;
    point.y = origin.y;
  }
  bool supplyDamper = false;
  for (const DB_SupDevice* device : room->SupDevices)
    supplyDamper = supplyDamper || device->DamperFlag == 1;
  const bool exhaustDamper = room->IncludeExhaust && room->ExhDevice && room->ExhDevice->DamperFlag == 1;
  // The choice is 2 only when no supply device has its damper flag at 1 and the exhaust device has
  // none that counts; an exhaust damper counts only while the room includes the exhaust. One
  // damper anywhere gives 0.
  const int damperChoice = !supplyDamper && !exhaustDamper ? 2 : 0;
  char level[64] = {};
  room->GetSoundLevelTextAtPoint(point, level, sizeof(level), damperChoice);
  std::string text;
  Append(text, GetStrParam(80136, nullptr));
  text += ": ";
  text += level;
  text += " ";
  Append(text, GetStrParam(Settings.SoundFilter, nullptr));
  BL_CopyText(out, static_cast<size_t>(outLength), text.c_str());
  return 0;
}

// The open project's own file does not count as in use by others. The paths are compared as exact
// text, so the same file spelled differently is not recognised as its own.
bool C_BLDll2::IsProjectFileInUse(const char* path) {
  if (path == nullptr)
    return false;
  return Proj_FileInUse(ProjectDb, path) == 1 && strcmp(path, FileName) != 0;
}

int C_BLDll2::SetFavoriteDevice(int index, const char* productCode) {
  if (Project == nullptr)
    return -1;
  MarkModified();
  return Project->SetFavoriteDevice(index, productCode, 0);
}

// A partId below 1 means the current part; others must be full identifiers, as the room's number
// is not added here. A negative coordinate keeps the present one: (-1, 500, -1) changes y alone,
// while 0 is a real coordinate. FitPartToRoom may then move the part again.
int C_BLDll2::SetPartPosWCS(int partId, double x, double y, double z) {
  DB_Room* room = CurrentRoom();
  if (room == nullptr)
    return -1;
  CDB_Part* part = partId < 1 ? room->GetCurrentPart() : room->FindPart(partId);
  if (part == nullptr)
    return -2;
  const POINT3D present = part->Cs.GetOrigin();
  part->Cs.SetOrigin(POINT3D(x < 0 ? present.x : x, y < 0 ? present.y : y, z < 0 ? present.z : z));
  FitPartToRoom(part);
  MarkModified();
  return 0;
}

int C_BLDll2::GetDeviceThrowText(char* out, int outLength) {
  if (out == nullptr || outLength <= 0)
    return -1;
  // The output is emptied first, so with no current supply device the caller gets an empty text
  // and 0, not an error.
  memset(out, 0, static_cast<size_t>(outLength));
  DB_Room* room = CurrentRoom();
  CDB_Part* part = room ? room->GetCurrentPart() : nullptr;
  if (!IsSupplyDevice(part))
    return 0;
  auto* device = static_cast<DB_SupDevice*>(part);
  char number[64];
  std::string text;
  const auto parameter = [&](int textId, double value) { Append(text, GetStrParam(textId, "%.2f", value)); };
  if (room->Principle == PRINCIPLE_MIXING) {
    if (device->Kind == 1700 && room->SupplyTemp > room->RoomTemp)
      parameter(40003, device->GetThrowLengthInDirection(11128, 0));
    else
      parameter(82711, device->GetThrowLengthInDirection(11128, 0.2));
    text += ",  ";
    char velocity[128] = {};
    device->GetOccupiedZoneVelocityText(velocity, sizeof(velocity));
    Append(text, GetStrParam(82714, "%s", velocity));
  } else {
    Append(text, GetStrParam(82724, nullptr));
    text += ": ";
    Append(text, GetStrParam(81009, nullptr));
    snprintf(number, sizeof(number), " = %.2f m, ", device->GetNearZoneLengthX(0.2));
    text += number;
    Append(text, GetStrParam(80217, nullptr));
    snprintf(number, sizeof(number), " = %.2f m", device->GetNearZoneLength(0.2));
    text += number;
  }
  text += ",  ";
  const double pressure = device->GetMeasuringPressure();
  // A negative pressure means that there is no value to show, and text 82717 takes its place; 0 is
  // shown as a value.
  if (pressure >= 0) {
    const double value = Units.ConvertPressure(pressure, BL_UNIT_PA, -1, 2);
    // The text takes the value and the unit as its two parameters.
    const char* unit = GetStrParam(Settings.PressureUnit, nullptr);
    // The unit is copied because a GetStrParam result is valid only until the next call with a
    // format, and the call below is one.
    const std::string unitText = unit ? unit : "";
    Append(text, GetStrParam(82716, "%.0f%s", value, unitText.c_str()));
  } else {
    Append(text, GetStrParam(82717, nullptr));
  }
  BL_CopyText(out, static_cast<size_t>(outLength), text.c_str());
  return 0;
}

// A null part means the current one. Supply devices fit themselves through KeepInsideRoom; other
// parts are first shrunk to the room's size and then moved.
int C_BLDll2::FitPartToRoom(CDB_Part* part) {
  DB_Room* room = CurrentRoom();
  if (part == nullptr)
    part = room ? room->GetCurrentPart() : nullptr;
  if (part == nullptr || room == nullptr)
    return -1;
  if (part->TypeID == TYPEID_SUPDEVICE) {
    static_cast<DB_SupDevice*>(part)->KeepInsideRoom();
    return 0;
  }
  const double roomSize[3] = {room->DimensionX(), room->DimensionY(), room->DimensionZ()};
  double size[3] = {part->DimensionX(), part->DimensionY(), part->DimensionZ()};
  // Shrinking must come before the position is limited. A 5000 part in a 4000 room becomes 4000,
  // so both limits for its centre are 2000; unshrunk, the lower limit of 2500 would lie above the
  // upper one of 1500.
  for (int axis = 0; axis < 3; axis++)
    size[axis] = std::min(size[axis], roomSize[axis]);
  part->DimensionX(size[0]);
  part->DimensionY(size[1]);
  part->DimensionZ(size[2]);
  // Keeps the centre at least half the part's size from both walls. For a part of 600 in a room of
  // 4000 the range is 300 to 3700, so a centre at 3900 moves to 3700.
  const auto within = [&](double centre, int axis) {
    return std::min(std::max(centre, size[axis] / 2), roomSize[axis] - size[axis] / 2);
  };
  part->PositionX(within(part->PositionX(), 0));
  part->PositionY(within(part->PositionY(), 1));
  // The height is set, not limited: the part's top lies at the room's full height whatever z it
  // had. A part 200 high in a room of 3000 gets its centre at 2900.
  part->PositionZ(roomSize[2] - size[2] / 2);
  return 0;
}

// LoadProject calls this once the model is loaded. Each room is passed to ConvertRoom, whose
// result is not used, and the project then takes the current version.
int C_BLDll2::ConvertProject() {
  if (Project == nullptr)
    return -1;
  for (DB_Room* room : Project->Rooms)
    ConvertRoom(room);
  Project->Version = kProjectVersion;
  return 0;
}

int C_BLDll2::ConvertRoom(DB_Room*) { return 0; }
