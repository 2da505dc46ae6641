// Sound power of a loaded product at an operating point (by the method of its data type), its
// band corrections, and the A-weighted sound pressure level of 8 band levels in a room.
#include "calc.h"

#include <cmath>
#include <cstring>

namespace {

using zrd114::Count;
using zrd114::Lg;

const float kAWeighting[8] = {-26.2f, -16.1f, -8.6f, -3.2f, 0.0f, 1.2f, 1.0f, -1.1f};

// The lower and upper row round a target among some rows, by a key of the rows. The first two
// rows start the pair; each further row narrows it towards the target, and a bound that a row
// pushes out becomes the other bound when it lies on the target's side, so the pair brackets the
// target whenever the rows allow (for rows at 10, 20 and 40 and the target 30: 20 and 40).
class PairChooser {
public:
    explicit PairChooser(double target) : target_(target) {}

    void Add(int row, double key) {
        if (count_++ == 0) {
            lower_ = {row, key};
        } else if (count_ == 2) {
            upper_ = {row, key};
            if (key < lower_.key) std::swap(lower_, upper_);
        } else if (key < lower_.key) {
            if (lower_.key > target_) {
                upper_ = lower_;
                lower_ = {row, key};
            }
        } else if (key <= upper_.key) {
            (key >= target_ ? upper_ : lower_) = {row, key};
        } else if (upper_.key < target_) {
            lower_ = upper_;
            upper_ = {row, key};
        }
    }

    bool Found() const { return count_ >= 2; }
    int Lower() const { return lower_.row; }
    int Upper() const { return upper_.row; }

private:
    struct Entry {
        int row = -1;
        double key = 0;
    };
    double target_;
    int count_ = 0;
    Entry lower_, upper_;
};

// The most groups (damper curves, airflows) the sound rows may form.
constexpr int kMaxGroups = 20;

// The curve coefficient k = dp / q^2 of a sound row.
double CurveOf(const zrsoundtype& row) { return row.dp / (static_cast<double>(row.q) * row.q); }

// Groups the sound rows in row order by a key: a row joins the first listed key that `joins` accepts, else
// its key is listed. 0, `tooMany` when a row remains after kMaxGroups keys are listed, or `badRow`
// for a row with airflow or pressure below 0.001.
template <typename Key, typename Joins>
int16_t Group(const zrsoundtype* rows, int n, Key key, Joins joins, double* keys, int* m, int16_t tooMany,
              int16_t badRow) {
    for (int i = 0; i < n; ++i) {
        if (*m == kMaxGroups) return tooMany;
        if (!(rows[i].q >= 0.001f) || !(rows[i].dp >= 0.001f)) return badRow;
        const double ki = key(rows[i]);
        int j = 0;
        while (j < *m && !joins(ki, keys[j])) ++j;
        if (j == *m) keys[(*m)++] = ki;
    }
    return 0;
}

// One band level interpolated linearly in lg of a key between two sound rows.
float Level(const zrsoundtype& l, const zrsoundtype& u, float keyL, float keyU, float key, int band) {
    return zrca_loglin_interp(keyL, keyU, key, l.lw[band], u.lw[band]);
}

// Data types 10, 11 and 12: rows chosen by airflow; levels interpolated in the product's own
// pressure drop at q (10, 11) or in the airflow (12).
int16_t ConstantOrFloating(const zrflowdatatype* fd, float q, float* lw8) {
    float dp = zrca_dptotmin(fd, q);
    zrd114::zrca_param_removedpcorr(fd, q, &dp);
    if (!(dp > 1e-7f)) return -11;
    const int n = Count(fd->nsound, ZR_MAXSOUND);
    PairChooser pair(q);
    for (int i = 0; i < n; ++i) pair.Add(i, fd->sound[i].q);
    const zrsoundtype& l = fd->sound[pair.Lower()];
    const zrsoundtype& u = fd->sound[pair.Upper()];
    for (int b = 0; b < 8; ++b)
        lw8[b] = fd->datatype == 12 ? Level(l, u, l.q, u.q, q, b) : Level(l, u, l.dp, u.dp, dp, b);
    return 0;
}

// Data types 13, 20 and 22: rows grouped into damper curves by k = dp / q^2; the two curves round
// the operating point give levels at dp, interpolated between them in lg of their airflows at dp.
int16_t DamperCurves(const zrflowdatatype* fd, float q, float dp, float* lw8) {
    float dpmin, dpmax;
    if (zrca_minmaxdptot(fd, q, &dpmin, &dpmax) != 0 && fd->datatype != 13) return -12;
    dp = std::max(std::min(dp, dpmax), dpmin);
    zrd114::zrca_param_removedpcorr(fd, q, &dp);
    const double k = dp / (static_cast<double>(q) * q);

    const int n = Count(fd->nsound, ZR_MAXSOUND);
    const zrsoundtype* rows = fd->sound;
    double curves[kMaxGroups];
    int m = 0;
    const int16_t grouped = Group(
        rows, n, CurveOf, [](double ki, double kj) { return std::fabs(ki - kj) < 0.1 * kj; }, curves, &m, -21, -22);
    if (grouped != 0) return grouped;
    if (m < 2) return -23;
    int j = 0;
    for (int c = 1; c <= m - 2; ++c)
        if (curves[c] > k) j = c;
    const int a = j, b = j + 1;
    if (curves[a] <= curves[b]) return -24;

    float levels[2][8];
    float airflows[2];
    for (int side = 0; side < 2; ++side) {
        const double kc = curves[side == 0 ? a : b];
        airflows[side] = static_cast<float>(std::sqrt(dp / kc));
        PairChooser pair(airflows[side]);
        for (int i = 0; i < n; ++i) {
            if (std::fabs(CurveOf(rows[i]) - kc) <= 0.1 * kc) pair.Add(i, rows[i].q);
        }
        if (!pair.Found()) return -25;
        const zrsoundtype& l = rows[pair.Lower()];
        const zrsoundtype& u = rows[pair.Upper()];
        for (int band = 0; band < 8; ++band) levels[side][band] = Level(l, u, l.dp, u.dp, dp, band);
    }
    for (int band = 0; band < 8; ++band)
        lw8[band] = zrca_loglin_interp(airflows[0], airflows[1], q, levels[0][band], levels[1][band]);
    return 0;
}

// 30 lg of a ratio outside a range; nothing when either value is not positive.
float RangeExtra(float value, float limit) {
    return (value > 0 && limit > 0) ? static_cast<float>(30.0 * (Lg(value) - Lg(limit))) : 0.0f;
}

// Data type 30: rows grouped by airflow; outside the product's ranges 30 lg of the excess is added.
int16_t AirflowRows(const zrflowdatatype* fd, float q, float dp, float* lw8) {
    float dpmin, dpmax;
    float extra = 0;
    zrca_minmaxdptot(fd, q, &dpmin, &dpmax);
    if (dp < dpmin) {
        extra = RangeExtra(dp, dpmin);
        dp = dpmin;
    } else if (dp > dpmax) {
        extra = RangeExtra(dp, dpmax);
        dp = dpmax;
    }
    if (q < fd->conn.qmin) {
        extra += RangeExtra(q, fd->conn.qmin);
        q = fd->conn.qmin;
    } else if (q > fd->conn.qmax) {
        extra += RangeExtra(q, fd->conn.qmax);
        q = fd->conn.qmax;
    }
    zrd114::zrca_param_removedpcorr(fd, q, &dp);

    const int n = Count(fd->nsound, ZR_MAXSOUND);
    const zrsoundtype* rows = fd->sound;
    double airflows[kMaxGroups];
    int m = 0;
    const int16_t grouped = Group(
        rows, n, [](const zrsoundtype& row) { return static_cast<double>(row.q); },
        [](double qi, double qj) { return std::fabs(qi - qj) < 0.1; }, airflows, &m, -31, -32);
    if (grouped != 0) return grouped;
    if (m < 2) return -33;
    int j = 1;
    while (j < m - 1 && !(airflows[j] > q)) ++j;
    const int sides[2] = {j - 1, j};

    float levels[2][8];
    for (int side = 0; side < 2; ++side) {
        const double qc = airflows[sides[side]];
        PairChooser pair(dp);
        for (int i = 0; i < n; ++i)
            if (std::fabs(rows[i].q - qc) <= 0.1) pair.Add(i, rows[i].dp);
        if (!pair.Found()) return -34;
        const zrsoundtype& l = rows[pair.Lower()];
        const zrsoundtype& u = rows[pair.Upper()];
        for (int band = 0; band < 8; ++band) levels[side][band] = std::min(Level(l, u, l.dp, u.dp, dp, band), 99.0f);
    }
    for (int band = 0; band < 8; ++band)
        lw8[band] = zrca_loglin_interp(static_cast<float>(airflows[sides[0]]), static_cast<float>(airflows[sides[1]]),
                                       q, levels[0][band], levels[1][band]) +
                    extra;
    return 0;
}

}  // namespace

ZRAPI int16_t zrca_lw(const zrflowdatatype* fd, float q, float dp, float* lw8, const ovuductsizetype* size) {
    std::memset(lw8, 0, 8 * sizeof(float));
    if (!(q >= 0.001f)) return -1;
    if (fd->nconn == 0) return -2;
    if (Count(fd->nsound, ZR_MAXSOUND) < 2) return -3;
    float levels[8] = {};
    int16_t result;
    switch (fd->datatype) {
        case 10:
        case 11:
        case 12:
            result = ConstantOrFloating(fd, q, levels);
            break;
        case 13:
        case 20:
        case 22:
            result = DamperCurves(fd, q, dp, levels);
            break;
        case 30:
            result = AirflowRows(fd, q, dp, levels);
            break;
        default:
            result = -9;
            break;
    }
    if (result != 0) return result;
    for (float& level : levels) level = std::isnan(level) ? 0.0f : std::clamp(level, 0.0f, 99.0f);

    // The size correction needs the connected duct; without one it does not apply.
    if (std::fabs(fd->lwsizefactor) > 0.1f && size) {
        const double area = size->kind == 0 ? size->b * 0.785398163375 / 1000 * size->b / 1000
                                            : size->b / 1000.0 * size->h / 1000.0;
        if (area < 1e-7) {
            std::memcpy(lw8, levels, sizeof levels);
            return 0;
        }
        const float correction = static_cast<float>(fd->lwsizefactor / 3.0 * 10.0 * Lg(area));
        for (float& level : levels) level += correction;
    }
    zrd114::zrca_param_lwcorr(fd, levels);
    std::memcpy(lw8, levels, sizeof levels);
    return 0;
}

ZRAPI int16_t zrca_dlw(const zrflowdatatype* fd, float q, float dp, float* dlw8) {
    std::memset(dlw8, 0, 8 * sizeof(float));
    if (fd->nconn == 0) return 0;
    if (fd->ndlwfix != 0) {
        for (int b = 0; b < 8; ++b) dlw8[b] = fd->dlwfix[b];
    } else if (fd->ndlwrows == 1) {
        for (int b = 0; b < 8; ++b) dlw8[b] = fd->dlwrows[0].dlw[b];
    } else if (fd->datatype >= 20 && fd->ndlwrows > 1 && fd->dlwrows[1].key > fd->dlwrows[0].key) {
        const zrdlwrowtype& r0 = fd->dlwrows[0];
        const zrdlwrowtype& r1 = fd->dlwrows[1];
        float t = 0;
        if (fd->datatype == 30) {
            t = (q - r0.key) / (r1.key - r0.key);
        } else {
            float position;
            if (zrca_damper_pos(fd, q, dp, &position) >= -1) t = (position - r0.key) / (r1.key - r0.key);
        }
        for (int b = 0; b < 8; ++b) dlw8[b] = r0.dlw[b] + (static_cast<float>(r1.dlw[b]) - r0.dlw[b]) * t;
    } else {
        return 0;
    }
    zrd114::zrca_param_dlwcorr(fd, dlw8);
    return 0;
}

ZRAPI float zrca_LpA(const float* lw8) {
    const double damping = zrd114::RoomDamping();
    double sum = lw8[0] + kAWeighting[0] - damping;
    for (int b = 1; b < 8; ++b) {
        const double x = lw8[b] + kAWeighting[b] - damping;
        const double high = x >= sum ? x : sum;
        const double low = x >= sum ? sum : x;
        sum = high + 10.0 * std::log10(1.0 + std::pow(10.0, -(high - low) / 10.0));
    }
    return static_cast<float>(sum);
}
