// The GDI drawer: device-context set-up and restore, resources, value mapping and the drawing
// operations in logical units and in values.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "PDiagrams/internal/DiagramDraw.h"
#include "PDiagrams/internal/Report.h"
#include "PLib/NullValues.h"

namespace {
// Draws on a GDI device context switched to units of 0.01 mm, keeping the earlier settings for the
// destructor to put back. The value operations turn diagram values into logical positions through
// the main X and Y grids and run the logical operations clipped to the plot area. Those check
// their handles and counts, pass y through Dy, select the resource, draw and select the old object
// again. Curves are worked out as point lists first and drawn as polylines. Main grids must
// therefore exist before values can be placed, and handles must come from the Create methods of
// the same surface. A refused parameter is reported and returned as a negative code.
const char kSource[] = ".\\PDiagrams\\PDiagramDraw";
}  // namespace

PDiagram::~PDiagram() = default;
// GDI does not delete a pen, brush or font that is still selected into a device context, so every
// drawing operation must select the old object back before it returns.
PDiagram_Resource::~PDiagram_Resource() { DeleteObject(handle); }

PDiagram* PDiagram::Get(HDC dc, RECT rect, bool origin_top) {
  if (!dc) return nullptr;
  // The non-throwing new makes a lack of memory come back as null too, the same result as a null
  // dc.
  return new (std::nothrow) PDiagramDraw(dc, rect, origin_top);
}

PDiagramDraw::PDiagramDraw(HDC dc, RECT rect, bool origin_top) : originTop_(origin_top), dc_(dc), rect_(rect) {
  // The map mode must be set before the corners are converted, because DPtoLP uses the current
  // mode to turn device units into 0.01 mm.
  oldMapMode_ = SetMapMode(dc_, MM_HIMETRIC);
  POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
  DPtoLP(dc_, corners, 2);
  // In this mode y grows upwards while device y grows downwards, so the difference of the
  // converted y is negative; the absolute values make both sizes positive.
  size_.cx = std::abs(corners[1].x - corners[0].x);
  size_.cy = std::abs(corners[1].y - corners[0].y);
  // Logical (0, 0) is moved to the lower left corner of the rectangle, or to the upper left one
  // with origin_top, where Dy turns the y values to run downwards.
  SetViewportOrgEx(dc_, rect.left, origin_top ? rect.top : rect.bottom, &oldVpOrg_);
  SetViewportExtEx(dc_, rect.right - rect.left, rect.bottom - rect.top, &oldVpExt_);
  oldBkColor_ = SetBkColor(dc_, background_);
  oldBkMode_ = SetBkMode(dc_, TRANSPARENT);
  // The default plot area leaves a tenth of the size free on each side: a surface of 10000 by 8000
  // units gets left 1000, top 7200, right 9000 and bottom 800. This comes last because SetPlotArea
  // converts to device units and needs the mapping above.
  RECT area{static_cast<LONG>(0.1 * size_.cx), static_cast<LONG>(0.9 * size_.cy), static_cast<LONG>(0.9 * size_.cx),
            static_cast<LONG>(0.1 * size_.cy)};
  SetPlotArea(&area);
}

PDiagramDraw::~PDiagramDraw() {
  // Pending labels are drawn here, after everything else on the surface. It has to happen before
  // the mapping is restored and while the fonts still exist; the resources are members and go only
  // after this body.
  for (const PendingLabel& l : pending_) PDiagramDraw::DrawText(l.font, l.x, l.y, l.align, l.text.c_str());
  if (clip_) DeleteObject(clip_);
  // The map mode goes back before the extents, since GDI ignores SetViewportExtEx in a fixed mode
  // such as MM_HIMETRIC.
  SetMapMode(dc_, oldMapMode_);
  SetViewportOrgEx(dc_, oldVpOrg_.x, oldVpOrg_.y, nullptr);
  SetViewportExtEx(dc_, oldVpExt_.cx, oldVpExt_.cy, nullptr);
  SetBkMode(dc_, oldBkMode_);
  SetBkColor(dc_, oldBkColor_);
}

// ---- reports ----

int PDiagramDraw::BadHandle(const char* op, const char* what, int value, int line) {
  // The line comes from __LINE__ at the failed check, so the report points there and not at this
  // helper. It serves every refused whole number, so a bad count or radius gives the same code as
  // a bad handle.
  PDebug::SetFileLine(kSource, line);
  PDebug::AfterReport(
      PDebug::Error(PDebug::FormatOutputString("PDiagram: %s failed. Wrong parameter: %s = %d", op, what, value)),
      false, -1);
  return PDIAGRAM_ERR_HANDLE;
}

int PDiagramDraw::BadParam(const char* op, const char* what, int line) {
  PDebug::SetFileLine(kSource, line);
  PDebug::AfterReport(PDebug::Error(PDebug::FormatOutputString("PDiagram: %s failed. Wrong parameter: %s", op, what)),
                      false, -1);
  return PDIAGRAM_ERR_PARAM;
}

int PDiagramDraw::NoCurve(const char* op, int line) {
  PDebug::SetFileLine(kSource, line);
  PDebug::AfterReport(
      PDebug::Error(PDebug::FormatOutputString("PDiagram: %s failed. Can't create curve. Wrong parameters.", op)),
      false, -1);
  return PDIAGRAM_ERR_CURVE;
}

// ---- surface ----

int PDiagramDraw::SetBackground(COLORREF colour) {
  background_ = colour;
  SetBkColor(dc_, colour);
  HBRUSH brush = CreateSolidBrush(colour);
  // The pen has the fill colour, so the rectangle shows no border of another colour.
  HPEN pen = ::CreatePen(PS_SOLID, 1, colour);
  HGDIOBJ oldBrush = SelectObject(dc_, brush), oldPen = SelectObject(dc_, pen);
  // The rectangle itself, also when y runs downwards from its top edge.
  Rectangle(dc_, 0, Dy(0), size_.cx, Dy(size_.cy));
  // Both old objects are selected again first, because the new brush and pen cannot be deleted
  // while they are in use by the device context.
  SelectObject(dc_, oldBrush);
  SelectObject(dc_, oldPen);
  DeleteObject(brush);
  DeleteObject(pen);
  return 0;
}

int PDiagramDraw::SetPlotArea(const RECT* area) {
  // A null area is refused before anything changes, so the previous plot area and its clip region
  // stay in force.
  if (!area) return BadParam("SetPlotArea", "const RECT *_area=NULL", __LINE__);
  if (clip_) DeleteObject(clip_);
  plot_ = *area;
  // The region covers the plot area where it is drawn: with origin_top its y are negated too.
  POINT c[2] = {{plot_.left, Dy(plot_.top)}, {plot_.right, Dy(plot_.bottom)}};
  // Clip regions are in device units, unlike the rest of the drawing. The conversion flips y, so
  // the smaller and larger values are sorted out below. The region is fixed at this moment and
  // would not follow a later change of the mapping.
  LPtoDP(dc_, c, 2);
  clip_ = CreateRectRgn(std::min(c[0].x, c[1].x), std::min(c[0].y, c[1].y), std::max(c[0].x, c[1].x),
                        std::max(c[0].y, c[1].y));
  return 0;
}

template <class F>
int PDiagramDraw::Clipped(F draw) {
  // SaveDC and RestoreDC bracket the drawing, so the caller's own clipping returns afterwards,
  // also when draw gives an error code. SetMetaRgn moves the clip region into the meta region,
  // where it keeps limiting the output until RestoreDC. The result of draw is passed on unchanged.
  int saved = SaveDC(dc_);
  SelectClipRgn(dc_, clip_);
  SetMetaRgn(dc_);
  int result = draw();
  RestoreDC(dc_, saved);
  return result;
}

// ---- resources ----

PDiagram_Resource* PDiagramDraw::Find(int handle, PDiagram_Resource::Kind kind) const {
  // Pens, brushes and fonts share one list: a pen, a font and a brush made in this order get 1, 2
  // and 3. The kind check is what stops handle 2 from being used as a pen; 0, negative and too
  // large handles give null as well.
  if (handle < 1 || handle > static_cast<int>(resources_.size())) return nullptr;
  PDiagram_Resource* r = resources_[handle - 1].get();
  return r->kind == kind ? r : nullptr;
}

int PDiagramDraw::CreatePen(PLogPen* lp) {
  if (!lp) return BadParam("CreatePen", "PLogPen *_lp=NULL", __LINE__);
  HPEN h = CreatePenIndirect(lp);
  if (!h) {
    PDIAGRAMS_REPORT(kSource, Error, "PDiagram: %s failed. Wrong parameters for GDI function %s", "CreatePen",
                     "CreatePen");
    return PDIAGRAM_ERR_GDI;
  }
  // The resource takes over the GDI handle and keeps a copy of the settings, from which DrawPoint
  // reads the colour. The new size of the list is the 1-based handle.
  resources_.push_back(std::make_unique<PDiagram_Pen>(h, *lp));
  return static_cast<int>(resources_.size());
}

int PDiagramDraw::CreateBrush(PLogBrush* lb) {
  if (!lb) return BadParam("CreateBrush", "PLogBrush *_lb=NULL", __LINE__);
  HBRUSH h = CreateBrushIndirect(lb);
  if (!h) {
    PDIAGRAMS_REPORT(kSource, Error, "PDiagram: %s failed. Wrong parameters for GDI function %s", "CreateBrush",
                     "CreateBrush");
    return PDIAGRAM_ERR_GDI;
  }
  resources_.push_back(std::make_unique<PDiagram_Brush>(h, *lb));
  return static_cast<int>(resources_.size());
}

int PDiagramDraw::CreateFont(PLogFont* lf) {
  if (!lf) return BadParam("CreateFont", "PLogFont *_lf=NULL", __LINE__);
  LOGFONTA f = *lf;
  // A negative lfHeight asks GDI for the character height instead of the cell height. Only the
  // copy is changed, so the stored resource keeps the height in points.
  f.lfHeight = -PointToLogical(lf->lfHeight);
  // With y running downwards an angle turns the other way, so 900 (90 degrees) becomes -900.
  if (originTop_ && f.lfEscapement) f.lfEscapement = -f.lfEscapement;
  HFONT h = CreateFontIndirectA(&f);
  if (!h) {
    PDIAGRAMS_REPORT(kSource, Error, "PDiagram: %s failed. Wrong parameters for GDI function %s", "CreateFont",
                     "CreateFont");
    return PDIAGRAM_ERR_GDI;
  }
  resources_.push_back(std::make_unique<PDiagram_Font>(h, *lf));
  return static_cast<int>(resources_.size());
}

// Goes from points to pixels by the device resolution, then to logical units by the ratio of the
// two heights, rounding each time. At 96 dpi 10 points are 13 pixels; on a rectangle of 600 pixels
// and 15875 units that gives 344.
int PDiagramDraw::PointToLogical(int points) {
  int device = MulDiv(points, GetDeviceCaps(dc_, LOGPIXELSY), 72);
  return std::abs(MulDiv(device, size_.cy, rect_.bottom - rect_.top));
}

SIZE PDiagramDraw::TextExtent(int font, const char* text) {
  // The size stays 0 by 0 for a bad font handle, a null text or a failed measurement, without a
  // report. GDI measures the text as if it were horizontal, so a rotated font gives its unrotated
  // width and height.
  SIZE s{};
  auto* f = Find(font, PDiagram_Resource::kFont);
  if (!f || !text) return s;
  HGDIOBJ old = SelectObject(dc_, f->handle);
  if (!GetTextExtentPoint32A(dc_, text, static_cast<int>(std::strlen(text)), &s)) s = SIZE{};
  SelectObject(dc_, old);
  return s;
}

// ---- value mapping ----

// The logical position of v between low and high by the grid; 0 for another scale. Values a
// logarithmic grid cannot place (0 or below) go to the low end; positions are kept in the range
// of whole numbers.
int PDiagramDraw::Map(float v, const PDiagram_GridEntry* e, int low, int high) const {
  if (!e) return 0;
  const PLogGrid& g = e->grid;
  double a, b, x;
  if (g.scale == GRID_SCALE_LINEAR) {
    a = g.min_val, b = g.max_val, x = v;
  } else if (g.scale == GRID_SCALE_LOG) {
    if (g.min_val <= 0 || g.max_val <= 0) return low;
    a = std::log10(g.min_val), b = std::log10(g.max_val), x = v > 0 ? std::log10(v) : a;
  } else {
    return 0;
  }
  // Values outside the grid's range are carried on beyond low and high, and the clipping cuts them
  // off. On a logarithmic grid from 10 to 1000 over 1000 to 9000, the value 100 gives d = 1 * 8000
  // / 2 = 4000 and position 5000.
  double d = (x - a) * (high - low) / (b - a);
  // The negated comparison also catches a NaN, which 0 / 0 gives when both limits and the value
  // are equal; a plain d < -1e9 would let it through to the conversion to int.
  if (!(d > -1e9)) d = -1e9;
  if (!(d < 1e9)) d = 1e9;
  return low + static_cast<int>(d);
}

// A negative index means that the axis has no main grid; the position is then 0 and nothing is
// reported. For y the low end is the bottom of the plot area, which is the smaller logical y.
int PDiagramDraw::ValToX(float v) { return Map(v, mainX_ < 0 ? nullptr : &grids_[mainX_], plot_.left, plot_.right); }
int PDiagramDraw::ValToY(float v) { return Map(v, mainY_ < 0 ? nullptr : &grids_[mainY_], plot_.bottom, plot_.top); }

float PDiagramDraw::GetXMinVal() {
  if (mainX_ >= 0) return grids_[mainX_].grid.min_val;
  PDIAGRAMS_REPORT(kSource, Error, "PDiagramDraw::GetXMinVal() : grid X is not defined");
  return NULLFLOAT;
}
float PDiagramDraw::GetXMaxVal() {
  if (mainX_ >= 0) return grids_[mainX_].grid.max_val;
  PDIAGRAMS_REPORT(kSource, Error, "PDiagramDraw::GetXMaxVal() : grid X is not defined");
  return NULLFLOAT;
}
float PDiagramDraw::GetYMinVal() {
  if (mainY_ >= 0) return grids_[mainY_].grid.min_val;
  PDIAGRAMS_REPORT(kSource, Error, "PDiagramDraw::GetYMinVal() : grid Y is not defined");
  return NULLFLOAT;
}
float PDiagramDraw::GetYMaxVal() {
  if (mainY_ >= 0) return grids_[mainY_].grid.max_val;
  PDIAGRAMS_REPORT(kSource, Error, "PDiagramDraw::GetYMaxVal() : grid Y is not defined");
  return NULLFLOAT;
}

// ---- drawing in logical units ----

int PDiagramDraw::DrawPoint(int pen, int x, int y) {
  auto* p = static_cast<PDiagram_Pen*>(Find(pen, PDiagram_Resource::kPen));
  if (!p) return BadHandle("DrawPoint", "_pen_handler", pen, __LINE__);
  // Sets a single device pixel in the pen's colour; the pen's width and style have no effect, so
  // it is not selected.
  SetPixel(dc_, x, Dy(y), p->lopnColor);
  return 0;
}

int PDiagramDraw::DrawLine(int pen, int x1, int y1, int x2, int y2) {
  auto* p = Find(pen, PDiagram_Resource::kPen);
  if (!p) return BadHandle("DrawLine", "_pen_handler", pen, __LINE__);
  HGDIOBJ old = SelectObject(dc_, p->handle);
  MoveToEx(dc_, x1, Dy(y1), nullptr);
  LineTo(dc_, x2, Dy(y2));
  SelectObject(dc_, old);
  return 0;
}

int PDiagramDraw::DrawCircle(int pen, int brush, int x, int y, int radius) {
  auto* p = Find(pen, PDiagram_Resource::kPen);
  if (!p) return BadHandle("DrawCircle", "_pen_handler", pen, __LINE__);
  auto* b = Find(brush, PDiagram_Resource::kBrush);
  if (!b) return BadHandle("DrawCircle", "_brush_handler", brush, __LINE__);
  // All checks come before the first SelectObject, so an early return leaves the device context
  // unchanged.
  if (radius < 1) return BadHandle("DrawCircle", "_radius", radius, __LINE__);
  HGDIOBJ oldPen = SelectObject(dc_, p->handle), oldBrush = SelectObject(dc_, b->handle);
  Ellipse(dc_, x - radius, Dy(y) - radius, x + radius, Dy(y) + radius);
  SelectObject(dc_, oldBrush);
  SelectObject(dc_, oldPen);
  return 0;
}

int PDiagramDraw::DrawPolyLine(int pen, POINT* points, int n) {
  auto* p = Find(pen, PDiagram_Resource::kPen);
  if (!p) return BadHandle("DrawPolyLine", "_pen_handler", pen, __LINE__);
  if (!points) return BadParam("DrawPolyLine", "_points = NULL", __LINE__);
  if (n < 1) return BadHandle("DrawPolyLine", "_npoints", n, __LINE__);
  std::unique_ptr<POINT[]> d(new (std::nothrow) POINT[n]);
  if (!d) return -1;
  // The points are copied because Dy changes their y, and the caller's array must stay as it is.
  for (int i = 0; i < n; ++i) d[i] = POINT{points[i].x, Dy(points[i].y)};
  HGDIOBJ old = SelectObject(dc_, p->handle);
  Polyline(dc_, d.get(), n);
  SelectObject(dc_, old);
  return 0;
}

int PDiagramDraw::DrawPolygon(int pen, int brush, POINT* points, int n) {
  auto* p = Find(pen, PDiagram_Resource::kPen);
  if (!p) return BadHandle("DrawPolygon", "_pen_handler", pen, __LINE__);
  auto* b = Find(brush, PDiagram_Resource::kBrush);
  if (!b) return BadHandle("DrawPolygon", "_brush_handler", brush, __LINE__);
  if (!points) return BadParam("DrawPolygon", "_points = NULL", __LINE__);
  if (n < 1) return BadHandle("DrawPolygon", "_npoints", n, __LINE__);
  std::unique_ptr<POINT[]> d(new (std::nothrow) POINT[n]);
  if (!d) return -1;
  for (int i = 0; i < n; ++i) d[i] = POINT{points[i].x, Dy(points[i].y)};
  HGDIOBJ oldPen = SelectObject(dc_, p->handle), oldBrush = SelectObject(dc_, b->handle);
  Polygon(dc_, d.get(), n);
  SelectObject(dc_, oldBrush);
  SelectObject(dc_, oldPen);
  return 0;
}

// The points of a curve through the given ones, with logarithmic treatment following the main
// grids: 0, -1 without points out or memory.
int PDiagramDraw::CurvePoints(gwpoint2Dtype* points, int n, int level, std::vector<gwpoint2Dtype>* out) {
  // The main grid indexes are used unchecked here, so callers must first make sure that neither is
  // negative, as DrawCurve and DrawCurveVal do.
  std::unique_ptr<PGW_Curve> curve(PGW_Curve::Create(n, points, grids_[mainX_].grid.scale == GRID_SCALE_LOG,
                                                     grids_[mainY_].grid.scale == GRID_SCALE_LOG, level));
  if (!curve) return -1;
  gwpoint2Dtype p;
  if (!curve->First(&p.x, &p.y)) return -1;
  // The point from First is stored before Next overwrites p, so a curve of one point still gives
  // one entry.
  do out->push_back(p);
  while (curve->Next(&p.x, &p.y));
  return 0;
}

int PDiagramDraw::DrawCurve(int pen, POINT* points, int n, int level) {
  if (mainX_ < 0 || mainY_ < 0) return NoCurve("DrawCurve", __LINE__);
  // The pen is looked up before the curve is computed, which saves the work for a bad handle and
  // reports it under this operation's name instead of DrawPolyLine's.
  if (!Find(pen, PDiagram_Resource::kPen)) return BadHandle("DrawCurve", "_pen_handler", pen, __LINE__);
  if (!points) return BadParam("DrawCurve", "_points = NULL", __LINE__);
  if (n < 1) return BadHandle("DrawCurve", "_npoints", n, __LINE__);
  std::vector<gwpoint2Dtype> in(n), out;
  for (int i = 0; i < n; ++i) in[i] = gwpoint2Dtype{static_cast<float>(points[i].x), static_cast<float>(points[i].y)};
  if (CurvePoints(in.data(), n, level, &out) != 0) return NoCurve("DrawCurve", __LINE__);
  std::vector<POINT> line;
  for (const auto& p : out) line.push_back(POINT{static_cast<LONG>(p.x), static_cast<LONG>(p.y)});
  return DrawPolyLine(pen, line.data(), static_cast<int>(line.size()));
}

int PDiagramDraw::DrawText(int font, int x, int y, unsigned align, const char* text) {
  auto* f = static_cast<PDiagram_Font*>(Find(font, PDiagram_Resource::kFont));
  if (!f) return BadHandle("DrawText", "_font_handler", font, __LINE__);
  if (!text) return BadParam("DrawText", "_text = NULL", __LINE__);
  HGDIOBJ oldFont = SelectObject(dc_, f->handle);
  COLORREF oldColour = SetTextColor(dc_, f->text_color);
  UINT oldAlign = SetTextAlign(dc_, align);
  COLORREF oldBk = 0;
  int oldMode = 0;
  // The surface normally draws text with a transparent background; a font with its own background
  // colour switches to opaque for this one call.
  if (!f->transparent) {
    oldBk = SetBkColor(dc_, f->bk_color);
    oldMode = SetBkMode(dc_, OPAQUE);
  }
  TextOutA(dc_, x, Dy(y), text, static_cast<int>(std::strlen(text)));
  if (!f->transparent) {
    SetBkMode(dc_, oldMode);
    SetBkColor(dc_, oldBk);
  }
  SetTextAlign(dc_, oldAlign);
  SetTextColor(dc_, oldColour);
  SelectObject(dc_, oldFont);
  return 0;
}

// ---- drawing in values ----

int PDiagramDraw::DrawPointVal(int pen, float x, float y) {
  return Clipped([&] { return DrawPoint(pen, ValToX(x), ValToY(y)); });
}

int PDiagramDraw::DrawLineVal(int pen, float x1, float y1, float x2, float y2) {
  return Clipped([&] { return DrawLine(pen, ValToX(x1), ValToY(y1), ValToX(x2), ValToY(y2)); });
}

int PDiagramDraw::DrawCircleVal(int pen, int brush, float x, float y, int radius) {
  // Only the centre is mapped; the radius stays in logical units, so the circle keeps its shape
  // and size on any axis scale.
  return Clipped([&] { return DrawCircle(pen, brush, ValToX(x), ValToY(y), radius); });
}

int PDiagramDraw::DrawTextVal(int font, float x, float y, unsigned align, const char* text) {
  return Clipped([&] { return DrawText(font, ValToX(x), ValToY(y), align, text); });
}

int PDiagramDraw::DrawPolylineVal(int pen, gwpoint2Dtype* points, int n) {
  if (!points) return BadParam("DrawPolylineVal", "_points = NULL", __LINE__);
  if (n < 1) return BadHandle("DrawPolylineVal", "_npoints", n, __LINE__);
  std::vector<POINT> d(n);
  // Mapping gives y growing upwards; DrawPolyLine applies Dy afterwards, so it must not be applied
  // here as well.
  for (int i = 0; i < n; ++i) d[i] = POINT{ValToX(points[i].x), ValToY(points[i].y)};
  return Clipped([&] { return DrawPolyLine(pen, d.data(), n); });
}

int PDiagramDraw::DrawPolygonVal(int pen, int brush, gwpoint2Dtype* points, int n) {
  if (!points) return BadParam("DrawPolygonVal", "_points = NULL", __LINE__);
  if (n < 1) return BadHandle("DrawPolygonVal", "_npoints", n, __LINE__);
  std::vector<POINT> d(n);
  for (int i = 0; i < n; ++i) d[i] = POINT{ValToX(points[i].x), ValToY(points[i].y)};
  return Clipped([&] { return DrawPolygon(pen, brush, d.data(), n); });
}

int PDiagramDraw::DrawCurveVal(int pen, gwpoint2Dtype* points, int n, int level) {
  if (mainX_ < 0 || mainY_ < 0) return NoCurve("DrawCurveVal", __LINE__);
  if (!Find(pen, PDiagram_Resource::kPen)) return BadHandle("DrawCurveVal", "_pen_handler", pen, __LINE__);
  if (!points) return BadParam("DrawCurveVal", "_points = NULL", __LINE__);
  if (n < 1) return BadHandle("DrawCurveVal", "_npoints", n, __LINE__);
  std::vector<gwpoint2Dtype> out;
  if (CurvePoints(points, n, level, &out) != 0) return NoCurve("DrawCurveVal", __LINE__);
  // The curve is computed in diagram values and each of its points is mapped by DrawPolylineVal,
  // which also does the clipping.
  return DrawPolylineVal(pen, out.data(), static_cast<int>(out.size()));
}
