// The transform of a point out of a coordinate system.
#include "Calculation/Geometry.h"

POINT3D TransformFromCs(const POINT3D& p, const COORDSYS& cs) {
    POINT3D out;
    gm_point_trans_from_cs(&p, &cs, &out);
    return out;
}
