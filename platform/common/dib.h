// Packed device-independent bitmaps (header, optional bit-field masks, colour table, pixels),
// shared by the drawing module and the picture library: the header checks and the conversion
// between DIB pixels of every depth and compression and cairo RGB24 image surfaces.
#pragma once

#include <windows.h>
#include <wingdi.h>

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace winport {

// Header facts of a packed DIB.
struct DibFormat {
    int width = 0, height = 0;  // height positive
    bool topDown = false;
    int bpp = 0;
    DWORD compression = BI_RGB;
    int colors = 0;         // colour-table entries
    size_t headerSize = 0;  // header + masks + colour table
    size_t stride = 0;
    DWORD masks[3] = {0, 0, 0};
};

// The length to pass for a header handed in through the API, whose caller vouches for it.
constexpr size_t kDibLengthUnknown = SIZE_MAX;

// The most pixels a picture read from a file (a BMP file, a DIB in a metafile record) may have:
// 8192 x 8192 when its pixels are stored whole, so that the file holds every one of them; 4096 x
// 4096 when they are run-length compressed, since a few bytes of runs, skips and an early end can
// describe a picture of any size, whose decoding alone would take seconds. The API's own bitmaps
// may be larger.
constexpr int64_t kMaxFileDibPixels = (int64_t)1 << 26;
constexpr int64_t kMaxFileRlePixels = (int64_t)1 << 24;

// Checks the header at info, of which infoSize bytes may be read (header, masks and colour
// table must lie inside them), and fills f; false for anything that is not a valid DIB header.
// Palette indices (DIB_PAL_COLORS) take two bytes a colour-table entry, RGB quads four.
bool ParseDib(const BITMAPINFO* info, size_t infoSize, UINT usage, DibFormat* f);

// True when a picture of format f read from a file has more pixels than such a picture may have
// (the limits above).
inline bool FileDibTooLarge(const DibFormat& f) {
    const bool compressed = f.compression == BI_RLE8 || f.compression == BI_RLE4;
    return (int64_t)f.width * f.height > (compressed ? kMaxFileRlePixels : kMaxFileDibPixels);
}

// For a compressed (RLE) DIB read from a file, whose header lies at header and of whose pixels
// available bytes are there: lowers the header's biSizeImage to available (and sets it when it
// is 0), so that a reader stops at the end of the bytes. False when there are no pixel bytes.
bool BoundCompressedSize(void* header, size_t available);

// Reads DIB pixels into target (rows startScan .. startScan + lines of the DIB; infoSize as for
// ParseDib; bitsSize bytes of pixels, or SIZE_MAX when the caller vouches for them). Palette
// indices are looked up in palette (black without one). False when the header is bad or the
// pixels fall short.
bool DibToSurface(const BITMAPINFO* info, size_t infoSize, const void* bits, size_t bitsSize, UINT usage,
                  const std::vector<PALETTEENTRY>* palette, cairo_surface_t* target, int startScan, int lines);

// Writes the surface's rows startScan .. startScan + lines as DIB pixels in the header's format
// (nearest colour-table entry for 8 bits and less); RLE headers are left alone.
void SurfaceToDib(cairo_surface_t* source, BITMAPINFO* info, void* bits, int startScan, int lines);

// The whole surface as a packed 8-bit run-length compressed DIB (header, colour table of the
// colours used, bottom-up runs) when it has at most 256 colours and no more pixels than a
// compressed file picture may have; false otherwise, dib left empty. Drawings such as diagrams
// have few colours and long runs, so they take a small part of an uncompressed 24-bit DIB.
bool SurfaceToRle8Dib(cairo_surface_t* source, std::vector<BYTE>* dib);

// The colour table as RGB pixels (0xRRGGBB), palette indices resolved through palette.
std::vector<uint32_t> DibColorTable(const BITMAPINFO* info, const DibFormat& f, UINT usage,
                                    const std::vector<PALETTEENTRY>* palette);

// Bytes of uncompressed pixels: rows padded to four bytes.
size_t DibImageSize(int width, int height, int bpp);

}  // namespace winport
