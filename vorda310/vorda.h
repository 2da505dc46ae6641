// Vorda310, the object database engine: paged data files of typed records described by data
// dictionaries. Flat C functions over small integer handles, exported by name; results are 16-bit
// codes (0 success, VDERR_* below on failure) unless a function says otherwise.
#pragma once

#include <windows.h>
#include <cstdint>

#define VDAPI extern "C" ZEF_EXPORT

typedef int16_t vdfilehandle;        // index into the engine's table of open data files
typedef int16_t vdd_databasehandle;  // index into the engine's table of loaded dictionaries
typedef int16_t vderror;             // 0 or one of VDERR_*
typedef int16_t vdwarning;           // one of VDWARN_*
typedef int16_t vdattID;             // attribute ID; its data type follows from its value
typedef int16_t vddatatype;          // one of VDTYPE_* or a user type (the full attribute ID)
typedef BYTE* vdrecord;              // engine record buffer: u16 length, ID area, attributes
typedef void* vdobjID;               // member part of a record ID: text, or a 32-bit number
typedef void* vdahm;                 // attachment buffer: opaque bytes, released by vdreleaseahm

// ---- error codes -------------------------------------------------------------------------
// Texts of the codes are shown in the engine's boxes; -22, -23 have none.
constexpr int16_t VDERR_IO = -1;
constexpr int16_t VDERR_MEMORY = -2;
constexpr int16_t VDERR_NOTVORDA = -3;
constexpr int16_t VDERR_RECSIZE = -4;
constexpr int16_t VDERR_FILENAME = -5;
constexpr int16_t VDERR_RECORDID = -6;
constexpr int16_t VDERR_NOTFOUND = -7;
constexpr int16_t VDERR_TOOMANYFILES = -8;
constexpr int16_t VDERR_FULL = -9;
constexpr int16_t VDERR_NOTOPEN = -10;
constexpr int16_t VDERR_NODICTIONARY = -11;
constexpr int16_t VDERR_USERVERSION = -12;
constexpr int16_t VDERR_LOCKED = -13;
constexpr int16_t VDERR_RECSTRUCTURE = -14;
constexpr int16_t VDERR_NOTINITIALIZED = -15;
constexpr int16_t VDERR_LOCKED_RETRY = -16;
constexpr int16_t VDERR_READONLY = -17;
constexpr int16_t VDERR_DATATYPE = -18;
constexpr int16_t VDERR_NULLATT = -19;
constexpr int16_t VDERR_DATAFILE = -20;
constexpr int16_t VDERR_FILEHANDLE = -21;
constexpr int16_t VDERR_PASSWORD = -22;  // wrong edit password of a dictionary (the code has no box text)
constexpr int16_t VDERR_NORECORD = -24;
constexpr int16_t VDERR_FILTERSYNTAX = -25;
constexpr int16_t VDERR_FILTERITEMS = -26;
constexpr int16_t VDERR_DBHANDLE = -27;
constexpr int16_t VDERR_USERSIZE = -28;
constexpr int16_t VDERR_FORMAT = -29;
constexpr int16_t VDERR_STRUCTURE = -30;
constexpr int16_t VDERR_NEEDSDICTIONARY = -31;
constexpr int16_t VDERR_STREAMOVERFLOW = -32;
constexpr int16_t VDERR_FILEHEADER = -33;

// ---- warning codes --------------------------------------------------------------------------
constexpr int16_t VDWARN_ATTTYPE = 101;
constexpr int16_t VDWARN_ATTOVERFLOW = 102;
constexpr int16_t VDWARN_RECLEN = 103;
constexpr int16_t VDWARN_DICTIO = 104;
constexpr int16_t VDWARN_DICTVERSION = 105;
constexpr int16_t VDWARN_DICTBINARY = 106;
constexpr int16_t VDWARN_FILTERLEN = 107;
// A journal found beside a data file that it was not made for (or of an older layout) is set
// aside as "<file>.vdj.stale" instead of being applied.
constexpr int16_t VDWARN_STALEJOURNAL = 108;

// ---- data types of attributes ---------------------------------------------------------------
constexpr int16_t VDTYPE_TEXT = 200;       // counted bytes
constexpr int16_t VDTYPE_FIXTEXT = 201;    // fixed-length text (dictionary members and filters)
constexpr int16_t VDTYPE_BYTE = 210;
constexpr int16_t VDTYPE_SHORT = 211;
constexpr int16_t VDTYPE_LONG = 212;
constexpr int16_t VDTYPE_FOURBYTES = 214;  // byte, byte, u16
constexpr int16_t VDTYPE_FLOAT = 215;
constexpr int16_t VDTYPE_DOUBLE = 216;
constexpr int16_t VDTYPE_FLOAT3 = 217;
constexpr int16_t VDTYPE_STRUCT = 220;     // structured user type (vdd_getattinfo only)

constexpr int16_t VD_MAXRECLEN = 32000;
constexpr int16_t VD_MAXFILENAME = 300;
constexpr int16_t VD_MAXIDLEN = 50;
constexpr int16_t VD_MAXOWNERLEN = 4;
constexpr int16_t VD_IDTYPE_NUMERIC = -4;
constexpr int16_t VD_FILETYPE_DATA = 101;
constexpr int16_t VD_FILETYPE_STREAM = 201;
constexpr int16_t VD_FILETYPE_DICTIONARY = 302;
constexpr int16_t VDD_MODE_BINARY = 0;
constexpr int16_t VDD_MODE_EDIT = 1;

// ---- engine services ------------------------------------------------------------------------
// Sets the warning mode (non-zero: errors and warnings are shown in boxes titled "Vorda").
VDAPI int16_t vdsetwarningmode(uint16_t mode);
// Turns on the one engine lock and the per-thread ownership of file blocks; call once, early.
VDAPI void vdenablethreadcheck(void);
// With the thread check on: releases the file blocks whose creating thread has ended.
VDAPI void vdcheckthreads(void);
// Number of file handles in use.
VDAPI int16_t vdgetnvd(void);
// Kind of a file from its first bytes: VD_FILETYPE_* or 0.
VDAPI int16_t vdgetfiletype(const char* fileName);
// Version handshake: 2004010 for callers of 2003040 ... 2004010, else -2004010.
VDAPI int32_t vorda310_version_nmb(int32_t callerVersion);
VDAPI void vd_reserved_67(void);
VDAPI void vd_reserved_68(void);

// ---- records and attributes -----------------------------------------------------------------
VDAPI vdrecord vdcreaterec(vdfilehandle fh, const char* owner, const void* member);
VDAPI int16_t vdresetrec(vdfilehandle fh, vdrecord rec);
VDAPI int16_t vdreleaserec(vdrecord rec);
VDAPI vdrecord vdcopyrec(const BYTE* rec);
VDAPI int16_t vdequalrecs(const BYTE* a, const BYTE* b);
VDAPI int16_t vdgetID(vdfilehandle fh, const BYTE* rec, char* owner, void* member);
VDAPI int16_t vdsetID(vdfilehandle fh, vdrecord rec, const char* owner, const void* member);
VDAPI int16_t vdismember(vdfilehandle fh, const BYTE* rec, const char* owner);
VDAPI int16_t vdobjIDtosz(vdfilehandle fh, const void* member, char* text);
VDAPI int16_t vdobjIDfromsz(vdfilehandle fh, void* member, const char* text);
// Sets attribute `id` to `count` items from `data` (count 0 removes it); *rec may move.
VDAPI int16_t vdinsertatt(vdfilehandle fh, vdrecord* rec, vdattID id, const void* data, uint16_t count);
VDAPI int16_t vdremoveatt(vdfilehandle fh, vdrecord* rec, vdattID id);
// Copies an attribute into `buffer` (of `size` bytes) or, for a NULL buffer, into a new engine
// buffer released by vdreleaseatt. Returns the data, or NULL when the attribute is absent.
VDAPI void* vdcopyatt(vdfilehandle fh, const BYTE* rec, vdattID id, uint16_t* count, void* buffer, uint16_t size);
VDAPI void* vdcopyfirstatt(vdfilehandle fh, const BYTE* rec, vdattID* id, uint16_t* count, void* buffer, uint16_t size);
VDAPI void* vdcopynextatt(vdfilehandle fh, const BYTE* rec, vdattID* id, uint16_t* count, void* buffer, uint16_t size);
VDAPI int16_t vdreleaseatt(void* att);
VDAPI vddatatype vdd_getdatatype(vdattID id);
VDAPI int16_t vdd_datatypesize(vdd_databasehandle db, vddatatype type);
VDAPI int16_t vdd_attitemsize(vdd_databasehandle db, vdattID id);

// ---- data dictionaries ----------------------------------------------------------------------
// mode VDD_MODE_BINARY, VDD_MODE_EDIT (password checked), other: no classes, no check.
VDAPI vdd_databasehandle vdd_opendatabase(const char* fileName, int16_t mode, const char* password);
VDAPI vdd_databasehandle vdd_createdatabase(const char* name, int16_t pageSize, int16_t idType, int16_t idMode,
                                            int16_t ownerLength, int16_t memberLength, int32_t userVersion);
VDAPI int16_t vdd_releasedatabase(vdd_databasehandle db);
// Writes a version-12 dictionary file (beside it first, then renamed into place).
VDAPI int16_t vdd_savedatabase(vdd_databasehandle db, const char* fileName);
VDAPI int16_t vdd_setpassword(vdd_databasehandle db, const char* password);
VDAPI int16_t vdd_registerdatatype(vdd_databasehandle db, vddatatype type, uint16_t size);
VDAPI int32_t vdd_getupdatevernmb(vdd_databasehandle db);
VDAPI int16_t vdd_getIDinfo(vdd_databasehandle db, int16_t* idType, int16_t* idMode, int16_t* ownerLength,
                            int16_t* memberLength);
VDAPI vdattID vdd_attsymboltoID(vdd_databasehandle db, const char* symbol);
VDAPI char* vdd_attIDtosymbol(vdd_databasehandle db, vdattID id, char* symbol);
VDAPI char* vdd_classIDtosymbol(vdd_databasehandle db, const char* classId, char* symbol);
VDAPI char* vdd_classsymboltoID(vdd_databasehandle db, const char* symbol, char* classId);
VDAPI int16_t vdd_getattinfo(vdd_databasehandle db, vdattID id, char* symbol, int16_t* type, int16_t* itemSize,
                             int16_t* length, int16_t* flag);
VDAPI int16_t vdd_getrecmemberinfo(vdd_databasehandle db, vdattID id, int16_t index, char* symbol, int16_t* type,
                                   int16_t* size, int16_t* length, int16_t* flag);
VDAPI int16_t vdd_makemask(vdd_databasehandle db, char* text);
// Fill a list box (combo box when `combo` > 0) with the attribute (ID 1000+) or class symbols.
VDAPI int16_t vdd_fillattlist(vdd_databasehandle db, HWND list, int16_t combo);
VDAPI int16_t vdd_fillclasslist(vdd_databasehandle db, HWND list, int16_t combo);
// Address of the dictionary block (struct vdd_block of vdformat.h), or NULL.
VDAPI void* vdd_getdbptr(vdd_databasehandle db);

// ---- data files -----------------------------------------------------------------------------
VDAPI vdfilehandle vdd_initfile(vdd_databasehandle db, const char* fileName, int16_t extraCachePages, int16_t unused);
VDAPI vdfilehandle vdopendatabase(const char* dictionaryName, const char* fileName, int16_t create);
VDAPI int16_t vdopenfile(vdfilehandle fh, int16_t mode);
VDAPI int16_t vdbeginquickread(vdfilehandle fh);
VDAPI int16_t vdbeginquickupdate(vdfilehandle fh);
VDAPI int16_t vdendquick(vdfilehandle fh);
VDAPI int16_t vdclosefile(vdfilehandle fh);
VDAPI int16_t vdreleasefile(vdfilehandle fh);
VDAPI int16_t vdclosedatabase(vdfilehandle fh);
VDAPI int16_t vdcreatefile(vdfilehandle fh);
VDAPI int16_t vdflush(vdfilehandle fh);
VDAPI int16_t vdswitchfile(vdfilehandle fh, const char* fileName);
VDAPI int16_t vdupdateuserrecsizes(vdfilehandle fh);
VDAPI int32_t vdgetupdatevernmb(vdfilehandle fh);
VDAPI int16_t vdsetupdatevernmb(vdfilehandle fh, uint32_t number);
VDAPI int32_t vdgetnrecs(vdfilehandle fh);
VDAPI uint32_t vdgetuserversID(vdfilehandle fh);
VDAPI int16_t vdgetIDtype(vdfilehandle fh);
VDAPI int16_t vdgetfilename(vdfilehandle fh, char* fileName);
VDAPI int16_t vdfileisopen(vdfilehandle fh);
VDAPI vdd_databasehandle vdgetvdd(vdfilehandle fh);
VDAPI int16_t vdgetlasterror(vdfilehandle fh);
// How much a completed write-back of a file promises, set by vdsetsyncmode (a new block is
// durable; any other value counts as durable):
// - whole: the file is left old or new, and the syncs that durability costs are spared where
//   they can be (a change within one sector is written without any): for marks that may be
//   lost but never torn;
// - durable: whole, and surviving a power loss once the call returns;
// - private: nothing; for a new file that nobody reads until its caller syncs it and puts it in
//   place (a temporary file), written without journal or sync.
constexpr int16_t VD_SYNC_WHOLE = 0;
constexpr int16_t VD_SYNC_DURABLE = 1;
constexpr int16_t VD_SYNC_PRIVATE = 2;
// 0, or -21 for a bad handle.
VDAPI int16_t vdsetsyncmode(vdfilehandle fh, int16_t mode);
// Debug aid: where the check that found a damaged page fired last for this file, as
// "keyindex.cpp:44 page 17" into `text` (cut to `size` bytes): 1, or 0 and an empty text when
// none fired; -21 for a bad handle.
VDAPI int16_t vdgetcorruption(vdfilehandle fh, char* text, int16_t size);

// ---- record store by key --------------------------------------------------------------------
// Inserts the record under the key in its ID area or replaces the record of that key (a stored
// attachment is kept). 0 or an error.
VDAPI int16_t vdsaverec(vdfilehandle fh, const BYTE* rec);
// Deletes the record of that key with its out-of-line parts: 0; 1 when there is none; or an error.
VDAPI int16_t vddeleterec(vdfilehandle fh, const char* owner, const void* member);
// 1 when a record of that key exists, else 0.
VDAPI int16_t vdexistrec(vdfilehandle fh, const char* owner, const void* member);
// Copies one attribute of the record of that key as vdcopyatt does; NULL when either is missing.
VDAPI void* vdfindatt(vdfilehandle fh, const char* owner, const void* member, vdattID id, uint16_t* count,
                      void* buffer, uint16_t size);
// Sets one attribute of the stored record of that key and saves it; 0 also when there is no record.
VDAPI int16_t vdsaveatt(vdfilehandle fh, const char* owner, const void* member, vdattID id, const void* data,
                        uint16_t count);
// Removes one attribute of the stored record of that key and saves it; 0 when either is missing.
VDAPI int16_t vddeleteatt(vdfilehandle fh, const char* owner, const void* member, vdattID id);

// ---- navigation (every record returned is released with vdreleaserec) ------------------------
// mode 0: exactly that key; 1: that key or the next greater one the filter accepts.
VDAPI vdrecord vdfindrec(vdfilehandle fh, const char* owner, const void* member, int16_t mode);
VDAPI vdrecord vdfirstrec(vdfilehandle fh);
// The record after / before `rec` in key order (after / before the cursor when `rec` is NULL).
VDAPI vdrecord vdnextrec(vdfilehandle fh, const BYTE* rec);
VDAPI vdrecord vdprevrec(vdfilehandle fh, const BYTE* rec);
// Records of one owner part (class): the first, then next / previous from `rec` or the cursor.
VDAPI vdrecord vdfirstmember(vdfilehandle fh, const char* owner);
VDAPI vdrecord vdnextmember(vdfilehandle fh, const BYTE* rec);
VDAPI vdrecord vdprevmember(vdfilehandle fh, const BYTE* rec);
// Sets the cursor to the key of owner and member without reading; 0 or -21.
VDAPI int16_t vdseek(vdfilehandle fh, const char* owner, const void* member);

// ---- record filters -------------------------------------------------------------------------
// Adds one condition: attribute `id` (0: the member part), operator text (">=", "<=", "<>", ">",
// "<", "=", "!", empty: present / contains; a leading X, Y or Z picks a float of a three-float
// attribute), comparison value of `length` bytes (at most 15 used). 0 or an error.
VDAPI int16_t vdsetfilter(vdfilehandle fh, vdattID id, const char* op, const void* value, int16_t length);
VDAPI int16_t vdresetfilter(vdfilehandle fh);

// ---- attachments ----------------------------------------------------------------------------
// Saves the record with an attachment of `length` bytes (below 1: the stored one is kept).
VDAPI int16_t vdsaverecwithahm(vdfilehandle fh, const BYTE* rec, const void* ahm, int32_t length);
// The attachment of the record with the key of `rec` in a new buffer (NULL when none); *length
// gets its length (0 when none, -21 for a bad handle).
VDAPI vdahm vdgetahm(vdfilehandle fh, const BYTE* rec, int32_t* length);
// Attachment length of the record with the key of `rec`; 0 when none; -21 for a bad handle.
VDAPI int32_t vdgetahmlen(vdfilehandle fh, const BYTE* rec);
// Removes the attachment of the record with the key of `rec`; 0 also when there is no record.
VDAPI int16_t vddeleteahm(vdfilehandle fh, const BYTE* rec);
VDAPI int16_t vdreleaseahm(vdahm ahm);

// ---- object streams -------------------------------------------------------------------------
// Writes every record the filter accepts, with its attachment, as a stream file. 0 or an error.
VDAPI int16_t vdwritestream(vdfilehandle fh, const char* streamName);
// The same stream in a new engine buffer (released by vdreleasestreambuf); NULL on failure.
VDAPI void* vdcreatestreambuf(vdfilehandle fh, int32_t* length);
VDAPI int16_t vdreleasestreambuf(void* buffer);
// Loads the records of a stream file into the open data file; 0 or an error.
VDAPI int16_t vdreadstreamto(vdfilehandle fh, const char* streamName);
// A new virtual data file ("VIRTUAL") holding the stream's records: its handle, or an error.
VDAPI vdfilehandle vdreadstream(const char* streamName);
VDAPI vdfilehandle vdreadstreambuf(const void* buffer, int32_t length);
