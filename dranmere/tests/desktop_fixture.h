// The desktop in the tests: the shell started over the real business logic and the built
// databases, the main window made as the shell makes it, message boxes answered from a list, and
// a person who answers the modal dialogs step by step.
#pragma once

#include "filecommands.h"
#include "mainwindow.h"
#include "shell.h"
#include "tabcontainer.h"

#include "Bl/BLDll.h"
#include "PLib/Registry.h"
#include "PLib/gwstate.h"
#include "PProj/PProj.h"

#include <commctrl.h>
#include <commdlg.h>
#include <dlgs.h>
#include <windows.h>
#include <winport.h>
#include <winport_user.h>

#include <gtest/gtest.h>
#include <zeftest/canvas.h>
#include <zeftest/person.h>

#include <cstdlib>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace desktoptest {

// Answers every message box with the next answer of the list (the default button once the list
// is used up) and records each box.
class Boxes {
public:
  struct Box {
    std::string text;
    std::string caption;
    UINT type;
    HWND owner;
  };
  explicit Boxes(std::deque<int> answers = {}) : answers_(std::move(answers)) {
    previous_ = winport::SetMessageBoxHook(Hook, this);
  }
  ~Boxes() { winport::SetMessageBoxHook(previous_, nullptr); }
  Boxes(const Boxes&) = delete;
  Boxes& operator=(const Boxes&) = delete;
  void Answer(std::deque<int> answers) { answers_ = std::move(answers); }

  std::vector<Box> boxes;

private:
  static int Hook(HWND owner, const char* text, const char* caption, UINT type, void* context) {
    Boxes* self = static_cast<Boxes*>(context);
    self->boxes.push_back({text ? text : "", caption ? caption : "", type, owner});
    if (self->answers_.empty()) return 0;
    const int answer = self->answers_.front();
    self->answers_.pop_front();
    return answer;
  }
  std::deque<int> answers_;
  winport::MessageBoxHook previous_;
};

using zeftest::Person;

// The window as it is drawn, frame included, against its expected picture kept beside the tests;
// DRANMERE_UPDATE_PICTURES set makes the window the expected picture.
inline void ExpectDesktopPicture(HWND window, const char* name, double tolerance) {
  zeftest::ExpectWindowPicture(window, std::string(DRANMERE_TEST_PICTURES) + "/" + name + ".png", name, tolerance,
                               std::getenv("DRANMERE_UPDATE_PICTURES") != nullptr);
}

// Steps of a person at a file dialog.
inline std::function<void(HWND)> TypeFileName(const std::string& path) {
  return [path](HWND dialog) {
    SetDlgItemTextA(dialog, edt1, winport::SystemPath(path).c_str());
    winport::user32::ClickCenter(GetDlgItem(dialog, IDOK));
  };
}
inline std::function<void(HWND)> CancelDialog() {
  return [](HWND dialog) { winport::user32::ClickCenter(GetDlgItem(dialog, IDCANCEL)); };
}

// Removes the recent-file list from the registry.
inline void ClearRecentFiles() {
  for (int i = 1; i <= 8; ++i) Reg_DeleteAtt(nullptr, ("Recent File List\\File" + std::to_string(i)).c_str());
}

// Removes every message left in the thread's queue (the quit message of a destroyed window too).
inline void DrainQueue() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
}

// The built sample project.
std::string SampleProject();

// Types into a field of the page shown as a person: the field's text selected and replaced.
void TypeInto(int control, const char* text);
// The text of a control of the page shown.
std::string FieldText(int control);
// Clicks a tab of the tab container.
void ClickTab(int index);

// The shell started and the main window made as mainWinMain makes them; shut down afterwards.
class Desktop : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
  // Chooses a menu command as a person would; false when it is missing or greyed.
  bool Choose(UINT command) {
    const bool chosen = winport::user32::ChooseMenuCommand(gw_hwnd, command);
    winport::user32::ProcessMessages();
    return chosen;
  }
  C_BLDll* bl() const { return mainBusinessLogic; }
  std::string Title() const;
  // The texts of the room selector and its selected entry (-1 none).
  std::vector<std::string> RoomEntries() const;
  int SelectedRoom() const;
  HWND RoomCombo() const { return GetDlgItem(gw_hwnd, MAIN_ID_ROOMCOMBO); }
  int CurrentRoomId() const;
  // A copy of the sample project in the test's folder.
  std::string CopyOfSample(const std::string& name);
  // Opens a copy of the sample project named `name` as the Open command leaves it: loaded for
  // writing, the title and room selector renewed, the pages reloaded. The copy's path, or an
  // empty text when the load failed.
  std::string OpenSample(const std::string& name);

  std::string dir_;
};

// A copy of the sample project with one page shown, chosen through its tab; plug-in mode is
// switched off again afterwards.
class SamplePage : public Desktop {
protected:
  explicit SamplePage(int tab) : tab_(tab) {}
  void SetUp() override {
    Desktop::SetUp();
    ASSERT_EQ(bl()->LoadProject(CopyOfSample("sample.zwp").c_str(), PROJ_MODE_RDWR), 0);
    mainFillRoomCombo();
    tabNotifyPage(TABN_RELOAD);
    ClickTab(tab_);
    winport::user32::ProcessMessages();
    ASSERT_EQ(TabCtrl_GetCurSel(tabControl()), tab_);
  }
  void TearDown() override {
    bl()->PlugInMode = 0;
    Desktop::TearDown();
  }
  HWND Page() const { return tabCurrentPage(); }
  // Clicks a control of the page as a person would.
  void Click(int id) {
    winport::user32::ClickCenter(GetDlgItem(Page(), id));
    winport::user32::ProcessMessages();
  }

private:
  int tab_;
};

}  // namespace desktoptest
