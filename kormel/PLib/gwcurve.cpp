// Smooth curves by repeated halving: each segment between two given points is split at its
// middle again and again, each new point pulled off the chord towards the intersection of the
// tangents at the segment's ends. The curve state lives per thread (gwc_* of one thread never
// see another thread's curve); its working block is allocated once at gwc_create.
#include "gwcurve.h"

#include <cmath>
#include <cstring>

namespace {

const float kTwoPi = 6.2831855f;
const float kPi = 3.1415927f;
const float kHalfPi = 1.5707964f;
const float kStraight = kPi / 10000;  // turns below this count as none
const LONG kCurveTag = 9001;

struct Curve {
    int n = 0;
    const gwpoint2Dtype* points = nullptr;  // the caller's array
    bool logX = false, logY = false;
    int m = 0;              // points a segment, 2^level + 1
    int segment = -1;       // the segment being walked
    int last = 0;           // index of the last point returned inside it
    bool ended = false;     // a segment could not be constructed: the walk is over
    void* block = nullptr;  // n main directions, m segment directions, m segment points
    float* mainDir = nullptr;
    float* segDir = nullptr;
    gwpoint2Dtype* segPoint = nullptr;

    void Release() {
        gwdrawhost_free(block);
        *this = Curve();
    }
    ~Curve() { gwdrawhost_free(block); }
};

thread_local Curve curve;

// Working coordinates: log10 on a logarithmic axis (for positive values), else as given.
gwpoint2Dtype gwcLg(const gwpoint2Dtype& p) {
    gwpoint2Dtype w = p;
    if (curve.logX && w.x > 0) w.x = log10f(w.x);
    if (curve.logY && w.y > 0) w.y = log10f(w.y);
    return w;
}

gwpoint2Dtype FromWorking(const gwpoint2Dtype& w) {
    gwpoint2Dtype p = w;
    if (curve.logX) p.x = powf(10.0f, p.x);
    if (curve.logY) p.y = powf(10.0f, p.y);
    return p;
}

float normalized_direction(float a) {
    if (!std::isfinite(a)) return 0;
    while (a < 0) a += kTwoPi;
    while (a >= kTwoPi) a -= kTwoPi;
    return a;
}

// The direction from p1 to p2. Nearly equal x (or exactly equal, also at x = 0) is vertical.
float direction_P1_P2(const gwpoint2Dtype& p1, const gwpoint2Dtype& p2) {
    if (std::fabs(p1.x - p2.x) < std::fabs(p2.x) / 10000 || p1.x == p2.x) return p2.y >= p1.y ? kHalfPi : -kHalfPi;
    float a = std::atan((p2.y - p1.y) / (p2.x - p1.x));
    if (p2.x < p1.x) return a + kPi;
    return a < 0 ? a + kTwoPi : a;
}

float direction_diff(float a, float b) {
    float d = b - a;
    if (b > a && d > kPi) return d - kTwoPi;
    if (b < a && d < -kPi) return d + kTwoPi;
    return d;
}

// The tangent at p2 between p1 and p3: halfway between the two chord directions.
float direction_P(const gwpoint2Dtype& p1, const gwpoint2Dtype& p2, const gwpoint2Dtype& p3) {
    float d1 = direction_P1_P2(p1, p2);
    float d2 = direction_P1_P2(p2, p3);
    return normalized_direction(d1 + 0.5f * direction_diff(d1, d2));
}

float xydistance(float x1, float y1, float x2, float y2) {
    float s = (x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1);
    return s > 0 ? std::sqrt(s) : 0;
}

// The intersection of the line through (x1, y1) in direction t1 with the one through (x2, y2)
// in direction t2; false when there is none (both vertical or parallel).
bool suorien_leikkauspiste(float x1, float y1, float t1, float x2, float y2, float t2, gwpoint2Dtype* at) {
    bool vertical1 = std::fabs(std::cos(t1)) < 1e-6f, vertical2 = std::fabs(std::cos(t2)) < 1e-6f;
    if (vertical1 && vertical2) return false;
    float k1 = vertical1 ? 0 : std::tan(t1), k2 = vertical2 ? 0 : std::tan(t2);
    float b1 = y1 - k1 * x1, b2 = y2 - k2 * x2;
    if (vertical1) {
        *at = {x1, k2 * x1 + b2};
    } else if (vertical2) {
        *at = {x2, k1 * x2 + b1};
    } else {
        if (std::fabs(k1 - k2) < 1e-6f) return false;
        float x = (b2 - b1) / (k1 - k2);
        *at = {x, k2 * x + b2};
    }
    return true;
}

bool Same(const gwpoint2Dtype& a, const gwpoint2Dtype& b) { return a.x == b.x && a.y == b.y; }

// The neighbours of given point i that differ from it (-1 or n when there is none): coincident
// points have no direction between them, so they share the direction of their run.
int PreviousDistinct(int i) {
    gwpoint2Dtype p = gwcLg(curve.points[i]);
    int j = i - 1;
    while (j >= 0 && Same(gwcLg(curve.points[j]), p)) --j;
    return j;
}

int NextDistinct(int i) {
    gwpoint2Dtype p = gwcLg(curve.points[i]);
    int j = i + 1;
    while (j < curve.n && Same(gwcLg(curve.points[j]), p)) ++j;
    return j;
}

// One tangent direction a given point. Inner points take the halfway direction of their chords;
// an end point mirrors half of its neighbour's turn, as a circular arc would.
void set_main_directions() {
    const int n = curve.n;
    float* dir = curve.mainDir;
    for (int i = 0; i < n; ++i) {
        int a = PreviousDistinct(i), b = NextDistinct(i);
        dir[i] = a >= 0 && b < n ? direction_P(gwcLg(curve.points[a]), gwcLg(curve.points[i]), gwcLg(curve.points[b])) : 0;
    }
    for (int i = 0; i < n; ++i) {
        int a = PreviousDistinct(i), b = NextDistinct(i);
        if (a >= 0 && b < n) continue;
        if (a < 0 && b >= n) {
            dir[i] = 0;  // every point the same: no direction at all
        } else if (a < 0) {
            float d = direction_P1_P2(gwcLg(curve.points[i]), gwcLg(curve.points[b]));
            bool straight = NextDistinct(b) >= n;  // only two distinct points: the chord itself
            dir[i] = straight ? d : normalized_direction(d - 0.5f * direction_diff(d, dir[b]));
        } else {
            float d = direction_P1_P2(gwcLg(curve.points[a]), gwcLg(curve.points[i]));
            if (PreviousDistinct(a) < 0) {
                dir[i] = direction_P1_P2(gwcLg(curve.points[i]), gwcLg(curve.points[a]));
            } else {
                dir[i] = normalized_direction(d + 0.5f * direction_diff(dir[a], d));
            }
        }
    }
}

// The point between segment points lo and hi, stored at mid with its direction. False when the
// tangent lines at lo and hi do not meet.
bool piste_valiin(int lo, int hi, int mid) {
    const gwpoint2Dtype A = curve.segPoint[lo], B = curve.segPoint[hi];
    const float tA = curve.segDir[lo], tB = curve.segDir[hi];
    const gwpoint2Dtype m = {(A.x + B.x) / 2, (A.y + B.y) / 2};
    const float c = direction_P1_P2(A, B);
    const float d1 = direction_diff(tA, c), d2 = direction_diff(c, tB);
    const float L = xydistance(A.x, A.y, B.x, B.y);
    if ((std::fabs(d1) < kStraight && std::fabs(d2) < kStraight) || L <= 0) {
        curve.segPoint[mid] = m;  // straight, or a chord of no length: nothing to bend
        curve.segDir[mid] = c;
        return true;
    }
    float t1 = tA, t2 = tB;
    bool aligned = false;
    if (std::fabs(d1) < kStraight) {
        aligned = true;
        t1 = normalized_direction(c - 0.5f * d2);
    } else if (std::fabs(d2) < kStraight) {
        aligned = true;
        t2 = normalized_direction(c + 0.5f * d1);
    } else if ((d1 < 0) != (d2 < 0)) {
        // An inflection: the point lies on the chord, nearer the end that turns less.
        float r = std::fabs(d1) / (std::fabs(d2) + std::fabs(d1));
        r = r < 0.25f ? 0.25f : r > 0.75f ? 0.75f : r;
        curve.segPoint[mid] = {A.x + (B.x - A.x) * r, A.y + (B.y - A.y) * r};
        curve.segDir[mid] = r <= 0.5f ? normalized_direction(c + 0.5f * d1) : normalized_direction(c - 0.5f * d2);
        return true;
    }
    gwpoint2Dtype P;
    if (!suorien_leikkauspiste(A.x, A.y, t1, B.x, B.y, t2, &P)) return false;
    const float e = xydistance(P.x, P.y, m.x, m.y);
    const float q = e / L;
    float f;
    if (q < 0.1f) {
        f = 0.5f;
    } else if (q < 1.0f) {
        f = 0.5f - (q - 0.1f) * 0.2f / 0.9f;
    } else {
        float byLength = (L / 2) / e, byRatio = 0.3f * std::pow(q, -0.68f);
        f = byLength < byRatio ? byLength : byRatio;
    }
    const gwpoint2Dtype point = {m.x + (P.x - m.x) * f, m.y + (P.y - m.y) * f};
    curve.segPoint[mid] = point;
    curve.segDir[mid] = aligned ? c : direction_P(A, point, B);
    return true;
}

bool puolita_vali(int lo, int hi) {
    int mid = (lo + hi) / 2;
    if (!piste_valiin(lo, hi, mid)) return false;
    if (mid - lo < 2) return true;
    return puolita_vali(lo, mid) && puolita_vali(mid, hi);
}

bool ratkaise_pistevali(int k) {
    const int m = curve.m;
    curve.segPoint[0] = gwcLg(curve.points[k]);
    curve.segDir[0] = curve.mainDir[k];
    curve.segPoint[m - 1] = gwcLg(curve.points[k + 1]);
    curve.segDir[m - 1] = curve.mainDir[k + 1];
    return puolita_vali(0, m - 1);
}

}  // namespace

int gwc_create(int n, const gwpoint2Dtype* points, BYTE logX, BYTE logY, int level) {
    curve.Release();
    if (n < 2 || !points) return -1;
    for (int i = 0; i < n; ++i) {
        // log10 of nothing or of a negative value is no working coordinate.
        if ((logX && !(points[i].x > 0)) || (logY && !(points[i].y > 0))) return -1;
    }
    if (level < 1) level = 1;
    if (level > 6) level = 6;
    const int m = (1 << level) + 1;
    if (n > (0x7FFFFFFF - m * 8) / 4 - m) return -1;
    void* block = gwdrawhost_alloc((unsigned)(m * 8 + (n + m) * 4), kCurveTag);
    if (!block) return -1;
    curve.block = block;
    curve.n = n;
    curve.points = points;
    curve.logX = logX != 0;
    curve.logY = logY != 0;
    curve.m = m;
    curve.mainDir = static_cast<float*>(block);
    curve.segDir = curve.mainDir + n;
    curve.segPoint = reinterpret_cast<gwpoint2Dtype*>(curve.segDir + m);
    curve.segment = -1;
    curve.last = m - 1;
    set_main_directions();
    return 0;
}

int gwc_first(float* x, float* y) {
    if (!curve.block) return 0;
    curve.segment = -1;
    curve.last = curve.m - 1;
    curve.ended = false;
    if (x) *x = curve.points[0].x;
    if (y) *y = curve.points[0].y;
    return 1;
}

int gwc_next(float* x, float* y) {
    if (!curve.block || curve.ended) return 0;
    if (curve.last == curve.m - 1) {
        int k = curve.segment + 1;
        // A segment between coincident points has no chord to bend: it adds no points.
        while (k <= curve.n - 2 && Same(gwcLg(curve.points[k]), gwcLg(curve.points[k + 1]))) ++k;
        if (k > curve.n - 2 || !ratkaise_pistevali(k)) {
            curve.ended = true;
            return 0;
        }
        curve.segment = k;
        curve.last = 0;
    }
    const gwpoint2Dtype p = FromWorking(curve.segPoint[++curve.last]);
    if (x) *x = p.x;
    if (y) *y = p.y;
    return 1;
}

void gwc_release() { curve.Release(); }
