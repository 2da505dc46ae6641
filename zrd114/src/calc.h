// What the calculations share inside the library: the library-wide settings, safe table counts,
// the parameter corrections and the throw-curve operations that the diagram windows use too.
#pragma once

#include "zrd114.h"

#include <algorithm>

namespace zrd114 {

// The room damping in dB that zrca_LpA subtracts (4.0 at load).
float RoomDamping();
// The library's own module handle, kept when the library is loaded.
HMODULE ModuleHandle();

// A stored count as the number of items a table of `capacity` items can hold: a record filled
// elsewhere (or damaged) never makes a calculation read past its table.
inline int Count(int16_t stored, int capacity) { return std::clamp<int>(stored, 0, capacity); }

// lg of a positive value; 0 for 0 and below (and NaN), so a bad value never becomes a NaN level.
double Lg(double x);

// The pressure of row curve dp = k q^2 (k = dpRow / qRow^2) at q.
inline float CurveAt(float qRow, float dpRow, float q) { return q * dpRow * q / (qRow * qRow); }

// ---- product parameters --------------------------------------------------------------------
// Removes a leading double quote (shifting the text) and then a trailing one; 1 when it removed
// one, else 0.
int zrca_param_removequotes(char* text);
// The row pair that `value` falls on among `count` rows: 0 (lower, upper, fraction set), or -1
// (all 0) for no rows, numbers that stop ascending, or a text that matches no row.
int zrca_param_index(const char* value, const zrparamrowtype* rows, int16_t count, int16_t* lower, int16_t* upper,
                     float* fraction);
// Adds the selected rows' pressure term c q^2 to dp.
void zrca_param_dpcorr(const zrflowdatatype* fd, float q, float* dp);
// Takes the pressure term off dp before a table look-up (dp stays at least 1e-5).
void zrca_param_removedpcorr(const zrflowdatatype* fd, float q, float* dp);
// Adds the sound-power correction, or the second sound correction, to each of 8 bands.
void zrca_param_lwcorr(const zrflowdatatype* fd, float* lw8);
void zrca_param_dlwcorr(const zrflowdatatype* fd, float* dlw8);
// Multiplies a throw length by the throw factors (a factor near 0 counts as 1).
void zrca_param_l2corr(const zrflowdatatype* fd, float* l);

// ---- throw curves ----------------------------------------------------------------------------
// The points (one or two) of the throw curve for a setting value among `count` rows: 1 or 2, -1
// no rows, -2 no row fits the value (or the rows give no curve).
int zrca_L2_findcurve(const zrl02rowtype* rows, int count, qvl02pointstype* points, const char* value);
// The power law L = K q^e through one point (e = 1) or the first two: 0, or -1 when a point
// airflow is below 1e-7 or a throw length is not positive. Two points at one airflow count as one.
int zrca_L2_factors(const qvl02pointstype* points, int count, float* e, float* K);

}  // namespace zrd114
