// Project instances: creation over a checked data dictionary, the handle table, the in-memory
// working database (opened, emptied, closed), record access by number and the rules of record
// numbers that pages and parts share.
#include "PProj/internal/PProjInstance.h"

#include "PLib/Files.h"
#include "PLib/MemoryTrack.h"
#include "PLib/gwpath.h"
#include "PLib/gwpenbrush.h"

#include <cstring>
#include <memory>
#include <new>

namespace kormel::proj {

// ---- instances and the handle table ---------------------------------------------------------

PProjInstance::PProjInstance() {
    hpartAtts.Append(PROJ_ATT_CASE);
    hpartAtts.Append(PROJ_ATT_HPART);
    hpartAtts.Append(PROJ_ATT_OWNER);
}

// Runs from DeleteInstance, so only when the last holder lets go, which can be later than the
// moment the handle left the table.
PProjInstance::~PProjInstance() {
    if (fileName[0]) ProjForgetFile(this);
    // The close skips a negative handle, so a project whose database is already closed, or could
    // not be reopened by Proj_ClearDb, ends here without another call into the database library.
    ProjectVDbClose(this);
    tag = 0;
    hpartAtts.RemoveAll();
}

namespace {

// Frees a project once the last call holding it has returned.
void DeleteInstance(PProjInstance* p) {
    // The object was built by placement new in memory from MT_Alloc, so plain delete does not fit:
    // the destructor is called by hand first, and the block then goes back to the tracked heap it
    // came from.
    p->~PProjInstance();
    MT_Free(p, __FILE__, __LINE__);
}

// A new project on the tracked heap, released by DeleteInstance; null when memory runs out.
std::shared_ptr<PProjInstance> NewInstance() {
    // The allocation is tested before placement new, because a constructor run on a null address
    // would be undefined behaviour.
    void* memory = MT_Alloc(sizeof(PProjInstance), __FILE__, __LINE__);
    if (!memory) return nullptr;
    // The deleter travels with the pointer, so every copy releases the project the same way.
    // Should the shared_ptr constructor itself throw, it calls the deleter, and the project does
    // not leak.
    return std::shared_ptr<PProjInstance>(new (memory) PProjInstance(), DeleteInstance);
}

}  // namespace

// The reference returned keeps the project alive while the caller works, even if another thread
// releases the handle meanwhile. A null result has already been reported, so callers just return
// PROJ_ERR_NOPROJECT.
ProjRef ProjFind(int hPrj, const char* label) {
    ProjRef p = TheProjectInstances().Find(hPrj);
    if (!p) PROJ_REPORT(Error, "PProj: Project with this handler is not found. %s : hPrj = %i", label, hPrj);
    return p;
}

// ---- record numbers -------------------------------------------------------------------------

int GetPartsHPAGE(int id, bool report) {
    // Dropping the remainder gives the page a number belongs to: 3000017 leaves 17 and yields
    // 3000000, and a page number yields itself. The result must still pass IsPageHandle, otherwise
    // the caller gets the negative PROJ_ERR_WRONGPART, with a report only if asked for.
    const int page = id - id % kPageStep;
    if (IsPageHandle(page)) return page;
    if (report) PROJ_REPORT(Error, "PProj: Wrong part handler. %s : hpart = %i", "GetPartsHPAGE()", id);
    return PROJ_ERR_WRONGPART;
}

// A part is recognised by exclusion: any class that does not begin with one of the four reserved
// names counts as a part, so a new kind of record that is not a part has to be added to this
// table.
bool IsPartClass(const char* cls) {
    static const char* const reserved[] = {"PPR", "PPG", "PUN", "PSP"};
    for (const char* r : reserved)
        if (std::strncmp(cls, r, 3) == 0) return false;
    return true;
}

// Turns the shorthand -1 into the current page and refuses other negative numbers. A number from 0
// up is returned as it is, without a check that such a record exists.
int ProjResolvePart(PProjInstance* p, int hpart, const char* label) {
    if (hpart == -1) {
        if (p->currentPage < 1) {
            PROJ_REPORT(Error, "PProj: No current page in project. %s", label);
            return PROJ_ERR_NOCURRENTPAGE;
        }
        return p->currentPage;
    }
    if (hpart < 0) {
        PROJ_REPORT(Error, "PProj: Wrong part handler. %s : hpart = %i", label, hpart);
        return PROJ_ERR_WRONGPART;
    }
    return hpart;
}

// The class is left null because records are keyed by number alone. A record returned here belongs
// to the caller, who must hand it to vdreleaserec.
vdrecord ProjFindRec(PProjInstance* p, int number, int16_t mode) {
    if (p->db < 0) return nullptr;
    int32_t member = number;
    return vdfindrec(p->db, nullptr, &member, mode);
}

int ProjRecNumber(vdfilehandle fh, const BYTE* rec) {
    // Preset so that a read which fills in nothing gives -1 and not a random number.
    int32_t member = -1;
    vdgetID(fh, rec, nullptr, &member);
    return member;
}

void ProjRecClass(vdfilehandle fh, const BYTE* rec, char cls[4]) {
    // Classes have three characters; clearing all four bytes leaves the zero that ends the string.
    std::memset(cls, 0, 4);
    vdgetID(fh, rec, cls, nullptr);
}

// The result is compared with 1 exactly, so an error code from the library counts as not existing,
// as does a closed database.
bool ProjRecordExists(PProjInstance* p, int number) {
    int32_t member = number;
    return p->db >= 0 && vdexistrec(p->db, nullptr, &member) == 1;
}

// Walks the records in key order from the given number and stops at the first one of another page.
// The numbers are gathered before anything is returned, so callers can delete or save records
// while going through them. Starting at the page number includes the page record, unless only
// parts are wanted; starting one higher leaves it out.
std::vector<int> ProjPageRecords(PProjInstance* p, int first, int page, bool partsOnly) {
    std::vector<int> numbers;
    vdrecord rec = ProjFindRec(p, first, 1);
    while (rec) {
        const int number = ProjRecNumber(p->db, rec);
        // Leaves the loop with the foreign record still held; the release after the loop is there
        // for it.
        if (GetPartsHPAGE(number, false) != page) break;
        char cls[4];
        ProjRecClass(p->db, rec, cls);
        if (!partsOnly || IsPartClass(cls)) numbers.push_back(number);
        // The successor is looked up from the current record, so it must be fetched before that
        // record is released.
        vdrecord next = vdnextrec(p->db, rec);
        vdreleaserec(rec);
        rec = next;
    }
    vdreleaserec(rec);
    return numbers;
}

// Finds the nearest record below a number that need not exist itself. The probe only marks a
// position in key order and is never saved; the record returned has to be released by the caller.
vdrecord ProjRecBefore(PProjInstance* p, int number) {
    if (p->db < 0) return nullptr;
    int32_t member = number;
    vdrecord probe = vdcreaterec(p->db, "PPG", &member);
    if (!probe) return nullptr;
    vdrecord before = vdprevrec(p->db, probe);
    vdreleaserec(probe);
    return before;
}

// ---- the working database -------------------------------------------------------------------

int ProjectVDbInit(PProjInstance* p, bool createProjectRecord) {
    const vdfilehandle db = vdopendatabase(p->dictionary, nullptr, 1);
    if (db < 0) {
        PROJ_REPORT(Error, "PProj: Can't open VDD file. %s : filename = \"%s\"", "ProjectVDbInit()", p->dictionary);
        return PROJ_ERR_OPENVDD;
    }
    // From here the project owns the open handle. A failure further down returns with it still
    // set, and ProjectVDbClose ends it.
    p->db = db;
    // This update batch stays open for the life of the database; ProjectVDbClose ends it before
    // closing.
    vdbeginquickupdate(db);
    // A fresh database holds no pages, so a current page kept from before Proj_ClearDb would point
    // at nothing.
    p->currentPage = -1;
    if (!createProjectRecord) return 0;
    // The project record takes number 0, below the first page at 1000000, so a walk over a page's
    // records does not meet it.
    int32_t zero = 0;
    vdrecord rec = vdcreaterec(db, "PPR", &zero);
    if (!rec) {
        PROJ_REPORT(Error, "PProj: Can't create record. %s", "ProjectVDbInit()");
        return PROJ_ERR_CREATEREC;
    }
    const int16_t saved = vdsaverec(db, rec);
    vdreleaserec(rec);
    if (saved != 0) {
        PROJ_REPORT(Error, "PProj: Can't save record. %s", "ProjectVDbInit()");
        return PROJ_ERR_SAVEREC;
    }
    return 0;
}

int ProjectVDbClose(PProjInstance* p) {
    if (p->db >= 0) {
        vdendquick(p->db);
        vdclosedatabase(p->db);
        // Marks the database as closed, which makes a second close harmless and lets the record
        // functions see that there is nothing to read.
        p->db = -1;
    }
    return 0;
}

// ---- finding files --------------------------------------------------------------------------

namespace {

// The colon counts too, so a name such as C:file.vdd is taken as a path and not looked up in the
// program folder.
bool HasFolderPart(const char* name) { return std::strpbrk(name, "\\/:") != nullptr; }

}  // namespace

bool ProjResolveFile(const char* name, char out[kProjPathLen], const char* label, bool programFolder) {
    // Set first, so every failure leaves an empty name.
    out[0] = 0;
    if (!name || !name[0]) return false;
    char candidate[2 * MAX_PATH] = {};
    if (!(programFolder && !HasFolderPart(name))) {
        if (!FileExists(name)) return false;
        std::strncpy(candidate, name, sizeof candidate - 1);
    } else {
        char program[MAX_PATH] = {};
        // A null module means the executable of the running process, so a bare name is sought
        // beside the program and not in the working directory.
        if (GetModuleFileNameA(nullptr, program, MAX_PATH) == 0) return false;
        char folder[2 * MAX_PATH] = {};
        gwdirectoryname(folder, program);
        // Counts the folder, the backslash and the name, and keeps a byte for the final zero. With
        // 520 bytes, a folder of 500 and a name of 18 make 519 and fit; a name of 19 is refused.
        if (std::strlen(folder) + 1 + std::strlen(name) >= sizeof candidate) return false;
        std::strcpy(candidate, folder);
        std::strcat(candidate, "\\");
        std::strcat(candidate, name);
        if (!FileExists(candidate)) return false;
    }
    char full[4 * MAX_PATH] = {};
    const DWORD length = GetFullPathNameA(candidate, sizeof full, full, nullptr);
    // GetFullPathNameA returns 0 on failure and the size it needs when the buffer is too small, so
    // both ends are tested before the text is used.
    if (length == 0 || length >= sizeof full) return false;
    if (length > kProjPathLen - 1) {
        // A cut name would name another file: the file counts as not found.
        PROJ_REPORT(Warning, "PProj: Full file name too long. %s : filename = \"%s\"", label, full);
        return false;
    }
    std::strcpy(out, full);
    return true;
}

// ---- the interface --------------------------------------------------------------------------

namespace {

// The dictionary's ID scheme: numeric IDs keyed by number alone, 3-character classes.
int ProjectVDbCheckVDD(const char* dictionary) {
    const vdd_databasehandle dd = vdd_opendatabase(dictionary, VDD_MODE_BINARY, nullptr);
    if (dd < 0) {
        PROJ_REPORT(Error, "PProj: Can't open VDD file. %s : filename = \"%s\"", "ProjectVDbCheckVDD()", dictionary);
        return PROJ_ERR_OPENVDD;
    }
    int16_t idType = 0, idMode = 0, ownerLength = 0, memberLength = 0;
    int result = 0;
    // The three-character rule matters beyond this check: IsPartClass compares three characters
    // and ProjRecClass fills a four-byte buffer.
    if (vdd_getIDinfo(dd, &idType, &idMode, &ownerLength, &memberLength) != 0) {
        result = PROJ_ERR_OPENVDD;
        PROJ_REPORT(Error, "PProj: Can't open VDD file. %s : filename = \"%s\"", "ProjectVDbCheckVDD()", dictionary);
    } else if (idType != VD_IDTYPE_NUMERIC) {
        PROJ_REPORT(Error, "PProj: ID must be of type DWORD. IDtype = %i", idType);
        result = PROJ_ERR_IDTYPE;
    } else if (ownerLength != 3) {
        PROJ_REPORT(Error, "PProj: ClassID lenght must be 3. IDtype = %i", ownerLength);
        result = PROJ_ERR_CLASSLEN;
    }
    vdd_releasedatabase(dd);
    return result;
}

}  // namespace

}  // namespace kormel::proj

using namespace kormel::proj;

extern "C" ZEF_EXPORT int Proj_CreateDb(int* hPrj, const char* dictionary, int /*reserved*/) {
    if (!hPrj) {
        PROJ_REPORT(Error, "PProj: Pointer to database handler can't be NULL.");
        return PROJ_ERR_NULLHANDLEPTR;
    }
    *hPrj = 0;
    // Until the handle table takes a share, this local is the only owner, so each early return
    // below destroys the half-made project and closes whatever it had opened.
    const std::shared_ptr<PProjInstance> owned = NewInstance();
    PProjInstance* p = owned.get();
    if (!p) {
        PROJ_REPORT(Error, "PProj: Cannot allocate memory for instance of PProj");
        return PROJ_ERR_NOMEMORY;
    }
    if (!ProjResolveFile(dictionary, p->dictionary, "PProj: Proj_CreateDb()", true)) {
        PROJ_REPORT(Error, "PProj: File not found. %s : filename = \"%s\"", "PProj: Proj_CreateDb()",
                    dictionary ? dictionary : "");
        return PROJ_ERR_FILENOTFOUND;
    }
    if (ProjectVDbCheckVDD(p->dictionary) != 0) {
        PROJ_REPORT(Error, "PProj: Wrong VDD file. Check requirements.");
        return PROJ_ERR_WRONGVDD;
    }
    p->classIdLength = 3;
    ProjectVDbInit(p, true);
    if (p->db < 0) {
        PROJ_REPORT(Error, "PProj: Can't initialize database in the project.");
        return PROJ_ERR_INITDB;
    }
    // The project becomes visible to other calls only now, with its database open.
    const int handle = TheProjectInstances().Add(owned);
    p->handle = handle;
    *hPrj = handle;
    return 0;
}

extern "C" ZEF_EXPORT int Proj_ReleaseDb(int hPrj) {
    // This lookup is there for the report on an unknown handle; Take then decides who really
    // releases it.
    if (!ProjFind(hPrj, "Proj_ReleaseDb()")) return PROJ_ERR_NOPROJECT;
    // Of two threads releasing one handle, one takes it; the project goes with its last holder.
    return TheProjectInstances().Take(hPrj) ? 0 : PROJ_ERR_NOPROJECT;
}

ZEF_EXPORT int Proj_ClearDb(int hPrj) {
    ProjRef p = ProjFind(hPrj, "Proj_ClearDb()");
    if (!p) return PROJ_ERR_NOPROJECT;
    // The handle stays valid while all records go. If the reopening fails, the database handle
    // stays -1 and the project remains in the table without a database.
    ProjectVDbClose(p);
    const int result = ProjectVDbInit(p, true);
    // A working database that could not be reopened is a failure, not a success.
    return result;
}

// Asks the table directly and not through ProjFind, so testing an unknown handle writes no error
// report.
ZEF_EXPORT bool Proj_ExistsDb(int hPrj) { return TheProjectInstances().Find(hPrj) != nullptr; }

ZEF_EXPORT int16_t Proj_GetDbHandle(int hPrj) {
    ProjRef p = ProjFind(hPrj, "Proj_GetDbHandle()");
    // Error code and database handle share one 16-bit result: a negative value means no project or
    // no open database.
    if (!p) return static_cast<int16_t>(PROJ_ERR_NOPROJECT);
    if (p->db >= 0) vdbeginquickupdate(p->db);
    return p->db;
}

ZEF_EXPORT int Proj_ReleaseDbHandle(int hPrj) {
    ProjRef p = ProjFind(hPrj, "Proj_ReleaseDbHandle()");
    if (!p) return PROJ_ERR_NOPROJECT;
    // The working database stays inside its own update batch while it is open.
    if (p->db >= 0) {
        vdendquick(p->db);
        vdbeginquickupdate(p->db);
    }
    return 0;
}

int Proj_LibInit() { return 1; }

// Projects still open at unload are released: their files are closed without saving. The gw
// library's cached pens and brushes go with them.
void Proj_LibRelease() {
    TheProjectInstances().TakeAll();
    gwrelease();
}
