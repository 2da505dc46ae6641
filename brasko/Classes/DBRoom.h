// The room object: one room of the project with its dimensions (as a placed part), the settings
// that describe its use and ventilation, the criteria and results of the automatic device
// selection, and its parts: supply devices, obstacles and at most one exhaust device.
// Entered values stay in the user's units of the settings; the values in use are in base units.
#pragma once

#include "Classes/DBList.h"
#include "Classes/DBPart.h"
#include "Classes/DeviceAlternative.h"
#include "PProj/PVector.h"

#include <cstdint>

class C_BLDll;
class DB_SupDevice;
class DB_ExhDevice;
class DB_Obstacle;

// Groups of room defaults.
enum : int {
    ROOM_DEFAULTS_TYPE = 1,        // the values of the room type
    ROOM_DEFAULTS_AIRFLOW = 2,     // airflow and device counts by floor area
    ROOM_DEFAULTS_PERSONS = 3,     // persons by floor area
    ROOM_DEFAULTS_VENTILATION = 4, // the values of the ventilation principle
    ROOM_DEFAULTS_NEW = 100,       // a new room: its own values, then 4, 1, 2 and 3
};

// Ventilation principles.
enum : int32_t { PRINCIPLE_MIXING = 1, PRINCIPLE_DISPLACEMENT = 2 };

// Walls of the placement arrangement (attribute 1248).
enum : int32_t { WALL_Y_MAX = 1, WALL_X_MIN = 2, WALL_X_MAX = 4, WALL_Y_MIN = 8 };

constexpr int ROOM_ALTERNATIVES_SAVED = 100;  // rows written with the room at most

class ZEF_EXPORT DB_Room : public CDB_Part {
public:
    DB_Room(int32_t id, C_BLDll* owner, const char* name);
    ~DB_Room() override;  // releases the exhaust device, the alternatives, supply devices, obstacles

    // ---- parts -----------------------------------------------------------------------------------
    // A new part of the type with the next free part identifier, filed by class (an exhaust
    // device replaces the room's one); null when none can be made or the room is full.
    CDB_Part* CreatePart(int16_t typeId, int16_t subTypeId, const char* name);
    // Takes the part out of its list (clearing the exhaust device and the current part when it
    // is one of them) and releases it; -1 for none.
    int RemovePart(CDB_Part* part);
    // The room itself, else the supply device, obstacle or exhaust device with the identifier.
    CDB_Part* FindPart(int32_t id);
    CDB_Part* FindPartByName(const char* name);
    // None clears; a part not of this room gives -1; else it becomes current (1245). 0.
    int SetCurrentPart(CDB_Part* part);
    CDB_Part* GetCurrentPart() const { return CurrentPart; }

    // ---- storage ----------------------------------------------------------------------------------
    // Reads the room's page and makes objects for its parts. 0; -1 for a second exhaust device
    // (disposed), -2 for a part of another class; the rest of the room is loaded.
    int Load();
    // Writes the room's page, every part and the alternatives (at most 100). 0 or the last failure.
    int Save();
    // Converts the entered values from the settings' units to the given ones (devices first).
    int ConvertUnits(int lengthUnit, int flowUnit, int temperatureUnit, int pressureUnit, int soundFilter);
    // The text number of the room type's name: -1 without a room-type table, -2 for a type not in it.
    int GetRoomTypeTextId();

    // ---- defaults (room defaults) -------------------------------------------------------------------
    int SetDefaults(int group);

    // ---- device alternatives ------------------------------------------------------------------------
    // Frees every row, zeroes the accepted count and marks the current project modified. 0.
    int ClearAlternatives();
    // Files a row: accepted rows at the front, rows outside the product's airflow or pressure range
    // at the end in the order of the tries, the others after the accepted ones; newest first.
    void FileAlternative(const DEVICE_ALTERNATIVE& row);

    // ---- automatic selection --------------------------------------------------------------------------
    // The whole search; 0, or -1 when the room airflow in use is not above 0.
    int AutomaticDeviceSelection();
    // count devices of the product, arranged on the grid; without a pool the current room's supply
    // devices are deleted and count new ones made. 0, or -1 when they could not be made or placed.
    int PlaceSupplyDevices(const char* code, int count, CDB_List<DB_SupDevice>* pool);
    int SplitRoom(int count);
    int UpdateDevicesPositionsByRoomSplit();
    // Evaluates the room's supply devices into the zeroed row; true when no flag is set.
    bool CheckAlternative(DEVICE_ALTERNATIVE* row);
    bool CheckTemperatureDemands();
    bool CheckThrowFitsRoom(DB_SupDevice* device, double throwLength);
    // -1 when the room is too loud at its centre already (a row is filed), else 0.
    int CheckSoundAtRoomCentre();
    int SearchProducts();
    int TryFamily(const char* family, CDB_List<DB_SupDevice>* pool);
    int TryProduct(const char* code, CDB_List<DB_SupDevice>* pool);

    // ---- airflow, heat and CO2 (calculations) ---------------------------------------------------------
    double GetFloorArea();
    double GetVolume();
    double GetCoolingPower();
    double GetRequiredAirflow();
    double GetGradientFromCooling();
    double GetExhaustAirTemperature();
    double GetSupplyTemperatureFromCooling();
    double GetRoomTemperatureFromCooling();
    double GetFloorTemperature();
    double GetCO2Production();
    double GetTimeTo95PercentCO2();
    double GetTimeToCO2Level(double ppm);
    double GetCO2Concentration(double seconds);
    int UpdateResults();
    int UpdateInputFlags();

    // ---- sound (calculations) -------------------------------------------------------------------------
    double GetSoundLevelAtPoint(const POINT3D& point, int supplyDamperMode, int exhaustDamperMode, bool exhaustOnly);
    double GetMaxSoundLevelAround(const POINT3D& point, POINT3D* best, double distance, int supplyDamperMode,
                                  int exhaustDamperMode);
    double GetMaxSoundLevel(int supplyDamperMode, int exhaustDamperMode);
    int GetMaxSoundLevelText(char* text, int length);
    int GetSoundLevelTextAtPoint(const POINT3D& point, char* text, int length, int displayOption);
    int GetExhaustSoundLevelText(const POINT3D& point, char* text, int length);

    // ---- velocities and bubbles (calculations) --------------------------------------------------------
    double GetMaxOccupiedZoneVelocity(bool firstDeviceOnly);
    double GetMaxOccupiedZoneVelocityText(char* text, int length, bool firstDeviceOnly);
    int MakeAllBubbles(int view, double endVelocity);

    // ---- bound members, in binding order (after the six of the placed part) -----------------------------
    char RoomName[256]{};          // 1501
    int32_t RoomType{};            // 1221
    int32_t Principle{};           // 1222: 1 mixing, 2 displacement
    int32_t Activity{};            // 1223
    double Absorption{};           // 1407
    int32_t IncludeExhaust{};      // 1226
    int32_t ExhaustCount{};        // 1227
    double ExhaustAirflow{};       // 1408, user flow unit: total exhaust airflow
    double SupplyCO2{};            // 1424, ppm
    int32_t Persons{};             // 1228
    int32_t SplitX{};              // 1229: grid cells along x - 1
    int32_t SplitY{};              // 1230: grid cells along y - 1
    int32_t MinDevices{};          // 1231
    int32_t MaxDevices{};          // 1232
    uint8_t UsePosition{};         // 1028
    int32_t PositionGroup{};       // 1242
    uint8_t UseThrowType{};        // 1027
    uint8_t UseDeviceGroup{};      // 1012
    int32_t DeviceGroup{};         // 1235 (-10 any)
    uint8_t UseDeviceType{};       // 1013
    int32_t DamperChoice{};        // 1237
    uint8_t UseDamper{};           // 1014
    uint8_t UseMaxSound{};         // 1030
    int32_t MaxSoundLevel{};       // 1224, dB(A)
    int32_t SupplyDamperMode{};    // 1225
    uint8_t UseMaxEndVelocity{};   // 1015
    double MaxEndVelocity{};       // 1409, m/s
    uint8_t UseThrowFits{};        // 1016
    uint8_t UseTemperatureDemands{};  // 1017
    uint8_t CO2SteadyGiven{};      // 1026
    double CO2SteadyEntered{};     // 1425, ppm
    double CO2Steady{};            // 1426, ppm
    uint8_t RoomTempGiven{};       // 1019
    double RoomTempEntered{};      // 1410, user temperature unit
    double RoomTemp{};             // 1417, degC
    uint8_t CoolingGiven{};        // 1025
    double CoolingEntered{};       // 1418, W
    double Cooling{};              // 1419, W
    uint8_t AirflowGiven{};        // 1021
    double AirflowEntered{};       // 1406, user flow unit
    uint8_t AirflowPerAreaGiven{}; // 1029
    double AirflowPerAreaEntered{};  // 1434, user flow unit per floor area
    double AirflowPerArea{};       // 1435, l/s per m2
    double Airflow{};              // 1420, l/s
    uint8_t SupplyTempGiven{};     // 1022
    double SupplyTempEntered{};    // 1411, user temperature unit
    double SupplyTemp{};           // 1421, degC
    uint8_t GradientGiven{};       // 1023
    double GradientEntered{};      // 1412, user temperature per length unit
    double Gradient{};             // 1422, K/m
    int32_t ThrowType{};           // 1241: a device kind ("clD" 1101)
    char DeviceTypeText[100]{};    // 1508 (second binding): device-type name, empty = any
    double CoolingPerArea{};       // 1427, W/m2
    double ExhaustTemp{};          // 1429, degC
    double FloorTemp{};            // 1430, degC
    double CO2Production{};        // 1423, l/h
    double TimeTo95CO2{};          // 1431, s
    double TimeTo1000ppm{};        // 1432, s
    int32_t PrintSelected{};       // 1240
    int32_t CurrentPartId{};       // 1245, 0 none
    double BubbleEndVelocity{};    // 1433, m/s
    int32_t Arrangement{};         // 1248: walls for wall devices
    char Warning[8192]{};          // 1513

    // ---- not stored -------------------------------------------------------------------------------------
    // May-be-given flags of CO2 steady state, room temperature, cooling, room airflow, airflow per
    // floor area, supply temperature and gradient.
    uint8_t CO2SteadyEnabled{};
    uint8_t RoomTempEnabled{};
    uint8_t CoolingEnabled{};
    uint8_t AirflowEnabled{};
    uint8_t AirflowPerAreaEnabled{};
    uint8_t SupplyTempEnabled{};
    uint8_t GradientEnabled{};
    double CO2PerPerson{};         // CO2 emission per person
    double RoomAttenuation{};      // dB, 4 at creation (device properties and printout)
    double CommonHeight{};         // common mounting height of the devices, user length unit
    double RoomHeight{};           // room height, user length unit

    CDB_List<DB_Obstacle> Obstacles;
    CDB_List<DB_SupDevice> SupDevices;
    DB_ExhDevice* ExhDevice = nullptr;
    CDB_Part* CurrentPart = nullptr;

    Pvector<DEVICE_ALTERNATIVE, 32, PvectorTrackedStorage> Alternatives;
    int32_t AcceptedAlternatives{};

private:
    void DefaultsOwn();
    int DefaultsVentilation();  // -1 when the room-type table is empty or absent
    int DefaultsType();
    void DefaultsAirflow();
    void DefaultsPersons();
    // Whether the first supply device stands at a wall (position groups 12, 13 and 17 million).
    bool FirstDeviceAtWall() const;

    // The device counts a search tries (the room's minimum and maximum made usable).
    int SearchMin = 1;
    int SearchMax = 2;
};
