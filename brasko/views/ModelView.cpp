// The view of the model drawing: the eight view directions, the fit of the view to the room's
// drawing objects, the scale factor, and the conversions between a view's device coordinates and
// the room's millimetres (a point, and a part moved and sized by a rectangle drawn in a view).
#include "views/internal/BLDrawList.h"

#include "Bl/internal/BLDll2.h"
#include "Classes/DBObstacle.h"
#include "Classes/DBRoom.h"
#include "Classes/DBSupDevice.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kFitMargin = 1.2;       // the fitted view leaves a tenth of its size on each side
constexpr double kEmptyExtent = 2000;    // mm shown for a model without extents
constexpr double kSmallestScale = 0.005;  // device units per mm

// The device rectangle of a drawing object.
void SetDeviceRect(PDraw& draw, const RECT& rect) {
  const double lo[3] = {static_cast<double>(rect.left), static_cast<double>(rect.top), 0};
  const double hi[3] = {static_cast<double>(rect.right), static_cast<double>(rect.bottom), 0};
  draw.SetDevice(lo, hi, 1);
}

// The view of a conversion: the view direction, the scale, and the room's objects without
// bubbles, fitted (the fit replaces the eye and the scale). False when the fitted view maps
// nothing (a device rectangle without size), so that no point can be converted.
bool ConversionView(C_BLDll2& bl, PDraw& draw, int view, POINT3D eye, double scale) {
  bl.SetViewDirection(&draw, view, eye);
  draw.SetScale(scale);
  draw.DeleteObjSys();
  bl.CreateModelObjects(&draw, -1);
  bl.FitViewToModel(&draw);
  return draw.view.scale > 0;
}

}  // namespace

void C_BLDll2::SetViewDirection(PDraw* draw, int code, double* eye) {
  if (!draw) return;
  gm_vector direction{0, 1, 0}, up{0, 0, 0};
  bool ownUp = false;
  switch (code) {
    case 1: direction = {-1, 0, 0}; break;
    case 2: direction = {1, 0, 0}; break;
    case 3: direction = {0, -1, 0}; break;
    case 5: direction = {0, 0, -1}, up = {0, 1, 0}, ownUp = true; break;
    case 6: direction = {0, 0, 1}, up = {0, -1, 0}, ownUp = true; break;
    case 7: direction = {-0.5, 1, -0.5}; break;
    case 8: direction = {0.5, 1, -0.5}; break;
    default: break;  // 4, 9 and every other code look along +y
  }
  gm_vector_normalize(&direction);
  if (!ownUp) gm_vector_default_normal(&direction, &up);
  gm_vector_normalize(&up);
  const double origin[3] = {0, 0, 0};
  draw->SetViewpoint(eye ? eye : origin, &direction.x, &up.x);
}

void C_BLDll2::FitViewToModel(PDraw* draw) {
  if (!draw) return;
  const double origin[3] = {0, 0, 0};
  Cgm_vector direction = draw->view.viewDirection, up = draw->view.upVector;
  draw->SetViewpoint(origin, direction.data(), up.data());
  DR_MINMAXPOINT box;
  draw->MinMaxUpdateAllObjects(true, nullptr, true, &box, true, nullptr);
  double width = 0, height = 0;
  if (box.fIsValid) {
    gm_point middle;
    gm_point_copy_mid(&middle, &box.min, &box.max);
    // The view's z axis points back at the eye: its third offset runs along the view direction.
    const double offset[3] = {middle.x, middle.y, -middle.z};
    draw->MoveEyeCenter(offset);
    width = (box.max.x - box.min.x) * kFitMargin;
    height = (box.max.y - box.min.y) * kFitMargin;
  } else {
    draw->SetViewpoint(origin, direction.data(), up.data());
  }
  if (width == 0) width = kEmptyExtent;
  if (height == 0) height = kEmptyExtent;
  const double deviceWidth = draw->view.deviceMax.x - draw->view.deviceMin.x;
  const double deviceHeight = draw->view.deviceMax.y - draw->view.deviceMin.y;
  draw->SetScale(std::min(deviceHeight / height, deviceWidth / width));
}

void C_BLDll2::SetViewScale(PDraw* draw, double factor) {
  if (!draw) return;
  draw->SetScale(std::max(factor * draw->view.scale, kSmallestScale));
}

int C_BLDll2::TranslateDCStoMM(PDraw*, int x, int y, double* out, RECT rect, POINT3D eye, double scale, int view) {
  if (scale == 0 || !out) return -1;
  std::unique_ptr<PDraw> draw = BL_MakeDrawing(DR_ACTIVE2D, DR_COLORS_STANDARD);
  if (!draw) return -1;
  SetDeviceRect(*draw, rect);
  const bool usable = ConversionView(*this, *draw, view, eye, scale);
  if (!usable) {
    draw->DeleteObjSys();
    return -1;
  }
  const gm_cs toWorld = draw->view.wcsToDcs.Inverse();
  const gm_point device{static_cast<double>(x), static_cast<double>(y), 0};
  gm_point world;
  gm_point_trans_from_cs(&device, &toWorld, &world);
  // The signs stay: a point left of or above the room's origin lies at a negative coordinate.
  out[0] = world.x;
  out[1] = world.y;
  out[2] = world.z;
  draw->DeleteObjSys();
  return 0;
}

int C_BLDll2::SetPartPosDimDCS(PDraw* caller, int partId, POINT3D position, POINT3D size, RECT rect, POINT3D eye,
                               double scale, int view) {
  DB_Room* room = CurrentRoom();
  if (!room) return -1;
  CDB_Part* part = partId < 1 ? room->GetCurrentPart() : room->FindPart(partId);
  if (!part) return -2;
  std::unique_ptr<PDraw> own;
  PDraw* draw = caller;
  if (!draw) {
    own = BL_MakeDrawing(DR_ACTIVE2D, DR_COLORS_STANDARD);
    if (!own) return -3;
    draw = own.get();
    SetDeviceRect(*draw, rect);
  }
  // A view without size would move the part to a meaningless place: refused like a view that
  // cannot be made.
  if (!ConversionView(*this, *draw, view, eye, scale)) {
    draw->DeleteObjSys();
    return -3;
  }
  const gm_cs toWorld = draw->view.wcsToDcs.Inverse();
  gm_point at;
  gm_vector extent;
  gm_point_trans_from_cs(&position, &toWorld, &at);
  gm_vector_trans_from_cs(&size, &toWorld, &extent);

  const POINT3D present = part->Cs.GetOrigin();
  part->Cs.SetOrigin(POINT3D(position.x < 0 ? present.x : at.x, position.y < 0 ? present.y : at.y,
                             position.z < 0 ? present.z : at.z));
  if (dynamic_cast<DB_Obstacle*>(part)) {
    if (size.x >= 0) part->Size[0] = std::fabs(extent.x);
    if (size.y >= 0) part->Size[1] = std::fabs(extent.y);
    if (size.z >= 0) part->Size[2] = std::fabs(extent.z);
  }
  FitPartToRoom(part);
  if (auto* device = dynamic_cast<DB_SupDevice*>(part)) device->TurnToNearestWall();
  // A moved part is a change of the project, to be saved like any other.
  MarkModified();
  draw->DeleteObjSys();
  return 0;
}
