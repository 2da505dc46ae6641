// The registry classes: Registry (one key under a root, opened with its access mask for each
// operation and closed again) and RegistryApp (an application key in the user's hive with a read
// fallback to the machine's hive).
#include "PLib/PRegistry.h"

#include "PLib/PDebug.h"

#include <cstring>
#include <new>
#include <vector>

namespace {

// Stands in for a null text in the reports, since a null pointer must not reach a printf-style %s.
const char* Shown(const char* s) { return s ? s : "NULL"; }
bool Empty(const char* s) { return !s || !*s; }

// The whole state is root_, path_ and access_; no key handle outlives a call. A key deleted by
// another program is therefore noticed at the next operation, and a changed access mask takes
// effect there too.
class Registry : public PRegistry {
 public:
    Registry() { Reset(); }
    ~Registry() override { Reset(); }

    // Accepts just these four predefined roots; with another handle root_ keeps its old value.
    // path_ is not touched, so a path set earlier is looked up under the new root from then on.
    int SetRootKey(HKEY root) override {
        if (root != HKEY_CLASSES_ROOT && root != HKEY_CURRENT_USER && root != HKEY_LOCAL_MACHINE &&
            root != HKEY_USERS) {
            PDEBUG_REPORT(Error, PDebug::FormatOutputString("Registry::SetRootKey _RootKey = %d",
                                                            static_cast<int>(reinterpret_cast<intptr_t>(root))));
            return PREG_E_BADARG;
        }
        root_ = root;
        return 0;
    }
    HKEY GetRootKey() override { return root_; }
    // Stores the mask without checking it against a key. The initial KEY_QUERY_VALUE suffices for
    // reading; setting or deleting values needs a mask with KEY_SET_VALUE, otherwise the key opens
    // but the change ends in PREG_E_REFUSED.
    int SetAccess(REGSAM access) override {
        access_ = access;
        return 0;
    }
    REGSAM GetAccess() override { return access_; }

    int SetKeyPath(const char* path, bool create) override {
        if (Empty(path)) {
            PDEBUG_REPORT(Error, "Registry::SetKeyPath _KeyPath == NULL");
            return PREG_E_BADARG;
        }
        HKEY key;
        if (create) {
            // RegCreateKeyExA opens a key that is already there, so create means "open, or create
            // if absent" and does not empty an existing key.
            if (RegCreateKeyExA(root_, path, 0, nullptr, REG_OPTION_NON_VOLATILE, access_, nullptr, &key, nullptr) !=
                ERROR_SUCCESS) {
                PDEBUG_REPORT(Error, PDebug::FormatOutputString("Registry::SetKeyPath can't create key \"%s\"", path));
                return PREG_E_REFUSED;
            }
        } else if (RegOpenKeyExA(root_, path, 0, access_, &key) != ERROR_SUCCESS) {
            // Returned without a report, unlike the create branch: RegistryApp tries the machine's
            // hive this way, where the key may well be absent.
            return PREG_E_CANTOPEN;
        }
        // Remembered only after the key has opened, so a failed call leaves the previous path in
        // force.
        path_ = path;
        RegFlushKey(key);
        RegCloseKey(key);
        return 0;
    }
    std::string GetKeyPath() override { return path_; }
    bool IsValid() override { return !path_.empty() && KeyExists(nullptr); }

    // The path is relative to root_, not to path_; null means path_ itself. The key is opened with
    // access_, so a key that exists but refuses that mask counts as absent.
    bool KeyExists(const char* path) override {
        if (!path) path = path_.c_str();
        // Needed because RegOpenKeyExA with an empty subkey opens the root itself, which would
        // make an unset path look like an existing key.
        if (!*path) return false;
        HKEY key;
        if (RegOpenKeyExA(root_, path, 0, access_, &key) != ERROR_SUCCESS) return false;
        RegCloseKey(key);
        return true;
    }

    // Creates the key relative to root_ and leaves path_ alone; later value operations still go to
    // the key chosen by SetKeyPath.
    int CreateKey(const char* path) override {
        if (Empty(path)) {
            PDEBUG_REPORT(Error, "Registry::CreateKey path == NULL");
            return PREG_E_BADARG;
        }
        HKEY key;
        if (RegCreateKeyExA(root_, path, 0, nullptr, REG_OPTION_NON_VOLATILE, access_, nullptr, &key, nullptr) !=
            ERROR_SUCCESS) {
            PDEBUG_REPORT(Error, PDebug::FormatOutputString("Registry::CreateKey can't create key \"%s\"", path));
            return PREG_E_REFUSED;
        }
        RegCloseKey(key);
        return 0;
    }

    int DeleteKey(const char* path) override {
        // A copy, because path_ may be cleared below while the target is still that same text.
        std::string target = path ? path : path_;
        if (target.empty()) {
            PDEBUG_REPORT(Error, "Registry::DeleteKey path == NULL");
            return PREG_E_BADARG;
        }
        if (!KeyExists(target.c_str())) return PREG_E_NOKEY;
        // RegDeleteKeyA does not remove a key that has subkeys; such a key ends in PREG_E_REFUSED
        // and its subkeys must be deleted first.
        if (RegDeleteKeyA(root_, target.c_str()) != ERROR_SUCCESS) {
            PDEBUG_REPORT(Error,
                          PDebug::FormatOutputString("Registry::DeleteKey can't delete key \"%s\"", target.c_str()));
            return PREG_E_REFUSED;
        }
        // With its key gone the object has no current key: value operations return PREG_E_NOKEY
        // until SetKeyPath or Open succeeds again.
        if (target == path_) path_.clear();
        return 0;
    }

    bool ValueExists(const char* name) override {
        HKEY key;
        // KeyExists comes first because it rejects an empty path_, which RegOpenKeyExA would take
        // as the root itself.
        if (!KeyExists(nullptr) || RegOpenKeyExA(root_, path_.c_str(), 0, access_, &key) != ERROR_SUCCESS) return false;
        DWORD type, size;
        // A null data pointer asks for type and size alone, so the test works for a value of
        // whatever length. A null name stands for the key's default value.
        bool found = RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS;
        RegCloseKey(key);
        return found;
    }

    int DeleteValue(const char* name) override {
        HKEY key;
        int checked = OpenForValue(name, true, &key);
        if (checked) return checked;
        LSTATUS status = RegDeleteValueA(key, name);
        RegFlushKey(key);
        RegCloseKey(key);
        return status == ERROR_SUCCESS ? 0 : PREG_E_REFUSED;
    }

    // Gives the stored length in bytes, including a terminator if one was stored, or an error
    // code. A result of 0 is a valid answer: the value exists and is empty.
    int GetValueSize(const char* name) override {
        DWORD type, size;
        int result = Query(name, &type, &size);
        return result ? result : static_cast<int>(size);
    }

    // Gives the REG_ type number, or an error code in the same int; REG_NONE is 0, so 0 does not
    // mean failure here.
    int GetValueType(const char* name) override {
        DWORD type, size;
        int result = Query(name, &type, &size);
        return result ? result : static_cast<int>(type);
    }

    int SetDWordValue(const char* name, DWORD value) override { return Set(name, REG_DWORD, &value, sizeof value); }

    int GetDWordValue(const char* name, DWORD* value, DWORD def) override {
        if (!value) {
            PDEBUG_REPORT(Error, PDebug::FormatOutputString("Registry::GetDWordValue ValueName=\"%s\", Value=NULL",
                                                            Shown(name)));
            return PREG_E_BADARG;
        }
        HKEY key;
        // The value can still vanish between this check and the query below, which is why the
        // query's own status is tested again.
        int checked = OpenForValue(name, true, &key);
        if (checked) {
            *value = def;
            return checked;
        }
        DWORD type, read = sizeof(DWORD), data = 0;
        LSTATUS status = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&data), &read);
        RegCloseKey(key);
        // A value longer than four bytes makes the query itself fail; a shorter one succeeds with
        // a smaller count and is caught by the second test. The type is not compared, so the
        // length decides.
        if (status != ERROR_SUCCESS || read != sizeof(DWORD)) {
            *value = def;
            return PREG_E_NOVALUE;
        }
        *value = data;
        return 0;
    }

    int SetStringValue(const char* name, const std::string& value) override {
        return SetStringValue(name, value.c_str());
    }

    int SetStringValue(const char* name, const char* value) override {
        if (!value) {
            PDEBUG_REPORT(Error, PDebug::FormatOutputString("Registry::SetStringValue ValueName=\"%s\", Value=NULL",
                                                            Shown(name)));
            return PREG_E_BADARG;
        }
        // The length passed excludes the terminator, which is why the getters add one themselves
        // where the stored bytes lack it.
        return Set(name, REG_SZ, value, static_cast<DWORD>(std::strlen(value)));
    }

    int GetStringValue(const char* name, std::string& value, const char* def) override {
        // Asks for the size first so that the buffer fits the value. Should the value grow before
        // the second query, that query fails and the default is used.
        int size = GetValueSize(name);
        if (size < 0) {
            value = def ? def : "";
            return size;
        }
        // One byte more than stored, so that a text stored without its terminator gets one.
        std::vector<char> buf(static_cast<size_t>(size) + 1);
        int result = GetStringValue(name, buf.data(), size + 1, def);
        // Assigned as a C string, so the text ends at the first zero byte even if more bytes were
        // stored.
        value = buf.data();
        return result;
    }

    int GetStringValue(const char* name, char* buf, int size, const char* def) override {
        if (Empty(name) || !buf || size <= 0) {
            PDEBUG_REPORT(Error, PDebug::FormatOutputString(
                                     "Registry::GetStringValue ValueName=\"%s\", Value=\"%s\", ValueSize=%d, "
                                     "DefaultValue=\"%s\"",
                                     Shown(name), buf ? "" : "NULL", size, Shown(def)));
            return PREG_E_BADARG;
        }
        HKEY key;
        int checked = OpenForValue(name, true, &key);
        // Here the buffer stays as the caller left it. A missing key or value goes on to CopyText
        // instead, which fills in the default.
        if (checked == PREG_E_CANTOPEN) return checked;
        if (checked == 0) {
            DWORD type, read = static_cast<DWORD>(size);
            LSTATUS status = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buf), &read);
            RegCloseKey(key);
            // A text that fills the whole buffer has no room for its terminator: not readable here.
            if (status == ERROR_SUCCESS && (read < static_cast<DWORD>(size) || buf[size - 1] == '\0')) {
                // Example with size 4: three stored bytes "abc" give read = 3 and buf[3] becomes
                // the terminator. Four bytes "abcd" fill the buffer without a zero at buf[3], so
                // the test above sends them to the default.
                if (read < static_cast<DWORD>(size)) buf[read] = '\0';
                return 0;
            }
            checked = PREG_E_NOVALUE;
        }
        CopyText(buf, size, def);
        return checked;
    }

    int SetBinaryValue(const char* name, const void* data, int size) override {
        if (Empty(name) || !data || size <= 0) {
            PDEBUG_REPORT(Error, PDebug::FormatOutputString(
                                     "Registry::SetBinaryValue ValueName=\"%s\", Data=\"%p\", DataSize=%d",
                                     Shown(name), data, size));
            return PREG_E_BADARG;
        }
        return Set(name, REG_BINARY, data, static_cast<DWORD>(size));
    }

    // Succeeds only when the stored length equals size exactly; a shorter or longer value counts
    // as PREG_E_NOVALUE. If given, def must point to at least size bytes.
    int GetBinaryValue(const char* name, void* buf, int size, const void* def) override {
        if (Empty(name) || !buf || size <= 0) {
            PDEBUG_REPORT(Error, PDebug::FormatOutputString(
                                     "Registry::GetBinaryValue ValueName=\"%s\", Value=\"%p\", ValueSize=%d, "
                                     "DefaultValue=\"%p\"",
                                     Shown(name), buf, size, def));
            return PREG_E_BADARG;
        }
        HKEY key;
        int checked = OpenForValue(name, true, &key);
        if (checked == PREG_E_CANTOPEN) return checked;
        if (checked == 0) {
            DWORD type, stored = 0;
            // Read into a temporary first, so that a failed query cannot leave part of a value in
            // the caller's buffer.
            std::vector<BYTE> data(static_cast<size_t>(size));
            LSTATUS status = RegQueryValueExA(key, name, nullptr, &type, nullptr, &stored);
            if (status == ERROR_SUCCESS && stored == static_cast<DWORD>(size))
                status = RegQueryValueExA(key, name, nullptr, &type, data.data(), &stored);
            RegCloseKey(key);
            if (status == ERROR_SUCCESS && stored == static_cast<DWORD>(size)) {
                std::memcpy(buf, data.data(), data.size());
                return 0;
            }
            checked = PREG_E_NOVALUE;
        }
        // Without a default the buffer is left unchanged, so the caller has to look at the result
        // before using it.
        if (def) std::memcpy(buf, def, static_cast<size_t>(size));
        return checked;
    }

    int Open(HKEY root, const char* path, REGSAM access, bool create) override {
        // Clears the old path first, so that a failed Open leaves no current key instead of the
        // previous one.
        Reset();
        int result = SetRootKey(root);
        if (result) return result;  // never open the path under another hive
        // Must precede SetKeyPath, which opens or creates the key with access_.
        SetAccess(access);
        return SetKeyPath(path, create);
    }

    // Changes just the fields. No handle has to be closed, as the operations close their own; the
    // mask falls back to reading.
    int Reset() override {
        root_ = HKEY_CURRENT_USER;
        path_.clear();
        access_ = KEY_QUERY_VALUE;
        return 0;
    }

 private:
    // The checks before a value operation: the key exists (PREG_E_NOKEY), for getters the value
    // exists (PREG_E_NOVALUE), the key opens with the access mask (PREG_E_CANTOPEN; *key is open
    // on 0).
    int OpenForValue(const char* name, bool mustExist, HKEY* key) {
        // The tests run in this order to tell a missing key from a missing value. Each opens and
        // closes the key on its own; the caller must close *key, and only when the result is 0.
        if (!KeyExists(nullptr)) return PREG_E_NOKEY;
        if (mustExist && !ValueExists(name)) return PREG_E_NOVALUE;
        if (RegOpenKeyExA(root_, path_.c_str(), 0, access_, key) != ERROR_SUCCESS) return PREG_E_CANTOPEN;
        return 0;
    }

    int Query(const char* name, DWORD* type, DWORD* size) {
        HKEY key;
        int checked = OpenForValue(name, true, &key);
        if (checked) return checked;
        LSTATUS status = RegQueryValueExA(key, name, nullptr, type, nullptr, size);
        RegCloseKey(key);
        return status == ERROR_SUCCESS ? 0 : PREG_E_REFUSED;
    }

    int Set(const char* name, DWORD type, const void* data, DWORD size) {
        HKEY key;
        // The value may be new, but the key must already exist: setting a value does not create
        // the key and returns PREG_E_NOKEY instead.
        int checked = OpenForValue(name, false, &key);
        if (checked) return checked;
        LSTATUS status = RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size);
        // Flushing asks the system to write the change to disk now rather than later; its result
        // does not affect the returned code.
        RegFlushKey(key);
        RegCloseKey(key);
        return status == ERROR_SUCCESS ? 0 : PREG_E_REFUSED;
    }

    // Needs size of at least 1, which the caller has checked. A long default is cut: size 4 and
    // "hello" give "hel". A null default gives an empty text.
    static void CopyText(char* buf, int size, const char* def) {
        buf[0] = '\0';
        if (def) {
            std::strncpy(buf, def, static_cast<size_t>(size - 1));
            buf[size - 1] = '\0';
        }
    }

    HKEY root_;
    std::string path_;
    REGSAM access_;
};

// Writes and deletions go to the user's side alone, while reads try it first and then the
// machine's. A user value thus hides a machine value of the same name without changing it.
class RegistryApp : public PRegistryApp {
 public:
    // Either allocation may fail. Reset copes with null pointers, but the other methods use both
    // sides untested, so PRegistryApp::Get must check Usable before handing the object out.
    RegistryApp() : machine_(PRegistry::Get()), user_(PRegistry::Get()) { Reset(); }
    ~RegistryApp() override {
        Reset();
        delete machine_;
        delete user_;
    }
    bool Usable() const { return machine_ && user_; }

    int SetKeyPath(const char* path, bool create) override {
        // The result is ignored on purpose: the machine key is optional, is never created here,
        // and the user's side alone decides success.
        machine_->SetKeyPath(path, false);
        return user_->SetKeyPath(path, create);
    }
    std::string GetKeyPath() override { return machine_->GetKeyPath(); }
    bool IsValid() override { return user_->IsValid() || machine_->IsValid(); }
    bool KeyExists(const char* path) override { return user_->KeyExists(path) || machine_->KeyExists(path); }
    bool UserKeyExists(const char* path) override { return user_->KeyExists(path); }
    int DeleteKey(const char* path) override { return user_->DeleteKey(path); }
    bool ValueExists(const char* name) override { return user_->ValueExists(name) || machine_->ValueExists(name); }
    // A machine value of the same name shows through again afterwards, so ValueExists may still
    // return true after a successful deletion.
    int DeleteValue(const char* name) override { return user_->DeleteValue(name); }
    int GetValueSize(const char* name) override {
        int result = user_->GetValueSize(name);
        // A negative code is what triggers the fallback; a size of 0 is a hit, so an empty user
        // value still hides the machine's.
        return result < 0 ? machine_->GetValueSize(name) : result;
    }
    int GetValueType(const char* name) override {
        int result = user_->GetValueType(name);
        return result < 0 ? machine_->GetValueType(name) : result;
    }
    int SetDWordValue(const char* name, DWORD value) override { return user_->SetDWordValue(name, value); }
    int GetDWordValue(const char* name, DWORD* value, DWORD def) override {
        int result = user_->GetDWordValue(name, value, def);
        // The failed user read has already stored def; the machine read then overwrites it with
        // its own value, or with def again if it finds none. The machine's code is the one
        // returned.
        return result < 0 ? machine_->GetDWordValue(name, value, def) : result;
    }
    int SetStringValue(const char* name, const std::string& value) override {
        return user_->SetStringValue(name, value);
    }
    int SetStringValue(const char* name, const char* value) override { return user_->SetStringValue(name, value); }
    int GetStringValue(const char* name, std::string& value, const char* def) override {
        int result = user_->GetStringValue(name, value, def);
        return result < 0 ? machine_->GetStringValue(name, value, def) : result;
    }
    int GetStringValue(const char* name, char* buf, int size, const char* def) override {
        int result = user_->GetStringValue(name, buf, size, def);
        return result < 0 ? machine_->GetStringValue(name, buf, size, def) : result;
    }
    int SetBinaryValue(const char* name, const void* data, int size) override {
        return user_->SetBinaryValue(name, data, size);
    }
    int GetBinaryValue(const char* name, void* buf, int size, const void* def) override {
        int result = user_->GetBinaryValue(name, buf, size, def);
        return result < 0 ? machine_->GetBinaryValue(name, buf, size, def) : result;
    }

    int Open(const char* path) override {
        Reset();
        machine_->Open(HKEY_LOCAL_MACHINE, path, KEY_QUERY_VALUE, false);
        // Creates the user key if absent, so that the setters have a key to write to; a missing
        // machine key does not make Open fail.
        return user_->Open(HKEY_CURRENT_USER, path, KEY_ALL_ACCESS, true);
    }

    // Both sides reset; the machine side stays on HKEY_LOCAL_MACHINE (read only) and the user side
    // keeps all access, so that neither side ever stands for the other's hive.
    int Reset() override {
        if (machine_) {
            machine_->Reset();
            // Has to follow the side's own Reset, which puts the root back to HKEY_CURRENT_USER.
            machine_->SetRootKey(HKEY_LOCAL_MACHINE);
        }
        if (user_) {
            user_->Reset();
            // Also after Reset, which would cut the mask down to KEY_QUERY_VALUE and make the
            // setters fail.
            user_->SetAccess(KEY_ALL_ACCESS);
        }
        return 0;
    }

 private:
    // Both sides are owned and deleted by the destructor.
    PRegistry* machine_;
    PRegistry* user_;
};

}  // namespace

PRegistry* PRegistry::Get() { return new (std::nothrow) Registry; }

PRegistryApp* PRegistryApp::Get() {
    RegistryApp* app = new (std::nothrow) RegistryApp;
    // A half-built object is deleted here, so the caller gets either one with both sides or null;
    // the destructor accepts a null side.
    if (app && !app->Usable()) {
        delete app;
        return nullptr;
    }
    return app;
}
