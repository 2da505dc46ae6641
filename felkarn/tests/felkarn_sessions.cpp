// The checks of simulated users' sessions in the web link's tests.
#include "felkarn_sessions.h"

#include <zeftest/files.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace felkarntest {

using felkarnhost::UserFiles;
using felkarnhost::UserPlan;

namespace {

// What the user's saved project holds of its session: its name, its first room's title, and the
// place of the device it added, read back through a request of its own.
struct Saved {
  std::string project, room;
  bool placed = false;
  // Kept as raw bytes, so that two runs can be compared over the whole record and not just its
  // name.
  std::string information;  // the project page's record
};

// If the request or the loading fails, the result stays empty with placed false, which the
// callers' checks then report. The request is released by its destructor on each way out.
Saved ReadBack(const UserPlan& plan) {
  const auto& api = TheApi();
  felkarntest::Request request;
  Saved saved;
  if (request.id() < 0 || api.LoadProject(request.id(), UserFiles::Saved(plan).c_str()) != 0)
    return saved;
  DLG_PROJECT_INFORMATION project{};
  api.ProjectInformation_ReadVar(request.id(), &project);
  saved.project = project.projectName;
  // The length is given because the record holds zero bytes, at which a plain string assignment
  // would stop.
  saved.information.assign(reinterpret_cast<const char*>(&project), sizeof project);
  DLG_ROOM_DESCRIPTION room{};
  api.RoomDescription_ReadVar(request.id(), &room);
  // Copied into a string of its own before the record is freed on the next line.
  saved.room = room.title;
  api.RoomDescription_FreeVar(request.id(), &room);
  double x = 0, y = 0;
  felkarnhost::UserDevicePlace(plan.index, &x, &y);
  DLG_DEVICE_POSITION position{};
  api.DevicePosition_ReadVar(request.id(), &position);
  // Ends at the first device that matches; position.devices is handed to each lookup, so the
  // record is freed only after the loop.
  for (int i = 0; i < position.deviceCount && !saved.placed; i++) {
    DLG_DEVICE_RECORD device{};
    api.GetDlgDeviceRecord(request.id(), &device, position.devices, i);
    // PlaceDevice_ReadVar takes no device id: it is this call that selects the device whose
    // placement is read.
    if (api.SetCurrentPart(request.id(), device.id) != 0)
      continue;
    DLG_DEVICE_PLACEMENT placement{};
    saved.placed = api.PlaceDevice_ReadVar(request.id(), &placement) == 0 &&
                   strcmp(device.productName, "") != 0 && std::abs(placement.x - x) < 1e-6 &&
                   std::abs(placement.y - y) < 1e-6;
  }
  api.DevicePosition_FreeVar(request.id(), &position);
  return saved;
}

}  // namespace

// Users are numbered from first, so 20 and 8 give users 20 to 27. The tests call this twice with
// the same arguments and compare the outcomes, so each call needs new folders.
std::vector<UserPlan> Plans(const std::string& folder, int first, int count, bool print) {
  std::vector<UserPlan> plans;
  for (int i = first; i < first + count; i++) {
    UserPlan plan;
    plan.index = i;
    plan.folder = zeftest::MakeFolderIn(folder, "user" + std::to_string(i) + "-");
    plan.sampleProject = felkarntest::SampleProject();
    plan.print = print;
    plans.push_back(plan);
  }
  return plans;
}

std::string PdfText(const std::string& path) {
  // The error output is joined to the text, so a failing pdftotext shows its message where a check
  // prints the text. If popen fails, the text stays empty.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(("pdftotext -layout '" + path + "' - 2>&1").c_str(), "r"),
                                             pclose);
  std::string text;
  char buffer[4096];
  size_t n;
  while (pipe && (n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0)
    text.append(buffer, n);
  return text;
}

void ExpectOwnSessions(const std::vector<UserPlan>& plans, const std::vector<felkarnhost::UserResult>& results) {
  // The results are read by the plans' index below, so a different length ends the check here.
  ASSERT_EQ(results.size(), plans.size());
  std::vector<int> requests;
  for (size_t i = 0; i < plans.size(); i++) {
    const UserPlan& plan = plans[i];
    SCOPED_TRACE("user " + std::to_string(plan.index));
    // Ends the whole check at the first failed user; later users are not looked at.
    ASSERT_TRUE(results[i].ok) << results[i].failure;
    requests.push_back(results[i].request);
    const Saved saved = ReadBack(plan);
    EXPECT_EQ(saved.project, felkarnhost::UserProjectName(plan.index));
    EXPECT_EQ(saved.room, felkarnhost::UserRoomTitle(plan.index));
    EXPECT_TRUE(saved.placed);
    if (plan.print) {
      const std::string text = PdfText(UserFiles::Printout(plan));
      EXPECT_NE(text.find(felkarnhost::UserRoomTitle(plan.index)), std::string::npos) << text;
    }
  }
  // std::unique drops only neighbouring equals, hence the sort: 5, 7, 5 becomes 5, 5, 7, and the
  // end it returns then falls short of the list's.
  std::sort(requests.begin(), requests.end());
  EXPECT_EQ(std::unique(requests.begin(), requests.end()), requests.end()) << "every user its own request";
}

// Users are paired by position, so both lists must come from the same first number and count.
void ExpectSameFiles(const std::vector<UserPlan>& one, const std::vector<UserPlan>& other) {
  for (size_t i = 0; i < one.size(); i++) {
    SCOPED_TRACE("user " + std::to_string(one[i].index));
    for (auto file : {&UserFiles::Plan, &UserFiles::CO2, &UserFiles::PressureDrop}) {
      const std::string a = zeftest::ReadWholeFile(file(one[i]));
      EXPECT_FALSE(a.empty()) << file(one[i]);
      // Compared inside EXPECT_TRUE, so that a difference prints the two paths and not the
      // pictures' bytes.
      EXPECT_TRUE(a == zeftest::ReadWholeFile(file(other[i]))) << file(one[i]) << " and " << file(other[i]);
    }
    if (one[i].print) {
      EXPECT_EQ(PdfText(UserFiles::Printout(one[i])), PdfText(UserFiles::Printout(other[i])));
    }
    const Saved a = ReadBack(one[i]), b = ReadBack(other[i]);
    // Two projects that both failed to load would compare as equal; this check catches that.
    EXPECT_FALSE(a.information.empty());
    EXPECT_TRUE(a.information == b.information);
    EXPECT_EQ(a.room, b.room);
    EXPECT_EQ(a.placed, b.placed);
  }
}

}  // namespace felkarntest
