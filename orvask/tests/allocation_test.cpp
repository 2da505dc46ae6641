// The process's allocation operators, which this test program carries as the program does: every
// block is a block of the tracked allocator (with its guard zones), a request it cannot meet
// throws (or gives null without throwing), and many threads allocate at once. That the program
// starts and runs at all shows the blocks made before the allocator is set up are served too.
#include "PLib/MemoryTrack.h"
#include "PLib/PDebug.h"

#include <gtest/gtest.h>
#include <winport.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <thread>
#include <vector>

namespace {

// Reports of the tracked allocator written nowhere (and a failed request not ending the
// process, as the default modes would) for the life of the object.
struct QuietReports {
    QuietReports() { PDebug::SetLogMode(LOGMODE_SILENT, LOGMODE_SILENT, LOGMODE_SILENT, LOGMODE_SILENT); }
    ~QuietReports() {
        PDebug::SetLogMode(LOGMODE_DEFAULT_FATAL, LOGMODE_DEFAULT_ERROR, LOGMODE_DEFAULT_WARNING,
                           LOGMODE_DEFAULT_MESSAGE);
    }
};

// True when the block is a tracked block of exactly size bytes: the byte after it is the
// allocator's trailing guard, whose change the allocator's check sees.
bool TrackedBlockOfSize(void* block, size_t size) {
    QuietReports quiet;
    MT_SetMode(true, true);
    unsigned char* end = static_cast<unsigned char*>(block) + size;
    const unsigned char kept = *end;
    const bool intact = !MT_CheckCorrupted(block, nullptr, 0);
    *end = static_cast<unsigned char>(kept ^ 0xFF);
    const bool damageSeen = MT_CheckCorrupted(block, nullptr, 0);
    *end = kept;
    return intact && damageSeen;
}

TEST(Allocation, NewGivesTrackedBlocks) {
    for (size_t size : {size_t(1), size_t(24), size_t(1000)}) {
        void* block = ::operator new(size);
        EXPECT_TRUE(TrackedBlockOfSize(block, size)) << size;
        ::operator delete(block);
    }
    auto* numbers = new int[7];
    EXPECT_TRUE(TrackedBlockOfSize(numbers, 7 * sizeof(int)));
    delete[] numbers;
    // A standard container's storage comes from the same operators, and so does what a library
    // allocates inside itself: the operators are the whole process's.
    std::vector<double> values(5);
    EXPECT_TRUE(TrackedBlockOfSize(values.data(), 5 * sizeof(double)));
    const std::string path = winport::NativePath("C:\\Projects\\A rather long folder name\\Office.zwp");
    ASSERT_GT(path.capacity(), 15u);  // not held inside the string object itself
    EXPECT_TRUE(TrackedBlockOfSize(const_cast<char*>(path.data()), path.capacity() + 1));
}

TEST(Allocation, SizeZeroGivesDistinctBlocksAndNullIsReleasedQuietly) {
    void* a = ::operator new(0);
    void* b = ::operator new(0);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_TRUE(TrackedBlockOfSize(a, 0));
    ::operator delete(a);
    ::operator delete(b);
    ::operator delete(nullptr);
    ::operator delete[](nullptr);
}

TEST(Allocation, AnUnmetRequestThrowsOrGivesNull) {
    QuietReports quiet;
    // Beyond what the tracked allocator can count (32 bits): refused here, never cut to a small
    // block; just inside it, refused by the allocator itself.
    const size_t sizes[] = {size_t(UINT32_MAX) + 17, size_t(1) << 40, SIZE_MAX, size_t(UINT32_MAX) - 4};
    for (size_t size : sizes) {
        EXPECT_THROW(static_cast<void>(::operator new(size)), std::bad_alloc) << size;
        EXPECT_THROW(static_cast<void>(::operator new[](size)), std::bad_alloc) << size;
        EXPECT_EQ(::operator new(size, std::nothrow), nullptr) << size;
        EXPECT_THROW(static_cast<void>(::operator new(size, std::align_val_t(64))), std::bad_alloc) << size;
    }
    // The allocator goes on serving afterwards.
    std::string text(100, 'x');
    EXPECT_EQ(text.size(), 100u);
}

TEST(Allocation, OverAlignedBlocksKeepTheirAlignment) {
    struct alignas(64) Line {
        char bytes[64];
    };
    std::vector<Line*> lines;
    for (int i = 0; i < 20; ++i) {
        lines.push_back(new Line());
        EXPECT_EQ(reinterpret_cast<uintptr_t>(lines.back()) % 64, 0u);
        lines.back()->bytes[63] = static_cast<char>(i);
    }
    void* page = ::operator new(100, std::align_val_t(4096), std::nothrow);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(page) % 4096, 0u);
    ::operator delete(page, std::align_val_t(4096));
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(lines[i]->bytes[63], static_cast<char>(i));
        delete lines[i];
    }
}

// The layer's global memory serves this process's operator new too: freeing many blocks (whose
// bookkeeping grows meanwhile) and making them again must not call back into a lock it holds,
// and the layer's objects that free their blocks while the process ends (the registry's) find
// its tables still there. Run in a child process, so that a hang or a fault at the end is a
// failure and not the end of the test program.
TEST(Allocation, GlobalMemoryUnderTheOperatorsDoesNotHang) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::vector<HGLOBAL> blocks;
        for (int round = 0; round < 2; ++round) {
            for (int i = 0; i < 20000; ++i) blocks.push_back(GlobalAlloc(i % 2 ? GMEM_MOVEABLE : GMEM_FIXED, 24));
            for (HGLOBAL block : blocks) GlobalFree(block);
            blocks.clear();
        }
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software", 0, KEY_READ, &key) == ERROR_SUCCESS) RegCloseKey(key);
        std::exit(0);
    }
    int status = 0;
    pid_t done = 0;
    for (int waited = 0; waited < 150 && (done = waitpid(child, &status, WNOHANG)) == 0; ++waited) usleep(100000);
    if (done == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
    EXPECT_EQ(done, child) << "the child hung in GlobalAlloc or GlobalFree";
    EXPECT_TRUE(done == child && WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child failed, or failed at its end";
}

// Several threads at once, with tracking on: each block comes and goes whole.
TEST(AllocationThreads, ManyThreadsAllocateAtOnce) {
    MT_SetMode(true, true);
    std::vector<std::thread> threads;
    std::vector<int> failures(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &failures] {
            std::vector<std::string> kept;
            for (int i = 0; i < 2000; ++i) {
                kept.emplace_back(static_cast<size_t>(20 + (i * 7 + t) % 200), static_cast<char>('a' + t));
                if (kept.size() > 50) kept.erase(kept.begin(), kept.begin() + 25);
            }
            for (const std::string& s : kept)
                if (s.find_first_not_of(static_cast<char>('a' + t)) != std::string::npos) ++failures[t];
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(failures, std::vector<int>(4, 0));
    EXPECT_FALSE(MT_CheckCorrupted());
}

}  // namespace
