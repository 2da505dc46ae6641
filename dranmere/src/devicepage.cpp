// The Device page, the fifth tab: the plan of the current room, where parts are selected, moved
// and resized with the mouse, and the commands that add, copy, remove, place and split. Every
// command changes the model through the business logic at once; the page then repaints the plan
// and refreshes its controls from the device position record.
#include "pages.h"

#include "autoselection.h"
#include "captions.h"
#include "deviceproperties.h"
#include "documents.h"
#include "graphicswindow.h"
#include "mainwindow.h"
#include "placedevice.h"
#include "results.h"
#include "shell.h"
#include "tabcontainer.h"

#include "Bl/BLDll.h"
#include "Bl/BLPageRecords.h"
#include "PLib/gwdlgvalue.h"
#include "PText/TextAPI.h"
#include "PText/TextDialog.h"

#include <cstdio>
#include <cstring>

namespace {

#define IDC_DEVICE_AUTOSELECT 200
#define IDC_DEVICE_ALTERNATIVES 201
#define IDC_DEVICE_ADD 202
#define IDC_DEVICE_ADD_OBSTACLE 203
#define IDC_DEVICE_REMOVE_ALL 205
#define IDC_DEVICE_REMOVE 206
#define IDC_DEVICE_PROPERTIES 207
#define IDC_DEVICE_PLACE 208
#define IDC_SPLIT_X_DOWN 210
#define IDC_SPLIT_X 211
#define IDC_SPLIT_X_UP 212
#define IDC_SPLIT_Y_DOWN 214
#define IDC_SPLIT_Y 215
#define IDC_SPLIT_Y_UP 216
#define IDC_DEVICE_COUNT 218
#define IDC_DEVICE_AIRFLOW 223
#define IDC_DEVICE_COPY 224

const TEXTTABLE deviceTexts[] = {
    {200, 10014, nullptr}, {201, 10015, nullptr}, {202, 10016, nullptr}, {203, 10017, nullptr},
    {205, 10018, nullptr}, {206, 80009, nullptr}, {207, 80003, nullptr}, {208, 81704, nullptr},
    {224, 20062, nullptr}, {209, 10019, nullptr}, {213, 10020, nullptr}, {0, 0, nullptr},
};
const TEXTTABLE deviceTips[] = {
    {210, 10024, nullptr}, {212, 10023, nullptr}, {214, 10022, nullptr}, {216, 10021, nullptr}, {0, 0, nullptr},
};

// Set while the refresh runs: the controls it fills notify back.
int showingPart = 0;

bool CurrentIsDevice() {
  for (int i = 0; devicePosition.devices && i < devicePosition.deviceCount; ++i)
    if (devicePosition.devices[i].id == devicePosition.currentPart) return true;
  return false;
}

void SetSplit() {
  int x = devicePosition.splitX, y = devicePosition.splitY;
  mainBusinessLogic->SetRoomSplit(&x, &y);
  devicePosition.splitX = x;
  devicePosition.splitY = y;
}

// Runs a command; true when the plan and the page must be redrawn. A command that opens a dialog
// or a question may find the page gone when it closes: then it is not redrawn.
bool Command(HWND page, int id, int code) {
  C_BLDll* bl = mainBusinessLogic;
  const bool hasPart = devicePosition.currentPart != 0;
  switch (id) {
  case IDC_DEVICE_AUTOSELECT: autoSelectDoModal(page); return IsWindow(page) != FALSE;
  case IDC_DEVICE_ALTERNATIVES: resultsDoModal(page); return IsWindow(page) != FALSE;
  case IDC_DEVICE_ADD: {
    char product[128] = "";
    if (devicePropertiesDoModal(page, 210, product, true, -1) != 1) return false;
    bl->AddDevice(210, product);
    return IsWindow(page) != FALSE;
  }
  case IDC_DEVICE_PROPERTIES: {
    if (!hasPart) return false;
    char product[128] = "";
    if (devicePropertiesDoModal(page, 0, product, true, 0) != 1) return false;
    bl->UpdateDevice(product, false);
    return IsWindow(page) != FALSE;
  }
  case IDC_DEVICE_ADD_OBSTACLE: bl->AddObstacle(); return true;
  case IDC_DEVICE_REMOVE_ALL:
    // The button's own text, asked as the question.
    if (MessageBoxA(page, textWithoutMnemonic(10018).c_str(), bl->Caption, MB_YESNO | MB_ICONWARNING) != IDYES)
      return false;
    bl->DeleteAllDevices();
    return IsWindow(page) != FALSE;
  case IDC_DEVICE_REMOVE: bl->DeletePart(); return true;
  case IDC_DEVICE_PLACE:
    if (hasPart) placeDeviceDoModal(page);
    return IsWindow(page) != FALSE;
  case IDC_DEVICE_COPY: bl->CopyDevice(); return true;
  case IDC_SPLIT_X_DOWN:
  case IDC_SPLIT_X_UP:
    devicePosition.splitX += id == IDC_SPLIT_X_UP ? 1 : -1;
    SetSplit();
    return true;
  case IDC_SPLIT_Y_DOWN:
  case IDC_SPLIT_Y_UP:
    devicePosition.splitY += id == IDC_SPLIT_Y_UP ? 1 : -1;
    SetSplit();
    return true;
  case IDC_SPLIT_X:
  case IDC_SPLIT_Y: {
    if (code != EN_KILLFOCUS || showingPart) return false;
    LONG count = id == IDC_SPLIT_X ? devicePosition.splitX : devicePosition.splitY;
    gwlongfromdlg(page, id, &count, 0, 1000, 0);
    if (id == IDC_SPLIT_X)
      devicePosition.splitX = count;
    else
      devicePosition.splitY = count;
    SetSplit();
    return true;
  }
  default: return false;
  }
}

// Leaving the page releases its device position record, so that the plan's hit tests find
// nothing while another page is shown; the page never refuses.
void devicePageLeave() { mainBusinessLogic->DevicePosition_FreeVar(&devicePosition); }

// The tab container's notifications: texts, leave, reload; a store is not the page's.
BOOL devicePageNotify(HWND page, LPARAM lParam) {
  const UINT code = pageNotification(lParam);
  if (!code) return TRUE;
  switch (code) {
  case TABN_SETTEXTS: TextAPI_DialogTexts(mainBusinessLogic->TextTable, page, deviceTexts); break;
  case TABN_LEAVE: devicePageLeave(); break;
  case TABN_RELOAD:
    devicePageShowPart(page);
    InvalidateRect(page, nullptr, FALSE);
    break;
  case TABN_STORE: return FALSE;
  default: break;
  }
  return pageAnswer(page, 0);
}

}  // namespace

void devicePageShowPart(HWND page) {
  if (showingPart || !page) return;
  showingPart = 1;
  C_BLDll* bl = mainBusinessLogic;
  bl->DevicePosition_ReadVar(&devicePosition);
  graphicsState.planBoxes = false;  // the boxes of the latest drawing, whichever it was
  char text[160];
  const HWND focus = GetFocus();
  if (focus != GetDlgItem(page, IDC_SPLIT_X)) {
    std::snprintf(text, sizeof text, "%d", static_cast<int>(devicePosition.splitX));
    SetDlgItemTextA(page, IDC_SPLIT_X, text);
  }
  if (focus != GetDlgItem(page, IDC_SPLIT_Y)) {
    std::snprintf(text, sizeof text, "%d", static_cast<int>(devicePosition.splitY));
    SetDlgItemTextA(page, IDC_SPLIT_Y, text);
  }
  const bool plugIn = bl->PlugInMode != 0;
  const bool device = CurrentIsDevice();
  const bool hasPart = devicePosition.currentPart != 0;
  gwenablectl(page, IDC_DEVICE_ALTERNATIVES, bl->HasDeviceAlternatives() && !plugIn);
  gwenablectl(page, IDC_DEVICE_REMOVE_ALL, bl->HasDevices() && !plugIn);
  gwenablectl(page, IDC_DEVICE_ADD, !plugIn);
  gwenablectl(page, IDC_DEVICE_AUTOSELECT, !plugIn);
  // The CAD product's devices are removed and placed in the CAD product; obstacles here.
  const bool partCommands = hasPart && (!device || !plugIn);
  gwenablectl(page, IDC_DEVICE_REMOVE, partCommands);
  gwenablectl(page, IDC_DEVICE_PLACE, partCommands);
  gwenablectl(page, IDC_DEVICE_PROPERTIES, device);
  gwenablectl(page, IDC_DEVICE_COPY, device && !plugIn);
  SetDlgItemTextA(page, IDC_DEVICE_PLACE, TextAPI_Str(bl->TextTable, device ? 81704 : 10059));
  std::snprintf(text, sizeof text, "%s %d", TextAPI_Str(bl->TextTable, 10035),
                static_cast<int>(devicePosition.deviceCount));
  SetDlgItemTextA(page, IDC_DEVICE_COUNT, text);
  SetDlgItemTextA(page, IDC_DEVICE_AIRFLOW, devicePosition.airflowText);
  SetDlgItemTextA(page, GRAPHICS_TEXT_SOUND, "");
  showingPart = 0;
}

INT_PTR CALLBACK devicePageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  ToolTip_HandleMsg(page, message, wParam, lParam, mainBusinessLogic->TextTable, deviceTips);
  switch (message) {
  case WM_INITDIALOG:
    mainRedrawMenuBar();
    std::memset(&devicePosition, 0, sizeof devicePosition);
    TextAPI_DialogTexts(mainBusinessLogic->TextTable, page, deviceTexts);
    devicePageShowPart(page);
    return FALSE;
  case WM_NOTIFY: return wParam == 0 ? devicePageNotify(page, lParam) : TRUE;
  case WM_HELP: helpOpenContext(page, HELP_DEVICE_PAGE); return TRUE;
  case WM_MOUSEMOVE: SetDlgItemTextA(page, GRAPHICS_TEXT_NAME, ""); return TRUE;
  case WM_COMMAND:
    if (Command(page, LOWORD(wParam), HIWORD(wParam))) {
      InvalidateRect(GetDlgItem(page, GRAPHICS_PLAN_ID), nullptr, TRUE);
      mainRedrawMenuBar();
      devicePageShowPart(page);
    }
    return TRUE;
  default: return FALSE;
  }
}
