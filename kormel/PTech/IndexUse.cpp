// The name index of a technical database in use: where its file lies, whether it is current for
// the data file (it carries the data file's write time as its own), reading it (checked
// against its own counts, so a damaged file is never read past its end), the lookup the
// attribute readers make, and Tech_UseIndex.
#include "PTech/internal/TechInstance.h"

#include "PLib/MemoryTrack.h"
#include "PLib/PDebug.h"

#include <winport.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace kormel::tech {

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

// The folder of cached indexes: "zefora/index" in the user's cache folder (XDG_CACHE_HOME, else
// ~/.cache); empty when neither is known.
std::string CacheFolder() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    std::string folder;
    if (xdg && *xdg == '/') folder = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home == '/') folder = std::string(home) + "/.cache";
    return folder.empty() ? folder : folder + "/zefora/index";
}

// FNV-1a over the bytes, as 16 hexadecimal digits: a short name for a full path.
std::string PathHash(const std::string& text) {
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
    return digits;
}

// Reads a whole file through the layer (sharing delete, so that a replacement is never refused
// because of this reader); with limit, at most that many bytes. False when it cannot be read.
bool ReadFile(const std::string& path, std::string* bytes, size_t limit = 0) {
    HANDLE f = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    bytes->clear();
    char chunk[65536];
    DWORD got = 0;
    bool ok = true;
    while ((limit == 0 || bytes->size() < limit) && (ok = ::ReadFile(f, chunk, sizeof chunk, &got, nullptr)) && got > 0)
        bytes->append(chunk, got);
    CloseHandle(f);
    if (limit != 0 && bytes->size() > limit) bytes->resize(limit);
    return ok;
}

// True when the file at path is an index built for the data file as it is now: the builder gives
// it the data file's write time, so a data file written since, or replaced by an older copy, has
// another time than its index.
bool Current(const PTechInstance* db, const std::string& path) {
    uint64_t data = 0, index = 0;
    return TechFileWriteTime(db->dataPath, &data) && TechFileWriteTime(path.c_str(), &index) && data == index;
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

std::string TechIndexBeside(const PTechInstance* db) { return BesideName(db->dataPath); }

std::string TechIndexInCache(const PTechInstance* db) {
    std::string folder = CacheFolder();
    if (folder.empty()) return folder;
    char full[MAX_PATH];
    DWORD n = GetFullPathNameA(db->dataPath, sizeof full, full, nullptr);
    std::string key = n > 0 && n < sizeof full ? winport::NativePath(full) : winport::NativePath(db->dataPath);
    std::string beside = BesideName(db->dataPath);
    return folder + "/" + PathHash(key) + "-" + beside.substr(beside.rfind('/') + 1);
}

bool TechFileWriteTime(const char* path, uint64_t* time) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data)) return false;
    *time = (static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
    return true;
}

std::string TechCurrentIndex(const PTechInstance* db) {
    std::string beside = TechIndexBeside(db);
    if (Current(db, beside)) return beside;
    std::string cached = TechIndexInCache(db);
    if (!cached.empty() && Current(db, cached)) return cached;
    return std::string();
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

int TechLoadIndex(PTechInstance* db, const std::string& path) {
    TechFreeIndex(db);
    std::string file;
    if (!ReadFile(path, &file)) {
        PDEBUG_REPORT(Error, PDebug::FormatOutputString("PTech: File not found. %s : %s", "fopenIndexFile()",
                                                        path.c_str()));
        PDEBUG_REPORT(Error, PDebug::FormatOutputString("PTech: File not found. %s : %s", "LoadIndex()", ""));
        return PTECH_ERR_FILE;
    }
    const std::string& bytes = file;
    // P, pool, A, A attribute records, entries to the end; every count is checked against the
    // file's length before anything is taken from it.
    const uint64_t kAtt = sizeof(TechIndexAtt), kEntry = sizeof(TechIndexEntry);
    const uint64_t length = bytes.size();
    bool damaged = length < 8;
    uint64_t pool = 0, atts = 0, entries = 0;
    if (!damaged) {
        pool = U32(bytes, 0);
        damaged = 8 + pool > length;
    }
    if (!damaged) {
        atts = U32(bytes, 4 + pool);
        damaged = atts > 0x7FFFFFFF || 8 + pool + kAtt * atts > length;
    }
    if (!damaged) {
        uint64_t rest = length - (8 + pool + kAtt * atts);
        damaged = rest % kEntry != 0;
        entries = rest / kEntry;
    }
    if (!damaged && pool > 0) damaged = bytes[4 + pool - 1] != '\0';
    uint64_t sum = 0;
    for (uint64_t i = 0; !damaged && i < atts; ++i) {
        TechIndexAtt att;
        std::memcpy(&att, bytes.data() + 8 + pool + kAtt * i, sizeof att);
        damaged = att.first != sum;
        sum += att.count;
    }
    damaged = damaged || sum != entries;
    for (uint64_t i = 0; !damaged && i < entries; ++i) {
        TechIndexEntry e;
        std::memcpy(&e, bytes.data() + 8 + pool + kAtt * atts + kEntry * i, sizeof e);
        damaged = e.nameOffset >= pool;
    }
    if (damaged) {
        PDEBUG_REPORT(Error, PDebug::FormatOutputString("PTech: Index file is damaged. %s : %s", "LoadIndex()",
                                                        path.c_str()));
        return kTechIndexDamaged;
    }
    bool failed = false;
    db->indexPool = static_cast<char*>(Table(bytes, 4, pool, &failed));
    db->indexAtts = static_cast<TechIndexAtt*>(Table(bytes, 8 + pool, kAtt * atts, &failed));
    db->indexEntries = static_cast<TechIndexEntry*>(Table(bytes, 8 + pool + kAtt * atts, kEntry * entries, &failed));
    if (failed) {
        TechFreeIndex(db);
        PDEBUG_REPORT(Error, PDebug::FormatOutputString("PTech: Cannot allocate memory. %s", "LoadIndex()"));
        return PTECH_ERR_ALLOC;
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

}  // namespace kormel::tech

using namespace kormel::tech;

bool Tech_IndexUpdateNeeded(TechDb h) {
    TechRef db = TechCheck(h, "Tech_fIndexNeedsUpdate()");
    if (!db) return false;
    return TechCurrentIndex(db).empty();
}

int Tech_UseIndex(TechDb h, bool force, int* leaveOut, int leaveOutCount) {
    TechRef db = TechEnter(h, "Tech_UseIndex()");
    if (!db) return PTECH_ERR_HANDLE;
    TechForgetReads(db);
    if (!force) {
        std::string current = TechCurrentIndex(db);
        int loaded = current.empty() ? kTechIndexDamaged : TechLoadIndex(db, current);
        if (loaded != kTechIndexDamaged) return loaded;
        // A missing, stale or damaged index file is built again.
    }
    std::string written;
    int built = TechBuildIndex(db, leaveOut, leaveOutCount, &written);
    if (built != 0) return built;
    int loaded = TechLoadIndex(db, written);
    return loaded == kTechIndexDamaged ? PTECH_ERR_FILE : loaded;
}
