// The main window: creation of its menu and children, the commands of the menu, the title, and
// Exit with the save question and the stored window placement.
#include "mainwindow.h"

#include "about.h"
#include "documents.h"
#include "filecommands.h"
#include "printoutdialog.h"
#include "settingsdialog.h"
#include "productcatalog.h"
#include "shell.h"
#include "tabcontainer.h"

#include "Bl/BLDll.h"
#include "PLib/gwmenu.h"
#include "PLib/gwstate.h"
#include "PText/TextAPI.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// The run-time menu: File, the documents menu, the catalogue command on the bar, Help.
RUNTIMEMENU menuTable[] = {
    {MF_POPUP, 0, 82600, nullptr, 0},
    {0, CMD_NEW, 80008, nullptr, 0},
    {0, CMD_OPEN, 82605, nullptr, 0},
    {0, CMD_SAVE, 30014, nullptr, 0},
    {0, CMD_SAVEAS, 80127, nullptr, 0},
    {MF_SEPARATOR, 0, 0, nullptr, 0},
    {0, CMD_PRINT, 80005, nullptr, 0},
    {MF_SEPARATOR, 0, 0, nullptr, 0},
    {0, CMD_SETTINGS, 82100, nullptr, 0},
    {MF_SEPARATOR, 0, 0, nullptr, 0},
    {0, CMD_EXIT, 82607, nullptr, 0},
    {RUNTIMEMENU_FILELIST, CMD_RECENT_FIRST, 0, nullptr, 0},
    {RUNTIMEMENU_ENDPOPUP, 0, 0, nullptr, 0},
    {MF_POPUP, 0, 30017, nullptr, 0},
    {0, CMD_DOCUMENT, 30018, nullptr, 0},
    {0, CMD_WEB, 30019, nullptr, 0},
    {RUNTIMEMENU_ENDPOPUP, 0, 0, nullptr, 0},
    {0, CMD_CATALOGUE, 10062, nullptr, 0},
    {MF_POPUP, 0, 82603, nullptr, 0},
    {0, CMD_HELP, 82614, nullptr, 0},
    {0, CMD_SUPPORT, 82639, nullptr, 0},
    {0, CMD_ABOUT, 82615, nullptr, 0},
    {RUNTIMEMENU_ENDPOPUP, 0, 0, nullptr, 0},
    {RUNTIMEMENU_END, 0, 0, nullptr, 0},
};
static_assert(sizeof menuTable / sizeof menuTable[0] == 24, "the run-time menu has 24 records");

// The client rectangle less the status bar's 20 pixels: the tab container's area.
RECT TabArea(HWND window) {
  RECT area;
  GetClientRect(window, &area);
  area.bottom -= 20;
  return area;
}

// After a project was made or opened: the title, the selector, the page and the first tab.
void ShowNewProject() {
  mainUpdateTitle();
  mainFillRoomCombo();
  tabNotifyPage(TABN_RELOAD);
  tabSelectPage(0);
}

void OnCreate(HWND window) {
  gw_hwnd = window;
  mainBuildMenu(window);
  mainCreateRoomSelector(window);
  RECT area = TabArea(window);
  tabCreate(window, MAIN_ID_TABS, &area);
  mainCreateStatusBar(window);
  SetTimer(window, MAIN_ID_KEYTIMER, 200, nullptr);
  mainUpdateTitle();
}

// The save question of Exit: false when the person cancelled (the program keeps running).
bool mainAskSaveOnExit(HWND window) { return fileAskSave(window, 80105) != IDCANCEL; }

// Exit: the page stores its data, the save question (Cancel keeps the program running), the
// placement into the settings, then the tab container and the window go. The CAD product reads
// its answer once the program has ended, so a plug-in run writes it once more: the airflows
// changed on the ventilation and exhaust pages, which do not answer it themselves, reach it too.
LRESULT OnExit(HWND window) {
  tabNotifyPage(TABN_STORE);
  if (!mainAskSaveOnExit(window)) return 0;
  if (mainBusinessLogic->PlugInMode) mainBusinessLogic->KandoriPlugIn_Close(mainBusinessLogic->PlugInPath);
  WINDOWPLACEMENT placement = {};
  placement.length = sizeof placement;
  if (GetWindowPlacement(window, &placement)) {
    BL_WINDOWPLACEMENT& stored = mainBusinessLogic->Settings.WindowPlacement;
    const RECT& r = placement.rcNormalPosition;
    stored.x = r.left;
    stored.y = r.top;
    stored.width = std::max<int32_t>(r.right - r.left, 800);
    stored.height = std::max<int32_t>(r.bottom - r.top, 600);
    stored.showCommand = static_cast<int32_t>(placement.showCmd);
  }
  tabDestroy();
  DestroyWindow(window);
  return 0;
}

// The settings dialog; on acceptance everything that shows settings is renewed.
LRESULT OnSettings(HWND window) {
  tabNotifyPage(TABN_STORE);
  const INT_PTR result = settingsDoModal(window);
  if (result != 1) return result;
  mainBuildMenu(window);
  tabRetext();
  mainFillRoomCombo();
  InvalidateRect(window, nullptr, TRUE);
  tabNotifyPage(TABN_RELOAD);
  C_BLDll* bl = mainBusinessLogic;
  const std::string help = std::string(bl->Settings.ProgramDir) + "\\" + TextAPI_Str(bl->TextTable, 3);
  std::snprintf(bl->HelpFile, sizeof bl->HelpFile, "%s", help.c_str());
  return 0;
}

// A command of the menu; false when it is not one of the main window's.
bool OnCommand(HWND window, UINT command, UINT code, LRESULT* result) {
  *result = 0;
  // A choice made with the keys reaches the main window only (a mouse choice came through the
  // selector's list first, and the selector then already shows the current room).
  if (command == MAIN_ID_ROOMCOMBO) {
    if (code == CBN_SELCHANGE) mainRoomComboSelectionChanged();
    return true;
  }
  switch (command) {
  case CMD_NEW:
    tabNotifyPage(TABN_LEAVE);
    if (fileNewProject(window) == 0) ShowNewProject();
    return true;
  case CMD_OPEN:
    tabNotifyPage(TABN_LEAVE);
    // A failed load has left a new empty project: it is shown as after New.
    if (fileOpenProject(window) != FILE_OPEN_CANCELLED) ShowNewProject();
    return true;
  case CMD_SAVE:
    tabNotifyPage(TABN_STORE);
    fileSaveProject(window);
    mainUpdateTitle();
    return true;
  case CMD_SAVEAS:
    tabNotifyPage(TABN_STORE);
    if (fileSaveProjectAs(window) == 0) {
      mainUpdateTitle();
      mainBuildMenu(window);
    }
    return true;
  case CMD_PRINT:
    tabNotifyPage(TABN_STORE);
    printoutDoModal(window);
    return true;
  case CMD_SETTINGS: *result = OnSettings(window); return true;
  case CMD_EXIT: *result = OnExit(window); return true;
  case CMD_CATALOGUE: productCatalogDoModal(window); return true;
  case CMD_DOCUMENT:
  case CMD_WEB:
  case CMD_SUPPORT: documentOpen(command); return true;
  case CMD_HELP: helpOpenContents(window); return true;
  case CMD_ABOUT: aboutDoModal(window); return true;
  default: break;
  }
  if (command >= CMD_RECENT_FIRST && command <= CMD_RECENT_LAST) {
    tabNotifyPage(TABN_LEAVE);
    tabNotifyPage(TABN_STORE);
    const int opened = fileOpenRecent(window, static_cast<int>(command - CMD_RECENT_FIRST));
    // A failed load has left a new empty project: it is shown as after New.
    if (opened == FILE_RECENT_DONE || opened == FILE_RECENT_FAILED) ShowNewProject();
    return true;
  }
  return false;
}

}  // namespace

void mainBuildMenu(HWND window) {
  Menu_UpdateWindowsMenu(window, mainBusinessLogic->TextTable, menuTable);
  if (mainBusinessLogic->PlugInMode)
    for (UINT command : {CMD_NEW, CMD_OPEN, CMD_SAVE, CMD_SAVEAS})
      EnableMenuItem(GetMenu(window), command, MF_BYCOMMAND | MF_GRAYED);
}

void mainRedrawMenuBar() {
  if (gw_hwnd) DrawMenuBar(gw_hwnd);
}

void mainUpdateTitle() {
  if (!gw_hwnd) return;
  const C_BLDll* bl = mainBusinessLogic;
  char title[1024];
  if (bl->FileName[0])
    std::snprintf(title, sizeof title, "%s - %s", bl->Caption, bl->FileName);
  else
    std::snprintf(title, sizeof title, "%s", bl->Caption);
  SetWindowTextA(gw_hwnd, title);
}

LRESULT CALLBACK mainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (tabFilterMessage(window, message, wParam, lParam, &result)) return result;
  switch (message) {
  case WM_CREATE: OnCreate(window); return 0;
  case WM_DESTROY:
    KillTimer(window, MAIN_ID_KEYTIMER);
    tabDestroy();  // when the window goes without Exit
    if (gw_hwnd == window) gw_hwnd = nullptr;
    PostQuitMessage(0);
    return 0;
  case WM_SIZE:
    mainLayoutStatusBar(window);
    mainRefreshKeyStates();
    return 0;
  case WM_PAINT: {
    PAINTSTRUCT paint;
    BeginPaint(window, &paint);
    EndPaint(window, &paint);
    return 0;
  }
  case WM_CLOSE: PostMessageA(window, WM_COMMAND, CMD_EXIT, 0); return 0;
  case WM_TIMER: mainRefreshKeyStates(); return 0;
  case WM_COMMAND:
    if (OnCommand(window, LOWORD(wParam), HIWORD(wParam), &result)) return result;
    break;
  default: break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}
