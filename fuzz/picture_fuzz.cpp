// Pictures from outside: any bytes handed to the image library through its stream callbacks, as
// a caller loading a picture file does (PNG, JPEG, GIF and BMP, found by their signatures). A
// loaded picture is also resized, which reads every pixel.
#include <libgfl.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

struct Stream {
    const uint8_t* data;
    size_t size;
    size_t at;
};

GFL_UINT32 Read(GFL_HANDLE h, void* buffer, GFL_UINT32 n) {
    Stream* s = static_cast<Stream*>(h);
    size_t k = n < s->size - s->at ? n : s->size - s->at;
    if (k) memcpy(buffer, s->data + s->at, k);
    s->at += k;
    return (GFL_UINT32)k;
}

GFL_UINT32 Tell(GFL_HANDLE h) { return (GFL_UINT32) static_cast<Stream*>(h)->at; }

GFL_UINT32 Seek(GFL_HANDLE h, GFL_INT32 offset, GFL_INT32 origin) {
    Stream* s = static_cast<Stream*>(h);
    int64_t base = origin == SEEK_SET ? 0 : origin == SEEK_CUR ? (int64_t)s->at : (int64_t)s->size;
    int64_t to = base + offset;
    s->at = to < 0 ? 0 : (size_t)to > s->size ? s->size : (size_t)to;
    return (GFL_UINT32)s->at;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool started = [] {
        gflLibraryInit();
        gflEnableLZW(GFL_TRUE);
        return true;
    }();
    (void)started;
    Stream s{data, size, 0};
    GFL_LOAD_PARAMS lp;
    gflGetDefaultLoadParams(&lp);
    lp.Callbacks.Read = Read;
    lp.Callbacks.Tell = Tell;
    lp.Callbacks.Seek = Seek;
    GFL_BITMAP* picture = nullptr;
    if (gflLoadBitmapFromHandle(&s, &picture, &lp, nullptr) != GFL_NO_ERROR) return 0;
    GFL_BITMAP* small = nullptr;
    if (gflResize(picture, &small, 7, 5, GFL_RESIZE_BILINEAR, 0) == GFL_NO_ERROR) gflFreeBitmap(small);
    gflFreeBitmap(picture);
    return 0;
}
