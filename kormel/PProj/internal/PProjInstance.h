// Inside the project-file interface: the project instance, the library-wide table that turns
// project handles into instances, the record-number rules of pages and parts, and the helpers
// the interface's files share (reports, record access by number, the working database).
#pragma once

#include "PProj/PProj.h"
#include "PLib/PDebug.h"
#include "PLib/internal/InstanceTable.h"

#include <vorda.h>

#include <cstdint>
#include <vector>

// Report of the interface: position, formatted text, severity, debugger break.
#define PROJ_REPORT(severity, ...) PDEBUG_REPORT(severity, PDebug::FormatOutputString(__VA_ARGS__))

namespace kormel::proj {

constexpr uint32_t kProjTag = 0x50524F4A;  // "JORP" in memory
constexpr int kProjPathLen = 260;
constexpr int kPageStep = 1000000;
constexpr int kPageLimit = 999000000;      // page handles stay below this

// One project: its working database and the file it was opened from.
struct PProjInstance {
    PProjInstance();
    ~PProjInstance();
    PProjInstance(const PProjInstance&) = delete;
    PProjInstance& operator=(const PProjInstance&) = delete;

    uint32_t tag = kProjTag;
    char dictionary[kProjPathLen] = {};
    vdfilehandle db = -1;              // working database, -1 while none is open
    int32_t classIdLength = 0;
    char fileName[kProjPathLen] = {};  // empty while no file is open
    int32_t openMode = PROJ_MODE_RDWR;
    HANDLE hold = INVALID_HANDLE_VALUE;  // holds the file while it is open 'RdWr' (see ProjFile.cpp)
    int32_t handle = -1;
    int32_t currentPage = -1;
    Pvector<int, 32> hpartAtts;        // attribute IDs whose items are part handles
};

// The library-wide table of live projects (owned by the library object, LibMain.cpp; projects
// still open at unload are released, their files closed without saving), and a reference to a
// project that keeps it alive for the call holding it.
kormel::plib::InstanceTable<PProjInstance>& TheProjectInstances();
using ProjRef = kormel::plib::InstanceRef<PProjInstance>;

// The instance of hPrj; null after the report "Project with this handler is not found".
ProjRef ProjFind(int hPrj, const char* label);

// Record numbers.
inline bool IsPageHandle(int id) { return id > 0 && id % kPageStep == 0; }
inline bool IsPartHandle(int id) { return id > kPageStep && id % kPageStep != 0; }
// The page of a record number; -1031 reported (with the label "GetPartsHPAGE()") when none.
int GetPartsHPAGE(int id, bool report = true);
// True for a part class: none of the reserved "PPR", "PPG", "PUN", "PSP".
bool IsPartClass(const char* cls);

// -1 becomes the current page (-1022 reported with label when none); other negatives -1031.
// Gives the record number or the negative code.
int ProjResolvePart(PProjInstance* p, int hpart, const char* label);

// Records of the working database by number (no class given).
vdrecord ProjFindRec(PProjInstance* p, int number, int16_t mode = 0);
int ProjRecNumber(vdfilehandle fh, const BYTE* rec);
void ProjRecClass(vdfilehandle fh, const BYTE* rec, char cls[4]);
bool ProjRecordExists(PProjInstance* p, int number);
// Numbers of the records from `first` on, in key order, while they lie on `page` (only those
// of part classes when asked).
std::vector<int> ProjPageRecords(PProjInstance* p, int first, int page, bool partsOnly);
// The record that precedes number in key order, or null.
vdrecord ProjRecBefore(PProjInstance* p, int number);

// Opens the working database (with the project record when asked); 0 or -1062 / -1010.
int ProjectVDbInit(PProjInstance* p, bool createProjectRecord);
// Ends the batch and closes the working database. 0.
int ProjectVDbClose(PProjInstance* p);
// Moves the part-handle attributes of a copied record onto its own page. 0.
int RebaseHPartAtts(PProjInstance* p, vdrecord* rec);

// Where a file is looked for: a project file only where its path points; a dictionary given by
// a bare name only in the program folder (never the current folder or PATH, where a planted
// file could be picked up). True with the full path in out (at most 259 characters).
bool ProjResolveFile(const char* name, char out[kProjPathLen], const char* label, bool programFolder = false);
// Closes the open file without saving: when it was opened for writing, its hold is let go and
// its mark cleared, unless keepMark (the same file is being opened for writing again) or another
// holder still has it. 0, or -1001 when the mark could not be cleared (the file is let go all
// the same).
int ProjForgetFile(PProjInstance* p, bool keepMark = false);

}  // namespace kormel::proj
