// Opening and closing technical databases, the handle check and loan refusal every PTech call
// makes, lending the engine handle, the record-name reader and the module's start and end hooks.
#include "PTech/internal/TechInstance.h"

#include "PLib/MemoryTrack.h"
#include "PLib/PDebug.h"
#include "PLib/gwpenbrush.h"

#include <cstring>
#include <memory>
#include <new>

namespace kormel::tech {

namespace {

const char kNotFound[] = "PTech: Technical database with this handler is not found.%s : TechDb=%i";
const char kNotFoundBlank[] = "PTech: Technical database with this handler is not found. %s : TechDb=%i";

// Ends the instance's engine use and frees it, once the last call holding it has returned.
void Release(PTechInstance* db) {
    TechFreeIndex(db);
    if (db->engineFile >= 0) {
        vdendquick(db->engineFile);
        vdclosedatabase(db->engineFile);
        db->engineFile = -1;
    }
    db->tag = 0;
    db->~PTechInstance();
    MT_Free(db, __FILE__, __LINE__);
}

// Resolves a file name with the file search into out (260 characters); false when not found.
bool Resolve(const char* name, char* out) {
    if (!name || !*name) return false;
    DWORD n = SearchPathA(nullptr, name, nullptr, 260, out, nullptr);
    return n > 0 && n < 260;
}

// Copies every record of the data file into the in-memory working file in key order.
bool CopyIntoMemory(PTechInstance* db, vdfilehandle work) {
    vdfilehandle source = vdopendatabase(db->dictPath, db->dataPath, 0);
    if (source < 0) return false;
    bool ok = true;
    vdbeginquickread(source);
    vdrecord rec = vdfirstrec(source);
    while (rec) {
        if (vdsaverec(work, rec) != 0) ok = false;
        vdrecord next = ok ? vdnextrec(source, rec) : nullptr;
        vdreleaserec(rec);
        rec = next;
    }
    vdendquick(source);
    vdclosedatabase(source);
    return ok;
}

// Opens the engine file of the instance (directly, or as an in-memory copy), reads the ID scheme
// and starts the read batch that lasts until the database is closed. False after the report.
bool TechVDInit(PTechInstance* db, bool loadIntoMemory, bool useIndex) {
    vdfilehandle fh;
    if (!loadIntoMemory) {
        fh = vdopendatabase(db->dictPath, db->dataPath, 0);
    } else {
        fh = vdopendatabase(db->dictPath, nullptr, 1);
        if (fh >= 0) {
            vdbeginquickupdate(fh);
            bool copied = CopyIntoMemory(db, fh);
            vdendquick(fh);
            if (!copied) {
                vdclosedatabase(fh);
                fh = -1;
            }
        }
    }
    if (fh < 0) {
        PDEBUG_REPORT(Error, PDebug::FormatOutputString("PTech: Can't open database. %s", "Tech_VDInit()"));
        return false;
    }
    int16_t idType = 0, idMode = 0, ownerLength = 0, memberLength = 0;
    vdd_getIDinfo(vdgetvdd(fh), &idType, &idMode, &ownerLength, &memberLength);
    // Class names are kept in 4-byte buffers with their terminator.
    if (ownerLength > 3 || memberLength < 0) {
        vdclosedatabase(fh);
        PDEBUG_REPORT(Error, PDebug::FormatOutputString("PTech: Can't open database. %s", "Tech_VDInit()"));
        return false;
    }
    db->idType = idType;
    db->objIDscope = idMode;
    db->ownerLength = ownerLength;
    db->memberLength = memberLength;
    db->engineFile = fh;
    vdbeginquickread(fh);
    if (useIndex) Tech_UseIndex(db->self, false, nullptr, 0);
    return true;
}

}  // namespace

TechRef TechCheck(TechDb h, const char* function, bool blank) {
    TechRef db = h != 0 ? TechInstances().Find(h) : nullptr;
    if (db && db->tag == kTechTag) return db;
    PDEBUG_REPORT(Error, PDebug::FormatOutputString(blank ? kNotFoundBlank : kNotFound, function, h));
    return nullptr;
}

bool TechBlocked(PTechInstance* db, const char* function) {
    if (db->loans == 0) return false;
    PDEBUG_REPORT(Error, PDebug::FormatOutputString("PTech: Vorda DB handler blocked by Tech_GetDbHandle(). %s",
                                                    function));
    return true;
}

TechRef TechEnter(TechDb h, const char* function, bool blank) {
    TechRef db = TechCheck(h, function, blank);
    return db && !TechBlocked(db, function) ? db : nullptr;
}

}  // namespace kormel::tech

using namespace kormel::tech;

int Tech_OpenDb(TechDb* h, const char* dictionary, const char* dataFile, unsigned matchMode, BYTE useIndex,
                BYTE loadIntoMemory, unsigned /*reserved*/) {
    if (!h) {
        PDEBUG_REPORT(Error, "PTech: Pointer to technical database handler can't be NULL.");
        return PTECH_ERR_NULLHANDLEPTR;
    }
    *h = 0;
    void* memory = MT_Alloc(sizeof(PTechInstance), __FILE__, __LINE__);
    if (!memory) {
        PDEBUG_REPORT(Error, "PProj: Cannot allocate memory for instance of PTech");
        return PTECH_ERR_ALLOC;
    }
    PTechInstance* db = new (memory) PTechInstance();
    const std::shared_ptr<PTechInstance> owned(db, Release);
    db->self = TechInstances().Add(owned);

    const char* missing = nullptr;
    if (!Resolve(dictionary, db->dictPath)) missing = dictionary;
    else if (!Resolve(dataFile, db->dataPath)) missing = dataFile;
    if (missing || (!dictionary || !dataFile)) {
        PDEBUG_REPORT(Error, PDebug::FormatOutputString("PTech: File not found. %s : %s", "Tech_OpenDB()",
                                                        missing ? missing : ""));
        TechInstances().Take(db->self);
        return PTECH_ERR_FILE;
    }
    std::strcpy(db->separators, "-");
    std::strcpy(db->wildcards, "*");
    db->matchMode = static_cast<int32_t>(matchMode);
    if (!TechVDInit(db, loadIntoMemory != 0, useIndex != 0)) {
        PDEBUG_REPORT(Error, "PTech: Can't initialize Vorda database.");
        TechInstances().Take(db->self);
        return PTECH_ERR_INIT;
    }
    *h = db->self;
    return 0;
}

int Tech_CloseDb(TechDb h) {
    TechRef db = TechCheck(h, "Tech_CloseDb()", true);
    if (!db) return PTECH_ERR_HANDLE;
    // Closing does not look at the loan count: the shutdown closes whatever is still lent out.
    // Of two threads closing one handle, one takes it; the instance goes with its last holder.
    return TechInstances().Take(h) ? 0 : PTECH_ERR_HANDLE;
}

int Tech_ExistsDb(TechDb h) {
    TechRef db = h != 0 ? TechInstances().Find(h) : nullptr;
    return db && db->tag == kTechTag ? 1 : 0;
}

short Tech_GetDbHandle(TechDb h) {
    TechRef db = TechCheck(h, "Tech_GetDbHandle()");
    if (!db) return 0;
    // The borrower may write through the engine handle.
    TechForgetReads(db);
    ++db->loans;
    return db->engineFile;
}

int Tech_ReleaseDbHandle(TechDb h) {
    TechRef db = TechCheck(h, "Tech_ReleaseDbHandle()");
    if (db && db->loans > 0) {
        --db->loans;
        TechForgetReads(db);
    }
    return 0;
}

namespace kormel::tech {

int TechReadClassID(PTechInstance* db, const BYTE* record, char* cls, char* name, int size) {
    char owner[8] = {};
    char member[VD_MAXIDLEN + 8] = {};
    char text[VD_MAXIDLEN + 16] = {};
    if (record) {
        vdgetID(db->engineFile, record, owner, member);
        vdobjIDtosz(db->engineFile, member, text);
    }
    if (cls) std::memcpy(cls, owner, static_cast<size_t>(db->ownerLength));
    if (name && size > 0) {
        int length = static_cast<int>(std::strlen(text));
        if (length >= size) {
            PDEBUG_REPORT(Error, PDebug::FormatOutputString(
                                     "PTech: Class ID doesn't fit into given buffer. lenght = %i, given lenght = %i.",
                                     length, size));
            return PTECH_ERR_NAMESIZE;
        }
        std::memcpy(name, text, static_cast<size_t>(length) + 1);
    }
    return 0;
}

}  // namespace kormel::tech

int Tech_GetClassID(TechDb h, char* record, char* cls, char* name, int size) {
    TechRef db = TechCheck(h, "Tech_GetClassID()");
    if (!db) return PTECH_ERR_HANDLE;
    if (TechBlocked(db, "Tech_GetClassID()")) return 0;
    return TechReadClassID(db, reinterpret_cast<const BYTE*>(record), cls, name, size);
}

int Tech_LibInit() { return 1; }

// The gw library's cached pens and brushes are released with the module.
void Tech_LibRelease() { gwrelease(); }
