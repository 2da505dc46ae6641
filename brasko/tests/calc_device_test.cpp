// Device product calculations: flow data from the catalogue's product database, damper positions
// of the damper modes, pressure drop and sound level, the airflow range check, and the turn of a
// placement coordinate system.
#include "Calculation/DeviceCalc.h"
#include "Calculation/SoundFilters.h"

#include "calc_test_support.h"

#include <PTech/PTech.h>
#include <gtest/gtest.h>
#include <zeftest/files.h>

#include <cstring>

namespace {

// The catalogue's product database, open for the test.
class CalcDevice : public ::testing::Test {
protected:
    // A fatal failure here makes googletest skip the test body, so no test runs on a database that
    // did not open. TearDown still runs afterwards.
    void SetUp() override {
        ASSERT_EQ(Tech_OpenDb(&db_, zeftest::TestData("Kandzrd.vdd").c_str(),
                              zeftest::TestData("Tarsel_06c.zrd").c_str(), 0, 0, 0, 0),
                  0);
    }
    void TearDown() override { Tech_CloseDb(db_); }

    // Starts at 0 because TearDown passes it on even when opening failed.
    TechDb db_ = 0;
    zrflowdatatype fd_{};
};

// Builds flow data that holds damper rows and nothing else, in the order given. That order
// matters, since the modes pick rows by place. The list has to fit the record's damper array, as
// its length is not checked here.
zrflowdatatype WithDampers(std::initializer_list<float> positions) {
    zrflowdatatype fd{};
    for (float p : positions) fd.damper[fd.ndamper++].position = p;
    return fd;
}

}  // namespace

TEST(CalcDamperModes, LastFirstAndMeanRow) {
    // Three rows in rising order: mode 1 takes the last (90), mode 2 the middle one (45), mode 3
    // the first (0).
    const zrflowdatatype fd = WithDampers({0, 45, 90});
    EXPECT_EQ(DamperPositionForMode(&fd, 1), 90);
    EXPECT_EQ(DamperPositionForMode(&fd, 2), 45);
    EXPECT_EQ(DamperPositionForMode(&fd, 3), 0);
    EXPECT_EQ(DamperPositionForMode(&fd, 4), 0);
    const zrflowdatatype none{};
    // Without rows there is nothing to pick, and each mode gives 0.
    for (int mode = 1; mode <= 3; ++mode) EXPECT_EQ(DamperPositionForMode(&none, mode), 0);
}

TEST_F(CalcDevice, LoadsFlowDataOrSaysWhyNot) {
    EXPECT_EQ(LoadFlowData(db_, nullptr, "ASD", &fd_), -1);
    EXPECT_EQ(LoadFlowData(db_, "TSD-300", "ASD", nullptr), -1);
    // A leftover value planted in the record, so that the check after the call can tell a cleared
    // record from an untouched one. An empty device code returns -2 but clears the record all the
    // same.
    fd_.nconn = 7;
    EXPECT_EQ(LoadFlowData(db_, "", "ASD", &fd_), -2);
    EXPECT_EQ(fd_.nconn, 0);  // cleared
    {
        calctest::Reports reports;
        EXPECT_EQ(LoadFlowData(db_, "NOSUCH-1", "ASD", &fd_), -3);
        EXPECT_NE(reports.Take().find("Cannot load flow data from KD database for device NOSUCH-1."),
                  std::string::npos);
    }
    ASSERT_EQ(LoadFlowData(db_, "TSD-300", "ASD", &fd_), 0);
    EXPECT_EQ(fd_.nconn, 1);
    EXPECT_EQ(fd_.ndamper, 4);
    // EXPECT_EQ binds its arguments by reference, which a packed member may not be aligned for.
    // The cast hands it a temporary copy instead.
    EXPECT_EQ(static_cast<double>(fd_.damper[0].position), 15);  // packed: read by value
    EXPECT_EQ(static_cast<double>(fd_.damper[3].position), 90);
    // The engine handle went back: the database answers other calls again.
    char* record = Tech_EqualRec(db_, const_cast<char*>("ASD"), const_cast<char*>("TSD-300"));
    EXPECT_NE(record, nullptr);
    Tech_ReleaseRec(record);
}

TEST_F(CalcDevice, PressureDropAndSoundFollowTheDamperMode) {
    // Mode 1 (the last row, open) gives the lowest pressure drop and the lowest sound level.
    const double open = GetPressureDrop(db_, "TSD-300", "ASD", 1, 80, nullptr);
    const double mean = GetPressureDrop(db_, "TSD-300", "ASD", 2, 80, nullptr);
    // The rows run from 15 to 90, so mode 3 works with 15, the most closed position, and has the
    // highest pressure drop.
    const double throttled = GetPressureDrop(db_, "TSD-300", "ASD", 3, 80, nullptr);
    EXPECT_GT(open, 5);
    EXPECT_LT(open, mean);
    EXPECT_LT(mean, throttled);
    ASSERT_EQ(LoadFlowData(db_, "TSD-300", "ASD", &fd_), 0);
    // With flow data passed in, the device code is not looked up: a name the catalogue lacks gives
    // exactly the result that the call with a null record got by loading the data itself.
    EXPECT_EQ(GetPressureDrop(db_, "ignored", "ASD", 1, 80, &fd_), open);
    EXPECT_EQ(GetPressureDrop(db_, "TSD-300", "ASD", 1, -1, &fd_), -1);  // airflow not known
    EXPECT_EQ(GetPressureDrop(db_, "NOSUCH-1", "ASD", 1, 80, nullptr), -1);

    const double quiet = GetSoundSpectrum(db_, "TSD-300", "ASD", 1, kFilterDbA, 80, &fd_);
    const double loud = GetSoundSpectrum(db_, "TSD-300", "ASD", 3, kFilterDbA, 80, &fd_);
    EXPECT_GT(quiet, 15);
    EXPECT_LT(quiet, 60);
    EXPECT_GT(loud, quiet);
    EXPECT_GE(GetSoundSpectrum(db_, "TSD-300", "ASD", 1, kFilterNR, 80, &fd_), 15);

    // A zeroed record has no rows to calculate from. That is reported as -2, apart from the -1 for
    // an unknown airflow or device.
    zrflowdatatype empty{};
    calctest::Reports reports;
    EXPECT_EQ(GetPressureDrop(db_, "X", "ASD", 1, 80, &empty), -2);
    EXPECT_EQ(GetSoundSpectrum(db_, "X", "ASD", 1, kFilterDbA, 80, &empty), -2);
    EXPECT_NE(reports.Take().find("Cannot calculate sound level for device X, because flow data is invalid."),
              std::string::npos);
}

TEST_F(CalcDevice, AirflowRangeFlags) {
    char text[200];
    // TSD-300 runs from 20 to 150 l/s.
    EXPECT_EQ(CheckFlowDataRange(nullptr, db_, "TSD-300", "ASD", 20, text, sizeof text), kFlowAtOrBelowMin);
    // The limits themselves are flagged, so 20 and 150 each return a flag, while 80 lies between
    // them and returns 0 with an empty text.
    EXPECT_EQ(CheckFlowDataRange(nullptr, db_, "TSD-300", "ASD", 80, text, sizeof text), 0);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(CheckFlowDataRange(nullptr, db_, "TSD-300", "ASD", 150, text, sizeof text), kFlowAtOrAboveMax);
    EXPECT_EQ(CheckFlowDataRange(nullptr, db_, "TSD-300", "ASD", 80, nullptr, 0), -1);
    EXPECT_EQ(CheckFlowDataRange(nullptr, db_, "TSD-300", nullptr, 80, text, sizeof text), -1);
    calctest::Reports reports;
    EXPECT_EQ(CheckFlowDataRange(nullptr, db_, "NOSUCH-1", "ASD", 80, text, sizeof text), -1);
    // The text is filled in although the call returns -1, so a caller can show it for a device
    // without data.
    EXPECT_STREQ(text, "There is no pressure drop and sound data for this device.");
}

TEST(CalcRotateCs, QuarterTurnsAreExactAndOtherAnglesKeepTheirCosines) {
    COORDSYS a, b;
    // 450 is a full turn plus 90, so both matrices must agree in every element. The comparison has
    // no tolerance: a cosine of 90 degrees computed in radians would leave about 6e-17 instead of
    // 0.
    RotateCsAboutZ(a, 450);
    RotateCsAboutZ(b, 90);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(a.m[r][c], b.m[r][c]) << r << c;
    // Clockwise in the plan: the x axis turns to (0, -1).
    EXPECT_EQ(b.m[0][0], 0);
    EXPECT_EQ(b.m[1][0], -1);
    // The second column is the turned y axis, which now points to (1, 0).
    EXPECT_EQ(b.m[0][1], 1);

    COORDSYS c;
    // Fractions on either side of one half show that the turn rounds the origin rather than
    // truncating it: 1000.4 becomes 1000 and 2000.6 becomes 2001.
    c.SetOrigin(POINT3D(1000.4, 2000.6, 300));
    RotateCsAboutZ(c, 45);
    EXPECT_NEAR(c.m[0][0], 0.7071067811865476, 1e-15);
    EXPECT_NEAR(c.m[1][0], -0.7071067811865476, 1e-15);
    EXPECT_EQ(c.GetOrigin().x, 1000);  // the origin in whole millimetres
    EXPECT_EQ(c.GetOrigin().y, 2001);
    // Taking the origin off again leaves just the turned vector, whose length can be compared with
    // the 1000 put in.
    POINT3D size = TransformFromCs(POINT3D(1000, 0, 0), c) - c.GetOrigin();
    EXPECT_NEAR(size.Length(), 1000, 1e-9);  // a turn keeps lengths
}

TEST(CalcPoint, DivisionRefusesATinyDivisor) {
    EXPECT_EQ((POINT3D(2, 4, 6) / 2).y, 2);
    EXPECT_THROW(POINT3D(1, 1, 1) / 1e-8, int);
    try {
        POINT3D(1, 1, 1) / 0.0;
    } catch (int code) {
        // EXPECT_THROW checks only the type of what is thrown, so the value -1 needs a catch of
        // its own.
        EXPECT_EQ(code, -1);
    }
    // IsSame accepts a gap of 1e-7 in one coordinate, whereas IsNear takes its tolerance from the
    // caller and refuses a gap of 1 against 0.5.
    EXPECT_TRUE(POINT3D(1, 2, 3).IsSame(POINT3D(1, 2, 3 + 1e-7)));
    EXPECT_FALSE(POINT3D(1, 2, 3).IsNear(POINT3D(1, 2, 4), 0.5));
    EXPECT_EQ(POINT3D(3, 4, 0).Length(), 5);
}
