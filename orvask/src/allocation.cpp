// The program's global allocation operators. The program replaces them for the whole process, so
// the objects of the program, of its libraries and of the C++ library come from the base
// library's tracked allocator: operator new is MT_Alloc(size, null, 0), operator delete
// MT_Free(block, null, 0). (The standard library declares them visible to the whole process.)
//
// The tracked allocator cannot serve every request. Before the program's own static objects are
// made (the libraries are still being set up, the allocator among them) and after they are gone
// (the libraries are being taken down), and for a request made while the allocator is already at
// work on this thread (its own reports), a block comes from the C heap instead. A tracked block
// always goes back to the tracked allocator, which takes blocks back even while its library is
// taken down (checking their leading guard only). A block of the C heap, and a block aligned
// beyond what the tracked allocator gives, carries a mark and the address of its raw block in the
// sixteen bytes before it; a plain tracked block has the allocator's own guard zone there, which
// never reads as a mark.
#include "PLib/MemoryTrack.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr size_t kHead = 16;       // bytes before a marked block; keeps it aligned as the allocator does
constexpr size_t kAlignment = 16;  // what both allocators give without asking
constexpr uint64_t kHeapMark = 0x5041454850414548ull;     // "HEAPHEAP": raw block from the C heap
constexpr uint64_t kAlignedMark = 0x4E47494C4E47494Cull;  // "LIGNLIGN": raw block from the tracked heap

struct Head {
    uint64_t mark;
    void* raw;
};
static_assert(sizeof(Head) == kHead, "the mark and the raw address fill the head");

// True while the tracked allocator can hand out blocks: from the program's static set-up to its
// take-down.
std::atomic<bool> trackedHeapOpen{false};

// Calls into the tracked allocator running on this thread.
thread_local int trackedDepth = 0;

struct TrackedHeapWindow {
    TrackedHeapWindow() { trackedHeapOpen.store(true); }
    ~TrackedHeapWindow() { trackedHeapOpen.store(false); }
};
TrackedHeapWindow window;

struct Depth {
    Depth() { ++trackedDepth; }
    ~Depth() { --trackedDepth; }
};

bool TrackedHeapUsable() { return trackedHeapOpen.load(std::memory_order_relaxed) && trackedDepth == 0; }

// The block of size bytes at the alignment (a power of two, at least kAlignment), or null.
void* Allocate(size_t size, size_t alignment) {
    const bool aligned = alignment > kAlignment;
    const bool tracked = TrackedHeapUsable();
    // A marked block needs room for its head and its alignment.
    const size_t extra = aligned ? alignment : (tracked ? 0 : kHead);
    if (size > UINT32_MAX - extra) return nullptr;  // the tracked allocator counts in 32 bits
    const size_t rawSize = size + extra;
    void* raw;
    if (tracked) {
        Depth depth;
        raw = MT_Alloc(static_cast<DWORD>(rawSize), nullptr, 0);
        if (raw && !aligned) return raw;
    } else {
        raw = std::malloc(rawSize ? rawSize : 1);
    }
    if (!raw) return nullptr;
    const uintptr_t start = reinterpret_cast<uintptr_t>(raw) + kHead;
    void* block = reinterpret_cast<void*>((start + alignment - 1) & ~(uintptr_t(alignment) - 1));
    const Head head{tracked ? kAlignedMark : kHeapMark, raw};
    std::memcpy(static_cast<char*>(block) - kHead, &head, sizeof head);
    return block;
}

void Release(void* block) {
    if (!block) return;
    Head head;
    std::memcpy(&head, static_cast<char*>(block) - kHead, sizeof head);
    if (head.mark == kHeapMark) {
        std::free(head.raw);
        return;
    }
    void* raw = head.mark == kAlignedMark ? head.raw : block;
    Depth depth;
    MT_Free(raw, nullptr, 0);
}

void* AllocateOrThrow(size_t size, size_t alignment) {
    void* block = Allocate(size, alignment);
    if (!block) throw std::bad_alloc();
    return block;
}

}  // namespace

void* operator new(size_t size) { return AllocateOrThrow(size, kAlignment); }
void* operator new[](size_t size) { return AllocateOrThrow(size, kAlignment); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return Allocate(size, kAlignment); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return Allocate(size, kAlignment); }
void* operator new(size_t size, std::align_val_t alignment) {
    return AllocateOrThrow(size, static_cast<size_t>(alignment));
}
void* operator new[](size_t size, std::align_val_t alignment) {
    return AllocateOrThrow(size, static_cast<size_t>(alignment));
}
void* operator new(size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return Allocate(size, static_cast<size_t>(alignment));
}
void* operator new[](size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return Allocate(size, static_cast<size_t>(alignment));
}

void operator delete(void* block) noexcept { Release(block); }
void operator delete[](void* block) noexcept { Release(block); }
void operator delete(void* block, size_t) noexcept { Release(block); }
void operator delete[](void* block, size_t) noexcept { Release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { Release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { Release(block); }
void operator delete(void* block, std::align_val_t) noexcept { Release(block); }
void operator delete[](void* block, std::align_val_t) noexcept { Release(block); }
void operator delete(void* block, size_t, std::align_val_t) noexcept { Release(block); }
void operator delete[](void* block, size_t, std::align_val_t) noexcept { Release(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { Release(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { Release(block); }
