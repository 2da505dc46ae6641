// The library's own gw global-memory blocks. Unlike the general library's build, a failed
// allocation tells the user before it returns null.
#include "gw.h"

namespace zrd114 {
namespace {

void* NotEnoughMemory() {
    MessageBoxA(nullptr, "Not enough memory !!", nullptr, MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
    return nullptr;
}

}  // namespace

void* gwGmalloc(unsigned size) {
    HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE, size);
    void* block = handle ? GlobalLock(handle) : nullptr;
    if (!block && handle) GlobalFree(handle);
    return block ? block : NotEnoughMemory();
}

void* gwGrealloc(void* block, unsigned size) {
    if (!block) return gwGmalloc(size);
    HGLOBAL handle = GlobalHandle(block);
    if (!handle) return NotEnoughMemory();
    GlobalUnlock(handle);
    HGLOBAL resized = GlobalReAlloc(handle, size, GMEM_MOVEABLE);
    if (!resized) {
        GlobalLock(handle);  // the old block stays in use at its address
        return NotEnoughMemory();
    }
    return GlobalLock(resized);
}

void gwGfree(void* block) {
    HGLOBAL handle = block ? GlobalHandle(block) : nullptr;
    if (!handle) return;
    GlobalUnlock(handle);
    GlobalFree(handle);
}

}  // namespace zrd114
