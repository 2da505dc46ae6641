// The device properties dialog: one air terminal product in full, for the room's air flow per
// device, with the choice of another product.
#pragma once

#include <windows.h>

#include <cstdint>

// Runs the modal dialog "DEVICE_PROPERTIES" for a part type (210 supply, 220 exhaust, 0 the
// current part of the current room) and the product in code (a buffer of at least 128 characters;
// empty: none). mayChange: the person may choose another product; devices: the number of devices
// of the air flow per device (-1 the room's present count plus one, 0 the room's count). The
// product shown is copied back into code however the dialog closes. 1 when closed by Select or
// the Enter key (then, with the change-all box ticked for a supply device, every supply device of
// the room gets the product), 2 when closed by Close or the close box.
INT_PTR devicePropertiesDoModal(HWND owner, int32_t type, char* code, bool mayChange, int32_t devices);

#define HELP_DEVICE_PROPERTIES 13
