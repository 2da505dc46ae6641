// Tests of the GDI back end: projection and truncation of device points, the point buffer, texts
// in Windows fonts, and boxes and ducts drawn as the outline the viewer sees.
#include "draw_test_support.h"

#include <gtest/gtest.h>
#include <zeftest/canvas.h>

#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

using drawtest::ExpectPoint;
using drawtest::RecordingBackend;

// A view of 200 x 200 pixels along dir, one pixel per unit, the world origin at the centre.
void SetView(PDraw& d, HDC dc, const double dir[3], const double up[3]) {
  const double eye[3] = {0, 0, 0}, lo[3] = {0, 0, 0}, hi[3] = {200, 200, 0};
  d.SetHDC(dc);
  d.SetViewpoint(eye, dir, up);
  d.SetDevice(lo, hi, 1);
  d.SetScale(1);
}

const double kPlan[3] = {0, 0, -1}, kNorth[3] = {0, 1, 0};

// Records the polygons that the GDI solids draw, the solids themselves drawn by the GDI back end.
class SolidRecorder : public RecordingBackend {
 public:
  SolidRecorder() : RecordingBackend(DR_HDC) {}
  int Cube(PDraw& d, const double* c, const double* size) override { return GdiDrawBackend().Cube(d, c, size); }
  int Tube(PDraw& d, const double* p, const double* axis, double length, double radius, bool edges) override {
    return GdiDrawBackend().Tube(d, p, axis, length, radius, edges);
  }
  // The recorded corners of call k in world coordinates (the solids draw in their face plane).
  std::vector<Cgm_point> World(size_t k) const { return worlds.at(k); }
  int Polygon(PDraw& d, int n, const double (*points)[3]) override {
    std::vector<Cgm_point> w;
    for (int i = 0; i < n; ++i) w.push_back(d.TopCS().Apply(Cgm_point(points[i])));
    worlds.push_back(w);
    return RecordingBackend::Polygon(d, n, points);
  }
  std::vector<std::vector<Cgm_point>> worlds;
};

void ExpectCorners(const std::vector<Cgm_point>& w, double x0, double x1, double y0, double y1, double z0, double z1) {
  ASSERT_EQ(w.size(), 4u);
  for (const Cgm_point& p : w) {
    EXPECT_TRUE(std::fabs(p.x - x0) < 1e-9 || std::fabs(p.x - x1) < 1e-9) << p.x;
    EXPECT_TRUE(std::fabs(p.y - y0) < 1e-9 || std::fabs(p.y - y1) < 1e-9) << p.y;
    EXPECT_TRUE(std::fabs(p.z - z0) < 1e-9 || std::fabs(p.z - z1) < 1e-9) << p.z;
  }
}

TEST(DrawGdi, BoxesAndDuctsAreTheOutlineTheViewerSees) {
  SolidRecorder rec;
  PDraw d(0, DR_HDC, DR_COLORS_STANDARD);
  zeftest::Canvas canvas(200, 200);
  SetView(d, canvas.dc, kPlan, kNorth);
  const double centre[3] = {1, 2, 3}, size[3] = {10, 20, 30};
  d.DrawCube(centre, size);
  ExpectCorners(rec.World(0), -4, 6, -8, 12, 3, 3);
  // Seen along (1, 1, 0): no axis view; the plane of face 4, 10 wide and 30 high.
  const double slant[3] = {1, 1, 0}, up[3] = {0, 0, 1};
  SetView(d, canvas.dc, slant, up);
  d.DrawCube(centre, size);
  ExpectCorners(rec.World(1), -4, 6, 2, 2, -12, 18);

  // A duct along x from its start: a rectangle 100 long and 20 high centred on the axis; along
  // the view it is a filled circle around its start. The edges flag changes nothing.
  SetView(d, canvas.dc, kPlan, kNorth);
  const double start[3] = {0, 0, 0}, x[3] = {1, 0, 0}, z[3] = {0, 0, 1};
  for (bool edges : {false, true}) {
    const size_t k = rec.worlds.size();
    d.DrawTube(start, x, 100, 10, edges);
    ExpectCorners(rec.World(k), 0, 100, -10, 10, 0, 0);
    d.DrawTube(start, z, 100, 10, edges);
    const std::vector<Cgm_point> circle = rec.World(k + 1);
    EXPECT_EQ(circle.size(), 19u);  // the points of the whole arc
    for (const Cgm_point& p : circle) EXPECT_NEAR(std::hypot(p.x, p.y), 10, 1e-9);
  }
}

TEST(DrawGdi, DevicePointsAreTruncatedAndClosed) {
  zeftest::Canvas canvas(200, 200);
  PDraw d(0, DR_HDC, DR_COLORS_STANDARD);
  SetView(d, canvas.dc, kPlan, kNorth);
  d.SetPen(1);
  // x 10.7 and -10.7 from the centre become device columns 110 and 89 (truncated toward zero:
  // 110.7 -> 110 and 89.3 -> 89).
  const double a[3] = {10.7, 50, 0}, b[3] = {10.7, 40, 0}, c[3] = {-10.7, 50, 0}, e[3] = {-10.7, 40, 0};
  d.DrawLine(a, b);
  d.DrawLine(c, e);
  EXPECT_EQ(canvas.At(110, 55), RGB(0, 0, 0));
  EXPECT_EQ(canvas.At(111, 55), RGB(255, 255, 255));
  EXPECT_EQ(canvas.At(89, 55), RGB(0, 0, 0));
  EXPECT_EQ(canvas.At(90, 55), RGB(255, 255, 255));

  // 128 points fit the local buffer, 129 take a heap block; a closed polyline of either draws
  // its closing piece (an L from (-80, -80) over (80, -80) to (80, 80), closed by its diagonal).
  for (auto [n, closed] : {std::pair{128, true}, std::pair{129, true}, std::pair{129, false}}) {
    zeftest::Canvas fresh(200, 200);
    d.SetHDC(fresh.dc);
    std::vector<std::array<double, 3>> l(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
      const double t = 2.0 * k / (n - 1);
      l[static_cast<size_t>(k)] = t <= 1 ? std::array<double, 3>{-80 + 160 * t, -80, 0}
                                         : std::array<double, 3>{80, -80 + 160 * (t - 1), 0};
    }
    EXPECT_EQ(d.DrawPolyline(n, reinterpret_cast<const double(*)[3]>(l.data()), closed), 0);
    EXPECT_EQ(fresh.At(180, 21), RGB(0, 0, 0)) << n;
    EXPECT_EQ(fresh.At(100, 100) == RGB(0, 0, 0), closed) << n;
  }
}

TEST(DrawGdi, TextsTurnWithTheirCoordinateSystem) {
  zeftest::Canvas canvas(200, 200);
  PDraw d(0, DR_HDC, DR_COLORS_STANDARD);
  SetView(d, canvas.dc, kPlan, kNorth);
  d.fontHeight = 8;
  const double p[3] = {-60, 60, 0};
  EXPECT_EQ(d.DrawTextA(p, "HORIZONTAL"), 0);
  // A coordinate system whose x axis is the world y axis writes upwards (escapement 900).
  const double x[3] = {0, 1, 0}, y[3] = {-1, 0, 0}, z[3] = {0, 0, 1};
  d.PushCS();
  d.AxelsCS(x, y, z);
  const double q[3] = {-60, -80, 0};  // world (80, -60)
  EXPECT_EQ(d.DrawTextA(q, "UPWARDS"), 0);
  d.PopCS();
  const RECT top{30, 40, 200, 60}, right{170, 60, 200, 170};
  EXPECT_GT(canvas.Count(RGB(0, 0, 0), top), 20);
  EXPECT_GT(canvas.Count(RGB(0, 0, 0), right), 20);
  // Black only in the two texts' bands.
  const RECT elsewhere{0, 80, 160, 200};
  EXPECT_EQ(canvas.Count(RGB(0, 0, 0), elsewhere), 0);
  // Without a device context the text cannot be written: reported, and the drawing goes on.
  d.SetHDC(nullptr);
  EXPECT_EQ(dcText(d, p, "X"), -1);
}

}  // namespace
