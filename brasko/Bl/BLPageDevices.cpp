// The device-position page (the current room's supply devices and obstacles with their drawn
// boxes, for hit tests and drags on the plan) and the results dialog (the device alternatives of
// the last automatic selection as rows of texts, sortable by column, and placing one of them).
#include "Bl/internal/BLDll2.h"

#include "Bl/BLText.h"
#include "Classes/DBObstacle.h"
#include "Classes/DBPart.h"
#include "Classes/DBProject.h"
#include "Classes/DBRoom.h"
#include "Classes/DBSupDevice.h"
#include "Classes/ObjFactory.h"
#include "PDraw.h"
#include "PLib/MemoryTrack.h"
#include "PLib/NullValues.h"
#include "PLib/PDebug.h"
#include "PTech/PTech.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Turns the current room into flat records for two dialogs and places a chosen result back into
// the room. The position page gets allocated arrays of boxes together with texts, viewpoint and
// favourites; the results dialog gets one text row per alternative, which can be sorted again by
// another column without rereading the room. The records are copies that do not follow later
// changes in the room, and their arrays have to be released by the matching FreeVar method.
// Placing a result works on the room directly and does not need the rows.
constexpr double kSmallestBox = 2;     // device units: a part drawn as a line is still hit
constexpr double kEarHeight = 1100;    // mm
constexpr int kDefaultSelectionColour = 33535;

double AtLeastTwo(double size) { return size < kSmallestBox ? kSmallestBox : size; }

// Copies a model text of the given width (not always terminated) into a record field.
void CopyField(char* to, size_t toSize, const char* from, size_t fromSize) {
  // The length is limited by both fields: a source of 8 characters without a terminator, copied
  // into a field of 16, gives 8 characters and a zero. A source that is too long is cut.
  const size_t n = strnlen(from, std::min(fromSize, toSize - 1));
  memcpy(to, from, n);
  to[n] = '\0';
}

// An alternative is shown when it has no flags, or when at least one of these three is set; one
// that carries just other flags is hidden.
bool IsShown(int32_t flags) { return flags == 0 || (flags & (ALT_NO_VALUE | ALT_NO_THROW | ALT_NO_FLOWDATA)) != 0; }

double Number(const char* text) {
  // Reads the number at the start of the text, so "0.25 m" gives 0.25. Text that starts with no
  // number counts as 0 and sorts with the zeros.
  float value = 0;
  return sscanf(text, "%f", &value) == 1 ? value : 0;
}

int CompareText(const char* a, const char* b, size_t size) {
  const int c = strncmp(a, b, size);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

int CompareNumber(double a, double b) { return a < b ? -1 : a > b ? 1 : 0; }

// The column's comparison of two rows; ties fall back to product text, then number of devices.
int CompareRows(const DLG_RESULT_RECORD& a, const DLG_RESULT_RECORD& b, int column) {
  int c = 0;
  // The column numbers are those of the sort order, not the indexes of the titles: pressure is
  // column 4 here, but its title has index 6. Unlisted numbers sort by the number of devices.
  switch (column) {
    case 1: c = CompareText(a.productText, b.productText, sizeof(a.productText)); break;
    case 2: c = CompareNumber(Number(a.throwText), Number(b.throwText)); break;
    case 3: c = CompareNumber(Number(a.airflow), Number(b.airflow)); break;
    case 4: c = CompareNumber(Number(a.pressureText), Number(b.pressureText)); break;
    case 5: c = CompareNumber(Number(a.soundText), Number(b.soundText)); break;
    case 6: {
      const double x = Number(a.velocity), y = Number(b.velocity);
      c = x > 0 && y > 0 ? CompareNumber(x, y) : CompareText(a.velocity, b.velocity, sizeof(a.velocity));
      break;
    }
    default: c = CompareNumber(a.devices, b.devices); break;
  }
  if (c == 0)
    c = CompareText(a.productText, b.productText, sizeof(a.productText));
  if (c == 0)
    c = CompareNumber(a.devices, b.devices);
  return c;
}

}  // namespace

// The throw-pattern key of a device kind (the selection dialog names the third four-way kind apart).
const char* BL_ThrowPatternKey(int kind, bool selectionKeys) {
  switch (kind) {
    case KIND_ONE_WAY: return "TP_1WAY";
    case KIND_CORNER: return "TP_2WAYC";
    case KIND_TWO_WAY: return "TP_2WAY";
    case KIND_THREE_WAY: return "TP_3WAY";
    case KIND_FOUR_WAY: return "TP_4WAY";
    case KIND_FOUR_WAY_2: return "TP_4WAYR";
    case KIND_FOUR_WAY_3: return selectionKeys ? "TP_4WAYRM" : "TP_4WAYR";
    case KIND_VERTICAL: return "TP_VERT";
    default: return "TP_OTHER";
  }
}

// ---- device-position page -----------------------------------------------------------------------

int C_BLDll2::DevicePosition_ReadVar(DLG_DEVICE_POSITION* data, PDraw* draw) {
  // Returns -1 without touching the record when there is no current room.
  DB_Room* room = CurrentRoom();
  if (data == nullptr || room == nullptr)
    return -1;
  // The old arrays are freed first, so the record must be zeroed before its first use; the
  // pointers of an uninitialised record would be passed to MT_Free.
  DevicePosition_FreeVar(data);
  data->roomId = room->GetId();
  const CDB_Part* current = room->GetCurrentPart();
  // 0 means that no device or obstacle is selected; other kinds of part are not reported to this
  // page.
  data->currentPart =
      current && (current->TypeID == TYPEID_SUPDEVICE || current->TypeID == TYPEID_OBSTACLE) ? current->GetId() : 0;
  const double roomBox[6] = {room->DrawnLow.x, room->DrawnLow.y, room->DrawnLow.z,
                             room->DrawnSize.x, room->DrawnSize.y, room->DrawnSize.z};
  // The first three numbers are the low corner and the last three the size. Both are copied as
  // bytes into the record.
  memcpy(data->roomCorner, roomBox, sizeof(data->roomCorner));
  memcpy(data->roomSize, roomBox + 3, sizeof(data->roomSize));
  data->splitX = room->SplitX;
  data->splitY = room->SplitY;

  memset(data->airflowText, 0, sizeof(data->airflowText));
  const int devices = room->SupDevices.size();
  // The count is checked before the division. With an airflow of 120 and 4 devices, 30 per device
  // goes into the unit conversion. Otherwise the text stays empty.
  if (devices > 0 && room->Airflow != NULLDOUBLE) {
    const double perDevice = Units.ConvertFlow(room->Airflow / devices, BL_UNIT_LS, -1, 2);
    // Copied into a string, so that the label does not depend on how long the returned text lives
    // once the unit is fetched.
    std::string label = GetStrParam(30006, nullptr) ? GetStrParam(30006, nullptr) : "";
    const char* unit = GetStrParam(Settings.FlowUnit, nullptr);
    snprintf(data->airflowText, sizeof(data->airflowText), "%s : %.0f %s", label.c_str(), perDevice, unit ? unit : "");
  }

  // Built apart and then stored: the record's array fields need not be aligned.
  DLG_DEVICE_RECORD* deviceRows = nullptr;
  DLG_OBSTACLE_RECORD* obstacleRows = nullptr;
  int32_t deviceCount = 0, obstacleCount = 0;
  for (DB_SupDevice* device : room->SupDevices) {
    DLG_DEVICE_RECORD row = {};
    row.id = device->GetId();
    CopyField(row.productName, sizeof(row.productName), device->Text2, sizeof(device->Text2));
    char pressure[128] = {};
    device->GetPressureDropText(pressure, sizeof(pressure), Settings.PressureUnit);
    std::string text = GetStrParam(81058, "%s ", pressure) ? GetStrParam(81058, "%s ", pressure) : "";
    const char* unit = GetStrParam(Settings.PressureUnit, nullptr);
    text += unit ? unit : "";
    BL_CopyText(row.pressureText, text.c_str());
    row.x = device->DrawnLow.x, row.y = device->DrawnLow.y, row.z = device->DrawnLow.z;
    // Just the size is raised, not the corner: a drawn width of 0 becomes a box 2 wide that starts
    // at the same low corner.
    row.sizeX = AtLeastTwo(device->DrawnSize.x);
    row.sizeY = AtLeastTwo(device->DrawnSize.y);
    row.sizeZ = AtLeastTwo(device->DrawnSize.z);
    void* rows = deviceRows;
    // The append takes the array by address and may move it, so the pointer is taken back after
    // each success. A failure ends the loop.
    if (BL_ArrayAppend(&rows, &deviceCount, sizeof(row), &row) != 0)
      break;
    deviceRows = static_cast<DLG_DEVICE_RECORD*>(rows);
  }
  for (DB_Obstacle* obstacle : room->Obstacles) {
    DLG_OBSTACLE_RECORD row = {};
    row.id = obstacle->GetId();
    row.x = obstacle->DrawnLow.x, row.y = obstacle->DrawnLow.y, row.z = obstacle->DrawnLow.z;
    row.sizeX = AtLeastTwo(obstacle->DrawnSize.x);
    row.sizeY = AtLeastTwo(obstacle->DrawnSize.y);
    row.sizeZ = AtLeastTwo(obstacle->DrawnSize.z);
    void* rows = obstacleRows;
    if (BL_ArrayAppend(&rows, &obstacleCount, sizeof(row), &row) != 0)
      break;
    obstacleRows = static_cast<DLG_OBSTACLE_RECORD*>(rows);
  }
  // The arrays now belong to the record, and DevicePosition_FreeVar releases them.
  data->devices = deviceRows;
  data->deviceCount = deviceCount;
  data->obstacles = obstacleRows;
  data->obstacleCount = obstacleCount;

  memset(data->viewpoint, 0, sizeof(data->viewpoint));
  data->scale = 0;
  // Without a drawing the viewpoint and the scale stay 0.
  if (draw) {
    data->viewpoint[0] = draw->view.eyePoint.x;
    data->viewpoint[1] = draw->view.eyePoint.y;
    data->viewpoint[2] = draw->view.eyePoint.z;
    data->scale = draw->view.scale;
  }
  CalculateSoundLevelStringAtPoint(-1, -1, kEarHeight, data->soundText, sizeof(data->soundText));
  char cls[] = "clB", key[] = "PEN_SELECTED";
  data->selectionColour = static_cast<int32_t>(Tech_GetFloatAtt(TechDb, cls, key, 1403, kDefaultSelectionColour));

  const FAVORITE_DEVICE* favourites =
      room->Principle == PRINCIPLE_MIXING ? Project->FavoritesMixing : Project->FavoritesDisplacement;
  std::string codes, keys;
  for (int slot = 0; slot < FAVORITE_SLOTS; slot++) {
    // The separator goes in front of every slot but the first, even when a code is empty, so both
    // texts keep the same slot positions: codes A, none and B give "A;;B".
    if (slot > 0) {
      codes += ';';
      keys += ';';
    }
    // The extra byte terminates a code that fills its whole field.
    char code[sizeof(favourites[slot].Code) + 1] = {};
    memcpy(code, favourites[slot].Code, sizeof(favourites[slot].Code));
    codes += code;
    keys += BL_ThrowPatternKey(favourites[slot].SubType, false);
  }
  BL_CopyText(data->favourites, codes.c_str());
  BL_CopyText(data->favouriteThrows, keys.c_str());
  data->principle = room->Principle;
  return 0;
}

// Clears pointers and counts together, so that the record never announces rows that are gone. The
// remaining fields keep their values.
int C_BLDll2::DevicePosition_FreeVar(DLG_DEVICE_POSITION* data) {
  if (data == nullptr)
    return 0;
  MT_Free(data->devices, __FILE__, __LINE__);
  MT_Free(data->obstacles, __FILE__, __LINE__);
  data->devices = nullptr;
  data->obstacles = nullptr;
  data->deviceCount = 0;
  data->obstacleCount = 0;
  return 0;
}

// ---- results dialog -----------------------------------------------------------------------------

int C_BLDll2::DeviceResults_ReadVar(DLG_DEVICE_RESULTS* data, int columnCode) {
  if (data == nullptr)
    return -1;
  // Existing rows are not freed here, so DeviceResults_FreeVar has to run before a filled record
  // is read again. Unlike the position page, an uninitialised record is accepted.
  memset(data, 0, sizeof(*data));
  // Title 4 is not set below and stays empty from the clearing. The titles are filled before the
  // room is looked up, so the dialog has its headings even without results.
  const auto title = [&](int index, int textId, const char* unit) {
    const char* text = GetStrParam(textId, nullptr);
    std::string title = text ? text : "";
    if (unit)
      title += std::string(", ") + unit;
    BL_CopyText(data->titles[index], title.c_str());
  };
  const auto unitText = [&](int unitId) {
    const char* text = GetStrParam(unitId, nullptr);
    return std::string(text ? text : "");
  };
  title(0, 55000, nullptr);
  title(1, 81088, "m/s");
  // The temporary string lives until the end of the statement, so its c_str() stays valid during
  // the call.
  title(2, 55002, unitText(Settings.FlowUnit).c_str());
  title(3, 55001, "m");
  title(5, 83902, nullptr);
  title(6, 83304, unitText(Settings.PressureUnit).c_str());
  title(7, 80136, unitText(Settings.SoundFilter).c_str());

  DB_Room* room = CurrentRoom();
  if (room == nullptr)
    return 0;
  // The first pass counts the rows to size a single block; the second has to apply the same test,
  // or the rows would not match the block.
  const int total = room->Alternatives.Count();
  int shown = 0;
  for (int i = 0; i < total; i++)
    shown += IsShown(room->Alternatives[i].Flags);
  // When no alternative passes the test, all of them are shown instead of an empty dialog.
  const bool all = shown == 0;
  if (all)
    shown = total;
  if (shown == 0)
    return 0;
  auto* rows = static_cast<DLG_RESULT_RECORD*>(
      MT_Alloc(static_cast<DWORD>(sizeof(DLG_RESULT_RECORD) * static_cast<size_t>(shown)), __FILE__, __LINE__));
  if (rows == nullptr)
    return -2;
  int n = 0;
  for (int i = 0; i < total; i++) {
    const DEVICE_ALTERNATIVE& a = room->Alternatives[i];
    if (!all && !IsShown(a.Flags))
      continue;
    DLG_RESULT_RECORD& row = rows[n++];
    // Cleared because the block comes straight from the allocator and shorter texts do not fill
    // their fields.
    memset(&row, 0, sizeof(row));
    row.devices = a.DeviceCount;
    row.flags = a.Flags;
    snprintf(row.airflow, sizeof(row.airflow), "%.2f", Units.ConvertFlow(a.AirflowPerDevice, BL_UNIT_LS, -1, 2));
    CopyField(row.throwText, sizeof(row.throwText), a.ThrowText, sizeof(a.ThrowText));
    CopyField(row.productCode, sizeof(row.productCode), a.ProductCode, sizeof(a.ProductCode));
    CopyField(row.productText, sizeof(row.productText), a.ProductText, sizeof(a.ProductText));
    CopyField(row.pressureText, sizeof(row.pressureText), a.PressureText, sizeof(a.PressureText));
    CopyField(row.soundText, sizeof(row.soundText), a.SoundText, sizeof(a.SoundText));
    CopyField(row.velocity, sizeof(row.velocity), a.VelocityText, sizeof(a.VelocityText));
  }
  data->rows = rows;
  data->rowCount = n;
  // Sorting needs the rows and their count in the record, so both are stored first. The method
  // returns the number of rows, or 0 when there is no room or no alternative.
  DeviceResults_Sort(data, columnCode);
  return n;
}

// Sorts the rows in place, with the flagged ones kept apart from the others. Returns -1 for a null
// record and -2 when there are no rows.
int C_BLDll2::DeviceResults_Sort(DLG_DEVICE_RESULTS* data, int column) {
  if (data == nullptr)
    return -1;
  if (data->rows == nullptr || data->rowCount <= 0)
    return -2;
  DLG_RESULT_RECORD* begin = data->rows;
  DLG_RESULT_RECORD* end = begin + data->rowCount;
  // Ordering by flags first gathers the rows without flags in front: flags 4, 0, 2, 0 become 0, 0,
  // 2, 4. The search below relies on this to find the border, here index 2.
  std::stable_sort(begin, end, [](const DLG_RESULT_RECORD& a, const DLG_RESULT_RECORD& b) {
    if (a.flags != b.flags)
      return a.flags < b.flags;
    return CompareText(a.productText, b.productText, sizeof(a.productText)) < 0;
  });
  DLG_RESULT_RECORD* flagged = std::find_if(begin, end, [](const DLG_RESULT_RECORD& r) { return r.flags != 0; });
  const auto byColumn = [column](const DLG_RESULT_RECORD& a, const DLG_RESULT_RECORD& b) {
    return CompareRows(a, b, column) < 0;
  };
  // The two parts are sorted separately, so flagged rows stay below the others whichever column is
  // chosen. The stable sort keeps the previous order for rows that compare equal.
  std::stable_sort(begin, flagged, byColumn);
  std::stable_sort(flagged, end, byColumn);
  return 0;
}

// Leaves the titles in place and sets the rows to null with a count of 0, a state in which
// DeviceResults_Sort returns -2.
int C_BLDll2::DeviceResults_FreeVar(DLG_DEVICE_RESULTS* data) {
  if (data == nullptr)
    return 0;
  MT_Free(data->rows, __FILE__, __LINE__);
  data->rows = nullptr;
  data->rowCount = 0;
  return 0;
}

// Returns the result of PlaceSupplyDevices, or -1 with nothing placed when there is no room, no
// product code or a count outside the limits. Both limits are themselves allowed.
int C_BLDll2::DeviceResults_SaveSelectedResult(const char* productCode, int devices) {
  DB_Room* room = CurrentRoom();
  if (room == nullptr || productCode == nullptr)
    return -1;
  // The count within the limits a selection may try, so that one call cannot place any number.
  if (devices < SettingMin(this, "NumberOfDeviceMin") || devices > SettingMax(this, "NumberOfDeviceMax")) {
    // The refusal is reported here because the return value alone would not tell it from a missing
    // room or product code.
    PDEBUG_REPORT(Error, PDebug::FormatOutputString("Brasko: %d devices are outside the limits of a selection. %s",
                                                    devices, "DeviceResults_SaveSelectedResult"));
    return -1;
  }
  return room->PlaceSupplyDevices(productCode, devices, nullptr);
}
