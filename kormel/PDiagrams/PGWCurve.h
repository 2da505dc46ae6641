// PGW_Curve: a smooth curve through a short list of 2-D points, given out as a longer list of
// points for a polyline. Every input point gets a tangent; each interval between neighbours is
// filled by repeated halving, new points placed between the chord and the crossing of the end
// tangents. On a logarithmic axis the work is done on log10 of the coordinate.
#pragma once

#include <windows.h>

// A 2-D point of two 32-bit floats, x then y.
struct gwpoint2Dtype {
  float x;
  float y;
};
static_assert(sizeof(gwpoint2Dtype) == 8, "gwpoint2Dtype layout");

class ZEF_EXPORT PGW_Curve {
 public:
  // A curve through the n points (the caller keeps them alive while iterating), with
  // 2^level + 1 points per interval (level limited to 1 ... 6). Null when n is below 1, points
  // is null or memory runs short. The caller deletes the curve.
  static PGW_Curve* Create(int n, gwpoint2Dtype* points, bool logX, bool logY, int level);

  virtual ~PGW_Curve();
  // Rewinds and writes the first input point: 1, or 0 without points. Call it before Next.
  virtual int First(float* x, float* y) = 0;
  // Writes the next point of the curve: 1, or 0 at the end (also for good once an interval
  // cannot be computed, until First rewinds).
  virtual int Next(float* x, float* y) = 0;
};
