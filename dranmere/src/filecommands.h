// The project file commands of the File menu, the recent-file list kept in the registry and at
// the end of the File menu, and the two common file dialogs. Each takes the main window as owner
// of its dialogs and message boxes, captioned with the business logic's caption.
#pragma once

#include <windows.h>

// Results of fileOpenProject.
#define FILE_OPEN_DONE 1
#define FILE_OPEN_CANCELLED 2
#define FILE_OPEN_FAILED 3  // reported; the business logic now holds a new empty project
// Results of fileOpenRecent.
#define FILE_RECENT_DONE 0
#define FILE_RECENT_NONE -1       // no such entry
#define FILE_RECENT_CANCELLED 1   // cancelled at the save question
#define FILE_RECENT_STOPPED -2    // cancelled later, or the file is missing (reported)
#define FILE_RECENT_FAILED -3     // the load failed (reported); a new empty project is held

// How many recent files the registry keeps.
#define FILE_RECENT_COUNT 5

// With unsaved changes asks the question (text number) with Yes, No and Cancel: 0 without
// changes, IDNO, IDCANCEL, or IDYES after the project was saved. A Yes whose save is cancelled
// (the save-as dialog) or fails (reported) answers IDCANCEL: the caller stops and nothing is lost.
int fileAskSave(HWND window, int question);
// New: the save question, then a new project with one room (a failure is reported). -1 when
// cancelled, else 0.
int fileNewProject(HWND window);
// Open: the save question, the open dialog, the read-only question for a file in use, the load
// (a failure reported) and the recent list. FILE_OPEN_DONE, FILE_OPEN_CANCELLED or FILE_OPEN_FAILED.
int fileOpenProject(HWND window);
// Save to the project's file (Save as when it has none or is open read-only): 0, -2 failed
// (reported), or what fileSaveProjectAs answered.
int fileSaveProject(HWND window);
// Save as: the save dialog (proposing the file name, ".ktp" becoming ".txt"), the save and the
// recent list. 0 saved, -1 cancelled, -3 failed (reported).
int fileSaveProjectAs(HWND window);
// Opens the recent file of that index (0 for the first): one of the FILE_RECENT_ results.
int fileOpenRecent(HWND window, int index);
// Puts the path first in the recent list (an entry of exactly that path moves to the front; a
// sixth drops the last) and rebuilds the File menu's tail. 0; -1 no path; -2 empty path.
int fileAddRecent(HWND window, const char* path);
// Replaces the File menu's recent-file items by the registry's list ("&<n> <path>"). 0.
int fileBuildRecentMenu(HWND window);
// The recent list as the registry holds it, most recent first (up to FILE_RECENT_COUNT).
int fileReadRecent(char entries[FILE_RECENT_COUNT][MAX_PATH]);

// The common dialogs: the filter is the language text of that number ('|' between its parts),
// path (MAX_PATH characters) holds the proposed and then the chosen name. Non-zero when a file
// was chosen.
int fileOpenDialog(HWND window, int filterText, const char* folder, char* path, const char* title);
int fileSaveDialog(HWND window, int filterText, const char* folder, char* path, const char* title);
