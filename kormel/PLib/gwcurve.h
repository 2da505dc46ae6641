// Smooth curves through a few measured points: the caller gives n points and fetches the curve
// point by point, joining consecutive points with straight lines. Between two given points the
// curve passes through 2^level - 1 computed points, found by repeated halving that bends each half
// towards the tangents at its ends; a logarithmic axis is worked in log10 space. Each thread has
// its own curve, so curves drawn at once on several threads never mix.
#pragma once

#include <windows.h>

#include "gwdrawhost.h"

// A point of two 32-bit floats, x then y.
struct gwpoint2Dtype {
    float x;
    float y;
};
static_assert(sizeof(gwpoint2Dtype) == 8, "two floats, x then y");

// Prepares this thread's curve through the n points (not copied: they must stay valid until the
// walk ends), with 2^level + 1 points a segment, level clamped to 1..6; a second call replaces the
// first curve. Returns 0; -1 (and no curve) when n < 2, points is null, a point on a logarithmic
// axis is not above 0, or the working block cannot be had.
GW_DRAW_API int gwc_create(int n, const gwpoint2Dtype* points, BYTE logX, BYTE logY, int level);
// The first given point, unchanged, and the walk set back to its start. 1; 0 without a curve.
GW_DRAW_API int gwc_first(float* x, float* y);
// The next curve point. 1; 0 after the last point, without a curve, or when a segment cannot be
// constructed (parallel tangents: the curve ends there). Consecutive given points that coincide
// add no segment. Without gwc_first the walk starts at the first segment.
GW_DRAW_API int gwc_next(float* x, float* y);
// Frees this thread's working block; the curve is gone.
GW_DRAW_API void gwc_release();
