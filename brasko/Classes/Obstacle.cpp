// An obstacle of a room: its default size from the settings.
#include "Classes/DBObstacle.h"

#include "Classes/ObjFactory.h"

DB_Obstacle::DB_Obstacle(int32_t id, C_BLDll* owner, const char* name)
    : CDB_Part(id, owner, TYPEID_OBSTACLE, 0, name) {
    SetDefaults();
}

int DB_Obstacle::SetDefaults() {
    SetDefaultPosition();
    static const char* const keys[3] = {"ObstacleLength_m", "ObstacleWidth_m", "ObstacleHeight_m"};
    for (int axis = 0; axis < 3; ++axis) {
        // The default raised to the minimum; no maximum applies.
        double value = SettingDefault(Owner, keys[axis]);
        const double min = SettingMin(Owner, keys[axis]);
        if (min > value) value = min;
        Size[axis] = value * 1000.0;
    }
    return 0;
}

int DB_Obstacle::ConvertUnits(int, int, int, int, int) { return 0; }
