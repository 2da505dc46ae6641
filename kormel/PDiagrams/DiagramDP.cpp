// The pressure-drop diagram: settings and their text, units and labels, the pressure grids and
// axis title, the drawing order, the pressure-drop curves and the operating point (the sound
// marks are in DiagramDPSound.cpp).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "PDiagrams/PDiagramCommon.h"
#include "PDiagrams/internal/DiagramDraw.h"
#include "PDiagrams/internal/DiagramStyle.h"

namespace {

// Fills a label field of 50 bytes. The whole field is cleared first and at most 49 characters are
// copied, so the text stays terminated however long the input is; a null text leaves an empty
// label.
void CopyLabel(char* out, const char* text) {
  std::memset(out, 0, 50);
  if (text) std::strncpy(out, text, 49);
}

}  // namespace

// The font height and line widths are taken from the air-flow axis, so both axes start out alike.
// Register() comes last and hands the serialiser the addresses of this object's own members.
PDiagramDP::PDiagramDP()
    : showLwA(false), dptype(0), yunit(0), damperposLabel{}, lpaLabel{}, qvlimits{}, operationPoint{}, lpLwStep(0),
      lpaTagRotate(false), lpaTagX(0), lpaTagY(0), lpaTagAlign(6), lwDevices{}, lwDevice(0) {
  const int h = AirFlowMainAxis.Grid.LogFont.lfHeight;
  const int w1 = AirFlowMainAxis.Grid.LogPen.lopnWidth.x, w2 = AirFlowSubAxis.Grid.LogPen.lopnWidth.x;
  DpMainAxis.HeaderLogText.text = "__DEFAULT";
  DpMainAxis.HeaderLogFont = DpMainAxis.Grid.LogFont = DamperPositionLogFont = pdiagrams::ArialFont(h);
  DpMainAxis.Grid.LogGrid =
      PLogGrid(GRID_AXIS_Y, GRID_POSITION_LEFT, GRID_SCALE_LOG, 1.0f, 5, 1000, "__DEFAULT", -1, 0, "", 2, 100, 0);
  DpMainAxis.Grid.LogPen = pdiagrams::SolidPen(w1, 0);
  DpSubAxis.Grid.LogGrid =
      PLogGrid(GRID_AXIS_Y, GRID_POSITION_LEFT, GRID_SCALE_LOG, 1.0f, 5, 1000, "__DEFAULT", -1, 0, "", 6, 0, 0);
  DpSubAxis.Grid.LogPen = DpCurvesLogPen = pdiagrams::SolidPen(w2, 0);
  SoundCurvesLp10AHeader.text = SoundCurvesLwAHeader.text = SoundCurvesSteps.text = "__DEFAULT";
  SoundCurvesLogPen = pdiagrams::SolidPen(w2, 255);
  SoundCirclesLogBrush.lbStyle = BS_SOLID;
  SoundCirclesLogBrush.lbColor = 255;
  SoundCirclesLogBrush.lbHatch = 5;
  SoundCurvesValuesLogFont = pdiagrams::ArialFont(h);
  SoundCurvesValuesLogFont.text_color = 255;
  SoundCurvesValuesLogFont.transparent = false;
  SoundCurvesHeaderLogFont = SoundCurvesValuesLogFont;
  CopyLabel(damperposLabel, " ");
  CopyLabel(lpaLabel, "LpA10, dB(A)");
  Register();
}

// The copy registers its own members, because the serialiser works on addresses and must not be
// left with the fields of the source object.
PDiagramDP::PDiagramDP(const PDiagramDP& o)
    : PDiagramCommon(o), DpMainAxis(o.DpMainAxis), DpSubAxis(o.DpSubAxis), DpCurvesLogPen(o.DpCurvesLogPen),
      DamperPositionLogFont(o.DamperPositionLogFont), showLwA(o.showLwA),
      SoundCurvesLp10AHeader(o.SoundCurvesLp10AHeader), SoundCurvesLwAHeader(o.SoundCurvesLwAHeader),
      SoundCurvesSteps(o.SoundCurvesSteps), SoundCurvesLogPen(o.SoundCurvesLogPen),
      SoundCirclesLogBrush(o.SoundCirclesLogBrush), SoundCurvesValuesLogFont(o.SoundCurvesValuesLogFont),
      SoundCurvesHeaderLogFont(o.SoundCurvesHeaderLogFont), dptype(o.dptype), yunit(o.yunit),
      lpLwStep(o.lpLwStep), lpaTagRotate(o.lpaTagRotate), lpaTagX(o.lpaTagX), lpaTagY(o.lpaTagY),
      lpaTagAlign(o.lpaTagAlign), lwDevices(o.lwDevices), lwDevice(o.lwDevice) {
  std::memcpy(damperposLabel, o.damperposLabel, sizeof damperposLabel);
  std::memcpy(lpaLabel, o.lpaLabel, sizeof lpaLabel);
  std::memcpy(qvlimits, o.qvlimits, sizeof qvlimits);
  std::memcpy(operationPoint, o.operationPoint, sizeof operationPoint);
  Register();
}

// The members keep their addresses, so nothing is registered again. A new setting has to be added
// here and in the copy constructor, as both list the fields by hand.
PDiagramDP& PDiagramDP::operator=(const PDiagramDP& o) {
  if (this == &o) return *this;
  PDiagramCommon::operator=(o);
  DpMainAxis = o.DpMainAxis;
  DpSubAxis = o.DpSubAxis;
  DpCurvesLogPen = o.DpCurvesLogPen;
  DamperPositionLogFont = o.DamperPositionLogFont;
  showLwA = o.showLwA;
  SoundCurvesLp10AHeader = o.SoundCurvesLp10AHeader;
  SoundCurvesLwAHeader = o.SoundCurvesLwAHeader;
  SoundCurvesSteps = o.SoundCurvesSteps;
  SoundCurvesLogPen = o.SoundCurvesLogPen;
  SoundCirclesLogBrush = o.SoundCirclesLogBrush;
  SoundCurvesValuesLogFont = o.SoundCurvesValuesLogFont;
  SoundCurvesHeaderLogFont = o.SoundCurvesHeaderLogFont;
  dptype = o.dptype;
  yunit = o.yunit;
  std::memcpy(damperposLabel, o.damperposLabel, sizeof damperposLabel);
  std::memcpy(lpaLabel, o.lpaLabel, sizeof lpaLabel);
  std::memcpy(qvlimits, o.qvlimits, sizeof qvlimits);
  std::memcpy(operationPoint, o.operationPoint, sizeof operationPoint);
  lpLwStep = o.lpLwStep;
  lpaTagRotate = o.lpaTagRotate;
  lpaTagX = o.lpaTagX;
  lpaTagY = o.lpaTagY;
  lpaTagAlign = o.lpaTagAlign;
  lwDevices = o.lwDevices;
  lwDevice = o.lwDevice;
  return *this;
}

PDiagramDP::~PDiagramDP() = default;

// Lists the settings that Load() and Save() handle. The sub axis contributes its grid alone,
// without a heading. The type, unit, labels and operating point are not listed, so a caller has to
// set them through their own methods.
void PDiagramDP::Register() {
  pdiagrams::RegisterAxis(serialiser, "DpMainAxis", DpMainAxis);
  pdiagrams::RegisterGrid(serialiser, "DpSubAxis.Grid", DpSubAxis.Grid);
  serialiser.AddObject("DpCurvesLogPen", &DpCurvesLogPen);
  serialiser.AddObject("DamperPositionLogFont", &DamperPositionLogFont);
  serialiser.AddObject("SoundCurvesLp10AHeader", &SoundCurvesLp10AHeader);
  serialiser.AddObject("SoundCurvesLwAHeader", &SoundCurvesLwAHeader);
  serialiser.AddObject("SoundCurvesSteps", &SoundCurvesSteps);
  serialiser.AddObject("SoundCurvesLogPen", &SoundCurvesLogPen);
  serialiser.AddObject("SoundCirclesLogBrush", &SoundCirclesLogBrush);
  serialiser.AddObject("SoundCurvesValuesLogFont", &SoundCurvesValuesLogFont);
  serialiser.AddObject("SoundCurvesHeaderLogFont", &SoundCurvesHeaderLogFont);
}

const char* PDiagramDP::GetDefaultDpMainAxisExtensionsSteps() {
  return "5;10;20;50;100;200;300;500;1000;1500;2000;3000;5000;10000;20000;30000;50000;100000";
}
const char* PDiagramDP::GetDefaultDpSubAxisExtensionsSteps() {
  return "6;7;8;9;15;30;40;60;70;80;90;150;250;400;750;1250;1750";
}
const char* PDiagramDP::GetDefaultSoundCurvesSteps() { return "5"; }

void PDiagramDP::SetDptype(int t) { dptype = t == 1 ? 1 : 0; }
void PDiagramDP::Set_yunit(int u) {
  if (u >= 0 && u <= 2) yunit = static_cast<int16_t>(u);
}
void PDiagramDP::XLabel(char* out) {
  static const char* const kUnits[] = {"qv [l/s]", "qv [l/h]", "qv [m3/s]", "qv [m3/h]", "qv [cfm]"};
  std::strcpy(out, kUnits[xunit >= 1 && xunit <= 4 ? xunit : 0]);
}

void PDiagramDP::YLabel(char* out) {
  std::strcpy(out, dptype == 0 ? "dpt " : "dpst ");
  std::strcat(out, yunit == 1 ? "[kPa]" : yunit == 2 ? "[\"WC]" : "[Pa]");
}

int PDiagramDP::GetDefaultData() {
  char x[20], y[20];
  if (VelocityAxis())
    std::strcpy(x, "v [m/s]");
  else
    XLabel(x);
  YLabel(y);
  return 0;
}

float PDiagramDP::ky_unit() const { return yunit == 1 ? 0.001f : yunit == 2 ? 0.004014631f : 1.0f; }
void PDiagramDP::SetDamperposLabel(const char* text) { CopyLabel(damperposLabel, text); }
void PDiagramDP::SetLpALabel(const char* text) { CopyLabel(lpaLabel, text); }
// The arguments come flow first but are stored pressure first; DrawOperatingPoint() reads them
// back in that stored order.
void PDiagramDP::SetOperationPoint(float qv, float dp) {
  operationPoint[0] = dp;
  operationPoint[1] = qv;
}
void PDiagramDP::SetQvlimits(float low, float high) {
  qvlimits[0] = low;
  qvlimits[1] = high;
}
void PDiagramDP::SetLpLwStep(short step) { lpLwStep = step; }
void PDiagramDP::SetLpATagPos(bool rotate, int x, int y, unsigned align) {
  lpaTagRotate = rotate;
  if (x > 0) lpaTagX = x;
  if (y > 0) lpaTagY = y;
  lpaTagAlign = align;
}

int PDiagramDP::Load(const char* text) { return pdiagrams::LoadBetween(serialiser, text, "<PDiagramDP>", "</PDiagramDP>"); }
int PDiagramDP::Save(std::string* out) { return pdiagrams::SaveBetween(serialiser, out, "<PDiagramDP>", "</PDiagramDP>"); }

// One record in kPa switches the whole diagram to kPa, and later records in other units do not
// switch it back.
PFlowData* PDiagramDP::AddFlowData(short file, char* record, int tag) {
  PFlowData* f = PDiagramCommon::AddFlowData(file, record, tag);
  if (f && f->kPaData) Set_yunit(1);
  return f;
}

bool HasPressureDropDiagram(short file, const char* owner, const char* member) {
  uint16_t count = 0;
  char one[12];
  if (vdfindatt(file, owner, member, 1651, &count, one, 8) && count >= 1) return true;
  count = 0;
  return vdfindatt(file, owner, member, 1652, &count, one, 12) && count >= 1;
}

// Returns -1 without drawing when there are no records or no surface could be made. A null plot
// keeps the plot area the surface already has.
int PDiagramDP::Draw(HDC dc, RECT rect, const RECT* plot, bool origin_top) {
  if (flowData.empty()) return -1;
  std::unique_ptr<PDiagram> d(PDiagram::Get(dc, rect, origin_top));
  if (!d) return -1;
  if (plot) d->SetPlotArea(plot);
  Draw(d.get());
  return 0;
}

// The order matters: the grids give d its axis ranges, which the curve methods read, and a
// record's pressure curve is drawn before its sound marks. With several records, the sound points
// of constant data are collected in lwDevices during the loop and joined afterwards.
int PDiagramDP::Draw(PDiagram* d) {
  const std::string& lp = SoundCurvesLp10AHeader.text;
  SetLpALabel(lp == "__DEFAULT" ? "LpA10, dB(A)" : lp == "__LP10ADBA" ? "Lp10A, dB(A)" : lp.c_str());
  // Sound power is shown with no room damping; each record's own damping is put back afterwards,
  // so later calculations on the records are not changed by a drawing.
  std::vector<float> damping;
  if (showLwA) {
    for (auto& f : flowData) {
      damping.push_back(f->GetRoomDamp());
      f->SetRoomDamp(0.0f);
    }
    const std::string& lw = SoundCurvesLwAHeader.text;
    SetLpALabel(lw == "__DEFAULT" ? "LwA" : lw == "__LWADBA" ? "LwA, dB(A)" : lw.c_str());
  }
  PDiagramCommon::Draw(d);
  AddGrids(d);
  d->Draw();
  DrawDPAxisHeaderText(d);
  const std::string& steps = SoundCurvesSteps.text == "__DEFAULT" ? GetDefaultSoundCurvesSteps() : SoundCurvesSteps.text;
  // strtol reads the leading number, so "5" gives 5 and a text without a number gives 0. This runs
  // on each drawing and replaces a step given through SetLpLwStep().
  lpLwStep = static_cast<int16_t>(std::strtol(steps.c_str(), nullptr, 10));
  // Cleared on each drawing, or points and sizes of an earlier one would be joined and labelled
  // again.
  lwDevices.fill(lwdevicetype{});
  const int n = static_cast<int>(flowData.size());
  for (int i = 0; i < n; ++i) {
    // Record() and the methods below work on the record this index selects, so it must be set
    // before they are called.
    lwDevice = i;
    DrawDPCurves(d);
    if (i < kLwDevices) {
      lwDevices[i].width = flowData[i]->sizeData.width;
      lwDevices[i].height = flowData[i]->sizeData.height;
    }
    DrawSoundCurves(d);
  }
  // Comes after the loop because it sorts lwDevices, after which a place in the table no longer
  // matches the index of its record.
  if (n > 1) DrawLwPointsForManyDevices(d);
  // Does nothing unless showLwA filled damping. The values go back by index, so flowData must keep
  // its order during the drawing.
  for (size_t i = 0; i < damping.size(); ++i) flowData[i]->SetRoomDamp(damping[i]);
  return 0;
}

int PDiagramDP::AddGrids(PDiagram* d) {
  PDiagramCommon::AddGrids(d);
  if (flowData.empty()) return 0;
  float lo = flowData[0]->sizeData.dpMin, hi = flowData[0]->sizeData.dpMax;
  for (const auto& f : flowData) {
    lo = std::fmin(lo, f->sizeData.dpMin);
    hi = std::fmax(hi, f->sizeData.dpMax);
  }
  for (PLogGrid* g : {&DpMainAxis.Grid.LogGrid, &DpSubAxis.Grid.LogGrid}) {
    g->min_val = lo;
    g->max_val = hi;
    if (yunit == 1) g->factor = 0.001f;
  }
  AddGridOf(d, DpMainAxis.Grid, GetDefaultDpMainAxisExtensionsSteps(), true);
  AddGridOf(d, DpSubAxis.Grid, GetDefaultDpSubAxisExtensionsSteps(), false);
  return 0;
}

int PDiagramDP::DrawDPAxisHeaderText(PDiagram* d) {
  // AddGrids() stores this same constant as the factor, so the exact comparison of floats holds.
  const bool kPa = DpMainAxis.Grid.LogGrid.factor == 0.001f;
  std::string title = DpMainAxis.HeaderLogText.text;
  if (title == "__DEFAULT") title = kPa ? "dpt [kPa]" : "dpt [Pa]";
  PLogFont& hf = DpMainAxis.HeaderLogFont;
  const int x = d->PointToLogical(hf.lfHeight) + 50;
  RECT a = d->GetPlotArea();
  const int y = (a.top + a.bottom) / 2;
  // The escapement counts tenths of a degree, so -900 turns the title by 90 degrees. It is changed
  // in the stored setting itself and must be back at 0 before the method ends.
  hf.lfEscapement = -900;
  if (title == "__DPT") {
    PLogFont normal = hf, small = hf, symbol = hf;
    small.lfHeight = (2 * hf.lfHeight) / 3;
    std::strcpy(symbol.lfFaceName, "Symbol");
    const int fn = d->CreateFont(&normal), fs = d->CreateFont(&small), fy = d->CreateFont(&symbol);
    // The pieces follow one another along y because the text is turned. With a height of 10 the
    // step is 240: the delta stands at y, "p" at y + 240, "t" at y + 480 and the unit at y + 580.
    const int H = hf.lfHeight, step = (H * 240) / 10;
    d->DrawText(fy, x, y, 24, "D");
    d->DrawText(fn, x, y + step, 24, "p");
    d->DrawText(fs, x, y + 2 * step, 24, "t");
    d->DrawText(fn, x, y + 2 * step + (H * 100) / 10, 24, kPa ? ", kPa" : ", Pa");
  } else {
    DrawDiagramLabel(d, d->CreateFont(&hf), x, y, 30, title.c_str());
  }
  hf.lfEscapement = 0;
  return 0;
}

// ---- pressure-drop curves ----

void PDiagramDP::CheckPstConversion(float qv, float* dp) {
  // Adds or subtracts the dynamic pressure, 0.6 times the velocity squared, depending on the first
  // three letters of the product class; other classes and type 0 leave dp unchanged. With qv = 100
  // and a duct area of 0.05 the velocity is 100 / 1000 / 0.05 = 2, so dp moves by 0.6 * 4 = 2.4.
  if (dptype == 0) return;
  const PFlowData& f = Record();
  float s;
  if (!std::strncmp(f.productClass, "ASD", 3) || !std::strncmp(f.productClass, "CCB", 3))
    s = -1;
  else if (!std::strncmp(f.productClass, "AED", 3))
    s = 1;
  else
    return;
  float v;
  if (f.velocityData) {
    v = qv;
  } else {
    if (f.ductArea < 1e-9f) return;
    v = qv / 1000 / f.ductArea;
  }
  *dp += s * 0.6f * v * v;
}

float PDiagramDP::Corrected(float qv, float dp) {
  Record().ParamDpCorr(qv, &dp);
  return dp;
}

// Type 30 has no curve here and gets sound marks only. A count of zero draws nothing, which
// DrawDPCurves_Floating() relies on when it reads its first point.
int PDiagramDP::DrawDPCurves(PDiagram* d) {
  const PFlowData& f = Record();
  switch (f.dataType) {
    case 10:
    case 11:
      if (f.constCount) DrawDPCurves_Constant(d);
      break;
    case 12:
      if (f.qvdpCount) DrawDPCurves_Floating(d);
      break;
    case 20:
    case 22:
      if (f.damperCount) DrawDPCurves_Damper(d);
      break;
    default:
      break;
  }
  return 0;
}

// One known point fixes the curve dp = k * q * q, a straight line on logarithmic axes, so two ends
// are enough. With q1 = 100 and a corrected pressure of 20, k is 0.002; for ymin = 5 and ymax =
// 1000 the line runs from q = 50 to about 707.
void PDiagramDP::DrawDPCurves_Constant(PDiagram* d) {
  const float q1 = Record().constPoint.qv;
  if (q1 <= 1e-5f) return;
  const float k = Corrected(q1, Record().constPoint.dp) / (q1 * q1);
  if (!(k > 0)) return;
  if (lwDevice < kLwDevices) lwDevices[lwDevice].k = k;  // the size's line for the sound joins
  const float xmin = d->GetXMinVal(), xmax = d->GetXMaxVal(), ymin = d->GetYMinVal(), ymax = d->GetYMaxVal();
  const float xa = std::sqrt(ymin / k), xb = std::sqrt(ymax / k);
  if (xa > xmax || xb < xmin) return;
  float ya = ymin, yb = ymax;
  CheckPstConversion(xa, &ya);
  CheckPstConversion(xb, &yb);
  d->DrawLineVal(d->CreatePen(&DpCurvesLogPen), xa, ya, xb, yb);
}

void PDiagramDP::DrawDPCurves_Floating(PDiagram* d) {
  const PFlowData& f = Record();
  const int n = f.qvdpCount;
  // A point at zero has no place on a logarithmic axis and would also break the division by q0
  // squared, so one such point drops the whole curve.
  for (int i = 0; i < n; ++i)
    if (f.qvdpPoints[i].qv < 1e-5f || f.qvdpPoints[i].dp < 1e-5f) return;
  const float xmin = d->GetXMinVal(), xmax = d->GetXMaxVal();
  const int pen = d->CreatePen(&DpCurvesLogPen);
  auto converted = [&](float q, float dp) {
    CheckPstConversion(q, &dp);
    return dp;
  };
  // Beyond its first and last points the curve is carried on to the edges with the pressure
  // growing as the square of the flow: from 10 at q = 50 it comes to 2.5 at q = 25.
  const float q0 = f.qvdpPoints[0].qv, c0 = Corrected(q0, f.qvdpPoints[0].dp);
  if (q0 > xmin) d->DrawLineVal(pen, xmin, converted(xmin, c0 / (q0 * q0) * xmin * xmin), q0, c0);
  for (int i = 1; i < n; ++i) {
    const qvdppointtype &a = f.qvdpPoints[i - 1], &b = f.qvdpPoints[i];
    d->DrawLineVal(pen, a.qv, converted(a.qv, Corrected(a.qv, a.dp)), b.qv, converted(b.qv, Corrected(b.qv, b.dp)));
  }
  const float qn = f.qvdpPoints[n - 1].qv, cn = Corrected(qn, f.qvdpPoints[n - 1].dp);
  if (qn < xmax) d->DrawLineVal(pen, qn, cn, xmax, converted(xmax, cn / (qn * qn) * xmax * xmax));
}

void PDiagramDP::DrawDPCurves_Damper(PDiagram* d) {
  const PFlowData& f = Record();
  const int W = d->GetSize().cx;
  const int font = d->CreateFont(&DamperPositionLogFont), pen = d->CreatePen(&DpCurvesLogPen);
  const float xmin = d->GetXMinVal(), xmax = d->GetXMaxVal(), ymin = d->GetYMinVal(), ymax = d->GetYMaxVal();
  for (int i = 0; i < f.damperCount; ++i) {
    const float p = f.damperRows[i].position, q = f.damperRows[i].qv;
    if (q <= 1e-6f) continue;
    float dp = Corrected(q, f.damperRows[i].dp);
    // Converting before k is taken is exact, because the dynamic pressure also grows with the
    // square of the flow, so the converted curve keeps the same form.
    CheckPstConversion(q, &dp);
    const float k = dp / (q * q);
    // Subtracting the dynamic pressure can bring the result to zero or below, and the square roots
    // that follow need a positive k.
    if (k <= 0) continue;
    float xa = std::sqrt(ymin / k), ya = ymin, xb = std::sqrt(ymax / k), yb = ymax;
    // Trims the line to the flow range while keeping both ends on the curve: with k = 0.01 and
    // ymin = 5 it would start at q = 22.4, so for xmin = 50 it starts at 50 with pressure 25.
    if (xa < xmin) xa = xmin, ya = k * xmin * xmin;
    if (xb > xmax) xb = xmax, yb = k * xmax * xmax;
    d->DrawLineVal(pen, xa, ya, xb, yb);
    if (xa > xmax) continue;
    char label[80] = "";
    // The first row carries the damper label with its value. Later rows are labelled only at whole
    // positions: 45 prints 45, while 22.5 stays without text.
    if (i == 0)
      std::snprintf(label, sizeof label, "%s %.0f", damperposLabel, double{p});
    else if (p - std::floor(p) < 0.001f)
      std::snprintf(label, sizeof label, "%.0f", double{p});
    if (!*label) continue;
    if (xb >= 0.98f * xmax)
      DrawDiagramLabel(d, font, d->ValToX(xmax) + W / 200, d->ValToY(k * xmax * xmax) - W / 50, 24, label);
    else
      DrawDiagramLabel(d, font, d->ValToX(xb), d->ValToY(ymax) + W / 250, 30, label);
  }
}

// Three nested circles mark a point strictly inside the ranges. If only the pressure is out of
// range, a vertical line over the full height still shows the flow; a flow out of range draws
// nothing.
void PDiagramDP::DrawOperatingPoint(PDiagram* d) {
  const float dp = operationPoint[0], qv = operationPoint[1];
  const float xmin = d->GetXMinVal(), xmax = d->GetXMaxVal(), ymin = d->GetYMinVal(), ymax = d->GetYMaxVal();
  const int pen = d->CreatePen(&DpCurvesLogPen);
  if (ymin < dp && dp < ymax && xmin < qv && qv < xmax) {
    // Unfilled circles: the drawing interface takes a brush, so a hollow one.
    PLogBrush hollow;
    hollow.lbStyle = BS_HOLLOW;
    const int brush = d->CreateBrush(&hollow);
    const int r = d->GetSize().cx / 50, x = d->ValToX(qv), y = d->ValToY(dp);
    for (int radius : {r, r / 2, (r / 2) / 2}) d->DrawCircle(pen, brush, x, y, radius);
  } else if (xmin < qv && qv < xmax) {
    d->DrawLineVal(pen, qv, ymin, qv, ymax);
  }
}
