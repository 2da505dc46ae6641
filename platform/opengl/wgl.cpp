// OpenGL rendering contexts over Mesa's off-screen renderer. A context current on a DC draws into
// a buffer of its own the size of the DC's bitmap or window client area, loaded from what the DC
// shows when it is made current; what it drew is put into the DC's pixels on SwapBuffers, when it
// stops being current or is deleted, and (single-buffered formats) before GDI reads or draws
// there. Only the pixels OpenGL changed since it last handed over are written, so that GDI
// drawing between OpenGL calls stays where OpenGL did not draw over it.
#include "opengl/opengl_internal.h"

#include <GL/osmesa.h>

#include <map>
#include <mutex>
#include <thread>

namespace winport {
namespace opengl {
namespace {

struct Context {
    OSMesaContext mesa = nullptr;
    int format = 0;
    bool doubleBuffered = false;
    bool indexed = false;  // an 8-bit 3-3-2 format: colours go through the DC's palette
    std::thread::id thread;  // where it is current; none while it is not
    HDC dc = nullptr;
    std::shared_ptr<gdi32::Bitmap> surface;
    RECT area{};     // the buffer's place in the surface
    RECT visible{};  // what of it may be written
    int width = 0, height = 0;
    std::vector<uint32_t> buffer;  // 0xAARRGGBB, top row first
    std::vector<uint32_t> shown;   // the buffer as last handed over
    std::vector<PALETTEENTRY> palette;
    ~Context() {
        if (mesa) OSMesaDestroyContext(mesa);
    }
};

std::mutex contextsLock;
uintptr_t nextHandle = 0x6C0000;
std::map<HGLRC, std::shared_ptr<Context>>& Contexts() {
    static auto* m = new std::map<HGLRC, std::shared_ptr<Context>>;
    return *m;
}
std::shared_ptr<Context> Find(HGLRC handle) {
    std::lock_guard<std::mutex> hold(contextsLock);
    auto it = Contexts().find(handle);
    return it == Contexts().end() ? nullptr : it->second;
}

thread_local std::shared_ptr<Context> current;
thread_local HGLRC currentHandle = nullptr;

// Mesa's own glFinish, whichever OpenGL library the process bound the name to.
void Finish() {
    static auto finish = reinterpret_cast<void (*)()>(OSMesaGetProcAddress("glFinish"));
    if (finish) finish();
}

uint32_t Quantize(const Context& c, uint32_t p) {
    unsigned r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    unsigned index = (r >> 5) | ((g >> 5) << 3) | ((b >> 6) << 6);
    if (c.palette.size() == 256) {
        const PALETTEENTRY& e = c.palette[index];
        return (e.peRed << 16) | (e.peGreen << 8) | e.peBlue;
    }
    auto ramp = [](unsigned v, unsigned bits) { return (v * 255 + ((1u << bits) - 1) / 2) / ((1u << bits) - 1); };
    return (ramp(index & 7, 3) << 16) | (ramp((index >> 3) & 7, 3) << 8) | ramp(index >> 6, 2);
}

// Writes the pixels drawn since the last hand-over (all of them when whole) into the surface.
void HandOver(Context& c, bool whole) {
    Finish();
    gdi32::Held<gdi32::Bitmap> held(c.surface);  // a DC may draw there on another thread
    gdi32::Bitmap& s = *c.surface;
    if (s.dibSection) s.SyncFromDib();
    cairo_surface_flush(s.surface);
    int x0 = std::max<int>(c.visible.left, 0), x1 = std::min<int>(c.visible.right, s.width);
    int y0 = std::max<int>(c.visible.top, 0), y1 = std::min<int>(c.visible.bottom, s.height);
    for (int y = y0; y < y1; ++y) {
        int by = y - c.area.top;
        if (by < 0 || by >= c.height) continue;
        uint32_t* row = s.Row(y);
        for (int x = x0; x < x1; ++x) {
            int bx = x - c.area.left;
            if (bx < 0 || bx >= c.width) continue;
            size_t i = (size_t)by * c.width + bx;
            uint32_t p = c.buffer[i] & 0xFFFFFF;
            if (!whole && p == (c.shown[i] & 0xFFFFFF)) continue;
            row[x] = c.indexed ? Quantize(c, p) : p;
        }
    }
    c.shown = c.buffer;
    cairo_surface_mark_dirty(s.surface);
    if (s.dibSection) s.SyncToDib();
}

// Ends the context's being current on this thread, handing over what a single-buffered format drew.
void Release() {
    if (!current) return;
    if (!current->doubleBuffered) HandOver(*current, false);
    OSMesaMakeCurrent(nullptr, nullptr, 0, 0, 0);
    current->thread = std::thread::id();
    current->surface.reset();
    current = nullptr;
    currentHandle = nullptr;
}

// Where the DC draws: its surface, the buffer's place there and what of it may be written.
bool Place(HDC hdc, Context& c) {
    HWND window = nullptr;
    {
        auto dc = gdi32::GetDC(hdc);
        if (!dc || !dc->bitmap) return false;
        if (dc->type == gdi32::DCType::Memory) {
            c.surface = dc->bitmap;
            c.area = RECT{0, 0, dc->bitmap->width, dc->bitmap->height};
            c.visible = c.area;
            return true;
        }
        window = dc->window;
        c.surface = dc->bitmap;
        c.visible = dc->visible;
        RECT origin{dc->origin.x, dc->origin.y, 0, 0};
        c.area = origin;
    }
    // A window DC covers the client area or (from GetWindowDC) the whole window.
    std::shared_ptr<gdi32::Bitmap> surface;
    RECT client, whole, clip;
    if (!gdi32::WindowArea(window, false, &surface, &client, &clip) ||
        !gdi32::WindowArea(window, true, &surface, &whole, &clip) || surface != c.surface)
        return false;
    c.area = c.area.left == client.left && c.area.top == client.top ? client : whole;
    return true;
}

}  // namespace
}  // namespace opengl

void gdi32::FlushOpenGL(Bitmap& surface) {
    using namespace opengl;
    if (current && !current->doubleBuffered && current->surface.get() == &surface) HandOver(*current, false);
}

}  // namespace winport

using namespace winport::opengl;

HGLRC wglCreateContext(HDC hdc) {
    int format = FormatOf(hdc);
    const PIXELFORMATDESCRIPTOR* f = Format(format);
    if (!f) {
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return nullptr;
    }
    auto c = std::make_shared<Context>();
    c->format = format;
    c->doubleBuffered = (f->dwFlags & PFD_DOUBLEBUFFER) != 0;
    c->indexed = f->cColorBits == 8;
    c->mesa = OSMesaCreateContextExt(OSMESA_BGRA, f->cDepthBits, f->cStencilBits, 0, nullptr);
    if (!c->mesa) c->mesa = OSMesaCreateContextExt(OSMESA_BGRA, 24, f->cStencilBits, 0, nullptr);
    if (!c->mesa) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    std::lock_guard<std::mutex> hold(contextsLock);
    HGLRC handle = reinterpret_cast<HGLRC>(nextHandle);
    nextHandle += 0x10;
    Contexts()[handle] = c;
    return handle;
}

BOOL wglDeleteContext(HGLRC handle) {
    auto c = Find(handle);
    if (!c) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (c == current) {
        Release();
    } else if (c->thread != std::thread::id()) {
        SetLastError(ERROR_BUSY);  // current on another thread
        return FALSE;
    }
    std::lock_guard<std::mutex> hold(contextsLock);
    Contexts().erase(handle);
    return TRUE;
}

BOOL wglMakeCurrent(HDC hdc, HGLRC handle) {
    if (!handle) {
        Release();
        return TRUE;
    }
    auto c = Find(handle);
    if (!c) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (c != current && c->thread != std::thread::id()) {
        SetLastError(ERROR_BUSY);
        return FALSE;
    }
    if (FormatOf(hdc) != c->format) {
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return FALSE;
    }
    Release();
    if (!Place(hdc, *c)) {
        c->surface.reset();
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    c->width = std::max<int>(c->area.right - c->area.left, 1);
    c->height = std::max<int>(c->area.bottom - c->area.top, 1);
    c->buffer.assign((size_t)c->width * c->height, 0xFF000000);
    {
        auto dc = winport::gdi32::GetDC(hdc);
        const winport::gdi32::PaletteCopy palette(dc.get());
        const std::vector<PALETTEENTRY>* entries = palette;
        c->palette = entries ? *entries : std::vector<PALETTEENTRY>();
        winport::gdi32::Held<winport::gdi32::Bitmap> held(c->surface);
        winport::gdi32::Bitmap& s = *c->surface;
        if (s.dibSection) s.SyncFromDib();
        cairo_surface_flush(s.surface);
        for (int y = 0; y < c->height; ++y) {
            int sy = c->area.top + y;
            if (sy < 0 || sy >= s.height) continue;
            const uint32_t* row = s.Row(sy);
            for (int x = 0; x < c->width; ++x) {
                int sx = c->area.left + x;
                if (sx >= 0 && sx < s.width) c->buffer[(size_t)y * c->width + x] = 0xFF000000 | row[sx];
            }
        }
    }
    c->shown = c->buffer;
    if (!OSMesaMakeCurrent(c->mesa, c->buffer.data(), GL_UNSIGNED_BYTE, c->width, c->height)) {
        c->surface.reset();
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    OSMesaPixelStore(OSMESA_Y_UP, 0);
    c->thread = std::this_thread::get_id();
    c->dc = hdc;
    current = c;
    currentHandle = handle;
    return TRUE;
}

HGLRC wglGetCurrentContext(void) { return currentHandle; }

HDC wglGetCurrentDC(void) { return current ? current->dc : nullptr; }

BOOL SwapBuffers(HDC hdc) {
    if (!FormatOf(hdc)) {
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return FALSE;
    }
    if (current && current->dc == hdc) HandOver(*current, current->doubleBuffered);
    return TRUE;
}
