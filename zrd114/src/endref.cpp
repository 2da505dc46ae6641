// Duct-end reflection: the low-frequency sound that the open end of a duct reflects back, by
// octave band and cross-section area; and the library's two interpolations with one
// logarithmic axis.
#include "calc.h"

#include <cmath>
#include <cstring>

namespace {

// The fitted loss curve of one band: R = c_ln ln A + c_inv / A + c0 + c1 A + c2 A^2 + c3 A^3,
// valid for 0 < A < limit (A <= limit where the limit is included).
struct EndReflectionCurve {
    float limit;
    bool limitIncluded;
    double cln, cinv, c0, c1, c2, c3;
};

const EndReflectionCurve kCurves[5] = {
    {2.0f, true, -4.180323, 0.005358645, 4.479978, -2.089967, 2.89852, -0.8244423},
    {2.0f, false, -5.132286, -0.006359372, -4.883283, 9.80316, -5.098264, 1.19296},
    {0.6f, false, -3.530523, 0.01298109, -5.984685, 8.345772, -2.697747, 0.3195841},
    {0.2f, false, -2.109755, 0.0184693, -5.735232, 12.5837, -9.256503, 2.383516},
    {0.05f, false, -0.06347646, 0.01996665, -0.5754496, 1.910558, -1.943477, 0.5582853},
};

// The largest loss applied to a stored level: the losses are carried as signed 8-bit numbers, so
// larger ones (tiny areas) saturate here instead of wrapping round.
constexpr int kMaxLoss = 127;

// Whether x1 and x2 are far enough apart to interpolate between them.
bool Apart(float x1, float x2) { return std::fabs(static_cast<double>(x1) - x2) >= x1 / 99999999.9 && x1 != x2; }

}  // namespace

ZRAPI float zrca_endref_A(int band, float area) {
    if (band < 0 || band > 4) return 0;
    const EndReflectionCurve& c = kCurves[band];
    const bool inside = area > 0 && (c.limitIncluded ? area <= c.limit : area < c.limit);
    if (!inside) return 0;
    const double a = area;
    const double r = c.cln * std::log(a) + c.cinv / a + c.c0 + c.c1 * a + c.c2 * a * a + c.c3 * a * a * a;
    return r > 0 ? static_cast<float>(r) : 0.0f;
}

ZRAPI void zrca_check_end_reflection(zrflowdatatype* fd) {
    const int n = zrd114::Count(fd->nsound, ZR_MAXSOUND);
    if (n == 0) return;
    for (const char* own : {"ASD", "AED", "CCB"})
        if (std::strncmp(fd->classid, own, 3) == 0) return;
    if (!(fd->area >= 1e-6f)) return;
    for (int band = 0; band < 8; ++band) {
        const double loss = std::floor(zrca_endref_A(band, fd->area) + 0.5);
        const int a = loss >= kMaxLoss ? kMaxLoss : static_cast<int>(loss);
        for (int i = 0; i < n; ++i) {
            uint8_t& level = fd->sound[i].lw[band];
            level = level > a ? static_cast<uint8_t>(level - a) : 0;
        }
    }
}

ZRAPI float zrca_loglin_interp(float x1, float x2, float x, float y1, float y2) {
    if (!Apart(x1, x2) || !(x1 > 0) || !(x2 > 0) || !(x > 0)) return y1;
    const double lx1 = std::log10(x1);
    return static_cast<float>(y1 + (std::log10(x) - lx1) * (static_cast<double>(y2) - y1) / (std::log10(x2) - lx1));
}

ZRAPI float zrca_linlog_interp(float x1, float x2, float x, float y1, float y2) {
    if (!Apart(x1, x2) || !(y1 > 0) || !(y2 > 0)) return y1;
    const double ly1 = std::log10(y1);
    return static_cast<float>(
        std::pow(10.0, ly1 + (static_cast<double>(x) - x1) * (std::log10(y2) - ly1) / (static_cast<double>(x2) - x1)));
}
