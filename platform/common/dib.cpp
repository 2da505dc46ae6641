// Packed DIBs: the header checks and the conversion between DIB pixels of every depth and
// compression and cairo RGB24 surfaces, for the drawing module and the picture library.
#include "common/dib.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <unordered_map>

namespace winport {

// Each row is rounded up to whole 32-bit units: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32
// = 4 units, so 16 bytes a row. The height must be a positive row count, because a negative one
// would turn into a huge size_t.
size_t DibImageSize(int width, int height, int bpp) {
    return (size_t)(((int64_t)width * bpp + 31) / 32) * 4 * (size_t)height;
}

// Checks the header and derives from it where the colour table and the pixels lie. The fields of
// *f are filled in along the way, so after a false return it may be half written and must not be
// used.
bool ParseDib(const BITMAPINFO* info, size_t infoSize, UINT usage, DibFormat* f) {
    if (!info || infoSize < sizeof(BITMAPINFOHEADER)) return false;
    BITMAPINFOHEADER h;
    memcpy(&h, static_cast<const void*>(info), sizeof h);  // callers' headers need not be aligned
    // The lower bound turns away the old 12-byte core header, whose fields are laid out
    // differently.
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > 1024 || h.biSize > infoSize) return false;
    // A negative height means rows stored top first. Bounding it here also keeps the negation
    // below from overflowing.
    if (h.biWidth <= 0 || h.biWidth > 32768 || h.biHeight == 0 || h.biHeight < -32768 || h.biHeight > 32768)
        return false;
    if (h.biPlanes != 1) return false;
    int bpp = h.biBitCount;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
    if (h.biCompression == BI_BITFIELDS) {
        if (bpp != 16 && bpp != 32) return false;
    } else if (h.biCompression == BI_RLE8) {
        // Run-length pictures are bottom-up by definition, and DecodeRle has no path for the other
        // order.
        if (bpp != 8 || h.biHeight < 0) return false;
    } else if (h.biCompression == BI_RLE4) {
        if (bpp != 4 || h.biHeight < 0) return false;
    } else if (h.biCompression != BI_RGB) {
        return false;
    }
    f->width = h.biWidth;
    f->height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    f->topDown = h.biHeight < 0;
    // The side limits alone would let 32768 x 32768 (2^30 pixels) through. The product may reach
    // 2^28, for example 32768 x 8192.
    if ((int64_t)f->width * f->height > (int64_t)1 << 28) return false;
    f->bpp = bpp;
    f->compression = h.biCompression;
    f->colors = 0;
    if (bpp <= 8) {
        // Compared unsigned: a count from 0x80000000 up is not a small negative number.
        if (h.biClrUsed > (DWORD)1 << bpp) return false;
        // A count of zero means a full table: 256 entries at 8 bits, 16 at 4 bits, 2 at 1 bit.
        f->colors = h.biClrUsed ? (int)h.biClrUsed : 1 << bpp;
    } else if (h.biClrUsed && h.biClrUsed <= 256) {
        // The entries still take up room before the pixels, so they have to count towards
        // headerSize.
        f->colors = (int)h.biClrUsed;  // an optional table that the pixels do not use
    }
    size_t masks = 0;
    if (h.biCompression == BI_BITFIELDS) {
        // The three masks follow a plain header and open the longer ones.
        if (infoSize - sizeof(BITMAPINFOHEADER) < 12) return false;
        const BYTE* p = reinterpret_cast<const BYTE*>(info) + sizeof(BITMAPINFOHEADER);
        memcpy(f->masks, p, 12);
        // Only the 40-byte header has its masks outside biSize. In longer headers biSize already
        // covers them, and adding 12 again would shift the colour table and the pixels.
        if (h.biSize == sizeof(BITMAPINFOHEADER)) masks = 12;
        if (!f->masks[0] || !f->masks[1] || !f->masks[2]) return false;
    } else if (bpp == 16) {
        // The 5-5-5 layout that uncompressed 16-bit pixels have. At 24 bits and at 8 or fewer no
        // masks are set here, so readers must look at bpp before using them.
        f->masks[0] = 0x7C00; f->masks[1] = 0x03E0; f->masks[2] = 0x001F;
    } else if (bpp == 32) {
        f->masks[0] = 0xFF0000; f->masks[1] = 0xFF00; f->masks[2] = 0xFF;
    }
    // Offset of the pixels in a packed DIB. An 8-bit picture with a full table gives 40 + 256 * 4
    // = 1064, or 40 + 256 * 2 = 552 when the entries are 16-bit palette indices.
    f->headerSize = h.biSize + masks + (size_t)f->colors * (usage == DIB_PAL_COLORS ? 2 : 4);
    // DibColorTable reads the table without a length of its own and relies on this check.
    if (f->headerSize > infoSize) return false;
    f->stride = (size_t)(((int64_t)f->width * bpp + 31) / 32) * 4;
    return true;
}

// Makes biSizeImage agree with the bytes at hand: with 500 available, 0 or 900 becomes 500 while
// 200 stays. The header is copied out and back, so it may be unaligned, but it must hold a full
// BITMAPINFOHEADER. Returns false, changing nothing, when there are no bytes.
bool BoundCompressedSize(void* header, size_t available) {
    if (available == 0) return false;
    BITMAPINFOHEADER h;
    memcpy(&h, header, sizeof h);
    if (h.biSizeImage == 0 || h.biSizeImage > available) h.biSizeImage = (DWORD)std::min<size_t>(available, 0xFFFFFFFFu);
    memcpy(header, &h, sizeof h);
    return true;
}

namespace {

// Position of the mask's lowest set bit: 0x7C00 gives 10. The test for zero keeps an empty mask
// from looping forever.
int Shift(DWORD mask) {
    int s = 0;
    while (mask && !(mask & 1)) { mask >>= 1; ++s; }
    return s;
}

// Scales a channel to 0..255 by its own maximum, so a full channel becomes 255 whatever its width:
// 16 out of 31 becomes 16 * 255 / 31 = 131.
uint32_t FromMask(DWORD v, DWORD mask) {
    if (!mask) return 0;
    int s = Shift(mask);
    DWORD m = mask >> s;
    return (uint32_t)(((v & mask) >> s) * 255 / m);
}

}  // namespace

// Returns the table as 0x00RRGGBB values. f must come from ParseDib with the same usage, since
// usage decides the entry size.
std::vector<uint32_t> DibColorTable(const BITMAPINFO* info, const DibFormat& f, UINT usage,
                                    const std::vector<PALETTEENTRY>* palette) {
    std::vector<uint32_t> t(f.colors);
    // Counted back from the end of the headers, which skips any masks lying before the table.
    const BYTE* p = reinterpret_cast<const BYTE*>(info) + f.headerSize - (size_t)f.colors * (usage == DIB_PAL_COLORS ? 2 : 4);
    for (int i = 0; i < f.colors; ++i) {
        if (usage == DIB_PAL_COLORS) {
            // The entry is a little-endian index into the palette. Without a palette, or with an
            // index past its end, the colour is black.
            WORD idx = (WORD)(p[2 * i] | (p[2 * i + 1] << 8));
            uint32_t c = 0;
            if (palette && idx < palette->size()) {
                const PALETTEENTRY& e = (*palette)[idx];
                c = (uint32_t)e.peRed << 16 | (uint32_t)e.peGreen << 8 | e.peBlue;
            }
            t[i] = c;
        } else {
            // Entries are stored blue, green, red and a reserved byte, which is dropped.
            t[i] = (uint32_t)p[4 * i] | (uint32_t)p[4 * i + 1] << 8 | (uint32_t)p[4 * i + 2] << 16;
        }
    }
    return t;
}

namespace {

// Expands RLE-compressed pixels into one byte per pixel (bottom-up rows); false on bad data.
bool DecodeRle(const BYTE* src, size_t size, const DibFormat& f, std::vector<BYTE>* out) {
    // Pixels that the data skips, by a jump, a short line or an early end, keep index 0.
    out->assign((size_t)f.width * f.height, 0);
    size_t i = 0;
    int x = 0, y = 0;
    bool four = f.compression == BI_RLE4;
    auto put = [&](BYTE v) {
        // Pixels outside the picture are dropped while x still advances, so a run that is too long
        // is cut off and does not wrap into the next row.
        if (x < f.width && y < f.height) (*out)[(size_t)y * f.width + x] = v;
        ++x;
    };
    // Data that stops without an end marker is accepted with what was decoded so far.
    while (i + 1 < size) {
        BYTE n = src[i], c = src[i + 1];
        i += 2;
        if (n) {
            // At 4 bits a run alternates the two halves of the byte, high half first: count 5 with
            // 0x12 gives 1, 2, 1, 2, 1.
            for (int k = 0; k < n; ++k) put(four ? ((k & 1) ? (c & 15) : (c >> 4)) : c);
        } else if (c == 0) {
            x = 0;
            ++y;
        } else if (c == 1) {
            return true;
        } else if (c == 2) {
            if (i + 1 >= size) return false;
            // A jump moves right and up from the current position; x is not reset.
            x += src[i];
            y += src[i + 1];
            i += 2;
        } else {
            // Literal pixels, padded to an even number of bytes: 5 pixels at 4 bits take 3 bytes
            // and i moves on by 4. If the final padding byte is missing, i ends up past size and
            // the loop stops.
            size_t bytes = four ? (c + 1) / 2 : c;
            if (i + bytes > size) return false;
            for (int k = 0; k < c; ++k) put(four ? ((k & 1) ? (src[i + k / 2] & 15) : (src[i + k / 2] >> 4)) : src[i + k]);
            i += (bytes + 1) & ~size_t(1);
        }
    }
    return true;
}

}  // namespace

// Draws a band of scans at the surface's top left, where bits begins with scan startScan. The
// target must be an image surface with 32-bit pixels; whatever the DIB does not cover stays as it
// was. An empty band counts as success.
bool DibToSurface(const BITMAPINFO* info, size_t infoSize, const void* bits, size_t bitsSize, UINT usage,
                  const std::vector<PALETTEENTRY>* palette, cairo_surface_t* target, int startScan, int lines) {
    DibFormat f;
    if (!ParseDib(info, infoSize, usage, &f) || !bits) return false;
    int tw = cairo_image_surface_get_width(target), th = cairo_image_surface_get_height(target);
    std::vector<uint32_t> table = DibColorTable(info, f, usage, palette);
    if (startScan < 0) return false;
    lines = std::min(lines, f.height - startScan);
    if (lines <= 0) return true;
    const BYTE* src = static_cast<const BYTE*>(bits);
    std::vector<BYTE> rle;
    size_t stride = f.stride;
    if (f.compression == BI_RLE8 || f.compression == BI_RLE4) {
        // A compressed stream has no row offsets, so the whole picture is decoded and drawn,
        // whatever band was asked for. The decoded rows have no padding, hence a stride equal to
        // the width.
        if (!DecodeRle(src, bitsSize, f, &rle)) return false;
        src = rle.data();
        stride = f.width;
        bitsSize = rle.size();
        startScan = 0;
        lines = f.height;
    } else if (bitsSize != std::numeric_limits<size_t>::max() && stride * lines > bitsSize) {
        return false;
    }
    // One byte a pixel (8 bits, or expanded runs): each byte looked up in a table of all 256
    // values, black past the colour table, so the loop over a row checks nothing per pixel.
    const bool bytePixels = !rle.empty() || f.bpp == 8;
    uint32_t byteColor[256];
    if (bytePixels)
        for (size_t i = 0; i < 256; ++i) byteColor[i] = 0xFF000000u | (i < table.size() ? table[i] : 0);
    const int width = std::min(f.width, tw);
    // 32 bits with the standard masks are the surface's own pixels: copied without unpacking.
    const bool standard32 = f.bpp == 32 && f.masks[0] == 0xFF0000 && f.masks[1] == 0xFF00 && f.masks[2] == 0xFF;
    // Cairo requires a flush before its pixels are touched directly, and the mark_dirty after the
    // loop so that it notices the change.
    cairo_surface_flush(target);
    BYTE* data = cairo_image_surface_get_data(target);
    int dstride = cairo_image_surface_get_stride(target);
    for (int r = 0; r < lines; ++r) {
        int dibRow = startScan + r;
        // Scans count from the bottom unless the DIB is top-down: with height 10, scan 0 lands on
        // surface row 9.
        int y = f.topDown ? dibRow : f.height - 1 - dibRow;
        if (y < 0 || y >= th) continue;
        const BYTE* s = src + (size_t)r * stride;
        uint32_t* row = reinterpret_cast<uint32_t*>(data + (size_t)y * dstride);
        if (bytePixels) {
            for (int x = 0; x < width; ++x) row[x] = byteColor[s[x]];
            continue;
        }
        if (standard32) {
            for (int x = 0; x < width; ++x)
                row[x] = 0xFF000000u | (uint32_t)s[4 * x] | (uint32_t)s[4 * x + 1] << 8 | (uint32_t)s[4 * x + 2] << 16;
            continue;
        }
        for (int x = 0; x < width; ++x) {
            uint32_t v = 0;
            // Stays -1 for depths that hold colours directly; from 0 up it is an index still to be
            // looked up.
            int idx = -1;
            switch (f.bpp) {
            // The leftmost pixel is the highest bit: x = 10 reads bit 5 of byte 1.
            case 1: idx = (s[x >> 3] >> (7 - (x & 7))) & 1; break;
            case 4: idx = (x & 1) ? (s[x >> 1] & 15) : (s[x >> 1] >> 4); break;
            case 16: {
                DWORD w = s[2 * x] | (s[2 * x + 1] << 8);
                v = FromMask(w, f.masks[0]) << 16 | FromMask(w, f.masks[1]) << 8 | FromMask(w, f.masks[2]);
                break;
            }
            case 24: v = s[3 * x] | (s[3 * x + 1] << 8) | (s[3 * x + 2] << 16); break;
            case 32: {
                DWORD w = s[4 * x] | (s[4 * x + 1] << 8) | (s[4 * x + 2] << 16) | ((DWORD)s[4 * x + 3] << 24);
                v = FromMask(w, f.masks[0]) << 16 | FromMask(w, f.masks[1]) << 8 | FromMask(w, f.masks[2]);
                break;
            }
            }
            // A table shorter than the depth allows can be overrun by an index; such pixels become
            // black.
            if (idx >= 0) v = idx < (int)table.size() ? table[idx] : 0;
            row[x] = 0xFF000000u | v;
        }
    }
    cairo_surface_mark_dirty(target);
    return true;
}

namespace {

// Smallest squared distance over red, green and blue. The first of equal entries wins, and an
// exact match ends the search.
int Nearest(const std::vector<uint32_t>& table, uint32_t v) {
    int best = 0;
    long bestD = -1;
    for (size_t i = 0; i < table.size(); ++i) {
        uint32_t t = table[i];
        long dr = (long)((t >> 16) & 0xFF) - (long)((v >> 16) & 0xFF);
        long dg = (long)((t >> 8) & 0xFF) - (long)((v >> 8) & 0xFF);
        long db = (long)(t & 0xFF) - (long)(v & 0xFF);
        long d = dr * dr + dg * dg + db * db;
        if (bestD < 0 || d < bestD) { bestD = d; best = (int)i; if (d == 0) break; }
    }
    return best;
}

}  // namespace

// The reverse of DibToSurface for uncompressed formats. info says which format to write, and its
// colour table is matched against, not filled in. bits needs room for f.stride bytes for each scan
// written. A header that ParseDib refuses leaves bits untouched.
void SurfaceToDib(cairo_surface_t* source, BITMAPINFO* info, void* bits, int startScan, int lines) {
    DibFormat f;
    // No length is known for info, so the caller must supply the full header with its masks and
    // colour table.
    if (!ParseDib(info, kDibLengthUnknown, DIB_RGB_COLORS, &f) || f.compression == BI_RLE4 ||
        f.compression == BI_RLE8)
        return;
    std::vector<uint32_t> table = DibColorTable(info, f, DIB_RGB_COLORS, nullptr);
    int sw = cairo_image_surface_get_width(source), sh = cairo_image_surface_get_height(source);
    cairo_surface_flush(source);
    const BYTE* data = cairo_image_surface_get_data(source);
    int sstride = cairo_image_surface_get_stride(source);
    lines = std::min(lines, f.height - startScan);
    // Pixels are masked to 24 bits, so this start value matches none and the first one is searched
    // for. After that, neighbours of equal colour reuse the last result and skip the walk through
    // the table.
    uint32_t lastV = 0xFFFFFFFF;
    int lastI = 0;
    const bool standard32 = f.bpp == 32 && f.masks[0] == 0xFF0000 && f.masks[1] == 0xFF00 && f.masks[2] == 0xFF;
    for (int r = 0; r < lines; ++r) {
        int dibRow = startScan + r;
        int y = f.topDown ? dibRow : f.height - 1 - dibRow;
        BYTE* d = static_cast<BYTE*>(bits) + (size_t)r * f.stride;
        // Scans that the surface does not reach are still written, as zeros.
        if (y < 0 || y >= sh) {
            memset(d, 0, f.stride);
            continue;
        }
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + (size_t)y * sstride);
        if (standard32) {
            // The surface's own layout: the pixels as they are, the unused byte cleared.
            const int n = std::min(f.width, sw);
            for (int x = 0; x < n; ++x) {
                const uint32_t v = row[x] & 0xFFFFFFu;
                memcpy(d + 4 * (size_t)x, &v, 4);  // the caller's rows need not be aligned
            }
            memset(d + 4 * (size_t)n, 0, (size_t)(f.width - n) * 4);
            continue;
        }
        // Needed before the 1-bit and 4-bit cases, which OR their pixels into shared bytes; it
        // also clears the padding and the columns past the surface.
        memset(d, 0, f.stride);
        for (int x = 0; x < f.width && x < sw; ++x) {
            uint32_t v = row[x] & 0xFFFFFF;
            if (f.bpp <= 8) {
                if (v != lastV) { lastV = v; lastI = Nearest(table, v); }
                int i = lastI;
                if (f.bpp == 1) d[x >> 3] |= (BYTE)((i & 1) << (7 - (x & 7)));
                else if (f.bpp == 4) d[x >> 1] |= (BYTE)((x & 1) ? (i & 15) : (i & 15) << 4);
                else d[x] = (BYTE)i;
                continue;
            }
            uint32_t R = (v >> 16) & 0xFF, G = (v >> 8) & 0xFF, B = v & 0xFF;
            if (f.bpp == 24) {
                d[3 * x] = (BYTE)B; d[3 * x + 1] = (BYTE)G; d[3 * x + 2] = (BYTE)R;
                continue;
            }
            DWORD w = 0;
            for (int c = 0; c < 3; ++c) {
                DWORD mask = f.masks[c];
                int s = Shift(mask);
                DWORD m = mask >> s;
                uint32_t comp = c == 0 ? R : c == 1 ? G : B;
                // Adding 127 rounds to nearest, so values survive a round trip: 16 of 31 was
                // expanded to 131, and (131 * 31 + 127) / 255 gives 16 again, where plain division
                // would give 15.
                w |= ((comp * m + 127) / 255) << s;
            }
            if (f.bpp == 16) { d[2 * x] = (BYTE)w; d[2 * x + 1] = (BYTE)(w >> 8); }
            else { d[4 * x] = (BYTE)w; d[4 * x + 1] = (BYTE)(w >> 8); d[4 * x + 2] = (BYTE)(w >> 16); d[4 * x + 3] = (BYTE)(w >> 24); }
        }
    }
}

// Builds a packed DIB: header, colour table, then the runs. The result is empty whenever false is
// returned, as dib is cleared first and filled only once encoding has succeeded.
bool SurfaceToRle8Dib(cairo_surface_t* source, std::vector<BYTE>* dib) {
    dib->clear();
    const int w = cairo_image_surface_get_width(source), h = cairo_image_surface_get_height(source);
    if (w <= 0 || h <= 0 || (int64_t)w * h > kMaxFileRlePixels) return false;
    cairo_surface_flush(source);
    const BYTE* data = cairo_image_surface_get_data(source);
    const int stride = cairo_image_surface_get_stride(source);
    // The colours in order of first use; more than 256 and the picture is left to 24 bits.
    std::unordered_map<uint32_t, BYTE> index;
    std::vector<uint32_t> colours;
    std::vector<BYTE> runs;
    runs.reserve((size_t)h * 8);
    uint32_t lastV = 0xFFFFFFFF;
    BYTE lastI = 0;
    for (int row = 0; row < h; ++row) {
        // Reads the surface from its last row upwards, since the runs must be bottom-up.
        const uint32_t* line = reinterpret_cast<const uint32_t*>(data + (size_t)(h - 1 - row) * stride);
        int x = 0;
        while (x < w) {
            uint32_t v = line[x] & 0xFFFFFF;
            if (v != lastV) {
                auto found = index.find(v);
                if (found == index.end()) {
                    // Checked before adding, so the new index is at most 255 and fits a BYTE.
                    if (colours.size() == 256) return false;
                    found = index.emplace(v, (BYTE)colours.size()).first;
                    colours.push_back(v);
                }
                lastV = v;
                lastI = found->second;
            }
            // The count is a single byte, so 300 equal pixels become runs of 255 and 45. Runs also
            // end with the row.
            int n = 1;
            while (x + n < w && n < 255 && (line[x + n] & 0xFFFFFF) == v) ++n;
            runs.push_back((BYTE)n);
            runs.push_back(lastI);
            x += n;
        }
        runs.push_back(0);
        runs.push_back(row + 1 < h ? 0 : 1);  // end of line, end of picture after the last
    }
    // The positive height marks the rows as bottom-up, and the colour count tells a reader where
    // the shortened table ends and the runs begin.
    BITMAPINFOHEADER head{sizeof(BITMAPINFOHEADER), w, h, 1, 8, BI_RLE8, (DWORD)runs.size(), 3780, 3780,
                          (DWORD)colours.size(), 0};
    dib->resize(sizeof head + 4 * colours.size());
    memcpy(dib->data(), &head, sizeof head);
    for (size_t i = 0; i < colours.size(); ++i) {
        // The low byte of a colour is blue, which is also the first member of RGBQUAD.
        RGBQUAD q{(BYTE)colours[i], (BYTE)(colours[i] >> 8), (BYTE)(colours[i] >> 16), 0};
        memcpy(dib->data() + sizeof head + 4 * i, &q, 4);
    }
    dib->insert(dib->end(), runs.begin(), runs.end());
    return true;
}

}  // namespace winport
