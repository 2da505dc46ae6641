// The header of the library's growable arrays, as records handed to callers carry it: the element
// block, the element count and the element size. The library owns the block; callers read the
// elements through the functions of the record that holds the array.
#pragma once

#include <cstdint>

struct zrarraytype {
    void* data;      // count x size bytes; null while empty
    int32_t count;   // number of elements
    int32_t size;    // element size in bytes
};
