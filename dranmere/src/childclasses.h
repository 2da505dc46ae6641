// The child window classes the pages and dialogs place in their templates, registered by the
// shell at start-up in this order. Each returns 0, or a negative value when the class cannot be
// registered.
#pragma once

#include <windows.h>

// "Zefora Graphics Window": the room graphics of the device and isovel pages.
int graphicsRegisterClass(HINSTANCE instance);
// "Pressure loss diagram": the product diagram of the device properties and catalogue dialogs.
int pressureLossRegisterClass(HINSTANCE instance);
// "Zefora web device direction graphics": the direction picture of the place-device dialog.
int directionRegisterClass(HINSTANCE instance);
// "CO2_DIAGRAM": the CO2 build-up diagram of the ventilation page.
int co2DiagramRegisterClass(HINSTANCE instance);
