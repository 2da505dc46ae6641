// Value classes of the drawing object over the geometry engine's records: points and vectors,
// coordinate systems and models. Each operation is one engine call; the classes add no data, so
// a Cgm_point is passed wherever the engine takes a gm_point.
#pragma once

#include <sorvel.h>

// A point or a vector: three doubles x, y, z.
class ZEF_EXPORT Cgm_point : public gm_point {
 public:
  Cgm_point() : gm_point{0.0, 0.0, 0.0} {}
  Cgm_point(double px, double py, double pz = 0.0) : gm_point{px, py, pz} {}
  explicit Cgm_point(const double p[3]) { gm_point_copy(this, reinterpret_cast<const gm_point*>(p)); }

  Cgm_point operator+(const gm_point& o) const { return Cgm_point(x + o.x, y + o.y, z + o.z); }
  // Throws the int -1 when |d| is not above 1e-7 instead of dividing.
  Cgm_point operator/(double d) const;
  const double* data() const { return &x; }
  double* data() { return &x; }
};
static_assert(sizeof(Cgm_point) == 24, "Cgm_point is three doubles");

inline Cgm_point operator*(double s, const gm_point& p) { return Cgm_point(s * p.x, s * p.y, s * p.z); }

class ZEF_EXPORT Cgm_vector : public Cgm_point {
 public:
  using Cgm_point::Cgm_point;
  Cgm_vector(const Cgm_point& p) : Cgm_point(p) {}

  double Length() const { return gm_vector_get_len(this); }
  int SetLength(double length) { return gm_vector_set_len(this, length); }
  int Normalize() { return gm_vector_normalize(this); }
  // The engine's default up vector of this direction.
  Cgm_vector DefaultNormal() const;
  Cgm_vector Cross(const gm_vector& o) const;
  // The image of this vector under a coordinate system (axes only, no origin).
  Cgm_vector TransformedBy(const gm_cs& cs) const;
};
static_assert(sizeof(Cgm_vector) == 24, "Cgm_vector is three doubles");

// A coordinate system: columns x, y, z axes and origin of a 4 x 4 matrix (identity when made).
class ZEF_EXPORT Cgm_coordsystem : public gm_cs {
 public:
  Cgm_coordsystem() { gm_cs_identity(this); }
  explicit Cgm_coordsystem(const double m4[4][4]) { gm_cs_copy(this, reinterpret_cast<const gm_cs*>(m4)); }

  void SetOrigin(const gm_point& p) { gm_cs_set_origo(this, &p); }
  void SetX(const gm_vector& v) { gm_cs_set_x(this, &v); }
  void SetY(const gm_vector& v) { gm_cs_set_y(this, &v); }
  void SetZ(const gm_vector& v) { gm_cs_set_z(this, &v); }
  Cgm_point Origin() const;
  Cgm_vector X() const;
  Cgm_vector Y() const;
  Cgm_vector Z() const;
  // this x o: o acts first, in the system this one sets up.
  Cgm_coordsystem operator*(const gm_cs& o) const;
  // The inverse; a singular system gives itself unchanged.
  Cgm_coordsystem Inverse() const;
  // A point of this system in the parent system.
  Cgm_point Apply(const gm_point& p) const;
};
static_assert(sizeof(Cgm_coordsystem) == 128, "Cgm_coordsystem is 16 doubles");

// One engine model, empty when made and released when destroyed. Not copyable: it owns nodes.
class ZEF_EXPORT Cgm_model : public gm_model {
 public:
  Cgm_model() { gm_model_init(this); }
  ~Cgm_model() { gm_model_release(this); }
  Cgm_model(const Cgm_model&) = delete;
  Cgm_model& operator=(const Cgm_model&) = delete;
  // Drops every node and starts empty again.
  void Clear() { gm_model_reset(this); }
};
