// Both diagram classes of every catalogue device beside the product data library's diagrams of
// the same device with the same operating point, one picture per family: per size the class's
// pressure-drop diagram, the library's, the class's throw-length diagram, the library's. What the
// classes draw is found in the library's pictures: the same axes, pressure curves and throw line,
// the same curves of equal sound level where both draw a level, the same operating point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "PDiagrams/internal/SoundLevels.h"
#include "pdiagrams_catalogue_support.h"
#include "pdiagrams_library_support.h"
#include "pdiagrams_test_support.h"

namespace {

constexpr int kW = 400, kH = 300;

enum class Ink { kDark, kRed, kBlue, kLightGrey };

bool Is(const zeftest::Canvas& c, int x, int y, Ink ink) {
  if (x < 0 || y < 0 || x >= c.w || y >= c.h) return false;
  const COLORREF p = c.At(x, y);
  const int r = GetRValue(p), g = GetGValue(p), b = GetBValue(p);
  switch (ink) {
    case Ink::kDark:
      return r < 110 && g < 110 && b < 110;
    case Ink::kRed:
      return r > 180 && g < 110 && b < 110;
    case Ink::kBlue:
      return b > 180 && r < 110 && g < 110;
    case Ink::kLightGrey:
      return r > 170 && r < 215 && std::abs(r - g) < 8 && std::abs(r - b) < 8;
  }
  return false;
}

bool Near(const zeftest::Canvas& c, float x, float y, int radius, Ink ink) {
  const int cx = static_cast<int>(x), cy = static_cast<int>(y);  // truncated, as the library maps
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx)
      if (Is(c, cx + dx, cy + dy, ink)) return true;
  return false;
}

// The library's plot area in a cell: the outermost dark lines that run across most of it (its
// frame). The cell's own edges are left out, where a neighbour's frame may lie.
RECT PlotArea(const zeftest::Canvas& c, RECT cell) {
  RECT a{cell.right, cell.bottom, cell.left, cell.top};
  const int w = cell.right - cell.left, h = cell.bottom - cell.top;
  for (int x = cell.left + 3; x < cell.right - 3; ++x) {
    int n = 0;
    for (int y = cell.top; y < cell.bottom; ++y) n += Is(c, x, y, Ink::kDark);
    if (n > h / 2) a.left = std::min<LONG>(a.left, x), a.right = std::max<LONG>(a.right, x);
  }
  for (int y = cell.top + 3; y < cell.bottom - 3; ++y) {
    int n = 0;
    for (int x = cell.left; x < cell.right; ++x) n += Is(c, x, y, Ink::kDark);
    if (n > w / 2) a.top = std::min<LONG>(a.top, y), a.bottom = std::max<LONG>(a.bottom, y);
  }
  return a;
}

// Values to the library's pixels: logarithmic axes over the plot area.
struct Axes {
  RECT plot;
  float xmin, xmax, ymin, ymax;
  float X(float v) const { return plot.left + std::log10(v / xmin) / std::log10(xmax / xmin) * (plot.right - plot.left); }
  float Y(float v) const {
    return plot.bottom - std::log10(v / ymin) / std::log10(ymax / ymin) * (plot.bottom - plot.top);
  }
  // Inside the plot area, off its frame.
  bool Inside(float x, float y) const {
    return x > plot.left + 2 && x < plot.right - 2 && y > plot.top + 2 && y < plot.bottom - 2;
  }
};

// The library's operating point: a place on the plot that its circles (filled with the device
// context's brush) cover.
struct Covered {
  float x, y, radius;
  bool Holds(float px, float py) const { return std::hypot(px - x, py - y) <= radius; }
};

// The share of points along a line of the class's diagram (straight on the logarithmic axes) that
// have ink of the kind within a pixel in the library's picture, leaving out the points that the
// library's operating point and level marks cover; -1 when no point is left.
double LineShare(const zeftest::Canvas& c, const Axes& a, const pdtest::Recording::ValueLine& l, Ink ink,
                 const std::vector<Covered>& covered) {
  int inside = 0, hits = 0;
  for (int i = 0; i <= 40; ++i) {
    const float t = i / 40.0f;
    const float q = l.x1 * std::pow(l.x2 / l.x1, t), v = l.y1 * std::pow(l.y2 / l.y1, t);
    const float x = a.X(q), y = a.Y(v);
    if (!a.Inside(x, y) ||
        std::any_of(covered.begin(), covered.end(), [&](const Covered& cover) { return cover.Holds(x, y); }))
      continue;
    ++inside;
    hits += Near(c, x, y, 1, ink);
  }
  return inside ? static_cast<double>(hits) / inside : -1;
}

// The middle of the ink of a kind in a cell; false without any.
bool Centre(const zeftest::Canvas& c, RECT cell, Ink ink, float* x, float* y) {
  double sx = 0, sy = 0;
  int n = 0;
  for (int py = cell.top; py < cell.bottom; ++py)
    for (int px = cell.left; px < cell.right; ++px)
      if (Is(c, px, py, ink)) sx += px, sy += py, ++n;
  if (!n) return false;
  *x = static_cast<float>(sx / n);
  *y = static_cast<float>(sy / n);
  return true;
}

int InkCount(const zeftest::Canvas& c, RECT cell, Ink ink) {
  int n = 0;
  for (int y = cell.top; y < cell.bottom; ++y)
    for (int x = cell.left; x < cell.right; ++x) n += Is(c, x, y, ink);
  return n;
}

// How many curves of equal level the library shows for damper data: the levels of the proposed
// list (5 dB apart over at most 20 dB, else 10) that every damper group reaches, with a point of
// the curve inside the plot.
int LibraryLevelCurves(const PFlowData& f, const Axes& a) {
  pdiagrams::lwpointtype rows[60];
  float levels[pdiagrams::kMaxLevels], keys[pdiagrams::kMaxGroups], step, next, high;
  short groups = 0, n = 0;
  pdiagrams::DrawSoundCurves_FindLpMinMax(f, 0, rows, levels, keys, &groups, &n, &step, &next, &high);
  if (groups < 2) return 0;
  int curves = 0;
  for (int j = 0; j < n; ++j) {
    bool all = true, shown = false;
    for (short g = 0; g < groups && all; ++g) {
      const float dp = pdiagrams::DrawSoundCurves_FindLpPointDp(f, pdiagrams::SoundRowCount(f), rows, levels[j], g);
      all = dp >= 0.0001f;
      shown = shown || (all && a.Inside(a.X(std::sqrt(dp / keys[g])), a.Y(dp)));
    }
    curves += all && shown;
  }
  return curves;
}

// The class's curves of equal level whose points inside the plot and off the library's operating
// point (one at least) all lie on the library's curves.
int OnLibraryCurves(const zeftest::Canvas& c, const Axes& a, const std::vector<std::vector<gwpoint2Dtype>>& curves,
                    const Covered& point) {
  int on = 0;
  for (const auto& curve : curves) {
    int inside = 0, hits = 0;
    for (const auto& p : curve) {
      const float x = a.X(p.x), y = a.Y(p.y);
      if (!a.Inside(x, y) || point.Holds(x, y)) continue;
      ++inside;
      hits += Near(c, x, y, 2, Ink::kRed);

    }
    on += inside > 0 && hits == inside;

  }
  return on;
}

// What a diagram class drew in a cell: its axes, lines, smooth curves, the centres of its sound
// marks (in values) and the circles of its operating point.
struct ClassDrawing {
  float xmin, xmax, ymin, ymax;
  std::vector<pdtest::Recording::ValueLine> lines;
  std::vector<std::vector<gwpoint2Dtype>> curves;
  std::vector<gwpoint2Dtype> marks;
  size_t pointCircles;
};

// The value at a logical coordinate of a logarithmic axis from lo to hi that the surface maps to
// at and ah.
float ValueAt(int logical, int at, int ah, float lo, float hi) {
  return lo * std::pow(hi / lo, static_cast<float>(logical - at) / static_cast<float>(ah - at));
}

// The diagram with its operating point and frame, drawn on its own surface in the cell.
template <class Diagram>
ClassDrawing DrawClass(zeftest::Canvas& canvas, RECT cell, Diagram& diagram) {
  pdtest::Recording d(canvas.dc, cell, false);
  EXPECT_EQ(diagram.Draw(&d), 0);
  ClassDrawing out{d.GetXMinVal(), d.GetXMaxVal(), d.GetYMinVal(), d.GetYMaxVal(), d.valueLines, d.curves, {}, 0};
  for (const auto& c : d.circles)
    out.marks.push_back({ValueAt(c.x, d.ValToX(out.xmin), d.ValToX(out.xmax), out.xmin, out.xmax),
                         ValueAt(c.y, d.ValToY(out.ymin), d.ValToY(out.ymax), out.ymin, out.ymax)});
  const size_t marks = d.circles.size();
  diagram.DrawOperatingPoint(&d);
  diagram.DrawDiagramFrame(&d);
  out.pointCircles = d.circles.size() - marks;
  return out;
}

TEST(PDiagramsLibrary, EveryDeviceBesideTheLibraryDiagrams) {
  pdtest::Catalogue catalogue;
  const vdfilehandle fh = catalogue.fh();
  ASSERT_GE(fh, 0);
  int devices = 0, levelCurves = 0;
  for (const auto& [family, sizes] : catalogue.families()) {
    SCOPED_TRACE(family);
    const int rows = static_cast<int>(sizes.size());
    auto cell = [](int row, int column) { return RECT{column * kW, row * kH, (column + 1) * kW, (row + 1) * kH}; };
    // The library's diagrams first, on their own: the classes' labels may reach into the next
    // cell. The classes are recorded on a canvas of their own, then drawn beside them.
    zeftest::Canvas canvas(4 * kW, kH * rows), scratch(4 * kW, kH * rows);
    for (int i = 0; i < rows; ++i) {
      const pdtest::Catalogue::Device& device = sizes[i];
      SCOPED_TRACE(device.name);
      const BYTE* record = reinterpret_cast<const BYTE*>(device.rec);
      PDiagramDP dp;
      PFlowData* f = dp.AddFlowData(fh, device.record(), 0);
      ASSERT_TRUE(f);
      float qv, dpv;
      pdtest::OperatingPoint(*f, &qv, &dpv);
      dp.SetOperationPoint(qv, dpv);
      PDiagramL02 l02;
      ASSERT_TRUE(l02.AddFlowData(fh, device.record(), 0));
      l02.SetOperationPoint(qv, 0);
      const ClassDrawing d = DrawClass(scratch, cell(i, 0), dp), t = DrawClass(scratch, cell(i, 2), l02);
      pdtest::DrawLibraryPressure(canvas.dc, fh, record, qv, dpv, cell(i, 1));
      const int throwLoaded = pdtest::DrawLibraryThrow(canvas.dc, fh, record, qv, cell(i, 3));
      ++devices;

      // The same axes.
      const pdtest::LibraryRanges ranges = pdtest::LibraryRangesOf(fh, record);
      EXPECT_FLOAT_EQ(d.xmin, ranges.qmin);
      EXPECT_FLOAT_EQ(d.xmax, ranges.qmax);
      EXPECT_FLOAT_EQ(d.ymin, ranges.dpmin);
      EXPECT_FLOAT_EQ(d.ymax, ranges.dpmax);
      const Axes axes{PlotArea(canvas, cell(i, 1)), d.xmin, d.xmax, d.ymin, d.ymax};
      ASSERT_GT(axes.plot.right - axes.plot.left, kW / 2);
      ASSERT_GT(axes.plot.bottom - axes.plot.top, kH / 2);
      // The same operating point, circled three times in both.
      EXPECT_EQ(d.pointCircles, 3u);
      Covered point{0, 0, kW / 50 + 2.0f};
      ASSERT_TRUE(Centre(canvas, cell(i, 1), Ink::kBlue, &point.x, &point.y));
      EXPECT_NEAR(point.x, axes.X(qv), 1.5);
      EXPECT_NEAR(point.y, axes.Y(dpv), 1.5);
      // Every pressure curve of the class lies on the library's, where no mark covers it.
      std::vector<Covered> covered{point};
      for (const auto& m : d.marks) covered.push_back({axes.X(m.x), axes.Y(m.y), kW / 100 + 2.0f});
      int lines = 0;
      for (const auto& l : d.lines) {
        const double share = LineShare(canvas, axes, l, Ink::kDark, covered);
        if (share < 0) continue;
        ++lines;
        EXPECT_GE(share, 0.9) << "pressure line from " << l.x1 << ", " << l.y1 << " to " << l.x2 << ", " << l.y2;
      }
      EXPECT_GE(lines, 1);
      if (f->dataType == 20 || f->dataType == 22) {
        // Damper data: the class's curves of equal level at the levels the library shows lie on
        // the library's (the class steps 5 dB where the library steps 10).
        const int expected = LibraryLevelCurves(*f, axes);
        EXPECT_GE(expected, 1);
        EXPECT_EQ(OnLibraryCurves(canvas, axes, d.curves, point), expected);
        levelCurves += expected;
      } else if (f->dataType == 12) {
        // Floating data: the class's level marks on the pressure curve are the library's (a grey
        // disc outlined in red there).
        int marks = 0;
        for (const auto& m : d.marks) {
          const float x = axes.X(m.x), y = axes.Y(m.y);
          if (!axes.Inside(x, y) || point.Holds(x, y)) continue;
          ++marks;
          EXPECT_TRUE(Near(canvas, x, y, 1, Ink::kLightGrey) && Near(canvas, x, y, kW / 100 + 1, Ink::kRed))
              << "level mark at " << m.x << ", " << m.y;
        }
        EXPECT_GE(marks, 1);
      }
      // The throw-length diagram: the same line and operating point, or neither without throw data.
      if (throwLoaded < 0) {
        EXPECT_TRUE(t.lines.empty());
        EXPECT_EQ(InkCount(canvas, cell(i, 3), Ink::kDark), 0);
        continue;
      }
      ASSERT_EQ(t.lines.size(), 1u);
      const Axes throwAxes{PlotArea(canvas, cell(i, 3)), t.xmin, t.xmax, t.ymin, t.ymax};
      EXPECT_EQ(t.pointCircles, 3u);
      ASSERT_TRUE(Centre(canvas, cell(i, 3), Ink::kBlue, &point.x, &point.y));
      EXPECT_NEAR(point.x, throwAxes.X(qv), 1.5);
      EXPECT_NEAR(point.y, throwAxes.Y(l02.operationPoint[1]), 1.5);
      EXPECT_GE(LineShare(canvas, throwAxes, t.lines[0], Ink::kRed, {point}), 0.9);
    }
    for (int i = 0; i < rows; ++i) {
      PDiagramDP dp;
      PFlowData* f = dp.AddFlowData(fh, sizes[i].record(), 0);
      ASSERT_TRUE(f);
      float qv, dpv;
      pdtest::OperatingPoint(*f, &qv, &dpv);
      dp.SetOperationPoint(qv, dpv);
      PDiagramL02 l02;
      l02.AddFlowData(fh, sizes[i].record(), 0);
      l02.SetOperationPoint(qv, 0);
      DrawClass(canvas, cell(i, 0), dp);
      DrawClass(canvas, cell(i, 2), l02);
    }
    pdtest::ExpectPicture(canvas, "pdiagrams_library_" + family, 0.003);
  }
  EXPECT_GE(devices, 13);
  EXPECT_GE(levelCurves, 20);
}

// Every product of the catalogue gives the same sound power in the diagram classes as in the
// library, over its air-flow range and from its lowest to its highest pressure: both bracket an
// operating point by the stored rows next to it, never across a row.
TEST(PDiagramsLibrary, EveryProductSoundsAlike) {
  const vdfilehandle fh =
      vdopendatabase(zeftest::TestData("Kandzrd.vdd").c_str(), zeftest::TestData("Tarsel_06c.zrd").c_str(), 0);
  ASSERT_GE(fh, 0);
  int products = 0, points = 0;
  for (vdrecord rec = vdfirstrec(fh); rec;) {
    char owner[VD_MAXOWNERLEN + 1] = {}, member[VD_MAXIDLEN + 2] = {}, name[64] = {};
    vdgetID(fh, rec, owner, member);
    vdobjIDtosz(fh, member, name);
    const PFlowData f(fh, reinterpret_cast<char*>(rec));
    float qmin, qmax;
    if (f.sizeCount > 0 && f.soundCount >= 2 && f.QminQmax(&qmin, &qmax) == 0 && qmin > 0 && qmax > qmin) {
      SCOPED_TRACE(name);
      ++products;
      for (int i = 0; i <= 8; ++i) {
        const float qv = qmin * std::pow(qmax / qmin, i / 8.0f);
        float low, high;
        f.MinMaxDptot(qv, &low, &high);
        for (const float dp : {low, std::sqrt(low * high), high}) {
          float classes[8], library[8];
          const short code = f.Lw(qv, dp, classes, nullptr);
          const int expected = pdtest::LibrarySound(fh, reinterpret_cast<const BYTE*>(rec), qv, dp, library);
          ASSERT_NE(expected, 1) << "the library does not load it";
          EXPECT_EQ(code == 0, expected == 0) << "at " << qv << " l/s, " << dp << " Pa: " << code << ", " << expected;
          if (code != 0 || expected != 0) continue;
          ++points;
          for (int b = 0; b < 8; ++b)
            EXPECT_NEAR(classes[b], library[b], 0.05) << "band " << b << " at " << qv << " l/s, " << dp << " Pa";
          EXPECT_NEAR(f.LpA(classes), pdtest::LibraryLpA(library), 0.05) << "at " << qv << " l/s, " << dp << " Pa";
        }
      }
    }
    vdrecord next = vdnextrec(fh, rec);
    vdreleaserec(rec);
    rec = next;
  }
  vdclosedatabase(fh);
  EXPECT_GE(products, 13);
  EXPECT_GE(points, 13 * 20);
}

}  // namespace
