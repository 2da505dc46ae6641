// The Reg_ settings functions over the layer's registry: the application key of Reg_Init in both
// hives, the split of a value name into sub-key and value name, the raw read with its machine
// fallback, the typed getters and setters and the stored window placement.
//
// The two keys are process-wide and guarded by a lock (the business logic may run on several
// threads); the ring of string results is per thread.
#include "PLib/Registry.h"

#include "PLib/MemoryTrack.h"

#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

const int kTextLen = 260;   // key path and split names: 259 characters
const int kRingSize = 10;
const int kRingText = 256;  // a string result: 255 characters and the terminator

std::recursive_mutex keysLock;
char keyPath[kTextLen];
HKEY userKey;
HKEY machineKey;

thread_local char ring[kRingSize][kRingText];
thread_local int ringLast = kRingSize - 1;

// A value name split at its last backslash. False when the name is null or too long.
struct SplitName {
    char subKey[kTextLen];
    char value[kTextLen];
};

void TrimRight(char* s) {
    size_t n = std::strlen(s);
    while (n > 0 && s[n - 1] == ' ') s[--n] = '\0';
}

bool Split(const char* name, SplitName* out) {
    if (!name || std::strlen(name) >= static_cast<size_t>(kTextLen)) return false;
    char copy[kTextLen];
    std::strcpy(copy, name);
    TrimRight(copy);
    for (char* p = copy; *p; ++p)
        if (*p == '/') *p = '\\';
    char* last = std::strrchr(copy, '\\');
    if (!last) {
        std::strcpy(out->subKey, copy);
        out->value[0] = '\0';
        return true;
    }
    *last = '\0';
    std::strcpy(out->subKey, copy);
    std::strcpy(out->value, last + 1);
    TrimRight(out->value);
    return true;
}

void CloseKeys() {
    if (userKey) {
        RegFlushKey(userKey);
        RegCloseKey(userKey);
    }
    if (machineKey) {
        RegFlushKey(machineKey);
        RegCloseKey(machineKey);
    }
    userKey = machineKey = nullptr;
    keyPath[0] = '\0';
}

// Opens the sub-key of key that holds the value and asks its size. True with *sub open.
bool FindValue(HKEY key, const SplitName& split, HKEY* sub, DWORD* size) {
    if (!key) return false;
    if (RegOpenKeyExA(key, split.subKey, 0, KEY_QUERY_VALUE, sub) != ERROR_SUCCESS) return false;
    DWORD type;
    if (RegQueryValueExA(*sub, split.value, nullptr, &type, nullptr, size) == ERROR_SUCCESS) return true;
    RegCloseKey(*sub);
    return false;
}

// The raw read behind every getter (see Reg_GetAtt).
void* ReadRaw(HKEY key, const char* name, int* size, void* buf, int bufsize) {
    SplitName split;
    if (!Split(name, &split)) return nullptr;
    std::lock_guard<std::recursive_mutex> guard(keysLock);
    HKEY sub = nullptr;
    DWORD length = 0;
    bool found = key ? FindValue(key, split, &sub, &length)
                     : FindValue(userKey, split, &sub, &length) || FindValue(machineKey, split, &sub, &length);
    if (!found) return nullptr;
    if (size) *size = static_cast<int>(length);
    void* out = nullptr;
    if (buf) {
        // A given buffer needs its size: a read without a bound could run past it.
        if (bufsize > 0 && length <= static_cast<DWORD>(bufsize)) out = buf;
    } else {
        out = MT_Alloc(length, __FILE__, __LINE__);
    }
    if (out) {
        DWORD type;
        DWORD read = length;
        if (RegQueryValueExA(sub, split.value, nullptr, &type, static_cast<BYTE*>(out), &read) != ERROR_SUCCESS) {
            if (out != buf) MT_Free(out, __FILE__, __LINE__);
            out = nullptr;
        }
    }
    RegCloseKey(sub);
    return out;
}

// The write behind every setter: 1 when the value was set.
int WriteRaw(HKEY key, const char* name, DWORD type, const void* data, DWORD size) {
    SplitName split;
    if (!Split(name, &split) || (!data && size)) return 0;
    std::lock_guard<std::recursive_mutex> guard(keysLock);
    if (!key) key = userKey;
    if (!key) return 0;
    HKEY sub;
    if (RegOpenKeyExA(key, split.subKey, 0, KEY_SET_VALUE | KEY_QUERY_VALUE, &sub) != ERROR_SUCCESS &&
        RegCreateKeyExA(key, split.subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &sub,
                        nullptr) != ERROR_SUCCESS)
        return 0;
    LSTATUS status = RegSetValueExA(sub, split.value, 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(sub);
    return status == ERROR_SUCCESS ? 1 : 0;
}

// "<name>\Position" or "<name>\Show": false when it does not fit the 99-character name.
bool PlacementName(const char* name, const char* suffix, char* out) {
    if (!name) return false;
    int n = std::snprintf(out, 100, "%s\\%s", name, suffix);
    return n > 0 && n < 100;
}

}  // namespace

extern "C" int Reg_Init(const char* company, const char* product, const char* version) {
    std::lock_guard<std::recursive_mutex> guard(keysLock);
    CloseKeys();
    char path[kTextLen];
    int n = std::snprintf(path, sizeof path, "Software\\%s\\%s\\%s\\", company ? company : "Any company",
                          product ? product : "Any application", version ? version : "Any version");
    if (n < 0 || n >= kTextLen) return 0;  // a longer key would be another key: refused
    std::strcpy(keyPath, path);
    if (RegCreateKeyExA(HKEY_CURRENT_USER, keyPath, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                        &userKey, nullptr) != ERROR_SUCCESS) {
        userKey = nullptr;
        return 0;
    }
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath, 0, KEY_QUERY_VALUE, &machineKey) != ERROR_SUCCESS) {
        machineKey = nullptr;
        return 0;
    }
    return 1;
}

extern "C" int Reg_Close() {
    std::lock_guard<std::recursive_mutex> guard(keysLock);
    CloseKeys();
    return 1;
}

extern "C" void* Reg_GetAtt(HKEY key, const char* name, int* size, void* buf, int bufsize) {
    return ReadRaw(key, name, size, buf, bufsize);
}

extern "C" int Reg_GetIntAtt(HKEY key, const char* name, int def) {
    int32_t value = 0;
    return ReadRaw(key, name, nullptr, &value, sizeof value) ? value : def;
}

extern "C" float Reg_GetFloatAtt(HKEY key, const char* name, float def) {
    char text[40] = {0};
    if (!ReadRaw(key, name, nullptr, text, sizeof text - 1)) return def;
    float value;
    return std::sscanf(text, "%f", &value) == 1 ? value : 0.0f;
}

extern "C" char* Reg_GetStringAtt(HKEY key, const char* name, const char* def) {
    ringLast = (ringLast + 1) % kRingSize;
    char* buf = ring[ringLast];
    std::memset(buf, 0, 10);
    int size = 0;
    if (!ReadRaw(key, name, &size, buf, kRingText)) return const_cast<char*>(def);
    // A text that fills the whole buffer has no room for its terminator: too long.
    if (size == kRingText && buf[kRingText - 1] != '\0') return const_cast<char*>(def);
    if (size < kRingText) buf[size] = '\0';
    return buf;
}

extern "C" int Reg_GetWindowPos(HKEY key, const char* name, HWND hwnd, RECT* rect, int* show) {
    char positionName[100], showName[100];
    if (!PlacementName(name, "Position", positionName) || !PlacementName(name, "Show", showName)) return 0;
    char position[kRingText], state[kRingText];
    const char* text = Reg_GetStringAtt(key, positionName, nullptr);
    if (!text) return 0;
    std::strcpy(position, text);
    text = Reg_GetStringAtt(key, showName, nullptr);
    if (!text) return 0;
    std::strcpy(state, text);
    int left, top, width, height, showState;
    if (std::sscanf(position, "%d %d %d %d", &left, &top, &width, &height) != 4) return 0;
    if (std::sscanf(state, "%d", &showState) != 1) return 0;
    if (rect) {
        rect->left = left;
        rect->top = top;
        rect->right = left + width;
        rect->bottom = top + height;
    }
    if (show) *show = showState;
    if (hwnd) {
        if (!IsWindow(hwnd)) return 0;
        SetWindowPos(hwnd, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
        ShowWindow(hwnd, showState);
    }
    return 1;
}

extern "C" int Reg_SetAtt(HKEY key, const char* name, int size, const void* data) {
    if (size < 0) return 0;
    return WriteRaw(key, name, REG_BINARY, data, static_cast<DWORD>(size));
}

extern "C" int Reg_SetIntAtt(HKEY key, const char* name, int value) {
    int32_t v = value;
    return WriteRaw(key, name, REG_DWORD, &v, sizeof v);
}

extern "C" int Reg_SetFloatAtt(HKEY key, const char* name, float value) {
    char text[64];
    int n = std::snprintf(text, sizeof text, "%f", value);
    if (n < 0 || n >= static_cast<int>(sizeof text)) return 0;
    return WriteRaw(key, name, REG_SZ, text, static_cast<DWORD>(n));
}

extern "C" int Reg_SetStringAtt(HKEY key, const char* name, const char* value) {
    if (!value) return 0;
    return WriteRaw(key, name, REG_SZ, value, static_cast<DWORD>(std::strlen(value)));
}

extern "C" int Reg_SetWindowPos(HKEY key, const char* name, HWND hwnd) {
    char positionName[100], showName[100];
    if (!hwnd || !IsWindow(hwnd)) return 0;
    if (!PlacementName(name, "Position", positionName) || !PlacementName(name, "Show", showName)) return 0;
    WINDOWPLACEMENT placement;
    std::memset(&placement, 0, sizeof placement);
    placement.length = sizeof placement;
    if (!GetWindowPlacement(hwnd, &placement)) return 0;
    const RECT& r = placement.rcNormalPosition;
    char position[64], state[16];
    std::snprintf(position, sizeof position, "%d %d %d %d", static_cast<int>(r.left), static_cast<int>(r.top),
                  static_cast<int>(r.right - r.left), static_cast<int>(r.bottom - r.top));
    std::snprintf(state, sizeof state, "%d", static_cast<int>(placement.showCmd));
    int wrotePosition = Reg_SetStringAtt(key, positionName, position);
    int wroteShow = Reg_SetStringAtt(key, showName, state);
    return wrotePosition && wroteShow ? 1 : 0;
}

extern "C" int Reg_DeleteAtt(HKEY key, const char* name) {
    SplitName split;
    if (!Split(name, &split)) return 0;
    std::lock_guard<std::recursive_mutex> guard(keysLock);
    if (!key) key = userKey;
    if (!key) return 0;
    HKEY sub;
    if (RegOpenKeyExA(key, split.subKey, 0, KEY_SET_VALUE | KEY_QUERY_VALUE, &sub) != ERROR_SUCCESS) return 0;
    LSTATUS status = RegDeleteValueA(sub, split.value);
    RegCloseKey(sub);
    return status == ERROR_SUCCESS ? 1 : 0;
}

extern "C" HKEY Reg_GetStdHKEY(HKEY root) {
    std::lock_guard<std::recursive_mutex> guard(keysLock);
    if (root == HKEY_LOCAL_MACHINE) return machineKey;
    if (root == HKEY_CURRENT_USER) return userKey;
    return nullptr;
}
