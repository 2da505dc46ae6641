// The automatic-selection dialog (the room's selection criteria, the cascading product choices and
// the start of the search), the program settings (language, printout font, units, sound filter,
// throw-bubble colours and patterns) and the printout choices with the rooms to print.
#include "Bl/internal/BLDll2.h"

#include "Bl/BLText.h"
#include "Bl/internal/BLPaths.h"
#include "Classes/DBProject.h"
#include "Classes/DBRoom.h"
#include "PLib/Files.h"
#include "PLib/NullValues.h"
#include "PLib/PDebug.h"
#include "PTech/PTech.h"
#include "PText/TextAPI.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Device choice preset by AutomaticDeviceSelection_ReadVar before the lists are built and the
// room's stored type name is looked up.
constexpr int kAllItem = -10;
constexpr int kWallPosition = 17000000;
// Throw patterns past the tenth stay in the list but get no key in throwKeys.
constexpr int kThrowKeys = 10;
constexpr short kLanguagesMax = 20;

// One bit each within Project->PrintContents. Print_ReadVar and Print_WriteVar share these values,
// so a changed number would give the project's stored choices another meaning.
enum : int32_t { PRINT_CATALOGUE = 0x1, PRINT_TECHNICAL = 0x2, PRINT_SUMMARY = 0x4, PRINT_DEVICES = 0x8, PRINT_CO2 = 0x10 };

// A list carries no length: the entry whose value is NULLFLOAT ends it. A null list counts as 0,
// so callers can loop without testing the pointer.
int Count(const DLG_COMBO_ITEM* list) {
  int n = 0;
  while (list && list[n].value != NULLFLOAT)
    n++;
  return n;
}

// The device counts against their limits ("clB" attributes 1401 and 1402, compared in single
// precision): 20049 for a minimum outside "NumberOfDeviceMin", 20050 for a maximum outside
// "NumberOfDeviceMax" or below the minimum, else 0.
int CheckDeviceCounts(int techDb, int minimum, int maximum) {
  // The key is copied into a 32-character array, so a longer one needs a larger buffer. The absent
  // value goes along as the fallback for a missing limit, wide enough to leave that side
  // practically open.
  const auto limit = [techDb](const char* key, int attid, double absent) {
    char cls[] = "clB", name[32];
    BL_CopyText(name, key);
    return static_cast<float>(Tech_GetFloatAtt(techDb, cls, name, attid, absent));
  };
  // Both bounds are inclusive: with limits 1 and 10, the values 1 and 10 pass and 11 fails.
  const auto inside = [&](int value, const char* key) {
    const float v = static_cast<float>(value);
    return v >= limit(key, 1401, -999999) && v <= limit(key, 1402, 999999);
  };
  // The minimum is tested first, so its code is the one returned when both counts are wrong.
  if (!inside(minimum, "NumberOfDeviceMin"))
    return 20049;
  // Equal counts pass. With limits 1 to 10, a minimum of 5 and a maximum of 3 gives 20050 although
  // both lie inside.
  if (!inside(maximum, "NumberOfDeviceMax") || maximum < minimum)
    return 20050;
  return 0;
}

// The output folder of a printout: empty (the temporary folder) or an existing folder named
// without a step out of it.
bool IsPrintoutFolder(const char* folder) {
  if (folder[0] == '\0')
    return true;
  // The climbing test comes first, so a name that steps out is refused without looking at the
  // disk.
  return !BL_PathClimbs(folder) && DirExists(folder);
}

}  // namespace

// ---- automatic selection ------------------------------------------------------------------------

int C_BLDll2::AutomaticDeviceSelection_ReadVar(DLG_AUTOMATIC_SELECTION* data) {
  DB_Room* room = CurrentRoom();
  if (data == nullptr || room == nullptr)
    return -1;
  // The choices are copied before AutomaticDeviceSelection_UpdateVar runs, because it hands their
  // addresses to GetProductLists along with the lists.
  data->minDevices = room->MinDevices;
  data->maxDevices = room->MaxDevices;
  data->position = room->PositionGroup;
  data->throwCode = room->ThrowType;
  data->group = room->DeviceGroup;
  data->damper = room->DamperChoice;
  data->walls = room->Arrangement;
  data->device = kAllItem;
  BL_SoundLabel(this, data->soundLabel, sizeof(data->soundLabel));
  // This frees the lists the record holds, and nothing here clears them beforehand, so the
  // pointers must be null or come from an earlier fill. Its result is dropped: counts outside
  // their limits do not stop the page from being read.
  AutomaticDeviceSelection_UpdateVar(data);
  // The room remembers the type by its text, not by its list value, so the value is found again by
  // name. With an empty text nothing is matched and the choice left by the update stands.
  for (int i = 0; i < Count(data->deviceNames); i++)
    if (room->DeviceTypeText[0] && strncmp(data->deviceNames[i].text, room->DeviceTypeText,
                                           sizeof(room->DeviceTypeText)) == 0) {
      data->device = static_cast<int>(data->deviceNames[i].value);
      break;
    }
  return 0;
}

// Rebuilds the lists from the room's principle and the choices in the record, so it has to run
// again after a choice changes. The lists are filled even when the device counts are refused; the
// return value is then the text code from CheckDeviceCounts.
int C_BLDll2::AutomaticDeviceSelection_UpdateVar(DLG_AUTOMATIC_SELECTION* data) {
  DB_Room* room = CurrentRoom();
  if (data == nullptr || room == nullptr)
    return -1;
  AutomaticDeviceSelection_FreeVar(data);
  BL_PRODUCT_LISTS lists;
  lists.deviceClass = "clD";
  lists.productClass = "ASD";
  lists.principle = room->Principle;
  // Each choice goes in by address beside its list, so the values after GetProductLists are the
  // ones to use. That is why wallPosition is worked out below the call.
  lists.positions = &data->positions, lists.position = &data->position, lists.positionMustMatch = true;
  lists.throws = &data->throws, lists.throwCode = &data->throwCode, lists.throwMustMatch = true;
  lists.groups = &data->groups, lists.group = &data->group, lists.groupMustMatch = true, lists.groupAllItem = true;
  lists.deviceIds = &data->deviceIds, lists.device = &data->device, lists.deviceMustMatch = true;
  lists.deviceNames = &data->deviceNames, lists.deviceAllItem = true;
  lists.dampers = &data->dampers, lists.damper = &data->damper, lists.damperMustMatch = true;
  GetProductLists(lists);

  std::string keys;
  // Keys follow the order of the throws list, with a separator between two keys and none at the
  // end: three throws give "a;b;c", an empty list gives an empty text.
  for (int i = 0; i < Count(data->throws) && i < kThrowKeys; i++) {
    if (i > 0)
      keys += ';';
    keys += BL_ThrowPatternKey(static_cast<int>(data->throws[i].value), true);
  }
  BL_CopyText(data->throwKeys, keys.c_str());
  data->wallPosition = data->position == kWallPosition;

  return CheckDeviceCounts(TechDb, data->minDevices, data->maxDevices);
}

// Nothing is stored until the counts have passed, so a refusal leaves all the room's criteria as
// they were, not just the counts.
int C_BLDll2::AutomaticDeviceSelection_WriteVar(DLG_AUTOMATIC_SELECTION* data) {
  DB_Room* room = CurrentRoom();
  if (data == nullptr || room == nullptr)
    return -1;
  // Counts outside their limits never reach the room (a front end may write without updating):
  // the search makes and tries that many devices.
  if (const int refused = CheckDeviceCounts(TechDb, data->minDevices, data->maxDevices))
    return refused;
  // The two arrays run in parallel: entry i of one belongs to entry i of the other. A new
  // criterion must take the same place in both.
  int32_t* fields[] = {&room->MinDevices,  &room->MaxDevices,   &room->PositionGroup, &room->ThrowType,
                       &room->DeviceGroup, &room->DamperChoice, &room->Arrangement};
  const int32_t values[] = {data->minDevices, data->maxDevices, data->position, data->throwCode,
                            data->group,      data->damper,     data->walls};
  bool changed = false;
  for (size_t i = 0; i < sizeof(values) / sizeof(values[0]); i++) {
    // Once changed is true the comparison is skipped, but the store is a statement of its own and
    // still runs for every field.
    changed = changed || *fields[i] != values[i];
    *fields[i] = values[i];
  }
  // Clearing first means that a choice missing from the list leaves an empty text, which the read
  // treats as no stored type. The lookup needs deviceNames, so store before the lists are freed.
  memset(room->DeviceTypeText, 0, sizeof(room->DeviceTypeText));
  if (const DLG_COMBO_ITEM* type = ComboData_FindValue(data->deviceNames, data->device))
    BL_CopyText(room->DeviceTypeText, type->text);
  if (changed)
    MarkModified();
  return 0;
}

// Has to name each list that the update fills; one left out would leak at every update.
int C_BLDll2::AutomaticDeviceSelection_FreeVar(DLG_AUTOMATIC_SELECTION* data) {
  if (data == nullptr)
    return 0;
  for (DLG_COMBO_ITEM** list :
       {&data->positions, &data->throws, &data->groups, &data->deviceNames, &data->deviceIds, &data->dampers})
    ComboData_FreeVar(list);
  return 0;
}

// Takes no record: the search runs on the criteria stored in the room, so
// AutomaticDeviceSelection_WriteVar must come first. The result is 0 even without a room and says
// nothing about what was found.
int C_BLDll2::AutomaticDeviceSelection_Search() {
  if (DB_Room* room = CurrentRoom())
    room->AutomaticDeviceSelection();
  return 0;
}

// ---- program settings ---------------------------------------------------------------------------

int C_BLDll2::Settings_ReadVar(DLG_PROGRAM_SETTINGS* data) {
  if (data == nullptr)
    return -1;
  // Clearing drops list pointers without releasing them, so a record that was filled before must
  // go through Settings_FreeVar first. It also sets fontChoice to 0, which makes the update look
  // up the current font.
  memset(data, 0, sizeof(*data));
  data->language = Settings.LanguageId;
  data->flowUnit = Settings.FlowUnit;
  data->soundFilter = Settings.SoundFilter;
  data->bubbleColour1 = Settings.BubbleColor1;
  data->bubbleColour2 = Settings.BubbleColor2;
  data->bubblePattern1 = Settings.BubblePattern1;
  data->bubblePattern2 = Settings.BubblePattern2;
  data->metric = Settings.LengthUnit == BL_UNIT_M;
  BL_CopyText(data->fontName, Settings.PrintFont);
  return Settings_UpdateVar(data);
}

// Works from the record's metric flag, not from Settings, so the page can show the other unit
// system before anything is stored.
int C_BLDll2::Settings_UpdateVar(DLG_PROGRAM_SETTINGS* data) {
  if (data == nullptr)
    return -1;
  Settings_FreeVar(data);
  short languages[kLanguagesMax] = {};
  const short listed = TextAPI_GetLanguageIDList(TextTable, languages, kLanguagesMax);
  // The count is checked against the array size as well, so the loop stays inside the array even
  // if more languages are reported than fit.
  for (short i = 0; i < listed && i < kLanguagesMax; i++)
    ComboData_Add(&data->languages, languages[i], 0, TextAPI_StrLng(TextTable, languages[i], 0));

  char fonts[] = "PrintoutFonts", sounds[] = "SoundUnits";
  ComboData_ReadVar(&data->fonts, TechDb, fonts);
  // Zero means no font chosen yet; the first entry whose face equals the current printout font is
  // then taken. A choice already made is left alone on later updates.
  if (data->fontChoice == 0)
    for (int i = 0; i < Count(data->fonts); i++) {
      const char* face = GetStrParam(data->fonts[i].textId, nullptr);
      if (face && strcmp(face, Settings.PrintFont) == 0) {
        data->fontChoice = static_cast<int>(data->fonts[i].value);
        break;
      }
    }
  // These are text numbers for display and not all are unit constants, so they cannot be copied
  // into Settings; Settings_WriteVar derives the units itself.
  data->lengthUnitText = data->metric ? 20046 : BL_UNIT_FT;
  data->temperatureUnitText = data->metric ? BL_UNIT_DEGC : 10049;
  data->pressureUnitText = data->metric ? BL_UNIT_PA : BL_UNIT_INWG;
  if (data->metric) {
    // Value and text number are the same constant, so the chosen value can be stored directly as
    // the flow unit.
    ComboData_Add(&data->flowUnits, BL_UNIT_LS, BL_UNIT_LS, "");
    ComboData_Add(&data->flowUnits, BL_UNIT_M3H, BL_UNIT_M3H, "");
  } else {
    ComboData_Add(&data->flowUnits, BL_UNIT_CFM, BL_UNIT_CFM, "");
  }
  ComboData_ReadVar(&data->soundFilters, TechDb, sounds);
  return 0;
}

// The order matters: the old sound filter and units in Settings are needed for the first steps and
// are overwritten afterwards.
int C_BLDll2::Settings_WriteVar(DLG_PROGRAM_SETTINGS* data) {
  if (data == nullptr)
    return -1;
  // One flag decides three units together, so length, temperature and pressure cannot come from
  // different systems; the flow unit is a separate choice.
  const int length = data->metric ? BL_UNIT_M : BL_UNIT_FT;
  const int temperature = data->metric ? BL_UNIT_DEGC : BL_UNIT_DEGF;
  const int pressure = data->metric ? BL_UNIT_PA : BL_UNIT_INWG;
  DB_Room* room = CurrentRoom();
  // Must be compared before Settings.SoundFilter is replaced, or the two would be equal and the
  // alternatives would stay.
  if (room && data->soundFilter != Settings.SoundFilter)
    room->ClearAlternatives();
  // The call is given the new units while Settings still hold the old ones, which are gone after
  // the assignments below.
  if (Project)
    Project->ConvertUnits(length, data->flowUnit, temperature, pressure, data->soundFilter);
  Settings.LengthUnit = length;
  Settings.TemperatureUnit = temperature;
  Settings.PressureUnit = pressure;
  Settings.FlowUnit = data->flowUnit;
  Settings.SoundFilter = data->soundFilter;

  Settings.BubbleColor1 = data->bubbleColour1;
  Settings.BubbleColor2 = data->bubbleColour2;
  Settings.BubblePattern1 = data->bubblePattern1;
  Settings.BubblePattern2 = data->bubblePattern2;
  Settings.LanguageId = data->language;
  // The project keeps its own copy of these settings, so both are written together. Without a
  // project the program settings are still stored.
  if (Project) {
    Project->BubbleColor[0] = data->bubbleColour1;
    Project->BubbleColor[1] = data->bubbleColour2;
    Project->BubblePattern[0] = data->bubblePattern1;
    Project->BubblePattern[1] = data->bubblePattern2;
    Project->Language = data->language;
  }
  TextAPI_SetLng(TextTable, static_cast<short>(data->language));
  TextAPI_SetPrinterLng(TextTable, static_cast<short>(data->language));
  // An empty name keeps the present font in both the settings and the project.
  if (data->fontName[0]) {
    char font[sizeof(data->fontName)];
    BL_CopyText(font, sizeof(font), data->fontName);
    BL_CopyText(Settings.PrintFont, font);
    if (Project)
      BL_CopyText(Project->FontName, font);
  }
  return 0;
}

int C_BLDll2::Settings_FreeVar(DLG_PROGRAM_SETTINGS* data) {
  if (data == nullptr)
    return 0;
  for (DLG_COMBO_ITEM** list : {&data->languages, &data->fonts, &data->flowUnits, &data->soundFilters})
    ComboData_FreeVar(list);
  return 0;
}

// ---- printout choices ---------------------------------------------------------------------------

int C_BLDll2::Print_ReadVar(DLG_PRINT* data) {
  if (data == nullptr || Project == nullptr)
    return -1;
  data->rooms = Project->Rooms.size();
  // Each bit becomes a plain 0 or 1: contents of 0x9 set catalogue and deviceList and clear the
  // other three.
  const int32_t bits = Project->PrintContents;
  data->catalogue = (bits & PRINT_CATALOGUE) != 0;
  data->technical = (bits & PRINT_TECHNICAL) != 0;
  data->deviceList = (bits & PRINT_DEVICES) != 0;
  data->co2 = (bits & PRINT_CO2) != 0;
  data->summary = (bits & PRINT_SUMMARY) != 0;
  data->views = Project->PrintViews;
  data->outputKind = Project->OutputKind;
  return 0;
}

// Builds the contents anew from the five flags, so a bit outside them does not survive. Technical
// and co2 alone give 0x2 | 0x10 = 0x12.
int C_BLDll2::Print_WriteVar(DLG_PRINT* data) {
  if (data == nullptr || Project == nullptr)
    return -1;
  Project->PrintContents = (data->catalogue ? PRINT_CATALOGUE : 0) | (data->technical ? PRINT_TECHNICAL : 0) |
                           (data->deviceList ? PRINT_DEVICES : 0) | (data->co2 ? PRINT_CO2 : 0) |
                           (data->summary ? PRINT_SUMMARY : 0);
  Project->PrintViews = data->views;
  Project->OutputKind = data->outputKind;
  return 0;
}

int C_BLDll2::Print_UpdateVar(DLG_PRINT*) { return 0; }

// The index counts from 0 and the label from 1, so index 0 reads "1:". A failure returns -1 and
// leaves found untouched, so callers should go by the return value or clear found first.
int C_BLDll2::Print_GetCurrentRoom(DLG_PRINT_ROOM* data) {
  const DB_Room* room = data && Project ? Project->Rooms.GetAt(data->index) : nullptr;
  if (room == nullptr)
    return -1;
  data->selected = room->PrintSelected;
  if (room->RoomName[0])
    snprintf(data->label, sizeof(data->label), "%u:\t%s\t", static_cast<unsigned>(data->index + 1), room->RoomName);
  else
    snprintf(data->label, sizeof(data->label), "%u:\t---\t", static_cast<unsigned>(data->index + 1));
  data->found = 1;
  return 0;
}

// Unlike the read, an index without a room is passed over and still returns 0.
int C_BLDll2::Print_SetCurrentRoom(DLG_PRINT_ROOM* data) {
  if (DB_Room* room = data && Project ? Project->Rooms.GetAt(data->index) : nullptr)
    room->PrintSelected = data->selected;
  return 0;
}

// The caller must supply a block of at least 2048 bytes. Returns -4 when the names are refused,
// otherwise the result of the printout itself.
int C_BLDll2::Print_CreatePrintout(char* outputFile, DLG_PRINTOUT_OPTIONS options) {
  // The name block: the project file (first half) and the output folder (second half), each
  // terminated within its half; the folder must exist and be named without a step out of it.
  constexpr size_t kHalf = 1024;
  // The tests rely on their order: null first, then a terminator in each half, and only then the
  // folder as a string. A length of 1024 means no terminator was found, so names may have at most
  // 1023 characters.
  if (outputFile == nullptr || strnlen(outputFile, kHalf) == kHalf || strnlen(outputFile + kHalf, kHalf) == kHalf ||
      !IsPrintoutFolder(outputFile + kHalf)) {
    PDEBUG_REPORT(Error, PDebug::FormatOutputString("Brasko: the printout cannot be written there. %s",
                                                    "Print_CreatePrintout"));
    return -4;
  }
  return Printout->CreatePrintout(outputFile, Caption, options);
}
