// The sound marks of the pressure-drop diagram: the points where a size reaches the levels of its
// level list (circled for one size, kept for the joins of several), curves of equal level across
// damper positions or air flows, their level values and the label of the level kind, and the
// joins of the points of several sizes with the sizes' labels.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "PDiagrams/PDiagramCommon.h"
#include "PDiagrams/internal/DiagramDraw.h"
#include "PDiagrams/internal/SoundLevels.h"
#include "PLib/PDebug.h"

namespace {

const char kSource[] = ".\\PDiagrams\\PDiagramDP";
constexpr int kTooManyPointsLine = 1405;
constexpr float kPi = 3.1415927f;
// Passed to SoundLevelList() together with the count 4 in two methods, so adding a level means
// changing that count in both.
const float kDefaultLevels[] = {25, 30, 35, 40};

// A font like the values font, turned to run along a line whose direction in logical units is
// angle degrees; the setting itself keeps escapement 0. The escapement is the line's own angle:
// the surface turns it the other way when y grows downwards, so the text follows the line on
// either surface (360 minus the angle would run it across the line, mirrored).
int TurnedFont(PDiagram* d, PLogFont& values, float angle) {
  // Tenths of a degree: 30.5 becomes 305. The value is set only while CreateFont() reads it,
  // because values is the stored setting itself.
  values.lfEscapement = static_cast<LONG>(angle * 10);
  const int font = d->CreateFont(&values);
  values.lfEscapement = 0;
  return font;
}

// "L label" while the kind label is still to be drawn (state 1), else "L".
void LevelText(char (&out)[80], float L, int* state, const char* label) {
  if (*state == 1 && *label)
    std::snprintf(out, sizeof out, "%.0f %s", double{L}, label);
  else
    std::snprintf(out, sizeof out, "%.0f", double{L});
  *state = 0;
}

}  // namespace

// Draws the sound marks of the record chosen by lwDevice. Type 30, which has no pressure curve, is
// handled here by curves over fixed flows.
int PDiagramDP::DrawSoundCurves(PDiagram* d) {
  const PFlowData& f = Record();
  if (f.soundCount == 0) return 0;
  switch (f.dataType) {
    case 10:
    case 11:
      DrawSoundCurves_LpCurvesConstant(d);
      break;
    case 12:
      // Floating data holds its pressure drop as a curve of points, never as one constant point,
      // so the marks go by the points.
      if (f.qvdpCount) DrawSoundCurves_LpCurvesFloating(d);
      break;
    case 20:
    case 22:
      DrawSoundCurves_LpCurvesDamper(d);
      break;
    case 30:
      DrawSoundCurves_LpCurvesConstantQv(d);
      break;
    default:
      break;
  }
  return 0;
}

// Finds, for each level in the list, where this size reaches it. With one record the point is
// circled and tagged at once; with several it is stored in lwDevices, and
// DrawLwPointsForManyDevices() draws the joins once all sizes are known.
void PDiagramDP::DrawSoundCurves_LpCurvesConstant(PDiagram* d) {
  const PFlowData& f = Record();
  int r = 2 * SoundCurvesLogPen.lopnWidth.x;
  // A pen width of 0 would give a circle without size, so the radius falls back to a hundredth of
  // the drawing width.
  if (r == 0) r = d->GetSize().cx / 100;
  const int pen = d->CreatePen(&SoundCurvesLogPen), brush = d->CreateBrush(&SoundCirclesLogBrush);
  pdiagrams::lwpointtype rows[60];
  float lowest, highest, levels[pdiagrams::kMaxLevels];
  if (!pdiagrams::PrepareSoundRows(f, pdiagrams::SoundKind::kConstant, rows, &lowest, &highest)) return;
  const int n = pdiagrams::SoundLevelList(f, lpLwStep, kDefaultLevels, 4, levels);
  const int count = pdiagrams::SoundRowCount(f);
  const float k0 = rows[0].k;
  int state = 1;
  for (int j = 0; j < n; ++j) {
    const float L = levels[j];
    float dp = DrawSoundCurves_FindLpPointDp(count, rows, L, 0);
    // No usable pressure means that the level is not reached here; its slot in lwDevices then
    // keeps q = 0, which the joins read as no point.
    if (dp < 0.0001f) continue;
    // The search gives a pressure, and the flow follows from dp = k0 * q * q: a pressure of 20
    // with k0 = 0.002 gives q = 100. This must be done before the conversion, as k0 belongs to
    // unconverted pressures.
    const float q = std::sqrt(dp / k0);
    dp = k0 * q * q;
    CheckPstConversion(q, &dp);
    if (flowData.size() == 1) {
      d->DrawCircleVal(pen, brush, q, dp, r);
      DrawLpATag(d, &state, k0, q, dp, L, r + 10, 4 * r, false);
    } else if (lwDevice < kLwDevices && j < 19) {
      // The slot number is the place in the level list, and the joins connect slots of equal
      // number in neighbouring sizes.
      auto& point = lwDevices[lwDevice].points[j];
      point.q = q;
      point.dp = dp;
      point.level = L;
    } else {
      PDebug::SetFileLine(kSource, kTooManyPointsLine);
      PDebug::AfterReport(
          PDebug::Warning("PDiagramDP::DrawSoundCurves_LpCurvesConstant() : too many devices or points"), false, -1);
    }
  }
}

void PDiagramDP::DrawSoundCurves_LpCurvesFloating(PDiagram* d) {
  const PFlowData& f = Record();
  const int r = d->GetSize().cx / 100;
  const int pen = d->CreatePen(&SoundCurvesLogPen), brush = d->CreateBrush(&SoundCirclesLogBrush),
            font = d->CreateFont(&SoundCurvesValuesLogFont);
  pdiagrams::lwpointtype rows[60];
  float lowest, highest, levels[pdiagrams::kMaxLevels];
  if (!pdiagrams::PrepareSoundRows(f, pdiagrams::SoundKind::kFloating, rows, &lowest, &highest)) return;
  const int n = pdiagrams::SoundLevelList(f, lpLwStep, kDefaultLevels, 4, levels);
  const int count = pdiagrams::SoundRowCount(f);
  const float xmin = d->GetXMinVal(), xmax = d->GetXMaxVal(), ymin = d->GetYMinVal(), ymax = d->GetYMaxVal();
  int state = 1;
  for (int j = 0; j < n; ++j) {
    const float L = levels[j];
    // Unlike in the constant case, the search result is used as a flow; FloatingDp() then gives
    // its pressure on the curve. The range is tested on that pressure before the conversion.
    const float q = DrawSoundCurves_FindLpPointDp(count, rows, L, 0);
    if (q < 0.0001f) continue;
    float dp = f.FloatingDp(q);
    if (q < xmin || q > xmax || dp < ymin || dp > ymax) continue;
    CheckPstConversion(q, &dp);
    const int x = d->ValToX(q), y = d->ValToY(dp);
    d->DrawCircle(pen, brush, x, y, r);
    char text[80];
    LevelText(text, L, &state, lpaLabel);
    DrawDiagramLabel(d, font, x + r + 5, y, 0, text);
  }
}

float PDiagramDP::DrawSoundCurves_FindLpPointDp(int count, lwpointtype* rows, float level, short group) {
  return pdiagrams::DrawSoundCurves_FindLpPointDp(Record(), count, rows, level, group);
}

void PDiagramDP::DrawSoundCurves_FindLpMinMax(lwpointtype* rows, float* levels, float* coefficients, short* groups,
                                              short* nlevels, float* step, float* next, float* high) {
  pdiagrams::DrawSoundCurves_FindLpMinMax(Record(), lpLwStep, rows, levels, coefficients, groups, nlevels, step, next,
                                          high);
}

void PDiagramDP::DrawSoundCurves_FindLpMinMaxConstQv(lwpointtype* rows, float* levels, float* coefficients,
                                                     short* groups, short* nlevels, float* step, float* next,
                                                     float* high) {
  pdiagrams::DrawSoundCurves_FindLpMinMaxConstQv(Record(), rows, levels, coefficients, groups, nlevels, step, next,
                                                 high);
}

// Collects one point per group where the level L is reached. The keys are either coefficients,
// with the flow worked out from the pressure (dp = 20 and key 0.002 give q = 100), or the flows
// themselves. If a group does not reach the level the result is false and points is only partly
// filled, so the callers skip the curve.
bool PDiagramDP::EqualLevelPoints(lwpointtype* rows, int count, int groups, const float* keys, bool byCoefficient,
                                  float L, gwpoint2Dtype* points) {
  for (int g = 0; g < groups; ++g) {
    float dp = DrawSoundCurves_FindLpPointDp(count, rows, L, static_cast<short>(g));
    if (dp < 0.0001f) return false;
    const float q = byCoefficient ? std::sqrt(dp / keys[g]) : keys[g];
    CheckPstConversion(q, &dp);
    points[g] = {q, dp};
  }
  return true;
}

void PDiagramDP::DrawSoundCurves_LpCurvesDamper(PDiagram* d) {
  const PFlowData& f = Record();
  const int W = d->GetSize().cx;
  const int pen = d->CreatePen(&SoundCurvesLogPen);
  pdiagrams::lwpointtype rows[60];
  float proposed[pdiagrams::kMaxLevels], coefficients[pdiagrams::kMaxGroups], step, next, high;
  short groups, proposedCount;
  // The groups and their coefficients come from this call, along with levels that suit the data;
  // SoundLevelList() then settles which levels are drawn.
  DrawSoundCurves_FindLpMinMax(rows, proposed, coefficients, &groups, &proposedCount, &step, &next, &high);
  if (groups < 1) return;
  float levels[pdiagrams::kMaxLevels];
  const int n = pdiagrams::SoundLevelList(f, lpLwStep, proposed, proposedCount, levels);
  const int count = pdiagrams::SoundRowCount(f);
  const float xmax = d->GetXMaxVal(), ymin = d->GetYMinVal(), ymax = d->GetYMaxVal();
  int state = 1;
  for (int j = 0; j < n; ++j) {
    const float L = levels[j];
    gwpoint2Dtype points[pdiagrams::kMaxGroups];
    if (!EqualLevelPoints(rows, count, groups, coefficients, true, L, points)) continue;
    d->DrawCurveVal(pen, points, groups, 100);
    const float q0 = points[0].x, dp0 = points[0].y, qn = points[groups - 1].x, dpn = points[groups - 1].y;
    // The value goes to the last point when that lies inside the diagram, otherwise to the first,
    // where the negative offset puts the text on the other side. With a turned label the last
    // point is used in either case, and DrawLpATag() draws nothing if it is outside.
    if (lpaTagRotate || (qn < xmax && ymin < dpn && dpn < ymax))
      DrawLpATag(d, &state, dpn / (qn * qn), qn, dpn, L, W / 500, W / 25, false);
    else if (q0 < xmax && ymin < dp0 && dp0 < ymax)
      DrawLpATag(d, &state, dp0 / (q0 * q0), q0, dp0, L, -W / 500, -W / 25, true);
  }
}

// The groups here are fixed flows, so a curve has one point at each of them. The value is written
// beside the last point only, and a curve whose last pressure is out of range stays without one.
void PDiagramDP::DrawSoundCurves_LpCurvesConstantQv(PDiagram* d) {
  const PFlowData& f = Record();
  const int W = d->GetSize().cx;
  const int pen = d->CreatePen(&SoundCurvesLogPen), font = d->CreateFont(&SoundCurvesValuesLogFont);
  pdiagrams::lwpointtype rows[60];
  float proposed[pdiagrams::kMaxLevels], flows[pdiagrams::kMaxGroups], step, next, high;
  short groups, proposedCount;
  DrawSoundCurves_FindLpMinMaxConstQv(rows, proposed, flows, &groups, &proposedCount, &step, &next, &high);
  if (groups < 1) return;
  float levels[pdiagrams::kMaxLevels];
  const int n = pdiagrams::SoundLevelList(f, lpLwStep, proposed, proposedCount, levels);
  const int count = pdiagrams::SoundRowCount(f);
  const float ymin = d->GetYMinVal(), ymax = d->GetYMaxVal();
  int state = 1;
  for (int j = 0; j < n; ++j) {
    const float L = levels[j];
    gwpoint2Dtype points[pdiagrams::kMaxGroups];
    if (!EqualLevelPoints(rows, count, groups, flows, false, L, points)) continue;
    d->DrawCurveVal(pen, points, groups, 100);
    const float qn = points[groups - 1].x, dpn = points[groups - 1].y;
    if (ymin < dpn && dpn < ymax) {
      char text[80];
      LevelText(text, L, &state, lpaLabel);
      DrawDiagramLabel(d, font, d->ValToX(qn) + W / 200, d->ValToY(dpn), 0, text);
    }
  }
}

// Writes the level value beside a point, and at the first visible point also the label of the
// level kind. The calls of one run share state, which is nonzero until that label has been drawn.
// A point outside the diagram returns before state is touched, so the label waits for the next
// visible point.
void PDiagramDP::DrawLpATag(PDiagram* d, int* state, float k, float q, float dp, float L, int dx, int distance,
                            short right) {
  const int font = d->CreateFont(&SoundCurvesValuesLogFont);
  const float xmin = d->GetXMinVal(), xmax = d->GetXMaxVal(), ymin = d->GetYMinVal(), ymax = d->GetYMaxVal();
  if (q < xmin || q > xmax || dp < ymin || dp > ymax) return;
  int x0 = d->ValToX(q);
  const int y0 = d->ValToY(dp);
  char text[80];
  std::snprintf(text, sizeof text, "%.0f", double{L});
  if (*state != 0 && *lpaLabel) {
    *state = 0;
    if (!lpaTagRotate && (lpaTagX < 1 || lpaTagY < 1)) {
      // No place of its own: the kind label follows the first value.
      std::snprintf(text, sizeof text, "%.0f %s", double{L}, lpaLabel);
    } else {
      int tagFont = font, tx = lpaTagX, ty = lpaTagY;
      if (lpaTagRotate) {
        // A second point at twice the flow gives the direction of the curve: q = 100 with k =
        // 0.002 is paired with flow 200 and pressure 80 before conversion.
        const float q2 = 2 * q;
        float dp2 = k * q2 * q2;
        CheckPstConversion(q2, &dp2);
        const float a = AngleOfLineFromX(static_cast<float>(x0), static_cast<float>(y0),
                                         static_cast<float>(d->ValToX(q2)), static_cast<float>(d->ValToY(dp2)));
        tagFont = TurnedFont(d, SoundCurvesValuesLogFont, a);
        if (tx < 1 || ty < 1) {
          // The middle of the part of the curve the diagram shows, moved off the curve.
          float qlow = xmin, dplow = k * xmin * xmin, qhigh = xmax, dphigh = k * xmax * xmax;
          if (dplow < ymin) dplow = ymin, qlow = std::sqrt(ymin / k);
          if (dphigh > ymax) dphigh = ymax, qhigh = std::sqrt(ymax / k);
          const int xa = d->ValToX(qlow), ya = d->ValToY(dplow), xb = d->ValToX(qhigh), yb = d->ValToY(dphigh);
          // Shifts by distance at right angles to the curve: at 0 degrees only ty changes, by
          // -distance, and at 90 degrees only tx, by +distance.
          tx = xa + (xb - xa) / 2 + static_cast<int>(std::sin(a * kPi / 180) * distance);
          ty = ya + (yb - ya) / 2 - static_cast<int>(std::cos(a * kPi / 180) * distance);
        }
      }
      d->DrawText(tagFont, tx, ty, lpaTagAlign, lpaLabel);  // where the caller placed it
    }
  }
  // dx moves the value text; a kind label drawn on its own above does not depend on it.
  x0 += dx;
  DrawDiagramLabel(d, d->CreateFont(&SoundCurvesValuesLogFont), x0, y0, right ? 10 : 0, text);
}

// Joins the points of neighbouring sizes level by level, labels the sizes' lines and writes the
// level values. It needs lwDevices as the record loop in Draw() leaves it, with k from the
// pressure curves and the points from the sound marks.
int PDiagramDP::DrawLwPointsForManyDevices(PDiagram* d) {
  const int pen = d->CreatePen(&SoundCurvesLogPen);
  // Falling k puts lines that lie next to each other in the diagram next to each other in the
  // table, and unused places with k = 0 go to the end. The place kept in last is then the size
  // with the smallest k.
  std::stable_sort(lwDevices.begin(), lwDevices.end(),
                   [](const lwdevicetype& a, const lwdevicetype& b) { return a.k > b.k; });
  int last = -1;
  for (int r = 0; r < kLwDevices; ++r)
    if (lwDevices[r].k != 0) last = r;
  // A pair with one point missing gets a short stroke to 0.99 of the point it has. When an unused
  // place follows the last size, that size's points get such strokes as well, besides their joins.
  for (int r = 0; r + 1 < kLwDevices; ++r) {
    for (int j = 0; j < 20; ++j) {
      const auto &a = lwDevices[r].points[j], &b = lwDevices[r + 1].points[j];
      if (a.q != 0 && b.q != 0)
        d->DrawLineVal(pen, a.q, a.dp, b.q, b.dp);
      else if (a.q != 0)
        d->DrawLineVal(pen, a.q, a.dp, 0.99f * a.q, 0.99f * a.dp);  // a point without a neighbour
      else if (b.q != 0)
        d->DrawLineVal(pen, b.q, b.dp, 0.99f * b.q, 0.99f * b.dp);
    }
  }
  const float xmin = d->GetXMinVal(), xmax = d->GetXMaxVal(), ymax = d->GetYMaxVal();
  for (const lwdevicetype& row : lwDevices) {
    if (row.k == 0 || row.width == 0) continue;
    // Where the size's line leaves the diagram: through the top, or through the right edge.
    float qt = std::sqrt(ymax / row.k), dpt = ymax;
    // With k = 0.002 and ymax = 1000 the line reaches the top at about q = 707; if xmax is 500 it
    // leaves through the right edge at pressure 500 instead.
    if (qt > xmax) qt = xmax, dpt = row.k * xmax * xmax;
    const int xt = d->ValToX(qt), yt = d->ValToY(dpt);
    const int xl = d->ValToX(xmin), yl = d->ValToY(row.k * xmin * xmin);
    const float a = AngleOfLineFromX(static_cast<float>(xl), static_cast<float>(yl), static_cast<float>(xt),
                                     static_cast<float>(yt));
    const int font = TurnedFont(d, SoundCurvesValuesLogFont, a);
    char text[40];
    // A size without a height prints its width alone, such as 200, while width 300 and height 150
    // print 300 x 150.
    if (row.height == 0)
      std::snprintf(text, sizeof text, "%.0d", row.width);
    else
      std::snprintf(text, sizeof text, "%.0d %s %.0d", row.width, "x", row.height);
    DrawDiagramLabel(d, font, xt, yt, qt < xmax ? 8 : 0, text);
  }
  if (last < 0) return 0;
  // The level values stand beside the line of the smallest coefficient; pressures inside the
  // labels are converted as for the first record.
  lwDevice = 0;
  int state = 1;
  const lwdevicetype& smallest = lwDevices[last];
  for (const auto& p : smallest.points)
    if (p.q != 0) DrawLpATag(d, &state, smallest.k, p.q, p.dp, p.level, 110, 800, false);
  return 0;
}
