// Registry settings of the system: one application key "Software\<company>\<product>\<version>\"
// under HKEY_CURRENT_USER (written) with a read fallback to the same key of HKEY_LOCAL_MACHINE.
// A value is named by one string, split at its last backslash (or slash) into sub-key and value
// name: "General\Settings" is the value "Settings" of the sub-key "General"; a name without a
// backslash is the default value of that sub-key.
//
// key: an open registry key, or null for the library's keys (reads try the user key, then the
// machine key; writes and deletes go to the user key). No function reports; failures are the
// results (0, null, or the caller's default).
#pragma once

#include <windows.h>

// Closes open keys, then opens the key of company, product and version ("Any company", "Any
// application", "Any version" for null). 1 when both keys are open; 0 when the user key could not
// be created, or when only the machine key is missing (the user key is then usable).
extern "C" ZEF_EXPORT int Reg_Init(const char* company, const char* product, const char* version);
// Flushes and closes both keys; 1.
extern "C" ZEF_EXPORT int Reg_Close();

// The raw value in buf (bufsize bytes), or in a new block from MT_Alloc (the caller frees it with
// MT_Free) when buf is null. The value's size goes to *size when given. Null when the value is
// missing, larger than bufsize, when buf is given with a bufsize of 0 or less, or when no block
// can be had.
extern "C" ZEF_EXPORT void* Reg_GetAtt(HKEY key, const char* name, int* size, void* buf, int bufsize);
// A value of at most 4 bytes as an integer (missing bytes 0); def when missing or larger.
extern "C" ZEF_EXPORT int Reg_GetIntAtt(HKEY key, const char* name, int def);
// A text value scanned as a number ("%f"); def when missing or longer than 39 characters, 0 when
// it does not scan.
extern "C" ZEF_EXPORT float Reg_GetFloatAtt(HKEY key, const char* name, float def);
// A text value (terminated) in the next of ten 256-byte buffers of this thread, valid until ten
// later calls; def when missing or longer than 255 characters.
extern "C" ZEF_EXPORT char* Reg_GetStringAtt(HKEY key, const char* name, const char* def);
// The window placement stored by Reg_SetWindowPos ("<name>\Position" as "left top width height",
// "<name>\Show" as the show state) into rect (left, top, right, bottom) and show when given, and
// applied to hwnd when given. 1, or 0 when a value is missing or does not scan, or hwnd is no window.
extern "C" ZEF_EXPORT int Reg_GetWindowPos(HKEY key, const char* name, HWND hwnd, RECT* rect, int* show);

// Setters: 1 on success, 0 on failure. REG_BINARY, REG_DWORD, REG_SZ "%f", REG_SZ (each text
// stored with its length as size, without the terminating zero).
extern "C" ZEF_EXPORT int Reg_SetAtt(HKEY key, const char* name, int size, const void* data);
extern "C" ZEF_EXPORT int Reg_SetIntAtt(HKEY key, const char* name, int value);
extern "C" ZEF_EXPORT int Reg_SetFloatAtt(HKEY key, const char* name, float value);
extern "C" ZEF_EXPORT int Reg_SetStringAtt(HKEY key, const char* name, const char* value);
// Stores the normal placement and show state of the window as two values (see Reg_GetWindowPos);
// 1 when both were written, 0 when hwnd is no window or a write failed.
extern "C" ZEF_EXPORT int Reg_SetWindowPos(HKEY key, const char* name, HWND hwnd);

// Deletes the value; 1, or 0 when the sub-key cannot be opened or the value not deleted.
extern "C" ZEF_EXPORT int Reg_DeleteAtt(HKEY key, const char* name);

// The library's machine key for HKEY_LOCAL_MACHINE, its user key for HKEY_CURRENT_USER, else null;
// passed as key, it reads from one hive only.
extern "C" ZEF_EXPORT HKEY Reg_GetStdHKEY(HKEY root);
