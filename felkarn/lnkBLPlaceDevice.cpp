// The place-device dialog's record through the web link; turning takes the record, as the
// operation does.
#include "internal/lnkForward.h"

#include "Bl/BLPageRecords.h"

// Passes the placement record to the C_BLDll member of the same name, keeping nothing between
// calls. The exports share one signature, so a wrong member pointer would still compile: the name
// in LNK_SITE and the member must be changed together.
#define LNK_MODULE "lnkBLPlaceDevice"

LNK_API int PlaceDevice_ReadVar(int request, DLG_DEVICE_PLACEMENT* data) {
  return lnkForward<int>(request, LNK_SITE("PlaceDevice_ReadVar"), &C_BLDll::PlaceDevice_ReadVar, data);
}

LNK_API int PlaceDevice_WriteVar(int request, DLG_DEVICE_PLACEMENT* data) {
  return lnkForward<int>(request, LNK_SITE("PlaceDevice_WriteVar"), &C_BLDll::PlaceDevice_WriteVar, data);
}

LNK_API int PlaceDevice_UpdateVar(int request, DLG_DEVICE_PLACEMENT* data) {
  return lnkForward<int>(request, LNK_SITE("PlaceDevice_UpdateVar"), &C_BLDll::PlaceDevice_UpdateVar, data);
}

LNK_API int PlaceDevice_Rotate(int request, DLG_DEVICE_PLACEMENT* data) {
  return lnkForward<int>(request, LNK_SITE("PlaceDevice_Rotate"), &C_BLDll::PlaceDevice_Rotate, data);
}
