// The throw-length diagram: settings and their text, the throw-length grids over the range of
// the records, the axis title, one line per record with its curve label, and the operating point.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "PDiagrams/PDiagramCommon.h"
#include "PDiagrams/internal/DiagramDraw.h"
#include "PDiagrams/internal/DiagramStyle.h"

// The sub grid starts as a copy of the main grid and then gets its own text alignment and label
// gap, so a changed default for the main grid reaches it too.
PDiagramL02::PDiagramL02() : damperPosLabel{}, operationPoint{}, yunit(0) {
  const int h = AirFlowMainAxis.Grid.LogFont.lfHeight;
  L02MainAxis.HeaderLogText.text = "__DEFAULT";
  L02MainAxis.HeaderLogFont = L02MainAxis.Grid.LogFont = L02CurveHeaderFont = pdiagrams::ArialFont(h);
  L02CurveHeaderFont.transparent = false;
  L02MainAxis.Grid.LogGrid =
      PLogGrid(GRID_AXIS_Y, GRID_POSITION_LEFT, GRID_SCALE_LOG, 1.0f, 0, 100, "__DEFAULT", -1, 0, "", 2, 100, 0);
  L02MainAxis.Grid.LogPen = pdiagrams::SolidPen(AirFlowMainAxis.Grid.LogPen.lopnWidth.x, 0);
  L02SubAxis.Grid.LogGrid = L02MainAxis.Grid.LogGrid;
  L02SubAxis.Grid.LogGrid.text_align = 6;
  L02SubAxis.Grid.LogGrid.label_gap = 0;
  L02SubAxis.Grid.LogPen = L02CurveLogPen = pdiagrams::SolidPen(AirFlowSubAxis.Grid.LogPen.lopnWidth.x, 0);
  std::strcpy(damperPosLabel, " ");
  Register();
}

PDiagramL02::PDiagramL02(const PDiagramL02& o)
    : PDiagramCommon(o), L02MainAxis(o.L02MainAxis), L02SubAxis(o.L02SubAxis), L02CurveLogPen(o.L02CurveLogPen),
      L02CurveHeaderFont(o.L02CurveHeaderFont), yunit(o.yunit) {
  std::memcpy(damperPosLabel, o.damperPosLabel, sizeof damperPosLabel);
  std::memcpy(operationPoint, o.operationPoint, sizeof operationPoint);
  Register();
}

PDiagramL02& PDiagramL02::operator=(const PDiagramL02& o) {
  if (this == &o) return *this;
  PDiagramCommon::operator=(o);
  L02MainAxis = o.L02MainAxis;
  L02SubAxis = o.L02SubAxis;
  L02CurveLogPen = o.L02CurveLogPen;
  L02CurveHeaderFont = o.L02CurveHeaderFont;
  std::memcpy(damperPosLabel, o.damperPosLabel, sizeof damperPosLabel);
  std::memcpy(operationPoint, o.operationPoint, sizeof operationPoint);
  yunit = o.yunit;
  return *this;
}

PDiagramL02::~PDiagramL02() = default;

void PDiagramL02::Register() {
  pdiagrams::RegisterAxis(serialiser, "L02MainAxis", L02MainAxis);
  pdiagrams::RegisterGrid(serialiser, "L02SubAxis.Grid", L02SubAxis.Grid);
  serialiser.AddObject("L02CurveLogPen", &L02CurveLogPen);
  serialiser.AddObject("L02CurveHeaderFont", &L02CurveHeaderFont);
}

const char* PDiagramL02::GetDefaultL02MainAxisExtensionsSteps() { return "0.5;1;2;3;5;10;20;50;100"; }
const char* PDiagramL02::GetDefaultL02SubAxisExtensionsSteps() {
  return "0.1;0.2;0.3;0.4;0.6;0.7;0.8;0.9;1.5;4;6;7;8;9;15;30;40;60;70;80;90;";
}

// Null gives an empty label, and text beyond 49 characters is cut.
void PDiagramL02::SetDamperPosLabel(const char* text) {
  std::memset(damperPosLabel, 0, sizeof damperPosLabel);
  if (text) std::strncpy(damperPosLabel, text, 49);
}
void PDiagramL02::Set_yunit(int u) {
  if (u == 0) yunit = 0;
}
// Stored flow first, the reverse of PDiagramDP. The length given here lasts until a curve is
// drawn: Curve() replaces it with the value of the curve at this flow.
void PDiagramL02::SetOperationPoint(float qv, float l02) {
  operationPoint[0] = qv;
  operationPoint[1] = l02;
}

int PDiagramL02::Load(const char* text) {
  return pdiagrams::LoadBetween(serialiser, text, "<PDiagramL02>", "</PDiagramL02>");
}
int PDiagramL02::Save(std::string* out) {
  return pdiagrams::SaveBetween(serialiser, out, "<PDiagramL02>", "</PDiagramL02>");
}

int PDiagramL02::Draw(HDC dc, RECT rect, const RECT* plot, bool origin_top) {
  if (flowData.empty()) return -1;
  std::unique_ptr<PDiagram> d(PDiagram::Get(dc, rect, origin_top));
  if (!d) return -1;
  if (plot) d->SetPlotArea(plot);
  Draw(d.get());
  return 0;
}

// The grids come before the curves, which read the axis ranges from d. DrawL02Curves() works on
// the record at the front; its -1 for a record without data is ignored, so the others are still
// drawn.
int PDiagramL02::Draw(PDiagram* d) {
  PDiagramCommon::Draw(d);
  AddGrids(d);
  d->Draw();
  DrawL02AxisHeaderText(d);
  // Each record in turn at the front, so the list is in its former order afterwards.
  for (size_t i = 0; i < flowData.size(); ++i) {
    DrawL02Curves(d);
    std::rotate(flowData.begin(), flowData.begin() + 1, flowData.end());
  }
  return 0;
}

// Finds the range of throw lengths over the records. A record's own limits are used if both are
// positive and in rising order; otherwise they are estimated from its first and last points and
// the flow range of d. The first record with no data ends the search with -1, and the results then
// cover only the records before it.
int PDiagramL02::GetL02Limits(PDiagram* d, float* low, float* high) {
  *low = 1000000;
  *high = 0;
  for (const auto& f : flowData) {
    float lmin, lmax;
    if (f->l02Limits[0] > 0 && f->l02Limits[1] > 0 && f->l02Limits[0] < f->l02Limits[1]) {
      lmin = f->l02Limits[0];
      lmax = f->l02Limits[1];
    } else if (f->l02RowCount > 0 || f->l02PointCount > 0) {
      qvl02pointstype first, last;
      if (f->l02RowCount > 0) {
        first = {f->l02Rows[0].qv, f->l02Rows[0].L02};
        last = {f->l02Rows[f->l02RowCount - 1].qv, f->l02Rows[f->l02RowCount - 1].L02};
      } else {
        first = last = f->l02Points[0];
      }
      float n, K1 = 0, K2 = 0;
      PFlowData::L2Factors(&first, 1, &n, &K1);
      PFlowData::L2Factors(&last, 1, &n, &K2);
      lmax = K1 * d->GetXMaxVal();
      lmin = K2 * d->GetXMinVal();
    } else {
      return -1;
    }
    // Rounds outwards to whole numbers: 7.3 becomes 8. In the same way a low limit of 2.7 becomes
    // 2, but one under 1 would be cut to 0, which a logarithmic axis cannot show, so it is held at
    // 0.5.
    lmax = std::trunc(lmax) + 1;
    lmin = std::fmax(std::trunc(lmin), 0.5f);
    *low = std::fmin(*low, lmin);
    *high = std::fmax(*high, lmax);
  }
  return 0;
}

int PDiagramL02::AddGrids(PDiagram* d) {
  // Goes first, because GetL02Limits() may read the flow range from d.
  PDiagramCommon::AddGrids(d);
  float low, high;
  GetL02Limits(d, &low, &high);
  for (PLogGrid* g : {&L02MainAxis.Grid.LogGrid, &L02SubAxis.Grid.LogGrid}) {
    g->min_val = low;
    g->max_val = high;
  }
  AddGridOf(d, L02MainAxis.Grid, GetDefaultL02MainAxisExtensionsSteps(), true);
  AddGridOf(d, L02SubAxis.Grid, GetDefaultL02SubAxisExtensionsSteps(), false);
  return 0;
}

int PDiagramL02::DrawL02AxisHeaderText(PDiagram* d) {
  std::string title = L02MainAxis.HeaderLogText.text;
  if (title == "__DEFAULT") title = "L02 [m]";
  PLogFont& hf = L02MainAxis.HeaderLogFont;
  const int x = d->PointToLogical(hf.lfHeight) + 50;
  RECT a = d->GetPlotArea();
  const int y = (a.top + a.bottom) / 2;
  hf.lfEscapement = -900;
  if (title == "__L02M") {
    PLogFont big = hf, small = hf;
    small.lfHeight = (2 * hf.lfHeight) / 3;
    const int f1 = d->CreateFont(&big), f2 = d->CreateFont(&small);
    // The pieces run along y in the turned text: for a height of 10, "0,2" stands at y + 240 and
    // ", m" at y + 520.
    const int H = hf.lfHeight, o1 = (H * 240) / 10, o2 = (H * 280) / 10;
    d->DrawText(f1, x, y, 24, "L");
    d->DrawText(f2, x, y + o1, 24, "0,2");
    d->DrawText(f1, x, y + o1 + o2, 24, ", m");
  } else {
    DrawDiagramLabel(d, d->CreateFont(&hf), x, y, 30, title.c_str());
  }
  // hf is the stored setting itself, so the turn must not stay in it.
  hf.lfEscapement = 0;
  return 0;
}

// Draws the curve of the record at the front of the list, which Draw() changes by rotation. Rows
// are preferred to points, and only rows supply a label.
int PDiagramL02::DrawL02Curves(PDiagram* d) {
  if (flowData.empty()) return -1;
  const PFlowData& f = *flowData[0];
  qvl02pointstype points[10];
  int count;
  std::string label;
  if (f.l02RowCount > 0) {
    count = f.L2FindCurve(points, "");
    if (count < 1) return -1;
    char value[7] = {};
    // Six bytes go into a zeroed field of seven, so the text is terminated. Trailing blanks are
    // trimmed before the quotes are removed, so that a closing quote is the last character by
    // then.
    std::memcpy(value, f.l02Rows[0].value, 6);
    for (int i = 5; i >= 0 && (value[i] == ' ' || value[i] == '\0'); --i) value[i] = '\0';
    PFlowData::ParamRemoveQuotes(value);
    label = value;
  } else if (f.l02PointCount > 0) {
    count = f.l02PointCount;
    std::memcpy(points, f.l02Points, sizeof points);
  } else {
    return -1;
  }
  Curve(d, points, count, label.c_str());
  return 0;
}

// The length is K times the flow to the power n, a straight line on logarithmic axes, so the two
// ends of the flow range are enough. With K = 0.05 and n = 1, a flow of 100 gives 5 before the
// correction. If L2Factors() reports a failure, nothing is drawn and the operating point stays as
// it was.
void PDiagramL02::Curve(PDiagram* d, qvl02pointstype* points, int count, const char* label) {
  const int pen = d->CreatePen(&L02CurveLogPen), font = d->CreateFont(&L02CurveHeaderFont);
  float n, K;
  if (PFlowData::L2Factors(points, count, &n, &K) != 0) return;
  const PFlowData& f = *flowData[0];
  float op = K * std::pow(operationPoint[0], n);
  f.ParamL2Corr(&op);
  // Overwritten for each record drawn, so after Draw() the length belongs to the last record that
  // had a curve.
  operationPoint[1] = op;
  const float x1 = d->GetXMinVal(), x2 = d->GetXMaxVal();
  float L1 = K * std::pow(x1, n), L2 = K * std::pow(x2, n);
  f.ParamL2Corr(&L1);
  f.ParamL2Corr(&L2);
  d->DrawLineVal(pen, x1, L1, x2, L2);
  if (*label) {
    const int w = d->GetSize().cx;
    DrawDiagramLabel(d, font, d->ValToX(x2) + w / 200, d->ValToY(L2) - w / 50, 8, label);
  }
}

// Uses the length that Curve() stored, so the curves have to be drawn first. The flow is tested
// against the range of the first record, ends included, and the length against the range of the
// grids; a flow in range with a length outside gets a vertical line instead of circles.
void PDiagramL02::DrawOperatingPoint(PDiagram* d) {
  if (flowData.empty()) return;
  const int pen = d->CreatePen(&L02CurveLogPen);
  float low, high;
  GetL02Limits(d, &low, &high);
  const int r = d->GetSize().cx / 50;
  const float qv = operationPoint[0], l = operationPoint[1];
  const sizedatatype& s = flowData[0]->sizeData;
  const bool inFlow = s.qvMin <= qv && qv <= s.qvMax;
  if (inFlow && low <= l && l <= high) {
    // Unfilled circles: the drawing interface takes a brush, so a hollow one.
    PLogBrush hollow;
    hollow.lbStyle = BS_HOLLOW;
    const int brush = d->CreateBrush(&hollow), x = d->ValToX(qv), y = d->ValToY(l);
    for (int radius : {r, r / 2, r / 4}) d->DrawCircle(pen, brush, x, y, radius);
  } else if (inFlow) {
    d->DrawLineVal(pen, qv, low, qv, high);
  }
}
