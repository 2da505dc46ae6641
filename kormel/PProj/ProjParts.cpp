// Parts of a project: records of the callers' classes numbered within a page's million.
// Creating them (with automatic numbering above the page's highest record), deleting them with
// or without their accessories, copying them between pages and projects, and collecting the
// accessories that name a part as their owner (attribute 1203).
#include "PProj/internal/PProjInstance.h"

#include <utility>
#include <vector>

namespace kormel::proj {

namespace {

// The exported functions turn a project handle into a ProjRef, which keeps the project alive
// during the call, and pass the work to the helpers above them or to the record engine. Creating
// and copying share GetLastPartOnPage to choose a free number. An accessory names its owner, so
// finding what a part owns means inverting that link: Proj_GetAccessories builds temporary lists
// in attribute 1200, reads them back through HandleList and removes them again. Proj_DeletePart
// relies on that walk for the set it deletes.
constexpr int kMaxHandles = 8191;

// The highest record number on the page (the page itself when it has no part), 0 when the page
// has no record at all; -1021 for a number that is no page.
int GetLastPartOnPage(PProjInstance* p, int hpage) {
    if (!IsPageHandle(hpage)) {
        PROJ_REPORT(Error, "PProj: Wrong page handler. %s : hpage = %i", "GetLastPartOnPage()", hpage);
        return PROJ_ERR_WRONGPAGE;
    }
    // Looks back from the start of the next page: for page 3000000 it asks for the record before
    // 4000000.
    vdrecord before = ProjRecBefore(p, hpage + kPageStep);
    int last = 0;
    if (before) {
        const int number = ProjRecNumber(p->db, before);
        // The record found may belong to a lower page when this one is empty; last then stays 0.
        if (GetPartsHPAGE(number, false) == hpage) last = number;
        vdreleaserec(before);
    }
    return last;
}

// Gives the new handle or a negative code. An hpart of 0 asks for automatic numbering; otherwise
// hpart alone decides where the part goes, and hpage only has to be positive.
int CreatePart(PProjInstance* p, const char* cls, int hpage, int hpart) {
    if (p->db < 0) {
        PROJ_REPORT(Error, "PProj: No opened database in project. %s : hPrj = %i", "CreatePart()", p->handle);
        return PROJ_ERR_NODATABASE;
    }
    if (hpage == -1) hpage = p->currentPage;
    if (hpage < 1) {
        PROJ_REPORT(Error, "PProj: No current page in project. %s", "CreatePart()");
        return PROJ_ERR_NOCURRENTPAGE;
    }
    if (hpart == 0) {
        const int last = GetLastPartOnPage(p, hpage);
        if (last < 0) return last;
        hpart = last + 1;
        // Refuses two results: 3999999 + 1 = 4000000, which is a page handle, and 0 + 1 = 1, which
        // comes from a page without any record.
        if (!IsPartHandle(hpart)) {
            PROJ_REPORT(Error, "PProj: Too many parts in a page. hpart = %i", hpart);
            return PROJ_ERR_TOOMANYPARTS;
        }
    } else {
        if (!IsPartHandle(hpart)) {
            PROJ_REPORT(Error, "PProj: Wrong part handler. %s : hpart = %i", "Proj_CreatePart()", hpart);
            return PROJ_ERR_WRONGPART;
        }
        if (ProjRecordExists(p, hpart)) {
            PROJ_REPORT(Error, "PProj: Part with whis handler already exists. %s : hpart = %i", "Proj_CreatePart()",
                        hpart);
            return PROJ_ERR_PARTEXISTS;
        }
    }
    int32_t member = hpart;
    // A null class skips the engine call and ends in the same error as a failed creation.
    vdrecord rec = cls ? vdcreaterec(p->db, cls, &member) : nullptr;
    if (!rec) {
        PROJ_REPORT(Error, "PProj: Can't create record. %s", "CreatePart()");
        return PROJ_ERR_CREATEREC;
    }
    const int16_t saved = vdsaverec(p->db, rec);
    // Released before the result is tested, so both outcomes free the record.
    vdreleaserec(rec);
    if (saved != 0) {
        PROJ_REPORT(Error, "PProj: Can't save record. %s", "CreatePart()");
        return PROJ_ERR_SAVEREC;
    }
    return hpart;
}

// The items of a part-handle list attribute of a record (at most 8191).
std::vector<int32_t> HandleList(PProjInstance* p, int number, int attid) {
    std::vector<int32_t> items(kMaxHandles);
    int32_t member = number;
    uint16_t count = 0;
    // The engine takes the buffer size as 16 bits: 8191 items of 4 bytes are 32764 bytes, which
    // fits. A missing attribute gives an empty list.
    if (!vdfindatt(p->db, nullptr, &member, static_cast<vdattID>(attid), &count, items.data(),
                   static_cast<uint16_t>(kMaxHandles * sizeof(int32_t))))
        count = 0;
    items.resize(count < kMaxHandles ? count : kMaxHandles);
    return items;
}

// Removes attribute 1200 from the page record and every record of the page.
void ReleaseAccessories_Attribute(PProjInstance* p, int page) {
    if (!ProjRecordExists(p, page)) {
        PROJ_REPORT(Error, "PProj: Part not found. %s : hpart = %i", "ReleaseAccessories_Attribute()", page);
        return;
    }
    // The numbers are collected before the loop starts, so changing the records does not disturb
    // the scan. It starts at the page's own number and takes every class, not only parts.
    for (int number : ProjPageRecords(p, page, page, false)) {
        int32_t member = number;
        vddeleteatt(p->db, nullptr, &member, PROJ_ATT_ACCLIST);
    }
}

// Gives the destination handle or a negative code. A destination of -1 adds a part to the current
// page of dst; any other must already exist and is saved over.
int CopyPart(PProjInstance* dst, int hpartDest, PProjInstance* src, int hpartSrc) {
    if (!IsPartHandle(hpartSrc) || (hpartDest != -1 && !IsPartHandle(hpartDest))) {
        PROJ_REPORT(Error, "PProj: Wrong part handler. %s : hpart = %i", "Proj_CopyPart()",
                    IsPartHandle(hpartSrc) ? hpartDest : hpartSrc);
        return PROJ_ERR_WRONGPART;
    }
    // From here on this function owns rec, and each return below has to release it.
    vdrecord rec = ProjFindRec(src, hpartSrc);
    if (!rec) {
        PROJ_REPORT(Error, "PProj: Part not found. %s : hpart = %i", "Proj_CopyPart()", hpartSrc);
        return PROJ_ERR_PARTNOTFOUND;
    }
    if (hpartDest == -1) {
        if (dst->currentPage < 1) {
            vdreleaserec(rec);
            PROJ_REPORT(Error, "PProj: No current page in project. %s", "Proj_CopyPart()");
            return PROJ_ERR_NOCURRENTPAGE;
        }
        hpartDest = GetLastPartOnPage(dst, dst->currentPage) + 1;
        // Also catches an error from GetLastPartOnPage, since a negative code plus one is no part
        // handle.
        if (!IsPartHandle(hpartDest)) {
            vdreleaserec(rec);
            PROJ_REPORT(Error, "PProj: Too many parts in a page. hpart = %i", hpartDest);
            return PROJ_ERR_TOOMANYPARTS;
        }
    } else if (!ProjRecordExists(dst, hpartDest)) {
        vdreleaserec(rec);
        PROJ_REPORT(Error, "PProj: Part not found. %s : hpart = %i", "Proj_CopyPart()", hpartDest);
        return PROJ_ERR_PARTNOTFOUND;
    }
    int32_t member = hpartDest;
    vdsetID(dst->db, rec, nullptr, &member);
    // Has to follow vdsetID, because the handles are moved to the page of the record's new number.
    // The record is passed by address, so use rec as it stands after the call.
    RebaseHPartAtts(dst, &rec);
    const int16_t saved = vdsaverec(dst->db, rec);
    vdreleaserec(rec);
    if (saved != 0) {
        PROJ_REPORT(Error, "PProj: Can't save record. %s", "Proj_CopyPart()");
        return PROJ_ERR_SAVEREC;
    }
    return hpartDest;
}

}  // namespace

}  // namespace kormel::proj

using namespace kormel::proj;

// Any failure inside CreatePart reaches the caller as PROJ_ERR_CREATEREC; the exact cause appears
// only in the earlier report.
extern "C" ZEF_EXPORT int Proj_CreatePart(int hPrj, const char* cls, int hpage, int hpart) {
    ProjRef p = ProjFind(hPrj, "Proj_CreatePart()");
    if (!p) return PROJ_ERR_NOPROJECT;
    const int created = CreatePart(p, cls, hpage, hpart);
    if (created > 0) return created;
    PROJ_REPORT(Error, "PProj: Can't create record. %s", "Proj_CreatePart()");
    return PROJ_ERR_CREATEREC;
}

extern "C" ZEF_EXPORT int Proj_DeletePart(int hPrj, int hpart, bool withAccessories) {
    ProjRef p = ProjFind(hPrj, "Proj_DeletePart()");
    if (!p) return PROJ_ERR_NOPROJECT;
    if (!IsPartHandle(hpart)) {
        PROJ_REPORT(Error, "PProj: Wrong part handler. %s : hpart = %i", "Proj_DeletePart()", hpart);
        return PROJ_ERR_WRONGPART;
    }
    if (withAccessories) {
        PROJ_HLIST accessories;
        Proj_GetAccessories(hPrj, hpart, &accessories, true);
        // The list already holds accessories of every depth, so each is deleted without its own.
        // These results are ignored; the return value speaks for hpart alone.
        for (int i = 0; i < accessories.Count(); ++i) Proj_DeletePart(hPrj, accessories[i], false);
    }
    if (p->db < 0) return VDERR_NOTOPEN;
    int32_t member = hpart;
    const int16_t result = vddeleterec(p->db, nullptr, &member);
    // A part that is not there was not deleted: that is a failure for the caller.
    return result == 1 ? VDERR_NOTFOUND : result;
}

// Success is 0 here, so a number chosen for hpartDest = -1 is not returned; the overload within
// one project returns the handle.
ZEF_EXPORT int Proj_CopyPart(int hPrjDest, int hpartDest, int hPrjSrc, int hpartSrc) {
    ProjRef dst = ProjFind(hPrjDest, "Proj_CopyPart()");
    if (!dst) return PROJ_ERR_NOPROJECT;
    ProjRef src = ProjFind(hPrjSrc, "Proj_CopyPart()");
    if (!src) return PROJ_ERR_NOPROJECT;
    const int copied = CopyPart(dst, hpartDest, src, hpartSrc);
    return copied < 0 ? copied : 0;
}

ZEF_EXPORT int Proj_CopyPart(int hPrj, int hpartDest, int hpartSrc) {
    ProjRef p = ProjFind(hPrj, "Proj_CopyPart()");
    if (!p) return PROJ_ERR_NOPROJECT;
    return CopyPart(p, hpartDest, p, hpartSrc);
}

// Gives the number of handles listed or a negative code. hpart may be a page, and -1 means the
// current one.
ZEF_EXPORT int Proj_GetAccessories(int hPrj, int hpart, PROJ_HLIST* list, bool recursive) {
    ProjRef p = ProjFind(hPrj, "Proj_GetAccessories()");
    if (!p) return PROJ_ERR_NOPROJECT;
    if (!list) {
        PROJ_REPORT(Error, "PProj: Pointer to list could not be NULL. %s", "Proj_GetAccessories()");
        return PROJ_ERR_NULLLIST;
    }
    // Emptied before the remaining checks, so a later error leaves no old entries for the caller.
    list->RemoveAll();
    if (hpart == -1) hpart = p->currentPage;
    if (hpart < 0) {
        PROJ_REPORT(Error, "PProj: No current page in project. %s", "Proj_GetAccessories");
        return PROJ_ERR_NOCURRENTPAGE;
    }
    const int page = GetPartsHPAGE(hpart);
    if (page < 0) return page;
    if (p->db < 0) return 0;
    // The scan below appends to whatever list an owner has, so leftovers would show up as
    // accessories.
    ReleaseAccessories_Attribute(p, page);

    for (int number : ProjPageRecords(p, page, page, true)) {
        int32_t member = number;
        int32_t owner = 0;
        uint16_t count = 0;
        // A part without the attribute, or with an owner of 0 or less, belongs to nobody.
        if (!vdfindatt(p->db, nullptr, &member, PROJ_ATT_OWNER, &count, &owner, sizeof owner) || owner <= 0) continue;
        if (!recursive) {
            if (owner == hpart) list->Append(number);
            continue;
        }
        // With 3000002 and 3000003 both owned by 3000001, the list of 3000001 grows to {3000002},
        // then {3000002, 3000003}.
        std::vector<int32_t> items = HandleList(p, owner, PROJ_ATT_ACCLIST);
        // A full list takes no more, as HandleList reads back at most 8191 items.
        if (static_cast<int>(items.size()) >= kMaxHandles) continue;
        items.push_back(number);
        int32_t ownerMember = owner;
        vdsaveatt(p->db, nullptr, &ownerMember, PROJ_ATT_ACCLIST, items.data(), static_cast<uint16_t>(items.size()));
    }
    if (!recursive) return list->Count();

    // Depth first from hpart: each accessory is followed by its own; every part is listed once.
    // The walk keeps its own stack, so deep ownership chains cannot exhaust the call stack.
    std::vector<bool> seen(kPageStep, false);
    // Each entry is one part's list and the position of its next item. If 3000001 owns 3000002 and
    // 3000004, and 3000002 owns 3000003, the result is 3000002, 3000003, 3000004.
    std::vector<std::pair<std::vector<int32_t>, size_t>> stack;
    stack.emplace_back(HandleList(p, hpart, PROJ_ATT_ACCLIST), 0);
    while (!stack.empty()) {
        auto& top = stack.back();
        if (top.second == top.first.size()) {
            stack.pop_back();
            continue;
        }
        // The handle is copied and the position advanced before the push below, which may move the
        // stack's storage and leave top dangling.
        const int32_t handle = top.first[top.second++];
        // Index within the page, 3000017 giving 17; the second remainder keeps a negative value in
        // range.
        const int n = ((handle % kPageStep) + kPageStep) % kPageStep;
        // Also ends the walk when parts own each other in a ring.
        if (seen[n]) continue;
        seen[n] = true;
        list->Append(handle);
        stack.emplace_back(HandleList(p, handle, PROJ_ATT_ACCLIST), 0);
    }
    // Only after the walk, which reads these lists.
    ReleaseAccessories_Attribute(p, page);
    return list->Count();
}
