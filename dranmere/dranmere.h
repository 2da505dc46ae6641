// The desktop user interface's one entry, called by the start program with its own four entry
// arguments. Everything else of the library is internal to it.
#pragma once

#include <windows.h>

extern "C" {

// Runs the desktop program to its end: prepares the common controls, the registry key and the
// business logic, registers the window classes, takes the command line apart (a project path to
// open, or "/KandoriPlugIn" and the exchange-file base path), creates and places the main window
// and runs the message loop until the window is destroyed.
// hInstance: the program's module; hPrevInstance: ignored; lpCmdLine: the command line without
// the program name (null or empty: none); nShowCmd: ignored (the stored show command is used).
// Returns the quit message's code (0) after a normal end; 0 when plug-in start-up fails (the CAD
// product reads the error document); a non-zero code when start-up fails otherwise (1), the
// command line is longer than 255 characters (2) or the main window cannot be created (-1).
ZEF_EXPORT int WINAPI mainWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nShowCmd);

}
