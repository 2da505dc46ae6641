// The engine's own build of the gw growable arrays: one global-memory block of count x element
// size bytes, resized to exactly the new size on every append; a process-wide count of live arrays.
// The engine sits below the general library, so it cannot use the library's arrays; unlike them, a
// failed append here empties the array.
#include <atomic>

#include "core/sorvel_internal.h"

namespace sorvel {

namespace {

std::atomic<int32_t> liveArrays{0};

}  // namespace

// Clears the header, sets the element size and counts the array as alive. Returns 0.
int32_t gwarray_init(GWARRAY* a, int32_t elemsize) {
    assert(a && elemsize > 0);
    a->data = nullptr;
    a->count = 0;
    a->elemsize = elemsize;
    ++liveArrays;
    return 0;
}

// Frees the block, clears the whole header and counts the array off. Returns 0.
int32_t gwarray_release(GWARRAY* a) {
    gwGfree(a->data);
    a->data = nullptr;
    a->count = 0;
    a->elemsize = 0;
    --liveArrays;
    return 0;
}

// Grows the block by one element and copies the element to the end: 0, or -2 when the block
// cannot grow (the array is then emptied and its old block freed).
int32_t gwarray_append(GWARRAY* a, const void* element) {
    uint64_t bytes = (static_cast<uint64_t>(a->count) + 1) * static_cast<uint64_t>(a->elemsize);
    void* grown = bytes <= INT32_MAX ? gwGrealloc(a->data, static_cast<uint32_t>(bytes), 0) : nullptr;
    if (!grown) {
        gwGfree(a->data);
        a->data = nullptr;
        a->count = 0;
        return GM_ERR_MEMORY;
    }
    a->data = grown;
    std::memcpy(static_cast<char*>(a->data) + static_cast<size_t>(a->count) * a->elemsize, element, a->elemsize);
    ++a->count;
    return 0;
}

// Copies element index to out: 0, or -1 with out zero-filled for an index outside 0..count-1.
int32_t gwarray_get(const GWARRAY* a, int32_t index, void* out) {
    if (index < 0 || index >= a->count) {
        std::memset(out, 0, a->elemsize);
        return GM_ERR_INPUT;
    }
    std::memcpy(out, static_cast<const char*>(a->data) + static_cast<size_t>(index) * a->elemsize, a->elemsize);
    return 0;
}

// Removes element index, moving the later ones down (the block keeps its size): 0, or -1.
int32_t gwarray_delete(GWARRAY* a, int32_t index) {
    if (index < 0 || index >= a->count) return GM_ERR_INPUT;
    char* base = static_cast<char*>(a->data);
    std::memmove(base + static_cast<size_t>(index) * a->elemsize, base + static_cast<size_t>(index + 1) * a->elemsize,
                 static_cast<size_t>(a->count - index - 1) * a->elemsize);
    --a->count;
    return 0;
}

int32_t gwarray_live_count() {
    return liveArrays.load();
}

}  // namespace sorvel
