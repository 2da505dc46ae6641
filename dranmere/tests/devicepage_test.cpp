// The device page in the main window over the sample project: the plan with its parts, the
// commands that add, copy and remove parts, the split counters, the enabling in plug-in mode and a
// drag through the page's own plan.
#include "desktop_fixture.h"
#include "dialog_helpers.h"
#include "graphicswindow.h"
#include "placedevice.h"

#include "Bl/BLPageRecords.h"
#include "PProj/PProj.h"
#include "PText/TextAPI.h"

#include <commctrl.h>

namespace desktoptest {
namespace {

constexpr int kDeviceTab = 4;
constexpr int kDevice = 1000002;
constexpr int kObstacle = 1000001;

class DevicePage : public SamplePage {
protected:
  DevicePage() : SamplePage(kDeviceTab) {}
  HWND Plan() const { return GetDlgItem(Page(), GRAPHICS_PLAN_ID); }
  bool Enabled(int id) const { return IsWindowEnabled(GetDlgItem(Page(), id)) != FALSE; }
  int Devices() const { return devicePosition.deviceCount; }
  int Obstacles() const { return devicePosition.obstacleCount; }
  int Current() const { return devicePosition.currentPart; }
  // Selects a part by a click in the plan, as a person does.
  void Select(int id) {
    for (int i = 0; i < devicePosition.deviceCount; ++i)
      if (devicePosition.devices[i].id == id) {
        const DLG_DEVICE_RECORD d = devicePosition.devices[i];
        winport::user32::Click(Plan(), static_cast<int>(d.x + d.sizeX / 2), static_cast<int>(d.y - d.sizeY / 2));
      }
    for (int i = 0; i < devicePosition.obstacleCount; ++i)
      if (devicePosition.obstacles[i].id == id) {
        const DLG_OBSTACLE_RECORD o = devicePosition.obstacles[i];
        winport::user32::Click(Plan(), static_cast<int>(o.x + o.sizeX / 2), static_cast<int>(o.y - o.sizeY / 2));
      }
    winport::user32::ProcessMessages();
  }
};

TEST_F(DevicePage, ThePageShowsThePlanWithItsPartsAndTheirCount) {
  EXPECT_EQ(Devices(), 2);
  EXPECT_EQ(Obstacles(), 1);
  EXPECT_EQ(FieldText(218), std::string(TextAPI_Str(bl()->TextTable, 10035)) + " 2");
  desktoptest::ExpectDesktopPicture(Page(), "devicepage", 0.01);
}

TEST_F(DevicePage, TheCommandsAddCopyAndRemoveParts) {
  Click(203);  // add an obstacle
  EXPECT_EQ(Obstacles(), 2);
  EXPECT_NE(Current(), kObstacle);
  Click(206);  // remove it again
  EXPECT_EQ(Obstacles(), 1);
  Select(kDevice);
  ASSERT_EQ(Current(), kDevice);
  EXPECT_EQ(FieldText(208), TextAPI_Str(bl()->TextTable, 81704));
  Click(224);  // copy the device
  EXPECT_EQ(Devices(), 3);
  {
    Boxes boxes({IDNO});
    Click(205);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].type & (MB_YESNO | MB_ICONWARNING), static_cast<UINT>(MB_YESNO | MB_ICONWARNING));
    // The button's text as the question, without its mnemonic mark.
    EXPECT_EQ(boxes.boxes[0].text, "Remove all supply devices");
    EXPECT_EQ(Devices(), 3);
  }
  Boxes boxes({IDYES});
  Click(205);
  EXPECT_EQ(Devices(), 0);
  EXPECT_FALSE(Enabled(205));
  EXPECT_FALSE(Enabled(207));
}

TEST_F(DevicePage, TheSplitCountersStepAndTakeATypedCount) {
  const std::string start = FieldText(211);
  Click(212);
  EXPECT_EQ(FieldText(211), std::to_string(std::stoi(start) + 1));
  Click(210);
  EXPECT_EQ(FieldText(211), start);
  for (const char* typed : {"2", "abc", "5000"}) {
    TypeInto(215, typed);
    SetFocus(GetDlgItem(Page(), 211));
    winport::user32::ProcessMessages();
    EXPECT_EQ(FieldText(215), "2") << typed;
  }
}

// In plug-in mode the CAD product's devices are neither added, copied, removed nor placed here;
// an obstacle still is.
TEST_F(DevicePage, PlugInModeLocksTheDeviceCommandsButNotTheObstacles) {
  bl()->PlugInMode = 1;
  Select(kDevice);
  ASSERT_EQ(Current(), kDevice);
  for (int id : {200, 201, 202, 205, 206, 208, 224}) EXPECT_FALSE(Enabled(id)) << id;
  EXPECT_TRUE(Enabled(207));
  Select(kObstacle);
  ASSERT_EQ(Current(), kObstacle);
  for (int id : {206, 208}) EXPECT_TRUE(Enabled(id)) << id;
  EXPECT_FALSE(Enabled(207));
  EXPECT_EQ(FieldText(208), TextAPI_Str(bl()->TextTable, 10059));
}

// A drag in the page's plan, with the messages as the loop delivers them, moves the device and
// shows the position while dragging.
TEST_F(DevicePage, ADragInThePlanMovesTheDevice) {
  Select(kDevice);
  const DLG_DEVICE_RECORD d = devicePosition.devices[0];
  const double mmPerPixel = 1 / devicePosition.scale;
  DLG_DEVICE_PLACEMENT before = {};
  bl()->PlaceDevice_ReadVar(&before);
  const int x = static_cast<int>(d.x + d.sizeX / 2), y = static_cast<int>(d.y - d.sizeY / 2);
  winport::user32::MoveMouse(Plan(), x, y);
  winport::user32::ProcessMessages();
  const std::string hovered = FieldText(219);
  EXPECT_FALSE(hovered.empty());
  EXPECT_EQ(FieldText(222), d.productName);
  SendMessageA(Plan(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  winport::user32::ProcessMessages();
  SendMessageA(Plan(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + 20, y));
  SendMessageA(Plan(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + 40, y));
  // The position follows the mouse during the drag: it is the one the release shows there.
  const std::string dragged = FieldText(219);
  EXPECT_NE(dragged, hovered);
  SendMessageA(Plan(), WM_LBUTTONUP, 0, MAKELPARAM(x + 40, y));
  winport::user32::ProcessMessages();
  EXPECT_EQ(FieldText(219), dragged);
  DLG_DEVICE_PLACEMENT after = {};
  bl()->PlaceDevice_ReadVar(&after);
  const double moved = after.x - before.x, kept = after.y - before.y;
  EXPECT_NEAR(moved, 40 * mmPerPixel / 1000, mmPerPixel / 1000);
  EXPECT_NEAR(kept, 0, mmPerPixel / 1000);
  EXPECT_FALSE(FieldText(220).empty());
}

// The mouse on the plan right after the place device dialog closes, before the plan is drawn
// again: the plan answers from its own boxes (drawn first), not from those of the dialog's picture
// drawn last, and shows the device under the mouse.
TEST_F(DevicePage, RightAfterThePlaceDialogThePlanShowsTheDeviceUnderTheMouse) {
  Select(kDevice);
  ASSERT_EQ(Current(), kDevice);
  const DLG_DEVICE_RECORD d = devicePosition.devices[0];
  Person person({[](HWND dialog) {
    RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    desktoptest::Click(dialog, IDC_PLACE_CLOSE);
  }});
  // The command as the button gives it, so that nothing is drawn between its end and the mouse.
  const HWND place = GetDlgItem(Page(), 208);
  SendMessageA(Page(), WM_COMMAND, MAKEWPARAM(208, BN_CLICKED), reinterpret_cast<LPARAM>(place));
  EXPECT_TRUE(person.Done());
  winport::user32::MoveMouse(Plan(), static_cast<int>(d.x + d.sizeX / 2), static_cast<int>(d.y - d.sizeY / 2));
  winport::user32::ProcessMessages();
  EXPECT_EQ(FieldText(222), d.productName);
}

// Another room chosen with the selector while the page is shown: the plan is drawn again with that
// room, so its parts can be hit and dragged at once.
TEST_F(DevicePage, AnotherRoomIsDrawnInThePlan) {
  // The record is packed: its doubles are read into locals.
  double scale = devicePosition.scale;
  ASSERT_NE(scale, 0);
  SendMessageA(RoomCombo(), CB_SETCURSEL, 1, 0);  // the meeting room, 8 m x 5 m with three devices
  mainRoomComboSelectionChanged();
  winport::user32::ProcessMessages();
  EXPECT_EQ(Devices(), 3);
  scale = devicePosition.scale;
  EXPECT_NE(scale, 0) << "the plan was not drawn again";
  const double width = devicePosition.roomSize[0], depth = devicePosition.roomSize[1];
  EXPECT_NEAR(width / depth, 8.0 / 5.0, 0.05);
}

}  // namespace
}  // namespace desktoptest
