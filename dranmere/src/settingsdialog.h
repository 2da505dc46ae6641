// The settings dialog of the File menu's Settings command: languages, units, sound filter, the
// printout font and the throw bubbles' colour and fill pattern.
#pragma once

#include <windows.h>

// Runs the modal dialog "DLG_SETTINGS" owned by the window: 1 when the person accepted (the
// settings are written), 2 when cancelled (nothing is written).
INT_PTR settingsDoModal(HWND owner);

#define HELP_SETTINGS_DIALOG 16
