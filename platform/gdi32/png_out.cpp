// Any device context or window written to a PNG file, through cairo's PNG writer; the file is
// written beside its place and renamed into it.
#include "gdi32/gdi32_internal.h"
#include "common/userconfig.h"

#include <winport.h>
#include <winport_gdi.h>

#include <string>

namespace {

// The closure is WriteArea's string. cairo hands the PNG over in pieces, so each one is appended,
// and success is the only answer.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

bool WriteArea(cairo_surface_t* surface, RECT area, const char* path) {
    if (!path) return false;
    int w = area.right - area.left, h = area.bottom - area.top;
    if (w <= 0 || h <= 0) return false;
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(out);
    // The negative offset brings the area's top left corner to (0, 0): an area of {10, 20, 110,
    // 70} gives a 100 by 50 image whose first pixel is the surface's (10, 20).
    cairo_set_source_surface(cr, surface, -area.left, -area.top);
    // SOURCE replaces the new image's pixels instead of blending over them.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    std::string png;
    // A failed cairo_image_surface_create still returns a surface, one in an error state, so that
    // failure shows up here and no file is written.
    bool ok = cairo_surface_write_to_png_stream(out, AppendBytes, &png) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(out);
    return ok && winport::ReplaceFile(winport::NativePath(path), png, 0644) == 0;
}

}  // namespace

namespace winport {

bool WriteDCToPNG(HDC hdc, const char* path) {
    auto dc = winport::gdi32::GetDC(hdc);
    if (!dc || !dc->bitmap) return false;
    // Stays in scope until WriteArea has finished reading the surface.
    winport::gdi32::Access access(*dc, false);
    return WriteArea(dc->bitmap->surface, dc->visible, path);
}

bool WriteWindowToPNG(HWND window, const char* path) {
    std::shared_ptr<winport::gdi32::Bitmap> surface;
    RECT area;
    if (!winport::gdi32::WindowArea(window, true, &surface, &area, nullptr)) return false;
    winport::gdi32::Held<winport::gdi32::Bitmap> held(surface);
    winport::gdi32::FlushOpenGL(*surface);
    return WriteArea(surface->surface, area, path);
}

}  // namespace winport
