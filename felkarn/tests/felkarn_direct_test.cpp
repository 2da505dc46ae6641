// A user's whole session through the web link's exports gives the same project, pictures and
// printout as the same session through the business interface called directly.
#include "felkarn_sessions.h"

#include <zeftest/files.h>

#include <gtest/gtest.h>

namespace {

TEST(FelkarnDirect, SessionThroughTheLinkAsThroughTheInterface) {
  ASSERT_TRUE(felkarntest::LoadLibraryOnce());
  const felkarnhost::Library direct(&felkarntest::DirectExport);
  zeftest::TempDir dir("direct");
  const auto linked = felkarntest::Plans(dir.path(), 5, 1, true);
  const auto called = felkarntest::Plans(dir.path(), 5, 1, true);
  const auto linkedResults = felkarnhost::RunUsers(felkarntest::TheApi(), linked, 1);
  const auto calledResults = felkarnhost::RunUsers(direct.api(), called, 1);
  ASSERT_TRUE(calledResults[0].ok) << calledResults[0].failure;
  felkarntest::ExpectOwnSessions(linked, linkedResults);
  felkarntest::ExpectSameFiles(linked, called);
}

}  // namespace
