// Part lists of a page: all parts, the parts of one supply or exhaust unit in the order of their
// air-side index (attribute 7702), searches by the keys 1100 and 1101, the cases that hold parts
// (attribute 1202) and the parts inside one case sorted by air side.
#include "PProj/internal/PProjInstance.h"

#include "PLib/gwmemory.h"

#include <cstdlib>
#include <cstring>

namespace kormel::proj {

namespace {

// Indexes 0 to 32766 have a slot. The largest 16-bit value, 32767, falls just outside and is
// reported like a negative one.
constexpr int kAirSideSlots = 32767;

#pragma pack(push, 1)
// The bytes of attribute 7702 are read straight into this struct, so field order, width and
// packing are part of the stored format. A unit below 1 means that the part is not on that side.
struct AirSide {
    int16_t supplyUnit, supplyIndex, exhaustUnit, exhaustIndex;
};
#pragma pack(pop)
static_assert(sizeof(AirSide) == 8, "air-side item layout");

constexpr int32_t kCodeNone = 0x2D2D2D2D;  // ----
constexpr int32_t kCodeBoth = 0x53452D2D;  // SE--

// Holds what the comparison needs, read once for each part, so that sorting does not go back to
// the database.
struct AirSideSort {
    int32_t handle;
    AirSide side;
    int32_t code;
};

// The result tells whether the attribute exists. The fields are cleared first, so a part without
// it shows unit 0 on both sides, which AirSideCode turns into kCodeNone.
bool ReadAirSide(PProjInstance* p, int number, AirSide* side) {
    std::memset(side, 0, sizeof *side);
    int32_t member = number;
    uint16_t count = 0;
    return vdfindatt(p->db, nullptr, &member, PROJ_ATT_AIRSIDE, &count, side, sizeof *side) != nullptr;
}

// Only the units count, not the indexes: supply 2 with exhaust 0 is supply, supply 2 with exhaust
// 1 is both, and 0 with 0 is none.
int32_t AirSideCode(const AirSide& s) {
    if (s.supplyUnit > 0 && s.exhaustUnit < 1) return PROJ_AIRSIDE_SUPPLY;
    if (s.supplyUnit < 1 && s.exhaustUnit > 0) return PROJ_AIRSIDE_EXHAUST;
    if (s.supplyUnit > 0 && s.exhaustUnit > 0) return kCodeBoth;
    return kCodeNone;
}

// A 16- or 32-bit key attribute read into a 32-bit value that is 0 before the read.
bool ReadKey(PProjInstance* p, int number, int attid, int32_t* value) {
    *value = 0;
    int32_t member = number;
    uint16_t count = 0;
    // A 16-bit attribute fills only the low half of the cleared value, so it comes out unsigned: a
    // stored -1 reads as 65535.
    return vdfindatt(p->db, nullptr, &member, static_cast<vdattID>(attid), &count, value, sizeof *value) != nullptr;
}

// hpage -1 becomes the current page; below 0 the report with the label and -1022.
int ResolvePage(PProjInstance* p, int hpage, const char* label) {
    // With no page current the replacement is itself -1, so the same test below catches both that
    // case and other negative numbers.
    if (hpage == -1) hpage = p->currentPage;
    if (hpage < 0) {
        PROJ_REPORT(Error, "PProj: No current page in project. %s", label);
        return PROJ_ERR_NOCURRENTPAGE;
    }
    return hpage;
}

bool PageFound(PProjInstance* p, int hpage, const char* label) {
    if (ProjRecordExists(p, hpage)) return true;
    PROJ_REPORT(Error, "PProj: Page not found. %s : hpage = %i", label, hpage);
    return false;
}

bool ListGiven(PROJ_HLIST* list, const char* label) {
    if (list) return true;
    PROJ_REPORT(Error, "PProj: Pointer to list could not be NULL. %s", label);
    return false;
}

// Orders the parts without sorting: each number goes into the slot of its air-side index, and the
// slots are then read from the front. Parts without an air side, of another unit or with an index
// out of range are left out.
int GetSupExhParts(int hPrj, PROJ_AIRSIDEDIR dir, short unit, PROJ_HLIST* list, int hpage) {
    ProjRef p = ProjFind(hPrj, "GetSupExhParts()");
    if (!p) return PROJ_ERR_NOPROJECT;
    if (!ListGiven(list, "GetSupExhParts()")) return PROJ_ERR_NULLLIST;
    hpage = ResolvePage(p, hpage, "GetSupExhParts");
    if (hpage < 0) return hpage;
    list->RemoveAll();
    // Every direction other than supply is handled as exhaust here, so callers have to pass one of
    // the two.
    const bool supply = dir == PROJ_AIRSIDE_SUPPLY;
    // Each return from here on must free the block.
    int32_t* slots = static_cast<int32_t*>(gwGmalloc(kAirSideSlots * sizeof(int32_t), 0));
    if (!slots) {
        PDEBUG_FATAL("GetSupExhParts() : cannot allocate memory", 1);
        return PROJ_ERR_NOMEMORY;
    }
    // Zero marks an empty slot; that works because no part has the number 0.
    std::memset(slots, 0, kAirSideSlots * sizeof(int32_t));
    if (!PageFound(p, hpage, "GetSupExhParts()")) {
        gwGfree(slots);
        return PROJ_ERR_PAGENOTFOUND;
    }
    const char* label = supply ? "GetSupExhParts(), SupIndex" : "GetSupExhParts(), ExhIndex";
    for (int number : ProjPageRecords(p, hpage, hpage, true)) {
        AirSide side;
        if (!ReadAirSide(p, number, &side)) continue;
        if ((supply ? side.supplyUnit : side.exhaustUnit) != unit) continue;
        const int index = supply ? side.supplyIndex : side.exhaustIndex;
        if (index < 0 || index >= kAirSideSlots) {
            PROJ_REPORT(Warning, "PProj: Wrong airside index. %s : index = %i", label, index);
            continue;
        }
        if (slots[index])
            PROJ_REPORT(Warning,
                        "PProj: Repeated airside index. There are two parts with equal airside indexes for the same "
                        "unit. %s : index = %i",
                        label, index);
        // Numbers arrive in ascending order, so for a repeated index the later part wins: if
        // 1000004 and 1000009 both claim index 3, the list keeps 1000009 and the other is missing.
        slots[index] = number;
    }
    // Gaps close up: parts with indexes 2, 5 and 9 end at list positions 0, 1 and 2. A list
    // position is therefore not an air-side index.
    for (int i = 0; i < kAirSideSlots; ++i)
        if (slots[i]) list->Append(slots[i]);
    gwGfree(slots);
    return list->Count();
}

int IthPart(int hPrj, PROJ_AIRSIDEDIR dir, short unit, int index, int hpage) {
    ProjRef p = ProjFind(hPrj, "Proj_IthPartS()");
    if (!p) return PROJ_ERR_NOPROJECT;
    PROJ_HLIST list;
    // The result is not needed: on failure the list is still empty, the loop does not run and the
    // answer is 0.
    GetSupExhParts(hPrj, dir, unit, &list, hpage);
    for (int i = 0; i < list.Count(); ++i) {
        AirSide side;
        if (!ReadAirSide(p, list[i], &side)) continue;
        // The index wanted is the stored air-side index, not a position in the list, so the
        // attribute is read again and compared.
        if (dir == PROJ_AIRSIDE_SUPPLY ? side.supplyUnit == unit && side.supplyIndex == index
                                       : side.exhaustUnit == unit && side.exhaustIndex == index)
            return list[i];
    }
    return 0;
}

// Searches the unit's list (all parts of the current page for another direction).
int FindPart(int hPrj, int key1100, int key1101, PROJ_AIRSIDEDIR dir, short unit, int start, bool wantIndex) {
    ProjRef p = ProjFind(hPrj, wantIndex ? "Proj_FindPartIndex()" : "Proj_FindPart()");
    if (!p) return PROJ_ERR_NOPROJECT;
    PROJ_HLIST list;
    // With a direction the search covers the unit's parts on the current page in air-side order.
    // Without one it takes all parts of that page from the beginning and ignores the start given,
    // and a search for an index ends with -1 because there is no unit list to count in.
    if (dir == PROJ_AIRSIDE_SUPPLY || dir == PROJ_AIRSIDE_EXHAUST) {
        GetSupExhParts(hPrj, dir, unit, &list, -1);
    } else {
        if (wantIndex) return -1;
        Proj_GetParts(hPrj, &list, -1);
        start = 0;
    }
    // A negative start fails the first test, so the search ends as not found and does not read in
    // front of the list.
    for (int i = start; i >= 0 && i < list.Count(); ++i) {
        int32_t value = 0;
        // A first key of 0 matches any part when an index is wanted. When a part is wanted there
        // is no such exception: the attribute must exist and equal the key, even if the key is 0.
        if (wantIndex ? key1100 != 0 && (!ReadKey(p, list[i], PROJ_ATT_SEARCHKEY1, &value) || value != key1100)
                      : !ReadKey(p, list[i], PROJ_ATT_SEARCHKEY1, &value) || value != key1100)
            continue;
        // For the second key, 0 means any value in both kinds of search.
        if (key1101 != 0 && (!ReadKey(p, list[i], PROJ_ATT_SEARCHKEY2, &value) || value != key1101)) continue;
        // The position returned can be used to continue: after a hit at 4, a start of 5 finds the
        // next match.
        return wantIndex ? i : list[i];
    }
    return wantIndex ? -1 : 0;
}

// Cases of the parts that match the units (both below 0: every part), and with the flag the
// parts that have an air side but no case.
int GetSupExhCases(PProjInstance* p, short supplyUnit, short exhaustUnit, PROJ_HLIST* list, bool withCaseless,
                   int hpage) {
    list->RemoveAll();
    hpage = ResolvePage(p, hpage, "GetSupExhCases");
    if (hpage < 0) return hpage;
    if (!PageFound(p, hpage, "GetSupExhCases()")) return PROJ_ERR_PAGENOTFOUND;
    for (int number : ProjPageRecords(p, hpage, hpage, true)) {
        AirSide side;
        const bool hasSide = ReadAirSide(p, number, &side);
        // A unit of 0 never matches, which is how a caller switches one side off. One negative
        // unit is already enough to accept every part, including those without an air side.
        const bool matches = supplyUnit < 0 || exhaustUnit < 0 ||
                             (supplyUnit > 0 && supplyUnit == side.supplyUnit) ||
                             (exhaustUnit > 0 && exhaustUnit == side.exhaustUnit);
        if (!matches) continue;
        int32_t hcase = 0;
        if (ReadKey(p, number, PROJ_ATT_CASE, &hcase)) {
            // Several parts can share a case, so it is listed once, at the place of its first
            // matching part.
            if (list->Find(hcase) < 0) list->Append(hcase);
        } else if (withCaseless && hasSide) {
            // Here the part's own number enters the list, so with the flag set the result can mix
            // cases and single parts.
            list->Append(number);
        }
    }
    return list->Count();
}

// The array holds pointers, so qsort passes pointers to pointers. Parts with supply air come
// first, those with both sides included, ordered by supply unit and index; then exhaust-only parts
// by exhaust unit and index; last the parts without an air side, by number. Supply 1/7 thus
// precedes supply 2/1, and both precede exhaust 1/1.
int CompareAirSide(const void* left, const void* right) {
    const AirSideSort* a = *static_cast<AirSideSort* const*>(left);
    const AirSideSort* b = *static_cast<AirSideSort* const*>(right);
    const bool aSide = a->code != kCodeNone, bSide = b->code != kCodeNone;
    if (aSide != bSide) return aSide ? -1 : 1;
    if (!aSide) return a->handle < b->handle ? -1 : a->handle > b->handle ? 1 : 0;
    const bool aSup = a->code == PROJ_AIRSIDE_SUPPLY || a->code == kCodeBoth;
    const bool bSup = b->code == PROJ_AIRSIDE_SUPPLY || b->code == kCodeBoth;
    // A part on both sides ranks as supply, so its exhaust values play no role in the order.
    if (aSup && b->code == PROJ_AIRSIDE_EXHAUST) return -1;
    if (bSup && a->code == PROJ_AIRSIDE_EXHAUST) return 1;
    if (aSup && bSup) {
        // The 16-bit values are widened to int before the subtraction, so the difference cannot
        // overflow.
        if (a->side.supplyUnit != b->side.supplyUnit) return a->side.supplyUnit - b->side.supplyUnit;
        return a->side.supplyIndex - b->side.supplyIndex;
    }
    if (a->code == PROJ_AIRSIDE_EXHAUST && b->code == PROJ_AIRSIDE_EXHAUST) {
        if (a->side.exhaustUnit != b->side.exhaustUnit) return a->side.exhaustUnit - b->side.exhaustUnit;
        return a->side.exhaustIndex - b->side.exhaustIndex;
    }
    return 0;
}

void SortPartsByAirSide(PProjInstance* p, PROJ_HLIST* list) {
    if (list->Count() == 0) return;
    Pvector<AirSideSort, 32> records;
    for (int i = 0; i < list->Count(); ++i) {
        AirSideSort r;
        r.handle = (*list)[i];
        ReadAirSide(p, r.handle, &r.side);
        r.code = AirSideCode(r.side);
        records.Append(r);
    }
    // The element size is that of a pointer: only the pointers change places, and records[i] below
    // follows the new order.
    std::qsort(records.GetArray(), records.Count(), sizeof(AirSideSort*), CompareAirSide);
    // Emptied only now, since the loop above still took the part numbers from it.
    list->RemoveAll();
    for (int i = 0; i < records.Count(); ++i) list->Append(records[i].handle);
}

}  // namespace

}  // namespace kormel::proj

using namespace kormel::proj;

ZEF_EXPORT int Proj_GetParts(int hPrj, PROJ_HLIST* list, int hpage) {
    ProjRef p = ProjFind(hPrj, "Proj_GetParts()");
    if (!p) return PROJ_ERR_NOPROJECT;
    if (!ListGiven(list, "Proj_GetParts()")) return PROJ_ERR_NULLLIST;
    list->RemoveAll();
    hpage = ResolvePage(p, hpage, "Proj_GetParts");
    if (hpage < 0) return hpage;
    if (!PageFound(p, hpage, "Proj_GetParts()")) return PROJ_ERR_PAGENOTFOUND;
    // The walk starts at the page record itself, which drops out because its class PPG is not a
    // part class.
    for (int number : ProjPageRecords(p, hpage, hpage, true)) list->Append(number);
    return list->Count();
}

extern "C" ZEF_EXPORT int Proj_GetPartsInt(int hPrj, int* parts, int max, int hpage) {
    PROJ_HLIST list;
    const int count = Proj_GetParts(hPrj, &list, hpage);
    if (count < 0) return count;
    // An array that is too small gets nothing, and the result is 0, the same as for a page without
    // parts. Proj_NPart gives the size needed.
    if (max < count || (count > 0 && !parts)) return 0;
    for (int i = 0; i < count; ++i) parts[i] = list[i];
    return count;
}

ZEF_EXPORT int Proj_NPart(int hPrj, int hpage) {
    ProjRef p = ProjFind(hPrj, "Proj_NPart()");
    if (!p) return PROJ_ERR_NOPROJECT;
    hpage = ResolvePage(p, hpage, "Proj_NPart");
    if (hpage < 0) return hpage;
    PROJ_HLIST list;
    return Proj_GetParts(hPrj, &list, hpage);
}

ZEF_EXPORT int Proj_GetSupParts(int hPrj, short unit, PROJ_HLIST* list, int hpage) {
    return GetSupExhParts(hPrj, PROJ_AIRSIDE_SUPPLY, unit, list, hpage);
}

ZEF_EXPORT int Proj_GetExhParts(int hPrj, short unit, PROJ_HLIST* list, int hpage) {
    return GetSupExhParts(hPrj, PROJ_AIRSIDE_EXHAUST, unit, list, hpage);
}

// Counts the entries of the ordered list, so parts with a repeated or invalid index make the
// result smaller than the number of parts that name the unit.
ZEF_EXPORT int Proj_NPartSup(int hPrj, short unit, int hpage) {
    PROJ_HLIST list;
    return Proj_GetSupParts(hPrj, unit, &list, hpage);
}

ZEF_EXPORT int Proj_NPartExh(int hPrj, short unit, int hpage) {
    PROJ_HLIST list;
    return Proj_GetExhParts(hPrj, unit, &list, hpage);
}

extern "C" ZEF_EXPORT int Proj_GetUnits(int, int, int) { return 0; }

ZEF_EXPORT int Proj_FindPart(int hPrj, int key1100, int key1101, PROJ_AIRSIDEDIR dir, short unit, int start) {
    return FindPart(hPrj, key1100, key1101, dir, unit, start, false);
}

ZEF_EXPORT int Proj_FindPartIndex(int hPrj, int key1100, int key1101, PROJ_AIRSIDEDIR dir, short unit, int start) {
    return FindPart(hPrj, key1100, key1101, dir, unit, start, true);
}

ZEF_EXPORT int Proj_IthSupPart(int hPrj, short unit, int index, int hpage) {
    return IthPart(hPrj, PROJ_AIRSIDE_SUPPLY, unit, index, hpage);
}

ZEF_EXPORT int Proj_IthExhPart(int hPrj, short unit, int index, int hpage) {
    return IthPart(hPrj, PROJ_AIRSIDE_EXHAUST, unit, index, hpage);
}

ZEF_EXPORT int Proj_GetSupCases(int hPrj, short unit, PROJ_HLIST* list, bool withCaseless, int hpage) {
    ProjRef p = ProjFind(hPrj, "Proj_GetSupCases()");
    if (!p) return PROJ_ERR_NOPROJECT;
    if (!ListGiven(list, "Proj_GetSupCases()")) return PROJ_ERR_NULLLIST;
    // Exhaust unit 0 switches that side off, so only the supply unit decides.
    return GetSupExhCases(p, unit, 0, list, withCaseless, hpage);
}

ZEF_EXPORT int Proj_GetExhCases(int hPrj, short unit, PROJ_HLIST* list, bool withCaseless, int hpage) {
    ProjRef p = ProjFind(hPrj, "Proj_GetExhCases()");
    if (!p) return PROJ_ERR_NOPROJECT;
    if (!ListGiven(list, "Proj_GetExhCases()")) return PROJ_ERR_NULLLIST;
    return GetSupExhCases(p, 0, unit, list, withCaseless, hpage);
}

ZEF_EXPORT int Proj_GetCases(int hPrj, PROJ_HLIST* list, bool withCaseless, int hpage) {
    ProjRef p = ProjFind(hPrj, "Proj_GetCases()");
    if (!p) return PROJ_ERR_NOPROJECT;
    if (!ListGiven(list, "Proj_GetCases()")) return PROJ_ERR_NULLLIST;
    // Negative units accept every part, so parts that have a case but no air side contribute their
    // case too.
    return GetSupExhCases(p, -1, -1, list, withCaseless, hpage);
}

ZEF_EXPORT int Proj_GetPartsInsideCase(int hPrj, int hcase, PROJ_HLIST* list, PROJ_AIRSIDEDIR /*dir*/) {
    ProjRef p = ProjFind(hPrj, "Proj_GetPartsInsideCase()");
    if (!p) return PROJ_ERR_NOPROJECT;
    if (!ListGiven(list, "Proj_GetPartsInsideCase()")) return PROJ_ERR_NULLLIST;
    list->RemoveAll();
    // The page follows from the case's own number: case 3000005 is searched on page 3000000,
    // whatever page is current. Parts on other pages that name this case are not found. No report
    // is asked for here, because the test below makes its own.
    const int page = GetPartsHPAGE(hcase, false);
    if (page < 0 || !ProjRecordExists(p, page)) {
        PROJ_REPORT(Error, "PProj: Page not found. %s : hpage = %i", "Proj_GetPartsInsideCase()", page);
        return PROJ_ERR_PAGENOTFOUND;
    }
    for (int number : ProjPageRecords(p, page, page, true)) {
        int32_t holder = 0;
        // The key must have been read as well as match, since a missing attribute leaves 0 in the
        // holder.
        if (ReadKey(p, number, PROJ_ATT_CASE, &holder) && holder == hcase) list->Append(number);
    }
    // Records were gathered by number; only this step brings them into air-side order.
    SortPartsByAirSide(p, list);
    return list->Count();
}
