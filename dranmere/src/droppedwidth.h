// Drop-down lists as wide as their longest entry: a list only as wide as its box cuts its
// entries, and entries that differ only at their end (sizes of one type) look alike.
#pragma once

#include <windows.h>

// Widens the combo box's dropped list to its longest entry in the box's font, with room for the
// list's frame and scroll bar; never narrower than the box.
void comboFitDroppedWidth(HWND combo);
