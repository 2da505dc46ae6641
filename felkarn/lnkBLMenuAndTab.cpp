// The room selector's list through the web link.
#include "internal/lnkForward.h"

#include "Bl/BLPageRecords.h"

// Passes the selector's record to C_BLDll for filling and for freeing. The list has no write call
// here, and the record pointer goes through unexamined.
#define LNK_MODULE "lnkBLMenuAndTab"

LNK_API int MenuAndTab_UpdateCurrentRoomList(int request, DLG_MENU_AND_TAB* data) {
  return lnkForward<int>(request, LNK_SITE("MenuAndTab_UpdateCurrentRoomList"), &C_BLDll::MenuAndTab_UpdateCurrentRoomList, data);
}

LNK_API int MenuAndTab_FreeVar(int request, DLG_MENU_AND_TAB* data) {
  return lnkForward<int>(request, LNK_SITE("MenuAndTab_FreeVar"), &C_BLDll::MenuAndTab_FreeVar, data);
}
