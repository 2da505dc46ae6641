// The room defaults: groups of a room's settings filled from the technical database (settings of
// class "clB" as clamped defaults, the room-type table and the device-count tables).
#include "Classes/DBRoom.h"

#include "Bl/BLDll.h"
#include "Classes/DBExhDevice.h"
#include "Classes/DBSupDevice.h"
#include "Classes/RoomTables.h"
#include "PTech/PTech.h"

#include <cstring>
#include <string>

namespace {

constexpr int kUnitLitresPerSecond = 82722;
constexpr int kUnitMetre = 30001;
constexpr int kUnitCelsius = 30023;

// The room's row of the room-type table, or a row of zeros.
ROOM_TYPE_ROW RowOfType(const std::vector<ROOM_TYPE_ROW>& rows, int32_t type) {
    for (const ROOM_TYPE_ROW& row : rows)
        if (static_cast<int32_t>(row.Type) == type) return row;
    // A type with no row gives zeros instead of an error. Fields passed through ClampBySetting
    // still have their limits applied, while DefaultsType copies the others, the room size among
    // them, as zero.
    ROOM_TYPE_ROW none;
    std::memset(&none, 0, sizeof none);
    return none;
}

}  // namespace

// Fills one group of settings, then refreshes what depends on them. The helpers' return codes go
// no further than here, so the result is 0 even when the room-type table is empty. An unknown
// group changes no defaults but still updates the results.
int DB_Room::SetDefaults(int group) {
    switch (group) {
        case ROOM_DEFAULTS_NEW:
            DefaultsOwn();
            // DefaultsOwn must come first because it sets the RoomType and Principle that the
            // other groups read. DefaultsType writes a new Size, so the airflow and the persons,
            // which multiply by GetFloorArea(), are worked out after it. An empty room-type table
            // makes DefaultsVentilation return -1, which skips the rest.
            if (DefaultsVentilation() == 0 && DefaultsType() == 0) {
                DefaultsAirflow();
                DefaultsPersons();
            }
            break;
        case ROOM_DEFAULTS_TYPE: DefaultsType(); break;
        case ROOM_DEFAULTS_AIRFLOW: DefaultsAirflow(); break;
        case ROOM_DEFAULTS_PERSONS: DefaultsPersons(); break;
        case ROOM_DEFAULTS_VENTILATION: DefaultsVentilation(); break;
        default: break;
    }
    CurrentPartId = CurrentPart ? CurrentPart->GetId() : 0;
    UpdateResults();
    return 0;
}

void DB_Room::DefaultsOwn() {
    C_BLDll* bl = Owner;
    const C_BLUnits& units = bl->Units;
    // The three readers fetch the same kind of clamped default and differ only in the cast: a
    // plain double, a one-byte flag, or an integer with its fraction dropped.
    auto clamped = [bl](const char* key) { return ClampedDefault(bl, key); };
    auto flag = [bl](const char* key) { return static_cast<uint8_t>(ClampedDefault(bl, key)); };
    auto whole = [bl](const char* key) { return static_cast<int32_t>(ClampedDefault(bl, key)); };

    SetDefaultPosition();
    std::memset(RoomName, 0, sizeof RoomName);
    RoomType = whole("RoomType_Combo");
    Principle = whole("VentilationPrincipleType_Radio");
    IncludeExhaust = whole("IncludeExhaustDevices_Checkbox");
    ExhaustCount = whole("ExhaustDeviceNumber");
    ExhaustAirflow = units.ConvertFlow(clamped("ExhaustDeviceTotalAirflow_l_s"), kUnitLitresPerSecond, -1, 2);
    SplitX = 0;
    SplitY = 0;
    CommonHeight = units.ConvertLength(clamped("AllDeviceHeights_m"), kUnitMetre, -1, 2);
    // Size is held in thousandths of the unit converted here, so a Size[2] of 2700 goes in as 2.7.
    RoomHeight = units.ConvertLength(Size[2] / 1000.0, kUnitMetre, -1, 2);
    UsePosition = flag("DevicePosition_Checkbox");
    PositionGroup = whole("DevicePosition_Combo");
    UseThrowType = flag("DeviceThrowType_Checkbox");
    ThrowType = whole("DeviceThrowType_Combo");
    UseDeviceGroup = flag("DeviceGroup_Checkbox");
    DeviceGroup = whole("DeviceGroup_Combo");
    UseDeviceType = flag("DeviceType_Checkbox");
    std::memset(DeviceTypeText, 0, sizeof DeviceTypeText);
    UseDamper = flag("DeviceDamper_Checkbox");
    DamperChoice = whole("DeviceDamper_Combo");
    UseMaxSound = flag("SoundLevelMax_Checkbox");
    SupplyDamperMode = whole("SupplyDamper_Combo");
    UseMaxEndVelocity = flag("EndVelocityMax_Checkbox");
    MaxEndVelocity = clamped("MaxEndVelocity_Combo");
    UseThrowFits = flag("ThrowLenghtMax_Checkbox");
    UseTemperatureDemands = flag("DeviceTemperatureDemands_Checkbox");
    PrintSelected = whole("SelectNewRoomToPrint_Checkbox");
    // The float constant is widened on purpose: the stored double is about 0.200000003 and does
    // not compare equal to the double literal 0.2.
    BubbleEndVelocity = static_cast<double>(0.2f);
    for (DB_SupDevice* device : SupDevices) device->UpdateFromProduct();
    if (ExhDevice) ExhDevice->SetDefaults();
    ClearAlternatives();
    // With no current part, SetDefaults stores 0 as CurrentPartId after this group has run.
    CurrentPart = nullptr;
    SetDefaultPosition();
}

// Works in two stages: switches and entered values from the settings, then values from the
// room-type row. With an empty table it returns -1 between them, so the switches are new while the
// entered temperatures, the persons and the calculated values stay as they were.
int DB_Room::DefaultsVentilation() {
    C_BLDll* bl = Owner;
    const C_BLUnits& units = bl->Units;
    // Principle must be set before this runs, because it picks the set of keys: a room that is not
    // mixing reads "CarbonDioxide_ppm_Displ" where a mixing room reads "CarbonDioxide_ppm".
    const std::string suffix = Principle == PRINCIPLE_MIXING ? "" : "_Displ";
    auto key = [&suffix](const char* base) { return std::string(base) + suffix; };
    // The string built by key() lives until the full expression ends, so its c_str() stays valid
    // for the whole ClampedDefault call.
    auto clamped = [bl, &key](const char* base) { return ClampedDefault(bl, key(base).c_str()); };

    SupplyCO2 = clamped("CarbonDioxide_ppm");
    CO2SteadyGiven = static_cast<uint8_t>(clamped("CarbonDioxideSteadyState_Checkbox"));
    CO2SteadyEntered = clamped("CarbonDioxideSteadyState_ppm");
    RoomTempGiven = static_cast<uint8_t>(clamped("RoomTemperature_Checkbox"));
    CoolingGiven = static_cast<uint8_t>(clamped("RequiredCoolingPower_Checkbox"));
    CoolingEntered = clamped("RequiredCoolingPower_W");
    AirflowGiven = static_cast<uint8_t>(clamped("RoomAirflow_Checkbox"));
    AirflowPerAreaGiven = static_cast<uint8_t>(clamped("RoomAirflowPerArea_Checkbox"));
    AirflowPerAreaEntered =
        units.ConvertFlowPerArea(SettingDefault(bl, key("RoomAirflow_l_s").c_str()), kUnitLitresPerSecond, -1, 2);
    SupplyTempGiven = static_cast<uint8_t>(clamped("SupplyTemperature_Checkbox"));
    GradientGiven = static_cast<uint8_t>(clamped("TemperatureGradient_Checkbox"));

    const std::vector<ROOM_TYPE_ROW> rows = ReadRoomTypes(bl);
    if (rows.empty()) return -1;
    const ROOM_TYPE_ROW row = RowOfType(rows, RoomType);
    RoomTempEntered =
        units.ConvertTemperature(ClampBySetting(bl, "RoomTemperature_C", row.RoomTemperature), kUnitCelsius, -1, 1);
    SupplyTempEntered =
        units.ConvertTemperature(ClampBySetting(bl, "SupplyTemperature_C", row.SupplyTemperature), kUnitCelsius, -1, 1);
    GradientEntered = units.ConvertTemperatureGradient(ClampBySetting(bl, "TemperatureGradient_C_m", row.Gradient),
                                                       kUnitCelsius, -1, 1);
    // Adding 0.5 before the cast rounds to the nearest whole person: 0.1 per area unit on an area
    // of 24 gives 2.4 + 0.5 = 2.9, stored as 2, and on 26 gives 3.1, stored as 3. The limits are
    // applied before the fraction is dropped.
    Persons = static_cast<int32_t>(ClampBySetting(bl, "NumberOfPersons", row.PersonsPerArea * GetFloorArea() + 0.5));

    // NULLDOUBLE marks a quantity as having no value, and zero would not do the same. SetDefaults
    // calls UpdateResults after this, and AutomaticDeviceSelection tests Airflow against the same
    // marker.
    CO2Steady = RoomTemp = Cooling = Airflow = AirflowPerArea = SupplyTemp = Gradient = NULLDOUBLE;
    CoolingPerArea = ExhaustTemp = FloorTemp = TimeTo95CO2 = TimeTo1000ppm = CO2Production = NULLDOUBLE;
    CO2PerPerson = NULLDOUBLE;
    CO2SteadyEnabled = RoomTempEnabled = CoolingEnabled = AirflowEnabled = AirflowPerAreaEnabled = 1;
    SupplyTempEnabled = GradientEnabled = 1;
    return 0;
}

// Takes the room's dimensions and type-dependent values from its row. Persons and the entered
// airflow are left alone, although both are derived from the floor area. They have groups of their
// own. With an empty table nothing is changed.
int DB_Room::DefaultsType() {
    C_BLDll* bl = Owner;
    const C_BLUnits& units = bl->Units;
    const std::vector<ROOM_TYPE_ROW> rows = ReadRoomTypes(bl);
    if (rows.empty()) return -1;
    const ROOM_TYPE_ROW row = RowOfType(rows, RoomType);
    // The table's lengths are scaled by 1000 for Size: a row length of 4.5 becomes 4500.
    Size[0] = row.Length * 1000.0;
    Size[1] = row.Width * 1000.0;
    Size[2] = row.Height * 1000.0;
    RoomTempEntered =
        units.ConvertTemperature(ClampBySetting(bl, "RoomTemperature_C", row.RoomTemperature), kUnitCelsius, -1, 1);
    SupplyTempEntered =
        units.ConvertTemperature(ClampBySetting(bl, "SupplyTemperature_C", row.SupplyTemperature), kUnitCelsius, -1, 1);
    GradientEntered = units.ConvertTemperatureGradient(ClampBySetting(bl, "TemperatureGradient_C_m", row.Gradient),
                                                       kUnitCelsius, -1, 1);
    Activity = row.Activity;
    MaxSoundLevel = static_cast<int32_t>(row.MaxSoundLevel);
    Absorption = row.Absorption;
    return 0;
}

// Sets the entered airflow to the larger of setting times floor area and the setting's minimum: 2
// per area unit on 20 gives 40, so a minimum of 50 wins. Then it looks up the device counts for
// that area. An empty count table leaves MinDevices and MaxDevices unchanged.
void DB_Room::DefaultsAirflow() {
    C_BLDll* bl = Owner;
    const bool mixing = Principle == PRINCIPLE_MIXING;
    const char* airflowKey = mixing ? "RoomAirflow_l_s" : "RoomAirflow_l_s_Displ";
    const double area = GetFloorArea();
    const double perArea = SettingDefault(bl, airflowKey);
    // The fallback lies far below any real airflow, so without a stored minimum the product of
    // setting and area wins.
    const double minimum =
        Tech_GetFloatAtt(bl->TechDb, const_cast<char*>("clB"), const_cast<char*>(airflowKey), 1401, -9999999999.0);
    const double airflow = perArea * area > minimum ? perArea * area : minimum;
    AirflowEntered = bl->Units.ConvertFlow(airflow, kUnitLitresPerSecond, -1, 2);

    const std::vector<DEVICE_COUNT_ROW> rows = ReadDeviceCounts(bl, mixing ? "MixingDevices" : "DisplacingDevices");
    if (rows.empty()) return;
    // Starting at the last row covers an area at or above every limit. Otherwise the first row
    // whose limit is strictly greater is used, which relies on ascending limits: with 10, 20 and
    // 40, an area of 20 takes the 40 row, and so does an area of 55.
    const DEVICE_COUNT_ROW* use = &rows.back();
    for (const DEVICE_COUNT_ROW& row : rows)
        if (row.FloorAreaLimit > area) {
            use = &row;
            break;
        }
    MinDevices = use->MinDevices;
    MaxDevices = use->MaxDevices;
}

// Repeats the persons step of DefaultsVentilation by itself, with the same rounding, so the
// switches and entered temperatures are not reset. An empty table leaves Persons as it is.
void DB_Room::DefaultsPersons() {
    const std::vector<ROOM_TYPE_ROW> rows = ReadRoomTypes(Owner);
    if (rows.empty()) return;
    const ROOM_TYPE_ROW row = RowOfType(rows, RoomType);
    Persons = static_cast<int32_t>(ClampBySetting(Owner, "NumberOfPersons", row.PersonsPerArea * GetFloorArea() + 0.5));
}
