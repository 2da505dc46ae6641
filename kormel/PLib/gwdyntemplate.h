// Dynamic dialog templates: a standard in-memory dialog template built step by step, the way a
// resource script describes one (a header, then one call per control, named after the script's
// statements), for the system's functions that create dialogs from memory templates. One
// template is under construction at a time; the caller frees it with MT_Free.
#pragma once

#include <windows.h>

#define DYNDLG_BLOCK_SIZE 20480  // bytes of one template block
#define DYNDLG_MAX_TEXT 255      // characters of one text (256 16-bit characters with the terminator)

// Starts a template in a new zero-filled block and writes its header: the menu by name, else by
// identifier (menuId not 0), else none; the class likewise; the title (null: none); the point size
// and face only when style has DS_SETFONT. itemCount is written as given: the caller states in
// advance how many controls follow. The template, or null when the block cannot be had or a text
// is longer than DYNDLG_MAX_TEXT characters (reported). The previous template stays the caller's.
extern "C" ZEF_EXPORT DLGTEMPLATE* createdyndlg(DWORD style, DWORD extendedStyle, WORD itemCount, short x, short y,
                                               short cx, short cy, const char* menu, WORD menuId,
                                               const char* className, WORD classId, const char* title,
                                               const char* faceName, WORD pointSize);
// Appends one item: a class atom other than 0 stands for the class name, a title identifier
// other than 0 for the title text. 1; 0 (nothing written, reported) without a template under
// construction, for a text longer than DYNDLG_MAX_TEXT characters, or when the item would not fit
// the block.
extern "C" ZEF_EXPORT int adddyncontrol(DWORD style, DWORD extendedStyle, WORD x, WORD y, WORD cx, WORD cy, WORD id,
                                        const char* className, WORD classAtom, const char* title, WORD titleId);

// The resource-script statements. Each adds the styles WS_CHILD | WS_VISIBLE | WS_GROUP; style 0
// takes the statement's default, any other value replaces it. Results as adddyncontrol's.
extern "C" ZEF_EXPORT int PUSHBUTTON(const char* text, int id, int x, int y, int cx, int cy, DWORD style);
// Always adds BS_DEFPUSHBUTTON.
extern "C" ZEF_EXPORT int DEFPUSHBUTTON(const char* text, int id, int x, int y, int cx, int cy, DWORD style);
extern "C" ZEF_EXPORT int CHECKBOX(const char* text, int id, int x, int y, int cx, int cy, DWORD style);
extern "C" ZEF_EXPORT int AUTOCHECKBOX(const char* text, int id, int x, int y, int cx, int cy, DWORD style);
extern "C" ZEF_EXPORT int AUTO3STATE(const char* text, int id, int x, int y, int cx, int cy, DWORD style);
extern "C" ZEF_EXPORT int GROUPBOX(const char* text, int id, int x, int y, int cx, int cy, DWORD style);
extern "C" ZEF_EXPORT int LTEXT(const char* text, int id, int x, int y, int cx, int cy, DWORD style);
extern "C" ZEF_EXPORT int RTEXT(const char* text, int id, int x, int y, int cx, int cy, DWORD style);
extern "C" ZEF_EXPORT int CTEXT(const char* text, int id, int x, int y, int cx, int cy, DWORD style);
extern "C" ZEF_EXPORT int ICON(const char* iconName, int id, int x, int y, int cx, int cy, DWORD style);
extern "C" ZEF_EXPORT int EDITTEXT(int id, int x, int y, int cx, int cy, DWORD style);
extern "C" ZEF_EXPORT int COMBOBOX(int id, int x, int y, int cx, int cy, DWORD style);
extern "C" ZEF_EXPORT int SCROLLBAR(int id, int x, int y, int cx, int cy, DWORD style);
extern "C" ZEF_EXPORT int CONTROL(const char* text, int id, const char* className, DWORD style, int x, int y, int cx,
                                  int cy);

// Writes the template under construction as a hex dump through PDebug::Message: a head line with
// the block's address and the write offset, then the bytes, 16 a line.
extern "C" ZEF_EXPORT void debugDynDlg();
