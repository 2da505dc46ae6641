// Sound arithmetic: energetic sums, weightings, rating curves and the filter by id.
#include "Calculation/SoundFilters.h"

#include "calc_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The NR 35 curve as levels.
const double kNR35[kSoundBands] = {63, 52, 44, 39, 35, 32, 30, 28};

}  // namespace

TEST(CalcSound, LevelSumsAndTotals) {
    EXPECT_NEAR(AddLevels(40, 40), 43.01, 0.005);
    EXPECT_EQ(AddLevels(40, 0), 40);
    EXPECT_EQ(AddLevels(-5000, -6000), -5000);  // both powers vanish: no logarithm of 0
    // Every band at 0 dB or below, also after the weighting lifts 2 and 4 kHz.
    const double quiet[kSoundBands] = {0, -3, 0, -10, 0, -1.2, -1, 0};
    EXPECT_EQ(SpectrumTotal(quiet), 0);
    EXPECT_EQ(ApplySoundFilter(quiet, kFilterDbA), 0);
    const double one[kSoundBands] = {0, 0, 0, 0, 50, 0, 0, 0};
    EXPECT_DOUBLE_EQ(SpectrumTotal(one), 50);
    EXPECT_EQ(ApplySoundFilter(nullptr, kFilterDbA), -1);

    double s[kSoundBands] = {1, 2, 3, 4, 5, 6, 7, 8};
    SpectrumAdd(s, one);
    SpectrumSubtract(s, 1);
    EXPECT_EQ(s[4], 54);
    EXPECT_EQ(s[0], 0);
}

TEST(CalcSound, WeightingsRoundTheTotal) {
    // 60 dB in every band: A gives 10 lg of the weighted powers' sum, rounded half up.
    double flat[kSoundBands];
    std::fill(flat, flat + kSoundBands, 60.0);
    EXPECT_EQ(ApplySoundFilter(flat, kFilterDbA), 67);
    EXPECT_EQ(ApplySoundFilter(flat, kFilterDbB), 67);
    EXPECT_EQ(ApplySoundFilter(flat, kFilterDbC), 68);
    EXPECT_EQ(GetAWeighting()[0], -26.2);
    EXPECT_EQ(GetAWeighting()[5], 1.2);
    // An unknown id warns and is taken as A.
    calctest::Reports reports;
    EXPECT_EQ(ApplySoundFilter(flat, 12345), 67);
    EXPECT_NE(reports.Take().find("Cannot apply filter, unknow filter id: 12345"), std::string::npos);
}

TEST(CalcSound, RatingCurvesAreListedOrInterpolated) {
    double c[kSoundBands];
    GetNRCurve(17, c);
    EXPECT_NEAR(c[0], -48.6, 1e-9);
    GetNRCurve(35, c);
    EXPECT_EQ(c[4], -35);
    GetNRCurve(3, c);  // below the first: the first
    EXPECT_EQ(c[0], -47);
    GetNRCurve(200, c);  // above the last: the last
    EXPECT_EQ(c[7], -126);
    GetNCCurve(70, c);
    EXPECT_EQ(c[0], -83);
    GetNCCurve(42, c);
    EXPECT_NEAR(c[0], -(64 + (67 - 64) * 2.0 / 5), 1e-9);
}

TEST(CalcSound, NoiseRatingIsTheLowestCurveTheSpectrumFitsUnder) {
    EXPECT_TRUE(CurveFits(35, kNR35, kFilterNR));
    EXPECT_EQ(GetNoiseRating(kNR35, kFilterNR), 35);
    EXPECT_EQ(ApplySoundFilter(kNR35, kFilterNR), 35);

    double over[kSoundBands];
    std::copy(kNR35, kNR35 + kSoundBands, over);
    over[4] += 1;  // 36 dB at 1 kHz: above NR 35, on the interpolated NR 36
    EXPECT_FALSE(CurveFits(35, over, kFilterNR));
    EXPECT_EQ(GetNoiseRating(over, kFilterNR), 36);

    const double silent[kSoundBands] = {};
    EXPECT_EQ(GetNoiseRating(silent, kFilterNR), 15);
    EXPECT_EQ(GetNoiseRating(silent, kFilterNC), 15);
    double loud[kSoundBands] = {};
    loud[7] = 127;  // above NR 130 at 8 kHz
    EXPECT_EQ(GetNoiseRating(loud, kFilterNR), 140);
    EXPECT_EQ(GetNoiseRating(loud, kFilterNC), 80);
    // The NC 40 curve's own levels rate NC 40.
    const double nc40[kSoundBands] = {64, 56, 50, 45, 41, 39, 38, 37};
    EXPECT_EQ(ApplySoundFilter(nc40, kFilterNC), 40);
}
