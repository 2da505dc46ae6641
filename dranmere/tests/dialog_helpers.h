// What the dialog tests share: the desktop's opener caught, a click on a control, and a dialog
// window compared with its expected picture.
#pragma once

#include "desktop_fixture.h"

#include <winport_shell.h>
#include <winport_user.h>

#include <windows.h>

#include <string>
#include <vector>

namespace desktoptest {

// Catches what the desktop's opener would start (documents, help pages).
class Opener {
public:
  Opener() { previous_ = winport::SetSpawnHook(Hook, this); }
  ~Opener() { winport::SetSpawnHook(previous_, nullptr); }
  Opener(const Opener&) = delete;
  Opener& operator=(const Opener&) = delete;
  std::vector<std::vector<std::string>> started;

private:
  static bool Hook(const std::vector<std::string>& argv, void* context) {
    static_cast<Opener*>(context)->started.push_back(argv);
    return true;
  }
  winport::SpawnHook previous_;
};

// Clicks the middle of the dialog's control and processes what that leaves.
inline void Click(HWND dialog, int control) {
  winport::user32::ClickCenter(GetDlgItem(dialog, control));
  winport::user32::ProcessMessages();
}

// Chooses the entry of the dialog's list as a person would: selected, and the dialog told.
inline void ChooseEntry(HWND dialog, int control, int index) {
  SendDlgItemMessageA(dialog, control, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(control, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, control)));
  winport::user32::ProcessMessages();
}

// The dialog window as it is drawn, frame and caption included, against the expected picture
// <name>.png of the test pictures (DRANMERE_UPDATE_PICTURES set: renewed).
inline void ExpectDialogPicture(HWND dialog, const char* name) {
  winport::user32::ProcessMessages();
  ExpectDesktopPicture(dialog, name, 0.0001);
}

}  // namespace desktoptest
