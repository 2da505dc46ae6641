// Sound calculations of the flow data: the sound power of the octave bands at an air flow and a
// pressure drop by the kind of product, band corrections, the A-weighted room level and the
// end-reflection attenuation.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "PDiagrams/PFlowData.h"
#include "PDiagrams/internal/DuctSize.h"

namespace {

// Keeps a level within 0 to 99. The corrections of LwFinish are added after this, so a final level
// can still leave that range.
float Limit(float v) { return v > 99 ? 99 : v < 0 ? 0 : v; }

// Chooses the two rows around target t among the candidates (visited in table order) by a key:
// false with fewer than two candidates. A row beyond the pair on the target's side moves the pair
// over, the bound it pushes out becoming the other bound, so the two rows are neighbours round
// the target (rows at 50, 100, 150 and 200 give 100 and 150 for 120): a level is never
// interpolated across a stored row.
template <class Key>
bool Bracket(const std::vector<const soundrowtype*>& rows, Key key, float t, const soundrowtype** lo,
             const soundrowtype** hi) {
  if (rows.size() < 2) return false;
  *lo = rows[0];
  *hi = rows[1];
  // The starting pair is ordered by key and not by table position, since the loop tells the lower
  // bound from the upper one.
  if (key(**hi) < key(**lo)) std::swap(*lo, *hi);
  for (size_t i = 2; i < rows.size(); ++i) {
    const soundrowtype* r = rows[i];
    if (key(*r) < key(**lo)) {
      // A row below the pair matters only while the target is below the lower bound too. A target
      // outside all rows ends with the two outermost rows on its side, so the callers extrapolate
      // from them.
      if (key(**lo) > t) *hi = *lo, *lo = r;
    } else if (key(*r) > key(**hi)) {
      if (key(**hi) < t) *lo = *hi, *hi = r;
    } else if (key(*r) >= t) {
      *hi = r;
    } else {
      *lo = r;
    }
  }
  return true;
}

float ByQv(const soundrowtype& r) { return r.qv; }
float ByDp(const soundrowtype& r) { return r.dp; }

}  // namespace

// Chooses the variant by dataType after the common checks. Every error leaves the eight bands at
// zero, because the variants write levels to lw only when nothing can fail any more.
short PFlowData::Lw(float qv, float dp, float* lw, const ovuductsizetype* duct) const {
  for (int b = 0; b < 8; ++b) lw[b] = 0;
  if (qv < 0.001f) return PFLOW_ERR_INPUT;
  if (sizeCount == 0) return PFLOW_ERR_TYPE;
  if (soundCount < 2) return PFLOW_ERR_SOUND;
  switch (dataType) {
    case 10:
    case 12:
    case 11: return LwConstkFloatkConstv(qv, dp, lw, duct);
    case 20:
    case 22:
    case 13: return LwDamperQVDamperVConstL(qv, dp, lw, duct);
    case 30: return LwConstQV(qv, dp, lw, duct);
    default: return PFLOW_ERR_TYPE;
  }
}

// The area correction of the duct (when the product has a size factor) and the parameter
// correction, common to every variant. Without a duct the area correction is left out.
short PFlowData::LwFinish(float* lw, const ovuductsizetype* duct) const {
  if (std::fabs(lwAreaFactor) > 0.1f && duct) {
    double a = duct->kind == 0 ? 0.785398163375 * duct->b / 1000 * duct->b / 1000 : duct->b / 1000.0 * duct->h / 1000.0;
    if (a < 1e-7) return 0;
    // A factor of 3 gives 10 log10 of the area in square metres: a rectangular duct of 1000 by 100
    // mm has 0.1 and gets -10 dB in every band.
    for (int b = 0; b < 8; ++b) lw[b] += static_cast<float>(lwAreaFactor / 3 * 10 * std::log10(a));
  }
  ParamLwCorr(lw);
  return 0;
}

// The caller's pressure is ignored, as the air flow alone fixes it through DptotMin. The parameter
// correction is then taken off so that the pressure compares with those stored in the rows.
short PFlowData::LwConstkFloatkConstv(float qv, float, float* lw, const ovuductsizetype* duct) const {
  for (int b = 0; b < 8; ++b) lw[b] = 0;
  float dp = DptotMin(qv);
  ParamRemoveDpCorr(qv, &dp);
  if (dp <= 1e-7f) return PFLOW_ERR_SOUND;
  std::vector<const soundrowtype*> all;
  for (int i = 0; i < soundCount; ++i) all.push_back(&soundRows[i]);
  const soundrowtype *lo, *hi;
  if (!Bracket(all, ByQv, qv, &lo, &hi)) return PFLOW_ERR_SOUND;
  for (int b = 0; b < 8; ++b) {
    // The pair is chosen by air flow in both cases, but only type 12 interpolates along it; types
    // 10 and 11 interpolate along the pressure.
    float v = dataType == 12 ? LogLinInterp(lo->qv, hi->qv, qv, lo->lw[b], hi->lw[b])
                             : LogLinInterp(lo->dp, hi->dp, dp, lo->lw[b], hi->lw[b]);
    lw[b] = Limit(v);
  }
  return LwFinish(lw, duct);
}

// Treats the rows as curves of constant k = dp / qv², picks two neighbouring curves, reads the
// level on each at the same pressure, then interpolates between them along the air flow.
short PFlowData::LwDamperQVDamperVConstL(float qv, float dp, float* lw, const ovuductsizetype* duct) const {
  for (int b = 0; b < 8; ++b) lw[b] = 0;
  float low, high;
  MinMaxDptot(qv, &low, &high);
  if (dp > high) dp = high;
  if (dp < low) dp = low;
  ParamRemoveDpCorr(qv, &dp);
  const float k = dp / (qv * qv);
  std::vector<float> K;
  std::vector<float> rowK(soundCount);
  for (int i = 0; i < soundCount; ++i) {
    const soundrowtype& r = soundRows[i];
    if (r.qv < 0.001f || r.dp < 0.001f) return PFLOW_ERR_SOUND;
    rowK[i] = r.dp / (r.qv * r.qv);
    bool listed = false;
    // A row within 10 % of a listed k belongs to that curve: with 100 listed, 95 joins it and 85
    // starts a new one.
    for (float c : K) listed = listed || std::fabs(rowK[i] - c) < 0.1f * c;
    if (listed) continue;
    if (K.size() == 20) return PFLOW_ERR_SOUND;
    K.push_back(rowK[i]);
  }
  if (K.size() < 2) return PFLOW_ERR_SOUND;
  // Relies on the curves being listed with falling k. The search ends at the last but one so that
  // j + 1 exists: for curves 100, 50, 20 and 10, a k of 30 picks 50 and 20, and a k of 5 picks 20
  // and 10.
  size_t j = 0;
  for (size_t m = 1; m + 2 <= K.size(); ++m)
    if (K[m] > k) j = m;
  const float K1 = K[j], K2 = K[j + 1];
  if (!(K1 > K2)) return PFLOW_ERR_SOUND;
  // The air flow at which each curve has the pressure dp: at dp 100 the curves 400 and 100 give
  // 0.5 and 1.
  const float q[2] = {std::sqrt(dp / K1), std::sqrt(dp / K2)};
  float level[2][8];
  for (int c = 0; c < 2; ++c) {
    const float Kc = c == 0 ? K1 : K2;
    std::vector<const soundrowtype*> rows;
    for (int i = 0; i < soundCount; ++i)
      if (std::fabs(rowK[i] - Kc) <= 0.1f * Kc) rows.push_back(&soundRows[i]);
    const soundrowtype *lo, *hi;
    if (!Bracket(rows, ByQv, q[c], &lo, &hi)) return PFLOW_ERR_SOUND;
    for (int b = 0; b < 8; ++b) level[c][b] = LogLinInterp(lo->dp, hi->dp, dp, lo->lw[b], hi->lw[b]);
  }
  for (int b = 0; b < 8; ++b) lw[b] = Limit(LogLinInterp(q[0], q[1], qv, level[0][b], level[1][b]));
  return LwFinish(lw, duct);
}

short PFlowData::LwConstQV(float qv, float dp, float* lw, const ovuductsizetype* duct) const {
  for (int b = 0; b < 8; ++b) lw[b] = 0;
  float low, high;
  MinMaxDptot(qv, &low, &high);
  // Outside the working range the level is taken at the nearest edge and extra holds the rest, 30
  // log10 of the ratio: twice the highest pressure adds about 9 dB. The parts for pressure and air
  // flow add up.
  float extra = 0;
  if (dp < low) {
    extra = 30 * (std::log10(dp) - std::log10(low));
    dp = low;
  } else if (dp > high) {
    extra = 30 * (std::log10(dp) - std::log10(high));
    dp = high;
  }
  if (qv < sizeData.qvMin) {
    extra += 30 * (std::log10(qv) - std::log10(sizeData.qvMin));
    qv = sizeData.qvMin;
  } else if (qv > sizeData.qvMax) {
    extra += 30 * (std::log10(qv) - std::log10(sizeData.qvMax));
    qv = sizeData.qvMax;
  }
  ParamRemoveDpCorr(qv, &dp);
  std::vector<float> Q;
  for (int i = 0; i < soundCount; ++i) {
    const soundrowtype& r = soundRows[i];
    if (r.qv < 0.001f || r.dp < 0.001f) return PFLOW_ERR_SOUND;
    bool listed = false;
    for (float c : Q) listed = listed || std::fabs(r.qv - c) < 0.1f;
    if (listed) continue;
    if (Q.size() == 20) return PFLOW_ERR_SOUND;
    Q.push_back(float{r.qv});  // copied out of the packed row
  }
  if (Q.size() < 2) return PFLOW_ERR_SOUND;
  // Takes the first flow above qv, from the second on so that j - 1 exists, else the last. Flows
  // listed as 100, 200 and 300 give the pair 200 and 300 for 250. This relies on rising order.
  size_t j = Q.size() - 1;
  for (size_t m = 1; m < Q.size(); ++m)
    if (Q[m] > qv) {
      j = m;
      break;
    }
  const float Qab[2] = {Q[j - 1], Q[j]};
  float level[2][8];
  for (int c = 0; c < 2; ++c) {
    std::vector<const soundrowtype*> rows;
    for (int i = 0; i < soundCount; ++i)
      if (std::fabs(soundRows[i].qv - Qab[c]) <= 0.1f) rows.push_back(&soundRows[i]);
    const soundrowtype *lo, *hi;
    if (!Bracket(rows, ByDp, dp, &lo, &hi)) return PFLOW_ERR_SOUND;
    for (int b = 0; b < 8; ++b) {
      float v = LogLinInterp(lo->dp, hi->dp, dp, lo->lw[b], hi->lw[b]);
      // Only the top is limited here; a negative level goes into the interpolation as it is, and
      // the final limit comes after extra is added.
      level[c][b] = v > 99 ? 99 : v;
    }
  }
  for (int b = 0; b < 8; ++b) lw[b] = Limit(LogLinInterp(Qab[0], Qab[1], qv, level[0][b], level[1][b]) + extra);
  return LwFinish(lw, duct);
}

short PFlowData::DLw(float qv, float dp, float* dlw) const {
  for (int b = 0; b < 8; ++b) dlw[b] = 0;
  if (sizeCount == 0) return 0;
  if (dlwRowCount != 0) {
    for (int b = 0; b < 8; ++b) dlw[b] = dlwRow[b];
  } else if (dlwRowsCount == 1) {
    for (int b = 0; b < 8; ++b) dlw[b] = dlwRows[0].dlw[b];
  } else if (dataType >= 20 && dlwRowsCount > 1 && dlwRows[1].x > dlwRows[0].x) {
    const float x0 = dlwRows[0].x, x1 = dlwRows[1].x;
    float f = 0;
    if (dataType == 30) {
      f = (qv - x0) / (x1 - x0);
    } else {
      float p;
      // Without a usable damper position f stays 0 and the first row applies unchanged. f is not
      // limited, so a position beyond the two rows extrapolates.
      if (DamperPos(qv, dp, &p) >= -1) f = (p - x0) / (x1 - x0);
    }
    for (int b = 0; b < 8; ++b) dlw[b] = dlwRows[0].dlw[b] + (dlwRows[1].dlw[b] - dlwRows[0].dlw[b]) * f;
  }
  ParamDLwCorr(dlw);
  return 0;
}

float PFlowData::LpA(const float* lw) const {
  static const float kA[8] = {-26.2f, -16.1f, -8.6f, -3.2f, 0.0f, 1.2f, 1.0f, -1.1f};
  double s = lw[0] + kA[0] - roomDamp;
  for (int b = 1; b < 8; ++b) {
    double a = lw[b] + kA[b] - roomDamp;
    double hi = std::max(s, a), lo = std::min(s, a);
    // Adds two levels as powers: 40 and 40 give about 43. Starting from the larger one keeps the
    // power of ten at or below 1.
    s = hi + 10 * std::log10(1 + std::pow(10.0, -(hi - lo) / 10));
  }
  return static_cast<float>(s);
}

float PFlowData::EndRefA(int band, float area) {
  static const struct {
    double limit;
    bool inclusive;
    double c[6];
  } kBands[5] = {
      {2.0, true, {-4.180323, 0.005358645, 4.479978, -2.089967, 2.89852, -0.8244423}},
      {2.0, false, {-5.132286, -0.006359372, -4.883283, 9.80316, -5.098264, 1.19296}},
      {0.6, false, {-3.530523, 0.01298109, -5.984685, 8.345772, -2.697747, 0.3195841}},
      {0.2, false, {-2.109755, 0.0184693, -5.735232, 12.5837, -9.256503, 2.383516}},
      {0.05, false, {-0.06347646, 0.01996665, -0.5754496, 1.910558, -1.943477, 0.5582853}},
  };
  if (band < 0 || band > 4 || !(area > 0)) return 0;
  const auto& k = kBands[band];
  if (k.inclusive ? area > k.limit : area >= k.limit) return 0;
  double a = area;
  // At area 1 the logarithm is 0 and band 0 gives about 4.47. A negative result counts as no
  // attenuation.
  double v = k.c[0] * std::log(a) + k.c[1] / a + k.c[2] + k.c[3] * a + k.c[4] * a * a + k.c[5] * a * a * a;
  return v < 0 ? 0.0f : static_cast<float>(v);
}

// Changes the stored rows themselves, so a second call would subtract the attenuation again.
void PFlowData::CheckEndReflection() {
  if (soundCount == 0 || ductArea < 1e-6f) return;
  for (const char* cls : {"ASD", "AED", "CCB"})
    if (!std::strncmp(productClass, cls, 3)) return;
  for (int b = 0; b < 8; ++b) {
    const int e = static_cast<int>(std::floor(EndRefA(b, ductArea) + 0.5f));
    for (int i = 0; i < soundCount; ++i) {
      uint8_t& l = soundRows[i].lw[b];
      // A level not above the attenuation becomes 0, as the unsigned byte would otherwise wrap
      // round.
      l = l > e ? static_cast<uint8_t>(l - e) : 0;
    }
  }
}
