// The path of a mixing device's jet in the vertical plane of one throw direction: it drops when
// colder than the room, clings to a near ceiling, is turned down at the wall of its cell of the
// room split and may be stopped by a beam hanging from the ceiling. x runs along the throw from
// the device centre, y is the height relative to the device; metres.
#include "Calculation/Reports-private.h"
#include "Calculation/Throw-private.h"
#include "Classes/DBRoom.h"
#include "Classes/DBSupDevice.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979;
constexpr double kQuarterPi = 0.7853981633974475;

// Attachment to the ceiling by the distance to it, and the lift towards it before and after the
// separation distance, over the fractions 0 .. 1.
constexpr double kAttachment[10] = {1, 0.95, 0.7, 0, 0, 0, 0, 0, 0, 0};
constexpr double kLiftBefore[10] = {0, 0, 0.02, 0.15, 0.5, 0.7, 0.85, 0.9, 0.95, 1.0};
constexpr double kLiftAfter[10] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// Steps of a jet of length l: 20 a metre, 50 to 200.
double StepCount(double l) { return std::clamp(20 * l, 50.0, 200.0); }

bool IsMixingCharacter(int32_t c) { return c == 150000 || c == 160000; }

}  // namespace

double calc::TableLookup(const double* table, int n, double f) {
    if (!(f >= 0)) f = 0;  // also a fraction that is not a number
    f = std::min(f, 1.0);
    const int i = static_cast<int>(n * f);
    if (i <= 0) return table[0];
    if (i < n - 1) return table[i] + (table[i + 1] - table[i]) * (n * (f - static_cast<double>(i) / n));
    return table[n - 1];
}

double DB_SupDevice::GetDirectionCoefficient(double distance) {
    if (ThrowType < 11 || ThrowType > 14) {
        CALC_WARN_TEXT(Owner, 81907, Name);
        return -2;
    }
    const double q = GetAirflow();
    if (!(q > 0) || TDeviceConstant == 0) {
        CALC_WARN("Cannot calculate direction coeff for device %s, because RAirFlow or TDeviceConstant is 0.", Name);
        return -1;
    }
    const double dT = calc::RoomDeltaT(CurrentRoom());
    return 3 * distance * distance * std::pow(TAeff_m2, 1.5) * (dT * 0.013) / ((q / 1000) * (q / 1000) * TDeviceConstant);
}

// The distance at which a cold jet leaves the ceiling, at least 0.1 m. A jet that is not colder
// than the room never leaves it: the room's length, width and height together, beyond any jet.
double DB_SupDevice::GetSeparationDistance(int32_t roomDirection) {
    DB_Room* room = CurrentRoom();
    const double dT = calc::RoomDeltaT(room), root = std::sqrt(TAeff_m2), v0 = calc::OutletVelocity(this);
    if (!(dT > 0) || root == 0) {
        const double beyond = room ? room->DimensionX() + room->DimensionY() + room->DimensionZ() : 0;
        return std::max(beyond, 0.1);
    }
    const double s = 2.1 * std::sqrt(2.0) * TDeviceConstant * root * std::sqrt(v0 * v0 / (dT * root)) *
                     GetDirectionFactor(roomDirection);
    return std::max(s, 0.1);
}

double DB_SupDevice::GetObstacleClearance(double distance) {
    const double dT = std::fabs(calc::RoomDeltaT(CurrentRoom()));
    switch (PositionGroup) {
    case 11000000:
    case 17000000: return distance * (0.08 - dT * 0.005);
    case 14000000:
    case 16000000: return (0.07 - dT * 0.004) * distance;
    default: return 0;
    }
}

// The half width of the isovel band per unit of the width profile for a path of length s; -2 for
// a device without outlet area; 0 for a vertical jet of no length or an end velocity not above 0.
double DB_SupDevice::GetIsovelWidthScale(double endVelocity, double pathLength) {
    if (TAeff_m2 == 0) return -2;
    const double scale = pathLength * WidthFactor;
    if (Kind != KIND_VERTICAL) return scale;
    if (!(pathLength > 0) || !(endVelocity > 0)) return 0;
    const double r = std::sqrt(TAeff_m2) * calc::OutletVelocity(this) * TDeviceConstant / endVelocity / pathLength;
    return scale * r * r;
}

double DB_SupDevice::GetJetPath(int32_t d, double v, POLYLINE* path, double* obstacleDistance, bool noWall,
                                bool noObstacleStop) {
    if (!path) return -1;
    path->Clear();
    if (!IsMixingCharacter(ThrowCharacter)) {
        CALC_WARN("Device %s has wrong throw character.", Name);
        return -2;
    }
    DB_Room* room = CurrentRoom();
    if (!room) return -2;
    const double z = PositionZ(), half = GetHalfSize(d);
    if (Kind == KIND_VERTICAL) {
        const double l = std::clamp(GetThrowLength(DIR_DOWN, v) - half, 0.0, z + 1);
        const double n = StepCount(l);
        const double height = DimensionZ();
        for (int i = 0; i <= static_cast<int>(n); ++i) path->push_back(0, -(i / n) * l - height / 2, 0);
        return l;
    }

    double t0 = (std::clamp(JetAngle, 5.0, 175.0) - 90) / 180 * kPi;
    const double c = room->DimensionZ() - z;
    const double s0 = GetSeparationDistance(d);
    double w = GetCellDistance(d);
    double o = 0, h = 0;
    GetObstacleDistance(d, &o, &h);
    if (h < GetObstacleClearance(o)) h = 0;
    const double longest = room->DimensionX() + room->DimensionY() + room->DimensionZ();
    const double l = std::min(GetThrowLengthInDirection(d, v), longest) - half;
    if (!(l > 0)) return -2;
    const double k = calc::TableLookup(kAttachment, 10, c >= 1 ? 1 : c);
    path->push_back(half, 0, 0);
    const double n = StepCount(l), r = l / n;
    const double e = calc::IsKestla(this) ? half : 0;

    for (int i = 1; i <= n; ++i) {
        const POINT3D p0 = *path->LastPoint();
        double p = std::atan(GetDirectionCoefficient(p0.x - e)) - t0;
        double x = p0.x + std::cos(p) * r, y = p0.y - std::sin(p) * r;
        if (k > 0) {
            if (x <= s0)
                p -= calc::TableLookup(kLiftBefore, 10, x / s0) * kQuarterPi * k;
            else
                p -= calc::TableLookup(kLiftAfter, 10, (x - s0) / (l - s0)) * kQuarterPi * k;
            x = p0.x + std::fabs(std::cos(p)) * r;
            y = p0.y - std::sin(p) * r;
        }
        if (y > c) {  // the step would pass the ceiling: it runs along it from now on
            p = std::asin(std::clamp((p0.y - c) / r, -1.0, 1.0));
            x = p0.x + std::cos(p) * r;
            y = c;
            t0 = 0;
        }
        if (o > 0 && o < x && p0.x <= o) {
            const double m = p0.y + (y - p0.y) * (o - p0.x) / (x - p0.x);
            if (c - h < m && m <= c) {  // the jet meets the beam
                if (!noObstacleStop) {
                    w = o;
                    noWall = false;
                }
                if (obstacleDistance) *obstacleDistance = o;
            }
        }
        if (!noWall && x > w) {  // bent down at the wall
            p = std::acos(std::clamp((p0.x - w) / r, -1.0, 1.0));
            x = w;
            y = p0.y - std::sin(p) * r;
        }
        path->push_back(x, y, 0);
    }
    return l;
}
