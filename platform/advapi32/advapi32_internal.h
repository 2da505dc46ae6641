// What the registry's files share: the key tree, its text form in the store files, and the hives
// as this process sees them (the user's store, written through; the machine's, read-only).
// Private to advapi32.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace winport {
namespace advapi32 {

// Names hold no zero byte (they come as C strings); data may hold any bytes.
struct Value {
    std::string name;  // as first spelt
    DWORD type = REG_NONE;
    std::string data;  // the bytes exactly as set
};

// Orders names as the registry compares them: without regard to case (lstrcmpi).
struct NameLess {
    bool operator()(const std::string& a, const std::string& b) const { return lstrcmpiA(a.c_str(), b.c_str()) < 0; }
};

struct Key {
    std::string name;           // as first spelt; empty for a hive's root
    std::vector<Value> values;  // in the order they were created
    std::map<std::string, std::unique_ptr<Key>, NameLess> subKeys;  // the order of enumeration

    Value* FindValue(const std::string& valueName);
    const Value* FindValue(const std::string& valueName) const;
    Key* FindSubKey(const std::string& keyName) const;
    // The sub-key of that name, created (with this spelling) when missing; *created tells which.
    Key* MakeSubKey(const std::string& keyName, bool* created);
    // Sets the value, keeping the name's first spelling when it exists.
    void SetValue(const std::string& valueName, DWORD type, const std::string& data);
    bool DeleteValue(const std::string& valueName);
};

// A key path below a hive's root: one name per level, at most kMaxDepth levels (as on Windows).
typedef std::vector<std::string> KeyPath;
const size_t kMaxDepth = 512;
Key* Resolve(const Key& root, const KeyPath& path);

// The text form of a store file (see regstore.cpp). FormatStore writes the whole tree; ParseStore
// fills root and returns true, or returns false with error set to "line N: what is wrong".
std::string FormatStore(const Key& root);
bool ParseStore(const std::string& text, Key* root, std::string* error);

enum class Hive { CurrentUser, LocalMachine, ClassesRoot, Users };

// Every hive operation runs under this lock (it also guards the handle table of regapi.cpp).
std::mutex& RegistryLock();

// The hive's tree as it is now, re-read when its files changed since the last look; the user's
// store and the machine's files are looked at on each call. Null for a hive without a tree.
// The caller holds RegistryLock; the tree is valid until the next call.
const Key* CurrentTree(Hive hive);

// Changes the user's tree: under a lock shared with other processes, the store is re-read, change
// runs on its root and sets *changed when it changed anything, and a changed tree is saved at once.
// Returns change's result, or ERROR_CANTWRITE when the store cannot be saved (the change is then
// dropped), ERROR_ACCESS_DENIED when a store that exists cannot be read (it is never overwritten).
// The caller holds RegistryLock.
LSTATUS ChangeUserTree(const std::function<LSTATUS(Key& root, bool* changed)>& change);

// The modification time of the hive's store (0 when there is none), as FILETIME.
FILETIME HiveTime(Hive hive);

}  // namespace advapi32
}  // namespace winport
