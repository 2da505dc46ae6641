// Tracked memory: guard zones, the record list with source positions, the reports, and the
// behaviour with tracking switched off.
#include "PLib/MemoryTrack.h"
#include "PLib/PDebug.h"
#include "PLib/internal/PMemoryTrack.h"
#include "PLib/gwmemory.h"
#include "plib_test_support.h"

#include <gtest/gtest.h>

#include <cstddef>

#include <regex>
#include <thread>

using plibtest::Console;
using plibtest::Lines;
using plibtest::ReportModes;

namespace {

// Without LOGMODE_EXIT even a fatal report returns to the test, and LOGMODE_CONSOLE puts the text
// on stdout, where Console picks it up.
const unsigned kConsoleLine = LOGMODE_CONSOLE | LOGMODE_FILELINE;
const unsigned char* Bytes(const void* p) { return static_cast<const unsigned char*>(p); }

// Tracking as the test needs it; the library's start-up setting afterwards.
class MemoryTest : public ::testing::Test {
protected:
    // Both flags go on before each test, because some cases switch them off halfway.
    void SetUp() override { MT_SetMode(true, true); }
    // Googletest runs this even when an ASSERT has left the test body early, so a case that
    // switched tracking off cannot pass that on to the next one.
    void TearDown() override { MT_SetMode(true, true); }
    // Lives as long as the fixture object, so all four report kinds reach the console during
    // SetUp, the body and TearDown, and the earlier modes return afterwards.
    ReportModes modes_{kConsoleLine};
};

}  // namespace

TEST_F(MemoryTest, FreshBlockIsFramedByGuardsAndFilledWith0x43) {
    // Size 0 must still give a block of its own with both guards, and 37 puts the trailing guard
    // at an odd address.
    for (DWORD size : {0u, 1u, 37u}) {
        void* p = MT_Alloc(size, "a.cpp", 1);
        ASSERT_NE(p, nullptr);
        // Aligned for any type: the program's operator new hands these blocks to objects.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignof(std::max_align_t), 0u);
        // Covers four guard bytes on each side and the user area between them. For size 1, i runs
        // from -4 to 4: nine bytes, of which only byte 0 belongs to the caller.
        for (int i = -4; i < (int)size + 4; ++i) EXPECT_EQ(Bytes(p)[i], 0x43) << size << " " << i;
        EXPECT_FALSE(MT_CheckCorrupted(p, "a.cpp", 2));
        MT_Free(p, "a.cpp", 3);
    }
}

TEST_F(MemoryTest, NullPointersAreHarmless) {
    Console console;
    MT_Free(nullptr, "a.cpp", 1);
    // Resizing null acts as an allocation, so even the last of the 8 bytes carries the 0x43 fill.
    void* p = MT_Realloc(nullptr, 8, "a.cpp", 2);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Bytes(p)[7], 0x43);
    MT_Free(p, "a.cpp", 3);
    EXPECT_EQ(console.Take(), "");
}

TEST_F(MemoryTest, OverrunIsReportedWithTheAllocatingPositionAndTheBlockStillFreed) {
    char* p = static_cast<char*>(MT_Alloc(10, "alloc.cpp", 42));
    p[10] = 'x';  // one byte past the user area
    {
        // Googletest allows one stdout capture at a time, so this one sits in its own scope and
        // has ended before the next Console starts.
        Console check;
        EXPECT_TRUE(MT_CheckCorrupted());
        EXPECT_NE(check.Take().find("corrupted. alloc.cpp#42"), std::string::npos);
    }
    Console console;
    MT_Free(p, "free.cpp", 50);
    std::string out = console.Take();
    // The report names the place of the allocation, alloc.cpp#42, and not free.cpp#50 where the
    // damage was noticed. The size is right-aligned, which is why 10 follows six spaces here and a
    // one-digit size follows seven elsewhere.
    EXPECT_TRUE(std::regex_search(out, std::regex("^Error  -  \"PMemoryTrack: Memory block corrupted\\. alloc\\.cpp#42\t"
                                                  "Size      10\taddress 0x[0-9a-f]+\"  -  .*MemoryTrack\\.cpp#[0-9]+\n$")))
        << out;
    EXPECT_FALSE(MT_CheckCorrupted());  // released: no longer listed
}

TEST_F(MemoryTest, UnderrunIsReportedToo) {
    char* p = static_cast<char*>(MT_Alloc(4, "under.cpp", 7));
    // Hits the last byte of the leading guard, the one next to the user area.
    p[-1] = 0;
    Console console;
    EXPECT_TRUE(MT_CheckCorrupted(p, "check.cpp", 8));
    MT_Free(p, "free.cpp", 9);
    std::string out = console.Take();
    // The check neither repairs the guard nor drops the block from the list, so the free finds the
    // same damage again: one line from each call.
    EXPECT_EQ(Lines(out).size(), 2u) << out;
    EXPECT_NE(out.find("corrupted. under.cpp#7\tSize       4"), std::string::npos) << out;
}

TEST_F(MemoryTest, SecondFreeIsReportedWithTheCallersPositionAndReleasesNothing) {
    void* p = MT_Alloc(16, "a.cpp", 1);
    // A second live block shows that the failed free leaves its neighbour in the list undisturbed.
    void* keep = MT_Alloc(16, "a.cpp", 2);
    MT_Free(p, "first.cpp", 10);
    Console console;
    MT_Free(p, "second.cpp", 20);
    std::string out = console.Take();
    char expected[128];
    snprintf(expected, sizeof expected, "\"PMemoryTrack: Memory block at %p not found. second.cpp#20 MT_Free.\"", p);
    // Position 0 means that the line starts with the quoted text, without the "Error  -  " prefix
    // that a corrupted block gets.
    EXPECT_EQ(out.find(expected), 0u) << out;
    EXPECT_EQ(Lines(out).size(), 1u);
    EXPECT_FALSE(MT_CheckCorrupted(keep, "a.cpp", 3));
    MT_Free(keep, "a.cpp", 4);
}

TEST_F(MemoryTest, ForeignPointerIsRefusedWithTrackingOnAndOff) {
    char stackBytes[32] = {};
    void* global = gwGmalloc(32, 0);  // global memory, but not a block of the tracker
    for (bool track : {true, false}) {
        MT_SetMode(track, track);
        Console console;
        // Stepping MT_LEAD_SIZE into the buffer keeps the place where a block's lead would start
        // inside memory the test owns.
        MT_Free(stackBytes + MT_LEAD_SIZE, "f.cpp", 1);
        MT_Free(static_cast<char*>(global) + MT_LEAD_SIZE, "f.cpp", 2);
        EXPECT_EQ(MT_Realloc(stackBytes + MT_LEAD_SIZE, 64, "f.cpp", 3), nullptr);
        std::string out = console.Take();
        // One line for each of the three refused calls, the same with tracking on and off.
        EXPECT_EQ(Lines(out).size(), 3u) << track << "\n" << out;
        EXPECT_NE(out.find("not found. f.cpp#3 MT_Realloc."), std::string::npos) << out;
    }
    // A refused call must not write a guard or a fill byte into memory that is not the tracker's.
    for (char c : stackBytes) EXPECT_EQ(c, 0);
    // Valid just because both passes of the loop refused to release this memory.
    gwGfree(global);
}

TEST_F(MemoryTest, WithTrackingOffOnlyTheLeadingGuardIsChecked) {
    // Switched off before the allocations, so neither block gets a record.
    MT_SetMode(false, false);
    char* p = static_cast<char*>(MT_Alloc(8, "a.cpp", 1));
    char* q = static_cast<char*>(MT_Alloc(8, "a.cpp", 2));
    EXPECT_FALSE(MT_CheckCorrupted());
    EXPECT_FALSE(MT_CheckCorrupted(p, "a.cpp", 3));
    Console console;
    // Prints nothing although p and q are still held, since the dump works from records.
    MT_DumpUnfreed(true);
    p[8] = 0;  // trailing guard: not seen
    MT_Free(p, "a.cpp", 4);
    EXPECT_EQ(console.Take(), "");
    // Damages the first byte of the leading guard, which is checked without a record. The report
    // then gives an address in place of a file and line.
    q[-4] = 0;
    Console second;
    MT_Free(q, "a.cpp", 5);
    std::string out = second.Take();
    EXPECT_TRUE(std::regex_search(out, std::regex("\"PMemoryTrack: Memory block corrupted\\. Address 0x[0-9a-f]+\\+4\"")))
        << out;
}

TEST_F(MemoryTest, ResizeKeepsContentAndRewritesTheGuards) {
    char* p = static_cast<char*>(MT_Alloc(4, "a.cpp", 1));
    memcpy(p, "abcd", 4);
    // Growing from 4 to 4000 bytes moves the trailing guard to bytes 4000 to 4003, which the loop
    // below reads for i = 1 to 4.
    char* q = static_cast<char*>(MT_Realloc(p, 4000, "grow.cpp", 2));
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(memcmp(q, "abcd", 4), 0);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(Bytes(q)[-i], 0x43);
        EXPECT_EQ(Bytes(q)[4000 + i - 1], 0x43);
    }
    char* r = static_cast<char*>(MT_Realloc(q, 2, "shrink.cpp", 3));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(memcmp(r, "ab", 2), 0);
    // Byte 2 held 'c' until the block shrank to 2 bytes; now the trailing guard starts there.
    EXPECT_EQ(Bytes(r)[2], 0x43);
    Console console;
    MT_DumpUnfreed(true);
    // The record follows the latest resize: shrink.cpp#3 and size 2 have replaced a.cpp#1 and size
    // 4.
    EXPECT_NE(console.Take().find("unfreed. shrink.cpp#3\tSize       2"), std::string::npos);
    MT_Free(r, "a.cpp", 4);
}

TEST_F(MemoryTest, SizesThatOverflowWithTheGuardsAreRefusedAndTheOldBlockKept) {
    ReportModes fatalToConsole(kConsoleLine);  // without LOGMODE_EXIT the process goes on
    Console console;
    EXPECT_EQ(MT_Alloc(0xFFFFFFFFu, "big.cpp", 1), nullptr);
    // With the eight guard bytes added, 0xFFFFFFF8 wraps to 0 in 32 bits, so an unchecked sum
    // would ask for a far too small block. In the same way 0xFFFFFFFC, used for the resize below,
    // wraps to 4.
    EXPECT_EQ(MT_Alloc(0xFFFFFFF8u, "big.cpp", 2), nullptr);
    char* p = static_cast<char*>(MT_Alloc(3, "a.cpp", 3));
    memcpy(p, "xyz", 3);
    EXPECT_EQ(MT_Realloc(p, 0xFFFFFFFCu, "big.cpp", 4), nullptr);
    std::string out = console.Take();
    EXPECT_NE(out.find("Fatal Error  -  \"PMemoryTrack: Couldn't allocate 4294967295 bytes big.cpp#1 \""),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("\"PMemoryTrack: Couldn't re-allocate 4294967292 bytes big.cpp#4 \""), std::string::npos) << out;
    // After a failed resize the caller still owns the old block with its content, and must free
    // it.
    EXPECT_EQ(memcmp(p, "xyz", 3), 0);
    EXPECT_FALSE(MT_CheckCorrupted(p, "a.cpp", 5));  // still tracked and intact
    Console second;
    MT_Free(p, "a.cpp", 6);
    EXPECT_EQ(second.Take(), "");
}

TEST_F(MemoryTest, LongSourceNamesAreCutTo127Characters) {
    std::string name(200, 'n');
    void* p = MT_Alloc(1, name.c_str(), 5);
    Console console;
    MT_DumpUnfreed(true);
    std::string out = console.Take();
    // The "#5" directly after the 127th letter shows that the cut name is still followed by its
    // line number.
    EXPECT_NE(out.find("unfreed. " + std::string(127, 'n') + "#5\t"), std::string::npos) << out;
    EXPECT_EQ(out.find(std::string(128, 'n')), std::string::npos);
    MT_Free(p, nullptr, 0);
}

TEST_F(MemoryTest, DumpUnfreedReportsTheTotalAlsoWithoutDetails) {
    // Blocks that other code of the process holds are counted too: measure against them.
    auto totalOf = [](const std::string& out) {
        double total = 0;
        size_t at = out.find("Total Unfreed: ");
        // 15 is the length of "Total Unfreed: ", so atof starts at the number. Output without that
        // label counts as 0.
        if (at != std::string::npos) total = atof(out.c_str() + at + 15);
        return total;
    };
    Console before;
    MT_DumpUnfreed(false);
    double held = totalOf(before.Take());
    void* a = MT_Alloc(100, "a.cpp", 1);
    void* b = MT_Alloc(23, "b.cpp", 2);
    Console console;
    MT_DumpUnfreed(false);
    std::vector<std::string> lines = Lines(console.Take());
    ASSERT_EQ(lines.size(), 1u);  // the total only
    // 100 + 23 = 123: the total adds up the sizes asked for, without the guards.
    EXPECT_EQ(totalOf(lines[0]), held + 123);
    EXPECT_EQ(lines[0].find("\"PMemoryTrack: Total Unfreed: "), 0u);
    Console detailed;
    MT_DumpUnfreed(true);
    std::string out = detailed.Take();
    size_t newer = out.find("\"PMemoryTrack: Memory block unfreed. b.cpp#2\tSize      23\taddress ");
    size_t older = out.find("\"PMemoryTrack: Memory block unfreed. a.cpp#1\tSize     100\taddress ");
    ASSERT_NE(newer, std::string::npos) << out;
    ASSERT_NE(older, std::string::npos) << out;
    EXPECT_LT(newer, older);  // newest first
    MT_Free(a, "a.cpp", 3);
    MT_Free(b, "b.cpp", 4);
}

TEST_F(MemoryTest, BlockFreedWhileTrackingWasOffIsNeverReadAgain) {
    void* p = MT_Alloc(8, "a.cpp", 1);  // recorded
    MT_SetMode(false, false);
    MT_Free(p, "a.cpp", 2);  // released; its record stays
    // Tracking comes back while the list still holds the record of a released block, which is the
    // state the next check has to cope with.
    MT_SetMode(true, true);
    EXPECT_FALSE(MT_CheckCorrupted());  // must not read the freed block
}

TEST_F(MemoryTest, SeveralThreadsAllocateAndFreeWithThreadSafety) {
    Console console;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 500; ++i) {
                // Sizes run from 16 to 22, all below 40, so each round goes through a growing
                // resize as well as an allocation and a free.
                void* p = MT_Alloc(16 + i % 7, "t.cpp", i);
                void* q = MT_Realloc(p, 40, "t.cpp", i);
                MT_Free(q, "t.cpp", i);
            }
        });
    // The list is checked after the join, when no thread changes it any more.
    for (std::thread& thread : threads) thread.join();
    EXPECT_FALSE(MT_CheckCorrupted());
    // A record lost or damaged between threads would show here as a "not found" or "corrupted"
    // line.
    EXPECT_EQ(console.Take(), "");
}
