// The dialogs of the File menu's Print and Settings commands and of the catalogue command.
#pragma once

#include <windows.h>

// The printout dialog (its end code).
INT_PTR printDoModal(HWND owner);
// The settings dialog: 1 when the person accepted new settings.
INT_PTR settingsDoModal(HWND owner);
// The product catalogue dialog (its end code).
INT_PTR catalogueDoModal(HWND owner);
