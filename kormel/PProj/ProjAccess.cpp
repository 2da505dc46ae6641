// Access marks of project records (attribute 7701: per mode text, the local date and time it
// was last marked), their comparison, and the accessory test of a part (attribute 1203).
#include "PProj/internal/PProjInstance.h"

#include "PLib/DateTypes.h"
#include "PLib/gwmemory.h"

#include <cstring>

namespace kormel::proj {

namespace {

#pragma pack(push, 1)
// Keeps access marks as a list of 12-byte items in one attribute of a record, with one item per
// mode. Marking fetches the whole list, changes the item of its mode or appends one, and writes
// the whole list back. Comparing fetches the lists of two records and orders the two marks by
// date, then by time. Both reduce the mode text to the same four-character key first, and both
// must release the fetched lists. The accessory test stands apart and looks only at whether an
// owner attribute is present.
struct AccessMark {
    char mode[4];  // first four characters of the mode text, blank-padded, no terminator
    int32_t date;  // yyyymmdd
    int32_t time;  // hhmmss
};
#pragma pack(pop)
static_assert(sizeof(AccessMark) == 12, "access-mark item layout");

// Texts that agree in their first four characters share one mark: "print" and "prince" both give
// "prin". A shorter text is filled up, so "ab" becomes "ab" and two blanks, and an empty text
// gives four blanks.
void MakeMode(const char* text, char mode[4]) {
    std::memset(mode, ' ', 4);
    for (int i = 0; i < 4 && text[i]; ++i) mode[i] = text[i];
}

// Compares all four bytes, since a mode has no terminator. A null list counts as empty.
const AccessMark* FindMode(const AccessMark* list, int count, const char mode[4]) {
    for (int i = 0; list && i < count; ++i)
        if (std::memcmp(list[i].mode, mode, 4) == 0) return &list[i];
    return nullptr;
}

}  // namespace

}  // namespace kormel::proj

using namespace kormel::proj;

ZEF_EXPORT int Proj_MarkAccess(int hPrj, int hpart, const char* mode) {
    ProjRef p = ProjFind(hPrj, "Proj_MarkAccess()");
    if (!p) return PROJ_ERR_NOPROJECT;
    if (hpart == -1) {
        if (p->currentPage < 1) {
            PROJ_REPORT(Error, "PProj: No current page in project. %s", "Proj_MarkAccess");
            return PROJ_ERR_NOCURRENTPAGE;
        }
        hpart = p->currentPage;
    }
    if (!mode) {
        PROJ_REPORT(Error, "PProj: Wrong mode for access flag. %s : mode = %s", "Proj_MarkAccess", "(null)");
        return PROJ_ERR_ACCESSMODE;
    }
    AccessMark mark;
    MakeMode(mode, mark.mode);
    btdate today;
    btdate_today(&today);
    SYSTEMTIME now;
    GetLocalTime(&now);
    mark.date = today.year * 10000 + today.month * 100 + today.day;
    // Each part has two decimal digits, so a later time is a larger number: 9:05:07 gives 90507,
    // and 14:00:00 gives 140000.
    mark.time = now.wHour * 10000 + now.wMinute * 100 + now.wSecond;

    short count = 0;
    // Without a buffer the result has to be given back through Proj_ReleaseAtt, which also accepts
    // the null of a record without marks.
    AccessMark* list = static_cast<AccessMark*>(Proj_GetAtt(hPrj, hpart, PROJ_ATT_ACCESS, &count, nullptr, 0));
    int result;
    if (!list) {
        result = Proj_SetAtt(hPrj, hpart, PROJ_ATT_ACCESS, 1, &mark);
    } else if (const AccessMark* same = FindMode(list, count, mark.mode)) {
        // Changed in place in the fetched list, so the marks of other modes go back as they were.
        const_cast<AccessMark*>(same)->date = mark.date;
        const_cast<AccessMark*>(same)->time = mark.time;
        result = Proj_SetAtt(hPrj, hpart, PROJ_ATT_ACCESS, count, list);
    } else {
        // Proj_SetAtt takes a short count, and 32767 + 1 would turn negative there. A full list
        // therefore ends like a failed allocation.
        AccessMark* grown = count < 32767
                                ? static_cast<AccessMark*>(gwGmalloc((count + 1) * sizeof(AccessMark), 0))
                                : nullptr;
        if (!grown) {
            Proj_ReleaseAtt(list);
            return PROJ_ERR_ACCESSMEMORY;
        }
        std::memcpy(grown, list, count * sizeof(AccessMark));
        grown[count] = mark;
        result = Proj_SetAtt(hPrj, hpart, PROJ_ATT_ACCESS, static_cast<short>(count + 1), grown);
        gwGfree(grown);
    }
    Proj_ReleaseAtt(list);
    // A mark that could not be stored is answered as the failure it is.
    return result;
}

// Answers 1 when the first mark is later, -1 when the second is, and 0 when they are equal. A
// missing mark counts as older than one that exists, and two missing marks are equal.
ZEF_EXPORT int Proj_CmpAccess(int hPrj, int hpart1, const char* mode1, int hpart2, const char* mode2) {
    ProjRef p = ProjFind(hPrj, "Proj_CmpAccess()");
    if (!p) return PROJ_ERR_NOPROJECT;
    if (hpart1 == -1 || hpart2 == -1) {
        if (p->currentPage < 1) {
            PROJ_REPORT(Error, "PProj: No current page in project. %s", "Proj_CmpAccess");
            return PROJ_ERR_NOCURRENTPAGE;
        }
        if (hpart1 == -1) hpart1 = p->currentPage;
        if (hpart2 == -1) hpart2 = p->currentPage;
    }
    if (!mode1 || !mode2) {
        PROJ_REPORT(Error, "PProj: Wrong mode for access flag. %s : mode = %s", "Proj_CmpAccess", "(null)");
        return PROJ_ERR_ACCESSMODE;
    }
    char m1[4], m2[4];
    MakeMode(mode1, m1);
    MakeMode(mode2, m2);
    short n1 = 0, n2 = 0;
    AccessMark* l1 = static_cast<AccessMark*>(Proj_GetAtt(hPrj, hpart1, PROJ_ATT_ACCESS, &n1, nullptr, 0));
    AccessMark* l2 = static_cast<AccessMark*>(Proj_GetAtt(hPrj, hpart2, PROJ_ATT_ACCESS, &n2, nullptr, 0));
    int result = 0;
    if (!l1 || !l2) {
        result = l1 ? 1 : l2 ? -1 : 0;
    } else {
        const AccessMark* a = FindMode(l1, n1, m1);
        const AccessMark* b = FindMode(l2, n2, m2);
        // The rule for missing lists applied again, for a list that lacks this mode.
        if (!a || !b) result = a ? 1 : b ? -1 : 0;
        else if (a->date != b->date) result = a->date > b->date ? 1 : -1;
        else if (a->time != b->time) result = a->time > b->time ? 1 : -1;
    }
    Proj_ReleaseAtt(l1);
    Proj_ReleaseAtt(l2);
    return result;
}

// The count decides and the owner's value is not used. It starts at 0, so a part without the
// attribute answers 0, as does a project without a database.
ZEF_EXPORT int Proj_IsAccessory(int hPrj, int hpart) {
    ProjRef p = ProjFind(hPrj, "Proj_IsAccessory()");
    if (!p) return PROJ_ERR_NOPROJECT;
    if (p->db < 0) return 0;
    int32_t member = hpart;
    int32_t owner = 0;
    uint16_t count = 0;
    vdfindatt(p->db, nullptr, &member, PROJ_ATT_OWNER, &count, &owner, sizeof owner);
    return count >= 1 ? 1 : 0;
}
