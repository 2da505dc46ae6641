// The registry's key tree, the text form of its store files, and the hives of this process: the
// user's store "winport/registry/user.reg" in the user's configuration folder (re-read when another
// process changed it, saved atomically after every change) and the read-only machine tree merged
// from "winport/registry/machine.reg" in each folder of $XDG_CONFIG_DIRS and the file named by
// $WINPORT_MACHINE_REGISTRY.
//
// Store file format (text, one item a line, LF; CR LF is accepted on reading):
//   WINPORT REGISTRY 1                    first line
//   ; comment                             blank lines and comments anywhere
//   [Software\Tarsel\Zefora web]          a key: its path from the hive's root ("[]" is the root)
//   "Name"=sz:"MS Sans Serif"             values of the key above: REG_SZ, and likewise
//   "Path"=expand_sz:"..." / multi_sz:"..."  (the bytes as set, a terminating zero included if set)
//   "Size"=dword:0000000a                 REG_DWORD of 4 bytes, as a hexadecimal number
//   "Settings"=hex:00ff10                 REG_BINARY, two hexadecimal digits a byte
//   "Other"=hex(9):0102                   any other type (or a DWORD not of 4 bytes) by its number
//   END                                   last line: a file without it is truncated
// In key names, value names and texts every byte outside " ".."~" and each of % " [ ] \ is
// written as %HH, so any bytes survive (names hold any but zero) and "\" in a key line only
// separates levels. Keys nest at most 512 levels deep.
// "" is the key's default value. A file that does not follow this form is damaged.
#include "advapi32/advapi32_internal.h"
#include "common/folderlock.h"
#include "common/userconfig.h"
#include "common/filetime.h"
#include <winport.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace winport {
namespace advapi32 {

// ---- the tree ----------------------------------------------------------------------------------

Value* Key::FindValue(const std::string& valueName) {
    for (Value& v : values)
        if (lstrcmpiA(v.name.c_str(), valueName.c_str()) == 0) return &v;
    return nullptr;
}

const Value* Key::FindValue(const std::string& valueName) const {
    return const_cast<Key*>(this)->FindValue(valueName);
}

Key* Key::FindSubKey(const std::string& keyName) const {
    auto it = subKeys.find(keyName);
    return it == subKeys.end() ? nullptr : it->second.get();
}

Key* Key::MakeSubKey(const std::string& keyName, bool* created) {
    std::unique_ptr<Key>& slot = subKeys[keyName];
    *created = !slot;
    if (!slot) {
        slot.reset(new Key);
        slot->name = keyName;
    }
    return slot.get();
}

void Key::SetValue(const std::string& valueName, DWORD type, const std::string& data) {
    Value* v = FindValue(valueName);
    if (!v) {
        values.push_back(Value());
        v = &values.back();
        v->name = valueName;
    }
    v->type = type;
    v->data = data;
}

bool Key::DeleteValue(const std::string& valueName) {
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (lstrcmpiA(it->name.c_str(), valueName.c_str()) == 0) {
            values.erase(it);
            return true;
        }
    }
    return false;
}

Key* Resolve(const Key& root, const KeyPath& path) {
    const Key* key = &root;
    for (const std::string& name : path) {
        key = key->FindSubKey(name);
        if (!key) return nullptr;
    }
    return const_cast<Key*>(key);
}

// ---- the text form -----------------------------------------------------------------------------

namespace {

const char kHeader[] = "WINPORT REGISTRY 1";
const char kEnd[] = "END";
const char kHex[] = "0123456789abcdef";

std::string Escape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        unsigned char b = static_cast<unsigned char>(c);
        if (b < 0x20 || b > 0x7E || b == '%' || b == '"' || b == '[' || b == ']' || b == '\\') {
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 15];
        } else {
            out += c;
        }
    }
    return out;
}

std::string HexBytes(const std::string& data) {
    std::string out;
    out.reserve(data.size() * 2);
    for (char c : data) {
        unsigned char b = static_cast<unsigned char>(c);
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

void FormatValue(const Value& v, std::string& out) {
    out += '"';
    out += Escape(v.name);
    out += "\"=";
    switch (v.type) {
    case REG_SZ: out += "sz:\"" + Escape(v.data) + "\""; break;
    case REG_EXPAND_SZ: out += "expand_sz:\"" + Escape(v.data) + "\""; break;
    case REG_MULTI_SZ: out += "multi_sz:\"" + Escape(v.data) + "\""; break;
    case REG_BINARY: out += "hex:" + HexBytes(v.data); break;
    default:
        if (v.type == REG_DWORD && v.data.size() == 4) {
            DWORD d = 0;
            for (int i = 3; i >= 0; --i) d = (d << 8) | static_cast<unsigned char>(v.data[static_cast<size_t>(i)]);
            char number[16];
            std::snprintf(number, sizeof number, "%08x", static_cast<unsigned>(d));
            out += "dword:";
            out += number;
        } else {
            out += "hex(" + std::to_string(v.type) + "):" + HexBytes(v.data);
        }
        break;
    }
    out += '\n';
}

void FormatKey(const Key& key, const std::string& path, bool isRoot, std::string& out) {
    // A key without values shows only when no key below it implies it.
    if (!key.values.empty() || (!isRoot && key.subKeys.empty())) {
        out += "\n[" + path + "]\n";
        for (const Value& v : key.values) FormatValue(v, out);
    }
    for (const auto& entry : key.subKeys) {
        const Key& sub = *entry.second;
        FormatKey(sub, isRoot ? Escape(sub.name) : path + "\\" + Escape(sub.name), false, out);
    }
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads escaped text from line[pos] up to (not including) the first unescaped stop character.
// Returns false on a bad escape or a control character; pos is left on the stop character.
bool Unescape(const std::string& line, size_t& pos, char stop, std::string* out, std::string* what) {
    out->clear();
    while (pos < line.size() && line[pos] != stop) {
        char c = line[pos];
        if (c == '%') {
            int hi = pos + 2 < line.size() ? HexDigit(line[pos + 1]) : -1;
            int lo = hi >= 0 ? HexDigit(line[pos + 2]) : -1;
            if (lo < 0) {
                *what = "bad escape";
                return false;
            }
            *out += static_cast<char>(hi * 16 + lo);
            pos += 3;
        } else if (static_cast<unsigned char>(c) < 0x20 && c != '\t') {
            *what = "control character";
            return false;
        } else {
            *out += c;
            ++pos;
        }
    }
    if (pos >= line.size()) {
        *what = "unterminated name or text";
        return false;
    }
    return true;
}

bool ParseHex(const std::string& text, std::string* out) {
    if (text.size() % 2 != 0) return false;
    out->clear();
    for (size_t i = 0; i < text.size(); i += 2) {
        int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) return false;
        *out += static_cast<char>(hi * 16 + lo);
    }
    return true;
}

bool ParseKeyLine(const std::string& line, Key& root, Key** current, std::string* what) {
    if (line.back() != ']') {
        *what = "key line without ']'";
        return false;
    }
    std::string body = line.substr(1, line.size() - 2) + "]";
    Key* key = &root;
    size_t pos = 0, depth = 0;
    if (body != "]") {
        for (;;) {
            size_t end = body.find_first_of("\\]", pos);
            std::string raw = body.substr(pos, end - pos);
            size_t rawPos = 0;
            std::string name;
            raw += '\\';
            if (!Unescape(raw, rawPos, '\\', &name, what)) return false;
            if (name.empty() || name.find('\0') != std::string::npos) {
                *what = name.empty() ? "empty key name" : "zero byte in a key name";
                return false;
            }
            if (++depth > kMaxDepth) {
                *what = "keys nested too deeply";
                return false;
            }
            bool created;
            key = key->MakeSubKey(name, &created);
            if (body[end] == ']') {
                if (end + 1 != body.size()) {
                    *what = "']' inside a key name";
                    return false;
                }
                break;
            }
            pos = end + 1;
        }
    }
    *current = key;
    return true;
}

bool ParseValueLine(const std::string& line, Key* current, std::string* what) {
    if (!current) {
        *what = "value before the first key";
        return false;
    }
    size_t pos = 1;
    std::string name;
    if (!Unescape(line, pos, '"', &name, what)) return false;
    if (name.find('\0') != std::string::npos) {
        *what = "zero byte in a value name";
        return false;
    }
    ++pos;
    if (pos >= line.size() || line[pos] != '=') {
        *what = "'=' expected after the value name";
        return false;
    }
    ++pos;
    size_t colon = line.find(':', pos);
    if (colon == std::string::npos) {
        *what = "value type expected";
        return false;
    }
    std::string type = line.substr(pos, colon - pos);
    std::string rest = line.substr(colon + 1);
    std::string data;
    DWORD regType;
    if (type == "sz" || type == "expand_sz" || type == "multi_sz") {
        regType = type == "sz" ? REG_SZ : type == "expand_sz" ? REG_EXPAND_SZ : REG_MULTI_SZ;
        size_t p = 1;
        if (rest.empty() || rest[0] != '"' || !Unescape(rest, p, '"', &data, what) || p + 1 != rest.size()) {
            if (what->empty()) *what = "bad text value";
            return false;
        }
    } else if (type == "dword") {
        if (rest.size() != 8 || !ParseHex(rest, &data)) {
            *what = "bad dword value";
            return false;
        }
        std::string little(data.rbegin(), data.rend());
        data = little;
        regType = REG_DWORD;
    } else if (type == "hex") {
        regType = REG_BINARY;
        if (!ParseHex(rest, &data)) {
            *what = "bad hexadecimal data";
            return false;
        }
    } else if (type.size() > 5 && type.compare(0, 4, "hex(") == 0 && type.back() == ')') {
        std::string number = type.substr(4, type.size() - 5);
        char* end = nullptr;
        errno = 0;
        unsigned long n = std::strtoul(number.c_str(), &end, 10);
        if (number.empty() || *end != '\0' || errno != 0 || n > 0xFFFFFFFFul || number[0] == '-' ||
            !ParseHex(rest, &data)) {
            *what = "bad typed value";
            return false;
        }
        regType = static_cast<DWORD>(n);
    } else {
        *what = "unknown value type \"" + type + "\"";
        return false;
    }
    current->SetValue(name, regType, data);
    return true;
}

}  // namespace

std::string FormatStore(const Key& root) {
    std::string out = kHeader;
    out += '\n';
    FormatKey(root, std::string(), true, out);
    out += '\n';
    out += kEnd;
    out += '\n';
    return out;
}

bool ParseStore(const std::string& text, Key* root, std::string* error) {
    *root = Key();
    Key* current = nullptr;
    bool ended = false;
    size_t start = 0;
    int lineNumber = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string what;
        if (lineNumber == 1) {
            if (line != kHeader) what = "not a registry store";
        } else if (line.empty() || line[0] == ';') {
            continue;
        } else if (ended) {
            what = "text after the END line";
        } else if (line == kEnd) {
            ended = true;
        } else if (line[0] == '[') {
            ParseKeyLine(line, *root, &current, &what);
        } else if (line[0] == '"') {
            ParseValueLine(line, current, &what);
        } else {
            what = "unrecognised line";
        }
        if (!what.empty()) {
            *error = "line " + std::to_string(lineNumber) + ": " + what;
            *root = Key();
            return false;
        }
    }
    if (!ended) {
        *error = lineNumber == 0 ? "empty file" : "truncated (no END line)";
        *root = Key();
        return false;
    }
    return true;
}

// ---- the hives ---------------------------------------------------------------------------------

namespace {

// What identifies one version of a file: a save replaces the file (new inode), an edit in place
// changes its size or modification time.
struct FileStamp {
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    long mtimeSec = 0;
    long mtimeNsec = 0;

    bool operator==(const FileStamp& o) const {
        return exists == o.exists && dev == o.dev && ino == o.ino && size == o.size &&
               mtimeSec == o.mtimeSec && mtimeNsec == o.mtimeNsec;
    }
    bool operator!=(const FileStamp& o) const { return !(*this == o); }
};

FileStamp StampOf(const struct stat& st) {
    FileStamp s;
    s.exists = true;
    s.dev = st.st_dev;
    s.ino = st.st_ino;
    s.size = st.st_size;
    s.mtimeSec = static_cast<long>(st.st_mtim.tv_sec);
    s.mtimeNsec = static_cast<long>(st.st_mtim.tv_nsec);
    return s;
}

FileStamp StampOf(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return FileStamp();
    return StampOf(st);
}

enum class ReadResult { Missing, Read, Unreadable };

// Reads the whole file and the stamp of what was read.
ReadResult ReadWhole(const std::string& path, std::string* text, FileStamp* stamp, int* error) {
    *stamp = FileStamp();
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *error = errno;
        return errno == ENOENT ? ReadResult::Missing : ReadResult::Unreadable;
    }
    struct stat st;
    int statRc = fstat(fd, &st);
    if (statRc != 0 || !S_ISREG(st.st_mode)) {
        *error = statRc != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        close(fd);
        return ReadResult::Unreadable;
    }
    text->clear();
    char buffer[65536];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            *error = errno;
            close(fd);
            return ReadResult::Unreadable;
        }
        if (n == 0) break;
        text->append(buffer, static_cast<size_t>(n));
    }
    *stamp = StampOf(st);
    close(fd);
    return ReadResult::Read;
}

struct UserStore {
    bool loaded = false;     // root reflects the file of path as stamped
    bool unreadable = false; // the file exists but cannot be read: never written over
    std::string path;
    FileStamp stamp;
    Key root;
    std::set<std::string> reported;  // troubles already reported, by file version
};

// Reports a trouble with one version of a file once.
void ReportOnce(std::set<std::string>& reported, const std::string& path, const FileStamp& stamp,
                const std::string& message) {
    std::string version = path + "|" + std::to_string(stamp.ino) + "|" + std::to_string(stamp.mtimeSec) + "." +
                          std::to_string(stamp.mtimeNsec);
    if (reported.insert(version).second) std::fprintf(stderr, "winport: %s\n", message.c_str());
}

struct MachineSource {
    std::string path;
    FileStamp stamp;
    bool operator==(const MachineSource& o) const { return path == o.path && stamp == o.stamp; }
};

struct MachineStore {
    bool loaded = false;
    std::vector<MachineSource> sources;
    Key root;
    std::set<std::string> reported;  // damaged versions already reported
};

UserStore userStore;
MachineStore machineStore;
const Key emptyTree;

std::string UserFolder() {
    std::string config = UserConfigFolder();
    return config.empty() ? config : config + "/registry";
}

std::string UserStorePath() {
    std::string folder = UserFolder();
    return folder.empty() ? folder : folder + "/user.reg";
}

// Moves a damaged store aside as "user.reg.damaged-<UTC time>" (with a number when that exists).
std::string SetAside(const std::string& path) {
    char stamp[32];
    std::time_t now = std::time(nullptr);
    struct tm utc;
    gmtime_r(&now, &utc);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    for (int n = 0; n < 100; ++n) {
        std::string target = path + ".damaged-" + stamp + (n ? "-" + std::to_string(n) : std::string());
        struct stat st;
        if (lstat(target.c_str(), &st) == 0) continue;
        if (rename(path.c_str(), target.c_str()) == 0) return target;
        return std::string();
    }
    return std::string();
}

// Loads the user's store from path. haveLock tells whether the caller holds the folder lock.
void LoadUserStore(const std::string& path, bool haveLock) {
    userStore.path = path;
    userStore.loaded = true;
    userStore.unreadable = false;
    userStore.root = Key();
    std::string text;
    int error = 0;
    ReadResult result = ReadWhole(path, &text, &userStore.stamp, &error);
    if (result == ReadResult::Missing) return;
    if (result == ReadResult::Unreadable) {
        userStore.unreadable = true;
        userStore.stamp = StampOf(path);
        ReportOnce(userStore.reported, path, userStore.stamp,
                   "the registry store \"" + path + "\" cannot be read (" + std::strerror(error) +
                       "); it is left as it is and not written");
        return;
    }
    std::string why;
    if (ParseStore(text, &userStore.root, &why)) return;

    // Damaged: set the file aside, unless another process has replaced it meanwhile.
    FileStamp damaged = userStore.stamp;
    std::unique_ptr<FolderLock> lock;
    if (!haveLock) lock.reset(new FolderLock(UserFolder()));
    if (StampOf(path) == damaged) {
        std::string target = SetAside(path);
        if (target.empty()) {
            // Kept where it is and never written over; the hive reads as empty.
            userStore.unreadable = true;
            ReportOnce(userStore.reported, path, damaged,
                       "the registry store \"" + path + "\" is damaged (" + why +
                           ") and cannot be set aside (" + std::strerror(errno) + "); it is not written");
        } else {
            ReportOnce(userStore.reported, path, damaged,
                       "the registry store \"" + path + "\" is damaged (" + why + "); it was set aside as \"" +
                           target + "\" and a fresh store is started");
            userStore.stamp = StampOf(path);
        }
    } else {
        userStore.loaded = false;  // replaced meanwhile: read the new one
        LoadUserStore(path, true);
    }
}

void RefreshUserStore() {
    std::string path = UserStorePath();
    if (!userStore.loaded || path != userStore.path || StampOf(path) != userStore.stamp) LoadUserStore(path, false);
}

std::vector<MachineSource> MachineSources() {
    std::vector<std::string> paths;
    const char* named = std::getenv("WINPORT_MACHINE_REGISTRY");
    if (named && *named) paths.push_back(named);
    const char* dirs = std::getenv("XDG_CONFIG_DIRS");
    std::string list = dirs && *dirs ? dirs : "/etc/xdg";
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(':', start);
        if (end == std::string::npos) end = list.size();
        std::string dir = list.substr(start, end - start);
        if (!dir.empty() && dir[0] == '/') paths.push_back(dir + "/winport/registry/machine.reg");
        start = end + 1;
    }
    std::vector<MachineSource> sources;
    for (const std::string& p : paths) sources.push_back(MachineSource{p, StampOf(p)});
    return sources;
}

void Merge(Key& into, const Key& from) {
    for (const Value& v : from.values) into.SetValue(v.name, v.type, v.data);
    for (const auto& entry : from.subKeys) {
        bool created;
        Merge(*into.MakeSubKey(entry.second->name, &created), *entry.second);
    }
}

void RefreshMachineStore() {
    std::vector<MachineSource> sources = MachineSources();
    if (machineStore.loaded && sources == machineStore.sources) return;
    machineStore.loaded = true;
    machineStore.sources = sources;
    machineStore.root = Key();
    // The first source takes precedence: merge from the last to the first.
    for (auto it = sources.rbegin(); it != sources.rend(); ++it) {
        if (!it->stamp.exists) continue;
        std::string text, why;
        FileStamp stamp;
        int error = 0;
        ReadResult result = ReadWhole(it->path, &text, &stamp, &error);
        Key tree;
        if (result == ReadResult::Read && ParseStore(text, &tree, &why)) {
            Merge(machineStore.root, tree);
            continue;
        }
        if (result == ReadResult::Missing) continue;
        if (result == ReadResult::Unreadable) why = std::strerror(error);
        ReportOnce(machineStore.reported, it->path, it->stamp,
                   "the machine registry file \"" + it->path + "\" is ignored: " + why);
    }
}

}  // namespace

std::mutex& RegistryLock() {
    static std::mutex lock;
    return lock;
}

const Key* CurrentTree(Hive hive) {
    switch (hive) {
    case Hive::CurrentUser: RefreshUserStore(); return &userStore.root;
    case Hive::LocalMachine: RefreshMachineStore(); return &machineStore.root;
    default: return &emptyTree;
    }
}

LSTATUS ChangeUserTree(const std::function<LSTATUS(Key& root, bool* changed)>& change) {
    std::string folder = UserFolder();
    if (folder.empty() || MakeFolders(folder, 0700) != 0) return ERROR_CANTWRITE;
    FolderLock lock(folder);
    if (!lock.Held()) return ERROR_CANTWRITE;
    LoadUserStore(folder + "/user.reg", true);
    if (userStore.unreadable) return ERROR_ACCESS_DENIED;
    bool changed = false;
    LSTATUS status = change(userStore.root, &changed);
    if (status != ERROR_SUCCESS || !changed) return status;
    if (ReplaceFile(userStore.path, FormatStore(userStore.root), 0600) != 0) {
        userStore.loaded = false;  // drop the change: the next look reads the file as it is
        return ERROR_CANTWRITE;
    }
    userStore.stamp = StampOf(userStore.path);
    return ERROR_SUCCESS;
}

FILETIME HiveTime(Hive hive) {
    FILETIME time = {0, 0};
    FileStamp stamp;
    if (hive == Hive::CurrentUser) {
        stamp = userStore.stamp;
    } else if (hive == Hive::LocalMachine) {
        for (const MachineSource& s : machineStore.sources)
            if (s.stamp.exists && s.stamp.mtimeSec > stamp.mtimeSec) stamp = s.stamp;
    }
    if (!stamp.exists) return time;
    struct timespec ts;
    ts.tv_sec = stamp.mtimeSec;
    ts.tv_nsec = stamp.mtimeNsec;
    return MakeFileTime(FileTimeFromTimespec(ts));
}

}  // namespace advapi32

void ForgetRegistryCache() {
    std::lock_guard<std::mutex> guard(advapi32::RegistryLock());
    // As a fresh process: no tree kept, no trouble remembered as reported.
    advapi32::userStore = advapi32::UserStore();
    advapi32::machineStore = advapi32::MachineStore();
}

}  // namespace winport
