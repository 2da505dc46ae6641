// The tab container: the tab control, the page shown, the page notifications and tab changes.
#include "tabcontainer.h"

#include "mainwindow.h"
#include "pages.h"
#include "shell.h"

#include "Bl/BLDll.h"
#include "PLib/gwdialog.h"
#include "PText/TextAPI.h"

#include <commctrl.h>

#include <cassert>
#include <cstdio>
#include <cstring>

// Keeps one modeless dialog page over a tab control and swaps it when the selection changes.
// tabCreate fills the tabs from the page table, makes the first page and tells it to load; after
// that tabFilterMessage answers the tab notifications and passes commands, help and size changes
// on to the page. The state is one shared record, so one container exists at a time. A page hears
// of changes through tabNotifyPage, which calls its dialog procedure directly and reads the answer
// from the dialog result word.
TABPAGE tabPageTable[TAB_PAGE_COUNT] = {
    {"TABDLG_PROJECT", 81008, projectPageProc, ""},
    {"TABDLG_ROOM", 81050, roomPageProc, ""},
    {"TABDLG_VENTILATION", 81051, ventilationPageProc, ""},
    {"TABDLG_EXHAUST", 30002, exhaustPageProc, ""},
    {"TABDLG_DEVICE", 10025, devicePageProc, ""},
    {"TABDLG_ISOVEL", 81053, isovelPageProc, ""},
};

namespace {

struct Container {
  HWND parent;
  HWND tabs;
  HWND page;
  int pageCount;
  // Index of the page made last. tabNotifyPage picks the procedure by it and not by the selected
  // tab.
  int current;
};
Container container = {};

void CopyTitle(TABPAGE& page) {
  std::snprintf(page.title, sizeof page.title, "%s", TextAPI_Str(mainBusinessLogic->TextTable, page.titleText));
}

// The selected tab's index (its parameter), or -1 when the selection cannot be read.
int SelectedIndex() {
  const int selected = TabCtrl_GetCurSel(container.tabs);
  if (selected < 0) return -1;
  TCITEMA item = {};
  item.mask = TCIF_PARAM;
  if (!TabCtrl_GetItem(container.tabs, selected, &item)) return -1;
  return static_cast<int>(item.lParam);
}

// The tab control's display area in the main window's coordinates.
RECT DisplayArea() {
  RECT area;
  GetClientRect(container.tabs, &area);
  TabCtrl_AdjustRect(container.tabs, FALSE, &area);
  // The page is created with the main window as its parent, not the tab control, so both corners
  // are converted to that window's coordinates.
  MapWindowPoints(container.tabs, container.parent, reinterpret_cast<POINT*>(&area), 2);
  return area;
}

void FitPage() {
  if (!container.page) return;
  const RECT area = DisplayArea();
  MoveWindow(container.page, area.left, area.top, area.right - area.left, area.bottom - area.top, TRUE);
}

void DestroyPage() {
  if (!container.page) return;
  HWND page = container.page;
  // Cleared before the window goes, so a message arriving during destruction finds no page.
  container.page = nullptr;
  Modeless_Del(page);
  DestroyWindow(page);
}

// The old page goes first, so two pages never exist together. When the dialog cannot be made,
// container.page stays null and tabSelectPage can try again.
void CreatePage(int index) {
  assert(index >= 0 && index < TAB_PAGE_COUNT);
  DestroyPage();
  const TABPAGE& record = tabPageTable[index];
  container.current = index;
  HWND page = CreateDialogParamA(mainInstance, record.templateName, container.parent, record.procedure, 0);
  if (!page) return;
  // Set after creation, so tabCurrentPage still returns null while the new page handles
  // WM_INITDIALOG.
  container.page = page;
  Modeless_Add(page);
  FitPage();
  // Above the tab control, which covers the same area: the page's controls take the mouse.
  SetWindowPos(page, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ShowWindow(page, SW_SHOW);
}

// The tab control's notifications to the main window.
BOOL OnTabNotify(const NMHDR* header, LRESULT* result) {
  switch (header->code) {
  case TCN_SELCHANGING:
    *result = SelectedIndex() >= 0 ? tabNotifyPage(TABN_LEAVE) : 0;
    return TRUE;
  // The selection has already moved, but container.page is still the old page. Its answer 0 lets
  // CreatePage replace it; no TABN_RELOAD is sent on this path.
  case TCN_SELCHANGE: {
    const int index = SelectedIndex();
    *result = 0;
    if (index < 0) return TRUE;
    if (tabNotifyPage(TABN_SELCHANGED) == 0) CreatePage(index);
    mainUpdateTitle();
    return TRUE;
  }
  default: return FALSE;
  }
}

}  // namespace

HWND tabCreate(HWND parent, int id, const RECT* rect) {
  // Clears the record without destroying windows, so an earlier container must have gone through
  // tabDestroy first.
  container = {};
  container.parent = parent;
  RECT area;
  if (rect)
    area = *rect;
  else
    GetClientRect(parent, &area);
  container.tabs = CreateWindowExA(0, WC_TABCONTROLA, "", 0x56000000, area.left, area.top, area.right - area.left + 1,
                                   area.bottom - area.top + 1, parent, nullptr, mainInstance, nullptr);
  if (!container.tabs) return nullptr;
  SetWindowLongPtrA(container.tabs, GWLP_ID, id);
  SendMessageA(container.tabs, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(ANSI_VAR_FONT)), 0);
  container.pageCount = TAB_PAGE_COUNT;
  for (int i = 0; i < TAB_PAGE_COUNT; ++i) {
    CopyTitle(tabPageTable[i]);
    TCITEMA item = {};
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = tabPageTable[i].title;
    // The parameter carries the table index, which SelectedIndex reads back to choose the page.
    item.lParam = i;
    TabCtrl_InsertItem(container.tabs, i, &item);
  }
  const int first = mainBusinessLogic->PlugInMode ? 5 : 0;
  // TabCtrl_SetCurSel sends no change notifications, so the first page is made explicitly.
  TabCtrl_SetCurSel(container.tabs, first);
  CreatePage(first);
  tabNotifyPage(TABN_RELOAD);
  return container.tabs;
}

BOOL tabFilterMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (!container.tabs || window != container.parent) return FALSE;
  switch (message) {
  case WM_NOTIFY: {
    const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->hwndFrom == container.tabs) return OnTabNotify(header, result);
    return FALSE;
  }
  case WM_COMMAND:
    if (container.page) SendMessageA(container.page, WM_COMMAND, wParam, lParam);
    return FALSE;
  case WM_HELP: {
    // A page that leaves the request to its default processing hands it back to its parent,
    // this window: it is passed on once, not round again.
    static bool passing = false;
    if (container.page && !passing) {
      passing = true;
      SendMessageA(container.page, WM_HELP, 0, 0);
      passing = false;
    }
    return FALSE;
  }
  case WM_SIZE: {
    RECT client;
    GetClientRect(window, &client);
    // The tabs are resized before FitPage, which derives the page's rectangle from them. The
    // lowest 20 pixels of the client area stay free.
    SetWindowPos(container.tabs, nullptr, 0, 0, client.right, client.bottom - 20, SWP_NOMOVE | SWP_NOZORDER);
    FitPage();
    if (container.page) SendMessageA(container.page, WM_SIZE, wParam, lParam);
    return FALSE;
  }
  default: return FALSE;
  }
}

LRESULT tabNotifyPage(UINT code) {
  if (!container.page || !container.tabs || SelectedIndex() < 0) return 0;
  NMHDR header = {};
  header.hwndFrom = container.tabs;
  header.idFrom = 0;
  header.code = code;
  // Cleared first, so a page that sets no answer counts as 0 and not as its previous answer.
  SetWindowLongPtrA(container.page, DWLP_MSGRESULT, 0);
  // The procedure of the page that exists: right after a tab change the selected tab is already
  // the new one while the old page is still shown, and a procedure never gets another's window.
  tabPageTable[container.current].procedure(container.page, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header));
  return container.page ? GetWindowLongPtrA(container.page, DWLP_MSGRESULT) : 0;
}

void tabSelectPage(int index) {
  if (!container.tabs || index < 0 || index >= container.pageCount) return;
  // Unlike TabCtrl_SetCurSel, moving the focus makes the control send TCN_SELCHANGING and
  // TCN_SELCHANGE, which is how the old page gets its chance to refuse.
  if (TabCtrl_GetCurFocus(container.tabs) != index) TabCtrl_SetCurFocus(container.tabs, index);
  // Without a page, choosing the tab that is already selected brings no notification, so the page
  // is made here.
  if (!container.page) {
    const int selected = SelectedIndex();
    if (selected >= 0) CreatePage(selected);
  }
  RedrawWindow(container.tabs, nullptr, nullptr, RDW_INVALIDATE | RDW_NOERASE);
}

void tabRetext() {
  if (!container.tabs) return;
  for (int i = 0; i < container.pageCount; ++i) {
    CopyTitle(tabPageTable[i]);
    TCITEMA item = {};
    // With the text alone in the mask, each tab keeps its parameter.
    item.mask = TCIF_TEXT;
    item.pszText = tabPageTable[i].title;
    TabCtrl_SetItem(container.tabs, i, &item);
  }
  tabNotifyPage(TABN_SETTEXTS);
}

bool tabDestroy() {
  if (!container.tabs) return false;
  // Sent while the tab control still exists: tabNotifyPage gives up without it, and
  // pageNotification compares the sender with it.
  tabNotifyPage(TABN_LEAVE);
  DestroyPage();
  DestroyWindow(container.tabs);
  container = {};
  return true;
}

HWND tabCurrentPage() { return container.page; }

HWND tabControl() { return container.tabs; }

BOOL pageAnswer(HWND page, LRESULT answer) {
  SetWindowLongPtrA(page, DWLP_MSGRESULT, answer);
  return TRUE;
}

UINT pageNotification(LPARAM lParam) {
  const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
  // The sender and identifier are checked before the code, so a notification from one of the
  // page's own controls is not taken for a container code with the same number.
  if (!header || !container.tabs || header->hwndFrom != container.tabs || header->idFrom != 0) return 0;
  switch (header->code) {
  case TABN_SETTEXTS:
  case TABN_LEAVE:
  case TABN_SELCHANGED:
  case TABN_STORE:
  case TABN_RELOAD: return header->code;
  default: return 0;
  }
}
