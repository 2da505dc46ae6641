// Registry classes: PRegistry is one registry key (a root, a key path and the access mask it is
// opened with); PRegistryApp an application key read from the user's hive with a fallback to the
// machine's hive and written to the user's. Each Get returns the one implementation; callers
// delete the objects through the virtual destructor.
//
// Results: 0 success, or one of the codes below. Bad arguments are reported through PDebug.
#pragma once

#include <windows.h>

#include <string>

#define PREG_E_BADARG -4002     // null or empty path or name, null buffer, size not positive, bad root
#define PREG_E_REFUSED -4003    // the registry refused the operation
#define PREG_E_CANTOPEN -4004   // the key does not open with the access mask
#define PREG_E_NOKEY -4005      // the key does not exist
#define PREG_E_NOVALUE -4006    // the value does not exist or cannot be read (getters give the default)

class ZEF_EXPORT PRegistry {
 public:
    static PRegistry* Get();  // a new key object in its reset state, or null
    virtual ~PRegistry() = default;

    // HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE or HKEY_USERS; others are refused.
    virtual int SetRootKey(HKEY root) = 0;
    virtual HKEY GetRootKey() = 0;
    virtual int SetAccess(REGSAM access) = 0;
    virtual REGSAM GetAccess() = 0;
    // Opens (or with create, creates) the key under the root; on success keeps the path.
    virtual int SetKeyPath(const char* path, bool create) = 0;
    virtual std::string GetKeyPath() = 0;
    virtual bool IsValid() = 0;                     // a path is kept and its key exists
    virtual bool KeyExists(const char* path) = 0;   // null: the object's own key
    virtual int CreateKey(const char* path) = 0;
    virtual int DeleteKey(const char* path) = 0;    // null: the object's own key (its path is then cleared)
    virtual bool ValueExists(const char* name) = 0;
    virtual int DeleteValue(const char* name) = 0;
    virtual int GetValueSize(const char* name) = 0;  // bytes, or a negative code
    virtual int GetValueType(const char* name) = 0;  // REG_ type, or a negative code
    virtual int SetDWordValue(const char* name, DWORD value) = 0;
    virtual int GetDWordValue(const char* name, DWORD* value, DWORD def) = 0;
    virtual int SetStringValue(const char* name, const std::string& value) = 0;
    virtual int SetStringValue(const char* name, const char* value) = 0;
    virtual int GetStringValue(const char* name, std::string& value, const char* def) = 0;
    // At most size - 1 characters and the terminator in buf; def there when the value is missing.
    virtual int GetStringValue(const char* name, char* buf, int size, const char* def) = 0;
    virtual int SetBinaryValue(const char* name, const void* data, int size) = 0;
    // The stored size must be size; otherwise def (size bytes) is copied and PREG_E_NOVALUE returned.
    virtual int GetBinaryValue(const char* name, void* buf, int size, const void* def) = 0;
    virtual int Open(HKEY root, const char* path, REGSAM access, bool create) = 0;
    virtual int Reset() = 0;  // HKEY_CURRENT_USER, no path, KEY_QUERY_VALUE
};

class ZEF_EXPORT PRegistryApp {
 public:
    static PRegistryApp* Get();  // a new application key object, or null
    virtual ~PRegistryApp() = default;

    virtual int SetKeyPath(const char* path, bool create) = 0;
    virtual std::string GetKeyPath() = 0;
    virtual bool IsValid() = 0;
    virtual bool KeyExists(const char* path) = 0;      // in the user hive, else in the machine hive
    virtual bool UserKeyExists(const char* path) = 0;
    virtual int DeleteKey(const char* path) = 0;       // user hive
    virtual bool ValueExists(const char* name) = 0;    // user hive, else machine hive
    virtual int DeleteValue(const char* name) = 0;     // user hive
    virtual int GetValueSize(const char* name) = 0;    // user hive, else machine hive
    virtual int GetValueType(const char* name) = 0;
    virtual int SetDWordValue(const char* name, DWORD value) = 0;
    virtual int GetDWordValue(const char* name, DWORD* value, DWORD def) = 0;
    virtual int SetStringValue(const char* name, const std::string& value) = 0;
    virtual int SetStringValue(const char* name, const char* value) = 0;
    virtual int GetStringValue(const char* name, std::string& value, const char* def) = 0;
    virtual int GetStringValue(const char* name, char* buf, int size, const char* def) = 0;
    virtual int SetBinaryValue(const char* name, const void* data, int size) = 0;
    virtual int GetBinaryValue(const char* name, void* buf, int size, const void* def) = 0;
    // The machine side opens HKEY_LOCAL_MACHINE\path for reading; the user side opens
    // HKEY_CURRENT_USER\path with all access, creating it. The user side's result.
    virtual int Open(const char* path) = 0;
    virtual int Reset() = 0;
};
