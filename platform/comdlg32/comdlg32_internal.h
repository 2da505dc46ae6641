// What the common dialogs share: the extended error and the empty dialog template the dialogs
// fill with their controls when they start.
#pragma once

#include <commdlg.h>
#include <dlgs.h>

#include <string>
#include <vector>

namespace winport {
namespace comdlg32 {

void SetError(DWORD error);

// An in-memory template of a modal dialog box of cx by cy dialog units with the title and the
// dialog font, without controls.
std::vector<WORD> EmptyDialog(const std::string& title, short cx, short cy);

// Creates a control of the dialog at a place given in dialog units, in the dialog's font.
HWND AddControl(HWND dialog, const char* cls, const char* text, DWORD style, int id, int x, int y, int cx, int cy,
                DWORD exStyle = 0);

}  // namespace comdlg32
}  // namespace winport
