// Pressure drop and damper position: the floating pressure drop of a point table, the pressure
// range, the damper position for a pressure (both searches) and the pressure at a position.
#include "zrd_test_support.h"

#include <cmath>

namespace {

using zrtest::FlowData;

// Checks the pressure calculations on records built in memory, without the database. Floating
// makes a table of airflow and pressure points, and Damper makes a curve for each damper position.
// The tests then go both ways: from airflow and position to pressure, and from airflow and
// pressure to position. Missing or unusable data is reported through negative codes, with the
// outputs set to 0. The warning mode is shared by the whole library, so a test that turns it on
// must turn it off again.
zrflowdatatype Floating(std::initializer_list<zrqdptype> points) {
    zrflowdatatype fd = FlowData(12, 200);
    // Appending through the count relies on FlowData returning a record whose count is 0.
    for (const zrqdptype& p : points) fd.qvdppoints[fd.nqvdppoints++] = p;
    return fd;
}

// Damper rows at the given positions, each the curve dp = k q^2 through (10 l/s, k 100).
zrflowdatatype Damper(std::initializer_list<std::pair<float, float>> rows, int16_t type = 20) {
    zrflowdatatype fd = FlowData(type, 200);
    // The second number of a pair is the pressure at 10 l/s in hundreds of Pa: {0, 4} is 400 Pa at
    // position 0, and 1600 Pa at 20 l/s.
    for (const auto& r : rows) fd.damper[fd.ndamper++] = {r.first, 10, r.second * 100};
    return fd;
}

TEST(FloatingDp, PowerLawBetweenPointsSquareLawOutside) {
    const zrflowdatatype fd = Floating({{10, 20}, {20, 60}});
    // The slope between the points in log scale: the pressure triples while the airflow doubles,
    // an exponent of about 1.585.
    const double e = std::log10(3) / std::log10(2);
    // Outside the table the nearest point is scaled by the square: 20 * (5/10)^2 = 5 and 60 *
    // (30/20)^2 = 135. Between the points, 15 l/s gives 60 * 0.75^1.585, about 38 Pa.
    const struct {
        float q, dp;
    } cases[] = {{5, 5}, {30, 135}, {20, 60}, {10, 20}, {15, static_cast<float>(60 * std::pow(0.75, e))}};
    for (const auto& c : cases) EXPECT_NEAR(zrca_floating_dp(&fd, c.q), c.dp, 1e-4 * c.dp) << c.q;

    const zrflowdatatype single = Floating({{10, 20}});
    // A single point has no neighbour to take a slope from, so the square law holds on both sides:
    // 5 Pa at 5 l/s and 320 Pa at 40 l/s.
    for (float q : {5.0f, 10.0f, 40.0f}) EXPECT_FLOAT_EQ(zrca_floating_dp(&single, q), 20 * q * q / 100) << q;
}

TEST(FloatingDp, BadPointsAreReportedOnlyWhenReachedAndOnlyInWarningMode) {
    zrtest::Boxes boxes;
    // The second point has airflow 0, which the search meets only for airflows above the first
    // point.
    const zrflowdatatype fd = Floating({{10, 20}, {0, 40}, {20, 60}, {40, 200}});
    EXPECT_NEAR(zrca_floating_dp(&fd, 5), 5, 1e-5) << "below the table the bad point is not reached";
    EXPECT_EQ(zrca_floating_dp(&fd, 15), 0);
    EXPECT_TRUE(boxes.boxes.empty()) << "silent by default";
    zrca_setwarningmode(nullptr, 1);
    EXPECT_EQ(zrca_floating_dp(&fd, 15), 0);
    // A bad first point is reported with a text of its own, "qvdppoints" instead of "qvdppoint".
    const zrflowdatatype badFirst = Floating({{0, 20}});
    EXPECT_EQ(zrca_floating_dp(&badFirst, 15), 0);
    zrca_setwarningmode(nullptr, 0);
    // Exactly two boxes: the calls made before the mode was turned on left none.
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"Invalid value in qvdppoint attribute",
                                                     "Invalid value in qvdppoints attribute"}));
}

TEST(MinMaxDp, RangeByDataTypeWithTheParameterTermOnce) {
    zrflowdatatype constant = FlowData(10, 200);
    constant.nkpoint = 1;
    // 20 Pa at 10 l/s, scaled by the square of the airflow.
    constant.kpoint = {10, 20};
    zrflowdatatype range = FlowData(30, 200);
    range.conn.dpmin = 5;
    range.conn.dpmax = 80;
    const zrflowdatatype damper = Damper({{0, 4}, {50, 2}, {90, 1}});
    zrflowdatatype floating = Floating({{10, 20}, {20, 60}});
    // A selected parameter with c = 0.01: +1 Pa at 10 l/s, in every type, once.
    for (zrflowdatatype* fd : {&constant, &range, const_cast<zrflowdatatype*>(&damper), &floating}) {
        fd->nparam = 1;
        std::strcpy(fd->param[0].name, "P");
        fd->param[0].nrows = 1;
        // c = 0.01 adds 0.01 * q^2, which is 1 Pa at 10 l/s and 4 Pa at 20 l/s.
        fd->param[0].rows[0] = {{'1', ' ', ' ', ' ', ' ', ' '}, 0.01f, 0, 0, 1};
        ASSERT_EQ(zrca_param_setvalue(fd, "P", "1"), 0);
    }
    // The constant type gives 20 * 4 + 4 = 84 for both ends. The range type takes its stored
    // limits, 5 and 80, plus 1. The damper type takes its lowest and highest curves, 100 and 400,
    // plus 1. A term counted twice would show as 2 Pa too much.
    const struct {
        const zrflowdatatype* fd;
        float q, dpmin, dpmax;
    } cases[] = {
        {&constant, 20, 84, 84}, {&range, 10, 6, 81}, {&damper, 10, 101, 401}, {&floating, 10, 21, 21},
    };
    for (const auto& c : cases) {
        float dpmin = -1, dpmax = -1;
        EXPECT_EQ(zrca_minmaxdptot(c.fd, c.q, &dpmin, &dpmax), 0) << c.fd->datatype;
        EXPECT_FLOAT_EQ(dpmin, c.dpmin) << c.fd->datatype;
        EXPECT_FLOAT_EQ(dpmax, c.dpmax) << c.fd->datatype;
        // The functions for one end must agree with the one that gives both.
        EXPECT_FLOAT_EQ(zrca_dptotmin(c.fd, c.q), c.dpmin);
        EXPECT_FLOAT_EQ(zrca_dptotmax(c.fd, c.q), c.dpmax);
    }
}

TEST(MinMaxDp, MissingDataCodes) {
    zrflowdatatype none = FlowData(20);
    none.nconn = 0;
    zrflowdatatype noPoint = FlowData(11);
    zrflowdatatype noRows = FlowData(22);
    zrflowdatatype zeroLast = Damper({{0, 4}, {90, 1}});
    zeroLast.damper[1].q = 0;
    // The codes are -2 for no connection, -3 for a constant type without its point and -4 for a
    // damper type without usable rows. An airflow of 0 in the last row is enough for -4.
    const struct {
        const zrflowdatatype* fd;
        int16_t code;
    } cases[] = {{&none, -2}, {&noPoint, -3}, {&noRows, -4}, {&zeroLast, -4}};
    for (const auto& c : cases) {
        float dpmin = -1, dpmax = -1;
        EXPECT_EQ(zrca_minmaxdptot(c.fd, 10, &dpmin, &dpmax), c.code);
        // Both outputs started at -1, so a sum of 0 shows that they were reset.
        EXPECT_EQ(dpmin + dpmax, 0);
    }
    float qmin = 1, qmax = 1;
    // This function reports the same missing connection as -1, not -2.
    EXPECT_EQ(zrca_qminqmax(&none, &qmin, &qmax), -1);
    EXPECT_EQ(qmin + qmax, 0);
}

TEST(DamperPos, ResultCodes) {
    // Curves k = 4, 2, 1 (per 100) at positions 0, 50, 90; at 10 l/s: 400, 200, 100 Pa.
    const zrflowdatatype fd = Damper({{0, 4}, {50, 2}, {90, 1}});
    zrflowdatatype noConn = fd;
    noConn.nconn = 0;
    zrflowdatatype noRows = Damper({});
    zrflowdatatype zeroFirst = fd;
    zeroFirst.damper[0].q = 0;
    zrflowdatatype zeroMiddle = fd;
    zeroMiddle.damper[1].q = 0;
    zrflowdatatype zeroPressure = fd;
    // A zero pressure in the middle row affects the two searches differently: the plain one still
    // finds a position, the fixed one returns -5.
    zeroPressure.damper[1].dp = 0;
    const zrflowdatatype constant = FlowData(10, 200);
    // The plain search allows 1 % beyond the end curves of 400 and 100 Pa, so 403 and 99.5 still
    // return 0, while 405 and 98 return 1 and -1. The fixed search has no such margin. For 403 the
    // line through rows 0 and 1 runs on to about -0.54, slightly outside the table.
    const struct {
        const zrflowdatatype* fd;
        float q, dp;
        int16_t code, fixedCode;
        float position;
    } cases[] = {
        {&fd, 10, 200, 0, 0, 50},
        // Within 1 % above the first curve: searched, and extrapolated from rows 0 and 1.
        {&fd, 10, 403, 0, 1, static_cast<float>(50 - 50 * std::log(403.0 / 200) / std::log(2.0))},
        {&fd, 10, 405, 1, 1, 0},       // above the first curve by more
        {&fd, 10, 99.5f, 0, -1, 90},   // within 1 % below the last curve: its position, found
        {&fd, 10, 98, -1, -1, 90},
        {&constant, 10, 100, 2, 2, 0},
        {&noConn, 10, 100, -3, -3, 0},
        {&noRows, 10, 100, -3, -3, 0},
        {&fd, 5e-7f, 100, -4, -4, 0},
        {&fd, 10, 5e-7f, -4, -4, 0},
        {&zeroFirst, 10, 200, -5, -5, 0},
        {&zeroMiddle, 10, 150, -5, -5, 0},
        {&zeroPressure, 10, 150, 0, -5, 50},  // no logarithm of the zero curve: that row's position
    };
    for (const auto& c : cases) {
        // A value no case expects, so a position that is not written is noticed.
        float position = -7;
        EXPECT_EQ(zrca_damper_pos(c.fd, c.q, c.dp, &position), c.code) << c.dp;
        // With 1 and -1 the position is still useful: it is that of the nearest end row. All other
        // codes leave 0.
        if (c.code == 0 || c.code == 1 || c.code == -1) EXPECT_FLOAT_EQ(position, c.position) << c.dp;
        else EXPECT_EQ(position, 0);
        EXPECT_EQ(zrca_damper_pos_fixed(c.fd, c.q, c.dp, &position), c.fixedCode) << c.dp;
    }
}

TEST(DamperPos, InterpolatesInLgOfThePressure) {
    const zrflowdatatype fd = Damper({{0, 4}, {50, 2}, {90, 1}});
    float position;
    // 300 Pa at 10 l/s lies between 400 (0) and 200 (50): lg-halfway is sqrt(400 * 200).
    ASSERT_EQ(zrca_damper_pos(&fd, 10, std::sqrt(400.0f * 200.0f), &position), 0);
    EXPECT_NEAR(position, 25, 1e-3);
    // Doubling the airflow makes every curve four times higher, so this pressure lies halfway in
    // lg between the curves at 50 and 90.
    ASSERT_EQ(zrca_damper_pos(&fd, 20, 4 * std::sqrt(200.0f * 100.0f), &position), 0);
    EXPECT_NEAR(position, 70, 1e-3);
    // The fixed steps: the nearest curve in lg dp wins.
    ASSERT_EQ(zrca_damper_pos_fixed(&fd, 10, 250, &position), 0);
    EXPECT_EQ(position, 50);
    ASSERT_EQ(zrca_damper_pos_fixed(&fd, 10, 350, &position), 0);
    EXPECT_EQ(position, 0);
    // Two rows: the fixed search is the plain one.
    const zrflowdatatype two = Damper({{0, 4}, {90, 1}});
    // 200 is sqrt(400 * 100), halfway in lg between the two curves, so the position is
    // interpolated and not snapped to a row.
    ASSERT_EQ(zrca_damper_pos_fixed(&two, 10, 200, &position), 0);
    EXPECT_NEAR(position, 45, 1e-3);
}

TEST(DptotDamperPos, LgOfThePressureLinearInThePosition) {
    const zrflowdatatype fd = Damper({{0, 4}, {50, 2}, {100, 1}});
    const zrflowdatatype descending = Damper({{100, 4}, {50, 2}, {0, 1}});
    // Positions beyond the table take the nearest end row without extrapolation. The rows may also
    // be stored with falling positions, where 75 lies between the curves of 400 and 200 Pa.
    const struct {
        const zrflowdatatype* fd;
        float position, dp;
    } cases[] = {
        {&fd, 25, std::sqrt(400.0f * 200.0f)}, {&fd, 0, 400}, {&fd, -30, 400}, {&fd, 100, 100}, {&fd, 130, 100},
        {&fd, 75, std::sqrt(200.0f * 100.0f)}, {&descending, 75, std::sqrt(400.0f * 200.0f)}, {&descending, -5, 100},
    };
    for (const auto& c : cases) EXPECT_NEAR(zrca_dptot_damperpos(c.fd, 10, c.position), c.dp, 1e-3) << c.position;

    const zrflowdatatype one = Damper({{0, 3}}), empty = Damper({});
    // 300 Pa at 10 l/s is four times that at 20 l/s, whatever position is asked for.
    EXPECT_FLOAT_EQ(zrca_dptot_damperpos(&one, 20, 50), 1200) << "one row: its curve";
    EXPECT_EQ(zrca_dptot_damperpos(&empty, 20, 50), 0);
    zrflowdatatype none = fd;
    none.nconn = 0;
    // Without a connection the code -2 comes back in place of the pressure, so a caller has to
    // check for a negative result. A table without rows gives 0 instead.
    EXPECT_EQ(zrca_dptot_damperpos(&none, 20, 50), -2.0f);
    zrflowdatatype constant = FlowData(10, 200);
    constant.nkpoint = 1;
    constant.kpoint = {10, 20};
    EXPECT_FLOAT_EQ(zrca_dptot_damperpos(&constant, 20, 50), 80) << "other types: the minimum";
}

}  // namespace
