// A supply device's throw bubbles for one view: made in metres in the device's frame by the
// mixing or displacement outline makers, scaled to millimetres, placed into the room, bounded by
// the device's cell of the room split and finished. Views: 5 the plan; 1 to 4 the side views
// (horizontal coordinate y, W - y, L - x and x against the height above the floor).
#include "Calculation/Reports-private.h"
#include "Calculation/Throw-private.h"
#include "Classes/DBRoom.h"
#include "Classes/DBSupDevice.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kPlanView = 5;

}  // namespace

int DB_Room::MakeAllBubbles(int view, double endVelocity) {
    for (DB_SupDevice* device : SupDevices) device->MakeBubbles(view, endVelocity);
    return 0;
}

// The room views' entry to the outline makers: a point division refused on the way (the integer
// exception of POINT3D::operator/) ends here as a warning, with no bubbles, and -1.
int DB_SupDevice::MakeBubbles(int view, double endVelocity) {
    if (!CurrentRoom()) return -1;
    Bubbles.RemoveAll();
    try {
        if (view == kPlanView)
            MakePlanBubbles(endVelocity);
        else
            MakeSideBubbles(view, endVelocity);
    } catch (int) {
        CALC_WARN("Cannot make throw bubbles for device %s.", Name);
        Bubbles.RemoveAll();
        return -1;
    }
    for (int i = 0; i < Bubbles.Count(); ++i) {
        THROWBUBBLE& b = Bubbles[i];
        GetBubbleBox(view, &b.x1, &b.x2, &b.y1, &b.y2);
        b.Finish();
    }
    return 0;
}

int DB_SupDevice::MakePlanBubbles(double endVelocity) {
    if (Principle == PRINCIPLE_MIXING)
        MakeMixingPlanBubble(endVelocity);
    else
        MakeDisplacementPlanBubble(endVelocity);
    const POINT3D position = Cs.GetOrigin();
    for (int i = 0; i < Bubbles.Count(); ++i) {
        Bubbles[i].Scale(1000);
        Bubbles[i].RotateZ(PlanAngle);
        Bubbles[i].Move(position);
    }
    return 0;
}

int DB_SupDevice::MakeSideBubbles(int view, double endVelocity) {
    DB_Room* room = CurrentRoom();
    if (!room) return -1;
    if (Principle == PRINCIPLE_MIXING) {
        MakeMixingSideBubble(DIR_DOWN, view, endVelocity);
        const bool alongX = view == 3 || view == 4;
        MakeMixingSideBubble(alongX ? DIR_PLUS_X : DIR_PLUS_Y, view, endVelocity);
        MakeMixingSideBubble(alongX ? DIR_MINUS_X : DIR_MINUS_Y, view, endVelocity);
    } else {
        MakeDisplacementSideBubbles(view, endVelocity);
    }
    const POINT3D at = Cs.GetOrigin();
    double horizontal = at.x;
    if (view == 1) horizontal = at.y;
    if (view == 2) horizontal = room->Size[1] - at.y;
    if (view == 3) horizontal = room->Size[0] - at.x;
    for (int i = 0; i < Bubbles.Count(); ++i) {
        Bubbles[i].Scale(1000);
        Bubbles[i].Move(POINT3D(horizontal, at.z, 0));
    }
    return 0;
}

int DB_SupDevice::GetBubbleBox(int view, double* x1, double* x2, double* y1, double* y2) {
    DB_Room* room = CurrentRoom();
    double cx = 0, cy = 0;
    if (!room || !calc::RoomCells(room, 0, &cx) || !calc::RoomCells(room, 1, &cy)) {
        CALC_WARN("Cannot get bubble box for device %s.", Name);
        return -1;
    }
    const POINT3D at = Cs.GetOrigin();
    const double l = room->Size[0], w = room->Size[1], h = room->Size[2];
    if (view == kPlanView) {
        const double left = std::floor(at.x / cx) * cx, bottom = std::floor(at.y / cy) * cy;
        // Edges the outline maker left unset lie on the device; they give way to the cell.
        const double away = std::max({l, w, h});
        if (*x1 == at.x) *x1 -= away;
        if (*x2 == at.x) *x2 += away;
        if (*y1 == at.y) *y1 -= away;
        if (*y2 == at.y) *y2 += away;
        *x1 = std::max(*x1, left);
        *x2 = std::min(*x2, left + cx);
        *y1 = std::max(*y1, bottom);
        *y2 = std::min(*y2, bottom + cy);
        return 0;
    }
    double c = at.x, width = cx;
    if (view == 1) c = at.y, width = cy;
    if (view == 2) c = w - at.y, width = cy;
    if (view == 3) c = l - at.x;
    const double start = std::floor(c / width) * width;
    *x1 = start;
    *x2 = start + width;
    *y1 = 0;
    *y2 = h;
    return 0;
}
