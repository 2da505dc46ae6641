// PLACEHOLDER: the pressure-loss diagram's child window class, registered under its name with a
// window that paints only its background, until the diagram window is built in a file of its own
// (the room graphics, the direction picture and the CO2 diagram have theirs).
#include "childclasses.h"

namespace {

// PLACEHOLDER: a plain window of the dialog face colour.
int RegisterPlainClass(HINSTANCE instance, const char* name) {
  WNDCLASSA wc = {};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  wc.lpszClassName = name;
  return RegisterClassA(&wc) ? 0 : -1;
}

}  // namespace

// PLACEHOLDER
int pressureLossDiagramRegisterClass(HINSTANCE instance) { return RegisterPlainClass(instance, "Pressure loss diagram"); }
