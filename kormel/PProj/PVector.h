// Pvector: the library's growable container. Elements live in fixed blocks of N slots that never
// move; a separate array of element pointers gives index order. Lists of handles cross the
// project interface in it, and the library keeps its internal tables in it.
#pragma once

#include "PLib/MemoryTrack.h"
#include "PLib/gwmemory.h"

#include <windows.h>

#include <cassert>
#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>

// Storage of a Pvector: locked global memory of the gw library (the default).
struct PvectorGlobalStorage {
    static void* Alloc(size_t bytes) { return gwGmalloc(static_cast<unsigned>(bytes), 0); }
    static void* Realloc(void* block, size_t bytes) { return gwGrealloc(block, static_cast<unsigned>(bytes), 0); }
    static void Free(void* block) { gwGfree(block); }
};

// Storage from the tracked heap, tagged with the container's source position.
struct PvectorTrackedStorage {
    static void* Alloc(size_t bytes) { return MT_Alloc(static_cast<DWORD>(bytes), __FILE__, __LINE__); }
    static void* Realloc(void* block, size_t bytes) {
        return MT_Realloc(block, static_cast<DWORD>(bytes), __FILE__, __LINE__);
    }
    static void Free(void* block) { MT_Free(block, __FILE__, __LINE__); }
};

// A broken precondition or a failed allocation inside a Pvector: a break into an attached
// debugger, nothing else; the operation then does nothing.
inline void PvectorCheck(bool ok) {
    if (!ok && IsDebuggerPresent()) DebugBreak();
}

template <class T, int N, class Storage = PvectorGlobalStorage>
class Pvector {
    static_assert(N > 0, "a block holds at least one slot");

public:
    Pvector() = default;
    ~Pvector() { RemoveAll(); }
    Pvector(const Pvector&) = delete;
    Pvector& operator=(const Pvector&) = delete;

    int Count() const { return count_; }

    // Element i; precondition 0 <= i < Count().
    T& operator[](int i) {
        assert(i >= 0 && i < count_);
        return *items_[i];
    }
    const T& operator[](int i) const {
        assert(i >= 0 && i < count_);
        return *items_[i];
    }

    // Inserts a copy of value at index i (0 <= i <= Count()); later entries move up by one.
    // Nothing is inserted when i is out of range or memory runs out.
    void Insert(int i, const T& value) {
        const bool inRange = i >= 0 && i <= count_;
        PvectorCheck(inRange);
        if (!inRange) return;
        // Grow the pointer array first, so a failure leaves no slot taken.
        T** grown = static_cast<T**>(Storage::Realloc(items_, sizeof(T*) * (static_cast<size_t>(count_) + 1)));
        PvectorCheck(grown != nullptr);
        if (!grown) return;
        items_ = grown;
        T* slot = NewElement();
        PvectorCheck(slot != nullptr);
        if (!slot) return;
        *slot = value;
        std::memmove(items_ + i + 1, items_ + i, sizeof(T*) * static_cast<size_t>(count_ - i));
        items_[i] = slot;
        ++count_;
    }
    void Append(const T& value) { Insert(count_, value); }

    // Index of the first element whose first 4 bytes equal those of value; -1 when none.
    int Find(const T& value) const {
        static_assert(sizeof(T) >= 4, "Find compares the first 4 bytes");
        for (int i = 0; i < count_; ++i)
            if (std::memcmp(items_[i], &value, 4) == 0) return i;
        return -1;
    }

    // Frees every block (destroying class elements) and the pointer array; the vector is empty.
    void RemoveAll() {
        while (blocks_) {
            Block* next = blocks_->next;
            FreeBlock(blocks_);
            blocks_ = next;
        }
        if (items_) Storage::Free(items_);
        items_ = nullptr;
        count_ = 0;
    }

    // The element-pointer array in index order (Count() entries); callers may sort it in place.
    T** GetArray() { return items_; }

private:
    struct Block {
        Block* next;     // the next older block, null for the oldest
        int32_t used;    // slots taken
        alignas(T) unsigned char slots[sizeof(T) * N];
        T* Slot(int k) { return reinterpret_cast<T*>(slots) + k; }
    };

    T* NewElement() {
        if (!blocks_ || blocks_->used == N) {
            Block* block = AllocBlock();
            if (!block) return nullptr;
            block->next = blocks_;
            block->used = 0;
            blocks_ = block;
        }
        return blocks_->Slot(blocks_->used++);
    }

    static Block* AllocBlock() {
        Block* block = static_cast<Block*>(Storage::Alloc(sizeof(Block)));
        if (!block) return nullptr;
        std::memset(static_cast<void*>(block), 0xAB, sizeof(Block));
        if constexpr (std::is_class<T>::value)
            for (int k = 0; k < N; ++k) new (block->Slot(k)) T();
        return block;
    }

    static void FreeBlock(Block* block) {
        if constexpr (std::is_class<T>::value)
            for (int k = 0; k < N; ++k) block->Slot(k)->~T();
        Storage::Free(block);
    }

    int32_t count_ = 0;
    T** items_ = nullptr;
    Block* blocks_ = nullptr;
};
