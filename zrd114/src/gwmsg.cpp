// The library's own gw information box: application-modal when it has no owner. The library never
// names the application, so its boxes carry the system's default caption.
#include "gw.h"

#include <cstdarg>
#include <cstdio>

namespace zrd114 {

int gwmsg(HWND owner, const char* text) {
    return MessageBoxA(owner, text, nullptr, MB_OK | MB_ICONINFORMATION | MB_APPLMODAL);
}

int gwnearmsg(HWND owner, const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return gwmsg(owner, text);
}

}  // namespace zrd114
