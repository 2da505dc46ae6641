// The room model's allocation over the tracked heap of the base library.
#include "Classes/TrackedAlloc.h"

namespace brasko {

void* TrackedAlloc(std::size_t size) {
    if (size > 0x7FFFFFF0u) throw std::bad_alloc();
    void* block = MT_Alloc(static_cast<DWORD>(size == 0 ? 1 : size), nullptr, 0);
    if (!block) throw std::bad_alloc();
    return block;
}

void TrackedFree(void* block) noexcept {
    if (block) MT_Free(block, nullptr, 0);
}

}  // namespace brasko
