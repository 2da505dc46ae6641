// Any device context or window written to a PNG file, through cairo's PNG writer; the file is
// written beside its place and renamed into it.
#include "gdi32/gdi_internal.h"

#include <winport.h>
#include <winport_gdi.h>

#include <cstdio>

namespace {

bool WriteArea(cairo_surface_t* surface, RECT area, const char* path) {
    if (!path) return false;
    int w = area.right - area.left, h = area.bottom - area.top;
    if (w <= 0 || h <= 0) return false;
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(out);
    cairo_set_source_surface(cr, surface, -area.left, -area.top);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    std::string native = winport::NativePath(path);
    std::string temp = native + ".tmp";
    bool ok = cairo_surface_write_to_png(out, temp.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(out);
    if (ok) ok = std::rename(temp.c_str(), native.c_str()) == 0;
    if (!ok) std::remove(temp.c_str());
    return ok;
}

}  // namespace

namespace winport {

bool WriteDCToPNG(HDC hdc, const char* path) {
    GDI_LOCK;
    auto dc = gdi::GetDC(hdc);
    if (!dc || !dc->bitmap) return false;
    gdi::Access access(*dc, false);
    return WriteArea(dc->bitmap->surface, dc->visible, path);
}

bool WriteWindowToPNG(HWND window, const char* path) {
    std::shared_ptr<gdi::Bitmap> surface;
    RECT area;
    if (!gdi::WindowArea(window, true, &surface, &area, nullptr)) return false;
    GDI_LOCK;
    return WriteArea(surface->surface, area, path);
}

}  // namespace winport
