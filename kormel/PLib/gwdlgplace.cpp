// Placing dialogs over their owner or at the mouse cursor (see gwdlgplace.h).
#include "PLib/gwdlgplace.h"

namespace {

constexpr int kTaskbarRoom = 20;  // pixels kept free below the usable screen
constexpr int kInside = 2;        // a window moved back ends this far inside the edge

// Moves the window's top-left corner to (x, y), pulled back where it would pass the right or
// bottom edge of the usable screen; its left edge is never off the screen (a window wider than
// its owner, centred over it at the screen's left, would be cut), its top may be.
void PlaceInside(HWND window, int x, int y) {
    RECT r;
    if (!GetWindowRect(window, &r)) return;
    const int width = r.right - r.left, height = r.bottom - r.top;
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN) - kTaskbarRoom;
    if (x + width > screenWidth) x = screenWidth - width - kInside;
    if (y + height > screenHeight) y = screenHeight - height - kInside;
    if (x < 0) x = 0;
    SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

void gwdlg_center_of_owner(HWND window) {
    RECT own, area;
    if (!GetWindowRect(window, &own)) return;
    HWND parent = GetParent(window);
    if (!parent || !GetWindowRect(parent, &area))
        area = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    const int width = own.right - own.left, height = own.bottom - own.top;
    PlaceInside(window, area.left + (area.right - area.left - width) / 2, area.top + (area.bottom - area.top - height) / 2);
}

void gwdlgtocursor(HWND window, int dx, int dy) {
    POINT at{};
    GetCursorPos(&at);
    int x = at.x + dx, y = at.y + dy;
    if (x < 10) x = 10;
    if (y < 10) y = 10;
    PlaceInside(window, x, y);
}

void gwdlg_center_to_cursor(HWND window) {
    RECT r;
    if (!GetWindowRect(window, &r)) return;
    gwdlgtocursor(window, -(r.right - r.left) / 2, -(r.bottom - r.top) / 2);
}
