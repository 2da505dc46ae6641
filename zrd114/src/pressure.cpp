// Pressure drop and damper position of a loaded product: the floating pressure drop of a point
// table, the pressure range at an airflow, the damper position for a wanted pressure and the
// pressure at a damper position. Every table is used through the square law dp = k q^2.
#include "calc.h"

#include <cmath>

namespace {

using zrd114::Count;
using zrd114::CurveAt;
using zrd114::Lg;

// Written as negated comparisons so that a value that is not a number counts as bad too.
bool BadPoint(const zrqdptype& p) { return !(p.q > 0) || !(p.dp > 0); }

// The curve coefficient k = dp / q^2 of a damper row.
float K(const zrdampertype& row) { return row.dp / (row.q * row.q); }

// The parameter-free floating pressure drop at q; false (after the warning) for a bad point.
bool FloatingDp(const zrflowdatatype* fd, float q, float* dp) {
    // Needs at least one point; zrca_floating_dp returns before the call when there is none.
    const int n = Count(fd->nqvdppoints, ZR_MAXQVDP);
    const zrqdptype* p = fd->qvdppoints;
    if (BadPoint(p[0])) {
        zrca_msg("Invalid value in qvdppoints attribute");
        return false;
    }
    // Below the first point the square law through that point applies: with 20 at airflow 100,
    // airflow 50 gives 5. Above the last point the last one is used in the same way.
    if (q < p[0].q) {
        *dp = p[0].dp / (p[0].q * p[0].q) * q * q;
        return true;
    }
    const zrqdptype& last = p[n - 1];
    if (BadPoint(last)) {
        zrca_msg("Invalid value in qvdppoints attribute");
        return false;
    }
    if (q > last.q) {
        *dp = last.dp / (last.q * last.q) * q * q;
        return true;
    }
    if (q == last.q) {
        *dp = last.dp;
        return true;
    }
    for (int i = 1; i < n; ++i) {
        // Each point is checked before its logarithm is taken; the point before it was checked in
        // an earlier round or ahead of the loop.
        if (BadPoint(p[i])) {
            zrca_msg("Invalid value in qvdppoint attribute");
            return false;
        }
        if (p[i].q > q) {
            // The power law through the neighbouring points; their airflows differ, since the
            // point before is not above q.
            const double e = (Lg(p[i].dp) - Lg(p[i - 1].dp)) / (Lg(p[i].q) - Lg(p[i - 1].q));
            // Points (100, 20) and (200, 80) give e = 2 and k = 80 / 40000 = 0.002, so airflow 150
            // has a pressure drop of 45.
            const double k = p[i].dp / std::pow(static_cast<double>(p[i].q), e);
            *dp = static_cast<float>(k * std::pow(static_cast<double>(q), e));
            return true;
        }
    }
    return false;  // q is no number
}

// The damper checks shared by both position searches: 0 when the search may go on.
int16_t DamperChecks(const zrflowdatatype* fd, float q, float dp) {
    // The codes are tested in this order: -4 for an airflow or pressure that is too small or no
    // number, -3 without a connection or damper rows, 2 for a data type without position search,
    // -5 when the first row has no airflow to divide by.
    if (!(q >= 1e-6f) || !(dp >= 1e-6f)) return -4;
    if (fd->nconn == 0) return -3;
    if (fd->datatype != 20 && fd->datatype != 22) return 2;
    if (Count(fd->ndamper, ZR_MAXDAMPER) < 1) return -3;
    if (fd->damper[0].q < 1e-6f) return -5;
    return 0;
}

}  // namespace

ZRAPI int16_t zrca_qminqmax(const zrflowdatatype* fd, float* qmin, float* qmax) {
    if (fd->nconn == 0) {
        *qmin = *qmax = 0;
        return -1;
    }
    *qmin = fd->conn.qmin;
    *qmax = fd->conn.qmax;
    return 0;
}

// Returns 0 without points or with a bad point; the parameter term is added only to a pressure
// that was really found.
ZRAPI float zrca_floating_dp(const zrflowdatatype* fd, float q) {
    if (Count(fd->nqvdppoints, ZR_MAXQVDP) == 0) return 0;
    float dp = 0;
    if (!FloatingDp(fd, q, &dp)) return 0;
    zrd114::zrca_param_dpcorr(fd, q, &dp);
    return dp;
}

// Returns 0 on success and a negative code otherwise, with both pressures left at 0. The data type
// chooses the source: a single point, the point table, the damper rows or the connection's stored
// range.
ZRAPI int16_t zrca_minmaxdptot(const zrflowdatatype* fd, float q, float* dpmin, float* dpmax) {
    *dpmin = *dpmax = 0;
    if (fd->nconn == 0) return -2;
    switch (fd->datatype) {
        case 10:
        case 11:
            if (fd->nkpoint == 0 || !(fd->kpoint.q > 0)) return -3;
            *dpmax = *dpmin = CurveAt(fd->kpoint.q, fd->kpoint.dp, q);
            break;
        case 12:
            // The floating pressure drop holds the parameter term already: it is counted once.
            *dpmax = *dpmin = zrca_floating_dp(fd, q);
            return 0;
        case 20:
        case 22: {
            const int n = Count(fd->ndamper, ZR_MAXDAMPER);
            // The first row is the most closed and gives the maximum, the last is the most open
            // and gives the minimum; both airflows must be above 0 to define a curve.
            if (n == 0 || !(fd->damper[0].q > 0) || !(fd->damper[n - 1].q > 0)) return -4;
            *dpmax = CurveAt(fd->damper[0].q, fd->damper[0].dp, q);
            *dpmin = CurveAt(fd->damper[n - 1].q, fd->damper[n - 1].dp, q);
            break;
        }
        default:
            *dpmin = fd->conn.dpmin;
            *dpmax = fd->conn.dpmax;
            break;
    }
    // Both limits get the same term, since it depends on the airflow and not on the pressure.
    zrd114::zrca_param_dpcorr(fd, q, dpmin);
    zrd114::zrca_param_dpcorr(fd, q, dpmax);
    return 0;
}

// Any failure comes back as 0, so a caller who must tell it from a real 0 needs zrca_minmaxdptot.
ZRAPI float zrca_dptotmin(const zrflowdatatype* fd, float q) {
    float dpmin, dpmax;
    return zrca_minmaxdptot(fd, q, &dpmin, &dpmax) == 0 ? dpmin : 0.0f;
}

ZRAPI float zrca_dptotmax(const zrflowdatatype* fd, float q) {
    float dpmin, dpmax;
    return zrca_minmaxdptot(fd, q, &dpmin, &dpmax) == 0 ? dpmax : 0.0f;
}

// Returns 0 for a position found, 1 when the wanted pressure is above the first row's curve and -1
// when it is below the last row's, each with that end's position. The search relies on k falling
// from row to row.
ZRAPI int16_t zrca_damper_pos(const zrflowdatatype* fd, float q, float dp, float* position) {
    *position = 0;
    const int16_t checked = DamperChecks(fd, q, dp);
    if (checked != 0) return checked;
    const int n = Count(fd->ndamper, ZR_MAXDAMPER);
    const zrdampertype* rows = fd->damper;
    // The damper rows hold pressures without the parameter term, so it is taken off before k is
    // compared with them.
    zrd114::zrca_param_removedpcorr(fd, q, &dp);
    const float k = dp / (q * q);
    // A margin of 1 % at both ends keeps rounding from reporting a pressure on the end curve as
    // out of range.
    if (k > 1.01f * K(rows[0])) {
        *position = rows[0].position;
        return 1;
    }
    const zrdampertype& last = rows[n - 1];
    if (last.q < 1e-6f) return -5;
    if (k < K(last) / 1.01f) {
        *position = last.position;
        return -1;
    }
    int i = 1;
    for (; i < n; ++i) {
        // Tested before K divides by the square of this airflow.
        if (rows[i].q < 1e-6f) return -5;
        if (K(rows[i]) < k) break;
    }
    // No row lies below k: either there is a single row, or k is within the margin at the last
    // one.
    if (i == n) {
        *position = last.position;
        return 0;
    }
    // Both neighbours are brought to the airflow q, then the position is linear in the logarithm
    // of the pressure. With positions 30 and 60 at pressures 100 and 25, a wanted 50 lies halfway
    // and gives 45.
    const float dpa = CurveAt(rows[i - 1].q, rows[i - 1].dp, q);
    const float dpb = CurveAt(rows[i].q, rows[i].dp, q);
    if (std::fabs(dpa - dpb) < 1e-5f || !(dpb > 0)) {
        // Curves that coincide, or a row without pressure (no logarithm): the more open row.
        *position = rows[i].position;
    } else {
        *position = static_cast<float>(rows[i].position + (rows[i - 1].position - rows[i].position) *
                                                              (Lg(dp) - Lg(dpb)) / (Lg(dpa) - Lg(dpb)));
    }
    return 0;
}

// Gives the position of an existing row, never one in between. The return codes are those of
// zrca_damper_pos, but without the margin: a k equal to an end row's already returns 1 or -1.
ZRAPI int16_t zrca_damper_pos_fixed(const zrflowdatatype* fd, float q, float dp, float* position) {
    *position = 0;
    const int16_t checked = DamperChecks(fd, q, dp);
    if (checked != 0) return checked;
    const int n = Count(fd->ndamper, ZR_MAXDAMPER);
    // Must come before the parameter term is removed, because zrca_damper_pos removes it itself
    // and it would be taken off twice.
    if (n < 3) return zrca_damper_pos(fd, q, dp, position);
    const zrdampertype* rows = fd->damper;
    zrd114::zrca_param_removedpcorr(fd, q, &dp);
    const float k = dp / (q * q);
    if (k >= K(rows[0])) {
        *position = rows[0].position;
        return 1;
    }
    if (rows[n - 1].q < 1e-6f) return -5;
    if (k <= K(rows[n - 1])) {
        *position = rows[n - 1].position;
        return -1;
    }
    double nearest = 0;
    for (int i = 0; i < n; ++i) {
        if (rows[i].q < 1e-6f || rows[i].dp < 1e-6f) return -5;
        // The distance is a ratio of pressures, not a difference: between 25 and 100 a wanted 55
        // goes to 100, as 100 / 55 is smaller than 55 / 25. On a tie the earlier row stays.
        const double distance = std::fabs(Lg(K(rows[i]) * q * q) - Lg(dp));
        if (i == 0 || distance < nearest) {
            nearest = distance;
            *position = rows[i].position;
        }
    }
    return 0;
}

// The reverse of the position search. Returns -2 without a connection and 0 for unusable damper
// rows; data types without damper rows give their minimum pressure, whatever the position.
ZRAPI float zrca_dptot_damperpos(const zrflowdatatype* fd, float q, float position) {
    if (fd->nconn == 0) return -2.0f;
    if (fd->datatype != 20 && fd->datatype != 22 && fd->datatype != 13) return zrca_dptotmin(fd, q);
    const int n = Count(fd->ndamper, ZR_MAXDAMPER);
    const zrdampertype* rows = fd->damper;
    if (n == 0 || rows[0].q < 1e-7f) return 0;
    float dp;
    if (n == 1) {
        dp = CurveAt(rows[0].q, rows[0].dp, q);
    } else {
        const float first = rows[0].position, last = rows[n - 1].position;
        int i = 0;
        // Positions may rise or fall along the rows. Each direction needs its own bounds, since
        // std::clamp requires the lower one first.
        if (first <= last) {
            position = std::clamp(position, first, last);
            while (i < n - 1 && !(position < rows[i + 1].position)) ++i;
        } else {
            position = std::clamp(position, last, first);
            while (i < n - 1 && !(position > rows[i + 1].position)) ++i;
        }
        // At the last row's position i has reached n - 1 and steps back, so that row i + 1 exists:
        // for rows 0, 45, 90 and position 90 it goes from 2 to 1.
        i = std::min(i, n - 2);
        if (rows[i].q < 1e-7f || rows[i + 1].q < 1e-7f) return 0;
        dp = zrca_linlog_interp(rows[i].position, rows[i + 1].position, position, CurveAt(rows[i].q, rows[i].dp, q),
                                CurveAt(rows[i + 1].q, rows[i + 1].dp, q));
    }
    zrd114::zrca_param_dpcorr(fd, q, &dp);
    return dp;
}
