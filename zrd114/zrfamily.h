// Product families: a family record of the product database whose object ID is a code pattern
// ("ABC-*-20"), and its members: the records of its class whose codes fit the pattern (kind 1),
// the products it lists (kind 2), or the family record alone (kind 0 and above 2). Both records
// below are handed between libraries as raw memory: their layouts are formats (the member array
// header holds a pointer, so the family record is 4 bytes longer than on 32-bit systems).
#pragma once

#include "ovuductsize.h"
#include "zrarray.h"

#pragma pack(push, 1)

// One member of a family.
struct zrfamilymembertype {
    char id[30];                // the member part of the product's record ID, blank-padded
    char pcode[40];             // product code (terminated)
    char desc[80];              // description in the user language (terminated)
    char installdef[80];        // installation definition, the family's when the product has none
    ovuductsizetype ductsize;   // duct size
    int16_t shape[50];          // shape data as stored (attribute 1110), at most 50 values
    int16_t nshape;             // number of shape-data values held in shape
};
static_assert(sizeof(zrfamilymembertype) == 338, "family member layout");
static_assert(offsetof(zrfamilymembertype, ductsize) == 230 && offsetof(zrfamilymembertype, nshape) == 336,
              "family member offsets");

// A family with its members, owned by the caller.
struct zrfamilytype {
    zrarraytype members;        // zrfamilymembertype elements
    char classid[3];            // class of the family record (not terminated)
    char pattern[30];           // code pattern: the member part of the family record, blank-padded
    char pcode[40];             // product code of the family record
    char desc[80];              // description of the family record
    char installdef[80];        // installation definition of the family record
    int16_t patternlen;         // characters of pattern, trailing blanks not counted
    int16_t starpos;            // index of the first "*" in pattern; patternlen when there is none
    int16_t kind;               // attribute 1150 of the family record; 0 when absent
};
#pragma pack(pop)
static_assert(sizeof(zrfamilytype) == sizeof(zrarraytype) + 239, "family layout");
static_assert(offsetof(zrfamilytype, classid) == sizeof(zrarraytype) &&
                  offsetof(zrfamilytype, kind) == sizeof(zrarraytype) + 237,
              "family offsets");

// Clears the record and sets up an empty member array.
ZRAPI void zrfm_init(zrfamilytype* f);
// Frees the members, then zrfm_init.
ZRAPI void zrfm_reset(zrfamilytype* f);
// Frees the members and clears the record; it needs zrfm_init before it is used again.
ZRAPI void zrfm_release(zrfamilytype* f);
// Reads the family of the record (classid: its first 3 characters; code: at most 30, blank-padded
// or terminated) from the product database fh into f (reset first). Returns the member count, 0
// when no such family record exists. Listed members that do not exist are passed over.
ZRAPI int zrfm_read(zrfamilytype* f, vdfilehandle fh, const char* classid, const char* code);
// Copies member index into member: 0, or -1 and a zeroed member for an index outside the members.
ZRAPI int zrfm_get(const zrfamilytype* f, int index, zrfamilymembertype* member);
// Appends the product of the record as a member (code, texts, duct size, shape data).
ZRAPI void zrfm_add(zrfamilytype* f, vdfilehandle fh, const BYTE* record);
// How a code (at most 30 characters) stands to the family's pattern: 0 it fits; -1 it does not
// (the family record's own code included); 1 it does not begin with the pattern's fixed prefix.
ZRAPI int zrfm_is_member(const zrfamilytype* f, const char* code);
// 1 for the characters that separate the parts of a code: blank, "+", "-", "." and "/"; else 0.
ZRAPI int zrfm_is_codeparam_separator(char c);
