// Pressure-drop and damper calculations of the flow data: the two interpolations, the floating-k
// curve, the pressure range at an air flow, the damper position for a pressure and back.
#include <cmath>

#include "PDiagrams/PFlowData.h"

namespace {
// The quadratic law dp = k qv^2 through a row.
float Quadratic(float rowQv, float rowDp, float qv) { return rowDp * qv * qv / (rowQv * rowQv); }
// The k of the same law. It does not depend on the air flow, so rows taken at different flows can
// be compared: qv 100 and dp 50 give 0.005. The row's qv must not be 0.
float Coefficient(const damperrowtype& r) { return r.dp / (r.qv * r.qv); }
}  // namespace

// Interpolates the logarithm of y linearly over x: halfway between y 10 and y 1000 lies 100. Both
// y must be positive, and x is not clamped to the interval.
float PFlowData::LinLogInterp(float x1, float x2, float x, float y1, float y2) {
  if (std::fabs(x1 - x2) < x1 / 99999999.9f) return y1;
  double e = std::log10(double{y1}) + (std::log10(double{y2}) - std::log10(double{y1})) / (x2 - x1) * (x - x1);
  return static_cast<float>(std::pow(10.0, e));
}

// The counterpart with the logarithm on x: 100 lies midway between 10 and 1000, giving the mean of
// y1 and y2. All x must be positive.
float PFlowData::LogLinInterp(float x1, float x2, float x, float y1, float y2) {
  if (std::fabs(x1 - x2) < x1 / 99999999.9f) return y1;
  return y1 + (y2 - y1) / (std::log10(x2) - std::log10(x1)) * (std::log10(x) - std::log10(x1));
}

float PFlowData::FloatingDp(float qv) const {
  float dp = FloatingDpRaw(qv);
  // A result of 0 means there is no usable curve, so it is passed on uncorrected.
  if (dp != 0) ParamDpCorr(qv, &dp);
  return dp;
}

// Follows the power law dp = K qv^e between neighbouring points and the quadratic law beyond
// either end. Points must ascend in air flow. With (100, 10) and (200, 40), e is 2 and K is 0.001,
// so qv 150 gives 22.5.
float PFlowData::FloatingDpRaw(float qv) const {
  const int n = qvdpCount;
  if (n <= 0) return 0;
  const qvdppointtype& p0 = qvdpPoints[0];
  const qvdppointtype& last = qvdpPoints[n - 1];
  float dp;
  if (p0.qv <= 0 || p0.dp <= 0) return 0;
  if (qv < p0.qv) {
    dp = Quadratic(p0.qv, p0.dp, qv);
  } else if (last.qv <= 0 || last.dp <= 0) {
    return 0;
  } else if (qv > last.qv) {
    dp = Quadratic(last.qv, last.dp, qv);
  } else if (qv == last.qv) {
    dp = last.dp;
  } else {
    int i = 1;
    for (; i < n; ++i) {
      // The logarithms below need positive values, so a bad point met during the search voids the
      // result.
      if (qvdpPoints[i].qv <= 0 || qvdpPoints[i].dp <= 0) return 0;
      if (qvdpPoints[i].qv > qv) break;
    }
    if (i >= n) i = n - 1;
    const qvdppointtype &a = qvdpPoints[i - 1], &b = qvdpPoints[i];
    float e = (std::log10(b.dp) - std::log10(a.dp)) / (std::log10(b.qv) - std::log10(a.qv));
    float K = b.dp / std::pow(b.qv, e);
    dp = K * std::pow(qv, e);
  }
  return dp;
}

short PFlowData::MinMaxDptot(float qv, float* low, float* high) const {
  *low = *high = 0;
  if (sizeCount == 0) return PFLOW_ERR_INPUT;
  switch (dataType) {
    case 10:
    case 11:
      if (constCount == 0 || constPoint.qv <= 0) return PFLOW_ERR_INPUT;
      *low = *high = Quadratic(constPoint.qv, constPoint.dp, qv);
      break;
    case 12:  // the parameter correction follows below, once
      *low = *high = FloatingDpRaw(qv);
      break;
    case 20:
    case 22:
      // The damper rows run from the highest k to the lowest, so the first gives the upper limit
      // and the last the lower.
      if (damperCount == 0 || damperRows[0].qv <= 0 || damperRows[damperCount - 1].qv <= 0) return PFLOW_ERR_INPUT;
      *high = Quadratic(damperRows[0].qv, damperRows[0].dp, qv);
      *low = Quadratic(damperRows[damperCount - 1].qv, damperRows[damperCount - 1].dp, qv);
      break;
    case 30:
    case 13:
      *low = sizeData.dpMin;
      *high = sizeData.dpMax;
      break;
    default:
      return PFLOW_ERR_TYPE;
  }
  ParamDpCorr(qv, low);
  ParamDpCorr(qv, high);
  return 0;
}

// Any error becomes 0 here; callers that need the reason must use MinMaxDptot.
float PFlowData::DptotMin(float qv) const {
  float lo, hi;
  return MinMaxDptot(qv, &lo, &hi) == 0 ? lo : 0;
}

float PFlowData::DptotMax(float qv) const {
  float lo, hi;
  return MinMaxDptot(qv, &lo, &hi) == 0 ? hi : 0;
}

short PFlowData::DamperPos(float qv, float dp, float* pos) const {
  *pos = 0;
  if (qv < 1e-6f || dp < 1e-6f || sizeCount == 0) return PFLOW_ERR_INPUT;
  if (dataType != 20 && dataType != 22) return 2;
  if (damperCount <= 0 || damperRows[0].qv < 1e-6f) return PFLOW_ERR_INPUT;
  // The rows hold pressures without the parameter correction, so it has to come off dp before k is
  // compared with them.
  ParamRemoveDpCorr(qv, &dp);
  const float k = dp / (qv * qv);
  // One percent of tolerance: a k slightly above the first row's goes on to the interpolation and
  // may give a position just outside the table.
  if (k > 1.01f * Coefficient(damperRows[0])) {
    *pos = damperRows[0].position;
    return 1;
  }
  const damperrowtype& last = damperRows[damperCount - 1];
  if (last.qv < 1e-6f) return PFLOW_ERR_INPUT;
  if (k < Coefficient(last) / 1.01f) {
    *pos = last.position;
    return PFLOW_ERR_INPUT;
  }
  int i = 1;
  for (; i < damperCount; ++i) {
    if (damperRows[i].qv < 1e-6f) return PFLOW_ERR_INPUT;
    if (Coefficient(damperRows[i]) < k) break;
  }
  // Reached with a single row, or when k equals the last row's or lies within the tolerance below
  // it.
  if (i >= damperCount) {
    *pos = last.position;
    return 0;
  }
  const damperrowtype &a = damperRows[i - 1], &b = damperRows[i];
  float d1 = Quadratic(a.qv, a.dp, qv), d2 = Quadratic(b.qv, b.dp, qv);
  if (std::fabs(d1 - d2) < 1e-5f) {
    *pos = b.position;
  } else {
    // The weight f is 1 at row a and 0 at row b. With d1 100, d2 1 and dp 10 it is 0.5, so
    // positions 20 and 40 give 30.
    float f = (std::log10(dp) - std::log10(d2)) / (std::log10(d1) - std::log10(d2));
    *pos = b.position + (a.position - b.position) * f;
  }
  return 0;
}

short PFlowData::DamperPosFixed(float qv, float dp, float* pos) const {
  *pos = 0;
  if (qv < 1e-6f || dp < 1e-6f || sizeCount == 0) return PFLOW_ERR_INPUT;
  if (dataType != 20 && dataType != 22) return 2;
  if (damperCount <= 0 || damperRows[0].qv < 1e-6f) return PFLOW_ERR_INPUT;
  // This must precede the removal of the correction, because DamperPos removes it itself.
  if (damperCount < 3) return DamperPos(qv, dp, pos);
  ParamRemoveDpCorr(qv, &dp);
  const float k = dp / (qv * qv);
  if (!(Coefficient(damperRows[0]) > k)) {
    *pos = damperRows[0].position;
    return 1;
  }
  const damperrowtype& last = damperRows[damperCount - 1];
  if (last.qv < 1e-6f) return PFLOW_ERR_INPUT;
  if (!(Coefficient(last) < k)) {
    *pos = last.position;
    return PFLOW_ERR_INPUT;
  }
  int best = -1;
  double bestD = 0;
  for (int i = 0; i < damperCount; ++i) {
    const damperrowtype& r = damperRows[i];
    if (r.qv < 1e-6f || r.dp < 1e-6f) return PFLOW_ERR_INPUT;
    // Distance is measured as a pressure ratio: for dp 40 between rows giving 10 and 100, the row
    // with 100 wins, although 10 is nearer in Pa.
    double d = std::fabs(std::log10(double{Coefficient(r)} * qv * qv) - std::log10(double{dp}));
    if (best < 0 || d < bestD) best = i, bestD = d;
  }
  *pos = damperRows[best].position;
  return 0;
}

float PFlowData::DptotDamperPos(float qv, float pos) const {
  if (sizeCount == 0) return -400.0f;
  // DptotMin already includes the parameter correction, so its result is returned directly.
  if (dataType != 20 && dataType != 22 && dataType != 13) return DptotMin(qv);
  const int n = damperCount;
  if (n == 0 || damperRows[0].qv < 1e-7f) return 0;
  float dp;
  if (n == 1) {
    dp = Quadratic(damperRows[0].qv, damperRows[0].dp, qv);
  } else {
    const float first = damperRows[0].position, lastPos = damperRows[n - 1].position;
    // Positions may rise or fall along the table; the clamp and the search handle both directions.
    const bool down = first > lastPos;
    const float lo = down ? lastPos : first, hi = down ? first : lastPos;
    pos = pos < lo ? lo : pos > hi ? hi : pos;
    int i = 0;
    while (i < n - 2 && !(down ? damperRows[i + 1].position < pos : damperRows[i + 1].position > pos)) ++i;
    const damperrowtype &a = damperRows[i], &b = damperRows[i + 1];
    if (a.qv < 1e-7f || b.qv < 1e-7f) return 0;
    // Linear in position and logarithmic in pressure, the same rule DamperPos uses in reverse.
    dp = LinLogInterp(a.position, b.position, pos, Quadratic(a.qv, a.dp, qv), Quadratic(b.qv, b.dp, qv));
  }
  ParamDpCorr(qv, &dp);
  return dp;
}
