// The extended error of the common dialogs (per thread), and the building blocks the dialogs
// share: their empty template and their controls placed in dialog units.
#include "comdlg32/comdlg32_internal.h"

#include "user32/user32_internal.h"

namespace winport {
namespace comdlg32 {
namespace {
thread_local DWORD lastError = 0;
}

void SetError(DWORD error) { lastError = error; }

std::vector<WORD> EmptyDialog(const std::string& title, short cx, short cy) {
    std::vector<WORD> t(sizeof(DLGTEMPLATE) / sizeof(WORD), 0);
    auto* head = reinterpret_cast<DLGTEMPLATE*>(t.data());
    head->style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    head->cdit = 0;
    head->x = 0;
    head->y = 0;
    head->cx = cx;
    head->cy = cy;
    t.push_back(0);  // no menu
    t.push_back(0);  // the dialog class
    for (unsigned char c : title) t.push_back(c);
    t.push_back(0);
    t.push_back(8);  // point size
    for (char c : std::string("MS Shell Dlg")) t.push_back(static_cast<WORD>(c));
    t.push_back(0);
    return t;
}

HWND AddControl(HWND dialog, const char* cls, const char* text, DWORD style, int id, int x, int y, int cx, int cy,
                DWORD exStyle) {
    user32::DialogData* d = user32::DialogOf(user32::Find(dialog));
    int bx = d ? d->baseX : 6, by = d ? d->baseY : 13;
    RECT r{MulDiv(x, bx, 4), MulDiv(y, by, 8), MulDiv(x + cx, bx, 4), MulDiv(y + cy, by, 8)};
    HWND c = CreateWindowExA(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                             r.bottom - r.top, dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    SendMessageA(c, WM_SETFONT, SendMessageA(dialog, WM_GETFONT, 0, 0), FALSE);
    return c;
}

}  // namespace comdlg32
}  // namespace winport

DWORD CommDlgExtendedError(void) { return winport::comdlg32::lastError; }
