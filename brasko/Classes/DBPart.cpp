// Placed parts: their bindings, the metre/millimetre accessors, the default position, and the
// settings of the technical database read as (clamped) defaults.
#include "Classes/DBPart.h"

#include "Bl/BLDll.h"
#include "Bl/BLText.h"
#include "PTech/PTech.h"

#include <cstring>

namespace {

// Fallback limits for a setting without a stored bound, wide enough that the clamp leaves ordinary
// values unchanged.
constexpr double kNoMinimum = -99999999999.0;
constexpr double kNoMaximum = 99999999999.0;

// Dereferences owner for the database handle, so every setting lookup, including those made while
// a part is constructed, needs a valid owner.
double SettingAtt(C_BLDll* owner, const char* key, int attid, double missing) {
    return Tech_GetFloatAtt(owner->TechDb, const_cast<char*>("clB"), const_cast<char*>(key), attid, missing);
}

}  // namespace

double SettingDefault(C_BLDll* owner, const char* key) { return SettingAtt(owner, key, 1403, 0.0); }
double SettingMin(C_BLDll* owner, const char* key) { return SettingAtt(owner, key, 1401, kNoMinimum); }
double SettingMax(C_BLDll* owner, const char* key) { return SettingAtt(owner, key, 1402, kNoMaximum); }

double ClampBySetting(C_BLDll* owner, const char* key, double value) {
    const double min = SettingMin(owner, key);
    const double max = SettingMax(owner, key);
    // The minimum is tested first and therefore wins over a contradictory maximum: with limits 5
    // and 3, a value of 4 gives 5.
    if (min > value) return min;
    if (max < value) return max;
    return value;
}

double ClampedDefault(C_BLDll* owner, const char* key) {
    return ClampBySetting(owner, key, SettingDefault(owner, key));
}

CDB_Part::CDB_Part(int32_t id, C_BLDll* owner, int16_t typeId, int16_t subTypeId, const char* name)
    : CDB_Obj(id, owner), TypeID(typeId), SubTypeID(subTypeId), Name{}, Text2{}, Size{} {
    // Must precede SetDefaultPosition, which replaces only the origin and keeps whatever axes are
    // there.
    Cs.SetIdentity();
    AddBinding(&TypeID, 1100, 1, sizeof TypeID);
    AddBinding(&SubTypeID, 1101, 1, sizeof SubTypeID);
    AddBinding(Name, 1508, sizeof Name, 1);
    AddBinding(Text2, 1509, sizeof Text2, 1);
    AddBinding(Size, 1404, 3, sizeof Size[0]);
    AddBinding(static_cast<double*>(Cs), 1405, 16, sizeof(double));
    BL_CopyText(Name, name);
    SetDefaultPosition();
}

int CDB_Part::SetDefaultPosition() {
    std::memset(Text2, 0, sizeof Text2);
    const double length = ClampedDefault(Owner, "RoomDimensionsLength_m");
    const double width = ClampedDefault(Owner, "RoomDimensionsWidth_m");
    POINT3D origin = Cs.GetOrigin();
    // Half the room length, converted to millimetres: 6 m gives x = 3000.
    origin.x = length * 1000.0 / 2.0;
    origin.y = width * 1000.0 / 2.0;
    origin.z = 0.0;
    Cs.SetOrigin(origin);
    return 0;
}

// The axis indexes Size unchecked and must be 0 to 2. Passing 2.5 stores 2500 and returns 2.5;
// NULLDOUBLE only reads.
double CDB_Part::Dimension(int axis, double value) {
    if (value != NULLDOUBLE) Size[axis] = value * 1000.0;
    return Size[axis] / 1000.0;
}

double CDB_Part::Position(int axis, double value) {
    POINT3D origin = Cs.GetOrigin();
    // Points into the local origin, so a changed coordinate reaches Cs only through SetOrigin,
    // which writes the other two back unchanged.
    double* coordinates = origin;
    if (value != NULLDOUBLE) {
        coordinates[axis] = value * 1000.0;
        Cs.SetOrigin(origin);
    }
    return coordinates[axis] / 1000.0;
}
