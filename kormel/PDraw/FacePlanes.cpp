// Face planes of an extents box: the opposite face, and the coordinate system of a plane
// parallel to a face and outside the box, in which dimension lines and solids are drawn.
#include <cstring>

#include "PDraw.h"

DR_FACE PDraw::OppositeFace(DR_FACE face) const {
  switch (face) {
    case DR_FACE_PX: return DR_FACE_NX;
    case DR_FACE_NX: return DR_FACE_PX;
    case DR_FACE_PY: return DR_FACE_NY;
    case DR_FACE_NY: return DR_FACE_PY;
    case DR_FACE_PZ: return DR_FACE_NZ;
    case DR_FACE_NZ: return DR_FACE_PZ;
    default: return DR_FACE_NONE;
  }
}

int PDraw::DimGetDimensionLinesCoordinateSystem(double cs[4][4], DR_FACE face, const DR_MINMAXPOINT* extents,
                                                double offset) {
  if (face == DR_FACE_NONE) face = OppositeFace(static_cast<DR_FACE>(GetFace(view.viewDirection.data())));
  const DR_MINMAXPOINT none;
  const DR_MINMAXPOINT& box = extents ? *extents : none;
  Cgm_vector x, y, z;
  Cgm_point origin;
  switch (face) {
    case DR_FACE_PX: x = {0, 1, 0}, y = {0, 0, 1}, z = {1, 0, 0}, origin = {box.max.x + offset, 0, 0}; break;
    case DR_FACE_NX: x = {0, -1, 0}, y = {0, 0, 1}, z = {-1, 0, 0}, origin = {box.min.x - offset, 0, 0}; break;
    case DR_FACE_PY: x = {-1, 0, 0}, y = {0, 0, 1}, z = {0, 1, 0}, origin = {0, box.max.y + offset, 0}; break;
    case DR_FACE_PZ: x = {1, 0, 0}, y = {0, 1, 0}, z = {0, 0, 1}, origin = {0, 0, box.max.z + offset}; break;
    case DR_FACE_NZ: x = {1, 0, 0}, y = {0, -1, 0}, z = {0, 0, -1}, origin = {0, 0, box.min.z - offset}; break;
    default: x = {1, 0, 0}, y = {0, 0, 1}, z = {0, -1, 0}, origin = {0, box.min.y - offset, 0}; break;
  }
  Cgm_coordsystem plane;
  plane.SetX(x);
  plane.SetY(y);
  plane.SetZ(z);
  plane.SetOrigin(origin);
  memcpy(cs, plane.m, sizeof plane.m);
  return 0;
}
