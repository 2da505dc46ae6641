// Sound power by data type, its size and parameter corrections, the band corrections, the
// A-weighted sound pressure level, and the result codes of unusable sound data.
#include "zrd_test_support.h"

#include <cmath>

namespace {

using zrtest::FlowData;
using zrtest::Sound;

// Checks the sound functions against levels worked out by hand or by Loglin, which repeats the
// interpolation independently. The tests build a flow-data record in memory, append sound rows
// with AddSound and pass it to zrca_lw or zrca_dlw, which fill eight band levels and return a
// code. Rows are appended at the record's own counters, so their order is the order in which the
// curves are read. Parameter corrections need zrca_param_setvalue to be called first, and the room
// damping of zrca_LpA is a setting that stays in force between calls.
void AddSound(zrflowdatatype& fd, std::initializer_list<zrsoundtype> rows) {
    for (const zrsoundtype& r : rows) fd.sound[fd.nsound++] = r;
}

// Damper curves k (Pa per (l/s)^2 x 100) with rows at 10 and 20 l/s and the given band-0 levels.
zrflowdatatype DamperProduct(std::initializer_list<std::pair<float, std::pair<int, int>>> curves) {
    zrflowdatatype fd = FlowData(20, 200);
    float position = 0;
    for (const auto& c : curves) {
        const float k = c.first;
        // Pressure goes with the square of the airflow, so a curve has k x 100 Pa at 10 l/s and k
        // x 400 Pa at 20 l/s: for k = 4 that is 400 and 1600 Pa.
        fd.damper[fd.ndamper++] = {position, 10, k * 100};
        position += 30;
        AddSound(fd, {Sound(10, k * 100, {c.second.first}), Sound(20, k * 400, {c.second.second})});
    }
    return fd;
}

float Loglin(double x1, double x2, double x, double y1, double y2) {
    // Linear in y against lg x, and also valid outside x1 to x2. For (20, 40, 30, 40, 50) the
    // share is lg 1.5 / lg 2 = 0.585, which gives 45.85. Both x have to be positive and different.
    return static_cast<float>(y1 + (std::log10(x) - std::log10(x1)) * (y2 - y1) / (std::log10(x2) - std::log10(x1)));
}

TEST(Lw, ConstantAndFloatingData) {
    // Floating data: rows at 10, 20 and 40 l/s; at 30 l/s the pair is 20 and 40, linear in lg q.
    zrflowdatatype floating = FlowData(12, 200);
    floating.qvdppoints[floating.nqvdppoints++] = {10, 20};
    AddSound(floating, {Sound(10, 20, {30, 20}), Sound(20, 80, {40, 30}), Sound(40, 320, {50, 40})});
    float lw[8];
    ASSERT_EQ(zrca_lw(&floating, 30, 0, lw, nullptr), 0);
    EXPECT_NEAR(lw[0], Loglin(20, 40, 30, 40, 50), 1e-4);
    EXPECT_NEAR(lw[1], Loglin(20, 40, 30, 30, 40), 1e-4);

    // Constant data ignores the dp given and interpolates in its own pressure drop at q.
    zrflowdatatype constant = FlowData(10, 200);
    constant.nkpoint = 1;
    // 20 Pa at 10 l/s makes 20 x 1.5 x 1.5 = 45 Pa at 15 l/s, the pressure used in the expected
    // level below.
    constant.kpoint = {10, 20};
    AddSound(constant, {Sound(10, 20, {30}), Sound(20, 80, {45})});
    ASSERT_EQ(zrca_lw(&constant, 15, 999, lw, nullptr), 0);
    EXPECT_NEAR(lw[0], Loglin(20, 80, 45, 30, 45), 1e-4);
}

TEST(Lw, DamperCurvesInterpolateBetweenTheTwoRoundThePoint) {
    const zrflowdatatype fd = DamperProduct({{4, {40, 55}}, {2, {35, 50}}, {1, {30, 45}}});
    float lw[8];
    // 300 Pa at 10 l/s lies between the curves k = 4 and k = 2.
    ASSERT_EQ(zrca_lw(&fd, 10, 300, lw, nullptr), 0);
    // The airflows at which the two curves reach 300 Pa, about 8.66 and 12.25 l/s, which enclose
    // the 10 l/s asked for.
    const double qa = std::sqrt(300 / 4.0), qb = std::sqrt(300 / 2.0);
    // The levels of both curves at 300 Pa, about 36.9 and 39.4. The first lies below that curve's
    // lowest row of 400 Pa and is extrapolated.
    const float la = Loglin(400, 1600, 300, 40, 55), lb = Loglin(200, 800, 300, 35, 50);
    // The second interpolation runs between the curves over lg q and gives about 37.9.
    EXPECT_NEAR(lw[0], Loglin(qa, qb, 10, la, lb), 1e-3);
    EXPECT_GT(lw[0], la);
    EXPECT_LT(lw[0], lb) << "between the curves' levels";
    // Throttling raises the level at the same airflow; a pressure above the range is clamped to it.
    float open[8], throttled[8], beyond[8];
    // At 10 l/s the curves cover 100 Pa (k = 1) to 400 Pa (k = 4), so 120 and 380 Pa are near the
    // two ends, and 5000 Pa has to give the same level as 400 Pa.
    ASSERT_EQ(zrca_lw(&fd, 10, 120, open, nullptr), 0);
    ASSERT_EQ(zrca_lw(&fd, 10, 380, throttled, nullptr), 0);
    ASSERT_EQ(zrca_lw(&fd, 10, 5000, beyond, nullptr), 0);
    EXPECT_LT(open[0], throttled[0]);
    float atMax[8];
    ASSERT_EQ(zrca_lw(&fd, 10, 400, atMax, nullptr), 0);
    EXPECT_FLOAT_EQ(beyond[0], atMax[0]);
}

TEST(Lw, RangeDataAddThirtyLgOutsideTheRanges) {
    zrflowdatatype fd = FlowData(30, 200);
    // The limits come from the connection, not from the rows, though the four rows below sit on
    // its corners.
    fd.conn.qmin = 10;
    fd.conn.qmax = 100;
    fd.conn.dpmin = 20;
    fd.conn.dpmax = 100;
    AddSound(fd, {Sound(10, 20, {30}), Sound(10, 100, {50}), Sound(100, 20, {60}), Sound(100, 100, {80})});
    float inside[8], twice[8], half[8];
    ASSERT_EQ(zrca_lw(&fd, 50, 100, inside, nullptr), 0);
    // 100 Pa is the upper limit and has rows of its own, so only the airflow is interpolated: 50 +
    // 30 x lg 5, about 71.
    EXPECT_NEAR(inside[0], Loglin(10, 100, 50, 50, 80), 1e-4);
    // Twice the highest pressure adds 30 lg 2, about 9 dB, to the level at the limit.
    ASSERT_EQ(zrca_lw(&fd, 50, 200, twice, nullptr), 0);
    EXPECT_NEAR(twice[0] - inside[0], 30 * std::log10(2.0), 1e-4);
    // Half the lowest airflow takes the same 9 dB away from the corner level of 30.
    ASSERT_EQ(zrca_lw(&fd, 5, 20, half, nullptr), 0);
    EXPECT_NEAR(half[0], 30 - 30 * std::log10(2.0), 1e-4);
}

TEST(Lw, CapsSizeCorrectionAndParameter) {
    zrflowdatatype fd = FlowData(12, 200);
    fd.qvdppoints[fd.nqvdppoints++] = {10, 20};
    AddSound(fd, {Sound(10, 20, {120, 50}), Sound(20, 80, {130, 60})});
    float lw[8];
    // 10 l/s is a row of its own, so the levels come back without interpolation and the limit of
    // 99 shows on the stored 120.
    ASSERT_EQ(zrca_lw(&fd, 10, 0, lw, nullptr), 0);
    EXPECT_EQ(lw[0], 99);
    EXPECT_FLOAT_EQ(lw[1], 50);

    fd.lwsizefactor = 3;
    // A round duct of 1128 mm has an area of 0.9993 m2, almost that of the 1 m2 rectangle, hence
    // the tolerance in its check. The third duct has 0.5 x 0.2 = 0.1 m2, and the last no area at
    // all.
    const ovuductsizetype round1{0, 1128, 1128}, rect1{1, 1000, 1000}, rect01{1, 500, 200}, tiny{1, 0, 0};
    ASSERT_EQ(zrca_lw(&fd, 10, 0, lw, &rect1), 0);
    EXPECT_FLOAT_EQ(lw[1], 50) << "1 m2: nothing";
    ASSERT_EQ(zrca_lw(&fd, 10, 0, lw, &round1), 0);
    EXPECT_NEAR(lw[1], 50, 0.01);
    ASSERT_EQ(zrca_lw(&fd, 10, 0, lw, &rect01), 0);
    // Band 0 goes from 120 to 99 and then down by 10 to 89; corrected first, it would be 110 and
    // end at 99.
    EXPECT_FLOAT_EQ(lw[0], 89) << "the cap comes before the correction";
    EXPECT_FLOAT_EQ(lw[1], 40);
    ASSERT_EQ(zrca_lw(&fd, 10, 0, lw, nullptr), 0);
    EXPECT_FLOAT_EQ(lw[1], 50) << "without a duct size no size correction";

    // The parameter's sound-power correction comes last; a tiny duct ends before it.
    fd.nparam = 1;
    std::strcpy(fd.param[0].name, "P");
    fd.param[0].nrows = 1;
    // The 3 is the sound-power correction; the 1 at the end is the throw factor, which changes
    // nothing.
    fd.param[0].rows[0] = {{'1', ' ', ' ', ' ', ' ', ' '}, 0, 3, 0, 1};
    ASSERT_EQ(zrca_param_setvalue(&fd, "P", "1"), 0);
    ASSERT_EQ(zrca_lw(&fd, 10, 0, lw, &rect01), 0);
    // 50 less 10 for the size plus 3 for the parameter.
    EXPECT_FLOAT_EQ(lw[1], 43);
    ASSERT_EQ(zrca_lw(&fd, 10, 0, lw, &tiny), 0);
    EXPECT_FLOAT_EQ(lw[1], 50);
}

TEST(Lw, ResultCodes) {
    // The damper rows stay the same, k = 4 when open and k = 1 at position 90, so that only the
    // sound rows differ between the cases.
    const auto damper = [](std::initializer_list<zrsoundtype> rows) {
        zrflowdatatype fd = FlowData(20, 200);
        fd.damper[fd.ndamper++] = {0, 10, 400};
        fd.damper[fd.ndamper++] = {90, 10, 100};
        AddSound(fd, rows);
        return fd;
    };
    const auto range = [](std::initializer_list<zrsoundtype> rows) {
        zrflowdatatype fd = FlowData(30, 200);
        fd.conn = {130, 200, 0, 10, 100, 20, 100};
        AddSound(fd, rows);
        return fd;
    };
    const zrflowdatatype good = damper({Sound(10, 400, {40}), Sound(20, 1600, {50}), Sound(10, 100, {30}),
                                        Sound(20, 400, {40})});
    // The next few records are copies of the good one with a single thing spoiled, which ties the
    // code returned to that one defect.
    zrflowdatatype noConn = good;
    noConn.nconn = 0;
    zrflowdatatype oneRow = good;
    oneRow.nsound = 1;
    zrflowdatatype unknown = good;
    unknown.datatype = 40;
    zrflowdatatype noPoint = FlowData(10, 200);
    AddSound(noPoint, {Sound(10, 20, {}), Sound(20, 80, {})});
    zrflowdatatype noDamper = good;
    noDamper.ndamper = 0;
    zrflowdatatype manyCurves = damper({});
    // The airflow stays at 10 l/s while the pressure grows by half from row to row, so the k
    // values all differ and each row starts a new curve.
    for (int i = 0; i < 21; ++i) manyCurves.sound[manyCurves.nsound++] = Sound(10, 100 * std::pow(1.5f, i), {});
    zrflowdatatype manyAirflows = range({});
    // One row per airflow from 10 to 30 l/s makes 21 different airflows.
    for (int i = 0; i < 21; ++i) manyAirflows.sound[manyAirflows.nsound++] = Sound(10.0f + i, 50, {});
    const struct {
        const char* what;
        zrflowdatatype fd;
        float q;
        int16_t code;
    } cases[] = {
        {"good", good, 10, 0},
        {"tiny airflow", good, 0.0005f, -1},
        {"no connection", noConn, 10, -2},
        {"one sound row", oneRow, 10, -3},
        {"unknown type", unknown, 10, -9},
        {"no pressure point", noPoint, 10, -11},
        {"damper type without damper rows", noDamper, 10, -12},
        {"21 curves", manyCurves, 10, -21},
        {"a row without airflow", damper({Sound(10, 400, {}), Sound(0.0005f, 100, {})}), 10, -22},
        {"one curve", damper({Sound(10, 400, {}), Sound(20, 1600, {})}), 10, -23},
        {"curves in rising k", damper({Sound(10, 100, {}), Sound(20, 400, {}), Sound(10, 200, {}), Sound(20, 800, {}),
                                       Sound(10, 400, {}), Sound(20, 1600, {})}), 10, -24},
        {"a curve of one row", damper({Sound(10, 400, {}), Sound(20, 1600, {}), Sound(10, 100, {})}), 10, -25},
        {"21 airflows", manyAirflows, 10, -31},
        {"a range row without pressure", range({Sound(10, 20, {}), Sound(10, 0, {})}), 10, -32},
        {"one airflow", range({Sound(10, 20, {}), Sound(10, 100, {})}), 10, -33},
        {"an airflow of one row", range({Sound(10, 20, {}), Sound(10, 100, {}), Sound(100, 20, {})}), 10, -34},
    };
    for (const auto& c : cases) {
        // Filled with ones beforehand, so that the check for zeros proves that a failing call
        // clears all eight bands.
        float lw[8] = {1, 1, 1, 1, 1, 1, 1, 1};
        EXPECT_EQ(zrca_lw(&c.fd, c.q, 200, lw, nullptr), c.code) << c.what;
        if (c.code != 0) {
            for (float level : lw) EXPECT_EQ(level, 0) << c.what;
        }
    }
}

TEST(Dlw, FixedRowsAndInterpolatedByDamperPosition) {
    zrflowdatatype fd = FlowData(20, 200);
    fd.damper[fd.ndamper++] = {0, 10, 400};
    fd.damper[fd.ndamper++] = {90, 10, 100};
    float dlw[8];
    ASSERT_EQ(zrca_dlw(&fd, 10, 200, dlw), 0);
    EXPECT_EQ(dlw[0], 0) << "no corrections";

    fd.ndlwrows = 2;
    fd.dlwrows[0] = {0, {10, 4}};
    fd.dlwrows[1] = {90, {1, 4}};
    ASSERT_EQ(zrca_dlw(&fd, 10, 200, dlw), 0);  // position 45
    // 200 Pa at 10 l/s means k = 2, midway between 4 and 1 on a logarithmic scale and so at
    // position 45 of 90. Midway between the corrections 10 and 1 is 5.5.
    EXPECT_NEAR(dlw[0], 5.5f, 1e-4);
    EXPECT_FLOAT_EQ(dlw[1], 4);
    // A single row holds for any damper position, so its 10 is used as it stands.
    fd.ndlwrows = 1;
    ASSERT_EQ(zrca_dlw(&fd, 10, 200, dlw), 0);
    EXPECT_FLOAT_EQ(dlw[0], 10);
    // The fixed row replaces the row by position instead of adding to it: 7 plus the parameter's 2
    // is 9.
    fd.ndlwfix = 1;
    fd.dlwfix[0] = 7;
    fd.nparam = 1;
    std::strcpy(fd.param[0].name, "P");
    fd.param[0].nrows = 1;
    fd.param[0].rows[0] = {{'1', ' ', ' ', ' ', ' ', ' '}, 0, 3, 2, 1};
    ASSERT_EQ(zrca_param_setvalue(&fd, "P", "1"), 0);
    ASSERT_EQ(zrca_dlw(&fd, 10, 200, dlw), 0);
    EXPECT_FLOAT_EQ(dlw[0], 9) << "the fixed row and the second sound correction";

    zrflowdatatype range = FlowData(30, 200);
    range.ndlwrows = 2;
    range.dlwrows[0] = {10, {2}};
    range.dlwrows[1] = {30, {6}};
    ASSERT_EQ(zrca_dlw(&range, 40, 0, dlw), 0);
    // From 2 at 10 l/s to 6 at 30 l/s is 0.2 per l/s, so 40 l/s gives 2 + 30 x 0.2 = 8.
    EXPECT_FLOAT_EQ(dlw[0], 8) << "keyed by airflow, not limited to the rows";
    range.dlwrows[1].key = 5;
    ASSERT_EQ(zrca_dlw(&range, 40, 0, dlw), 0);
    EXPECT_EQ(dlw[0], 0) << "keys that do not ascend: none";
}

TEST(LpA, AWeightingAndRoomDamping) {
    const float zero[8] = {};
    zrca_setroomdamp(0);
    // Eight bands at 0 dB add up after A-weighting to about five times the reference power, and 10
    // lg 5 is 6.99.
    EXPECT_NEAR(zrca_LpA(zero), 6.99, 0.005);
    zrca_setroomdamp(3);
    // The damping is subtracted from the sum, so 3 dB more damping gives exactly 3 dB less.
    EXPECT_NEAR(zrca_LpA(zero), 3.99, 0.005);
    zrca_setroomdamp(4);
    const float single[8] = {0, 0, 0, 0, 40, 0, 0, 0};
    // Band 4 has no weighting, so 40 less the damping of 4 remains; the other bands at 0 dB add
    // less than 0.01.
    EXPECT_NEAR(zrca_LpA(single), 36, 0.01) << "one band dominates";
}

}  // namespace
