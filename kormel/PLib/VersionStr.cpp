// GetVersionStr: the product version of the version resource of a module's file.
#include "PLib/VersionStr.h"

#include "PLib/MemoryTrack.h"
#include "PLib/gwstate.h"

#include <winver.h>

#include <cstdio>

// Finds the module's file path, loads that file's version resource into a temporary block and
// formats the product version from its fixed part. buf is emptied before the first lookup, so each
// later failure returns null with an empty string.
char* GetVersionStr(HINSTANCE module, char* buf, int size) {
    if (!buf || size <= 0) return nullptr;
    buf[0] = '\0';
    if (!module) module = gwinstance();
    char name[MAX_PATH * 4];
    DWORD n = GetModuleFileNameA(module, name, sizeof name);
    // A result that fills the buffer means the path was cut off.
    if (n == 0 || n >= sizeof name) return nullptr;
    DWORD handle = 0;
    DWORD infoSize = GetFileVersionInfoSizeA(name, &handle);
    if (infoSize == 0) return nullptr;
    void* info = MT_Alloc(infoSize, __FILE__, __LINE__);
    if (!info) return nullptr;
    char* result = nullptr;
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // fixed points into info, so it may be used only until info is freed.
    if (GetFileVersionInfoA(name, handle, infoSize, info) &&
        VerQueryValueA(info, "\\", reinterpret_cast<LPVOID*>(&fixed), &length) && length >= sizeof(VS_FIXEDFILEINFO)) {
        unsigned major = HIWORD(fixed->dwProductVersionMS);
        unsigned minor = LOWORD(fixed->dwProductVersionMS);
        unsigned beta = LOWORD(fixed->dwProductVersionLS);
        // With 0x00040002 in the upper half and 3 in the lowest word, the text is "4.2 beta3". The
        // third number is left out.
        int written = beta == 0   ? std::snprintf(buf, static_cast<size_t>(size), "%u.%u", major, minor)
                      : beta == 1 ? std::snprintf(buf, static_cast<size_t>(size), "%u.%u beta", major, minor)
                                  : std::snprintf(buf, static_cast<size_t>(size), "%u.%u beta%u", major, minor, beta);
        // snprintf returns the length it needed, so a value equal to size already means the last
        // character was lost.
        if (written >= 0 && written < size)
            result = buf;
        else
            buf[0] = '\0';
    }
    MT_Free(info, __FILE__, __LINE__);
    return result;
}
