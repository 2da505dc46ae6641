// The room pages of the printout: the project block, the room block with the room's dimensions
// and ventilation values in the user's units, and the body with one device section for every
// product of the room (heading, sound table, diagrams, picture and technical data).
#include "Printout/BLPrintout.h"

#include "Bl/BLDll.h"
#include "Bl/BLText.h"
#include "Classes/DBProject.h"
#include "Classes/DBRoom.h"
#include "PLib/NullValues.h"
#include "PPrint.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kSupplyPart = 210;
constexpr int kExhaustPart = 220;
// A device section starts on a new page when fewer lines than this are left.
constexpr int kDeviceSectionLines = 39;
constexpr int kRuleEnd = 48 * kPrintoutTabWidth;

// A value entered by the user (already in the user's unit) when given, else the computed one
// converted by the caller.
double EnteredOr(uint8_t given, double entered, double converted) { return given ? entered : converted; }

}  // namespace

int C_BLPrintout::PrintRoom(DLG_PRINTOUT_OPTIONS options) {
  if (options.deviceOnly == 0) {
    PrintProjectBlock();
    PrintRoomBlock();
  }
  PrintRoomBody(options);
  return 0;
}

int C_BLPrintout::PrintProjectBlock() {
  const DB_Project* project = Owner->Project;
  if (project == nullptr)
    return 0;
  // Labels of the four information lines; the fifth (the date) is not printed.
  const int labels[4] = {80209, 82742, 80210, 82744};
  for (int i = 0; i < 4; i++)
    PrintLabelledText(TextOf(labels[i]), project->Info[i], true);
  PrintLabelledText(TextOf(80215), project->Note, true);
  Job->NewLine(1);
  return 0;
}

int C_BLPrintout::PrintRoomBlock() {
  DB_Room* room = Owner->Project ? Owner->Project->GetCurrentRoom() : nullptr;
  if (room == nullptr)
    return 0;
  const C_BLUnits& units = Owner->Units;
  // A value missing in the room prints as "-".
  const auto value = [this](double v, int decimals, int tab) {
    if (v == NULLDOUBLE)
      PrintLine("-", tab);
    else
      PrintValue(v, decimals, tab);
  };
  const auto blankLine = [this] {
    Job->NewLine(1);
    PrintLine(" ", 0);
    Job->NewLine(1);
  };

  // Title line: name, room type and ventilation principle.
  PrintSectionTitle(TextOf(80150));
  const std::string name = std::string("\"") + (room->RoomName[0] ? room->RoomName : "---") + "\"";
  PrintLine(name.c_str(), 8);
  const int typeText = room->GetRoomTypeTextId();
  if (typeText > 0)
    PrintLine(TextOf(typeText), 32);
  if (room->Principle == PRINCIPLE_MIXING)
    PrintLine(TextOf(30071), 40);
  else if (room->Principle == PRINCIPLE_DISPLACEMENT)
    PrintLine(TextOf(30072), 40);
  blankLine();

  // Dimensions.
  const int dimensionLabels[6] = {80133, 80217, 80218, 30053, 30054, 30073};
  const int dimensionUnits[6] = {PRINTOUT_UNIT_LENGTH, PRINTOUT_UNIT_LENGTH, PRINTOUT_UNIT_LENGTH,
                                 PRINTOUT_UNIT_AREA,   PRINTOUT_UNIT_VOLUME, PRINTOUT_UNIT_VELOCITY};
  for (int i = 0; i < 6; i++)
    PrintLine(TextOf(dimensionLabels[i]), 8 * i);
  Job->NewLine(1);
  for (int i = 0; i < 6; i++)
    PrintUnit(dimensionUnits[i], 8 * i);
  Job->NewLine(1);
  PrintRule(1, 0, kRuleEnd, 0);
  const double length = room->DimensionX(), width = room->DimensionY(), height = room->DimensionZ();
  // The length unit's factor, unrounded, for the area and the volume.
  const double factor = units.ConvertLength(1.0, BL_UNIT_M, -1, -1);
  value(units.ConvertLength(length, BL_UNIT_M, -1, 2), 2, 0);
  value(units.ConvertLength(width, BL_UNIT_M, -1, 2), 2, 8);
  value(units.ConvertLength(height, BL_UNIT_M, -1, 2), 2, 16);
  value(units.ConvertArea(length * width, BL_UNIT_M, -1, 2), 2, 24);
  value(factor == NULLDOUBLE ? NULLDOUBLE : length * width * height * factor * factor * factor, 2, 32);
  // The end velocity is stored in m/s; its unit label follows the length unit, so it is
  // converted the same way.
  value(room->MaxEndVelocity == NULLDOUBLE ? NULLDOUBLE : room->MaxEndVelocity * factor, 2, 40);
  blankLine();

  // Ventilation: labels in two lines ("Room" / "Supply" over the two temperatures).
  PrintLine(TextOf(80150), 0);
  PrintLine(TextOf(10063), 8);
  Job->NewLine(1);
  PrintLine(TextOf(30074), 0);
  PrintLine(TextOf(30074), 8);
  PrintLine(TextOf(55002), 16);
  PrintLine(TextOf(81031), 32);
  Job->NewLine(1);
  const int ventilationUnits[6] = {PRINTOUT_UNIT_TEMPERATURE,      PRINTOUT_UNIT_TEMPERATURE, PRINTOUT_UNIT_AIRFLOW,
                                   PRINTOUT_UNIT_AIRFLOW_PER_AREA, PRINTOUT_UNIT_POWER,       PRINTOUT_UNIT_POWER_PER_AREA};
  for (int i = 0; i < 6; i++)
    PrintUnit(ventilationUnits[i], 8 * i);
  Job->NewLine(1);
  PrintRule(1, 0, kRuleEnd, 0);
  const int flowUnit = Owner->Settings.FlowUnit;
  const int flowDecimals = flowUnit == BL_UNIT_LS || flowUnit == BL_UNIT_CFM ? 0 : 2;
  value(EnteredOr(room->RoomTempGiven, room->RoomTempEntered,
                  units.ConvertTemperature(room->RoomTemp, BL_UNIT_DEGC, -1, 1)),
        1, 0);
  value(EnteredOr(room->SupplyTempGiven, room->SupplyTempEntered,
                  units.ConvertTemperature(room->SupplyTemp, BL_UNIT_DEGC, -1, 1)),
        1, 8);
  value(EnteredOr(room->AirflowGiven, room->AirflowEntered, units.ConvertFlow(room->Airflow, BL_UNIT_LS, -1, flowDecimals)),
        flowDecimals, 16);
  value(EnteredOr(room->AirflowPerAreaGiven, room->AirflowPerAreaEntered,
                  units.ConvertFlowPerArea(room->AirflowPerArea, BL_UNIT_LS, -1, 2)),
        2, 24);
  value(EnteredOr(room->CoolingGiven, room->CoolingEntered, room->Cooling), 0, 32);
  // W per square metre into W per the user's area unit.
  value(units.ConvertArea(room->CoolingPerArea, -1, BL_UNIT_M, 1), 1, 40);
  blankLine();

  // The room's warning, wrapped within the page.
  if (room->Warning[0]) {
    PrintWrappedLines(room->Warning, 0, 54);
    PrintLine(" ", 0);
    Job->NewLine(1);
  }
  return 0;
}

int C_BLPrintout::PrintRoomBody(DLG_PRINTOUT_OPTIONS options) {
  PrintSectionTitle(TextOf(82718));

  std::vector<PRINTOUT_DEVICE_ENTRY> entries(kPrintoutMaxDeviceEntries + 1);
  const bool single = options.productCode[0] != '\0';
  if (single) {
    PRINTOUT_DEVICE_ENTRY& entry = entries[0];
    BL_CopyText(entry.productCode, options.productCode);
    entry.count = 1;
    entry.partType = options.exhaust > 0 ? kExhaustPart : kSupplyPart;
  } else if (BuildDeviceList(entries.data()) == 0) {
    Job->NewLine(1);
    PrintLine(" ", 0);
    Job->NewLine(1);
    PrintLine(TextOf(30079), 0);
    return -1;
  }

  for (int i = 0; i < kPrintoutMaxDeviceEntries && (single || entries[static_cast<size_t>(i)].id != 0); i++) {
    const PRINTOUT_DEVICE_ENTRY& entry = entries[static_cast<size_t>(i)];
    // The product's values; the record's lists are not needed, its values stay usable.
    DLG_DEVICE_PROPERTIES record;
    memset(&record, 0, sizeof(record));
    record.principle = options.principle > 0 ? options.principle : 0;
    Owner->DeviceProperties_ReadVar(&record, entry.partType, entry.productCode);
    Owner->DeviceProperties_FreeVar(&record);

    Job->NewLine(1);
    PrintLine(" ", 0);
    Job->NewLine(1);
    if (Job->GetLinesLeft() < kDeviceSectionLines)
      Job->NewPage();
    PrintDeviceHeading(0, entry.count, record, true, entry.partType == kExhaustPart);
    Job->NewLine(1);
    PrintLine(" ", 0);
    Job->NewLine(1);
    PrintSoundTable(record);
    Job->NewLine(1);
    PrintLine(" ", 0);
    Job->NewLine(1);
    PrintDevicePage(record, entry.partType, options.deviceOnly);
    Job->NewLine(1);
    PrintLine(" ", 0);
    Job->NewLine(1);
    // The titles stay with the picture and data below them: when those would not fit on the
    // page, the titles begin the next page too.
    if (Job->GetLinesLeft() < ProductBlockLines())
      Job->NewPage();
    PrintLine(TextOf(81710), 0);
    PrintLine(TextOf(81711), 26);
    PrintProductPicture(record);
    PrintProductData(record);
    if (single || CheckPageLimit())
      break;
  }
  return 0;
}
