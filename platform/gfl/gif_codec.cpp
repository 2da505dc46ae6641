// GIF pictures through giflib: the first image read onto its logical screen as RGB (RGBA when
// it has a transparent colour); written with an exact palette when the picture has at most 256
// colours, else with a colour cube. Writing needs LZW compression enabled (gflEnableLZW).
#include "gfl/gfl_internal.h"
#include "common/dib.h"

#include <gif_lib.h>

#include <cstring>
#include <map>

namespace winport {
namespace gfl {

namespace {

// Reads and writes GIF data in memory, with giflib calling ReadFn and WriteFn and its UserData
// carrying the Reader or the output bytes. Decoding has giflib unpack the whole file, then paints
// the first image over a prepared screen. Encoding walks the pixels twice: first to collect
// colours and settle the palette, then to write palette indices line by line. Once giflib has
// opened a file, each way out closes it, and the decoder does so only after its last use of the
// image and colour map, which giflib owns.
struct Reader {
    const Bytes* data;
    size_t at;
};

int ReadFn(GifFileType* gif, GifByteType* buf, int n) {
    Reader* r = static_cast<Reader*>(gif->UserData);
    // Gives what is left when fewer than n bytes remain, and 0 at the end, which giflib takes as a
    // failed read. A negative n counts as 0, and at never passes the end of the data.
    size_t k = std::min<size_t>((size_t)std::max(n, 0), r->data->size() - r->at);
    memcpy(buf, r->data->data() + r->at, k);
    r->at += k;
    return (int)k;
}

int WriteFn(GifFileType* gif, const GifByteType* buf, int n) {
    Bytes* out = static_cast<Bytes*>(gif->UserData);
    // Appending to memory takes all n bytes, so the full count is returned.
    out->insert(out->end(), buf, buf + n);
    return n;
}

}  // namespace

GFL_ERROR DecodeGif(const Bytes& in, GFL_BITMAP** out) {
    Reader r{&in, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&r, ReadFn, &error);
    if (!gif) return GFL_ERROR_FILE_READ;
    if (DGifSlurp(gif) != GIF_OK || gif->ImageCount < 1) {
        DGifCloseFile(gif, &error);
        return GFL_ERROR_FILE_READ;
    }
    const SavedImage& img = gif->SavedImages[0];
    // The image's own colour map goes before the screen's. Both may be absent, which leaves map
    // null and is caught before any pixel is looked up.
    const ColorMapObject* map = img.ImageDesc.ColorMap ? img.ImageDesc.ColorMap : gif->SColorMap;
    GraphicsControlBlock gcb;
    // Without a graphics control block the image counts as opaque, so the result of the lookup
    // needs no check.
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(gif, 0, &gcb);
    // A screen side of zero falls back to the image's own side.
    int sw = gif->SWidth > 0 ? gif->SWidth : img.ImageDesc.Width, sh = gif->SHeight > 0 ? gif->SHeight : img.ImageDesc.Height;
    // A few bytes of header name a logical screen of any size, as a run-length compressed bitmap
    // can; such a screen is held to the same limit.
    if ((int64_t)sw * sh > kMaxFileRlePixels) {
        DGifCloseFile(gif, &error);
        return GFL_ERROR_FILE_READ;
    }
    bool alpha = gcb.TransparentColor != NO_TRANSPARENT_COLOR;
    GFL_BITMAP* bm = map && img.RasterBits ? Alloc(alpha ? GFL_RGBA : GFL_RGB, sw, sh) : nullptr;
    if (!bm) {
        DGifCloseFile(gif, &error);
        return map ? GFL_ERROR_NO_MEMORY : GFL_ERROR_FILE_READ;
    }
    int comps = bm->ComponentsPerPixel;
    // The logical screen starts in the background colour (or transparent).
    int bg = gif->SBackGroundColor;
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x) {
            GFL_UINT8* p = bm->Data + (size_t)y * bm->BytesPerLine + (size_t)x * comps;
            // With alpha, the pixels stay as Alloc cleared them, which is fully transparent. They
            // stay black when there is no screen colour map or the background index lies beyond
            // it.
            if (!alpha && gif->SColorMap && bg < gif->SColorMap->ColorCount) {
                p[0] = gif->SColorMap->Colors[bg].Red;
                p[1] = gif->SColorMap->Colors[bg].Green;
                p[2] = gif->SColorMap->Colors[bg].Blue;
            }
        }
    const GifImageDesc& d = img.ImageDesc;
    for (int y = 0; y < d.Height; ++y) {
        int ty = d.Top + y;
        // The image may reach past the screen; rows and columns outside it are skipped, not
        // treated as damage.
        if (ty < 0 || ty >= sh) continue;
        for (int x = 0; x < d.Width; ++x) {
            int tx = d.Left + x;
            if (tx < 0 || tx >= sw) continue;
            int idx = img.RasterBits[(size_t)y * d.Width + x];
            // A transparent pixel keeps its cleared value, alpha 0 included.
            if (alpha && idx == gcb.TransparentColor) continue;
            // An index beyond the colour map leaves the background showing instead of reading past
            // the colours.
            if (idx >= map->ColorCount) continue;
            GFL_UINT8* p = bm->Data + (size_t)ty * bm->BytesPerLine + (size_t)tx * comps;
            p[0] = map->Colors[idx].Red;
            p[1] = map->Colors[idx].Green;
            p[2] = map->Colors[idx].Blue;
            if (alpha) p[3] = 255;
        }
    }
    DGifCloseFile(gif, &error);
    *out = bm;
    return GFL_NO_ERROR;
}

GFL_ERROR EncodeGif(const GFL_BITMAP* bm, const GFL_SAVE_PARAMS*, Bytes* out) {
    if (!LzwEnabled()) return GFL_ERROR_BAD_FORMAT_INDEX;
    if (bm->BitsPerComponent != 8 || (bm->Type != GFL_GREY && bm->Type != GFL_RGB && bm->Type != GFL_RGBA))
        return GFL_ERROR_BAD_BITMAP;
    int comps = bm->ComponentsPerPixel;
    auto rgb = [&](GFL_INT32 x, GFL_INT32 y) {
        const GFL_UINT8* p = bm->Data + (size_t)y * bm->BytesPerLine + (size_t)x * comps;
        // A grey value is spread over three bytes, 0x80 becoming 0x808080, so that grey and colour
        // pictures share the same colour table.
        return comps == 1 ? (uint32_t)p[0] * 0x010101u : (uint32_t)p[0] << 16 | (uint32_t)p[1] << 8 | p[2];
    };
    auto clear = [&](GFL_INT32 x, GFL_INT32 y) {
        // GIF has no partial transparency: alpha 127 becomes transparent and 128 opaque.
        return bm->Type == GFL_RGBA && bm->Data[(size_t)y * bm->BytesPerLine + (size_t)x * 4 + 3] < 128;
    };
    bool transparent = false;
    std::map<uint32_t, int> colours;
    for (GFL_INT32 y = 0; y < bm->Height; ++y)
        for (GFL_INT32 x = 0; x < bm->Width; ++x) {
            if (clear(x, y)) { transparent = true; continue; }
            // Collecting stops at 257 colours, enough to know that an exact palette is impossible,
            // so the map stays small for photographs.
            if (colours.size() <= 256) colours.emplace(rgb(x, y), 0);
        }
    // A transparent picture gives up one of the 256 entries to the transparent index.
    size_t limit = transparent ? 255 : 256;
    bool exact = colours.size() <= limit;
    std::vector<GifColorType> palette;
    if (exact) {
        for (auto& c : colours) {
            // The value now holds the colour's palette index, which the second pass looks up.
            c.second = (int)palette.size();
            palette.push_back(GifColorType{(GifByteType)(c.first >> 16), (GifByteType)(c.first >> 8), (GifByteType)c.first});
        }
    } else {
        // Six levels a component, 0 to 255 in steps of 51, make 216 colours and leave room for a
        // transparent entry.
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b)
                    palette.push_back(GifColorType{(GifByteType)(r * 51), (GifByteType)(g * 51), (GifByteType)(b * 51)});
    }
    int transIndex = -1;
    if (transparent) {
        transIndex = (int)palette.size();
        palette.push_back(GifColorType{0, 0, 0});
    }
    // GIF colour tables have a power of two of entries: 217 colours are padded with black to 256,
    // and a single one to 2.
    int size = 2;
    while (size < (int)palette.size()) size *= 2;
    palette.resize(size, GifColorType{0, 0, 0});
    int error = 0;
    GifFileType* gif = EGifOpen(out, WriteFn, &error);
    if (!gif) return GFL_ERROR_FILE_WRITE;
    ColorMapObject* map = GifMakeMapObject(size, palette.data());
    bool ok = map && EGifPutScreenDesc(gif, bm->Width, bm->Height, 8, 0, map) == GIF_OK;
    if (ok && transparent) {
        // The control block applies to the image that follows it, so it goes out before the image
        // descriptor.
        GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, 0, transIndex};
        GifByteType ext[4];
        size_t n = EGifGCBToExtension(&gcb, ext);
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, (int)n, ext) == GIF_OK;
    }
    ok = ok && EGifPutImageDesc(gif, 0, 0, bm->Width, bm->Height, false, nullptr) == GIF_OK;
    std::vector<GifPixelType> line(bm->Width);
    for (GFL_INT32 y = 0; ok && y < bm->Height; ++y) {
        for (GFL_INT32 x = 0; x < bm->Width; ++x) {
            if (clear(x, y)) { line[x] = (GifPixelType)transIndex; continue; }
            uint32_t c = rgb(x, y);
            // Adding 25 before dividing by 51 picks the nearest level, and the order matches the
            // loops that built the cube: 0xFF8000 gives levels 5, 3 and 0, so index 5 * 36 + 3 * 6
            // + 0 = 198.
            line[x] = exact ? (GifPixelType)colours[c]
                            : (GifPixelType)(((c >> 16 & 0xFF) + 25) / 51 * 36 + ((c >> 8 & 0xFF) + 25) / 51 * 6 + ((c & 0xFF) + 25) / 51);
        }
        ok = EGifPutLine(gif, line.data(), bm->Width) == GIF_OK;
    }
    if (map) GifFreeMapObject(map);
    // Closing also writes the trailer, so a failure here means an incomplete file. It runs after
    // earlier failures too, to release giflib's state.
    if (EGifCloseFile(gif, &error) != GIF_OK) ok = false;
    return ok ? GFL_NO_ERROR : GFL_ERROR_FILE_WRITE;
}

}  // namespace gfl
}  // namespace winport
