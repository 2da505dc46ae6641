// PNG pictures through libpng: any PNG read as grey, RGB or RGBA with 8 bits a component
// (palettes, low depths and transparency expanded, 16 bits cut to 8); written as such, except
// that an RGB picture of at most 256 colours is written with a palette (of 1, 2, 4 or 8 bits),
// and that a compression level of 3 or less writes every row with the same filter.
// Damaged data end the read through libpng's error jump with the library's read error.
#include "gfl/gfl_internal.h"

#include <png.h>

#include <cmath>
#include <csetjmp>
#include <cstring>
#include <memory>
#include <new>

namespace winport {
namespace gfl {

namespace {

// Levels up to this one ask for speed before size.
constexpr int kFastLevel = 3;

struct Reader {
    const Bytes* data;
    size_t at;
};

void ReadData(png_structp png, png_bytep out, png_size_t n) {
    Reader* r = static_cast<Reader*>(png_get_io_ptr(png));
    if (n > r->data->size() - r->at) png_error(png, "truncated");
    memcpy(out, r->data->data() + r->at, n);
    r->at += n;
}

void WriteData(png_structp png, png_bytep in, png_size_t n) {
    static_cast<Bytes*>(png_get_io_ptr(png))->insert(static_cast<Bytes*>(png_get_io_ptr(png))->end(), in, in + n);
}

void Flush(png_structp) {}

void Silent(png_structp, png_const_charp) {}
void Fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// The colours of an RGB picture in order of first use and each pixel's index among them; false
// when it has more than 256. Diagrams and drawings have a handful of colours: written with a
// palette they give a third of the bytes to compress, and compress smaller.
bool Palette(const GFL_BITMAP* bm, std::vector<png_color>* colours, std::unique_ptr<png_byte[]>* indices) {
    // Open addressing over the 24-bit colour; a quarter full at most.
    constexpr uint32_t kSlots = 1024, kEmpty = 0xFFFFFFFFu;
    std::vector<uint32_t> keys(kSlots, kEmpty);
    std::vector<png_byte> values(kSlots);
    colours->clear();
    // Every index is written: left uninitialised, not cleared first.
    indices->reset(new (std::nothrow) png_byte[(size_t)bm->Width * bm->Height]);
    if (!*indices) return false;
    png_byte* out = indices->get();
    uint32_t last = kEmpty;
    png_byte lastIndex = 0;
    const size_t rowBytes = (size_t)bm->Width * 3;
    for (GFL_INT32 y = 0; y < bm->Height; ++y) {
        const GFL_UINT8* s = bm->Data + (size_t)y * bm->BytesPerLine;
        // Most rows of a drawing repeat the row above: its indices are those of the row above
        // (and the last colour seen stays the same).
        if (y > 0 && memcmp(s, s - bm->BytesPerLine, rowBytes) == 0) {
            memcpy(out, out - bm->Width, (size_t)bm->Width);
            out += bm->Width;
            continue;
        }
        for (GFL_INT32 x = 0; x < bm->Width; ++x, s += 3) {
            const uint32_t v = (uint32_t)s[0] << 16 | (uint32_t)s[1] << 8 | s[2];
            if (v != last) {
                uint32_t slot = (v * 2654435761u) >> 22;
                while (keys[slot] != kEmpty && keys[slot] != v) slot = (slot + 1) & (kSlots - 1);
                if (keys[slot] == kEmpty) {
                    if (colours->size() == 256) return false;
                    keys[slot] = v;
                    values[slot] = (png_byte)colours->size();
                    colours->push_back(png_color{s[0], s[1], s[2]});
                }
                last = v;
                lastIndex = values[slot];
            }
            *out++ = lastIndex;
        }
    }
    return true;
}

}  // namespace

GFL_ERROR DecodePng(const Bytes& in, GFL_BITMAP** out) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Silent);
    if (!png) return GFL_ERROR_NO_MEMORY;
    png_infop info = png_create_info_struct(png);
    GFL_BITMAP* volatile bm = nullptr;
    std::vector<png_bytep> rows;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        if (bm) gflFreeBitmap(bm);
        return GFL_ERROR_FILE_READ;
    }
    Reader r{&in, 0};
    png_set_read_fn(png, &r, ReadData);
    png_read_info(png, info);
    png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    int color = png_get_color_type(png, info), depth = png_get_bit_depth(png, info);
    if (w == 0 || h == 0 || w > 65535 || h > 65535) png_error(png, "size");
    if (depth == 16) png_set_strip_16(png);
    if (color == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (color == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (color == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    int channels = png_get_channels(png, info);
    if (channels == 2) png_error(png, "channels");
    GFL_UINT16 type = channels == 1 ? GFL_GREY : channels == 3 ? GFL_RGB : GFL_RGBA;
    if (channels == 1 && png_get_valid(png, info, PNG_INFO_tRNS)) type = GFL_RGBA;
    bm = Alloc(type, (GFL_INT32)w, (GFL_INT32)h);
    if (!bm || bm->ComponentsPerPixel != channels) png_error(png, "memory");
    rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = bm->Data + (size_t)y * bm->BytesPerLine;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_uint_32 xr = 0, yr = 0;
    int unit = 0;
    if (png_get_pHYs(png, info, &xr, &yr, &unit) && unit == PNG_RESOLUTION_METER) {
        bm->Xdpi = (GFL_UINT16)std::lround(xr * 0.0254);
        bm->Ydpi = (GFL_UINT16)std::lround(yr * 0.0254);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    *out = bm;
    return GFL_NO_ERROR;
}

GFL_ERROR EncodePng(const GFL_BITMAP* bm, const GFL_SAVE_PARAMS* p, Bytes* out) {
    if (bm->BitsPerComponent != 8 || (bm->Type != GFL_GREY && bm->Type != GFL_RGB && bm->Type != GFL_RGBA))
        return GFL_ERROR_BAD_BITMAP;
    std::vector<png_color> colours;
    std::unique_ptr<png_byte[]> indices;
    const bool palette = bm->Type == GFL_RGB && Palette(bm, &colours, &indices);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Silent);
    if (!png) return GFL_ERROR_NO_MEMORY;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return GFL_ERROR_FILE_WRITE;
    }
    png_set_write_fn(png, out, WriteData, Flush);
    int color = palette ? PNG_COLOR_TYPE_PALETTE
                : bm->Type == GFL_GREY ? PNG_COLOR_TYPE_GRAY
                : bm->Type == GFL_RGB  ? PNG_COLOR_TYPE_RGB
                                       : PNG_COLOR_TYPE_RGBA;
    // A palette of a few colours packs two, four or eight pixels into a byte.
    const int depth = !palette || colours.size() > 16 ? 8 : colours.size() > 4 ? 4 : colours.size() > 2 ? 2 : 1;
    png_set_IHDR(png, info, (png_uint_32)bm->Width, (png_uint_32)bm->Height, depth, color,
                 p->Interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    const int level = p->CompressionLevel <= 9 ? p->CompressionLevel : 6;
    if (palette) png_set_PLTE(png, info, colours.data(), (int)colours.size());
    // Rows of a drawing mostly repeat the row above: each index row as its difference from the one
    // above compresses best, and saves trying every filter on every row. A low level asks for
    // speed, so RGB and grey rows then get the same filter instead of the best of five for each.
    if (palette || level <= kFastLevel) png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_level(png, level);
    if (bm->Xdpi && bm->Ydpi)
        png_set_pHYs(png, info, (png_uint_32)std::lround(bm->Xdpi / 0.0254), (png_uint_32)std::lround(bm->Ydpi / 0.0254),
                     PNG_RESOLUTION_METER);
    png_write_info(png, info);
    if (depth < 8) png_set_packing(png);  // the rows given hold one index a byte
    std::vector<png_bytep> rows(bm->Height);
    for (GFL_INT32 y = 0; y < bm->Height; ++y)
        rows[y] = palette ? indices.get() + (size_t)y * bm->Width : bm->Data + (size_t)y * bm->BytesPerLine;
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return GFL_NO_ERROR;
}

}  // namespace gfl
}  // namespace winport
