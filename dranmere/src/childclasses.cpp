// PLACEHOLDER: two child window classes, registered under their names with a window that paints
// only its background, until the windows themselves are built (the room graphics and the
// direction picture each replace their entry here with a file of their own; the CO2 diagram has
// its own, co2diagram.cpp, the pressure-loss diagram productview.cpp).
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
int graphicsRegisterClass(HINSTANCE instance) { return RegisterPlainClass(instance, "Zefora Graphics Window"); }
// PLACEHOLDER
int directionGraphicsRegisterClass(HINSTANCE instance) {
  return RegisterPlainClass(instance, "Zefora web device direction graphics");
}
