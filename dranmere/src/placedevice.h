// The place device dialog ("DLG_PLACE_DEVICE"): the exact position, height, direction and throw
// angle of the current supply device, or the position and size of the current obstacle.
#pragma once

#include <windows.h>

// Controls of the dialog that its callers and tests address.
#define IDC_PLACE_X 101
#define IDC_PLACE_Y 102
#define IDC_PLACE_HEIGHT 103
#define IDC_PLACE_LENGTH 104
#define IDC_PLACE_WIDTH 105
#define IDC_PLACE_PARTHEIGHT 106
#define IDC_PLACE_ANGLE 107
#define IDC_PLACE_ALL 108
#define IDC_PLACE_PICTURE 160
#define IDC_PLACE_ROTATE 201
#define IDC_PLACE_CLOSE 8

// Runs the dialog over the current part of the current room: 1 after OK (the part holds the
// checked values), 8 after Close or Cancel (the part as it was, but for the rotations made).
INT_PTR placeDeviceDoModal(HWND owner);
