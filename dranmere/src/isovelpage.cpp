// The Isovel page, the sixth tab (the first in plug-in mode): the throw bubbles of the room's
// supply devices in the room view from five directions, the current supply device, the end
// velocity the bubbles show, and the room's supply airflow, supply temperature and the current
// device's throw angle with step buttons. Every change is written into the model at once and the
// record read again, so the business logic's checks and the new bubbles show straight away.
#include "isovelpage.h"
#include "pages.h"

#include "deviceproperties.h"
#include "documents.h"
#include "graphicswindow.h"
#include "mainwindow.h"
#include "pagecycle.h"
#include "placedevice.h"
#include "shell.h"
#include "tabcontainer.h"

#include "Bl/BLDll.h"
#include "Bl/BLPageRecords.h"
#include "PLib/gwdlgvalue.h"
#include "PLib/NullValues.h"
#include "PLib/gwdlgvaluelist.h"
#include "PText/TextAPI.h"
#include "PText/TextDialog.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

#define IDC_ISOVEL_ENDVELOCITY 216
#define IDC_ISOVEL_DEVICE 217
#define IDC_ISOVEL_AIRFLOW_DOWN 210
#define IDC_ISOVEL_AIRFLOW 211
#define IDC_ISOVEL_AIRFLOW_UP 212
#define IDC_ISOVEL_TEMPERATURE 213
#define IDC_ISOVEL_TEMPERATURE_DOWN 214
#define IDC_ISOVEL_TEMPERATURE_UP 215
#define IDC_ISOVEL_ANGLE 218
#define IDC_ISOVEL_PROPERTIES 207
#define IDC_ISOVEL_PLACE 208
#define IDC_ISOVEL_INFO 205
#define IDC_ISOVEL_FLOW_UNIT 225
#define IDC_ISOVEL_TEMPERATURE_UNIT 226
#define IDC_ISOVEL_WARNING 227
#define IDC_ISOVEL_WARNING_SIGN 228
#define IDC_ISOVEL_VIEW_FIRST 220
#define IDC_ISOVEL_VIEW_LAST 224

// The maximum supply temperature that means "no bound".
constexpr double kNoTemperatureLimit = 99999;

const TEXTTABLE isovelTexts[] = {
    {207, 80003, nullptr}, {208, 81704, nullptr}, {209, 55002, nullptr}, {203, 10001, nullptr},
    {202, 81088, nullptr}, {206, 10002, nullptr}, {200, 10003, nullptr}, {219, 10004, nullptr},
    {227, 30104, nullptr}, {0, 0, nullptr},
};
const TEXTTABLE isovelTips[] = {
    {210, 10006, nullptr}, {212, 10005, nullptr}, {214, 10007, nullptr}, {215, 10008, nullptr},
    {220, 10009, nullptr}, {221, 10011, nullptr}, {222, 10012, nullptr}, {223, 10013, nullptr},
    {224, 10010, nullptr}, {227, 30104, nullptr}, {0, 0, nullptr},
};

// The view buttons 220 to 224, their icons and the graphics window's view commands.
const char* const viewIconNames[] = {"VIEW_TOP", "VIEW_LEFT", "VIEW_RIGHT", "VIEW_FRONT", "VIEW_REAR"};
const int viewCommands[] = {IDC_VIEW_TOP, IDC_VIEW_LEFT, IDC_VIEW_RIGHT, IDC_VIEW_FRONT, IDC_VIEW_REAR};

// Outlive the page: a page made again shows the view last chosen.
int rememberedView = IDC_ISOVEL_VIEW_FIRST;
bool firstViewShown = false;

HICON viewIcons[5] = {};
RecordCycle<DLG_ISOVEL_VIEW>* isovelCycle = nullptr;
bool refreshing = false;

C_BLDll* BL() { return mainBusinessLogic; }

// A number field written from the record: empty without a value; a field being typed in keeps
// its text.
void NumberField(HWND page, int control, double value, int decimals) {
  if (value == NULLDOUBLE)
    SetDlgItemTextA(page, control, "");
  else if (GetFocus() != GetDlgItem(page, control))
    cycleNumberToControl(page, control, value, decimals, true);
}

void UnitLabel(HWND page, int control, int32_t unit) {
  char text[128];
  std::snprintf(text, sizeof text, "%s", BL()->GetStrParam(unit, nullptr));
  SetDlgItemTextA(page, control, text);
}

void ShowIf(HWND page, int control, bool shown) { ShowWindow(GetDlgItem(page, control), shown ? SW_SHOW : SW_HIDE); }

void IsovelToControls(HWND page, const DLG_ISOVEL_VIEW& r, const DLG_ISOVEL_VIEW*) {
  C_BLDll* bl = BL();
  CheckRadioButton(page, IDC_ISOVEL_VIEW_FIRST, IDC_ISOVEL_VIEW_LAST, rememberedView);
  cycleListToControl(page, bl, IDC_ISOVEL_DEVICE, r.devices, r.currentDevice, true);
  cycleListToControl(page, bl, IDC_ISOVEL_ENDVELOCITY, r.endVelocities, static_cast<float>(r.endVelocity), true);
  gwenablectl(page, IDC_ISOVEL_ENDVELOCITY, r.storeEndVelocity != 0);
  const bool device = r.currentDevice != 0;
  NumberField(page, IDC_ISOVEL_AIRFLOW, r.roomAirflow, 0);
  NumberField(page, IDC_ISOVEL_TEMPERATURE, r.supplyTemperature, 1);
  NumberField(page, IDC_ISOVEL_ANGLE, device ? r.throwAngle : NULLDOUBLE, 0);
  gwenablectl(page, IDC_ISOVEL_ANGLE, r.angleAdjustable != 0);
  gwenablectl(page, IDC_ISOVEL_PROPERTIES, device);
  gwenablectl(page, IDC_ISOVEL_PLACE, device && !bl->PlugInMode);
  const bool airflow = r.airflowGiven && r.roomAirflow != NULLDOUBLE;
  for (int control : {IDC_ISOVEL_AIRFLOW_DOWN, IDC_ISOVEL_AIRFLOW, IDC_ISOVEL_AIRFLOW_UP})
    gwenablectl(page, control, airflow);
  const bool temperature = r.supplyTemperatureGiven && r.supplyTemperature != NULLDOUBLE;
  for (int control : {IDC_ISOVEL_TEMPERATURE, IDC_ISOVEL_TEMPERATURE_DOWN, IDC_ISOVEL_TEMPERATURE_UP})
    gwenablectl(page, control, temperature);
  const HWND view = GetDlgItem(page, GRAPHICS_VIEW_ID);
  if (!firstViewShown) {
    PostMessageA(view, WM_COMMAND, IDC_VIEW_TOP, reinterpret_cast<LPARAM>(view));
    firstViewShown = true;
  } else {
    InvalidateRect(view, nullptr, TRUE);
  }
  UnitLabel(page, IDC_ISOVEL_TEMPERATURE_UNIT, r.temperatureUnit);
  UnitLabel(page, IDC_ISOVEL_FLOW_UNIT, r.flowUnit);
  SetDlgItemTextA(page, IDC_ISOVEL_INFO, r.throwText);
  ShowIf(page, IDC_ISOVEL_WARNING, r.warningFlag > 0);
  ShowIf(page, IDC_ISOVEL_WARNING_SIGN, r.warningFlag > 0);
}

// The page takes each field itself as it changes (OnCommand); there is no whole-page store.
void IsovelFromControls(HWND, DLG_ISOVEL_VIEW&, FieldReader&) {}

const RecordBinding<DLG_ISOVEL_VIEW> isovelBinding = {
    [](C_BLDll* bl, DLG_ISOVEL_VIEW* r) { return bl->IsovelView_ReadVar(r); },
    nullptr,
    [](C_BLDll* bl, DLG_ISOVEL_VIEW* r) { return bl->IsovelView_WriteVar(r); },
    [](C_BLDll* bl, DLG_ISOVEL_VIEW* r) { return bl->IsovelView_FreeVar(r); },
    nullptr,
    IsovelToControls,
    IsovelFromControls,
};

// Reads the record afresh and refreshes every control; not inside another refresh (the lists
// and fields it fills notify back).
void isovelPageRefresh() {
  if (refreshing || !isovelCycle) return;
  refreshing = true;
  isovelCycle->Load();
  refreshing = false;
}

// The five view buttons get their icons, loaded once.
void isovelPageLoadViewIcons(HWND page) {
  for (int i = 0; i < 5; ++i) {
    if (viewIcons[i]) continue;
    viewIcons[i] = static_cast<HICON>(LoadImageA(mainInstance, viewIconNames[i], IMAGE_ICON, 32, 32, 0));
    SendDlgItemMessageA(page, IDC_ISOVEL_VIEW_FIRST + i, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(viewIcons[i]));
  }
}

// The view icons destroyed and forgotten.
void isovelPageFreeViewIcons() {
  for (HICON& icon : viewIcons) {
    if (icon) DestroyIcon(icon);
    icon = nullptr;
  }
}

// The record read again from the model, what the last read allocated released first.
void ReadAgain(DLG_ISOVEL_VIEW& r) {
  BL()->IsovelView_FreeVar(&r);
  BL()->IsovelView_ReadVar(&r);
}

// A typed value: a number from 0 to 999999 above 0, read silently.
bool TypedValue(HWND page, int control, double* value) {
  double typed = 0;
  if (gwdoublefromdlg(page, control, &typed, 0, 999999, 0) != 0 || typed <= 0) return false;
  *value = typed;
  return true;
}

// The supply airflow becomes a; the exhaust airflow moves by the same amount. The business logic
// takes the exhaust only together with an accepted airflow, so a refused airflow moves neither
// and the two never drift apart.
void SetAirflow(DLG_ISOVEL_VIEW& r, double a) {
  if (r.exhaustAirflow != NULLDOUBLE && r.roomAirflow != NULLDOUBLE) r.exhaustAirflow += a - r.roomAirflow;
  r.roomAirflow = a;
}

// The room's airflows when the typing into the airflow field began. Each key is taken, and on the
// way the model may hold the exhaust at a limit ("1" typed over 120 would take it below 0): a
// typed airflow moves the exhaust from where the typing began, so the values passed on the way
// leave no trace in it.
struct Airflows {
  double supply, exhaust;
};
Airflows typingFrom = {NULLDOUBLE, NULLDOUBLE};

void SetTypedAirflow(DLG_ISOVEL_VIEW& r, double a) {
  if (typingFrom.supply != NULLDOUBLE) {
    r.roomAirflow = typingFrom.supply;
    r.exhaustAirflow = typingFrom.exhaust;
  }
  SetAirflow(r, a);
}

void ShowWarning(HWND page) {
  DLG_ISOVEL_VIEW& r = isovelCycle->record();
  ReadAgain(r);
  std::string text = r.warning;
  const size_t escape = text.find('\\');
  if (escape == std::string::npos) return;
  text.replace(escape, escape + 1 < text.size() ? 2 : 1, "\n");
  MessageBoxA(page, text.c_str(), BL()->Caption, MB_OK);
}

// Runs a control's action; true when the record changed and is to be written.
bool Action(HWND page, int control, int code) {
  C_BLDll* bl = BL();
  DLG_ISOVEL_VIEW& r = isovelCycle->record();
  const bool edit = control == IDC_ISOVEL_AIRFLOW || control == IDC_ISOVEL_TEMPERATURE || control == IDC_ISOVEL_ANGLE;
  if (control == IDC_ISOVEL_AIRFLOW && code == EN_SETFOCUS) typingFrom = {r.roomAirflow, r.exhaustAirflow};
  if (edit && (code == EN_CHANGE || (code == EN_SETFOCUS && control != IDC_ISOVEL_ANGLE))) return false;
  double value = 0;
  switch (control) {
  case IDC_ISOVEL_DEVICE: {
    if (code != CBN_SELCHANGE) return false;
    LONG id = 0;
    if (gwCBgetcursel(page, control, nullptr, 0, &id) < 0 || id == 0) return false;
    bl->SetCurrentPart(id);
    ReadAgain(r);
    return true;
  }
  case IDC_ISOVEL_ENDVELOCITY: {
    if (code != CBN_SELCHANGE) return false;
    char text[33] = "";
    gwCBgetcursel(page, control, text, sizeof text, nullptr);
    const double velocity = std::atof(text);
    if (velocity == 0) return false;
    r.endVelocity = velocity;
    return true;
  }
  case IDC_ISOVEL_AIRFLOW: {
    const bool typed = TypedValue(page, control, &value);
    if (typed) SetTypedAirflow(r, value);
    if (code == EN_KILLFOCUS) typingFrom = {NULLDOUBLE, NULLDOUBLE};
    return typed;
  }
  case IDC_ISOVEL_AIRFLOW_DOWN:
  case IDC_ISOVEL_AIRFLOW_UP:
    if (r.roomAirflow == NULLDOUBLE) return false;
    SetAirflow(r, isovelAirflowStep(r.roomAirflow, control == IDC_ISOVEL_AIRFLOW_UP));
    return true;
  case IDC_ISOVEL_TEMPERATURE:
    if (!TypedValue(page, control, &value)) return false;
    r.supplyTemperature = value;
    return true;
  case IDC_ISOVEL_TEMPERATURE_DOWN:
    if (!(r.roomAirflow > 0) || r.roomAirflow == NULLDOUBLE) return false;
    r.supplyTemperature -= 1;
    return true;
  case IDC_ISOVEL_TEMPERATURE_UP:
    if (r.supplyTemperatureLimit != kNoTemperatureLimit && !(r.supplyTemperature + 1 < r.supplyTemperatureLimit))
      return false;
    r.supplyTemperature += 1;
    return true;
  case IDC_ISOVEL_ANGLE:
    if (!TypedValue(page, control, &value)) return false;
    r.throwAngle = value;
    return true;
  case IDC_ISOVEL_PROPERTIES: {
    if (!r.currentDevice) return false;
    char product[128] = "";
    if (devicePropertiesDoModal(page, 0, product, true, 0) != 1) return false;
    bl->UpdateDevice(product, false);
    if (!IsWindow(page)) return false;  // destroyed under the dialog, its record with it
    // Read again: written as it stood, the record would put back what the new product changed
    // (the throw angle goes to the product's own).
    ReadAgain(r);
    return true;
  }
  case IDC_ISOVEL_PLACE: {
    if (!r.currentDevice) return false;
    bl->IsovelView_WriteVar(&r);
    const int placed = placeDeviceDoModal(page);
    if (!IsWindow(page)) return false;  // destroyed under the dialog, its record with it
    ReadAgain(r);
    return placed == 1;
  }
  case IDC_ISOVEL_WARNING:
    if (code == BN_CLICKED) ShowWarning(page);
    return false;
  default:
    if (control >= IDC_ISOVEL_VIEW_FIRST && control <= IDC_ISOVEL_VIEW_LAST && code == BN_CLICKED) {
      const HWND view = GetDlgItem(page, GRAPHICS_VIEW_ID);
      SetFocus(view);
      rememberedView = control;
      PostMessageA(view, WM_COMMAND, MAKEWPARAM(viewCommands[control - IDC_ISOVEL_VIEW_FIRST], code),
                   reinterpret_cast<LPARAM>(view));
    }
    return false;
  }
}

// The tab container's notifications: texts, leave (the record released), reload.
BOOL isovelPageNotify(HWND page, LPARAM lParam) {
  const UINT code = pageNotification(lParam);
  if (!code || code == TABN_STORE) return FALSE;
  switch (code) {
  case TABN_SETTEXTS: TextAPI_DialogTexts(BL()->TextTable, page, isovelTexts); break;
  case TABN_LEAVE: isovelCycle->Release(); break;
  case TABN_RELOAD: isovelPageRefresh(); break;
  default: break;
  }
  return pageAnswer(page, 0);
}

}  // namespace

double isovelAirflowStep(double q, bool up) {
  double result;
  if (up) {
    if (q < 50)
      result = 5 * (static_cast<long>(q + 5) / 5);
    else if (q < 100)
      result = 10 * std::ceil(1.1 * q / 10);
    else
      result = 100 * std::ceil(1.1 * q / 100);
  } else {
    if (q <= 50) {
      result = 5 * (static_cast<long>(q - 5) / 5);
    } else if (q <= 100) {
      result = 10 * std::floor(0.9 * q / 10);
    } else {
      result = 100 * std::floor(0.9 * q / 100);
      if (result == 0) result = 100;
    }
  }
  return result <= 0 ? 1 : result;
}

INT_PTR CALLBACK isovelPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  ToolTip_HandleMsg(page, message, wParam, lParam, BL()->TextTable, isovelTips);
  switch (message) {
  case WM_INITDIALOG:
    mainRedrawMenuBar();
    TextAPI_DialogTexts(BL()->TextTable, page, isovelTexts);
    isovelCycle = new RecordCycle<DLG_ISOVEL_VIEW>(isovelBinding);
    typingFrom = {NULLDOUBLE, NULLDOUBLE};
    isovelCycle->Attach(page, BL());
    isovelPageRefresh();
    isovelPageLoadViewIcons(page);
    SetFocus(GetDlgItem(page, GRAPHICS_VIEW_ID));
    return FALSE;
  case WM_NOTIFY: return wParam == 0 && isovelCycle ? isovelPageNotify(page, lParam) : FALSE;
  case WM_HELP: helpOpenContext(page, HELP_ISOVEL_PAGE); return TRUE;
  case WM_COMMAND:
    if (isovelCycle && !refreshing && !isovelCycle->Filling() &&
        Action(page, LOWORD(wParam), HIWORD(wParam))) {
      BL()->IsovelView_WriteVar(&isovelCycle->record());
      isovelPageRefresh();
    }
    return TRUE;
  case WM_DESTROY:
    // The icons go with the page: a refused leave (a cancelled New or Open) keeps the page and
    // its buttons, which still show them.
    isovelPageFreeViewIcons();
    delete isovelCycle;
    isovelCycle = nullptr;
    return FALSE;
  default: return FALSE;
  }
}
