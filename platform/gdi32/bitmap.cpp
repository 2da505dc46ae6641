// Device-dependent bitmaps: CreateBitmap, CreateCompatibleBitmap, their bits and dimensions.
// Every bitmap keeps its pixels in a cairo RGB24 surface; a monochrome bitmap keeps only black
// and white there.
#include "gdi32/gdi32_internal.h"

#include <cstring>

namespace winport {
namespace gdi32 {

// The bitmap owns both its surface reference and dibBits, which must come from new[]. NewBitmap's
// early return on a failed surface also relies on this to release it.
Bitmap::~Bitmap() {
    if (surface) cairo_surface_destroy(surface);
    delete[] dibBits;
}

std::shared_ptr<Bitmap> NewBitmap(int width, int height, int bpp) {
    if (width <= 0 || height <= 0 || width > 32768 || height > 32768) return nullptr;
    // The limit on each side alone would let 32768 x 32768 through; this one stops at 2^28 pixels,
    // so 32768 x 8192 is the tallest at full width. At four bytes a pixel that is 1 GiB.
    if ((int64_t)width * height > (int64_t)1 << 28) return nullptr;
    auto b = std::make_shared<Bitmap>();
    b->surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    if (cairo_surface_status(b->surface) != CAIRO_STATUS_SUCCESS) return nullptr;
    b->width = width;
    b->height = height;
    b->bpp = bpp;
    // New bitmaps are black.
    cairo_surface_flush(b->surface);
    for (int y = 0; y < height; ++y) {
        uint32_t* row = b->Row(y);
        for (int x = 0; x < width; ++x) row[x] = 0xFF000000u;
    }
    // Pixels written through Row() bypass cairo, hence the flush before the loop and this mark
    // after it; ReadDdb keeps the same order.
    cairo_surface_mark_dirty(b->surface);
    return b;
}

// Brings the surface up to date with pixels written straight into dibBits. Does nothing for a
// bitmap that is not a DIB section.
void Bitmap::SyncFromDib() {
    if (!dibSection || !dibBits) return;
    DibToSurface(reinterpret_cast<const BITMAPINFO*>(dibInfo.data()), dibInfo.size(), dibBits, dibSize, DIB_RGB_COLORS, nullptr,
                 surface, 0, height);
}

void Bitmap::SyncToDib() {
    if (!dibSection || !dibBits) return;
    SurfaceToDib(surface, reinterpret_cast<BITMAPINFO*>(dibInfo.data()), dibBits, 0, height);
}

// Rows of device-dependent bits are word-aligned.
static size_t DdbStride(int width, int bpp) { return (size_t)((width * bpp + 15) / 16) * 2; }

// Takes only rows that lie whole within size and leaves the others as they were: with a stride of
// 4 and a size of 10, rows 0 and 1 are read and row 2, which would end at byte 12, is not.
static void ReadDdb(Bitmap& b, const BYTE* bits, size_t size) {
    size_t stride = DdbStride(b.width, b.bpp);
    cairo_surface_flush(b.surface);
    for (int y = 0; y < b.height && (size_t)(y + 1) * stride <= size; ++y) {
        const BYTE* s = bits + (size_t)y * stride;
        uint32_t* row = b.Row(y);
        for (int x = 0; x < b.width; ++x) {
            uint32_t v = 0;
            switch (b.bpp) {
            // The leftmost pixel is the highest bit: x = 10 is bit 0x20 of byte 1.
            case 1: v = (s[x / 8] & (0x80 >> (x % 8))) ? 0xFFFFFF : 0; break;
            case 16: {
                WORD w = (WORD)(s[2 * x] | (s[2 * x + 1] << 8));
                // Scaling by 255/31 and 255/63 makes full intensity exactly 255. WriteDdb's shifts
                // undo it without loss: red 16 becomes 131, and 131 >> 3 is 16 again.
                v = (((w >> 11) & 31) * 255 / 31) << 16 | (((w >> 5) & 63) * 255 / 63) << 8 | ((w & 31) * 255 / 31);
                break;
            }
            // Bytes lie blue, green, red in memory, so the first goes to the low end of the pixel.
            case 24: v = s[3 * x] | (s[3 * x + 1] << 8) | (s[3 * x + 2] << 16); break;
            case 32: v = s[4 * x] | (s[4 * x + 1] << 8) | (s[4 * x + 2] << 16); break;
            default: v = s[x] * 0x010101u; break;
            }
            row[x] = 0xFF000000u | v;
        }
    }
    cairo_surface_mark_dirty(b.surface);
}

// The counterpart of ReadDdb, with the same row layout. Returns the bytes of the whole rows
// written; a trailing part of a row in the buffer stays untouched and uncounted.
static size_t WriteDdb(Bitmap& b, BYTE* bits, size_t size) {
    size_t stride = DdbStride(b.width, b.bpp);
    cairo_surface_flush(b.surface);
    size_t written = 0;
    for (int y = 0; y < b.height && (size_t)(y + 1) * stride <= size; ++y) {
        BYTE* d = bits + (size_t)y * stride;
        // The 1-bit case only sets bits, so the row must start at zero. This also clears the
        // padding and the fourth byte of 32-bit pixels.
        memset(d, 0, stride);
        const uint32_t* row = b.Row(y);
        for (int x = 0; x < b.width; ++x) {
            uint32_t v = row[x];
            switch (b.bpp) {
            case 1: if (v & 0xFFFFFF) d[x / 8] |= 0x80 >> (x % 8); break;
            case 16: {
                WORD w = (WORD)((((v >> 16) & 0xFF) >> 3) << 11 | (((v >> 8) & 0xFF) >> 2) << 5 | ((v & 0xFF) >> 3));
                d[2 * x] = (BYTE)w;
                d[2 * x + 1] = (BYTE)(w >> 8);
                break;
            }
            case 24: d[3 * x] = (BYTE)v; d[3 * x + 1] = (BYTE)(v >> 8); d[3 * x + 2] = (BYTE)(v >> 16); break;
            case 32: d[4 * x] = (BYTE)v; d[4 * x + 1] = (BYTE)(v >> 8); d[4 * x + 2] = (BYTE)(v >> 16); break;
            default: d[x] = (BYTE)((((v >> 16) & 0xFF) * 30 + ((v >> 8) & 0xFF) * 59 + (v & 0xFF) * 11) / 100); break;
            }
        }
        written += stride;
    }
    return written;
}

}  // namespace gdi32
}  // namespace winport

using namespace winport::gdi32;

// When bits is given, the caller must supply every row, each padded to two bytes: a 17-pixel row
// at 1 bit takes 4 bytes. Without bits the bitmap stays black.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bpp, const void* bits) {
    if (planes != 1) return nullptr;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return nullptr;
    auto b = NewBitmap(width, height, (int)bpp);
    if (!b) return nullptr;
    if (bits) ReadDdb(*b, static_cast<const BYTE*>(bits), DdbStride(width, bpp) * height);
    return (HBITMAP)Register(b);
}

// The row length follows from width and depth; bmWidthBytes is not consulted.
HBITMAP CreateBitmapIndirect(const BITMAP* bm) {
    if (!bm) return nullptr;
    return CreateBitmap(bm->bmWidth, bm->bmHeight, bm->bmPlanes, bm->bmBitsPixel, bm->bmBits);
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
    auto dc = GetDC(hdc);
    if (!dc) return nullptr;
    // A memory DC that still holds its first (monochrome) bitmap makes monochrome bitmaps.
    int bpp = (dc->type == DCType::Memory && dc->bitmap && dc->bitmap->bpp == 1) ? 1 : 32;
    // A zero extent yields a 1 x 1 monochrome bitmap instead of a failure. Negative extents go on
    // to NewBitmap, which refuses them.
    if (width == 0 || height == 0) {
        width = height = 1;
        bpp = 1;
    }
    auto b = NewBitmap(width, height, bpp);
    if (!b) return nullptr;
    return (HBITMAP)Register(b);
}

HBITMAP CreateDiscardableBitmap(HDC hdc, int width, int height) { return CreateCompatibleBitmap(hdc, width, height); }

LONG GetBitmapBits(HBITMAP bitmap, LONG size, LPVOID bits) {
    Held<Bitmap> b = HoldAs<Bitmap>(bitmap, Kind::Bitmap);
    if (!b || size < 0) return 0;
    // The program may have drawn into dibBits directly, and WriteDdb reads only the surface.
    if (b->dibSection) b->SyncFromDib();
    // Without a buffer the answer is the size needed: 100 x 10 at 1 bit gives 14 bytes a row, 140
    // in all.
    if (!bits) return (LONG)(DdbStride(b->width, b->bpp) * b->height);
    return (LONG)WriteDdb(*b, static_cast<BYTE*>(bits), (size_t)size);
}

LONG SetBitmapBits(HBITMAP bitmap, DWORD size, const void* bits) {
    Held<Bitmap> b = HoldAs<Bitmap>(bitmap, Kind::Bitmap);
    if (!b || !bits) return 0;
    size_t stride = DdbStride(b->width, b->bpp);
    ReadDdb(*b, static_cast<const BYTE*>(bits), size);
    // ReadDdb changed only the surface, so the new pixels are carried over to the memory the
    // program sees.
    if (b->dibSection) b->SyncToDib();
    return (LONG)std::min<size_t>(size, stride * b->height);
}

BOOL GetBitmapDimensionEx(HBITMAP bitmap, LPSIZE size) {
    Held<Bitmap> b = HoldAs<Bitmap>(bitmap, Kind::Bitmap);
    if (!b || !size) return FALSE;
    *size = b->dimension;
    return TRUE;
}

// Stores a pair of numbers for GetBitmapDimensionEx to hand back; the pixel width and height do
// not change.
BOOL SetBitmapDimensionEx(HBITMAP bitmap, int width, int height, LPSIZE old) {
    Held<Bitmap> b = HoldAs<Bitmap>(bitmap, Kind::Bitmap);
    if (!b) return FALSE;
    // The previous value must be copied out before the next line overwrites it.
    if (old) *old = b->dimension;
    b->dimension = SIZE{width, height};
    return TRUE;
}
