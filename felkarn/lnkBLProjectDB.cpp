// The project, room and part commands through the web link; the current room read from the
// project; loading with a new empty project in place of a file that cannot be loaded (the load's
// failure still answered); moving a part from plan coordinates.
#include "internal/lnkForward.h"

#include "Classes/DBProject.h"
#include "Classes/DBRoom.h"
#include "PProj/PProj.h"

// Passes most commands straight to the C_BLDll member of the same name. Several, such as
// DeleteRoom and DeletePart, name no target, so what they act on depends on what the request
// already holds, and the order of calls matters. Three exports do work of their own inside
// lnkCall: one builds a rectangle first, one replaces a project that failed to load, and one reads
// the project directly.
#define LNK_MODULE "lnkBLProjectDB"

LNK_API int SetRoomSplit(int request, int* horizontal, int* vertical) {
  return lnkForward<int>(request, LNK_SITE("SetRoomSplit"), &C_BLDll::SetRoomSplit, horizontal, vertical);
}

LNK_API int SetCurrentRoom(int request, int roomId) {
  return lnkForward<int>(request, LNK_SITE("SetCurrentRoom"), &C_BLDll::SetCurrentRoom, roomId);
}

LNK_API int AddRoom(int request) { return lnkForward<int>(request, LNK_SITE("AddRoom"), &C_BLDll::AddRoom); }

LNK_API int DeleteRoom(int request) { return lnkForward<int>(request, LNK_SITE("DeleteRoom"), &C_BLDll::DeleteRoom); }

LNK_API int SetCurrentPart(int request, int partId) {
  return lnkForward<int>(request, LNK_SITE("SetCurrentPart"), &C_BLDll::SetCurrentPart, partId);
}

LNK_API int AddDevice(int request, int partType, const char* productCode) {
  return lnkForward<int>(request, LNK_SITE("AddDevice"), &C_BLDll::AddDevice, partType, productCode);
}

// The flag crosses the boundary as an int and becomes a bool here: 1, 2 and -1 all count as true,
// 0 alone as false.
LNK_API int UpdateDevice(int request, const char* productCode, int allDevices) {
  return lnkForward<int>(request, LNK_SITE("UpdateDevice"), &C_BLDll::UpdateDevice, productCode, allDevices != 0);
}

LNK_API int AddObstacle(int request) {
  return lnkForward<int>(request, LNK_SITE("AddObstacle"), &C_BLDll::AddObstacle);
}

LNK_API int DeleteAllDevices(int request) {
  return lnkForward<int>(request, LNK_SITE("DeleteAllDevices"), &C_BLDll::DeleteAllDevices);
}

LNK_API int DeletePart(int request) { return lnkForward<int>(request, LNK_SITE("DeletePart"), &C_BLDll::DeletePart); }

LNK_API int HasDevices(int request) { return lnkForward<int>(request, LNK_SITE("HasDevices"), &C_BLDll::HasDevices); }

LNK_API int HasDeviceAlternatives(int request) {
  return lnkForward<int>(request, LNK_SITE("HasDeviceAlternatives"), &C_BLDll::HasDeviceAlternatives);
}

LNK_API int SetPartPosDimDCS(int request, int partId, double x, double y, double z, double dx, double dy, double dz,
                             int left, int top, int width, int height) {
  const lnkSite site = LNK_SITE("SetPartPosDimDCS");
  return lnkCall<int>(request, site, [&](lnkRequest& r) {
    RECT rect;
    // Refused before C_BLDll is called, so the part is left as it was. With left 2147483000 and
    // width 1000, for example, the right edge would be 2147484000, beyond the largest 32-bit int,
    // 2147483647.
    if (!lnkRectangle(site, left, top, width, height, &rect))
      return -1;
    // TranslateDCStoMM in lnkBLGraphics.cpp passes the same zero point, 1.0 and lnkPlanView.
    // Change them together, or the two calls read plan coordinates differently.
    return r.bl->SetPartPosDimDCS(nullptr, partId, POINT3D(x, y, z), POINT3D(dx, dy, dz), rect, POINT3D(0, 0, 0), 1.0,
                                  lnkPlanView);
  });
}

LNK_API int NewProject(int request) { return lnkForward<int>(request, LNK_SITE("NewProject"), &C_BLDll::NewProject); }

LNK_API int SetFavoriteDevice(int request, int index, const char* productCode) {
  return lnkForward<int>(request, LNK_SITE("SetFavoriteDevice"), &C_BLDll::SetFavoriteDevice, index, productCode);
}

// Unlike SetPartPosDimDCS, this takes neither a size nor a picture rectangle: the three
// coordinates go through as given.
LNK_API int SetPartPosWCS(int request, int partId, double x, double y, double z) {
  return lnkForward<int>(request, LNK_SITE("SetPartPosWCS"), &C_BLDll::SetPartPosWCS, partId, x, y, z);
}

LNK_API int CopyRoom(int request) { return lnkForward<int>(request, LNK_SITE("CopyRoom"), &C_BLDll::CopyRoom); }

// A project that does not load leaves the request a new empty one, on which a front end may go
// on; the answer is still the load's failure, so that the host never takes the empty project for
// its user's.
LNK_API int LoadProject(int request, const char* path) {
  return lnkCall<int>(request, LNK_SITE("LoadProject"), [path](lnkRequest& r) {
    const int loaded = r.bl->LoadProject(path, PROJ_MODE_RDWR);
    // Only a negative result is a failure, and it is answered unchanged: -2 comes back as -2,
    // while 0 or 3 both come back as 0.
    if (loaded < 0) {
      // The result of NewProject is dropped, so the caller learns of the load's failure and not of
      // one here.
      r.bl->NewProject();
      return loaded;
    }
    return 0;
  });
}

LNK_API int SaveProject(int request, const char* path) {
  return lnkForward<int>(request, LNK_SITE("SaveProject"), &C_BLDll::SaveProject, path);
}

LNK_API int GetCurrentRoom(int request) {
  return lnkCall<int>(request, LNK_SITE("GetCurrentRoom"), [](lnkRequest& r) {
    const DB_Project* project = r.bl->Project;
    // A request without a project answers -1, the same as a project without a room.
    if (project == nullptr)
      return -1;
    // With no current room the first one stands in: if its id is 7, the answer is 7. The project
    // is only read, so this does not make that room current. The pointer may still be null, hence
    // the test below.
    const DB_Room* room = project->GetCurrentRoom() ? project->GetCurrentRoom() : project->Rooms.GetAt(0);
    return room ? static_cast<int>(room->GetId()) : -1;
  });
}

LNK_API int CalculateSoundLevelStringAtPoint(int request, double x, double y, double z, char* text, int size) {
  return lnkForward<int>(request, LNK_SITE("CalculateSoundLevelStringAtPoint"),
                         &C_BLDll::CalculateSoundLevelStringAtPoint, x, y, z, text, size);
}

LNK_API int CopyDevice(int request) { return lnkForward<int>(request, LNK_SITE("CopyDevice"), &C_BLDll::CopyDevice); }
