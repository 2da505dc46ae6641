// The ventilation page's record through the web link.
#include "internal/lnkForward.h"

#include "Bl/BLPageRecords.h"

// Passes the ventilation record to the C_BLDll member of the same name for reading, writing and
// updating. No values are checked here, and the record pointer is handed on unexamined.
#define LNK_MODULE "lnkBLVentilation"

LNK_API int Ventilation_ReadVar(int request, DLG_VENTILATION* data) {
  return lnkForward<int>(request, LNK_SITE("Ventilation_ReadVar"), &C_BLDll::Ventilation_ReadVar, data);
}

LNK_API int Ventilation_WriteVar(int request, DLG_VENTILATION* data) {
  return lnkForward<int>(request, LNK_SITE("Ventilation_WriteVar"), &C_BLDll::Ventilation_WriteVar, data);
}

LNK_API int Ventilation_UpdateVar(int request, DLG_VENTILATION* data) {
  return lnkForward<int>(request, LNK_SITE("Ventilation_UpdateVar"), &C_BLDll::Ventilation_UpdateVar, data);
}
