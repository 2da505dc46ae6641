// Engine memory: every buffer handed to callers, and the dictionary tables, are movable global
// memory locked at a fixed address, so that a block is freed through its own handle.
#include "engine.h"

namespace vorda {

namespace {

void* AllocateLocked(UINT flags, size_t bytes) {
    HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE | flags, bytes ? bytes : 1);
    if (!handle) return nullptr;
    void* block = GlobalLock(handle);
    if (!block) GlobalFree(handle);
    return block;
}

}  // namespace

void* Allocate(size_t bytes) { return AllocateLocked(GMEM_ZEROINIT, bytes); }

void* AllocateUncleared(size_t bytes) { return AllocateLocked(0, bytes); }

void* Reallocate(void* block, size_t bytes) {
    if (!block) return Allocate(bytes);
    HGLOBAL handle = GlobalHandle(block);
    if (!handle) return nullptr;
    GlobalUnlock(handle);
    HGLOBAL moved = GlobalReAlloc(handle, bytes ? bytes : 1, GMEM_MOVEABLE);
    if (!moved) {
        GlobalLock(handle);  // the old block stays as it was
        return nullptr;
    }
    return GlobalLock(moved);
}

void Free(void* block) {
    if (!block) return;
    HGLOBAL handle = GlobalHandle(block);
    if (!handle) return;
    GlobalUnlock(handle);
    GlobalFree(handle);
}

}  // namespace vorda
