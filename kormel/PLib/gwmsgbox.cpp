// The gw library's message boxes (see gwmsgbox.h).
#include "PLib/gwmsgbox.h"

#include "PLib/gwstate.h"

#include <cstdarg>
#include <cstdio>

namespace {

// Shows a box of the system's type word: task-modal without an owner, the focus given back to
// the window that had it when the box moved it.
int ShowBox(HWND owner, const char* text, UINT type) {
    if (!owner) type |= MB_TASKMODAL;
    HWND focus = GetFocus();
    int answer = MessageBoxA(owner, text ? text : "", gw_szAppname ? gw_szAppname : "", type);
    if (focus && GetFocus() != focus && IsWindow(focus)) SetFocus(focus);
    return answer;
}

}  // namespace

int gwmsg(HWND owner, const char* text) { return ShowBox(owner, text, MB_OK | MB_ICONINFORMATION); }

int gwnearmsg(HWND owner, const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format ? format : "", args);
    va_end(args);
    return gwmsg(owner, text);
}
