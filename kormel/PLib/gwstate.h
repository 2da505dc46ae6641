// The process-wide state of the gw library: the module whose resources and folder it uses, and
// the main window, application name, help file and work file its callers publish.
#pragma once

#include <windows.h>

// The application's main window (message boxes and the main-window title use it).
extern "C" ZEF_EXPORT HWND gw_hwnd;
// The application name: caption of the library's message boxes, first part of window titles.
extern "C" ZEF_EXPORT const char* gw_szAppname;
// The help file of the help functions.
extern "C" ZEF_EXPORT const char* gw_szHelpfilename;
// The name of the current work file, shown in the main-window title.
extern "C" ZEF_EXPORT char gw_szWorkfilename[MAX_PATH];

// Sets the library state afresh for this module: keeps the module, clears the variables above.
// Returns gw_szWorkfilename.
extern "C" ZEF_EXPORT char* gwinit(HINSTANCE module);

// Inside the library: the module last given to gwinit (null before the first call).
HINSTANCE gwinstance();
