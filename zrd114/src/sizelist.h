// The size list of a product window: the product codes of the family of the shown product in a
// list box of the caller's dialog, and the record of the size selected there.
#pragma once

#include "zrd114.h"

namespace zrd114 {

// Reads the family of the record into family and lists its members' codes in the list box,
// selecting the first; answers how many it listed.
int FillSizeList(HWND dialog, int listid, vdfilehandle db, const BYTE* record, zrfamilytype* family);
// The record (class classid) of the member selected in the list box, or null without a selection,
// such a member or such a record; the caller releases it.
vdrecord SelectedSize(HWND dialog, int listid, vdfilehandle db, const char* classid, const zrfamilytype& family);

// The owner part of a record's key (at most 7 characters) into classid (8 bytes, terminated).
void RecordClass(vdfilehandle db, const BYTE* record, char* classid);

}  // namespace zrd114
