// The project page (the project's information lines and notes) and the room page (the current
// room's type, title, principle, dimensions, acoustic and occupancy choices and its selection
// checks), with adding, copying and deleting rooms through the page.
#include "Bl/internal/BLDll2.h"

#include "Bl/BLText.h"
#include "Classes/DBObstacle.h"
#include "Classes/DBProject.h"
#include "Classes/DBRoom.h"
#include "Classes/DBSupDevice.h"
#include "Classes/BLLimits.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr double kSameValue = 0.0001;
// Checked before adding and before copying: with 99 rooms one more is accepted, with 100 both
// requests leave the project as it is.
constexpr int kPageRoomLimit = 100;

// Copies a text field into a model field, reading no further than the record's field, and tells
// whether it differed.
template <size_t N, size_t M>
bool CopyChanged(char (&to)[N], const char (&from)[M]) {
  // Working on a zeroed copy keeps the model field terminated and its tail clear of remains from a
  // longer earlier text.
  char copy[N];
  memset(copy, 0, sizeof(copy));
  // The length is bounded on both sides: by the source, which may lack a terminator, and by the
  // target less one character. A full 128-character field without a terminator gives 127
  // characters in a target of 128.
  memcpy(copy, from, strnlen(from, N - 1 < M ? N - 1 : M));
  if (strncmp(to, copy, N) == 0)
    return false;
  memcpy(to, copy, N);
  return true;
}

// Stores a number and tells whether it differed by more than 0.0001.
template <class T, class U>
bool StoreChanged(T& to, U from) {
  // The comparison has to precede the store. A NaN would be stored and yet reported as unchanged,
  // because comparisons with it are false, so callers test doubles that come from the page with
  // isfinite first.
  const bool changed = std::fabs(static_cast<double>(to) - static_cast<double>(from)) > kSameValue;
  to = static_cast<T>(from);
  return changed;
}

bool HasParts(const DB_Room* room) { return room->SupDevices.size() > 0 || room->Obstacles.size() > 0; }

}  // namespace

// Joins the sound filter's text and text 20055 with a space. The setting itself serves as the text
// number, and a missing text leaves its place empty. The first text is already copied when the
// second is fetched.
void BL_SoundLabel(C_BLDll* bl, char* out, size_t size) {
  const char* filter = bl->GetStrParam(bl->Settings.SoundFilter, nullptr);
  std::string label = filter ? filter : "";
  const char* level = bl->GetStrParam(20055, nullptr);
  label += ' ';
  label += level ? level : "";
  BL_CopyText(out, size, label.c_str());
}

// ---- project page -------------------------------------------------------------------------------

int C_BLDll2::ProjectInformation_ReadVar(DLG_PROJECT_INFORMATION* data) {
  if (data == nullptr || Project == nullptr)
    return 0;
  // The order ties the record's fields to Project->Info[0] to Info[4]. ProjectInformation_WriteVar
  // uses the same order, and changing one without the other would swap the lines on saving.
  char(*lines[5])[128] = {&data->projectName, &data->house, &data->city, &data->madeBy, &data->date};
  for (int i = 0; i < 5; i++)
    BL_CopyText(*lines[i], Project->Info[i]);
  BL_CopyText(data->notes, Project->Note);
  return 0;
}

int C_BLDll2::ProjectInformation_WriteVar(DLG_PROJECT_INFORMATION* data) {
  if (data == nullptr || Project == nullptr)
    return 0;
  const char(*lines[5])[128] = {&data->projectName, &data->house, &data->city, &data->madeBy, &data->date};
  bool changed = false;
  // The copy stands to the left of ||. The other way round, the first changed line would stop the
  // later ones from being copied. The same order is kept in the room page's stores.
  for (int i = 0; i < 5; i++)
    changed = CopyChanged(Project->Info[i], *lines[i]) || changed;
  changed = CopyChanged(Project->Note, data->notes) || changed;
  if (changed)
    MarkModified();
  return 0;
}

// The project's lines are free text with no limits to check, so the update accepts them as they
// are.
int C_BLDll2::ProjectInformation_UpdateVar(DLG_PROJECT_INFORMATION*) { return 0; }

// ---- room page ----------------------------------------------------------------------------------

int C_BLDll2::RoomDescription_FillLists(DLG_ROOM_DESCRIPTION* data) {
  // Fills three of the page's six lists. The other three, for sound levels, damper modes and end
  // velocities, are filled by RoomDescription_UpdateVar.
  char roomTypes[] = "RoomTypes", activities[] = "PersonsActivities", absorptions[] = "AbsorptionFactors";
  ComboData_ReadVar(&data->roomTypes, TechDb, roomTypes);
  ComboData_ReadVar(&data->activities, TechDb, activities);
  ComboData_ReadVar(&data->absorptions, TechDb, absorptions);
  return 0;
}

int C_BLDll2::RoomDescription_ReadVar(DLG_ROOM_DESCRIPTION* data) {
  DB_Room* room = CurrentRoom();
  if (data == nullptr || room == nullptr)
    return -1;
  data->roomType = room->RoomType;
  BL_CopyText(data->title, room->RoomName);
  data->principle = room->Principle;
  // The two flags that combine parts with a principle let the front end see whether a change of
  // principle would cost parts, since RoomDescription_ChangePrinciple deletes them.
  const bool parts = HasParts(room);
  data->hasParts = parts;
  data->displacementWithParts = parts && room->Principle == PRINCIPLE_DISPLACEMENT;
  data->mixingWithParts = parts && room->Principle == PRINCIPLE_MIXING;
  data->length = Units.ConvertLength(room->Size[0] * 0.001, BL_UNIT_M, -1, 2);
  data->width = Units.ConvertLength(room->Size[1] * 0.001, BL_UNIT_M, -1, 2);
  data->height = Units.ConvertLength(room->Size[2] * 0.001, BL_UNIT_M, -1, 2);
  data->activity = room->Activity;
  data->absorption = room->Absorption;
  data->soundLimit = room->MaxSoundLevel;
  data->damperMode = room->SupplyDamperMode;
  data->endVelocityLimit = room->MaxEndVelocity;
  data->checkSound = room->UseMaxSound;
  data->checkEndVelocity = room->UseMaxEndVelocity;
  data->checkThrow = room->UseThrowFits;
  data->checkTemperature = room->UseTemperatureDemands;
  BL_SoundLabel(this, data->soundLabel, sizeof(data->soundLabel));
  return RoomDescription_FillLists(data);
}

// Does more than check: absorption, the defaults of a new room type and accepted dimensions go
// into the room here, while RoomDescription_WriteVar stores the remaining choices. A result of -1
// comes with a limit message, except when the record or the current room is missing.
int C_BLDll2::RoomDescription_UpdateVar(DLG_ROOM_DESCRIPTION* data) {
  DB_Room* room = CurrentRoom();
  if (data == nullptr || room == nullptr)
    return -1;
  data->soundFilter = Settings.SoundFilter;
  data->lengthUnit = Settings.LengthUnit;
  data->areaUnit = Settings.GetAreaUnitText();
  data->volumeUnit = Settings.GetVolumeUnitText();
  const int questions[5] = {30051, 30063, 30100, 30101, 89143};
  memcpy(data->questions, questions, sizeof(questions));

  // Dimensions whose floor area or volume is not a number are refused before anything is stored:
  // the room's calculations could not use them.
  const int size = sizeof(data->message);
  const struct {
    double value;
    const char* key;
    int label;
  } entries[] = {{data->length, "RoomDimensionsLength_m", 81009},
                 {data->width, "RoomDimensionsWidth_m", 30091},
                 {data->height, "RoomDimesionsHeight_m", 81011}};
  double volume = 1;
  for (const auto& entry : entries) {
    // The running product also catches finite entries whose product overflows: 1e200 by 1e200
    // becomes infinite at the width, and the message then names the width.
    volume *= Units.ConvertLength(entry.value, -1, BL_UNIT_M, 3);
    if (!std::isfinite(volume)) {
      Limits->FormatLimitText(entry.label, Limits->GetMin(entry.key), Limits->GetMax(entry.key), 2, data->message,
                              size);
      return -1;
    }
  }
  if (!std::isfinite(data->absorption))
    data->absorption = room->Absorption;

  bool changed = StoreChanged(room->Absorption, data->absorption);

  // The dimensions as the user left them: a newly picked room type shows its own in the record,
  // which the room takes only from the next update.
  const double entered[3] = {data->length, data->width, data->height};
  // SetDefaults writes the type's dimensions into the room itself, so the room's size is set
  // aside, the new figures are copied to the record, and the size is put back. The flag is cleared
  // so that the next update treats these figures as ordinary entries.
  if (data->applyTypeDefaults == 1) {
    double kept[3];
    memcpy(kept, room->Size, sizeof(kept));
    room->RoomType = data->roomType;
    room->SetDefaults(ROOM_DEFAULTS_TYPE);
    room->SetDefaults(ROOM_DEFAULTS_PERSONS);
    data->activity = room->Activity;
    data->absorption = room->Absorption;
    data->length = Units.ConvertLength(room->Size[0] * 0.001, BL_UNIT_M, -1, 2);
    data->width = Units.ConvertLength(room->Size[1] * 0.001, BL_UNIT_M, -1, 2);
    data->height = Units.ConvertLength(room->Size[2] * 0.001, BL_UNIT_M, -1, 2);
    memcpy(room->Size, kept, sizeof(kept));
    data->applyTypeDefaults = 0;
  }

  // The typed dimensions reach the room only once they are within their limits: a refused value
  // stays in the record for correction, and the room keeps its size, persons, airflow and parts.
  const struct {
    const char* key;
    int label;
  } limits[3] = {{"RoomDimensionsLength_m", 81009}, {"RoomDimensionsWidth_m", 30091}, {"RoomDimesionsHeight_m", 81011}};
  int refused = 0;
  // Stops at the first refused dimension, so its message is not overwritten by a later one. A
  // single refusal keeps all three from being stored.
  for (int axis = 0; axis < 3 && refused == 0; axis++)
    refused = Limits->CheckLength(entered[axis], limits[axis].key, limits[axis].label, data->message, size, -1);

  // Compared in centimetres, stored in millimetres. A value as the page shows the present size is
  // not taken again: in feet it would come back a millimetre off.
  bool differs[3] = {false, false, false};
  for (int axis = 0; axis < 3 && refused == 0; axis++) {
    // Has to be read before the store below replaces the size. Example in feet: 2500 mm is shown
    // as 8.20, which converts back to 2.499 m at three decimals. Because 8.20 equals the shown
    // value, nothing is stored and the room stays at 2500.
    const double present = Units.ConvertLength(room->Size[axis] * 0.001, BL_UNIT_M, BL_UNIT_M, 2);
    differs[axis] = present != Units.ConvertLength(entered[axis], -1, BL_UNIT_M, 2);
    if (entered[axis] != Units.ConvertLength(room->Size[axis] * 0.001, BL_UNIT_M, -1, 2))
      changed = StoreChanged(room->Size[axis], Units.ConvertLength(entered[axis], -1, BL_UNIT_M, 3) * 1000.0) ||
                changed;
  }
  const bool planChange = differs[0] || differs[1];
  const bool sizeChange = planChange || differs[2];
  // Persons and airflow are set anew when length or width changes, as these make up the floor
  // area. A change of height alone leaves them as they are.
  if (planChange) {
    room->SetDefaults(ROOM_DEFAULTS_PERSONS);
    room->SetDefaults(ROOM_DEFAULTS_AIRFLOW);
  }
  // Any of the three dimensions can leave a part outside the room, so the parts are fitted again
  // once the new size is stored.
  if (sizeChange) {
    for (DB_SupDevice* device : room->SupDevices)
      FitPartToRoom(device);
    for (DB_Obstacle* obstacle : room->Obstacles)
      FitPartToRoom(obstacle);
  }
  if (changed) {
    room->ClearAlternatives();
    MarkModified();
  }

  // Filled before the refusal below returns, so the page has its lists even when a dimension was
  // refused.
  char sound[] = "MaxSoundLevels_dBA", dampers[] = "SupplyDamperModes", velocities[] = "MaxEndVelocities_mixing";
  ComboData_ReadVar(&data->soundLevels, TechDb, sound);
  ComboData_ReadVar(&data->damperModes, TechDb, dampers);
  ComboData_ReadVar(&data->endVelocities, TechDb, velocities);

  if (refused != 0)
    return -1;
  // The record's values, which a newly picked room type replaced with its own.
  const double shown[3] = {data->length, data->width, data->height};
  // In an ordinary update these are the entries already accepted above. After a change of type
  // they are the type's own dimensions, which have not been checked yet.
  for (int axis = 0; axis < 3; axis++)
    if (Limits->CheckLength(shown[axis], limits[axis].key, limits[axis].label, data->message, size, -1) != 0)
      return -1;
  return 0;
}

// Empties the room of devices and obstacles before the defaults are set anew. The caller stores
// the new principle first, so the defaults are set with it in place, and it also marks the project
// as modified.
int C_BLDll2::RoomDescription_ChangePrinciple() {
  DB_Room* room = CurrentRoom();
  if (room == nullptr)
    return -1;
  DeleteAllDevices();
  DeleteAllObstacles();
  room->SetDefaults(ROOM_DEFAULTS_VENTILATION);
  room->SetDefaults(ROOM_DEFAULTS_AIRFLOW);
  room->UpdateResults();
  return 0;
}

int C_BLDll2::RoomDescription_WriteVar(DLG_ROOM_DESCRIPTION* data) {
  DB_Room* room = CurrentRoom();
  if (data == nullptr || room == nullptr)
    return -1;
  bool changed = StoreChanged(room->RoomType, data->roomType);
  changed = CopyChanged(room->RoomName, data->title) || changed;
  changed = StoreChanged(room->MaxSoundLevel, data->soundLimit) || changed;
  changed = StoreChanged(room->SupplyDamperMode, data->damperMode) || changed;
  if (std::isfinite(data->endVelocityLimit))
    changed = StoreChanged(room->MaxEndVelocity, data->endVelocityLimit) || changed;
  // The cast keeps the lowest byte, the one the front end writes. Without it, leftovers in the
  // upper bytes would count: 257 is stored as 1.
  changed = StoreChanged(room->UseMaxSound, static_cast<uint8_t>(data->checkSound)) || changed;
  changed = StoreChanged(room->UseMaxEndVelocity, static_cast<uint8_t>(data->checkEndVelocity)) || changed;
  changed = StoreChanged(room->UseThrowFits, static_cast<uint8_t>(data->checkThrow)) || changed;
  changed = StoreChanged(room->UseTemperatureDemands, static_cast<uint8_t>(data->checkTemperature)) || changed;
  if (room->Principle != data->principle) {
    room->Principle = data->principle;
    RoomDescription_ChangePrinciple();
    changed = true;
  }
  // Stored after the change of principle, so the activity chosen on the page is what remains,
  // whatever the defaults have set.
  changed = StoreChanged(room->Activity, data->activity) || changed;
  if (changed) {
    room->ClearAlternatives();
    MarkModified();
  }
  return 0;
}

int C_BLDll2::RoomDescription_FreeVar(DLG_ROOM_DESCRIPTION* data) {
  if (data == nullptr)
    return 0;
  // Covers the lists of both the read and the update, so one call releases the whole record.
  for (DLG_COMBO_ITEM** list : {&data->roomTypes, &data->activities, &data->absorptions, &data->soundLevels,
                                &data->damperModes, &data->endVelocities})
    ComboData_FreeVar(list);
  return 0;
}

// Returns 0 whether or not a room was added; the caller can tell from roomId, which keeps its
// former value when none was.
int C_BLDll2::RoomDescription_AddRoom(DLG_ROOM_DESCRIPTION* data) {
  if (data == nullptr || Project == nullptr || Project->Rooms.size() >= kPageRoomLimit)
    return 0;
  DB_Room* room = Project->AddRoom();
  if (room && Project->SetCurrentRoom(room) == 0)
    data->roomId = room->GetId();
  return 0;
}

int C_BLDll2::RoomDescription_CopyRoom(DLG_ROOM_DESCRIPTION* data) {
  DB_Room* current = CurrentRoom();
  if (data == nullptr || current == nullptr || Project->Rooms.size() >= kPageRoomLimit)
    return 0;
  // Set before copying, so that a failed copy leaves the identifier of the room that stays
  // current.
  data->roomId = current->GetId();
  if (CopyRoom() != 0) {
    Project->SetCurrentRoom(current);
    return 0;
  }
  DB_Room* copy = CurrentRoom();
  // A successful CopyRoom leaves the copy as the current room. Its title is cleared so that two
  // rooms do not carry the same name.
  memset(copy->RoomName, 0, sizeof(copy->RoomName));
  data->roomId = copy->GetId();
  return 0;
}

int C_BLDll2::RoomDescription_DeleteRoom(int* roomId) {
  DB_Room* current = CurrentRoom();
  if (current == nullptr)
    return 0;
  Project->RemoveRoom(current);
  // Deleting the last room puts a new one in its place, so the page still has a room to show. The
  // removed room's pointer must not be used from here on.
  if (Project->Rooms.empty())
    AddRoom();
  DB_Room* first = Project->Rooms.GetAt(0);
  // The first room becomes current, whichever was deleted. The test covers the case where no
  // replacement could be added; roomId then keeps its value.
  if (first) {
    Project->SetCurrentRoom(first);
    if (roomId)
      *roomId = first->GetId();
  }
  return 0;
}
