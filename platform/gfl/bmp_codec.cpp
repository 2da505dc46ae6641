// BMP pictures, our own: Windows bitmap files of every depth and compression the drawing
// layer's DIB reader knows, read as RGB; written as 24-bit files (grey pictures as 8-bit files
// with a grey palette).
#include "gfl/gfl_internal.h"
#include "common/dib.h"

#include <cmath>
#include <cstring>

namespace winport {
namespace gfl {

// Sets *out only on success, and the bitmap then belongs to the caller. Each failure after the
// surface is made destroys it before returning.
GFL_ERROR DecodeBmp(const Bytes& in, GFL_BITMAP** out) {
    if (in.size() < sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)) return GFL_ERROR_FILE_READ;
    BITMAPFILEHEADER fh;
    memcpy(&fh, in.data(), sizeof fh);
    // The info header with its colour table, copied so that it is aligned.
    Bytes header(in.begin() + sizeof fh, in.end());
    const BITMAPINFO* info = reinterpret_cast<const BITMAPINFO*>(header.data());
    DibFormat f;
    if (!ParseDib(info, header.size(), DIB_RGB_COLORS, &f) || FileDibTooLarge(f)) return GFL_ERROR_FILE_READ;
    size_t tableEnd = sizeof fh + f.headerSize;
    if (tableEnd > in.size()) return GFL_ERROR_FILE_READ;
    // The file's own pixel offset is used only if it lies behind the colour table and inside the
    // file. Otherwise the pixels are taken to follow the table: an offset of 0 in a 24-bit file
    // with a 40-byte header and no table becomes 54.
    size_t bitsAt = fh.bfOffBits >= tableEnd && fh.bfOffBits < in.size() ? fh.bfOffBits : tableEnd;
    size_t bitsSize = in.size() - bitsAt;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, f.width, f.height);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return GFL_ERROR_NO_MEMORY;
    }
    // Every depth and compression is turned into one 32-bit format here, so the loop below has a
    // single layout to read.
    if (!DibToSurface(info, header.size(), in.data() + bitsAt, bitsSize, DIB_RGB_COLORS, nullptr, s, 0, f.height)) {
        cairo_surface_destroy(s);
        return GFL_ERROR_FILE_READ;
    }
    GFL_BITMAP* bm = Alloc(GFL_RGB, f.width, f.height);
    if (!bm) {
        cairo_surface_destroy(s);
        return GFL_ERROR_NO_MEMORY;
    }
    // Cairo requires a flush before its pixels are read directly.
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < f.height; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + (size_t)y * stride);
        GFL_UINT8* d = bm->Data + (size_t)y * bm->BytesPerLine;
        for (int x = 0; x < f.width; ++x) {
            // Each pixel is a native 32-bit word with red in bits 16 to 23, so 0x00112233 gives
            // the bytes 11, 22, 33 in hexadecimal.
            d[3 * x] = (GFL_UINT8)(row[x] >> 16);
            d[3 * x + 1] = (GFL_UINT8)(row[x] >> 8);
            d[3 * x + 2] = (GFL_UINT8)row[x];
        }
    }
    cairo_surface_destroy(s);
    if (info->bmiHeader.biXPelsPerMeter > 0 && info->bmiHeader.biYPelsPerMeter > 0) {
        // An inch is 0.0254 metres, so 3780 pixels per metre rounds to 96 dpi. When either value
        // is missing, both fields stay as Alloc left them.
        bm->Xdpi = (GFL_UINT16)std::lround(info->bmiHeader.biXPelsPerMeter * 0.0254);
        bm->Ydpi = (GFL_UINT16)std::lround(info->bmiHeader.biYPelsPerMeter * 0.0254);
    }
    *out = bm;
    return GFL_NO_ERROR;
}

GFL_ERROR EncodeBmp(const GFL_BITMAP* bm, const GFL_SAVE_PARAMS*, Bytes* out) {
    // Other layouts are refused before *out is touched. RGBA is accepted, but its alpha is dropped
    // because colour files are written with 24 bits.
    if (bm->BitsPerComponent != 8 || (bm->Type != GFL_GREY && bm->Type != GFL_RGB && bm->Type != GFL_RGBA))
        return GFL_ERROR_BAD_BITMAP;
    bool grey = bm->Type == GFL_GREY;
    int bpp = grey ? 8 : 24;
    // Rows are padded to a multiple of four bytes: 5 colour pixels are 120 bits, which round up to
    // 4 units, or 16 bytes.
    size_t stride = (size_t)((bm->Width * bpp + 31) / 32) * 4;
    size_t table = grey ? 256 * 4 : 0;
    BITMAPFILEHEADER fh{0x4D42, 0, 0, 0, 0};
    fh.bfOffBits = (DWORD)(sizeof fh + sizeof(BITMAPINFOHEADER) + table);
    fh.bfSize = (DWORD)(fh.bfOffBits + stride * bm->Height);
    // The positive height marks the rows as bottom-up, which the copying loop must match.
    // Resolution is converted back to pixels per metre, so 96 dpi becomes 3780.
    BITMAPINFOHEADER ih{sizeof(BITMAPINFOHEADER), bm->Width, bm->Height, 1, (WORD)bpp, BI_RGB,
                        (DWORD)(stride * bm->Height), (LONG)std::lround(bm->Xdpi / 0.0254),
                        (LONG)std::lround(bm->Ydpi / 0.0254), grey ? 256u : 0u, 0};
    out->resize(fh.bfSize);
    memcpy(out->data(), &fh, sizeof fh);
    memcpy(out->data() + sizeof fh, &ih, sizeof ih);
    BYTE* p = out->data() + sizeof fh + sizeof ih;
    // Entry i is the grey level i, so grey samples can be written unchanged as palette indices.
    if (grey)
        for (int i = 0; i < 256; ++i) { p[4 * i] = p[4 * i + 1] = p[4 * i + 2] = (BYTE)i; p[4 * i + 3] = 0; }
    BYTE* bits = out->data() + fh.bfOffBits;
    int comps = bm->ComponentsPerPixel;
    for (GFL_INT32 y = 0; y < bm->Height; ++y) {
        const GFL_UINT8* s = bm->Data + (size_t)(bm->Height - 1 - y) * bm->BytesPerLine;  // bottom-up rows
        BYTE* d = bits + (size_t)y * stride;
        for (GFL_INT32 x = 0; x < bm->Width; ++x) {
            if (grey) {
                d[x] = s[x];
            } else {
                // BMP stores blue, green, red, the reverse of the source. Stepping by comps passes
                // over the alpha byte of RGBA pixels.
                d[3 * x] = s[(size_t)x * comps + 2];
                d[3 * x + 1] = s[(size_t)x * comps + 1];
                d[3 * x + 2] = s[(size_t)x * comps];
            }
        }
    }
    return GFL_NO_ERROR;
}

}  // namespace gfl
}  // namespace winport
