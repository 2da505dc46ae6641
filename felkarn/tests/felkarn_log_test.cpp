// The call log of the web link read back from the diagnostics' log: the entry and exit lines of a
// call, and the report of a request number that is not allocated.
#include "felkarn_api.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <regex>

namespace {

using felkarntest::Request;
using felkarntest::TheApi;

// A fatal failure in SetUp keeps the test body from running, so no test reaches TheApi() unless
// the library has loaded.
class FelkarnLog : public testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(felkarntest::LoadLibraryOnce()); }
};

TEST_F(FelkarnLog, EntryAndExitLinesInUtc) {
  Request request(std::string(), "prefix-7Qx", "suffix-7Qx");
  ASSERT_GT(request.id(), 0);
  // Made after the request, so that Added() starts behind whatever the allocation logged; its
  // constructor also switches the logging on, its destructor off.
  felkarntest::LogReader log;
  const auto before = std::chrono::system_clock::now();
  EXPECT_EQ(TheApi().HasDevices(request.id()), 0);
  const std::string added = log.Added();

  const std::string number = std::to_string(request.id());
  // Group 1 is the direction, 2 the number after the module, 3 to 5 day, month and year, 6 to 8
  // the time, 9 the milliseconds.
  const std::regex line("(In  |Out )prefix-7Qx  ReqID=" + number +
                        "  lnkBLProjectDB#([0-9]+)  ([0-9]{2})\\.([0-9]{2})\\.([0-9]{4}) ([0-9]{2}):([0-9]{2}):([0-9]{2}):"
                        "([0-9]{3})  suffix-7Qx");
  // The matches hold iterators into added, which must stay alive and unchanged while they are
  // read.
  std::vector<std::smatch> found;
  for (auto it = std::sregex_iterator(added.begin(), added.end(), line); it != std::sregex_iterator(); ++it)
    found.push_back(*it);
  ASSERT_EQ(found.size(), 2u) << added;
  EXPECT_EQ(found[0][1], "In  ");
  EXPECT_EQ(found[1][1], "Out ");
  EXPECT_EQ(found[0][2], found[1][2]) << "both name the export's line";
  // The time is UTC: day.month.year hour:minute:second:milliseconds of now.
  std::tm utc{};
  utc.tm_mday = std::stoi(found[0][3]);
  // tm counts months from 0 and years from 1900: 03 becomes 2, and 2024 becomes 124.
  utc.tm_mon = std::stoi(found[0][4]) - 1;
  utc.tm_year = std::stoi(found[0][5]) - 1900;
  utc.tm_hour = std::stoi(found[0][6]);
  utc.tm_min = std::stoi(found[0][7]);
  utc.tm_sec = std::stoi(found[0][8]);
  // timegm takes the fields as UTC; mktime would apply the local zone and could shift the result
  // by hours, far outside the five seconds allowed.
  const auto logged = std::chrono::system_clock::from_time_t(timegm(&utc)) +
                      std::chrono::milliseconds(std::stoi(found[0][9]));
  EXPECT_LT(std::chrono::abs(logged - before), std::chrono::seconds(5));
}

TEST_F(FelkarnLog, NumberNotAllocated) {
  Request request;  // the business logic's log modes are set once a request was made
  ASSERT_GT(request.id(), 0);
  const auto& api = TheApi();
  const int missing = request.id() + 1000;
  felkarntest::LogReader log;
  DLG_PROJECT_INFORMATION project{};
  DLG_DEVICE_RECORD device{};
  double out[3] = {};
  // The calls run while this array is being filled, so it has to stand between the LogReader and
  // Added(). The int results are cast because braces refuse a narrowing to double.
  struct Case {
    const char* module;
    double result;
  } cases[] = {
      {"lnkBLProjectInformation", static_cast<double>(api.ProjectInformation_ReadVar(missing, &project))},
      {"lnkBLDevicePosition", static_cast<double>(api.GetDlgDeviceRecord(missing, &device, nullptr, -1))},
      {"lnkBLGraphics", api.DrawModel(missing, "never.png", 0, 0, 10, 10, 0, 5)},
      {"lnkBLGraphics", api.TranslateDCStoMM(missing, 1, 1, out, 0, 0, 10, 10)},
      {"lnkPTextDll", static_cast<double>(api.utilGetPTextHandle(missing))},
      {"lnkBLProjectDB", static_cast<double>(api.GetCurrentRoom(missing))},
  };
  const std::string added = log.Added();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.module);
    EXPECT_EQ(c.result, -1.0);
    const std::regex line("Link not found ReqID=" + std::to_string(missing) + " " + c.module + "#[0-9]+");
    EXPECT_TRUE(std::regex_search(added, line)) << added;
  }
  // An entry or exit line has two blanks after the number, the report above only one, so this
  // search does not hit the reports.
  EXPECT_EQ(added.find("ReqID=" + std::to_string(missing) + "  "), std::string::npos) << "no entry or exit line";
  EXPECT_EQ(added.find("In  "), std::string::npos) << added;
}

}  // namespace
