// What the application shell shares with the rest of the desktop library: the library's module,
// the one business-logic object, and the start-up, command-line and shutdown steps.
#pragma once

#include <windows.h>

class C_BLDll;

// The library's module: every window class, dialog template, icon and bitmap of the desktop is
// registered under it. Set when the library is loaded.
extern HINSTANCE mainInstance;
// The one business-logic object; null until start-up has made it and after shutdown.
extern C_BLDll* mainBusinessLogic;

// The application name of the shell's own messages (before the business logic has a caption).
#define MAIN_APPNAME "Zefora web"
// The class of the main window.
#define MAIN_WINDOW_CLASS "Zefora main window class"

// Library attach: memory tracking off, the gw library bound to the module, the application name.
void mainAttach(HINSTANCE instance);
// Common controls, the registry key, the business logic (its construction failures shown in a
// message box) and the window classes. 0, or -1 when start-up must stop (reported).
int mainStartup(HINSTANCE instance);
// Registers the main window's class and then the child classes of the pages and dialogs in
// their fixed order. 0, or -1 / the first negative result of a child class.
int mainRegisterClasses();
// The stock light-grey brush as the file dialogs' background. 0.
int mainSetFileDialogBrush();
// Unregisters the window classes and disposes of the business logic when there is one. 0.
int mainShutdown();

// The command line taken apart. The buffer holds 255 characters and a terminator.
#define MAIN_COMMAND_LINE_SIZE 256
struct MainCommandLine {
  bool plugIn;                         // the line began with the plug-in switch
  char path[MAIN_COMMAND_LINE_SIZE];   // the project path, or the plug-in base path
};
// Takes the line apart: "/KandoriPlugIn" (exact, the character after it skipped) starts plug-in
// mode with the rest as base path; otherwise the line is the project path. A path that begins
// with a double quote ends before the next one (or at the end); anything after it is ignored.
// False (and nothing parsed) when the line is longer than 255 characters.
bool mainParseCommandLine(const char* line, MainCommandLine* out);

// What handling the command line decided.
enum MainCommandLineResult {
  MAIN_CMDLINE_GO_ON = 0,      // start the main window
  MAIN_CMDLINE_PLUGIN_FAILED,  // plug-in start-up failed: end silently with 0
  MAIN_CMDLINE_TOO_LONG,       // refused with a message: end with a non-zero code
};
// Parses the line and acts on it before the main window exists: plug-in mode exchanges the
// start-up files with the CAD product; a project path is opened (asking whether to open a file in
// use read-only; a file that cannot be opened is reported and the empty project stays).
MainCommandLineResult mainHandleCommandLine(const char* line);
