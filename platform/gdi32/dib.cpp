// Device-independent bitmaps on device contexts and bitmaps: CreateDIBitmap, CreateDIBSection,
// GetDIBits, SetDIBits and colour tables (the DIB format itself is read in common/dib.cpp).
#include "gdi32/gdi32_internal.h"

#include <cstring>
#include <limits>

namespace winport {
namespace gdi32 {

// Moves pixels between device-independent bitmaps and the 32-bit surfaces that bitmaps are drawn
// on, and manages DIB sections and their colour tables. ParseDib checks a header and DibToSurface
// or SurfaceToDib converts the rows. A DIB section has its pixels twice, in bits the application
// can write and in the surface, so SyncFromDib has to run before the surface is read and SyncToDib
// after it is changed. Where a DC and a bitmap are both needed, the DC is taken first. PaletteCopy
// copies a palette's entries while holding it, so that its lock need not be kept during a
// conversion.
PaletteCopy::PaletteCopy(const DC* dc) {
    if (!dc || !dc->s.palette) return;
    Held<Palette> palette(dc->s.palette);
    entries_ = palette->entries;
    has_ = true;
}

// The colour table GetDIBits gives for a depth: black and white, the sixteen VGA colours, or
// a colour cube with greys.
static void DefaultTable(int bpp, RGBQUAD* t) {
    // The caller's table must have room for 2, 16 or 256 entries; other depths leave it untouched.
    if (bpp == 1) {
        t[0] = RGBQUAD{0, 0, 0, 0};
        t[1] = RGBQUAD{255, 255, 255, 0};
    } else if (bpp == 4) {
        static const BYTE vga[16][3] = {{0, 0, 0}, {128, 0, 0}, {0, 128, 0}, {128, 128, 0}, {0, 0, 128}, {128, 0, 128},
                                        {0, 128, 128}, {128, 128, 128}, {192, 192, 192}, {255, 0, 0}, {0, 255, 0},
                                        {255, 255, 0}, {0, 0, 255}, {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
        // RGBQUAD stores blue first and the table above red first, hence the reversed indices.
        for (int i = 0; i < 16; ++i) t[i] = RGBQUAD{vga[i][2], vga[i][1], vga[i][0], 0};
    } else if (bpp == 8) {
        int i = 0;
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b) t[i++] = RGBQUAD{(BYTE)(b * 51), (BYTE)(g * 51), (BYTE)(r * 51), 0};
        // The cube fills 6 * 6 * 6 = 216 entries and the remaining 40 run from black to white: 216
        // gives 0, 217 gives 255 / 39 = 6, and 255 gives 255.
        for (; i < 256; ++i) {
            BYTE v = (BYTE)((i - 216) * 255 / 39);
            t[i] = RGBQUAD{v, v, v, 0};
        }
    }
}

}  // namespace gdi32
}  // namespace winport

using namespace winport::gdi32;

int SetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage) {
    Held<DC> dc = hdc ? GetDC(hdc) : Held<DC>();
    Held<Bitmap> b = HoldAs<Bitmap>(bitmap, Kind::Bitmap);
    DibFormat f;
    if (!b || !bits || !ParseDib(info, kDibLengthUnknown, usage, &f)) return 0;
    // Picks up what the application wrote directly. Without it, the copy back at the end would
    // overwrite those writes in rows this call does not touch.
    if (b->dibSection) b->SyncFromDib();
    size_t size = f.compression == BI_RGB || f.compression == BI_BITFIELDS
                      ? f.stride * std::min<UINT>(lines, (UINT)f.height)
                      : (info->bmiHeader.biSizeImage ? info->bmiHeader.biSizeImage : std::numeric_limits<size_t>::max());
    if (!DibToSurface(info, kDibLengthUnknown, bits, size, usage, PaletteOf(dc.get()), b->surface, (int)start, (int)lines)) return 0;
    if (b->bpp == 1) {
        for (int y = 0; y < b->height; ++y) {
            uint32_t* row = b->Row(y);
            // Even a 1-bit bitmap is held as 32-bit pixels, so the converted colours have to be
            // reduced to its two values with the top byte set.
            for (int x = 0; x < b->width; ++x) row[x] = 0xFF000000u | ToMono(row[x]);
        }
    }
    if (b->dibSection) b->SyncToDib();
    // Counts the rows that exist from start on: for height 10, start 8 and 5 lines it is 2.
    // Limiting start to the height first keeps the unsigned subtraction from wrapping when start
    // lies beyond the end.
    return (int)std::min<UINT>(lines, (UINT)f.height - std::min<UINT>(start, (UINT)f.height));
}

int GetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO info, UINT usage) {
    auto dc = GetDC(hdc);
    Held<Bitmap> b = HoldAs<Bitmap>(bitmap, Kind::Bitmap);
    if (!b || !dc || !info || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER)) return 0;
    BITMAPINFOHEADER& h = info->bmiHeader;
    // A bit count of 0 asks for a description. With no buffer the call ends there; with one, it
    // goes on and copies in the format just filled in.
    if (h.biBitCount == 0) {
        // Describe the bitmap.
        h.biWidth = b->width;
        h.biHeight = b->height;
        h.biPlanes = 1;
        // Reports the depth of the surface, so a colour DIB section is described as 32 bits
        // whatever its own depth.
        h.biBitCount = (WORD)(b->bpp == 1 ? 1 : 32);
        h.biCompression = BI_RGB;
        h.biSizeImage = (DWORD)DibImageSize(b->width, b->height, h.biBitCount);
        h.biClrUsed = 0;
        h.biClrImportant = 0;
        if (!bits) return b->height;
    }
    if (h.biBitCount <= 8 && h.biClrUsed == 0) DefaultTable(h.biBitCount, info->bmiColors);
    if (h.biBitCount <= 8 && h.biClrUsed) DefaultTable(h.biBitCount, info->bmiColors);
    DibFormat f;
    // Rows are not scaled, so the width must match the bitmap's.
    if (h.biWidth != b->width || !ParseDib(info, kDibLengthUnknown, DIB_RGB_COLORS, &f)) return 0;
    if (h.biSizeImage == 0) h.biSizeImage = (DWORD)DibImageSize(f.width, f.height, f.bpp);
    if (usage == DIB_PAL_COLORS && h.biBitCount <= 8) {
        WORD* idx = reinterpret_cast<WORD*>(info->bmiColors);
        for (int i = 0; i < f.colors; ++i) idx[i] = (WORD)i;
    }
    // With a depth given but no buffer, the header and colour table are already filled and only
    // the row count is returned.
    if (!bits) return (int)std::min<UINT>(lines, (UINT)f.height);
    if (b->dibSection) b->SyncFromDib();
    if (start >= (UINT)f.height) return 0;
    // The test above guarantees that start is below the height, so this cannot wrap: height 10,
    // start 8 and 5 lines leave 2.
    lines = std::min<UINT>(lines, (UINT)f.height - start);
    // The DIB's rows are the bitmap's when the heights agree.
    SurfaceToDib(b->surface, info, bits, (int)start, (int)lines);
    return (int)lines;
}

HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* info,
                       UINT usage) {
    if (!header || header->biSize < sizeof(BITMAPINFOHEADER)) return nullptr;
    // A negative height marks a top-down DIB; the bitmap itself needs the plain size.
    LONG h = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    HBITMAP bm;
    if (hdc) {
        bm = CreateCompatibleBitmap(hdc, header->biWidth, h);
    } else {
        // With no DC to match, the bitmap is monochrome.
        bm = CreateBitmap(header->biWidth, h, 1, 1, nullptr);
    }
    if (!bm) return nullptr;
    // If the flag is set but the bits or the info are missing, the bitmap is still returned, just
    // not initialised.
    if ((init & CBM_INIT) && bits && info) {
        auto b = LookupAs<Bitmap>(bm, Kind::Bitmap);
        DibFormat f;
        if (!ParseDib(info, kDibLengthUnknown, usage, &f) ||
            !DibToSurface(info, kDibLengthUnknown, bits, std::numeric_limits<size_t>::max(), usage, PaletteOf(hdc ? GetDC(hdc).get() : nullptr),
                          b->surface, 0, f.height)) {
            // The bitmap is already registered, so it has to be deleted here or its handle would
            // leak.
            DeleteObject(bm);
            return nullptr;
        }
    }
    return bm;
}

HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE, DWORD) {
    // Cleared before any check, so the failure returns leave the caller with null and not a stale
    // pointer.
    if (bits) *bits = nullptr;
    DibFormat f;
    // Run-length rows have no fixed stride, so an application could not address pixels in them
    // directly.
    if (!ParseDib(info, kDibLengthUnknown, usage, &f) || f.compression == BI_RLE8 || f.compression == BI_RLE4) return nullptr;
    auto b = NewBitmap(f.width, f.height, f.bpp);
    if (!b) return nullptr;
    b->dibSection = true;
    // Keep the header and an RGB colour table (palette indices resolved now).
    size_t tableBytes = (size_t)f.colors * 4;
    size_t masks = f.compression == BI_BITFIELDS ? 12 : 0;
    // The stored block is a 40-byte header, then three 4-byte masks if used, then the colours: 40
    // + 256 * 4 = 1064 bytes for a full 8-bit table.
    b->dibInfo.assign(sizeof(BITMAPINFOHEADER) + masks + tableBytes, 0);
    memcpy(b->dibInfo.data(), info, sizeof(BITMAPINFOHEADER));
    BITMAPINFOHEADER* h = reinterpret_cast<BITMAPINFOHEADER*>(b->dibInfo.data());
    // A longer header is cut to the basic one, so its size field must be corrected to match the
    // layout.
    h->biSize = sizeof(BITMAPINFOHEADER);
    // The colour table functions use this as their limit, so it holds the real entry count even if
    // the caller's header left it 0.
    h->biClrUsed = (DWORD)f.colors;
    if (masks) memcpy(b->dibInfo.data() + sizeof(BITMAPINFOHEADER), f.masks, 12);
    Held<DC> dc = hdc ? GetDC(hdc) : Held<DC>();
    std::vector<uint32_t> table = DibColorTable(info, f, usage, PaletteOf(dc.get()));
    for (int i = 0; i < f.colors; ++i) {
        // Table values hold blue in the low byte: 0x112233 gives blue 0x33, green 0x22 and red
        // 0x11.
        RGBQUAD q{(BYTE)table[i], (BYTE)(table[i] >> 8), (BYTE)(table[i] >> 16), 0};
        memcpy(b->dibInfo.data() + sizeof(BITMAPINFOHEADER) + masks + 4 * i, &q, 4);
    }
    b->dibSize = f.stride * f.height;
    // The parentheses zero the memory, and the sync below makes the surface agree with it from the
    // start.
    b->dibBits = new BYTE[b->dibSize]();
    b->SyncFromDib();
    // The application may write through this pointer at any time without a call, which is why
    // other functions sync before they read the surface.
    if (bits) *bits = b->dibBits;
    return (HBITMAP)Register(b);
}

// The DIB section selected into a DC, locked, with the DC locked first; empty for another DC.
struct DibOf {
    explicit DibOf(HDC hdc) : dc(GetDC(hdc)) {
        if (dc && dc->bitmap && dc->bitmap->dibSection) bitmap = std::make_unique<Held<Bitmap>>(dc->bitmap);
    }
    explicit operator bool() const { return bitmap != nullptr; }
    // Valid only after the bool test has succeeded, since the pointer is null for other DCs.
    Bitmap* operator->() const { return bitmap->get(); }
    Held<DC> dc;
    // Declared after dc so that it is destroyed first: the bitmap is released before the DC, the
    // reverse of how they were taken.
    std::unique_ptr<Held<Bitmap>> bitmap;
};

UINT GetDIBColorTable(HDC hdc, UINT start, UINT count, RGBQUAD* colors) {
    DibOf b(hdc);
    if (!b || !colors) return 0;
    const BITMAPINFOHEADER* h = reinterpret_cast<const BITMAPINFOHEADER*>(b->dibInfo.data());
    if (h->biBitCount > 8 || start >= h->biClrUsed) return 0;
    // Cuts the request at the table's end: with 256 entries, start 250 and count 10 copy 6.
    count = std::min(count, h->biClrUsed - start);
    memcpy(colors, b->dibInfo.data() + sizeof(BITMAPINFOHEADER) + 4 * start, 4 * count);
    return count;
}

UINT SetDIBColorTable(HDC hdc, UINT start, UINT count, const RGBQUAD* colors) {
    DibOf b(hdc);
    if (!b || !colors) return 0;
    BITMAPINFOHEADER* h = reinterpret_cast<BITMAPINFOHEADER*>(b->dibInfo.data());
    if (h->biBitCount > 8 || start >= h->biClrUsed) return 0;
    count = std::min(count, h->biClrUsed - start);
    memcpy(b->dibInfo.data() + sizeof(BITMAPINFOHEADER) + 4 * start, colors, 4 * count);
    // The surface holds finished colours, not indices, so it has to be rebuilt from the bits for
    // existing pixels to show the new table.
    b->SyncFromDib();
    return count;
}
