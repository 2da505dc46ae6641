// Isothermal throw length L0.2: the power law L = K q^e through one or two points, taken from the
// product's throw points or from its rows for a setting value (interpolated between listed values).
#include "calc.h"
#include "gw.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

using zrd114::Lg;

float RowNumber(const zrl02rowtype& row) {
    char text[7];
    float n = 0;
    zrca_param_valuetoreal(zrd114::gwmakesz(text, row.value, 6), &n);
    return n;
}

bool RowIsNumber(const zrl02rowtype& row) {
    char text[7];
    float n;
    return zrca_param_valuetoreal(zrd114::gwmakesz(text, row.value, 6), &n) == 0;
}

// The power law through two points (one point: e = 1). False when it has no value: an airflow
// below 1e-7, or a throw length that is not positive with two points. Two points at the same
// airflow would divide by zero: the second is passed over.
bool PowerLaw(const qvl02pointstype& p1, const qvl02pointstype* p2, double* e, double* k) {
    if (!(p1.q >= 1e-7f)) return false;
    if (p2 && !(p2->q >= 1e-7f)) return false;
    if (p2 && p2->q != p1.q) {
        if (!(p1.l02 > 0) || !(p2->l02 > 0)) return false;
        *e = (Lg(p2->l02) - Lg(p1.l02)) / (Lg(p2->q) - Lg(p1.q));
        *k = p1.l02 / std::pow(static_cast<double>(p1.q), *e);
    } else {
        *e = 1;
        *k = p1.l02 / p1.q;
    }
    return std::isfinite(*e) && std::isfinite(*k);
}

}  // namespace

namespace zrd114 {

int zrca_L2_findcurve(const zrl02rowtype* rows, int count, qvl02pointstype* points, const char* value) {
    std::memset(points, 0, 2 * sizeof(qvl02pointstype));
    if (count < 1) return -1;
    char wanted[7];
    gwmakesz(wanted, value ? value : "", 6);
    if (wanted[0] == '\0') {
        points[0] = rows[0].point;
        if (count < 2) return 1;
        points[1] = rows[1].point;
        return 2;
    }

    float v = 0;
    bool numeric = zrca_param_valuetoreal(wanted, &v) == 0;
    for (int i = 0; i < count && numeric; ++i) numeric = RowIsNumber(rows[i]);
    if (!numeric) {
        int found = 0;
        for (int i = 0; i < count; ++i) {
            char row[7];
            if (zrca_param_valuecmp(wanted, gwmakesz(row, rows[i].value, 6)) != 0) continue;
            points[found == 0 ? 0 : 1] = rows[i].point;
            found = found == 0 ? 1 : 2;
        }
        return found == 0 ? -2 : found;
    }

    // The walk: A (with A2) the listed value at or below v, B (with B2) the next one above it.
    int a = -1, a2 = -1, b = -1, b2 = -1;
    for (int i = 0; i < count;) {
        const float vi = RowNumber(rows[i]);
        const float next = i + 1 < count ? RowNumber(rows[i + 1]) : vi - 9999.9f;
        const int pairRow = std::fabs(vi - next) < 0.01f ? i + 1 : -1;
        if (vi >= v + 0.0001f) {
            b = i;
            b2 = pairRow;
            break;
        }
        a = i;
        a2 = pairRow;
        if (std::fabs(vi - v) < 0.01f) break;
        ++i;
        while (i < count && std::fabs(RowNumber(rows[i]) - vi) < 0.01f) ++i;
    }
    if (a < 0) return -2;
    const float va = RowNumber(rows[a]);
    const float dv = b >= 0 ? RowNumber(rows[b]) - va : 0.0f;
    if (dv < 0.01f) {
        points[0] = rows[a].point;
        if (a2 < 0) return 1;
        points[1] = rows[a2].point;
        return 2;
    }
    const double t = (v - va) / dv;
    const qvl02pointstype& pa = rows[a].point;
    const qvl02pointstype& pb = rows[b].point;
    if (a2 < 0 || b2 < 0) {
        if (!(pb.q >= 1e-7f)) return -2;
        points[0].q = pa.q;
        points[0].l02 = static_cast<float>(pa.l02 + (static_cast<double>(pa.q) * pb.l02 / pb.q - pa.l02) * t);
        return 1;
    }
    double ea, ka, eb, kb;
    if (!PowerLaw(pa, &rows[a2].point, &ea, &ka) || !PowerLaw(pb, &rows[b2].point, &eb, &kb)) return -2;
    const float q1 = static_cast<float>(pa.q + (pb.q - pa.q) * t);
    const float q2 = static_cast<float>(rows[a2].point.q + (rows[b2].point.q - rows[a2].point.q) * t);
    for (int p = 0; p < 2; ++p) {
        const double q = p == 0 ? q1 : q2;
        const double la = ka * std::pow(q, ea);
        points[p].q = static_cast<float>(q);
        points[p].l02 = static_cast<float>(la + (kb * std::pow(q, eb) - la) * t);
    }
    return 2;
}

int zrca_L2_factors(const qvl02pointstype* points, int count, float* e, float* K) {
    if (count < 1) return -1;
    double exponent, factor;
    if (!PowerLaw(points[0], count >= 2 ? &points[1] : nullptr, &exponent, &factor)) return -1;
    *e = static_cast<float>(exponent);
    *K = static_cast<float>(factor);
    return 0;
}

}  // namespace zrd114

ZRAPI float zrca_L2_isothermal(const zrflowdatatype* fd, float q, const char* value) {
    qvl02pointstype points[2];
    const qvl02pointstype* curve = points;
    int count;
    const int rows = zrd114::Count(fd->nl02rows, ZR_MAXL02ROWS);
    if (rows >= 1) {
        count = zrd114::zrca_L2_findcurve(fd->l02rows, rows, points, value);
        if (count < 1) return 0;
    } else {
        count = zrd114::Count(fd->nl02points, ZR_MAXL02POINTS);
        if (count < 1) return 0;
        curve = fd->l02points;
    }
    float e, k;
    if (zrd114::zrca_L2_factors(curve, count, &e, &k) != 0 || !(q > 0)) return 0;
    float length = static_cast<float>(k * std::pow(static_cast<double>(q), e));
    zrd114::zrca_param_l2corr(fd, &length);
    return length;
}
