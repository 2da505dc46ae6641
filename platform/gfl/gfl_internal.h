// What the image library's files share: picture allocation through the caller's memory
// functions, and the codecs, each turning a whole file in memory into a picture and back.
#pragma once

#include <libgfl.h>

#include <cstdint>
#include <vector>

namespace winport {
namespace gfl {

typedef std::vector<uint8_t> Bytes;

enum Format { kPng = 0, kJpeg = 1, kGif = 2, kBmp = 3, kFormats = 4 };

// A picture of the type (GFL_GREY, GFL_RGB, GFL_RGBA), 8 bits a component, rows unpadded, its
// pixels black unless the caller writes every one itself (cleared false); null when memory runs
// out or the size is not sensible.
GFL_BITMAP* Alloc(GFL_UINT16 type, GFL_INT32 width, GFL_INT32 height, bool cleared = true);
// Whether Alloc takes a picture of the type and size (65535 pixels a side, 1 GiB of pixels):
// for readers whose decoder would allocate for the declared size before the picture exists.
bool AllocFits(GFL_UINT16 type, int64_t width, int64_t height);
bool LzwEnabled();
// The format whose signature the data start with, or -1.
int Sniff(const Bytes& data);

GFL_ERROR DecodePng(const Bytes& in, GFL_BITMAP** out);
GFL_ERROR EncodePng(const GFL_BITMAP* bm, const GFL_SAVE_PARAMS* params, Bytes* out);
GFL_ERROR DecodeJpeg(const Bytes& in, GFL_BITMAP** out);
GFL_ERROR EncodeJpeg(const GFL_BITMAP* bm, const GFL_SAVE_PARAMS* params, Bytes* out);
GFL_ERROR DecodeGif(const Bytes& in, GFL_BITMAP** out);
GFL_ERROR EncodeGif(const GFL_BITMAP* bm, const GFL_SAVE_PARAMS* params, Bytes* out);
GFL_ERROR DecodeBmp(const Bytes& in, GFL_BITMAP** out);
GFL_ERROR EncodeBmp(const GFL_BITMAP* bm, const GFL_SAVE_PARAMS* params, Bytes* out);

}  // namespace gfl
}  // namespace winport
