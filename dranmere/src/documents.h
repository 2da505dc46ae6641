// The documents and addresses the menu opens with the desktop's opener, and the help pages.
#pragma once

#include <windows.h>

// Opens the document of a menu command: 1200 "velac.prc" of the program folder, 1201 the
// document or address of text 10039, 1301 that of text 10040. The opener's result is not looked at.
void documentOpen(UINT command);
// Opens the help file at its contents and index.
void helpOpenContents(HWND window);
// Opens the help file at a page's or dialog's help context.
void helpOpenContext(HWND window, int context);
