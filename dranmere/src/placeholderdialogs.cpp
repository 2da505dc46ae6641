// PLACEHOLDER: the settings dialog as an empty modal dialog with
// an OK and a Cancel button, until each is built in a file of its own and leaves this file.
#include "placeholderdialogs.h"

#include "shell.h"

namespace {

// PLACEHOLDER: ends with the button's identifier.
INT_PTR CALLBACK EmptyDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
  case WM_INITDIALOG: return TRUE;
  case WM_CLOSE: EndDialog(dialog, IDCANCEL); return TRUE;
  case WM_COMMAND:
    if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
      EndDialog(dialog, LOWORD(wParam));
      return TRUE;
    }
    return FALSE;
  default: return FALSE;
  }
}

}  // namespace

// PLACEHOLDER: never accepts, so nothing is renewed.
INT_PTR settingsDoModal(HWND owner) {
  DialogBoxParamA(mainInstance, "DLG_SETTINGS", owner, EmptyDialog, 0);
  return 0;
}
