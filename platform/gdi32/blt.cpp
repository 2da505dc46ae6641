// Block transfers: BitBlt, StretchBlt, PatBlt, TransparentBlt, StretchDIBits and
// SetDIBitsToDevice, with the ternary raster operations and the monochrome colour rules (a
// monochrome source takes the destination's text and background colours; a colour source going
// to monochrome gives white where it has the source's background colour).
#include "gdi32/gdi32_internal.h"
#include "gdi32/metafile.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace winport {
namespace gdi32 {

namespace {

// A copy of source pixels (so that source and destination may overlap).
struct Pixels {
    int w = 0, h = 0;
    std::vector<uint32_t> p;
    bool mono = false;
    COLORREF bk = RGB(255, 255, 255);  // the source DC's background colour
    uint32_t At(int x, int y) const { return p[(size_t)y * w + x]; }
};

Pixels Copy(cairo_surface_t* s, int x0, int y0, int w, int h) {
    Pixels px;
    int sw = cairo_image_surface_get_width(s), sh = cairo_image_surface_get_height(s);
    x0 = std::max(0, x0);
    y0 = std::max(0, y0);
    w = std::min(w, sw - x0);
    h = std::min(h, sh - y0);
    if (w <= 0 || h <= 0) return px;
    cairo_surface_flush(s);
    const BYTE* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    px.w = w;
    px.h = h;
    px.p.resize((size_t)w * h);
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + (size_t)(y0 + y) * stride) + x0;
        for (int x = 0; x < w; ++x) px.p[(size_t)y * w + x] = row[x] & 0xFFFFFF;
    }
    return px;
}

bool UsesSource(DWORD rop) { return ((rop >> 2) ^ rop) & 0x330000; }
bool UsesPattern(DWORD rop) { return ((rop >> 4) ^ rop) & 0x0F0000; }

// Transfers into the destination rectangle (logical units) from the source rectangle (pixels of
// the source copy, whose origin is srcOrgX/Y in the source's surface).
BOOL Blit(DC& dst, int x, int y, int w, int h, const Pixels* src, double sx, double sy, double sw, double sh,
          DWORD rop, const COLORREF* transparent = nullptr) {
    assert(dst.lock.HeldHere());
    if (!dst.bitmap) return TRUE;
    Affine m = dst.ToSurface();
    double fx0 = x, fy0 = y, fx1 = (double)x + w, fy1 = (double)y + h;
    m.Apply(fx0, fy0);
    m.Apply(fx1, fy1);
    // Far-off corners are held where pixel arithmetic cannot overflow.
    int x0 = FarPixel(fx0), y0 = FarPixel(fy0), x1 = FarPixel(fx1), y1 = FarPixel(fy1);
    // A negative extent on either side mirrors the picture.
    bool mirrorX = (x1 < x0) != (sw < 0), mirrorY = (y1 < y0) != (sh < 0);
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    if (sw < 0) { sx += sw; sw = -sw; }
    if (sh < 0) { sy += sh; sh = -sh; }
    int dw = x1 - x0, dh = y1 - y0;
    if (dw <= 0 || dh <= 0) return TRUE;
    Bitmap& bm = *dst.bitmap;
    const bool monoDst = bm.bpp == 1;
    uint32_t dstText = ToPixel(Resolve(dst, dst.s.textColor)), dstBk = ToPixel(Resolve(dst, dst.s.bkColor));
    uint32_t srcBk = src ? ToPixel(src->bk) : 0;
    const Brush* brush = dst.s.brush.get();
    bool pattern = UsesPattern(rop);
    // A hollow brush has no pattern to lay down: a fill with it (FillRect with the stock null
    // brush, a class background of it) leaves the pixels as they were.
    if (pattern && !src && (!brush || brush->style == BS_NULL)) return TRUE;
    bool halftone = dst.s.stretchMode == HALFTONE && src && (sw > dw * 1.5 || sh > dh * 1.5);
    for (const RECT& c : SurfaceClip(dst)) {
        int cx0 = std::max({c.left, x0, 0}), cx1 = std::min({c.right, x1, bm.width});
        int cy0 = std::max({c.top, y0, 0}), cy1 = std::min({c.bottom, y1, bm.height});
        for (int py = cy0; py < cy1; ++py) {
            uint32_t* row = bm.Row(py);
            double fy = (py - y0 + 0.5) / dh;
            if (mirrorY) fy = 1 - fy;
            for (int px = cx0; px < cx1; ++px) {
                uint32_t s = 0, p = 0, d = row[px] & 0xFFFFFF;
                if (src) {
                    double fx = (px - x0 + 0.5) / dw;
                    if (mirrorX) fx = 1 - fx;
                    double fix = std::floor(sx + fx * sw), fiy = std::floor(sy + fy * sh);
                    if (!(fix >= 0 && fiy >= 0 && fix < src->w && fiy < src->h)) continue;
                    int ix = (int)fix, iy = (int)fiy;
                    if (halftone) {
                        // Average the source pixels under the destination pixel.
                        int ax0 = (int)std::max(0.0, std::floor(sx + (fx - 0.5 / dw) * sw));
                        int ax1 = (int)std::min((double)src->w, std::ceil(sx + (fx + 0.5 / dw) * sw));
                        int ay0 = (int)std::max(0.0, std::floor(sy + (fy - 0.5 / dh) * sh));
                        int ay1 = (int)std::min((double)src->h, std::ceil(sy + (fy + 0.5 / dh) * sh));
                        uint32_t r = 0, g = 0, b = 0, n = 0;
                        for (int yy = ay0; yy < ay1; ++yy)
                            for (int xx = ax0; xx < ax1; ++xx) {
                                uint32_t v = src->At(xx, yy);
                                r += (v >> 16) & 0xFF; g += (v >> 8) & 0xFF; b += v & 0xFF; ++n;
                            }
                        s = n ? ((r / n) << 16 | (g / n) << 8 | (b / n)) : src->At(ix, iy);
                    } else {
                        s = src->At(ix, iy);
                    }
                    if (transparent && s == ToPixel(*transparent)) continue;
                    if (src->mono && !monoDst) s = s ? dstBk : dstText;
                    else if (!src->mono && monoDst) s = s == srcBk ? 0xFFFFFF : 0;
                }
                if (pattern) {
                    if (!brush || !BrushPixel(dst, *brush, px, py, &p)) p = 0;
                }
                uint32_t out = Rop3(rop, p, s, d);
                if (monoDst) out = ToMono(out);
                row[px] = 0xFF000000u | out;
            }
        }
    }
    return TRUE;
}

// The source rectangle of a DC in its surface pixels.
Pixels SourceOf(DC& src, int x, int y, int w, int h, double* sx, double* sy, double* sw, double* sh) {
    Affine m = src.ToSurface();
    double fx0 = x, fy0 = y, fx1 = (double)x + w, fy1 = (double)y + h;
    m.Apply(fx0, fy0);
    m.Apply(fx1, fy1);
    int bx0 = FarPixel(std::floor(std::min(fx0, fx1))), by0 = FarPixel(std::floor(std::min(fy0, fy1)));
    int bx1 = FarPixel(std::ceil(std::max(fx0, fx1))), by1 = FarPixel(std::ceil(std::max(fy0, fy1)));
    int cx = std::max(bx0, 0), cy = std::max(by0, 0);
    Pixels p = Copy(src.bitmap->surface, cx, cy, bx1 - cx, by1 - cy);
    p.mono = src.bitmap->bpp == 1;
    p.bk = Resolve(src, src.s.bkColor);
    *sx = fx0 - cx;
    *sy = fy0 - cy;
    *sw = fx1 - fx0;
    *sh = fy1 - fy0;
    return p;
}

cairo_surface_t* ToSurface(const Pixels& p) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(p.w, 1), std::max(p.h, 1));
    cairo_surface_flush(s);
    for (int y = 0; y < p.h; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s) + (size_t)y * cairo_image_surface_get_stride(s));
        for (int x = 0; x < p.w; ++x) row[x] = 0xFF000000u | p.At(x, y);
    }
    cairo_surface_mark_dirty(s);
    return s;
}

BOOL StretchFrom(HDC hdest, int x, int y, int w, int h, HDC hsrc, int xs, int ys, int ws, int hs, DWORD rop,
                 const COLORREF* transparent = nullptr) {
    if (!UsesSource(rop)) {
        auto dst = GetDC(hdest);
        if (!dst) return FALSE;
        if (Recording(*dst)) {
            RecordBlt(*dst, x, y, w, h, nullptr, 0, 0, 0, 0, rop);
            return TRUE;
        }
        Access a(*dst);
        return Blit(*dst, x, y, w, h, nullptr, 0, 0, 0, 0, rop);
    }
    if (!FindDC(hdest)) return FALSE;
    double sx, sy, sw, sh;
    Pixels p;
    {
        // The source pixels are copied under the source's locks alone and drawn under the
        // destination's, so that no call holds two DCs (two threads copying between the same
        // two DCs in opposite directions never wait for each other).
        auto src = GetDC(hsrc);
        if (!src || !src->bitmap) return FALSE;
        if (src.get() == FindDC(hdest).get()) {
            Access a(*src);
            p = SourceOf(*src, xs, ys, ws, hs, &sx, &sy, &sw, &sh);
            return Blit(*src, x, y, w, h, &p, sx, sy, sw, sh, rop, transparent);
        }
        Access sa(*src, false);
        p = SourceOf(*src, xs, ys, ws, hs, &sx, &sy, &sw, &sh);
    }
    auto dst = GetDC(hdest);
    if (!dst) return FALSE;
    if (Recording(*dst)) {
        if (p.w <= 0 || p.h <= 0) return FALSE;
        cairo_surface_t* s = ToSurface(p);
        RecordBlt(*dst, x, y, w, h, s, FarPixel(sx), FarPixel(sy), FarPixel(sw), FarPixel(sh), rop);
        cairo_surface_destroy(s);
        return TRUE;
    }
    Access da(*dst);
    return Blit(*dst, x, y, w, h, &p, sx, sy, sw, sh, rop, transparent);
}

}  // namespace

// A metafile's picture record played back: pixels in a surface stretched into a rectangle.
BOOL BlitSurface(DC& dst, int x, int y, int w, int h, cairo_surface_t* s, int sx, int sy, int sw, int sh, DWORD rop) {
    assert(dst.lock.HeldHere());
    Pixels p = Copy(s, 0, 0, cairo_image_surface_get_width(s), cairo_image_surface_get_height(s));
    if (Recording(dst)) {
        RecordBlt(dst, x, y, w, h, s, sx, sy, sw, sh, rop);
        return TRUE;
    }
    Access a(dst);
    return Blit(dst, x, y, w, h, s ? &p : nullptr, sx, sy, sw, sh, rop);
}

}  // namespace gdi32
}  // namespace winport

using namespace winport::gdi32;

BOOL BitBlt(HDC dest, int x, int y, int w, int h, HDC src, int xs, int ys, DWORD rop) {
    return StretchFrom(dest, x, y, w, h, src, xs, ys, w, h, rop);
}

BOOL StretchBlt(HDC dest, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs, DWORD rop) {
    return StretchFrom(dest, x, y, w, h, src, xs, ys, ws, hs, rop);
}

BOOL PatBlt(HDC dest, int x, int y, int w, int h, DWORD rop) {
    if (UsesSource(rop)) return FALSE;
    return StretchFrom(dest, x, y, w, h, nullptr, 0, 0, 0, 0, rop);
}

BOOL TransparentBlt(HDC dest, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs, UINT transparent) {
    COLORREF t = transparent & 0xFFFFFF;
    return StretchFrom(dest, x, y, w, h, src, xs, ys, ws, hs, SRCCOPY, &t);
}

int StretchDIBits(HDC hdc, int x, int y, int w, int h, int xs, int ys, int ws, int hs, const void* bits,
                  const BITMAPINFO* info, UINT usage, DWORD rop) {
    auto dc = GetDC(hdc);
    DibFormat f;
    if (!dc || !bits || !ParseDib(info, kDibLengthUnknown, usage, &f)) return 0;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, f.width, f.height);
    size_t size = (f.compression == BI_RLE8 || f.compression == BI_RLE4) && info->bmiHeader.biSizeImage
                      ? info->bmiHeader.biSizeImage
                      : std::numeric_limits<size_t>::max();
    if (!DibToSurface(info, kDibLengthUnknown, bits, size, usage, PaletteOf(dc.get()), s, 0, f.height)) {
        cairo_surface_destroy(s);
        return 0;
    }
    // The source's y counts from the bottom row of a bottom-up DIB.
    int top = f.topDown ? ys : ToLong((double)f.height - ys - hs);
    BlitSurface(*dc, x, y, w, h, s, xs, top, ws, hs, rop);
    cairo_surface_destroy(s);
    return hs < 0 ? -hs : hs;
}

int SetDIBitsToDevice(HDC hdc, int x, int y, DWORD w, DWORD h, int xs, int ys, UINT start, UINT lines,
                      const void* bits, const BITMAPINFO* info, UINT usage) {
    auto dc = GetDC(hdc);
    DibFormat f;
    if (!dc || !bits || !ParseDib(info, kDibLengthUnknown, usage, &f)) return 0;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, f.width, f.height);
    if (!DibToSurface(info, kDibLengthUnknown, bits, std::numeric_limits<size_t>::max(), usage, PaletteOf(dc.get()), s, (int)start, (int)lines)) {
        cairo_surface_destroy(s);
        return 0;
    }
    int width = ToLong(w), height = ToLong(h);
    int top = f.topDown ? ys : ToLong((double)f.height - ys - height);
    BlitSurface(*dc, x, y, width, height, s, xs, top, width, height, SRCCOPY);
    cairo_surface_destroy(s);
    return (int)lines;
}
