// The PNG pictures a document takes as they are: their compressed pixel rows are what a PDF image
// with the PNG predictors holds, so a sound PNG needs no decoding and no compressing again.
#pragma once

#include <windef.h>

#include <cstdint>
#include <vector>

struct PngLayout {
    int Width = 0, Height = 0;
    bool Palette = false;  // colour indices (with the palette chunk); else RGB
    int BitsPerSample = 8;  // 8 for RGB; 1, 2, 4 or 8 for indices
};

// Whether png is a PNG whose data can be embedded as they are, with its layout: RGB of 8 bits a
// sample or palette colours of 1 to 8 bits, without transparency, not interlaced, every chunk whole with its
// checksum, the palette before the pixel data, and the pixel data one deflate stream of exactly
// the picture's rows, each with a known filter. Anything else is to be decoded and written anew.
ZEF_EXPORT bool PngEmbedsAsItIs(const std::vector<uint8_t>& png, PngLayout* layout);

// The red, green and blue bytes of the palette of a PNG taken as it is (empty without one).
ZEF_EXPORT std::vector<uint8_t> PngPalette(const std::vector<uint8_t>& png);
