// The main window while a modal dialog or message box of the desktop is open, over the sample
// project: a press on every control of the main window reaches none of them (each is refused
// with a beep), the dialog stays the active window and no second one opens; the dialog then closes
// as usual and the page it came from is still shown.
#include "desktop_fixture.h"

#include "PProj/PProj.h"
#include "Classes/DBProject.h"

#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

namespace desktoptest {
namespace {

constexpr int kDevice = 1000002;
constexpr int kExhaustInclude = 113;

// Presses the middle of every shown window inside the main window; how many were pressed and
// how many of the presses were refused (a beep each).
struct Presses {
  int pressed = 0, refused = 0;
};

Presses PressEveryControl() {
  std::vector<HWND> controls;
  EnumChildWindows(gw_hwnd, [](HWND h, LPARAM p) -> BOOL {
    if (IsWindowVisible(h)) reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
    return TRUE;
  }, reinterpret_cast<LPARAM>(&controls));
  Presses result;
  const int beeps = winport::user32::BeepCount();
  for (HWND control : controls) {
    if (!IsWindow(control)) continue;
    winport::user32::ClickCenter(control);
    ++result.pressed;
  }
  winport::user32::ProcessMessages();
  result.refused = winport::user32::BeepCount() - beeps;
  return result;
}

class ModalOverTheMainWindow : public Desktop {
protected:
  void SetUp() override {
    Desktop::SetUp();
    ASSERT_FALSE(OpenSample("sample.zwp").empty());
  }
  void Show(int tab) {
    tabSelectPage(tab);
    winport::user32::ProcessMessages();
    ASSERT_EQ(TabCtrl_GetCurSel(tabControl()), tab);
  }
  // Presses a button of the page shown as a person does.
  void PressPageButton(int id) {
    const HWND button = GetDlgItem(tabCurrentPage(), id);
    ASSERT_TRUE(button && IsWindowEnabled(button)) << "button " << id << " is not there to press";
    winport::user32::ClickCenter(button);
    winport::user32::ProcessMessages();
  }
};

TEST_F(ModalOverTheMainWindow, APressOnAnyControlOfTheMainWindowReachesNoneWhileADialogIsOpen) {
  const struct {
    const char* what;
    int tab;
    std::function<void()> open;
  } cases[] = {
      {"open dialog", 0, [this] { Choose(CMD_OPEN); }},
      {"save as dialog", 0, [this] { Choose(CMD_SAVEAS); }},
      {"printout dialog", 5, [this] { Choose(CMD_PRINT); }},
      {"settings dialog", 0, [this] { Choose(CMD_SETTINGS); }},
      {"product catalogue", 0, [this] { Choose(CMD_CATALOGUE); }},
      {"about box", 0, [this] { Choose(CMD_ABOUT); }},
      {"add device", 4, [this] { PressPageButton(202); }},
      {"automatic selection", 4, [this] { PressPageButton(200); }},
      {"place device", 4,
       [this] {
         bl()->SetCurrentPart(kDevice);
         tabNotifyPage(TABN_RELOAD);
         PressPageButton(208);
       }},
      {"device properties", 5, [this] { PressPageButton(207); }},
      {"place device from the isovels", 5, [this] { PressPageButton(208); }},
      {"exhaust device", 3,
       [this] {
         if (!IsWindowEnabled(GetDlgItem(tabCurrentPage(), 118))) PressPageButton(kExhaustInclude);
         PressPageButton(118);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(Show(c.tab));
    Presses presses;
    HWND dialog = nullptr;
    bool stayedActive = false;
    Person person({[&](HWND active) {
      dialog = active;
      presses = PressEveryControl();
      stayedActive = GetActiveWindow() == dialog && IsWindowVisible(dialog);
      winport::user32::PressKey(VK_ESCAPE);
    }});
    c.open();
    EXPECT_EQ(person.Taken(), 1u) << "no dialog, or a second one opened";
    ASSERT_NE(dialog, gw_hwnd);
    EXPECT_GT(presses.pressed, 10);
    EXPECT_EQ(presses.refused, presses.pressed) << "a press reached the main window under the dialog";
    EXPECT_TRUE(stayedActive);
    EXPECT_FALSE(IsWindow(dialog)) << "Escape did not close the dialog";
    EXPECT_EQ(TabCtrl_GetCurSel(tabControl()), c.tab);
    EXPECT_TRUE(IsWindowEnabled(gw_hwnd));
  }
}

// The room page's questions and the question before the end, answered after the presses.
TEST_F(ModalOverTheMainWindow, APressOnAnyControlOfTheMainWindowReachesNoneWhileAQuestionIsOpen) {
  const struct {
    const char* what;
    int tab, button;
  } cases[] = {{"add room", 1, 120}, {"copy room", 1, 121}, {"delete room", 1, 122}, {"exit", 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(Show(c.tab));
    static Presses presses;
    static int asked;
    presses = {};
    asked = 0;
    const auto press = [](HWND, const char*, const char*, UINT, void*) -> int {
      ++asked;
      presses = PressEveryControl();
      return IDCANCEL;
    };
    winport::MessageBoxHook previous = winport::SetMessageBoxHook(press, nullptr);
    if (c.button) {
      PressPageButton(c.button);
    } else {
      bl()->Project->Modified = 1;
      Choose(CMD_EXIT);
    }
    winport::SetMessageBoxHook(previous, nullptr);
    EXPECT_EQ(asked, 1);
    EXPECT_GT(presses.pressed, 10);
    EXPECT_EQ(presses.refused, presses.pressed) << "a press reached the main window under the question";
    EXPECT_TRUE(IsWindow(gw_hwnd));
    EXPECT_EQ(TabCtrl_GetCurSel(tabControl()), c.tab);
  }
}

}  // namespace
}  // namespace desktoptest
