// The project page's record through the web link.
#include "internal/lnkForward.h"

#include "Bl/BLPageRecords.h"

// Passes the project page's record to the C_BLDll member of the same name, for reading, writing
// and updating. Nothing is kept here between these calls, and the record pointer is handed on as
// it came, without a null check.
#define LNK_MODULE "lnkBLProjectInformation"

LNK_API int ProjectInformation_ReadVar(int request, DLG_PROJECT_INFORMATION* data) {
  return lnkForward<int>(request, LNK_SITE("ProjectInformation_ReadVar"), &C_BLDll::ProjectInformation_ReadVar, data);
}

LNK_API int ProjectInformation_WriteVar(int request, DLG_PROJECT_INFORMATION* data) {
  return lnkForward<int>(request, LNK_SITE("ProjectInformation_WriteVar"), &C_BLDll::ProjectInformation_WriteVar, data);
}

LNK_API int ProjectInformation_UpdateVar(int request, DLG_PROJECT_INFORMATION* data) {
  return lnkForward<int>(request, LNK_SITE("ProjectInformation_UpdateVar"), &C_BLDll::ProjectInformation_UpdateVar,
                         data);
}
