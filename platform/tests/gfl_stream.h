// Pictures in memory for the image library's tests: a stream behind its read, tell, seek and
// write callbacks, and a picture loaded from one.
#pragma once

#include <libgfl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdint>
#include <vector>

namespace gfltest {

// An in-memory stream behind the callbacks.
struct Stream {
    std::vector<unsigned char> data;
    size_t at = 0;
};

inline GFL_UINT32 Read(GFL_HANDLE h, void* buf, GFL_UINT32 n) {
    Stream* s = static_cast<Stream*>(h);
    size_t k = std::min<size_t>(n, s->data.size() - s->at);
    if (k) memcpy(buf, s->data.data() + s->at, k);
    s->at += k;
    return (GFL_UINT32)k;
}
inline GFL_UINT32 Tell(GFL_HANDLE h) { return (GFL_UINT32) static_cast<Stream*>(h)->at; }
inline GFL_UINT32 Seek(GFL_HANDLE h, GFL_INT32 offset, GFL_INT32 origin) {
    Stream* s = static_cast<Stream*>(h);
    int64_t base = origin == SEEK_SET ? 0 : origin == SEEK_CUR ? (int64_t)s->at : (int64_t)s->data.size();
    s->at = std::min<size_t>(s->data.size(), (size_t)std::max<int64_t>(0, base + offset));
    return (GFL_UINT32)s->at;
}
inline GFL_UINT32 Write(GFL_HANDLE h, const void* buf, GFL_UINT32 n) {
    Stream* s = static_cast<Stream*>(h);
    const unsigned char* p = static_cast<const unsigned char*>(buf);
    s->data.insert(s->data.end(), p, p + n);
    s->at = s->data.size();
    return n;
}

// Loads a picture from the stream (where it stands: the library reads from the start).
inline GFL_ERROR LoadFromStream(Stream& s, GFL_BITMAP** picture) {
    GFL_LOAD_PARAMS lp;
    gflGetDefaultLoadParams(&lp);
    lp.Callbacks.Read = Read;
    lp.Callbacks.Tell = Tell;
    lp.Callbacks.Seek = Seek;
    return gflLoadBitmapFromHandle(&s, picture, &lp, nullptr);
}

}  // namespace gfltest
