// PText's dialog, menu and tool-tip texts: tables that bind dialog controls, menu items and
// popups to text numbers, the calls that put the texts in, and the texts of one language in
// UTF-16.
#pragma once

#include <windows.h>

#include "PText/TextAPI.h"

// One entry of a text table: a control (0: the dialog's caption), a menu item's command or a
// popup key, its text number, and a fixed text used instead when not null. A table ends at the
// first entry with all three fields 0. Popup keys: the popups of the menu bar are -1, -2, ...;
// those inside popup k are 10k - 1, 10k - 2, ... (inside -1: -11, -12; inside -11: -111).
struct TEXTTABLE {
    int id;
    LONG textNumber;
    const char* text;
};

// Sets the dialog's caption and the texts of the listed controls ("dialogstr(<n>) not found" when
// the text database has none; with mode 2 each '&' is doubled, the text cut to 255 characters).
// 0; -1301 for a null table; 0 without touching the dialog for a bad handle (reported).
extern "C" ZEF_EXPORT int TextAPI_DialogTexts(HTEXTAPI h, HWND dialog, const TEXTTABLE* table);
// Renames the listed items and popups of the menu ("menustr(<n>) not found" when there is no
// text); grayed and disabled items stay so; a popup without an entry is left whole. 0 (also for
// a null menu); -1401 for a null table.
extern "C" ZEF_EXPORT int TextAPI_MenuTexts(HTEXTAPI h, HMENU menu, const TEXTTABLE* table);
// Offered every message of a dialog: on WM_INITDIALOG it makes a tool-tip window with a tool for
// every child that is not a "STATIC" and has an entry in the table; on a tool tip's text request
// (TTN_GETDISPINFOA) it answers with the entry's text. Other messages are left alone.
extern "C" ZEF_EXPORT void ToolTip_HandleMsg(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, HTEXTAPI h,
                                             const TEXTTABLE* table);
// The text in that language converted to UTF-16 into out (outLen characters, cleared first), cut
// to outLen - 1 characters. Its length after cutting; -1 when out is null or there is no text.
extern "C" ZEF_EXPORT int TextAPI_StrLngUnicode(HTEXTAPI h, short language, LONG number, WCHAR* out, int outLen);
