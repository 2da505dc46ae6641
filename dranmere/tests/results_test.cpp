// The results dialog over the sample project's first room after an automatic selection: the
// table's columns and tints, sorting by a title click, activation and Place, an empty result.
#include "desktop_fixture.h"
#include "dialog_helpers.h"

#include "results.h"
#include "treegrid.h"

#include "Bl/BLPageRecords.h"
#include "Classes/DBProject.h"
#include "Classes/DBRoom.h"
#include "PProj/PProj.h"
#include "PText/TextAPI.h"

#include <zeftest/canvas.h>
#include <zeftest/files.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using desktoptest::Desktop;
using desktoptest::Person;

class Results : public Desktop {
protected:
  void SetUp() override {
    Desktop::SetUp();
    path_ = CopyOfSample("results.zwp");
    ASSERT_EQ(bl()->LoadProject(path_.c_str(), PROJ_MODE_RDWR), 0);
    mainFillRoomCombo();
  }
  // Runs the automatic selection on the current room with the record's own settings.
  void Search() {
    DLG_AUTOMATIC_SELECTION sel{};
    ASSERT_EQ(bl()->AutomaticDeviceSelection_ReadVar(&sel), 0);
    bl()->AutomaticDeviceSelection_WriteVar(&sel);
    bl()->AutomaticDeviceSelection_FreeVar(&sel);
    bl()->AutomaticDeviceSelection_Search();
  }
  static HWND Grid(HWND dialog) { return GetDlgItem(dialog, 100); }
  static std::string Cell(HWND grid, int row, int column) {
    char text[256];
    TreeList_SetTextColumn(grid, column);
    TreeList_GetCellText(grid, row, text, sizeof text);
    return text;
  }
  static void ExpectPicture(HWND dialog, const char* name) {
    winport::user32::ProcessMessages();
    desktoptest::ExpectDesktopPicture(dialog, name, 0.002);
  }
  // Every column is as wide as its title in the grid's font (drawn inside the cell margin of 5
  // pixels and 2 more on both sides), and every column lies inside the grid.
  static void ExpectTitlesWhole(HWND grid, const DLG_DEVICE_RESULTS& r) {
    const int slots[7] = {1, 6, 4, 3, 7, 8, 2};
    RECT client;
    GetClientRect(grid, &client);
    HDC dc = GetDC(grid);
    HGDIOBJ old = SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
    for (int column = 0; column < 7; ++column) {
      const char* title = r.titles[slots[column] - 1];
      SIZE size = {};
      GetTextExtentPoint32A(dc, title, static_cast<int>(std::strlen(title)), &size);
      RECT cell;
      ASSERT_TRUE(TreeList_GetCellRect(grid, 0, column, FALSE, &cell, 0));
      EXPECT_GE(cell.right - cell.left - 2 * (5 + 2), size.cx) << title;
      EXPECT_LE(cell.right, client.right - GetSystemMetrics(SM_CXVSCROLL)) << title;
    }
    SelectObject(dc, old);
    ReleaseDC(grid, dc);
  }
  // The supply devices of the current room: their count and the first one's product.
  std::pair<int, std::string> Devices() {
    DLG_DEVICE_POSITION position{};
    bl()->DevicePosition_ReadVar(&position);
    std::pair<int, std::string> out{position.deviceCount,
                                    position.deviceCount > 0 ? position.devices[0].productName : ""};
    bl()->DevicePosition_FreeVar(&position);
    return out;
  }
  std::string path_;
};

TEST_F(Results, TitleClickSortsAndActivationPlacesTheSelectedAlternative) {
  Search();
  DLG_DEVICE_RESULTS expected{};
  const int count = bl()->DeviceResults_ReadVar(&expected, 0);
  ASSERT_GT(count, 1);
  const bool messageOnly = (expected.rows[0].flags & 0x2) != 0;
  ASSERT_FALSE(messageOnly);
  int rows = 0, tinted = 0;
  std::string chosen;
  Person person({
      [&](HWND dialog) {
        HWND grid = Grid(dialog);
        rows = TreeList_GetRowCount(grid);
        EXPECT_EQ(TreeList_GetSelectedRow(grid), 0);
        EXPECT_EQ(GetFocus(), grid);
        // The flag table: a flagged row's marked cells carry the tint, an unflagged row none.
        for (int row = 0; row < rows; ++row) {
          const int32_t flags = expected.rows[row].flags;
          for (int column = 0; column < 7; ++column) {
            GRID_CELL_ATTR attr{};
            attr.row = row;
            attr.column = column;
            TreeList_GetCellAttr(grid, &attr);
            if (attr.background == RESULTS_TINT) ++tinted;
            if (!flags) {
              EXPECT_NE(attr.background, RESULTS_TINT) << row << "," << column;
            }
          }
          if (flags & 0x10) {
            GRID_CELL_ATTR attr{};
            attr.row = row;
            attr.column = 6;
            TreeList_GetCellAttr(grid, &attr);
            EXPECT_EQ(attr.background, RESULTS_TINT);
          }
        }
        EXPECT_EQ(Cell(grid, 0, 1), expected.rows[0].productText);
        ExpectTitlesWhole(grid, expected);
        ExpectPicture(dialog, "results_dialog");
      },
      [&](HWND dialog) {
        // With column 1 current, a click on the air-flow title sorts by air flow.
        HWND grid = Grid(dialog);
        TreeList_SetCurrentCell(grid, 0, 1);
        RECT cell;
        TreeList_GetCellRect(grid, 0, 3, TRUE, &cell, 0);
        winport::user32::Click(grid, cell.left + 10, cell.top / 2);
        winport::user32::ProcessMessages();
        // The same order as the business logic's sort by air flow on a copy of the list.
        bl()->DeviceResults_Sort(&expected, 3);
        for (int row = 0; row < rows; ++row) {
          EXPECT_EQ(Cell(grid, row, 1), expected.rows[row].productText) << row;
          EXPECT_EQ(Cell(grid, row, 3), expected.rows[row].airflow) << row;
        }
        EXPECT_EQ(TreeList_GetCurrentColumn(grid), 1);
        // Keys and the wheel move through the rows; Enter places the current one.
        SetFocus(grid);
        winport::user32::PressKey(VK_END);
        winport::user32::PressKey(VK_HOME);
        winport::user32::PressKey(VK_DOWN);
        SendMessageA(grid, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
        winport::user32::ProcessMessages();
        EXPECT_EQ(TreeList_GetSelectedRow(grid), 1);
        chosen = Cell(grid, 1, 1);
        winport::user32::PressKey(VK_RETURN);
      },
  });
  EXPECT_EQ(resultsDoModal(gw_hwnd), 1);
  EXPECT_TRUE(person.Done());
  EXPECT_EQ(rows, count);
  // The room now holds the alternative of the second row of the sorted list.
  const std::pair<int, std::string> devices = Devices();
  int32_t placed;  // the rows are packed
  memcpy(&placed, &expected.rows[1].devices, sizeof placed);
  EXPECT_EQ(devices.first, placed);
  EXPECT_FALSE(chosen.empty());
  bl()->DeviceResults_FreeVar(&expected);
}

TEST_F(Results, AnEmptyResultDisablesPlaceAndPropertiesAndCloseCancels) {
  // A new room has no alternatives.
  DLG_ROOM_DESCRIPTION room{};
  ASSERT_EQ(bl()->RoomDescription_ReadVar(&room), 0);
  bl()->RoomDescription_AddRoom(&room);
  bl()->RoomDescription_FreeVar(&room);
  DLG_DEVICE_RESULTS none{};
  ASSERT_LE(bl()->DeviceResults_ReadVar(&none, 0), 0);
  bl()->DeviceResults_FreeVar(&none);
  bool checked = false;
  Person person({
      [&](HWND dialog) {
        EXPECT_EQ(TreeList_GetRowCount(Grid(dialog)), 0);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 201)));
        // Enter on the grid (an activation) does nothing while Place is disabled.
        SetFocus(Grid(dialog));
        winport::user32::PressKey(VK_RETURN);
        winport::user32::ProcessMessages();
        checked = true;
      },
      [](HWND dialog) { winport::user32::ClickCenter(GetDlgItem(dialog, IDCANCEL)); },
  });
  EXPECT_EQ(resultsDoModal(gw_hwnd), 2);
  EXPECT_TRUE(checked);
  EXPECT_TRUE(person.Done());
}

// F1 with the focus in the grid (where the dialog puts it) opens the dialog's help page.
TEST_F(Results, F1InTheGridOpensTheDialogsHelp) {
  zeftest::TempDir help("help");
  zeftest::WriteWholeFile(help.file("ZeforaWeb_en/12.html"), "<html></html>");
  std::snprintf(bl()->HelpFile, sizeof bl()->HelpFile, "%s", winport::SystemPath(help.file("ZeforaWeb_en.htm")).c_str());
  Search();
  desktoptest::Opener opener;
  bool focused = false;
  Person person({
      [&](HWND dialog) {
        focused = GetFocus() == Grid(dialog);
        winport::user32::PressKey(VK_F1);
        winport::user32::ProcessMessages();
      },
      [](HWND dialog) { winport::user32::ClickCenter(GetDlgItem(dialog, IDCANCEL)); },
  });
  resultsDoModal(gw_hwnd);
  EXPECT_TRUE(person.Done());
  EXPECT_TRUE(focused);
  ASSERT_FALSE(opener.started.empty());
  EXPECT_EQ(opener.started.back().back(), help.file("ZeforaWeb_en/12.html"));
}

// In German, whose titles are the longest, every title is whole too.
TEST_F(Results, TheTitlesAreWholeInGerman) {
  const short before = TextAPI_SetLng(bl()->TextTable, 1513);
  Search();
  DLG_DEVICE_RESULTS expected{};
  ASSERT_GT(bl()->DeviceResults_ReadVar(&expected, 0), 0);
  Person person({
      [&](HWND dialog) {
        ExpectTitlesWhole(Grid(dialog), expected);
        // Wider than the main window, the dialog still lies wholly on the screen.
        RECT r;
        GetWindowRect(dialog, &r);
        EXPECT_GE(r.left, 0);
        EXPECT_LE(r.right, GetSystemMetrics(SM_CXSCREEN));
        winport::user32::ClickCenter(GetDlgItem(dialog, IDCANCEL));
      },
  });
  resultsDoModal(gw_hwnd);
  EXPECT_TRUE(person.Done());
  bl()->DeviceResults_FreeVar(&expected);
  TextAPI_SetLng(bl()->TextTable, before);
}

TEST_F(Results, ADoubleClickOnARowPlacesIt) {
  Search();
  DLG_DEVICE_RESULTS expected{};
  ASSERT_GT(bl()->DeviceResults_ReadVar(&expected, 0), 2);
  int32_t devices;  // the rows are packed
  memcpy(&devices, &expected.rows[2].devices, sizeof devices);
  bl()->DeviceResults_FreeVar(&expected);
  Person person({
      [](HWND dialog) {
        HWND grid = Grid(dialog);
        RECT cell;
        ASSERT_TRUE(TreeList_GetCellRect(grid, 2, 1, TRUE, &cell, 0));
        winport::user32::DoubleClick(grid, cell.left + 20, (cell.top + cell.bottom) / 2);
      },
  });
  EXPECT_EQ(resultsDoModal(gw_hwnd), 1);
  EXPECT_TRUE(person.Done());
  EXPECT_EQ(Devices().first, devices);
}

TEST_F(Results, PropertiesShowTheSelectedAlternativeReadOnly) {
  Search();
  const std::pair<int, std::string> before = Devices();
  HWND results = nullptr, opened = nullptr;
  bool hasChoices = false, throwEnabled = true, selectEnabled = true;
  Person person({
      [&](HWND dialog) {
        results = dialog;
        TreeList_SetCurrentRow(Grid(dialog), 2);
        TreeList_SelectRow(Grid(dialog), 2, TRUE, 0);
        winport::user32::ClickCenter(GetDlgItem(dialog, 201));
      },
      [&](HWND properties) {
        opened = properties;
        hasChoices = GetDlgItem(properties, 202) != nullptr && GetDlgItem(properties, IDOK) != nullptr;
        throwEnabled = IsWindowEnabled(GetDlgItem(properties, 202)) != FALSE;
        selectEnabled = IsWindowEnabled(GetDlgItem(properties, IDOK)) != FALSE;
        PostMessageA(properties, WM_CLOSE, 0, 0);
      },
      [](HWND dialog) { winport::user32::ClickCenter(GetDlgItem(dialog, IDCANCEL)); },
  });
  EXPECT_EQ(resultsDoModal(gw_hwnd), 2);
  EXPECT_TRUE(person.Done());
  // The device properties opened over the results, read-only: no other product can be chosen.
  EXPECT_NE(opened, results);
  EXPECT_TRUE(hasChoices);
  EXPECT_FALSE(throwEnabled);
  EXPECT_FALSE(selectEnabled);
  EXPECT_EQ(Devices(), before);
}

TEST_F(Results, PlaceWithoutASelectedRowPlacesNothing) {
  Search();
  const std::pair<int, std::string> before = Devices();
  Person person({
      [](HWND dialog) {
        HWND grid = Grid(dialog);
        TreeList_DeselectRow(grid, TreeList_GetSelectedRow(grid), TRUE);
        winport::user32::ClickCenter(GetDlgItem(dialog, IDOK));
      },
  });
  EXPECT_EQ(resultsDoModal(gw_hwnd), 2);
  EXPECT_TRUE(person.Done());
  EXPECT_EQ(Devices(), before);
}

}  // namespace
