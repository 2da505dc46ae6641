// Coordinate systems: 4 x 4 matrices whose columns are the axes and the origin in world
// coordinates; building, combining and inverting them, and transforming points, vectors and
// point arrays into and out of them.
#include <cmath>

#include "core/sorvel_internal.h"

namespace {

// Moves positions and directions between world coordinates and a local frame held in a gm_cs.
// SetColumn and Column are the shared way into the matrix: gm_cs_init and the setters write
// through the one, the getters read through the other. Vectors use only the 3 x 3 axis part,
// points also add or subtract the origin column, and point arrays go through the point transforms.
// The to_cs direction uses the transposed axes, so it undoes from_cs only while the axes are unit
// length and mutually perpendicular; gm_cs_inverse does not need that.
void SetColumn(gm_cs* cs, int c, const gm_vector& v, double bottom) {
    cs->m[0][c] = v.x;
    cs->m[1][c] = v.y;
    cs->m[2][c] = v.z;
    cs->m[3][c] = bottom;
}

gm_vector Column(const gm_cs* cs, int c) {
    return gm_vector{cs->m[0][c], cs->m[1][c], cs->m[2][c]};
}

}  // namespace

// An axis that cannot be scaled (shorter than 0.001) is stored unscaled.
SORVEL_API void gm_cs_init(gm_cs* cs, const gm_point* origin, const gm_vector* x, const gm_vector* y,
                           const gm_vector* z) {
    // At most one axis may be null, because it is computed from the other two. The cyclic order y
    // cross z, z cross x, x cross y makes the completed frame right-handed. Axes that are given
    // are only scaled, not made perpendicular to each other.
    assert((x != nullptr) + (y != nullptr) + (z != nullptr) >= 2);
    gm_vector axes[3];
    if (x) gm_vector_normalcopy(&axes[0], x); else gm_vector_crossproduct_normalized(y, z, &axes[0]);
    if (y) gm_vector_normalcopy(&axes[1], y); else gm_vector_crossproduct_normalized(z, x, &axes[1]);
    if (z) gm_vector_normalcopy(&axes[2], z); else gm_vector_crossproduct_normalized(x, y, &axes[2]);
    for (int c = 0; c < 3; ++c) SetColumn(cs, c, axes[c], 0.0);
    SetColumn(cs, 3, *origin, 1.0);
}

SORVEL_API int32_t gm_cs_identity(gm_cs* cs) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) cs->m[r][c] = r == c ? 1.0 : 0.0;
    return 0;
}

SORVEL_API void gm_cs_copy(gm_cs* dst, const gm_cs* src) {
    *dst = *src;
}

SORVEL_API void gm_cs_multiply(const gm_cs* a, const gm_cs* b, gm_cs* out) {
    // The elements of a and b are still being read while out is filled, so out must be a separate
    // record. Applied to a point, the product acts as b first and then a.
    assert(out != a && out != b);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k) sum += a->m[r][k] * b->m[k][c];
            out->m[r][c] = sum;
        }
}

// Gauss-Jordan elimination; a (nearly) zero pivot is exchanged with the first later row that has
// a usable element in its column (no search for the largest pivot).
SORVEL_API int32_t gm_cs_inverse(const gm_cs* cs, gm_cs* out) {
    // The elimination works on copies and writes out only at the end, so out may be cs itself and
    // stays unchanged when no usable pivot is found.
    gm_cs a = *cs, b;
    gm_cs_identity(&b);
    for (int k = 0; k < 4; ++k) {
        if (std::fabs(a.m[k][k]) < 1e-10) {
            int swap = -1;
            // Only later rows are candidates, since the earlier ones already hold finished pivots.
            for (int i = k + 1; i < 4 && swap < 0; ++i)
                if (std::fabs(a.m[i][k]) > 1e-10) swap = i;
            if (swap < 0) return GM_ERR_INPUT;
            for (int c = 0; c < 4; ++c) {
                std::swap(a.m[k][c], a.m[swap][c]);
                std::swap(b.m[k][c], b.m[swap][c]);
            }
        }
        double f = 1.0 / a.m[k][k];
        for (int c = 0; c < 4; ++c) {
            a.m[k][c] *= f;
            b.m[k][c] *= f;
        }
        // Clearing column k above the pivot as well as below it turns a into the identity and b
        // into the inverse without a back substitution.
        for (int i = 0; i < 4; ++i) {
            if (i == k) continue;
            double g = a.m[i][k];
            if (std::fabs(g) <= 1e-10) continue;
            for (int c = 0; c < 4; ++c) {
                a.m[i][c] -= g * a.m[k][c];
                b.m[i][c] -= g * b.m[k][c];
            }
        }
    }
    *out = b;
    return 0;
}

// The setters store what they are given without scaling it or adjusting the other axes; null
// leaves the column as it was.
SORVEL_API void gm_cs_set_origo(gm_cs* cs, const gm_point* origin) {
    if (origin) SetColumn(cs, 3, *origin, 1.0);
}
SORVEL_API void gm_cs_set_x(gm_cs* cs, const gm_vector* v) {
    if (v) SetColumn(cs, 0, *v, 0.0);
}
SORVEL_API void gm_cs_set_y(gm_cs* cs, const gm_vector* v) {
    if (v) SetColumn(cs, 1, *v, 0.0);
}
SORVEL_API void gm_cs_set_z(gm_cs* cs, const gm_vector* v) {
    if (v) SetColumn(cs, 2, *v, 0.0);
}

SORVEL_API void gm_cs_get_origo(const gm_cs* cs, gm_point* out) {
    if (out) *out = Column(cs, 3);
}
SORVEL_API void gm_cs_get_x(const gm_cs* cs, gm_vector* out) {
    if (out) *out = Column(cs, 0);
}
SORVEL_API void gm_cs_get_y(const gm_cs* cs, gm_vector* out) {
    if (out) *out = Column(cs, 1);
}
SORVEL_API void gm_cs_get_z(const gm_cs* cs, gm_vector* out) {
    if (out) *out = Column(cs, 2);
}
SORVEL_API void gm_cs_get_vectors(const gm_cs* cs, gm_point* origin, gm_vector* x, gm_vector* y, gm_vector* z) {
    gm_cs_get_origo(cs, origin);
    gm_cs_get_x(cs, x);
    gm_cs_get_y(cs, y);
    gm_cs_get_z(cs, z);
}

// Each transform reads its whole input before writing, so out may be the input record.
SORVEL_API int32_t gm_vector_trans_from_cs(const gm_vector* in, const gm_cs* cs, gm_vector* out) {
    const double (*m)[4] = cs->m;
    gm_vector r{m[0][0] * in->x + m[0][1] * in->y + m[0][2] * in->z,
                m[1][0] * in->x + m[1][1] * in->y + m[1][2] * in->z,
                m[2][0] * in->x + m[2][1] * in->y + m[2][2] * in->z};
    *out = r;
    return 0;
}

SORVEL_API int32_t gm_point_trans_from_cs(const gm_point* in, const gm_cs* cs, gm_point* out) {
    gm_vector r;
    // Turn first, then shift: with origin (10,0,0) and x axis (0,1,0), the local point (2,0,0)
    // turns into (0,2,0) and ends at (10,2,0).
    gm_vector_trans_from_cs(in, cs, &r);
    gm_vector_set(out, r.x + cs->m[0][3], r.y + cs->m[1][3], r.z + cs->m[2][3]);
    return 0;
}

SORVEL_API int32_t gm_vector_trans_to_cs(const gm_vector* in, const gm_cs* cs, gm_vector* out) {
    const double (*m)[4] = cs->m;
    // Each result is the dot product of the input with one axis, that is, a multiplication by the
    // transposed matrix.
    gm_vector r{m[0][0] * in->x + m[1][0] * in->y + m[2][0] * in->z,
                m[0][1] * in->x + m[1][1] * in->y + m[2][1] * in->z,
                m[0][2] * in->x + m[1][2] * in->y + m[2][2] * in->z};
    *out = r;
    return 0;
}

SORVEL_API int32_t gm_point_trans_to_cs(const gm_point* in, const gm_cs* cs, gm_point* out) {
    // The origin must come off before the projection on the axes, the reverse order of
    // gm_point_trans_from_cs.
    gm_vector d{in->x - cs->m[0][3], in->y - cs->m[1][3], in->z - cs->m[2][3]};
    return gm_vector_trans_to_cs(&d, cs, out);
}

SORVEL_API int32_t gm_poly_trans_from_cs(gm_point* points, int32_t count, const gm_cs* cs) {
    // Converts in place, which relies on the point transform accepting the same record as input
    // and output.
    for (int32_t i = 0; i < count; ++i) gm_point_trans_from_cs(&points[i], cs, &points[i]);
    return 0;
}

SORVEL_API int32_t gm_poly_trans_to_cs(gm_point* points, int32_t count, const gm_cs* cs) {
    for (int32_t i = 0; i < count; ++i) gm_point_trans_to_cs(&points[i], cs, &points[i]);
    return 0;
}
