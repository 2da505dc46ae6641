// The CO2 build-up diagram of the ventilation page ("CO2_DIAGRAM"): a sunken frame and, inside
// it, the business logic's diagram of the current room, drawn afresh on every paint.
#include "childclasses.h"

#include "shell.h"

#include "Bl/BLDll.h"
#include "PLib/gwgdi.h"

namespace {

void Paint(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  RECT r;
  GetClientRect(window, &r);
  const int frame = DrawDiagramFrame(dc, r);
  InflateRect(&r, -frame, -frame);
  if (mainBusinessLogic && r.right > r.left && r.bottom > r.top)
    mainBusinessLogic->DrawCO2Diagram(dc, nullptr, frame, frame, r.right - r.left, r.bottom - r.top);
  EndPaint(window, &ps);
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
