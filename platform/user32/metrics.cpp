// System metrics and colours with fixed values: a 1280 x 1024 screen, the classic window
// metrics (96 dots per inch, "MS Sans Serif" 8 point) and the classic colour scheme.
#include "user32/user32_internal.h"

#include <wingdi.h>

#include <cstring>

namespace {

// The metrics and the work area below are both computed from these three constants, so a change
// here keeps the two in step.
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;
// Taken off the height only, as a strip along the bottom: 1024 - 30 leaves 994 usable rows.
constexpr int kTaskbar = 30;

// An index without a case gives 0, which is also RGB(0, 0, 0), so a caller cannot tell an unknown
// index from a black entry. Aliases such as COLOR_3DFACE have the same number as a listed name and
// need no case; adding one would not compile.
COLORREF Colour(int index) {
    switch (index) {
    case COLOR_SCROLLBAR: return RGB(212, 208, 200);
    case COLOR_BACKGROUND: return RGB(58, 110, 165);
    case COLOR_ACTIVECAPTION: return RGB(10, 36, 106);
    case COLOR_INACTIVECAPTION: return RGB(128, 128, 128);
    case COLOR_MENU: return RGB(212, 208, 200);
    case COLOR_WINDOW: return RGB(255, 255, 255);
    case COLOR_WINDOWFRAME: return RGB(0, 0, 0);
    case COLOR_MENUTEXT: return RGB(0, 0, 0);
    case COLOR_WINDOWTEXT: return RGB(0, 0, 0);
    case COLOR_CAPTIONTEXT: return RGB(255, 255, 255);
    case COLOR_ACTIVEBORDER: return RGB(212, 208, 200);
    case COLOR_INACTIVEBORDER: return RGB(212, 208, 200);
    case COLOR_APPWORKSPACE: return RGB(128, 128, 128);
    case COLOR_HIGHLIGHT: return RGB(10, 36, 106);
    case COLOR_HIGHLIGHTTEXT: return RGB(255, 255, 255);
    case COLOR_BTNFACE: return RGB(212, 208, 200);
    case COLOR_BTNSHADOW: return RGB(128, 128, 128);
    case COLOR_GRAYTEXT: return RGB(128, 128, 128);
    case COLOR_BTNTEXT: return RGB(0, 0, 0);
    case COLOR_INACTIVECAPTIONTEXT: return RGB(212, 208, 200);
    case COLOR_BTNHIGHLIGHT: return RGB(255, 255, 255);
    case COLOR_3DDKSHADOW: return RGB(64, 64, 64);
    case COLOR_3DLIGHT: return RGB(212, 208, 200);
    case COLOR_INFOTEXT: return RGB(0, 0, 0);
    case COLOR_INFOBK: return RGB(255, 255, 225);
    case COLOR_HOTLIGHT: return RGB(0, 0, 128);
    case COLOR_GRADIENTACTIVECAPTION: return RGB(166, 202, 240);
    case COLOR_GRADIENTINACTIVECAPTION: return RGB(192, 192, 192);
    case COLOR_MENUHILIGHT: return RGB(10, 36, 106);
    case COLOR_MENUBAR: return RGB(212, 208, 200);
    default: return 0;
    }
}

}  // namespace

// An unlisted index gives 0 and sets no error. For SM_XVIRTUALSCREEN and SM_YVIRTUALSCREEN that 0
// is the right origin, matching the work area's corner at 0, 0.
WINPORT_API int GetSystemMetrics(int index) {
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXVIRTUALSCREEN:
    case SM_CXFULLSCREEN:
    case SM_CXMAXIMIZED: return kScreenWidth;
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN: return kScreenHeight;
    // 1024 - 30 - 19 = 975: the work area less one caption. The 19 repeats the SM_CYCAPTION value
    // and has to change with it.
    case SM_CYFULLSCREEN: return kScreenHeight - kTaskbar - 19;
    // 994, the same as the bottom of the rectangle SPI_GETWORKAREA reports.
    case SM_CYMAXIMIZED: return kScreenHeight - kTaskbar;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB: return 16;
    case SM_CYCAPTION: return 19;
    case SM_CYSMCAPTION: return 15;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME:
    case SM_CYFRAME: return 4;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CYMENU: return 19;
    case SM_CXMENUSIZE:
    case SM_CYMENUSIZE: return 18;
    case SM_CXSIZE:
    case SM_CYSIZE: return 18;
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK: return 13;
    case SM_CXMIN: return 112;
    case SM_CYMIN: return 27;
    case SM_CXMINTRACK: return 112;
    case SM_CYMINTRACK: return 27;
    case SM_CXMAXTRACK: return kScreenWidth + 12;
    case SM_CYMAXTRACK: return kScreenHeight + 12;
    case SM_CXMINIMIZED: return 160;
    case SM_CYMINIMIZED: return 24;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    case SM_CXICONSPACING:
    case SM_CYICONSPACING: return 75;
    case SM_MOUSEPRESENT: return 1;
    case SM_CMOUSEBUTTONS: return 3;
    case SM_CMONITORS: return 1;
    default: return 0;
    }
}

WINPORT_API DWORD GetSysColor(int index) { return Colour(index); }

// One brush per colour, made on first use and kept for the process (never to be deleted).
WINPORT_API HBRUSH GetSysColorBrush(int index) {
    // This check keeps the array access below in bounds. An index in range that Colour has no case
    // for still gets a brush, a black one.
    if (index < 0 || index > COLOR_MENUBAR) return nullptr;
    // Without the lock two threads could both find a slot empty and each create a brush, one of
    // which would be lost.
    static std::mutex lock;
    // Static storage starts zeroed, so a null slot means not made yet.
    static HBRUSH brushes[COLOR_MENUBAR + 1];
    std::lock_guard<std::mutex> guard(lock);
    // If creation fails the slot stays null, so the next call tries again.
    if (!brushes[index]) brushes[index] = CreateSolidBrush(Colour(index));
    return brushes[index];
}

// Answers a single query; the two unnamed parameters are ignored.
WINPORT_API BOOL SystemParametersInfoA(UINT action, UINT, PVOID value, UINT) {
    // A null pointer takes the error path too. Otherwise value must point to a RECT, which
    // receives 0, 0, 1280, 994.
    if (action == SPI_GETWORKAREA && value) {
        *static_cast<RECT*>(value) = {0, 0, kScreenWidth, kScreenHeight - kTaskbar};
        return TRUE;
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}
