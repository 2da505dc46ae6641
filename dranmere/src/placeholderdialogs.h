// The dialog of the File menu's Settings command.
#pragma once

#include <windows.h>

// The settings dialog: 1 when the person accepted new settings.
INT_PTR settingsDoModal(HWND owner);
