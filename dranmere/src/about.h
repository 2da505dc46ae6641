// The About dialog of the Help menu: product name, version line and the program's picture.
#pragma once

#include <windows.h>

// Runs the modal dialog "DLG_ABOUT_PROGRAM" owned by the window; its end code (1).
INT_PTR aboutDoModal(HWND owner);
