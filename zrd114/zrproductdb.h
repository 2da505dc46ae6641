// The product database access: opening a product database file, the product texts (code,
// description, installation definition), the shape data in the coding the shape pictures expect,
// the duct size, and copying or deleting a product with its family and its linked attachment
// record. db is the engine's file handle of the product database, record an engine record buffer
// that the caller owns; nothing here shows a message.
#pragma once

#include "ovuductsize.h"

// Opens the product database file at path with the dictionary zrdcore_vddFilename names. With
// create 0 a file that does not exist is refused with -1 before the engine is asked; otherwise
// the engine's result: a file handle (0 or more) or its negative error.
ZRAPI vdfilehandle zrdf_open_database(const char* path, int16_t create);
// The product code into text (size bytes, at least 31): the code of the market area when one is
// set and the record has it, else attribute 1505, else 1501, else the object ID (at most 30
// characters, trailing blanks cut). An attribute present but empty gives an empty code. Returns 1.
ZRAPI int16_t zrdf_copyproductcode(vdfilehandle db, const BYTE* record, char* text, int16_t size);
// The description in the user language into text (size bytes; empty first): non-zero when the
// record has it, 0 when not or while no language is set.
ZRAPI int16_t zrdf_copyproductdesc(vdfilehandle db, const BYTE* record, char* text, int16_t size);
// Brings older shape codings into the current one, in place: 104 becomes 118 with 10 values
// (values must have room for 10); 130, 140 and 150 get their defaults when values are missing
// (the count becomes 3, 2 and 2); 181 and 183 (margins round the duct) become 180 and 182 (outer
// measures) when a duct size is given. Other codes stay. Returns 0.
ZRAPI int16_t zrdf_check_shapedata(int16_t* values, int16_t* count, const ovuductsizetype* ductsize);
// The shape data (attribute 1110), normalised with zrdf_check_shapedata for the duct size (may be
// null), into values: at most maxcount values (normalising needs no more room than that). Returns
// the count of values it wrote, 0 without shape data.
ZRAPI int16_t zrdf_load_shapedata(vdfilehandle db, const BYTE* record, const ovuductsizetype* ductsize,
                                  int16_t* values, int16_t maxcount);
// The duct size from the connection (1650; h 0 makes it round), else the round connection (1649),
// else the first duct diameter (1102), else all zero. 0 when it came from 1650, else -1.
ZRAPI int16_t zrdf_load_ductsize(vdfilehandle db, const BYTE* record, ovuductsizetype* ductsize);
// The installation definition (1513) into text (size bytes): 0, or -1 and an empty text.
ZRAPI int16_t zrdf_load_installationdef(vdfilehandle db, const BYTE* record, char* text, int16_t size);
// Copies the product (class, objectid) from sourcedb into targetdb with its linked attachment
// record; the head of a family (kind 1 or 2) brings every member that the source holds, each with
// the head's attribute 1503. The source is not changed. 0, or -1 when the product is not in the
// source; failures of single members are passed over.
ZRAPI int16_t zrdf_copy_recs(vdfilehandle sourcedb, vdfilehandle targetdb, const char* classid, const char* objectid);
// Deletes the product (class, objectid) and, for a family head, its members; linked attachment
// records stay. 0, or -1 when the product is not in the file.
ZRAPI int16_t zrdf_delete_recs(vdfilehandle db, const char* classid, const char* objectid);
