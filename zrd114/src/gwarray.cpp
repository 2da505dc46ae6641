// The library's own gw growable arrays: one gw memory block resized to exactly count x element
// size. A resize that fails leaves the array as it was.
#include "gw.h"
#include "zrarray.h"

#include <cstring>

namespace zrd114 {
namespace {

// Keeps fixed-size elements end to end in one block, with the count and element size in the
// header. Appending resizes the block, the indexed calls share one bounds check, and reset or
// release gives the block back. gwarray_init has to run first, because append refuses an element
// size of 0.
bool Inside(const zrarraytype* array, int32_t index) { return index >= 0 && index < array->count; }

}  // namespace

void gwarray_init(zrarraytype* array, int32_t elementSize) {
    array->data = nullptr;
    array->count = 0;
    array->size = elementSize;
}

void* gwarray_at(const zrarraytype* array, int32_t index) {
    if (!Inside(array, index)) return nullptr;
    return static_cast<char*>(array->data) + static_cast<size_t>(index) * static_cast<size_t>(array->size);
}

int gwarray_append(zrarraytype* array, const void* element) {
    // Worked out in 64 bits so that a large count cannot wrap before the limit is tested; a count
    // of 2 with 8-byte elements asks for 24 bytes.
    const long long bytes = (static_cast<long long>(array->count) + 1) * array->size;
    if (array->size <= 0 || bytes > 0x7FFFFFFF) return -2;
    void* grown = gwGrealloc(array->data, static_cast<unsigned>(bytes));
    if (!grown) return -2;
    array->data = grown;
    // The count grows before the copy, since gwarray_at returns null for an index not yet counted.
    ++array->count;
    std::memcpy(gwarray_at(array, array->count - 1), element, static_cast<size_t>(array->size));
    return 0;
}

int gwarray_get(const zrarraytype* array, int32_t index, void* out) {
    if (!Inside(array, index)) {
        std::memset(out, 0, static_cast<size_t>(array->size));
        return -1;
    }
    std::memcpy(out, gwarray_at(array, index), static_cast<size_t>(array->size));
    return 0;
}

int gwarray_update(zrarraytype* array, int32_t index, const void* element) {
    if (!Inside(array, index)) return -1;
    std::memcpy(gwarray_at(array, index), element, static_cast<size_t>(array->size));
    return 0;
}

void gwarray_reset(zrarraytype* array) {
    gwGfree(array->data);
    array->data = nullptr;
    array->count = 0;
}

void gwarray_release(zrarraytype* array) {
    gwarray_reset(array);
    // With the size at 0, append returns -2 until gwarray_init runs again.
    array->size = 0;
}

}  // namespace zrd114
