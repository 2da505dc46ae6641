// The automatic device selection's record and its search through the web link.
#include "internal/lnkForward.h"

#include "Bl/BLPageRecords.h"

// Hands the selection record, or for the search just the request number, to the C_BLDll member of
// the same name through lnkForward. Nothing is kept between calls here, and the record pointer is
// passed on unexamined, null included.
#define LNK_MODULE "lnkBLAutomaticDeviceSelection"

LNK_API int AutomaticDeviceSelection_ReadVar(int request, DLG_AUTOMATIC_SELECTION* data) {
  return lnkForward<int>(request, LNK_SITE("AutomaticDeviceSelection_ReadVar"), &C_BLDll::AutomaticDeviceSelection_ReadVar, data);
}

LNK_API int AutomaticDeviceSelection_WriteVar(int request, DLG_AUTOMATIC_SELECTION* data) {
  return lnkForward<int>(request, LNK_SITE("AutomaticDeviceSelection_WriteVar"), &C_BLDll::AutomaticDeviceSelection_WriteVar, data);
}

LNK_API int AutomaticDeviceSelection_UpdateVar(int request, DLG_AUTOMATIC_SELECTION* data) {
  return lnkForward<int>(request, LNK_SITE("AutomaticDeviceSelection_UpdateVar"), &C_BLDll::AutomaticDeviceSelection_UpdateVar, data);
}

LNK_API int AutomaticDeviceSelection_FreeVar(int request, DLG_AUTOMATIC_SELECTION* data) {
  return lnkForward<int>(request, LNK_SITE("AutomaticDeviceSelection_FreeVar"), &C_BLDll::AutomaticDeviceSelection_FreeVar, data);
}

// Takes no record, so values still sitting in the caller's DLG_AUTOMATIC_SELECTION do not reach
// the search through this call.
LNK_API int AutomaticDeviceSelection_Search(int request) {
  return lnkForward<int>(request, LNK_SITE("AutomaticDeviceSelection_Search"), &C_BLDll::AutomaticDeviceSelection_Search);
}
