// Memory blocks of the gw library: locked movable Windows global memory, found again from its
// address to be resized or freed. The tag is the caller's bookkeeping and is not used.
#pragma once

#include <windows.h>

// A locked movable block of size bytes, or null.
extern "C" ZEF_EXPORT void* gwGmalloc(unsigned size, LONG tag);
// A null block allocates; otherwise the block resized at a possibly new address. Null when the
// block is not a global block or the resize fails; the old block then stays valid at its address.
extern "C" ZEF_EXPORT void* gwGrealloc(void* block, unsigned size, LONG tag);
// Unlocks and frees a block; null and foreign pointers are ignored. Returns 0.
extern "C" ZEF_EXPORT int gwGfree(void* block);
// A zero-filled locked movable block with its handle written to *handle; on failure the message
// "Not enough memory!" is shown and null returned.
extern "C" ZEF_EXPORT void* gwGmallocH(unsigned size, HGLOBAL* handle);
