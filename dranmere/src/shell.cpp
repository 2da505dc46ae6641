// The application shell: what the library does when it is loaded, the entry mainWinMain with
// start-up, the main window's creation and placement, the message loop and shutdown.
#include "dranmere.h"

#include "childclasses.h"
#include "mainwindow.h"
#include "shell.h"

#include "Bl/BLDll.h"
#include "Bl/BLError.h"
#include "PLib/MemoryTrack.h"
#include "PLib/Registry.h"
#include "PLib/gwcommdlg.h"
#include "PLib/gwdialog.h"
#include "PLib/gwstate.h"
#include "PText/TextAPI.h"

#include <commctrl.h>
#include <sfttree.h>

#include <cstring>

HINSTANCE mainInstance = nullptr;
C_BLDll* mainBusinessLogic = nullptr;

namespace {

// The start program's exit codes for the start-ups this shell refuses (besides -1, no main window).
const int kStartupFailed = 1;
const int kCommandLineTooLong = 2;

// Library attach: the module is the one that holds this code (and the resources compiled with it).
struct LibraryAttach {
  LibraryAttach() {
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&mainInstance), &module);
    mainAttach(module);
  }
};
const LibraryAttach attach;

}  // namespace

void mainAttach(HINSTANCE instance) {
  MT_SetMode(false, false);
  gwinit(instance);
  mainInstance = instance;
  gw_szAppname = MAIN_APPNAME;
}

int mainStartup(HINSTANCE) {
  INITCOMMONCONTROLSEX controls = {sizeof controls,
                                   ICC_TAB_CLASSES | ICC_BAR_CLASSES | ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&controls);
  TreeList_Init();
  char version[80];
  std::strcpy(version, BL_VERSION);
  Reg_Init("Tarsel", MAIN_APPNAME, version);
  // The business logic raises its construction and start failures with their texts; an object
  // already made is disposed of by mainShutdown.
  try {
    mainBusinessLogic = C_BLDll::Create(BL_MODE_DESKTOP, nullptr);
    if (!mainBusinessLogic) {
      MessageBoxA(nullptr, "Fatal error: Cannot init Brasko.dll", MAIN_APPNAME, MB_OK | MB_ICONERROR);
      return -1;
    }
    // The business logic empties the application name when it first sets up the process; the
    // base library's message boxes of the desktop keep the product name as their caption.
    gw_szAppname = MAIN_APPNAME;
    mainBusinessLogic->Init();
  } catch (const C_BLError& failure) {
    MessageBoxA(nullptr, failure.what(), MAIN_APPNAME, MB_OK | MB_ICONERROR);
    return -1;
  }
  if (mainRegisterClasses() != 0) {
    MessageBoxA(nullptr, "Cannot create windowclass ?", nullptr, MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
    return -1;
  }
  return 0;
}

int mainRegisterClasses() {
  WNDCLASSA wc = {};
  wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_BYTEALIGNWINDOW;
  wc.lpfnWndProc = mainWndProc;
  wc.hInstance = mainInstance;
  wc.hIcon = LoadIconA(mainInstance, "ICO_LOGO");
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  wc.lpszMenuName = MAKEINTRESOURCEA(1);
  wc.lpszClassName = MAIN_WINDOW_CLASS;
  if (!RegisterClassA(&wc)) return -1;
  int (*const children[])(HINSTANCE) = {graphicsRegisterClass, pressureLossRegisterClass,
                                        directionRegisterClass, co2DiagramRegisterClass};
  for (auto registerClass : children) {
    const int result = registerClass(mainInstance);
    if (result < 0) return result;
  }
  return 0;
}

int mainSetFileDialogBrush() {
  gwCDsetopenfilebkg(reinterpret_cast<INT_PTR>(GetStockObject(LTGRAY_BRUSH)));
  return 0;
}

int mainShutdown() {
  // The classes go with the run that registered them, so that a later start registers them anew.
  for (const char* name : {MAIN_WINDOW_CLASS, "Zefora Graphics Window", "Pressure loss diagram",
                           "Zefora web device direction graphics", "CO2_DIAGRAM"})
    UnregisterClassA(name, mainInstance);
  if (mainBusinessLogic) {
    C_BLDll::Dispose(mainBusinessLogic);
    mainBusinessLogic = nullptr;
  }
  return 0;
}

extern "C" int WINAPI mainWinMain(HINSTANCE hInstance, HINSTANCE, LPSTR lpCmdLine, int) {
  if (mainStartup(hInstance) != 0) {
    mainShutdown();
    return kStartupFailed;
  }
  if (lpCmdLine && *lpCmdLine) {
    switch (mainHandleCommandLine(lpCmdLine)) {
    case MAIN_CMDLINE_GO_ON: break;
    case MAIN_CMDLINE_PLUGIN_FAILED: mainShutdown(); return 0;
    case MAIN_CMDLINE_TOO_LONG: mainShutdown(); return kCommandLineTooLong;
    }
  }
  gw_hwnd = nullptr;
  CreateWindowExA(0, MAIN_WINDOW_CLASS, MAIN_APPNAME, 0x02CA0000, 0, 0, 800, 600, nullptr, nullptr, mainInstance,
                  nullptr);
  if (!gw_hwnd) {
    MessageBoxA(nullptr, "Cannot create mainwindow !", MAIN_APPNAME, MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
    mainShutdown();
    return -1;
  }
  const BL_WINDOWPLACEMENT& placement = mainBusinessLogic->Settings.WindowPlacement;
  SetWindowPos(gw_hwnd, nullptr, placement.x, placement.y, placement.width, placement.height,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
  ShowWindow(gw_hwnd, placement.showCommand);
  UpdateWindow(gw_hwnd);
  if (mainBusinessLogic->PlugInMode)
    MessageBoxA(gw_hwnd, TextAPI_Str(mainBusinessLogic->TextTable, 89204), mainBusinessLogic->Caption, MB_OK);
  mainSetFileDialogBrush();
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (Modeless_IsDialogMessage(&msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  mainShutdown();
  return static_cast<int>(msg.wParam);
}
