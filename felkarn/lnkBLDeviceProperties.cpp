// The device-properties dialog's record through the web link.
#include "internal/lnkForward.h"

#include "Bl/BLPageRecords.h"

// Passes the dialog's record to the C_BLDll member of the same name, with no state or checks of
// its own. Only the read also takes a part type and product code; the update and the free get the
// record alone.
#define LNK_MODULE "lnkBLDeviceProperties"

LNK_API int DeviceProperties_ReadVar(int request, DLG_DEVICE_PROPERTIES* data, int partType, const char* productCode) {
  return lnkForward<int>(request, LNK_SITE("DeviceProperties_ReadVar"), &C_BLDll::DeviceProperties_ReadVar, data,
                         partType, productCode);
}

LNK_API int DeviceProperties_UpdateVar(int request, DLG_DEVICE_PROPERTIES* data) {
  return lnkForward<int>(request, LNK_SITE("DeviceProperties_UpdateVar"), &C_BLDll::DeviceProperties_UpdateVar, data);
}

LNK_API int DeviceProperties_FreeVar(int request, DLG_DEVICE_PROPERTIES* data) {
  return lnkForward<int>(request, LNK_SITE("DeviceProperties_FreeVar"), &C_BLDll::DeviceProperties_FreeVar, data);
}
