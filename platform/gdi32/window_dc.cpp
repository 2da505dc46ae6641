// Device contexts over windows: each top-level window keeps its pixels in a surface of ours;
// a child window draws into its area of its top-level window's surface, clipped to its
// ancestors' client areas. Registered with the windowing module at load.
#include "gdi32/gdi32_internal.h"
#include "common/bridge.h"

#include <map>

namespace winport {
namespace gdi32 {

HDC NewScreenDC();
HDC NewSurfaceDC(std::shared_ptr<Bitmap> surface, POINT origin, RECT visible, HWND window, RectList covered);

namespace {

// The top-level windows' surfaces; the lock is held only to find, make or drop one.
std::mutex surfacesLock;
std::map<HWND, std::shared_ptr<Bitmap>>& Surfaces() {
    static auto* s = new std::map<HWND, std::shared_ptr<Bitmap>>;
    return *s;
}

RECT Intersect(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
}

// Where a window's whole rectangle starts in its top-level window, and the clip of its
// ancestors' client areas there.
bool Place(const winport::bridge::WindowGeometry* g, HWND w, HWND* top, POINT* origin, RECT* clip) {
    RECT inParent;
    POINT clientOffset;
    if (!g->windowRect(w, &inParent, &clientOffset)) return false;
    HWND parent = g->parent ? g->parent(w) : nullptr;
    if (!parent) {
        *top = w;
        *origin = POINT{0, 0};
        *clip = RECT{0, 0, inParent.right - inParent.left, inParent.bottom - inParent.top};
        return true;
    }
    POINT po;
    RECT pclip;
    if (!Place(g, parent, top, &po, &pclip)) return false;
    RECT pr;
    POINT pco;
    int cw = 0, ch = 0;
    if (!g->windowRect(parent, &pr, &pco) || !g->clientSize(parent, &cw, &ch)) return false;
    POINT client{po.x + pco.x, po.y + pco.y};
    *clip = Intersect(pclip, RECT{client.x, client.y, client.x + cw, client.y + ch});
    *origin = POINT{client.x + inParent.left, client.y + inParent.top};
    return true;
}

// Where a visible window lies in its top-level window's surface.
bool SurfaceRect(const winport::bridge::WindowGeometry* g, HWND w, RECT* out) {
    HWND top;
    POINT origin;
    RECT clip, inParent;
    POINT clientOffset;
    if (!g->isVisible || !g->isVisible(w) || !Place(g, w, &top, &origin, &clip) || !g->windowRect(w, &inParent, &clientOffset))
        return false;
    *out = RECT{origin.x, origin.y, origin.x + inParent.right - inParent.left, origin.y + inParent.bottom - inParent.top};
    return true;
}

// What a window's device context leaves to other windows: its children when it clips them
// (WS_CLIPCHILDREN) save those it draws under (group boxes), and the siblings above it, or above an ancestor, that clip siblings
// (WS_CLIPSIBLINGS).
RectList Covered(const winport::bridge::WindowGeometry* g, HWND window) {
    RectList covered;
    if (!g->style || !g->children) return covered;
    HWND list[256];
    auto add = [&](HWND w) {
        RECT r;
        if (SurfaceRect(g, w, &r)) covered = RegionCombine(covered, RegionFromRect(r.left, r.top, r.right, r.bottom), RGN_OR);
    };
    if (g->style(window) & WS_CLIPCHILDREN) {
        int n = g->children(window, list, 256);
        for (int i = 0; i < n && i < 256; ++i)
            if (!g->seeThrough || !g->seeThrough(list[i])) add(list[i]);
    }
    for (HWND w = window; w && g->parent(w); w = g->parent(w)) {
        if (!(g->style(w) & WS_CLIPSIBLINGS)) continue;
        int n = std::min(g->children(g->parent(w), list, 256), 256);
        bool above = false;  // children come topmost last
        for (int i = 0; i < n; ++i) {
            if (above) add(list[i]);
            if (list[i] == w) above = true;
        }
    }
    return covered;
}

std::shared_ptr<Bitmap> SurfaceFor(HWND top, int w, int h) {
    w = std::max(w, 1);
    h = std::max(h, 1);
    std::lock_guard<std::mutex> hold(surfacesLock);
    auto& s = Surfaces()[top];
    if (s && s->width == w && s->height == h) return s;
    auto fresh = NewBitmap(w, h, 32);
    if (!fresh) return s;
    cairo_t* cr = cairo_create(fresh->surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    if (s) {
        // A resized window keeps what it showed (read under its lock: a DC may draw there).
        Held<Bitmap> old(s);
        cairo_set_source_surface(cr, s->surface, 0, 0);
        cairo_paint(cr);
    }
    cairo_destroy(cr);
    s = fresh;
    return s;
}

HDC Acquire(HWND window, BOOL whole) {
    if (!window) {
        return NewScreenDC();
    }
    // The windowing module is asked first, outside our lock, so that the two modules' locks
    // are never taken in opposite orders.
    std::shared_ptr<Bitmap> surface;
    RECT area, clip;
    if (!WindowArea(window, whole != FALSE, &surface, &area, &clip)) return nullptr;
    const winport::bridge::WindowGeometry* g = winport::bridge::Geometry();
    RectList covered = Covered(g, window);
    return NewSurfaceDC(surface, POINT{area.left, area.top}, Intersect(area, clip), window, std::move(covered));
}

int Release(HWND, HDC hdc) {
    auto dc = GetDC(hdc);
    if (!dc || (dc->type != DCType::Window && dc->type != DCType::Screen) || dc->stock) return 0;
    Unregister(hdc);
    return 1;
}

void Destroyed(HWND window) {
    std::lock_guard<std::mutex> hold(surfacesLock);
    Surfaces().erase(window);
}

const winport::bridge::WindowDCProvider provider = {Acquire, Release, Destroyed};

struct Registration {
    Registration() { winport::bridge::SetWindowDCProvider(&provider); }
} registration;

}  // namespace

bool WindowArea(HWND window, bool whole, std::shared_ptr<Bitmap>* surface, RECT* area, RECT* clip) {
    assert(!GdiLockHeld());  // asks the windowing module, which may call back into us
    const winport::bridge::WindowGeometry* g = winport::bridge::Geometry();
    if (!g || !g->isWindow || !g->isWindow(window) || !g->windowRect) return false;
    HWND top;
    POINT origin;
    RECT ancestors;
    if (!Place(g, window, &top, &origin, &ancestors)) return false;
    RECT topRect, rect;
    POINT topClient, clientOffset;
    if (!g->windowRect(top, &topRect, &topClient) || !g->windowRect(window, &rect, &clientOffset)) return false;
    int cw = 0, ch = 0;
    if (!whole && !g->clientSize(window, &cw, &ch)) return false;
    if (whole) {
        *area = RECT{origin.x, origin.y, origin.x + rect.right - rect.left, origin.y + rect.bottom - rect.top};
    } else {
        *area = RECT{origin.x + clientOffset.x, origin.y + clientOffset.y, origin.x + clientOffset.x + cw,
                     origin.y + clientOffset.y + ch};
    }
    if (clip) *clip = ancestors;
    *surface = SurfaceFor(top, topRect.right - topRect.left, topRect.bottom - topRect.top);
    return *surface != nullptr;
}

}  // namespace gdi32
}  // namespace winport
