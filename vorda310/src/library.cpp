// Library load and unload, the settings read from "VORDA.INI" beside the library (the debug
// monitor switch and the password key), the debug monitor's counters and the version handshake.
#include "engine.h"

#include <cstdio>
#include <cstring>

namespace vorda {
namespace {

// The key of the edit-password transformation when "VORDA.INI" names none. Dictionaries made
// with this default open everywhere; a site that sets its own key keeps its files to itself.
const char kDefaultPasswordKey[] = "Vorda310-dictionary";

char passwordKey[101];
size_t passwordKeyLength = 0;

bool monitorOn = false;
int32_t counters[3];  // records, attribute copies, attachments (shown by the monitor window)

// The library's own file name in the layer's form, or empty.
void LibraryFileName(char* name, DWORD size) {
    name[0] = 0;
    HMODULE self = nullptr;
    if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           reinterpret_cast<LPCSTR>(&LibraryFileName), &self))
        GetModuleFileNameA(self, name, size);
}

// "VORDA.INI" in the library's folder, or empty when the folder cannot be told.
void IniBesideLibrary(char* ini, size_t size) {
    char module[MAX_PATH + 1];
    LibraryFileName(module, sizeof module);
    char folder[VD_MAXFILENAME + 1];
    FolderOf(module, folder);
    if (module[0]) std::snprintf(ini, size, "%s\\VORDA.INI", folder);
    else ini[0] = 0;
}

struct Library {
    Library() {
        char ini[VD_MAXFILENAME + 16];
        IniBesideLibrary(ini, sizeof ini);
        ReadSettings(ini);
        if (monitorOn) OpenMonitor();
    }
    ~Library() {
        CloseMonitor();
        monitorOn = false;
        EndThreadCheck();
    }
};
Library library;

}  // namespace

// Section "VORDA": "DebugWnd" (a first character of "1" or above turns the debug monitor on) and
// "PasswordKey" (the key of the edit-password transformation; the built-in key by default).
// A missing file leaves both at their defaults.
void ReadSettings(const char* iniFile) {
    std::strcpy(passwordKey, kDefaultPasswordKey);
    passwordKeyLength = std::strlen(passwordKey);
    monitorOn = false;
    if (!iniFile || !FileExists(iniFile)) return;

    char value[101];
    GetPrivateProfileStringA("VORDA", "DebugWnd", "", value, sizeof value, iniFile);
    monitorOn = static_cast<unsigned char>(value[0]) >= '1';
    GetPrivateProfileStringA("VORDA", "PasswordKey", kDefaultPasswordKey, value, sizeof value, iniFile);
    if (value[0]) {
        std::strcpy(passwordKey, value);
        passwordKeyLength = std::strlen(passwordKey);
    }
}

bool MonitorOn() { return monitorOn; }

const uint8_t* PasswordKey(size_t* length) {
    *length = passwordKeyLength;
    return reinterpret_cast<const uint8_t*>(passwordKey);
}

// The counters run while the "DebugWnd" switch is on and the monitor shows them.
void CountUp(Counter c) {
    if (!monitorOn) return;
    {
        Guard guard;
        ++counters[c];
    }
    MonitorChanged();
}

void CountDown(Counter c) {
    if (!monitorOn) return;
    {
        Guard guard;
        --counters[c];
    }
    MonitorChanged();
}

int32_t Counted(Counter c) {
    Guard guard;
    return counters[c];
}

void StopCounting() {
    Guard guard;
    monitorOn = false;
    for (int32_t& n : counters) n = 0;
}

}  // namespace vorda

VDAPI int32_t vorda310_version_nmb(int32_t callerVersion) {
    return callerVersion >= 2003040 && callerVersion <= 2004010 ? 2004010 : -2004010;
}

VDAPI void vd_reserved_67(void) {}
VDAPI void vd_reserved_68(void) __attribute__((alias("vd_reserved_67")));
