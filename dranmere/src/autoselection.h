// The automatic device selection dialog: the conditions under which the business logic chooses
// and places the supply devices of the current room itself, the search, and its results.
#pragma once

#include <windows.h>

#define IDC_AUTO_MIN 101
#define IDC_AUTO_MAX 102
#define IDC_AUTO_PLACEMENT 103
#define IDC_AUTO_GROUP 105
#define IDC_AUTO_TYPE 106
#define IDC_AUTO_KIND 107
#define IDC_AUTO_WALL_ABOVE 111
#define IDC_AUTO_WALL_BELOW 114
#define IDC_AUTO_PATTERN_FIRST 201
#define IDC_AUTO_PATTERN_LAST 208
#define IDC_AUTO_WALLS_HEADING 407
#define IDC_AUTO_ROOM 506
#define IDC_AUTO_SEARCH 1023
// The end code of the dialog, whether it was cancelled or an alternative was placed.
#define AUTO_SELECT_ENDED 8

// Runs "DLG_AUTOMATIC_DEVICE_SELECTION" over the current room: the conditions are stored and the
// selection searched at each accepted Search, whose alternatives the results dialog shows; the
// dialog ends when one of them is placed or on Cancel. Always 1, so the caller repaints.
INT_PTR autoSelectDoModal(HWND owner);
