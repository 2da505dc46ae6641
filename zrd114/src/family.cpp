// Product families: reading a family record and collecting its members, by code pattern or from
// the list the record holds, and the test of a code against a family's pattern.
#include "gw.h"
#include "productdb.h"
#include "zrfamily.h"
#include "zrproductdb.h"

#include <algorithm>
#include <cstring>

namespace {

using namespace zrd114;

// Kinds of family records.
constexpr int16_t kByPattern = 1;
constexpr int16_t kByList = 2;

// A code as a field of 30 characters, blank-padded, with a NUL behind it.
struct CodeField {
    char c[kObjectIDLength + 2] = {};
    explicit CodeField(const char* code) {
        BlankPadded(c, code, kObjectIDLength);
        c[kObjectIDLength] = c[kObjectIDLength + 1] = '\0';
    }
};

// The end of the part that starts at i: the next separator at or after i, or end.
int PartEnd(const char* s, int i, int end) {
    while (i < end && !zrfm_is_codeparam_separator(s[i])) ++i;
    return i;
}

// Adds the members listed in the family record (30-character member IDs) that the file holds.
void AddListed(zrfamilytype* f, vdfilehandle fh, const BYTE* family) {
    uint16_t count = 0;
    char* items = static_cast<char*>(vdcopyatt(fh, family, kFamilyMembers, &count, nullptr, 0));
    if (!items) return;
    // Only whole items of the size the library knows are read, whatever the dictionary gives.
    const int itemSize = vdd_attitemsize(vdgetvdd(fh), kFamilyMembers);
    if (itemSize == kObjectIDLength) {
        for (int i = 0; i < count; ++i) {
            char id[kObjectIDLength + 1] = {};
            std::memcpy(id, items + static_cast<size_t>(i) * kObjectIDLength, kObjectIDLength);
            char classid[4] = {};
            std::memcpy(classid, f->classid, 3);
            vdrecord member = vdfindrec(fh, classid, id, 0);
            if (!member) continue;
            zrfm_add(f, fh, member);
            vdreleaserec(member);
        }
    }
    vdreleaseatt(items);
}

// Adds the records of the family's class that follow its pattern's prefix in key order and fit
// the pattern, up to the first record that lies beyond the prefix.
void AddByPattern(zrfamilytype* f, vdfilehandle fh) {
    char classid[4] = {};
    std::memcpy(classid, f->classid, 3);
    char prefix[kObjectIDLength + 1] = {};
    std::memset(prefix, ' ', kObjectIDLength);
    std::memcpy(prefix, f->pattern, static_cast<size_t>(f->starpos));
    vdrecord rec = vdfindrec(fh, classid, prefix, 1);
    while (rec) {
        char owner[3], id[kObjectIDLength + 1];
        RecordKey(fh, rec, owner, id);
        const int fit = std::memcmp(owner, f->classid, 3) == 0 ? zrfm_is_member(f, id) : 1;
        if (fit == 1) break;
        if (fit == 0) zrfm_add(f, fh, rec);
        vdrecord next = vdnextrec(fh, rec);
        vdreleaserec(rec);
        rec = next;
    }
    vdreleaserec(rec);
}

}  // namespace

ZRAPI void zrfm_init(zrfamilytype* f) {
    std::memset(f, 0, sizeof *f);
    gwarray_init(&f->members, sizeof(zrfamilymembertype));
}

ZRAPI void zrfm_reset(zrfamilytype* f) {
    gwarray_reset(&f->members);
    zrfm_init(f);
}

ZRAPI void zrfm_release(zrfamilytype* f) {
    gwarray_release(&f->members);
    std::memset(f, 0, sizeof *f);
}

ZRAPI int zrfm_read(zrfamilytype* f, vdfilehandle fh, const char* classid, const char* code) {
    zrfm_reset(f);
    if (!classid || !code) return 0;
    char key[4] = {};
    BlankPadded(key, classid, 3);
    const CodeField pattern(code);
    vdrecord family = vdfindrec(fh, key, pattern.c, 0);
    if (!family) return 0;

    std::memcpy(f->classid, key, 3);
    std::memcpy(f->pattern, pattern.c, kObjectIDLength);
    zrdf_copyproductcode(fh, family, f->pcode, sizeof f->pcode);
    zrdf_copyproductdesc(fh, family, f->desc, sizeof f->desc);
    zrdf_load_installationdef(fh, family, f->installdef, sizeof f->installdef);
    f->patternlen = static_cast<int16_t>(gwstrnlen(f->pattern, kObjectIDLength));
    const void* star = std::memchr(f->pattern, '*', static_cast<size_t>(f->patternlen));
    f->starpos = star ? static_cast<int16_t>(static_cast<const char*>(star) - f->pattern) : f->patternlen;
    f->kind = ProductKind(fh, family);

    if (f->kind == kByPattern) AddByPattern(f, fh);
    else if (f->kind == kByList) AddListed(f, fh, family);
    else if (f->kind >= 0) zrfm_add(f, fh, family);
    vdreleaserec(family);
    return f->members.count;
}

ZRAPI int zrfm_get(const zrfamilytype* f, int index, zrfamilymembertype* member) {
    return gwarray_get(&f->members, index, member) == 0 ? 0 : -1;
}

ZRAPI void zrfm_add(zrfamilytype* f, vdfilehandle fh, const BYTE* record) {
    zrfamilymembertype m;
    std::memset(&m, 0, sizeof m);
    char id[kObjectIDLength + 1];
    RecordID(fh, record, id);
    std::memcpy(m.id, id, sizeof m.id);
    zrdf_load_ductsize(fh, record, &m.ductsize);
    uint16_t stored = 0;
    vdcopyatt(fh, record, kShapeData, &stored, m.shape, sizeof m.shape);
    // The count says how many values the record holds; the member holds at most 50 of them.
    m.nshape = static_cast<int16_t>(std::min<int>(stored, kMaxShapeValues));
    zrdf_copyproductcode(fh, record, m.pcode, sizeof m.pcode);
    zrdf_copyproductdesc(fh, record, m.desc, sizeof m.desc);
    zrdf_load_installationdef(fh, record, m.installdef, sizeof m.installdef);
    if (m.installdef[0] == '\0') std::memcpy(m.installdef, f->installdef, sizeof m.installdef);
    gwarray_append(&f->members, &m);
}

ZRAPI int zrfm_is_member(const zrfamilytype* f, const char* code) {
    const CodeField t(code);
    const char* P = f->pattern;
    const int Lp = std::clamp<int>(f->patternlen, 0, kObjectIDLength);
    const int s = std::clamp<int>(f->starpos, 0, Lp);
    if (std::memcmp(t.c, P, static_cast<size_t>(Lp)) == 0) return -1;
    if (std::memcmp(t.c, P, static_cast<size_t>(s)) != 0) return 1;
    const int n = gwstrnlen(t.c, kObjectIDLength);
    int p = s;
    int c = s < kObjectIDLength && zrfm_is_codeparam_separator(t.c[s]) ? s + 1 : s;
    for (;;) {
        const int pe = PartEnd(P, p, Lp);
        const int ce = PartEnd(t.c, c, n);
        if (P[p] != '*') {
            for (int k = 0; k < pe - p; ++k)
                if (c + k >= ce || t.c[c + k] != P[p + k]) return -1;
        }
        p = pe;
        c = std::max(c, ce);
        if (p >= Lp) return 0;
        if (c > kObjectIDLength || P[p] != t.c[c]) return -1;
        ++p;
        ++c;
    }
}

ZRAPI int zrfm_is_codeparam_separator(char c) {
    return c == ' ' || c == '+' || c == '-' || c == '.' || c == '/' ? 1 : 0;
}
