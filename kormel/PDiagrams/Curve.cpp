// Smooth curves through points by tangents and repeated halving of each interval.
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "PDiagrams/internal/CurveImpl.h"
#include "PLib/gwmemory.h"

namespace {
constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 2 * kPi;
constexpr float kEps = 0.00031415926f;  // pi / 10000: a bend this small counts as straight
}  // namespace

PGW_Curve::~PGW_Curve() = default;

PGW_Curve* PGW_Curve::Create(int n, gwpoint2Dtype* points, bool logX, bool logY, int level) {
  if (n < 1 || !points) return nullptr;
  auto* c = new (std::nothrow) PGW_Curve_Impl(n, points, logX, logY, level);
  if (c && !c->ok()) {
    delete c;
    return nullptr;
  }
  return c;
}

// The curve keeps the caller's pointer, not a copy of the points: First and ratkaise_pistevali
// read input_ again later, so the array must outlive the curve and every copy of it.
PGW_Curve_Impl::PGW_Curve_Impl(int n, gwpoint2Dtype* points, bool logX, bool logY, int level)
    : input_(points), n_(n), logX_(logX), logY_(logY) {
  // The level is held to 1 to 6 and gives 2^level steps per interval, so level 3 means 8 steps and
  // s_ = 9 points. A power of two lets every halving land on a whole index.
  int l = level < 1 ? 1 : level > 6 ? 6 : level;
  s_ = (1 << l) + 1;
  Allocate();
  if (ok()) set_main_directions();
}

PGW_Curve_Impl::PGW_Curve_Impl(const PGW_Curve_Impl& o)
    : PGW_Curve(), input_(o.input_), n_(o.n_), s_(o.s_), logX_(o.logX_), logY_(o.logY_), segment_(o.segment_),
      index_(o.index_), usedUp_(o.usedUp_), failed_(o.failed_) {
  Allocate();
  // The block holds the solved interval as well as the input tangents, so a copy taken in the
  // middle of a walk goes on from the same index_.
  if (ok() && o.ok()) std::memcpy(block_, o.block_, s_ * 8 + (n_ + s_) * 4);
}

PGW_Curve_Impl& PGW_Curve_Impl::operator=(const PGW_Curve_Impl& o) {
  if (this == &o) return *this;
  // The old block goes before n_ and s_ change, because its layout depends on both.
  Release();
  input_ = o.input_;
  n_ = o.n_;
  s_ = o.s_;
  logX_ = o.logX_;
  logY_ = o.logY_;
  segment_ = o.segment_;
  index_ = o.index_;
  usedUp_ = o.usedUp_;
  failed_ = o.failed_;
  Allocate();
  if (ok() && o.ok()) std::memcpy(block_, o.block_, s_ * 8 + (n_ + s_) * 4);
  return *this;
}

PGW_Curve_Impl::~PGW_Curve_Impl() { Release(); }

void PGW_Curve_Impl::Allocate() {
  // One block holds s_ interval points of 8 bytes, then n_ input tangents and s_ interval tangents
  // of 4 bytes each. With n_ = 4 and s_ = 9 that is 72 + 52 = 124 bytes. Only block_ is freed; the
  // other pointers lie inside it.
  block_ = gwGmalloc(static_cast<unsigned>(s_ * 8 + (n_ + s_) * 4), 0);
  if (!block_) return;
  pts_ = static_cast<gwpoint2Dtype*>(block_);
  inTan_ = reinterpret_cast<float*>(pts_ + s_);
  tan_ = inTan_ + n_;
}

void PGW_Curve_Impl::Release() {
  gwGfree(block_);
  block_ = nullptr;
  pts_ = nullptr;
  inTan_ = tan_ = nullptr;
}

// Curves are solved in the space they are drawn in, so a logarithmic axis takes log10 here and
// Next raises 10 to the result. A value of zero or less passes unchanged.
gwpoint2Dtype PGW_Curve_Impl::gwcLg(const gwpoint2Dtype& p) const {
  gwpoint2Dtype q = p;
  if (logX_ && q.x > 0) q.x = std::log10(q.x);
  if (logY_ && q.y > 0) q.y = std::log10(q.y);
  return q;
}

float PGW_Curve_Impl::xydistance(float x1, float y1, float x2, float y2) {
  float s = (x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1);
  return s > 0 ? std::sqrt(s) : 0.0f;
}

float PGW_Curve_Impl::normalized_direction(float a) {
  while (a < 0) a += kTwoPi;
  while (a >= kTwoPi) a -= kTwoPi;
  return a;
}

// The signed turn from a to b by the shorter way: from 350 to 10 degrees the plain difference is
// -340, and adding a full turn gives 20.
float PGW_Curve_Impl::direction_diff(float a, float b) {
  float d = b - a;
  if (b > a && d > kPi) return d - kTwoPi;
  if (b < a && d < -kPi) return d + kTwoPi;
  return d;
}

float PGW_Curve_Impl::direction_P1_P2(const gwpoint2Dtype& p1, const gwpoint2Dtype& p2) {
  // A nearly vertical line is taken as vertical, which avoids dividing by a vanishing width.
  // Coinciding points count as pointing up.
  if (std::fabs(p1.x - p2.x) < std::fabs(p2.x) / 10000 || p1.x == p2.x) return p2.y >= p1.y ? kPi / 2 : -kPi / 2;
  float a = std::atan((p2.y - p1.y) / (p2.x - p1.x));
  // The arctangent covers only the right half-plane: from (0,0) to (-1,-1) it gives 45 degrees,
  // and the half turn makes that 225.
  if (p2.x < p1.x)
    a += kPi;
  else if (a < 0)
    a += kTwoPi;
  return a;
}

float PGW_Curve_Impl::direction_P(const gwpoint2Dtype& p1, const gwpoint2Dtype& p2, const gwpoint2Dtype& p3) {
  float d = direction_P1_P2(p1, p2), e = direction_P1_P2(p2, p3);
  return normalized_direction(d + direction_diff(d, e) / 2);
}

int PGW_Curve_Impl::suorien_leikkauspiste(float x1, float y1, float a1, float x2, float y2, float a2, float* x,
                                          float* y) {
  // A vertical line has no usable slope, so its x is put into the other line's equation. Parallel
  // lines return 0 and leave x and y unset.
  bool v1 = std::fabs(std::cos(a1)) < 1e-6f, v2 = std::fabs(std::cos(a2)) < 1e-6f;
  if (v1 && v2) return 0;
  if (v1) {
    float k2 = std::tan(a2);
    *x = x1;
    *y = k2 * *x + (y2 - k2 * x2);
    return 1;
  }
  float k1 = std::tan(a1), b1 = y1 - k1 * x1;
  if (v2) {
    *x = x2;
    *y = k1 * *x + b1;
    return 1;
  }
  float k2 = std::tan(a2), b2 = y2 - k2 * x2;
  if (std::fabs(k1 - k2) < 1e-6f) return 0;
  *x = (b2 - b1) / (k1 - k2);
  *y = k2 * *x + b2;
  return 1;
}

void PGW_Curve_Impl::set_main_directions() {
  if (n_ < 2) return;
  std::vector<gwpoint2Dtype> p(n_);
  for (int i = 0; i < n_; ++i) p[i] = gwcLg(input_[i]);
  if (n_ == 2) {
    inTan_[0] = direction_P1_P2(p[0], p[1]);
    inTan_[1] = direction_P1_P2(p[1], p[0]);
    return;
  }
  // An inner tangent halves the turn between its two neighbouring chords.
  for (int i = 1; i < n_ - 1; ++i) inTan_[i] = direction_P(p[i - 1], p[i], p[i + 1]);
  float d = direction_P1_P2(p[0], p[1]);
  // The end tangents mirror their neighbour's about the end chord: with a chord at 0 and the next
  // tangent at 20 degrees, the curve starts at 350.
  inTan_[0] = normalized_direction(d - direction_diff(d, inTan_[1]) / 2);
  d = direction_P1_P2(p[n_ - 2], p[n_ - 1]);
  inTan_[n_ - 1] = normalized_direction(d + direction_diff(inTan_[n_ - 2], d) / 2);
}

int PGW_Curve_Impl::ratkaise_pistevali(int i) {
  pts_[0] = gwcLg(input_[i]);
  tan_[0] = inTan_[i];
  pts_[s_ - 1] = gwcLg(input_[i + 1]);
  tan_[s_ - 1] = inTan_[i + 1];
  return puolita_vali(0, s_ - 1);
}

// With s_ = 9 this sets index 4, then 2 and 6, then the odd ones. Each point needs both of its
// ends set first, and one failure ends the whole interval.
int PGW_Curve_Impl::puolita_vali(int a, int b) {
  int m = (a + b) / 2;
  if (!piste_valiin(a, b, m)) return 0;
  if (m - a < 2) return 1;
  return puolita_vali(a, m) && puolita_vali(m, b);
}

int PGW_Curve_Impl::piste_valiin(int a, int b, int m) {
  const gwpoint2Dtype pa = pts_[a], pb = pts_[b];
  const gwpoint2Dtype mid{(pa.x + pb.x) / 2, (pa.y + pb.y) / 2};
  float c = direction_P1_P2(pa, pb);
  // Turns of the same sign make a plain arc; opposite signs make an S-bend.
  float da = direction_diff(tan_[a], c), db = direction_diff(c, tan_[b]);
  float d2 = xydistance(pa.x, pa.y, pb.x, pb.y);
  // A straight piece, or two coinciding points (no chord to bend away from).
  if ((std::fabs(da) < kEps && std::fabs(db) < kEps) || d2 <= 0) {
    pts_[m] = mid;
    tan_[m] = c;
    return 1;
  }
  float A = tan_[a], B = tan_[b];
  bool straightened = false;
  if (std::fabs(da) < kEps) {
    // A flat end would put the crossing of the tangents on the other end point, so it is given
    // half the other end's bend, to the opposite side of the chord.
    A = normalized_direction(c - db / 2);
    straightened = true;
  } else if (std::fabs(db) < kEps) {
    B = normalized_direction(c + da / 2);
    straightened = true;
  } else if ((da < 0) != (db < 0)) {  // an S-bend: the point goes on the chord
    // The crossing shifts with the share of the bends: 10 and -30 degrees give t = 0.25. The clamp
    // keeps it off the ends.
    float t = std::fabs(da) / (std::fabs(da) + std::fabs(db));
    t = t < 0.25f ? 0.25f : t > 0.75f ? 0.75f : t;
    pts_[m] = gwpoint2Dtype{pa.x + t * (pb.x - pa.x), pa.y + t * (pb.y - pa.y)};
    tan_[m] = t <= 0.5f ? normalized_direction(c + da / 2) : normalized_direction(c - db / 2);
    return 1;
  }
  float ix, iy;
  if (!suorien_leikkauspiste(pa.x, pa.y, A, pb.x, pb.y, B, &ix, &iy)) return 0;
  float d1 = xydistance(ix, iy, mid.x, mid.y);
  float r = d1 / d2;
  // s is how far the point moves from the chord's middle towards the crossing of the tangents. It
  // falls from 0.5 at r = 0.1 to 0.3 at r = 1, with 0.4 at r = 0.55. Beyond that, the second limit
  // keeps the move within half the chord.
  float s;
  if (r < 0.1f)
    s = 0.5f;
  else if (r < 1)
    s = 0.5f - (r - 0.1f) * 0.2f / 0.9f;
  else
    s = std::fmin(0.3f * std::pow(r, -0.68f), (d2 / 2) / d1);
  pts_[m] = gwpoint2Dtype{mid.x + s * (ix - mid.x), mid.y + s * (iy - mid.y)};
  tan_[m] = straightened ? c : direction_P(pa, pts_[m], pb);
  return 1;
}

int PGW_Curve_Impl::First(float* x, float* y) {
  if (!ok() || n_ < 1) return 0;
  *x = input_[0].x;
  *y = input_[0].y;
  // This state makes the following Next solve interval 0; clearing failed_ lets a walk that broke
  // off be tried again.
  segment_ = -1;
  usedUp_ = true;
  failed_ = false;
  return 1;
}

int PGW_Curve_Impl::Next(float* x, float* y) {
  if (!ok() || failed_) return 0;
  if (usedUp_) {
    if (segment_ >= n_ - 2) return 0;
    ++segment_;
    if (!ratkaise_pistevali(segment_)) {
      failed_ = true;
      return 0;
    }
    index_ = 0;
    usedUp_ = false;
  }
  // Index 0 is skipped, as First or the previous interval already gave that point. Three input
  // points with s_ = 9 thus give 16 points after First.
  ++index_;
  if (index_ == s_ - 1) usedUp_ = true;
  *x = logX_ ? std::pow(10.0f, pts_[index_].x) : pts_[index_].x;
  *y = logY_ ? std::pow(10.0f, pts_[index_].y) : pts_[index_].y;
  return 1;
}
