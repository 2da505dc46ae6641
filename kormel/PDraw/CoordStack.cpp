// The coordinate-system stack: the top takes the points given to the primitives into world
// coordinates. Every transforming operation multiplies the top on the right, so a later one
// acts in the system set up by the earlier ones. The base entry is never removed.
#include "PDraw.h"
#include "PDraw/Draw-private.h"

int PDraw::PushCS() {
  csStack.push_back(TopCS());
  return 0;
}

int PDraw::PopCS() {
  if (csStack.size() <= 1) {
    DrawReport(PDRAW_SRC_DRAW, __LINE__, "PDraw: PopCS without a matching PushCS: the base entry is kept");
    return -1;
  }
  csStack.pop_back();
  return 0;
}

Cgm_coordsystem& PDraw::TopCS() {
  if (csStack.empty()) {
    // Only a caller that emptied the member itself gets here: give back the identity base.
    DrawReport(PDRAW_SRC_DRAW, __LINE__, "PDraw: TopCS on an empty stack: the identity base is restored");
    csStack.emplace_back();
  }
  return csStack.back();
}

int PDraw::LoadIdentityCS() {
  TopCS() = Cgm_coordsystem();
  return 0;
}

int PDraw::LoadCS(const double m[4][4]) {
  TopCS() = Cgm_coordsystem(m);
  return 0;
}

void PDraw::MultiplyCS(const double m[4][4]) { TopCS() = TopCS() * Cgm_coordsystem(m); }

int PDraw::TranslateCS(const double p[3]) {
  Cgm_coordsystem t;
  t.SetOrigin(Cgm_point(p));
  TopCS() = TopCS() * t;
  return 0;
}

int PDraw::ScaleCS(double sx, double sy, double sz) {
  Cgm_coordsystem s;
  s.m[0][0] = sx;
  s.m[1][1] = sy;
  s.m[2][2] = sz;
  TopCS() = TopCS() * s;
  return 0;
}

int PDraw::AxelsCS(const double x[3], const double y[3], const double z[3]) {
  Cgm_coordsystem a;
  a.SetX(Cgm_vector(x));
  a.SetY(Cgm_vector(y));
  a.SetZ(Cgm_vector(z));
  TopCS() = TopCS() * a;
  return 0;
}

int PDraw::InverseCS() {
  TopCS() = TopCS().Inverse();
  return 0;
}
