// A dialog's caption from a language text that may carry a mnemonic mark (texts shared with
// buttons and menus): the caption shows it without the mark.
#pragma once

#include <windows.h>

// Sets the dialog's caption to the text of the number, "&" marks removed ("&&" stays one "&").
void dialogSetCaption(HWND dialog, LONG textNumber);
