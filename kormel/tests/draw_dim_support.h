// Shared helpers of the dimensioning tests: a drawing with reports caught on the console, boxes
// that show a caller's part, and dimensions whose 2D ends are given directly.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PDraw.h"
#include "PLib/PDebug.h"
#include "PProj/PProj.h"
#include "draw_test_support.h"
#include "plib_test_support.h"

namespace dimtest {

// Reports of the dimensioning go to the console, where a test can read them.
class DimTest : public ::testing::Test {
 protected:
  DimTest() : modes_(LOGMODE_CONSOLE) {}
  plibtest::ReportModes modes_;
  PDraw d{0, DR_HDC, DR_COLORS_STANDARD};
};

// A box object of the size centred on the point, turned by the angle (degrees) about z, that
// shows the part; its extents are set.
inline long PartBox(PDraw& d, int part, const Cgm_point& centre, const Cgm_point& size, double turn = 0,
                    int type = DROBJ_CUBE) {
  const long h = d.CreateObj();
  d.SetIntAtt(h, DRATT_OBJTYPE, type);
  d.SetIntAtt(h, DRATT_OWNER, part);
  const double r = turn * M_PI / 180;
  Cgm_coordsystem cs;
  cs.SetOrigin(centre);
  cs.SetX(Cgm_vector(std::cos(r), std::sin(r), 0));
  cs.SetY(Cgm_vector(-std::sin(r), std::cos(r), 0));
  cs.SetZ(Cgm_vector(0, 0, 1));
  d.SetCSAtt(h, DRATT_CS, cs.m);
  d.SetPointAtt(h, DRATT_GEOMETRY, size.data());
  d.MinMaxSetECSCube(h, size.data());
  return h;
}

// A persistent point of 3 elements.
inline void SetPoint(PDraw& d, long h, int attribute, double x, double y, double z = 0) {
  double p[3] = {x, y, z};
  d.SetAtt(h, attribute, 3, p);
}

inline Cgm_point GetPoint(PDraw& d, long h, int attribute) {
  Cgm_point p;
  short count = 0;
  d.GetAtt(h, attribute, &count, p.data(), sizeof p);
  return p;
}

// A simple or rectangular dimension ready for positioning: its 2D ends given, the proceed flag set.
inline long Dim2D(PDraw& d, DR_DIMENSIONTYPE kind, double x1, double y1, double x2, double y2, int group = 10,
                  int part = 0) {
  const double a[3] = {x1, y1, 0}, b[3] = {x2, y2, 0};
  const DRSNAPPOINT_TYPE w = DR_SNAP_WCSPOINT;
  const long h = kind == DR_DIM_RECTANGULAR
                     ? d.DimInsertRectangularDimension(w, part, a, w, part, b, DR_FACE_PZ, group, nullptr, 0)
                 : kind == DR_DIM_FIXEDLINE
                     ? d.DimInsertFixedLineDimension(w, part, a, w, part, b, DR_FACE_PZ, group, nullptr, 0)
                     : d.DimInsertSimpleDimension(w, part, a, w, part, b, DR_FACE_PZ, group, nullptr, 0);
  SetPoint(d, h, DR_DIMATT_2D1, x1, y1);
  SetPoint(d, h, DR_DIMATT_2D2, x2, y2);
  return h;
}

// The intervals on the used levels of a table, level by level: "start-end" of each line's first
// dimension, lines joined by spaces.
inline std::vector<std::string> Levels(const DR_DIMLEVEL table[]) {
  std::vector<std::string> out;
  for (int l = 0; l < 20 && table[l].count > 0; ++l) {
    std::string s;
    for (int i = 0; i < table[l].count; ++i) {
      const DR_DIMENSION* r = table[l].lines[i].dims[0];
      if (!s.empty()) s += " ";
      s += std::to_string(static_cast<int>(r->start)) + "-" + std::to_string(static_cast<int>(r->end));
    }
    out.push_back(s);
  }
  return out;
}

}  // namespace dimtest
