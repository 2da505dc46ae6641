// Global memory: fixed and moveable blocks with lock counts. A fixed block's handle is its
// address; a moveable block's handle is a table value that no allocation ever returns. Every
// call looks the handle (or address) up among the live blocks, so a stale or foreign value is
// refused with ERROR_INVALID_HANDLE and never dereferenced. A block grows by a factor (its
// capacity runs ahead of its size), so growing a block step by step costs linear time.
//
// The blocks live in a table of slots, found from a moveable handle by the slot number it
// carries (with the serial number of its allocation in that slot, so a stale handle never
// matches a later block in the same slot); addresses are found through tables split by address.
// Both are split into shards, each with its own lock, so threads seldom wait for each other, and
// no call takes a lock for the whole table. Small blocks that a thread frees are kept whole by
// size (slot, buffer and the buffer's address entry) for its next allocation of that size, and
// each thread remembers the slots of the addresses it met last, so the common cycle of
// allocating, locking, finding the handle, unlocking and freeing a block touches no table but
// the slot's own.
#include <windows.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace {

// The tables take their memory from malloc, never from operator new: a program may route
// operator new through global memory, and a table growing under its lock would then come back
// here, into the table it is changing.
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

template <class T>
using Vector = std::vector<T, MallocAllocator<T>>;

// A process-wide table that is never destroyed: blocks are still freed after the static
// objects of this library are gone (by a program's operator delete during its exit), and they
// must find the table whole.
template <class T>
union Immortal {
    T value;
    Immortal() : value() {}
    ~Immortal() {}
};

struct Block {
    uint64_t serial;  // of the allocation that holds the slot, or held it last
    void* data;
    SIZE_T size;
    SIZE_T capacity;  // bytes allocated at data, at least size
    bool live;        // false while the slot is free
    bool moveable;
    UINT locks;  // moveable blocks only; a fixed block is never counted as locked
};

// Larger requests are refused outright instead of being handed to the allocator.
constexpr SIZE_T kMaxBlock = SIZE_T(1) << 36;

// ---- the slots ------------------------------------------------------------------------------
constexpr unsigned kShards = 64;                     // slot n belongs to shard n % kShards
constexpr uint32_t kChunkSlots = 4096;               // slots are made a chunk at a time
constexpr uint32_t kMaxSlots = uint32_t(1) << 24;    // the slot number's bits in a handle
constexpr uint32_t kMaxChunks = kMaxSlots / kChunkSlots;

// The lock of a shard, held for the few steps of a table change: taken with one atomic
// exchange, the processor given up while another thread holds it.
class ShardLock {
public:
    void lock() {
        while (held_.exchange(true, std::memory_order_acquire))
            while (held_.load(std::memory_order_relaxed)) std::this_thread::yield();
    }
    void unlock() { held_.store(false, std::memory_order_release); }

private:
    std::atomic<bool> held_{false};
};

struct alignas(64) Shard {
    ShardLock lock;
    Vector<uint32_t> freeSlots;  // slots of this shard that hold no block
};

Immortal<std::array<Shard, kShards>> shardTable;
std::array<Shard, kShards>& shards = shardTable.value;
std::array<std::atomic<Block*>, kMaxChunks> chunks{};  // made once, never freed
std::atomic<uint32_t> slotCount{0};                    // slots handed out so far
std::mutex chunkLock;

Shard& ShardOf(uint32_t slot) { return shards[slot % kShards]; }

// The slot's block; its chunk exists once the slot was handed out.
Block& SlotBlock(uint32_t slot) { return chunks[slot / kChunkSlots].load(std::memory_order_acquire)[slot % kChunkSlots]; }

// The shard a thread takes free slots from first.
unsigned HomeShard() {
    static std::atomic<unsigned> threads{0};
    thread_local const unsigned home = threads.fetch_add(1) % kShards;
    return home;
}

// A free slot (its shard's lock not held), or kMaxSlots when the table is full.
uint32_t TakeSlot() {
    Shard& home = shards[HomeShard()];
    {
        std::lock_guard<ShardLock> guard(home.lock);
        if (!home.freeSlots.empty()) {
            const uint32_t slot = home.freeSlots.back();
            home.freeSlots.pop_back();
            return slot;
        }
    }
    const uint32_t slot = slotCount.load(std::memory_order_relaxed);
    for (uint32_t next = slot;;) {
        if (next >= kMaxSlots) return kMaxSlots;
        if (!chunks[next / kChunkSlots].load(std::memory_order_acquire)) {
            std::lock_guard<std::mutex> guard(chunkLock);
            if (!chunks[next / kChunkSlots].load(std::memory_order_relaxed)) {
                Block* chunk = static_cast<Block*>(std::calloc(kChunkSlots, sizeof(Block)));
                if (!chunk) return kMaxSlots;
                chunks[next / kChunkSlots].store(chunk, std::memory_order_release);
            }
        }
        if (slotCount.compare_exchange_weak(next, next + 1)) return next;
    }
}

// Moveable handles are odd (allocations are aligned, so no fixed block's address is ever
// mistaken for one) and carry the slot and the allocation's serial number, which counts the
// allocations of its slot round in the 36 bits that the handle holds of it.
uintptr_t MoveableHandle(uint32_t slot, uint64_t serial) { return (((serial << 24) | slot) << 4) | 1; }
constexpr uint64_t kSerialMask = (uint64_t(1) << 36) - 1;

// The serial number of the next allocation in a slot whose last one had `serial`; never 0.
uint64_t NextSerial(uint64_t serial) {
    const uint64_t next = (serial + 1) & kSerialMask;
    return next ? next : 1;
}

// ---- addresses ------------------------------------------------------------------------------
// The slot of every live block's data address, split by address into shards, each an open
// table (linear probing, an empty key is 0) that grows when it is half full.
class AddressTable {
public:
    void Enter(uintptr_t key, uint32_t slot) {
        if ((count_ + 1) * 2 > keys_.size()) Grow();
        size_t i = Home(key);
        while (keys_[i] != 0 && keys_[i] != key) i = (i + 1) & mask_;
        if (keys_[i] == 0) ++count_;
        keys_[i] = key;
        slots_[i] = slot;
    }
    uint32_t Find(uintptr_t key) const {
        if (keys_.empty()) return UINT32_MAX;
        for (size_t i = Home(key);; i = (i + 1) & mask_) {
            if (keys_[i] == key) return slots_[i];
            if (keys_[i] == 0) return UINT32_MAX;
        }
    }
    // Removes the key, moving back the entries behind it that it kept from their home.
    void Remove(uintptr_t key) {
        if (keys_.empty()) return;
        size_t i = Home(key);
        while (keys_[i] != key) {
            if (keys_[i] == 0) return;
            i = (i + 1) & mask_;
        }
        --count_;
        for (size_t j = (i + 1) & mask_; keys_[j] != 0; j = (j + 1) & mask_) {
            const size_t home = Home(keys_[j]);
            // The entry at j may move to the hole at i when its home does not lie after i
            // (cyclically) up to j.
            if (((j - home) & mask_) >= ((j - i) & mask_)) {
                keys_[i] = keys_[j];
                slots_[i] = slots_[j];
                i = j;
            }
        }
        keys_[i] = 0;
    }

private:
    size_t Home(uintptr_t key) const { return static_cast<size_t>((key >> 4) * 0x9E3779B97F4A7C15ull >> 20) & mask_; }
    void Grow() {
        Vector<uintptr_t> keys = std::move(keys_);
        Vector<uint32_t> slots = std::move(slots_);
        const size_t size = std::max<size_t>(64, keys.size() * 2);
        keys_.assign(size, 0);
        slots_.assign(size, 0);
        mask_ = size - 1;
        count_ = 0;
        for (size_t i = 0; i < keys.size(); ++i)
            if (keys[i] != 0) Enter(keys[i], slots[i]);
    }
    Vector<uintptr_t> keys_;
    Vector<uint32_t> slots_;
    size_t mask_ = 0;
    size_t count_ = 0;
};

struct alignas(64) AddressShard {
    ShardLock lock;
    AddressTable table;
};

Immortal<std::array<AddressShard, kShards>> addressTable;
std::array<AddressShard, kShards>& addresses = addressTable.value;

AddressShard& AddressShardOf(const void* data) {
    const uintptr_t a = reinterpret_cast<uintptr_t>(data);
    return addresses[((a >> 4) ^ (a >> 12)) % kShards];
}

void EnterAddress(const void* data, uint32_t slot) {
    AddressShard& shard = AddressShardOf(data);
    std::lock_guard<ShardLock> guard(shard.lock);
    shard.table.Enter(reinterpret_cast<uintptr_t>(data), slot);
}

void RemoveAddress(const void* data) {
    AddressShard& shard = AddressShardOf(data);
    std::lock_guard<ShardLock> guard(shard.lock);
    shard.table.Remove(reinterpret_cast<uintptr_t>(data));
}

// The slot that the address table holds for an address, or kMaxSlots.
uint32_t SlotOfAddress(const void* data) {
    AddressShard& shard = AddressShardOf(data);
    std::lock_guard<ShardLock> guard(shard.lock);
    const uint32_t slot = shard.table.Find(reinterpret_cast<uintptr_t>(data));
    return slot == UINT32_MAX ? kMaxSlots : slot;
}

// Returns a slot to its shard's list of free slots, its address entry gone.
void ReleaseSlot(uint32_t slot, const void* data) {
    RemoveAddress(data);
    Shard& shard = ShardOf(slot);
    std::lock_guard<ShardLock> guard(shard.lock);
    shard.freeSlots.push_back(slot);
}

// ---- data buffers ---------------------------------------------------------------------------
// Buffers of up to kCachedBytes are sized in steps of kStep, and a few freed ones of each size
// are kept per thread for the next allocation of that size: whole blocks that were freed, and
// buffers that a moving block left. Under AddressSanitizer none are kept, so that a block used
// after it was freed is still caught.
#if defined(__SANITIZE_ADDRESS__)
#define ZEF_KEEP_FREED_BUFFERS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZEF_KEEP_FREED_BUFFERS 0
#endif
#endif
#ifndef ZEF_KEEP_FREED_BUFFERS
#define ZEF_KEEP_FREED_BUFFERS 1
#endif
constexpr SIZE_T kStep = 16;
constexpr SIZE_T kCachedBytes = ZEF_KEEP_FREED_BUFFERS ? 1024 : 0;
constexpr size_t kCachedPerSize = 32;

// A freed block kept whole: its slot (free, its address entry still naming it) and its buffer.
struct KeptBlock {
    uint32_t slot;
    void* data;
};

// The slot last met for an address; only a hint, which the slot's block confirms or not.
struct AddressHint {
    const void* address = nullptr;
    uint32_t slot = kMaxSlots;
};
constexpr size_t kHints = 64;

struct ThreadCache {
    std::array<Vector<void*>, kCachedBytes / kStep + 1> buffers;     // by capacity
    std::array<Vector<KeptBlock>, kCachedBytes / kStep + 1> blocks;  // by capacity
    std::array<AddressHint, kHints> hints;
    ~ThreadCache() {
        for (auto& list : blocks)
            for (const KeptBlock& kept : list) {
                ReleaseSlot(kept.slot, kept.data);
                std::free(kept.data);
            }
        for (auto& list : buffers)
            for (void* p : list) std::free(p);
    }
    AddressHint& HintOf(const void* address) {
        return hints[(reinterpret_cast<uintptr_t>(address) >> 4) % kHints];
    }
};

// The thread's cache, made at its first use; kClosed once the thread's end has taken it down.
// A plain pointer, so that the common paths reach it with one look-up of thread-local storage
// and no test of whether it was made; it lives in malloc's memory, as the tables do.
thread_local ThreadCache* threadCache = nullptr;
const uintptr_t kClosed = 1;

// Takes the thread's cache down at the thread's end.
struct CacheOwner {
    ~CacheOwner() {
        ThreadCache* cache = threadCache;
        threadCache = reinterpret_cast<ThreadCache*>(kClosed);
        if (!cache) return;
        cache->~ThreadCache();
        std::free(cache);
    }
};

ThreadCache* NewCache() {
    thread_local CacheOwner owner;  // made here, so its end runs at the thread's end
    (void)owner;
    void* memory = std::malloc(sizeof(ThreadCache));
    if (!memory) return nullptr;
    threadCache = new (memory) ThreadCache();
    return threadCache;
}

// The thread's cache; NULL once it is gone, as blocks freed late in a thread's end find it.
ThreadCache* Cache() {
    ThreadCache* cache = threadCache;
    if (reinterpret_cast<uintptr_t>(cache) == kClosed) return nullptr;
    return cache ? cache : NewCache();
}

SIZE_T Rounded(SIZE_T bytes) {
    const SIZE_T n = bytes ? bytes : 1;
    return n <= kCachedBytes ? (n + kStep - 1) / kStep * kStep : n;
}

// A buffer of `capacity` bytes (a rounded size), zero-filled when asked; NULL when memory runs out.
void* AllocateData(SIZE_T capacity, bool zero) {
    if (capacity > kMaxBlock) return nullptr;
    ThreadCache* cache = capacity <= kCachedBytes ? Cache() : nullptr;
    if (cache) {
        Vector<void*>& list = cache->buffers[capacity / kStep];
        if (!list.empty()) {
            void* p = list.back();
            list.pop_back();
            if (zero) std::memset(p, 0, capacity);
            return p;
        }
    }
    return zero ? std::calloc(1, capacity) : std::malloc(capacity);
}

void FreeData(void* data, SIZE_T capacity) {
    ThreadCache* cache = capacity <= kCachedBytes && capacity % kStep == 0 ? Cache() : nullptr;
    if (cache) {
        Vector<void*>& list = cache->buffers[capacity / kStep];
        if (list.size() < kCachedPerSize) {
            list.push_back(data);
            return;
        }
    }
    std::free(data);
}

// The capacity a block gets when it must move to grow to `bytes`: half as much again as it
// had, so a block grown in many small steps is copied only a logarithmic number of times.
SIZE_T GrownCapacity(const Block& block, SIZE_T bytes) {
    SIZE_T grown = block.capacity + block.capacity / 2;
    return Rounded(std::min(kMaxBlock, std::max(bytes, grown)));
}

// ---- finding a block --------------------------------------------------------------------------
// The block of `slot` with its shard locked into `guard` when it is live at `address`; else
// NULL, nothing locked.
Block* LockedAt(uint32_t slot, const void* address, std::unique_lock<ShardLock>& guard) {
    if (slot >= slotCount.load(std::memory_order_acquire)) return nullptr;
    guard = std::unique_lock<ShardLock>(ShardOf(slot).lock);
    Block& b = SlotBlock(slot);
    if (b.live && b.data == address) return &b;
    guard.unlock();
    return nullptr;
}

// The live block at `address` with its shard locked into `guard` and its slot in *slot, or NULL.
// No two live blocks share an address, so the slot that the thread last met for the address is
// tried first: its block confirms it or not, and only then is the address table asked.
Block* LiveBlockAt(const void* address, std::unique_lock<ShardLock>& guard, uint32_t* slot) {
    ThreadCache* cache = Cache();
    AddressHint* hint = cache ? &cache->HintOf(address) : nullptr;
    if (hint && hint->address == address) {
        if (Block* b = LockedAt(hint->slot, address, guard)) {
            *slot = hint->slot;
            return b;
        }
    }
    const uint32_t found = SlotOfAddress(address);
    Block* b = LockedAt(found, address, guard);
    if (b) {
        *slot = found;
        if (hint) *hint = AddressHint{address, found};
    }
    return b;
}

// Remembers the slot of a block's address for the thread's next look-up of it.
void Hint(ThreadCache* cache, const void* address, uint32_t slot) {
    if (cache) cache->HintOf(address) = AddressHint{address, slot};
}

// The live block of a handle with its shard locked, or none (ERROR_INVALID_HANDLE).
class Found {
public:
    explicit Found(HGLOBAL mem) {
        const uintptr_t h = reinterpret_cast<uintptr_t>(mem);
        if (h & 1) {
            const uint32_t slot = static_cast<uint32_t>((h >> 4) & (kMaxSlots - 1));
            if (slot < slotCount.load(std::memory_order_acquire)) {
                guard_ = std::unique_lock<ShardLock>(ShardOf(slot).lock);
                Block& b = SlotBlock(slot);
                if (b.live && b.moveable && b.serial == h >> 28) {
                    block_ = &b;
                    slot_ = slot;
                } else {
                    guard_.unlock();
                }
            }
        } else if (h) {
            Block* b = LiveBlockAt(mem, guard_, &slot_);
            if (b && !b->moveable) block_ = b;  // a moveable block's address is not its handle
            else if (b) guard_.unlock();
        }
        if (!block_) SetLastError(ERROR_INVALID_HANDLE);
    }
    Block* operator->() const { return block_; }
    Block& operator*() const { return *block_; }
    explicit operator bool() const { return block_ != nullptr; }
    uint32_t slot() const { return slot_; }
    HGLOBAL Handle() const { return HandleOf(*block_, slot_); }

    static HGLOBAL HandleOf(const Block& b, uint32_t slot) {
        return reinterpret_cast<HGLOBAL>(b.moveable ? MoveableHandle(slot, b.serial) : reinterpret_cast<uintptr_t>(b.data));
    }

private:
    std::unique_lock<ShardLock> guard_;
    Block* block_ = nullptr;
    uint32_t slot_ = kMaxSlots;
};

}  // namespace

// Allocates a block; GMEM_MOVEABLE gives a handle to lock, otherwise the handle is the address.
WINPORT_API HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
    if (bytes > kMaxBlock) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    const SIZE_T capacity = Rounded(bytes);
    const bool zero = (flags & GMEM_ZEROINIT) != 0;
    ThreadCache* cache = capacity <= kCachedBytes ? Cache() : nullptr;
    void* data = nullptr;
    uint32_t slot = kMaxSlots;
    if (cache && !cache->blocks[capacity / kStep].empty()) {
        // A block this thread freed: its slot and address entry serve again as they are.
        const KeptBlock kept = cache->blocks[capacity / kStep].back();
        cache->blocks[capacity / kStep].pop_back();
        data = kept.data;
        slot = kept.slot;
        if (zero) std::memset(data, 0, capacity);
    } else {
        data = AllocateData(capacity, zero);
        slot = data ? TakeSlot() : kMaxSlots;
        if (slot == kMaxSlots) {
            if (data) FreeData(data, capacity);
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        EnterAddress(data, slot);
    }
    const bool moveable = (flags & GMEM_MOVEABLE) != 0;
    uint64_t serial;
    {
        std::lock_guard<ShardLock> guard(ShardOf(slot).lock);
        Block& b = SlotBlock(slot);
        serial = NextSerial(b.serial);
        b = Block{serial, data, bytes, capacity, true, moveable, 0};
    }
    Hint(cache, data, slot);
    return reinterpret_cast<HGLOBAL>(moveable ? MoveableHandle(slot, serial) : reinterpret_cast<uintptr_t>(data));
}

// Resizes a block, or with GMEM_MODIFY turns a fixed block moveable. A moveable block that is
// unlocked, or any block when GMEM_MOVEABLE is given, may move (a fixed block then gets a new
// handle); otherwise it can only shrink, or grow into capacity it already has. The content is kept; GMEM_ZEROINIT zero-fills
// what grows. On failure the block is unchanged and NULL is returned.
WINPORT_API HGLOBAL GlobalReAlloc(HGLOBAL mem, SIZE_T bytes, UINT flags) {
    Found block(mem);
    if (!block) return nullptr;

    if (flags & GMEM_MODIFY) {
        if ((flags & GMEM_MOVEABLE) && !block->moveable) {
            block->moveable = true;
            block->serial = NextSerial(block->serial);
        }
        return block.Handle();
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
    if (!mayMove || bytes > kMaxBlock) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }

    // A moved block is a fresh allocation: the content is copied, so a stale address is never
    // reused silently for the same block.
    const SIZE_T capacity = bytes > block->size ? GrownCapacity(*block, bytes) : Rounded(bytes);
    void* data = AllocateData(capacity, false);
    if (!data) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    SIZE_T kept = std::min(bytes, block->size);
    if (kept) std::memcpy(data, block->data, kept);
    if (bytes > kept && (flags & GMEM_ZEROINIT)) std::memset(static_cast<char*>(data) + kept, 0, bytes - kept);
    RemoveAddress(block->data);
    FreeData(block->data, block->capacity);
    EnterAddress(data, block.slot());
    Hint(Cache(), data, block.slot());
    block->data = data;
    block->size = bytes;
    block->capacity = capacity;
    return block.Handle();
}

// The block's address; a moveable block's lock count goes up by one.
WINPORT_API LPVOID GlobalLock(HGLOBAL mem) {
    Found block(mem);
    if (!block) return nullptr;
    if (block->moveable && block->locks < GMEM_LOCKCOUNT) ++block->locks;
    return block->data;
}

// Lowers a moveable block's lock count. TRUE while the block stays locked; FALSE with NO_ERROR
// once it is unlocked, FALSE with ERROR_NOT_LOCKED when it was not locked.
WINPORT_API BOOL GlobalUnlock(HGLOBAL mem) {
    Found block(mem);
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
    if (address) {
        std::unique_lock<ShardLock> guard;
        uint32_t slot = kMaxSlots;
        if (const Block* b = LiveBlockAt(address, guard, &slot)) return Found::HandleOf(*b, slot);
    }
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
}

// The block's size in bytes as requested; 0 for a handle that is not live.
WINPORT_API SIZE_T GlobalSize(HGLOBAL mem) {
    Found block(mem);
    return block ? block->size : 0;
}

// The lock count in the low byte; GMEM_INVALID_HANDLE for a handle that is not live.
WINPORT_API UINT GlobalFlags(HGLOBAL mem) {
    Found block(mem);
    if (!block) return GMEM_INVALID_HANDLE;
    return block->locks & GMEM_LOCKCOUNT;
}

// Frees the block: NULL on success, the handle itself when it is not live.
WINPORT_API HGLOBAL GlobalFree(HGLOBAL mem) {
    void* data = nullptr;
    SIZE_T capacity = 0;
    uint32_t slot = kMaxSlots;
    {
        Found block(mem);
        if (!block) return mem;
        data = block->data;
        capacity = block->capacity;
        slot = block.slot();
        // The serial stays, so the slot's next allocation gets another.
        *block = Block{block->serial, nullptr, 0, 0, false, false, 0};
    }
    // The slot is free but in no list: it belongs to this call until kept or released.
    ThreadCache* cache = capacity <= kCachedBytes && capacity % kStep == 0 ? Cache() : nullptr;
    if (cache) {
        Vector<KeptBlock>& list = cache->blocks[capacity / kStep];
        if (list.size() < kCachedPerSize) {
            try {
                list.push_back(KeptBlock{slot, data});
                return nullptr;
            } catch (const std::bad_alloc&) {
                // released below
            }
        }
    }
    ReleaseSlot(slot, data);
    FreeData(data, capacity);
    return nullptr;
}
