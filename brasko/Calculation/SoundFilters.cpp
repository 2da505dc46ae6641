// Level arithmetic, frequency weightings and noise-rating curves on octave-band spectra.
#include "Calculation/SoundFilters.h"

#include <PLib.h>

#include <algorithm>
#include <cmath>

namespace {

// Decibels to add per band, from 63 Hz upwards. The 1 kHz entry is 0 in all three weightings, so a
// level there passes unchanged.
constexpr double kAWeighting[kSoundBands] = {-26.2, -16.1, -8.6, -3.2, 0, 1.2, 1.0, -1.1};
constexpr double kBWeighting[kSoundBands] = {-9.3, -4.2, -1.3, -0.3, 0, -0.1, -0.7, -2.9};
constexpr double kCWeighting[kSoundBands] = {-0.8, -0.2, 0, 0, 0, -0.2, -0.8, -3.0};

// Rating curves in steps of 5 from 15, band levels as listed (positive; used negated).
constexpr int kFirstRating = 15;
constexpr int kRatingStep = 5;
// Row i belongs to the rating 15 + 5i. Levels must rise from row to row in every band, because the
// search in GetNoiseRating relies on it. In this table the 1 kHz column equals the rating.
constexpr double kNRCurves[][kSoundBands] = {
    {47, 35, 26, 19, 15, 12, 9, 8},          {51, 39, 31, 24, 20, 17, 14, 13},
    {55, 44, 35, 29, 25, 22, 19, 18},        {59, 48, 40, 34, 30, 27, 25, 23},
    {63, 52, 44, 39, 35, 32, 30, 28},        {67, 57, 49, 44, 40, 37, 35, 33},
    {71, 61, 54, 49, 45, 42, 40, 39},        {75, 65, 58, 53, 50, 47, 45, 44},
    {79, 70, 63, 58, 55, 52, 50, 49},        {83, 74, 68, 63, 60, 57, 55, 54},
    {87, 79, 72, 68, 65, 62, 60, 59},        {91, 83, 77, 73, 70, 67, 66, 64},
    {95, 87, 82, 78, 75, 73, 71, 69},        {99, 92, 87, 83, 80, 78, 76, 74},
    {102, 96, 91, 88, 85, 83, 81, 80},       {106, 100, 96, 92, 90, 88, 86, 85},
    {110, 105, 101, 97, 95, 93, 91, 90},     {114, 109, 105, 102, 100, 98, 96, 95},
    {118, 114, 110, 107, 105, 103, 102, 101}, {123, 118, 115, 112, 110, 108, 107, 106},
    {126, 123, 119, 117, 115, 113, 112, 111}, {130, 127, 124, 122, 120, 119, 117, 116},
    {134, 131, 129, 127, 125, 124, 122, 121}, {138, 135, 133, 131, 130, 129, 127, 126},
};
constexpr double kNCCurves[][kSoundBands] = {
    {47, 36, 29, 22, 17, 14, 12, 11}, {51, 40, 33, 26, 22, 19, 17, 16}, {54, 44, 37, 31, 28, 24, 22, 21},
    {57, 48, 41, 35, 31, 29, 28, 27}, {60, 52, 45, 40, 36, 34, 33, 32}, {64, 56, 50, 45, 41, 39, 38, 37},
    {67, 60, 54, 49, 46, 44, 43, 42}, {71, 64, 58, 54, 51, 49, 48, 47}, {74, 67, 62, 58, 56, 54, 53, 52},
    {77, 71, 67, 63, 61, 59, 58, 57}, {80, 75, 71, 68, 66, 64, 63, 62}, {83, 79, 75, 72, 71, 70, 69, 68},
};
constexpr int kNRCount = sizeof(kNRCurves) / sizeof(kNRCurves[0]);
constexpr int kNCCount = sizeof(kNCCurves) / sizeof(kNCCurves[0]);
// The row counts come from the tables, so adding or dropping a row stops the build here until the
// expected range is changed too.
static_assert(kFirstRating + (kNRCount - 1) * kRatingStep == 130, "NR runs from 15 to 130");
static_assert(kFirstRating + (kNCCount - 1) * kRatingStep == 70, "NC runs from 15 to 70");

int LastRating(int count) { return kFirstRating + (count - 1) * kRatingStep; }

// Writes the negated curve of any rating. For NR 37 the lower row is (37 - 15) / 5 = 4, the curve
// of 35, and t = 2 / 5 = 0.4; at 1 kHz that gives -35 * ((40 / 35 - 1) * 0.4 + 1) = -37.
void RatingCurve(const double (*curves)[kSoundBands], int count, int rating, double* curve) {
    int lower, upper;
    double t = 0;
    // Both ends are handled before the interpolation, which reads the row after lower and would
    // run past the table at the last rating.
    if (rating <= kFirstRating) {
        lower = upper = 0;
    } else if (rating >= LastRating(count)) {
        lower = upper = count - 1;
    } else {
        lower = (rating - kFirstRating) / kRatingStep;
        upper = lower + 1;
        t = static_cast<double>(rating - (kFirstRating + lower * kRatingStep)) / kRatingStep;
    }
    for (int b = 0; b < kSoundBands; ++b) {
        const double c1 = -curves[lower][b], c2 = -curves[upper][b];
        // Written as a relative change of the lower curve; every listed level is above 0.
        curve[b] = t == 0 ? c1 : std::min(c1 * ((c2 / c1 - 1) * t + 1), 9999.0);
    }
}

bool IsNR(int filterId) { return filterId == kFilterNR; }

}  // namespace

void SpectrumAdd(double* spectrum, const double* other) {
    for (int b = 0; b < kSoundBands; ++b) spectrum[b] += other[b];
}

void SpectrumSubtract(double* spectrum, double level) {
    for (int b = 0; b < kSoundBands; ++b) spectrum[b] -= level;
}

// Bands at or below 0 dB are left out, so a nonzero result is always positive. Two bands of 30 dB
// give 33.01 dB.
double SpectrumTotal(const double* spectrum) {
    double sum = 0;
    for (int b = 0; b < kSoundBands; ++b)
        if (spectrum[b] > 0) sum += std::pow(10.0, spectrum[b] / 10);
    return sum > 0 ? 10 * std::log10(sum) : 0;
}

double AddLevels(double a, double b) {
    // An exact 0 in b means no source, not a sound of 0 dB. The order of the arguments therefore
    // matters: (30, 0) gives 30, while (0, 30) gives 30.004.
    if (b == 0) return a;
    const double sum = std::pow(10.0, a / 10) + std::pow(10.0, b / 10);
    // Levels so far below 0 dB that both powers vanish: the louder one is the sum.
    return sum > 0 ? 10 * std::log10(sum) : std::max(a, b);
}

const double* GetAWeighting() { return kAWeighting; }

void GetNRCurve(int rating, double* curve) { RatingCurve(kNRCurves, kNRCount, rating, curve); }

void GetNCCurve(int rating, double* curve) { RatingCurve(kNCCurves, kNCCount, rating, curve); }

bool CurveFits(int rating, const double* spectrum, int filterId) {
    double curve[kSoundBands];
    if (IsNR(filterId))
        GetNRCurve(rating, curve);
    else
        GetNCCurve(rating, curve);
    // The curve is stored negated, so its sign is turned back here. A single band above the curve
    // is enough to fail; a band equal to it still fits.
    for (int b = 0; b < kSoundBands; ++b)
        if (spectrum[b] > -curve[b]) return false;
    return true;
}

// Bisects over the integer ratings, which works because a higher rating allows more in every band.
// A spectrum with 36.5 dB at 1 kHz and 0 elsewhere gets NR 37: 72 and 43 fit, 29 and 36 do not, 39
// and 37 do.
int GetNoiseRating(const double* spectrum, int filterId) {
    const int lo = kFirstRating, hi = LastRating(IsNR(filterId) ? kNRCount : kNCCount);
    if (CurveFits(lo, spectrum, filterId)) return lo;
    if (!CurveFits(hi, spectrum, filterId)) return hi + 10;
    // From here on a never fits and b always does, which the two checks above establish. The loop
    // ends when they are neighbours, so b is the lowest rating that fits.
    int a = lo, b = hi;
    while (a < b - 1) {
        const int m = (a + b) / 2;
        if (CurveFits(m, spectrum, filterId))
            b = m;
        else
            a = m;
    }
    return b;
}

double ApplySoundFilter(const double* spectrum, int filterId) {
    if (!spectrum) return -1;
    // Ratings compare the unweighted spectrum with the curves, so they return before any weighting
    // is added.
    if (filterId == kFilterNR || filterId == kFilterNC) return GetNoiseRating(spectrum, filterId);
    const double* weighting = kAWeighting;
    if (filterId == kFilterDbB)
        weighting = kBWeighting;
    else if (filterId == kFilterDbC)
        weighting = kCWeighting;
    else if (filterId != kFilterDbA)
        PDEBUG_REPORT(Warning, PDebug::FormatOutputString("Cannot apply filter, unknow filter id: %d", filterId));
    double weighted[kSoundBands];
    // SpectrumAdd changes its first argument, so the weighting goes onto a copy and the caller's
    // spectrum stays as it was.
    std::copy(spectrum, spectrum + kSoundBands, weighted);
    SpectrumAdd(weighted, weighting);
    // Rounds to whole decibels with halves going up: 33.5 becomes 34.
    return std::floor(SpectrumTotal(weighted) + 0.5);
}
