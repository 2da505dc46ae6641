// Smooth curves: the number of points a walk yields, straight input staying straight, the way
// through log10 space, inflections, coincident points, refusals and curves on several threads.
#include <gtest/gtest.h>

#include "PLib/gwcurve.h"

#include <cmath>
#include <thread>
#include <vector>

namespace {

// The whole walk of the curve through pts, first point included.
std::vector<gwpoint2Dtype> Walk(const std::vector<gwpoint2Dtype>& pts, bool logX, bool logY, int level) {
    std::vector<gwpoint2Dtype> out;
    if (gwc_create((int)pts.size(), pts.data(), logX, logY, level) != 0) return out;
    float x, y;
    if (gwc_first(&x, &y)) out.push_back({x, y});
    while (gwc_next(&x, &y)) out.push_back({x, y});
    gwc_release();
    return out;
}

// Distance of p from the line through a and b.
double OffLine(gwpoint2Dtype a, gwpoint2Dtype b, gwpoint2Dtype p) {
    double dx = b.x - a.x, dy = b.y - a.y;
    return std::fabs(dx * (p.y - a.y) - dy * (p.x - a.x)) / std::hypot(dx, dy);
}

TEST(GwCurve, PointCountsByLevel) {
    const std::vector<gwpoint2Dtype> bent = {{0, 0}, {1, 2}, {3, 2.5f}, {6, 1}, {8, 3}};
    struct Case {
        int level, m;
    } cases[] = {{-3, 3}, {0, 3}, {1, 3}, {2, 5}, {3, 9}, {5, 33}, {6, 65}, {9, 65}};
    for (int n : {2, 3, 5}) {
        std::vector<gwpoint2Dtype> pts(bent.begin(), bent.begin() + n);
        for (const Case& c : cases) {
            std::vector<gwpoint2Dtype> walk = Walk(pts, false, false, c.level);
            EXPECT_EQ(walk.size(), size_t(1 + (n - 1) * (c.m - 1))) << "n " << n << " level " << c.level;
            // Every segment ends on its given point, and the curve stays near the input.
            for (int k = 1; k < n && walk.size() == size_t(1 + (n - 1) * (c.m - 1)); ++k) {
                EXPECT_NEAR(walk[k * (c.m - 1)].x, pts[k].x, 1e-5);
                EXPECT_NEAR(walk[k * (c.m - 1)].y, pts[k].y, 1e-5);
            }
            for (const gwpoint2Dtype& p : walk) {
                EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
                EXPECT_GT(p.x, -1.0f);
                EXPECT_LT(p.x, 9.0f);
            }
        }
    }
}

TEST(GwCurve, StraightInputStaysStraight) {
    const std::vector<std::vector<gwpoint2Dtype>> inputs = {
        {{1, 1}, {2, 2}, {4, 4}},              // three collinear points, uneven spacing
        {{0, 5}, {10, 5}, {20, 5}, {25, 5}},   // horizontal
        {{3, 0}, {3, 4}, {3, 9}},              // vertical
        {{2, 7}, {-4, 1}},                     // two points, leftwards
        {{0, 0}, {5, -3}},
    };
    for (const auto& pts : inputs) {
        std::vector<gwpoint2Dtype> walk = Walk(pts, false, false, 4);
        ASSERT_EQ(walk.size(), size_t(1 + (pts.size() - 1) * 16));
        for (const gwpoint2Dtype& p : walk) EXPECT_LT(OffLine(pts.front(), pts.back(), p), 1e-4) << p.x << "," << p.y;
        // The points move steadily from the first given point to the last.
        for (size_t i = 1; i < walk.size(); ++i) {
            double along = (walk[i].x - walk[i - 1].x) * (pts.back().x - pts.front().x) +
                           (walk[i].y - walk[i - 1].y) * (pts.back().y - pts.front().y);
            EXPECT_GT(along, 0) << i;
        }
    }
}

TEST(GwCurve, LogarithmicAxesWorkInDecades) {
    // Points on a straight line in log-log space stay on it; the first point comes back raw.
    const std::vector<gwpoint2Dtype> pts = {{10, 3}, {100, 30}, {1000, 300}};
    std::vector<gwpoint2Dtype> walk = Walk(pts, true, true, 3);
    ASSERT_EQ(walk.size(), 1u + 2 * 8);
    EXPECT_EQ(walk[0].x, 10.0f);
    EXPECT_EQ(walk[0].y, 3.0f);
    for (const gwpoint2Dtype& p : walk) EXPECT_NEAR(p.y / p.x, 0.3, 1e-4);
    // Halving in log space: the middle of the first segment is the geometric mean.
    EXPECT_NEAR(walk[4].x, std::sqrt(10.0 * 100.0), 1e-3);
    EXPECT_NEAR(walk[16].x, 1000, 0.05);

    // One logarithmic axis only: x is halved in decades, y linearly.
    std::vector<gwpoint2Dtype> semi = Walk({{1, 0}, {10, 1}, {100, 2}}, true, false, 1);
    ASSERT_EQ(semi.size(), 5u);
    EXPECT_NEAR(semi[1].x, std::sqrt(10.0), 1e-4);
    EXPECT_NEAR(semi[1].y, 0.5, 1e-5);
}

TEST(GwCurve, BendsTowardsTheTangents) {
    // A symmetric arch: the middle of the middle segment rises above its chord and the curve is
    // symmetric about the middle.
    const std::vector<gwpoint2Dtype> arch = {{0, 0}, {1, 1}, {2, 1}, {3, 0}};
    std::vector<gwpoint2Dtype> walk = Walk(arch, false, false, 2);
    ASSERT_EQ(walk.size(), 13u);
    EXPECT_GT(walk[6].y, 1.0f);
    EXPECT_NEAR(walk[6].x, 1.5, 1e-5);
    for (size_t i = 0; i < walk.size(); ++i) {
        EXPECT_NEAR(walk[i].x, 3 - walk[walk.size() - 1 - i].x, 1e-4);
        EXPECT_NEAR(walk[i].y, walk[walk.size() - 1 - i].y, 1e-4);
    }
}

TEST(GwCurve, InflectionPointLiesOnTheChord) {
    // An S: the middle segment turns one way at its start and the other at its end.
    const std::vector<gwpoint2Dtype> s = {{0, 0}, {1, 1}, {2, 0}, {3, 1}};
    std::vector<gwpoint2Dtype> walk = Walk(s, false, false, 1);
    ASSERT_EQ(walk.size(), 7u);
    const gwpoint2Dtype a = s[1], b = s[2], mid = walk[3];
    EXPECT_LT(OffLine(a, b, mid), 1e-5);
    double r = (mid.x - a.x) / (b.x - a.x);
    EXPECT_GE(r, 0.25);
    EXPECT_LE(r, 0.75);
}

TEST(GwCurve, CoincidentPointsAddNoSegment) {
    // A repeated point has no chord to bend: its zero-length segment is passed over.
    const std::vector<gwpoint2Dtype> pts = {{0, 0}, {0, 0}, {1, 1}, {2, 1}, {2, 1}, {3, 0}};
    std::vector<gwpoint2Dtype> walk = Walk(pts, false, false, 2);
    EXPECT_EQ(walk.size(), size_t(1 + 3 * 4));
    for (const gwpoint2Dtype& p : walk) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    EXPECT_EQ(walk.back().x, 3.0f);
    // The same curve as without the repeats.
    std::vector<gwpoint2Dtype> plain = Walk({{0, 0}, {1, 1}, {2, 1}, {3, 0}}, false, false, 2);
    ASSERT_EQ(plain.size(), walk.size());
    for (size_t i = 0; i < walk.size(); ++i) {
        EXPECT_FLOAT_EQ(walk[i].x, plain[i].x);
        EXPECT_FLOAT_EQ(walk[i].y, plain[i].y);
    }
    // All points the same: only the first point.
    EXPECT_EQ(Walk({{5, 5}, {5, 5}, {5, 5}}, false, false, 3).size(), 1u);
    // Points on the y axis (x = 0) make a vertical line, not a division by zero.
    std::vector<gwpoint2Dtype> vertical = Walk({{0, 0}, {0, 2}, {0, 5}}, false, false, 2);
    ASSERT_EQ(vertical.size(), 9u);
    for (const gwpoint2Dtype& p : vertical) EXPECT_EQ(p.x, 0.0f);
}

TEST(GwCurve, RefusalsLeaveNoCurve) {
    const gwpoint2Dtype pts[] = {{1, 1}, {2, 0}, {3, 4}};
    const gwpoint2Dtype withZero[] = {{0, 1}, {2, 3}};
    const gwpoint2Dtype withNegative[] = {{1, 1}, {2, -3}};
    float x = 7, y = 7;
    EXPECT_EQ(gwc_create(1, pts, 0, 0, 3), -1);
    EXPECT_EQ(gwc_first(&x, &y), 0);
    EXPECT_EQ(gwc_create(3, nullptr, 0, 0, 3), -1);
    EXPECT_EQ(gwc_create(2, withZero, 1, 0, 3), -1);      // log10 of 0
    EXPECT_EQ(gwc_create(2, withNegative, 0, 1, 3), -1);  // log10 of a negative value
    EXPECT_EQ(gwc_create(2, withNegative, 1, 0, 3), 0);   // x is positive; y is linear
    EXPECT_EQ(gwc_create(1, pts, 0, 0, 3), -1);           // a failed create drops the earlier curve
    EXPECT_EQ(gwc_first(&x, &y), 0);
    EXPECT_EQ(gwc_next(&x, &y), 0);
    EXPECT_EQ(x, 7.0f);
    // After the release nothing is left; before gwc_first the walk starts at the first segment.
    ASSERT_EQ(gwc_create(3, pts, 0, 0, 1), 0);
    ASSERT_EQ(gwc_next(&x, &y), 1);
    EXPECT_GT(x, 1.0f);
    EXPECT_LT(x, 2.0f);
    gwc_release();
    EXPECT_EQ(gwc_next(&x, &y), 0);
    EXPECT_EQ(gwc_first(&x, &y), 0);
    gwc_release();
}

TEST(GwCurve, WalkAgainFromFirst) {
    const gwpoint2Dtype pts[] = {{0, 0}, {1, 2}, {2, 1}};
    ASSERT_EQ(gwc_create(3, pts, 0, 0, 2), 0);
    std::vector<float> first, second;
    float x, y;
    for (std::vector<float>* run : {&first, &second}) {
        ASSERT_EQ(gwc_first(&x, &y), 1);
        while (gwc_next(&x, &y)) run->push_back(y);
        EXPECT_EQ(gwc_next(&x, &y), 0);  // stays at the end
    }
    EXPECT_EQ(first, second);
    EXPECT_EQ(first.size(), 8u);
    gwc_release();
}

TEST(GwCurveThread, CurvesOnSeveralThreadsDoNotMix) {
    // Each thread walks its own curve many times, interleaved with the others; each must get the
    // walk it gets alone.
    const std::vector<std::vector<gwpoint2Dtype>> inputs = {
        {{0, 0}, {1, 2}, {3, 2.5f}, {6, 1}},
        {{10, 100}, {20, 50}, {50, 40}, {100, 80}, {300, 200}},
        {{1, 1}, {2, 2}, {4, 4}},
        {{0, 5}, {4, 0}, {8, 5}},
    };
    std::vector<std::vector<gwpoint2Dtype>> alone;
    for (size_t i = 0; i < inputs.size(); ++i) alone.push_back(Walk(inputs[i], i == 1, i == 1, 5));
    std::vector<int> mismatches(inputs.size(), 0);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < inputs.size(); ++i) {
        threads.emplace_back([&, i] {
            for (int round = 0; round < 200; ++round) {
                std::vector<gwpoint2Dtype> w = Walk(inputs[i], i == 1, i == 1, 5);
                bool same = w.size() == alone[i].size();
                for (size_t k = 0; same && k < w.size(); ++k) same = w[k].x == alone[i][k].x && w[k].y == alone[i][k].y;
                mismatches[i] += !same;
            }
        });
    }
    for (std::thread& t : threads) t.join();
    for (size_t i = 0; i < inputs.size(); ++i) EXPECT_EQ(mismatches[i], 0) << i;
}

}  // namespace
