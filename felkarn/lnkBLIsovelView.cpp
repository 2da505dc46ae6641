// The isovel page's record through the web link.
#include "internal/lnkForward.h"

#include "Bl/BLPageRecords.h"

// Passes the isovel record, unexamined, to the C_BLDll member of the same name. There are just a
// read, a write and a free; no separate update call is offered here.
#define LNK_MODULE "lnkBLIsovelView"

LNK_API int IsovelView_ReadVar(int request, DLG_ISOVEL_VIEW* data) {
  return lnkForward<int>(request, LNK_SITE("IsovelView_ReadVar"), &C_BLDll::IsovelView_ReadVar, data);
}

LNK_API int IsovelView_WriteVar(int request, DLG_ISOVEL_VIEW* data) {
  return lnkForward<int>(request, LNK_SITE("IsovelView_WriteVar"), &C_BLDll::IsovelView_WriteVar, data);
}

LNK_API int IsovelView_FreeVar(int request, DLG_ISOVEL_VIEW* data) {
  return lnkForward<int>(request, LNK_SITE("IsovelView_FreeVar"), &C_BLDll::IsovelView_FreeVar, data);
}
