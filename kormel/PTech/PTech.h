// PTech: the technical-database interface. A technical database is one read-only data file of the
// object database engine with its dictionary; records are found by class (the owner part of the
// key, e.g. "clB") and object name (a product code or a product-code pattern such as "ZMX-*").
// Every function takes the handle first and checks it; while the engine handle is lent out with
// Tech_GetDbHandle every other call is refused. Texts come back in ring buffers of the calling
// thread.
#pragma once

#include <windows.h>

#include "PProj/PVector.h"

// Handle of an open technical database; 0 means none.
typedef int TechDb;
// A caller-owned list of engine records; its holder frees each with Tech_ReleaseRec.
typedef Pvector<char*, 32> VDRECLIST;

// Error codes of PTech.
enum {
    PTECH_ERR_ALLOC = -1,           // the instance, or the loaded index, could not be allocated
    PTECH_ERR_HANDLE = -1000,       // invalid handle
    PTECH_ERR_ENGINE = -1001,       // the engine refused to open the database
    PTECH_ERR_FILE = -1002,         // a file was not found, or the index file could not be opened or made
    PTECH_ERR_NULLHANDLEPTR = -1061,
    PTECH_ERR_INIT = -1063,         // opening the engine file failed
    PTECH_ERR_SEPARATORS = -1081,   // more than 127 separators, or a buffer too small
    PTECH_ERR_WILDCARDS = -1082,    // more than 127 wildcards, or a buffer too small
    PTECH_ERR_NAMESIZE = -1090,     // a record's name does not fit the caller's buffer
};

// ---- databases (TechDatabase.cpp) ------------------------------------------------------------
// Opens dictionary and data file (found by the file search: program folder, current folder, PATH).
// matchMode 0: a wildcard takes the rest of one field; other: one character. useIndex: load (and
// build when stale) the name index as Tech_UseIndex does; an index that cannot be made or read is
// reported but does not fail the open (the database then works without it; Tech_UseIndex gives
// the code). loadIntoMemory: copy every record into an in-memory database, so the data file is not
// read again. 0, or a negative code; *h stays 0.
extern "C" ZEF_EXPORT int Tech_OpenDb(TechDb* h, const char* dictionary, const char* dataFile, unsigned matchMode,
                                      BYTE useIndex, BYTE loadIntoMemory, unsigned reserved);
// Closes the database: 0, or -1000 for an invalid handle. Refused while the engine handle is lent.
extern "C" ZEF_EXPORT int Tech_CloseDb(TechDb h);
// 1 when h names an open database, else 0.
ZEF_EXPORT int Tech_ExistsDb(TechDb h);
// Lends the engine file handle (loans nest); 0 for an invalid handle.
ZEF_EXPORT short Tech_GetDbHandle(TechDb h);
// Returns one loan; 0.
extern "C" ZEF_EXPORT int Tech_ReleaseDbHandle(TechDb h);
// Class (owner part as stored: owner-length characters, no terminator) and object name (as text)
// of a record. 0; -1090 when the name needs `size` characters or more.
ZEF_EXPORT int Tech_GetClassID(TechDb h, char* record, char* classOut, char* nameOut, int size);
// The library's start and end hooks.
ZEF_EXPORT int Tech_LibInit();
ZEF_EXPORT void Tech_LibRelease();

// ---- attributes (Attributes.cpp) -------------------------------------------------------------
// Raw attribute of an object: into buffer (zero-filled first), or a new engine copy for a null
// buffer (free it with Tech_ReleaseAtt); null when absent. Without a class the name index finds
// the most specific pattern record that holds the attribute.
ZEF_EXPORT void* Tech_GetAtt(TechDb h, char* cls, char* name, int attid, int* count, void* buffer, int size);
ZEF_EXPORT void* Tech_GetAtt(TechDb h, char* name, int attid, int* count, void* buffer, int size);
ZEF_EXPORT void* Tech_GetAtt(TechDb h, int attid, char* record, int* count, void* buffer, int size);
// Byte, short or long attributes (ID modulo 1000 in 0-49, 100-199, 200-249); the default when absent.
ZEF_EXPORT int Tech_GetIntAtt(TechDb h, char* cls, char* name, int attid, int def);
ZEF_EXPORT int Tech_GetIntAtt(TechDb h, char* name, int attid, int def);
ZEF_EXPORT int Tech_GetIntAtt(TechDb h, int attid, char* record, int def);
// Float or double attributes (300-399, 400-449); the default when absent.
ZEF_EXPORT double Tech_GetFloatAtt(TechDb h, char* cls, char* name, int attid, double def);
ZEF_EXPORT double Tech_GetFloatAtt(TechDb h, char* name, int attid, double def);
ZEF_EXPORT double Tech_GetFloatAtt(TechDb h, int attid, char* record, double def);
// Text attributes (500-899): a pointer into a ring buffer (copy what you keep), or def.
ZEF_EXPORT char* Tech_GetStringAtt(TechDb h, char* cls, char* name, int attid, char* def);
ZEF_EXPORT char* Tech_GetStringAtt(TechDb h, char* name, int attid, char* def);
ZEF_EXPORT char* Tech_GetStringAtt(TechDb h, int attid, char* record, char* def);
// 1 when the object (or the record in hand) has the attribute, else 0.
ZEF_EXPORT int Tech_ExistAtt(TechDb h, char* cls, char* name, int attid);
ZEF_EXPORT int Tech_ExistAtt(TechDb h, char* record, int attid);
// Frees an engine copy from Tech_GetAtt; null accepted; returns null.
ZEF_EXPORT void* Tech_ReleaseAtt(void* data);

// ---- records (RecList.cpp); each record returned is freed with Tech_ReleaseRec ------------------
ZEF_EXPORT char* Tech_FirstRec(TechDb h);
ZEF_EXPORT char* Tech_NextRec(TechDb h, char* record);
ZEF_EXPORT char* Tech_PrevRec(TechDb h, char* record);
ZEF_EXPORT char* Tech_NextRec(TechDb h, char* cls, char* name);
ZEF_EXPORT char* Tech_PrevRec(TechDb h, char* cls, char* name);
ZEF_EXPORT char* Tech_FirstMember(TechDb h, char* cls);
ZEF_EXPORT char* Tech_NextMember(TechDb h, char* record);
ZEF_EXPORT char* Tech_PrevMember(TechDb h, char* record);
ZEF_EXPORT char* Tech_EqualRec(TechDb h, char* cls, char* name);
ZEF_EXPORT char* Tech_EqualOrNextRec(TechDb h, char* cls, char* name);
// Appends every record of the class (the whole file for a null class) to the list, or only those
// whose name, taken as a pattern, matches code. Returns the list's count afterwards.
ZEF_EXPORT int Tech_GetAllRecs(TechDb h, char* cls, VDRECLIST* list);
ZEF_EXPORT int Tech_GetAllRecs(TechDb h, char* cls, char* code, VDRECLIST* list);
ZEF_EXPORT char* Tech_ReleaseRec(char* record);

// ---- name index (IndexCreate.cpp, IndexUse.cpp) ---------------------------------------------
// Loads the index file beside the data file (extension "ndx"), building it first when it is
// missing, damaged, built for another state of the data file (an index is current only while its
// write time equals the data file's, which it is given when written), or force is set; attribute IDs in leaveOut are not indexed. When the
// data folder cannot be written the index is kept in the user's cache folder
// ("zefora/index/<hash of the data file's full path>-<name>.ndx"). 0; -1002 when the index file
// cannot be made or read; -1 when memory runs out (no index loaded); -1000 for an invalid handle
// or while the engine handle is lent out (nothing changes).
ZEF_EXPORT int Tech_UseIndex(TechDb h, bool force, int* leaveOut, int leaveOutCount);
// True when no index file is current for the data file (it must be built again).
ZEF_EXPORT bool Tech_IndexUpdateNeeded(TechDb h);

// ---- product-code matching (MatchPCode.cpp) -------------------------------------------------
// The database's separator and wildcard sets (at most 127 characters each).
ZEF_EXPORT int Tech_SetFieldSeparators(TechDb h, char* separators);
ZEF_EXPORT int Tech_GetFieldSeparators(TechDb h, char* buffer, int size);
ZEF_EXPORT int Tech_SetWildCards(TechDb h, char* wildcards);
ZEF_EXPORT int Tech_GetWildCards(TechDb h, char* buffer, int size);
// 1 when the product code matches the pattern (wildcards count only in the pattern), else 0.
ZEF_EXPORT int Tech_MatchPcode(TechDb h, char* code, char* pattern, int length);
