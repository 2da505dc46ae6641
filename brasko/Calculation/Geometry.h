// The room model's small geometry records: the point of three doubles (shared with the interface)
// and a 4 x 4 coordinate system, both laid out as the geometry engine's own records so they pass
// to it unchanged.
#pragma once

#include "Bl/Point3D.h"

#include <sorvel_geometry.h>

// A coordinate system in the engine's form (gm_cs: rows of four, axes in columns 0..2, the origin
// in column 3).
struct COORDSYS : gm_cs {
    COORDSYS() { SetIdentity(); }
    COORDSYS(const COORDSYS& o) : gm_cs() { gm_cs_copy(this, &o); }
    COORDSYS& operator=(const COORDSYS& o) {
        gm_cs_copy(this, &o);
        return *this;
    }

    void SetIdentity() { gm_cs_identity(this); }
    void SetOrigin(const POINT3D& p) { gm_cs_set_origo(this, &p); }
    POINT3D GetOrigin() const {
        POINT3D p;
        gm_cs_get_origo(this, &p);
        return p;
    }

    // The 16 doubles row by row, as the engine takes them.
    operator double*() { return &m[0][0]; }
    operator const double*() const { return &m[0][0]; }
};
static_assert(sizeof(COORDSYS) == sizeof(gm_cs), "a coordinate system is the engine's 16 doubles");

// The point p, given in the system cs, in the coordinates cs is placed in.
POINT3D TransformFromCs(const POINT3D& p, const COORDSYS& cs);
