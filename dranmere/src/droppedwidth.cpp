// The dropped list's width measured from its entries.
#include "droppedwidth.h"

#include <algorithm>
#include <string>

// Measures the combo box's entries in its own font and sets the dropped width from the widest,
// changing nothing without a handle, count or device context.
void comboFitDroppedWidth(HWND combo) {
  if (!combo) return;
  const LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
  if (count == CB_ERR) return;
  HDC dc = GetDC(combo);
  if (!dc) return;
  HFONT font = reinterpret_cast<HFONT>(SendMessageA(combo, WM_GETFONT, 0, 0));
  HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
  int widest = 0;
  std::string text;
  for (LRESULT i = 0; i < count; ++i) {
    const LRESULT length = SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
    // Skips empty entries and CB_ERR, which is negative.
    if (length <= 0) continue;
    // The extra character takes the terminator that CB_GETLBTEXT writes after the text.
    text.assign(static_cast<size_t>(length) + 1, '\0');
    SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&text[0]));
    SIZE size = {};
    if (GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(length), &size)) widest = std::max(widest, size.cx);
  }
  SelectObject(dc, old);
  ReleaseDC(combo, dc);
  // The list's frame and the item's margins on both sides, and its scroll bar.
  const int margins = 2 * GetSystemMetrics(SM_CXBORDER) + 2 * 3 + GetSystemMetrics(SM_CXVSCROLL);
  RECT box;
  GetWindowRect(combo, &box);
  // With a widest entry of 180, margins of 25 and a box 120 wide, the list gets 205; without
  // entries it gets 120.
  SendMessageA(combo, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(std::max<LONG>(widest + margins, box.right - box.left)), 0);
}
