// wsprintf and wvsprintf: formatted output into a caller's buffer, which Windows bounds at 1024
// characters.
#include <windows.h>

#include <cstdarg>
#include <cstdio>

WINPORT_API int wvsprintfA(LPSTR buffer, LPCSTR format, va_list args) {
    if (!buffer || !format) return 0;
    int n = std::vsnprintf(buffer, 1025, format, args);
    if (n < 0) {
        buffer[0] = '\0';
        return 0;
    }
    return n > 1024 ? 1024 : n;
}

WINPORT_API int wsprintfA(LPSTR buffer, LPCSTR format, ...) {
    va_list args;
    va_start(args, format);
    int n = wvsprintfA(buffer, format, args);
    va_end(args);
    return n;
}
