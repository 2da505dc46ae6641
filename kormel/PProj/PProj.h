// The project-file interface: projects of pages and parts with typed attributes, kept in an
// in-memory working database of the object database engine and opened from and saved to
// project files. Every operation takes a project handle (hPrj) from Proj_CreateDb and answers a
// bad one with PROJ_ERR_NOPROJECT; failures are reported through PDebug and returned as codes.
#pragma once

#include "PProj/PVector.h"

#include <windows.h>

// Lists of page and part handles.
typedef Pvector<int, 32> PROJ_HLIST;

// Open modes of a project file (four-character codes).
#define PROJ_MODE_RDWR 0x52645772  // 'RdWr'
#define PROJ_MODE_READ 0x52656164  // 'Read'

// Air-side direction of the part lists: S--- supply, -E-- exhaust.
typedef int32_t PROJ_AIRSIDEDIR;
#define PROJ_AIRSIDE_SUPPLY  ((PROJ_AIRSIDEDIR)0x532D2D2D)  // 'S---'
#define PROJ_AIRSIDE_EXHAUST ((PROJ_AIRSIDEDIR)0x2D452D2D)  // '-E--'

// Attributes the interface itself interprets.
#define PROJ_ATT_SEARCHKEY1 1100  // first search key of a part (16-bit)
#define PROJ_ATT_SEARCHKEY2 1101  // second search key of a part (16-bit)
#define PROJ_ATT_INUSE      1102  // in-use mark of a project file (16-bit, record 0)
#define PROJ_ATT_ACCLIST    1200  // accessory list, present only while accessories are collected
#define PROJ_ATT_HPART      1201  // a part handle
#define PROJ_ATT_CASE       1202  // the case that holds a part
#define PROJ_ATT_OWNER      1203  // the part of which this part is an accessory
#define PROJ_ATT_ACCESS     7701  // access marks (12-byte items)
#define PROJ_ATT_AIRSIDE    7702  // air side: supply unit, supply index, exhaust unit, exhaust index

// Result codes (0 is success).
#define PROJ_ERR_NOMEMORY       (-1)
#define PROJ_ERR_NOPROJECT      (-1000)
#define PROJ_ERR_FILENOTFOUND   (-1001)
#define PROJ_ERR_NODATABASE     (-1002)
#define PROJ_ERR_CREATEREC      (-1010)
#define PROJ_ERR_SAVEREC        (-1011)
#define PROJ_ERR_DELETEREC      (-1012)
#define PROJ_ERR_PAGENOTFOUND   (-1020)
#define PROJ_ERR_WRONGPAGE      (-1021)
#define PROJ_ERR_NOCURRENTPAGE  (-1022)
#define PROJ_ERR_PARTNOTFOUND   (-1030)
#define PROJ_ERR_WRONGPART      (-1031)
#define PROJ_ERR_NULLLIST       (-1040)
#define PROJ_ERR_ATTID          (-1050)
#define PROJ_ERR_IDTYPE         (-1060)
#define PROJ_ERR_CLASSLEN       (-1061)
#define PROJ_ERR_OPENVDD        (-1062)
#define PROJ_ERR_WRONGVDD       (-1072)
#define PROJ_ERR_NULLHANDLEPTR  (-1073)
#define PROJ_ERR_INITDB         (-1075)
#define PROJ_ERR_OPENMODE       (-1081)
#define PROJ_ERR_NOFILE         (-2000)
#define PROJ_ERR_NOFILENAME     (-2010)
#define PROJ_ERR_CREATEFILE     (-2011)
#define PROJ_ERR_READONLY       (-2012)
#define PROJ_ERR_TOOMANYPAGES   (-2020)
#define PROJ_ERR_PAGEEXISTS     (-2021)
#define PROJ_ERR_TOOMANYPARTS   (-2030)
#define PROJ_ERR_PARTEXISTS     (-2031)
#define PROJ_ERR_HPARTATT       (-2040)
#define PROJ_ERR_ACCESSMODE     (-2060)
#define PROJ_ERR_ACCESSMEMORY   (-8002)

// ---- project instances and the working database -------------------------------------------
// Creates a project over the data dictionary (the path as given, else the program folder for a
// bare name) with an empty working database holding the project record. 0 and *hPrj set; else a
// negative code and *hPrj 0.
extern "C" ZEF_EXPORT int Proj_CreateDb(int* hPrj, const char* dictionary, int reserved);
// Closes an open file without saving and destroys the project. 0; -1000.
extern "C" ZEF_EXPORT int Proj_ReleaseDb(int hPrj);
// Empties the working database (a fresh project record, no current page); the file fields stay.
// 0, -1000, or the failure of reopening the working database.
ZEF_EXPORT int Proj_ClearDb(int hPrj);
ZEF_EXPORT bool Proj_ExistsDb(int hPrj);
// The engine handle of the working database inside an update batch; -1000.
ZEF_EXPORT int16_t Proj_GetDbHandle(int hPrj);
ZEF_EXPORT int Proj_ReleaseDbHandle(int hPrj);
// Library attach and detach (called by the library's entry routine).
int Proj_LibInit();
void Proj_LibRelease();

// ---- project files --------------------------------------------------------------------------
// The open file's full path (empty when none) in a library-wide buffer; NULL for a bad handle.
ZEF_EXPORT const char* Proj_GetFileName(int hPrj);
// PROJ_MODE_RDWR or PROJ_MODE_READ; -2000 when no file is open; -1000.
ZEF_EXPORT int Proj_GetFileOpenMode(int hPrj);
// The file's in-use mark (1 or 0); -1001; -1000.
ZEF_EXPORT int Proj_FileInUse(int hPrj, const char* file);
// Copies the file into the working database; PROJ_MODE_RDWR marks the file in use. 0; -1000,
// -1001 (missing, unreadable or damaged file: the open project stays as it was), -1081.
extern "C" ZEF_EXPORT int Proj_OpenFile(int hPrj, const char* file, int mode);
extern "C" ZEF_EXPORT int Proj_CloseFile(int hPrj, bool save);
extern "C" ZEF_EXPORT int Proj_SaveFile(int hPrj);
// Writes the whole working database as the file (beside it first, then renamed into place, so
// a failed save leaves an existing file as it was). 0; -2010, -2011, -2012; -1000.
extern "C" ZEF_EXPORT int Proj_SaveAsFile(int hPrj, const char* file);

// ---- attributes (hpart -1 = the current page) ------------------------------------------------
ZEF_EXPORT void* Proj_GetAtt(int hPrj, int hpart, int attid, short* count, void* buffer, int size);
ZEF_EXPORT int Proj_SetAtt(int hPrj, int hpart, int attid, short count, void* data);
ZEF_EXPORT void* Proj_ReleaseAtt(void* data);
extern "C" ZEF_EXPORT int Proj_DeleteAtt(int hPrj, int hpart, int attid);
extern "C" ZEF_EXPORT int Proj_GetIntAtt(int hPrj, int hpart, int attid, int defaultValue);
extern "C" ZEF_EXPORT double Proj_GetFloatAtt(int hPrj, int hpart, int attid, double defaultValue);
// A pointer into the string ring of the calling thread (valid for at least 1023 characters); copy it.
extern "C" ZEF_EXPORT const char* Proj_GetStringAtt(int hPrj, int hpart, int attid, const char* defaultValue);
extern "C" ZEF_EXPORT int Proj_SetIntAtt(int hPrj, int hpart, int attid, int value);
extern "C" ZEF_EXPORT int Proj_SetFloatAtt(int hPrj, int hpart, int attid, double value);
// 500-599: the text's length; 600-899: one item of the user type, taken from at most the text's
// length plus its terminator (the rest of the item is zero).
extern "C" ZEF_EXPORT int Proj_SetStringAtt(int hPrj, int hpart, int attid, const char* text);
// The text attribute converted from the code page of the language into UTF-16 in out (outLen
// characters, cleared first): the characters written, terminator included, 0 when it does not
// fit; -1 for a NULL out; -3 when the attribute is missing (and for a bad handle).
extern "C" ZEF_EXPORT int Proj_GetStringAttUnicode(int hPrj, short language, int hpart, int attid, WCHAR* out,
                                                   int outLen);
// Stores the UTF-16 text in the code page of the language (a character it lacks becomes "?"; at
// most 10,238 bytes are kept) as Proj_SetStringAtt does; NULL removes a counted text.
extern "C" ZEF_EXPORT int Proj_SetStringAttUnicode(int hPrj, short language, int hpart, int attid,
                                                   const WCHAR* text);
extern "C" ZEF_EXPORT int Proj_GetIntAtt_Vector(int hPrj, int hpart, int attid, int max, int* out);
extern "C" ZEF_EXPORT int Proj_GetFloatAtt_Vector(int hPrj, int hpart, int attid, int max, double* out);
extern "C" ZEF_EXPORT int Proj_SetIntAtt_Vector(int hPrj, int hpart, int attid, short count, const int* values);
extern "C" ZEF_EXPORT int Proj_SetFloatAtt_Vector(int hPrj, int hpart, int attid, short count, const double* values);
ZEF_EXPORT int Proj_SetCSAtt(int hPrj, int hpart, int attid, const double m[4][4]);
// The 4x4 matrix into m; returns &m[0][0], or NULL when the attribute is absent.
ZEF_EXPORT double* Proj_GetCSAtt(int hPrj, int hpart, int attid, double m[4][4]);
// The record's 3-character class into cls[0..2]. 1; -1030; -1000.
ZEF_EXPORT int Proj_GetClass(int hPrj, int hpart, char cls[4]);
ZEF_EXPORT int Proj_SetClass(int hPrj, int hpart, const char* cls);
ZEF_EXPORT int Proj_RegisterHPartAtt(int hPrj, int attid);

// ---- access marks and accessories -----------------------------------------------------------
ZEF_EXPORT int Proj_MarkAccess(int hPrj, int hpart, const char* mode);
ZEF_EXPORT int Proj_CmpAccess(int hPrj, int hpart1, const char* mode1, int hpart2, const char* mode2);
ZEF_EXPORT int Proj_IsAccessory(int hPrj, int hpart);

// ---- pages (hpage = k * 1000000, k = 1 ... 998; -1 = the current page) ----------------------
extern "C" ZEF_EXPORT int Proj_CreatePage(int hPrj, bool makeCurrent, int hpage);
extern "C" ZEF_EXPORT int Proj_DeletePage(int hPrj, int hpage);
// Copies a page with its parts (destination 0: a new page); copying a page onto itself is refused.
ZEF_EXPORT int Proj_CopyPage(int hPrjDest, int hpageDest, int hPrjSrc, int hpageSrc);
ZEF_EXPORT int Proj_CopyPage(int hPrj, int hpageDest, int hpageSrc);
extern "C" ZEF_EXPORT int Proj_SetCurrentPage(int hPrj, int hpage);
extern "C" ZEF_EXPORT int Proj_GetCurrentPage(int hPrj);
ZEF_EXPORT int Proj_GetPages(int hPrj, PROJ_HLIST* list);
extern "C" ZEF_EXPORT int Proj_GetPagesInt(int hPrj, int* pages, int max);
extern "C" ZEF_EXPORT int Proj_NPage(int hPrj);
extern "C" ZEF_EXPORT int Proj_IthPage(int hPrj, int index);
extern "C" ZEF_EXPORT int Proj_GetPageIndex(int hPrj, int hpage);

// ---- parts (hpart = hpage + n, n = 1 ... 999999) --------------------------------------------
extern "C" ZEF_EXPORT int Proj_CreatePart(int hPrj, const char* cls, int hpage, int hpart);
extern "C" ZEF_EXPORT int Proj_DeletePart(int hPrj, int hpart, bool withAccessories);
ZEF_EXPORT int Proj_CopyPart(int hPrj, int hpartDest, int hpartSrc);
ZEF_EXPORT int Proj_CopyPart(int hPrjDest, int hpartDest, int hPrjSrc, int hpartSrc);
ZEF_EXPORT int Proj_GetAccessories(int hPrj, int hpart, PROJ_HLIST* list, bool recursive);

// ---- part lists -----------------------------------------------------------------------------
ZEF_EXPORT int Proj_GetParts(int hPrj, PROJ_HLIST* list, int hpage);
extern "C" ZEF_EXPORT int Proj_GetPartsInt(int hPrj, int* parts, int max, int hpage);
ZEF_EXPORT int Proj_NPart(int hPrj, int hpage);
ZEF_EXPORT int Proj_GetSupParts(int hPrj, short unit, PROJ_HLIST* list, int hpage);
ZEF_EXPORT int Proj_GetExhParts(int hPrj, short unit, PROJ_HLIST* list, int hpage);
ZEF_EXPORT int Proj_NPartSup(int hPrj, short unit, int hpage);
ZEF_EXPORT int Proj_NPartExh(int hPrj, short unit, int hpage);
extern "C" ZEF_EXPORT int Proj_GetUnits(int a, int b, int c);
ZEF_EXPORT int Proj_FindPart(int hPrj, int key1100, int key1101, PROJ_AIRSIDEDIR dir, short unit, int start);
ZEF_EXPORT int Proj_FindPartIndex(int hPrj, int key1100, int key1101, PROJ_AIRSIDEDIR dir, short unit, int start);
ZEF_EXPORT int Proj_IthSupPart(int hPrj, short unit, int index, int hpage);
ZEF_EXPORT int Proj_IthExhPart(int hPrj, short unit, int index, int hpage);
ZEF_EXPORT int Proj_GetSupCases(int hPrj, short unit, PROJ_HLIST* list, bool withCaseless, int hpage);
ZEF_EXPORT int Proj_GetExhCases(int hPrj, short unit, PROJ_HLIST* list, bool withCaseless, int hpage);
ZEF_EXPORT int Proj_GetCases(int hPrj, PROJ_HLIST* list, bool withCaseless, int hpage);
ZEF_EXPORT int Proj_GetPartsInsideCase(int hPrj, int hcase, PROJ_HLIST* list, PROJ_AIRSIDEDIR dir);
