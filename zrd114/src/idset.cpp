// Product id sets: reading a range's main record and sub-records, adjusting the set to one product
// ID (which sub-records match, most specific first) and finding an attribute in that order.
#include "idset.h"

#include "gw.h"
#include "productdb.h"

#include <cstring>

namespace {

using namespace zrd114;

// Holds the records of one product range and answers attribute lookups for a single product in it.
// zrdidset_read collects the main record and the sub-records that share the prefix,
// zrdidset_adjust marks and sorts the sub-records that fit a product ID, and zrdidset_findatt then
// searches from the most specific record to the most general. The calls have to come in that
// order, after zrdidset_init. The set owns the record handles it keeps until it is reset or
// released.
constexpr int16_t kMainRecord = 10;
constexpr int16_t kSubRecord = 11;
constexpr int kMaxCharacters = 19;

zrdidsetitem* Item(const zrdidsettype* set, int i) { return static_cast<zrdidsetitem*>(gwarray_at(&set->items, i)); }

// Replaces a character set when every character lies below "0" (as unsigned bytes: the bytes
// from 128 on are letters in the code pages of the texts, never wildcards or separators).
int16_t SetCharacters(char* target, const char* text) {
    if (!text) return -1;
    // An empty text passes this test and leaves the set without characters, which turns off that
    // kind of character.
    for (const char* p = text; *p; ++p)
        if (static_cast<unsigned char>(*p) >= '0') return -1;
    std::memset(target, 0, kMaxCharacters + 1);
    std::strncpy(target, text, kMaxCharacters);
    return 0;
}

// Counts the wildcards of an ID and the separators that stand before each of them.
void WildcardWeights(const zrdidsettype* set, const char* id, int* wildcards, int* separatorsBefore) {
    // For "A-*-*" the result is 2 wildcards and 1 + 2 = 3 separators before them.
    int separators = 0;
    *wildcards = *separatorsBefore = 0;
    for (const char* p = id; *p; ++p) {
        if (zrdidset_is_wildchar(set, *p)) {
            ++*wildcards;
            *separatorsBefore += separators;
        } else if (zrdidset_is_separator(set, *p)) {
            ++separators;
        }
    }
}

}  // namespace

namespace zrd114 {

int zrdidset_is_separator(const zrdidsettype* set, char c) {
    return c != '\0' && std::memchr(set->separators, c, strnlen(set->separators, sizeof set->separators)) ? 1 : 0;
}

int zrdidset_is_wildchar(const zrdidsettype* set, char c) {
    return c != '\0' && std::memchr(set->wildcards, c, strnlen(set->wildcards, sizeof set->wildcards)) ? 1 : 0;
}

// Walks both strings once, without backtracking. A wildcard takes everything up to the next
// separator, possibly nothing, so "AB-*-20" fits both "AB-100-20" and "AB--20". Both strings have
// to end together; "AB-" does not fit "AB-*", because the text ends before the wildcard is
// reached.
int zrdidset_match(const zrdidsettype* set, const char* text, const char* pattern) {
    if (!text || !pattern || !*text || !*pattern) return 0;
    const char* t = text;
    const char* p = pattern;
    while (*t && *p) {
        if (zrdidset_is_wildchar(set, *p)) {
            while (*t && !zrdidset_is_separator(set, *t)) ++t;
            ++p;
        } else if (*p == *t) {
            ++p;
            ++t;
        } else {
            return 0;
        }
    }
    return !*t && !*p ? 1 : 0;
}

// Orders by match, then fewer wildcards, then wildcards standing further back. Two unmatched items
// also give 1, so they have no settled order and the function does not suit std::sort.
int zrdidset_compare(const zrdidsettype* set, const zrdidsetitem* a, const zrdidsetitem* b) {
    if (!a->match) return 1;
    if (!b->match) return -1;
    if (std::strcmp(a->id, b->id) == 0) return 0;
    int wa, pa, wb, pb;
    WildcardWeights(set, a->id, &wa, &pa);
    WildcardWeights(set, b->id, &wb, &pb);
    if (wa != wb) return wa < wb ? -1 : 1;
    // More separators before the wildcards means more fixed leading parts: "A-B-*" with 2 comes
    // before "A-*-C" with 1.
    if (pa != pb) return pa < pb ? 1 : -1;
    // Breaks ties in the sums: "A-*-B-C-*" (1 + 4) and "A-B-*-*" (2 + 3) both give 5, and the
    // second goes first because its third character is fixed.
    for (const char *x = a->id, *y = b->id; *x && *y; ++x, ++y) {
        const bool wildX = zrdidset_is_wildchar(set, *x), wildY = zrdidset_is_wildchar(set, *y);
        if (!wildX && wildY) return -1;
        if (wildX && !wildY) return 1;
    }
    return 0;
}

}  // namespace zrd114

ZRAPI void zrdidset_init(zrdidsettype* set) {
    std::memset(set, 0, sizeof *set);
    gwarray_init(&set->items, sizeof(zrdidsetitem));
    std::strcpy(set->wildcards, "*");
    std::strcpy(set->separators, "-+");
}

// Leaves the wildcards and separators as they are, so characters chosen before zrdidset_read
// survive the reset it starts with.
ZRAPI void zrdidset_reset(zrdidsettype* set) {
    std::memset(set->classid, 0, sizeof set->classid);
    std::memset(set->mainid, 0, sizeof set->mainid);
    std::memset(set->productid, 0, sizeof set->productid);
    set->adjusted = 0;
    vdreleaserec(set->mainrec);
    vdreleaserec(set->productrec);
    set->mainrec = set->productrec = nullptr;
    // The handles live inside the items, so they are released before the array's block is freed.
    for (int i = 0; i < set->items.count; ++i) vdreleaserec(Item(set, i)->record);
    gwarray_reset(&set->items);
}

ZRAPI void zrdidset_release(zrdidsettype* set) {
    zrdidset_reset(set);
    gwarray_release(&set->items);
}

ZRAPI int16_t zrdidset_set_wildchars(zrdidsettype* set, const char* text) { return SetCharacters(set->wildcards, text); }

ZRAPI int16_t zrdidset_set_separators(zrdidsettype* set, const char* text) {
    return SetCharacters(set->separators, text);
}

ZRAPI int16_t zrdidset_read(zrdidsettype* set, vdfilehandle db, const char* classid, const char* pattern) {
    zrdidset_reset(set);
    if (!classid || !pattern) return -1;
    int length = 0;
    while (length < kObjectIDLength && pattern[length] && !zrdidset_is_separator(set, pattern[length])) ++length;
    if (length == kObjectIDLength || !pattern[length]) return -1;
    char prefix[kObjectIDLength + 1] = {};
    // The separator belongs to the prefix: "AB-*" gives "AB-", which keeps "ABC-1" out of the
    // range.
    std::memcpy(prefix, pattern, static_cast<size_t>(length) + 1);
    const size_t prefixLength = static_cast<size_t>(length) + 1;
    BlankPadded(set->classid, classid, 3);
    char key[4] = {};
    std::memcpy(key, set->classid, 3);

    // Each record read is either kept in the set, which then owns it, or released within the loop.
    for (vdrecord rec = vdfindrec(db, key, prefix, 1); rec;) {
        char owner[3], id[kObjectIDLength + 1];
        RecordKey(db, rec, owner, id);
        if (std::memcmp(owner, set->classid, 3) != 0 || std::memcmp(id, prefix, prefixLength) != 0) {
            vdreleaserec(rec);
            // A range without a main record also ends with 0; mainid then stays empty, and
            // zrdidset_adjust answers -1.
            return 0;
        }
        // Fetched while rec is still held, as the branches below may release it.
        vdrecord next = vdnextrec(db, rec);
        const int16_t kind = ProductKind(db, rec);
        gwtruncsz(id);
        if (kind == kMainRecord) {
            if (set->mainrec) {
                vdreleaserec(rec);
                // The following record is already held as well and would be lost on this early
                // return.
                vdreleaserec(next);
                gwnearmsg(nullptr, "Duplicate mainrecord\r\nin product %s", prefix);
                zrdidset_reset(set);
                return -1;
            }
            std::strcpy(set->mainid, id);
            set->mainrec = rec;
        } else if (kind == kSubRecord) {
            zrdidsetitem item{};
            std::strcpy(item.id, id);
            item.record = rec;
            // The array's copy takes over the handle; if the append fails, nothing else would
            // release it.
            if (gwarray_append(&set->items, &item) != 0) vdreleaserec(rec);
        } else {
            vdreleaserec(rec);
        }
        rec = next;
    }
    return 0;
}

ZRAPI int16_t zrdidset_adjust(zrdidsettype* set, vdfilehandle db, const char* productid) {
    // Cleared first, so that after a failed adjustment zrdidset_findatt refuses to search with old
    // matches.
    set->adjusted = 0;
    if (!set->mainid[0]) return -1;
    vdreleaserec(set->productrec);
    set->productrec = nullptr;
    // A null product ID becomes empty text, which matches nothing and ends in -3 below.
    gwmakesz(set->productid, productid ? productid : "", kObjectIDLength);
    if (!zrdidset_match(set, set->productid, set->mainid)) {
        set->productid[0] = '\0';
        return -3;
    }
    const int n = set->items.count;
    // The comparison reads these flags, so all of them are set before sorting starts.
    for (int i = 0; i < n; ++i) Item(set, i)->match = static_cast<uint8_t>(zrdidset_match(set, set->productid, Item(set, i)->id));
    // Each place in turn takes the first of the items from there on.
    for (int i = 0; i + 1 < n; ++i) {
        // Items are copied whole, so each handle travels with its ID and has one place again once
        // held is written back.
        zrdidsetitem held = *Item(set, i);
        for (int j = i + 1; j < n; ++j) {
            if (zrdidset_compare(set, &held, Item(set, j)) > 0) {
                const zrdidsetitem later = *Item(set, j);
                *Item(set, j) = held;
                held = later;
            }
        }
        *Item(set, i) = held;
    }
    char key[4] = {};
    std::memcpy(key, set->classid, 3);
    // May be null when the product has no record of its own; the set still counts as adjusted.
    set->productrec = vdfindrec(db, key, productid, 0);
    set->adjusted = 1;
    return 0;
}

ZRAPI int16_t zrdidset_findatt(const zrdidsettype* set, vdfilehandle db, int16_t attribute, uint16_t* count,
                               void* buffer, uint16_t size) {
    if (count) *count = 0;
    if (!set->mainid[0]) return -1;
    if (!set->adjusted) return -3;
    auto has = [&](const BYTE* rec) {
        void* copy = rec ? vdcopyatt(db, rec, attribute, count, buffer, size) : nullptr;
        // Without a buffer the attribute comes back as a separate copy, released at once, so the
        // caller learns only the count and that it exists.
        if (copy && !buffer) vdreleaseatt(copy);
        return copy != nullptr;
    };
    if (has(set->productrec)) return 1;
    // Stops at the first unmatched item, which relies on the sort having put the matching ones in
    // front.
    for (int i = 0; i < set->items.count && Item(set, i)->match; ++i)
        if (has(Item(set, i)->record)) return 1;
    if (has(set->mainrec)) return 1;
    return 0;
}
