// Solids of the model drawing drawn as the faces they turn towards the eye, each a filled polygon
// in the current pen and brush: a box, and a round body as a many-sided prism whose side shows as
// one outline. The GDI back end draws a solid flat in a single face plane, which in an oblique
// view stands apart from where the part is; the hidden-line back end keeps a box as one element
// that its face hatching does not see. Faces are hatched and hide like any other polygon.
#include "views/internal/BLDrawList.h"

#include <cmath>

namespace {

constexpr int kRoundSides = 32;  // sides of the prism that stands for a round body
constexpr double kPi = 3.14159265358979323846;

// Whether a face whose outward normal in the current coordinate system is n turns towards the
// eye.
bool Facing(PDraw& draw, const Cgm_vector& n) {
  const Cgm_vector w = n.TransformedBy(draw.TopCS());
  const Cgm_vector& d = draw.view.viewDirection;
  return w.x * d.x + w.y * d.y + w.z * d.z < -1e-9;
}

// A point of the prism whose axis is the current axis `axis` (0 x, 1 y, 2 z): (u, v) across the
// axis in the two following axes, t along it.
void PrismPoint(double out[3], int axis, double u, double v, double t) {
  out[axis] = t;
  out[(axis + 1) % 3] = u;
  out[(axis + 2) % 3] = v;
}

Cgm_vector AxisVector(int axis, double u, double v, double t) {
  double p[3];
  PrismPoint(p, axis, u, v, t);
  return Cgm_vector(p);
}

}  // namespace

bool BL_ObliqueView(const PDraw& draw) { return draw.GetFace(draw.view.viewDirection.data()) == DR_FACE_NONE; }

void BL_DrawBoxFaces(PDraw& draw, const double size[3]) {
  const double h[3] = {size[0] / 2, size[1] / 2, size[2] / 2};
  for (int axis = 0; axis < 3; ++axis)
    for (double side : {-1.0, 1.0}) {
      if (!Facing(draw, AxisVector(axis, 0, 0, side))) continue;
      const int a = (axis + 1) % 3, b = (axis + 2) % 3;
      const double corners[4][2] = {{-h[a], -h[b]}, {h[a], -h[b]}, {h[a], h[b]}, {-h[a], h[b]}};
      double face[4][3];
      for (int k = 0; k < 4; ++k) PrismPoint(face[k], axis, corners[k][0], corners[k][1], side * h[axis]);
      draw.DrawPolygon(4, face);
    }
}

void BL_DrawRoundFaces(PDraw& draw, int axis, double length, double r1, double r2) {
  // The corners of the section: angle k of the sides, its outward normal along the same angle.
  double u[kRoundSides], v[kRoundSides];
  bool front[kRoundSides];
  for (int k = 0; k < kRoundSides; ++k) {
    const double a = 2 * kPi * (k + 0.5) / kRoundSides;
    u[k] = r1 * std::cos(a);
    v[k] = r2 * std::sin(a);
    const double m = 2 * kPi * (k + 1) / kRoundSides;
    front[k] = Facing(draw, AxisVector(axis, std::cos(m) / r1, std::sin(m) / r2, 0));
  }
  // The side turned to the eye is one run of sides; its outline runs along the run at one end
  // and back at the other. Side k lies between corners k and k + 1.
  int first = -1;
  for (int k = 0; k < kRoundSides; ++k)
    if (front[k] && !front[(k + kRoundSides - 1) % kRoundSides]) first = k;
  if (first >= 0) {
    int run = 0;
    while (run < kRoundSides && front[(first + run) % kRoundSides]) ++run;
    double outline[2 * (kRoundSides + 1)][3];
    for (int k = 0; k <= run; ++k) {
      const int c = (first + k) % kRoundSides;
      PrismPoint(outline[k], axis, u[c], v[c], -length / 2);
      PrismPoint(outline[2 * run + 1 - k], axis, u[c], v[c], length / 2);
    }
    draw.DrawPolygon(2 * (run + 1), outline);
  }
  // The end turned to the eye, if one is.
  for (double side : {-1.0, 1.0}) {
    if (!Facing(draw, AxisVector(axis, 0, 0, side))) continue;
    double end[kRoundSides][3];
    for (int k = 0; k < kRoundSides; ++k) PrismPoint(end[k], axis, u[k], v[k], side * length / 2);
    draw.DrawPolygon(kRoundSides, end);
  }
}
