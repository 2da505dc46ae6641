// The name index of a technical database in use: where its file lies, whether it must be built
// again, reading it (checked against its own counts, so a damaged file is never read past its
// end), the lookup the attribute readers make, and Tech_UseIndex.
#include "PTech/TechInstance.h"

#include "PLib/Files.h"
#include "PLib/MemoryTrack.h"
#include "PLib/PDebug.h"

#include <winport.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The index file's name for a data path: the extension of the file name replaced by "ndx", or
// ".ndx" appended when the file name has none.
std::string BesideName(const char* dataPath) {
    std::string path = winport::NativePath(dataPath);
    size_t slash = path.rfind('/');
    size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot <= nameStart) return path + ".ndx";
    return path.substr(0, dot + 1) + "ndx";
}

bool ModTime(const std::string& path, struct timespec* t) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return false;
    *t = st.st_mtim;
    return true;
}

bool Earlier(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// True when the index at path is missing or older than the data file (or either is unreadable).
bool Stale(const std::string& index, const char* dataPath) {
    struct timespec ti, td;
    if (!ModTime(index, &ti) || !ModTime(winport::NativePath(dataPath), &td)) return true;
    return Earlier(ti, td);
}

// The user's cache folder (XDG_CACHE_HOME, else ~/.cache), created when missing; empty when none.
std::string CacheFolder() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    std::string folder;
    if (xdg && *xdg) folder = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home) folder = std::string(home) + "/.cache";
    if (folder.empty()) return folder;
    if (!DirExists(folder)) MkDir(folder);
    return folder;
}

// Reads a whole file; false when it cannot be opened or read.
bool ReadFile(const std::string& path, std::string* bytes) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    bytes->clear();
    char chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes->append(chunk, n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

uint32_t U32(const std::string& bytes, size_t at) {
    uint32_t v;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

// A copy of bytes [at, at + n) on the tracked heap; null when n is 0 or memory runs out (*failed).
void* Table(const std::string& bytes, size_t at, size_t n, bool* failed) {
    if (n == 0) return nullptr;
    void* t = MT_Alloc(static_cast<DWORD>(n), __FILE__, __LINE__);
    if (!t) {
        *failed = true;
        return nullptr;
    }
    std::memcpy(t, bytes.data() + at, n);
    return t;
}

}  // namespace

std::string TechIndexPath(const PTechInstance* db) {
    std::string beside = BesideName(db->dataPath);
    std::string folder = beside.substr(0, beside.rfind('/') + 1);
    // Kept beside the data file when it is current there or can be written there; otherwise under
    // the same name in the user's cache folder.
    if (!Stale(beside, db->dataPath) || access(folder.empty() ? "." : folder.c_str(), W_OK) == 0) return beside;
    std::string cache = CacheFolder();
    if (cache.empty()) return beside;
    return cache + "/" + beside.substr(beside.rfind('/') + 1);
}

void TechFreeIndex(PTechInstance* db) {
    MT_Free(db->indexPool, __FILE__, __LINE__);
    MT_Free(db->indexAtts, __FILE__, __LINE__);
    MT_Free(db->indexEntries, __FILE__, __LINE__);
    db->indexPool = nullptr;
    db->indexAtts = nullptr;
    db->indexEntries = nullptr;
    db->indexAttCount = 0;
    db->indexPoolSize = 0;
    db->indexEntryCount = 0;
}

int TechLoadIndex(PTechInstance* db) {
    TechFreeIndex(db);
    std::string path = TechIndexPath(db);
    std::string bytes;
    if (!ReadFile(path, &bytes)) {
        PDEBUG_REPORT(Error, PDebug::FormatOutputString("PTech: File not found. %s : %s", "fopenIndexFile()",
                                                        path.c_str()));
        PDEBUG_REPORT(Error, PDebug::FormatOutputString("PTech: File not found. %s : %s", "LoadIndex()", ""));
        return PTECH_ERR_FILE;
    }
    // The layout: P, pool, A, A attribute records, entries to the end; every count is checked
    // against the file's length before anything is taken from it.
    const uint64_t length = bytes.size();
    bool damaged = length < 8;
    uint64_t pool = 0, atts = 0, entries = 0;
    if (!damaged) {
        pool = U32(bytes, 0);
        damaged = 8 + pool > length;
    }
    if (!damaged) {
        atts = U32(bytes, 4 + pool);
        damaged = atts > 0x7FFFFFFF || 8 + pool + 12 * atts > length;
    }
    if (!damaged) {
        uint64_t rest = length - (8 + pool + 12 * atts);
        damaged = rest % 8 != 0;
        entries = rest / 8;
    }
    if (!damaged && pool > 0) damaged = bytes[4 + pool - 1] != '\0';
    uint64_t sum = 0;
    for (uint64_t i = 0; !damaged && i < atts; ++i) {
        TechIndexAtt att;
        std::memcpy(&att, bytes.data() + 8 + pool + 12 * i, sizeof att);
        damaged = att.first != sum;
        sum += att.count;
    }
    damaged = damaged || sum != entries;
    for (uint64_t i = 0; !damaged && i < entries; ++i) {
        TechIndexEntry e;
        std::memcpy(&e, bytes.data() + 8 + pool + 12 * atts + 8 * i, sizeof e);
        damaged = e.nameOffset >= pool;
    }
    if (damaged) {
        PDEBUG_REPORT(Error, PDebug::FormatOutputString("PTech: Index file is damaged. %s : %s", "LoadIndex()",
                                                        path.c_str()));
        return -1;
    }
    bool failed = false;
    db->indexPool = static_cast<char*>(Table(bytes, 4, pool, &failed));
    db->indexAtts = static_cast<TechIndexAtt*>(Table(bytes, 8 + pool, 12 * atts, &failed));
    db->indexEntries = static_cast<TechIndexEntry*>(Table(bytes, 8 + pool + 12 * atts, 8 * entries, &failed));
    if (failed) {
        TechFreeIndex(db);
        PDEBUG_REPORT(Error, PDebug::FormatOutputString("PTech: Cannot allocate memory. %s", "LoadIndex()"));
        return 0;
    }
    for (uint64_t i = 0; i < entries; ++i) db->indexEntries[i].cls[3] = '\0';
    db->indexPoolSize = static_cast<uint32_t>(pool);
    db->indexEntryCount = static_cast<uint32_t>(entries);
    db->indexAttCount = static_cast<int32_t>(atts);
    return 0;
}

int TechIndexLookup(const PTechInstance* db, int attid, const char* code, char* cls, char* name, int nameSize) {
    const TechIndexAtt* att = nullptr;
    for (int i = 0; i < db->indexAttCount && !att; ++i)
        if (db->indexAtts[i].attid == attid) att = &db->indexAtts[i];
    if (!att) return 0;
    for (uint32_t k = att->first; k < att->first + att->count; ++k) {
        const TechIndexEntry& e = db->indexEntries[k];
        if (cls[0] && std::strncmp(e.cls, cls, 4) != 0) continue;
        const char* pattern = db->indexPool + e.nameOffset;
        if (!TechMatch(db, code, pattern)) continue;
        std::memcpy(cls, e.cls, 4);
        std::strncpy(name, pattern, static_cast<size_t>(nameSize) - 1);
        name[nameSize - 1] = '\0';
        return 1;
    }
    name[0] = '\0';
    return -1;
}

bool Tech_IndexUpdateNeeded(TechDb h) {
    PTechInstance* db = TechCheck(h, "Tech_fIndexNeedsUpdate()");
    if (!db) return false;
    return Stale(TechIndexPath(db), db->dataPath);
}

int Tech_UseIndex(TechDb h, bool force, int* leaveOut, int leaveOutCount) {
    PTechInstance* db = TechEnter(h, "Tech_UseIndex()");
    if (!db) return 0;
    if (!force && !Stale(TechIndexPath(db), db->dataPath)) {
        int loaded = TechLoadIndex(db);
        if (loaded != -1) return loaded;
        // A damaged index file is built again.
    }
    int built = TechBuildIndex(db, leaveOut, leaveOutCount);
    if (built != 0) return built;
    int loaded = TechLoadIndex(db);
    return loaded == -1 ? PTECH_ERR_FILE : loaded;
}
