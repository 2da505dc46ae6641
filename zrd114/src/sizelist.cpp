// The size list of the product windows: a family's product codes in a list box and the record of
// the size the user selected.
#include "sizelist.h"

#include "gw.h"
#include "productdb.h"

#include <algorithm>
#include <cstring>

namespace zrd114 {

void RecordClass(vdfilehandle db, const BYTE* record, char* classid) {
    // Clearing all 8 bytes first leaves an empty class for a null record and a terminator after
    // the at most 7 bytes copied below.
    std::memset(classid, 0, 8);
    if (!record) return;
    char owner[VD_MAXOWNERLEN] = {};
    vdgetID(db, record, owner, nullptr);
    std::memcpy(classid, owner, std::min<size_t>(7, sizeof owner));
}

int FillSizeList(HWND dialog, int listid, vdfilehandle db, const BYTE* record, zrfamilytype* family) {
    char classid[3], id[kObjectIDLength + 1];
    RecordKey(db, record, classid, id);
    const int n = zrfm_read(family, db, classid, id);
    gwLBreset(dialog, listid);
    zrfamilymembertype member;
    // Codes go in by member index and the loop ends at the first failed read instead of skipping
    // it, because SelectedSize takes the list box index as the member index; the list box must
    // therefore keep this order.
    for (int i = 0; i < n && zrfm_get(family, i, &member) == 0; ++i) gwLBadd(dialog, listid, member.pcode);
    if (n > 0) gwLBsetcursel(dialog, listid, 0);
    return n;
}

vdrecord SelectedSize(HWND dialog, int listid, vdfilehandle db, const char* classid, const zrfamilytype& family) {
    const int index = gwLBgettext(dialog, listid, -1, nullptr, 0);
    zrfamilymembertype member;
    if (index < 0 || zrfm_get(&family, index, &member) != 0) return nullptr;
    char owner[8] = {}, id[kObjectIDLength + 1] = {};
    // Reads 7 bytes however short the class is, so classid needs a buffer like the one RecordClass
    // fills.
    std::memcpy(owner, classid, 7);
    std::memcpy(id, member.id, kObjectIDLength);
    return vdfindrec(db, owner, id, 0);
}

}  // namespace zrd114
