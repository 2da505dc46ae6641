// What only a test can bring about in the web link: the request numbers used up, and an exception
// raised inside a call, which must stop at the library's boundary. The request list, the call
// log and the forwarding form are built into this program for it (the library's own copy is
// loaded beside, for the program folder and the log).
#include "felkarn_test_support.h"
#include "internal/lnkForward.h"

#include <gtest/gtest.h>

#include <climits>
#include <regex>
#include <stdexcept>

#define LNK_MODULE "lnkTestModule"

namespace {

TEST(FelkarnInternal, RequestNumbersStopAtTheLargest) {
  struct Case {
    LONG last;
    int drawn;
    LONG after;
  } cases[] = {
      {1, 2, 2},
      {41, 42, 42},
      {INT_MAX - 1, INT_MAX, INT_MAX},
      {INT_MAX, -1, INT_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.last);
    LONG volatile counter = c.last;
    EXPECT_EQ(lnkDrawRequestNumber(&counter), c.drawn);
    EXPECT_EQ(counter, c.after);
  }
  LONG volatile counter = INT_MAX;
  EXPECT_EQ(lnkDrawRequestNumber(&counter), -1);
  EXPECT_EQ(lnkDrawRequestNumber(&counter), -1) << "never wraps";
}

struct NotAText {};

TEST(FelkarnInternal, ExceptionsStopAtTheBoundary) {
  ASSERT_TRUE(felkarntest::LoadLibraryOnce());
  static bool started = false;
  if (!started)
    lnkStartList();
  started = true;
  const int number = lnkAllocateRequest(nullptr, "px", "sx");
  ASSERT_GT(number, 0);
  struct Case {
    const char* name;
    std::function<int()> raise;
    std::string report;
  } cases[] = {
      {"a text", [] { return (throw std::runtime_error("it broke"), 0); },
       "Unknown exception in function 'Raising' message='it broke' ReqID=" + std::to_string(number)},
      {"a code", [] { return (throw 17, 0); },
       "Unknown exception in function 'Raising' code=17 ReqID=" + std::to_string(number)},
      {"another kind", [] { return (throw NotAText(), 0); },
       "Unknown exception in function 'Raising' ReqID=" + std::to_string(number)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    felkarntest::LogReader log;
    const lnkSite site = LNK_SITE("Raising");
    EXPECT_EQ(lnkCall<int>(number, site, [&](lnkRequest&) { return c.raise(); }), -1);
    EXPECT_EQ(lnkCall<double>(number, site, [&](lnkRequest&) { return double(c.raise()); }), -1.0);
    const std::string added = log.Added();
    const std::string place = " " + std::string(LNK_MODULE) + "#" + std::to_string(site.line);
    const size_t out = added.find("Out px  ReqID=" + std::to_string(number));
    const size_t report = added.find(c.report + place);
    EXPECT_NE(out, std::string::npos) << added;
    EXPECT_NE(report, std::string::npos) << added;
    EXPECT_LT(out, report) << "the exit line first";
  }
  // The request is usable after it all.
  EXPECT_EQ(lnkCall<int>(number, LNK_SITE("Working"), [](lnkRequest& r) { return r.bl->HasDevices(); }), 0);
  EXPECT_EQ(lnkReleaseRequest(number), 0);
}

}  // namespace
