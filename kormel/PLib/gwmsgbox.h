// Message boxes of the gw library: information, OK/Cancel, Yes/No and Yes/No/Cancel boxes with
// the application name (gw_szAppname) as caption. Every report of the gw functions to the user
// goes through gwmsg.
#pragma once

#include <windows.h>

// An information box (OK). Without an owner the box is task-modal; the window that had the focus
// gets it back. Returns the answer (IDOK).
extern "C" ZEF_EXPORT int gwmsg(HWND owner, const char* text);
// The text formatted printf-style (at most 255 characters, cut beyond) shown with gwmsg.
extern "C" ZEF_EXPORT int gwnearmsg(HWND owner, const char* format, ...) __attribute__((format(printf, 2, 3)));
