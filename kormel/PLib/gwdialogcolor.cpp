// The answer to the control-colour messages with one cached background brush (see gwdialog.h).
#include "PLib/gwdialog.h"

#include <wingdi.h>

namespace {

constexpr COLORREF kNoColour = 0x87654321u;  // equals no colour reference: the first answer makes a brush

HBRUSH cachedBrush = nullptr;
COLORREF cachedColour = kNoColour;

}  // namespace

HBRUSH CtlColor_SetColor(HWND dialog, int controlId, WPARAM deviceContext, LPARAM control, COLORREF text,
                         COLORREF background) {
    if (reinterpret_cast<HWND>(control) != GetDlgItem(dialog, controlId)) return nullptr;
    if (text == 0xFFFFFFFFu) text = GetSysColor(COLOR_BTNTEXT);
    if (background == 0xFFFFFFFFu) background = GetSysColor(COLOR_BTNFACE);
    HDC dc = reinterpret_cast<HDC>(deviceContext);
    SetTextColor(dc, text);
    SetBkColor(dc, background);
    if (background != cachedColour) {
        if (cachedBrush) DeleteObject(cachedBrush);
        cachedBrush = CreateSolidBrush(background);
        cachedColour = background;
    }
    return cachedBrush;
}

void CtlColor_Close() {
    if (cachedBrush) DeleteObject(cachedBrush);
    cachedBrush = nullptr;
    cachedColour = kNoColour;
}
