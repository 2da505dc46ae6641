// The ventilation page (the room's seven ventilation quantities, each given by the user or
// computed by the room, their limits and the result warnings), the exhaust page (the room's one
// exhaust part standing for all its exhaust devices) and the common mounting height of the
// supply devices.
#include "Bl/internal/BLDll2.h"

#include "Bl/BLText.h"
#include "Classes/BLLimits.h"
#include "Classes/DBExhDevice.h"
#include "Classes/DBProject.h"
#include "Classes/DBRoom.h"
#include "Classes/DBSupDevice.h"
#include "Classes/ObjFactory.h"
#include "PLib/NullValues.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr double kSameValue = 0.0001;
constexpr double kSoundHeight = 1100;  // mm: the ear height the exhaust sound is given at

// The room's members behind one ventilation line.
struct VentilationLine {
  // Pointers to members, applied with room->*, let one loop treat the quantities alike. The
  // entered value is kept as the page holds it, while computed temperatures and flows are in
  // degrees C and l/s and are converted for display.
  uint8_t DB_Room::*given;
  double DB_Room::*entered;
  double DB_Room::*computed;
  uint8_t DB_Room::*enabled;
};

// Rows must stand in the order of the VENT_ indexes, because the same index also picks the
// record's values and the limit to check. A row out of place would pair one quantity with the
// limits of another.
constexpr VentilationLine kLines[VENT_LINES] = {
    {&DB_Room::CO2SteadyGiven, &DB_Room::CO2SteadyEntered, &DB_Room::CO2Steady, &DB_Room::CO2SteadyEnabled},
    {&DB_Room::RoomTempGiven, &DB_Room::RoomTempEntered, &DB_Room::RoomTemp, &DB_Room::RoomTempEnabled},
    {&DB_Room::CoolingGiven, &DB_Room::CoolingEntered, &DB_Room::Cooling, &DB_Room::CoolingEnabled},
    {&DB_Room::AirflowGiven, &DB_Room::AirflowEntered, &DB_Room::Airflow, &DB_Room::AirflowEnabled},
    {&DB_Room::AirflowPerAreaGiven, &DB_Room::AirflowPerAreaEntered, &DB_Room::AirflowPerArea,
     &DB_Room::AirflowPerAreaEnabled},
    {&DB_Room::SupplyTempGiven, &DB_Room::SupplyTempEntered, &DB_Room::SupplyTemp, &DB_Room::SupplyTempEnabled},
    {&DB_Room::GradientGiven, &DB_Room::GradientEntered, &DB_Room::Gradient, &DB_Room::GradientEnabled},
};

// Absolute tolerance: 20.00005 against 20 counts as the same, 20.001 as a change. NaN gives false,
// so callers replace values that are not numbers beforehand.
bool Differs(double a, double b) { return std::fabs(a - b) > kSameValue; }

// Whole numbers for l/s and cfm, two decimals for other flow units.
int FlowDecimals(int flowUnit) { return flowUnit == BL_UNIT_LS || flowUnit == BL_UNIT_CFM ? 0 : 2; }

// The values of the room's exhaust part that the page shows, copied into the record.
void ReadExhaustValues(const DB_Room* room, DLG_EXHAUST_DEVICE* data) {
  // Without a part, its three fields in the record keep what they held; the total and the number
  // come from the room either way.
  const DB_ExhDevice* part = room->ExhDevice;
  if (part) {
    data->airflowPerDevice = part->Airflow;
    data->damperMode = part->DamperMode;
    BL_CopyText(data->productCode, part->Name);
  }
  data->totalAirflow = room->ExhaustAirflow;
  data->number = room->ExhaustCount;
}

}  // namespace

// Writes hours and minutes, cutting off the rest instead of rounding: 3825 s is 1.0625 h, the
// fraction gives 3.75 minutes, and the text is "1:03".
void BL_FormatHours(char* text, size_t size, double seconds) {
  if (text == nullptr || size == 0)
    return;
  // An unknown time and a time of zero both show as a blank.
  if (seconds == NULLDOUBLE || seconds == 0) {
    BL_CopyText(text, size, " ");
    return;
  }
  // Comes after the blank test, so a negative time shows as "0:00" and not as a blank.
  if (seconds < 0)
    seconds = 0;
  const double hours = seconds / 3600.0;
  const int h = static_cast<int>(hours);
  const int m = static_cast<int>((hours - std::floor(hours)) * 60.0);
  snprintf(text, size, m > 9 ? "%i:%i" : "%i:0%i", h, m);
}

// ---- ventilation page ---------------------------------------------------------------------------

int C_BLDll2::Ventilation_ReadVar(DLG_VENTILATION* data) {
  const DB_Room* room = CurrentRoom();
  if (data == nullptr || room == nullptr)
    return -1;
  data->supplyCO2 = room->SupplyCO2;
  data->persons = room->Persons;
  // The values read here are the entered ones; Ventilation_UpdateVar later puts the computed
  // figure over each line the user has not given.
  for (int i = 0; i < VENT_LINES; i++) {
    data->given[i] = room->*kLines[i].given;
    data->mayBeGiven[i] = room->*kLines[i].enabled;
    data->values[i] = room->*kLines[i].entered;
  }
  data->gradientShown = room->Principle == PRINCIPLE_DISPLACEMENT;
  data->coolingEffect = room->CoolingPerArea;
  data->exhaustTemperature = room->ExhaustTemp;
  data->floorTemperature = room->FloorTemp;
  data->co2Load = room->CO2Production;
  // The null marker is passed on unscaled: multiplied by 0.95 it would no longer equal NULLDOUBLE
  // and would be printed as a time.
  BL_FormatHours(data->buildUpTime, sizeof(data->buildUpTime),
                 room->TimeTo95CO2 == NULLDOUBLE ? NULLDOUBLE : room->TimeTo95CO2 * 0.95);
  BL_FormatHours(data->timeTo1000ppm, sizeof(data->timeTo1000ppm), room->TimeTo1000ppm);
  return 0;
}

// Stores the page in the room without checking limits, and notes whether anything that affects the
// results has changed.
int C_BLDll2::Ventilation_WriteVar(DLG_VENTILATION* data) {
  DB_Room* room = CurrentRoom();
  if (data == nullptr || room == nullptr)
    return -1;
  // Values that are not numbers keep the room's.
  if (!std::isfinite(data->supplyCO2))
    data->supplyCO2 = room->SupplyCO2;
  for (int i = 0; i < VENT_LINES; i++)
    if (!std::isfinite(data->values[i]))
      data->values[i] = room->*kLines[i].entered;
  // Compared before the assignments below, which would make both sides equal.
  bool changed = Differs(room->SupplyCO2, data->supplyCO2) || room->Persons != data->persons;
  room->SupplyCO2 = data->supplyCO2;
  room->Persons = data->persons;
  for (int i = 0; i < VENT_LINES; i++) {
    // Brought to 0 or 1 first, so a flag of 5 from the page does not look different from a stored
    // 1.
    const uint8_t given = static_cast<uint8_t>(data->given[i] != 0);
    changed = changed || room->*kLines[i].given != given;
    room->*kLines[i].given = given;
    room->*kLines[i].enabled = static_cast<uint8_t>(data->mayBeGiven[i] != 0);
    // A line not given by the user holds a computed figure, so a new number there is no change by
    // the user. It is stored all the same.
    if (given)
      changed = changed || Differs(room->*kLines[i].entered, data->values[i]);
    room->*kLines[i].entered = data->values[i];
  }
  // Ventilation_UpdateVar calls this method each time, so without the condition a mere refresh
  // would throw away the alternatives and mark the project as modified.
  if (changed) {
    room->ClearAlternatives();
    MarkModified();
  }
  return 0;
}

// Stores the page, lets the room recompute, reads it back, converts to the user's units and then
// checks. Returns 0 when all is well, -1 with a message for the first value refused, and 1 for a
// result that deserves a warning; a missing room or record gives -1 without a message.
int C_BLDll2::Ventilation_UpdateVar(DLG_VENTILATION* data) {
  DB_Room* room = CurrentRoom();
  if (data == nullptr || room == nullptr)
    return -1;
  data->flowDecimals = FlowDecimals(Settings.FlowUnit);
  data->flowUnit = Settings.FlowUnit;
  data->temperatureUnit = Settings.TemperatureUnit;
  data->gradientUnit = Settings.GetGradientUnitText();
  data->powerPerAreaUnit = Settings.GetPowerPerAreaUnitText();
  data->flowPerAreaUnit = Settings.GetFlowPerAreaUnitText();
  // Cleared before the write, so the room too holds the gradient as not given, and its limit is
  // not checked below.
  if (room->Principle == PRINCIPLE_MIXING)
    data->given[VENT_GRADIENT] = 0;

  // The edited values are stored before they are checked.
  Ventilation_WriteVar(data);
  room->UpdateResults();
  // Refills the cooling effect and the temperatures from the room in its own units. The
  // conversions below therefore start afresh and do not pile up over repeated updates.
  Ventilation_ReadVar(data);

  const auto computed = [&](int line) { return room->*kLines[line].computed; };
  // Listed in VENT_ order, since shown[i] goes into values[i]. The unit -1 stands for the user's
  // own.
  double shown[VENT_LINES] = {
      computed(VENT_CO2_STEADY),
      Units.ConvertTemperature(computed(VENT_ROOM_TEMPERATURE), BL_UNIT_DEGC, -1, 1),
      computed(VENT_COOLING),
      Units.ConvertFlow(computed(VENT_AIRFLOW), BL_UNIT_LS, -1, 2),
      Units.ConvertFlowPerArea(computed(VENT_AIRFLOW_PER_AREA), BL_UNIT_LS, -1, 2),
      Units.ConvertTemperature(computed(VENT_SUPPLY_TEMPERATURE), BL_UNIT_DEGC, -1, 1),
      Units.ConvertTemperatureGradient(computed(VENT_GRADIENT), BL_UNIT_DEGC, -1, 1),
  };
  // A given line keeps exactly what the user typed, free of conversion rounding.
  for (int i = 0; i < VENT_LINES; i++)
    if (!data->given[i])
      data->values[i] = shown[i];
  // Per floor area: W/m2 into the user's area unit.
  data->coolingEffect = Units.ConvertArea(data->coolingEffect, -1, BL_UNIT_M, 1);
  data->exhaustTemperature = Units.ConvertTemperature(data->exhaustTemperature, BL_UNIT_DEGC, -1, 1);
  data->floorTemperature = Units.ConvertTemperature(data->floorTemperature, BL_UNIT_DEGC, -1, 1);

  char* message = data->message;
  const int size = sizeof(data->message);
  // Copies: the record is packed, its doubles need not be aligned.
  double v[VENT_LINES];
  int32_t given[VENT_LINES];
  memcpy(v, data->values, sizeof(v));
  memcpy(given, data->given, sizeof(given));
  // These two are input on every page, so they are checked without a flag; the lines after them
  // are checked only where the user gave the value.
  if (Limits->CheckValue(data->supplyCO2, "CarbonDioxide_ppm", 30020, 0, message, size) != 0 ||
      Limits->CheckValue(data->persons, "NumberOfPersons", 81024, 0, message, size) != 0)
    return -1;
  if (given[VENT_CO2_STEADY] &&
      Limits->CheckValue(v[VENT_CO2_STEADY], "CarbonDioxideSteadyState_ppm", 81036, 0, message, size) != 0)
    return -1;
  if (given[VENT_ROOM_TEMPERATURE] &&
      Limits->CheckTemperature(v[VENT_ROOM_TEMPERATURE], "RoomTemperature_C", 81025, message, size) != 0)
    return -1;
  // The limits are rounded to whole watts before comparing: a minimum of 49.6 becomes 50, so 49.8
  // is refused, in line with the limits shown in the message.
  if (given[VENT_COOLING]) {
    const double min = std::floor(Limits->GetMin("RequiredCoolingPower_W") + 0.5);
    const double max = std::floor(Limits->GetMax("RequiredCoolingPower_W") + 0.5);
    if (v[VENT_COOLING] < min || v[VENT_COOLING] > max) {
      Limits->FormatLimitText(81026, min, max, 0, message, size);
      return -1;
    }
  }
  if (given[VENT_AIRFLOW] && Limits->CheckRoomAirflow(v[VENT_AIRFLOW], "RoomAirflow_l_s", 81027, data->flowDecimals,
                                                      message, size, -1) != 0)
    return -1;
  if (given[VENT_AIRFLOW_PER_AREA] &&
      Limits->CheckAirflowPerArea(v[VENT_AIRFLOW_PER_AREA], "RoomAirflow_l_s", 30098, 2, message, size) != 0)
    return -1;
  if (given[VENT_SUPPLY_TEMPERATURE] &&
      Limits->CheckTemperature(v[VENT_SUPPLY_TEMPERATURE], "SupplyTemperature_C", 81028, message, size) != 0)
    return -1;
  if (given[VENT_GRADIENT] &&
      Limits->CheckTemperatureDifference(v[VENT_GRADIENT], "TemperatureGradient_C_m", 81029, message, size) != 0)
    return -1;
  // The airflow is neither given nor could be computed, so the page is refused with the airflow's
  // label.
  if (!given[VENT_AIRFLOW] && room->Airflow == NULLDOUBLE) {
    Limits->FormatLabel(81027, message, size);
    return -1;
  }

  const bool mixing = room->Principle == PRINCIPLE_MIXING;
  // The area stands below the fraction line, so the conversion runs backwards, from the user's
  // unit to metres: with 1 ft2 = 0.0929 m2, 100 W/m2 becomes about 9.3 W/ft2. The cooling effect
  // was converted the same way, so the two compare directly.
  const double coolingMax = Units.ConvertArea(
      Limits->GetMax(mixing ? "ResultWarningCoolingEffect_Wm2_mixed" : "ResultWarningCoolingEffect_Wm2_displ"), -1,
      BL_UNIT_M, 1);
  // Warnings come after the limits, and cooling comes before airflow; when both are exceeded, just
  // the cooling warning is given.
  if (coolingMax < data->coolingEffect) {
    Limits->SetRoomWarning(80176, data->coolingEffect, data->powerPerAreaUnit, message, size, 1);
    return 1;
  }
  const double airflowMax = Units.ConvertFlowPerArea(
      Limits->GetMax(mixing ? "ResultWarningAirFlow_lsm2_mixed" : "ResultWarningAirFlow_lsm2_displ"), BL_UNIT_LS, -1,
      2);
  // The copy was taken after the computed figures were filled in, so this covers a given and a
  // computed airflow alike.
  if (airflowMax < v[VENT_AIRFLOW_PER_AREA]) {
    Limits->SetRoomWarning(80177, v[VENT_AIRFLOW_PER_AREA], data->flowPerAreaUnit, message, size, 2);
    return 1;
  }
  return 0;
}

// ---- exhaust page -------------------------------------------------------------------------------

int C_BLDll2::ExhaustDevice_FillLists(DLG_EXHAUST_DEVICE* data) {
  char key[] = "ExhaustDamperModes";
  ComboData_ReadVar(&data->damperModes, TechDb, key);
  return 0;
}

// Reading can change the room: it creates a missing exhaust part and, while exhaust is not
// included, resets the exhaust total.
int C_BLDll2::ExhaustDevice_ReadVar(DLG_EXHAUST_DEVICE* data) {
  DB_Room* room = CurrentRoom();
  if (data == nullptr || room == nullptr)
    return -1;
  data->include = room->IncludeExhaust;
  if (room->ExhDevice == nullptr)
    room->CreatePart(TYPEID_EXHDEVICE, 0, nullptr);
  // While exhaust is not included, its total follows the room's airflow. An entered airflow is
  // already in the user's unit and is taken as it is; the computed one is converted from l/s.
  if (!room->IncludeExhaust)
    room->ExhaustAirflow = room->AirflowEntered != NULLDOUBLE
                               ? room->AirflowEntered
                               : Units.ConvertFlow(room->Airflow, BL_UNIT_LS, -1, 2);
  ReadExhaustValues(room, data);
  data->flowDecimals = FlowDecimals(Settings.FlowUnit);
  return ExhaustDevice_FillLists(data);
}

// Stores, balances and checks the page in one go, which leaves ExhaustDevice_WriteVar nothing to
// store. Returns -1 with a message for the first value refused.
int C_BLDll2::ExhaustDevice_UpdateVar(DLG_EXHAUST_DEVICE* data) {
  DB_Room* room = CurrentRoom();
  if (data == nullptr || room == nullptr)
    return -1;
  data->flowUnit = Settings.FlowUnit;
  data->flowDecimals = FlowDecimals(Settings.FlowUnit);
  data->soundFilter = Settings.SoundFilter;
  // Replaced before the comparisons below, where a NaN would pass as unchanged and still be
  // stored.
  if (!std::isfinite(data->totalAirflow))
    data->totalAirflow = room->ExhaustAirflow;
  if (!std::isfinite(data->airflowPerDevice))
    data->airflowPerDevice = room->ExhDevice ? room->ExhDevice->Airflow : 0;
  bool changed = room->IncludeExhaust != data->include;
  room->IncludeExhaust = data->include;
  if (room->ExhDevice == nullptr)
    room->CreatePart(TYPEID_EXHDEVICE, 0, nullptr);
  DB_ExhDevice* part = room->ExhDevice;
  // With exhaust excluded the copying is reversed: the record is refilled from the room, so edits
  // made on the page meanwhile do not replace the room's figures.
  if (room->IncludeExhaust && part) {
    changed = changed || Differs(part->Airflow, data->airflowPerDevice) || part->DamperMode != data->damperMode ||
              Differs(room->ExhaustAirflow, data->totalAirflow) || room->ExhaustCount != data->number;
    part->Airflow = data->airflowPerDevice;
    part->DamperMode = data->damperMode;
    room->ExhaustAirflow = data->totalAirflow;
    room->ExhaustCount = data->number;
    // The product code travels from the part to the record, not back. A difference means the
    // part's product is not the one the page last showed, which counts as a change.
    if (strncmp(data->productCode, part->Name, sizeof(data->productCode)) != 0) {
      changed = true;
      BL_CopyText(data->productCode, part->Name);
    }
  } else {
    ReadExhaustValues(room, data);
  }
  if (changed)
    room->ClearAlternatives();

  // The total and the number win, and the airflow per device follows: 300 with 4 devices at 50
  // becomes 75. Fewer than one device gives 0, which also avoids dividing by zero. The part was
  // stored above with the old figure and is therefore corrected here.
  if (data->totalAirflow != data->number * data->airflowPerDevice) {
    data->airflowPerDevice = data->number < 1 ? 0 : data->totalAirflow / data->number;
    if (room->IncludeExhaust && part)
      part->Airflow = data->airflowPerDevice;
  }
  // Emptied first, so the text stays blank when exhaust is excluded or no product is chosen.
  memset(data->soundText, 0, sizeof(data->soundText));
  if (room->IncludeExhaust && data->productCode[0]) {
    // The sound is taken at the middle of the floor plan: a room of 6000 by 4000 mm gives the
    // point (3000, 2000, 1100).
    const POINT3D centre(room->Size[0] / 2, room->Size[1] / 2, kSoundHeight);
    room->GetExhaustSoundLevelText(centre, data->soundText, sizeof(data->soundText));
  }
  if (!room->IncludeExhaust)
    return 0;
  char* message = data->message;
  const int size = sizeof(data->message);
  // The chain stops at the first failure, so the message belongs to the value that was refused
  // first.
  if (Limits->CheckExhaustAirflow(data->totalAirflow, "ExhaustDeviceTotalAirflow_l_s", 30004, data->flowDecimals,
                                  message, size, -1) != 0 ||
      Limits->CheckValue(data->number, "ExhaustDeviceNumber", 30005, 0, message, size) != 0 ||
      Limits->CheckExhaustAirflow(data->airflowPerDevice, "ExhaustDeviceAirflow_l_s", 30006, 2, message, size,
                                  -1) != 0)
    return -1;
  // A missing product is refused only while storing, so the figures can be edited before a product
  // is chosen.
  if (data->storing > 0 && data->productCode[0] == '\0') {
    Limits->FormatLabel(30008, message, size);
    return -1;
  }
  return 0;
}

// Just reports whether there is a room; the values were stored by ExhaustDevice_UpdateVar.
int C_BLDll2::ExhaustDevice_WriteVar(DLG_EXHAUST_DEVICE*) { return CurrentRoom() ? 0 : -1; }

int C_BLDll2::ExhaustDevice_FreeVar(DLG_EXHAUST_DEVICE* data) {
  if (data)
    ComboData_FreeVar(&data->damperModes);
  return 0;
}

// ---- common mounting height ---------------------------------------------------------------------

int C_BLDll2::DevicesHeight_ReadVar(DLG_DEVICES_HEIGHT* data) {
  if (data == nullptr || CurrentRoom() == nullptr)
    return -1;
  data->unit = Settings.LengthUnit;
  // The height starts out empty instead of showing that of some device. DevicesHeight_WriteVar
  // refuses this value, so confirming without an entry moves nothing.
  data->height = NULLDOUBLE;
  return 0;
}

int C_BLDll2::DevicesHeight_WriteVar(DLG_DEVICES_HEIGHT* data) {
  DB_Room* room = CurrentRoom();
  if (data == nullptr || room == nullptr || data->height == NULLDOUBLE || !std::isfinite(data->height))
    return -1;
  double height = data->height;
  // Metres are brought to millimetres here, 2.7 becoming 2700, while a height in another unit goes
  // into the conversion as entered.
  if (Settings.LengthUnit == BL_UNIT_M)
    height *= 1000;
  height = Units.ConvertLengthMM(height, -1, BL_UNIT_M, 2);
  // Tested before the loop, so a failed conversion moves none of the devices.
  if (height == NULLDOUBLE)
    return -1;
  // Only the height is replaced; x and y stay. Each device is fitted to the room after its move,
  // so the height it ends up with may differ from the one entered.
  for (DB_SupDevice* device : room->SupDevices) {
    const POINT3D origin = device->Cs.GetOrigin();
    device->Cs.SetOrigin(POINT3D(origin.x, origin.y, height));
    FitPartToRoom(device);
  }
  return 0;
}
