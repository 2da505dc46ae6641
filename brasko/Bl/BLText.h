// Copying a text into a fixed field of a record: cut at the field, always terminated.
#pragma once

#include <cstddef>
#include <cstring>

// Copies at most size - 1 characters of src (null counts as empty) into dst and terminates it.
inline void BL_CopyText(char* dst, size_t size, const char* src) {
  if (size == 0)
    return;
  const size_t n = src ? strnlen(src, size - 1) : 0;
  if (n)
    memcpy(dst, src, n);
  dst[n] = '\0';
}

// Copies src into the array field dst, cut at its size.
template <size_t N>
inline void BL_CopyText(char (&dst)[N], const char* src) {
  BL_CopyText(dst, N, src);
}
