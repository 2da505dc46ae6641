// Fixed-form wrappers of the gw library over the system's file-open and file-save dialogs.
#pragma once

#include <windows.h>

// Shows the file-open (gwCDopenfile) or file-save (gwCDsaveas) dialog. The filter lists display
// texts and patterns, each followed by one separator character: the filter's last character is the
// separator (the filter is taken at most 254 characters long). folder is the initial folder and
// receives the chosen file's folder; dst (128 bytes) receives the chosen path, at most 127
// characters; title is the dialog's title (null: the system's); help non-zero shows the help
// button. 1 when a file was chosen, else 0; when the dialog failed, a box says so ("Error in
// common-dialog !" for open, "Error !" for save).
extern "C" ZEF_EXPORT int gwCDopenfile(HWND owner, const char* filter, char* folder, char* dst, const char* title, char help);
extern "C" ZEF_EXPORT int gwCDsaveas(HWND owner, const char* filter, char* folder, char* dst, const char* title, char help);
// Stores the value and returns it; nothing reads it. The value is pointer-sized, so that the
// brush handle the desktop program hands over is kept whole.
extern "C" ZEF_EXPORT INT_PTR gwCDsetopenfilebkg(INT_PTR value);
