// The CO2 build-up diagram of the ventilation page ("CO2_DIAGRAM"): a sunken frame and, inside
// it, the business logic's diagram of the current room, drawn afresh on every paint.
#include "childclasses.h"

#include "framedpaint.h"
#include "shell.h"

#include "Bl/BLDll.h"

namespace {

void Paint(HWND window) {
  PaintFramedDiagram(window, [](HDC dc, int x, int y, int width, int height) {
    if (mainBusinessLogic) mainBusinessLogic->DrawCO2Diagram(dc, nullptr, x, y, width, height);
  });
}

LRESULT CALLBACK co2DiagramProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return DefWindowProcA(window, message, wParam, lParam);
  Paint(window);
  return 0;
}

}  // namespace

int co2DiagramRegisterClass(HINSTANCE instance) {
  WNDCLASSA wc = {};
  wc.style = CS_BYTEALIGNWINDOW | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = co2DiagramProc;
  wc.cbWndExtra = 4;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = "CO2_DIAGRAM";
  return RegisterClassA(&wc) ? 0 : -1;
}
