// The dialog procedures of the six pages of the tab container, in tab order, and their help
// contexts.
#pragma once

#include <windows.h>

INT_PTR CALLBACK projectPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK roomPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK ventilationPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK exhaustPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK devicePageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK isovelPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

// Refreshes the device page from the model; the plan calls it after it changed the current part.
void devicePageShowPart(HWND page);

// Help contexts of the pages.
#define HELP_PROJECT_PAGE 5
#define HELP_ROOM_PAGE 6
#define HELP_VENTILATION_PAGE 7
#define HELP_EXHAUST_PAGE 8
#define HELP_DEVICE_PAGE 9
#define HELP_ISOVEL_PAGE 10
