// The smooth curve's implementation: the input points, the current interval's computed points
// and the tangents of both, in one block of the gw library's global memory. Copies get a block
// of their own.
#pragma once

#include "PDiagrams/PGWCurve.h"

class ZEF_EXPORT PGW_Curve_Impl : public PGW_Curve {
 public:
  // The block cannot be allocated: ok() is false and the curve yields nothing.
  PGW_Curve_Impl(int n, gwpoint2Dtype* points, bool logX, bool logY, int level);
  PGW_Curve_Impl(const PGW_Curve_Impl& other);
  PGW_Curve_Impl& operator=(const PGW_Curve_Impl& other);
  ~PGW_Curve_Impl() override;

  bool ok() const { return block_ != nullptr; }
  int PointsPerInterval() const { return s_; }
  int First(float* x, float* y) override;
  int Next(float* x, float* y) override;

 private:
  void Allocate();
  void Release();
  gwpoint2Dtype gwcLg(const gwpoint2Dtype& p) const;
  static float xydistance(float x1, float y1, float x2, float y2);
  static float normalized_direction(float a);
  static float direction_diff(float a, float b);
  static float direction_P1_P2(const gwpoint2Dtype& p1, const gwpoint2Dtype& p2);
  static float direction_P(const gwpoint2Dtype& p1, const gwpoint2Dtype& p2, const gwpoint2Dtype& p3);
  static int suorien_leikkauspiste(float x1, float y1, float a1, float x2, float y2, float a2, float* x, float* y);
  void set_main_directions();
  int ratkaise_pistevali(int i);
  int puolita_vali(int a, int b);
  int piste_valiin(int a, int b, int m);

  gwpoint2Dtype* input_;  // the caller's points
  int n_;
  int s_;                  // points per interval, both ends included
  bool logX_, logY_;
  int segment_ = -1;       // current interval, -1 before the first
  int index_ = 0;          // last index returned within it
  bool usedUp_ = true;     // the current interval has been given out (or the curve rewound)
  bool failed_ = false;    // an interval could not be computed: the curve has ended
  void* block_ = nullptr;  // computed points (S), input tangents (n), computed tangents (S)
  gwpoint2Dtype* pts_ = nullptr;
  float* inTan_ = nullptr;
  float* tan_ = nullptr;
};
