// The sound marks of the pressure-drop diagram: where a product reaches given A-weighted sound
// pressure levels in the room, as circles on its single pressure curve or as smooth curves of
// equal level across its damper positions or airflows, found by searching the sound of its rows.
#include "views/internal/DeviceDiagram.h"

#include "PLib/gwcurve.h"
#include "PLib/gwgdi.h"
#include "PLib/gwlabels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>

namespace {

// The room damping is one setting of the product-data library that every level of zrca_LpA
// subtracts: diagrams drawn at once hand it over and read their levels under this lock.
std::mutex levelLock;

float RowLevel(const BL_SOUNDROW& row) { return zrca_LpA(row.bands); }

// The level of the bands interpolated between rows a and b at the search value x.
float LevelAt(const BL_SOUNDROW& a, const BL_SOUNDROW& b, float x) {
  float bands[8];
  for (int i = 0; i < 8; ++i)
    bands[i] = zrca_loglin_interp(a.value, b.value, x, a.bands[i], b.bands[i]);
  return zrca_LpA(bands);
}

// The pen, brush, font, text colour and alignment of the sound marks, given back on every way out.
class MarkTools {
public:
  MarkTools(HDC dc, HPEN pen, HFONT font, bool brush) : dc_(dc) {
    pen_ = gwselectobject(dc, pen);
    brush_ = brush ? gwselectobject(dc, GetStockObject(LTGRAY_BRUSH)) : nullptr;
    font_ = gwselectobject(dc, font);
    colour_ = SetTextColor(dc, RGB(255, 0, 0));
    align_ = SetTextAlign(dc, TA_LEFT | TA_TOP);
  }
  ~MarkTools() {
    gwselectobject(dc_, pen_);
    gwselectobject(dc_, brush_);
    gwselectobject(dc_, font_);
    SetTextColor(dc_, colour_);
    SetTextAlign(dc_, align_);
  }
  MarkTools(const MarkTools&) = delete;
  MarkTools& operator=(const MarkTools&) = delete;

private:
  HDC dc_;
  HGDIOBJ pen_, brush_, font_;
  COLORREF colour_;
  UINT align_;
};

}  // namespace

int BL_DiagramSoundLevels(float lowest, float highest, float levels[10]) {
  const float lo = std::max(25.0f, 5 * std::floor(lowest / 5));
  const float hi = std::min(60.0f, std::max(lo + 5, 5 * std::ceil(highest / 5)));
  const float step = hi - lo > 20 ? 10.0f : 5.0f;
  int n = 0;
  for (float level = lo; n < 10 && level <= hi + 1; level += step)
    levels[n++] = level;
  return n;
}

float BL_DiagramFindLevel(int count, const BL_SOUNDROW* rows, float target, int group) {
  int i = 0;
  while (i < count && rows[i].group != group)
    ++i;
  if (i >= count)
    return 0;
  int j = i;
  while (j + 1 < count && rows[j + 1].group == group)
    ++j;
  if (j == i)
    return 0;
  while (i < j - 1 && RowLevel(rows[i + 1]) < target)
    ++i;
  const BL_SOUNDROW &a = rows[i], &b = rows[i + 1];
  float lo = a.value, hi = b.value;
  if (RowLevel(a) >= target) {
    lo = hi = a.value;
    for (;;) {
      lo *= 0.1f;
      if (LevelAt(a, b, lo) < target)
        break;
      hi = lo;
      if (lo < 0.01f)
        return 0;
    }
  } else if (RowLevel(b) < target) {
    lo = hi = b.value;
    for (;;) {
      hi *= 2;
      if (LevelAt(a, b, hi) > target)
        break;
      lo = hi;
      if (hi > 20000)
        return 0;
    }
  }
  for (int step = 0; step < 1002; ++step) {
    const float mid = (lo + hi) / 2;
    const float level = LevelAt(a, b, mid);
    if (std::fabs(target - level) < 0.1f)
      return mid;
    if (level <= target)
      lo = mid;
    else
      hi = mid;
  }
  return 0;
}

int BL_DIAGRAMSTATE::PrepareRows(BL_SOUNDROW* rows, bool floating) const {
  const int n = std::min<int>(fd_.nsound, ZR_MAXSOUND);
  for (int i = 0; i < n; ++i) {
    const zrsoundtype& in = fd_.sound[i];
    const float q = in.q;
    if (q < 1e-6f)
      return 0;
    const float dp = Corrected(q, in.dp);
    if (dp < 1e-6f)
      return 0;
    BL_SOUNDROW& row = rows[i];
    row.group = 0;
    row.k = dp / (q * q);
    row.value = floating ? q : dp;
    for (int b = 0; b < 8; ++b)
      row.bands[b] = in.lw[b];
    LevelCorrected(row.bands);
  }
  zrca_setroomdamp(static_cast<float>(roomDamping_));
  return n;
}

void BL_DIAGRAMSTATE::LevelLabel(DiagramLabels* labels, int x, int y, float level, bool* first) const {
  char text[80];
  if (*first && lpaLabel_[0])
    std::snprintf(text, sizeof text, "%0.0f %s", level, lpaLabel_);
  else
    std::snprintf(text, sizeof text, "%0.0f", level);
  labels->Text(x, y, text);
  *first = false;
}

void BL_DIAGRAMSTATE::DrawSoundConstant(HDC dc, DiagramLabels* labels) { DrawSoundMarks(dc, labels, false); }
void BL_DIAGRAMSTATE::DrawSoundFloating(HDC dc, DiagramLabels* labels) { DrawSoundMarks(dc, labels, true); }
void BL_DIAGRAMSTATE::DrawSoundDamper(HDC dc, DiagramLabels* labels) { DrawSoundCurves(dc, labels, false); }
void BL_DIAGRAMSTATE::DrawSoundConstantAirflow(HDC dc, DiagramLabels* labels) { DrawSoundCurves(dc, labels, true); }

void BL_DIAGRAMSTATE::DrawSoundMarks(HDC dc, DiagramLabels* labels, bool floating) {
  std::lock_guard<std::mutex> lock(levelLock);
  BL_SOUNDROW rows[ZR_MAXSOUND];
  const int n = PrepareRows(rows, floating);
  if (n == 0)
    return;
  MarkTools tools(dc, tools_.curve, tools_.label, true);
  bool first = true;
  for (float level : {25.0f, 30.0f, 35.0f, 40.0f}) {
    const float v = BL_DiagramFindLevel(n, rows, level, 0);
    if (v < 0.0001f)
      continue;
    float q, dp, y;
    if (floating) {
      q = v;
      dp = zrca_floating_dp(&fd_, q);
      y = Converted(q, dp);
    } else {
      dp = v;
      q = std::sqrt(v / rows[0].k);
      y = Converted(q, rows[0].k * q * q);
    }
    if (!(xmin_ <= q && q <= xmax_ && ymin_ <= dp && dp <= ymax_))
      continue;
    const int r = width_ / 100;
    gwcircle(dc, X(q), Y(y), r);
    labels->Avoid(RECT{X(q) - r, Y(y) - r, X(q) + r, Y(y) + r});
    LevelLabel(labels, X(q) + r, Y(y), level, &first);
  }
}

void BL_DIAGRAMSTATE::DrawSoundCurves(HDC dc, DiagramLabels* labels, bool byAirflow) {
  std::lock_guard<std::mutex> lock(levelLock);
  BL_SOUNDROW rows[ZR_MAXSOUND];
  const int n = PrepareRows(rows, false);
  if (n == 0)
    return;
  // Groups: rows along one damper curve (k within a tenth of the group's first) or at one airflow
  // (within 0.1 l/s of the group's first); a damper group of a single row ends the drawing.
  float keys[20];
  int groups = 0, inGroup = 0;
  for (int i = 0; i < n; ++i) {
    const float key = byAirflow ? fd_.sound[i].q : rows[i].k;
    bool start = groups == 0;
    if (!start && groups < 20) {
      const float first = keys[groups - 1];
      start = byAirflow ? std::fabs(key - first) > 0.1f : std::fabs(key - first) > 0.1f * first;
    }
    if (start) {
      if (!byAirflow && groups > 0 && inGroup == 1)
        return;
      keys[groups++] = key;
      inGroup = 0;
    }
    ++inGroup;
    rows[i].group = static_cast<int16_t>(groups - 1);
  }
  float lowest = RowLevel(rows[0]), highest = lowest;
  for (int i = 1; i < n; ++i) {
    lowest = std::min(lowest, RowLevel(rows[i]));
    highest = std::max(highest, RowLevel(rows[i]));
  }
  float levels[10];
  const int nlevels = BL_DiagramSoundLevels(lowest, highest, levels);

  MarkTools tools(dc, tools_.curve, tools_.label, false);
  bool first = true;
  gwpoint2Dtype points[20];
  for (int l = 0; l < nlevels; ++l) {
    bool found = true;
    for (int g = 0; g < groups; ++g) {
      const float v = BL_DiagramFindLevel(n, rows, levels[l], g);
      if (v < 0.0001f)
        found = false;
      const float q = byAirflow ? keys[g] : std::sqrt(v / keys[g]);
      points[g] = {q, Converted(q, v)};
    }
    if (!found)
      continue;
    if (gwc_create(groups, points, 1, 1, resolution_) != 0)
      return;
    float x0, y0, x1, y1;
    if (gwc_first(&x0, &y0)) {
      while (gwc_next(&x1, &y1)) {
        Line(dc, x0, y0, x1, y1);
        x0 = x1;
        y0 = y1;
      }
    }
    gwc_release();
    auto labelled = [&](const gwpoint2Dtype& p) { return (byAirflow || p.x < xmax_) && ymin_ < p.y && p.y < ymax_; };
    const gwpoint2Dtype* at = labelled(points[groups - 1]) ? &points[groups - 1]
                              : !byAirflow && labelled(points[0]) ? &points[0]
                                                                  : nullptr;
    if (at)
      LevelLabel(labels, X(at->x) + width_ / 200, Y(at->y), levels[l], &first);
  }
}
