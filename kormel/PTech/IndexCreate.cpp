// Building the name index of a technical database: every attribute of every record is listed
// under its ID with the record's class and name, each ID's list ordered from the most specific
// pattern to the most general, and written as the index file through the layer's safe
// replacement, with the data file's permissions and its write time, beside the data file or, when
// its folder cannot be written, in the user's cache folder.
#include "PTech/internal/TechInstance.h"

#include "PLib/Files.h"
#include "PLib/PDebug.h"

#include <winport.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace kormel::tech {

namespace {

struct Entry {
    std::string name;
    char cls[4];
};

// Inserts into a list kept from the most general pattern to the most specific: before the first
// entry that sorts before the new one, or before the first equal one of the same class.
void InsertEntry(const PTechInstance* db, std::vector<Entry>& list, const Entry& e) {
    for (size_t i = 0; i < list.size(); ++i) {
        int c = cmppcode(db, e.name.c_str(), list[i].name.c_str());
        if (c == 1 || (c == 0 && std::memcmp(list[i].cls, e.cls, 4) == 0)) {
            list.insert(list.begin() + static_cast<long>(i), e);
            return;
        }
    }
    list.push_back(e);
}

void Put32(std::string& out, uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); }

// Writes the index through the layer's safe replacement, readable by whoever may read the data
// file; the folder is made first when it is missing (the cache folder). The index then takes the
// data file's write time (dataTime), which marks it as built for the data file as it was; when the
// time cannot be set the index is written but not current, and the next use builds it again.
bool WriteIndex(const PTechInstance* db, const std::string& path, const std::string& bytes, uint64_t dataTime) {
    if (path.empty()) return false;
    std::string folder = path.substr(0, path.rfind('/') + 1);
    if (!folder.empty() && !DirExists(folder) && MkDir(folder) > 1) return false;
    int mode = winport::FileModeOf(db->dataPath);
    if (winport::ReplaceFileContents(path, bytes, mode == winport::kKeepFileMode ? mode : (mode & 0666)) != 0)
        return false;
    HANDLE f = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f != INVALID_HANDLE_VALUE) {
        FILETIME time;
        time.dwLowDateTime = static_cast<DWORD>(dataTime & 0xFFFFFFFFu);
        time.dwHighDateTime = static_cast<DWORD>(dataTime >> 32);
        SetFileTime(f, nullptr, nullptr, &time);
        CloseHandle(f);
    }
    return true;
}

}  // namespace

int TechBuildIndex(PTechInstance* db, const int* leaveOut, int leaveOutCount, std::string* written) {
    uint64_t dataTime = 0;
    if (!TechFileWriteTime(db->dataPath, &dataTime)) {
        PDEBUG_REPORT(Error, PDebug::FormatOutputString("PTech: File not found. %s : %s", "Tech_UseIndex()",
                                                        db->dataPath));
        return PTECH_ERR_FILE;
    }
    const vdfilehandle fh = db->engineFile;
    std::map<int, std::vector<Entry>> lists;  // by attribute ID, ascending
    std::set<std::string, std::greater<std::string>> names;

    vdrecord rec = vdfirstrec(fh);
    while (rec) {
        Entry e{};
        char cls[4] = {};
        char name[1024];
        if (TechReadClassID(db, rec, cls, name, sizeof name) == 0) {
            // The class as text: its blank padding cut.
            for (int i = 3; i >= 0 && (cls[i] == ' ' || cls[i] == '\0'); --i) cls[i] = '\0';
            std::memcpy(e.cls, cls, 4);
            e.name = name;
            vdattID id = 0;
            uint16_t count = 0;
            void* copy = vdcopyfirstatt(fh, rec, &id, &count, nullptr, 0);
            while (copy && count > 0) {
                vdreleaseatt(copy);
                int attid = id < 0 ? -id : id;
                if (std::find(leaveOut, leaveOut + (leaveOut ? leaveOutCount : 0), attid) ==
                    leaveOut + (leaveOut ? leaveOutCount : 0)) {
                    names.insert(e.name);
                    InsertEntry(db, lists[attid], e);
                }
                copy = vdcopynextatt(fh, rec, &id, &count, nullptr, 0);
            }
            if (copy) vdreleaseatt(copy);
        }
        vdrecord next = vdnextrec(fh, rec);
        vdreleaserec(rec);
        rec = next;
    }

    std::string pool;
    std::map<std::string, uint32_t> offsets;
    for (const std::string& n : names) {
        offsets[n] = static_cast<uint32_t>(pool.size());
        pool.append(n);
        pool.push_back('\0');
    }
    std::string bytes;
    Put32(bytes, static_cast<uint32_t>(pool.size()));
    bytes += pool;
    Put32(bytes, static_cast<uint32_t>(lists.size()));
    uint32_t first = 0;
    for (const auto& [attid, list] : lists) {
        Put32(bytes, static_cast<uint32_t>(attid));
        Put32(bytes, first);
        Put32(bytes, static_cast<uint32_t>(list.size()));
        first += static_cast<uint32_t>(list.size());
    }
    // Each list is stored reversed: most specific first.
    for (const auto& [attid, list] : lists) {
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            Put32(bytes, offsets[it->name]);
            bytes.append(it->cls, 4);
        }
    }

    // Beside the data file, or in the cache folder when its folder cannot be written.
    std::string beside = TechIndexBeside(db);
    std::string cached = TechIndexInCache(db);
    if (WriteIndex(db, beside, bytes, dataTime)) {
        *written = beside;
    } else if (WriteIndex(db, cached, bytes, dataTime)) {
        *written = cached;
    } else {
        PDEBUG_REPORT(Error, PDebug::FormatOutputString("PTech: File not found. %s : %s", "fopenIndexFile()",
                                                        beside.c_str()));
        PDEBUG_REPORT(Error, PDebug::FormatOutputString("PTech: File not found. %s : %s", "Tech_UseIndex()", ""));
        return PTECH_ERR_FILE;
    }
    return 0;
}

}  // namespace kormel::tech
