// Global memory: fixed and moveable blocks with lock counts. A fixed block's handle is its
// address; a moveable block's handle is a table value that no allocation ever returns. Every
// call looks the handle (or address) up in the table of live blocks, so a stale or foreign
// value is refused with ERROR_INVALID_HANDLE and never dereferenced. A block grows by a factor
// (its capacity runs ahead of its size), so growing a block step by step costs linear time.
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_map>

namespace {

struct Block {
    void* data;
    SIZE_T size;
    SIZE_T capacity;  // bytes allocated at data, at least size
    bool moveable;
    UINT locks;  // moveable blocks only; a fixed block is never counted as locked
};

// Larger requests are refused outright instead of being handed to the allocator.
constexpr SIZE_T kMaxBlock = SIZE_T(1) << 36;

// The tables take their nodes from malloc, never from operator new: a program may route operator
// new through global memory, and a node allocated under tableLock would then come back here and
// wait on the lock it holds.
template <class T>
struct MallocAllocator {
    using value_type = T;
    MallocAllocator() = default;
    template <class U>
    MallocAllocator(const MallocAllocator<U>&) {}
    T* allocate(std::size_t n) {
        void* p = std::malloc(n * sizeof(T));
        if (!p) throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, std::size_t) { std::free(p); }
    template <class U>
    bool operator==(const MallocAllocator<U>&) const { return true; }
    template <class U>
    bool operator!=(const MallocAllocator<U>&) const { return false; }
};

template <class V>
using Table = std::unordered_map<uintptr_t, V, std::hash<uintptr_t>, std::equal_to<uintptr_t>,
                                 MallocAllocator<std::pair<const uintptr_t, V>>>;

std::mutex tableLock;
Table<Block> blocks;        // handle -> block
Table<uintptr_t> owners;    // data address -> handle
uintptr_t nextMoveable = 1;

// Moveable handles are odd: allocations are aligned, so no fixed block's address is ever
// mistaken for one.
uintptr_t NewMoveableHandle() { return (nextMoveable++ << 4) | 1; }

Block* Lookup(HGLOBAL mem) {
    auto it = blocks.find(reinterpret_cast<uintptr_t>(mem));
    if (it == blocks.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return &it->second;
}

void* AllocateData(SIZE_T bytes, bool zero) {
    if (bytes > kMaxBlock) return nullptr;
    SIZE_T n = bytes ? bytes : 1;
    return zero ? std::calloc(1, n) : std::malloc(n);
}

// The capacity a block gets when it must move to grow to `bytes`: half as much again as it
// had, so a block grown in many small steps is copied only a logarithmic number of times.
SIZE_T GrownCapacity(const Block& block, SIZE_T bytes) {
    SIZE_T grown = block.capacity + block.capacity / 2;
    return std::min(kMaxBlock, std::max(bytes, grown));
}

}  // namespace

// Allocates a block; GMEM_MOVEABLE gives a handle to lock, otherwise the handle is the address.
WINPORT_API HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
    void* data = AllocateData(bytes, (flags & GMEM_ZEROINIT) != 0);
    if (!data) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    bool moveable = (flags & GMEM_MOVEABLE) != 0;
    std::lock_guard<std::mutex> guard(tableLock);
    uintptr_t handle = moveable ? NewMoveableHandle() : reinterpret_cast<uintptr_t>(data);
    blocks[handle] = Block{data, bytes, bytes, moveable, 0};
    owners[reinterpret_cast<uintptr_t>(data)] = handle;
    return reinterpret_cast<HGLOBAL>(handle);
}

// Resizes a block, or with GMEM_MODIFY turns a fixed block moveable. A moveable block that is
// unlocked, or any block when GMEM_MOVEABLE is given, may move (a fixed block then gets a new
// handle); otherwise it can only shrink, or grow into capacity it already has. The content is kept; GMEM_ZEROINIT zero-fills
// what grows. On failure the block is unchanged and NULL is returned.
WINPORT_API HGLOBAL GlobalReAlloc(HGLOBAL mem, SIZE_T bytes, UINT flags) {
    std::lock_guard<std::mutex> guard(tableLock);
    Block* block = Lookup(mem);
    if (!block) return nullptr;
    uintptr_t handle = reinterpret_cast<uintptr_t>(mem);

    if (flags & GMEM_MODIFY) {
        if ((flags & GMEM_MOVEABLE) && !block->moveable) {
            Block changed = *block;
            changed.moveable = true;
            blocks.erase(handle);
            handle = NewMoveableHandle();
            blocks[handle] = changed;
            owners[reinterpret_cast<uintptr_t>(changed.data)] = handle;
        }
        return reinterpret_cast<HGLOBAL>(handle);
    }

    bool mayMove = (flags & GMEM_MOVEABLE) || (block->moveable && block->locks == 0);
    // Within the capacity the block changes its size where it is; a block that shrinks below
    // half its capacity moves (when it may) to give the rest back.
    const bool shrinksMuch = bytes < block->capacity / 2;
    if (bytes <= block->capacity && !(mayMove && shrinksMuch)) {
        if (bytes > block->size && (flags & GMEM_ZEROINIT))
            std::memset(static_cast<char*>(block->data) + block->size, 0, bytes - block->size);
        block->size = bytes;
        return mem;
    }
    if (!mayMove) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }

    // A moved block is a fresh allocation: the content is copied, so a stale address is never
    // reused silently for the same block.
    if (bytes > kMaxBlock) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    const SIZE_T capacity = bytes > block->size ? GrownCapacity(*block, bytes) : bytes;
    void* data = AllocateData(capacity, false);
    if (!data) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    SIZE_T kept = std::min(bytes, block->size);
    if (kept) std::memcpy(data, block->data, kept);
    if (bytes > kept && (flags & GMEM_ZEROINIT)) std::memset(static_cast<char*>(data) + kept, 0, bytes - kept);
    owners.erase(reinterpret_cast<uintptr_t>(block->data));
    std::free(block->data);
    block->data = data;
    block->size = bytes;
    block->capacity = capacity;
    if (!block->moveable) {
        Block moved = *block;
        blocks.erase(handle);
        handle = reinterpret_cast<uintptr_t>(data);
        blocks[handle] = moved;
    }
    owners[reinterpret_cast<uintptr_t>(data)] = handle;
    return reinterpret_cast<HGLOBAL>(handle);
}

// The block's address; a moveable block's lock count goes up by one.
WINPORT_API LPVOID GlobalLock(HGLOBAL mem) {
    std::lock_guard<std::mutex> guard(tableLock);
    Block* block = Lookup(mem);
    if (!block) return nullptr;
    if (block->moveable && block->locks < GMEM_LOCKCOUNT) ++block->locks;
    return block->data;
}

// Lowers a moveable block's lock count. TRUE while the block stays locked; FALSE with NO_ERROR
// once it is unlocked, FALSE with ERROR_NOT_LOCKED when it was not locked.
WINPORT_API BOOL GlobalUnlock(HGLOBAL mem) {
    std::lock_guard<std::mutex> guard(tableLock);
    Block* block = Lookup(mem);
    if (!block) return FALSE;
    if (!block->moveable) {
        SetLastError(NO_ERROR);
        return FALSE;
    }
    if (block->locks == 0) {
        SetLastError(ERROR_NOT_LOCKED);
        return FALSE;
    }
    if (--block->locks > 0) return TRUE;
    SetLastError(NO_ERROR);
    return FALSE;
}

// The handle of a block from the address GlobalLock gave; NULL for any other address.
WINPORT_API HGLOBAL GlobalHandle(LPCVOID address) {
    std::lock_guard<std::mutex> guard(tableLock);
    auto it = owners.find(reinterpret_cast<uintptr_t>(address));
    if (it == owners.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return reinterpret_cast<HGLOBAL>(it->second);
}

// The block's size in bytes as requested; 0 for a handle that is not live.
WINPORT_API SIZE_T GlobalSize(HGLOBAL mem) {
    std::lock_guard<std::mutex> guard(tableLock);
    Block* block = Lookup(mem);
    return block ? block->size : 0;
}

// The lock count in the low byte; GMEM_INVALID_HANDLE for a handle that is not live.
WINPORT_API UINT GlobalFlags(HGLOBAL mem) {
    std::lock_guard<std::mutex> guard(tableLock);
    Block* block = Lookup(mem);
    if (!block) return GMEM_INVALID_HANDLE;
    return block->locks & GMEM_LOCKCOUNT;
}

// Frees the block: NULL on success, the handle itself when it is not live.
WINPORT_API HGLOBAL GlobalFree(HGLOBAL mem) {
    std::lock_guard<std::mutex> guard(tableLock);
    Block* block = Lookup(mem);
    if (!block) return mem;
    owners.erase(reinterpret_cast<uintptr_t>(block->data));
    std::free(block->data);
    blocks.erase(reinterpret_cast<uintptr_t>(mem));
    return nullptr;
}
