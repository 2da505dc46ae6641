// The thread check: file blocks made by a thread that has ended are released by
// vdcheckthreads, those of running threads stay. Turning the check on is process-wide and one-way,
// so the test runs in a child process and the other tests never see it on.
#include "support.h"

#include <zeftest/child.h>

#include <thread>

namespace {

using namespace vtest;

class ThreadTest : public EngineTest {};

TEST_F(ThreadTest, BlocksOfEndedThreadsAreReleased) {
    if (!zeftest::InTestChild()) {
        ASSERT_EQ(zeftest::RunThisTestInChild(), 0);
        return;
    }
    vdenablethreadcheck();
    const std::string dictionary = TestDictionary();
    vdfilehandle mine = vdopendatabase(dictionary.c_str(), nullptr, 1);
    ASSERT_GE(mine, 0);
    vdfilehandle theirs = -1;
    std::thread worker([&] { theirs = vdopendatabase(dictionary.c_str(), nullptr, 1); });
    worker.join();
    ASSERT_GE(theirs, 0);
    EXPECT_EQ(vdgetnvd(), 2);
    vdcheckthreads();
    EXPECT_EQ(vdgetnvd(), 1);
    EXPECT_EQ(vdgetnrecs(mine), 0);
    boxes_.boxes.clear();
    EXPECT_EQ(vdgetnrecs(theirs), -1);
    EXPECT_EQ(boxes_.Last(), "Erroneous filehandle");
    vdreleasefile(mine);
}

}  // namespace
