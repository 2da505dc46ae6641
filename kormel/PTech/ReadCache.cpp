// The read cache of an open technical database: the typed reads by class and object name that the
// business logic repeats for every new project (the settings' defaults and limits) are answered
// from memory after the first. The database is read-only through this interface; what may change
// an answer (a write through a lent engine handle, another name index, other matching sets)
// empties the cache, and closing the database drops it with the instance.
#include "PTech/internal/TechInstance.h"

#include <cstring>

namespace kormel::tech {

namespace {

// Entries kept at most; a full cache starts again empty, so names read from outside input (a
// project's product codes) cannot grow it without bound.
constexpr size_t kMaxCachedReads = 4096;

// The key of a read: the class as the engine is given it (three characters at most), the object
// name, the attribute ID and the width read.
std::string ReadKey(const char* cls, const char* name, int attid, int width) {
    std::string key(cls, strnlen(cls, 3));
    key += '\0';
    key += name;
    key += '\0';
    key.append(reinterpret_cast<const char*>(&attid), sizeof attid);
    key += static_cast<char>(width);
    return key;
}

}  // namespace

bool TechCachedRead(PTechInstance* db, const char* cls, const char* name, int attid, void* value, int width,
                    TechTypedRead read) {
    if (!cls || !cls[0] || !name || width < 1 || width > 8) return read(db, cls, name, attid, value, width);
    const std::string key = ReadKey(cls, name, attid, width);
    uint64_t generation = 0;
    {
        std::lock_guard<std::mutex> hold(db->reads.lock);
        generation = db->reads.generation;
        auto at = db->reads.values.find(key);
        if (at != db->reads.values.end()) {
            if (at->second.found) std::memcpy(value, at->second.bytes, static_cast<size_t>(width));
            return at->second.found;
        }
    }
    TechReadCache::Value got;
    got.found = read(db, cls, name, attid, got.bytes, width);
    if (got.found) std::memcpy(value, got.bytes, static_cast<size_t>(width));
    std::lock_guard<std::mutex> hold(db->reads.lock);
    if (db->reads.generation != generation) return got.found;
    if (db->reads.values.size() >= kMaxCachedReads) db->reads.values.clear();
    db->reads.values.emplace(key, got);
    return got.found;
}

void TechForgetReads(PTechInstance* db) {
    std::lock_guard<std::mutex> hold(db->reads.lock);
    db->reads.values.clear();
    ++db->reads.generation;
}

}  // namespace kormel::tech
