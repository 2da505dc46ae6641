// The engine's own build of the gw global-memory blocks: locked movable Windows global memory,
// found again from its address to be resized or freed. A failed allocation tells the user in a
// task-modal warning box before it returns null.
#include "core/sorvel_internal.h"

namespace sorvel {

namespace {

// The allocation-failure hook of this build: a warning box with no owner and no caption.
void NotEnoughMemory() {
    MessageBoxA(nullptr, "Not enough memory !!", nullptr, MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
}

}  // namespace

// Allocates a locked movable block of size bytes; null (after the warning) on failure.
void* gwGmalloc(uint32_t size, int32_t /*tag*/) {
    HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE, size);
    void* block = handle ? GlobalLock(handle) : nullptr;
    if (!block) {
        if (handle) GlobalFree(handle);
        NotEnoughMemory();
    }
    return block;
}

// Resizes a block from gwGmalloc (a null block allocates one). On failure, or for a pointer that
// is not a global block, returns null after the warning; the old block then stays locked and
// valid at its old address, so the caller still owns it.
void* gwGrealloc(void* block, uint32_t size, int32_t tag) {
    if (!block) return gwGmalloc(size, tag);
    HGLOBAL handle = GlobalHandle(block);
    if (!handle) {
        NotEnoughMemory();
        return nullptr;
    }
    // A locked movable block may move when it is resized with GMEM_MOVEABLE; on failure it is
    // left as it was, still locked.
    HGLOBAL resized = GlobalReAlloc(handle, size, GMEM_MOVEABLE);
    if (!resized) {
        NotEnoughMemory();
        return nullptr;
    }
    void* moved = GlobalLock(resized);
    GlobalUnlock(resized);  // keep a single lock on the block, as gwGmalloc leaves it
    return moved;
}

// Unlocks and frees a block from gwGmalloc; null and foreign pointers are ignored. Returns 0.
int32_t gwGfree(void* block) {
    if (!block) return 0;
    HGLOBAL handle = GlobalHandle(block);
    if (handle) {
        GlobalUnlock(handle);
        GlobalFree(handle);
    }
    return 0;
}

}  // namespace sorvel
