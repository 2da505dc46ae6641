// The image library's entry points: start and end, error texts, formats by name, default
// parameters, pictures allocated through the caller's memory functions, and loading and saving
// through files or the caller's stream callbacks. Pictures are read whole into memory, their
// format found from their first bytes, and handed to the codec of that format.
#include "gfl/gfl_internal.h"
#include "common/userconfig.h"

#include <winport.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <strings.h>

namespace winport {
namespace gfl {

namespace {

// Keeps the library's shared state and moves pictures between files or streams and the codecs.
// Loading gathers all bytes first, then Decode picks the codec by signature; saving encodes
// completely in memory, with Encode choosing by FormatIndex, before any byte goes out. The first
// start of the library sets the memory functions and the last end drops them. Alloc stores the
// free function in each picture it makes, so a picture can still be released properly after the
// library has ended.
struct Memory {
    GFL_ALLOC_CALLBACK alloc = nullptr;
    GFL_REALLOC_CALLBACK realloc = nullptr;
    GFL_FREE_CALLBACK free = nullptr;
    void* user = nullptr;
};

// Guards memory and users. It is not recursive, so a function holding it must not call Allocate or
// Alloc.
std::mutex lock;
Memory memory;
// Starts not yet matched by an end; memory is replaced only when this leaves or reaches zero.
int users = 0;
// Set by every picture converter made, on any thread.
std::atomic<bool> lzw{false};

void* Allocate(size_t n) {
    std::lock_guard<std::mutex> g(lock);
    // The callback takes a 32-bit size, so a larger request fails instead of being cut short. It
    // runs with the lock held and must not call back into functions that take the lock.
    if (memory.alloc) return n <= 0xFFFFFFFFu ? memory.alloc((GFL_UINT32)n, memory.user) : nullptr;
    return std::malloc(n);
}

// Gives free the shape of the caller's callback, so that freeing a picture needs no special case.
void PlainFree(void* p, void*) { std::free(p); }

// Indexed by Format, so the order must follow that enum. The first name is the one given back for
// an index; the others are only accepted on lookup, and empty slots are null.
const struct {
    const char* names[4];
    bool writable;
} kFormatNames[kFormats] = {
    {{"png", nullptr}, true},
    {{"jpg", "jpeg", "jpe", "jfif"}, true},
    {{"gif", nullptr}, true},
    {{"bmp", "dib", "rle", nullptr}, true},
};

// 0 marks a type that pictures cannot have here, and AllocFits refuses it.
int ComponentsOf(GFL_UINT16 type) { return type == GFL_GREY ? 1 : type == GFL_RGBA ? 4 : type == GFL_RGB ? 3 : 0; }

}  // namespace

bool LzwEnabled() { return lzw; }

bool AllocFits(GFL_UINT16 type, int64_t width, int64_t height) {
    if (width <= 0 || height <= 0 || width > 65535 || height > 65535) return false;
    int comps = ComponentsOf(type);
    // With both sides limited above, the 64-bit product cannot overflow. A 20000 by 20000 picture
    // fits as grey with 400 million bytes, but not as RGB with 1.2 billion.
    return comps && (uint64_t)width * (uint64_t)height * (uint64_t)comps <= (uint64_t)1 << 30;
}

GFL_BITMAP* Alloc(GFL_UINT16 type, GFL_INT32 width, GFL_INT32 height, bool cleared) {
    // The limits also keep width * comps and the line size within their types below.
    if (!AllocFits(type, width, height)) return nullptr;
    int comps = ComponentsOf(type);
    GFL_BITMAP* b = static_cast<GFL_BITMAP*>(Allocate(sizeof(GFL_BITMAP)));
    if (!b) return nullptr;
    // Zeroing leaves ColorMap null, which gflFreeBitmap relies on to skip it.
    memset(b, 0, sizeof *b);
    b->Type = type;
    b->Width = width;
    b->Height = height;
    b->ComponentsPerPixel = (GFL_UINT16)comps;
    b->BitsPerComponent = 8;
    b->BytesPerPixel = (GFL_UINT16)comps;
    b->BytesPerLine = (GFL_UINT32)(width * comps);
    b->LinePadding = 1;
    b->Xdpi = b->Ydpi = 72;
    b->TransparentIndex = -1;
    {
        // The free function and its user pointer are taken together, so they belong to the same
        // caller. The block ends before the pixels are allocated because Allocate takes this lock
        // itself.
        std::lock_guard<std::mutex> g(lock);
        b->FreeFunction = memory.free ? memory.free : PlainFree;
        b->FreeUser = memory.user;
    }
    b->Data = static_cast<GFL_UINT8*>(Allocate((size_t)b->BytesPerLine * height));
    if (!b->Data) {
        // Only the header exists at this point, so it alone is given back.
        b->FreeFunction(b, b->FreeUser);
        return nullptr;
    }
    if (cleared) memset(b->Data, 0, (size_t)b->BytesPerLine * height);
    return b;
}

int Sniff(const Bytes& d) {
    // Each size test comes before the bytes are looked at, so short or empty data fall through to
    // -1.
    if (d.size() >= 8 && memcmp(d.data(), "\x89PNG\r\n\x1a\n", 8) == 0) return kPng;
    if (d.size() >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF) return kJpeg;
    if (d.size() >= 6 && (memcmp(d.data(), "GIF87a", 6) == 0 || memcmp(d.data(), "GIF89a", 6) == 0)) return kGif;
    if (d.size() >= 2 && d[0] == 'B' && d[1] == 'M') return kBmp;
    return -1;
}

}  // namespace gfl
}  // namespace winport

using namespace winport::gfl;

namespace {

GFL_ERROR Decode(const Bytes& data, GFL_BITMAP** out, GFL_FILE_INFORMATION* info) {
    *out = nullptr;
    GFL_ERROR e;
    int format = Sniff(data);
    switch (format) {
    case kPng: e = DecodePng(data, out); break;
    case kJpeg: e = DecodeJpeg(data, out); break;
    case kGif: e = DecodeGif(data, out); break;
    case kBmp: e = DecodeBmp(data, out); break;
    default: return GFL_ERROR_UNKNOWN_FORMAT;
    }
    // The information comes from the finished picture, so ComponentsPerPixel is that of the
    // decoded pixels, not of the file. On failure info is left untouched.
    if (e == GFL_NO_ERROR && info && *out) {
        memset(info, 0, sizeof *info);
        info->FormatIndex = format;
        info->Width = (*out)->Width;
        info->Height = (*out)->Height;
        info->Xdpi = (*out)->Xdpi;
        info->Ydpi = (*out)->Ydpi;
        info->ComponentsPerPixel = (*out)->ComponentsPerPixel;
        info->BitsPerComponent = (*out)->BitsPerComponent;
    }
    return e;
}

GFL_ERROR Encode(const GFL_BITMAP* bm, const GFL_SAVE_PARAMS* p, Bytes* out) {
    // The codecs use the picture without checking for null or empty sides, so Encode does it for
    // them.
    if (!bm || !bm->Data || bm->Width <= 0 || bm->Height <= 0) return GFL_ERROR_BAD_BITMAP;
    if (!p) return GFL_ERROR_BAD_PARAMETERS;
    switch (p->FormatIndex) {
    case kPng: return EncodePng(bm, p, out);
    case kJpeg: return EncodeJpeg(bm, p, out);
    case kGif: return EncodeGif(bm, p, out);
    case kBmp: return EncodeBmp(bm, p, out);
    default: return GFL_ERROR_BAD_FORMAT_INDEX;
    }
}

}  // namespace

GFL_ERROR gflLibraryInitEx(GFL_ALLOC_CALLBACK alloc, GFL_REALLOC_CALLBACK realloc, GFL_FREE_CALLBACK free, void* user) {
    // Either no functions at all, or at least alloc and free together: memory from one allocator
    // must not go to another's free. realloc may be left out, but not given alone.
    if ((alloc || realloc || free) && !(alloc && free)) return GFL_ERROR_BAD_PARAMETERS;
    std::lock_guard<std::mutex> g(winport::gfl::lock);
    // The first user's memory functions serve until the last one ends the library.
    if (users++ == 0) winport::gfl::memory = winport::gfl::Memory{alloc, realloc, free, user};
    return GFL_NO_ERROR;
}

GFL_ERROR gflLibraryInit(void) { return gflLibraryInitEx(nullptr, nullptr, nullptr, nullptr); }

void gflLibraryExit(void) {
    std::lock_guard<std::mutex> g(winport::gfl::lock);
    // An end without a start is ignored, so the count cannot go negative and upset the next start.
    if (users > 0 && --users == 0) winport::gfl::memory = winport::gfl::Memory{};
}

// Holds for the whole process and is not tied to the user count: ending the library leaves it as
// it is.
void gflEnableLZW(GFL_BOOL enable) { winport::gfl::lzw = enable != GFL_FALSE; }

const char* gflGetErrorString(GFL_ERROR error) {
    switch (error) {
    case GFL_NO_ERROR: return "No error";
    case GFL_ERROR_FILE_OPEN: return "File open error";
    case GFL_ERROR_FILE_READ: return "File read error";
    case GFL_ERROR_FILE_CREATE: return "File create error";
    case GFL_ERROR_FILE_WRITE: return "File write error";
    case GFL_ERROR_NO_MEMORY: return "No more memory";
    case GFL_ERROR_UNKNOWN_FORMAT: return "Unknown format";
    case GFL_ERROR_BAD_BITMAP: return "Bad bitmap";
    case GFL_ERROR_BAD_FORMAT_INDEX: return "Bad format index";
    case GFL_ERROR_BAD_PARAMETERS: return "Bad parameters";
    default: return "Unknown error";
    }
}

// Names compare without regard to case, and aliases share an index: "JPG" and "jfif" both give 1.
// Null and unknown names give -1, which the two queries below turn into false.
GFL_INT32 gflGetFormatIndexByName(const char* name) {
    if (!name) return -1;
    for (int f = 0; f < kFormats; ++f)
        for (const char* n : kFormatNames[f].names)
            if (n && strcasecmp(n, name) == 0) return f;
    return -1;
}

const char* gflGetFormatNameByIndex(GFL_INT32 index) {
    return index >= 0 && index < kFormats ? kFormatNames[index].names[0] : nullptr;
}

GFL_BOOL gflFormatIsReadableByName(const char* name) { return gflGetFormatIndexByName(name) >= 0; }

GFL_BOOL gflFormatIsWritableByName(const char* name) {
    GFL_INT32 f = gflGetFormatIndexByName(name);
    return f >= 0 && kFormatNames[f].writable;
}

void gflGetDefaultLoadParams(GFL_LOAD_PARAMS* p) {
    if (!p) return;
    memset(p, 0, sizeof *p);
    // No format is preset; loading goes by the data's signature.
    p->FormatIndex = -1;
}

void gflGetDefaultSaveParams(GFL_SAVE_PARAMS* p) {
    if (!p) return;
    memset(p, 0, sizeof *p);
    // Zeroing leaves the callbacks null, so a caller saving to a stream must still set Write.
    p->FormatIndex = kPng;
    p->Quality = 90;
    p->CompressionLevel = 6;
}

GFL_ERROR gflLoadBitmap(const char* fileName, GFL_BITMAP** bitmap, const GFL_LOAD_PARAMS*, GFL_FILE_INFORMATION* info) {
    if (!fileName || !bitmap) return GFL_ERROR_BAD_PARAMETERS;
    *bitmap = nullptr;
    FILE* f = fopen(winport::NativePath(fileName).c_str(), "rb");
    if (!f) return GFL_ERROR_FILE_OPEN;
    Bytes data;
    unsigned char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) data.insert(data.end(), buf, buf + n);
    // fread returns 0 at the end and on an error alike; ferror tells them apart and has to be
    // asked before the file is closed.
    bool failed = ferror(f) != 0;
    fclose(f);
    if (failed) return GFL_ERROR_FILE_READ;
    return Decode(data, bitmap, info);
}

GFL_ERROR gflLoadBitmapFromHandle(GFL_HANDLE handle, GFL_BITMAP** bitmap, const GFL_LOAD_PARAMS* p,
                                  GFL_FILE_INFORMATION* info) {
    if (!bitmap || !p || !p->Callbacks.Read) return GFL_ERROR_BAD_PARAMETERS;
    *bitmap = nullptr;
    // The picture is read from the stream's beginning, wherever the stream stands.
    if (p->Callbacks.Seek) p->Callbacks.Seek(handle, 0, SEEK_SET);
    Bytes data;
    unsigned char buf[65536];
    for (;;) {
        GFL_UINT32 n = p->Callbacks.Read(handle, buf, sizeof buf);
        // 0 ends the stream. A count above the buffer, such as -1 turned unsigned, ends it too,
        // and the bytes read before it are still decoded.
        if (n == 0 || n > sizeof buf) break;
        data.insert(data.end(), buf, buf + n);
        // Stops a stream that never ends from filling memory.
        if (data.size() > ((size_t)1 << 31)) return GFL_ERROR_NO_MEMORY;
    }
    if (data.empty()) return GFL_ERROR_FILE_READ;
    return Decode(data, bitmap, info);
}

GFL_ERROR gflSaveBitmapIntoHandle(GFL_HANDLE handle, const GFL_BITMAP* bitmap, const GFL_SAVE_PARAMS* p) {
    if (!p || !p->Callbacks.Write) return GFL_ERROR_BAD_PARAMETERS;
    Bytes out;
    // Encoding comes first, so a picture that cannot be encoded sends nothing to the stream.
    GFL_ERROR e = Encode(bitmap, p, &out);
    if (e != GFL_NO_ERROR) return e;
    size_t at = 0;
    while (at < out.size()) {
        // At most 1 MiB a call: 2.5 MiB go out as 1, 1 and 0.5.
        GFL_UINT32 chunk = (GFL_UINT32)std::min<size_t>(out.size() - at, 1 << 20);
        GFL_UINT32 n = p->Callbacks.Write(handle, out.data() + at, chunk);
        // A partial write is fine, as the loop goes on from where it stopped. 0 would loop
        // forever, and a count above the chunk would push at past the data.
        if (n == 0 || n > chunk) return GFL_ERROR_FILE_WRITE;
        at += n;
    }
    return GFL_NO_ERROR;
}

GFL_ERROR gflSaveBitmap(const char* fileName, const GFL_BITMAP* bitmap, const GFL_SAVE_PARAMS* p) {
    if (!fileName || !p) return GFL_ERROR_BAD_PARAMETERS;
    Bytes out;
    GFL_ERROR e = Encode(bitmap, p, &out);
    if (e != GFL_NO_ERROR) return e;
    // Written beside the file and renamed into place.
    std::string content(reinterpret_cast<const char*>(out.data()), out.size());
    // The error number decides the result: a path that is missing, forbidden or read-only is a
    // create error, and anything else a write error.
    switch (winport::ReplaceFile(winport::NativePath(fileName), content, 0644)) {
    case 0: return GFL_NO_ERROR;
    case EACCES: case ENOENT: case ENOTDIR: case EROFS: return GFL_ERROR_FILE_CREATE;
    default: return GFL_ERROR_FILE_WRITE;
    }
}

GFL_BITMAP* gflAllocBitmap(GFL_UINT16 type, GFL_INT32 width, GFL_INT32 height) { return Alloc(type, width, height); }

GFL_BITMAP* gflCloneBitmap(const GFL_BITMAP* b) {
    if (!b || !b->Data) return nullptr;
    // The copy gets the memory functions in force now, not those of the source. A type or size
    // that Alloc refuses gives null.
    GFL_BITMAP* c = Alloc(b->Type, b->Width, b->Height);
    if (!c) return nullptr;
    // Copied row by row because the source may pad its rows while the copy does not; the copy's
    // shorter line size is the one to use.
    for (GFL_INT32 y = 0; y < b->Height; ++y)
        memcpy(c->Data + (size_t)y * c->BytesPerLine, b->Data + (size_t)y * b->BytesPerLine, c->BytesPerLine);
    c->Xdpi = b->Xdpi;
    c->Ydpi = b->Ydpi;
    return c;
}

void gflFreeBitmap(GFL_BITMAP* b) {
    if (!b) return;
    // A picture without a free function of its own is released with plain free.
    void (*f)(void*, void*) = b->FreeFunction ? b->FreeFunction : winport::gfl::PlainFree;
    void* user = b->FreeUser;
    // The parts go before the structure that points to them.
    if (b->ColorMap) f(b->ColorMap, user);
    if (b->Data) f(b->Data, user);
    f(b, user);
}
