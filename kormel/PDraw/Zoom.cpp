// Zooming the view to a rectangle of the window: the eye moves so that the rectangle's centre
// comes to the window's centre, and the scale grows until the rectangle fills the window.
#include <cstdlib>

#include "PDraw.h"

int PDraw::ZoomWindow(HWND wnd, RECT r) {
  if (!view.deviceSet || !view.scaleSet) return -1;
  RECT c{};
  GetClientRect(wnd, &c);
  const int w = std::abs(r.right - r.left), h = std::abs(r.bottom - r.top);
  const int cw = std::abs(c.right - c.left), ch = std::abs(c.bottom - c.top);
  const int rx = (r.left + r.right) / 2, ry = (r.top + r.bottom) / 2;
  const int cx = (c.left + c.right) / 2, cy = (c.top + c.bottom) / 2;
  const double offset[3] = {(rx - cx) / view.scale, -(ry - cy) / view.scale, 0.0};
  MoveEyeCenter(offset);
  // A rectangle or a window without width and height gives no factor: the scale is kept.
  double f = 0.0;
  if (cw > 0) f = static_cast<double>(w) / cw;
  if (ch > 0 && static_cast<double>(h) / ch > f) f = static_cast<double>(h) / ch;
  if (f > 0.0) SetScale(view.scale / f);
  InvalidateRect(wnd, nullptr, TRUE);
  return 0;
}
