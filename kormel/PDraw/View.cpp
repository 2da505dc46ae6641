// The view of the drawing object: viewpoint, device rectangle, scale and projection, and the
// transforms from world to view and from view to device coordinates.
#include "PDraw.h"
#include "PDraw/Draw-private.h"

// Chains two transforms, world to view and view to device, into wcsToDcs. SetViewpoint renews the
// first, SetDevice and SetScale the second, and each then rebuilds the product. An update whose
// inputs are not all set returns -1 and leaves its matrix alone, so the three setters may come in
// any order and the last one completes the chain.
int PDraw::UpdateVpcsToDcs() {
  if (!view.deviceSet || !view.scaleSet) return -1;
  const double s = view.scale;
  // The coordinate-system stack serves as scratch space; PopCS gives the caller's system back once
  // the result is copied.
  PushCS();
  LoadIdentityCS();
  Cgm_point centre = (view.deviceMin + view.deviceMax) / 2.0;
  TranslateCS(centre.data());
  // The negative y axis turns the picture over for the device: with scale 2 and a device from (0,
  // 0) to (800, 600), view point (10, 5) lands at (420, 290).
  const double x[3] = {s, 0.0, 0.0}, y[3] = {0.0, -s, 0.0}, z[3] = {0.0, 0.0, s};
  AxelsCS(x, y, z);
  view.vpcsToDcs = TopCS();
  PopCS();
  return 0;
}

int PDraw::UpdateWcsToDcs() {
  if (!view.deviceSet || !view.scaleSet || !view.viewpointSet) return -1;
  // The right-hand factor acts first, so vpcsToDcs must be up to date before this product is
  // formed.
  view.wcsToDcs = view.vpcsToDcs * view.wcsToVpcs;
  return 0;
}

int PDraw::SetViewpoint(const double eye[3], const double direction[3], const double up[3]) {
  view.viewpointSet = true;
  view.viewDirection = Cgm_vector(direction);
  view.viewDirection.Normalize();
  if (up) {
    view.upVector = Cgm_vector(up);
    view.upVector.Normalize();
  } else {
    view.upVector = view.viewDirection.DefaultNormal();
  }
  view.eyePoint = Cgm_point(eye);
  gm_eyeinfo_init(&view.eyeInfo, reinterpret_cast<const gm_vector*>(direction), reinterpret_cast<const gm_vector*>(up));
  // The initialisation above takes no eye position, so the origin must be set before the inverse
  // is taken.
  gm_cs_set_origo(&view.eyeInfo.cs, &view.eyePoint);
  view.wcsToVpcs = Cgm_coordsystem(view.eyeInfo.cs.m).Inverse();
  UpdateWcsToDcs();
  MinMaxResetAllObjects(false, true, true);
  if (drawMode == DR_OPENGL) DrawBackend(*this).ApplyGLProjection(*this, false);
  return 0;
}

int PDraw::MoveEyeCenter(const double offset[3]) {
  if (!view.viewpointSet) return -1;
  // With direction (0, 0, -1) and up (0, 1, 0) the side is (1, 0, 0), so offset (3, 2, 0) moves an
  // eye at (0, 0, 10) to (3, 2, 10).
  Cgm_vector side = view.viewDirection.Cross(view.upVector);
  Cgm_point eye = view.eyePoint + offset[0] * side + offset[1] * view.upVector + offset[2] * view.viewDirection;
  // Copies are passed because SetViewpoint overwrites these members while it still reads its
  // arguments.
  Cgm_vector direction = view.viewDirection, up = view.upVector;
  return SetViewpoint(eye.data(), direction.data(), up.data());
}

int PDraw::SetPerspectiveView(double distance, double angle) {
  view.perspective = true;
  view.perspectiveDistance = distance;
  view.perspectiveAngle = angle;
  return 0;
}

int PDraw::SetOrthoView() {
  view.perspective = false;
  view.perspectiveDistance = 0.0;
  view.perspectiveAngle = 0.0;
  return 0;
}

int PDraw::SetDevice(const double min[3], const double max[3], double depth) {
  view.deviceSet = true;
  view.deviceMin = Cgm_point(min);
  view.deviceMax = Cgm_point(max);
  view.deviceDepth = depth;
  UpdateVpcsToDcs();
  UpdateWcsToDcs();
  MinMaxResetAllObjects(false, true, true);
  if (drawMode == DR_OPENGL) DrawBackend(*this).ApplyGLProjection(*this, false);
  return 0;
}

int PDraw::SetScale(double scale) {
  view.scale = scale;
  view.scaleSet = true;
  UpdateVpcsToDcs();
  UpdateWcsToDcs();
  MinMaxResetAllObjects(false, true, true);
  if (drawMode == DR_OPENGL) DrawBackend(*this).ApplyGLProjection(*this, false);
  return 0;
}

int PDraw::SetClipping(bool on, const double min[3], const double max[3]) {
  clipping = on;
  if (on) {
    // A null corner keeps its earlier value, and switching clipping off leaves both corners
    // stored.
    if (min) clipMin = Cgm_point(min);
    if (max) clipMax = Cgm_point(max);
  }
  return 0;
}
