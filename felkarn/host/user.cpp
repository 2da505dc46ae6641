// One simulated user of the web front end: a whole session through the exports, each call timed
// by its kind. Every user writes values of its own, so that a check afterwards tells whether
// anything of one user's session reached another's.
#include "felkarn_host.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace felkarnhost {

// Drives a user's session through the exports and records the outcome, the first failure and the
// call times in a UserResult. A session obtains a request number, passes it to each following step
// and gives it back at the end. The steps are chained with &&, so a failure skips the rest, but an
// allocated request is still released. Their order matters: the project is loaded before its pages
// are used, and printing needs the room count taken while the pages were read. The names here
// stand in CallKind's order, which indexes them.
const char* const kCallKindNames[kCallKinds] = {"allocate", "load project", "page records", "place device",
                                                "draw room view", "draw diagram", "printout", "save project",
                                                "release"};
const char kUserDevice[] = "TSD-400";

std::string UserProjectName(int index) { return "Web user " + std::to_string(index); }
std::string UserRoomTitle(int index) { return "Room of web user " + std::to_string(index); }

void UserDevicePlace(int index, double* x, double* y) {
  *x = 1.0 + (index % 5) * 0.8;
  *y = 1.0 + (index % 3) * 0.7;
}

namespace {

constexpr int kPictureWidth = 480, kPictureHeight = 360;
// The same value as lnkPlanView in internal/lnkRequest.h; the two have to change together.
constexpr int kPlanView = 5;
// Print passes a buffer of two such halves: the project name goes into the first, the printout's
// path is read from the second.
constexpr size_t kNameHalf = 1024;

// A text longer than size - 1 characters is cut and still ends with a zero.
void CopyText(char* out, size_t size, const std::string& text) {
  snprintf(out, size, "%s", text.c_str());
}

// Keeps references to the api, the plan and the result, so all three must outlive it.
class Session {
public:
  Session(const Api& api, const UserPlan& plan, UserResult& result) : api_(api), plan_(plan), result_(result) {}

  // The whole session, from a fresh copy of the sample project.
  bool Run() {
    std::error_code error;
    // The user's folder must exist already, since copy_file makes no directories; a copy left by
    // an earlier run is replaced.
    std::filesystem::copy_file(plan_.sampleProject, UserFiles::Project(plan_),
                               std::filesystem::copy_options::overwrite_existing, error);
    if (error)
      return Fail("copy of the sample project: " + error.message());
    // Release's argument is evaluated first, so the steps run while the request is open. A drawing
    // or printing step switched off in the plan counts as passed.
    return Allocate() && Release(Pages() && Place() && (!plan_.draw || Draw()) && (!plan_.print || Print()) && Save());
  }

  // The read-only page request on the copy made beforehand.
  bool RunPageRequest() { return Allocate() && Release(Load() && ReadPages()); }

private:
  template <class Call>
  auto Time(CallKind kind, Call&& call) -> decltype(call()) {
    // The steady clock is not moved by changes of the system time, so a duration cannot come out
    // negative.
    const auto start = std::chrono::steady_clock::now();
    auto answer = call();
    result_.seconds[kind].push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    result_.calls++;
    return answer;
  }
  // Times a call of the page records and tells whether it answered 0.
  template <class Call>
  bool Record(Call&& call) {
    return Time(kRecords, call) == 0;
  }
  // Answers false, so that a step can end with "condition || Fail(text)"; a text already set
  // stays.
  bool Fail(const std::string& step) {
    if (result_.failure.empty())
      result_.failure = step;
    return false;
  }

  bool Allocate() {
    request_ = Time(kAllocate, [&] {
      return api_.lnkAllocateRequest(UserFiles::Settings(plan_).c_str(), ("user " + std::to_string(plan_.index)).c_str(),
                                     "web");
    });
    result_.request = request_;
    // A negative answer means that no request exists, and Release is then skipped.
    return request_ >= 0 || Fail("lnkAllocateRequest");
  }

  // Releases the request after the steps, which gave done; whether all went well.
  bool Release(bool done) {
    const int released = Time(kRelease, [&] { return api_.lnkReleaseRequest(request_); });
    // After a failed step the release's own answer is not reported, as the earlier failure is the
    // one to show.
    if (done && released != 0)
      return Fail("lnkReleaseRequest");
    return done;
  }

  bool Load() {
    const int r = request_;
    return Time(kLoad, [&] { return api_.LoadProject(r, UserFiles::Project(plan_).c_str()); }) == 0 ||
           Fail("LoadProject");
  }

  // The project, room and ventilation pages read, nothing written.
  bool ReadPages() {
    const int r = request_;
    DLG_PROJECT_INFORMATION project{};
    if (!Record([&] { return api_.ProjectInformation_ReadVar(r, &project); }))
      return Fail("ProjectInformation_ReadVar");
    DLG_ROOM_DESCRIPTION room{};
    if (!Record([&] { return api_.RoomDescription_ReadVar(r, &room); }))
      return Fail("RoomDescription_ReadVar");
    Record([&] { return api_.RoomDescription_FreeVar(r, &room); });
    DLG_VENTILATION ventilation{};
    return Record([&] { return api_.Ventilation_ReadVar(r, &ventilation); }) || Fail("Ventilation_ReadVar");
  }

  bool Pages() {
    const int r = request_;
    if (!Load())
      return false;
    DLG_MENU_AND_TAB menu{};
    if (!Record([&] { return api_.MenuAndTab_UpdateCurrentRoomList(r, &menu); }) || menu.rooms == nullptr)
      return Fail("MenuAndTab_UpdateCurrentRoomList");
    // The list carries no count: it ends at the entry with both textId 0 and an empty text.
    // Entries (0, "Hall"), (12, ""), (0, "") give 2 rooms. The counting has to come before the
    // free call below.
    rooms_ = 0;
    while (menu.rooms[rooms_].textId != 0 || menu.rooms[rooms_].text[0] != '\0')
      rooms_++;
    Record([&] { return api_.MenuAndTab_FreeVar(r, &menu); });
    if (rooms_ < 2)
      return Fail("the sample project's rooms");

    DLG_PROJECT_INFORMATION project{};
    if (!Record([&] { return api_.ProjectInformation_ReadVar(r, &project); }))
      return Fail("ProjectInformation_ReadVar");
    CopyText(project.projectName, sizeof project.projectName, UserProjectName(plan_.index));
    // The write is skipped when the update fails, and a failure of either is reported under the
    // write's name.
    if (!Record([&] { return api_.ProjectInformation_UpdateVar(r, &project); }) ||
        !Record([&] { return api_.ProjectInformation_WriteVar(r, &project); }))
      return Fail("ProjectInformation_WriteVar");

    DLG_ROOM_DESCRIPTION room{};
    if (!Record([&] { return api_.RoomDescription_ReadVar(r, &room); }))
      return Fail("RoomDescription_ReadVar");
    CopyText(room.title, sizeof room.title, UserRoomTitle(plan_.index));
    // Kept in a flag instead of returning at once, so that the free below also runs when storing
    // failed.
    const bool roomStored = Record([&] { return api_.RoomDescription_UpdateVar(r, &room); }) &&
                            Record([&] { return api_.RoomDescription_WriteVar(r, &room); });
    Record([&] { return api_.RoomDescription_FreeVar(r, &room); });
    if (!roomStored)
      return Fail(std::string("RoomDescription_WriteVar: ") + room.message);

    DLG_VENTILATION ventilation{};
    // The update fails only below 0, so a positive answer passes; it therefore goes through Time,
    // as Record accepts nothing but 0.
    if (!Record([&] { return api_.Ventilation_ReadVar(r, &ventilation); }) ||
        Time(kRecords, [&] { return api_.Ventilation_UpdateVar(r, &ventilation); }) < 0 ||
        !Record([&] { return api_.Ventilation_WriteVar(r, &ventilation); }))
      return Fail(std::string("Ventilation: ") + ventilation.message);

    DLG_EXHAUST_DEVICE exhaust{};
    // The read is part of this chain, so here the free follows even a failed read, unlike for the
    // room's record.
    const bool exhaustStored = Record([&] { return api_.ExhaustDevice_ReadVar(r, &exhaust); }) &&
                               Record([&] { return api_.ExhaustDevice_UpdateVar(r, &exhaust); }) &&
                               Record([&] { return api_.ExhaustDevice_WriteVar(r, &exhaust); });
    Record([&] { return api_.ExhaustDevice_FreeVar(r, &exhaust); });
    return exhaustStored || Fail(std::string("ExhaustDevice: ") + exhaust.message);
  }

  bool Place() {
    const int r = request_;
    if (Time(kPlace, [&] { return api_.AddDevice(r, 210, kUserDevice); }) != 0)
      return Fail("AddDevice");
    DLG_DEVICE_PLACEMENT placement{};
    if (Time(kPlace, [&] { return api_.PlaceDevice_ReadVar(r, &placement); }) != 0)
      return Fail("PlaceDevice_ReadVar");
    double x = 0, y = 0;
    UserDevicePlace(plan_.index, &x, &y);
    // Only x and y are replaced; the rest of the record goes to the update as the read left it.
    placement.x = x;
    placement.y = y;
    if (Time(kPlace, [&] { return api_.PlaceDevice_UpdateVar(r, &placement); }) != 0)
      return Fail(std::string("PlaceDevice_UpdateVar: ") + placement.message);
    if (Time(kPlace, [&] { return api_.PlaceDevice_WriteVar(r, &placement); }) != 0)
      return Fail("PlaceDevice_WriteVar");

    // The device is among the room's devices, as the plan shows them.
    DLG_DEVICE_POSITION position{};
    if (!Record([&] { return api_.DevicePosition_ReadVar(r, &position); }))
      return Fail("DevicePosition_ReadVar");
    bool found = false;
    // The loop goes on after a match, so each device's record is fetched and timed: 3 devices give
    // 3 calls.
    for (int i = 0; i < position.deviceCount; i++) {
      DLG_DEVICE_RECORD device{};
      if (!Record([&] { return api_.GetDlgDeviceRecord(r, &device, position.devices, i); }))
        return Fail("GetDlgDeviceRecord");
      found = found || device.id == placement.part;
    }
    // Has to follow the loop: the library checks each element asked for against the arrays it
    // handed out, and forgets this record's at its free.
    Record([&] { return api_.DevicePosition_FreeVar(r, &position); });
    return found || Fail("the placed device among the room's devices");
  }

  bool Draw() {
    const int r = request_;
    // The room view must answer above 0, while the diagrams below fail only under 0.
    if (Time(kDrawModel, [&] {
          return api_.DrawModel(r, UserFiles::Plan(plan_).c_str(), 0, 0, kPictureWidth, kPictureHeight, 0, kPlanView);
        }) <= 0)
      return Fail("DrawModel");
    if (Time(kDrawDiagram, [&] {
          return api_.DrawCO2Diagram(r, UserFiles::CO2(plan_).c_str(), 0, 0, kPictureWidth, kPictureHeight);
        }) < 0)
      return Fail("DrawCO2Diagram");
    if (Time(kDrawDiagram, [&] {
          return api_.DrawPressureDropDiagram(r, UserFiles::PressureDrop(plan_).c_str(), 0, 0, kPictureWidth,
                                              kPictureHeight, 210, kUserDevice, 0, 1, 2);
        }) < 0)
      return Fail("DrawPressureDropDiagram");
    return true;
  }

  // A PDF of the first room's pages, made without a folder: the library puts it
  // into the request's own folder, from which the user's copy is taken.
  bool Print() {
    const int r = request_;
    DLG_PRINT print{};
    if (!Record([&] { return api_.Print_ReadVar(r, &print); }))
      return Fail("Print_ReadVar");
    print.catalogue = 1;
    print.technical = 0;
    print.deviceList = 0;
    print.co2 = 0;
    print.summary = 0;
    print.views = 1;
    print.outputKind = 1;
    if (!Record([&] { return api_.Print_WriteVar(r, &print); }))
      return Fail("Print_WriteVar");
    // Each room is set, not just the first, so the printout does not depend on selections held
    // before: 3 rooms get 1, 0, 0.
    for (int i = 0; i < rooms_; i++) {
      DLG_PRINT_ROOM room{};
      room.index = i;
      room.selected = i == 0;
      if (!Record([&] { return api_.Print_SetCurrentRoom(r, &room); }))
        return Fail("Print_SetCurrentRoom");
    }
    // Zero-filled, so the second half reads as an empty path if nothing is written there, and the
    // copy below then fails.
    std::vector<char> names(2 * kNameHalf, '\0');
    CopyText(names.data(), kNameHalf, "WebProject.zwp");
    DLG_PRINTOUT_OPTIONS options{};
    const int printed = Time(kPrintout, [&] { return api_.Print_CreatePrintout(r, names.data(), options); });
    if (printed != 0)
      return Fail("Print_CreatePrintout " + std::to_string(printed));
    std::string path(names.data() + kNameHalf);
    // On Linux a backslash is an ordinary character in a file name, so "a\b.pdf" must become
    // "a/b.pdf" before std::filesystem can follow it.
    for (char& c : path)
      if (c == '\\')
        c = '/';
    std::error_code error;
    // Taken while the request is still open, because the source lies in the request's own folder,
    // whose files the link can remove.
    std::filesystem::copy_file(path, UserFiles::Printout(plan_), std::filesystem::copy_options::overwrite_existing,
                               error);
    return !error || Fail("the printout " + path + ": " + error.message());
  }

  bool Save() {
    const int r = request_;
    // The target differs from the file that was loaded, so the user's project copy is not the one
    // written here.
    return Time(kSave, [&] { return api_.SaveProject(r, UserFiles::Saved(plan_).c_str()); }) == 0 ||
           Fail("SaveProject");
  }

  const Api& api_;
  const UserPlan& plan_;
  UserResult& result_;
  int request_ = -1;
  // Set by Pages and read by Print; a page request leaves it at 0.
  int rooms_ = 0;
};

}  // namespace

// Session fills the result through its reference, so the failure text and the times are in place
// when ok is stored.
UserResult RunUser(const Api& api, const UserPlan& plan) {
  UserResult result;
  result.ok = Session(api, plan, result).Run();
  return result;
}

// Shares RunUser's signature, so RunUsers can take either as its session.
UserResult RunPageRequest(const Api& api, const UserPlan& plan) {
  UserResult result;
  result.ok = Session(api, plan, result).RunPageRequest();
  return result;
}

}  // namespace felkarnhost
