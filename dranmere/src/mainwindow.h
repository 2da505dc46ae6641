// The main window: its window procedure, and what the pages call of it.
#pragma once

#include <windows.h>

// Child window and timer identifiers of the main window.
#define MAIN_ID_ROOMCOMBO 990
#define MAIN_ID_STATUSBAR 992
#define MAIN_ID_KEYTIMER 993
#define MAIN_ID_TABS 995
#define MAIN_ID_ROOMLABEL 996

// Menu commands.
#define CMD_NEW 1001
#define CMD_OPEN 1002
#define CMD_SAVE 1004
#define CMD_SAVEAS 1005
#define CMD_PRINT 1006
#define CMD_SETTINGS 1007
#define CMD_EXIT 1008
#define CMD_RECENT_FIRST 1020
#define CMD_RECENT_LAST 1027
#define CMD_DOCUMENT 1200
#define CMD_WEB 1201
#define CMD_CATALOGUE 1202
#define CMD_HELP 1300
#define CMD_SUPPORT 1301
#define CMD_ABOUT 1302

// The window procedure of "Zefora main window class".
LRESULT CALLBACK mainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Sets the title: the caption, and " - " and the file name when the project has one.
void mainUpdateTitle();
// Builds the whole menu from the run-time table (recent files included); in plug-in mode the
// four file commands New, Open, Save and Save as are greyed.
void mainBuildMenu(HWND window);
// Redraws the menu bar of the main window (pages call it when they are made).
void mainRedrawMenuBar();

// The room selector (roomselector.cpp). Creates the label and the selector on the main window.
void mainCreateRoomSelector(HWND window);
// The person chose another entry (the selector's list reported it, or the selector told the main
// window of a choice made with the keys): the page stores its data first and the room changes
// only when the page accepted; the selector then shows the current room again. The room already
// current, or a change while one is under way, does nothing.
void mainRoomComboSelectionChanged();
// Refills the selector from the project's rooms and selects the current room: 0, or -1 when the
// selector does not exist.
int mainFillRoomCombo();

// The status bar (statusbar.cpp). Creates it; lays it out at the bottom and refreshes the keys.
void mainCreateStatusBar(HWND window);
void mainLayoutStatusBar(HWND window);
// Shows "CAP", "NUM" and "SCRL" in their parts when those locks are on; writes only on a change.
void mainRefreshKeyStates();
// Forgets the remembered key states and text widths (a new main window starts afresh).
void mainResetStatusBar();
