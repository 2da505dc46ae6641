// Dialog value exchange for combo boxes and list boxes: two families of twins (gwCB... for combo
// boxes, gwLB... for list boxes) that differ only in the control messages they send. Item data
// is a 32-bit value. Every function takes the dialog and the control identifier first; where
// noted, an identifier below 1 names the control itself as the first argument.
#pragma once

#include <windows.h>

// Appends an item (sorted in when the control sorts); its index, or a negative error.
extern "C" ZEF_EXPORT int gwCBadd(HWND dlg, int id, const char* text);
extern "C" ZEF_EXPORT int gwLBadd(HWND dlg, int id, const char* text);
// Inserts at index (below 0: appends). With newsel >= 0 then selects newsel and returns the
// control's answer to that; else returns the new item's index.
extern "C" ZEF_EXPORT int gwCBinsert(HWND dlg, int id, int index, const char* text, int newsel);
extern "C" ZEF_EXPORT int gwLBinsert(HWND dlg, int id, int index, const char* text, int newsel);
// Replaces the item at index by the text (deleted and inserted there); newsel as above.
extern "C" ZEF_EXPORT int gwCBupdate(HWND dlg, int id, int index, const char* text, int newsel);
extern "C" ZEF_EXPORT int gwLBupdate(HWND dlg, int id, int index, const char* text, int newsel);
// Deletes the item; newsel as above, else the remaining count.
extern "C" ZEF_EXPORT int gwCBdelete(HWND dlg, int id, int index, int newsel);
extern "C" ZEF_EXPORT int gwLBdelete(HWND dlg, int id, int index, int newsel);
// The item count, or -1.
extern "C" ZEF_EXPORT int gwCBgetcount(HWND dlg, int id);
extern "C" ZEF_EXPORT int gwLBgetcount(HWND dlg, int id);
// Empties buf (size bytes) and copies the item's text into it, cut to size - 1 characters.
// index below 0 means the selection. Returns the index; -1 for an index outside 0 ... 20000 or
// no such item.
extern "C" ZEF_EXPORT int gwCBgettext(HWND dlg, int id, int index, char* buf, int size);
extern "C" ZEF_EXPORT int gwLBgettext(HWND dlg, int id, int index, char* buf, int size);
// Removes every item.
extern "C" ZEF_EXPORT void gwCBreset(HWND dlg, int id);
extern "C" ZEF_EXPORT void gwLBreset(HWND dlg, int id);
// Selects the first item that begins with the text; its index or -1.
extern "C" ZEF_EXPORT int gwCBselect(HWND dlg, int id, const char* text);
extern "C" ZEF_EXPORT int gwLBselect(HWND dlg, int id, const char* text);
// Selects by index (-1 clears the selection); the control's answer.
extern "C" ZEF_EXPORT int gwCBsetcursel(HWND dlg, int id, int index);
extern "C" ZEF_EXPORT int gwLBsetcursel(HWND dlg, int id, int index);
// Appends an item with its item data; its index, or -1 when it cannot be added.
extern "C" ZEF_EXPORT int gwCBaddstrdata(HWND dlg, int id, const char* text, LONG data);
extern "C" ZEF_EXPORT int gwLBaddstrdata(HWND dlg, int id, const char* text, LONG data);
// (id below 1: dlg is the control.) With a text, selects the first item that begins with it;
// else with index >= 0 selects that index; else selects the first item whose item data is data
// (-1 with the selection kept when none has it). Returns the selected index or -1.
extern "C" ZEF_EXPORT int gwCBsetcursel2(HWND dlg, int id, const char* text, int index, LONG data);
extern "C" ZEF_EXPORT int gwLBsetcursel2(HWND dlg, int id, const char* text, int index, LONG data);
// (id below 1: dlg is the control.) The selected index, or -1. A given text buffer (size >= 1)
// is cleared and gets the selected item's text cut to size - 1 characters less trailing blanks;
// a combo box without a selection gives its edit text instead (at most size - 1 characters). A
// given data pointer is set to 0 and then to the selected item's data.
extern "C" ZEF_EXPORT int gwCBgetcursel(HWND dlg, int id, char* text, int size, LONG* data);
extern "C" ZEF_EXPORT int gwLBgetcursel(HWND dlg, int id, char* text, int size, LONG* data);
