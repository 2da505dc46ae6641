// The direction picture of the place device dialog ("Zefora web device direction graphics"): the
// current part of the current room alone, seen from above in a sunken frame, drawn afresh by the
// business logic on every paint, so that it follows each rotation at once.
#include "childclasses.h"

#include "shell.h"

#include "Bl/BLDll.h"
#include "Bl/BLPageRecords.h"
#include "PDraw.h"
#include "PLib/gwgdi.h"

namespace {

// The id of the current room's current supply device or obstacle, 0 when there is none.
int CurrentPart() {
  C_BLDll* bl = mainBusinessLogic;
  if (!bl || !bl->Project) return 0;
  DLG_DEVICE_POSITION position = {};
  const int part = bl->DevicePosition_ReadVar(&position) == 0 ? position.currentPart : 0;
  bl->DevicePosition_FreeVar(&position);
  return part;
}

LRESULT CALLBACK directionWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return DefWindowProcA(window, message, wParam, lParam);
  const int part = CurrentPart();
  if (!part) {
    ValidateRect(window, nullptr);
    return 1;
  }
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  RECT r;
  GetClientRect(window, &r);
  DrawDiagramFrame(dc, r);
  InflateRect(&r, -2, -2);
  mainBusinessLogic->DrawModel(nullptr, window, dc, nullptr, &r, part, 5, DR_HDC, DR_COLORS_STANDARD);
  EndPaint(window, &ps);
  return 0;
}

}  // namespace

int directionRegisterClass(HINSTANCE instance) {
  WNDCLASSA wc = {};
  wc.style = CS_BYTEALIGNWINDOW | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = directionWndProc;
  wc.cbWndExtra = 4;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = "Zefora web device direction graphics";
  return RegisterClassA(&wc) ? 0 : -1;
}
