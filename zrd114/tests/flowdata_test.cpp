// Loading flow data from product records: connection forms, dynamic-pressure correction and
// scaling, the tables, parameters, clamped counts and records without connection data.
#include "zrd_test_support.h"

#include <cmath>

namespace {

using zrtest::ProductFile;
using zrtest::ProductRecord;
using zrtest::Sound;

// Writes small product records attribute by attribute, loads each one into fd_ and checks the
// fields the loader filled in. Set takes an attribute number with one value or a vector of rows,
// Text takes a string, and Load returns 0 on success or -1 without connection data. A test may
// load several records into the same fd_, so later checks also depend on a load clearing what the
// previous one left. Expected pressures come from Pdyn, which repeats the correction separately
// from the library.
class LoadTest : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp keeps the test body from running, so no test works with an invalid
    // handle.
    void SetUp() override { ASSERT_GE(file_.handle(), 0) << "the product database is built beside the programs"; }
    vdfilehandle fh() const { return file_.handle(); }

    ProductFile file_;
    zrflowdatatype fd_;
};

// The fixed band correction of attribute 1654.
struct Bands {
    // One byte for each of eight bands. Bands{{9}} sets the first and leaves the other seven zero.
    uint8_t dlw[8];
};

// 0.6 (q / 1000 / area)^2 as the loader computes it.
float Pdyn(float q, float area) {
    // Dividing by 1000 turns l/s into m3/s, and dividing by the area gives m/s. 50 l/s through a
    // 250 mm round duct (0.0491 m2) is 1.02 m/s, which gives about 0.62 Pa.
    const float v = q / 1000.0f / area;
    return 0.6f * v * v;
}

TEST_F(LoadTest, StoredAsUsedTypeCodeKeepsTablesAndGivesTheDataType) {
    ProductRecord rec(fh(), "ASD", "P-112");
    // The fields are type, width, height, qmin, qmax, dpmin and dpmax. A type above 100 says that
    // the pressures are stored as they are used, so the tables must come through unchanged.
    rec.Set(1650, zrconntype{112, 200, 100, 10, 100, 5, 80})
        .Set(1657, std::vector<zrqdptype>{{10, 20}, {20, 60}})
        .Set(1653, std::vector<zrsoundtype>{Sound(10, 20, {30}), Sound(20, 60, {40})});
    ASSERT_EQ(rec.Load(&fd_), 0);
    // The class ID is compared over exactly three characters, so the check does not rely on a
    // terminator behind them.
    EXPECT_EQ(std::string(fd_.classid, 3), "ASD");
    EXPECT_STREQ(fd_.productid, "P-112");
    // Type 112 less the mark of 100 gives data type 12. The unary plus hands the macro a copy of
    // the value, so no reference is bound to the record's field.
    EXPECT_EQ(+fd_.datatype, 12);
    EXPECT_EQ(+fd_.conn.type, 112);
    EXPECT_EQ(+fd_.velocity, 0);
    // 200 mm by 100 mm is 0.2 * 0.1 = 0.02 m2.
    EXPECT_FLOAT_EQ(+fd_.area, 0.02f);
    ASSERT_EQ(+fd_.nqvdppoints, 2);
    EXPECT_FLOAT_EQ(+fd_.qvdppoints[1].dp, 60);
    ASSERT_EQ(+fd_.nsound, 2);
    EXPECT_FLOAT_EQ(+fd_.sound[0].dp, 20);
    EXPECT_EQ(+fd_.sound[1].lw[0], 40);
}

TEST_F(LoadTest, StaticPressuresGetTheDynamicPressureWithTheClassSign) {
    const struct {
        const char* cls;
        // The factor on the dynamic pressure: added for 1, subtracted for -1, left out for 0.
        int sign;
    } cases[] = {{"ASD", 1}, {"CCB", 1}, {"AED", -1}, {"JVX", 0}};
    for (const auto& c : cases) {
        ProductRecord rec(fh(), c.cls, "P-20");
        // Type 20 is below 100, so its table pressures still need the correction. Height 0 makes
        // the connection round with a diameter of 250 mm.
        rec.Set(1650, zrconntype{20, 250, 0, 20, 200, 10, 150})
            .Set(1652, std::vector<zrdampertype>{{0, 50, 100}, {90, 100, 40}})
            .Set(1653, std::vector<zrsoundtype>{Sound(50, 100, {}), Sound(100, 40, {})});
        ASSERT_EQ(rec.Load(&fd_), 0) << c.cls;
        // 0.7853982 is pi / 4, so this is the circle's area with the diameter in metres.
        const float area = 0.7853982f * 0.25f * 0.25f;
        EXPECT_FLOAT_EQ(+fd_.area, area);
        EXPECT_EQ(+fd_.datatype, 20);
        EXPECT_EQ(+fd_.conn.type, 120) << "the stored type code is marked as corrected";
        // At 50 l/s the term is about 0.62 Pa: 100.62 for ASD and CCB, 99.38 for AED and 100 for
        // JVX.
        EXPECT_FLOAT_EQ(+fd_.damper[0].dp, 100 + c.sign * Pdyn(50, area)) << c.cls;
        // Each row is corrected with its own airflow. At 100 l/s the term is four times larger,
        // about 2.49 Pa, so ASD gets 42.49.
        EXPECT_FLOAT_EQ(+fd_.damper[1].dp, 40 + c.sign * Pdyn(100, area)) << c.cls;
        EXPECT_FLOAT_EQ(+fd_.sound[1].dp, 40 + c.sign * Pdyn(100, area)) << c.cls;
        EXPECT_FLOAT_EQ(+fd_.conn.dpmax, 150) << "the ranges are not corrected";
    }
}

TEST_F(LoadTest, RoundConnectionScalesKilopascalsAndIsNotCorrected) {
    ProductRecord rec(fh(), "ASD", "P-R");
#pragma pack(push, 2)
    // Has to match the stored layout of attribute 1649: two 16-bit integers and four floats, 20
    // bytes without padding. A changed field or order would make the loader read wrong values.
    struct Round {
        int16_t type, d;
        float qmin, qmax, dpmin, dpmax;
    };
#pragma pack(pop)
    rec.Set(1649, Round{20, 160, 5, 60, 0.01f, 0.2f})
        .Set(1652, std::vector<zrdampertype>{{0, 30, 0.08f}, {90, 40, 0.03f}})
        .Set(1653, std::vector<zrsoundtype>{Sound(30, 0.08f, {}), Sound(40, 0.03f, {})});
    ASSERT_EQ(rec.Load(&fd_), 0);
    EXPECT_EQ(+fd_.datatype, 20);
    EXPECT_EQ(+fd_.conn.type, 120);
    // The diameter goes into the width and the height stays 0, the same form a round connection
    // has in attribute 1650.
    EXPECT_EQ(+fd_.conn.b, 160);
    EXPECT_EQ(+fd_.conn.h, 0);
    EXPECT_FLOAT_EQ(+fd_.conn.qmax, 60);
    // Pressures of this form are stored in kPa, so 0.01 becomes 10 Pa. The airflows are not
    // scaled.
    EXPECT_FLOAT_EQ(+fd_.conn.dpmin, 10);
    EXPECT_FLOAT_EQ(+fd_.conn.dpmax, 200);
    EXPECT_FLOAT_EQ(+fd_.area, 0.7853982f * 0.16f * 0.16f);
    // 0.08 kPa becomes exactly 80 Pa. With the correction for class ASD, 30 l/s through this duct
    // would add about 1.34 Pa.
    EXPECT_FLOAT_EQ(+fd_.damper[0].dp, 80);
    EXPECT_FLOAT_EQ(+fd_.sound[1].dp, 30);
}

TEST_F(LoadTest, VelocityDataAndNarrowConnectionsHaveNoArea) {
    // Velocity data: the correction is 0.6 v^2 with each row's velocity.
    ProductRecord velocity(fh(), "ASD", "P-22");
    // With type 22 the second column of a damper row holds a velocity in m/s instead of an
    // airflow.
    velocity.Set(1650, zrconntype{22, 300, 300, 1, 5, 5, 100})
        .Set(1652, std::vector<zrdampertype>{{0, 2, 30}, {90, 3, 10}});
    ASSERT_EQ(velocity.Load(&fd_), 0);
    EXPECT_EQ(+fd_.velocity, 1);
    // The area is 0 although the connection measures 300 by 300, because velocity data needs no
    // area to find the dynamic pressure.
    EXPECT_EQ(+fd_.area, 0);
    // 0.6 * 2 * 2 adds 2.4 Pa, so 30 becomes 32.4. The next row, at 3 m/s, gets 5.4 Pa.
    EXPECT_FLOAT_EQ(+fd_.damper[0].dp, 30 + 0.6f * 4);
    EXPECT_FLOAT_EQ(+fd_.damper[1].dp, 10 + 0.6f * 9);

    // Airflow data through a connection of 10 mm: no area, nothing added.
    ProductRecord narrow(fh(), "ASD", "P-10");
    narrow.Set(1650, zrconntype{10, 10, 0, 1, 5, 5, 100}).Set(1651, zrqdptype{20, 30});
    ASSERT_EQ(narrow.Load(&fd_), 0);
    // The previous load into the same fd_ set this flag, so the check also shows that it is
    // cleared.
    EXPECT_EQ(+fd_.velocity, 0);
    EXPECT_EQ(+fd_.area, 0);
    ASSERT_EQ(+fd_.nkpoint, 1);
    EXPECT_FLOAT_EQ(+fd_.kpoint.dp, 30);
}

TEST_F(LoadTest, CorrectionTablesThrowDataAndSizeFactor) {
    ProductRecord rec(fh(), "ASD", "P-T");
    // Attributes 1655 and 1654 are both present here, to show which one the loader prefers.
    rec.Set(1650, zrconntype{130, 200, 0, 10, 100, 5, 80})
        .Set(1655, std::vector<zrdlwrowtype>{{0, {1, 2}}, {90, {3, 4}}})
        .Set(1654, Bands{{9}})
        .Set(1302, 2.5f)
        .Set(1659, std::vector<qvl02pointstype>{{100, 5}})
        .Set(1660, std::vector<zrl02rowtype>{{{'1', ' ', ' ', ' ', ' ', ' '}, {100, 5}}});
    ASSERT_EQ(rec.Load(&fd_), 0);
    EXPECT_EQ(+fd_.ndlwrows, 2);
    EXPECT_EQ(+fd_.ndlwfix, 0) << "the fixed correction is read only without correction rows";
    // The record holds 9 for this band, so the 0 shows that attribute 1654 was not copied at all.
    EXPECT_EQ(+fd_.dlwfix[0], 0);
    EXPECT_FLOAT_EQ(+fd_.lwsizefactor, 2.5f);
    EXPECT_EQ(+fd_.nl02points, 1);
    EXPECT_EQ(+fd_.nl02rows, 1);

    ProductRecord fixed(fh(), "ASD", "P-F");
    // The same fixed correction, now without attribute 1655, is loaded.
    fixed.Set(1650, zrconntype{130, 200, 0, 10, 100, 5, 80}).Set(1654, Bands{{9, 8}});
    ASSERT_EQ(fixed.Load(&fd_), 0);
    EXPECT_EQ(+fd_.ndlwfix, 1);
    EXPECT_EQ(+fd_.dlwfix[1], 8);
    // This record has no attribute 1302, so the 2.5 of the load before must be gone.
    EXPECT_EQ(+fd_.lwsizefactor, 0);
}

TEST_F(LoadTest, ParametersNeedRowsAndNames) {
    // The row's value is six characters padded with spaces, without a terminator.
    const zrparamrowtype row{{'1', ' ', ' ', ' ', ' ', ' '}, 0.001f, 2, 1, 1.1f};
    const struct {
        // Whether the record also gets attribute 1662, the rows of the second parameter.
        bool second;
        const char* names;  // null: no attribute 1514
        // The count ends at the first parameter that lacks a name or rows. With ",Mode" it is 0,
        // although the second name is still stored.
        int nparam;
        const char* first;
        const char* other;
    } cases[] = {
        {true, "Size ,Mode", 2, "Size", "Mode"},
        {true, "Size,", 1, "Size", ""},
        {false, "LongNameOfIt,X", 1, "LongNameO", ""},
        {true, ",Mode", 0, "", "Mode"},
        {true, nullptr, 0, "", ""},
        // A names text longer than the 79 characters read: cut, the fields still found.
        {true, "Size,Mode,xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", 2,
         "Size", "Mode"},
    };
    // Names are split at the comma, lose trailing spaces and are cut to nine characters:
    // "LongNameOfIt" becomes "LongNameO". Its "X" is dropped because that case has no second set
    // of rows.
    for (const auto& c : cases) {
        ProductRecord rec(fh(), "ASD", "P-P");
        rec.Set(1650, zrconntype{130, 200, 0, 10, 100, 5, 80}).Set(1661, std::vector<zrparamrowtype>{row, row});
        if (c.second) rec.Set(1662, row);
        if (c.names) rec.Text(1514, c.names);
        ASSERT_EQ(rec.Load(&fd_), 0);
        EXPECT_EQ(+fd_.nparam, c.nparam) << (c.names ? c.names : "(none)");
        EXPECT_STREQ(fd_.param[0].name, c.first);
        EXPECT_STREQ(fd_.param[1].name, c.other);
        // The rows are loaded even when the parameter has no name and is not counted.
        EXPECT_EQ(+fd_.param[0].nrows, 2);
        EXPECT_EQ(+fd_.param[0].value[0], 0) << "no value is selected on load";
    }
}

TEST_F(LoadTest, TablesLongerThanTheRecordAreCutToItsCapacity) {
    std::vector<zrsoundtype> sound;
    // Every row gets its own airflow, so the check on the last entry can tell which rows were
    // kept.
    for (int i = 0; i < 75; ++i) sound.push_back(Sound(10.0f + i, 20.0f + i, {30}));
    // This and the other table lengths must stay above the ZR_MAX constants. If a capacity is
    // raised past them, nothing is cut and the count checks fail.
    std::vector<zrdampertype> damper(26, zrdampertype{0, 10, 20});
    std::vector<qvl02pointstype> throws(14, qvl02pointstype{100, 5});
    std::vector<zrparamrowtype> rows(25, zrparamrowtype{{'1'}, 0, 0, 0, 1});
    ProductRecord rec(fh(), "ASD", "P-LONG");
    rec.Set(1650, zrconntype{120, 200, 0, 10, 100, 5, 80})
        .Set(1652, damper)
        .Set(1653, sound)
        .Set(1659, throws)
        .Set(1661, rows)
        .Text(1514, "Size");
    ASSERT_EQ(rec.Load(&fd_), 0);
    EXPECT_EQ(+fd_.nsound, ZR_MAXSOUND);
    EXPECT_EQ(+fd_.ndamper, ZR_MAXDAMPER);
    EXPECT_EQ(+fd_.nl02points, ZR_MAXL02POINTS);
    EXPECT_EQ(+fd_.param[0].nrows, ZR_MAXPARAMROWS);
    // Row i holds 10 + i, so the last entry must be row ZR_MAXSOUND - 1: the start of the table is
    // kept and the surplus at its end is dropped.
    EXPECT_FLOAT_EQ(+fd_.sound[ZR_MAXSOUND - 1].q, 10.0f + ZR_MAXSOUND - 1);
    EXPECT_EQ(+fd_.param[1].name[0], 0) << "nothing is written past the first parameter's rows";
}

TEST_F(LoadTest, NoConnectionDataKeepsOnlyTheRecordID) {
    ProductRecord rec(fh(), "AED", "P-NONE");
    // Two valid sound rows without a connection attribute. They must not be loaded, which is why
    // nsound is 0 below.
    rec.Set(1653, std::vector<zrsoundtype>{Sound(10, 20, {30}), Sound(20, 60, {40})});
    ASSERT_EQ(rec.Load(&fd_), -1);
    EXPECT_EQ(std::string(fd_.classid, 3), "AED");
    EXPECT_STREQ(fd_.productid, "P-NONE");
    EXPECT_EQ(+fd_.nconn, 0);
    EXPECT_EQ(+fd_.nsound, 0);
}

TEST_F(LoadTest, LoadingAgainLeavesNothingOfTheFirstProduct) {
    // This product ID is longer than the second one, so characters left behind its terminator
    // would show in the byte comparison.
    ProductRecord first(fh(), "ASD", "P-FIRST-LONGER");
    first.Set(1650, zrconntype{120, 200, 0, 10, 100, 5, 80})
        .Set(1652, std::vector<zrdampertype>{{0, 10, 20}})
        .Set(1659, qvl02pointstype{100, 5});
    ProductRecord second(fh(), "CCB", "P-2");
    second.Set(1650, zrconntype{130, 100, 0, 1, 2, 3, 4});
    ASSERT_EQ(first.Load(&fd_), 0);
    ASSERT_EQ(second.Load(&fd_), 0);
    zrflowdatatype fresh;
    ASSERT_EQ(second.Load(&fresh), 0);
    // Compares every byte, including unused rows and the ends of text fields. A load therefore has
    // to clear the whole record, not just the counts.
    EXPECT_EQ(std::memcmp(&fd_, &fresh, sizeof fd_), 0);
    EXPECT_EQ(+fd_.ndamper, 0);
    EXPECT_EQ(+fd_.nl02points, 0);
    EXPECT_STREQ(fd_.productid, "P-2");
}

TEST(DynamicPressure, VelocityAirflowAndArea) {
    // With the velocity flag set, the first argument is the velocity and the area of 0 is not
    // used: 0.6 * 2 * 2 = 2.4.
    EXPECT_FLOAT_EQ(zrca_pdyn(2, 0, 1), 2.4f);
    // 100 l/s through 0.05 m2 is 2 m/s.
    EXPECT_FLOAT_EQ(zrca_pdyn(100, 0.05f, 0), 0.6f * 4);
    // An area this close to zero gives 0 instead of an enormous pressure.
    EXPECT_EQ(zrca_pdyn(100, 1e-9f, 0), 0);
    // Height 0 selects the circle, and any other height the rectangle: 0.5 * 0.3 = 0.15 m2 in the
    // next line.
    EXPECT_FLOAT_EQ(zrca_ductarea_m2(250, 0), 0.7853982f * 0.0625f);
    EXPECT_FLOAT_EQ(zrca_ductarea_m2(500, 300), 0.15f);
}

}  // namespace
