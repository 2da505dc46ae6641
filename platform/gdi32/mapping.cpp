// Coordinate spaces: mapping modes with window and viewport origins and extents, the world
// transform, and the conversions between logical and device points.
#include "gdi32/gdi32_internal.h"
#include "gdi32/metafile.h"

#include <cmath>

namespace winport {
namespace gdi32 {

// The product that applies this transform first and o second; the order matters. Doubling and then
// shifting by 10 takes 3 to 16, while shifting first gives 26.
Affine Affine::Then(const Affine& o) const {
    Affine r;
    r.a = o.a * a + o.c * b;
    r.b = o.b * a + o.d * b;
    r.c = o.a * c + o.c * d;
    r.d = o.b * c + o.d * d;
    r.e = o.a * e + o.c * f + o.e;
    r.f = o.b * e + o.d * f + o.f;
    return r;
}

Affine Affine::Inverse() const {
    double det = a * d - b * c;
    Affine r;
    // A transform that flattens the plane has no inverse; the identity is returned instead, which
    // avoids dividing by zero.
    if (det == 0) return r;
    r.a = d / det;
    r.b = -b / det;
    r.c = -c / det;
    r.d = a / det;
    // The shift is undone after the linear part, so it is built from the inverted coefficients.
    // For x' = 2x + 10 this gives x = 0.5x' - 5, and 14 goes back to 2.
    r.e = -(r.a * e + r.c * f);
    r.f = -(r.b * e + r.d * f);
    return r;
}

// The square root of the area factor: scales of 2 and 8 on the axes give 4. Mirroring does not
// matter, as the sign is dropped.
double Affine::Scale() const { return std::sqrt(std::fabs(a * d - b * c)); }

// Chains the world transform, the window-to-viewport mapping and, in playback, the step from the
// reference device to this one. The order is fixed, since each step takes the units the one before
// it produces.
Affine DC::ToDevice() const {
    Affine w;
    // Playback applies the world transform whatever the graphics mode of the DC is.
    if (s.graphicsMode == GM_ADVANCED || playing) {
        w.a = s.world.eM11; w.b = s.world.eM12; w.c = s.world.eM21; w.d = s.world.eM22;
        w.e = s.world.eDx; w.f = s.world.eDy;
    }
    Affine m;
    // A zero window extent falls back to a scale of 1 rather than dividing by zero.
    double sx = s.winExt.cx ? (double)s.vpExt.cx / s.winExt.cx : 1;
    double sy = s.winExt.cy ? (double)s.vpExt.cy / s.winExt.cy : 1;
    m.a = sx;
    m.d = sy;
    // Chosen so that the window origin lands exactly on the viewport origin: with scale 2, window
    // origin 10 and viewport origin 5 the shift is -15, and 10 maps to 5.
    m.e = s.vpOrg.x - s.winOrg.x * sx;
    m.f = s.vpOrg.y - s.winOrg.y * sy;
    Affine r = w.Then(m);
    if (playing) r = r.Then(play);
    return r;
}

Affine DC::ToSurface() const {
    Affine r = ToDevice();
    // Added after all scaling, because the origin is already in surface pixels.
    r.e += origin.x;
    r.f += origin.y;
    return r;
}

// Fixed units of the metric and English modes: logical units per inch; y grows upwards.
static int UnitsPerInch(int mode) {
    switch (mode) {
    case MM_LOMETRIC: return 254;
    case MM_HIMETRIC: return 2540;
    case MM_LOENGLISH: return 100;
    case MM_HIENGLISH: return 1000;
    case MM_TWIPS: return 1440;
    // Zero tells ApplyMapMode that the mode has no fixed scale.
    default: return 0;
    }
}

// Sets the mode and the extents that belong to it; the window and viewport origins stay as they
// are.
void ApplyMapMode(DCState& s, int mode) {
    s.mapMode = mode;
    int units = UnitsPerInch(mode);
    if (mode == MM_TEXT) {
        s.winExt = SIZE{1, 1};
        s.vpExt = SIZE{1, 1};
    } else if (units) {
        s.winExt = SIZE{units, units};
        // One inch of logical units covers kScreenDpi pixels, and the negative height turns the y
        // axis upwards. In MM_LOMETRIC, 508 units across become 192 pixels, and 508 units up
        // become -192.
        s.vpExt = SIZE{kScreenDpi, -kScreenDpi};
    } else if (mode == MM_ISOTROPIC || mode == MM_ANISOTROPIC) {
        // Entering a scalable mode from a fixed one keeps the present scale.
        if (s.winExt.cx == 1 && s.winExt.cy == 1 && s.vpExt.cx == 1 && s.vpExt.cy == 1) return;
    }
}

// The isotropic mode keeps one unit the same size on both axes: the viewport extent shrinks.
static void FixIsotropic(DCState& s) {
    // Runs after either extent changes, as both decide the ratio. A zero extent has no usable
    // ratio and leaves the state alone.
    if (s.mapMode != MM_ISOTROPIC || !s.winExt.cx || !s.winExt.cy || !s.vpExt.cx || !s.vpExt.cy) return;
    double xs = std::fabs((double)s.vpExt.cx / s.winExt.cx), ys = std::fabs((double)s.vpExt.cy / s.winExt.cy);
    if (xs > ys) {
        // The axis with the larger scale is cut to the smaller one. Window 100 by 100 with
        // viewport 200 by 50 has scales 2 and 0.5, so the viewport width becomes 50. The reduced
        // extent is stored, and GetViewportExtEx reports it.
        LONG v = ToLong(std::fabs((double)s.winExt.cx) * ys);
        s.vpExt.cx = (s.vpExt.cx < 0) != (s.winExt.cx < 0) ? -v : v;
    } else if (ys > xs) {
        LONG v = ToLong(std::fabs((double)s.winExt.cy) * xs);
        s.vpExt.cy = (s.vpExt.cy < 0) != (s.winExt.cy < 0) ? -v : v;
    }
}

}  // namespace gdi32
}  // namespace winport

using namespace winport::gdi32;

// Returns the previous mode, or 0 on failure, which no valid mode uses. A recording DC also
// applies the mode to its own state, so later conversions and queries on it agree with the record.
int SetMapMode(HDC hdc, int mode) {
    auto dc = GetDC(hdc);
    if (!dc || mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
    if (dc->emf || dc->wmf) Record(*dc, EMR_SETMAPMODE, META_SETMAPMODE, {mode});
    int old = dc->s.mapMode;
    ApplyMapMode(dc->s, mode);
    return old;
}

int GetMapMode(HDC hdc) {
    auto dc = GetDC(hdc);
    return dc ? dc->s.mapMode : 0;
}

BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old) {
    auto dc = GetDC(hdc);
    if (!dc) return FALSE;
    if (dc->emf || dc->wmf) Record(*dc, EMR_SETWINDOWORGEX, META_SETWINDOWORG, {x, y});
    if (old) *old = dc->s.winOrg;
    dc->s.winOrg = POINT{x, y};
    return TRUE;
}

BOOL GetWindowOrgEx(HDC hdc, LPPOINT org) {
    auto dc = GetDC(hdc);
    if (!dc || !org) return FALSE;
    *org = dc->s.winOrg;
    return TRUE;
}

BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old) {
    auto dc = GetDC(hdc);
    if (!dc) return FALSE;
    if (dc->emf || dc->wmf) Record(*dc, EMR_SETVIEWPORTORGEX, META_SETVIEWPORTORG, {x, y});
    if (old) *old = dc->s.vpOrg;
    dc->s.vpOrg = POINT{x, y};
    return TRUE;
}

BOOL GetViewportOrgEx(HDC hdc, LPPOINT org) {
    auto dc = GetDC(hdc);
    if (!dc || !org) return FALSE;
    *org = dc->s.vpOrg;
    return TRUE;
}

BOOL SetWindowExtEx(HDC hdc, int x, int y, LPSIZE old) {
    auto dc = GetDC(hdc);
    if (!dc) return FALSE;
    if (old) *old = dc->s.winExt;
    // Modes with fixed extents ignore the new values but still report success; old has been filled
    // by then.
    if (dc->s.mapMode != MM_ISOTROPIC && dc->s.mapMode != MM_ANISOTROPIC) return TRUE;
    if (x == 0 || y == 0) return FALSE;
    // Recorded only after the checks, so ignored or refused extents leave no record.
    if (dc->emf || dc->wmf) Record(*dc, EMR_SETWINDOWEXTEX, META_SETWINDOWEXT, {x, y});
    dc->s.winExt = SIZE{x, y};
    FixIsotropic(dc->s);
    return TRUE;
}

BOOL GetWindowExtEx(HDC hdc, LPSIZE ext) {
    auto dc = GetDC(hdc);
    if (!dc || !ext) return FALSE;
    *ext = dc->s.winExt;
    return TRUE;
}

BOOL SetViewportExtEx(HDC hdc, int x, int y, LPSIZE old) {
    auto dc = GetDC(hdc);
    if (!dc) return FALSE;
    if (old) *old = dc->s.vpExt;
    // As for the window extent: outside the two scalable modes the call succeeds without changing
    // anything.
    if (dc->s.mapMode != MM_ISOTROPIC && dc->s.mapMode != MM_ANISOTROPIC) return TRUE;
    if (x == 0 || y == 0) return FALSE;
    if (dc->emf || dc->wmf) Record(*dc, EMR_SETVIEWPORTEXTEX, META_SETVIEWPORTEXT, {x, y});
    dc->s.vpExt = SIZE{x, y};
    FixIsotropic(dc->s);
    return TRUE;
}

BOOL GetViewportExtEx(HDC hdc, LPSIZE ext) {
    auto dc = GetDC(hdc);
    if (!dc || !ext) return FALSE;
    *ext = dc->s.vpExt;
    return TRUE;
}

BOOL OffsetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old) {
    POINT p;
    if (!GetWindowOrgEx(hdc, &p)) return FALSE;
    if (old) *old = p;
    // Added in doubles and held to the LONG range, so 2147483647 plus 1 stays 2147483647 instead
    // of wrapping. A recording DC gets the resulting absolute origin through the setter.
    return SetWindowOrgEx(hdc, ToLong((double)p.x + x), ToLong((double)p.y + y), nullptr);
}

BOOL OffsetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old) {
    POINT p;
    if (!GetViewportOrgEx(hdc, &p)) return FALSE;
    if (old) *old = p;
    return SetViewportOrgEx(hdc, ToLong((double)p.x + x), ToLong((double)p.y + y), nullptr);
}

BOOL ScaleWindowExtEx(HDC hdc, int xn, int xd, int yn, int yd, LPSIZE old) {
    SIZE e;
    if (!GetWindowExtEx(hdc, &e) || !xd || !yd) return FALSE;
    if (old) *old = e;
    // Multiplies in 64 bits before dividing, so the product cannot overflow; the quotient drops
    // its fraction, and 5 scaled by 1/2 gives 2. A result of 0 is refused by the setter in the
    // scalable modes.
    return SetWindowExtEx(hdc, ToLong((double)((int64_t)e.cx * xn / xd)), ToLong((double)((int64_t)e.cy * yn / yd)), nullptr);
}

BOOL ScaleViewportExtEx(HDC hdc, int xn, int xd, int yn, int yd, LPSIZE old) {
    SIZE e;
    if (!GetViewportExtEx(hdc, &e) || !xd || !yd) return FALSE;
    if (old) *old = e;
    return SetViewportExtEx(hdc, ToLong((double)((int64_t)e.cx * xn / xd)), ToLong((double)((int64_t)e.cy * yn / yd)), nullptr);
}

// Converts in place between logical and device units, without the surface origin. Results are
// rounded, so a round trip can lose detail: in MM_HIENGLISH 5 units are 0.48 pixels, which becomes
// 0 and converts back to 0. A null array is accepted only with a count of zero.
static BOOL Convert(HDC hdc, LPPOINT points, int count, bool toDevice) {
    auto dc = GetDC(hdc);
    if (!dc || (!points && count)) return FALSE;
    Affine m = dc->ToDevice();
    if (!toDevice) m = m.Inverse();
    for (int i = 0; i < count; ++i) {
        double x = points[i].x, y = points[i].y;
        m.Apply(x, y);
        points[i].x = ToLong(x);
        points[i].y = ToLong(y);
    }
    return TRUE;
}

BOOL DPtoLP(HDC hdc, LPPOINT points, int count) { return Convert(hdc, points, count, false); }
BOOL LPtoDP(HDC hdc, LPPOINT points, int count) { return Convert(hdc, points, count, true); }

int SetGraphicsMode(HDC hdc, int mode) {
    auto dc = GetDC(hdc);
    if (!dc || (mode != GM_COMPATIBLE && mode != GM_ADVANCED)) return 0;
    int old = dc->s.graphicsMode;
    dc->s.graphicsMode = mode;
    // Dropping the transform here keeps an old one from coming back when advanced mode is set
    // again.
    if (mode == GM_COMPATIBLE) dc->s.world = XFORM{1, 0, 0, 1, 0, 0};
    return old;
}

int GetGraphicsMode(HDC hdc) {
    auto dc = GetDC(hdc);
    return dc ? dc->s.graphicsMode : 0;
}

BOOL SetWorldTransform(HDC hdc, const XFORM* x) {
    auto dc = GetDC(hdc);
    if (!dc || !x || dc->s.graphicsMode != GM_ADVANCED) return FALSE;
    dc->s.world = *x;
    return TRUE;
}

BOOL GetWorldTransform(HDC hdc, LPXFORM x) {
    auto dc = GetDC(hdc);
    if (!dc || !x) return FALSE;
    *x = dc->s.world;
    return TRUE;
}

BOOL ModifyWorldTransform(HDC hdc, const XFORM* x, DWORD mode) {
    auto dc = GetDC(hdc);
    if (!dc || dc->s.graphicsMode != GM_ADVANCED) return FALSE;
    // Handled before the null check, because resetting needs no matrix.
    if (mode == MWT_IDENTITY) {
        dc->s.world = XFORM{1, 0, 0, 1, 0, 0};
        return TRUE;
    }
    if (!x) return FALSE;
    const XFORM& w = dc->s.world;
    Affine cur{w.eM11, w.eM12, w.eM21, w.eM22, w.eDx, w.eDy};
    Affine m{x->eM11, x->eM12, x->eM21, x->eM22, x->eDx, x->eDy};
    // Left multiplication applies the new matrix before the present transform, the other case
    // after it. With a present shift of 4 and a new scale of 3, x = 1 goes to 7 on the left and to
    // 15 on the right.
    Affine r = mode == MWT_LEFTMULTIPLY ? m.Then(cur) : cur.Then(m);
    dc->s.world = XFORM{(FLOAT)r.a, (FLOAT)r.b, (FLOAT)r.c, (FLOAT)r.d, (FLOAT)r.e, (FLOAT)r.f};
    return TRUE;
}
