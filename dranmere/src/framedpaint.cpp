// The paint of a diagram child window: the sunken frame, then the caller's diagram inside it.
#include "framedpaint.h"

#include "PLib/gwgdi.h"

void PaintFramedDiagram(HWND window, const DiagramDraw& draw) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  RECT r;
  GetClientRect(window, &r);
  const int frame = DrawDiagramFrame(dc, r);
  InflateRect(&r, -frame, -frame);
  if (r.right > r.left && r.bottom > r.top) draw(dc, frame, frame, r.right - r.left, r.bottom - r.top);
  EndPaint(window, &ps);
}
