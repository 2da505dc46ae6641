// Throw-length calculations of the flow data: the power law L0.2 = K qv^n through two points of
// a curve, the curve for a parameter value (chosen or interpolated between curves), and the
// isothermal throw length at an air flow.
#include <cmath>
#include <cstring>

#include "PDiagrams/PFlowData.h"

namespace {
// The row's parameter value as a terminated text.
struct RowValue {
  char text[7];
  // The row holds six characters with no room for a terminator, so the text is closed here before
  // it is parsed or compared.
  explicit RowValue(const l02rowtype& r) {
    std::memcpy(text, r.value, 6);
    text[6] = '\0';
  }
};
}  // namespace

// One point gives a straight line through the origin. Two points give the slope between their
// logarithms as n: (100, 2) and (400, 4) give n = 0.5 and K = 0.2.
int PFlowData::L2Factors(qvl02pointstype* p, int count, float* n, float* K) {
  if (p[0].qv < 1e-7f) return PFLOW_ERR_NOCURVE;
  if (count == 1) {
    *n = 1;
    *K = p[0].L02 / p[0].qv;
    return 0;
  }
  if (p[1].qv < 1e-7f) return PFLOW_ERR_NOCURVE;
  *n = (std::log10(p[1].L02) - std::log10(p[0].L02)) / (std::log10(p[1].qv) - std::log10(p[0].qv));
  *K = p[0].L02 / std::pow(p[0].qv, *n);
  return 0;
}

// Returns the number of points written to out, 1 or 2, which L2Isothermal passes on to L2Factors,
// or an error code.
int PFlowData::L2FindCurve(qvl02pointstype* out, const char* value) const {
  out[0] = out[1] = qvl02pointstype{};
  const int n = l02RowCount < 30 ? l02RowCount : 30;
  if (n < 1) return PFLOW_ERR_NOCURVE;
  auto point = [&](int i) { return qvl02pointstype{l02Rows[i].qv, l02Rows[i].L02}; };
  auto copy = [&](int a, int a2) {
    out[0] = point(a);
    if (a2 < 0) return 1;
    out[1] = point(a2);
    return 2;
  };
  bool blank = !value;
  if (value) {
    blank = true;
    for (int i = 0; i < 6 && value[i]; ++i) blank = blank && value[i] == ' ';
  }
  if (blank) return copy(0, n >= 2 ? 1 : -1);

  float v;
  // Values are compared as numbers only if the asked one and those of all rows used can be read as
  // numbers; otherwise only a matching text finds a curve.
  bool numeric = ParamValueToReal(value, &v) == 0;
  float t[30];
  for (int i = 0; numeric && i < n; ++i) numeric = ParamValueToReal(RowValue(l02Rows[i]).text, &t[i]) == 0;
  if (!numeric) {
    int a = -1, a2 = -1;
    for (int i = 0; i < n; ++i) {
      if (ParamValueComp(RowValue(l02Rows[i]).text, value) != 0) continue;
      if (a < 0)
        a = i;
      else
        a2 = i;
    }
    if (a < 0) return PFLOW_ERR_NOCURVE;
    return copy(a, a2);
  }

  // a is the curve at or below v and b the one above, with a2 and b2 their second points or -1.
  // Rows must rise by value: 10, 10, 20, 20 and v = 15 give rows 0, 1 and 2, 3.
  int a = -1, a2 = -1, b = -1, b2 = -1;
  for (int i = 0; i < n; ++i) {
    const float next = i + 1 < n ? t[i + 1] : t[i] - 9999.9f;
    const bool paired = std::fabs(t[i] - next) < 0.01f;
    if (t[i] >= v + 0.0001f) {
      if (v < t[i]) {
        b = i;
        b2 = paired ? i + 1 : -1;
      }
      break;
    }
    a = i;
    a2 = paired ? i + 1 : -1;
    if (std::fabs(t[i] - v) < 0.01f) break;
    while (i + 1 < n && std::fabs(t[i + 1] - t[a]) < 0.01f) ++i;
  }
  if (a < 0) return PFLOW_ERR_NOCURVE;
  // b stays -1 on a match or beyond the last value, and curve a is then used unchanged.
  if (b >= 0 && t[b] - t[a] >= 0.01f) {
    const float f = (v - t[a]) / (t[b] - t[a]);
    const qvl02pointstype pa = point(a), pb = point(b);
    if (a2 < 0 || b2 < 0) {
      out[0].qv = pa.qv;
      // With a single point on either side, curve b is taken as a line through the origin and read
      // at the flow of a.
      out[0].L02 = pa.L02 + (pa.qv * (pb.L02 / pb.qv) - pa.L02) * f;
      return 1;
    }
    qvl02pointstype ca[2] = {pa, point(a2)}, cb[2] = {pb, point(b2)};
    float na, Ka, nb, Kb;
    if (L2Factors(ca, 2, &na, &Ka) != 0 || L2Factors(cb, 2, &nb, &Kb) != 0) return PFLOW_ERR_NOCURVE;
    // The flows are interpolated first, then both power laws are read at each of them and their
    // throws interpolated by the same f.
    const float x[2] = {ca[0].qv + (cb[0].qv - ca[0].qv) * f, ca[1].qv + (cb[1].qv - ca[1].qv) * f};
    for (int k = 0; k < 2; ++k) {
      const float la = Ka * std::pow(x[k], na), lb = Kb * std::pow(x[k], nb);
      out[k] = qvl02pointstype{x[k], la + (lb - la) * f};
    }
    return 2;
  }
  return copy(a, a2);
}

float PFlowData::L2Isothermal(float qv, const char* value) const {
  qvl02pointstype found[2];
  qvl02pointstype* points;
  int count;
  if (l02RowCount > 0) {
    count = L2FindCurve(found, value);
    if (count < 1) return 0;
    points = found;
  } else if (l02PointCount > 0) {
    // The cast only fits the parameter type; L2Factors does not write to the points.
    points = const_cast<qvl02pointstype*>(l02Points);
    count = l02PointCount;
  } else {
    return 0;
  }
  float n, K;
  if (L2Factors(points, count, &n, &K) != 0) return 0;
  float L = K * std::pow(qv, n);
  ParamL2Corr(&L);
  return L;
}
