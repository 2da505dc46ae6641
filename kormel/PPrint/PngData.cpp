// The PNG pictures a document takes as they are: the chunks walked with their checksums, the
// header and palette read, and the compressed pixel rows inflated once to be sure they are whole,
// without keeping the pixels.
#include "PPrint/PngData-private.h"

#include <zlib.h>

#include <cstring>
#include <memory>

namespace {

const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint32_t Be32(const uint8_t* p) { return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3]; }

bool Is(const uint8_t* type, const char* name) { return memcmp(type, name, 4) == 0; }

// Calls visit(type, data, length) for each chunk in file order while it returns true; false when
// visit refused one, a chunk does not fit whole or fails its checksum, or no IEND ends the walk.
template <typename Visit>
bool WalkChunks(const std::vector<uint8_t>& png, Visit visit) {
    if (png.size() < sizeof kSignature || memcmp(png.data(), kSignature, sizeof kSignature) != 0) return false;
    size_t at = sizeof kSignature;
    while (png.size() - at >= 12) {
        const uint32_t n = Be32(&png[at]);
        if (n > png.size() - at - 12) return false;
        const uint8_t* type = &png[at + 4];
        if (crc32(0, type, 4 + n) != Be32(type + 4 + n)) return false;
        if (!visit(type, type + 4, n)) return false;
        if (Is(type, "IEND")) return true;
        at += 12 + (size_t)n;
    }
    return false;
}

// The pixel data inflated piece by piece into a small buffer: it must hold exactly the rows of
// the picture, each opened by a filter type the predictors know (0 to 4), and end the stream.
class RowCheck {
 public:
    explicit RowCheck(uint64_t rowBytes, uint64_t rows) : rowBytes_(rowBytes), expected_(rowBytes * rows) {
        ready_ = inflateInit(&z_) == Z_OK;
    }
    ~RowCheck() {
        if (ready_) inflateEnd(&z_);
    }
    RowCheck(const RowCheck&) = delete;
    RowCheck& operator=(const RowCheck&) = delete;

    bool Feed(const uint8_t* data, uint32_t n) {
        if (!ready_ || ended_) return n == 0;
        z_.next_in = const_cast<Bytef*>(data);
        z_.avail_in = n;
        while (z_.avail_in > 0 && !ended_) {
            z_.next_out = buffer_;
            z_.avail_out = sizeof buffer_;
            const int result = inflate(&z_, Z_NO_FLUSH);
            if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) return false;
            const uint64_t got = sizeof buffer_ - z_.avail_out;
            if (got > expected_ - produced_) return false;
            for (; nextRow_ < produced_ + got; nextRow_ += rowBytes_)
                if (buffer_[nextRow_ - produced_] > 4) return false;
            produced_ += got;
            ended_ = result == Z_STREAM_END;
            if (result == Z_BUF_ERROR && got == 0) return false;  // no progress with input left
        }
        return !ended_ || z_.avail_in == 0;
    }
    bool Whole() const { return ended_ && produced_ == expected_; }

 private:
    z_stream z_{};
    bool ready_ = false, ended_ = false;
    uint64_t rowBytes_, expected_, produced_ = 0, nextRow_ = 0;
    Bytef buffer_[1 << 16];
};

}  // namespace

bool PngEmbedsAsItIs(const std::vector<uint8_t>& png, PngLayout* layout) {
    PngLayout found;
    bool header = false, data = false, dataEnded = false, palette = false;
    std::unique_ptr<RowCheck> rows;
    const bool walked = WalkChunks(png, [&](const uint8_t* type, const uint8_t* d, uint32_t n) {
        if (!header) {
            if (!Is(type, "IHDR") || n != 13) return false;
            const uint32_t width = Be32(d), height = Be32(d + 4);
            const int depth = d[8], colour = d[9];
            // Compression, filter method and interlacing all 0: one stream of rows in order.
            const bool depthKnown = colour == 2 ? depth == 8 : colour == 3 && (depth == 1 || depth == 2 || depth == 4 || depth == 8);
            if (width == 0 || height == 0 || width > 65535 || height > 65535 || !depthKnown || d[10] != 0 ||
                d[11] != 0 || d[12] != 0)
                return false;
            found.Width = (int)width;
            found.Height = (int)height;
            found.Palette = colour == 3;
            found.BitsPerSample = depth;
            const uint64_t bits = (uint64_t)width * depth * (found.Palette ? 1 : 3);
            rows.reset(new RowCheck(1 + (bits + 7) / 8, height));
            header = true;
            return true;
        }
        if (Is(type, "PLTE")) {
            if (data || palette || n == 0 || n % 3 != 0 || n / 3 > (1u << found.BitsPerSample)) return false;
            palette = true;
            return true;
        }
        if (Is(type, "IDAT")) {
            if (dataEnded || (found.Palette && !palette)) return false;
            data = true;
            return rows->Feed(d, n);
        }
        if (data) dataEnded = true;  // the pixel data stand together
        // Transparency is not kept by the document; another critical chunk is not understood.
        if (Is(type, "tRNS")) return false;
        return Is(type, "IEND") || (type[0] & 0x20) != 0;
    });
    if (!walked || !data || !rows->Whole()) return false;
    *layout = found;
    return true;
}

std::vector<uint8_t> PngPalette(const std::vector<uint8_t>& png) {
    std::vector<uint8_t> colours;
    WalkChunks(png, [&](const uint8_t* type, const uint8_t* d, uint32_t n) {
        if (Is(type, "PLTE")) colours.assign(d, d + n);
        return !Is(type, "IDAT");
    });
    return colours;
}
