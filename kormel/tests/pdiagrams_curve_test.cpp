// Smooth curves: point counts, levels, straight lines, logarithmic axes, bends and copies.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "PDiagrams.h"
#include "PDiagrams/internal/CurveImpl.h"

namespace {

std::vector<gwpoint2Dtype> Points(PGW_Curve* c) {
  std::vector<gwpoint2Dtype> out;
  gwpoint2Dtype p;
  if (!c->First(&p.x, &p.y)) return out;
  do out.push_back(p);
  while (c->Next(&p.x, &p.y));
  return out;
}

TEST(PDiagramsCurve, PointCountsByLevel) {
  gwpoint2Dtype in[] = {{1, 1}, {2, 3}, {4, 2}};
  struct Case {
    int level;
    size_t points;
  } cases[] = {{2, 9}, {1, 5}, {0, 5}, {-3, 5}, {6, 129}, {7, 129}, {3, 17}};
  for (const auto& c : cases) {
    std::unique_ptr<PGW_Curve> curve(PGW_Curve::Create(3, in, false, false, c.level));
    ASSERT_TRUE(curve);
    auto pts = Points(curve.get());
    ASSERT_EQ(pts.size(), c.points) << c.level;
    size_t per = (c.points - 1) / 2;
    // The input points come out at the ends of the intervals.
    EXPECT_FLOAT_EQ(pts[0].x, 1);
    EXPECT_NEAR(pts[per].x, 2, 1e-5);
    EXPECT_NEAR(pts[per].y, 3, 1e-5);
    EXPECT_NEAR(pts.back().x, 4, 1e-5);
  }
  EXPECT_EQ(PGW_Curve::Create(0, in, false, false, 2), nullptr);
  EXPECT_EQ(PGW_Curve::Create(3, nullptr, false, false, 2), nullptr);
  std::unique_ptr<PGW_Curve> one(PGW_Curve::Create(1, in, false, false, 2));
  float x, y;
  EXPECT_EQ(one->First(&x, &y), 1);
  EXPECT_EQ(one->Next(&x, &y), 0);
}

TEST(PDiagramsCurve, StraightLinesStayStraight) {
  gwpoint2Dtype three[] = {{0, 0}, {10, 5}, {20, 10}};
  std::unique_ptr<PGW_Curve> c(PGW_Curve::Create(3, three, false, false, 2));
  auto pts = Points(c.get());
  ASSERT_EQ(pts.size(), 9u);
  for (size_t i = 0; i < pts.size(); ++i) {
    EXPECT_NEAR(pts[i].x, 2.5f * i, 1e-3) << i;  // the midpoints
    EXPECT_NEAR(pts[i].y, pts[i].x / 2, 1e-3) << i;
  }
  gwpoint2Dtype two[] = {{0, 0}, {10, 5}};
  std::unique_ptr<PGW_Curve> d(PGW_Curve::Create(2, two, false, false, 3));
  pts = Points(d.get());
  ASSERT_EQ(pts.size(), 9u);
  for (const auto& p : pts) {
    EXPECT_NEAR(p.y, p.x / 2, 1e-3);
    EXPECT_GE(p.x, -1e-4);
    EXPECT_LE(p.x, 10 + 1e-4);
  }
}

TEST(PDiagramsCurve, LogarithmicAxis) {
  gwpoint2Dtype in[] = {{10, 5}, {100, 5}, {1000, 5}};
  std::unique_ptr<PGW_Curve> c(PGW_Curve::Create(3, in, true, false, 1));
  auto pts = Points(c.get());
  ASSERT_EQ(pts.size(), 5u);
  EXPECT_NEAR(pts[1].x, std::pow(10.0, 1.5), 0.01);  // 31.6
  EXPECT_NEAR(pts[3].x, std::pow(10.0, 2.5), 0.1);   // 316
  EXPECT_NEAR(pts[3].y, 5, 1e-5);
  EXPECT_NEAR(pts[4].x, 1000, 0.05);
}

// Tangents bending to opposite sides of the chord put the new point on the chord, at least a
// quarter of it from either end; a bend to one side puts it off the chord, on the bending side.
TEST(PDiagramsCurve, Bends) {
  gwpoint2Dtype s[] = {{0, 0}, {1, 1}, {2, 0}, {3, 1}};  // an S through the middle interval
  std::unique_ptr<PGW_Curve> c(PGW_Curve::Create(4, s, false, false, 1));
  auto pts = Points(c.get());
  ASSERT_EQ(pts.size(), 7u);
  const auto& m = pts[3];  // between (1, 1) and (2, 0)
  EXPECT_NEAR(m.x + m.y, 2, 1e-4);
  EXPECT_GE(m.x, 1.25f - 1e-4);
  EXPECT_LE(m.x, 1.75f + 1e-4);
  const auto& arc = pts[1];  // between (0, 0) and (1, 1): leaving steeply, arriving level, so above the chord
  EXPECT_GT(arc.y - arc.x, 0.01f);
  // Coinciding points give no crash and pass through.
  gwpoint2Dtype same[] = {{1, 1}, {1, 1}, {2, 2}};
  std::unique_ptr<PGW_Curve> d(PGW_Curve::Create(3, same, false, false, 2));
  EXPECT_EQ(Points(d.get()).size(), 9u);
}

TEST(PDiagramsCurve, CopiesHaveTheirOwnBlock) {
  gwpoint2Dtype in[] = {{1, 1}, {2, 3}, {4, 2}};
  PGW_Curve_Impl a(3, in, false, false, 2);
  auto want = Points(&a);
  auto b = std::make_unique<PGW_Curve_Impl>(a);
  PGW_Curve_Impl c(1, in, true, true, 1);
  c = *b;
  b.reset();
  auto got = Points(&c);
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_FLOAT_EQ(got[i].y, want[i].y);
}

}  // namespace
