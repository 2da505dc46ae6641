// Record walks of the technical-database interface: first, next and previous records of the file
// or of one class, exact and key-or-next reads, and collecting the records of a class, or those
// whose pattern names match a product code, into a caller's list.
#include "PTech/internal/TechInstance.h"

#include "PLib/PDebug.h"

#include <cstring>

namespace kormel::tech {

namespace {

char* Out(vdrecord rec) { return reinterpret_cast<char*>(rec); }
const BYTE* In(const char* rec) { return reinterpret_cast<const BYTE*>(rec); }

// The engine's form of an object name (blank-padded text, or a number); false when it cannot be
// a stored name.
bool Member(PTechInstance* db, const char* name, char* member) {
    if (!name) return false;
    if (db->idType != VD_IDTYPE_NUMERIC && std::strlen(name) > static_cast<size_t>(db->memberLength)) return false;
    return vdobjIDfromsz(db->engineFile, member, name) == 0;
}

// The record of exactly that key (mode 0) or that key or the next (mode 1).
vdrecord Find(PTechInstance* db, const char* cls, const char* name, int16_t mode) {
    char member[VD_MAXIDLEN + 8] = {};
    if (!Member(db, name, member)) {
        // A name longer than any stored one: exact reads find nothing; key-or-next reads go on
        // from the key cut to the member length, where the next greater key may start.
        if (mode == 0 || !name) return nullptr;
        vdobjIDfromsz(db->engineFile, member, name);
    }
    return vdfindrec(db->engineFile, cls ? cls : "", member, mode);
}

// The record one step from the record of cls and name (next or previous in key order), or null
// when that record or its neighbour does not exist.
char* StepFrom(PTechInstance* db, const char* cls, const char* name, vdrecord (*step)(vdfilehandle, const BYTE*)) {
    vdrecord found = Find(db, cls, name, 0);
    if (!found) return nullptr;
    vdrecord neighbour = step(db->engineFile, found);
    vdreleaserec(found);
    return Out(neighbour);
}

}  // namespace

}  // namespace kormel::tech

using namespace kormel::tech;

char* Tech_FirstRec(TechDb h) {
    TechRef db = TechEnter(h, "Tech_FirstRec()");
    return db ? Out(vdfirstrec(db->engineFile)) : nullptr;
}

char* Tech_NextRec(TechDb h, char* record) {
    TechRef db = TechEnter(h, "Tech_NextRec()");
    return db ? Out(vdnextrec(db->engineFile, In(record))) : nullptr;
}

char* Tech_PrevRec(TechDb h, char* record) {
    TechRef db = TechEnter(h, "Tech_PrevRec()");
    return db ? Out(vdprevrec(db->engineFile, In(record))) : nullptr;
}

char* Tech_NextRec(TechDb h, char* cls, char* name) {
    TechRef db = TechEnter(h, "Tech_NextRec()");
    return db ? StepFrom(db, cls, name, vdnextrec) : nullptr;
}

char* Tech_PrevRec(TechDb h, char* cls, char* name) {
    TechRef db = TechEnter(h, "Tech_PrevRec()");
    return db ? StepFrom(db, cls, name, vdprevrec) : nullptr;
}

char* Tech_FirstMember(TechDb h, char* cls) {
    TechRef db = TechEnter(h, "Tech_FirstMember()");
    return db ? Out(vdfirstmember(db->engineFile, cls ? cls : "")) : nullptr;
}

char* Tech_NextMember(TechDb h, char* record) {
    TechRef db = TechEnter(h, "Tech_NextMember()");
    return db ? Out(vdnextmember(db->engineFile, In(record))) : nullptr;
}

char* Tech_PrevMember(TechDb h, char* record) {
    TechRef db = TechEnter(h, "Tech_PrevMember()");
    return db ? Out(vdprevmember(db->engineFile, In(record))) : nullptr;
}

char* Tech_EqualRec(TechDb h, char* cls, char* name) {
    TechRef db = TechEnter(h, "Tech_EqualRec()");
    return db ? Out(Find(db, cls, name, 0)) : nullptr;
}

char* Tech_EqualOrNextRec(TechDb h, char* cls, char* name) {
    TechRef db = TechEnter(h, "Tech_EqualOrNextRec()");
    return db ? Out(Find(db, cls, name, 1)) : nullptr;
}

int Tech_GetAllRecs(TechDb h, char* cls, VDRECLIST* list) { return Tech_GetAllRecs(h, cls, nullptr, list); }

int Tech_GetAllRecs(TechDb h, char* cls, char* code, VDRECLIST* list) {
    TechRef db = TechCheck(h, "Tech_GetAllRecs()");
    if (!db) return 0;
    if (!list) {
        PDEBUG_REPORT(Error, PDebug::FormatOutputString("PTech: Pointer to list could not be NULL. %s",
                                                        "Tech_GetAllRecs()"));
        return 0;
    }
    if (TechBlocked(db, "Tech_GetAllRecs()")) return 0;
    vdrecord rec = cls ? vdfirstmember(db->engineFile, cls) : vdfirstrec(db->engineFile);
    while (rec) {
        bool take = true;
        if (code) {
            char name[1024];
            take = TechReadClassID(db, rec, nullptr, name, sizeof name) == 0 && TechMatch(db, code, name);
        }
        vdrecord next = cls ? vdnextmember(db->engineFile, rec) : vdnextrec(db->engineFile, rec);
        int before = list->Count();
        if (take) list->Append(Out(rec));
        // A record the list did not take (not wanted, or no memory for it) is freed here.
        if (list->Count() == before) vdreleaserec(rec);
        rec = next;
    }
    return list->Count();
}

char* Tech_ReleaseRec(char* record) {
    vdreleaserec(reinterpret_cast<vdrecord>(record));
    return record;
}
