// The Reg* functions of the registry over the hives of regstore.cpp: the table of open keys (each
// handle checked on every call; stale and foreign handles are refused, never dereferenced), the
// access rights of a handle, and the documented results and size rules of each function.
#include "advapi32/advapi32_internal.h"

#include <cstdint>
#include <cstring>
#include <iterator>
#include <unordered_map>

using winport::advapi32::Hive;
using winport::advapi32::Key;
using winport::advapi32::KeyPath;
using winport::advapi32::Value;

namespace {

// Rights that change a key or its values; read-only hives never grant them.
const REGSAM kWriteRights = KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_CREATE_LINK | 0x00010000 /* DELETE */ |
                            0x00040000 /* WRITE_DAC */ | 0x00080000 /* WRITE_OWNER */;
const REGSAM kMaximumAllowed = 0x02000000;

// An open key: a hive and the path below its root. Keys are found by path on every call, so a
// handle sees the store as another process left it; a key deleted meanwhile gives ERROR_KEY_DELETED.
struct OpenKey {
    Hive hive;
    KeyPath path;
    REGSAM access;
};

// Open keys by handle value. Handle values count up and are never given out twice.
std::unordered_map<uintptr_t, OpenKey> openKeys;
uintptr_t nextHandle = 0x10000;
const uintptr_t kHandleStep = 8;

bool IsReadOnly(Hive hive) { return hive != Hive::CurrentUser; }

REGSAM RightsOf(Hive hive, REGSAM requested) {
    if (requested & kMaximumAllowed) return IsReadOnly(hive) ? KEY_READ : KEY_ALL_ACCESS;
    REGSAM rights = requested & 0x00FFFFFF;
    if (requested & GENERIC_READ) rights |= KEY_READ;
    if (requested & GENERIC_WRITE) rights |= KEY_WRITE;
    if (requested & GENERIC_EXECUTE) rights |= KEY_EXECUTE;
    if (requested & GENERIC_ALL) rights |= KEY_ALL_ACCESS;
    return rights & ~static_cast<REGSAM>(KEY_WOW64_64KEY | KEY_WOW64_32KEY);
}

// Finds what a handle stands for: a predefined hive root or an open key. Caller holds the lock.
bool Lookup(HKEY key, OpenKey* out) {
    static const struct {
        HKEY handle;
        Hive hive;
    } roots[] = {{HKEY_CURRENT_USER, Hive::CurrentUser},
                 {HKEY_LOCAL_MACHINE, Hive::LocalMachine},
                 {HKEY_CLASSES_ROOT, Hive::ClassesRoot},
                 {HKEY_USERS, Hive::Users}};
    for (const auto& root : roots) {
        if (key == root.handle) {
            out->hive = root.hive;
            out->path.clear();
            out->access = IsReadOnly(root.hive) ? KEY_READ : KEY_ALL_ACCESS;
            return true;
        }
    }
    auto it = openKeys.find(reinterpret_cast<uintptr_t>(key));
    if (it == openKeys.end()) return false;
    *out = it->second;
    return true;
}

HKEY AddOpenKey(const OpenKey& key) {
    uintptr_t handle = nextHandle;
    nextHandle += kHandleStep;
    openKeys[handle] = key;
    return reinterpret_cast<HKEY>(handle);
}

// Splits a sub-key name at its backslashes. A trailing backslash (and doubled ones) are allowed;
// a leading one is not, as on Windows.
LSTATUS SplitSubKey(LPCSTR subKey, KeyPath* parts) {
    parts->clear();
    if (!subKey || !*subKey) return ERROR_SUCCESS;
    if (subKey[0] == '\\') return ERROR_BAD_PATHNAME;
    std::string name;
    for (const char* p = subKey;; ++p) {
        if (*p == '\\' || *p == '\0') {
            if (!name.empty()) {
                if (name.size() > 255) return ERROR_INVALID_PARAMETER;
                parts->push_back(name);
            }
            name.clear();
            if (*p == '\0') break;
        } else {
            name += *p;
        }
    }
    return ERROR_SUCCESS;
}

// The key an open key stands for in its hive's current tree, or null when it was deleted.
Key* Current(const OpenKey& key) {
    const Key* tree = winport::advapi32::CurrentTree(key.hive);
    return tree ? winport::advapi32::Resolve(*tree, key.path) : nullptr;
}

// The key a handle stands for, for reading with the given right: ERROR_INVALID_HANDLE for a
// handle that is not live, ERROR_ACCESS_DENIED when it lacks the right, ERROR_KEY_DELETED when
// the key was deleted meanwhile. Caller holds the lock.
LSTATUS KeyToRead(HKEY key, REGSAM right, OpenKey* open, Key** at) {
    if (!Lookup(key, open)) return ERROR_INVALID_HANDLE;
    if (!(open->access & right)) return ERROR_ACCESS_DENIED;
    *at = Current(*open);
    return *at ? ERROR_SUCCESS : ERROR_KEY_DELETED;
}

// The open key of a handle that may set values: ERROR_INVALID_HANDLE for a handle that is not
// live, ERROR_ACCESS_DENIED in a read-only hive or without KEY_SET_VALUE. Caller holds the lock.
LSTATUS KeyToChange(HKEY key, OpenKey* open) {
    if (!Lookup(key, open)) return ERROR_INVALID_HANDLE;
    if (IsReadOnly(open->hive) || !(open->access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
    return ERROR_SUCCESS;
}

// The key of a handle (base) and the key that subKey names below it (opened, with the rights
// asked for): ERROR_INVALID_HANDLE, the error of a bad sub-key name, or ERROR_KEY_DELETED when
// the handle's key was deleted meanwhile. Caller holds the lock.
LSTATUS KeyBelow(HKEY key, LPCSTR subKey, REGSAM access, OpenKey* base, KeyPath* parts, OpenKey* opened) {
    if (!Lookup(key, base)) return ERROR_INVALID_HANDLE;
    LSTATUS status = SplitSubKey(subKey, parts);
    if (status != ERROR_SUCCESS) return status;
    if (!Current(*base)) return ERROR_KEY_DELETED;
    *opened = OpenKey{base->hive, base->path, RightsOf(base->hive, access)};
    opened->path.insert(opened->path.end(), parts->begin(), parts->end());
    return ERROR_SUCCESS;
}

bool IsStringType(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ; }

// Copies a value's data by the rules of RegQueryValueEx: a null data pointer asks the size only;
// a buffer too small gives ERROR_MORE_DATA and the size needed. A text gets a terminating zero
// after it when it was stored without one and the buffer has room for it.
LSTATUS CopyData(const Value& value, LPDWORD type, LPBYTE data, LPDWORD size) {
    if (type) *type = value.type;
    DWORD needed = static_cast<DWORD>(value.data.size());
    if (!data) {
        if (size) *size = needed;
        return ERROR_SUCCESS;
    }
    DWORD room = *size;
    *size = needed;
    if (room < needed) return ERROR_MORE_DATA;
    if (needed) std::memcpy(data, value.data.data(), needed);
    if (IsStringType(value.type) && room > needed && (needed == 0 || value.data.back() != '\0')) data[needed] = 0;
    return ERROR_SUCCESS;
}

// Copies a name for the Enum functions: size in characters with the terminating zero on entry,
// without it on return; too small a buffer gives ERROR_MORE_DATA.
LSTATUS CopyName(const std::string& text, LPSTR name, LPDWORD nameSize) {
    if (!name || !nameSize) return ERROR_INVALID_PARAMETER;
    if (*nameSize < text.size() + 1) return ERROR_MORE_DATA;
    std::memcpy(name, text.c_str(), text.size() + 1);
    *nameSize = static_cast<DWORD>(text.size());
    return ERROR_SUCCESS;
}

}  // namespace

WINPORT_API LSTATUS RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM access, PHKEY result) {
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    std::lock_guard<std::mutex> guard(winport::advapi32::RegistryLock());
    OpenKey base, opened;
    KeyPath parts;
    LSTATUS status = KeyBelow(key, subKey, access, &base, &parts, &opened);
    if (status != ERROR_SUCCESS) return status;
    if (!Current(opened)) return ERROR_FILE_NOT_FOUND;
    if (IsReadOnly(opened.hive) && (opened.access & kWriteRights)) return ERROR_ACCESS_DENIED;
    *result = AddOpenKey(opened);
    return ERROR_SUCCESS;
}

WINPORT_API LSTATUS RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM access,
                                    struct _SECURITY_ATTRIBUTES*, PHKEY result, LPDWORD disposition) {
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    std::lock_guard<std::mutex> guard(winport::advapi32::RegistryLock());
    OpenKey base, opened;
    KeyPath parts;
    LSTATUS status = KeyBelow(key, subKey, access, &base, &parts, &opened);
    if (status != ERROR_SUCCESS) return status;
    if (opened.path.size() > winport::advapi32::kMaxDepth) return ERROR_INVALID_PARAMETER;
    bool existed = Current(opened) != nullptr;
    if (IsReadOnly(opened.hive)) {
        // Only an existing key opens, and only for reading.
        if (!existed || (opened.access & kWriteRights)) return ERROR_ACCESS_DENIED;
    } else if (!existed) {
        if (!(base.access & KEY_CREATE_SUB_KEY)) return ERROR_ACCESS_DENIED;
        status = winport::advapi32::ChangeUserTree([&](Key& root, bool* changed) -> LSTATUS {
            Key* at = winport::advapi32::Resolve(root, base.path);
            if (!at) return ERROR_KEY_DELETED;
            for (const std::string& name : parts) {
                bool created = false;
                at = at->MakeSubKey(name, &created);
                if (created) *changed = true;
            }
            existed = !*changed;
            return ERROR_SUCCESS;
        });
        if (status != ERROR_SUCCESS) return status;
    }
    if (disposition) *disposition = existed ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
    *result = AddOpenKey(opened);
    return ERROR_SUCCESS;
}

WINPORT_API LSTATUS RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data,
                                     LPDWORD size) {
    if (reserved || (data && !size)) return ERROR_INVALID_PARAMETER;
    std::lock_guard<std::mutex> guard(winport::advapi32::RegistryLock());
    OpenKey open;
    Key* at = nullptr;
    LSTATUS status = KeyToRead(key, KEY_QUERY_VALUE, &open, &at);
    if (status != ERROR_SUCCESS) return status;
    const Value* value = at->FindValue(valueName ? valueName : "");
    if (!value) return ERROR_FILE_NOT_FOUND;
    return CopyData(*value, type, data, size);
}

WINPORT_API LSTATUS RegSetValueExA(HKEY key, LPCSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD size) {
    if (!data && size) return ERROR_NOACCESS;
    std::lock_guard<std::mutex> guard(winport::advapi32::RegistryLock());
    OpenKey open;
    LSTATUS status = KeyToChange(key, &open);
    if (status != ERROR_SUCCESS) return status;
    std::string name = valueName ? valueName : "";
    std::string bytes(reinterpret_cast<const char*>(data), data ? size : 0);
    return winport::advapi32::ChangeUserTree([&](Key& root, bool* changed) -> LSTATUS {
        Key* at = winport::advapi32::Resolve(root, open.path);
        if (!at) return ERROR_KEY_DELETED;
        // The same value set again leaves the store file as it is.
        const winport::advapi32::Value* current = at->FindValue(name);
        if (current && current->type == type && current->data == bytes) return ERROR_SUCCESS;
        at->SetValue(name, type, bytes);
        *changed = true;
        return ERROR_SUCCESS;
    });
}

WINPORT_API LSTATUS RegDeleteValueA(HKEY key, LPCSTR valueName) {
    std::lock_guard<std::mutex> guard(winport::advapi32::RegistryLock());
    OpenKey open;
    LSTATUS status = KeyToChange(key, &open);
    if (status != ERROR_SUCCESS) return status;
    std::string name = valueName ? valueName : "";
    return winport::advapi32::ChangeUserTree([&](Key& root, bool* changed) -> LSTATUS {
        Key* at = winport::advapi32::Resolve(root, open.path);
        if (!at) return ERROR_KEY_DELETED;
        if (!at->DeleteValue(name)) return ERROR_FILE_NOT_FOUND;
        *changed = true;
        return ERROR_SUCCESS;
    });
}

WINPORT_API LSTATUS RegDeleteKeyA(HKEY key, LPCSTR subKey) {
    if (!subKey) return ERROR_INVALID_PARAMETER;
    std::lock_guard<std::mutex> guard(winport::advapi32::RegistryLock());
    OpenKey base, doomed;
    KeyPath parts;
    LSTATUS status = KeyBelow(key, subKey, 0, &base, &parts, &doomed);
    if (status != ERROR_SUCCESS) return status;
    if (!Current(doomed)) return ERROR_FILE_NOT_FOUND;
    const KeyPath& target = doomed.path;
    // A hive's root and read-only hives are never deleted from; nor is a key with sub-keys.
    if (IsReadOnly(base.hive) || target.empty()) return ERROR_ACCESS_DENIED;
    return winport::advapi32::ChangeUserTree([&](Key& root, bool* changed) -> LSTATUS {
        KeyPath parentPath(target.begin(), target.end() - 1);
        Key* parent = winport::advapi32::Resolve(root, parentPath);
        Key* victim = parent ? parent->FindSubKey(target.back()) : nullptr;
        if (!victim) return ERROR_FILE_NOT_FOUND;
        if (!victim->subKeys.empty()) return ERROR_ACCESS_DENIED;
        parent->subKeys.erase(target.back());
        *changed = true;
        return ERROR_SUCCESS;
    });
}

WINPORT_API LSTATUS RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD reserved,
                                  LPSTR className, LPDWORD classSize, struct _FILETIME* lastWrite) {
    if (reserved || !name || !nameSize) return ERROR_INVALID_PARAMETER;
    std::lock_guard<std::mutex> guard(winport::advapi32::RegistryLock());
    OpenKey open;
    Key* at = nullptr;
    LSTATUS status = KeyToRead(key, KEY_ENUMERATE_SUB_KEYS, &open, &at);
    if (status != ERROR_SUCCESS) return status;
    if (index >= at->subKeys.size()) return ERROR_NO_MORE_ITEMS;
    auto it = at->subKeys.begin();
    std::advance(it, index);
    status = CopyName(it->second->name, name, nameSize);
    if (status != ERROR_SUCCESS) return status;
    // Keys have no class names here.
    if (className && classSize && *classSize > 0) className[0] = '\0';
    if (classSize) *classSize = 0;
    if (lastWrite) *lastWrite = winport::advapi32::HiveTime(open.hive);
    return ERROR_SUCCESS;
}

WINPORT_API LSTATUS RegEnumValueA(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD reserved,
                                  LPDWORD type, LPBYTE data, LPDWORD dataSize) {
    if (reserved || !name || !nameSize || (data && !dataSize)) return ERROR_INVALID_PARAMETER;
    std::lock_guard<std::mutex> guard(winport::advapi32::RegistryLock());
    OpenKey open;
    Key* at = nullptr;
    LSTATUS status = KeyToRead(key, KEY_QUERY_VALUE, &open, &at);
    if (status != ERROR_SUCCESS) return status;
    if (index >= at->values.size()) return ERROR_NO_MORE_ITEMS;
    const Value& value = at->values[index];
    status = CopyName(value.name, name, nameSize);
    if (status != ERROR_SUCCESS) return status;
    return CopyData(value, type, data, dataSize);
}

WINPORT_API LSTATUS RegFlushKey(HKEY key) {
    // Every change is saved when it is made; there is nothing left to write.
    std::lock_guard<std::mutex> guard(winport::advapi32::RegistryLock());
    OpenKey open;
    return Lookup(key, &open) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

WINPORT_API LSTATUS RegCloseKey(HKEY key) {
    std::lock_guard<std::mutex> guard(winport::advapi32::RegistryLock());
    if (openKeys.erase(reinterpret_cast<uintptr_t>(key))) return ERROR_SUCCESS;
    OpenKey open;
    // Closing a predefined root is allowed and does nothing.
    return Lookup(key, &open) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}
