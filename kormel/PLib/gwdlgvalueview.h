// Dialog value exchange for list views and tree views. Every function takes the dialog and the
// control identifier first; an identifier below 1 names the control itself as the first
// argument. Texts given printf-style are formatted into 256 characters, numbers in the C
// locale's form whatever the process's locale. Item data is 32 bits.
#pragma once

#include <windows.h>
#include <commctrl.h>

// ---- list views ----------------------------------------------------------------------------
// Deletes every item.
extern "C" ZEF_EXPORT void gwLVreset(HWND dlg, int id);
// Inserts a column at col, or changes column col: alignment (LVCFMT_...), width in pixels and a
// formatted caption. The control's answer (the new column's index, or success).
extern "C" ZEF_EXPORT int gwLVinsertcol(HWND dlg, int id, int col, int fmt, int width, const char* format, ...)
    __attribute__((format(printf, 6, 7)));
extern "C" ZEF_EXPORT int gwLVsetcol(HWND dlg, int id, int col, int fmt, int width, const char* format, ...)
    __attribute__((format(printf, 6, 7)));
// Sets the formatted text of a cell; line -1 first appends a new line with an empty text. Returns
// the line (-1 when no line could be appended).
extern "C" ZEF_EXPORT int gwLVsetlinecoltext(HWND dlg, int id, int line, int col, const char* format, ...)
    __attribute__((format(printf, 5, 6)));
// The line's item data, or -1 when there is no such line.
extern "C" ZEF_EXPORT LONG gwLVgetitemdata(HWND dlg, int id, int line);
extern "C" ZEF_EXPORT void gwLVsetitemdata(HWND dlg, int id, int line, LONG data);
// Selects and focuses that line (every line whose item data is data) and clears selection and
// focus of every other. Return 0.
extern "C" ZEF_EXPORT int gwLVsetcursel(HWND dlg, int id, int line);
extern "C" ZEF_EXPORT int gwLVsetcursel2(HWND dlg, int id, LONG data);
// The first selected line, its item data stored through data when given; 0 with data untouched
// when none is selected (the same answer as for a selected first line).
extern "C" ZEF_EXPORT int gwLVgetcursel(HWND dlg, int id, LONG* data);

// ---- tree views ----------------------------------------------------------------------------
// One entry of a tree list for gwTVinsertlist: its depth (0 the top; a negative level ends the
// list), its item data, a word that is not read, and its text.
struct TREE_INSERTLIST {
    int32_t level;
    int32_t data;
    int32_t unused;
    const char* text;
};

// Deletes every item.
extern "C" ZEF_EXPORT void gwTVreset(HWND dlg, int id);
// Inserts an item with a formatted text under parent (null: the top) after insertAfter (null:
// last); the new item or null.
extern "C" ZEF_EXPORT HTREEITEM gwTVadd(HWND dlg, int id, HTREEITEM parent, HTREEITEM insertAfter, const char* format,
                                        ...) __attribute__((format(printf, 5, 6)));
extern "C" ZEF_EXPORT void gwTVsetitemdata(HWND dlg, int id, HTREEITEM item, LONG data);
// The item's data, or -1 when the item cannot be read.
extern "C" ZEF_EXPORT LONG gwTVgetitemdata(HWND dlg, int id, HTREEITEM item);
// Sets the image and the selected image; a negative value leaves that one unchanged.
extern "C" ZEF_EXPORT void gwTVsetimg(HWND dlg, int id, HTREEITEM item, int image, int selectedImage);
// Sets the state-image index (state bits 12 to 15).
extern "C" ZEF_EXPORT void gwTVsetstateindex(HWND dlg, int id, HTREEITEM item, int index);
// The item's state shifted right by 12 (its state-image index), or -1.
extern "C" ZEF_EXPORT int gwTVgetstateindex(HWND dlg, int id, HTREEITEM item);
// Selects the item; the selected item (or null); gwTVsetcursel2 does nothing and returns 0.
extern "C" ZEF_EXPORT void gwTVsetcursel(HWND dlg, int id, HTREEITEM item);
extern "C" ZEF_EXPORT HTREEITEM gwTVgetcursel(HWND dlg, int id);
extern "C" ZEF_EXPORT int gwTVsetcursel2(HWND dlg, int id, LONG data);
// The next item in depth-first order (for null the first top item); null after the last.
extern "C" ZEF_EXPORT HTREEITEM gwTVgetnextitem(HWND dlg, int id, HTREEITEM item);
// Inserts the list: each entry as the last child of the item of the level above it (the top for
// level 0), with its text and data; one level deeper than the entry before builds that entry's
// children. Stops with a report at an entry more than one level deeper than the one before (or a
// first entry deeper than 0) and before a 1001st item. Returns the number of items inserted.
extern "C" ZEF_EXPORT int gwTVinsertlist(HWND dlg, int id, const TREE_INSERTLIST* list);
