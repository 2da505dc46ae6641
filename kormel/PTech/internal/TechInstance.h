// Inside PTech: the instance behind a TechDb handle, the handle check and the reports that all
// PTech files share, the loaded name index and the internal matching and index operations.
#pragma once

#include "PTech/PTech.h"
#include "PLib/internal/InstanceTable.h"

#include <vorda.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace kormel::tech {

constexpr uint32_t kTechTag = 0x48434554u;  // the bytes "TECH" read as a little-endian number: "HCET"
constexpr int kTechSetMax = 127;             // separators and wildcards per set


// One entry of the loaded name index: pool offset of the object name and the record's class.
#pragma pack(push, 1)
struct TechIndexEntry {
    uint32_t nameOffset;
    char cls[4];
};
// One attribute record of the index: its ID and its block of entries.
struct TechIndexAtt {
    int32_t attid;
    uint32_t first;
    uint32_t count;
};
#pragma pack(pop)
static_assert(sizeof(TechIndexEntry) == 8, "index entry is 8 bytes");
static_assert(sizeof(TechIndexAtt) == 12, "index attribute record is 12 bytes");

// Typed reads by class and object name already answered for one open database: the bytes read
// (up to eight, the widest typed value) and whether the attribute was there. The web link reads
// one database from several threads, hence the lock.
struct TechReadCache {
    struct Value {
        bool found = false;
        uint8_t bytes[8] = {};
    };
    std::mutex lock;
    std::unordered_map<std::string, Value> values;
    uint64_t generation = 0;  // counts the emptyings, so a read begun before one is not kept
};

// One open technical database.
struct PTechInstance {
    uint32_t tag = kTechTag;
    int32_t self = -1;          // the handle given to the caller
    int16_t engineFile = -1;    // engine file handle, -1 while nothing is open
    std::atomic<int32_t> loans{0};  // unreturned Tech_GetDbHandle loans
    char dictPath[260] = {};
    char dataPath[260] = {};
    int16_t ownerLength = 0;
    int16_t objIDscope = 0;     // 1: an object name is unique only within its class
    int16_t idType = 0;
    int16_t memberLength = 0;
    char wildcards[kTechSetMax + 1] = {};
    char separators[kTechSetMax + 1] = {};
    int32_t matchMode = 0;      // 0: field wildcards; other: character wildcards
    // The loaded name index (count 0 and null tables when none is loaded).
    int32_t indexAttCount = 0;
    char* indexPool = nullptr;
    uint32_t indexPoolSize = 0;
    TechIndexAtt* indexAtts = nullptr;
    TechIndexEntry* indexEntries = nullptr;
    uint32_t indexEntryCount = 0;
    TechReadCache reads;        // emptied whenever what a read answers may change
};

// The table of open databases, one of the library-wide objects (LibMain.cpp), and a reference to
// an open one that keeps it alive for the call holding it.
kormel::plib::InstanceTable<PTechInstance>& TechInstances();
using TechRef = kormel::plib::InstanceRef<PTechInstance>;

// The instance of a valid handle, or null after the report with the not-found text
// ("...found.%s" without a blank when blank is false) naming function (e.g. "Tech_GetIntAtt()").
TechRef TechCheck(TechDb h, const char* function, bool blank = false);
// True, after the blocked report, while the engine handle is lent out.
bool TechBlocked(PTechInstance* db, const char* function);
// TechCheck and TechBlocked in one: the instance when the call may go on.
TechRef TechEnter(TechDb h, const char* function, bool blank = false);

// Matching of a code against a pattern with the database's sets and mode (MatchPCode.cpp).
bool TechMatch(const PTechInstance* db, const char* code, const char* pattern);
// Ordering of patterns, most specific first: -1, 0, 1; -1000 without an instance.
int cmppcode(const PTechInstance* db, const char* a, const char* b);
// Class and name of a record as Tech_GetClassID gives them, without handle check (TechDatabase.cpp).
int TechReadClassID(PTechInstance* db, const BYTE* record, char* cls, char* name, int size);

// An uncached typed read by class and object name into value (width bytes): true when found.
using TechTypedRead = bool (*)(PTechInstance* db, const char* cls, const char* name, int attid, void* value,
                               int width);
// The typed read of an attribute by class and object name into value (width bytes, at most
// eight), answered from the database's read cache when asked before, else by read and then kept
// (ReadCache.cpp); true when the attribute is there. Reads without a class are not cached.
bool TechCachedRead(PTechInstance* db, const char* cls, const char* name, int attid, void* value, int width,
                    TechTypedRead read);
// Forgets every cached read: called when the engine handle is lent (the borrower may write), when
// the name index or the matching sets change.
void TechForgetReads(PTechInstance* db);

// Index (IndexUse.cpp): 1 found (cls and name filled), 0 attribute not indexed, -1 no match.
int TechIndexLookup(const PTechInstance* db, int attid, const char* code, char* cls, char* name, int nameSize);
// Frees the loaded index.
void TechFreeIndex(PTechInstance* db);
// The places of the data file's index: beside it (extension "ndx") and, for a data folder that
// cannot be written, in the user's cache folder under a name made from the data file's full path.
std::string TechIndexBeside(const PTechInstance* db);
std::string TechIndexInCache(const PTechInstance* db);  // empty when there is no cache folder
// The last write time of a file as a FILETIME value; false when it cannot be read. An index file
// gets the write time of its data file once written, and is current only while both are equal.
bool TechFileWriteTime(const char* path, uint64_t* time);
// The index file that is current for the data file (beside it first, then in the cache), or empty.
std::string TechCurrentIndex(const PTechInstance* db);
// TechLoadIndex's answer for a file that is damaged or built for another state of the data file.
constexpr int kTechIndexDamaged = 1;
// Reads the index file into the instance: 0; -1002 when it cannot be opened; -1 when memory runs
// out; kTechIndexDamaged.
int TechLoadIndex(PTechInstance* db, const std::string& path);
// Builds and writes the index file (IndexCreate.cpp) beside the data file, or in the cache when
// that fails: 0 with *path the file written, or -1002.
int TechBuildIndex(PTechInstance* db, const int* leaveOut, int leaveOutCount, std::string* path);

}  // namespace kormel::tech
