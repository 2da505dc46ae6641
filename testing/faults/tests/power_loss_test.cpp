// Power loss: the write-side calls of project saves, engine writes and registry changes are
// recorded (by the preload library beside this test), and the states a power loss may leave are
// rebuilt from the record under POSIX's rule: what a file was given after its last sync may be
// lost, or kept in part, torn at 512-byte boundaries, in any order; a name made, renamed or
// removed lasts only once its folder was synced. Each state is opened with the system's own
// readers in a fresh process and must hold the content of before or after the call in progress,
// and after a call returned only the content after it (the in-use mark of a project file
// excepted, which may read as before). The states are sampled; ZEF_POWERLOSS_STATES sets how
// many a workload tries (a long run: 100000).
//
// Also a kill: a journal left by a writer that died, then another project saved over the file by
// its name, must never be applied to the new file.
#include "PProj/PProj.h"
#include "workloads.h"

#include <gtest/gtest.h>
#include <vorda.h>
#include <winport.h>
#include <zeftest/files.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <signal.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace faults;

// ---- the record ------------------------------------------------------------------------------

// The control functions of the preload library; null when it is not loaded.
struct Recorder {
    void (*arm)(const char* under, const char* into) = nullptr;
    void (*mark)(long n) = nullptr;
    void (*pause)(int pause) = nullptr;
    void (*translate)(const uint64_t* from, const uint64_t* to, size_t n) = nullptr;
    Recorder() {
        translate = reinterpret_cast<decltype(translate)>(dlsym(RTLD_DEFAULT, "zef_record_translate"));
        arm = reinterpret_cast<decltype(arm)>(dlsym(RTLD_DEFAULT, "zef_record_arm"));
        mark = reinterpret_cast<decltype(mark)>(dlsym(RTLD_DEFAULT, "zef_record_mark"));
        pause = reinterpret_cast<decltype(pause)>(dlsym(RTLD_DEFAULT, "zef_record_pause"));
    }
    bool Loaded() const { return arm && mark && pause && translate; }
};

const Recorder& TheRecorder() {
    static Recorder recorder;
    return recorder;
}

// One recorded call, as recordwrites.c writes it.
enum Kind : uint8_t {
    kCreated = 1, kWritten, kCut, kSynced, kFolderSynced, kRenamed, kRemoved, kFolderMade, kLinked, kMark
};
struct Event {
    Kind kind;
    uint64_t file, offset;
    std::string path, second, data;
};

std::vector<Event> ReadTrace(const std::string& path) {
    const std::string bytes = zeftest::ReadWholeFile(path);
    std::vector<Event> events;
    size_t at = 0;
    auto take = [&](void* to, size_t n) {
        if (at + n > bytes.size()) return false;
        std::memcpy(to, bytes.data() + at, n);
        at += n;
        return true;
    };
    for (;;) {
        Event e;
        uint8_t kind;
        uint32_t size;
        uint16_t first, other;
        if (!take(&kind, 1) || !take(&e.file, 8) || !take(&e.offset, 8) || !take(&size, 4) || !take(&first, 2) ||
            !take(&other, 2) || at + first + other + size > bytes.size())
            break;
        e.kind = static_cast<Kind>(kind);
        e.path = bytes.substr(at, first);
        e.second = bytes.substr(at + first, other);
        e.data = bytes.substr(at + first + other, size);
        at += first + other + size;
        events.push_back(std::move(e));
    }
    return events;
}

// ---- the disk under POSIX's rule --------------------------------------------------------------

const size_t kSector = 512;

std::string FolderOf(const std::string& path) { return path.substr(0, path.find_last_of('/')); }
std::string NameOf(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// What the disk holds of one file: its content as of its last sync, and what it was given since.
struct File {
    struct Change {
        bool cut;
        uint64_t offset;  // where written, or the size cut to
        std::string data;
    };
    std::string durable, current;
    std::vector<Change> pending;
};

// What a folder holds: names of files (their inode) and of folders (inode 0).
struct Folder {
    struct Entry {
        bool folder;
        uint64_t file;
    };
    struct Change {
        enum { kAdd, kRemove, kRename } kind;
        std::string name, to;
        Entry entry;
    };
    std::map<std::string, Entry> durable, current;
    std::vector<Change> pending;
};

void Put(std::string& content, uint64_t offset, const std::string& data) {
    if (content.size() < offset + data.size()) content.resize(offset + data.size(), '\0');
    content.replace(offset, data.size(), data);
}

// The files and folders under the test's folder, as the record goes on. Files are told apart by
// an id of their own, as an inode number is used again for a file made after one was removed.
struct Disk {
    std::map<uint64_t, File> files;                 // by id
    std::map<uint64_t, uint64_t> idOf, inodeOf;     // inode number -> the id of the live file; back
    std::map<std::string, Folder> folders;
    std::string root;

    // Everything under root, all of it durable.
    explicit Disk(const std::string& top) : root(top) {
        folders[root];
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            const std::string path = entry.path().string();
            struct stat st;
            lstat(path.c_str(), &st);
            Folder::Entry e{entry.is_directory(), entry.is_directory() ? 0 : NewFile(st.st_ino)};
            if (e.folder) folders[path];
            else files[e.file].durable = files[e.file].current = zeftest::ReadWholeFile(path);
            folders[FolderOf(path)].durable[NameOf(path)] = e;
            folders[FolderOf(path)].current[NameOf(path)] = e;
        }
    }

    uint64_t NewFile(uint64_t inode) {
        const uint64_t id = files.size() + 1;
        files[id];
        idOf[inode] = id;
        inodeOf[id] = inode;
        return id;
    }
    File& FileOf(uint64_t inode) {
        const auto found = idOf.find(inode);
        return files[found == idOf.end() ? NewFile(inode) : found->second];
    }

    void Name(const std::string& path, const Folder::Change& change) {
        Folder& folder = folders[FolderOf(path)];
        folder.pending.push_back(change);
        if (change.kind == Folder::Change::kRemove) folder.current.erase(change.name);
        else folder.current[change.name] = change.entry;
    }

    void Apply(const Event& e) {
        switch (e.kind) {
        case kCreated:
            Name(e.path, {Folder::Change::kAdd, NameOf(e.path), "", {false, NewFile(e.file)}});
            break;
        case kWritten: {
            File& f = FileOf(e.file);
            Put(f.current, e.offset, e.data);
            f.pending.push_back({false, e.offset, e.data});
            break;
        }
        case kCut: {
            File& f = FileOf(e.file);
            f.current.resize(e.offset, '\0');
            f.pending.push_back({true, e.offset, ""});
            break;
        }
        case kSynced: {
            File& f = FileOf(e.file);
            f.durable = f.current;
            f.pending.clear();
            break;
        }
        case kFolderSynced: {
            Folder& folder = folders[e.path];
            folder.durable = folder.current;
            folder.pending.clear();
            break;
        }
        case kRenamed: {
            Folder& from = folders[FolderOf(e.path)];
            const auto found = from.current.find(NameOf(e.path));
            if (found == from.current.end()) break;
            const Folder::Entry entry = found->second;
            if (FolderOf(e.path) == FolderOf(e.second)) {
                from.pending.push_back({Folder::Change::kRename, NameOf(e.path), NameOf(e.second), entry});
                from.current.erase(NameOf(e.path));
                from.current[NameOf(e.second)] = entry;
            } else {
                Name(e.path, {Folder::Change::kRemove, NameOf(e.path), "", entry});
                Name(e.second, {Folder::Change::kAdd, NameOf(e.second), "", entry});
            }
            break;
        }
        case kRemoved:
            Name(e.path, {Folder::Change::kRemove, NameOf(e.path), "", {}});
            break;
        case kFolderMade:
            folders[e.path];
            Name(e.path, {Folder::Change::kAdd, NameOf(e.path), "", {true, 0}});
            break;
        case kLinked: {
            const auto& current = folders[FolderOf(e.path)].current;
            const auto found = current.find(NameOf(e.path));
            if (found != current.end()) Name(e.second, {Folder::Change::kAdd, NameOf(e.second), "", found->second});
            break;
        }
        case kMark: break;
        }
    }

    // The files written out for a state: the inode each got, and the one it had on the disk.
    struct Inodes {
        std::vector<uint64_t> now, recorded;
    };

    // A state a power loss now may leave: each change since the last sync kept with the chance
    // `keep`, a write piece by piece at sector boundaries. Written out under root, which is
    // emptied first; the files are new ones, so their inodes are answered.
    Inodes WriteState(std::mt19937& random, double keep) const {
        std::bernoulli_distribution kept(keep);
        std::filesystem::remove_all(root);
        std::filesystem::create_directory(root);
        Inodes inodes;
        WriteFolder(root, random, kept, &inodes);
        return inodes;
    }

    void WriteFolder(const std::string& path, std::mt19937& random, std::bernoulli_distribution& kept, Inodes* inodes) const {
        const auto found = folders.find(path);
        if (found == folders.end()) return;
        std::map<std::string, Folder::Entry> names = found->second.durable;
        for (const Folder::Change& change : found->second.pending) {
            if (!kept(random)) continue;
            if (change.kind == Folder::Change::kAdd) names[change.name] = change.entry;
            else if (change.kind == Folder::Change::kRemove) names.erase(change.name);
            else if (names.count(change.name)) {
                names[change.to] = names[change.name];
                names.erase(change.name);
            }
        }
        for (const auto& [name, entry] : names) {
            const std::string child = path + "/" + name;
            if (entry.folder) {
                std::filesystem::create_directory(child);
                WriteFolder(child, random, kept, inodes);
                continue;
            }
            const auto file = files.find(entry.file);
            std::string content = file == files.end() ? std::string() : file->second.durable;
            if (file != files.end()) {
                for (const File::Change& change : file->second.pending) {
                    if (change.cut) {
                        if (kept(random)) content.resize(change.offset, '\0');
                        continue;
                    }
                    for (size_t at = 0; at < change.data.size();) {
                        const size_t end = std::min(change.data.size(), (change.offset + at) / kSector * kSector + kSector - change.offset);
                        if (kept(random)) Put(content, change.offset + at, change.data.substr(at, end - at));
                        at = end;
                    }
                }
            }
            zeftest::WriteWholeFile(child, content);
            struct stat st;
            lstat(child.c_str(), &st);
            inodes->now.push_back(st.st_ino);
            inodes->recorded.push_back(inodeOf.at(entry.file));
        }
    }
};

// ---- workloads --------------------------------------------------------------------------------

// A workload: `prepare` makes its files in the folder; `run` makes its calls, telling `call`
// before (true) and after (false) each one, and answers the first failure (0 when all succeeded);
// `state` reads the files as a fresh process does, the in-use mark left out.
struct Workload {
    const char* name;
    std::function<void(const std::string& dir)> prepare;
    std::function<int(const std::string& dir, const std::function<void(bool starts)>& call)> run;
    std::function<std::string(const std::string& dir)> state;
};

// Runs `work` as one call of a workload.
int Call(const std::function<void(bool)>& call, const std::function<int()>& work) {
    call(true);
    const int result = work();
    call(false);
    return result;
}

// A new project instance (its handle, or 0), the engine silenced.
int NewProject() {
    vdsetwarningmode(0);
    int h = 0;
    return Proj_CreateDb(&h, ProjectDictionary().c_str(), 0) == 0 ? h : 0;
}

// A project file as the project interface opens it (its answer) and as the engine reads it.
std::string ProjectFile(const std::string& path) {
    const int h = NewProject();
    const int opened = Proj_OpenFile(h, path.c_str(), PROJ_MODE_READ);
    Proj_ReleaseDb(h);
    return "opened " + std::to_string(opened) + "\n" + Records(path, true);
}

std::string ProjectFiles(const std::string& dir) {
    return "a.prj:\n" + ProjectFile(dir + "/a.prj") + "b.prj:\n" + ProjectFile(dir + "/b.prj");
}

void PrepareProjects(const std::string& dir) {
    PrepareProject(dir);
    int h = 0;
    Proj_CreateDb(&h, ProjectDictionary().c_str(), 0);
    Proj_SetStringAtt(h, 0, 1501, "Another project");
    Proj_CreatePage(h, true, 1000000);
    Proj_SaveAsFile(h, (dir + "/b.prj").c_str());
    Proj_CloseFile(h, false);
    Proj_ReleaseDb(h);
}

const Workload kProjectSaveAs = {
    "project save as over another file", PrepareProjects,
    [](const std::string& dir, const std::function<void(bool)>& call) {
        const int h = NewProject();
        if (Proj_OpenFile(h, (dir + "/a.prj").c_str(), PROJ_MODE_READ) != 0) return -1;
        Proj_SetStringAtt(h, 0, 1501, "Office block, saved as");
        return Call(call, [&] { return Proj_SaveAsFile(h, (dir + "/b.prj").c_str()); });
    },
    ProjectFiles};

// Opened for writing (the mark set), saved in place twice, closed (the mark cleared).
const Workload kProjectSavesInPlace = {
    "project opened, saved in place twice and closed", PrepareProjects,
    [](const std::string& dir, const std::function<void(bool)>& call) {
        const int h = NewProject();
        int result = Call(call, [&] { return Proj_OpenFile(h, (dir + "/a.prj").c_str(), PROJ_MODE_RDWR); });
        Proj_SetStringAtt(h, 0, 1501, "Office block, second floor");
        Proj_SetIntAtt(h, Proj_CreatePart(h, "POB", 2000000, 0), 1239, 7);
        if (result == 0) result = Call(call, [&] { return Proj_SaveFile(h); });
        Proj_DeletePage(h, 4000000);
        if (result == 0) result = Call(call, [&] { return Proj_SaveFile(h); });
        if (result == 0) result = Call(call, [&] { return Proj_CloseFile(h, false); });
        return result;
    },
    ProjectFiles};

std::string DataFile(const std::string& dir) { return Records(dir + "/data.vd"); }

// One write of the engine: the kind of change by `i` (a record changed within its place, made
// longer, a new one, one that goes out of line, a deletion).
int16_t EngineWrite(vdfilehandle fh, int i) {
    const int32_t number = (i % 40 + 1) * 10;
    switch (i % 5) {
    case 0: {
        const int32_t value = i;
        return vdsaveatt(fh, nullptr, &number, 1210, &value, 1);
    }
    case 1: return SaveRecord(fh, number, 60 + number % 7 * 20 + 30);
    case 2: return SaveRecord(fh, number + 5, 100);
    case 3: return SaveRecord(fh, number + 7, 900);
    default: {
        const int32_t gone = number + 5 - 20;
        const int16_t result = vddeleterec(fh, nullptr, &gone);
        return result == 1 ? 0 : result;
    }
    }
}

const Workload kEngineWrites = {
    "30 single engine writes", PrepareDataFile,
    [](const std::string& dir, const std::function<void(bool)>& call) {
        vdsetwarningmode(0);
        const vdfilehandle fh = vdopendatabase(ProjectDictionary().c_str(), (dir + "/data.vd").c_str(), 0);
        int result = 0;
        for (int i = 0; i < 30 && result == 0; ++i) result = Call(call, [&] { return EngineWrite(fh, i); });
        vdclosedatabase(fh);
        return result;
    },
    DataFile};

const Workload kEngineBatches = {
    "two quick-update batches of 200 writes", PrepareDataFile,
    [](const std::string& dir, const std::function<void(bool)>& call) {
        vdsetwarningmode(0);
        const vdfilehandle fh = vdopendatabase(ProjectDictionary().c_str(), (dir + "/data.vd").c_str(), 0);
        int result = 0;
        for (int batch = 0; batch < 2 && result == 0; ++batch)
            result = Call(call, [&] {
                int16_t r = vdbeginquickupdate(fh);
                for (int i = 0; i < 200 && r == 0; ++i) r = EngineWrite(fh, batch * 200 + i);
                const int16_t ended = vdendquick(fh);
                return r != 0 ? r : ended;
            });
        vdclosedatabase(fh);
        return result;
    },
    DataFile};

const Workload kRegistry = {
    "registry values in a new store", [](const std::string&) {},
    [](const std::string& dir, const std::function<void(bool)>& call) {
        UseConfigIn(dir);
        int result = Call(call, [] { return static_cast<int>(SetValue("Language", "1")); });
        if (result == 0) result = Call(call, [] { return static_cast<int>(SetValue("Units", "SI")); });
        return result;
    },
    [](const std::string& dir) {
        UseConfigIn(dir);
        winport::ForgetRegistryCache();
        return RegistryValues();
    }};

// ---- the walk ----------------------------------------------------------------------------------

// The first line in which `found` differs from `expected`, with its number.
std::string Difference(const std::string& found, const std::string& expected) {
    size_t line = 1, at = 0;
    for (; at < found.size() && at < expected.size() && found[at] == expected[at]; ++at)
        if (found[at] == '\n') ++line;
    auto lineAt = [](const std::string& text, size_t at) {
        const size_t start = text.rfind('\n', at ? at - 1 : 0);
        const size_t begin = start == std::string::npos || at == 0 ? 0 : start + 1;
        return text.substr(begin, std::min<size_t>(160, text.find('\n', begin) - begin));
    };
    return "line " + std::to_string(line) + ": found \"" + lineAt(found, at) + "\", expected \"" + lineAt(expected, at) + "\"";
}

// The recorded calls up to `end`, one a line.
std::string Calls(const std::vector<Event>& events, size_t end) {
    static const char* const kNames[] = {"", "create", "write", "cut", "sync", "sync folder", "rename", "remove", "make folder", "link", "mark"};
    std::string text;
    for (size_t i = 0; i < end && i < events.size(); ++i) {
        const Event& e = events[i];
        text += std::to_string(i) + " " + kNames[e.kind] + " " + (e.kind == kMark ? (e.offset == 1 ? "call" : "returned") : "") +
                NameOf(e.path) + (e.second.empty() ? "" : " -> " + NameOf(e.second)) +
                (e.file ? " file " + std::to_string(e.file % 100000) : "") +
                (e.kind == kWritten ? " at " + std::to_string(e.offset) + " " + std::to_string(e.data.size()) + " bytes" : "") +
                (e.kind == kCut ? " to " + std::to_string(e.offset) : "") + "\n";
    }
    return text;
}

// How many states a workload tries.
size_t StatesToTry() {
    const char* text = std::getenv("ZEF_POWERLOSS_STATES");
    return text && std::atol(text) > 0 ? static_cast<size_t>(std::atol(text)) : 240;
}

void WalkPowerLosses(const Workload& w) {
    zeftest::TempDir root("powerloss-");
    const std::string dir = root.file("run"), trace = root.file("trace");
    std::filesystem::create_directory(dir);
    InChild([&] {
        w.prepare(dir);
        return std::string();
    });
    const Disk before(dir);

    // The record, and the state before the first call and after each.
    std::vector<std::string> states;
    const std::string answer = InChild([&] {
        const Recorder& recorder = TheRecorder();
        std::string text;
        auto putState = [&] {
            const std::string state = w.state(dir);
            text += std::to_string(state.size()) + "\n" + state;
        };
        putState();
        recorder.arm(dir.c_str(), trace.c_str());
        long calls = 0;
        const int result = w.run(dir, [&](bool starts) {
            recorder.mark(starts ? 1 : 2);
            if (starts) return;
            ++calls;
            recorder.pause(1);
            putState();
            recorder.pause(0);
        });
        recorder.arm(nullptr, nullptr);
        return std::to_string(result) + "\n" + text;
    });
    const int result = std::atoi(answer.c_str());
    ASSERT_EQ(result, 0) << w.name << " fails without a power loss: " << answer.substr(0, 200);
    for (size_t at = answer.find('\n') + 1; at < answer.size();) {
        const size_t line = answer.find('\n', at);
        const size_t size = std::strtoul(answer.c_str() + at, nullptr, 10);
        states.push_back(answer.substr(line + 1, size));
        at = line + 1 + size;
    }
    const std::vector<Event> events = ReadTrace(trace);
    ASSERT_GT(events.size(), 2u);
    for (const std::string& state : states)
        ASSERT_EQ(state.find("records 0\n"), std::string::npos) << w.name << " makes a file without records";

    // Crash points: after each recorded call, sampled evenly; at each, states drawn with none of
    // the changes since the last syncs kept, all of them, or a share of them, in turn.
    std::vector<size_t> points;
    for (size_t i = 0; i <= events.size(); ++i)
        if (i == events.size() || events[i].kind != kMark) points.push_back(i);
    const size_t tries = StatesToTry();
    const size_t perPoint = std::max<size_t>(1, tries / points.size());
    const size_t step = std::max<size_t>(1, points.size() * perPoint / tries);
    std::mt19937 random(20261218);
    Disk disk = before;
    size_t applied = 0, returned = 0, tried = 0;
    bool inCall = false;
    std::map<std::string, size_t> seen;
    for (size_t p = 0; p < points.size(); p += step) {
        for (; applied < points[p]; ++applied) {
            const Event& e = events[applied];
            if (e.kind == kMark && e.offset == 1) inCall = true;
            if (e.kind == kMark && e.offset == 2) {
                inCall = false;
                ++returned;
            }
            disk.Apply(e);
        }
        for (size_t k = 0; k < perPoint; ++k) {
            const double keep = tried % 3 == 0   ? 0.0
                                : tried % 3 == 1 ? 1.0
                                                 : std::uniform_real_distribution<double>(0.05, 0.95)(random);
            const Disk::Inodes inodes = disk.WriteState(random, keep);
            // The reader sees each file as the one it was on the disk.
            const std::string now = InChild([&] {
                TheRecorder().translate(inodes.now.data(), inodes.recorded.data(), inodes.now.size());
                return w.state(dir);
            });
            ++tried;
            const bool old = now == states[returned], fresh = inCall && now == states[returned + 1];
            ++seen[old ? "old" : fresh ? "new" : "other"];
            if (old || fresh) continue;
            ADD_FAILURE() << w.name << ": a power loss after write-side call " << points[p] << " of " << events.size()
                          << " (" << returned << " calls returned" << (inCall ? ", one in progress" : "")
                          << ", changes kept with chance " << keep << ") leaves what neither before nor after holds:\n"
                          << Difference(now, states[returned])
                          << (inCall ? "\nagainst after:\n" + Difference(now, states[returned + 1]) : "")
                          << "\nthe calls:\n"
                          << Calls(events, points[p]);
            return;
        }
    }
    size_t syncs = 0, folderSyncs = 0;
    for (const Event& e : events) {
        syncs += e.kind == kSynced;
        folderSyncs += e.kind == kFolderSynced;
    }
    const size_t calls = states.size() - 1;
    std::printf("%s: %zu calls, %zu write-side calls, %.1f syncs of files and %.1f of folders a call; %zu states: %zu as "
                "after the calls that returned, %zu as after the one in progress\n",
                w.name, calls, events.size() - 2 * calls, double(syncs) / calls, double(folderSyncs) / calls, tried,
                seen["old"], seen["new"]);
}

class PowerLoss : public ::testing::TestWithParam<const Workload*> {};

TEST_P(PowerLoss, EveryStateHoldsTheOldContentOrTheNew) {
    if (RanWithPreload(TheRecorder().Loaded(), ZEF_RECORDWRITES_LIBRARY)) return;
    WalkPowerLosses(*GetParam());
}

INSTANTIATE_TEST_SUITE_P(Workloads, PowerLoss,
                         ::testing::Values(&kProjectSaveAs, &kProjectSavesInPlace, &kEngineWrites, &kEngineBatches,
                                           &kRegistry),
                         [](const ::testing::TestParamInfo<const Workload*>& info) {
                             std::string name;
                             for (const char* c = info.param->name; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

// ---- a kill -------------------------------------------------------------------------------------

// A writer that dies with its journal beside the project file, then another project saved over
// the file by its name and closed: the journal is not the new file's and is never applied to it;
// it is set aside, and the saved project opens whole.
TEST(KilledWriter, JournalLeftBesideAFileSavedOverIsNeverApplied) {
    zeftest::TempDir root("killed-");
    const std::string file = root.file("project.ktp");
    InChild([&] {
        PrepareProject(root.path());
        std::filesystem::rename(root.file("a.prj"), file);
        return std::string();
    });

    // The writer: an update batch on the file with pages written in place, then killed.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        vdsetwarningmode(0);
        const vdfilehandle fh = vdopendatabase(ProjectDictionary().c_str(), file.c_str(), 0);
        if (fh < 0 || vdbeginquickupdate(fh) != 0) _exit(1);
        for (int32_t n = 0; n < 60; ++n)
            if (SaveRecord(fh, 999000 + n, 300) != 0) _exit(1);
        if (vdflush(fh) != 0) _exit(1);
        const char done = 1;
        if (::write(ready[1], &done, 1) != 1) _exit(1);
        pause();
        _exit(0);
    }
    char done = 0;
    ASSERT_EQ(read(ready[0], &done, 1), 1);
    kill(writer, SIGKILL);
    waitpid(writer, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    ASSERT_TRUE(std::filesystem::exists(file + ".vdj")) << "the writer left its journal";

    // Another process saves another project over the file, and closes it (clearing its mark).
    const std::string saved = InChild([&] {
        const int h = NewProject();
        Proj_SetStringAtt(h, 0, 1501, "The project saved over it");
        for (int k = 1; k <= 5; ++k) {
            Proj_CreatePage(h, true, k * 1000000);
            Proj_SetStringAtt(h, -1, 1501, ("Room " + std::to_string(k)).c_str());
        }
        const int result = Proj_SaveAsFile(h, file.c_str());
        const int closed = Proj_CloseFile(h, false);
        Proj_ReleaseDb(h);
        return std::to_string(result) + " " + std::to_string(closed) + "\n" + Records(file, true);
    });
    ASSERT_EQ(saved.substr(0, 4), "0 0\n") << saved;

    // The next process opens the project as it was saved.
    const std::string opened = InChild([&] {
        const int h = NewProject();
        const int result = Proj_OpenFile(h, file.c_str(), PROJ_MODE_READ);
        const std::string name = Proj_GetStringAtt(h, 0, 1501, "");
        Proj_ReleaseDb(h);
        return std::to_string(result) + " " + name + "\n" + Records(file, true);
    });
    EXPECT_EQ(opened, std::string("0 The project saved over it\n") + saved.substr(4));
    EXPECT_FALSE(std::filesystem::exists(file + ".vdj"));
    EXPECT_TRUE(std::filesystem::exists(file + ".vdj.stale")) << "the journal is kept aside";
}

}  // namespace
