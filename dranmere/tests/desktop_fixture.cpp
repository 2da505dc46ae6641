// The desktop fixture's set-up and its readers.
#include "desktop_fixture.h"

#include "Classes/DBProject.h"

#include <commctrl.h>
#include <zeftest/files.h>

namespace desktoptest {

// Starts the real shell for each test, drives its window with simulated input and reads the
// results back from the controls. SetUp makes a temporary folder, starts the shell and creates the
// main window; TearDown undoes this in reverse. The helpers share the globals gw_hwnd and
// mainBusinessLogic, so they work only between the two.
std::string SampleProject() { return zeftest::TestData("samples/SampleProject.zwp"); }

void TypeInto(int control, const char* text) {
  HWND field = GetDlgItem(tabCurrentPage(), control);
  SetFocus(field);
  SendMessageA(field, EM_SETSEL, 0, -1);
  winport::user32::TypeText(text);
  winport::user32::ProcessMessages();
}

std::string FieldText(int control) {
  char text[256] = {};
  GetDlgItemTextA(tabCurrentPage(), control, text, sizeof text);
  // Text of 256 characters or more comes back cut, since the buffer keeps one place for the
  // terminator.
  return text;
}

void ClickTab(int index) {
  RECT r;
  // An index without a tab clicks nothing and reports nothing, so callers check the selection
  // themselves.
  if (!TabCtrl_GetItemRect(tabControl(), index, &r)) return;
  // Aims at the middle: a tab from 60 to 120 is clicked at x = 90.
  winport::user32::Click(tabControl(), (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  winport::user32::ProcessMessages();
}

void Desktop::SetUp() {
  dir_ = zeftest::MakeTempFolder("desktop");
  ASSERT_FALSE(dir_.empty());
  ASSERT_EQ(mainStartup(mainInstance), 0);
  ClearRecentFiles();
  mainBusinessLogic->Settings.WindowPlacement = {0, 0, 800, 600, SW_SHOWNORMAL};
  CreateWindowExA(0, MAIN_WINDOW_CLASS, MAIN_APPNAME, 0x02CA0000, 0, 0, 800, 600, nullptr, nullptr, mainInstance,
                  nullptr);
  ASSERT_NE(gw_hwnd, nullptr);
  ShowWindow(gw_hwnd, SW_SHOWNORMAL);
  winport::user32::ProcessMessages();
}

void Desktop::TearDown() {
  // TearDown also runs after a failed assertion in SetUp, when there may be no window.
  if (gw_hwnd) DestroyWindow(gw_hwnd);
  // Must follow DestroyWindow: a leftover quit message would reach the next test's message loop.
  DrainQueue();
  mainShutdown();
  ClearRecentFiles();
  zeftest::RemoveTree(dir_);
}

std::string Desktop::Title() const {
  char text[1024] = {};
  GetWindowTextA(gw_hwnd, text, sizeof text);
  return text;
}

std::vector<std::string> Desktop::RoomEntries() const {
  std::vector<std::string> out;
  // CB_ERR is -1, so a missing selector gives an empty list.
  const int n = static_cast<int>(SendMessageA(RoomCombo(), CB_GETCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) {
    char text[256] = {};
    SendMessageA(RoomCombo(), CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    out.push_back(text);
  }
  return out;
}

int Desktop::SelectedRoom() const { return static_cast<int>(SendMessageA(RoomCombo(), CB_GETCURSEL, 0, 0)); }

int Desktop::CurrentRoomId() const {
  return mainBusinessLogic->Project ? mainBusinessLogic->Project->CurrentRoomId : 0;
}

std::string Desktop::CopyOfSample(const std::string& name) {
  const std::string path = dir_ + "/" + name;
  zeftest::WriteWholeFile(path, zeftest::ReadWholeFile(SampleProject()));
  return path;
}

std::string Desktop::OpenSample(const std::string& name) {
  const std::string path = CopyOfSample(name);
  // A failed load returns before the title, selector and pages are renewed.
  if (bl()->LoadProject(path.c_str(), PROJ_MODE_RDWR) != 0) return "";
  mainUpdateTitle();
  mainFillRoomCombo();
  tabNotifyPage(TABN_RELOAD);
  return path;
}

}  // namespace desktoptest
