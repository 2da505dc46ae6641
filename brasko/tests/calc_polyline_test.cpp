// Outlines: the polyline's capacity and point operations, and the finishing of throw bubbles.
#include "Calculation/Polyline.h"

#include "calc_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

std::vector<double> Xs(const POLYLINE& p) {
    std::vector<double> xs;
    for (int i = 0; i < p.size(); ++i) xs.push_back(p[i].x);
    return xs;
}

THROWBUBBLE Boxed(double x1, double x2, double y1, double y2) {
    THROWBUBBLE b;
    b.x1 = x1;
    b.x2 = x2;
    b.y1 = y1;
    b.y2 = y2;
    return b;
}

}  // namespace

TEST(CalcPolyline, HoldsAtMost499PointsAndWarnsAboutTheNext) {
    POLYLINE p;
    EXPECT_EQ(p.capacity, 500);
    EXPECT_EQ(p.LastPoint(), nullptr);
    for (int i = 0; i < 499; ++i) p.push_back(i, 0, 0);
    EXPECT_EQ(p.size(), 499);
    calctest::Reports reports;
    p.push_back(1000, 0, 0);
    EXPECT_NE(reports.Take().find("POLYLINE::push_back(): Too many points in the bubble."), std::string::npos);
    EXPECT_EQ(p.size(), 499);
    EXPECT_EQ(p.LastPoint()->x, 498);
}

TEST(CalcPolyline, EraseLengthMoveAndClear) {
    POLYLINE p;
    for (int i = 0; i < 5; ++i) p.push_back(i, 0, 0);
    p.Erase(3, 5);  // last beyond the points: unchanged
    p.Erase(3, 2);  // last before first: unchanged
    EXPECT_EQ(Xs(p), (std::vector<double>{0, 1, 2, 3, 4}));
    p.Erase(1, 2);
    EXPECT_EQ(Xs(p), (std::vector<double>{0, 3, 4}));
    EXPECT_DOUBLE_EQ(p.Length(), 4);
    p.Move(POINT3D(1, 2, 3));
    EXPECT_EQ(Xs(p), (std::vector<double>{1, 4, 5}));
    EXPECT_EQ(p[2].y, 2);
    EXPECT_EQ(p[2].z, 3);
    p.Clear();
    EXPECT_EQ(p.size(), 0);
    EXPECT_EQ(p[0].x, 0);
}

TEST(CalcThrowBubble, CopiesCarryBoxAndFlagsAndPointCopiesKeepTheCapacity) {
    THROWBUBBLE a = Boxed(1, 2, 3, 4);
    a.noSmoothing = 1;
    a.push_back(7, 8, 9);
    THROWBUBBLE b(a);
    EXPECT_EQ(b.x2, 2);
    EXPECT_EQ(b.y2, 4);
    EXPECT_EQ(b.noSmoothing, 1);
    EXPECT_EQ(b.size(), 1);
    POLYLINE c;
    c.capacity = 500;
    c.CopyPoints(a);
    EXPECT_EQ(c.size(), 1);
    EXPECT_EQ(c[0].z, 9);
}

TEST(CalcThrowBubble, ScaleTurnsClockwiseAndMoves) {
    THROWBUBBLE b = Boxed(-1, 1, -2, 2);
    b.push_back(1, 0, 0.5);
    b.Scale(1000);
    EXPECT_EQ(b[0].x, 1000);
    EXPECT_EQ(b[0].z, 500);
    EXPECT_EQ(b.x1, -1000);
    EXPECT_EQ(b.y2, 2000);
    b.RotateZ(90);  // clockwise: +x goes to -y; the box stays
    EXPECT_NEAR(b[0].x, 0, 1e-9);
    EXPECT_NEAR(b[0].y, -1000, 1e-9);
    EXPECT_EQ(b.x1, -1000);
    b.Move(POINT3D(10, 20, 0));
    EXPECT_NEAR(b[0].x, 10, 1e-9);
    EXPECT_EQ(b.x1, -990);
    EXPECT_EQ(b.x2, 1010);
    EXPECT_EQ(b.y1, -1980);
    EXPECT_EQ(b.y2, 2020);
}

TEST(CalcThrowBubble, SmoothingSamplesEachSegmentByItsLength) {
    THROWBUBBLE b;
    EXPECT_EQ(b.Smooth(1), -1);
    EXPECT_EQ(b.size(), 0);
    b.push_back(0, 0, 0);
    b.push_back(10, 0, 0);
    // Twelve samples at t = 0 .. 11/12; those farther than 1 m from the last kept stay, then the end.
    ASSERT_EQ(b.Smooth(1), 0);
    const std::vector<double> expected = {0, 1.2037, 2.9630, 3.9641, 5.0, 6.0359, 7.0370, 8.7963, 10};
    ASSERT_EQ(b.size(), static_cast<int>(expected.size()));
    for (int i = 0; i < b.size(); ++i) {
        EXPECT_NEAR(b[i].x, expected[i], 1e-4) << i;
        EXPECT_EQ(b[i].y, 0);
    }
}

// A ring (the nine-point circle of a four-way device, last point equal to the first) is smoothed
// as closed: it stays near its circle and turns at the seam no more than anywhere else, where an
// open curve would leave a corner (a turn of about 37 degrees and 4 % inside the circle).
TEST(CalcThrowBubble, SmoothingARingKeepsTheSeamRound) {
    const double radius = 1000;
    THROWBUBBLE b;
    for (int j = 0; j <= 8; ++j) b.push_back(std::cos(j * M_PI / 4) * radius, std::sin(j * M_PI / 4) * radius, 0);
    ASSERT_EQ(b.Smooth(b.Length() / 100), 0);
    ASSERT_GT(b.size(), 40);
    EXPECT_NEAR(b[b.size() - 1].x, b[0].x, 1e-6);
    EXPECT_NEAR(b[b.size() - 1].y, b[0].y, 1e-6);
    auto direction = [&b](int i) { return std::atan2(b[i + 1].y - b[i].y, b[i + 1].x - b[i].x) * 180 / M_PI; };
    auto turn = [&](int from, int to) { return std::fabs(std::remainder(direction(to) - direction(from), 360.0)); };
    double widest = 0, furthest = 0;
    for (int i = 1; i + 1 < b.size(); ++i) widest = std::max(widest, turn(i - 1, i));
    for (int i = 0; i < b.size(); ++i) furthest = std::max(furthest, std::fabs(std::hypot(b[i].x, b[i].y) - radius));
    EXPECT_LE(turn(b.size() - 2, 0), widest + 0.5);
    EXPECT_LT(furthest, 0.015 * radius);
}

TEST(CalcThrowBubble, FinishKeepsRectanglesAndClampsIntoTheBox) {
    THROWBUBBLE r = Boxed(0, 10, 0, 10);
    r.noSmoothing = 1;
    r.push_back(-1, 2, 0);
    r.push_back(-1, 5, 0);
    r.push_back(4, 5, 0);
    r.push_back(4, 2, 0);
    EXPECT_EQ(r.Finish(), 0);
    ASSERT_EQ(r.size(), 4);
    EXPECT_EQ(Xs(r), (std::vector<double>{0, 0, 4, 4}));

    // Far outside the band of half the box on each side: pulled to the band, then into the box.
    THROWBUBBLE outside = Boxed(0, 2, 0, 2);
    outside.noSmoothing = 1;
    outside.push_back(1, 1, 0);
    outside.push_back(50, 1, 0);
    outside.ClampToBand();
    EXPECT_EQ(outside[1].x, 3);
    outside.FitToBox();
    EXPECT_EQ(outside[1].x, 2);
}

TEST(CalcThrowBubble, FittingDropsPointsBetweenNeighboursOnOneLine) {
    THROWBUBBLE b = Boxed(-10, 10, -10, 10);
    b.push_back(0, 0, 0);
    b.push_back(0, 1, 0);
    b.push_back(0, 2, 0);
    b.push_back(3, 2, 0);
    b.FitToBox();
    ASSERT_EQ(b.size(), 3);
    EXPECT_EQ(b[1].y, 2);

    // A segment crossing the right edge ends on it, half-way in height.
    THROWBUBBLE c = Boxed(0, 4, 0, 4);
    c.push_back(2, 1, 0);
    c.push_back(6, 3, 0);
    c.FitToBox();
    EXPECT_EQ(c[1].x, 4);
    EXPECT_EQ(c[1].y, 2);
}
