// The engine's own build of the gw message boxes it uses: an information box and its formatted
// form. The engine never names the application, so its boxes carry the system's default caption.
#include <cstdarg>
#include <cstdio>

#include "core/sorvel_internal.h"

namespace sorvel {

// An information box over the owner; task-modal when there is none. The window that had the
// focus gets it back when the box moved it. Returns the answer (IDOK).
int gwmsg(HWND owner, const char* text) {
    UINT type = MB_OK | MB_ICONINFORMATION;
    if (!owner) type |= MB_TASKMODAL;
    HWND focus = GetFocus();
    int answer = MessageBoxA(owner, text, nullptr, type);
    if (focus && GetFocus() != focus) SetFocus(focus);
    return answer;
}

// Formats the text printf-style (at most 255 characters) and shows it with gwmsg.
int gwnearmsg(HWND owner, const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return gwmsg(owner, text);
}

}  // namespace sorvel
