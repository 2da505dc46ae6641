// Our own host of the web link, as a web server component would be: it loads libfelkarn.so through
// the platform layer's LoadLibrary, takes the exports by name, runs simulated users on a pool of worker threads and times
// every call by its kind. Used by the web link's tests and its benchmark.
#pragma once

#include <felkarn.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace felkarnhost {

// Every export of the library, by the name the host asks for.
#define FELKARN_HOST_EXPORTS(X)                                                                                    \
  X(lnkAllocateRequest) X(lnkReleaseRequest) X(utilGetPTextHandle) X(utilSetPTextHandle)                          \
  X(ProjectInformation_ReadVar) X(ProjectInformation_WriteVar) X(ProjectInformation_UpdateVar)                    \
  X(RoomDescription_ReadVar) X(RoomDescription_WriteVar) X(RoomDescription_UpdateVar) X(RoomDescription_FreeVar)  \
  X(RoomDescription_AddRoom) X(RoomDescription_CopyRoom) X(RoomDescription_DeleteRoom)                            \
  X(Ventilation_ReadVar) X(Ventilation_WriteVar) X(Ventilation_UpdateVar)                                         \
  X(DevicePosition_ReadVar) X(DevicePosition_FreeVar) X(GetDlgObstacleRecord) X(GetDlgDeviceRecord)               \
  X(IsovelView_ReadVar) X(IsovelView_WriteVar) X(IsovelView_FreeVar)                                              \
  X(PlaceDevice_ReadVar) X(PlaceDevice_WriteVar) X(PlaceDevice_UpdateVar) X(PlaceDevice_Rotate)                   \
  X(DeviceProperties_ReadVar) X(DeviceProperties_UpdateVar) X(DeviceProperties_FreeVar)                           \
  X(DrawPressureDropDiagram) X(DrawModel) X(DrawIsovelSample) X(TranslateDCStoMM) X(DrawCO2Diagram)               \
  X(AutomaticDeviceSelection_ReadVar) X(AutomaticDeviceSelection_WriteVar) X(AutomaticDeviceSelection_UpdateVar)  \
  X(AutomaticDeviceSelection_FreeVar) X(AutomaticDeviceSelection_Search)                                          \
  X(DeviceResults_ReadVar) X(DeviceResults_FreeVar) X(DeviceResults_SaveSelectedResult) X(GetDlgResultRecord)     \
  X(MenuAndTab_UpdateCurrentRoomList) X(MenuAndTab_FreeVar)                                                       \
  X(Print_ReadVar) X(Print_WriteVar) X(Print_UpdateVar) X(Print_GetCurrentRoom) X(Print_SetCurrentRoom)           \
  X(Print_CreatePrintout)                                                                                         \
  X(ExhaustDevice_ReadVar) X(ExhaustDevice_WriteVar) X(ExhaustDevice_UpdateVar) X(ExhaustDevice_FreeVar)          \
  X(SetRoomSplit) X(SetCurrentRoom) X(AddRoom) X(DeleteRoom) X(SetCurrentPart) X(AddDevice) X(UpdateDevice)       \
  X(AddObstacle) X(DeleteAllDevices) X(DeletePart) X(HasDevices) X(HasDeviceAlternatives) X(SetPartPosDimDCS)     \
  X(NewProject) X(SetFavoriteDevice) X(SetPartPosWCS) X(CopyRoom) X(LoadProject) X(SaveProject)                   \
  X(GetCurrentRoom) X(CalculateSoundLevelStringAtPoint) X(CopyDevice)                                             \
  X(Settings_ReadVar) X(Settings_UpdateVar) X(Settings_WriteVar) X(Settings_FreeVar)                              \
  X(FromKandori_XML) X(ToKandori_XML) X(FreeKandori_XML)

// The exports as function pointers; the two found by their decorated names only come last.
struct Api {
#define FELKARN_HOST_MEMBER(name) decltype(&::name) name = nullptr;
  FELKARN_HOST_EXPORTS(FELKARN_HOST_MEMBER)
#undef FELKARN_HOST_MEMBER
  decltype(&::DevicesHeight_ReadVar) DevicesHeight_ReadVar = nullptr;
  decltype(&::DevicesHeight_WriteVar) DevicesHeight_WriteVar = nullptr;
};

// The library loaded through the platform layer (not unloaded: its threads' state lives as long as the process).
class Library {
public:
  explicit Library(const std::string& path);
  // The exports from a table of one's own instead (name -> address, null for none): for a host
  // that stands in for the library.
  explicit Library(void* (*resolve)(const char* name));
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  // True when the library and every export were found; else error() says what is missing.
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  const Api& api() const { return api_; }
  // The address of a symbol of the library by name (null when it has none).
  void* Symbol(const char* name) const;
  // Turns the diagnostics' messages and warnings (the call log, "Link not found", the exception
  // reports) into the log file, or silent again, through the base library the web link loaded.
  // Call it after the first request is allocated (the business logic sets the modes when its
  // first object is made) and while no other thread calls the library.
  bool SetReportsLogged(bool logged) const;

private:
  void TakeExports(void* (*resolve)(void* context, const char* name), void* context);

  void* handle_ = nullptr;  // the module handle LoadLibraryA gave
  Api api_;
  std::string error_;
};

// The kinds of call the simulated users time.
enum CallKind { kAllocate, kLoad, kRecords, kPlace, kDrawModel, kDrawDiagram, kPrintout, kSave, kRelease, kCallKinds };
extern const char* const kCallKindNames[kCallKinds];

// What one simulated user does and where its files go.
struct UserPlan {
  int index = 0;              // gives the user's own values (project name, room title, device place)
  std::string folder;         // the user's own folder: settings, project copy, pictures, printout
  std::string sampleProject;  // the project every user starts from
  bool draw = true;           // the room view and the diagrams
  bool print = true;          // the PDF printout
};

// What the user's session gave: ok, or the first step that failed; the calls timed by kind.
struct UserResult {
  bool ok = false;
  std::string failure;
  int request = -1;
  int calls = 0;
  std::vector<double> seconds[kCallKinds];
};

// The files of the user's session, in its folder.
struct UserFiles {
  static std::string Settings(const UserPlan& p) { return p.folder + "/settings.dat"; }
  static std::string Project(const UserPlan& p) { return p.folder + "/project.zwp"; }
  static std::string Saved(const UserPlan& p) { return p.folder + "/saved.zwp"; }
  static std::string Plan(const UserPlan& p) { return p.folder + "/plan.png"; }
  static std::string CO2(const UserPlan& p) { return p.folder + "/co2.png"; }
  static std::string PressureDrop(const UserPlan& p) { return p.folder + "/pressuredrop.png"; }
  static std::string Printout(const UserPlan& p) { return p.folder + "/printout.pdf"; }
};

// The values the user writes: its project name, its room title and its device's place (m).
std::string UserProjectName(int index);
std::string UserRoomTitle(int index);
void UserDevicePlace(int index, double* x, double* y);
// The device the user adds to the first room.
extern const char kUserDevice[];

// One whole session: a request with the user's settings file, the sample project loaded from the
// user's copy, the pages' records read, checked and written with the user's values, a device added
// and placed, the plan and two diagrams drawn into PNG files, a PDF printout of the first room
// (taken out of the request's folder into the user's), the project saved under a new name, and the
// request released.
UserResult RunUser(const Api& api, const UserPlan& plan);

// One read-only page request, as a web server serves a page: a request with the user's settings
// file, the user's copy of the sample project loaded (UserPlan's files: the copy made beforehand),
// the project, room and ventilation pages read, and the request released.
UserResult RunPageRequest(const Api& api, const UserPlan& plan);

// A fixed pool of worker threads running submitted jobs.
class WorkerPool {
public:
  explicit WorkerPool(int threads);
  ~WorkerPool();  // waits for every job
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;
  void Submit(std::function<void()> job);
  void Wait();  // until every job submitted so far has ended

private:
  struct State;
  State* state_;
};

// Runs the users on a pool of that many threads, each with the session given (a whole session
// unless told); the results in the plans' order.
using SessionFunction = UserResult (*)(const Api& api, const UserPlan& plan);
std::vector<UserResult> RunUsers(const Api& api, const std::vector<UserPlan>& plans, int threads,
                                 SessionFunction session = RunUser);

}  // namespace felkarnhost
