// The printout dialog of the File menu's Print command: which rooms are printed, what the
// printout holds and in which format; Preview makes it and opens it, Send by e-mail mails it.
#pragma once

#include <windows.h>

// Runs the modal dialog "DLG_PRINTOUT" owned by the window. 0.
INT_PTR printoutDoModal(HWND owner);

#define HELP_PRINTOUT_DIALOG 15
