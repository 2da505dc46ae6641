// The Exhaust page, the fourth tab: whether the room has exhaust or transfer devices and, if so,
// their total airflow, their number and the airflow per device (the total and the per-device
// airflow keep each other in step as the person types), the damper mode and the exhaust product,
// with the resulting sound level.
#include "pages.h"

#include "deviceproperties.h"
#include "documents.h"
#include "mainwindow.h"
#include "pagecycle.h"
#include "pageprotocol.h"
#include "shell.h"

#include "Bl/BLDll.h"
#include "Bl/BLPageRecords.h"
#include "PText/TextAPI.h"
#include "PText/TextDialog.h"

#include <cstring>

namespace {

#define IDC_EXHAUST_INCLUDE 113
#define IDC_EXHAUST_TOTAL 114
#define IDC_EXHAUST_NUMBER 115
#define IDC_EXHAUST_PERDEVICE 116
#define IDC_EXHAUST_DAMPER 117
#define IDC_EXHAUST_CHOOSE 118
#define IDC_EXHAUST_TYPE 119
#define IDC_EXHAUST_SOUND 124

// The exhaust device's part type.
#define PART_EXHAUST_DEVICE 220

const TEXTTABLE exhaustTexts[] = {
    {252, 30002, nullptr}, {IDC_EXHAUST_INCLUDE, 30003, nullptr}, {214, 30004, nullptr}, {215, 30005, nullptr},
    {216, 30006, nullptr}, {217, 80167, nullptr}, {IDC_EXHAUST_CHOOSE, 30007, nullptr}, {219, 30008, nullptr},
    {220, 81709, nullptr}, {0, 0, nullptr},
};
const TEXTTABLE exhaustTips[] = {
    {IDC_EXHAUST_TOTAL, 30004, nullptr}, {IDC_EXHAUST_NUMBER, 30005, nullptr}, {IDC_EXHAUST_PERDEVICE, 30006, nullptr},
    {IDC_EXHAUST_DAMPER, 80167, nullptr}, {IDC_EXHAUST_TYPE, 30008, nullptr}, {IDC_EXHAUST_SOUND, 81709, nullptr},
    {0, 0, nullptr},
};
// What the include tick enables.
const int includedControls[] = {IDC_EXHAUST_TOTAL,  IDC_EXHAUST_NUMBER, IDC_EXHAUST_PERDEVICE, IDC_EXHAUST_DAMPER,
                                IDC_EXHAUST_CHOOSE, IDC_EXHAUST_TYPE,   IDC_EXHAUST_SOUND};

RecordCycle<DLG_EXHAUST_DEVICE>* exhaustCycle = nullptr;
// Set while a change is recomputed: the fields written meanwhile start no recompute of their own.
bool exhaustRecomputing = false;

C_BLDll* BL() { return mainBusinessLogic; }

void UnitLabel(HWND page, int control, int32_t unit, const DLG_EXHAUST_DEVICE* shown, int32_t shownUnit) {
  if (!shown || unit != shownUnit) SetDlgItemTextA(page, control, TextAPI_Str(BL()->TextTable, unit));
}

void ExhaustToControls(HWND page, const DLG_EXHAUST_DEVICE& r, const DLG_EXHAUST_DEVICE* shown) {
#define EXHAUST_CHANGED(field) CYCLE_CHANGED(r, shown, field)
  cycleListToControl(page, BL(), IDC_EXHAUST_DAMPER, r.damperModes, r.damperMode,
                     EXHAUST_CHANGED(damperModes) || EXHAUST_CHANGED(damperMode));
  cycleCheckToControl(page, IDC_EXHAUST_INCLUDE, r.include, EXHAUST_CHANGED(include));
  cycleNumberToControl(page, IDC_EXHAUST_TOTAL, r.totalAirflow, r.flowDecimals,
                       EXHAUST_CHANGED(totalAirflow) || EXHAUST_CHANGED(flowDecimals));
  cycleNumberToControl(page, IDC_EXHAUST_NUMBER, r.number, 0, EXHAUST_CHANGED(number));
  cycleNumberToControl(page, IDC_EXHAUST_PERDEVICE, r.airflowPerDevice, 2, EXHAUST_CHANGED(airflowPerDevice));
  SendDlgItemMessageA(page, IDC_EXHAUST_TYPE, EM_LIMITTEXT, sizeof r.productCode, 0);
  cycleTextToControl(page, IDC_EXHAUST_TYPE, r.productCode, shown ? shown->productCode : nullptr);
  cycleTextToControl(page, IDC_EXHAUST_SOUND, r.soundText, shown ? shown->soundText : nullptr);
  UnitLabel(page, 414, r.flowUnit, shown, shown ? shown->flowUnit : 0);
  UnitLabel(page, 416, r.flowUnit, shown, shown ? shown->flowUnit : 0);
  UnitLabel(page, 417, r.soundFilter, shown, shown ? shown->soundFilter : 0);
#undef EXHAUST_CHANGED
}

void ExhaustFromControls(HWND, DLG_EXHAUST_DEVICE& r, FieldReader& reader) {
  r.damperMode = reader.Choice(IDC_EXHAUST_DAMPER, r.damperMode);
  r.include = reader.Check(IDC_EXHAUST_INCLUDE);
  r.totalAirflow = reader.Number(IDC_EXHAUST_TOTAL, r.totalAirflow, 0, 9999999, 30004);
  r.number = reader.Integer(IDC_EXHAUST_NUMBER, r.number, -9999, 9999, 30005);
  r.airflowPerDevice = reader.Number(IDC_EXHAUST_PERDEVICE, r.airflowPerDevice, 0, 9999999, 30006);
  reader.Text(IDC_EXHAUST_TYPE, r.productCode, sizeof r.productCode);
}

// The check of a store: a missing product is an error only here.
int ExhaustStoreUpdate(C_BLDll* bl, DLG_EXHAUST_DEVICE* r) {
  r->message[0] = '\0';
  r->storing = 1;
  const int result = bl->ExhaustDevice_UpdateVar(r);
  r->storing = 0;
  return result;
}

const char* ExhaustError(C_BLDll*, const DLG_EXHAUST_DEVICE& r, int result) { return result ? r.message : nullptr; }

const RecordBinding<DLG_EXHAUST_DEVICE> exhaustBinding = {
    [](C_BLDll* bl, DLG_EXHAUST_DEVICE* r) { return bl->ExhaustDevice_ReadVar(r); },
    ExhaustStoreUpdate,
    [](C_BLDll* bl, DLG_EXHAUST_DEVICE* r) { return bl->ExhaustDevice_WriteVar(r); },
    [](C_BLDll* bl, DLG_EXHAUST_DEVICE* r) { return bl->ExhaustDevice_FreeVar(r); },
    ExhaustError,
    ExhaustToControls,
    ExhaustFromControls,
};

void Enable(HWND page) {
  const BOOL included = exhaustCycle->record().include != 0;
  for (int control : includedControls) EnableWindow(GetDlgItem(page, control), included);
}

// The airflows kept in step: the total or the number changed gives the airflow per device (0
// without devices); the airflow per device changed gives the total. The business logic then
// checks the record and gives the sound level. The changed field keeps its text.
void Recompute(int control) {
  exhaustRecomputing = true;
  exhaustCycle->Take();
  DLG_EXHAUST_DEVICE& r = exhaustCycle->record();
  if (control == IDC_EXHAUST_TOTAL || control == IDC_EXHAUST_NUMBER)
    r.airflowPerDevice = r.number > 0 ? r.totalAirflow / r.number : 0;
  else
    r.totalAirflow = r.number * r.airflowPerDevice;
  r.message[0] = '\0';
  r.storing = 0;
  BL()->ExhaustDevice_UpdateVar(&r);
  exhaustCycle->Refresh(control);
  exhaustRecomputing = false;
}

void Reload(HWND page) {
  exhaustCycle->Load();
  DLG_EXHAUST_DEVICE& r = exhaustCycle->record();
  r.storing = 0;
  BL()->ExhaustDevice_UpdateVar(&r);
  Enable(page);
  exhaustCycle->Refresh();
}

void OnChooseDevice(HWND page) {
  exhaustCycle->Take();
  DLG_EXHAUST_DEVICE& r = exhaustCycle->record();
  char code[sizeof r.productCode];
  std::memcpy(code, r.productCode, sizeof code);
  r.storing = 0;
  static_assert(sizeof code >= 128, "the device properties dialog hands back up to 127 characters");
  if (devicePropertiesDoModal(page, PART_EXHAUST_DEVICE, code, false, 0) != 1) return;
  code[sizeof code - 1] = '\0';
  BL()->AddDevice(PART_EXHAUST_DEVICE, code);
  // The page may be gone when the dialog closes, its record with it.
  if (!IsWindow(page)) return;
  std::memcpy(r.productCode, code, sizeof code);
  exhaustCycle->Refresh();
  Recompute(IDC_EXHAUST_TOTAL);
}

void OnCommand(HWND page, WPARAM wParam, LPARAM lParam) {
  const int control = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (!exhaustCycle || exhaustCycle->Filling()) return;
  switch (control) {
  case IDC_EXHAUST_INCLUDE:
    exhaustCycle->Take();
    Enable(page);
    exhaustCycle->Refresh();
    Recompute(IDC_EXHAUST_TOTAL);
    break;
  case IDC_EXHAUST_TOTAL:
  case IDC_EXHAUST_NUMBER:
  case IDC_EXHAUST_PERDEVICE:
    if ((code == EN_CHANGE || code == 1) && !exhaustRecomputing) Recompute(control);
    break;
  case IDC_EXHAUST_CHOOSE:
    if (code == BN_CLICKED) OnChooseDevice(page);
    break;
  default: pageSelectAllOnFocus(wParam, lParam); break;
  }
}

BOOL OnNotify(HWND page, LPARAM lParam) {
  if (!exhaustCycle) return FALSE;
  if (pageNotification(lParam) == TABN_RELOAD) {
    Reload(page);
    return pageAnswer(page, 0);
  }
  return pageHandleNotification(page, lParam, *exhaustCycle, BL()->TextTable, exhaustTexts, true);
}

BOOL OnInit(HWND page) {
  mainRedrawMenuBar();
  exhaustCycle = new RecordCycle<DLG_EXHAUST_DEVICE>(exhaustBinding);
  exhaustCycle->Attach(page, BL());
  Reload(page);
  TextAPI_DialogTexts(BL()->TextTable, page, exhaustTexts);
  Recompute(IDC_EXHAUST_TOTAL);
  return TRUE;
}

void OnDestroy() {
  delete exhaustCycle;
  exhaustCycle = nullptr;
}

}  // namespace

INT_PTR CALLBACK exhaustPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  ToolTip_HandleMsg(page, message, wParam, lParam, mainBusinessLogic->TextTable, exhaustTips);
  switch (message) {
  case WM_INITDIALOG: return OnInit(page);
  case WM_DESTROY: OnDestroy(); return FALSE;
  case WM_NOTIFY: return OnNotify(page, lParam);
  case WM_HELP: helpOpenContext(page, HELP_EXHAUST_PAGE); return TRUE;
  case WM_COMMAND: OnCommand(page, wParam, lParam); return FALSE;
  default: return FALSE;
  }
}
