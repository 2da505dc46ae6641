// Message boxes of the gw library: information, OK/Cancel, Yes/No and Yes/No/Cancel boxes with
// the application name (gw_szAppname) as caption. By default they are the system's message
// boxes; in the own mode the library builds its message dialog in memory, with button captions
// the program sets in its own language. Every report of the gw functions to the user goes
// through gwmsg.
#pragma once

#include <windows.h>

// The boxes. Without an owner the system's box is task-modal; the window that had the focus gets
// it back (in the own mode: that window, else the owner). The answer is the button's identifier:
// IDOK, IDCANCEL, IDYES or IDNO (the own dialog answers IDCANCEL to Escape, and when it cannot be
// built).
extern "C" ZEF_EXPORT int gwmsg(HWND owner, const char* text);            // OK, information icon
extern "C" ZEF_EXPORT int gwokcancelmsg(HWND owner, const char* text);     // OK, Cancel; question icon
extern "C" ZEF_EXPORT int gwyesnomsg(HWND owner, const char* text);        // Yes, No; question icon
extern "C" ZEF_EXPORT int gwyesnocancelmsg(HWND owner, const char* text);  // Yes, No, Cancel; question icon
// The text formatted printf-style (at most 255 characters, cut beyond; numbers in the C locale's
// form) shown with gwmsg.
extern "C" ZEF_EXPORT int gwnearmsg(HWND owner, const char* format, ...) __attribute__((format(printf, 2, 3)));

// 1 selects the own dialog, any other value the system's boxes (the default).
extern "C" ZEF_EXPORT void gwsetmsgboxmode(int mode);
// The own dialog's button captions, each cut to 31 characters less trailing blanks; nothing
// changes unless all four are given. Defaults "&Ok", "&Cancel", "&Yes", "&No".
extern "C" ZEF_EXPORT void gwsetmsgboxlng(const char* ok, const char* cancel, const char* yes, const char* no);
// The length of the longest line of the text (lines end at carriage returns), counting only the
// bytes from 32 to 127.
extern "C" ZEF_EXPORT int gwmaxrowlen(const char* text);
