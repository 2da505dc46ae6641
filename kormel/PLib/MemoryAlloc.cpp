// The raw allocator of the tracked memory: Windows global memory, allocated moveable and locked
// for the block's whole life, found again from its address to be resized or freed.
#include "PLib/internal/MemoryAlloc.h"

#include "PLib/PDebug.h"

namespace {
const int kAttempts = 10;
}

void MA_ReportNoMemory() { PDEBUG_FATAL("Not enough memory !!", -1); }

void* MA_Alloc(SIZE_T size) {
    HGLOBAL handle = nullptr;
    for (int attempt = 0; attempt < kAttempts && !handle; ++attempt) handle = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!handle) {
        MA_ReportNoMemory();
        return nullptr;
    }
    return GlobalLock(handle);
}

void* MA_Realloc(void* p, SIZE_T size) {
    if (!p) return MA_Alloc(size);
    HGLOBAL handle = GlobalHandle(p);
    if (!handle) return nullptr;
    GlobalUnlock(handle);
    HGLOBAL resized = nullptr;
    for (int attempt = 0; attempt < kAttempts && !resized; ++attempt)
        resized = GlobalReAlloc(handle, size, GMEM_MOVEABLE);
    if (!resized) {
        GlobalLock(handle);  // the old block stays in use at its address
        MA_ReportNoMemory();
        return nullptr;
    }
    return GlobalLock(resized);
}

void MA_Free(void* p) {
    if (!p) return;
    HGLOBAL handle = GlobalHandle(p);
    if (!handle) return;
    GlobalUnlock(handle);
    GlobalFree(handle);
}

