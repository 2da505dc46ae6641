// A supply device's throw: its directions in device and room axes, the free distances in front of
// it (cell walls of the room split and obstacles), its throw length in a direction (mixing jets,
// vertical jets, displacement near zones), the effect of neighbouring jets, and the velocity it
// causes in the occupied zone. Lengths are metres, velocities m/s, temperatures degrees Celsius.
#include "Calculation/Reports-private.h"
#include "Calculation/Throw-private.h"
#include "Classes/DBObstacle.h"
#include "Classes/DBRoom.h"
#include "Classes/DBSupDevice.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943278;
constexpr double kOccupiedZoneTop = 1.8;  // m above the floor

// A code without a case of its own counts as +x. That includes the 0 that CodeOf returns for no
// axis, so a failed turn must be caught before it is turned again.
POINT3D UnitOf(int32_t code) {
    switch (code) {
    case DIR_MINUS_X: return POINT3D(-1, 0, 0);
    case DIR_PLUS_Y: return POINT3D(0, 1, 0);
    case DIR_MINUS_Y: return POINT3D(0, -1, 0);
    case DIR_DOWN: return POINT3D(0, 0, -1);
    default: return POINT3D(1, 0, 0);
    }
}

// The code of the axis the unit vector lies on (within 1e-6), tried in the order +x, -x, +y, -y,
// down; 0 when none.
int32_t CodeOf(const POINT3D& v) {
    static const int32_t kOrder[] = {DIR_PLUS_X, DIR_MINUS_X, DIR_PLUS_Y, DIR_MINUS_Y, DIR_DOWN};
    for (int32_t code : kOrder)
        if (v.Distance(UnitOf(code)) <= 1e-6) return code;
    return 0;
}

// Only turns by whole quarters lead from one horizontal axis to another. At 45 degrees the vector
// is about (0.71, 0.71, 0), which lies on no axis, and the result is 0. Down stays down at every
// angle, because the turn is about the vertical axis.
int32_t TurnDirection(int32_t code, double degrees) {
    POINT3D v = UnitOf(code);
    gm_point_rotate_by_z(&v, degrees * kRadiansPerDegree);
    return CodeOf(v);
}

// Start of the cell of width w that holds c; w must be above 0.
double CellStart(double c, double w) { return std::floor(c / w) * w; }

bool IsY(int32_t direction) { return direction == DIR_PLUS_Y || direction == DIR_MINUS_Y; }

}  // namespace

namespace calc {

// Positive when the supply air is colder than the room: 24 in the room and 16 supplied give 8. A
// missing room or an unset temperature gives 0, which callers cannot tell from equal temperatures.
double RoomDeltaT(const DB_Room* room) {
    if (!room || room->RoomTemp == NULLDOUBLE || room->SupplyTemp == NULLDOUBLE) return 0;
    return room->RoomTemp - room->SupplyTemp;
}

// A split of s makes s + 1 equal cells, so 0 leaves the whole side as one cell and a side of 6000
// with split 2 gives 2000. The width keeps the millimetres of Size, and callers divide by 1000. On
// failure width is left unset, so the result must be tested first. The room must not be null.
bool RoomCells(const DB_Room* room, int axis, double* width) {
    const int32_t split = axis == 0 ? room->SplitX : room->SplitY;
    const double size = room->Size[axis];
    if (split < 0 || size <= 0) return false;
    *width = size / (split + 1);
    return true;
}

// The airflow is in litres a second, hence the division by 1000: 50 l/s through 0.02 m2 leave at
// 2.5 m/s. A missing area or an airflow not above 0 gives 0, and formulas that divide by this
// velocity have to rule that out first.
double OutletVelocity(DB_SupDevice* device) {
    const double q = device->GetAirflow();
    return device->TAeff_m2 > 0 && q > 0 ? q / 1000 / device->TAeff_m2 : 0;
}

// Compares the first six characters only and is case-sensitive, so names that go on after the
// prefix match too.
bool IsKestla(const DB_SupDevice* device) { return std::strncmp(device->Name, "KESTLA", 6) == 0; }

}  // namespace calc

// ---- directions ------------------------------------------------------------------------------------

int32_t DB_SupDevice::ToRoomDirection(int32_t deviceDirection) { return TurnDirection(deviceDirection, -PlanAngle); }

// The inverse of ToRoomDirection. The two undo each other only while PlanAngle is a multiple of 90
// degrees; at other angles a horizontal direction becomes 0.
int32_t DB_SupDevice::ToDeviceDirection(int32_t roomDirection) { return TurnDirection(roomDirection, PlanAngle); }

bool DB_SupDevice::ThrowsInDeviceDirection(int32_t d) {
    // A one-way displacement device also spreads to both sides, so it is given the three
    // directions of a three-way device: +x, +y and -y.
    const int32_t kind = Principle == PRINCIPLE_DISPLACEMENT && Kind == KIND_ONE_WAY ? KIND_THREE_WAY : Kind;
    switch (kind) {
    case KIND_ONE_WAY: return d == DIR_PLUS_X;
    case KIND_CORNER: return d == DIR_PLUS_X || d == DIR_MINUS_Y;
    case KIND_TWO_WAY: return d == DIR_PLUS_Y || d == DIR_MINUS_Y;
    case KIND_THREE_WAY: return d == DIR_PLUS_X || d == DIR_PLUS_Y || d == DIR_MINUS_Y;
    case KIND_FOUR_WAY:
    case KIND_FOUR_WAY_2:
    case KIND_FOUR_WAY_3: return d == DIR_PLUS_X || d == DIR_MINUS_X || d == DIR_PLUS_Y || d == DIR_MINUS_Y;
    case KIND_VERTICAL: return d == DIR_DOWN;
    default: CALC_WARN_TEXT(Owner, 81916, Name); return false;
    }
}

bool DB_SupDevice::ThrowsInRoomDirection(int32_t roomDirection) {
    return ThrowsInDeviceDirection(ToDeviceDirection(roomDirection));
}

// ---- free distances --------------------------------------------------------------------------------

// Distance to the wall of the device's cell of the room split; -1 for a direction other than
// the four horizontal ones, without a current room, or for a room split that has no cells.
double DB_SupDevice::GetCellDistance(int32_t roomDirection) {
    DB_Room* room = CurrentRoom();
    if (!room) return -1;
    const int axis = IsY(roomDirection) ? 1 : 0;
    if (roomDirection != DIR_PLUS_X && roomDirection != DIR_MINUS_X && !IsY(roomDirection)) return -1;
    double width;
    if (!calc::RoomCells(room, axis, &width)) return -1;
    // The device's position along the axis, in millimetres like the cell width; only the result is
    // turned into metres.
    const double c = Cs.m[axis][3];
    const double lower = CellStart(c, width);
    const bool plus = roomDirection == DIR_PLUS_X || roomDirection == DIR_PLUS_Y;
    // With cells of 2000 and the device at 2500, its cell runs from 2000 to 4000: 1.5 m are free
    // in the plus direction and 0.5 m in the minus direction. A device exactly on a cell border
    // belongs to the upper cell, so its minus distance is 0.
    return (plus ? lower + width - c : c - lower) / 1000;
}

double DB_SupDevice::GetCellDistanceInDeviceDirection(int32_t deviceDirection) {
    return GetCellDistance(ToRoomDirection(deviceDirection));
}

// The distance to the nearest obstacle in the room direction (0 when none), with its height.
double DB_SupDevice::GetObstacleDistance(int32_t roomDirection, double* distance, double* height) {
    // Zero stands for no obstacle found yet, which is why a candidate must have a distance above 0
    // to count.
    double best = 0, bestHeight = 0;
    DB_Room* room = CurrentRoom();
    if (room) {
        const double x = PositionX(), y = PositionY();
        for (DB_Obstacle* o : room->Obstacles) {
            const double ox = o->PositionX(), oy = o->PositionY();
            const double hx = o->DimensionX() / 2, hy = o->DimensionY() / 2;
            // An obstacle counts only when the device's centre lies within its extent across the
            // throw, edges included; the width of the jet plays no part.
            const bool inX = x >= ox - hx && x <= ox + hx, inY = y >= oy - hy && y <= oy + hy;
            double d = 0;
            // The distance runs to the face turned towards the device, and that face must lie
            // ahead. A device at x = 1 and an obstacle 0.4 deep centred at x = 4 give 3.8 - 1 =
            // 2.8 m. An obstacle that the device stands inside is passed over.
            if (roomDirection == DIR_PLUS_Y && inX && oy - hy > y) d = oy - hy - y;
            if (roomDirection == DIR_MINUS_Y && inX && oy + hy < y) d = y - (oy + hy);
            if (roomDirection == DIR_PLUS_X && !inX && inY && ox - hx > x) d = ox - hx - x;
            if (roomDirection == DIR_MINUS_X && !inX && inY && ox + hx < x) d = x - (ox + hx);
            if (d > 0 && (best == 0 || d < best)) {
                best = d;
                bestHeight = o->DimensionZ();
            }
        }
    }
    if (distance) *distance = best;
    if (height) *height = bestHeight;
    return best;
}

double DB_SupDevice::GetFreeDistance(int32_t roomDirection) {
    const double cell = GetCellDistance(roomDirection);
    const double obstacle = GetObstacleDistance(roomDirection, nullptr, nullptr);
    // Zero means that there is no obstacle; without the first test it would pass for the shortest
    // distance of all.
    return obstacle > 0 && obstacle < cell ? obstacle : cell;
}

double DB_SupDevice::GetHalfSize(int32_t roomDirection) {
    // The vertical codes are handled before the turn, since UnitOf has no case for DIR_PLUS_Z and
    // would read it as +x. Dividing by 2000 halves the size and turns millimetres into metres.
    if (roomDirection == DIR_PLUS_Z || roomDirection == DIR_DOWN) return Size[2] / 2000;
    switch (ToDeviceDirection(roomDirection)) {
    case DIR_PLUS_X:
    case DIR_MINUS_X: return Size[0] / 2000;
    case DIR_PLUS_Y:
    case DIR_MINUS_Y: return Size[1] / 2000;
    default: return -1;
    }
}

// ---- throw length ----------------------------------------------------------------------------------

double DB_SupDevice::GetThrowLength(int32_t deviceDirection, double endVelocity) {
    // Each of the two near-zone lengths is -1 when its constants are missing, so the larger one is
    // the usable one if only one can be calculated.
    if (Principle == PRINCIPLE_DISPLACEMENT)
        return std::max(GetNearZoneLength(endVelocity), GetNearZoneLengthX(endVelocity));
    if (TAeff_m2 == 0) {
        CALC_WARN_TEXT(Owner, 81910, Name);
        return -1;
    }
    if (TDeviceConstant == 0) {
        CALC_WARN("Cannot calculate throw length for the device %s, because TDeviceConstant is 0.", Name);
        return -1;
    }
    const double q = GetAirflow();
    // An unknown airflow, or none without a room, and an end velocity that is never reached.
    if (q == NULLDOUBLE || q < 0 || !(endVelocity > 0)) return -1;
    const double root = std::sqrt(TAeff_m2), v0 = calc::OutletVelocity(this), k = TDeviceConstant;
    double length;
    if (Kind == KIND_VERTICAL) {
        DB_Room* room = CurrentRoom();
        const double dT = calc::RoomDeltaT(room);
        if (dT == 0 && room && room->CoolingGiven) return -1;
        // Must come before the search, which divides by the square of the outlet velocity.
        if (v0 == 0) return 0;
        // Searches for the distance x at which the velocity u has fallen to the end velocity. It
        // strides outwards while u is high enough; once u is too low it goes back one step and
        // continues with a fifth of it. If u is 1 / x and the end velocity 0.2, x runs 0.1, 1.1 ..
        // 5.1, returns to 4.1 and closes in on 5 by steps of 0.2 and less. The step limit keeps
        // the loop finite.
        double x = 0.1, step = 1, error = 999999, u = 0;
        for (int steps = 0; error > 0.0001 && steps < 10000; ++steps) {
            const double t = (x / root) * (x / root) * (root * dT * 0.06) / (v0 * v0 * k) + 1;
            // For air warmer than the room t shrinks with the distance and turns negative where
            // the jet no longer gets down. The search then steps back without a new u, so the test
            // below still judges the velocity of the last point that had one.
            if (dT >= 0 || t >= 0) {
                u = std::cbrt(t) * root * v0 * k / x;
            } else {
                x -= step;
                step /= 5;
            }
            if (u >= endVelocity) {
                x += step;
                error = u - endVelocity;
            } else {
                x -= step;
                step /= 5;
            }
        }
        length = x;
    } else {
        const double f = GetCeilingFactor();
        if (ThrowType >= 11 && ThrowType <= 14) {
            // The velocity falls with the inverse of the distance, and this is that relation
            // solved for the distance: root 0.1, outlet velocity 2, factor 1, constant 5 and end
            // velocity 0.2 give 5 m.
            length = root * v0 * f * k / endVelocity;
        } else {
            CALC_WARN_TEXT(Owner, 81911, Name);
            // Negative lengths are error codes: -1 for missing input, -2 for throw types 15 and
            // 16, -3 for other unsupported types.
            return ThrowType == 15 || ThrowType == 16 ? -2 : -3;
        }
    }
    if (calc::IsKestla(this)) {
        const double sx = Size[0], sy = Size[1];
        // Along its longer side the device reaches further out, by half the difference of the
        // sides: 600 by 1200 mm adds 0.3 m in the y directions and nothing in the x directions.
        if (sx <= sy && IsY(deviceDirection)) length += (sy - sx) / 2 / 1000;
        if (sx > sy && (deviceDirection == DIR_PLUS_X || deviceDirection == DIR_MINUS_X))
            length += (sx - sy) / 2 / 1000;
    }
    return length;
}

double DB_SupDevice::GetThrowLengthInDirection(int32_t roomDirection, double endVelocity) {
    const double length = GetThrowLength(ToDeviceDirection(roomDirection), endVelocity);
    // Error codes pass through unchanged: the direction factor is 1, and the factor for
    // neighbouring jets is 1 for a length that is not positive.
    return length * GetDirectionFactor(roomDirection) * GetSammanlagringsEffectFactor(length, roomDirection);
}

// Also scales GetSeparationDistance, so a value other than 1 would change both the throw and the
// point where a cold jet leaves the ceiling.
double DB_SupDevice::GetDirectionFactor(int32_t) { return 1; }

double DB_SupDevice::GetSammanlagringsEffectFactor(double length, int32_t roomDirection) {
    if (!(length > 0) || Principle != PRINCIPLE_MIXING || (Kind != KIND_ONE_WAY && Kind != KIND_THREE_WAY))
        return 1;
    DB_Room* room = CurrentRoom();
    double spacing;
    if (!room || !calc::RoomCells(room, IsY(roomDirection) ? 1 : 0, &spacing)) return 1;
    spacing /= 1000;
    if (TBh == 0) {
        CALC_WARN("TBh is 0, cannot calculate SammanlagringsEffectFactor.");
        return 1;
    }
    const double c = length * TBh;
    // The factor starts at 1 where the width equals the spacing, so there is no jump, and
    // approaches 1.8 for very wide jets. A length of 6 with TBh 0.5 is 3 wide; at a spacing of 2
    // it gets 1.8 - 1.6 / 3, about 1.27.
    return c > spacing ? 1.8 - 0.8 * spacing / c : 1;
}

double DB_SupDevice::GetCeilingFactor() {
    // One row for each throw type; the columns stand for 0, 0.1 .. 0.5 m of free height between
    // the device and the ceiling.
    static const double kTable[4][6] = {
        {1.41, 1.2, 1.11, 1.07, 1.03, 1.01},  // throw type 11
        {1.27, 1.08, 1, 0.96, 0.93, 0.91},    // 12
        {1.4, 1.28, 1.18, 1.12, 1.07, 1.03},  // 13
        {1, 0.89, 0.84, 0.77, 0.74, 0.72},    // 14
    };
    static const double kLowAngle[4] = {1.0, 0.9, 1.0, 0.7};
    if (ThrowType < 11 || ThrowType > 14) {
        CALC_WARN_TEXT(Owner, 81913, Name);
        return 0;
    }
    const int row = ThrowType - 11;
    // Up to this angle the distance to the ceiling has no influence, and one value per throw type
    // is enough.
    if (JetAngle <= 70) return kLowAngle[row];
    DB_Room* room = CurrentRoom();
    const double height = room ? room->DimensionZ() : 0;
    const double free = std::max(height - PositionZ() - ProductHeight, 0.0);
    if (free >= 0.5) return kTable[row][5];
    // The free height is below 0.5 here, so i is at most 4 and column i + 1 exists. For type 11
    // and 0.25 m, i is 2 and t 0.5: halfway between 1.11 and 1.07, which is 1.09.
    const int i = static_cast<int>(free / 0.1);
    const double t = (free - i * 0.1) / 0.1;
    return kTable[row][i] + (kTable[row][i + 1] - kTable[row][i]) * t;
}

// ---- near zone of displacement devices -------------------------------------------------------------

double DB_SupDevice::GetNearZoneFromRatio(double ratio, double endVelocity) {
    // The sign is dropped and the difference is at least 1 degree, so unset temperatures, which
    // count as 0, still give a near zone of some length.
    const double dT = std::max(std::fabs(calc::RoomDeltaT(CurrentRoom())), 1.0);
    const double q = GetAirflow(), z = PositionZ();
    // The height factor rises from 1 at the floor to about 1.75 at 2.42 m, falls to 1.43 at 3.95 m
    // and stays there; the pieces nearly meet at both borders.
    const double h = z <= 2.42 ? 1 + 0.31 * z : z <= 3.95 ? 2.26 - 0.21 * z : 1.43;
    // The constants give the near zone to 0.2 m/s; the near zone's length goes with the inverse of
    // the end velocity, so that to 0.3 m/s is two thirds of it and to 0.4 m/s half of it.
    const double length = std::cbrt(dT / 3) * q * ratio * h;
    return endVelocity > 0 ? length * 0.2 / endVelocity : length;
}

namespace {
// The near-zone constant of attribute a ("ASD" 1414 .. 1425).
double NZ(const DB_SupDevice* d, int a) { return d->NearZone[a - 1414]; }
}  // namespace

double DB_SupDevice::GetNearZoneLength(double endVelocity) {
    if (Kind == KIND_FOUR_WAY) return GetNearZoneLengthX(endVelocity);
    // The mean of the two quotients is a near-zone length per unit of airflow, which
    // GetNearZoneFromRatio multiplies by the actual airflow. All four constants must be set.
    if (NZ(this, 1420) != 0 && NZ(this, 1421) != 0 && NZ(this, 1418) != 0 && NZ(this, 1419) != 0)
        return GetNearZoneFromRatio((NZ(this, 1420) / NZ(this, 1418) + NZ(this, 1421) / NZ(this, 1419)) / 2,
                                    endVelocity);
    CALC_WARN_TEXT(Owner, 81908, Name);
    return -1;
}

double DB_SupDevice::GetNearZoneLengthX(double endVelocity) {
    if (NZ(this, 1416) != 0 && NZ(this, 1417) != 0 && NZ(this, 1414) != 0 && NZ(this, 1415) != 0)
        return GetNearZoneFromRatio((NZ(this, 1416) / NZ(this, 1414) + NZ(this, 1417) / NZ(this, 1415)) / 2,
                                    endVelocity);
    CALC_WARN_TEXT(Owner, 81909, Name);
    return -1;
}

double DB_SupDevice::GetNearZoneLengthSide1(double endVelocity) {
    if (Kind == KIND_FOUR_WAY) return GetNearZoneLengthX(endVelocity);
    // The side has divisors of its own but shares the constants 1420 and 1421 with
    // GetNearZoneLength. Without those divisors the side gets the length of the front.
    if (NZ(this, 1422) != 0 && NZ(this, 1423) != 0)
        return GetNearZoneFromRatio((NZ(this, 1420) / NZ(this, 1422) + NZ(this, 1421) / NZ(this, 1423)) / 2,
                                    endVelocity);
    return GetNearZoneLength(endVelocity);
}

double DB_SupDevice::GetNearZoneLengthSide2(double endVelocity) {
    if (Kind == KIND_FOUR_WAY) return GetNearZoneLengthX(endVelocity);
    if (NZ(this, 1424) != 0 && NZ(this, 1425) != 0)
        return GetNearZoneFromRatio((NZ(this, 1420) / NZ(this, 1424) + NZ(this, 1421) / NZ(this, 1425)) / 2,
                                    endVelocity);
    return GetNearZoneLength(endVelocity);
}

// ---- occupied-zone velocity ------------------------------------------------------------------------

double DB_SupDevice::GetOccupiedZoneVelocity(int32_t roomDirection) {
    if (Principle == PRINCIPLE_DISPLACEMENT) return 0;
    if (TAeff_m2 == 0) {
        CALC_WARN("Cannot calculate velocity in occupied zone for device %s, because TAeff_m2 is 0.", Name);
        return -1;
    }
    const double v0 = calc::OutletVelocity(this), z = PositionZ();
    // An outlet at or below the top of the zone already blows into it, so the air arrives at its
    // full outlet velocity.
    if (z <= kOccupiedZoneTop) return v0;
    if (Kind == KIND_VERTICAL) {
        if (v0 == 0) return 0;
        if (TDeviceConstant == 0) return -1;
        const double root = std::sqrt(TAeff_m2), h = z - kOccupiedZoneTop, dT = calc::RoomDeltaT(CurrentRoom());
        // The velocity formula that GetThrowLength searches with, here evaluated directly at the
        // distance h from the outlet to the zone. A negative t, and with it a negative velocity,
        // means warm air that turns back before reaching the zone.
        const double t = 1 - (h / root) * (h / root) * (root * -dT * 0.06) / (v0 * v0 * TDeviceConstant);
        return std::cbrt(t) * root * TDeviceConstant / h * v0;  // cbrt keeps the sign of t
    }
    POLYLINE path;
    // The path is followed down to 0.15 m/s, with the bend at the wall and the stop at a beam both
    // in force, since either can bring the jet down into the zone.
    const double length = GetJetPath(roomDirection, 0.15, &path, nullptr, false, false);
    if (length < 0) return -1;
    double walked = 0;
    for (int i = 1; i < path.size(); ++i) {
        walked += path[i].Distance(path[i - 1]);
        const double drop = path[0].y - path[i].y;
        // The first point below the zone's top decides. Velocity goes with the inverse of the
        // distance travelled and is 0.15 at the full length: a 6 m jet that enters after 4.5 m
        // arrives with 0.15 * 6 / 4.5 = 0.2 m/s.
        if (z - drop < kOccupiedZoneTop) return length == 0 || walked == 0 ? 0 : 0.15 * length / walked;
    }
    // The jet has slowed to 0.15 m/s while still above the zone.
    return 0;
}

double DB_SupDevice::GetMaxOccupiedZoneVelocity() {
    // Opposite directions must stay next to each other, because the loop takes entry i - 1 as the
    // partner of entries 1 and 3.
    const int32_t order[] = {DIR_PLUS_X, DIR_MINUS_X, DIR_PLUS_Y, DIR_MINUS_Y};
    double v[4] = {0, 0, 0, 0};
    bool thrown[4];
    for (int i = 0; i < 4; ++i) {
        thrown[i] = ThrowsInRoomDirection(order[i]);
        if (!thrown[i]) continue;
        // The opposite direction repeats its partner when both have the same free distance.
        if ((i == 1 || i == 3) && thrown[i - 1] && GetFreeDistance(order[i]) == GetFreeDistance(order[i - 1]))
            v[i] = v[i - 1];
        else
            v[i] = GetOccupiedZoneVelocity(order[i]);
    }
    double result = *std::max_element(v, v + 4);
    if (result < -1) result = -1;
    // Down is not among the four directions above. For a vertical device those all stay 0, so a
    // negative velocity from warm air that turns back ends up as 0.
    if (ThrowsInRoomDirection(DIR_DOWN)) result = std::max(result, GetOccupiedZoneVelocity(DIR_DOWN));
    return result;
}

double DB_SupDevice::GetOccupiedZoneVelocityText(char* text, int length) {
    const double v = GetMaxOccupiedZoneVelocity();
    // The text is optional and is cut to the buffer's length; the unrounded velocity is returned
    // either way. Both 0.15 and 0.45 are still printed as numbers.
    if (text && length > 0) {
        const size_t n = static_cast<size_t>(length);
        if (v < 0)
            std::snprintf(text, n, "no data");
        else if (v < 0.15)
            std::snprintf(text, n, "<0.15");
        else if (v <= 0.45)
            std::snprintf(text, n, "%.2f", v);
        else
            std::snprintf(text, n, ">0.45");
    }
    return v;
}

double DB_Room::GetMaxOccupiedZoneVelocity(bool firstDeviceOnly) {
    // The shortcut takes the first device to stand for all of them. Obstacles rule it out, because
    // they can lie at different distances from each device.
    if (firstDeviceOnly && !SupDevices.empty() && Obstacles.empty())
        return SupDevices.GetAt(0)->GetMaxOccupiedZoneVelocity();
    double best = 0;
    for (DB_SupDevice* device : SupDevices) {
        const double v = device->GetMaxOccupiedZoneVelocity();
        // One device that cannot be calculated makes the whole room's result negative, rather than
        // leaving a maximum over the remaining devices.
        if (v < 0) return v;
        best = std::max(best, v);
    }
    return best;
}

double DB_Room::GetMaxOccupiedZoneVelocityText(char* text, int length, bool firstDeviceOnly) {
    const double v = GetMaxOccupiedZoneVelocity(firstDeviceOnly);
    if (text && length > 0) {
        const size_t n = static_cast<size_t>(length);
        if (v < 0)
            std::snprintf(text, n, "no data");
        else if (v < 0.1)
            std::snprintf(text, n, "<0.10");
        else if (v <= 0.45)
            std::snprintf(text, n, "%.2f", v);
        else
            std::snprintf(text, n, ">0.45");
    }
    return v;
}
