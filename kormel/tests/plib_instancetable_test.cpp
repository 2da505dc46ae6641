// The library's handle table: handles never given out twice, one taker of a closed handle among
// many threads, and an instance kept alive by a call that found it before another thread closed
// it; and the interfaces' close calls racing on one handle.
#include "PLib/internal/InstanceTable.h"
#include "PText/TextAPI.h"
#include "plib_test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using kormel::plib::InstanceRef;
using kormel::plib::InstanceTable;

struct Counted {
    explicit Counted(std::atomic<int>* alive) : alive(alive) { ++*alive; }
    ~Counted() { --*alive; }
    std::atomic<int>* alive;
};

TEST(PLibInstanceTable, HandlesAreNeverReusedAndTakenOnce) {
    std::atomic<int> alive{0};
    InstanceTable<Counted> table;
    const int first = table.Add(std::make_shared<Counted>(&alive));
    EXPECT_EQ(first, 1);
    EXPECT_NE(table.Take(first), nullptr);
    EXPECT_EQ(table.Take(first), nullptr);
    EXPECT_EQ(table.Find(first), nullptr);
    EXPECT_EQ(table.Add(std::make_shared<Counted>(&alive)), 2);  // not 1 again
    EXPECT_EQ(alive, 1);
    table.TakeAll();
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(table.Find(2), nullptr);
}

TEST(PLibInstanceTable, AFoundInstanceOutlivesItsClose) {
    std::atomic<int> alive{0};
    InstanceTable<Counted> table;
    const int h = table.Add(std::make_shared<Counted>(&alive));
    InstanceRef<Counted> inFlight = table.Find(h);
    table.Take(h);  // closed by another caller meanwhile
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(inFlight->alive, &alive);
    inFlight = nullptr;
    EXPECT_EQ(alive, 0);
}

TEST(PLibInstanceTable, OfManyClosersOneTakesTheHandle) {
    std::atomic<int> alive{0};
    InstanceTable<Counted> table;
    for (int round = 0; round < 50; ++round) {
        const int h = table.Add(std::make_shared<Counted>(&alive));
        std::atomic<int> taken{0};
        std::vector<std::thread> closers;
        for (int i = 0; i < 4; ++i)
            closers.emplace_back([&] {
                if (table.Take(h)) ++taken;
            });
        for (std::thread& t : closers) t.join();
        EXPECT_EQ(taken, 1);
    }
    EXPECT_EQ(alive, 0);
}

// Two threads closing one text handle: one succeeds, the other is refused, nothing is freed twice.
TEST(PLibInstanceTable, TextHandlesClosedTwiceAtOnce) {
    plibtest::ReportModes quiet(LOGMODE_SILENT);
    const std::string data = plibtest::TestData("testdata/PTextTest.db"), dictionary = plibtest::TestData("KTText.vdd");
    for (int round = 0; round < 20; ++round) {
        HTEXTAPI h = TextAPI_Init(data.c_str(), dictionary.c_str());
        ASSERT_NE(h, 0);
        std::atomic<int> closed{0};
        std::thread a([&] { closed += TextAPI_Close(h) == 0; });
        std::thread b([&] { closed += TextAPI_Close(h) == 0; });
        a.join();
        b.join();
        EXPECT_EQ(closed, 1);
    }
}

}  // namespace
