// The value classes of the drawing object: what is not written inline in Cgm.h.
#include "PDraw/Cgm.h"

#include <cmath>

// The test is on the magnitude, so d = -2 divides, while d = 1e-7 itself still throws.
Cgm_point Cgm_point::operator/(double d) const {
  if (std::fabs(d) <= 1e-7) throw -1;
  return Cgm_point(x / d, y / d, z / d);
}

Cgm_vector Cgm_vector::DefaultNormal() const {
  Cgm_vector out;
  gm_vector_default_normal(this, &out);
  return out;
}

Cgm_vector Cgm_vector::Cross(const gm_vector& o) const {
  Cgm_vector out;
  gm_vector_crossproduct(this, &o, &out);
  return out;
}

Cgm_vector Cgm_vector::TransformedBy(const gm_cs& cs) const {
  Cgm_vector out;
  gm_vector_trans_from_cs(this, &cs, &out);
  return out;
}

Cgm_point Cgm_coordsystem::Origin() const {
  Cgm_point p;
  gm_cs_get_origo(this, &p);
  return p;
}

Cgm_vector Cgm_coordsystem::X() const {
  Cgm_vector v;
  gm_cs_get_x(this, &v);
  return v;
}

Cgm_vector Cgm_coordsystem::Y() const {
  Cgm_vector v;
  gm_cs_get_y(this, &v);
  return v;
}

Cgm_vector Cgm_coordsystem::Z() const {
  Cgm_vector v;
  gm_cs_get_z(this, &v);
  return v;
}

// The product is built in a system of its own, so the stack can assign TopCS() * t back to its
// top.
Cgm_coordsystem Cgm_coordsystem::operator*(const gm_cs& o) const {
  Cgm_coordsystem out;
  gm_cs_multiply(this, &o, &out);
  return out;
}

Cgm_coordsystem Cgm_coordsystem::Inverse() const {
  // Starting from a copy instead of the identity is what leaves this system in the result when the
  // engine cannot invert it.
  Cgm_coordsystem out(*this);
  gm_cs_inverse(this, &out);
  return out;
}

// With unit axes and the origin at (10, 0, 0), the point (1, 2, 3) comes out as (11, 2, 3).
Cgm_point Cgm_coordsystem::Apply(const gm_point& p) const {
  Cgm_point out;
  gm_point_trans_from_cs(&p, this, &out);
  return out;
}
