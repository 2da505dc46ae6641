// The drawing objects of the current room: a box for the room (and, in a displacement room, a
// wider one that leaves space for the temperature scale), a box per supply device turned by its
// plan angle, a polygon per throw bubble and a box per obstacle, each with its owner, pen and
// extents, made in the drawing object's store before the view is fitted and the room drawn.
#include "Bl/internal/BLDll2.h"

#include "Calculation/DeviceCalc.h"
#include "Classes/DBObstacle.h"
#include "Classes/DBProject.h"
#include "Classes/DBRoom.h"
#include "Classes/DBSupDevice.h"
#include "PDraw.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Object attribute: 1 on a device drawn with its bubbles (it then shows no direction arrows).
constexpr int kAttWithBubbles = 30005;
constexpr int kMaxBubblePoints = 600;
constexpr double kWidening = 1.2;    // the displacement room's widening box
constexpr double kAloneMargin = 90;  // mm added on each axis to a device drawn alone

// Pens of the model drawing.
enum { kPenRoom = 1, kPenObstacle = 4, kPenObstacleCurrent = 5, kPenDevice = 6, kPenDeviceCurrent = 7 };

class BL_ModelObjects {
public:
  BL_ModelObjects(PDraw& draw, DB_Room& room) : draw_(draw), room_(room) {}

  void Begin() {
    draw_.CreateObjSys();
    draw_.LoadIdentityCS();
  }

  void AddRoom() {
    const double* size = room_.Size;
    const double centre[3] = {size[0] / 2, size[1] / 2, size[2] / 2};
    AddBox(room_.GetId(), centre, size, size, kPenRoom);
    if (room_.Principle == PRINCIPLE_DISPLACEMENT) {
      const double wide[3] = {size[0] * kWidening, size[1] * kWidening, size[2] * kWidening};
      AddBox(0, centre, wide, wide, kPenRoom);
    }
  }

  // Every device for a filter of 0 or below (with its bubbles for 0), else the device whose id
  // is the filter. Stops when a bubble's points cannot be had.
  void AddSupplyDevices(int partFilter) {
    for (int i = 0; i < room_.SupDevices.size(); ++i) {
      DB_SupDevice* device = room_.SupDevices.GetAt(i);
      if (partFilter > 0 && device->GetId() != partFilter) continue;
      if (!AddSupplyDevice(*device, partFilter)) return;
    }
  }

  void AddObstacles() {
    for (int i = 0; i < room_.Obstacles.size(); ++i) {
      DB_Obstacle* obstacle = room_.Obstacles.GetAt(i);
      const POINT3D origin = obstacle->Cs.GetOrigin();
      const double at[3] = {origin.x, origin.y, origin.z};
      AddBox(obstacle->GetId(), at, obstacle->Size, obstacle->Size,
             IsCurrent(obstacle) ? kPenObstacleCurrent : kPenObstacle);
    }
  }

private:
  bool IsCurrent(const CDB_Part* part) const { return part && room_.GetCurrentPart() == part; }

  // A box object of the owner with an unturned system at origin: its handle, or 0 when an
  // attribute could not be stored (the object is then left out).
  long AddBox(int owner, const double origin[3], const double size[3], const double extents[3], int pen) {
    COORDSYS cs;
    cs.SetOrigin(POINT3D(origin[0], origin[1], origin[2]));
    return AddBox(owner, cs, size, extents, pen);
  }

  long AddBox(int owner, const COORDSYS& cs, const double size[3], const double extents[3], int pen) {
    const long h = draw_.CreateObj();
    const bool stored = (owner == 0 || draw_.SetIntAtt(h, DRATT_OWNER, owner) == 0) &&
                        draw_.SetIntAtt(h, DRATT_OBJTYPE, DROBJ_CUBE) == 0 && draw_.SetCSAtt(h, DRATT_CS, cs.m) == 0 &&
                        draw_.SetAtt(h, DRATT_GEOMETRY, size, 3 * sizeof(double)) == 0 &&
                        draw_.MinMaxSetECSCube(h, extents) == 0 && draw_.SetIntAtt(h, DRATT_PEN, pen) == 0;
    if (stored) return h;
    draw_.DeleteObj(h);
    return 0;
  }

  // The device's box and, for part filter 0, its bubbles; false when a bubble's points cannot be
  // allocated.
  bool AddSupplyDevice(DB_SupDevice& device, int partFilter) {
    COORDSYS cs;
    RotateCsAboutZ(cs, device.PlanAngle);
    cs.SetOrigin(device.Cs.GetOrigin());
    double extents[3] = {device.Size[0], device.Size[1], device.Size[2]};
    if (partFilter > 0)
      for (double& e : extents) e += kAloneMargin;
    const long h =
        AddBox(device.GetId(), cs, device.Size, extents, IsCurrent(&device) ? kPenDeviceCurrent : kPenDevice);
    if (partFilter != 0) return true;
    if (h) draw_.SetIntAtt(h, kAttWithBubbles, 1);
    for (int b = 0; b < device.Bubbles.Count(); ++b) {
      const THROWBUBBLE& bubble = device.Bubbles[b];
      if (bubble.count < 1) continue;
      if (!AddBubble(device, cs, bubble)) return false;
    }
    return true;
  }

  bool AddBubble(const DB_SupDevice& device, const COORDSYS& cs, const THROWBUBBLE& bubble) {
    const int n = std::min(bubble.count, kMaxBubblePoints);
    double* outline = new (std::nothrow) double[2 * static_cast<size_t>(n)];
    if (!outline) return false;
    for (int k = 0; k < n; ++k) {
      outline[2 * k] = bubble.points[k].x;
      outline[2 * k + 1] = bubble.points[k].y;
    }
    const bool current = IsCurrent(&device);
    const int pen = bubble.flag ? (current ? 12 : 11) : (current ? 10 : 9);
    const long h = draw_.CreateObj();
    const bool stored = draw_.SetIntAtt(h, DRATT_OWNER, device.GetId()) == 0 &&
                        draw_.SetIntAtt(h, DRATT_OBJTYPE, DROBJ_POLYGON) == 0 &&
                        draw_.SetCSAtt(h, DRATT_CS, cs.m) == 0 &&
                        draw_.SetAtt(h, DRATT_GEOMETRY, outline, n * 2 * static_cast<int>(sizeof(double))) == 0 &&
                        draw_.SetIntAtt(h, DRATT_PEN, pen) == 0;
    if (!stored) draw_.DeleteObj(h);
    delete[] outline;
    return true;
  }

  PDraw& draw_;
  DB_Room& room_;
};

}  // namespace

int C_BLDll2::CreateModelObjects(PDraw* draw, int part) {
  DB_Room* room = CurrentRoom();
  if (!draw || !room) return -1;
  BL_ModelObjects objects(*draw, *room);
  objects.Begin();
  if (part <= 0) {
    objects.AddRoom();
    objects.AddSupplyDevices(part);
    objects.AddObstacles();
  } else {
    objects.AddSupplyDevices(part);
  }
  return 0;
}
