// Pages of a project: records of class "PPG" numbered k * 1000000, each followed in key order
// by the parts numbered within its million. Creating (with automatic numbering), deleting and
// copying pages, the current page, and the page lists.
#include "PProj/internal/PProjInstance.h"

#include <cstring>

namespace kormel::proj {

namespace {

// The new page's number, or a negative code after its report.
int CreatePage(PProjInstance* p, int hpage) {
    if (p->db < 0) {
        PROJ_REPORT(Error, "PProj: No opened database in project. %s : hPrj = %i", "CreatePage()", p->handle);
        return PROJ_ERR_NODATABASE;
    }
    // Held in 64 bits so that adding a page step to a high record number cannot overflow before
    // the limit is tested.
    long long id = hpage;
    if (hpage == 0) {
        // The unsaved probe carries the largest 32-bit number, so the page before it is the
        // highest one in use. With pages 1000000 and 4000000 the new page is 5000000: gaps are not
        // filled. With no page at all it is 1000000. If the highest page is deleted, its number is
        // given out again.
        int32_t top = 2147483647;
        vdrecord probe = vdcreaterec(p->db, "PPG", &top);
        if (!probe) {
            PROJ_REPORT(Error, "PProj: Can't create record. %s", "CreatePage()");
            return PROJ_ERR_CREATEREC;
        }
        vdrecord last = vdprevmember(p->db, probe);
        vdreleaserec(probe);
        id = last ? static_cast<long long>(ProjRecNumber(p->db, last)) + kPageStep : kPageStep;
        vdreleaserec(last);
    } else {
        if (!IsPageHandle(hpage)) {
            PROJ_REPORT(Error, "PProj: Wrong page handler. %s : hpage = %i", "Proj_CreatePage()", hpage);
            return PROJ_ERR_WRONGPAGE;
        }
        // Looks for any record with this number, whatever its class, since numbers are unique
        // across classes.
        if (ProjRecordExists(p, hpage)) {
            PROJ_REPORT(Error, "PProj: Page with whis handler already exists. %s : hpage = %i", "Proj_CreatePage()",
                        hpage);
            return PROJ_ERR_PAGEEXISTS;
        }
    }
    // Catches automatic numbering that has run past the last page number; a number given by the
    // caller has already passed IsPageHandle.
    if (id >= kPageLimit || id <= 0) {
        PROJ_REPORT(Error, "PProj: Too many pages in project.");
        return PROJ_ERR_TOOMANYPAGES;
    }
    int32_t member = static_cast<int32_t>(id);
    vdrecord rec = vdcreaterec(p->db, "PPG", &member);
    if (!rec) {
        PROJ_REPORT(Error, "PProj: Can't create record. %s", "CreatePage()");
        return PROJ_ERR_CREATEREC;
    }
    const int16_t saved = vdsaverec(p->db, rec);
    vdreleaserec(rec);
    if (saved != 0) {
        PROJ_REPORT(Error, "PProj: Can't save record. %s", "CreatePage()");
        return PROJ_ERR_SAVEREC;
    }
    return member;
}

}  // namespace

}  // namespace kormel::proj

using namespace kormel::proj;

// Returns the number of the new page, with hpage 0 asking for the next free one at the end. The
// precise cause of a failure appears only in the reports; the caller receives PROJ_ERR_WRONGPAGE
// for each of them.
extern "C" ZEF_EXPORT int Proj_CreatePage(int hPrj, bool makeCurrent, int hpage) {
    ProjRef p = ProjFind(hPrj, "Proj_CreatePage()");
    if (!p) return PROJ_ERR_NOPROJECT;
    const int created = CreatePage(p, hpage);
    if (created < 0) {
        PROJ_REPORT(Error, "PProj: Wrong page handler. %s : hpage = %i", "Proj_CreatePage()", created);
        return PROJ_ERR_WRONGPAGE;
    }
    // Done after the record is saved, because Proj_SetCurrentPage accepts only a page that exists.
    if (makeCurrent) Proj_SetCurrentPage(hPrj, created);
    return created;
}

extern "C" ZEF_EXPORT int Proj_DeletePage(int hPrj, int hpage) {
    ProjRef p = ProjFind(hPrj, "Proj_DeletePage()");
    if (!p) return PROJ_ERR_NOPROJECT;
    if (p->db < 0) {
        PROJ_REPORT(Error, "PProj: No opened database in project. %s : hPrj = %i", "Proj_DeletePage()", hPrj);
        return PROJ_ERR_NODATABASE;
    }
    if (hpage == -1) hpage = p->currentPage;
    if (hpage < 1) {
        PROJ_REPORT(Error, "PProj: No current page in project. %s", "Proj_DeletePage()");
        return PROJ_ERR_NOCURRENTPAGE;
    }
    // The walk starts one above the page number, so it yields the records on the page but not the
    // page record, which is deleted last and whose result decides the outcome.
    for (int number : ProjPageRecords(p, hpage + 1, hpage, false)) {
        int32_t member = number;
        vddeleterec(p->db, nullptr, &member);
    }
    // Cleared before the page record goes, so the current page does not keep a deleted number.
    if (hpage == p->currentPage) p->currentPage = -1;
    int32_t member = hpage;
    if (vddeleterec(p->db, nullptr, &member) != 0) {
        PROJ_REPORT(Error, "PProj: Can't delete record. %s", "Proj_DeletePage()");
        return PROJ_ERR_DELETEREC;
    }
    return 0;
}

// Copies a page within one project or between two. A destination of 0 makes a new page, any other
// is replaced. The result is 0 or a negative code; the number of a page created here is not handed
// back.
ZEF_EXPORT int Proj_CopyPage(int hPrjDest, int hpageDest, int hPrjSrc, int hpageSrc) {
    ProjRef dst = ProjFind(hPrjDest, "Proj_CopyPage()");
    if (!dst) return PROJ_ERR_NOPROJECT;
    ProjRef src = ProjFind(hPrjSrc, "Proj_CopyPage()");
    if (!src) return PROJ_ERR_NOPROJECT;
    // The source is checked before anything changes in the destination.
    if (!IsPageHandle(hpageSrc)) {
        PROJ_REPORT(Error, "PProj: Wrong page handler. %s : hpage = %i", "Proj_CopyPage()", hpageSrc);
        return PROJ_ERR_WRONGPAGE;
    }
    if (!ProjRecordExists(src, hpageSrc)) {
        PROJ_REPORT(Error, "PProj: Page not found. %s : hpage = %i", "Proj_CopyPage()", hpageSrc);
        return PROJ_ERR_PAGENOTFOUND;
    }
    if (hpageDest != 0 && !IsPageHandle(hpageDest)) {
        PROJ_REPORT(Error, "PProj: Wrong page handler. %s : hpage = %i", "Proj_CopyPage()", hpageDest);
        return PROJ_ERR_WRONGPAGE;
    }
    // A page copied onto itself would be deleted before it is read.
    if (dst == src && hpageDest == hpageSrc) {
        PROJ_REPORT(Error, "PProj: Wrong page handler. %s : hpage = %i", "Proj_CopyPage()", hpageDest);
        return PROJ_ERR_WRONGPAGE;
    }
    if (hpageDest == 0) {
        hpageDest = Proj_CreatePage(hPrjDest, false, 0);
        if (hpageDest < 0) return hpageDest;
    } else {
        // Removes the old page with all its parts, so that none of them remain among the copied
        // ones. The result is not used: a destination that does not exist yet causes a report, and
        // the copy goes on.
        Proj_DeletePage(hPrjDest, hpageDest);
    }

    // The page record comes first in this list, so its own attributes are copied along with the
    // parts. Source and destination may share one database, and the list is complete before the
    // first save.
    for (int number : ProjPageRecords(src, hpageSrc, hpageSrc, false)) {
        vdrecord rec = ProjFindRec(src, number);
        if (!rec) continue;
        // Keeps the position within the page: part 2000015 copied from page 2000000 to 5000000
        // becomes 5000015, and the page record becomes 5000000 itself.
        int32_t moved = number - hpageSrc + hpageDest;
        vdsetID(dst->db, rec, nullptr, &moved);
        // Called once the record has its new number and before it is saved. It takes the address
        // of the pointer, so the save and the release below must use rec as it stands afterwards.
        RebaseHPartAtts(dst, &rec);
        const int16_t saved = vdsaverec(dst->db, rec);
        vdreleaserec(rec);
        if (saved != 0) {
            PROJ_REPORT(Error, "PProj: Can't save record. %s", "Proj_CopyPage()");
            return PROJ_ERR_SAVEREC;
        }
    }
    return 0;
}

ZEF_EXPORT int Proj_CopyPage(int hPrj, int hpageDest, int hpageSrc) {
    return Proj_CopyPage(hPrj, hpageDest, hPrj, hpageSrc);
}

extern "C" ZEF_EXPORT int Proj_SetCurrentPage(int hPrj, int hpage) {
    ProjRef p = ProjFind(hPrj, "Proj_SetCurrentPage()");
    if (!p) return PROJ_ERR_NOPROJECT;
    // Here -1 does not stand for the current page but clears it.
    if (hpage == -1) {
        p->currentPage = -1;
        return 0;
    }
    if (!IsPageHandle(hpage)) {
        PROJ_REPORT(Error, "PProj: Wrong page handler. %s : hpage = %i", "Proj_SetCurrentPage()", hpage);
        return PROJ_ERR_WRONGPAGE;
    }
    if (!ProjRecordExists(p, hpage)) {
        PROJ_REPORT(Error, "PProj: Page not found. %s : hpage = %i", "Proj_SetCurrentPage()", hpage);
        return PROJ_ERR_PAGENOTFOUND;
    }
    p->currentPage = hpage;
    return 0;
}

extern "C" ZEF_EXPORT int Proj_GetCurrentPage(int hPrj) {
    ProjRef p = ProjFind(hPrj, "Proj_GetCurrentPage()");
    // A result of -1 from an existing project means that no page is current.
    return p ? p->currentPage : PROJ_ERR_NOPROJECT;
}

ZEF_EXPORT int Proj_GetPages(int hPrj, PROJ_HLIST* list) {
    ProjRef p = ProjFind(hPrj, "Proj_GetPages()");
    if (!p) return PROJ_ERR_NOPROJECT;
    if (!list) {
        PROJ_REPORT(Error, "PProj: Pointer to list could not be NULL. %s", "Proj_GetPages()");
        return PROJ_ERR_NULLLIST;
    }
    // Emptied before the database is tested, so a project without an open database gives an empty
    // list and 0, not the old contents.
    list->RemoveAll();
    if (p->db < 0) return 0;
    // The member walk stays within class PPG and so passes over the parts that lie between two
    // pages.
    vdrecord rec = vdfirstmember(p->db, "PPG");
    while (rec) {
        list->Append(ProjRecNumber(p->db, rec));
        vdrecord next = vdnextmember(p->db, rec);
        vdreleaserec(rec);
        rec = next;
    }
    return list->Count();
}

extern "C" ZEF_EXPORT int Proj_GetPagesInt(int hPrj, int* pages, int max) {
    PROJ_HLIST list;
    const int count = Proj_GetPages(hPrj, &list);
    if (count < 0) return count;
    // Too small an array is left untouched and gives 0, never a partial list. Proj_NPage tells the
    // size needed.
    if (max < count || (count > 0 && !pages)) return 0;
    for (int i = 0; i < count; ++i) pages[i] = list[i];
    return count;
}

extern "C" ZEF_EXPORT int Proj_NPage(int hPrj) {
    PROJ_HLIST list;
    return Proj_GetPages(hPrj, &list);
}

extern "C" ZEF_EXPORT int Proj_IthPage(int hPrj, int index) {
    PROJ_HLIST list;
    const int count = Proj_GetPages(hPrj, &list);
    if (count < 0) return count;
    // The index counts from 0. A result of 0 means out of range, which is unambiguous because
    // CreatePage gives no page the number 0.
    return index >= 0 && index < count ? list[index] : 0;
}

extern "C" ZEF_EXPORT int Proj_GetPageIndex(int hPrj, int hpage) {
    ProjRef p = ProjFind(hPrj, "Proj_PageIndex()");
    if (!p) return PROJ_ERR_NOPROJECT;
    if (hpage == -1) hpage = p->currentPage;
    if (hpage < 1) {
        PROJ_REPORT(Error, "PProj: No current page in project. %s", "Proj_PageIndex()");
        return PROJ_ERR_NOCURRENTPAGE;
    }
    PROJ_HLIST list;
    Proj_GetPages(hPrj, &list);
    // The position counts from 0 in the order of Proj_GetPages; it is negative for a number that
    // is not in the list.
    return list.Find(hpage);
}
