// Placed parts: the base of everything with a place and a size in a room (the room itself, its
// supply devices, exhaust device and obstacles), the CAD part key of a device, and the reading of
// a setting's default from the technical database. Lengths are stored in millimetres and handed
// out in metres.
#pragma once

#include "Bl/KandoriKey.h"
#include "Calculation/Geometry.h"
#include "Classes/DBObj.h"
#include "PLib/NullValues.h"

#include <cstdint>

class C_BLDll;

// Link of a device to a part of the CAD product: the interface's key (its drawing handle and part
// identifier), one type for the model and the exchange. A new key is value-initialised (both empty).
using PART_KEY = KANDORI_KEY;

// A setting of the technical database: the "clB" object named by key. Its default (1403, 0 when
// absent), minimum (1401, -99999999999 when absent) and maximum (1402, 99999999999 when absent).
double SettingDefault(C_BLDll* owner, const char* key);
double SettingMin(C_BLDll* owner, const char* key);
double SettingMax(C_BLDll* owner, const char* key);
// The clamped default: the minimum when it is above the default, else the maximum when it is
// below the default, else the default.
double ClampedDefault(C_BLDll* owner, const char* key);
// value clamped the same way by the key's minimum and maximum (value stands in for the default).
double ClampBySetting(C_BLDll* owner, const char* key, double value);

class CDB_Part : public CDB_Obj {
public:
    // Binds 1100, 1101, 1508, 1509, 1404, 1405 in this order; identity axes; the name cut to 127
    // characters (none leaves it empty); then the default position.
    CDB_Part(int32_t id, C_BLDll* owner, int16_t typeId, int16_t subTypeId, const char* name);
    ~CDB_Part() override = default;

    // Empties the second text and puts the origin at the centre of a room of default size, on
    // the floor (the axes stay). Returns 0.
    int SetDefaultPosition();

    // Size along x, y, z in metres; a value other than NULLDOUBLE is stored first (x 1000 mm).
    double DimensionX(double value = NULLDOUBLE) { return Dimension(0, value); }
    double DimensionY(double value = NULLDOUBLE) { return Dimension(1, value); }
    double DimensionZ(double value = NULLDOUBLE) { return Dimension(2, value); }
    // The origin's x, y, z in metres, with the same rule; setting one keeps the other two.
    double PositionX(double value = NULLDOUBLE) { return Position(0, value); }
    double PositionY(double value = NULLDOUBLE) { return Position(1, value); }
    double PositionZ(double value = NULLDOUBLE) { return Position(2, value); }

    int16_t TypeID;
    int16_t SubTypeID;
    char Name[128];   // 1508: a device's product code
    char Text2[128];  // 1509: a supply device's product text
    double Size[3];   // 1404, mm
    COORDSYS Cs;      // 1405, mm, in room coordinates
    // The part's drawn extents in its own coordinates (lowest corner and size), written by the
    // model drawing; not stored.
    POINT3D DrawnLow;
    POINT3D DrawnSize;

private:
    double Dimension(int axis, double value);
    double Position(int axis, double value);
};
