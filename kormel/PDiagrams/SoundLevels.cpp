// The sound level search of the pressure-drop diagram: sound rows prepared and grouped, the level
// list, and the search of the pressure (or air flow) at which a group reaches a level.
#include "PDiagrams/internal/SoundLevels.h"

#include <algorithm>
#include <cmath>

namespace pdiagrams {

namespace {

// The A-weighted level of an entry's bands.
float Level(const PFlowData& f, const lwpointtype& e) { return f.LpA(e.lw); }

// The A-weighted level at x of the bands interpolated between entries a and b (linear in the
// level, logarithmic in the searched quantity; extrapolated outside the two).
float LevelAt(const PFlowData& f, const lwpointtype& a, const lwpointtype& b, float x) {
  float lw[8];
  for (int i = 0; i < 8; ++i) lw[i] = PFlowData::LogLinInterp(a.dp, b.dp, x, a.lw[i], b.lw[i]);
  return f.LpA(lw);
}

// Groups the prepared rows: a row starts a new group while fewer than kMaxGroups exist and its
// key differs from the one that started the current group by more than the tolerance (relative
// to that key for damper curves, absolute for air flows). The groups' keys go to keys. False when
// a group of one row ends and single rows are refused.
bool Group(lwpointtype* rows, int count, bool relative, bool refuseSingle, float* keys, short* groups) {
  int n = 1, first = 0;
  keys[0] = rows[0].k;
  rows[0].group = 0;
  for (int i = 1; i < count; ++i) {
    const float start = keys[n - 1];
    const float limit = relative ? 0.1f * start : 0.1f;
    if (n < kMaxGroups && std::fabs(rows[i].k - start) > limit) {
      if (refuseSingle && i - first == 1) return false;
      keys[n++] = rows[i].k;
      first = i;
    }
    rows[i].group = static_cast<int16_t>(n - 1);
  }
  *groups = static_cast<short>(n);
  return true;
}

// The proposed levels from the lowest and highest row level: 5 dB multiples from 25 dB, at most
// 60 dB at the top, at most 10 levels.
void Propose(float lowest, float highest, float fixedStep, float* levels, short* nlevels, float* step, float* next,
             float* high) {
  float lo = 5 * std::floor(lowest / 5), hi = 5 * std::ceil(highest / 5);
  if (lo < 25) lo = 25;
  if (hi < lo + 5) hi = lo + 5;
  if (hi > 60) hi = 60;
  const float s = fixedStep != 0 ? fixedStep : hi - lo <= 20 ? 5.0f : 10.0f;
  short n = 0;
  float v = lo;
  while (n < 10) {
    levels[n++] = v;
    v += s;
    if (v > hi + 1) break;
  }
  *nlevels = n;
  *step = s;
  *next = v;
  *high = hi;
}

void GroupAndPropose(const PFlowData& f, SoundKind kind, float fixedStep, lwpointtype* rows, float* levels,
                     float* coefficients, short* groups, short* nlevels, float* step, float* next, float* high) {
  *groups = *nlevels = 0;
  float lowest, highest;
  const bool damper = kind == SoundKind::kDamper;
  if (!PrepareSoundRows(f, kind, rows, &lowest, &highest) ||
      !Group(rows, SoundRowCount(f), damper, damper, coefficients, groups)) {
    *groups = 0;
    return;
  }
  Propose(lowest, highest, fixedStep, levels, nlevels, step, next, high);
}

}  // namespace

bool PrepareSoundRows(const PFlowData& f, SoundKind kind, lwpointtype* rows, float* lowest, float* highest) {
  const int count = SoundRowCount(f);
  if (count < 1) return false;
  for (int i = 0; i < count; ++i) {
    const soundrowtype& s = f.soundRows[i];
    float dp = s.dp;
    f.ParamDpCorr(s.qv, &dp);
    if (s.qv < 1e-6f || dp < 1e-6f) return false;
    lwpointtype& e = rows[i];
    e.group = 0;
    e.k = kind == SoundKind::kConstantQv ? s.qv : dp / (s.qv * s.qv);
    e.dp = kind == SoundKind::kFloating ? s.qv : dp;
    for (int b = 0; b < 8; ++b) e.lw[b] = s.lw[b];
    f.ParamLwCorr(e.lw);
    const float L = Level(f, e);
    if (i == 0 || L < *lowest) *lowest = L;
    if (i == 0 || L > *highest) *highest = L;
  }
  return true;
}

float DrawSoundCurves_FindLpPointDp(const PFlowData& f, int count, const lwpointtype* rows, float level, short group) {
  int i = 0;
  while (i < count && rows[i].group != group) ++i;
  if (i == count) return 0;
  int j = i;
  while (j < count - 1 && rows[j + 1].group == group) ++j;
  if (j == i) return 0;
  while (i < j - 1 && Level(f, rows[i + 1]) < level) ++i;
  const lwpointtype &a = rows[i], &b = rows[i + 1];
  float lo = a.dp, hi = b.dp;
  if (Level(f, a) >= level) {
    // Below the segment: step down by decades until the level is passed.
    hi = a.dp;
    for (;;) {
      lo *= 0.1f;
      if (LevelAt(f, a, b, lo) < level) break;
      hi = lo;
      if (lo < 0.01f) return 0;
    }
  } else if (Level(f, b) < level) {
    // Above the segment: double until the level is passed.
    lo = b.dp;
    for (;;) {
      hi *= 2;
      if (LevelAt(f, a, b, hi) > level) break;
      lo = hi;
      if (hi > 20000) return 0;
    }
  }
  for (int n = 0; n < 1002; ++n) {
    const float mid = (lo + hi) / 2, L = LevelAt(f, a, b, mid);
    if (std::fabs(level - L) < 0.1f) return mid;
    if (L <= level)
      lo = mid;
    else
      hi = mid;
  }
  return 0;
}

void DrawSoundCurves_FindLpMinMax(const PFlowData& f, short lpLwStep, lwpointtype* rows, float* levels,
                                  float* coefficients, short* groups, short* nlevels, float* step, float* next,
                                  float* high) {
  GroupAndPropose(f, SoundKind::kDamper, lpLwStep, rows, levels, coefficients, groups, nlevels, step, next, high);
}

void DrawSoundCurves_FindLpMinMaxConstQv(const PFlowData& f, lwpointtype* rows, float* levels, float* coefficients,
                                         short* groups, short* nlevels, float* step, float* next, float* high) {
  GroupAndPropose(f, SoundKind::kConstantQv, 0, rows, levels, coefficients, groups, nlevels, step, next, high);
}

int SoundLevelList(const PFlowData& f, short lpLwStep, const float* fallback, int fallbackCount, float* levels) {
  const int lo = f.lpRange[0], hi = f.lpRange[1];
  if (lo >= 1 && hi >= 1 && lpLwStep >= 1) {
    const int n = std::min((hi - lo) / lpLwStep + 1, kMaxLevels);
    for (int j = 0; j < n; ++j) levels[j] = static_cast<float>(lo + j * lpLwStep);
    return std::max(n, 0);
  }
  const int n = std::min(fallbackCount, kMaxLevels);
  std::copy(fallback, fallback + n, levels);
  return n;
}

}  // namespace pdiagrams
