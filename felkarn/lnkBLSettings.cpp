// The program settings' record through the web link; the settings are the request's own.
#include "internal/lnkForward.h"

#include "Bl/BLPageRecords.h"

// Passes the settings record to the C_BLDll member of the same name for reading, writing, updating
// and freeing. The request number picks whose settings are meant, so a change made under one
// number is not a change for another.
#define LNK_MODULE "lnkBLSettings"

LNK_API int Settings_ReadVar(int request, DLG_PROGRAM_SETTINGS* data) {
  return lnkForward<int>(request, LNK_SITE("Settings_ReadVar"), &C_BLDll::Settings_ReadVar, data);
}

LNK_API int Settings_WriteVar(int request, DLG_PROGRAM_SETTINGS* data) {
  return lnkForward<int>(request, LNK_SITE("Settings_WriteVar"), &C_BLDll::Settings_WriteVar, data);
}

LNK_API int Settings_UpdateVar(int request, DLG_PROGRAM_SETTINGS* data) {
  return lnkForward<int>(request, LNK_SITE("Settings_UpdateVar"), &C_BLDll::Settings_UpdateVar, data);
}

LNK_API int Settings_FreeVar(int request, DLG_PROGRAM_SETTINGS* data) {
  return lnkForward<int>(request, LNK_SITE("Settings_FreeVar"), &C_BLDll::Settings_FreeVar, data);
}
