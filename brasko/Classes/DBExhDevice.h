// The room's exhaust device: one object stands for all exhaust devices of the room (their number
// and total airflow are room settings). It knows its product, its damper and the keys of the CAD
// parts it stands for.
#pragma once

#include "Classes/DBPart.h"
#include "Classes/TrackedAlloc.h"

#include <cstdint>
#include <vector>

class C_BLDll;

class DB_ExhDevice : public CDB_Part {
public:
    // Binds 1406 and 1225, then SetDefaults.
    DB_ExhDevice(int32_t id, C_BLDll* owner, const char* name);
    ~DB_ExhDevice() override = default;

    // Default position, airflow, damper mode, damper flag and k factor of the product; every key
    // emptied (the list keeps its length). Returns 0.
    int SetDefaults();
    // The bindings, then the CAD keys from 1511 and 1512. 0, or -1 when an attribute was absent.
    int Load();
    // The bindings, then the CAD keys as tab-joined texts. 0, or the last failure.
    int Save();

    // Airflow of one exhaust device in l/s (current room's total / count); 0 when the count is
    // not above 0.
    double GetAirflowPerDevice();
    double GetSoundLevel(int damperMode, int filterId);
    double GetPressureDrop(int damperMode);
    // The pressure drops of modes 1..3 in the unit; 0, -1 without a text, -2 without data.
    int GetPressureDropText(char* text, int size, int pressureUnit);
    // (airflow per device / k factor)^2; -1 when the k factor is 0.
    double GetMeasuringPressure();
    int ConvertUnits(int lengthUnit, int flowUnit, int temperatureUnit, int pressureUnit, int soundFilter);

    double Airflow;       // 1406, user flow unit
    int32_t DamperMode;   // 1225
    int32_t DamperFlag;   // "clE" 1103, not stored; starts at 2
    double KFactor;       // "AED" 1410, not stored
    std::vector<PART_KEY, brasko::TrackedAllocator<PART_KEY>> Keys;  // 1511 and 1512, written apart
};
