// Brushes: solid, hatched, pattern and DIB pattern brushes, and the brush origin.
#include "gdi32/gdi32_internal.h"

#include <cstring>

using namespace winport::gdi32;

// Turns brush requests into Brush objects, which Register makes into handles, and works out the
// colour a brush gives at one pixel. Pattern sources are copied at creation into a flat array, row
// after row, so painting needs neither the source bitmap nor the DIB again. BrushPixel later joins
// the brush with the DC's origins, background mode, colours and palette. Brush colours are kept as
// the caller gave them and resolved only at painting, so the same brush can look different on two
// DCs.
HBRUSH CreateSolidBrush(COLORREF color) {
    auto b = std::make_shared<Brush>();
    b->color = color;
    return (HBRUSH)Register(b);
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
    // HatchBit answers false for numbers outside this range, so a bad hatch is refused here
    // instead of becoming a brush that shows only background.
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return nullptr;
    auto b = std::make_shared<Brush>();
    b->style = BS_HATCHED;
    b->hatch = hatch;
    b->color = color;
    return (HBRUSH)Register(b);
}

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
    Held<Bitmap> bm = HoldAs<Bitmap>(bitmap, Kind::Bitmap);
    if (!bm || bm->width <= 0 || bm->height <= 0) return nullptr;
    auto b = std::make_shared<Brush>();
    b->style = BS_PATTERN;
    b->patternWidth = bm->width;
    b->patternHeight = bm->height;
    // Marks the pattern as two-valued: BrushPixel then swaps in the DC's text and background
    // colours at painting time.
    b->monoPattern = bm->bpp == 1;
    // The application can write a DIB section's bits directly, so they are brought into the
    // surface before its rows are read.
    if (bm->dibSection) bm->SyncFromDib();
    cairo_surface_flush(bm->surface);
    for (int y = 0; y < bm->height; ++y) {
        const uint32_t* row = bm->Row(y);
        // Dropping the top byte matters for monochrome patterns: black held as 0xFF000000 becomes
        // 0, and BrushPixel tells the two colours apart by zero and nonzero.
        for (int x = 0; x < bm->width; ++x) b->pattern.push_back(row[x] & 0xFFFFFF);
    }
    return (HBRUSH)Register(b);
}

HBRUSH CreateDIBPatternBrushPt(const void* packed, UINT usage) {
    if (!packed) return nullptr;
    const BITMAPINFO* info = static_cast<const BITMAPINFO*>(packed);
    DibFormat f;
    if (!ParseDib(info, kDibLengthUnknown, usage, &f) || f.width > 4096 || f.height > 4096) return nullptr;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, f.width, f.height);
    const BYTE* bits = static_cast<const BYTE*>(packed) + f.headerSize;
    // The surface is only a scratch target for decoding, so both this failure path and the normal
    // path must destroy it.
    if (!DibToSurface(info, kDibLengthUnknown, bits, f.stride * f.height, usage, nullptr, s, 0, f.height)) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    auto b = std::make_shared<Brush>();
    b->style = BS_DIBPATTERN;
    b->patternWidth = f.width;
    b->patternHeight = f.height;
    for (int y = 0; y < f.height; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) +
                                                                (size_t)y * cairo_image_surface_get_stride(s));
        for (int x = 0; x < f.width; ++x) b->pattern.push_back(row[x] & 0xFFFFFF);
    }
    cairo_surface_destroy(s);
    const BYTE* p = static_cast<const BYTE*>(packed);
    b->packedDib.assign(p, p + f.headerSize + f.stride * f.height);
    return (HBRUSH)Register(b);
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* lb) {
    if (!lb) return nullptr;
    switch (lb->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(lb->lbColor);
    case BS_NULL: {
        auto b = std::make_shared<Brush>();
        b->style = BS_NULL;
        return (HBRUSH)Register(b);
    }
    case BS_HATCHED: return CreateHatchBrush((int)lb->lbHatch, lb->lbColor);
    case BS_PATTERN: return CreatePatternBrush((HBITMAP)lb->lbHatch);
    // For this style lbHatch carries the pointer to the packed DIB, and the low word of lbColor
    // says how its colour table is to be read.
    case BS_DIBPATTERNPT: return CreateDIBPatternBrushPt((const void*)lb->lbHatch, lb->lbColor & 0xFFFF);
    default: return nullptr;
    }
}

BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT old) {
    auto dc = GetDC(hdc);
    if (!dc) return FALSE;
    if (old) *old = dc->s.brushOrg;
    // Nothing is repainted; BrushPixel reads the origin for each pixel, so the change affects
    // later drawing only.
    dc->s.brushOrg = POINT{x, y};
    return TRUE;
}

BOOL GetBrushOrgEx(HDC hdc, LPPOINT org) {
    auto dc = GetDC(hdc);
    if (!dc || !org) return FALSE;
    *org = dc->s.brushOrg;
    return TRUE;
}

namespace winport {
namespace gdi32 {

// The 8x8 hatch patterns, one bit per pixel set where the hatch colour goes.
static bool HatchBit(int hatch, int x, int y) {
    x &= 7;
    y &= 7;
    switch (hatch) {
    case HS_HORIZONTAL: return y == 7;
    case HS_VERTICAL: return x == 7;
    // The mask makes the diagonal repeat across negative differences too: (3,3) gives 0 and is
    // set, while (0,1) gives -1 & 7 = 7 and is not.
    case HS_FDIAGONAL: return ((x - y) & 7) == 0;
    case HS_BDIAGONAL: return ((x + y) & 7) == 7;
    case HS_CROSS: return y == 7 || x == 7;
    case HS_DIAGCROSS: return ((x - y) & 7) == 0 || ((x + y) & 7) == 7;
    default: return false;
    }
}

bool BrushPixel(const DC& dc, const Brush& b, int x, int y, uint32_t* out) {
    // Patterns are aligned on the brush origin in device space (any origin a caller or a
    // metafile sets: the offsets taken in 64 bits).
    const int64_t px = (int64_t)x - dc.origin.x - dc.s.brushOrg.x;
    const int64_t py = (int64_t)y - dc.origin.y - dc.s.brushOrg.y;
    switch (b.style) {
    case BS_NULL:
        return false;
    case BS_HATCHED:
        // Masking with 7 also wraps positions left of or above the origin: -1 becomes 7, the last
        // column of the previous cell.
        if (HatchBit(b.hatch, (int)(px & 7), (int)(py & 7))) {
            *out = ToPixel(Resolve(dc, b.color));
            return true;
        }
        // Returning false tells the caller to leave the pixel alone, and *out is not written.
        if (dc.s.bkMode == TRANSPARENT) return false;
        *out = ToPixel(Resolve(dc, dc.s.bkColor));
        return true;
    case BS_PATTERN:
    case BS_DIBPATTERN:
    case BS_DIBPATTERNPT: {
        int w = b.patternWidth, h = b.patternHeight;
        if (w <= 0 || h <= 0) return false;
        // C++ remainders take the sign of the dividend, hence the second step: for w = 5 and px =
        // -1, -1 % 5 is -1, plus 5 is 4, the last column.
        const int64_t ix = ((px % w) + w) % w, iy = ((py % h) + h) % h;
        uint32_t p = b.pattern[(size_t)iy * w + ix];
        // A zero pattern pixel takes the text colour and a nonzero one the background colour, both
        // from the DC being painted.
        if (b.monoPattern) p = p ? ToPixel(Resolve(dc, dc.s.bkColor)) : ToPixel(Resolve(dc, dc.s.textColor));
        *out = p;
        return true;
    }
    default: {
        COLORREF c = b.color;
        // The stock DC_BRUSH has no fixed colour of its own; it is recognised by handle and
        // follows SetDCBrushColor without being selected again.
        if (b.handle == Stock(DC_BRUSH)) c = dc.s.dcBrushColor;
        *out = ToPixel(Resolve(dc, c));
        return true;
    }
    }
}

}  // namespace gdi32
}  // namespace winport
