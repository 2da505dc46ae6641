// The supply air device placed in a room: its product and classification from the technical
// database, the product constants the throw calculations use, the product's flow data, its turn in
// the plan and the throw bubbles last made for it. The product, placement and product queries are
// in SupDevice*.cpp; the throw, velocity and bubble calculations in Calculation/.
#pragma once

#include "Calculation/Polyline.h"
#include "Classes/DBPart.h"
#include "PProj/PVector.h"
#include "zrflowdata.h"

#include <cstdint>

class C_BLDll;
class DB_Room;

// Direction codes: 256 x sign character + axis letter.
enum : int32_t {
    DIR_PLUS_X = 11128,
    DIR_PLUS_Y = 11129,
    DIR_PLUS_Z = 11130,
    DIR_MINUS_X = 11640,
    DIR_MINUS_Y = 11641,
    DIR_DOWN = 11642,
};

// Device kinds ("clD" 1101).
enum : int32_t {
    KIND_ONE_WAY = 1100,
    KIND_CORNER = 1200,
    KIND_TWO_WAY = 1300,
    KIND_THREE_WAY = 1400,
    KIND_FOUR_WAY = 1500,
    KIND_FOUR_WAY_2 = 1600,
    KIND_VERTICAL = 1700,
    KIND_FOUR_WAY_3 = 1900,
};

// Near-zone constants: "ASD" 1414 ... 1425, index = attribute - 1414.
constexpr int NEAR_ZONE_CONSTANTS = 12;

class DB_SupDevice : public CDB_Part {
public:
    // Binds 1239, 1415, 1511, 1512 and loads the product (UpdateFromProduct).
    DB_SupDevice(int32_t id, C_BLDll* owner, const char* code);
    ~DB_SupDevice() override;

    // ---- product ------------------------------------------------------------------------------------
    // Default position, classification and product. Returns 0.
    int UpdateFromProduct();
    // The seven "clD" classification values of the product code. Returns 0.
    int LoadClassification();
    // Description, model, "ASD" constants, position in the current room, flow data. Returns 0.
    int LoadProduct();
    // Copies product code, size, constants, jet angle, coordinate system, plan angle and flow data
    // of another device; empties the own bubbles.
    void CopyProductFrom(const DB_SupDevice& other);
    void CopyClassificationFrom(const DB_SupDevice& other);
    int ConvertUnits(int lengthUnit, int flowUnit, int temperatureUnit, int pressureUnit, int soundFilter);

    // ---- placement (0, or -1 without a current room) ------------------------------------------------
    int KeepInsideRoom();
    int TurnToNearestWall();
    double GetMinHeight();  // mm
    double GetMaxHeight();  // mm
    double GetDefaultMountingHeight();  // mm; -1 without a current room

    // ---- product queries ------------------------------------------------------------------------------
    // Airflow of one device in l/s: the current room's airflow in use / its supply devices; -1
    // without a current room or supply devices.
    double GetAirflow();
    double GetPressureDrop(int damperMode);
    // The pressure drops of damper modes 1..3 in the unit; 0, -1 for a null text, -2 without data.
    int GetPressureDropText(char* text, int length, int pressureUnit);
    // (airflow / k factor)^2; -1 when the k factor is 0.
    double GetMeasuringPressure();
    double GetSoundLevel(int damperMode, int filterId);

    // ---- directions and distances (calculations) --------------------------------------------------------
    int32_t ToRoomDirection(int32_t deviceDirection);
    int32_t ToDeviceDirection(int32_t roomDirection);
    bool ThrowsInDeviceDirection(int32_t deviceDirection);
    bool ThrowsInRoomDirection(int32_t roomDirection);
    double GetCellDistance(int32_t roomDirection);
    double GetCellDistanceInDeviceDirection(int32_t deviceDirection);
    double GetObstacleDistance(int32_t roomDirection, double* distance, double* height);
    double GetFreeDistance(int32_t roomDirection);
    double GetHalfSize(int32_t roomDirection);

    // ---- throw and velocities (calculations) -----------------------------------------------------------
    double GetThrowLength(int32_t deviceDirection, double endVelocity);
    double GetThrowLengthInDirection(int32_t roomDirection, double endVelocity);
    double GetDirectionFactor(int32_t roomDirection);
    double GetSammanlagringsEffectFactor(double length, int32_t roomDirection);
    double GetCeilingFactor();
    double GetNearZoneFromRatio(double ratio, double endVelocity);
    double GetNearZoneLength(double endVelocity);
    double GetNearZoneLengthX(double endVelocity);
    double GetNearZoneLengthSide1(double endVelocity);
    double GetNearZoneLengthSide2(double endVelocity);
    double GetOccupiedZoneVelocity(int32_t roomDirection);
    double GetMaxOccupiedZoneVelocity();
    double GetOccupiedZoneVelocityText(char* text, int length);

    // ---- jet path (calculations) -------------------------------------------------------------------------
    double GetJetPath(int32_t roomDirection, double endVelocity, POLYLINE* path, double* obstacleDistance,
                      bool noWall, bool noObstacleStop);
    double GetDirectionCoefficient(double distance);
    double GetSeparationDistance(int32_t roomDirection);
    double GetObstacleClearance(double distance);
    double GetIsovelWidthScale(double endVelocity, double pathLength);

    // ---- throw bubbles (calculations) ----------------------------------------------------------------------
    int MakeBubbles(int view, double endVelocity);
    int MakePlanBubbles(double endVelocity);
    int MakeSideBubbles(int view, double endVelocity);
    int GetBubbleBox(int view, double* x1, double* x2, double* y1, double* y2);
    int MakeDisplacementPlanBubble(double endVelocity);
    int MakeDisplacementSideBubble(int32_t roomDirection, int view, double endVelocity);
    int MakeDisplacementSideBubbles(int view, double endVelocity);
    int MakeJetOutline(int32_t roomDirection, int view, double endVelocity, POLYLINE* path, THROWBUBBLE* outline,
                       bool removeCrossings);
    int MakeMixingSideBubble(int32_t roomDirection, int view, double endVelocity);
    double GetMixingArmLength(int32_t deviceDirection, double endVelocity, THROWBUBBLE* box, bool noObstacleStop);
    int MakeMixingPlanBubble(double endVelocity);

    // ---- classification ("clD") ------------------------------------------------------------------------------
    int32_t Kind;            // 1101
    int32_t ThrowType;       // 1104: 11..14 mixing; 13 mounted 200 mm under the ceiling; 15, 16 none
    int32_t ThrowCharacter;  // 1202: 130000 displacement, 150000/160000 mixing outline
    int32_t Group;           // 1102
    int32_t Principle;       // 1105
    int32_t PositionGroup;   // 1201
    int32_t DamperFlag;      // 1103; starts at 1

    // ---- bound ----------------------------------------------------------------------------------------------
    int32_t PlanAngle;  // 1239: whole degrees clockwise; device +x along room (cos a, -sin a)
    double JetAngle;    // 1415: degrees from straight down (90 horizontal)
    PART_KEY Key{};     // 1511 (8 bytes), 1512 (50 bytes)

    Pvector<THROWBUBBLE, 32> Bubbles;  // made by MakeBubbles, never stored

    // ---- product constants ("ASD"; 0 when missing) ---------------------------------------------------------
    double TAeff_m2;                         // 1405
    double NearZone[NEAR_ZONE_CONSTANTS];    // 1414 .. 1425
    double TMaxDt_C;                         // 1413
    double ProductHeight;                    // 1404, m
    double DefaultJetAngle;                  // 1411
    double JetAngleRange;                    // 1412
    zrflowdatatype FlowData;
    double TBh;              // 1407, else 1428, else 1427
    double WidthFactor;      // 1426
    double TDeviceConstant;  // 1406
    double KFactor;          // 1410
    double OutlineRatio;     // 1408
    double KestlaDrop;       // 1409, m
    int32_t ModelShape1;     // written by the interface's device model; starts at 1
    int32_t ModelShape2;     // starts at 0

private:
    // The current room of the owner's project, or null.
    DB_Room* CurrentRoom() const;
};
