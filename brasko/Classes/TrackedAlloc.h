// Memory of the room model: model objects, their bindings and their lists come from the tracked
// heap of the base library, so unfreed or overwritten blocks of the model show in its reports.
#pragma once

#include "PLib/MemoryTrack.h"

#include <cstddef>
#include <new>

namespace brasko {

// A tracked block of size bytes; throws std::bad_alloc when none can be had.
void* TrackedAlloc(std::size_t size);
// Releases a block from TrackedAlloc; null is ignored.
void TrackedFree(void* block) noexcept;

// A standard allocator over the tracked heap (for the model's lists).
template <class T>
struct TrackedAllocator {
    using value_type = T;
    TrackedAllocator() = default;
    template <class U>
    TrackedAllocator(const TrackedAllocator<U>&) {}
    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / 2 / sizeof(T)) throw std::bad_alloc();
        return static_cast<T*>(TrackedAlloc(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t) noexcept { TrackedFree(p); }
    template <class U>
    bool operator==(const TrackedAllocator<U>&) const { return true; }
    template <class U>
    bool operator!=(const TrackedAllocator<U>&) const { return false; }
};

}  // namespace brasko

// Class-scope allocation operators over the tracked heap; put in the public part of a class.
#define BRASKO_TRACKED_NEW                                                          \
    static void* operator new(std::size_t size) { return brasko::TrackedAlloc(size); } \
    static void operator delete(void* block) noexcept { brasko::TrackedFree(block); }
