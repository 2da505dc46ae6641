// Product id sets: a range of products described by a main record whose object ID is a pattern
// with wildcards ("ABC-*-*", kind 10) and sub-records of narrower patterns (kind 11). Adjusted to
// one product ID, the set answers each attribute from the most specific record that has it: the
// product's own record, then the matching sub-records from the most specific, then the main record.
#pragma once

#include "zrarray.h"
#include "zrflowdata.h"

// One sub-record of a range.
struct zrdidsetitem {
    char id[31];        // object ID as text
    uint8_t match;      // 1 when the adjusted product ID matches id
    vdrecord record;    // owned by the set
};

// An id set, allocated by the caller and passed to every operation.
struct zrdidsettype {
    char classid[3];        // record class of the range (not terminated)
    char mainid[31];        // object ID of the main record (the range pattern); empty while none
    vdrecord mainrec;       // the main record, owned by the set
    zrarraytype items;      // zrdidsetitem elements, ordered by zrdidset_adjust
    char productid[31];     // the product ID the set is adjusted to
    vdrecord productrec;    // the product's own record when the file has one, owned by the set
    char wildcards[20];     // characters that stand for one ID part; default "*"
    char separators[20];    // characters that end an ID part; default "-+"
    int16_t adjusted;       // 1 after a successful zrdidset_adjust
};

// Clears the set and sets the default wildcards and separators.
ZRAPI void zrdidset_init(zrdidsettype* set);
// Empties the set and releases its records; wildcards and separators stay.
ZRAPI void zrdidset_reset(zrdidsettype* set);
// zrdidset_reset, then frees the item array (the caller frees the set itself).
ZRAPI void zrdidset_release(zrdidsettype* set);
// Replace the wildcards or separators (at most 19 characters): 0, or -1 and nothing changed when
// a character's code is 48 ("0") or above.
ZRAPI int16_t zrdidset_set_wildchars(zrdidsettype* set, const char* text);
ZRAPI int16_t zrdidset_set_separators(zrdidsettype* set, const char* text);
// Reads the range of class whose object IDs begin with the pattern's first part and its
// separator: the main record and the sub-records. 0; -1 no separator among the pattern's first 30
// characters, or a second main record (the user is told, the set is left empty).
ZRAPI int16_t zrdidset_read(zrdidsettype* set, vdfilehandle db, const char* classid, const char* pattern);
// Adjusts the set to a product ID (at most 30 characters): 0; -1 no range read; -3 the ID does not
// match the main record's pattern (the set is then not adjusted).
ZRAPI int16_t zrdidset_adjust(zrdidsettype* set, vdfilehandle db, const char* productid);
// Copies the attribute of the most specific record that has it, as vdcopyatt does (count gets the
// stored item count, buffer at most size bytes; without a buffer only the count). 1 found, 0 not
// found, -1 no range read, -3 not adjusted.
ZRAPI int16_t zrdidset_findatt(const zrdidsettype* set, vdfilehandle db, int16_t attribute, uint16_t* count,
                               void* buffer, uint16_t size);
