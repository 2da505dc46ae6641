// Controls that keep their distances to anchored edges of a resized dialog (see gwdialog.h).
#include "PLib/gwdialog.h"

namespace {

// Bounds the walks that still have to find the dialog's own entry, so a table lacking its end
// entry is not read past 100 entries.
constexpr int kMaxEntries = 100;

// The new span of one axis: both anchors stretch it, the far anchor alone moves it, otherwise it
// stays where it was.
void Span(LONG storedStart, LONG storedEnd, bool nearAnchor, bool farAnchor, int delta, LONG* start, LONG* end) {
    // With a stored span of 10 to 60 and a delta of 20, both anchors give 10 to 80, the far one
    // alone 30 to 80, and neither 10 to 60.
    const LONG size = storedEnd - storedStart;
    if (farAnchor) {
        *end = storedEnd + delta;
        *start = nearAnchor ? storedStart : *end - size;
    } else {
        *start = storedStart;
        *end = storedStart + size;
    }
}

}  // namespace

int DlgCtl_Anchor(HWND dialog, UINT message, WPARAM wParam, LPARAM, DLGCTLANCHOR* table) {
    if (!table) return 0;
    if (message == WM_INITDIALOG) {
        for (int i = 0; i < kMaxEntries && table[i].id >= 0; ++i) {
            DLGCTLANCHOR& e = table[i];
            if (e.id == 0) {
                GetWindowRect(dialog, &e.rect);
                break;
            }
            // Screen coordinates become client coordinates, which SetWindowPos expects for a
            // child. A control that does not exist keeps the rectangle already in the table.
            if (GetWindowRect(GetDlgItem(dialog, e.id), &e.rect))
                MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&e.rect), 2);
        }
        return 0;
    }
    if (message != WM_SIZE || wParam == SIZE_MINIMIZED) return 0;
    const DLGCTLANCHOR* own = nullptr;
    for (int i = 0; i < kMaxEntries && table[i].id >= 0; ++i)
        if (table[i].id == 0) {
            own = &table[i];
            break;
        }
    if (!own) return 0;
    RECT now;
    if (!GetWindowRect(dialog, &now)) return 0;
    // The change is measured against the rectangle from WM_INITDIALOG, not the previous size, so
    // repeated resizing adds up no error.
    const int dx = (now.right - now.left) - (own->rect.right - own->rect.left);
    const int dy = (now.bottom - now.top) - (own->rect.bottom - own->rect.top);
    // Needs no entry limit: the search above found the dialog's entry, and its identifier 0 ends
    // this walk.
    for (const DLGCTLANCHOR* e = table; e->id >= 1; ++e) {
        RECT r;
        Span(e->rect.left, e->rect.right, e->anchorLeft != 0, e->anchorRight != 0, dx, &r.left, &r.right);
        Span(e->rect.top, e->rect.bottom, e->anchorTop != 0, e->anchorBottom != 0, dy, &r.top, &r.bottom);
        SetWindowPos(GetDlgItem(dialog, e->id), nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
    }
    return 0;
}
