// Product-code matching of the technical-database interface: the per-database separator and
// wildcard sets, the match of a code against a pattern, and the ordering of patterns from the
// most specific to the most general that orders the name index.
#include "PTech/internal/TechInstance.h"

#include "PLib/PDebug.h"

#include <cstring>

namespace kormel::tech {

namespace {

bool InSet(const char* set, char c) { return c != '\0' && std::strchr(set, c) != nullptr; }

// Replaces a set (separators or wildcards) of the database: 0, or refusal with its report.
int SetSet(TechDb h, const char* text, char* (*select)(PTechInstance*), const char* function, const char* tooMany,
           int code) {
    TechRef db = TechCheck(h, function, true);
    if (!db) return PTECH_ERR_HANDLE;
    if (TechBlocked(db, function)) return 0;
    if (!text) {
        PDEBUG_REPORT(Error, PDebug::FormatOutputString("PTech: Character set can't be NULL. %s", function));
        return code;
    }
    size_t n = std::strlen(text);
    if (n > static_cast<size_t>(kTechSetMax)) {
        PDEBUG_REPORT(Error, PDebug::FormatOutputString(tooMany, kTechSetMax));
        return code;
    }
    std::memcpy(select(db), text, n + 1);
    TechForgetReads(db);
    return 0;
}

// Copies a set into the caller's buffer: 0, or refusal when it does not fit with its terminator.
int GetSet(TechDb h, char* buffer, int size, char* (*select)(PTechInstance*), const char* function,
           const char* tooMany, int code) {
    TechRef db = TechCheck(h, function, true);
    if (!db) return PTECH_ERR_HANDLE;
    if (TechBlocked(db, function)) return 0;
    const char* set = select(db);
    size_t n = std::strlen(set);
    if (!buffer || size <= 0 || n + 1 > static_cast<size_t>(size)) {
        PDEBUG_REPORT(Error, PDebug::FormatOutputString(tooMany, kTechSetMax));
        return code;
    }
    std::memcpy(buffer, set, n + 1);
    return 0;
}

char* Separators(PTechInstance* db) { return db->separators; }
char* Wildcards(PTechInstance* db) { return db->wildcards; }

const char kTooManySeparators[] = "PTech: Too many separators. Maximum separators = %i.";
const char kTooManyWildcards[] = "PTech: Too many wildcards. Maximum wildcards = %i.";

}  // namespace

// Field mode: a wildcard takes the rest of the code's current field (possibly nothing) and leaves
// the separator to the next pattern character; character mode: a wildcard is one character. Any
// separator matches any separator. Empty or null texts never match.
bool TechMatch(const PTechInstance* db, const char* code, const char* pattern) {
    if (!code || !*code || !pattern || !*pattern) return false;
    const char* seps = db->separators;
    const char* wild = db->wildcards;
    const char* c = code;
    const char* p = pattern;
    while (*c && *p) {
        if (InSet(wild, *p)) {
            if (db->matchMode == 0) {
                while (*c && !InSet(seps, *c)) ++c;
            } else {
                ++c;
            }
        } else {
            if (*c != *p && !(InSet(seps, *c) && InSet(seps, *p))) return false;
            ++c;
        }
        ++p;
    }
    return *c == '\0' && *p == '\0';
}

// -1 when pattern a sorts before b (is more specific), 1 when after, 0 when equal.
int cmppcode(const PTechInstance* db, const char* a, const char* b) {
    if (!db) {
        PDEBUG_REPORT(Error, PDebug::FormatOutputString(
                                 "PTech: Technical database with this handler is not found. %s : TechDb=%i",
                                 "cmppcode()", 0));
        return PTECH_ERR_HANDLE;
    }
    if (!a || !b) return !a && !b ? 0 : (!a ? -1 : 1);
    const char* seps = db->separators;
    const char* wild = db->wildcards;
    auto literal = [&](char c) { return c != '\0' && !InSet(wild, c) && !InSet(seps, c); };

    // 1. The literal prefix: the smaller character (signed) first.
    for (size_t i = 0; literal(a[i]) && literal(b[i]); ++i) {
        if (a[i] != b[i])
            return static_cast<signed char>(a[i]) < static_cast<signed char>(b[i]) ? -1 : 1;
    }
    // 2. Fewer wildcards first; 3. wildcards in later fields first.
    auto counts = [&](const char* s, int16_t* wildCount, int16_t* depth) {
        int16_t fields = 0;
        *wildCount = 0;
        *depth = 0;
        for (; *s; ++s) {
            if (InSet(wild, *s)) {
                ++*wildCount;
                *depth = static_cast<int16_t>(*depth + fields);
            } else if (InSet(seps, *s)) {
                ++fields;
            }
        }
    };
    int16_t wa, da, wb, dbDepth;
    counts(a, &wa, &da);
    counts(b, &wb, &dbDepth);
    if (wa != wb) return wa < wb ? -1 : 1;
    if (da != dbDepth) return da > dbDepth ? -1 : 1;

    // 4. Field by field: a field that starts with a literal sorts before one that starts with a
    // wildcard.
    const char* pa = a;
    const char* pb = b;
    for (;;) {
        if (!*pa || !*pb) return 0;
        auto skipField = [&](const char*& p) {
            if (InSet(seps, *p)) return;
            while (*p && !InSet(seps, *p)) ++p;
            if (*p) ++p;
        };
        skipField(pa);
        skipField(pb);
        if (InSet(seps, *pa) && InSet(seps, *pb)) {
            ++pa;
            ++pb;
        }
        bool wildA = InSet(wild, *pa);
        bool wildB = InSet(wild, *pb);
        if (wildA != wildB) return wildA ? 1 : -1;
    }
}

}  // namespace kormel::tech

using namespace kormel::tech;

int Tech_SetFieldSeparators(TechDb h, char* separators) {
    return SetSet(h, separators, Separators, "Tech_SetFieldSeparators()", kTooManySeparators,
                  PTECH_ERR_SEPARATORS);
}

int Tech_GetFieldSeparators(TechDb h, char* buffer, int size) {
    return GetSet(h, buffer, size, Separators, "Tech_GetFieldSeparators()", kTooManySeparators,
                  PTECH_ERR_SEPARATORS);
}

int Tech_SetWildCards(TechDb h, char* wildcards) {
    return SetSet(h, wildcards, Wildcards, "Tech_SetWildCards()", kTooManyWildcards, PTECH_ERR_WILDCARDS);
}

int Tech_GetWildCards(TechDb h, char* buffer, int size) {
    return GetSet(h, buffer, size, Wildcards, "Tech_GetWildCards()", kTooManyWildcards, PTECH_ERR_WILDCARDS);
}

int Tech_MatchPcode(TechDb h, char* code, char* pattern, int /*length: not used*/) {
    TechRef db = TechCheck(h, "Tech_MatchPcode()", true);
    if (!db) return PTECH_ERR_HANDLE;
    if (TechBlocked(db, "Tech_MatchPcode()")) return 0;
    return TechMatch(db, code, pattern) ? 1 : 0;
}
