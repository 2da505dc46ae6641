// Duct-end reflection losses and their application to a record's sound rows, and the two
// interpolations with one logarithmic axis.
#include "zrd_test_support.h"

#include <cmath>

namespace {

// The area limit differs by band: at 2 m2 band 0 still has a loss while band 1 has none, and band
// 4 has one at 0.001 m2 but none from 0.05 m2. Bands without a curve, a band of -1, and areas that
// are zero, negative or NaN give 0.
TEST(EndReflection, CurvesAndTheirRanges) {
    EXPECT_NEAR(zrca_endref_A(0, 0.01f), 24, 0.5);
    const struct {
        int band;
        float area;
    } zeros[] = {{4, 0.05f}, {4, 0.1f}, {2, 0}, {5, 0.01f}, {7, 0.01f}, {-1, 0.01f}, {1, 2.0f}, {0, 2.5f}, {0, -1}};
    for (const auto& z : zeros) EXPECT_EQ(zrca_endref_A(z.band, z.area), 0) << z.band << " " << z.area;
    EXPECT_GT(zrca_endref_A(0, 2.0f), 0) << "band 0 includes 2 m2";
    // Band 3 at 0.19 m2 comes out negative and is returned as 0.
    EXPECT_EQ(zrca_endref_A(3, 0.19f), 0);
    EXPECT_GT(zrca_endref_A(4, 0.001f), 0);
    EXPECT_EQ(zrca_endref_A(0, std::nanf("")), 0);
}

// Flow data with two sound rows: a flat one of 60 dB, where the loss can be read off directly, and
// one with levels from 1 to 200, where small levels must stop at 0. The class decides whether the
// correction applies at all.
zrflowdatatype WithSound(const char* cls, float area) {
    zrflowdatatype fd = zrtest::FlowData(12, 200);
    std::memcpy(fd.classid, cls, 3);
    fd.area = area;
    fd.sound[fd.nsound++] = zrtest::Sound(10, 20, {60, 60, 60, 60, 60, 60, 60, 60});
    fd.sound[fd.nsound++] = zrtest::Sound(20, 80, {3, 200, 1, 2, 3, 4, 5, 6});
    return fd;
}

TEST(EndReflection, SubtractsTheRoundedLossFromEveryRow) {
    const float area = 0.01f;
    zrflowdatatype fd = WithSound("JVX", area);
    zrca_check_end_reflection(&fd);
    for (int b = 0; b < 8; ++b) {
        // The loss is rounded half up to whole dB before it is subtracted, so the expected value
        // must be rounded the same way.
        const int loss = static_cast<int>(std::floor(zrca_endref_A(b, area) + 0.5));
        EXPECT_EQ(fd.sound[0].lw[b], 60 - loss) << b;
        EXPECT_EQ(fd.sound[1].lw[b], std::max(WithSound("JVX", area).sound[1].lw[b] - loss, 0)) << b;
    }
    EXPECT_EQ(fd.sound[1].lw[0], 0) << "a level below the loss becomes 0";
    // The record keeps no mark that it was corrected, so callers must apply this once per load.
    // With a loss of 24 dB the first call leaves 36 and the second 12.
    zrca_check_end_reflection(&fd);
    EXPECT_LT(fd.sound[0].lw[0], 60 - 24) << "a second call subtracts again";

    // Tiny areas give losses far above 127 dB: they saturate, they do not wrap round.
    zrflowdatatype tiny = WithSound("JVX", 0.00001f);
    // A level of 200 makes the limit visible: with the loss held at 127 it leaves 73, with the
    // full loss of over 255 it would leave 0. The row of 60 ends at 0 either way.
    tiny.sound[1].lw[0] = 200;
    ASSERT_GT(zrca_endref_A(0, 0.00001f), 255);
    zrca_check_end_reflection(&tiny);
    EXPECT_EQ(tiny.sound[0].lw[0], 0);
    EXPECT_EQ(tiny.sound[1].lw[0], 200 - 127);
}

TEST(EndReflection, LeavesOwnClassesVelocityDataAndEmptyTables) {
    for (const char* cls : {"ASD", "AED", "CCB"}) {
        zrflowdatatype fd = WithSound(cls, 0.01f);
        // The whole record is compared, so a change to any field would show, not only one to the
        // levels.
        const zrflowdatatype before = fd;
        zrca_check_end_reflection(&fd);
        EXPECT_EQ(std::memcmp(&fd, &before, sizeof fd), 0) << cls;
    }
    // Area 0 gives no loss in any band, so the levels stay although the class is one that is
    // corrected.
    zrflowdatatype velocity = WithSound("JVX", 0);
    zrca_check_end_reflection(&velocity);
    EXPECT_EQ(velocity.sound[0].lw[0], 60);
    zrflowdatatype empty = WithSound("JVX", 0.01f);
    // The rows are still in the array; only the count says there are none, so an unchanged row 0
    // shows that the loop goes by nsound.
    empty.nsound = 0;
    zrca_check_end_reflection(&empty);
    EXPECT_EQ(empty.sound[0].lw[0], 60);
}

TEST(Interpolation, LogLinAndLinLog) {
    // x is on the logarithmic axis: 31.62 lies half a decade into 10 to 100, so y is halfway from
    // 20 to 40. 1000 lies two decades out, hence 20 + 2 * 20 = 60.
    EXPECT_NEAR(zrca_loglin_interp(10, 100, 31.62f, 20, 40), 30, 0.001);
    EXPECT_NEAR(zrca_loglin_interp(10, 100, 1000, 20, 40), 60, 1e-4) << "extrapolates";
    // 10.0000001f is the same float as 10, so the interval has no width and y1 comes back for
    // every x.
    for (float x : {1.0f, 10.0f, 1000.0f}) EXPECT_EQ(zrca_loglin_interp(10, 10.0000001f, x, 5, 9), 5);
    // Here y is on the logarithmic axis: halfway gives the geometric mean of 10 and 1000, which is
    // 100, and twice the interval gives 10 * 100 * 100 = 100000.
    EXPECT_NEAR(zrca_linlog_interp(0, 100, 50, 10, 1000), 100, 1e-3);
    EXPECT_NEAR(zrca_linlog_interp(0, 100, 200, 10, 1000), 100000, 1);
    // Values without a logarithm give y1, never a NaN.
    const struct {
        float x1, x2, x, y1, y2;
    } bad[] = {{0, 0, 1, 5, 9}, {-10, 100, 20, 5, 9}, {10, 100, 0, 5, 9}, {10, 100, -3, 5, 9}};
    for (const auto& b : bad) EXPECT_EQ(zrca_loglin_interp(b.x1, b.x2, b.x, b.y1, b.y2), 5);
    EXPECT_EQ(zrca_linlog_interp(0, 0, 1, 5, 9), 5);
    // A y1 of 0 or below has no logarithm and is itself the result.
    EXPECT_EQ(zrca_linlog_interp(0, 100, 50, 0, 9), 0);
    EXPECT_EQ(zrca_linlog_interp(-5, -5, 50, -2, 9), -2);
}

}  // namespace
