// The tab container and the page protocol over a page with a real record (the room's length,
// width and height through the record cycle): a refused leave keeps the tab, a refused store keeps
// the room and the values last accepted, typing keeps what does not read, and the snapshot keeps
// unchanged controls untouched.
#include "desktop_fixture.h"
#include "testpages.h"

#include "Bl/BLPageRecords.h"
#include "PProj/PProj.h"

#include <commctrl.h>
#include <zeftest/files.h>

#include <cstdlib>
#include <string>

namespace {

using desktoptest::Boxes;
using desktoptest::Desktop;

class Tabs : public Desktop {
protected:
  void SetUp() override {
    Desktop::SetUp();
    path_ = CopyOfSample("tabs.zwp");
    ASSERT_EQ(bl()->LoadProject(path_.c_str(), PROJ_MODE_RDWR), 0);
    mainUpdateTitle();
    mainFillRoomCombo();
    // The first page is made afresh from the table with the test page in it.
    tabSelectPage(1);
    tabSelectPage(0);
    ASSERT_NE(tabCurrentPage(), nullptr);
  }
  void Type(int control, const char* text) { desktoptest::TypeInto(control, text); }
  std::string Field(int control) const { return desktoptest::FieldText(control); }
  void ClickTab(int index) { desktoptest::ClickTab(index); }
  // The current room's length as the model holds it.
  double ModelLength() const {
    DLG_ROOM_DESCRIPTION record = {};
    bl()->RoomDescription_ReadVar(&record);
    const double length = record.length;
    bl()->RoomDescription_FreeVar(&record);
    return length;
  }
  // The length of the current room as the saved file holds it.
  double SavedLength() const {
    C_BLDll* reader = C_BLDll::Create(BL_MODE_WEB, (dir_ + "/reader.bin").c_str());
    reader->Init();
    double length = -1;
    if (reader->LoadProject(path_.c_str(), PROJ_MODE_READ) == 0) {
      DLG_ROOM_DESCRIPTION record = {};
      reader->RoomDescription_ReadVar(&record);
      length = record.length;
      reader->RoomDescription_FreeVar(&record);
    }
    C_BLDll::Dispose(reader);
    return length;
  }

  desktoptest::PageInTable page_{0, "TABDLG_TEST_ROOM", desktoptest::RoomCyclePageProc};
  std::string path_;
};

TEST_F(Tabs, TheContainerHasSixTabsAndFitsTheWindow) {
  HWND tabs = tabControl();
  ASSERT_EQ(TabCtrl_GetItemCount(tabs), TAB_PAGE_COUNT);
  const char* titles[] = {"Project", "Room", "Ventilation", "Exhaust devices", "Devices", "Isovels"};
  for (int i = 0; i < TAB_PAGE_COUNT; ++i) {
    char text[64] = {};
    TCITEMA item = {};
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    ASSERT_TRUE(TabCtrl_GetItem(tabs, i, &item));
    EXPECT_STREQ(text, titles[i]);
    EXPECT_EQ(item.lParam, i);
  }
  EXPECT_EQ(GetDlgCtrlID(tabs), MAIN_ID_TABS);
  // A new size keeps the tabs 20 pixels above the bottom of the client area; the page fits inside.
  SetWindowPos(gw_hwnd, nullptr, 0, 0, 900, 700, SWP_NOZORDER | SWP_NOMOVE);
  winport::user32::ProcessMessages();
  RECT client, area, page;
  GetClientRect(gw_hwnd, &client);
  GetWindowRect(tabs, &area);
  MapWindowPoints(nullptr, gw_hwnd, reinterpret_cast<POINT*>(&area), 2);
  EXPECT_EQ(area.bottom, client.bottom - 20);
  EXPECT_EQ(area.right, client.right);
  GetWindowRect(tabCurrentPage(), &page);
  MapWindowPoints(nullptr, gw_hwnd, reinterpret_cast<POINT*>(&page), 2);
  EXPECT_GT(page.top, area.top);
  EXPECT_LE(page.bottom, area.bottom);
}

TEST_F(Tabs, LeavingWithInputThatDoesNotReadKeepsTheTabAndThePage) {
  const double before = ModelLength();
  EXPECT_EQ(std::atof(Field(TEST_LENGTH).c_str()), before);
  Boxes boxes({IDOK});
  // While typing nothing is said.
  Type(TEST_LENGTH, "4,5x");
  EXPECT_TRUE(boxes.boxes.empty());
  HWND page = tabCurrentPage();
  ClickTab(2);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text.rfind("Please enter a valid value:", 0), 0u) << boxes.boxes[0].text;
  EXPECT_EQ(boxes.boxes[0].caption, "Zefora web");
  EXPECT_EQ(TabCtrl_GetCurSel(tabControl()), 0);
  EXPECT_EQ(tabCurrentPage(), page);
  EXPECT_EQ(GetFocus(), GetDlgItem(page, TEST_LENGTH));
  EXPECT_EQ(ModelLength(), before);
  // Mended, the page is left and the model has the value.
  Type(TEST_LENGTH, "4,5");
  ClickTab(2);
  EXPECT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(TabCtrl_GetCurSel(tabControl()), 2);
  EXPECT_NE(tabCurrentPage(), page);
  EXPECT_EQ(ModelLength(), 4.5);
}

TEST_F(Tabs, AValueTheBusinessLogicRefusesShowsItsMessageAndKeepsTheTab) {
  Boxes boxes({IDOK});
  Type(TEST_HEIGHT, "500");
  ClickTab(1);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(TabCtrl_GetCurSel(tabControl()), 0);
}

TEST_F(Tabs, SaveWithInvalidInputShowsTheErrorAndSavesTheValuesLastAccepted) {
  Type(TEST_LENGTH, "6.5");
  {
    Boxes boxes;
    ASSERT_TRUE(Choose(CMD_SAVE));
    EXPECT_TRUE(boxes.boxes.empty());
  }
  EXPECT_EQ(SavedLength(), 6.5);
  // The field shows 8.25, and then something that does not read: neither is saved.
  Type(TEST_LENGTH, "8.25");
  Type(TEST_LENGTH, "eight");
  Boxes boxes({IDOK});
  ASSERT_TRUE(Choose(CMD_SAVE));
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text.rfind("Please enter a valid value:", 0), 0u);
  EXPECT_EQ(SavedLength(), 6.5);
  EXPECT_EQ(ModelLength(), 6.5);
  EXPECT_EQ(Field(TEST_LENGTH), "eight");
  EXPECT_EQ(tabNotifyPage(TABN_STORE), 1);
}

// A store asked for while the page's own message is up (its box lets messages through) is refused
// at once, without a second message.
struct NestedStore {
  int boxes = 0;
  LRESULT nestedAnswer = -1;
  static int Hook(HWND, const char*, const char*, UINT, void* context) {
    NestedStore* self = static_cast<NestedStore*>(context);
    if (++self->boxes == 1) self->nestedAnswer = tabNotifyPage(TABN_STORE);
    return IDOK;
  }
};

TEST_F(Tabs, AStoreWhileTheStoresMessageIsUpIsRefusedWithoutASecondMessage) {
  Type(TEST_LENGTH, "long");
  NestedStore nested;
  winport::MessageBoxHook previous = winport::SetMessageBoxHook(NestedStore::Hook, &nested);
  EXPECT_EQ(tabNotifyPage(TABN_STORE), 1);
  winport::SetMessageBoxHook(previous, nullptr);
  EXPECT_EQ(nested.boxes, 1);
  EXPECT_EQ(nested.nestedAnswer, 1);
}

TEST_F(Tabs, ARoomChangeWithInvalidInputKeepsTheRoom) {
  const int room = CurrentRoomId();
  const int other = SelectedRoom() == 0 ? 1 : 0;
  Type(TEST_WIDTH, "wide");
  Boxes boxes({IDOK});
  SendMessageA(RoomCombo(), CB_SETCURSEL, static_cast<WPARAM>(other), 0);
  COMBOBOXINFO info = {};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetComboBoxInfo(RoomCombo(), &info));
  SendMessageA(RoomCombo(), WM_COMMAND, MAKEWPARAM(1000, LBN_SELCHANGE), reinterpret_cast<LPARAM>(info.hwndList));
  winport::user32::ProcessMessages();
  EXPECT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(CurrentRoomId(), room);
  EXPECT_EQ(static_cast<int>(SendMessageA(RoomCombo(), CB_GETITEMDATA, static_cast<WPARAM>(SelectedRoom()), 0)), room);
}

TEST_F(Tabs, TypingKeepsWhatDoesNotReadAndAStoreRewritesOnlyWhatChanged) {
  DLG_ROOM_DESCRIPTION record = {};
  bl()->RoomDescription_ReadVar(&record);
  const double width = record.width;
  bl()->RoomDescription_FreeVar(&record);
  char area[64];
  Type(TEST_LENGTH, "2");
  GetDlgItemTextA(tabCurrentPage(), TEST_AREA, area, sizeof area);
  EXPECT_EQ(std::atof(area), 2 * width);
  // Text that does not read: the record keeps 2, silently.
  Boxes boxes;
  Type(TEST_LENGTH, "2..");
  GetDlgItemTextA(tabCurrentPage(), TEST_AREA, area, sizeof area);
  EXPECT_EQ(std::atof(area), 2 * width);
  EXPECT_TRUE(boxes.boxes.empty());
  // A store of "3": only the length field is written again (as "3.00").
  Type(TEST_LENGTH, "3");
  desktoptest::roomCycleWrites = 0;
  EXPECT_EQ(tabNotifyPage(TABN_STORE), 0);
  EXPECT_EQ(desktoptest::roomCycleWrites, 1);
  EXPECT_EQ(Field(TEST_LENGTH), "3.00");
  EXPECT_EQ(tabNotifyPage(TABN_STORE), 0);
  EXPECT_EQ(desktoptest::roomCycleWrites, 1);
  // A reload fills every field.
  tabNotifyPage(TABN_RELOAD);
  EXPECT_EQ(desktoptest::roomCycleWrites, 4);
}

}  // namespace
