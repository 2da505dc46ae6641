// What only a test can bring about in the web link: the request numbers used up, an exception
// raised inside a call, which must stop at the library's boundary, and a release while a call of
// the request still runs. The request list, the call log and the forwarding form are built into
// this program for it (the library's own copy is loaded beside, for the program folder and the
// log).
#include "felkarn_test_support.h"
#include "internal/lnkForward.h"

#include <zeftest/files.h>

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <future>
#include <regex>
#include <stdexcept>
#include <thread>

#define LNK_MODULE "lnkTestModule"

namespace {

// The library loaded (for the program folder) and this program's own request list started.
bool StartList() {
  if (!felkarntest::LoadLibraryOnce())
    return false;
  static const bool started = (lnkStartList(), true);
  return started;
}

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
  ASSERT_TRUE(StartList());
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

TEST(FelkarnReleaseThread, AReleaseDuringACallAnswersAtOnceAndTheCallDisposes) {
  ASSERT_TRUE(StartList());
  zeftest::TempDir dir("release");
  const std::string settings = dir.file("settings.dat");
  const int number = lnkAllocateRequest(settings.c_str(), "px", "sx");
  ASSERT_GT(number, 0);
  // The disposal writes the settings file again: the sign that the request went.
  ASSERT_TRUE(std::filesystem::remove(settings));

  std::promise<void> running, proceed;
  std::shared_future<void> go = proceed.get_future().share();
  std::thread call([&] {
    EXPECT_EQ(lnkCall<int>(number, LNK_SITE("Running"), [&](lnkRequest& r) {
                running.set_value();
                go.wait();
                return r.bl->HasDevices();
              }),
              0);
  });
  running.get_future().wait();
  std::future<int> released = std::async(std::launch::async, [number] { return lnkReleaseRequest(number); });
  // Only a release that waited for the call would take this long; the call is let go then, so that
  // the test ends either way.
  const bool answered = released.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
  if (!answered)
    proceed.set_value();
  ASSERT_TRUE(answered) << "the release waited for the running call";
  EXPECT_EQ(released.get(), 0);

  // While the call still runs: no lookup finds the request, and other requests come and go.
  EXPECT_EQ(lnkCall<int>(number, LNK_SITE("Later"), [](lnkRequest&) { return 0; }), -1);
  EXPECT_EQ(lnkReleaseRequest(number), -1);
  const int other = lnkAllocateRequest(nullptr, "", "");
  EXPECT_GT(other, number);
  EXPECT_EQ(lnkReleaseRequest(other), 0);
  EXPECT_FALSE(std::filesystem::exists(settings)) << "not disposed of while its call runs";

  proceed.set_value();
  call.join();
  EXPECT_TRUE(std::filesystem::exists(settings)) << "disposed of when the call ended";
}

}  // namespace
