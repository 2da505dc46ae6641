// The business interface called directly in the form of the web link's exports, for the functions
// a simulated user calls: the same session run through it and through the library must give the
// same project, pictures and printout.
#include "felkarn_test_support.h"

#include "Bl/BLDll.h"
#include "Bl/BLPageRecords.h"
#include "PLib/StorageIO.h"
#include "PProj/PProj.h"

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace felkarntest {

namespace {

// The interface objects of the direct "requests", by number.
std::mutex objectsLock;
// A request's number is its index here, so the first is 0. A released entry is set to null, not
// erased, which keeps the numbers of the others valid and never gives one out twice.
std::vector<C_BLDll*> objects;

// Null for a negative number, one past the end or one already released. The lock covers only the
// lookup: the object is used after it is let go, so a request must not be released while another
// thread still calls it.
C_BLDll* At(int request) {
  std::lock_guard<std::mutex> guard(objectsLock);
  return request >= 0 && static_cast<size_t>(request) < objects.size() ? objects[static_cast<size_t>(request)]
                                                                         : nullptr;
}

// Takes the two log texts only to match the export's signature. An empty settings path counts as
// none, as in lnkAllocateRequest. The object is created and initialised outside the lock, which
// guards only the list.
int Allocate(const char* settings, const char*, const char*) {
  C_BLDll* bl = C_BLDll::Create(2, settings && *settings ? settings : nullptr);
  if (bl == nullptr || bl->Init() != 0)
    return -1;
  std::lock_guard<std::mutex> guard(objectsLock);
  objects.push_back(bl);
  return static_cast<int>(objects.size() - 1);
}

// At takes objectsLock itself and the mutex is not recursive, so the lookup comes before the guard
// below. The entry is emptied before the disposal, so a second release of the number answers -1.
int Release(int request) {
  C_BLDll* bl = At(request);
  if (bl == nullptr)
    return -1;
  {
    std::lock_guard<std::mutex> guard(objectsLock);
    objects[static_cast<size_t>(request)] = nullptr;
  }
  return C_BLDll::Dispose(bl);
}

// The return type is that of draw, named by a call inside decltype that is never made; a failure's
// -1 is converted to it.
template <class Draw>
auto IntoFile(const char* file, Draw&& draw) -> decltype(draw(nullptr)) {
  std::unique_ptr<StorageIO> stream(StorageIO::Get(STORAGE_IO_MEMORY));
  if (stream->Open(file, STORAGE_IO_WRITE) != 0)
    return -1;
  const auto result = draw(stream.get());
  // A negative result is passed on without a flush; any other one stands only if the flush
  // succeeds, and turns into -1 if not.
  return result < 0 || stream->Flush() == 0 ? result : -1;
}

// Brings functions of different types into one map. Whoever looks one up must cast it back to its
// exact type before calling it.
template <class F>
void* Address(F* function) {
  return reinterpret_cast<void*>(function);
}

// The parentheses around params and args keep their commas from splitting the macro's arguments,
// and the plus turns the lambda into a plain function pointer. SaveProject, for example, becomes a
// function that returns At(request)->SaveProject(path). The first parameter must be called
// request, and must number a live object.
#define DIRECT(name, params, args) \
  {#name, Address(+[] params { return At(request)->name args; })}

const std::map<std::string, void*> kExports = {
    {"lnkAllocateRequest", Address(&Allocate)},
    {"lnkReleaseRequest", Address(&Release)},
    {"LoadProject", Address(+[](int request, const char* path) {
       // The comma operator starts a new project after a failed load, yet answers the load's own
       // negative code. Any result from 0 up is answered as 0.
       const int loaded = At(request)->LoadProject(path, PROJ_MODE_RDWR);
       return loaded < 0 ? (At(request)->NewProject(), loaded) : 0;
     })},
    DIRECT(SaveProject, (int request, const char* path), (path)),
    DIRECT(MenuAndTab_UpdateCurrentRoomList, (int request, DLG_MENU_AND_TAB* d), (d)),
    DIRECT(MenuAndTab_FreeVar, (int request, DLG_MENU_AND_TAB* d), (d)),
    DIRECT(ProjectInformation_ReadVar, (int request, DLG_PROJECT_INFORMATION* d), (d)),
    DIRECT(ProjectInformation_UpdateVar, (int request, DLG_PROJECT_INFORMATION* d), (d)),
    DIRECT(ProjectInformation_WriteVar, (int request, DLG_PROJECT_INFORMATION* d), (d)),
    DIRECT(RoomDescription_ReadVar, (int request, DLG_ROOM_DESCRIPTION* d), (d)),
    DIRECT(RoomDescription_UpdateVar, (int request, DLG_ROOM_DESCRIPTION* d), (d)),
    DIRECT(RoomDescription_WriteVar, (int request, DLG_ROOM_DESCRIPTION* d), (d)),
    DIRECT(RoomDescription_FreeVar, (int request, DLG_ROOM_DESCRIPTION* d), (d)),
    DIRECT(Ventilation_ReadVar, (int request, DLG_VENTILATION* d), (d)),
    DIRECT(Ventilation_UpdateVar, (int request, DLG_VENTILATION* d), (d)),
    DIRECT(Ventilation_WriteVar, (int request, DLG_VENTILATION* d), (d)),
    DIRECT(ExhaustDevice_ReadVar, (int request, DLG_EXHAUST_DEVICE* d), (d)),
    DIRECT(ExhaustDevice_UpdateVar, (int request, DLG_EXHAUST_DEVICE* d), (d)),
    DIRECT(ExhaustDevice_WriteVar, (int request, DLG_EXHAUST_DEVICE* d), (d)),
    DIRECT(ExhaustDevice_FreeVar, (int request, DLG_EXHAUST_DEVICE* d), (d)),
    DIRECT(AddDevice, (int request, int type, const char* code), (type, code)),
    DIRECT(PlaceDevice_ReadVar, (int request, DLG_DEVICE_PLACEMENT* d), (d)),
    DIRECT(PlaceDevice_UpdateVar, (int request, DLG_DEVICE_PLACEMENT* d), (d)),
    DIRECT(PlaceDevice_WriteVar, (int request, DLG_DEVICE_PLACEMENT* d), (d)),
    DIRECT(DevicePosition_FreeVar, (int request, DLG_DEVICE_POSITION* d), (d)),
    DIRECT(Print_ReadVar, (int request, DLG_PRINT* d), (d)),
    DIRECT(Print_WriteVar, (int request, DLG_PRINT* d), (d)),
    DIRECT(Print_SetCurrentRoom, (int request, DLG_PRINT_ROOM* d), (d)),
    DIRECT(Print_CreatePrintout, (int request, char* names, DLG_PRINTOUT_OPTIONS options), (names, options)),
    {"DevicePosition_ReadVar", Address(+[](int request, DLG_DEVICE_POSITION* d) {
       return At(request)->DevicePosition_ReadVar(d, nullptr);
     })},
    {"GetDlgDeviceRecord", Address(+[](int, DLG_DEVICE_RECORD* out, const DLG_DEVICE_RECORD* array, int index) {
       // A negative index copies nothing and still answers 0, as lnkCopyElement does. No count is
       // known here, so the caller keeps the index inside the array.
       if (index >= 0)
         memcpy(out, &array[index], sizeof *out);
       return 0;
     })},
    {"DrawModel", Address(+[](int request, const char* file, int x, int y, int w, int h, int part, int view) {
       return IntoFile(file, [&](StorageIO* stream) {
         // Position and size become corners: x 10 and w 320 give a right edge of 330. The sums
         // must stay within int.
         RECT rect{x, y, x + w, y + h};
         return At(request)->DrawModel(nullptr, nullptr, nullptr, stream, &rect, part, view, 99300, 99201);
       });
     })},
    {"DrawCO2Diagram", Address(+[](int request, const char* file, int x, int y, int w, int h) {
       return IntoFile(file, [&](StorageIO* stream) { return At(request)->DrawCO2Diagram(nullptr, stream, x, y, w, h); });
     })},
    {"DrawPressureDropDiagram",
     Address(+[](int request, const char* file, int x, int y, int w, int h, int type, const char* code, int devices,
                 unsigned char mark, int pen) {
       return IntoFile(file, [&](StorageIO* stream) {
         return At(request)->DrawPressureDropDiagram(nullptr, stream, x, y, w, h, type, code, devices, mark != 0, pen);
       });
     })},
};

}  // namespace

// Null for a name the table does not list, so a session run directly can use only the exports
// listed there.
void* DirectExport(const char* name) {
  const auto found = kExports.find(name);
  return found == kExports.end() ? nullptr : found->second;
}

}  // namespace felkarntest
