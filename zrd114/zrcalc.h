// The product calculations on a loaded flow-data record: pressure drop and damper position, sound
// power and A-weighted sound pressure, duct-end reflection, the two interpolations with one
// logarithmic axis, and the isothermal throw length. Units: l/s (m/s for velocity data), Pa, m,
// dB in 8 octave bands from 63 Hz (band 0) to 8 kHz (band 7). Nothing here changes the record
// except zrca_check_end_reflection, and nothing shows a message except the floating pressure
// drop's warnings (only in warning mode).
#pragma once

#include "ovuductsize.h"
#include "zrflowdata.h"

// ---- pressure drop and damper position -------------------------------------------------------
// The connection's airflow range: 0, or -1 (both 0) without connection data.
ZRAPI int16_t zrca_qminqmax(const zrflowdatatype* fd, float* qmin, float* qmax);
// Pressure drop of a data-type-12 product at q from its point table (power law between points,
// square law outside them), with the parameter term; 0 for an empty or bad table.
ZRAPI float zrca_floating_dp(const zrflowdatatype* fd, float q);
// The pressure range at q from the most open to the most throttled setting, with the parameter
// term. 0; -2 no connection data; -3 types 10/11 without a usable point; -4 types 20/22 without
// usable damper rows.
ZRAPI int16_t zrca_minmaxdptot(const zrflowdatatype* fd, float q, float* dpmin, float* dpmax);
// The minimum or maximum of zrca_minmaxdptot (0 when it fails).
ZRAPI float zrca_dptotmin(const zrflowdatatype* fd, float q);
ZRAPI float zrca_dptotmax(const zrflowdatatype* fd, float q);
// The damper position that gives dp at q, interpolated between the rows' curves (the _fixed form:
// the nearest step). 0 found; 1 above the first curve (its position); -1 below the last curve (its
// position); 2 no damper curves for the data type; -3 no connection data or no damper rows; -4 q
// or dp below 1e-6; -5 a row with airflow (fixed form: or pressure) below 1e-6.
ZRAPI int16_t zrca_damper_pos(const zrflowdatatype* fd, float q, float dp, float* position);
ZRAPI int16_t zrca_damper_pos_fixed(const zrflowdatatype* fd, float q, float dp, float* position);
// The pressure drop at q for a damper position (lg dp linear in the position between rows), with
// the parameter term; -2.0 without connection data.
ZRAPI float zrca_dptot_damperpos(const zrflowdatatype* fd, float q, float position);

// ---- sound power and sound pressure ---------------------------------------------------------
// Sound power in the 8 bands at q and dp into lw8. size (may be null) is the duct the device is
// connected to, read only for the size correction. 0, or a negative code (levels 0):
// -1 q below 0.001; -2 no connection data; -3 fewer than 2 sound rows; -9 unknown data type;
// -11 no pressure drop at q; -12 data types 20/22 without damper rows; -21..-25 damper or range
// sound rows unusable (too many curves, a row below 0.001, fewer than 2 curves, curves out of
// order, a curve of one row); -31..-34 the same for airflow-grouped rows of data type 30.
ZRAPI int16_t zrca_lw(const zrflowdatatype* fd, float q, float dp, float* lw8, const ovuductsizetype* size);
// The product's band corrections at q and dp into dlw8 (0 where it has none). Always 0.
ZRAPI int16_t zrca_dlw(const zrflowdatatype* fd, float q, float dp, float* dlw8);
// A-weighted sound pressure level of 8 band levels in a room of the set room damping.
ZRAPI float zrca_LpA(const float* lw8);

// ---- duct-end reflection and interpolation ---------------------------------------------------
// Duct-end reflection loss in dB of an opening of area m2 in one band (0 outside the curve's range).
ZRAPI float zrca_endref_A(int band, float area);
// Subtracts the rounded loss of each band from every sound row (not below 0), for records whose
// class is none of "ASD", "AED" and "CCB" and whose area is at least 1e-6. Calling it twice
// subtracts twice.
ZRAPI void zrca_check_end_reflection(zrflowdatatype* fd);
// y at x, linear in lg x through (x1, y1) and (x2, y2); y1 when x1 and x2 practically coincide
// or a logarithm has no value.
ZRAPI float zrca_loglin_interp(float x1, float x2, float x, float y1, float y2);
// y at x, lg y linear in x through (x1, y1) and (x2, y2); y1 when x1 and x2 practically coincide
// or a logarithm has no value.
ZRAPI float zrca_linlog_interp(float x1, float x2, float x, float y1, float y2);

// ---- throw length ---------------------------------------------------------------------------
// Isothermal throw length L0.2 in m at q for the setting value (empty: the first rows), with the
// parameters' throw factors; 0 when no curve can be formed.
ZRAPI float zrca_L2_isothermal(const zrflowdatatype* fd, float q, const char* value);
