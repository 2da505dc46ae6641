// The About dialog: its texts from the text database, the version line made when it opens, and
// an OK button that closes it.
#include "about.h"

#include "shell.h"

#include "Bl/BLDll.h"
#include "PText/TextAPI.h"
#include "PText/TextDialog.h"

#include <cstdio>

namespace {

#define IDC_ABOUT_NAME 401
#define IDC_ABOUT_VERSION 402

// The dialog's record: its window.
struct AboutDialog {
  HWND window;
};

// The closing row is zero in both fields; the first row also has control 0, but with a text
// number.
const TEXTTABLE aboutTexts[] = {
    {0, 20057, nullptr}, {IDC_ABOUT_NAME, 1, nullptr}, {IDC_ABOUT_VERSION, 81101, nullptr}, {IDOK, 80001, nullptr},
    {0, 0, nullptr},
};
const TEXTTABLE noToolTips[] = {{0, 0, nullptr}};

// Runs once per opening, with the record's address in lParam; it must follow the creation of
// mainBusinessLogic, whose text table it reads.
BOOL OnInit(HWND dialog, LPARAM lParam) {
  AboutDialog* about = reinterpret_cast<AboutDialog*>(lParam);
  about->window = dialog;
  SetWindowLongPtrA(dialog, DWLP_USER, lParam);
  const HTEXTAPI texts = mainBusinessLogic->TextTable;
  TextAPI_DialogTexts(texts, dialog, aboutTexts);
  char version[256];
  // Comes after the table's texts, because that table also fills the version control and would
  // overwrite this line; a longer result is cut to 255 characters.
  std::snprintf(version, sizeof version, "%s %s", TextAPI_Str(texts, 2), BL_VERSION);
  SetDlgItemTextA(dialog, IDC_ABOUT_VERSION, version);
  SetFocus(GetDlgItem(dialog, IDOK));
  // FALSE keeps the focus just set on OK; TRUE would let Windows choose the control.
  return FALSE;
}

INT_PTR CALLBACK aboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  ToolTip_HandleMsg(dialog, message, wParam, lParam, mainBusinessLogic->TextTable, noToolTips);
  switch (message) {
  case WM_INITDIALOG: return OnInit(dialog, lParam);
  // Closing goes through the OK command, so every way out ends with code 1.
  case WM_CLOSE: PostMessageA(dialog, WM_COMMAND, IDOK, 0); return TRUE;
  case WM_HELP: PostMessageA(dialog, WM_COMMAND, 9, 0); return TRUE;  // the About dialog has no help page
  case WM_COMMAND:
    switch (LOWORD(wParam)) {
    case IDOK:
    case IDCANCEL:
    case 8: EndDialog(dialog, 1); break;
    default:
      // An edit control that gains the focus has its whole text selected.
      if (HIWORD(wParam) == EN_SETFOCUS && lParam) SendMessageA(reinterpret_cast<HWND>(lParam), EM_SETSEL, 0, -1);
      break;
    }
    return TRUE;
  default: return FALSE;
  }
}

}  // namespace

INT_PTR aboutDoModal(HWND owner) {
  // The record can live on the stack because the modal call returns only after the dialog has
  // ended.
  AboutDialog about = {};
  return DialogBoxParamA(mainInstance, "DLG_ABOUT_PROGRAM", owner, aboutDialogProc, reinterpret_cast<LPARAM>(&about));
}
