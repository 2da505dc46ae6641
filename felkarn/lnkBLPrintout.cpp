// The printout dialog's records and the printout itself through the web link. A printout asked
// for without a folder goes into the request's own folder under the temporary folder, never into
// the temporary folder itself, where requests printing at once would share one file name.
#include "internal/lnkForward.h"

#include "Bl/BLPageRecords.h"
#include "Bl/BLPrintoutOptions.h"

#include <cstring>

#define LNK_MODULE "lnkBLPrintout"

namespace {

constexpr size_t kHalf = 1024;  // each half of the printout's 2048-byte name block

}  // namespace

LNK_API int Print_ReadVar(int request, DLG_PRINT* data) {
  return lnkForward<int>(request, LNK_SITE("Print_ReadVar"), &C_BLDll::Print_ReadVar, data);
}

LNK_API int Print_WriteVar(int request, DLG_PRINT* data) {
  return lnkForward<int>(request, LNK_SITE("Print_WriteVar"), &C_BLDll::Print_WriteVar, data);
}

LNK_API int Print_UpdateVar(int request, DLG_PRINT* data) {
  return lnkForward<int>(request, LNK_SITE("Print_UpdateVar"), &C_BLDll::Print_UpdateVar, data);
}

LNK_API int Print_GetCurrentRoom(int request, DLG_PRINT_ROOM* data) {
  return lnkForward<int>(request, LNK_SITE("Print_GetCurrentRoom"), &C_BLDll::Print_GetCurrentRoom, data);
}

LNK_API int Print_SetCurrentRoom(int request, DLG_PRINT_ROOM* data) {
  return lnkForward<int>(request, LNK_SITE("Print_SetCurrentRoom"), &C_BLDll::Print_SetCurrentRoom, data);
}

LNK_API int Print_CreatePrintout(int request, char* nameBlock, DLG_PRINTOUT_OPTIONS options) {
  const lnkSite site = LNK_SITE("Print_CreatePrintout");
  return lnkCall<int>(request, site, [&](lnkRequest& r) {
    if (nameBlock != nullptr && nameBlock[kHalf] == '\0') {
      const std::string& folder = lnkRequestFolder(r);
      if (folder.empty() || folder.size() >= kHalf) {
        lnkReportError(site, "the request's own folder cannot be made");
        return -4;
      }
      memcpy(nameBlock + kHalf, folder.c_str(), folder.size() + 1);
    }
    return r.bl->Print_CreatePrintout(nameBlock, options);
  });
}
