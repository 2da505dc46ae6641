// Shared helpers of the drawing object's tests.
#pragma once

#include <gtest/gtest.h>

#include "../PDraw/Draw-private.h"
#include "PDraw.h"

#include <string>
#include <vector>

namespace drawtest {

inline void ExpectPoint(const gm_point& p, double x, double y, double z) {
  EXPECT_NEAR(p.x, x, 1e-9);
  EXPECT_NEAR(p.y, y, 1e-9);
  EXPECT_NEAR(p.z, z, 1e-9);
}

// A back end that records what it is given: polylines, polygons, circles and boxes, each with
// its points (a circle: centre and (r, 0, 0); a box: centre and size) and the pen in use.
class RecordingBackend : public PDrawBackend {
 public:
  explicit RecordingBackend(DR_MODE mode) : mode_(mode) { SetDrawBackend(mode, this); }
  ~RecordingBackend() override { SetDrawBackend(mode_, nullptr); }
  int Polyline(PDraw& d, int n, const double (*points)[3], bool closed) override {
    Record(d, "polyline", n, points, closed);
    return 0;
  }
  int Polygon(PDraw& d, int n, const double (*points)[3]) override {
    Record(d, "polygon", n, points, true);
    return 0;
  }
  void Circle(PDraw& d, const double* c, double r, bool) override {
    const double rows[2][3] = {{c[0], c[1], c[2]}, {r, 0, 0}};
    Record(d, "circle", 2, rows, true);
  }
  int Cube(PDraw& d, const double* c, const double* size) override {
    const double rows[2][3] = {{c[0], c[1], c[2]}, {size[0], size[1], size[2]}};
    Record(d, "cube", 2, rows, true);
    return 0;
  }
  struct Call {
    std::string what;
    std::vector<Cgm_point> points;
    bool closed;
    int pen;
  };
  std::vector<Call> calls;

 private:
  void Record(PDraw& d, const char* what, int n, const double (*points)[3], bool closed) {
    calls.push_back({what, {}, closed, d.penId});
    for (int k = 0; k < n; ++k) calls.back().points.emplace_back(points[k]);
  }
  DR_MODE mode_;
};

}  // namespace drawtest
