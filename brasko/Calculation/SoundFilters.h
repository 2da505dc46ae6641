// Sound arithmetic of the room model: octave-band spectra of eight levels (63 Hz to 8 kHz, dB),
// their energetic sums, the A, B and C weightings, the NR and NC rating curves with the search
// for a spectrum's rating, and the filter that turns a spectrum into the single number shown for
// a filter id. Plain functions without state.
#pragma once

enum {
    kSoundBands = 8,
    kFilterDbA = 30009,  // A weighting
    kFilterDbB = 20041,  // B weighting
    kFilterDbC = 20040,  // C weighting
    kFilterNR = 20042,   // noise rating
    kFilterNC = 20043,   // noise criterion
};

// Adds other into spectrum band by band.
void SpectrumAdd(double* spectrum, const double* other);
// Subtracts level from every band.
void SpectrumSubtract(double* spectrum, double level);
// 10 lg of the sum of 10^(L/10) over the bands above 0 dB; 0 when no band is above 0.
double SpectrumTotal(const double* spectrum);
// a when b is 0, else the energetic sum of a and b.
double AddLevels(double a, double b);
// The A weighting, band by band.
const double* GetAWeighting();
// The curve of any integer rating, negated (as the weighting to add); ratings below the first
// give the first curve, above the last the last, between two listed ones interpolated.
void GetNRCurve(int rating, double* curve);
void GetNCCurve(int rating, double* curve);
// True when every band of spectrum is at or below the curve of the rating (NR for 20042, NC
// otherwise).
bool CurveFits(int rating, const double* spectrum, int filterId);
// The lowest integer rating whose curve the spectrum fits under: the first rating (15) when it
// fits that, the last + 10 when it does not fit the last (140 for NR, 80 for NC).
int GetNoiseRating(const double* spectrum, int filterId);
// The single number of the spectrum for the filter id: a rating for NR and NC, else the rounded
// total after the weighting (an unknown id warns and is taken as A). -1 for a missing spectrum.
double ApplySoundFilter(const double* spectrum, int filterId);
