// The room page's record, and adding, copying and deleting rooms from it, through the web link.
#include "internal/lnkForward.h"

#include "Bl/BLPageRecords.h"

// Passes the room page's record, unexamined, to the C_BLDll member of the same name. Adding and
// copying a room take the page's record as well, while deleting takes a room id by pointer.
#define LNK_MODULE "lnkBLRoomDescription"

LNK_API int RoomDescription_ReadVar(int request, DLG_ROOM_DESCRIPTION* data) {
  return lnkForward<int>(request, LNK_SITE("RoomDescription_ReadVar"), &C_BLDll::RoomDescription_ReadVar, data);
}

LNK_API int RoomDescription_WriteVar(int request, DLG_ROOM_DESCRIPTION* data) {
  return lnkForward<int>(request, LNK_SITE("RoomDescription_WriteVar"), &C_BLDll::RoomDescription_WriteVar, data);
}

LNK_API int RoomDescription_UpdateVar(int request, DLG_ROOM_DESCRIPTION* data) {
  return lnkForward<int>(request, LNK_SITE("RoomDescription_UpdateVar"), &C_BLDll::RoomDescription_UpdateVar, data);
}

LNK_API int RoomDescription_FreeVar(int request, DLG_ROOM_DESCRIPTION* data) {
  return lnkForward<int>(request, LNK_SITE("RoomDescription_FreeVar"), &C_BLDll::RoomDescription_FreeVar, data);
}

// Differs from AddRoom in lnkBLProjectDB.cpp, which takes the request number alone and calls
// another C_BLDll member.
LNK_API int RoomDescription_AddRoom(int request, DLG_ROOM_DESCRIPTION* data) {
  return lnkForward<int>(request, LNK_SITE("RoomDescription_AddRoom"), &C_BLDll::RoomDescription_AddRoom, data);
}

LNK_API int RoomDescription_CopyRoom(int request, DLG_ROOM_DESCRIPTION* data) {
  return lnkForward<int>(request, LNK_SITE("RoomDescription_CopyRoom"), &C_BLDll::RoomDescription_CopyRoom, data);
}

// The id is passed by non-const pointer, so the callee is able to change the caller's value; do
// not count on it being the same afterwards.
LNK_API int RoomDescription_DeleteRoom(int request, int* roomId) {
  return lnkForward<int>(request, LNK_SITE("RoomDescription_DeleteRoom"), &C_BLDll::RoomDescription_DeleteRoom, roomId);
}
