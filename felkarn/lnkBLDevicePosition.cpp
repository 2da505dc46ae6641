// The device-position page's record through the web link, and the copies of one of its devices or
// obstacles, checked against the arrays the record's read handed out.
#include "internal/lnkForward.h"

#include "Bl/BLPageRecords.h"

// Keeps the request's note of the obstacle and device arrays in step with the page's record: a
// read replaces the note, a free drops it, and the two element copies are answered against it. A
// copy therefore needs an earlier read on the same request.
#define LNK_MODULE "lnkBLDevicePosition"

LNK_API int DevicePosition_ReadVar(int request, DLG_DEVICE_POSITION* data) {
  return lnkCall<int>(request, LNK_SITE("DevicePosition_ReadVar"), [data](lnkRequest& r) {
    // Forgotten before the read, so that arrays of an earlier read no longer count once the record
    // is filled anew.
    lnkForgetArrays(r, data);
    const int result = r.bl->DevicePosition_ReadVar(data, nullptr);
    if (data) {
      lnkKeepArray(r, data, lnkObstacles, data->obstacles, data->obstacleCount);
      lnkKeepArray(r, data, lnkDevices, data->devices, data->deviceCount);
    }
    return result;
  });
}

LNK_API int DevicePosition_FreeVar(int request, DLG_DEVICE_POSITION* data) {
  return lnkCall<int>(request, LNK_SITE("DevicePosition_FreeVar"), [data](lnkRequest& r) {
    // Must come before the free: afterwards the noted arrays may be gone.
    lnkForgetArrays(r, data);
    return r.bl->DevicePosition_FreeVar(data);
  });
}

LNK_API int GetDlgObstacleRecord(int request, DLG_OBSTACLE_RECORD* out, const DLG_OBSTACLE_RECORD* array, int index) {
  const lnkSite site = LNK_SITE("GetDlgObstacleRecord");
  return lnkCall<int>(request, site, [&](lnkRequest& r) {
    return lnkCopyElement(r, site, lnkObstacles, out, array, index, sizeof(DLG_OBSTACLE_RECORD));
  });
}

LNK_API int GetDlgDeviceRecord(int request, DLG_DEVICE_RECORD* out, const DLG_DEVICE_RECORD* array, int index) {
  const lnkSite site = LNK_SITE("GetDlgDeviceRecord");
  return lnkCall<int>(request, site, [&](lnkRequest& r) {
    return lnkCopyElement(r, site, lnkDevices, out, array, index, sizeof(DLG_DEVICE_RECORD));
  });
}
