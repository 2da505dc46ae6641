// Throw bubbles of displacement devices: the near zone, the region around the device in which the
// air spreading over the floor is faster than the end velocity, as a plan outline by device kind
// and as side outlines per direction. Metres in the device's frame.
#include "Calculation/Reports-private.h"
#include "Classes/DBRoom.h"
#include "Classes/DBSupDevice.h"

#include <algorithm>
#include <cmath>

namespace {

// Both outline makers below refuse a device with any other throw character.
constexpr int32_t kDisplacementCharacter = 130000;
constexpr double kRadiansPerDegree = 0.017453292519943278;

// Moves the point (a, e) along its circle about the origin until a equals k.
void KeepRadius(double& a, double& e, double k) {
    // The max with 0 covers a k beyond the circle, where e becomes 0. For a = 3, e = 2 and k = 2
    // the result is e = sqrt(9 + 4 - 4) = 3. The sign of a is taken from k, and e is never
    // negative afterwards.
    e = std::sqrt(std::max(a * a + e * e - k * k, 0.0));
    a = k;
}

int32_t Opposite(int32_t d) {
    switch (d) {
    case DIR_PLUS_X: return DIR_MINUS_X;
    case DIR_MINUS_X: return DIR_PLUS_X;
    case DIR_PLUS_Y: return DIR_MINUS_Y;
    case DIR_MINUS_Y: return DIR_PLUS_Y;
    default: return 0;
    }
}

// True when a view draws the room direction towards decreasing view coordinate.
bool Mirrored(int view, int32_t d) {
    // Follows the horizontal coordinates of the side views: y in view 1, W - y in view 2, L - x in
    // view 3 and x in view 4.
    return (view == 4 && d == DIR_MINUS_X) || (view == 3 && d == DIR_PLUS_X) || (view == 1 && d == DIR_MINUS_Y) ||
           (view == 2 && d == DIR_PLUS_Y);
}

}  // namespace

// Appends one outline and returns 0. It returns -1 for a wrong throw character and -2 when there
// is no near zone to draw or the device is two-way; both leave Bubbles unchanged.
int DB_SupDevice::MakeDisplacementPlanBubble(double v) {
    if (ThrowCharacter != kDisplacementCharacter) {
        CALC_WARN("Device %s has wrong throw character.", Name);
        return -1;
    }
    DB_Room* room = CurrentRoom();
    // No reach may exceed twice the longer floor side. Without a room the limit is 0, so the check
    // below ends with its warning.
    const double g2 = 2 * (room ? std::max(room->DimensionX(), room->DimensionY()) : 0);
    const double x = std::min(GetNearZoneLengthX(v), g2), n = std::min(GetNearZoneLength(v), g2);
    const double s2 = std::min(GetNearZoneLengthSide2(v), g2), s1 = std::min(GetNearZoneLengthSide1(v), g2);
    const double cm = GetCellDistanceInDeviceDirection(DIR_MINUS_Y);
    const double cf = GetCellDistanceInDeviceDirection(DIR_PLUS_X);
    const double cp = GetCellDistanceInDeviceDirection(DIR_PLUS_Y);
    // An outline needs a reach to the front and at least one to a side.
    if ((n <= 0 && s2 <= 0 && s1 <= 0) || x <= 0) {
        CALC_WARN_TEXT(Owner, 81905, Name);
        return -2;
    }
    const double dx = DimensionX(), dy = DimensionY();
    // Built with the throw along +y and the device's +y side along -x, then turned into place.
    THROWBUBBLE b;
    switch (Kind) {
    // The far corners lie n to the side and x - dx / 2 ahead. One beyond the cell edge slides
    // along its circle to that edge, so air held back at the side reaches further forward, though
    // not past cf.
    case KIND_ONE_WAY: {
        b.push_back(-dy / 2, -dx / 2, 0);
        b.push_back(-std::min(n, cp), -dx / 2, 0);
        double a = n, e = x - dx / 2;
        if (a > cp) KeepRadius(a, e, cp);
        b.push_back(-a, std::min(e, cf), 0);
        // KeepRadius may have changed both values for the other side, so they are set again.
        a = n, e = x - dx / 2;
        if (a > cm) KeepRadius(a, e, cm);
        b.push_back(a, std::min(e, cf), 0);
        b.push_back(std::min(cm, n), -dx / 2, 0);
        b.push_back(dy / 2, -dx / 2, 0);
        break;
    }
    case KIND_CORNER: {
        b.push_back(-dy / 2, -dx / 2, 0);
        b.push_back(-dy / 2, std::min(s2 - dx / 2, cf), 0);
        // The tip lies on the diagonal, x / sqrt(2) along both axes, measured from the device's
        // corner: x = 2 with dx = dy = 0.4 gives 1.21 each way. Here the cell edges simply cut the
        // tip and its radius is not kept.
        double a = x / std::sqrt(2.0) - dy / 2, e = x / std::sqrt(2.0) - dx / 2;
        if (e > cf) a = std::fabs(a), e = cf;
        if (a > cm) e = std::fabs(e), a = cm;
        b.push_back(a, e, 0);
        b.push_back(std::min(s1 - dy / 2, cm), 0, 0);
        b.push_back(-dx / 2, -dy / 2, 0);
        break;
    }
    case KIND_TWO_WAY: CALC_WARN_TEXT(Owner, 81917, Name); return -2;
    case KIND_THREE_WAY: {
        b.push_back(-dy / 2, -dx / 2, 0);
        b.push_back(-std::min(cp, s2), -dx / 2, 0);
        // 0.8 and 0.6 are the sides of a right triangle with hypotenuse 1, so with s2 equal to x
        // this point lies at distance x before the device's half depth is taken off. Without a
        // reach to this side it moves to the centre line at full depth.
        double a = -0.8 * s2, e = s2 > 0 ? 0.6 * x - dx / 2 : x - dx / 2;
        // The edge is passed as -cp because this side is negative; KeepRadius takes the sign from
        // it.
        if (std::fabs(a) > cp) KeepRadius(a, e, -cp);
        b.push_back(std::max(a, -cp), std::min(e, cf), 0);
        // The foremost point shifts towards the side with the longer reach: s1 = 3 and s2 = 1 put
        // it 1 m to the s1 side, within the cell.
        b.push_back(std::min(std::max((s1 - s2) / 2, -cp), cm), std::min(x - dx / 2, cf), 0);
        a = 0.8 * s1, e = s1 > 0 ? 0.6 * x - dx / 2 : x - dx / 2;
        if (a > cm) KeepRadius(a, e, cm);
        b.push_back(std::min(a, cm), std::min(e, cf), 0);
        b.push_back(std::min(cm, s1), -dx / 2, 0);
        b.push_back(dy / 2, -dx / 2, 0);
        break;
    }
    case KIND_FOUR_WAY:
        // Nine points in steps of 45 degrees: the last repeats the first and closes the ring. The
        // cell edges are not applied in this case.
        for (int i = 0; i <= 8; ++i) {
            const double angle = i * 45 * kRadiansPerDegree;
            b.push_back(std::cos(angle) * x, std::sin(angle) * s2, 0);
        }
        break;
    default: break;
    }
    // Every kind goes through this turn, so a new case must be built in the same turned frame.
    b.RotateZ(90);
    Bubbles.Append(b);
    return 0;
}

// Takes a room direction. The reach is looked up by the device's own direction, while size and
// mirroring follow the room's. Returns 0 also when the device does not throw that way, -1 without
// a reach and -2 for a wrong throw character.
int DB_SupDevice::MakeDisplacementSideBubble(int32_t d, int view, double v) {
    const int32_t c = ToDeviceDirection(d);
    if (!ThrowsInDeviceDirection(c)) return 0;
    double length = 0;
    if (c == DIR_PLUS_X || c == DIR_MINUS_X) length = GetNearZoneLengthX(v);
    if (c == DIR_PLUS_Y) length = GetNearZoneLengthSide2(v);
    if (c == DIR_MINUS_Y) length = GetNearZoneLengthSide1(v);
    // A corner device reaches forward by its side 2 length, as in the plan outline.
    if (Kind == KIND_CORNER && c == DIR_PLUS_X) length = GetNearZoneLengthSide2(v);
    if (!(length > 0)) return -1;
    DB_Room* room = CurrentRoom();
    if (room) length = std::min(length, 2 * std::max(room->DimensionX(), room->DimensionY()));
    if (ThrowCharacter != kDisplacementCharacter) {
        CALC_WARN("Device %s has wrong throw character.", Name);
        return -2;
    }
    const double h = DimensionZ(), z = PositionZ();
    // When the device also throws the opposite way, each half starts at the centre and the two
    // meet there. Otherwise the outline starts at the back face and covers the device.
    const double m = ThrowsInDeviceDirection(Opposite(c)) ? 0 : -GetHalfSize(d);
    THROWBUBBLE b;
    // Heights count from the device's centre, so -z is the floor. With h = 1, z = 0.5, length = 2
    // and m = -0.2 the edge falls through (0.2, 0.4), (0.8, -0.2) and (1.6, -0.3) to (1.8, -0.5).
    b.push_back(m, h / 2, 0);
    // Above this height the next point lies below the device's centre, so an extra point leads the
    // edge down.
    if (z > h) b.push_back(m + 0.1 * length, 0, 0);
    b.push_back(m + 0.2 * length, 0.9 * h - z, 0);
    b.push_back(m + 0.5 * length, 0.3 * h - z, 0);
    b.push_back(m + 0.9 * length, 0.2 * h - z, 0);
    b.push_back(m + length, -z, 0);
    b.push_back(m, -z, 0);
    // The outline is built towards increasing x and flipped only here, so the lengths above stay
    // positive.
    if (Mirrored(view, d))
        for (int i = 0; i < b.size(); ++i) b[i].x = -b[i].x;
    Bubbles.Append(b);
    return 0;
}

int DB_SupDevice::MakeDisplacementSideBubbles(int view, double v) {
    const bool alongX = view == 3 || view == 4;
    MakeDisplacementSideBubble(alongX ? DIR_PLUS_X : DIR_PLUS_Y, view, v);
    MakeDisplacementSideBubble(alongX ? DIR_MINUS_X : DIR_MINUS_Y, view, v);
    // The starting value serves view 4; the other three views replace it.
    int32_t towardsViewer = DIR_MINUS_Y;
    if (view == 3) towardsViewer = DIR_PLUS_Y;
    if (view == 1) towardsViewer = DIR_PLUS_X;
    if (view == 2) towardsViewer = DIR_MINUS_X;
    // A throw towards the viewer has no length in this view, so the device's face is drawn as a
    // rectangle instead. It is symmetric about the centre and needs no mirroring.
    if (ThrowsInRoomDirection(towardsViewer)) {
        const double w = 2 * GetHalfSize(alongX ? DIR_PLUS_X : DIR_PLUS_Y), dz = DimensionZ();
        const double depth = GetHalfSize(towardsViewer);
        THROWBUBBLE r;
        r.push_back(-w / 2, -dz / 2, depth);
        r.push_back(-w / 2, dz / 2, depth);
        r.push_back(w / 2, dz / 2, depth);
        r.push_back(w / 2, -dz / 2, depth);
        r.noSmoothing = 1;
        Bubbles.Append(r);
    }
    return 0;
}
