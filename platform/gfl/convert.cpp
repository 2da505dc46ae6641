// Picture conversions: resampling (gflResize), grey and colour (gflChangeColorDepth), and
// pictures to and from device-dependent bitmaps of the drawing module.
#include "gfl/gfl_internal.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

using namespace winport::gfl;

// Makes new pictures out of existing ones and leaves the source untouched. Each conversion checks
// its arguments, sets the result to null, fills a fresh picture or bitmap row by row, and hands it
// over only once it is complete, so a failure leaves null behind. Rows are found through
// BytesPerLine on each side, because source rows may be padded. The device bitmap conversions meet
// Windows halfway, in top-down 32-bit pixels.
GFL_ERROR gflResize(const GFL_BITMAP* src, GFL_BITMAP** dst, GFL_INT32 width, GFL_INT32 height, GFL_UINT32 method,
                    GFL_UINT32) {
    if (!src || !src->Data || !dst || width <= 0 || height <= 0) return GFL_ERROR_BAD_PARAMETERS;
    *dst = nullptr;
    GFL_BITMAP* d = Alloc(src->Type, width, height);
    if (!d) return GFL_ERROR_NO_MEMORY;
    int c = src->ComponentsPerPixel;
    double sx = (double)src->Width / width, sy = (double)src->Height / height;
    for (GFL_INT32 y = 0; y < height; ++y) {
        GFL_UINT8* out = d->Data + (size_t)y * d->BytesPerLine;
        // Pixel centres are matched rather than corners. Shrinking 4 rows to 2 makes sy 2, so row
        // 0 lands at 0.5, halfway between source rows 0 and 1.
        double fy = (y + 0.5) * sy - 0.5;
        for (GFL_INT32 x = 0; x < width; ++x) {
            double fx = (x + 0.5) * sx - 0.5;
            if (method == GFL_RESIZE_QUICK) {
                // Takes the source pixel under the centre of the target pixel: from 4 columns to
                // 2, x = 0 reads column 1 and x = 1 reads column 3. The minimum keeps a product
                // that rounds up to the width inside the row.
                GFL_INT32 ix = std::min<GFL_INT32>(src->Width - 1, (GFL_INT32)((x + 0.5) * sx));
                GFL_INT32 iy = std::min<GFL_INT32>(src->Height - 1, (GFL_INT32)((y + 0.5) * sy));
                memcpy(out + (size_t)x * c, src->Data + (size_t)iy * src->BytesPerLine + (size_t)ix * c, c);
                continue;
            }
            // Bilinear between the four nearest source pixels.
            GFL_INT32 x0 = (GFL_INT32)std::floor(fx), y0 = (GFL_INT32)std::floor(fy);
            // floor matters when enlarging: from 2 columns to 4, x = 0 gives fx = -0.25, so x0 is
            // -1 and ax 0.75. A plain cast would give 0 and a negative weight.
            double ax = fx - x0, ay = fy - y0;
            // Neighbours outside the picture repeat the edge pixel, so the -1 and Width that arise
            // at the borders never reach memory.
            auto px = [&](GFL_INT32 xx, GFL_INT32 yy, int k) {
                xx = std::max(0, std::min(src->Width - 1, xx));
                yy = std::max(0, std::min(src->Height - 1, yy));
                return (double)src->Data[(size_t)yy * src->BytesPerLine + (size_t)xx * c + k];
            };
            for (int k = 0; k < c; ++k) {
                double v = (px(x0, y0, k) * (1 - ax) + px(x0 + 1, y0, k) * ax) * (1 - ay) +
                           (px(x0, y0 + 1, k) * (1 - ax) + px(x0 + 1, y0 + 1, k) * ax) * ay;
                // The limits keep rounding noise in the sums inside a byte, and lround rounds to
                // nearest where a cast would darken.
                out[(size_t)x * c + k] = (GFL_UINT8)std::lround(std::max(0.0, std::min(255.0, v)));
            }
        }
    }
    d->Xdpi = src->Xdpi;
    d->Ydpi = src->Ydpi;
    *dst = d;
    return GFL_NO_ERROR;
}

GFL_ERROR gflChangeColorDepth(const GFL_BITMAP* src, GFL_BITMAP** dst, GFL_UINT32 mode, GFL_UINT32) {
    if (!src || !src->Data || !dst) return GFL_ERROR_BAD_PARAMETERS;
    *dst = nullptr;
    // Type 0 stands for a mode that is not handled here and is refused before anything is
    // allocated.
    GFL_UINT16 type = mode == GFL_MODE_TO_256GREY ? GFL_GREY : mode == GFL_MODE_TO_RGB ? GFL_RGB
                    : mode == GFL_MODE_TO_RGBA ? GFL_RGBA : 0;
    if (!type) return GFL_ERROR_BAD_PARAMETERS;
    GFL_BITMAP* d = Alloc(type, src->Width, src->Height);
    if (!d) return GFL_ERROR_NO_MEMORY;
    int sc = src->ComponentsPerPixel, dc = d->ComponentsPerPixel;
    for (GFL_INT32 y = 0; y < src->Height; ++y)
        for (GFL_INT32 x = 0; x < src->Width; ++x) {
            const GFL_UINT8* s = src->Data + (size_t)y * src->BytesPerLine + (size_t)x * sc;
            GFL_UINT8* o = d->Data + (size_t)y * d->BytesPerLine + (size_t)x * dc;
            // A grey source repeats its one component as red, green and blue, and a source without
            // alpha counts as opaque.
            GFL_UINT8 r = s[0], g = sc >= 3 ? s[1] : s[0], b = sc >= 3 ? s[2] : s[0], a = sc == 4 ? s[3] : 255;
            if (dc == 1) {
                // The weights add up to 1000 and the 500 rounds to nearest: white stays 255, and
                // pure red gives 76745 / 1000 = 76.
                o[0] = (GFL_UINT8)((r * 299 + g * 587 + b * 114 + 500) / 1000);
            } else {
                o[0] = r;
                o[1] = g;
                o[2] = b;
                if (dc == 4) o[3] = a;
            }
        }
    d->Xdpi = src->Xdpi;
    d->Ydpi = src->Ydpi;
    *dst = d;
    return GFL_NO_ERROR;
}

GFL_ERROR gflConvertBitmapIntoDDB(const GFL_BITMAP* bm, HBITMAP* ddb) {
    if (!bm || !bm->Data || !ddb) return GFL_ERROR_BAD_PARAMETERS;
    *ddb = nullptr;
    int c = bm->ComponentsPerPixel;
    BITMAPINFO bi{};
    // The negative height declares the rows top-down, as the picture stores them; a positive one
    // would turn it upside down. At 32 bits a pixel, rows need no padding.
    bi.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), bm->Width, -bm->Height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<uint32_t> px((size_t)bm->Width * bm->Height);
    for (GFL_INT32 y = 0; y < bm->Height; ++y)
        for (GFL_INT32 x = 0; x < bm->Width; ++x) {
            const GFL_UINT8* s = bm->Data + (size_t)y * bm->BytesPerLine + (size_t)x * c;
            uint32_t r = s[0], g = c >= 3 ? s[1] : s[0], b = c >= 3 ? s[2] : s[0];
            // BI_RGB keeps blue in the lowest byte, the reverse of the picture's byte order. Alpha
            // is not carried over.
            px[(size_t)y * bm->Width + x] = r << 16 | g << 8 | b;
        }
    HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    HBITMAP h = CreateCompatibleBitmap(screen, bm->Width, bm->Height);
    // SetDIBits returns the number of rows it set, so anything short of the full height counts as
    // failure and the new bitmap is deleted below.
    bool ok = h && SetDIBits(screen, h, 0, (UINT)bm->Height, px.data(), &bi, DIB_RGB_COLORS) == bm->Height;
    DeleteDC(screen);
    if (!ok) {
        if (h) DeleteObject(h);
        return GFL_ERROR_NO_MEMORY;
    }
    *ddb = h;
    return GFL_NO_ERROR;
}

GFL_ERROR gflConvertDDBIntoBitmap(HBITMAP ddb, GFL_BITMAP** out) {
    if (!out) return GFL_ERROR_BAD_PARAMETERS;
    *out = nullptr;
    BITMAP info;
    // Accepts an answer that lacks only the pointer to the bits, BITMAP's last member, which is
    // not used here. The casts keep the comparison signed.
    if (GetObjectA(ddb, sizeof info, &info) < (int)sizeof(BITMAP) - (int)sizeof(void*)) return GFL_ERROR_BAD_BITMAP;
    // Clearing is skipped because the loops below write each pixel; if a band cannot be read, the
    // picture is freed instead of returned.
    GFL_BITMAP* bm = Alloc(GFL_RGB, info.bmWidth, info.bmHeight, false);
    if (!bm) return GFL_ERROR_NO_MEMORY;
    // In bands of rows through a buffer of 32-bit pixels that stays in the cache, rather than
    // through a copy of the whole picture.
    const GFL_INT32 band = 32;
    BITMAPINFO bi{};
    bi.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), info.bmWidth, -info.bmHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<uint32_t> px((size_t)info.bmWidth * band);
    HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    bool read = true;
    for (GFL_INT32 top = 0; top < bm->Height && read; top += band) {
        // The last band may be shorter: 70 rows are read as 32, 32 and 6.
        const GFL_INT32 rows = std::min(band, bm->Height - top);
        // A short count clears read, which skips the copy of this band and ends the outer loop.
        read = GetDIBits(screen, ddb, (UINT)top, (UINT)rows, px.data(), &bi, DIB_RGB_COLORS) == rows;
        for (GFL_INT32 y = 0; y < rows && read; ++y) {
            const uint32_t* s = px.data() + (size_t)y * bm->Width;
            GFL_UINT8* d = bm->Data + (size_t)(top + y) * bm->BytesPerLine;
            for (GFL_INT32 x = 0; x < bm->Width; ++x, d += 3) {
                d[0] = (GFL_UINT8)(s[x] >> 16);
                d[1] = (GFL_UINT8)(s[x] >> 8);
                d[2] = (GFL_UINT8)s[x];
            }
        }
    }
    DeleteDC(screen);
    if (!read) {
        gflFreeBitmap(bm);
        return GFL_ERROR_BAD_BITMAP;
    }
    // Replaces the 72 that Alloc sets.
    bm->Xdpi = bm->Ydpi = 96;
    *out = bm;
    return GFL_NO_ERROR;
}
