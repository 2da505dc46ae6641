// A point or vector of three doubles, as the interface and the room model exchange positions,
// sizes and directions. It is the geometry engine's point (gm_point), so it passes to the engine
// unchanged, with the point arithmetic the throw and bubble calculations use.
#pragma once

#include <sorvel_geometry.h>

struct POINT3D : gm_point {
    POINT3D() : gm_point{0, 0, 0} {}
    POINT3D(double px, double py, double pz) : gm_point{px, py, pz} {}
    POINT3D(const gm_point& p) : gm_point(p) {}

    // The three coordinates as the engine's plain array.
    operator double*() { return &x; }
    operator const double*() const { return &x; }

    // Every coordinate multiplied by f.
    POINT3D operator*(double f) const { return POINT3D(x * f, y * f, z * f); }
    // Every coordinate divided by d; a divisor of magnitude 1e-7 or less throws the integer -1.
    POINT3D operator/(double d) const {
        if (d <= 1e-7 && d >= -1e-7) throw -1;
        return POINT3D(x / d, y / d, z / d);
    }
    POINT3D operator+(const POINT3D& o) const { return POINT3D(x + o.x, y + o.y, z + o.z); }
    POINT3D operator-(const POINT3D& o) const { return POINT3D(x - o.x, y - o.y, z - o.z); }

    // Length as a vector (0 below a squared length of 1e-8).
    double Length() const { return gm_vector_get_len(this); }
    // Distance to another point: the length of the difference.
    double Distance(const POINT3D& o) const { return (*this - o).Length(); }
    bool IsSame(const POINT3D& o) const { return Distance(o) <= 1e-6; }
    bool IsNear(const POINT3D& o, double tolerance) const { return Distance(o) <= tolerance; }
};
static_assert(sizeof(POINT3D) == 24, "point layout");
