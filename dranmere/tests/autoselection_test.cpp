// The automatic device selection dialog over the sample project's first room: the walls shown
// only for a placement along walls, the throw pattern buttons following the list of patterns,
// the check of the numbers of devices, a search whose alternative is placed, and cancelling.
#include "desktop_fixture.h"

#include "autoselection.h"

#include "Bl/BLPageRecords.h"
#include "PLib/NullValues.h"
#include "PProj/PProj.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using desktoptest::Boxes;
using desktoptest::Desktop;
using desktoptest::ExpectDesktopPicture;
using desktoptest::Person;

const int kWallPlacement = 17000000;

class AutoSelection : public Desktop {
protected:
  void SetUp() override {
    Desktop::SetUp();
    path_ = CopyOfSample("autoselection.zwp");
    ASSERT_EQ(bl()->LoadProject(path_.c_str(), PROJ_MODE_RDWR), 0);
    mainFillRoomCombo();
  }
  // The selection record as the business logic now reads it from the room.
  DLG_AUTOMATIC_SELECTION Stored() {
    DLG_AUTOMATIC_SELECTION sel{};
    bl()->AutomaticDeviceSelection_ReadVar(&sel);
    DLG_AUTOMATIC_SELECTION copy = sel;
    bl()->AutomaticDeviceSelection_FreeVar(&sel);
    return copy;
  }
  int SupplyDevices() {
    DLG_DEVICE_POSITION position{};
    bl()->DevicePosition_ReadVar(&position);
    const int count = position.deviceCount;
    bl()->DevicePosition_FreeVar(&position);
    return count;
  }
  // Chooses the entry of a drop-down list whose item value is value, as a person would.
  static bool Choose(HWND dialog, int control, int32_t value) {
    HWND list = GetDlgItem(dialog, control);
    const int count = static_cast<int>(SendMessageA(list, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      if (static_cast<int32_t>(SendMessageA(list, CB_GETITEMDATA, i, 0)) != value) continue;
      SendMessageA(list, CB_SETCURSEL, i, 0);
      SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(control, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
      return true;
    }
    return false;
  }
  // A value of the list other than the wall placement.
  static int32_t OtherPlacement(HWND dialog) {
    HWND list = GetDlgItem(dialog, IDC_AUTO_PLACEMENT);
    const int count = static_cast<int>(SendMessageA(list, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      const auto value = static_cast<int32_t>(SendMessageA(list, CB_GETITEMDATA, i, 0));
      if (value != kWallPlacement) return value;
    }
    return kWallPlacement;
  }
  static bool WallsShown(HWND dialog) {
    for (int id : {111, 112, 113, 114, 407, 506})
      if (!IsWindowVisible(GetDlgItem(dialog, id))) return false;
    return true;
  }
  static bool WallsHidden(HWND dialog) {
    for (int id : {111, 112, 113, 114, 407, 506})
      if (IsWindowVisible(GetDlgItem(dialog, id))) return false;
    return true;
  }
  static void ExpectPicture(HWND dialog, const char* name) {
    winport::user32::ProcessMessages();
    ExpectDesktopPicture(dialog, name, 0.002);
  }
  std::string path_;
};

// The pattern buttons follow the throw pattern list: one enabled button with an icon per item,
// the rest disabled without one; the walls appear only for a placement along walls, and the
// search stores the placement with the bit of the wall ticked there.
TEST_F(AutoSelection, PatternButtonsFollowTheListAndWallsFollowThePlacement) {
  const int32_t wallsBefore = Stored().walls;
  ASSERT_EQ(wallsBefore & 2, 0);  // the left wall starts unticked
  int checkedPatterns = 0;
  Person person({
      [&](HWND dialog) {
        EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDCANCEL));
        ExpectPicture(dialog, "autoselection_patterns");
        ASSERT_TRUE(Choose(dialog, IDC_AUTO_PLACEMENT, kWallPlacement));
        EXPECT_TRUE(WallsShown(dialog));
        // The buttons against the list the business logic gives for these choices.
        DLG_AUTOMATIC_SELECTION sel = Stored();
        sel.position = kWallPlacement;
        bl()->AutomaticDeviceSelection_UpdateVar(&sel);
        int patterns = 0;
        while (sel.throws && sel.throws[patterns].value != NULLFLOAT) ++patterns;
        bl()->AutomaticDeviceSelection_FreeVar(&sel);
        ASSERT_GT(patterns, 0);
        for (int i = 0; i < 8; ++i) {
          HWND button = GetDlgItem(dialog, IDC_AUTO_PATTERN_FIRST + i);
          const bool offered = i < patterns;
          EXPECT_EQ(IsWindowEnabled(button) != 0, offered) << i;
          EXPECT_EQ(SendMessageA(button, BM_GETIMAGE, IMAGE_ICON, 0) != 0, offered) << i;
          if (IsDlgButtonChecked(dialog, IDC_AUTO_PATTERN_FIRST + i) == BST_CHECKED) ++checkedPatterns;
        }
        // The left wall ticked, then the placement changed back: the walls go.
        winport::user32::ClickCenter(GetDlgItem(dialog, 112));
        winport::user32::ProcessMessages();
        EXPECT_EQ(IsDlgButtonChecked(dialog, 112), BST_CHECKED);
        ExpectPicture(dialog, "autoselection_dialog");
        const int32_t other = OtherPlacement(dialog);
        ASSERT_NE(other, kWallPlacement);
        ASSERT_TRUE(Choose(dialog, IDC_AUTO_PLACEMENT, other));
        EXPECT_TRUE(WallsHidden(dialog));
        ASSERT_TRUE(Choose(dialog, IDC_AUTO_PLACEMENT, kWallPlacement));
        EXPECT_TRUE(WallsShown(dialog));
        EXPECT_EQ(IsDlgButtonChecked(dialog, 112), BST_CHECKED);
        winport::user32::ClickCenter(GetDlgItem(dialog, IDC_AUTO_SEARCH));
      },
      [](HWND results) { winport::user32::ClickCenter(GetDlgItem(results, IDCANCEL)); },
      [](HWND dialog) { winport::user32::ClickCenter(GetDlgItem(dialog, IDCANCEL)); },
  });
  EXPECT_EQ(autoSelectDoModal(gw_hwnd), 1);
  EXPECT_TRUE(person.Done());
  EXPECT_LE(checkedPatterns, 1);
  // The search stored the choices: the wall placement, the left wall's bit added.
  const DLG_AUTOMATIC_SELECTION stored = Stored();
  EXPECT_EQ(stored.position, kWallPlacement);
  EXPECT_EQ(stored.walls, wallsBefore | 2);
}

// The numbers of devices are checked before the search: a refusal shows the business logic's
// complaint and keeps the dialog open with nothing stored; a field that holds no number keeps
// the record's value.
TEST_F(AutoSelection, NumbersOfDevicesAreCheckedBeforeTheSearch) {
  const DLG_AUTOMATIC_SELECTION before = Stored();
  struct Case {
    const char* minimum;
    const char* maximum;
    int complaint;  // text number of the message box, 0: accepted
  } const cases[] = {
      {"3", "2", 20050},
      {"-5", "2", 20049},
      {"x", "y", 0},  // neither reads: the stored values stand
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.minimum) + ".." + c.maximum);
    Boxes boxes;
    bool resultsShown = false;
    std::string expectedText = c.complaint ? bl()->GetStrParam(c.complaint, "%s", "") : "";
    std::vector<std::function<void(HWND)>> steps = {
        [&](HWND dialog) {
          SetDlgItemTextA(dialog, IDC_AUTO_MIN, c.minimum);
          SetDlgItemTextA(dialog, IDC_AUTO_MAX, c.maximum);
          winport::user32::ClickCenter(GetDlgItem(dialog, IDC_AUTO_SEARCH));
        },
    };
    if (!c.complaint)
      steps.push_back([&](HWND results) {
        resultsShown = GetDlgItem(results, 100) != nullptr;  // the results' grid
        winport::user32::ClickCenter(GetDlgItem(results, IDCANCEL));
      });
    steps.push_back([](HWND dialog) {
      // Still the selection dialog, open for another search.
      EXPECT_NE(GetDlgItem(dialog, IDC_AUTO_SEARCH), nullptr);
      winport::user32::ClickCenter(GetDlgItem(dialog, IDCANCEL));
    });
    Person person(steps);
    EXPECT_EQ(autoSelectDoModal(gw_hwnd), 1);
    EXPECT_TRUE(person.Done());
    if (c.complaint) {
      ASSERT_EQ(boxes.boxes.size(), 1u);
      EXPECT_EQ(boxes.boxes[0].text, expectedText);
      EXPECT_EQ(boxes.boxes[0].caption, bl()->GetStrParam(1, "%s", ""));
      EXPECT_TRUE(boxes.boxes[0].type & MB_ICONWARNING);
    } else {
      EXPECT_TRUE(boxes.boxes.empty());
      EXPECT_TRUE(resultsShown);
    }
    const DLG_AUTOMATIC_SELECTION after = Stored();
    EXPECT_EQ(after.minDevices, before.minDevices);
    EXPECT_EQ(after.maxDevices, before.maxDevices);
  }
}

// A search whose alternative is placed in the results ends the dialog; the room has the devices.
// Closing with the close box instead cancels: what was typed is not stored.
TEST_F(AutoSelection, PlacingAnAlternativeEndsTheDialogAndTheCloseBoxCancels) {
  const DLG_AUTOMATIC_SELECTION before = Stored();
  Person closing({
      [](HWND dialog) {
        SetDlgItemTextA(dialog, IDC_AUTO_MAX, "7");
        SendMessageA(dialog, WM_CLOSE, 0, 0);
      },
  });
  EXPECT_EQ(autoSelectDoModal(gw_hwnd), 1);
  EXPECT_TRUE(closing.Done());
  EXPECT_EQ(Stored().maxDevices, before.maxDevices);

  Person placing({
      [](HWND dialog) { winport::user32::ClickCenter(GetDlgItem(dialog, IDC_AUTO_SEARCH)); },
      [](HWND results) { winport::user32::ClickCenter(GetDlgItem(results, IDOK)); },
  });
  EXPECT_EQ(autoSelectDoModal(gw_hwnd), 1);
  EXPECT_TRUE(placing.Done());
  EXPECT_GT(SupplyDevices(), 0);
}

}  // namespace
