// The common height of the supply devices through the web link. These two exports keep their
// decorated C++ names (an int and a DLG_DEVICES_HEIGHT pointer): hosts find them by those only.
#include "internal/lnkForward.h"

#include "Bl/BLPageRecords.h"

#define LNK_MODULE "lnkBLDevicesHeight"

ZEF_EXPORT int DevicesHeight_ReadVar(int request, DLG_DEVICES_HEIGHT* data) {
  return lnkForward<int>(request, LNK_SITE("DevicesHeight_ReadVar"), &C_BLDll::DevicesHeight_ReadVar, data);
}

ZEF_EXPORT int DevicesHeight_WriteVar(int request, DLG_DEVICES_HEIGHT* data) {
  return lnkForward<int>(request, LNK_SITE("DevicesHeight_WriteVar"), &C_BLDll::DevicesHeight_WriteVar, data);
}
