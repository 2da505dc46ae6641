// A dialog's caption, a file dialog's title or a message from a language text that may carry a
// mnemonic mark (texts shared with buttons and menus): it is shown without the mark.
#pragma once

#include <windows.h>

#include <string>

// The text of the number with its "&" marks removed ("&&" stays one "&").
std::string textWithoutMnemonic(LONG textNumber);

// Sets the dialog's caption to the text of the number without its marks.
void dialogSetCaption(HWND dialog, LONG textNumber);
