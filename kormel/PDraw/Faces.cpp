// The six faces of an axis-aligned box: the face of a direction, the vector of a face code, the
// sizes lying in a face and a face's own coordinate system (z the outward normal).
#include "PDraw.h"

int PDraw::GetFace(const double v[3]) const {
  Cgm_vector n(v);
  n.Normalize();
  if (n.x > 0.999) return DR_FACE_PX;
  if (n.x < -0.999) return DR_FACE_NX;
  if (n.y > 0.999) return DR_FACE_PY;
  if (n.y < -0.999) return DR_FACE_NY;
  if (n.z > 0.999) return DR_FACE_PZ;
  if (n.z < -0.999) return DR_FACE_NZ;
  return DR_FACE_NONE;
}

Cgm_vector PDraw::GetFaceVector(int code) const {
  switch (code) {
    case 1: case 11096: case 11128: return Cgm_vector(1, 0, 0);
    case 2: case 11608: case 11640: return Cgm_vector(-1, 0, 0);
    case 3: case 11097: case 11129: return Cgm_vector(0, 1, 0);
    case 4: case 11609: case 11641: return Cgm_vector(0, -1, 0);
    case 5: case 11098: case 11130: return Cgm_vector(0, 0, 1);
    case 6: case 11610: case 11642: return Cgm_vector(0, 0, -1);
    default: return Cgm_vector();
  }
}

int PDraw::GetFaceDim(const double size[3], int face, double out[3]) const {
  if (!size || !out) return -2;
  switch (face) {
    case 1: case 2: case 11096: case 11097: case 11128: case 11641:
      out[0] = size[1], out[1] = size[2];
      break;
    case 3: case 4:
      out[0] = size[0], out[1] = size[2];
      break;
    case 5: case 6:
      out[0] = size[0], out[1] = size[1];
      break;
    default:
      return -1;
  }
  out[2] = 0.0;
  return 0;
}

int PDraw::GetFaceCS(int face, const double size[3], double offset, double cs[4][4], double dims[3]) const {
  if (face < 1 || face > 6) return -1;
  const int axis = (face - 1) / 2;                  // 0 x, 1 y, 2 z
  const double sign = (face % 2 == 1) ? 1.0 : -1.0;  // odd faces point along the axis
  Cgm_point origin;
  origin.data()[axis] = sign * (size[axis] / 2 + offset);
  Cgm_vector normal;
  normal.data()[axis] = sign;
  // The two in-face axes in order x, y, z with the normal's axis left out.
  const int a = axis == 0 ? 1 : 0, b = axis == 2 ? 1 : 2;
  Cgm_vector xAxis, yAxis;
  xAxis.data()[a] = 1.0;
  yAxis.data()[b] = 1.0;
  if (cs) {
    gm_cs* c = reinterpret_cast<gm_cs*>(cs);
    gm_cs_set_origo(c, &origin);
    gm_cs_set_x(c, &xAxis);
    gm_cs_set_y(c, &yAxis);
    gm_cs_set_z(c, &normal);
  }
  if (dims) {
    dims[0] = size[a];
    dims[1] = size[b];
    dims[2] = 0.0;
  }
  return 0;
}
