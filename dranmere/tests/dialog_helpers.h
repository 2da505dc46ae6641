// What the dialog tests share: the desktop's opener caught, a click on a control, and a dialog
// window compared with its expected picture.
#pragma once

#include "desktop_fixture.h"

#include <winport_shell.h>
#include <winport_user.h>

#include <windows.h>

#include <cstring>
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

// Drops the combo box's list as a person's click on it does, and checks that the dropped list is
// wide enough for every entry in the box's font.
inline HWND DropList(HWND dialog, int control) {
  HWND combo = GetDlgItem(dialog, control);
  SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
  winport::user32::ProcessMessages();
  COMBOBOXINFO info = {};
  info.cbSize = sizeof info;
  if (!GetComboBoxInfo(combo, &info) || !IsWindowVisible(info.hwndList)) {
    ADD_FAILURE() << "the list of control " << control << " did not drop";
    return nullptr;
  }
  RECT client;
  GetClientRect(info.hwndList, &client);
  HDC dc = GetDC(combo);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(combo, WM_GETFONT, 0, 0)));
  const LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    char text[256] = "";
    if (SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0) >= static_cast<LRESULT>(sizeof text)) continue;
    SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    SIZE size = {};
    GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &size);
    EXPECT_LE(size.cx, client.right - GetSystemMetrics(SM_CXVSCROLL)) << "entry \"" << text << "\" is cut";
  }
  SelectObject(dc, old);
  ReleaseDC(combo, dc);
  return info.hwndList;
}

// The combo box of the window with its dropped list (a window of its own above the others), and
// a few pixels of the window round them, against the expected picture <name>.png.
inline void ExpectDroppedPicture(HWND window, int control, HWND list, const char* name) {
  winport::user32::ProcessMessages();
  RECT w, box, l, all;
  GetWindowRect(window, &w);
  GetWindowRect(GetDlgItem(window, control), &box);
  GetWindowRect(list, &l);
  UnionRect(&all, &box, &l);
  InflateRect(&all, 4, 4);
  zeftest::Canvas canvas(all.right - all.left, all.bottom - all.top);
  HDC from = GetWindowDC(window);
  BitBlt(canvas.dc, 0, 0, canvas.w, canvas.h, from, all.left - w.left, all.top - w.top, SRCCOPY);
  ReleaseDC(window, from);
  from = GetWindowDC(list);
  BitBlt(canvas.dc, l.left - all.left, l.top - all.top, l.right - l.left, l.bottom - l.top, from, 0, 0, SRCCOPY);
  ReleaseDC(list, from);
  zeftest::ExpectPicture(canvas, std::string(DRANMERE_TEST_PICTURES) + "/" + name + ".png", name, 0.0001,
                         std::getenv("DRANMERE_UPDATE_PICTURES") != nullptr);
}

}  // namespace desktoptest
