// Throw length: the power law through one or two points, the curve for a setting value from the
// throw rows, and the parameters' throw factor.
#include "zrd_test_support.h"

#include "calc.h"

#include <cmath>

namespace {

// Checks throw lengths from the power law L = k x q^e, fed either by one or two fixed points or by
// rows that belong to setting values. Points and Rows put such data into a cleared flow-data
// record, and zrca_L2_isothermal turns it into a length for an airflow. For rows,
// zrca_L2_findcurve first reduces them to one or two points for the value asked, and its negative
// codes end as a length of 0. A parameter's throw factor multiplies the result.
zrl02rowtype Row(const char* value, float q, float l) {
    zrl02rowtype row{{' ', ' ', ' ', ' ', ' ', ' '}, {q, l}};
    // The value field is six characters, blank-padded and without a closing zero, so longer text
    // is cut off.
    std::memcpy(row.value, value, std::min<size_t>(std::strlen(value), 6));
    return row;
}

zrflowdatatype Points(std::initializer_list<qvl02pointstype> points) {
    zrflowdatatype fd = zrtest::FlowData(20, 200);
    for (const auto& p : points) fd.l02points[fd.nl02points++] = p;
    return fd;
}

zrflowdatatype Rows(std::initializer_list<zrl02rowtype> rows) {
    zrflowdatatype fd = zrtest::FlowData(20, 200);
    for (const auto& r : rows) fd.l02rows[fd.nl02rows++] = r;
    return fd;
}

TEST(Throw, OneOrTwoPoints) {
    const zrflowdatatype one = Points({{100, 5}}), two = Points({{100, 5}, {400, 10}});
    // One point alone implies e = 1, so twice the airflow gives twice the length.
    EXPECT_FLOAT_EQ(zrca_L2_isothermal(&one, 200, ""), 10);
    // Four times the airflow doubles the length, so e = lg 2 / lg 4 = 0.5, and 225 l/s gives 5 x
    // sqrt(2.25) = 7.5.
    EXPECT_NEAR(zrca_L2_isothermal(&two, 225, ""), 7.5, 1e-5);
    float e, k;
    ASSERT_EQ(zrd114::zrca_L2_factors(two.l02points, 2, &e, &k), 0);
    EXPECT_NEAR(e, 0.5, 1e-6);
    EXPECT_NEAR(k, 0.5, 1e-6);
    const zrflowdatatype none = zrtest::FlowData(20, 200);
    EXPECT_EQ(zrca_L2_isothermal(&none, 100, ""), 0) << "no throw data";
}

TEST(Throw, BadPointsGiveNoCurveNeverANaN) {
    const struct {
        const char* what;
        zrflowdatatype fd;
        float q, expected;
    } cases[] = {
        {"same airflow twice: the first point alone", Points({{100, 5}, {100, 8}}), 200, 10},
        {"zero airflow", Points({{0, 5}}), 200, 0},
        {"second airflow zero", Points({{100, 5}, {0, 8}}), 200, 0},
        {"zero length in a pair", Points({{100, 0}, {200, 8}}), 200, 0},
        {"zero airflow asked", Points({{100, 5}}), 0, 0},
        // Each value's first point alone (e = 1): halfway between 5 at 100 l/s and 8 at 200 l/s, at 150
        // l/s 6.75 m, so 4.5 m at 100 l/s.
        {"rows at one airflow", Rows({Row("1", 100, 5), Row("1", 100, 6), Row("3", 200, 8), Row("3", 200, 9)}), 100,
         4.5f},
    };
    for (const auto& c : cases) {
        // The setting value "2" matters only for the record with rows, where it lies between the
        // values 1 and 3; the point records ignore it.
        const float l = zrca_L2_isothermal(&c.fd, c.q, "2");
        EXPECT_FALSE(std::isnan(l)) << c.what;
        EXPECT_FLOAT_EQ(l, c.expected) << c.what;
    }
}

TEST(Throw, CurveForASettingValue) {
    // Values 1 and 3 with two points each: 1 gives L = 0.5 sqrt(q), 3 gives L = sqrt(q).
    const zrflowdatatype fd = Rows({Row("1", 100, 5), Row("1", 400, 10), Row("3", 100, 10), Row("3", 400, 20)});
    qvl02pointstype points[2];
    // The positive result is the number of points written, which here keep the airflows of the
    // rows.
    ASSERT_EQ(zrd114::zrca_L2_findcurve(fd.l02rows, 4, points, "2"), 2);
    EXPECT_FLOAT_EQ(points[0].q, 100);
    EXPECT_FLOAT_EQ(points[1].q, 400);
    EXPECT_NEAR(points[0].l02, 7.5, 1e-4) << "halfway between the curves";
    EXPECT_NEAR(points[1].l02, 15, 1e-4);

    const struct {
        const char* value;
        int result;
        float l1, l2;
    } cases[] = {
        {"", 2, 5, 10},     {"1", 2, 5, 10},   {"3.004", 2, 10, 20}, {"4", 2, 10, 20},
        {"0.5", -2, 0, 0},  {"abc", -2, 0, 0},
    };
    for (const auto& c : cases) {
        // An empty value takes the first curve, 3.004 still counts as 3, and 4 stays at the last
        // curve. A number below the first value or a text among numbers gives -2 with the lengths
        // cleared.
        ASSERT_EQ(zrd114::zrca_L2_findcurve(fd.l02rows, 4, points, c.value), c.result) << c.value;
        EXPECT_FLOAT_EQ(points[0].l02, c.l1) << c.value;
        EXPECT_FLOAT_EQ(points[1].l02, c.l2) << c.value;
    }
    EXPECT_EQ(zrca_L2_isothermal(&fd, 100, "0.5"), 0);
    EXPECT_NEAR(zrca_L2_isothermal(&fd, 225, "2"), 0.75 * 15, 1e-3);
    EXPECT_EQ(zrd114::zrca_L2_findcurve(fd.l02rows, 0, points, ""), -1);

    // Text values: the first and the last equal rows; one-point rows interpolate the one point.
    const zrflowdatatype text = Rows({Row("A", 100, 5), Row("b", 100, 6), Row("B", 200, 9)});
    // The quotes are dropped and case is ignored, so "B" matches both the b and the B row, but not
    // A.
    ASSERT_EQ(zrd114::zrca_L2_findcurve(text.l02rows, 3, points, "\"B\""), 2);
    EXPECT_FLOAT_EQ(points[0].l02, 6);
    EXPECT_FLOAT_EQ(points[1].l02, 9);
    const zrflowdatatype single = Rows({Row("1", 100, 4), Row("3", 200, 12)});
    ASSERT_EQ(zrd114::zrca_L2_findcurve(single.l02rows, 2, points, "2"), 1);
    EXPECT_FLOAT_EQ(points[0].q, 100);
    // The second value's 12 m at 200 l/s is brought to 100 l/s in proportion, giving 6; halfway
    // between 4 and 6 is 5.
    EXPECT_FLOAT_EQ(points[0].l02, 4 + (100 * 12 / 200.0f - 4) * 0.5f);
}

TEST(Throw, ParametersThrowFactorApplies) {
    zrflowdatatype fd = Points({{100, 5}});
    fd.nparam = 1;
    std::strcpy(fd.param[0].name, "G");
    fd.param[0].nrows = 1;
    // The last number is the throw factor: 5 m x 1.5 = 7.5 m. The sound corrections before it are
    // 0.
    fd.param[0].rows[0] = {{'1', ' ', ' ', ' ', ' ', ' '}, 0, 0, 0, 1.5f};
    ASSERT_EQ(zrca_param_setvalue(&fd, "G", "1"), 0);
    EXPECT_FLOAT_EQ(zrca_L2_isothermal(&fd, 100, ""), 7.5);
}

}  // namespace
