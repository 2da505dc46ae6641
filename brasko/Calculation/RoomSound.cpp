// The sound level a room's devices cause at a point: the direct sound of the loudest device there
// plus the reverberant sound of all of them in a room of the given absorption, the highest level
// near the devices, and the texts for a point, the room and the exhaust devices alone for the
// three damper positions. Levels are single numbers after the settings' sound filter; points are
// room millimetres.
#include "Bl/BLDll.h"
#include "Calculation/Reports-private.h"
#include "Calculation/SoundFilters.h"
#include "Classes/DBExhDevice.h"
#include "Classes/DBRoom.h"
#include "Classes/DBSupDevice.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Bounds the array of levels on the stack. From the 257th supply device on, devices add neither
// direct nor reverberant sound.
constexpr int kMaxSoundDevices = 256;
constexpr double kNearSurface = 300;  // mm: a device closer than this to a surface radiates into less space

int WriteNoData(char* text, int length) {
    std::snprintf(text, static_cast<size_t>(length), "no data");
    return -2;
}

}  // namespace

// Returns a level of 0 or more, or a negative code: -1 for a room without absorption or surface,
// or for a supply device without a level, and -2 for an exhaust device without one. Callers must
// test for < 0 before they treat the result as decibels.
double DB_Room::GetSoundLevelAtPoint(const POINT3D& point, int supplyDamperMode, int exhaustDamperMode,
                                     bool exhaustOnly) {
    const double a = Absorption;
    if (a == 0) {
        CALC_WARN("Cannot calculate room sound level, because absorption factor is 0.");
        return -1;
    }
    const double l = DimensionX(), w = DimensionY(), h = DimensionZ();
    const double surface = 2 * (l * w + l * h + w * h);
    if (!(surface > 0)) {
        CALC_WARN("Cannot calculate room sound level, because the room has no surface.");
        return -1;
    }
    const int filter = Owner->Settings.SoundFilter;
    double levels[kMaxSoundDevices];
    int count = 0;
    double direct = 0;
    if (!exhaustOnly) {
        for (DB_SupDevice* device : SupDevices) {
            if (count == kMaxSoundDevices) break;
            const double lw = device->GetSoundLevel(supplyDamperMode, filter);
            // One device without a level ends the whole calculation, since a sum without it would
            // look like a valid but too quiet room.
            if (lw < 0) return -1;
            levels[count++] = lw;
            const POINT3D at = device->Cs.GetOrigin();
            // Room points are in millimetres and the formula needs metres. The floor of 0.7 m
            // keeps the logarithm finite for a point on the device itself; with q = 1 it limits
            // the direct sound to about lw - 7.9 dB.
            const double r = std::max(at.Distance(point) / 1000, 0.7);
            double q = 1;
            // Each near surface doubles the direct sound, about +3 dB: a device in the middle of
            // the ceiling gets q = 2, one in an upper corner q = 8.
            for (int axis = 0; axis < 3; ++axis) {
                if (at[axis] < kNearSurface) q *= 2;
                if (at[axis] > Size[axis] - kNearSurface) q *= 2;
            }
            direct = std::max(direct, lw + 10 * std::log10(q / (12.56 * r * r)));
        }
    }
    // AddLevels counts this starting 0 as a real 0 dB source, which hardly matters: a single 30 dB
    // device gives 30.004 dB.
    double reverberant = 0;
    for (int i = 0; i < count; ++i) reverberant = AddLevels(reverberant, levels[i]);
    if (IncludeExhaust && ExhaustCount > 0 && ExhDevice) {
        // The exhaust devices share one level, so n of them add 10 lg n: four raise it by about 6
        // dB. They enter only the reverberant part.
        const double lw = ExhDevice->GetSoundLevel(exhaustDamperMode, filter);
        if (lw < 0) return -2;
        reverberant = AddLevels(reverberant, lw + 10 * std::log10(static_cast<double>(ExhaustCount)));
    }
    // A room that absorbs everything (a = 1) has no reverberant sound.
    const double room = 4 * (1 - a) / (a * surface);
    // Turns the summed power into the room's level. For 5 x 4 x 2.7 m the surface is 88.6 m2; with
    // a = 0.2 the factor is 3.2 / 17.72 = 0.18, which lowers the sum by 7.4 dB.
    reverberant = room > 0 ? std::max(reverberant + 10 * std::log10(room), 0.0) : 0;
    return AddLevels(reverberant, direct);
}

// Samples four points at the given distance along the room axes, not the point itself. Samples on
// or outside a wall are skipped; when none counts the result is 0 and best stays untouched.
double DB_Room::GetMaxSoundLevelAround(const POINT3D& point, POINT3D* best, double distance, int supplyDamperMode,
                                       int exhaustDamperMode) {
    const POINT3D offsets[4] = {POINT3D(distance, 0, 0), POINT3D(-distance, 0, 0), POINT3D(0, distance, 0),
                                POINT3D(0, -distance, 0)};
    double highest = 0;
    for (const POINT3D& offset : offsets) {
        const POINT3D p = point + offset;
        if (!(p.x > 0 && p.x < Size[0] && p.y > 0 && p.y < Size[1])) continue;
        const double level = GetSoundLevelAtPoint(p, supplyDamperMode, exhaustDamperMode, false);
        if (level < 0) return level;
        if (level > highest) {
            highest = level;
            if (best) *best = p;
        }
    }
    return highest;
}

double DB_Room::GetMaxSoundLevel(int supplyDamperMode, int exhaustDamperMode) {
    double highest = 0;
    bool first = true;
    for (DB_SupDevice* device : SupDevices) {
        POINT3D below = device->Cs.GetOrigin();
        below.z = 1100;
        double level;
        if (Principle == PRINCIPLE_MIXING) {
            level = GetSoundLevelAtPoint(below, supplyDamperMode, exhaustDamperMode, false);
        } else {
            const double around = device->GetAirflow() <= 70 ? 1000 : 2000;
            level = GetMaxSoundLevelAround(below, nullptr, around, supplyDamperMode, exhaustDamperMode);
        }
        // The first level replaces the initial 0, so an error code from a single device reaches
        // the caller instead of being hidden by max. A room without supply devices gives 0.
        highest = first ? level : std::max(highest, level);
        first = false;
    }
    return highest;
}

int DB_Room::GetMaxSoundLevelText(char* text, int length) {
    if (!text || length <= 0) return -1;
    const int exhaustMode = ExhDevice ? ExhDevice->DamperMode : 1;
    double v[3];
    // Only the supply damper runs through its three positions; the exhaust damper stays at its
    // current one, or at 1 without an exhaust device.
    for (int mode = 1; mode <= 3; ++mode) v[mode - 1] = GetMaxSoundLevel(mode, exhaustMode);
    if (v[0] < 0 && v[1] < 0 && v[2] < 0) return WriteNoData(text, length);
    Owner->FormatValueLimits(text, length, v[0], v[1], v[2], 0, 9999999, 0, 0);
    return 0;
}

int DB_Room::GetSoundLevelTextAtPoint(const POINT3D& point, char* text, int length, int displayOption) {
    if (!text || length <= 0) return -1;
    const int exhaustMode = ExhDevice ? ExhDevice->DamperMode : 1;
    double v[3];
    for (int mode = 1; mode <= 3; ++mode) v[mode - 1] = GetSoundLevelAtPoint(point, mode, exhaustMode, false);
    if (v[0] < 0 && v[1] < 0 && v[2] < 0) return WriteNoData(text, length);
    Owner->FormatValueLimits(text, length, v[0], v[1], v[2], 15, 50, 0, displayOption + 1);
    return 0;
}

int DB_Room::GetExhaustSoundLevelText(const POINT3D& point, char* text, int length) {
    if (!text || length <= 0) return -1;
    double v[3];
    // With exhaustOnly set the supply loop is skipped, so neither the supply position 1 nor the
    // point affects the level; only the exhaust damper position varies.
    for (int mode = 1; mode <= 3; ++mode) v[mode - 1] = GetSoundLevelAtPoint(point, 1, mode, true);
    if (v[0] < 0 && v[1] < 0 && v[2] < 0) return WriteNoData(text, length);
    const int options = IncludeExhaust && ExhDevice && ExhDevice->DamperFlag == 2 ? 3 : 1;
    Owner->FormatValueLimits(text, length, v[0], v[1], v[2], 15, 50, 0, options);
    return 0;
}
