// Placing dialogs of the gw library: over their owner or at the mouse cursor, kept inside the
// usable screen (its full width, its height less 20 pixels). A window that would pass the right
// or bottom edge is moved back to end 2 pixels inside it; size and z-order stay.
#pragma once

#include <windows.h>

// Centres the window over its parent (for a top-level window: its owner); without one, on the
// screen.
extern "C" ZEF_EXPORT void gwdlg_center_of_owner(HWND window);
// Moves the window's top-left corner to the mouse cursor plus (dx, dy), each coordinate at least 10.
extern "C" ZEF_EXPORT void gwdlgtocursor(HWND window, int dx, int dy);
// Centres the window on the mouse cursor (gwdlgtocursor with minus half its width and height).
extern "C" ZEF_EXPORT void gwdlg_center_to_cursor(HWND window);
