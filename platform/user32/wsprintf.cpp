// wsprintf: formatted output into a caller's buffer, which Windows bounds at 1024 characters.
#include <windows.h>

#include <cstdarg>
#include <cstdio>

WINPORT_API int wsprintfA(LPSTR buffer, LPCSTR format, ...) {
    if (!buffer || !format) return 0;
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer, 1025, format, args);
    va_end(args);
    if (n < 0) {
        buffer[0] = '\0';
        return 0;
    }
    return n > 1024 ? 1024 : n;
}
