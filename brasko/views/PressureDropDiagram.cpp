// The pressure-drop and sound diagram of a device: the product's flow data on logarithmic
// airflow and pressure axes, its pressure curve or damper-position lines, the sound marks
// (SoundMarks.cpp), the airflow at the measuring pressure and the airflow of one device of the
// current room. Each call draws with a diagram of its own.
#include "Bl/internal/BLDll2.h"
#include "views/internal/DeviceDiagram.h"
#include "views/internal/DiagramPicture.h"

#include "Classes/DBRoom.h"
#include "PLib/NullValues.h"
#include "PLib/gwgdi.h"
#include "PLib/gwlabels.h"
#include "PTech/PTech.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

namespace {

// Pairs an axis title with the multiplier that turns the l/s of the flow data into that unit: 100
// l/s becomes 360 with the m3/h factor of 3.6.
struct AirflowUnit {
  const char* title;
  float factor;  // from l/s
};
// The order is fixed by the unit codes 0 to 4 that SetAirflowUnit accepts; DrawPressureDropDiagram
// passes 0, 3 and 4 by number.
const AirflowUnit kAirflowUnits[5] = {
    {"qv [l/s]", 1.0f}, {"qv [l/h]", 3600.0f}, {"qv [m3/s]", 0.001f}, {"qv [m3/h]", 3.6f}, {"qv [cfm]", 2.118644f},
};
const char* const kPressureTitles[3] = {"[Pa]", "[kPa]", "[\"WC]"};
// Multipliers from Pa, indexed by the same code as kPressureTitles, so the two arrays must stay in
// step.
const float kPressureFactors[3] = {1.0f, 0.001f, 0.0040146f};

// text cut to n characters into out (n + 1 bytes), trailing blanks dropped.
void CutText(char* out, const char* text, size_t n) {
  std::snprintf(out, n + 1, "%s", text ? text : "");
  for (size_t i = std::strlen(out); i > 0 && out[i - 1] == ' '; --i)
    out[i - 1] = '\0';
}

std::mutex registration;
HINSTANCE registered[10];
int registeredCount = 0;

}  // namespace

// Finds the number width and decimals for an axis from its lowest value. 0.05 passes the limits
// 0.9999 and 0.09999, giving 2 decimals and width 5; 25 passes 9.9999 once, giving no decimals and
// width 4.
void BL_DiagramTickFormat(float v, int16_t* width, int16_t* decimals) {
  int16_t d = 0;
  float a = 0.9999f;
  // The bound of 8 ends the loop for zero or negative values, which would stay below every limit.
  for (int i = 0; i < 8 && v <= a; ++i) {
    ++d;
    a /= 10;
  }
  int16_t w = d < 1 ? 3 : static_cast<int16_t>(d + 3);
  float b = 9.9999f;
  for (int i = 0; i < 10 && v > b; ++i) {
    ++w;
    b *= 10;
  }
  *width = w;
  *decimals = d;
}

// The first line carries the label text before its position; later ones show whole positions
// alone, and a position such as 22.5 yields an empty string that the caller skips.
void BL_DiagramDamperLabel(char* out, size_t size, bool first, float position, const char* label) {
  if (first)
    std::snprintf(out, size, "%s %0.0f", label ? label : "", position);
  else if (position - std::floor(position) < 0.001f)
    std::snprintf(out, size, "%0.0f", position);
  else if (size > 0)
    out[0] = '\0';
}

// ---- the window class ------------------------------------------------------------------------

void BL_DiagramRegisterClass(HINSTANCE instance) {
  if (!instance)
    instance = BL_LibraryInstance();
  // The lock covers both the search and the insertion, so two threads cannot register the same
  // instance twice.
  std::lock_guard<std::mutex> lock(registration);
  for (int i = 0; i < registeredCount; ++i)
    if (registered[i] == instance)
      return;
  if (registeredCount == 10)
    return;
  registered[registeredCount++] = instance;
  WNDCLASSA wc{};
  // The plot is stretched to the client area, so a change of either dimension has to repaint the
  // whole window.
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = BL_DiagramProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  // Windows expects a system colour index plus one when it stands in for a brush handle.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = "ZRDDGR";
  RegisterClassA(&wc);
}

LRESULT CALLBACK BL_DiagramProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // The window's user data holds the diagram state; while it is null or the diagram is not valid,
  // painting falls to the default procedure.
  auto* diagram = reinterpret_cast<BL_DIAGRAMSTATE*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (message != WM_PAINT || !diagram || !diagram->Valid())
    return DefWindowProcA(window, message, wparam, lparam);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  RECT client;
  GetClientRect(window, &client);
  // The window is 10000 by 10000 logical units whatever its pixel size, the same layout that
  // ResizeDefault records. The mode must be set first, since the extents take effect just in the
  // scalable mapping modes.
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowOrgEx(dc, 0, 0, nullptr);
  SetWindowExtEx(dc, 10000, 10000, nullptr);
  SetViewportExtEx(dc, client.right - client.left, client.bottom - client.top, nullptr);
  SetBkMode(dc, TRANSPARENT);
  BL_DiagramCreateTools(diagram, 1);
  BL_DiagramDraw(diagram, dc);
  EndPaint(window, &ps);
  BL_DiagramDestroyTools(diagram);
  return 0;
}

// ---- state and settings ----------------------------------------------------------------------

BL_DIAGRAMSTATE::BL_DIAGRAMSTATE(vdfilehandle db) : db_(db) {
  std::memset(fdReserve_, 0, sizeof fdReserve_);
  zrfm_init(&family_);
}

BL_DIAGRAMSTATE::~BL_DIAGRAMSTATE() {
  DestroyTools();
  zrfm_release(&family_);
  gwd_release(plot_);
}

void BL_DIAGRAMSTATE::SetLpALabel(const char* text) { CutText(lpaLabel_, text, 49); }
void BL_DIAGRAMSTATE::SetDamperLabel(const char* text) { CutText(damperLabel_, text, 49); }
void BL_DIAGRAMSTATE::SetTitle(const char* text) { CutText(title_, text, 79); }

// Keeps two parameters for the next LoadProduct. Slot 0 serves when it is empty or holds the same
// name, otherwise slot 1, so a third name replaces the second. Names are compared after the cut to
// 6 characters.
void BL_DIAGRAMSTATE::SetParameter(const char* name, const char* value) {
  char n[7];
  CutText(n, name, 6);
  const int slot = parameterName_[0][0] && std::strcmp(parameterName_[0], n) != 0 ? 1 : 0;
  std::memcpy(parameterName_[slot], n, sizeof n);
  CutText(parameterValue_[slot], value, 6);
}

void BL_DIAGRAMSTATE::ResetParameters() {
  std::memset(parameterName_, 0, sizeof parameterName_);
  std::memset(parameterValue_, 0, sizeof parameterValue_);
}

void BL_DIAGRAMSTATE::SetPressureType(int type) { pressureType_ = type == 1 ? 1 : 0; }

// An unknown code leaves the unit as it was. Set the unit before loading, because MakePlot builds
// the axis limits and title from it.
void BL_DIAGRAMSTATE::SetAirflowUnit(int code) {
  if (code < 0 || code > 4)
    return;
  airflowUnit_ = code;
  fx_ = kAirflowUnits[code].factor;
}

void BL_DIAGRAMSTATE::SetPressureUnit(int code) {
  if (code < 0 || code > 2)
    return;
  pressureUnit_ = code;
  fy_ = kPressureFactors[code];
}

// Takes the airflow and pressure in the units of the flow data, before the axis factors are
// applied.
void BL_DIAGRAMSTATE::SetOperationPoint(float airflow, float pressure) {
  opAirflow_ = airflow;
  opPressure_ = pressure;
}

// ---- loading -----------------------------------------------------------------------------------

int BL_DIAGRAMSTATE::LoadProduct(const BYTE* record) {
  // The old plot is dropped before the record is checked, so a failed load cannot leave the
  // previous product on show.
  valid_ = failed_ = false;
  gwd_release(plot_);
  plot_ = nullptr;
  if (!record)
    return -1;
  char caption[80];
  if (title_[0])
    std::memcpy(caption, title_, sizeof caption);
  else
    zrdf_copyproductcode(db_, record, caption, sizeof caption);
  std::memset(fdReserve_, 0, sizeof fdReserve_);
  // The parameter values go into the freshly loaded fd_, so they must follow this call; slots
  // without a name or a value are passed over.
  zrca_load_flowdata(static_cast<uint16_t>(db_), record, &fd_);
  for (int i = 0; i < 2; ++i)
    if (parameterName_[i][0] && parameterValue_[i][0])
      zrca_param_setvalue(&fd_, parameterName_[i], parameterValue_[i]);
  zrca_check_end_reflection(&fd_);
  return MakePlot(caption);
}

// Works like LoadProduct on data the caller already has, but does not apply the values stored by
// SetParameter. A title that was set wins over the caption.
int BL_DIAGRAMSTATE::LoadFlowData(const zrflowdatatype& fd, const char* caption) {
  valid_ = failed_ = false;
  gwd_release(plot_);
  plot_ = nullptr;
  std::memset(fdReserve_, 0, sizeof fdReserve_);
  fd_ = fd;
  char text[80];
  CutText(text, title_[0] ? title_ : caption, 79);
  return MakePlot(text);
}

int BL_DIAGRAMSTATE::InitProduct(const BYTE* record, int listId) {
  // The pointer is kept without copying the record, and FillSizeList reads it later, so the caller
  // must keep the record alive until then.
  record_ = record;
  listId_ = listId;
  zrfm_reset(&family_);
  if (!record)
    return -1;
  // With a size list the diagram data waits until LoadSelectedSize knows which size is chosen.
  if (listId != 0)
    return 0;
  // The library's diagram reads the record from the database it was given last.
  zrdg_set_vd(db_);
  return zrdg_initdiagramdata(record);
}

int BL_DIAGRAMSTATE::FillSizeList(HWND dialog) {
  if (!record_ || !listId_ || !GetDlgItem(dialog, listId_))
    return -1;
  return zrdg_fill_size_list(dialog, listId_, db_, record_, &family_);
}

int BL_DIAGRAMSTATE::LoadSelectedSize(HWND dialog) {
  if (!listId_ || !GetDlgItem(dialog, listId_))
    return -1;
  vdrecord record = zrdg_selected_size(dialog, listId_, db_, &family_);
  if (!record)
    return -1;
  zrdg_set_vd(db_);
  const int result = zrdg_initdiagramdata(record);
  // The record of the selected size is released here, after the library has read it; the result is
  // saved first.
  vdreleaserec(record);
  return result;
}

int BL_DIAGRAMSTATE::ApplyParameterValue(HWND dialog, int comboId) {
  HWND combo = GetDlgItem(dialog, comboId);
  if (!combo)
    return -1;
  const LRESULT index = SendMessageA(combo, CB_GETCURSEL, 0, 0);
  // CB_GETCURSEL gives a negative value when nothing is selected.
  if (index < 0)
    return -1;
  const WPARAM item = static_cast<WPARAM>(index);
  char value[64];
  // CB_GETLBTEXT takes no buffer size, so the length is asked first: up to 63 characters fit with
  // the terminator.
  const LRESULT length = SendMessageA(combo, CB_GETLBTEXTLEN, item, 0);
  if (length < 0 || length >= static_cast<LRESULT>(sizeof value))
    return -1;
  SendMessageA(combo, CB_GETLBTEXT, item, reinterpret_cast<LPARAM>(value));
  // The value goes to the first parameter that has a name; with none the call succeeds without a
  // change.
  for (zrparamtype& p : fd_.param)
    if (p.name[0])
      return zrca_param_setvalue(&fd_, p.name, value);
  return 0;
}

int BL_DIAGRAMSTATE::MakePlot(const char* caption) {
  const zrconntype& c = fd_.conn;
  // Logarithmic axes need lower limits above zero and a range that is not empty; other data marks
  // the load as failed.
  if (fd_.nconn >= 1 && c.qmin > 0 && c.dpmin > 0 && c.qmax > c.qmin && c.dpmax > c.dpmin) {
    const bool velocity = fd_.datatype == 11 || fd_.datatype == 22;
    const char* xtitle = velocity ? "v [m/s]" : kAirflowUnits[airflowUnit_].title;
    // Set again on each load, because velocity data has a factor of 1 whatever airflow unit was
    // chosen, and the next product may be in airflow again.
    fx_ = velocity ? 1.0f : kAirflowUnits[airflowUnit_].factor;
    fy_ = kPressureFactors[pressureUnit_];
    char ytitle[20];
    std::snprintf(ytitle, sizeof ytitle, "%s%s", pressureType_ == 1 ? "dpst " : "dpt ", kPressureTitles[pressureUnit_]);
    int16_t xw, xd, yw, yd;
    // The format follows the lower limit after conversion: 20 l/s shown in m3/s is 0.02 and gets 2
    // decimals.
    BL_DiagramTickFormat(fx_ * c.qmin, &xw, &xd);
    BL_DiagramTickFormat(fy_ * c.dpmin, &yw, &yd);
    plot_ = gwd_init(1, 1, fx_ * c.qmin, fy_ * c.dpmin, fx_ * c.qmax, fy_ * c.dpmax, 0, 0, xw, xd, yw, yd, xtitle, ytitle,
                     caption);
    if (plot_) {
      valid_ = true;
      return 0;
    }
  }
  failed_ = true;
  return -1;
}

// ---- layout and tools --------------------------------------------------------------------------

void BL_DIAGRAMSTATE::Resize(int left, int top, int right, int bottom) {
  if (plot_)
    gwd_resize(plot_, left, top, right, bottom);
  // CreateTools and the label offsets derive their sizes from these, so the layout must be set
  // before the tools are made.
  width_ = right - left;
  height_ = bottom - top;
  drawing_ = RECT{left, top, right, bottom};
}

void BL_DIAGRAMSTATE::ResizeDefault() {
  if (plot_)
    gwd_resize_default(plot_);
  width_ = height_ = 10000;
  drawing_ = RECT{0, 0, 10000, 10000};
}

void BL_DIAGRAMSTATE::CreateTools(int penWidth) {
  DestroyTools();
  // Line widths follow the drawing height: 2000 gives 4 for the curve pen and 2 for the thin and
  // grey pens, while 400 gives 1 for all three.
  int w = height_ / 500;
  if (w < 1)
    w = 1;
  tools_.curve = CreatePen(PS_SOLID, w, RGB(255, 0, 0));
  if (w > 1)
    w /= 2;
  tools_.thin = CreatePen(PS_SOLID, w, RGB(0, 0, 0));
  tools_.grey = CreatePen(PS_SOLID, w, RGB(128, 128, 128));
  tools_.operation = CreatePen(PS_SOLID, penWidth, RGB(0, 0, 255));
  tools_.measuring = CreatePen(PS_SOLID, penWidth, RGB(255, 0, 0));
  const int h = height_ / 25;
  // The label font is a 25th of the height and at least 5, so a height of 2000 gives 80 and a
  // height of 100 gives 5.
  tools_.label = gwfont(static_cast<short>(h <= 4 ? 5 : h), 400, 0, 0, "Arial");
}

void BL_DIAGRAMSTATE::DestroyTools() {
  for (HGDIOBJ object : {static_cast<HGDIOBJ>(tools_.curve), static_cast<HGDIOBJ>(tools_.thin),
                         static_cast<HGDIOBJ>(tools_.grey), static_cast<HGDIOBJ>(tools_.operation),
                         static_cast<HGDIOBJ>(tools_.measuring), static_cast<HGDIOBJ>(tools_.label)})
    gwdeleteobject(object);
  // Clearing the handles keeps a later call, such as the destructor's, from deleting the same
  // objects again.
  tools_ = Tools{};
}

// ---- mapping and corrections -------------------------------------------------------------------

int BL_DIAGRAMSTATE::X(float q) const { return gwd_X(plot_, fx_ * q); }
int BL_DIAGRAMSTATE::Y(float dp) const { return gwd_Y(plot_, fy_ * dp); }

// Callers stay in the units of the flow data; the axis factors are applied here and in X and Y,
// and must not be applied before.
void BL_DIAGRAMSTATE::Line(HDC dc, float q1, float dp1, float q2, float dp2) const {
  gwd_line(plot_, dc, fx_ * q1, fy_ * dp1, fx_ * q2, fy_ * dp2);
}

namespace {

// A parameter contributes when the product has it and a value is selected for it.
bool Contributes(const zrflowdatatype& fd, int p) { return fd.nparam > p && fd.param[p].value[0] != '\0'; }

// A row field of parameter p between its lower and upper row, at the parameter's fraction.
template <typename Field>
float Interpolated(const zrparamtype& p, Field field) {
  // A row index outside the table falls back to row 0.
  auto row = [&](int16_t i) { return field(p.rows[i >= 0 && i < ZR_MAXPARAMROWS ? i : 0]); };
  // Linear between the two rows: values 2 and 6 at a fraction of 0.25 give 3.
  return row(p.lower) + (row(p.upper) - row(p.lower)) * p.fraction;
}

}  // namespace

// Adds the pressure loss of up to two selected parameters, their coefficients summed: c = 0.01 at
// q = 20 adds 4. The addition grows with q squared, so a curve dp = k q^2 keeps its form and just
// gets a larger k.
float BL_DIAGRAMSTATE::Corrected(float q, float dp) const {
  float c = 0;
  for (int p = 0; p < 2; ++p)
    if (Contributes(fd_, p))
      c += Interpolated(fd_.param[p], [](const zrparamrowtype& r) { return r.c; });
  return dp + c * q * q;
}

// Sums one level change over the parameters and adds it equally to the eight bands.
void BL_DIAGRAMSTATE::LevelCorrected(float bands[8]) const {
  float d = 0;
  for (int p = 0; p < 2; ++p)
    if (Contributes(fd_, p))
      d += Interpolated(fd_.param[p], [](const zrparamrowtype& r) { return static_cast<float>(r.dlw); });
  for (int b = 0; b < 8; ++b)
    bands[b] += d;
}

float BL_DIAGRAMSTATE::Converted(float q, float dp) const {
  if (pressureType_ != 1)
    return dp;
  float s;
  if (std::memcmp(fd_.classid, "ASD", 3) == 0 || std::memcmp(fd_.classid, "CCB", 3) == 0)
    s = -1;
  else if (std::memcmp(fd_.classid, "AED", 3) == 0)
    s = 1;
  else
    return dp;
  float v = q;
  if (!fd_.velocity) {
    // Without a usable area there is no velocity to work out, so the pressure stays unconverted.
    if (fd_.area < 1e-9f)
      return dp;
    // From l/s to m/s: 100 l/s through 0.02 m2 is 5 m/s.
    v = q / 1000 / fd_.area;
  }
  return dp + s * 0.6f * v * v;
}

// ---- drawing -----------------------------------------------------------------------------------

void BL_DIAGRAMSTATE::Draw(HDC dc) {
  if (!Valid())
    return;
  // The plot gives its limits in axis units. Dividing by the factors brings them back to the units
  // of the flow data, which the drawing methods below compare with, so this must come before them.
  gwd_getlimits(plot_, &xmin_, &ymin_, &xmax_, &ymax_);
  xmin_ /= fx_;
  xmax_ /= fx_;
  ymin_ /= fy_;
  ymax_ /= fy_;
  gwd_draw(plot_, dc, 1, 1);
  // The damper and level labels keep off each other, on their side of the plot's frame.
  DiagramLabels labels(dc, RECT{plot_->plotLeft, plot_->plotTop, plot_->plotRight, plot_->plotBottom}, drawing_);
  switch (fd_.datatype) {
  case 10:
  case 11:
    if (fd_.nkpoint != 0) DrawConstantLine(dc);
    break;
  case 12:
    if (fd_.nqvdppoints != 0) DrawFloatingLine(dc);
    break;
  case 20:
  case 22:
    if (fd_.ndamper != 0) DrawDamperLines(dc, &labels);
    break;
  default:
    break;
  }
  // The sound marks come after the damper lines and share their label object, so their texts also
  // keep clear of the damper labels.
  if (fd_.nsound != 0) {
    switch (fd_.datatype) {
    case 10:
    case 11: DrawSoundConstant(dc, &labels); break;
    // Floating data has no constant point: its marks go with its own points.
    case 12:
      if (fd_.nqvdppoints != 0) DrawSoundFloating(dc, &labels);
      break;
    case 20:
    case 22: DrawSoundDamper(dc, &labels); break;
    case 30: DrawSoundConstantAirflow(dc, &labels); break;
    default: break;
    }
  }
  DrawMeasuringLine(dc);
  DrawOperationPoint(dc);
}

void BL_DIAGRAMSTATE::DrawConstantLine(HDC dc) {
  const float q1 = fd_.kpoint.q;
  if (q1 <= 0.00001f)
    return;
  // One point fixes the curve dp = k q^2: 20 Pa at 50 l/s gives k = 0.008, hence 80 Pa at 100 l/s.
  const float k = Corrected(q1, fd_.kpoint.dp) / (q1 * q1);
  // The curve rises with q, so one already above the top at the left limit, or still below the
  // bottom at the right limit, misses the plot.
  if (k * xmin_ * xmin_ > ymax_ || k * xmax_ * xmax_ < ymin_)
    return;
  HGDIOBJ old = gwselectobject(dc, tools_.thin);
  // A square law is a straight line on two logarithmic axes, so its two ends are enough.
  Line(dc, xmin_, Converted(xmin_, k * xmin_ * xmin_), xmax_, Converted(xmax_, k * xmax_ * xmax_));
  gwselectobject(dc, old);
}

void BL_DIAGRAMSTATE::DrawFloatingLine(HDC dc) {
  const int n = std::min<int>(fd_.nqvdppoints, ZR_MAXQVDP);
  const zrqdptype* pt = fd_.qvdppoints;
  // A single point without airflow or pressure drops the whole line, since the continuation
  // divides by q squared and a logarithmic axis has no zero.
  for (int i = 0; i < n; ++i)
    if (pt[i].q < 0.00001f || pt[i].dp < 0.00001f)
      return;
  auto at = [&](int i) { return Converted(pt[i].q, Corrected(pt[i].q, pt[i].dp)); };
  // The ends continue the first and last point as dp = k q^2 to the axis limits.
  auto toLimit = [&](int i, float x) {
    const float k = Corrected(pt[i].q, pt[i].dp) / (pt[i].q * pt[i].q);
    Line(dc, x, Converted(x, k * x * x), pt[i].q, at(i));
  };
  HGDIOBJ old = gwselectobject(dc, tools_.thin);
  if (pt[0].q > xmin_)
    toLimit(0, xmin_);
  for (int i = 1; i < n; ++i)
    Line(dc, pt[i - 1].q, at(i - 1), pt[i].q, at(i));
  if (pt[n - 1].q < xmax_)
    toLimit(n - 1, xmax_);
  gwselectobject(dc, old);
}

void BL_DIAGRAMSTATE::DrawDamperLines(HDC dc, DiagramLabels* labels) {
  HGDIOBJ oldPen = gwselectobject(dc, tools_.thin);
  HGDIOBJ oldFont = gwselectobject(dc, tools_.label);
  const int n = std::min<int>(fd_.ndamper, ZR_MAXDAMPER);
  for (int i = 0; i < n; ++i) {
    const zrdampertype& row = fd_.damper[i];
    if (!(row.q > 1e-6f))
      continue;
    // The parameter correction and the static conversion both grow with q squared, so one k
    // describes the whole damper line.
    const float k = Converted(row.q, Corrected(row.q, row.dp)) / (row.q * row.q);
    if (!(k > 0))
      continue;
    // Solves dp = k q^2 for the airflow at the bottom and top of the plot: with k = 0.001, 10 Pa
    // is reached at 100 and 1000 Pa at 1000.
    const float xa = std::sqrt(ymin_ / k), xb = std::sqrt(ymax_ / k);
    const bool whole = row.position - std::floor(row.position) < 0.001f;
    gwselectobject(dc, whole ? tools_.thin : tools_.grey);
    Line(dc, xa, ymin_, xb, ymax_);
    // The line begins to the right of the plot, so there is no place for its label.
    if (xa > xmax_)
      continue;
    int x, y;
    // A line that leaves through the top, clear of the right corner by 2 percent, is labelled
    // above its end; the others are labelled beside the right edge, at the height where they cross
    // it.
    if (0.98f * xmax_ > xb) {
      SetTextAlign(dc, TA_BOTTOM | TA_CENTER);
      x = X(xb);
      y = Y(ymax_) - height_ / 500;
    } else {
      SetTextAlign(dc, TA_BOTTOM | TA_LEFT);
      x = X(xmax_) + width_ / 200;
      y = Y(k * xmax_ * xmax_) + height_ / 50;
    }
    // The first label also carries the damper text, so it ends at the point and extends to the
    // left, away from the labels that follow.
    if (i == 0)
      SetTextAlign(dc, TA_BOTTOM | TA_RIGHT);
    char label[80];
    BL_DiagramDamperLabel(label, sizeof label, i == 0, row.position, damperLabel_);
    if (label[0])
      labels->Text(x, y, label);
  }
  gwselectobject(dc, oldFont);
  gwselectobject(dc, oldPen);
}

void BL_DIAGRAMSTATE::DrawMeasuringLine(HDC dc) {
  // Zero means that no measuring airflow is known; the negated test also turns away a value that
  // is not a number.
  if (!(measuringAirflow_ > 0))
    return;
  HGDIOBJ old = gwselectobject(dc, tools_.measuring);
  Line(dc, measuringAirflow_, ymin_, measuringAirflow_, ymax_);
  gwselectobject(dc, old);
}

void BL_DIAGRAMSTATE::DrawOperationPoint(HDC dc) {
  const float q = opAirflow_, p = opPressure_;
  if (!(xmin_ < q && q < xmax_))
    return;
  HGDIOBJ old = gwselectobject(dc, tools_.operation);
  // A pressure on the axis gives three circles, each half the radius of the last, such as 200, 100
  // and 50 at a width of 10000. With a pressure off the axis just the airflow is marked, by a
  // vertical line.
  if (ymin_ < p && p < ymax_) {
    int r = width_ / 50;
    for (int i = 0; i < 3; ++i, r /= 2)
      gwcircle(dc, X(q), Y(p), r);
  } else {
    Line(dc, q, ymin_, q, ymax_);
  }
  gwselectobject(dc, old);
}

// ---- the interface operation -------------------------------------------------------------------

int C_BLDll2::DrawPressureDropDiagram(HDC hdc, StorageIO* storage, int left, int top, int width, int height,
                                      int partType, const char* productCode, int devices, bool markWorkingPoint,
                                      int option) {
  DB_Room* room = CurrentRoom();
  if ((!hdc && !storage) || !room || !productCode || !productCode[0])
    return -1;
  std::string code = productCode;
  const bool exhaust = partType == 220;
  std::string productClass = exhaust ? "AED" : "ASD";
  double damping = Tech_GetFloatAtt(TechDb, const_cast<char*>("clD"), code.data(), 1429, 0);
  // The damping is looked up in class clD first, and in clE when that gives nothing above 0.001.
  if (!(damping > 0.001))
    damping = Tech_GetFloatAtt(TechDb, const_cast<char*>("clE"), code.data(), 1429, 0);
  BL_ProductRecord record(KandoriDb, partType, productCode);
  if (!record.get())
    return -1;
  BL_DiagramPicture picture(hdc, storage, left, top, width, height);
  HDC dc = picture.dc();
  if (!dc)
    return -1;
  SetBkMode(dc, TRANSPARENT);

  double airflow;
  if (!exhaust) {
    // With 3 supply devices in the room, devices = -1 counts 4, 2 counts 2 and 0 leaves 3.
    int n = room->SupDevices.size();
    if (devices == -1)
      n += 1;
    else if (devices > 0)
      n = devices;
    // An airflow that is not set stays NULLDOUBLE instead of being divided, which later leaves out
    // the working point. A count of zero is taken as one device.
    airflow = room->Airflow == NULLDOUBLE ? NULLDOUBLE : room->Airflow / (n == 0 ? 1 : n);
  } else {
    const int n = room->ExhaustCount == 0 ? 1 : room->ExhaustCount;
    // The exhaust airflow is brought to l/s, the unit the operation point is compared in.
    const double total = Units.ConvertFlow(room->ExhaustAirflow, -1, BL_UNIT_LS, 2);
    airflow = total == NULLDOUBLE ? NULLDOUBLE : total / n;
  }

  const short engine = Tech_GetDbHandle(KandoriDb);
  BL_DIAGRAMSTATE* diagram = BL_DiagramInit(nullptr, engine);
  BL_DiagramSetLpALabel(diagram, "Lp10A");
  const int flowUnit = Settings.FlowUnit;
  // Translates the unit settings into indices of kAirflowUnits; units other than m3/h and cfm are
  // shown in l/s.
  BL_DiagramSetAirflowUnit(diagram, flowUnit == BL_UNIT_M3H ? 3 : flowUnit == BL_UNIT_CFM ? 4 : 0);
  BL_DiagramSetPressureUnit(diagram, Settings.PressureUnit == BL_UNIT_INWG ? 2 : 0);
  if (markWorkingPoint && airflow != NULLDOUBLE)
    BL_DiagramSetOperationPoint(diagram, static_cast<float>(airflow), 0);
  const double k = Tech_GetFloatAtt(TechDb, productClass.data(), code.data(), 1410, 0);
  // The airflow follows q = k sqrt(dp) at a pressure of 5: k = 10 gives about 22.4. Without the
  // attribute k is 0 and no line is drawn.
  BL_DiagramSetMeasuringAirflow(diagram, static_cast<float>(k * std::sqrt(5.0)));
  BL_DiagramSetRoomDamping(diagram, damping);
  // The units must be set by now, since loading builds the axes; the layout has to follow, as it
  // needs the plot, and the tools come after the layout because their sizes depend on it.
  const int loaded = BL_DiagramLoadProduct(diagram, record.get());
  Tech_ReleaseDbHandle(KandoriDb);
  BL_DiagramResize(diagram, left, top, left + width, top + height);
  BL_DiagramCreateTools(diagram, option);
  BL_DiagramDraw(diagram, dc);
  BL_DiagramDestroyTools(diagram);
  BL_DiagramRelease(diagram);
  const bool saved = picture.Save();
  // A load error is returned ahead of a failed save, which is reported as -1.
  return loaded != 0 ? loaded : saved ? 0 : -1;
}
