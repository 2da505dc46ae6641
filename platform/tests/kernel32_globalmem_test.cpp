// Global memory: lock counts, resizing that moves and keeps content, handles found from
// addresses, and stale or foreign handles refused without harm.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

TEST(GlobalMemory, MoveableBlockCountsLocks) {
    HGLOBAL h = GlobalAlloc(GHND, 64);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GlobalSize(h), 64u);
    EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 0u);

    auto* p = static_cast<unsigned char*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 64; ++i) ASSERT_EQ(p[i], 0) << "GHND zero-fills";
    EXPECT_EQ(GlobalLock(h), p);
    EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 2u);
    EXPECT_EQ(GlobalHandle(p), h);

    EXPECT_TRUE(GlobalUnlock(h));  // still locked once
    SetLastError(ERROR_GEN_FAILURE);
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_EQ(GetLastError(), (DWORD)NO_ERROR);
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_NOT_LOCKED);
    EXPECT_EQ(GlobalFree(h), nullptr);
}

TEST(GlobalMemory, FixedBlockHandleIsItsAddress) {
    HGLOBAL h = GlobalAlloc(GPTR, 10);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GlobalLock(h), h);
    EXPECT_EQ(GlobalHandle(h), h);
    EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 0u);
    EXPECT_EQ(GlobalFree(h), nullptr);
}

TEST(GlobalMemory, ReAllocKeepsContentAndZeroFillsGrowth) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 16);
    auto* p = static_cast<char*>(GlobalLock(h));
    std::memcpy(p, "0123456789abcdef", 16);
    ASSERT_FALSE(GlobalUnlock(h));

    // Locked blocks move only when GMEM_MOVEABLE allows it.
    GlobalLock(h);
    EXPECT_EQ(GlobalReAlloc(h, 4096, GMEM_ZEROINIT), nullptr);
    EXPECT_EQ(GlobalSize(h), 16u) << "a failed resize leaves the block as it was";
    HGLOBAL again = GlobalReAlloc(h, 4096, GMEM_MOVEABLE | GMEM_ZEROINIT);
    EXPECT_EQ(again, h) << "a moveable block keeps its handle";
    auto* q = static_cast<char*>(GlobalLock(h));
    EXPECT_NE(q, p) << "the block moved";
    EXPECT_EQ(std::memcmp(q, "0123456789abcdef", 16), 0);
    for (int i = 16; i < 4096; ++i) ASSERT_EQ(q[i], 0);
    EXPECT_EQ(GlobalHandle(q), h);
    EXPECT_EQ(GlobalHandle(p), nullptr) << "the old address is no longer a block";
    EXPECT_EQ(GlobalSize(h), 4096u);
    EXPECT_EQ(GlobalFree(h), nullptr);

    // A fixed block that moves gets a new handle: its new address.
    HGLOBAL f = GlobalAlloc(GMEM_FIXED, 8);
    std::memcpy(f, "fixedblk", 8);
    HGLOBAL g = GlobalReAlloc(f, 1 << 16, GMEM_MOVEABLE);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(std::memcmp(g, "fixedblk", 8), 0);
    EXPECT_EQ(GlobalHandle(g), g);
    EXPECT_EQ(GlobalFree(g), nullptr);
}

TEST(GlobalMemory, ForeignAndStaleHandlesAreRefused) {
    int onStack = 0;
    char* heap = new char[32];
    EXPECT_EQ(GlobalHandle(&onStack), nullptr);
    EXPECT_EQ(GlobalHandle(heap), nullptr);
    EXPECT_EQ(GlobalHandle(nullptr), nullptr);
    delete[] heap;

    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 8);
    void* p = GlobalLock(h);
    EXPECT_EQ(GlobalFree(h), nullptr);

    SetLastError(0);
    EXPECT_EQ(GlobalFree(h), h) << "a double free is refused";
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_HANDLE);
    EXPECT_EQ(GlobalLock(h), nullptr);
    EXPECT_EQ(GlobalSize(h), 0u);
    EXPECT_EQ(GlobalFlags(h), (UINT)GMEM_INVALID_HANDLE);
    EXPECT_EQ(GlobalReAlloc(h, 16, GMEM_MOVEABLE), nullptr);
    EXPECT_EQ(GlobalHandle(p), nullptr);
    HGLOBAL foreign = reinterpret_cast<HGLOBAL>(&onStack);
    EXPECT_EQ(GlobalLock(foreign), nullptr);
    EXPECT_EQ(GlobalFree(foreign), foreign);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_HANDLE);
}

// A block freed and allocated again at once, of the same size and of every kind, as a thread
// does that reads record after record: what it gets is zero-filled when asked, under a handle
// of its own, and neither the old handle nor a moveable block's address is taken for another.
TEST(GlobalMemory, BlockFreedAndAllocatedAgainIsANewBlock) {
    const struct {
        UINT first, second;
    } cases[] = {
        {GHND, GHND},
        {GHND, GMEM_FIXED | GMEM_ZEROINIT},
        {GMEM_FIXED, GHND},
        {GMEM_MOVEABLE, GMEM_MOVEABLE | GMEM_ZEROINIT},
    };
    for (const auto& c : cases) {
        for (int round = 0; round < 3; ++round) {
            HGLOBAL first = GlobalAlloc(c.first, 40);
            auto* p = static_cast<unsigned char*>(GlobalLock(first));
            ASSERT_NE(p, nullptr);
            std::memset(p, 0xAB, 40);
            ASSERT_EQ(GlobalFree(first), nullptr);

            HGLOBAL second = GlobalAlloc(c.second, 40);
            auto* q = static_cast<unsigned char*>(GlobalLock(second));
            ASSERT_NE(q, nullptr);
            for (int i = 0; i < 40; ++i) ASSERT_EQ(q[i], 0) << "flags " << c.second << " byte " << i;
            EXPECT_EQ(GlobalHandle(q), second);
            EXPECT_EQ(GlobalSize(second), 40u);
            if (c.first & GMEM_MOVEABLE) {
                EXPECT_NE(first, second);
                EXPECT_EQ(GlobalSize(first), 0u) << "the old handle is refused";
                EXPECT_EQ(GlobalFree(first), first);
            }
            if (c.second & GMEM_MOVEABLE) {
                EXPECT_EQ(GlobalLock(reinterpret_cast<HGLOBAL>(q)), nullptr) << "an address is no moveable handle";
            }
            EXPECT_FALSE(GlobalUnlock(second));
            ASSERT_EQ(GlobalFree(second), nullptr);
            EXPECT_EQ(GlobalHandle(q), nullptr) << "the freed block is not found from its address";
        }
    }
}

// A block grown a page at a time moves only a few times (it grows by a factor), keeps its
// content, and bytes it grows back into are zero-filled when asked, also within its capacity.
TEST(GlobalMemory, StepwiseGrowthMovesRarely) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 4096);
    auto* p = static_cast<unsigned char*>(GlobalLock(h));
    p[0] = 0x5A;
    GlobalUnlock(h);
    int moves = 0;
    for (SIZE_T size = 2 * 4096; size <= (SIZE_T(4) << 20); size += 4096) {
        ASSERT_EQ(GlobalReAlloc(h, size, GMEM_MOVEABLE), h);
        auto* q = static_cast<unsigned char*>(GlobalLock(h));
        if (q != p) ++moves;
        p = q;
        p[size - 1] = 0x5A;
        GlobalUnlock(h);
        ASSERT_EQ(GlobalSize(h), size);
    }
    EXPECT_LT(moves, 40) << "1023 steps to 4 MB";
    p = static_cast<unsigned char*>(GlobalLock(h));
    EXPECT_EQ(p[0], 0x5A);
    EXPECT_EQ(p[(SIZE_T(4) << 20) - 1], 0x5A);
    GlobalUnlock(h);

    // Shrunk a little and grown again with zero-fill: the old bytes do not come back.
    ASSERT_EQ(GlobalReAlloc(h, (SIZE_T(4) << 20) - 16, GMEM_MOVEABLE), h);
    ASSERT_EQ(GlobalReAlloc(h, SIZE_T(4) << 20, GMEM_MOVEABLE | GMEM_ZEROINIT), h);
    p = static_cast<unsigned char*>(GlobalLock(h));
    for (SIZE_T i = (SIZE_T(4) << 20) - 16; i < (SIZE_T(4) << 20); ++i) ASSERT_EQ(p[i], 0);
    GlobalUnlock(h);
    EXPECT_EQ(GlobalFree(h), nullptr);
}

// Threads allocating, locking, resizing and freeing at once each keep their own blocks whole,
// and a freed moveable block's handle stays refused while its slot and its memory serve others.
TEST(GlobalMemoryThreads, BlocksOfManyThreadsStayApart) {
    constexpr int kThreads = 8, kRounds = 2000;
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &failures] {
            std::vector<HGLOBAL> stale;
            for (int round = 0; round < kRounds; ++round) {
                const SIZE_T size = 1 + (round * 7 + t) % 300;
                const UINT flags = round % 3 == 0 ? GMEM_FIXED | GMEM_ZEROINIT : GHND;
                HGLOBAL h = GlobalAlloc(flags, size);
                auto* p = static_cast<unsigned char*>(GlobalLock(h));
                bool ok = p != nullptr && GlobalHandle(p) == h && GlobalSize(h) == size;
                for (SIZE_T i = 0; ok && i < size; ++i) ok = p[i] == 0;
                if (p) std::memset(p, t + 1, size);
                GlobalUnlock(h);
                HGLOBAL grown = GlobalReAlloc(h, size * 3, GMEM_MOVEABLE | GMEM_ZEROINIT);
                auto* q = static_cast<unsigned char*>(GlobalLock(grown));
                for (SIZE_T i = 0; ok && i < size * 3; ++i) ok = q[i] == (i < size ? t + 1 : 0);
                GlobalUnlock(grown);
                ok = ok && GlobalFree(grown) == nullptr;
                if (flags & GMEM_MOVEABLE) stale.push_back(grown);  // a fixed block's address may serve again
                if (stale.size() > 16) {
                    ok = ok && GlobalFree(stale.front()) == stale.front() && GlobalSize(stale.front()) == 0;
                    stale.erase(stale.begin());
                }
                if (!ok) ++failures;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(failures.load(), 0);
}

// Many live blocks freed in a scattered order: every block still live is found from its
// address, and none that was freed.
TEST(GlobalMemory, ManyBlocksFreedInAnyOrderAreFoundExactly) {
    std::vector<HGLOBAL> handles;
    std::vector<void*> addresses;
    for (int i = 0; i < 5000; ++i) {
        handles.push_back(GlobalAlloc(i % 2 ? GHND : GMEM_FIXED, 8 + i % 50));
        addresses.push_back(GlobalLock(handles.back()));
    }
    std::vector<bool> freed(handles.size(), false);
    for (size_t step = 0, i = 0; step < handles.size() / 2; ++step, i = (i + 7919) % handles.size()) {
        while (freed[i]) i = (i + 1) % handles.size();
        ASSERT_EQ(GlobalFree(handles[i]), nullptr);
        freed[i] = true;
    }
    for (size_t i = 0; i < handles.size(); ++i) {
        if (freed[i] && i % 2) {
            EXPECT_EQ(GlobalSize(handles[i]), 0u) << i;
        }
        if (!freed[i]) {
            ASSERT_EQ(GlobalHandle(addresses[i]), handles[i]) << i;
            ASSERT_EQ(GlobalSize(handles[i]), static_cast<SIZE_T>(8 + i % 50)) << i;
            EXPECT_EQ(GlobalFree(handles[i]), nullptr);
        }
    }
}
