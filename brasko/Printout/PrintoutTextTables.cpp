// The printout's table operations: the octave-band header and rows of a device, the device list
// of the current room, and the heading line of one device entry.
#include "Printout/BLPrintout.h"

#include "Bl/internal/BLDll2.h"
#include "Classes/DBExhDevice.h"
#include "Classes/DBProject.h"
#include "Classes/DBRoom.h"
#include "Classes/DBSupDevice.h"
#include "PLib/NullValues.h"
#include "PPrint.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The tabs of the eight octave bands 63 Hz .. 8 kHz, and of the unit after them.
constexpr int kBandTabs[8] = {12, 16, 20, 24, 28, 32, 36, 40};
constexpr int kBandUnitTab = 44;
// Longest throw-type list read for a heading.
constexpr int kMaxThrowItems = 1000;

}  // namespace

// Uses the same tabs as PrintSoundRows, so the band names stand above their levels. Unlike that
// method it ends its line.
void C_BLPrintout::PrintOctaveBandHeader() {
  static const char* const kBands[8] = {"63", "125", "250", "500", "1k", "2k", "4k", "8k"};
  for (int band = 0; band < 8; band++)
    PrintLine(kBands[band], kBandTabs[band]);
  PrintLine(TextOf(30075), kBandUnitTab);
  Job->NewLine(1);
}

// Prints two rows of eight levels, the title sharing the first row's line at tab 0. The second row
// is left open, so the caller has to end the line.
void C_BLPrintout::PrintSoundRows(const DLG_DEVICE_PROPERTIES& record) {
  const auto row = [this](int labelId, const int32_t* levels) {
    PrintLine(TextOf(labelId), 8);
    for (int band = 0; band < 8; band++) {
      int32_t level;
      memcpy(&level, levels + band, sizeof(level));  // the record is byte-packed
      PrintValue(level, 0, kBandTabs[band]);
    }
    PrintLine(TextOf(30077), kBandUnitTab);
  };
  PrintLine(TextOf(82908), 0);
  row(30076, record.soundCorrections);
  Job->NewLine(1);
  row(30078, record.relativeSpectrum);
}

// Fills at most kPrintoutMaxDeviceEntries entries plus a zeroed end entry, so the array needs one
// slot more. The result counts devices, not entries: supply codes A, A, B and an exhaust count of
// 2 give three entries and return 5. Supply devices without a name are in the result but get no
// entry.
int C_BLPrintout::BuildDeviceList(PRINTOUT_DEVICE_ENTRY* entries) {
  DB_Room* room = Owner->Project ? Owner->Project->GetCurrentRoom() : nullptr;
  int filled = 0;
  // Captures filled by reference, so the entry cleared is the one behind the last at the time of
  // the call.
  const auto clearAfterLast = [entries, &filled] { memset(&entries[filled], 0, sizeof(entries[filled])); };
  if (room == nullptr) {
    clearAfterLast();
    return 0;
  }
  // One entry per product code in order of first appearance, counting the devices of that code
  // (sizes that share a description are different products).
  for (const DB_SupDevice* device : room->SupDevices) {
    if (device->Name[0] == '\0' || filled == kPrintoutMaxDeviceEntries)
      continue;
    bool listed = false;
    for (int i = 0; i < filled && !listed; i++)
      listed = strcmp(entries[i].productCode, device->Name) == 0;
    if (listed)
      continue;
    PRINTOUT_DEVICE_ENTRY& entry = entries[filled++];
    memset(&entry, 0, sizeof(entry));
    entry.id = device->GetId();
    snprintf(entry.productCode, sizeof(entry.productCode), "%s", device->Name);
    // The inner loop meets the device itself as well, so a listed code has a count of at least 1.
    for (const DB_SupDevice* other : room->SupDevices)
      entry.count += strcmp(other->Name, device->Name) == 0;
    entry.partType = 210;
  }
  int devices = room->SupDevices.size();
  const DB_ExhDevice* exhaust = room->ExhDevice;
  // The exhaust entry comes last and is left out, together with its count, when exhaust is not
  // included, has no name or finds the list full.
  if (room->IncludeExhaust > 0 && exhaust != nullptr && exhaust->Name[0] != '\0' &&
      filled < kPrintoutMaxDeviceEntries) {
    PRINTOUT_DEVICE_ENTRY& entry = entries[filled++];
    memset(&entry, 0, sizeof(entry));
    entry.id = exhaust->GetId();
    snprintf(entry.productCode, sizeof(entry.productCode), "%s", exhaust->Name);
    entry.count = room->ExhaustCount;
    entry.partType = 220;
    devices += room->ExhaustCount;
  }
  clearAfterLast();
  return devices;
}

void C_BLPrintout::PrintDeviceHeading(int tab, int count, const DLG_DEVICE_PROPERTIES& record, bool bold,
                                      bool exhaust) {
  // The length is bounded by the field, so a code that fills it without a terminator is not read
  // beyond its end.
  std::string heading(record.productCode, strnlen(record.productCode, sizeof(record.productCode)));
  if (!exhaust) {
    C_BLDll2* bl = static_cast<C_BLDll2*>(Owner);
    const DB_Room* room = bl->Project ? bl->Project->GetCurrentRoom() : nullptr;
    char key[32];
    snprintf(key, sizeof(key), "%s", room && room->Principle == 2 ? "DeviceThrowsDisplacing" : "DeviceThrows");
    DLG_COMBO_ITEM* list = nullptr;
    bl->ComboData_ReadVar(&list, bl->TechDb, key);
    std::string throwText = " ";
    int32_t code;
    memcpy(&code, &record.throwCode, sizeof(code));
    // A NULLFLOAT value ends the list; kMaxThrowItems bounds the search if that mark does not
    // come. Without a match the throw text stays a single space.
    for (int i = 0; list != nullptr && i < kMaxThrowItems && list[i].value != NULLFLOAT; i++)
      if (static_cast<int>(list[i].value) == code) {
        // Copied into a string here, because the list is released before the heading is put
        // together.
        throwText = list[i].textId != 0 ? TextOf(list[i].textId) : list[i].text;
        break;
      }
    bl->ComboData_FreeVar(&list);
    heading += ", " + throwText;
  }
  if (exhaust && count > 0)
    heading += std::string(" (") + TextOf(30102) + ")";
  // For an exhaust device a count of 3 gives both brackets, a count of 1 only the exhaust text and
  // 0 neither. A supply device gets the number from 2 upwards.
  if (count > 1)
    heading += " (" + std::to_string(count) + " " + TextOf(30081) + ")";
  const int previous = Job->SetFont(Fonts[bold ? PRINTOUT_FONT_9_BOLD : PRINTOUT_FONT_9]);
  PrintLine(heading.c_str(), tab);
  Job->SetFont(previous);
}
