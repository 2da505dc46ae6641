// The isovel page in the main window over the sample project: the airflow step rule, the airflow
// and exhaust kept in step through the buttons and typing, the view buttons that outlive the page,
// the enabling in plug-in mode, and the page's picture.
#include "desktop_fixture.h"
#include "dialog_helpers.h"
#include "graphicswindow.h"
#include "isovelpage.h"
#include "productview.h"

#include "Bl/BLPageRecords.h"
#include "PDraw.h"
#include "PLib/NullValues.h"
#include "Classes/DBProject.h"
#include "Classes/DBRoom.h"
#include "PProj/PProj.h"

#include <commctrl.h>

#include <cstdio>

namespace desktoptest {
namespace {

constexpr int kIsovelTab = 5;
constexpr int kDeviceTab = 4;

TEST(IsovelAirflowStep, StepsByFivesTensAndHundreds) {
  struct Case {
    double q;
    bool up;
    double expected;
  } cases[] = {
      {3, false, 1},     {5, false, 1},     {50, false, 45},   {50, true, 60},    {47, true, 50},
      {45, true, 50},    {100, false, 90},  {100, true, 200},  {105, false, 100}, {111, false, 100},
      {99, true, 110},   {51, false, 40},   {250, false, 200}, {250, true, 300},  {0.5, true, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.q << (c.up ? " up" : " down"));
    EXPECT_DOUBLE_EQ(isovelAirflowStep(c.q, c.up), c.expected);
  }
}

class IsovelPage : public SamplePage {
protected:
  IsovelPage() : SamplePage(kIsovelTab) {}
  bool Enabled(int id) const { return IsWindowEnabled(GetDlgItem(Page(), id)) != FALSE; }
  // The room's supply and exhaust airflow as the model holds them.
  struct Flows {
    double supply, exhaust;
  };
  Flows Model() {
    DLG_ISOVEL_VIEW r = {};
    EXPECT_EQ(bl()->IsovelView_ReadVar(&r), 0);
    const Flows f = {r.roomAirflow, r.exhaustAirflow};
    bl()->IsovelView_FreeVar(&r);
    return f;
  }
};

TEST_F(IsovelPage, ThePageShowsTheRecordAndTheBubbles) {
  const Flows f = Model();
  ASSERT_NE(f.supply, NULLDOUBLE);
  char text[32];
  std::snprintf(text, sizeof text, "%.0f", f.supply);
  EXPECT_EQ(FieldText(211), text);
  EXPECT_TRUE(Enabled(207));
  EXPECT_TRUE(Enabled(208));
  winport::user32::ProcessMessages();
  UpdateWindow(Page());
  desktoptest::ExpectDesktopPicture(Page(), "isovelpage", 0.01);
}

// The device list dropped shows each device's name whole, though the box is narrower.
TEST_F(IsovelPage, TheDroppedDeviceListShowsWholeNames) {
  HWND list = DropList(Page(), 217);
  ASSERT_TRUE(list);
  ExpectDroppedPicture(Page(), 217, list, "isovelpage_devices");
  SendDlgItemMessageA(Page(), 217, CB_SHOWDROPDOWN, FALSE, 0);
}

// Every change of the supply airflow, by a step or typed key by key, moves the exhaust airflow by
// the change the model took, so the difference of the two stays; an airflow the model refuses
// moves neither.
TEST_F(IsovelPage, TheExhaustFollowsTheAcceptedAirflow) {
  const Flows start = Model();
  ASSERT_NE(start.supply, NULLDOUBLE);
  {
    DLG_EXHAUST_DEVICE e = {};
    ASSERT_EQ(bl()->ExhaustDevice_ReadVar(&e), 0);
    e.include = 1;
    e.totalAirflow = start.supply + 10;
    e.storing = 1;
    bl()->ExhaustDevice_UpdateVar(&e);
    bl()->ExhaustDevice_WriteVar(&e);
    bl()->ExhaustDevice_FreeVar(&e);
  }
  tabNotifyPage(TABN_RELOAD);
  const double gap = Model().exhaust - start.supply;
  ASSERT_NEAR(gap, 10, 1e-6);
  // Key by key "1", "12", "120", "1200", "12000": the model refuses the last two (above its
  // maximum for the room's floor, 20 l/s a square metre in the technical data), and the exhaust
  // stays with the 120.
  ASSERT_LT(bl()->Project->GetCurrentRoom()->GetFloorArea(), 60);
  TypeInto(211, "12000");
  const Flows typed = Model();
  EXPECT_DOUBLE_EQ(typed.supply, 120);
  EXPECT_NEAR(typed.exhaust - typed.supply, gap, 1e-6);
  ASSERT_TRUE(Enabled(212));
  Click(212);
  const Flows up = Model();
  EXPECT_DOUBLE_EQ(up.supply, 200);
  EXPECT_NEAR(up.exhaust - up.supply, gap, 1e-6);
  Click(210);
  Click(210);
  const Flows down = Model();
  EXPECT_DOUBLE_EQ(down.supply, 90);
  EXPECT_NEAR(down.exhaust - down.supply, gap, 1e-6);
  char text[32];
  std::snprintf(text, sizeof text, "%.0f", down.supply);
  EXPECT_EQ(FieldText(211), text);
}

// Typed key by key, an airflow passes values on the way that would take the exhaust below
// nothing ("1" typed over 120 with an exhaust of 100), where the model holds it at its limit; the
// exhaust still ends moved by the whole change.
TEST_F(IsovelPage, TypingMovesTheExhaustByTheWholeChange) {
  DB_Room* room = bl()->Project->GetCurrentRoom();
  ASSERT_GT(room->GetFloorArea(), 6);  // 120 l/s within the maximum of 20 l/s a square metre
  room->AirflowGiven = 1;
  room->AirflowEntered = 120;
  room->IncludeExhaust = 1;
  room->ExhaustAirflow = 100;
  tabNotifyPage(TABN_RELOAD);
  TypeInto(211, "100");
  const Flows typed = Model();
  EXPECT_DOUBLE_EQ(typed.supply, 100);
  EXPECT_DOUBLE_EQ(typed.exhaust, 80);
}

// A product chosen in the device properties brings its own throw angle: the page does not write
// the angle of the product before back over it.
TEST_F(IsovelPage, ANewProductBringsItsOwnThrowAngle) {
  ASSERT_EQ(bl()->AddDevice(210, "TWG-300x100"), 0);  // 90 +/- 45 degrees; the current device
  tabNotifyPage(TABN_RELOAD);
  const auto throwAngle = [this] {
    DLG_ISOVEL_VIEW r = {};
    EXPECT_EQ(bl()->IsovelView_ReadVar(&r), 0);
    bl()->IsovelView_FreeVar(&r);
    return r.throwAngle;
  };
  TypeInto(218, "60");
  ASSERT_DOUBLE_EQ(throwAngle(), 60);
  Person person({[](HWND d) {
    ChooseEntry(d, IDC_PRODUCT_SIZE, 1);
    desktoptest::Click(d, IDOK);
  }});
  Click(207);
  EXPECT_TRUE(person.Done());
  EXPECT_STREQ(bl()->Project->GetCurrentRoom()->GetCurrentPart()->Name, "TWG-400x150");
  EXPECT_DOUBLE_EQ(throwAngle(), 90);
  EXPECT_EQ(FieldText(218), "90");
}

// The step up of the supply temperature stops below the maximum (the room temperature when the
// room is cooled); the step down goes by one degree.
TEST_F(IsovelPage, TheTemperatureStepUpStopsBelowTheMaximum) {
  DLG_ISOVEL_VIEW r = {};
  ASSERT_EQ(bl()->IsovelView_ReadVar(&r), 0);
  const double start = r.supplyTemperature;
  bl()->IsovelView_FreeVar(&r);
  ASSERT_NE(start, NULLDOUBLE);
  EXPECT_EQ(r.supplyTemperatureLimit, 99999);  // not cooled: no bound of the page's own
  Click(215);
  ASSERT_EQ(bl()->IsovelView_ReadVar(&r), 0);
  EXPECT_DOUBLE_EQ(r.supplyTemperature, start + 1);
  bl()->IsovelView_FreeVar(&r);
  // The room cooled, with a room temperature 3.5 degrees above the supply air: the step up stops 0.5 below it.
  DB_Room* room = bl()->Project->GetCurrentRoom();
  room->CoolingGiven = 1;
  room->RoomTempGiven = 1;
  room->RoomTempEntered = start + 3.5;
  tabNotifyPage(TABN_RELOAD);
  for (int i = 0; i < 5; ++i) Click(215);
  ASSERT_EQ(bl()->IsovelView_ReadVar(&r), 0);
  EXPECT_DOUBLE_EQ(r.supplyTemperatureLimit, start + 3.5);
  EXPECT_DOUBLE_EQ(r.supplyTemperature, start + 3);
  const double top = r.supplyTemperature;
  bl()->IsovelView_FreeVar(&r);
  Click(214);
  ASSERT_EQ(bl()->IsovelView_ReadVar(&r), 0);
  EXPECT_DOUBLE_EQ(r.supplyTemperature, top - 1);
  bl()->IsovelView_FreeVar(&r);
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", top - 1);
  EXPECT_EQ(FieldText(213), text);
}

TEST_F(IsovelPage, TheChosenViewStaysAfterLeavingThePage) {
  Click(223);  // front
  const Cgm_vector& v = graphicsState.draw->view.viewDirection;
  EXPECT_NEAR(v.y, 1, 1e-9);
  ClickTab(kDeviceTab);
  winport::user32::ProcessMessages();
  ClickTab(kIsovelTab);
  winport::user32::ProcessMessages();
  EXPECT_EQ(IsDlgButtonChecked(Page(), 223), BST_CHECKED);
  EXPECT_EQ(IsDlgButtonChecked(Page(), 220), BST_UNCHECKED);
  EXPECT_NEAR(graphicsState.draw->view.viewDirection.y, 1, 1e-9);
  Click(220);  // back to the plan from above
  EXPECT_NEAR(graphicsState.draw->view.viewDirection.z, -1, 1e-9);
}

// The sample's room gives no warning. With an airflow far beyond what its devices take it does:
// the button and the sign show, and the button shows the warning in a message box with its
// closing sentence on a line of its own. Back within the devices' range, the warning goes.
TEST_F(IsovelPage, TheWarningButtonShowsTheWarningOfTheRoom) {
  const auto shown = [this](int id) { return IsWindowVisible(GetDlgItem(Page(), id)) != FALSE; };
  EXPECT_FALSE(shown(227));
  EXPECT_FALSE(shown(228));
  DB_Room* room = bl()->Project->GetCurrentRoom();
  const double airflow = room->AirflowEntered;
  room->AirflowGiven = 1;
  room->AirflowEntered = 2000;
  tabNotifyPage(TABN_RELOAD);
  EXPECT_TRUE(shown(227));
  EXPECT_TRUE(shown(228));
  Click(220);  // the plan, whichever view an earlier test left
  winport::user32::ProcessMessages();
  RedrawWindow(Page(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  desktoptest::ExpectDesktopPicture(Page(), "isovelpage_warning", 0.01);

  DLG_ISOVEL_VIEW r = {};
  ASSERT_EQ(bl()->IsovelView_ReadVar(&r), 0);
  const std::string warning = r.warning;
  bl()->IsovelView_FreeVar(&r);
  const size_t escape = warning.find("\\n");
  ASSERT_NE(escape, std::string::npos) << warning;
  Boxes boxes;
  Click(227);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, warning.substr(0, escape) + "\n" + warning.substr(escape + 2));
  EXPECT_EQ(boxes.boxes[0].caption, bl()->Caption);
  EXPECT_EQ(boxes.boxes[0].type, static_cast<UINT>(MB_OK));
  EXPECT_EQ(boxes.boxes[0].owner, Page());

  room->AirflowEntered = airflow;
  tabNotifyPage(TABN_RELOAD);
  EXPECT_FALSE(shown(227));
  EXPECT_FALSE(shown(228));
}

// The place device dialog closed after the page under it went (another tab chosen while it was
// open): the page's record went with it and is not used; the placement made in the dialog stays.
TEST_F(IsovelPage, ThePlaceDialogClosedAfterThePageWentTouchesNothingOfIt) {
  ASSERT_TRUE(Enabled(208));
  Person person({[](HWND) { tabSelectPage(1); }, [](HWND d) { desktoptest::Click(d, IDOK); }});
  Click(208);
  EXPECT_TRUE(person.Done());
  EXPECT_EQ(TabCtrl_GetCurSel(tabControl()), 1);
  ClickTab(kIsovelTab);
  EXPECT_TRUE(Enabled(208));
}

TEST_F(IsovelPage, InPlugInModeThePlaceButtonIsDisabled) {
  bl()->PlugInMode = 1;
  tabNotifyPage(TABN_RELOAD);
  EXPECT_FALSE(Enabled(208));
  EXPECT_TRUE(Enabled(207));
  bl()->PlugInMode = 0;
  tabNotifyPage(TABN_RELOAD);
  EXPECT_TRUE(Enabled(208));
}

}  // namespace
}  // namespace desktoptest
