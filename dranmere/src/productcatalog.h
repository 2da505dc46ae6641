// The product catalogue dialog: the supply and exhaust products of the technical database browsed
// without a room context, by ventilation principle, kind of device, throw pattern, type and size.
#pragma once

#include <windows.h>

// Runs the modal dialog "PRODUCT_CATALOG" owned by the window: 1 when closed by the Enter key,
// 2 by Close or the close box. Nothing of the project is changed.
INT_PTR productCatalogDoModal(HWND owner);

#define HELP_PRODUCT_CATALOG 17
