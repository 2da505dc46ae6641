// Debugging aids: whether a debugger is attached (a tracer of this process), a breakpoint that
// only stops when one is, and debug output to the standard error stream.
#include <windows.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// True when /proc/self/status names a tracer.
WINPORT_API BOOL IsDebuggerPresent(void) {
    FILE* status = std::fopen("/proc/self/status", "re");
    if (!status) return FALSE;
    char line[256];
    BOOL traced = FALSE;
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, "TracerPid:", 10) == 0) {
            traced = std::strtol(line + 10, nullptr, 10) != 0 ? TRUE : FALSE;
            break;
        }
    }
    std::fclose(status);
    return traced;
}

// Stops in the debugger; without one attached it does nothing (a lone SIGTRAP would end the
// process).
WINPORT_API void DebugBreak(void) {
    if (IsDebuggerPresent()) std::raise(SIGTRAP);
}

WINPORT_API void OutputDebugStringA(LPCSTR text) {
    if (!text) return;
    std::fputs(text, stderr);
    std::fflush(stderr);
}
