// The base of the product diagrams: the flow-data records, the header text, the air-flow axis
// with its title and grids, the frame, and the direction of a line.
#include <cmath>
#include <cstring>
#include <new>

#include "PDiagrams/PDiagramCommon.h"
#include "PDiagrams/internal/DiagramDraw.h"
#include "PDiagrams/internal/Report.h"
#include "PDiagrams/internal/DiagramStyle.h"

namespace {
const char kSource[] = ".\\PDiagrams\\PDiagramCommon";
constexpr vdattID kProductCode = 1505;
}  // namespace

namespace pdiagrams {

PLogFont ArialFont(int height) {
  PLogFont f;
  f.lfHeight = height;
  f.lfCharSet = 1;
  std::strcpy(f.lfFaceName, "Arial");
  return f;
}

PLogPen SolidPen(int width, COLORREF colour) {
  PLogPen p;
  p.lopnStyle = PS_SOLID;
  p.lopnWidth.x = width;
  p.lopnColor = colour;
  return p;
}

// The serialiser gets the addresses of the grid's members, so the grid must stay in place as long
// as the serialiser is used. The names are the keys of the stored text, and changing one cuts the
// link to drawings already saved.
void RegisterGrid(PDiagramSerialize& s, const std::string& name, PDiagramGrid& grid) {
  s.AddObject((name + ".LogGrid").c_str(), &grid.LogGrid);
  s.AddObject((name + ".LogPen").c_str(), &grid.LogPen);
  s.AddObject((name + ".LogFont").c_str(), &grid.LogFont);
}

void RegisterAxis(PDiagramSerialize& s, const std::string& name, PDiagramAxis& axis) {
  s.AddObject((name + ".HeaderLogText").c_str(), &axis.HeaderLogText);
  s.AddObject((name + ".HeaderLogFont").c_str(), &axis.HeaderLogFont);
  RegisterGrid(s, name + ".Grid", axis.Grid);
}

// Reads only what lies between the first opening mark and the first closing mark after it. Returns
// -1 when the text or either mark is missing, otherwise the result of Load.
int LoadBetween(PDiagramSerialize& s, const char* text, const char* open, const char* close) {
  if (!text) return -1;
  const char* start = std::strstr(text, open);
  if (!start) return -1;
  start += std::strlen(open);
  const char* end = std::strstr(start, close);
  if (!end) return -1;
  return s.Load(std::string(start, end).c_str());
}

int SaveBetween(const PDiagramSerialize& s, std::string* out, const char* open, const char* close) {
  int r = s.Save(out);
  // The marks go round the text whatever Save returned, so the caller has to look at the result.
  if (out) *out = std::string(open) + "\n" + *out + close;
  return r;
}

}  // namespace pdiagrams

PDiagramCommon::PDiagramCommon() : productCode{}, xunit(0) {
  // The marker stays in the log object and is replaced by real text only while drawing, so a
  // default title follows later changes of product or unit.
  HeaderLogText.text = "__DEFAULT";
  HeaderLogFont = pdiagrams::ArialFont(12);
  AirFlowMainAxis.HeaderLogText.text = "__DEFAULT";
  AirFlowMainAxis.HeaderLogFont = pdiagrams::ArialFont(10);
  AirFlowMainAxis.Grid.LogGrid = PLogGrid(GRID_AXIS_X, GRID_POSITION_BOTTOM, GRID_SCALE_LOG, 1.0f, 5, 1000,
                                          "__DEFAULT", -1, 0, "", 6, 100, 0);
  AirFlowMainAxis.Grid.LogPen = pdiagrams::SolidPen(0, 0);
  AirFlowMainAxis.Grid.LogFont = pdiagrams::ArialFont(10);
  AirFlowSubAxis.Grid.LogGrid = PLogGrid(GRID_AXIS_X, GRID_POSITION_BOTTOM, GRID_SCALE_LOG, 1.0f, 5, 2000,
                                         "__DEFAULT", -1, 0, "", 6, 0, 0);
  AirFlowSubAxis.Grid.LogPen = pdiagrams::SolidPen(0, 0);
  Register();
}

PDiagramCommon::PDiagramCommon(const PDiagramCommon& o)
    : HeaderLogFont(o.HeaderLogFont), HeaderLogText(o.HeaderLogText), AirFlowMainAxis(o.AirFlowMainAxis),
      AirFlowSubAxis(o.AirFlowSubAxis), xunit(o.xunit) {
  std::memcpy(productCode, o.productCode, sizeof productCode);
  // Each diagram owns its flow data, so the records are copied and not shared.
  for (const auto& f : o.flowData) flowData.push_back(std::make_unique<PFlowData>(*f));
  // The serialiser is not copied from the other diagram: its entries would point at that diagram's
  // members.
  Register();
}

PDiagramCommon& PDiagramCommon::operator=(const PDiagramCommon& o) {
  // Without this check, clearing flowData would destroy the records about to be copied.
  if (this == &o) return *this;
  flowData.clear();
  for (const auto& f : o.flowData) flowData.push_back(std::make_unique<PFlowData>(*f));
  std::memcpy(productCode, o.productCode, sizeof productCode);
  HeaderLogFont = o.HeaderLogFont;
  HeaderLogText = o.HeaderLogText;
  AirFlowMainAxis = o.AirFlowMainAxis;
  AirFlowSubAxis = o.AirFlowSubAxis;
  xunit = o.xunit;
  return *this;  // the serialiser keeps naming this diagram's own members
}

PDiagramCommon::~PDiagramCommon() = default;

void PDiagramCommon::Register() {
  serialiser.AddObject("HeaderLogText", &HeaderLogText);
  serialiser.AddObject("HeaderLogFont", &HeaderLogFont);
  pdiagrams::RegisterAxis(serialiser, "AirFlowMainAxis", AirFlowMainAxis);
  // The sub axis has no title of its own; only its grid is stored.
  pdiagrams::RegisterGrid(serialiser, "AirFlowSubAxis.Grid", AirFlowSubAxis.Grid);
}

const char* PDiagramCommon::GetDefaultAirFlowMainAxisExtensionsSteps() {
  return "0.001;0.01;0.02;0.03;0.05;0.1;0.2;0.3;0.5;1;2;3;5;10;20;50;100;200;300;500;1000;1500;2000";
}

// These steps fill the gaps of the main list, such as 0.015 between 0.01 and 0.02. No value stands
// in both lists, so no line is drawn twice.
const char* PDiagramCommon::GetDefaultAirFlowSubAxisExtensionsSteps() {
  return "0.015;0.04;0.06;0.07;0.08;0.09;0.15;0.4;0.6;0.7;0.8;0.9;1.5;4;6;7;8;9;15;30;40;60;70;80;90;150;250;400;750;"
         "1250;1750";
}

void PDiagramCommon::Set_xunit(int unit) {
  // Other units are ignored and the earlier one stays. The value also indexes the title tables in
  // DrawAirFlowAxisHeaderText.
  if (unit >= 0 && unit <= 4) xunit = static_cast<int16_t>(unit);
}

bool PDiagramCommon::VelocityAxis() const {
  // The first record decides for the whole diagram, so records of velocity and flow types should
  // not be mixed.
  return !flowData.empty() && (flowData[0]->dataType == 22 || flowData[0]->dataType == 11);
}

float PDiagramCommon::kx_unit() const {
  // A velocity axis is never converted, whatever xunit says.
  if (VelocityAxis()) return 1.0f;
  // The factors turn l/s into the unit of the axis title: 100 l/s are 360 m3/h with unit 3.
  switch (xunit) {
    case 1: return 3600.0f;
    case 2: return 0.001f;
    case 3: return 3.6f;
    case 4: return 2.118644f;
    default: return 1.0f;
  }
}

// The diagram owns the record, and the returned pointer is only borrowed. It stays valid when more
// records are added, since the vector moves the owning pointers and not the records, but it ends
// when the diagram is assigned to or destroyed.
PFlowData* PDiagramCommon::AddFlowData(short file, char* record, int tag) {
  std::unique_ptr<PFlowData> f(new (std::nothrow) PFlowData(file, record));
  if (!f) {
    PDIAGRAMS_REPORT(kSource, Error, "PDiagramCommon::AddFlowData() : could not allocate PFlowData");
    return nullptr;
  }
  f->tag = tag;
  f->CheckEndReflection();
  const sizedatatype& s = f->sizeData;
  // The limits must be positive for the logarithmic scale and must span a real range. Written as
  // negations, the tests also turn away NaN.
  if (f->sizeCount < 1 || !(s.qvMin > 0) || !(s.dpMin > 0) || !(s.qvMax > s.qvMin) || !(s.dpMax > s.dpMin))
    return nullptr;
  // The code is replaced only once the record is accepted, so a rejected one leaves the earlier
  // code in place. After several records it is that of the last.
  std::memset(productCode, 0, sizeof productCode);
  if (record) vdcopyatt(file, reinterpret_cast<const BYTE*>(record), kProductCode, nullptr, productCode, 255);
  flowData.push_back(std::move(f));
  return flowData.back().get();
}

int PDiagramCommon::Draw(PDiagram* d) {
  // The grids are drawn next: the air-flow title waits for their labels.
  if (auto* drawer = dynamic_cast<PDiagramDraw*>(d)) drawer->HoldLabelsForGrids();
  DrawHeaderText(d);
  DrawAirFlowAxisHeaderText(d);
  return 0;
}

void PDiagramCommon::AddGridOf(PDiagram* d, PDiagramGrid& g, const char* defaultSteps, bool labelled) {
  // The default steps are lent to the log object for this call only. Putting the marker back keeps
  // "__DEFAULT" in what is saved later.
  const std::string kept = g.LogGrid.steps;
  if (kept == "__DEFAULT") g.LogGrid.steps = defaultSteps;
  int pen = d->CreatePen(&g.LogPen);
  int font = labelled ? d->CreateFont(&g.LogFont) : 0;
  d->AddGrid(&g.LogGrid, pen, font);
  g.LogGrid.steps = kept;
}

int PDiagramCommon::AddGrids(PDiagram* d) {
  if (flowData.empty()) return 0;
  // The axis spans all records together: ranges of 5 to 100 and 20 to 400 give 5 to 400.
  float lo = flowData[0]->sizeData.qvMin, hi = flowData[0]->sizeData.qvMax;
  for (const auto& f : flowData) {
    lo = std::fmin(lo, f->sizeData.qvMin);
    hi = std::fmax(hi, f->sizeData.qvMax);
  }
  // Both grids get the same range so that their lines fall on one scale. Unlike the factor below,
  // these limits stay in the log objects afterwards.
  for (PLogGrid* g : {&AirFlowMainAxis.Grid.LogGrid, &AirFlowSubAxis.Grid.LogGrid}) {
    g->min_val = lo;
    g->max_val = hi;
  }
  // The labels show the unit the axis title names; the values stay in the flow data's unit.
  const float kept = AirFlowMainAxis.Grid.LogGrid.factor;
  AirFlowMainAxis.Grid.LogGrid.factor = kept * kx_unit();
  AddGridOf(d, AirFlowMainAxis.Grid, GetDefaultAirFlowMainAxisExtensionsSteps(), true);
  // Without this, each further drawing would multiply again: 3.6 would become 12.96 the second
  // time.
  AirFlowMainAxis.Grid.LogGrid.factor = kept;
  AddGridOf(d, AirFlowSubAxis.Grid, GetDefaultAirFlowSubAxisExtensionsSteps(), false);
  return 0;
}

int PDiagramCommon::DrawDiagramFrame(PDiagram* d) {
  PLogPen pen = pdiagrams::SolidPen(16, 0);
  int p = d->CreatePen(&pen);
  // The frame follows the whole drawing's size, not the plot area.
  SIZE s = d->GetSize();
  d->DrawLine(p, 0, 0, s.cx, 0);
  d->DrawLine(p, s.cx, 0, s.cx, s.cy);
  d->DrawLine(p, s.cx, s.cy, 0, s.cy);
  d->DrawLine(p, 0, s.cy, 0, 0);
  return 0;
}

std::string PDiagramCommon::GetDefaultHeaderText() {
  if (flowData.empty()) return "";
  // A single product shows its code, or its name when the code is empty.
  if (flowData.size() == 1) return productCode[0] ? productCode : flowData[0]->productName;
  std::string name = flowData[0]->productName;
  size_t cut = name.find('-');
  // Several sizes share the part of the first name before the dash: "ABC-125" gives "ABC". A dash
  // at the very start would leave nothing, so the first space is tried instead; with neither, the
  // whole name stays.
  if (cut == std::string::npos || cut == 0) cut = name.find(' ');
  if (cut != std::string::npos && cut > 0) name.resize(cut);
  return name;
}

int PDiagramCommon::DrawHeaderText(PDiagram* d) {
  std::string text = HeaderLogText.text == "__DEFAULT" ? GetDefaultHeaderText() : HeaderLogText.text;
  int font = d->CreateFont(&HeaderLogFont);
  SIZE s = d->GetSize();
  DrawDiagramLabel(d, font, s.cx / 2, s.cy - 200, 6, text.c_str());
  return 0;
}

int PDiagramCommon::DrawAirFlowAxisHeaderText(PDiagram* d) {
  // Both tables follow the order of xunit and must stay in step with the factors in kx_unit.
  static const char* const kDefault[] = {"qv [l/s]", "qv [l/h]", "qv [m3/s]", "qv [m3/h]", "qv [cfm]"};
  static const char* const kShort[] = {"q, l/s", "q, l/h", "q, m3/s", "q, m3/h", "q, cfm"};
  std::string title = AirFlowMainAxis.HeaderLogText.text;
  // Any other text is the user's own title and is drawn unchanged.
  const bool isDefault = title == "__DEFAULT", isShort = title == "__MERKODEFAULT";
  if (isDefault || isShort) {
    if (VelocityAxis())
      title = isDefault ? "v [m/s]" : "q, m/s";
    else if (xunit >= 0 && xunit <= 4)
      title = isDefault ? kDefault[xunit] : kShort[xunit];
  }
  RECT a = d->GetPlotArea();
  // The gap comes from the font of the grid labels, not of the title, because those labels lie
  // between the plot and the title. A height of 300 units puts the title 450 below the plot.
  int f = d->PointToLogical(AirFlowMainAxis.Grid.LogFont.lfHeight);
  int font = d->CreateFont(&AirFlowMainAxis.HeaderLogFont);
  // In a whole drawing it is drawn once the grids are, so that it keeps off their labels below
  // the plot.
  DrawDiagramLabelAfterGrids(d, font, (a.left + a.right) / 2, a.bottom - (3 * f) / 2, 6, title.c_str());
  return 0;
}

float PDiagramCommon::AngleOfLineFromX(float x1, float y1, float x2, float y2) {
  // A width under 0.001 counts as vertical and avoids the division; coinciding points give 90.
  if ((x1 - x2) * (x1 - x2) < 1e-6f) return y1 <= y2 ? 90.0f : 270.0f;
  float a = std::atan((y2 - y1) / (x2 - x1)) * 180.0f / 3.1415927f;
  // The arctangent alone cannot tell opposite directions apart: (1,1) to (0,0) gives 45 and
  // becomes 225, while (0,0) to (1,-1) gives -45 and becomes 315.
  if (x1 > x2)
    a += 180;
  else if (y1 > y2)
    a += 360;
  else if (y1 == y2)
    a = 0;
  if (a > 360) a -= 360;
  return a;
}
