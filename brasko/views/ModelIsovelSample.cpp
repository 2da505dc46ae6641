// The sample of a throw bubble's fill that the settings show beside the bubble colour and
// pattern: a rectangle in the colour, hatched or solid as the bubbles will be.
#include "views/internal/BLDrawTarget.h"
#include "views/internal/BLDrawList.h"

#include "Bl/internal/BLDll2.h"

namespace {

constexpr int kInset = 8;  // pixels between the sample and the edge of its rectangle

}  // namespace

int C_BLDll2::DrawIsovelSample(HWND hwnd, HDC hdc, StorageIO* storage, RECT* given, int pattern, int colour) {
  RECT rect;
  BL_DrawTarget target(hwnd, hdc, storage, given, rect);
  HDC dc = target.dc();
  if (!dc) return -1;  // nothing to draw on, or no picture to be had

  const COLORREF background = SetBkColor(dc, RGB(255, 255, 255));
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(WHITE_PEN));
  Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
  HPEN pen = CreatePen(PS_SOLID, 0, static_cast<COLORREF>(colour));
  HBRUSH brush = BL_PatternBrush(pattern, static_cast<COLORREF>(colour));
  SelectObject(dc, pen);
  SelectObject(dc, brush);
  Rectangle(dc, rect.left + kInset, rect.top + kInset, rect.right - kInset, rect.bottom - kInset);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  SetBkColor(dc, background);
  DeleteObject(brush);
  DeleteObject(pen);
  target.Finish();
  return 0;
}
