// An obstacle of a room: a box (a cupboard, a beam) with a position and a size only.
#pragma once

#include "Classes/DBPart.h"

#include <cstdint>

class C_BLDll;

class DB_Obstacle : public CDB_Part {
public:
    DB_Obstacle(int32_t id, C_BLDll* owner, const char* name);
    ~DB_Obstacle() override = default;

    // Default position; length, width and height from their settings' defaults raised to their
    // minimums (no maximum). Returns 0.
    int SetDefaults();
    int ConvertUnits(int lengthUnit, int flowUnit, int temperatureUnit, int pressureUnit, int soundFilter);
};
