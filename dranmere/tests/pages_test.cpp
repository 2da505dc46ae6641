// The project, room, ventilation and exhaust pages over the real business logic and the sample
// project, driven as a person drives them (typing, clicking, answering the questions): what they
// show, what they store and when, what they refuse, and how each page looks.
#include "desktop_fixture.h"

#include "Bl/BLPageRecords.h"
#include "Classes/DBProject.h"
#include "Classes/DBRoom.h"
#include "PLib/NullValues.h"
#include "PProj/PProj.h"
#include "PText/TextAPI.h"

#include <commctrl.h>
#include <zeftest/canvas.h>
#include <zeftest/files.h>

#include <cstdlib>
#include <string>

namespace {

using desktoptest::Boxes;
using desktoptest::ClickTab;
using desktoptest::Desktop;
using desktoptest::FieldText;
using desktoptest::TypeInto;

enum { PROJECT_TAB, ROOM_TAB, VENTILATION_TAB, EXHAUST_TAB };

// The sample project (five rooms: two mixing rooms with devices, a displacement classroom with
// devices, ...) opened, with its first room current and the project unchanged.
class Pages : public Desktop {
protected:
  void SetUp() override {
    Desktop::SetUp();
    path_ = OpenSample("pages.zwp");
    ASSERT_FALSE(path_.empty());
    bl()->Project->Modified = 0;
  }
  HWND Page() const { return tabCurrentPage(); }
  HWND Control(int id) const { return GetDlgItem(Page(), id); }
  bool Enabled(int id) const { return IsWindowEnabled(Control(id)) != FALSE; }
  bool Visible(int id) const { return IsWindowVisible(Control(id)) != FALSE; }
  void Click(int id) {
    winport::user32::ClickCenter(Control(id));
    winport::user32::ProcessMessages();
  }
  void Show(int tab) {
    tabSelectPage(tab);
    winport::user32::ProcessMessages();
    ASSERT_EQ(TabCtrl_GetCurSel(tabControl()), tab);
  }
  // Chooses another room with the selector, as the person does.
  void ChooseRoom(int index) {
    SendMessageA(RoomCombo(), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    mainRoomComboSelectionChanged();
    winport::user32::ProcessMessages();
  }
  bool Modified() const { return bl()->Project->Modified != 0; }
  DB_Room* Room() const { return bl()->Project->GetCurrentRoom(); }
  size_t RoomCount() const { return bl()->Project->Rooms.size(); }
  // The page as it is drawn, against its expected picture.
  void ExpectPagePicture(const char* name) {
    winport::user32::ProcessMessages();
    desktoptest::ExpectDesktopPicture(Page(), name, 0.0001);
  }

  std::string path_;
};

// ---- project page ----------------------------------------------------------------------------

TEST_F(Pages, TheProjectPageWritesOnlyWhatWasChanged) {
  const std::string name = FieldText(101);
  EXPECT_FALSE(name.empty());
  // Left untouched: nothing written, the project stays unchanged.
  ClickTab(ROOM_TAB);
  EXPECT_FALSE(Modified());
  ClickTab(PROJECT_TAB);
  EXPECT_EQ(FieldText(101), name);
  TypeInto(103, "Aberdeen");
  ClickTab(ROOM_TAB);
  EXPECT_TRUE(Modified());
  EXPECT_STREQ(bl()->Project->Info[2], "Aberdeen");
}

TEST_F(Pages, ALongNoteIsCutTo8191Characters) {
  const std::string note(9000, 'n');
  SetDlgItemTextA(Page(), 106, note.c_str());
  EXPECT_EQ(tabNotifyPage(TABN_STORE), 0);
  EXPECT_EQ(std::string(bl()->Project->Note), note.substr(0, 8191));
}

// ---- room page ---------------------------------------------------------------------------------

TEST_F(Pages, AreaAndVolumeFollowTheDimensionsWhileTyping) {
  Show(ROOM_TAB);
  TypeInto(105, "4");
  TypeInto(106, "5");
  EXPECT_EQ(FieldText(108), "20.00");
  TypeInto(107, "2.7");
  EXPECT_EQ(FieldText(108), "20.00");
  EXPECT_EQ(FieldText(123), "54.00");
  EXPECT_EQ(FieldText(405), "m");
}

TEST_F(Pages, ARenameFollowsInTheSelectorAndMarksTheProjectChanged) {
  Show(ROOM_TAB);
  TypeInto(102, "Lab");
  EXPECT_EQ(RoomEntries()[0], "1: Lab");
  EXPECT_STREQ(Room()->RoomName, "Lab");
  EXPECT_TRUE(Modified());
  // Exit asks whether to save the rename (answered Cancel: the program goes on).
  Boxes boxes({IDCANCEL});
  ASSERT_TRUE(Choose(CMD_EXIT));
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, "Save the changes to the current project?");
}

TEST_F(Pages, TheRoomListButtonsAskAndMarkTheProjectChanged) {
  Show(ROOM_TAB);
  const struct {
    int button;
    const char* question;
    size_t rooms;
    const char* selected;  // the selector's entry afterwards
  } cases[] = {
      {121, "Copy the current room?", 6, "6: ---"},
      {120, "Add a new room?", 7, "7: ---"},
      {122, "Delete the current room?", 6, "1: Office 1.01"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.question);
    bl()->Project->Modified = 0;
    // Cancel does nothing.
    {
      Boxes boxes({IDCANCEL});
      Click(c.button);
      ASSERT_EQ(boxes.boxes.size(), 1u);
      EXPECT_EQ(boxes.boxes[0].text, c.question);
      EXPECT_FALSE(Modified());
    }
    Boxes boxes({IDOK});
    Click(c.button);
    EXPECT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(RoomCount(), c.rooms);
    EXPECT_TRUE(Modified());
    ASSERT_GE(SelectedRoom(), 0);
    EXPECT_EQ(RoomEntries()[static_cast<size_t>(SelectedRoom())], c.selected);
    EXPECT_EQ(RoomEntries().size(), c.rooms);
  }
  // After a delete, Exit asks.
  Boxes boxes({IDCANCEL});
  ASSERT_TRUE(Choose(CMD_EXIT));
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, "Save the changes to the current project?");
}

// A room list question answered after the person went to another page while it was open: the
// room page is gone with its record, and nothing of it is used afterwards (the program lives on,
// the project page is shown and the room list is as before).
TEST_F(Pages, ARoomQuestionAnsweredAfterThePageWentTouchesNothingOfIt) {
  for (int button : {120, 121, 122}) {
    SCOPED_TRACE(button);
    Show(ROOM_TAB);
    const size_t rooms = RoomCount();
    const auto leaveAndAnswer = [](HWND, const char*, const char*, UINT, void*) -> int {
      tabSelectPage(PROJECT_TAB);
      return IDOK;
    };
    winport::MessageBoxHook previous = winport::SetMessageBoxHook(leaveAndAnswer, nullptr);
    Click(button);
    winport::SetMessageBoxHook(previous, nullptr);
    EXPECT_EQ(TabCtrl_GetCurSel(tabControl()), PROJECT_TAB);
    EXPECT_EQ(RoomCount(), rooms);
  }
}

TEST_F(Pages, AtTheLimitOfRoomsAddAndCopySaySoAndMakeNone) {
  while (RoomCount() < 100) bl()->AddRoom();
  mainFillRoomCombo();
  Show(ROOM_TAB);
  for (int button : {120, 121}) {
    Boxes boxes({IDOK, IDOK});
    Click(button);
    ASSERT_EQ(boxes.boxes.size(), 2u) << button;
    EXPECT_EQ(boxes.boxes[1].text, "The project already holds 100 rooms, the most it can hold. No room was added.");
    EXPECT_EQ(RoomCount(), 100u);
  }
}

TEST_F(Pages, ACancelledPrincipleSwitchPutsTheButtonsBack) {
  ChooseRoom(2);  // the displacement classroom, which has devices
  Show(ROOM_TAB);
  ASSERT_EQ(IsDlgButtonChecked(Page(), 104), BST_CHECKED);
  Boxes boxes({IDCANCEL});
  Click(103);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].type, static_cast<UINT>(MB_OKCANCEL | MB_ICONEXCLAMATION));
  EXPECT_EQ(IsDlgButtonChecked(Page(), 104), BST_CHECKED);
  EXPECT_EQ(IsDlgButtonChecked(Page(), 103), BST_UNCHECKED);
  EXPECT_EQ(tabNotifyPage(TABN_STORE), 0);
  EXPECT_EQ(Room()->Principle, 2);
}

// The type of a room with devices: the question asks whether to use the new type's defaults; No
// keeps the new type (taken when the page is stored) with the room's own values.
TEST_F(Pages, ANewRoomTypeAsksOnlyInARoomWithDevices) {
  Show(ROOM_TAB);
  HWND type = Control(101);
  const LRESULT other = SendMessageA(type, CB_GETCURSEL, 0, 0) == 3 ? 2 : 3;
  const double length = std::atof(FieldText(105).c_str());
  {
    Boxes boxes({IDNO});
    SendMessageA(type, CB_SETCURSEL, static_cast<WPARAM>(other), 0);
    SendMessageA(Page(), WM_COMMAND, MAKEWPARAM(101, CBN_SELCHANGE), reinterpret_cast<LPARAM>(type));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Use the defaults of the new room type?");
    EXPECT_EQ(boxes.boxes[0].type, static_cast<UINT>(MB_YESNO | MB_ICONEXCLAMATION));
  }
  EXPECT_EQ(std::atof(FieldText(105).c_str()), length);
  EXPECT_EQ(tabNotifyPage(TABN_STORE), 0);
  EXPECT_EQ(Room()->RoomType, static_cast<int>(SendMessageA(type, CB_GETITEMDATA, static_cast<WPARAM>(other), 0)));
  EXPECT_EQ(std::atof(FieldText(105).c_str()), length);
  // A new room has no devices: the type applies at once, with its default dimensions.
  {
    Boxes boxes({IDOK});
    Click(120);
  }
  const std::string before = FieldText(105);
  Boxes boxes;
  SendMessageA(type, CB_SETCURSEL, static_cast<WPARAM>(other == 3 ? 2 : 3), 0);
  SendMessageA(Page(), WM_COMMAND, MAKEWPARAM(101, CBN_SELCHANGE), reinterpret_cast<LPARAM>(type));
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_NE(FieldText(105), before);
}

TEST_F(Pages, ARefusedLeaveKeepsTheTabAndTheTypedText) {
  Show(ROOM_TAB);
  TypeInto(107, "500");
  Boxes boxes({IDOK});
  ClickTab(VENTILATION_TAB);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_NE(boxes.boxes[0].text.find("Height"), std::string::npos) << boxes.boxes[0].text;
  EXPECT_EQ(TabCtrl_GetCurSel(tabControl()), ROOM_TAB);
  EXPECT_EQ(FieldText(107), "500");
}

TEST_F(Pages, InPlugInModeTheRoomListAndThePrincipleAreFixed) {
  bl()->PlugInMode = 1;
  Show(ROOM_TAB);
  for (int id : {103, 104, 120, 121, 122}) EXPECT_FALSE(Enabled(id)) << id;
  EXPECT_TRUE(Enabled(105));
  bl()->PlugInMode = 0;
}

TEST_F(Pages, TheSoundLimitAndEndVelocityChoicesFollowTheirTicks) {
  Show(ROOM_TAB);
  for (auto [tick, choice] : {std::pair{311, 109}, std::pair{308, 113}}) {
    const bool before = IsDlgButtonChecked(Page(), tick) == BST_CHECKED;
    EXPECT_EQ(Enabled(choice), before) << tick;
    Click(tick);
    EXPECT_EQ(Enabled(choice), !before) << tick;
  }
}

// ---- ventilation page --------------------------------------------------------------------------

TEST_F(Pages, AKnownValueIsTypedBehindItsTickAndTheRestFollows) {
  Show(VENTILATION_TAB);
  // The sample's first room gives its airflow: the field is enabled.
  ASSERT_EQ(IsDlgButtonChecked(Page(), 106), BST_CHECKED);
  EXPECT_TRUE(Enabled(126));
  const std::string perArea = FieldText(129);
  TypeInto(126, "90.5");
  // The field typed in keeps its text; the others are recomputed.
  EXPECT_EQ(FieldText(126), "90.5");
  EXPECT_NE(FieldText(129), perArea);
  // An empty field is no value.
  SetFocus(Control(126));
  SendMessageA(Control(126), EM_SETSEL, 0, -1);
  winport::user32::PressKey(VK_DELETE);
  winport::user32::ProcessMessages();
  EXPECT_EQ(FieldText(126), "");
  DLG_VENTILATION model = {};
  bl()->Ventilation_ReadVar(&model);
  const double airflow = model.values[VENT_AIRFLOW];
  EXPECT_EQ(airflow, NULLDOUBLE);
  // The room temperature unticked: its edit is disabled and shows the computed value; ticked
  // again, the edit is enabled at once.
  TypeInto(126, "90.5");
  ASSERT_EQ(IsDlgButtonChecked(Page(), 104), BST_CHECKED);
  Click(104);
  EXPECT_FALSE(Enabled(124));
  EXPECT_FALSE(FieldText(124).empty());
  Click(104);
  EXPECT_TRUE(Enabled(124));
}

// A result above its recommended value is a warning: shown, and the values are stored all the same.
TEST_F(Pages, AWarningIsShownAndTheValuesAreStored) {
  Show(VENTILATION_TAB);
  TypeInto(126, "300");
  Boxes boxes({IDOK});
  EXPECT_EQ(tabNotifyPage(TABN_STORE), 0);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].type, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
  DLG_VENTILATION model = {};
  bl()->Ventilation_ReadVar(&model);
  const double airflow = model.values[VENT_AIRFLOW];
  EXPECT_EQ(airflow, 300);
}

// Leaving the page checks what the person gave, in the business logic's order: an airflow far
// above its limit is blamed on the airflow, never on the cooling computed from it.
TEST_F(Pages, AnAirflowAboveItsLimitIsBlamedOnTheAirflow) {
  Show(VENTILATION_TAB);
  ASSERT_EQ(IsDlgButtonChecked(Page(), 105), BST_UNCHECKED);
  TypeInto(126, "9999999");
  Boxes boxes({IDOK});
  EXPECT_NE(tabNotifyPage(TABN_LEAVE), 0);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  const std::string& text = boxes.boxes[0].text;
  EXPECT_NE(text.find(TextAPI_Str(bl()->TextTable, 81027)), std::string::npos) << text;
  EXPECT_EQ(text.find(TextAPI_Str(bl()->TextTable, 81026)), std::string::npos) << text;
  // A given value that does not read is refused with its field's range, whole as the range is.
  TypeInto(126, "90");
  ASSERT_EQ(IsDlgButtonChecked(Page(), 104), BST_CHECKED);
  TypeInto(124, "warm");
  EXPECT_NE(tabNotifyPage(TABN_LEAVE), 0);
  ASSERT_EQ(boxes.boxes.size(), 2u);
  EXPECT_EQ(boxes.boxes[1].text, std::string(TextAPI_Str(bl()->TextTable, 30059)) + " " +
                                     TextAPI_Str(bl()->TextTable, 81025) + " (-9999999 ... 9999999)");
}

// The page rounds a number as the printout does: a half away from zero.
TEST_F(Pages, ANumberIsRoundedAsThePrintoutRoundsIt) {
  DB_Room* room = bl()->Project->GetCurrentRoom();
  room->CoolingGiven = 1;
  room->CoolingEntered = 1080.5;
  Show(VENTILATION_TAB);
  EXPECT_EQ(FieldText(125), "1081");
}

TEST_F(Pages, TheGradientRowShowsOnlyForDisplacement) {
  Show(VENTILATION_TAB);
  for (int id : {108, 128, 111, 112}) EXPECT_FALSE(Visible(id)) << id;
  ChooseRoom(2);
  for (int id : {108, 128, 111, 112}) EXPECT_TRUE(Visible(id)) << id;
}

// The diagram as drawn now.
std::vector<int> DiagramPixels(HWND page) {
  HWND diagram = GetDlgItem(page, 120);
  RECT r;
  GetClientRect(diagram, &r);
  zeftest::Canvas canvas(r.right, r.bottom);
  HDC dc = GetDC(diagram);
  BitBlt(canvas.dc, 0, 0, canvas.w, canvas.h, dc, 0, 0, SRCCOPY);
  ReleaseDC(diagram, dc);
  return zeftest::GreyPixels(canvas);
}

TEST_F(Pages, TheCO2DiagramFollowsThePersons) {
  Show(VENTILATION_TAB);
  winport::user32::ProcessMessages();
  const std::vector<int> before = DiagramPixels(Page());
  TypeInto(102, "9");
  EXPECT_NE(DiagramPixels(Page()), before);
}

// ---- exhaust page ------------------------------------------------------------------------------

TEST_F(Pages, TheExhaustAirflowsKeepEachOtherInStep) {
  ChooseRoom(1);  // the meeting room, with exhaust devices
  Show(EXHAUST_TAB);
  ASSERT_EQ(IsDlgButtonChecked(Page(), 113), BST_CHECKED);
  const struct {
    int field;
    const char* typed;
    int other;
    const char* shown;
  } steps[] = {
      {114, "90", 115, nullptr}, {115, "3", 116, "30.00"}, {116, "40", 114, "120"}, {115, "0", 116, "0.00"},
  };
  for (const auto& s : steps) {
    TypeInto(s.field, s.typed);
    EXPECT_EQ(FieldText(s.field), s.typed);
    if (s.shown) {
      EXPECT_EQ(FieldText(s.other), s.shown) << s.typed;
    }
  }
  // Unticked, every field and the product button are disabled.
  Click(113);
  for (int id : {114, 115, 116, 117, 118, 119, 124}) EXPECT_FALSE(Enabled(id)) << id;
}

TEST_F(Pages, LeavingWithExhaustButNoProductShowsTheErrorAndStays) {
  Show(EXHAUST_TAB);
  if (IsDlgButtonChecked(Page(), 113) != BST_CHECKED) Click(113);
  ASSERT_TRUE(FieldText(119).empty());
  TypeInto(115, "2");
  Boxes boxes({IDOK});
  ClickTab(ROOM_TAB);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_NE(boxes.boxes[0].text.find("Device type"), std::string::npos) << boxes.boxes[0].text;
  EXPECT_EQ(TabCtrl_GetCurSel(tabControl()), EXHAUST_TAB);
}

// ---- all pages ---------------------------------------------------------------------------------

// Each room shows its own values when the selector changes the room, on every page.
TEST_F(Pages, EachRoomShowsItsOwnValues) {
  const struct {
    int tab;
    int field;
    const char* values[3];  // rooms 1, 2 and 3 of the sample
  } cases[] = {
      {ROOM_TAB, 102, {"Office 1.01", "Meeting room 1.02", "Classroom 1.03"}},
      {ROOM_TAB, 105, {"6.00", "8.00", "9.00"}},
      {VENTILATION_TAB, 102, {"2", "12", "26"}},
      {EXHAUST_TAB, 119, {"", "TEV-125", "TEV-160"}},
  };
  for (const auto& c : cases) {
    Show(c.tab);
    for (int room = 0; room < 3; ++room) {
      ChooseRoom(room);
      EXPECT_EQ(FieldText(c.field), c.values[room]) << c.tab << " " << c.field << " room " << room;
    }
  }
}

TEST_F(Pages, EachPageAsAPersonSeesIt) {
  const struct {
    int tab;
    int room;
    const char* picture;
  } cases[] = {{ROOM_TAB, 2, "roompage"},
               {VENTILATION_TAB, 2, "ventilationpage"},
               {EXHAUST_TAB, 1, "exhaustpage"},
               {PROJECT_TAB, 0, "projectpage"}};
  for (const auto& c : cases) {
    ChooseRoom(c.room);
    Show(c.tab);
    ExpectPagePicture(c.picture);
  }
}

// In German the isovel page's throw text spells its numbers with the decimal point and ends with
// the measuring pressure.
TEST_F(Pages, TheIsovelPageInGerman) {
  const short before = TextAPI_SetLng(bl()->TextTable, 1513);
  tabRetext();
  Show(5);
  Click(220);  // the plan, whichever view an earlier test left
  RedrawWindow(Page(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  ExpectPagePicture("isovelpage_german");
  TextAPI_SetLng(bl()->TextTable, before);
  tabRetext();
}

}  // namespace
