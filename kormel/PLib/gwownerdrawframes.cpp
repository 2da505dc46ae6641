// Three-dimensional frames: the "JSHADEA" (sunken) and "JSHADEB" (raised) frame windows, and
// gray cells and hollow frames drawn into a device context, all in the cached pens and brushes
// of the system colours.
#include "PLib/gwownerdraw.h"

#include "PLib/gwgdi.h"
#include "PLib/gwpenbrush.h"
#include "PLib/gwstate.h"

namespace {

// The one-pixel frame of r: top and left in one colour, bottom and right in the other.
void Frame(HDC dc, const RECT& r, int topLeft, int bottomRight) {
    // The cached pens stay selected on return, so callers bracket this call with SaveDC and
    // RestoreDC. The right and bottom of r lie outside the frame: a 10 x 10 client area has its
    // far edges at coordinate 9.
    gwselectobject(dc, gwpen(topLeft));
    gwline(dc, r.left, r.bottom - 1, r.left, r.top);
    gwline(dc, r.left, r.top, r.right, r.top);
    gwselectobject(dc, gwpen(bottomRight));
    gwline(dc, r.right - 1, r.top + 1, r.right - 1, r.bottom - 1);
    gwline(dc, r.right - 1, r.bottom - 1, r.left, r.bottom - 1);
}

// Both window classes share this procedure and differ only in sunken. Every message but WM_PAINT,
// background erasing included, gets the system's default handling.
LRESULT CALLBACK ShadeProc(HWND w, UINT msg, WPARAM wp, LPARAM lp, bool sunken) {
    if (msg != WM_PAINT) return DefWindowProcA(w, msg, wp, lp);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    RECT c;
    GetClientRect(w, &c);
    // Restoring the saved state takes the cached pens out of the device context again; GDI cannot
    // delete a pen that is still selected when gwrelease runs.
    const int save = SaveDC(dc);
    Frame(dc, c, sunken ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT, sunken ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW);
    RestoreDC(dc, save);
    EndPaint(w, &ps);
    return 0;
}

LRESULT CALLBACK SunkenProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) { return ShadeProc(w, msg, wp, lp, true); }
LRESULT CALLBACK RaisedProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) { return ShadeProc(w, msg, wp, lp, false); }

ATOM RegisterShade(const char* name, WNDPROC proc) {
    WNDCLASSA wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = proc;
    wc.hInstance = gwinstance();
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // The hollow brush erases nothing, so whatever lies inside the frame stays visible. Full
    // redraw on resizing is needed because the right and bottom edges move with the size.
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH));
    wc.lpszClassName = name;
    return RegisterClassA(&wc);
}

}  // namespace

ATOM gwregisterJshade() {
    RegisterShade("JSHADEA", SunkenProc);
    return RegisterShade("JSHADEB", RaisedProc);
}

void gwgraycell(HDC dc, const RECT* r, int inset) {
    if (!dc || !r) return;
    const int save = SaveDC(dc);
    // FillRect leaves out the right and bottom edges, while r includes them, hence the added 1:
    // for r from 0 to 9 the fill runs to 10 and covers ten pixels.
    RECT fill{r->left, r->top, r->right + 1, r->bottom + 1};
    FillRect(dc, &fill, gwbrush(COLOR_BTNFACE));
    gwselectobject(dc, gwpen(COLOR_BTNSHADOW));
    gwrect(dc, r->left, r->top, r->right, r->bottom);
    // The highlight comes after the shadow outline because it paints over the outline's top and
    // left sides.
    gwselectobject(dc, gwpen(COLOR_BTNHIGHLIGHT));
    gwline(dc, r->left, r->bottom - 1, r->left, r->top);
    gwline(dc, r->left, r->top, r->right, r->top);
    if (inset > 0) {
        // Frame expects exclusive right and bottom edges. With r from 0 to 9 and inset 2 this
        // gives 2 to 8, and the frame's far lines fall on 7, two pixels inside.
        const RECT in{r->left + inset, r->top + inset, r->right - inset + 1, r->bottom - inset + 1};
        Frame(dc, in, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
    }
    RestoreDC(dc, save);
}

void gwgrayhollow(HDC dc, const RECT* r) {
    if (!dc || !r) return;
    const int save = SaveDC(dc);
    // As in gwgraycell the right and bottom of r are part of the frame, so the far lines lie on
    // r->right and r->bottom themselves, not one pixel before.
    gwselectobject(dc, gwpen(COLOR_BTNSHADOW));
    gwline(dc, r->left, r->bottom, r->left, r->top);
    gwline(dc, r->left, r->top, r->right + 1, r->top);
    gwselectobject(dc, gwpen(COLOR_BTNHIGHLIGHT));
    gwline(dc, r->left + 1, r->bottom, r->right, r->bottom);
    gwline(dc, r->right, r->bottom, r->right, r->top);
    RestoreDC(dc, save);
}
