// The exhaust page's record through the web link.
#include "internal/lnkForward.h"

#include "Bl/BLPageRecords.h"

// Sends the exhaust record through lnkForward to the C_BLDll member of the same name. The record
// stays the caller's argument throughout: nothing is noted about it here between a read, a write,
// an update and the free.
#define LNK_MODULE "lnkBLExhaustDevice"

LNK_API int ExhaustDevice_ReadVar(int request, DLG_EXHAUST_DEVICE* data) {
  return lnkForward<int>(request, LNK_SITE("ExhaustDevice_ReadVar"), &C_BLDll::ExhaustDevice_ReadVar, data);
}

LNK_API int ExhaustDevice_WriteVar(int request, DLG_EXHAUST_DEVICE* data) {
  return lnkForward<int>(request, LNK_SITE("ExhaustDevice_WriteVar"), &C_BLDll::ExhaustDevice_WriteVar, data);
}

LNK_API int ExhaustDevice_UpdateVar(int request, DLG_EXHAUST_DEVICE* data) {
  return lnkForward<int>(request, LNK_SITE("ExhaustDevice_UpdateVar"), &C_BLDll::ExhaustDevice_UpdateVar, data);
}

LNK_API int ExhaustDevice_FreeVar(int request, DLG_EXHAUST_DEVICE* data) {
  return lnkForward<int>(request, LNK_SITE("ExhaustDevice_FreeVar"), &C_BLDll::ExhaustDevice_FreeVar, data);
}
