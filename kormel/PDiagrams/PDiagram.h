// PDiagram: the drawing surface of the product diagrams on a caller's device context and
// rectangle. Lengths are logical units of 0.01 mm with y growing upwards (downwards from the top
// edge with origin_top); pens, brushes and fonts are made from log objects and named by 1-based
// handles; axis grids map diagram values onto the plot area, and the value operations draw
// clipped to it.
#pragma once

#include <windows.h>

#include "PDiagrams/PGWCurve.h"
#include "PDiagrams/PLogObject.h"

// Result codes of the drawing surface.
enum {
  PDIAGRAM_ERR_NOGRIDS = -7002,  // Draw without a main X and a main Y grid
  PDIAGRAM_ERR_GDI = -7003,      // a pen, brush or font cannot be made
  PDIAGRAM_ERR_PARAM = -7004,    // a null parameter or an invalid grid description
  PDIAGRAM_ERR_HANDLE = -7005,   // a handle of the wrong kind, a bad count or radius
  PDIAGRAM_ERR_CURVE = -7008,    // no curve (a main grid missing, or no curve could be made)
};

class ZEF_EXPORT PDiagram {
 public:
  // A new surface on dc and rect (device units), or null for a null dc. The caller deletes it
  // before the device context goes away; deleting restores the context's settings.
  static PDiagram* Get(HDC dc, RECT rect, bool origin_top);

  virtual ~PDiagram();
  virtual void SetUserData(int value) = 0;
  virtual int GetUserData() = 0;
  virtual void SetUserDrawFunc(int (*func)(PDiagram*)) = 0;
  // Keeps the colour and fills the whole rectangle with it: 0.
  virtual int SetBackground(COLORREF colour) = 0;
  virtual HDC GetHDC() = 0;
  virtual SIZE GetSize() = 0;  // the rectangle in logical units
  virtual RECT GetRect() = 0;  // the rectangle given to Get
  // The plot area in logical units (top is the larger y); the value operations clip to it: 0.
  virtual int SetPlotArea(const RECT* area) = 0;
  virtual RECT GetPlotArea() = 0;
  // A handle (1-based position among pens, brushes and fonts) or an error code.
  virtual int CreatePen(PLogPen* lp) = 0;
  virtual int CreateBrush(PLogBrush* lb) = 0;
  virtual int CreateFont(PLogFont* lf) = 0;  // the height in points
  virtual int PointToLogical(int points) = 0;
  // Registers a copy of a grid drawn with the pen and labelled with the font (0: no labels); the
  // first grid of each axis maps the values. A grid handle or an error code.
  virtual int AddGrid(PLogGrid* lg, int pen, int font) = 0;
  virtual int ValToX(float v) = 0;
  virtual int ValToY(float v) = 0;
  virtual float GetXMinVal() = 0;  // limits of the main grids (NULLFLOAT, reported, without)
  virtual float GetXMaxVal() = 0;
  virtual float GetYMinVal() = 0;
  virtual float GetYMaxVal() = 0;
  // Drawing in values, clipped to the plot area; 0 or an error code.
  virtual int DrawPointVal(int pen, float x, float y) = 0;
  virtual int DrawLineVal(int pen, float x1, float y1, float x2, float y2) = 0;
  virtual int DrawCircleVal(int pen, int brush, float x, float y, int radius) = 0;
  virtual int DrawPolylineVal(int pen, gwpoint2Dtype* points, int n) = 0;
  virtual int DrawPolygonVal(int pen, int brush, gwpoint2Dtype* points, int n) = 0;
  virtual int DrawCurveVal(int pen, gwpoint2Dtype* points, int n, int level) = 0;
  virtual int DrawTextVal(int font, float x, float y, unsigned align, const char* text) = 0;
  // Drawing in logical units, not clipped; 0 or an error code.
  virtual int DrawPoint(int pen, int x, int y) = 0;
  virtual int DrawLine(int pen, int x1, int y1, int x2, int y2) = 0;
  virtual int DrawCircle(int pen, int brush, int x, int y, int radius) = 0;
  virtual int DrawPolyLine(int pen, POINT* points, int n) = 0;
  virtual int DrawPolygon(int pen, int brush, POINT* points, int n) = 0;
  virtual int DrawCurve(int pen, POINT* points, int n, int level) = 0;
  virtual int DrawText(int font, int x, int y, unsigned align, const char* text) = 0;
  // Draws the frame, ticks and labels of every grid: 0 or an error code.
  virtual int Draw() = 0;
  // Calls the caller's drawing function with the surface: its result, or 0 without one.
  virtual int DrawUser() = 0;
};
