// Insertion points: marked spots in world coordinates, drawn as small squares in the drawing
// object's window and found again by a device position.
#include "PDraw.h"

namespace {

// The device point of a world point through the current world-to-device transform.
Cgm_point ToDevice(const PDraw& d, const Cgm_point& world) { return Cgm_coordsystem(d.view.wcsToDcs.m).Apply(world); }

}  // namespace

int PDraw::InspointReset() {
  insertionPoints.clear();
  return 0;
}

int PDraw::InspointInsert(int pointId, const double p[3], HPEN pen, HBRUSH brush) {
  DR_INSPOINT point;
  point.id = pointId;
  point.point = Cgm_point(p);
  point.devicePoint = ToDevice(*this, point.point);
  point.pen = pen;
  point.brush = brush;
  insertionPoints.push_back(point);
  return static_cast<int>(insertionPoints.size());
}

int PDraw::InspointDraw(HWND, int size) {
  hdc = GetDC(hwnd);
  const int half = size / 2;
  for (DR_INSPOINT& point : insertionPoints) {
    if (hdc) {
      SelectObject(hdc, point.pen);
      SelectObject(hdc, point.brush);
    }
    point.devicePoint = ToDevice(*this, point.point);
    const int x = static_cast<int>(point.devicePoint.x), y = static_cast<int>(point.devicePoint.y);
    if (hdc) Rectangle(hdc, x - half, y - half, x + half, y + half);
  }
  if (hdc) ReleaseDC(hwnd, hdc);
  hdc = nullptr;
  return 0;
}

int PDraw::InspointCheck(const double p[2], int size) {
  const int half = size / 2;
  const DR_INSPOINT* nearest = nullptr;
  for (DR_INSPOINT& point : insertionPoints) {
    point.devicePoint = ToDevice(*this, point.point);
    const int x = static_cast<int>(point.devicePoint.x), y = static_cast<int>(point.devicePoint.y);
    if (p[0] < x - half || p[0] > x + half || p[1] < y - half || p[1] > y + half) continue;
    if (!nearest || point.devicePoint.z > nearest->devicePoint.z) nearest = &point;
  }
  return nearest ? nearest->id : 0;
}
