// Shared pieces of the diagram classes' tests: the drawer with its line and text calls recorded,
// the pens, fonts and grids most tests use, and the expected pictures' folder.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>
#include <zeftest/canvas.h>

#include <cstdlib>

#include <cstring>
#include <string>
#include <vector>

#include "PDiagrams.h"
#include "PDiagrams/internal/DiagramDraw.h"

namespace pdtest {

// Compares the canvas with the expected picture of that name (PDIAGRAMS_UPDATE_PICTURES set:
// the canvas becomes the expected picture).
inline void ExpectPicture(zeftest::Canvas& c, const std::string& name, double tolerance = 0.002) {
  zeftest::ExpectPicture(c, std::string(PDIAGRAMS_TEST_PICTURES) + "/" + name + ".png", name, tolerance,
                         std::getenv("PDIAGRAMS_UPDATE_PICTURES") != nullptr);
}

inline PLogPen Pen(COLORREF colour, int width = 0, UINT style = PS_SOLID) {
  PLogPen p;
  p.lopnStyle = style;
  p.lopnWidth.x = width;
  p.lopnColor = colour;
  return p;
}

inline PLogBrush Brush(COLORREF colour, UINT style = BS_SOLID) {
  PLogBrush b;
  b.lbStyle = style;
  b.lbColor = colour;
  return b;
}

inline PLogFont Font(int points, COLORREF colour = 0, int escapement = 0) {
  PLogFont f;
  f.lfHeight = points;
  f.lfWeight = 400;
  f.lfEscapement = escapement;
  std::strcpy(f.lfFaceName, "Arial");
  f.text_color = colour;
  return f;
}

// Pixels of a colour in a device rectangle, also while a drawer has changed the mapping.
inline int Count(const zeftest::Canvas& c, COLORREF colour, RECT r) {
  int saved = SaveDC(c.dc);
  SetMapMode(c.dc, MM_TEXT);
  SetViewportOrgEx(c.dc, 0, 0, nullptr);
  int n = c.Count(colour, r);
  RestoreDC(c.dc, saved);
  return n;
}

// The drawer with every line and text it draws recorded (in logical units).
class Recording : public PDiagramDraw {
 public:
  using PDiagramDraw::PDiagramDraw;
  struct Line {
    int x1, y1, x2, y2;
  };
  struct Text {
    int x, y;
    unsigned align;
    std::string text;
    int escapement;  // of the font it was drawn with
    RECT box;        // where it lies, as the drawer measures it (y upwards)
  };
  struct ValueLine {
    float x1, y1, x2, y2;
  };
  struct Circle {
    int x, y, radius;
  };
  std::vector<Line> lines;
  std::vector<Text> texts;
  std::vector<ValueLine> valueLines;
  std::vector<Circle> circles;
  std::vector<std::vector<gwpoint2Dtype>> curves;
  std::vector<int> escapements;  // by handle - 1; 0 for pens and brushes
  int CreatePen(PLogPen* lp) override { return Made(PDiagramDraw::CreatePen(lp), 0); }
  int CreateBrush(PLogBrush* lb) override { return Made(PDiagramDraw::CreateBrush(lb), 0); }
  int CreateFont(PLogFont* lf) override { return Made(PDiagramDraw::CreateFont(lf), lf ? lf->lfEscapement : 0); }
  int DrawCurveVal(int pen, gwpoint2Dtype* points, int n, int level) override {
    if (points && n > 0) curves.emplace_back(points, points + n);
    return PDiagramDraw::DrawCurveVal(pen, points, n, level);
  }
  int DrawLineVal(int pen, float x1, float y1, float x2, float y2) override {
    valueLines.push_back({x1, y1, x2, y2});
    return PDiagramDraw::DrawLineVal(pen, x1, y1, x2, y2);
  }
  int DrawCircle(int pen, int brush, int x, int y, int radius) override {
    int r = PDiagramDraw::DrawCircle(pen, brush, x, y, radius);
    if (r == 0) circles.push_back({x, y, radius});
    return r;
  }
  int DrawLine(int pen, int x1, int y1, int x2, int y2) override {
    lines.push_back({x1, y1, x2, y2});
    return PDiagramDraw::DrawLine(pen, x1, y1, x2, y2);
  }
  int DrawText(int font, int x, int y, unsigned align, const char* text) override {
    const int escapement = font > 0 && font <= static_cast<int>(escapements.size()) ? escapements[font - 1] : 0;
    RECT box{};
    LabelBox(font, x, y, align, text, &box);
    texts.push_back({x, y, align, text ? text : "", escapement, box});
    return PDiagramDraw::DrawText(font, x, y, align, text);
  }

 private:
  int Made(int handle, int escapement) {
    if (handle > 0) {
      escapements.resize(handle);
      escapements[handle - 1] = escapement;
    }
    return handle;
  }
};

}  // namespace pdtest
