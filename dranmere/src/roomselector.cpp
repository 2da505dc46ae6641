// The room selector at the top right of the main window: a drop-down list of the project's rooms
// with its label, subclassed so that choosing a room first lets the page store its data.
#include "mainwindow.h"

#include "shell.h"
#include "tabcontainer.h"

#include "Bl/BLDll.h"
#include "Bl/BLPageRecords.h"
#include "Classes/DBProject.h"
#include "PLib/NullValues.h"
#include "PLib/gwstate.h"
#include "PText/TextAPI.h"

#include <cstdio>

namespace {

// Fills a combo box with the project's rooms and turns a choice in it into a change of the current
// room. Creation puts mainRoomComboProc in front of the combo's own window procedure; it passes a
// new selection to mainRoomComboSelectionChanged, which stores the page, switches, refills the
// list and reloads. The window handles are shared state, so a fill before creation returns -1.
HWND mainRoomCombo = nullptr;
HWND mainRoomLabel = nullptr;
WNDPROC comboProcBefore = nullptr;
bool mainRoomComboBusy = false;

const int kMaxListed = 100;

// Pixels of the dialog base height scaled as the selector's sizes are.
int BaseHeight() { return (HIWORD(GetDialogBaseUnits()) * 10) / 8; }

int CurrentRoomId() {
  const DB_Project* project = mainBusinessLogic->Project;
  return project ? project->CurrentRoomId : 0;
}

}  // namespace

void mainRoomComboSelectionChanged() {
  const LRESULT selected = SendMessageA(mainRoomCombo, CB_GETCURSEL, 0, 0);
  // The flag stops a second run while this one stores, refills and reloads, as those calls might
  // lead back here.
  if (selected == CB_ERR || mainRoomComboBusy) return;
  const int roomId = static_cast<int>(SendMessageA(mainRoomCombo, CB_GETITEMDATA, static_cast<WPARAM>(selected), 0));
  if (roomId == CurrentRoomId()) return;
  mainRoomComboBusy = true;
  // A nonzero answer to the store request keeps the old room. The refill that follows selects
  // whatever room is current, so a refused choice jumps back in the list.
  if (tabNotifyPage(TABN_STORE) == 0) mainBusinessLogic->SetCurrentRoom(roomId);
  mainFillRoomCombo();
  tabNotifyPage(TABN_RELOAD);
  mainRoomComboBusy = false;
}

namespace {

LRESULT CALLBACK mainRoomComboProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_CHAR:
    if (wParam == VK_ESCAPE) SetFocus(gw_hwnd);
    break;
  case WM_WINDOWPOSCHANGED: {
    const WINDOWPOS* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
    // A new height of at most two base heights hands the focus to the main window: with a dialog
    // base height of 16, BaseHeight gives 20 and the limit is 40 pixels. Pure moves are skipped.
    if (!(pos->flags & SWP_NOSIZE) && pos->cy <= 2 * BaseHeight()) SetFocus(gw_hwnd);
    break;
  }
  case WM_COMMAND:
    // The combo's inner list box notifies its parent, the combo, which is why the choice is caught
    // in this procedure.
    if (HIWORD(wParam) == LBN_SELCHANGE) mainRoomComboSelectionChanged();
    break;
  case WM_NCDESTROY:
    mainRoomCombo = nullptr;
    mainRoomLabel = nullptr;
    break;
  default: break;
  }
  return CallWindowProcA(comboProcBefore, window, message, wParam, lParam);
}

}  // namespace

void mainCreateRoomSelector(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  HFONT font = static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
  mainRoomLabel = CreateWindowExA(0, "STATIC", "", 0x54000002, client.left + 560, 4, 64, 16, window,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(MAIN_ID_ROOMLABEL)), mainInstance, nullptr);
  if (mainRoomLabel) SendMessageA(mainRoomLabel, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
  mainRoomCombo = CreateWindowExA(0, "Combobox", "", 0x54200203, client.left + 632, 0, 160, 10 * BaseHeight(), window,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(MAIN_ID_ROOMCOMBO)), mainInstance, nullptr);
  if (!mainRoomCombo) return;
  SendMessageA(mainRoomCombo, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
  comboProcBefore = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(mainRoomCombo, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(mainRoomComboProc)));
  mainFillRoomCombo();
}

int mainFillRoomCombo() {
  if (!mainRoomCombo) return -1;
  C_BLDll* bl = mainBusinessLogic;
  if (mainRoomLabel) {
    char label[64];
    std::snprintf(label, sizeof label, "%s", TextAPI_Str(bl->TextTable, 80150));
    SetWindowTextA(mainRoomLabel, label);
  }
  SendMessageA(mainRoomCombo, CB_RESETCONTENT, 0, 0);
  DLG_MENU_AND_TAB record = {};
  bl->MenuAndTab_UpdateCurrentRoomList(&record);
  const int current = CurrentRoomId();
  // The list ends at the entry whose value is NULLFLOAT, after 100 entries, or at once when there
  // is no array.
  for (int i = 0; record.rooms && i < kMaxListed && record.rooms[i].value != NULLFLOAT; ++i) {
    const DLG_COMBO_ITEM& item = record.rooms[i];
    const LRESULT index = SendMessageA(mainRoomCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.text));
    const int roomId = static_cast<int>(item.value);
    // The room id is kept with the entry, so the selection handler does not depend on list
    // positions.
    SendMessageA(mainRoomCombo, CB_SETITEMDATA, static_cast<WPARAM>(index), roomId);
    if (roomId == current) SendMessageA(mainRoomCombo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  }
  bl->MenuAndTab_FreeVar(&record);
  return 0;
}
