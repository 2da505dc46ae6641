// Numbers kept at any address: the variables of callers' records may be packed, so they are
// copied byte-wise rather than read or written in place.
#pragma once

#include <cstring>

// The number of type T stored at `at`, which need not be aligned for T.
template <class T>
T LoadPacked(const void* at) {
    T v;
    memcpy(&v, at, sizeof v);
    return v;
}

// Stores the number v at `at`, which need not be aligned for T.
template <class T>
void StorePacked(void* at, T v) {
    memcpy(at, &v, sizeof v);
}
