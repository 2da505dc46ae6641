// Project files: data files of the project dictionary, copied whole into the working database
// when opened and written whole from it when saved. A save writes a complete new file beside the
// old one and renames it into place; an open reads into a fresh working database and takes it
// only when every record arrived. The in-use mark (attribute 1102 of record 0 in the file) tells
// other programs that a file is held for writing. The holder also keeps a handle that holds the
// file through the layer (a lock that ends with the process), so a mark left behind by a program
// that crashed can be told from that of a live holder. The mark's setting and clearing are
// written whole but not synced: one lost to a power loss reads as before (free, or in use as
// after a crash), which the mark already allows. A save's new file is synced whole, and its
// name with it, by the layer's replacement, which is all it needs.
#include "PProj/internal/PProjInstance.h"
#include "PProj/internal/SaveStepSeam.h"

#include "PLib/gwstring.h"

#include <winport.h>

#include <cstring>
#include <string>

namespace kormel::proj {

namespace {

SaveStepHook saveStepHook = nullptr;

bool StepAllowed(int step) { return !saveStepHook || saveStepHook(step); }

// The file's in-use mark: 1 held for writing, 0 free (also when absent).
int FileIsInUse(vdfilehandle fh) {
    int32_t zero = 0;
    int16_t mark = 0;
    uint16_t count = 0;
    if (!vdfindatt(fh, nullptr, &zero, PROJ_ATT_INUSE, &count, &mark, sizeof mark)) return 0;
    return mark;
}

// Sets the mark in record 0 of an open file (creating the project record when the file has
// none). 0 or the engine's error.
int FileSetMark(vdfilehandle fh, int16_t mark) {
    int32_t zero = 0;
    vdrecord rec = vdfindrec(fh, nullptr, &zero, 0);
    if (!rec) rec = vdcreaterec(fh, "PPR", &zero);
    if (!rec) return VDERR_MEMORY;
    int result = vdinsertatt(fh, &rec, PROJ_ATT_INUSE, &mark, 1);
    if (result == 0) result = vdsaverec(fh, rec);
    vdreleaserec(rec);
    return result;
}

// A handle that holds the file: no data access, everything shared, so it keeps nobody out.
// INVALID_HANDLE_VALUE when the file cannot be opened; a file system without locks gives a
// handle that holds nothing (the mark alone then tells).
HANDLE TakeHold(const char* path) {
    HANDLE h = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) winport::HoldFile(h);
    return h;
}

void DropHold(HANDLE* hold) {
    if (*hold != INVALID_HANDLE_VALUE) CloseHandle(*hold);
    *hold = INVALID_HANDLE_VALUE;
}

// Lets go of the instance's file and clears its mark on disk, unless another holder (another
// project or process) still has the file. 0; -1001 when the file cannot be opened or the mark
// cannot be cleared (the mark then stays as it was).
int FileUnMarkInUse(PProjInstance* p) {
    const vdfilehandle fh = vdopendatabase(p->dictionary, p->fileName, 0);
    if (fh < 0) {
        DropHold(&p->hold);
        PROJ_REPORT(Error, "PProj: File not found. %s : filename = \"%s\"", "FileUnMarkInUse()", p->fileName);
        return PROJ_ERR_FILENOTFOUND;
    }
    // The hold goes only while the file is open for update: no reader can see the mark without
    // a holder before it is cleared, and a new holder takes its hold before it opens the file.
    vdsetsyncmode(fh, VD_SYNC_WHOLE);
    int result = vdbeginquickupdate(fh);
    DropHold(&p->hold);
    if (result == 0) {
        if (FileIsInUse(fh) && winport::FileHeld(p->fileName) != 1) result = FileSetMark(fh, 0);
        const int16_t ended = vdendquick(fh);
        if (result == 0) result = ended;
    }
    vdclosedatabase(fh);
    if (result != 0) {
        PROJ_REPORT(Error, "PProj: Can't clear the in-use mark. %s : filename = \"%s\", Vorda errorcode = %i",
                    "FileUnMarkInUse()", p->fileName, result);
        return PROJ_ERR_FILENOTFOUND;
    }
    return 0;
}

// Copies every record of `from` into `to` in key order; each save is checked. The records must
// come in strictly ascending order and as many as the file holds: a damaged file can lead the
// walk back or on past its records, and is refused. 0 or a negative code.
int CopyRecords(vdfilehandle from, vdfilehandle to, bool saving) {
    const int32_t total = vdgetnrecs(from);
    int32_t copied = 0;
    uint32_t previous = 0;
    int result = 0;
    vdrecord rec = vdfirstrec(from);
    while (rec) {
        uint32_t number = 0;
        vdgetID(from, rec, nullptr, &number);
        if (copied >= total || (copied > 0 && number <= previous)) result = VDERR_DATAFILE;
        if (result == 0 && saving && !StepAllowed(PROJ_SAVESTEP_RECORD + copied)) result = VDERR_IO;
        if (result == 0) result = vdsaverec(to, rec);
        if (result != 0) {
            vdreleaserec(rec);
            return result;
        }
        previous = number;
        ++copied;
        vdrecord next = vdnextrec(from, rec);
        vdreleaserec(rec);
        rec = next;
    }
    return copied == total ? 0 : VDERR_DATAFILE;
}

bool SamePath(const char* a, const char* b) { return winport::NativePath(a) == winport::NativePath(b); }

// The file's name cut to the instance's field, trailing blanks dropped.
void TakeFileName(PProjInstance* p, const char* full) {
    char copy[kProjPathLen] = {};
    std::memcpy(copy, full, strnlen(full, kProjPathLen - 1));
    gwmakesz(p->fileName, copy, kProjPathLen - 1);
}

// Writes the working database as a complete new file in the target's folder, marked in use,
// and renames it over the target; the new file is held (through *hold) before it takes the
// target's place. 0, or -2011 with the target untouched.
int WriteProjectFile(PProjInstance* p, const char* target, HANDLE* hold) {
    // The layer's safe replacement: a temporary file of ours beside the target (the old file's
    // permissions, or those of the process' mask for a new one), synced before the rename; the
    // temporaries of saves killed before their rename are removed.
    winport::AtomicFile file(target);
    const std::string temp = file.TemporaryPath();
    if (temp.empty() || !StepAllowed(PROJ_SAVESTEP_CREATE)) {
        PROJ_REPORT(Error, "PProj: Can't create file \"%s\"", target);
        return PROJ_ERR_CREATEFILE;
    }

    bool ok = false;
    const vdd_databasehandle dd = vdd_opendatabase(p->dictionary, VDD_MODE_BINARY, nullptr);
    if (dd >= 0) {
        const vdfilehandle fh = vdd_initfile(dd, temp.c_str(), 2, 0);
        // The temporary file is synced and renamed into place whole by the replacement: until
        // then nobody reads it, and it needs no journal or sync of the engine's own.
        if (fh >= 0) vdsetsyncmode(fh, VD_SYNC_PRIVATE);
        if (fh >= 0) {
            if (vdcreatefile(fh) == 0 && vdbeginquickupdate(fh) == 0) {
                int result = CopyRecords(p->db, fh, true);
                if (result == 0) result = FileSetMark(fh, 1);
                if (result == 0 && !StepAllowed(PROJ_SAVESTEP_COMPLETE)) result = VDERR_IO;
                const int16_t ended = vdendquick(fh);
                if (result == 0) result = ended;
                ok = result == 0 && vdgetnrecs(fh) >= vdgetnrecs(p->db);
                if (!ok) PROJ_REPORT(Error, "Proj_SaveAsFile(): Vorda errorcode = %i.", result);
            }
            vdreleasefile(fh);
        }
        vdd_releasedatabase(dd);
    }

    if (ok) *hold = TakeHold(temp.c_str());
    if (ok) ok = StepAllowed(PROJ_SAVESTEP_RENAME) && file.Commit() == 0;
    if (!ok) {
        DropHold(hold);
        file.Discard();
        PROJ_REPORT(Error, "PProj: Can't create file \"%s\"", target);
        return PROJ_ERR_CREATEFILE;
    }
    return 0;
}

// Copies an opened project file into a fresh working database. The new database's handle, or a
// negative code (the file is damaged or memory ran out).
vdfilehandle ReadProjectFile(PProjInstance* p, vdfilehandle fh, bool markInUse) {
    const vdfilehandle work = vdopendatabase(p->dictionary, nullptr, 1);
    if (work < 0) return work;
    vdbeginquickupdate(work);
    int result = CopyRecords(fh, work, false);
    int32_t zero = 0;
    if (result == 0 && !vdexistrec(work, nullptr, &zero)) {
        vdrecord rec = vdcreaterec(work, "PPR", &zero);
        result = rec ? vdsaverec(work, rec) : VDERR_MEMORY;
        vdreleaserec(rec);
    }
    if (result == 0 && markInUse) result = FileSetMark(fh, 1);
    // The working copy carries the mark as the file does. Setting it also proves that the project
    // record takes attributes, as every save needs: a record whose attributes are damaged is
    // refused here, also when the file is only read.
    if (result == 0) result = FileSetMark(work, markInUse ? 1 : static_cast<int16_t>(FileIsInUse(work)));
    if (result != 0) {
        vdendquick(work);
        vdclosedatabase(work);
        return static_cast<vdfilehandle>(result);
    }
    return work;
}

}  // namespace

ZEF_EXPORT SaveStepHook SetSaveStepHook(SaveStepHook hook) {
    SaveStepHook previous = saveStepHook;
    saveStepHook = hook;
    return previous;
}

int ProjForgetFile(PProjInstance* p, bool keepMark) {
    const int unmarked = p->fileName[0] && p->openMode == PROJ_MODE_RDWR && !keepMark ? FileUnMarkInUse(p) : 0;
    DropHold(&p->hold);
    p->fileName[0] = 0;
    return unmarked;
}

}  // namespace kormel::proj

using namespace kormel::proj;

ZEF_EXPORT const char* Proj_GetFileName(int hPrj) {
    thread_local char name[kProjPathLen];
    ProjRef p = ProjFind(hPrj, "Proj_GetFileName()");
    if (!p) return nullptr;
    std::strcpy(name, p->fileName);
    return name;
}

ZEF_EXPORT int Proj_GetFileOpenMode(int hPrj) {
    ProjRef p = ProjFind(hPrj, "Proj_GetFileOpenMode()");
    if (!p) return PROJ_ERR_NOPROJECT;
    if (!p->fileName[0]) {
        PROJ_REPORT(Error, "PProj: No opened file in the project. %s", "Proj_GetFileOpenMode()");
        return PROJ_ERR_NOFILE;
    }
    return p->openMode;
}

ZEF_EXPORT int Proj_FileInUse(int hPrj, const char* file) {
    ProjRef p = ProjFind(hPrj, "Proj_FileInUse()");
    if (!p) return PROJ_ERR_NOPROJECT;
    char full[kProjPathLen];
    if (!ProjResolveFile(file, full, "Proj_FileInUse()")) {
        PROJ_REPORT(Error, "PProj: File not found. %s : filename = \"%s\"", "Proj_FileInUse()", file ? file : "");
        return PROJ_ERR_FILENOTFOUND;
    }
    const vdfilehandle fh = vdopendatabase(p->dictionary, full, 0);
    if (fh < 0) {
        PROJ_REPORT(Error, "PProj: File not found. %s : filename = \"%s\"", "Proj_FileInUse()", full);
        return PROJ_ERR_FILENOTFOUND;
    }
    vdbeginquickread(fh);
    const int mark = FileIsInUse(fh);
    vdendquick(fh);
    vdclosedatabase(fh);
    if (mark != 0 && winport::FileHeld(full) == 0) {
        // Marked, but nobody holds the file: the program that marked it ended without letting
        // go (it crashed), so the file is free. The mark stays as it is on disk.
        PROJ_REPORT(Warning,
                    "PProj: The file is marked in use by a program that is no longer running; it is free. %s : "
                    "filename = \"%s\"",
                    "Proj_FileInUse()", full);
        return 0;
    }
    return mark;
}

extern "C" ZEF_EXPORT int Proj_OpenFile(int hPrj, const char* file, int mode) {
    ProjRef p = ProjFind(hPrj, "Proj_OpenFile()");
    if (!p) return PROJ_ERR_NOPROJECT;
    char full[kProjPathLen];
    if (!ProjResolveFile(file, full, "Proj_OpenFile")) {
        PROJ_REPORT(Error, "PProj: File not found. %s : filename = \"%s\"", "Proj_OpenFile()", file ? file : "");
        return PROJ_ERR_FILENOTFOUND;
    }
    const vdfilehandle fh = vdopendatabase(p->dictionary, full, 0);
    if (fh < 0) {
        PROJ_REPORT(Error, "PProj: File not found. %s : filename = \"%s\"", "Proj_OpenFile()", full);
        return PROJ_ERR_FILENOTFOUND;
    }
    if (mode != PROJ_MODE_RDWR && mode != PROJ_MODE_READ) {
        vdclosedatabase(fh);
        PROJ_REPORT(Error, "PProj: Unknown open mode. mode = %i", mode);
        return PROJ_ERR_OPENMODE;
    }
    const bool forWriting = mode == PROJ_MODE_RDWR;
    // Held before it is marked, so that a holder letting go meanwhile sees this one.
    HANDLE hold = forWriting ? TakeHold(full) : INVALID_HANDLE_VALUE;
    vdsetsyncmode(fh, VD_SYNC_WHOLE);  // the batch writes the mark alone
    vdfilehandle work = forWriting ? vdbeginquickupdate(fh) : vdbeginquickread(fh);
    if (work == 0) work = ReadProjectFile(p, fh, forWriting);
    else work = static_cast<vdfilehandle>(work < 0 ? work : VDERR_IO);
    const int16_t ended = vdendquick(fh);
    if (work >= 0 && ended != 0) {
        vdendquick(work);
        vdclosedatabase(work);
        work = ended;
    }
    vdclosedatabase(fh);
    if (work < 0) {
        // A damaged or unreadable file: the open project stays as it was.
        DropHold(&hold);
        PROJ_REPORT(Error, "PProj: File not found. %s : filename = \"%s\"", "Proj_OpenFile()", full);
        return PROJ_ERR_FILENOTFOUND;
    }

    // The file arrived whole: release the previous file and take the new working database. The
    // file held for writing and opened for writing again keeps its mark.
    const bool sameHeldFile =
        forWriting && p->fileName[0] && p->openMode == PROJ_MODE_RDWR && SamePath(p->fileName, full);
    ProjForgetFile(p, sameHeldFile);
    ProjectVDbClose(p);
    p->db = work;
    p->currentPage = -1;
    p->openMode = mode;
    p->hold = hold;
    TakeFileName(p, full);
    return 0;
}

extern "C" ZEF_EXPORT int Proj_CloseFile(int hPrj, bool save) {
    ProjRef p = ProjFind(hPrj, "Proj_CloseFile()");
    if (!p) return PROJ_ERR_NOPROJECT;
    if (p->fileName[0] && save) {
        // A project that could not be saved stays open rather than being emptied.
        const int saved = Proj_SaveFile(hPrj);
        if (saved != 0) return saved;
    }
    // The project closes also when the mark could not be cleared; the caller learns of it.
    const int unmarked = ProjForgetFile(p);
    const int cleared = Proj_ClearDb(hPrj);
    return unmarked != 0 ? unmarked : cleared;
}

extern "C" ZEF_EXPORT int Proj_SaveFile(int hPrj) {
    ProjRef p = ProjFind(hPrj, "Proj_SaveFile()");
    if (!p) return PROJ_ERR_NOPROJECT;
    if (!p->fileName[0]) {
        PROJ_REPORT(Error, "PProj: No opened file in the project. %s", "Proj_SaveFile()");
        return PROJ_ERR_NOFILE;
    }
    return Proj_SaveAsFile(hPrj, nullptr);
}

extern "C" ZEF_EXPORT int Proj_SaveAsFile(int hPrj, const char* file) {
    ProjRef p = ProjFind(hPrj, "Proj_SaveAsFile()");
    if (!p) return PROJ_ERR_NOPROJECT;
    char target[kProjPathLen];
    if (file && file[0]) {
        char full[4 * MAX_PATH] = {};
        const DWORD length = GetFullPathNameA(file, sizeof full, full, nullptr);
        if (length == 0 || length > kProjPathLen - 1) {
            PROJ_REPORT(Error, "PProj: Can't create file \"%s\"", file);
            return PROJ_ERR_CREATEFILE;
        }
        std::strcpy(target, full);
    } else {
        if (!p->fileName[0]) {
            PROJ_REPORT(Error, "PProj: No file name given.");
            return PROJ_ERR_NOFILENAME;
        }
        if (p->openMode == PROJ_MODE_READ) {
            PROJ_REPORT(Error, "PProj: The file is opened for read only, can't write it.");
            return PROJ_ERR_READONLY;
        }
        std::strcpy(target, p->fileName);
    }
    if (p->db < 0) {
        PROJ_REPORT(Error, "PProj: No opened database in project. %s : hPrj = %i", "Proj_SaveAsFile()", hPrj);
        return PROJ_ERR_NODATABASE;
    }
    HANDLE hold = INVALID_HANDLE_VALUE;
    const int written = WriteProjectFile(p, target, &hold);
    if (written != 0) return written;
    // Saved under another name: the file held so far is released. Saved in place: the new file
    // is held instead of the one it replaced.
    if (p->fileName[0] && !SamePath(p->fileName, target)) ProjForgetFile(p);
    DropHold(&p->hold);
    p->hold = hold;
    TakeFileName(p, target);
    p->openMode = PROJ_MODE_RDWR;
    return 0;
}
