// Selecting a rectangle of the window with the mouse: a crosshair follows the mouse until the
// button goes down, then a rubber band follows it until the button goes up. Both are drawn by
// inverting pixels (XOR), so drawing a figure twice erases it. Positions are client coordinates
// as they arrive in the mouse messages.
#include "PDraw.h"

namespace {

// A message coordinate as the signed 16-bit value it is (65535 is -1).
int Signed16(int v) { return static_cast<int16_t>(static_cast<uint16_t>(v)); }

POINT Clamp(const RECT& clip, int x, int y) {
  POINT p{Signed16(x), Signed16(y)};
  if (p.x < clip.left) p.x = clip.left;
  if (p.x > clip.right) p.x = clip.right;
  if (p.y < clip.top) p.y = clip.top;
  if (p.y > clip.bottom) p.y = clip.bottom;
  return p;
}

}  // namespace

HDC PDraw::selectAreaInitDrawHDC(HWND wnd) {
  HDC dc = GetDC(wnd);
  if (!dc) return nullptr;
  SelectObject(dc, selectArea.pen);
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  SetROP2(dc, R2_XORPEN);
  return dc;
}

void PDraw::selectAreaDrawCrosshair(HWND, HDC dc) {
  if (!dc) return;
  const RECT& c = selectArea.clip;
  const POINT& p = selectArea.first;
  MoveToEx(dc, p.x, c.top, nullptr);
  LineTo(dc, p.x, c.bottom);
  MoveToEx(dc, c.left, p.y, nullptr);
  LineTo(dc, c.right, p.y);
}

void PDraw::selectAreaDrawRect(HDC dc) {
  if (!dc) return;
  const POINT &a = selectArea.first, &b = selectArea.second;
  Rectangle(dc, a.x, a.y, b.x, b.y);
}

int PDraw::SelectAreaStart(HWND wnd, int flag) {
  SetCapture(hwnd);
  selectArea.state = 1;
  selectArea.flag = flag;
  GetClientRect(wnd, &selectArea.clip);
  // The cursor stays over the window until the selection ends.
  RECT screen = selectArea.clip;
  MapWindowPoints(wnd, nullptr, reinterpret_cast<POINT*>(&screen), 2);
  ClipCursor(&screen);
  selectArea.pen = ::CreatePen(PS_DOT, 0, 0x000000);
  POINT cursor{};
  GetCursorPos(&cursor);
  ScreenToClient(wnd, &cursor);
  selectArea.first = cursor;
  HDC dc = selectAreaInitDrawHDC(wnd);
  selectAreaDrawCrosshair(wnd, dc);
  if (dc) ReleaseDC(wnd, dc);
  return 0;
}

int PDraw::SelectAreaOnLButtonDown(HWND wnd, int x, int y) {
  if (selectArea.state == 0) return 0;
  HDC dc = selectAreaInitDrawHDC(wnd);
  selectAreaDrawCrosshair(wnd, dc);  // erases it
  if (dc) ReleaseDC(wnd, dc);
  const RECT& c = selectArea.clip;
  const int sx = Signed16(x), sy = Signed16(y);
  const bool outside = sx < c.left || sx > c.right || sy < c.top || sy > c.bottom;
  if (selectArea.state == 1 || (selectArea.state == 2 && outside)) {
    selectArea.state = 0;
    return 2;
  }
  selectArea.first = Clamp(c, x, y);
  selectArea.state = 3;
  return 1;
}

int PDraw::SelectAreaOnMouseMove(HWND wnd, int x, int y) {
  if (selectArea.state == 0) return 0;
  HDC dc = selectAreaInitDrawHDC(wnd);
  if (selectArea.state == 1 || selectArea.state == 2) {
    selectAreaDrawCrosshair(wnd, dc);
    selectArea.first = Clamp(selectArea.clip, x, y);
    selectAreaDrawCrosshair(wnd, dc);
    selectArea.state = 2;
  } else {
    if (selectArea.state == 4) selectAreaDrawRect(dc);
    selectArea.second = Clamp(selectArea.clip, x, y);
    selectAreaDrawRect(dc);
    selectArea.state = 4;
  }
  if (dc) ReleaseDC(wnd, dc);
  return 1;
}

int PDraw::SelectAreaOnLButtonUp(HWND wnd, int x, int y) {
  if (selectArea.state == 0) return 0;
  selectArea.second = Clamp(selectArea.clip, x, y);
  SelectAreaEnd(wnd);
  return 1;
}

int PDraw::SelectAreaEnd(HWND) {
  selectArea.state = 0;
  ReleaseCapture();
  ClipCursor(nullptr);
  if (selectArea.pen) DeleteObject(selectArea.pen);
  selectArea.pen = nullptr;
  return 0;
}

RECT PDraw::SelectAreaGetRectangle() const {
  const POINT &a = selectArea.first, &b = selectArea.second;
  RECT r;
  r.left = a.x < b.x ? a.x : b.x;
  r.right = a.x < b.x ? b.x : a.x;
  r.top = a.y < b.y ? a.y : b.y;
  r.bottom = a.y < b.y ? b.y : a.y;
  return r;
}
