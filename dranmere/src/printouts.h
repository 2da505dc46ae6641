// What every printout of the desktop does with the business logic's answer: the finished
// document opened with the desktop's opener, and every failure said in a message box.
#pragma once

#include <windows.h>

// The halves of the name block handed to the printout: the project file, then the folder of the
// document on the way in (empty: the temporary folder) and its path on the way out.
#define PRINTOUT_NAME_HALF 1024

// The text number that says why a printout failed (result below 0): no room to print, nothing
// chosen, its file not opened, and any other failure (the document not written among them) as
// the printout not made.
LONG printoutFailureText(int result);
// Says the failure in a message box owned by the window (caption text 1, exclamation); nothing
// for a result of 0 or above.
void printoutShowFailure(HWND owner, int result);
// Opens the finished document.
void printoutOpen(const char* path);
