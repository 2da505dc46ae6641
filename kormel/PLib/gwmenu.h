// Run-time menus: a window's menu built from a static table of RUNTIMEMENU records, every item
// text taken from the text database in the current language and the list of recently used files
// spliced in from the registry ("Recent File List\File1", "File2" ...); the context-menu call;
// and a small owner-drawn menu painter with texts from a TEXTTABLE.
#pragma once

#include <windows.h>

#include "PText/TextDialog.h"

// Markers of the item type word.
#define RUNTIMEMENU_ENDPOPUP 0x40000001u  // closes the popup opened by the last open popup record
#define RUNTIMEMENU_END      0x40000002u  // ends the table
#define RUNTIMEMENU_FILELIST 0x40000003u  // the place of the recent-file list

// Bits of the state word.
#define RUNTIMEMENU_GRAYED  0x1u
#define RUNTIMEMENU_CHECKED 0x2u
#define RUNTIMEMENU_HIDDEN  0x4u  // the item (or a popup with everything in it) is not inserted

// One record of a run-time menu table. The type word is the item's menu flag word (0 a text
// item, MF_POPUP opens a popup whose items follow up to its RUNTIMEMENU_ENDPOPUP, MF_SEPARATOR;
// MF_BITMAP is refused) or one of the markers above. For RUNTIMEMENU_FILELIST the command is that
// of the first recent file, the others following. The text pointer, when not null, takes the
// place of the text number. Tables belong to the caller; Menu_SetItemFlag writes their states.
struct RUNTIMEMENU {
    uint32_t type;
    uint32_t command;
    int32_t textNumber;
    const char* text;
    uint32_t state;
};

// Builds a new menu from the table with texts of the text database texts. Null for a null table,
// one that holds nothing but RUNTIMEMENU_END, and after a build error, which is reported as
// "PRunTimeMenu: Menu_Create(): error <code>" (-1 the table ends inside a popup, -2 a popup, -3 a
// separator, -4 a text item could not be inserted, 1 a bitmap item); what was built is freed.
// A recent-file item reads "&<n> : <name>", cut to 267 characters.
extern "C" ZEF_EXPORT HMENU Menu_Create(HTEXTAPI texts, RUNTIMEMENU* table);
// Menu_Create; with a menu, destroys the window's present menu, installs the new one and returns
// 1; otherwise leaves the window as it is and returns 0.
extern "C" ZEF_EXPORT int Menu_UpdateWindowsMenu(HWND window, HTEXTAPI texts, RUNTIMEMENU* table);
// With a window, sets the item of that command anywhere in its menu checked (state bit 1),
// grayed (bit 0) or plain. Then stores state into the first table record of that command: 1, or
// 0 when none has it or the table is null. The second argument is not used.
extern "C" ZEF_EXPORT int Menu_SetItemFlag(HWND window, int unused, RUNTIMEMENU* table, UINT command, DWORD state);
// The number of recent files later builds list: 1 to 19 are taken, others ignored (default 8).
// Returns the previous number in every case.
extern "C" ZEF_EXPORT int Menu_SetMaxNFileList(int count);
// Shows the popup at position index of the menu as a context menu: its top-left corner at the
// bottom-left corner of the dialog's control, or at the mouse cursor without a dialog or such a
// control. The dialog (else gw_hwnd) receives the chosen command. Returns the system's answer.
extern "C" ZEF_EXPORT BOOL gwpopupmenu(HMENU menu, int index, HWND dialog, int controlId);

// The owner-drawn menu painter, offered every message of a window procedure. On WM_CREATE it
// puts the table's texts into the window's menu (TextAPI_MenuTexts) and makes every item with a
// table entry owner-drawn (plain items by command, popups by their position keys); it then
// measures (WM_MEASUREITEM) and draws (WM_DRAWITEM) those items in a menu font of its own. Returns
// 1 when it measured or drew an item (and then stores 1 through result when given), else 0.
extern "C" ZEF_EXPORT int ODMenu_HandleMsg(HWND window, UINT message, WPARAM wParam, LPARAM lParam, HTEXTAPI texts,
                                           const TEXTTABLE* table, LRESULT* result);
// Deletes the painter's font and brushes; the next call makes them again.
extern "C" ZEF_EXPORT void ODMenu_Close();
