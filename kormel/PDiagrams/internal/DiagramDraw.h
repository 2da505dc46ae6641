// The GDI drawer behind PDiagram: the device-context settings it replaced, the plot area and its
// clip region, the resources (pens, brushes, fonts) and the grids it owns.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "PDiagrams/PDiagram.h"

class PDiagramDraw;

// Draws a label through the drawer's DrawLabel when the surface is the GDI drawer, else as
// DrawText draws it.
int DrawDiagramLabel(PDiagram* d, int font, int x, int y, unsigned align, const char* text);
// The same for a label drawn before the grids that is to keep off their labels: drawn after them.
void DrawDiagramLabelAfterGrids(PDiagram* d, int font, int x, int y, unsigned align, const char* text);

// One owned GDI object; the destructor deletes it.
class PDiagram_Resource {
 public:
  enum Kind { kPen = 1, kBrush = 2, kFont = 3 };
  PDiagram_Resource(HGDIOBJ handle, Kind kind) : handle(handle), kind(kind) {}
  PDiagram_Resource(const PDiagram_Resource&) = delete;
  PDiagram_Resource& operator=(const PDiagram_Resource&) = delete;
  virtual ~PDiagram_Resource();
  HGDIOBJ handle;
  Kind kind;
};

class PDiagram_Pen : public PDiagram_Resource, public PLogPen {
 public:
  PDiagram_Pen(HGDIOBJ h, const PLogPen& lp) : PDiagram_Resource(h, kPen), PLogPen(lp) {}
};
class PDiagram_Brush : public PDiagram_Resource, public PLogBrush {
 public:
  PDiagram_Brush(HGDIOBJ h, const PLogBrush& lb) : PDiagram_Resource(h, kBrush), PLogBrush(lb) {}
};
// Keeps the description as given: its height in points.
class PDiagram_Font : public PDiagram_Resource, public PLogFont {
 public:
  PDiagram_Font(HGDIOBJ h, const PLogFont& lf) : PDiagram_Resource(h, kFont), PLogFont(lf) {}
};

// The drawer's copy of one added grid with its pen and font handles.
struct PDiagram_GridEntry {
  PLogGrid grid;
  int pen;
  int font;
};

class ZEF_EXPORT PDiagramDraw : public PDiagram {
 public:
  PDiagramDraw(HDC dc, RECT rect, bool origin_top);
  PDiagramDraw(const PDiagramDraw&) = delete;
  PDiagramDraw& operator=(const PDiagramDraw&) = delete;
  ~PDiagramDraw() override;

  void SetUserData(int value) override { userData_ = value; }
  int GetUserData() override { return userData_; }
  void SetUserDrawFunc(int (*func)(PDiagram*)) override { userFunc_ = func; }
  int SetBackground(COLORREF colour) override;
  HDC GetHDC() override { return dc_; }
  SIZE GetSize() override { return size_; }
  RECT GetRect() override { return rect_; }
  int SetPlotArea(const RECT* area) override;
  RECT GetPlotArea() override { return plot_; }
  int CreatePen(PLogPen* lp) override;
  int CreateBrush(PLogBrush* lb) override;
  int CreateFont(PLogFont* lf) override;
  int PointToLogical(int points) override;
  int AddGrid(PLogGrid* lg, int pen, int font) override;
  int ValToX(float v) override;
  int ValToY(float v) override;
  float GetXMinVal() override;
  float GetXMaxVal() override;
  float GetYMinVal() override;
  float GetYMaxVal() override;
  int DrawPointVal(int pen, float x, float y) override;
  int DrawLineVal(int pen, float x1, float y1, float x2, float y2) override;
  int DrawCircleVal(int pen, int brush, float x, float y, int radius) override;
  int DrawPolylineVal(int pen, gwpoint2Dtype* points, int n) override;
  int DrawPolygonVal(int pen, int brush, gwpoint2Dtype* points, int n) override;
  int DrawCurveVal(int pen, gwpoint2Dtype* points, int n, int level) override;
  int DrawTextVal(int font, float x, float y, unsigned align, const char* text) override;
  int DrawPoint(int pen, int x, int y) override;
  int DrawLine(int pen, int x1, int y1, int x2, int y2) override;
  int DrawCircle(int pen, int brush, int x, int y, int radius) override;
  int DrawPolyLine(int pen, POINT* points, int n) override;
  int DrawPolygon(int pen, int brush, POINT* points, int n) override;
  int DrawCurve(int pen, POINT* points, int n, int level) override;
  int DrawText(int font, int x, int y, unsigned align, const char* text) override;
  int Draw() override;
  int DrawUser() override { return userFunc_ ? userFunc_(this) : 0; }

  // The extent of a text in a font resource in logical units; zero for a handle that is not a
  // font or when measuring fails.
  SIZE TextExtent(int font, const char* text);

  // The box a text drawn by DrawText covers, as drawn (y upwards whichever way the surface's
  // coordinates run); for a turned text the box round it. False for a handle that is no font.
  bool LabelBox(int font, int x, int y, unsigned align, const char* text, RECT* box);

  // Draws a label as DrawText does, moved the least, up or down, sideways or both, that keeps it
  // off the labels drawn before through DrawLabel (the grids' labels among them). It stays on the
  // surface, and inside the plot area or on the side of it where it starts, a tenth of a line clear
  // of the frame's lines (a label whose anchor is inside counts as inside). Where no move clears
  // them all it takes the one that overlaps them least. moves limits the directions it may take.
  enum LabelMoves { kAnyMove, kUpOrDown, kSideways };
  int DrawLabel(int font, int x, int y, unsigned align, const char* text, LabelMoves moves = kAnyMove);

  // While a diagram's drawing order has its grids drawn next (HoldLabelsForGrids until Draw),
  // keeps a label to be drawn as DrawLabel draws it once the grids are, so that it keeps off their
  // labels too; otherwise it is drawn at once. One still waiting when the drawer goes is drawn
  // where it is.
  void HoldLabelsForGrids() { holdForGrids_ = true; }
  void DrawLabelAfterGrids(int font, int x, int y, unsigned align, const char* text);

 private:
  PDiagram_Resource* Find(int handle, PDiagram_Resource::Kind kind) const;
  int Dy(int y) const { return originTop_ ? -y : y; }
  template <class F>
  int Clipped(F draw);
  int BadHandle(const char* op, const char* what, int value, int line);
  int BadParam(const char* op, const char* what, int line);
  int NoCurve(const char* op, int line);
  int Map(float v, const PDiagram_GridEntry* g, int low, int high) const;
  int RenderGrid(const PDiagram_GridEntry& g);
  void DrawPendingLabels();  // the labels kept for after the grids, placed now
  int CurvePoints(gwpoint2Dtype* points, int n, int level, std::vector<gwpoint2Dtype>* out);

  HRGN clip_ = nullptr;
  bool originTop_;
  HDC dc_;
  RECT rect_;
  SIZE size_{};
  RECT plot_{};
  COLORREF background_ = 0xFFFFFF;
  std::vector<std::unique_ptr<PDiagram_Resource>> resources_;
  std::vector<PDiagram_GridEntry> grids_;
  std::vector<RECT> labels_;  // boxes of the labels and grid labels drawn so far
  struct PendingLabel {
    int font, x, y;
    unsigned align;
    std::string text;
  };
  std::vector<PendingLabel> pending_;
  bool holdForGrids_ = false;
  int userData_ = 0;
  int (*userFunc_)(PDiagram*) = nullptr;
  int mainX_ = -1, mainY_ = -1;  // positions in grids_
  int oldMapMode_ = 0;
  POINT oldVpOrg_{};
  SIZE oldVpExt_{};
  int oldBkMode_ = 0;
  COLORREF oldBkColor_ = 0;
};
