// The process-wide state of the gw library: the module whose resources and folder it uses, and
// the main window, application name, help file and work file its callers publish; the window
// titles, the help call and the modal dialogs that read it.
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

// Sets the library state afresh for this module: keeps the module, clears the variables above and
// the common dialogs' help-message number. The cached pens and brushes stay. Returns
// gw_szWorkfilename.
extern "C" ZEF_EXPORT char* gwinit(HINSTANCE module);

// Runs the dialog template with that number from the module given to gwinit as a modal dialog
// (initialisation parameter 0); its end result (-1 when the template is missing).
extern "C" ZEF_EXPORT INT_PTR gwrunmodaldlg(HWND owner, WORD templateId, DLGPROC procedure);
// Opens the help file gw_szHelpfilename at the keyword held by the module's string resource of
// that number. FALSE when no help file is set or the help cannot be shown.
extern "C" ZEF_EXPORT BOOL gwcallhelp(HWND window, int stringId);
// Sets the window's title to first + " - " + second (always with the separator), cut to 255
// characters. Returns what SetWindowText answers.
extern "C" ZEF_EXPORT BOOL gwrenamewindow(HWND window, const char* first, const char* second);
// Writes into dst (size bytes) the application name and, when gw_szWorkfilename is not empty,
// " - " and the work-file name (cut to 259 characters); the whole is cut to size - 1 characters.
// Returns dst.
extern "C" ZEF_EXPORT char* gwwindowheader(char* dst, int size);
// gwrenamewindow(gw_hwnd, gw_szAppname, gw_szWorkfilename).
extern "C" ZEF_EXPORT BOOL gwrenamemainwindow();

// Inside the library: the module last given to gwinit (null before the first call).
HINSTANCE gwinstance();
// Inside the library: the message number of the common dialogs' help request, 0 until it is
// registered and again after gwinit.
UINT& gwhelpmessage();
