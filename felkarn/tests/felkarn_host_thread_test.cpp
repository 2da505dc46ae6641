// Many users of the web front end at once through our host: each on a worker thread of a pool,
// each with its own request; afterwards every user's saved project, pictures and printout are
// those of its own session, the same as when the users came one at a time.
#include "felkarn_sessions.h"

#include <zeftest/files.h>

#include <gtest/gtest.h>

namespace {

using felkarnhost::UserPlan;
using felkarntest::ExpectOwnSessions;
using felkarntest::ExpectSameFiles;
using felkarntest::Plans;
using felkarntest::TheApi;

class FelkarnHostThread : public testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(felkarntest::LoadLibraryOnce()); }
  zeftest::TempDir dir_{"users"};
};

TEST_F(FelkarnHostThread, UsersAtOnceKeepTheirOwn) {
  const std::vector<UserPlan> alone = Plans(dir_.path(), 0, 8, true);
  const std::vector<UserPlan> together = Plans(dir_.path(), 0, 8, true);
  const auto aloneResults = felkarnhost::RunUsers(TheApi(), alone, 1);
  const auto togetherResults = felkarnhost::RunUsers(TheApi(), together, 4);
  ExpectOwnSessions(alone, aloneResults);
  ExpectOwnSessions(together, togetherResults);
  ExpectSameFiles(alone, together);
}

TEST_F(FelkarnHostThread, PicturesOnEightThreadsAsOneAtATime) {
  const std::vector<UserPlan> alone = Plans(dir_.path(), 20, 8, false);
  const std::vector<UserPlan> together = Plans(dir_.path(), 20, 8, false);
  const auto aloneResults = felkarnhost::RunUsers(TheApi(), alone, 1);
  const auto togetherResults = felkarnhost::RunUsers(TheApi(), together, 8);
  for (const auto* results : {&aloneResults, &togetherResults})
    for (const auto& result : *results)
      ASSERT_TRUE(result.ok) << result.failure;
  ExpectSameFiles(alone, together);
}

}  // namespace
