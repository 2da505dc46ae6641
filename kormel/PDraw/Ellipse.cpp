// Ellipses and arcs as points: the 20-point approximation of a full ellipse and the points of
// an arc between two angles (degrees, counter-clockwise from +x in the current x-y plane).
#include <cmath>

#include "PDraw.h"

namespace {

constexpr double kStep = 0.314159265358979;  // 18 degrees in radians
constexpr double kRadToDeg = 180.0 / 3.14159265358979;
constexpr double kDegToRad = 3.14159265358979 / 180.0;

// Cosines and sines of 0, 18 ... 342 degrees, for the process; filled once, thread-safely.
struct AngleTable {
  double cosines[20];
  double sines[20];
  AngleTable() {
    for (int k = 0; k < 20; ++k) {
      cosines[k] = std::cos(k * kStep);
      sines[k] = std::sin(k * kStep);
    }
  }
};

const AngleTable& Angles() {
  static const AngleTable table;
  return table;
}

}  // namespace

double PDraw::ellipseAngle(double rx, double ry, double angle) {
  while (angle < 0) angle += 360;
  while (angle > 360) angle -= 360;
  const double t = std::tan(angle * kDegToRad);
  const double x = std::sqrt(rx * rx * ry * ry / (rx * rx * t * t + ry * ry));
  // A degenerate ellipse (rx 0) or a rounding just above 1 must not make acos fail.
  const double ratio = rx == 0.0 ? 0.0 : std::fmin(1.0, x / std::fabs(rx));
  const double phi = std::acos(ratio) * kRadToDeg;
  if (angle < 90) return phi;
  if (angle < 180) return 180 - phi;
  if (angle < 270) return 180 + phi;
  return 360 - phi;
}

Cgm_point* PDraw::ellipsePointsAt(const double c[3], double rx, double ry, int* count) {
  const AngleTable& table = Angles();
  for (int k = 0; k < 20; ++k)
    ellipsePoints[k] = Cgm_point(c[0] + rx * table.cosines[k], c[1] + ry * table.sines[k], c[2]);
  if (count) *count = 20;
  return ellipsePoints;
}

Cgm_point* PDraw::ellipseArcPoints(const double c[3], double rx, double ry, int* count, double start, double end) {
  double a0 = ellipseAngle(rx, ry, start), a1 = ellipseAngle(rx, ry, end);
  if (std::fabs(a0 - a1) < 0.01) return ellipsePointsAt(c, rx, ry, count);
  if (a0 >= a1) a1 += 360;
  int n = static_cast<int>(std::ceil((a1 - a0) / (360.0 / 19)));
  if (n < 2) n = 2;  // an arc has its two ends at least
  const double step = (a1 - a0) / (n - 1);
  for (int k = 0; k < n; ++k) {
    const double a = (k == n - 1 ? a1 : a0 + k * step) * kDegToRad;
    ellipsePoints[k] = Cgm_point(c[0] + rx * std::cos(a), c[1] + ry * std::sin(a), c[2]);
  }
  if (count) *count = n;
  return ellipsePoints;
}
