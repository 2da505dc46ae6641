// The gw library's memory blocks over locked movable global memory.
#include "PLib/gwmemory.h"

#include "PLib/gwmsgbox.h"

// Hands out the address of a locked movable global block. Resizing and freeing find the handle
// again through GlobalHandle, so callers of gwGmalloc keep only the address. A block carries one
// lock, which gwGrealloc and gwGfree release first.
void* gwGmalloc(unsigned size, LONG /*tag*/) {
    HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE, size);
    return handle ? GlobalLock(handle) : nullptr;
}

void* gwGrealloc(void* block, unsigned size, LONG tag) {
    if (!block) return gwGmalloc(size, tag);
    HGLOBAL handle = GlobalHandle(block);
    if (!handle) return nullptr;
    // Without the lock the block is free to move. Bytes gained by growing are not cleared.
    GlobalUnlock(handle);
    HGLOBAL resized = GlobalReAlloc(handle, size, GMEM_MOVEABLE);
    if (!resized) {
        GlobalLock(handle);  // the old block stays in use at its address
        return nullptr;
    }
    return GlobalLock(resized);
}

int gwGfree(void* block) {
    HGLOBAL handle = block ? GlobalHandle(block) : nullptr;
    if (handle) {
        GlobalUnlock(handle);
        GlobalFree(handle);
    }
    return 0;
}

void* gwGmallocH(unsigned size, HGLOBAL* handle) {
    *handle = GlobalAlloc(GHND, size);
    void* p = *handle ? GlobalLock(*handle) : nullptr;
    if (!p) {
        if (*handle) GlobalFree(*handle);
        *handle = nullptr;
        gwmsg(nullptr, "Not enough memory!");
    }
    return p;
}
