// The device properties dialog over the shared product view (productview.h): the three choice
// lists, enabled as the caller's permission, the part type and plug-in mode allow, the change-all
// box, Select and Close, Print, and help.
#include "deviceproperties.h"

#include "productview.h"
#include "shell.h"

#include "Bl/BLDll.h"

#include <cstdio>
#include <cstring>

namespace {

// What the caller allowed, and the answer of the change-all box.
struct DevicePropertiesDialog {
  bool mayChange;
  bool changeAll;
};
DevicePropertiesDialog deviceDialog;

const TEXTTABLE deviceTexts[] = {
    {201, 84203, nullptr}, {204, 10026, nullptr}, {206, 81552, nullptr}, {207, 81710, nullptr},
    {210, 81711, nullptr}, {209, 81708, nullptr}, {211, 82730, nullptr}, {IDC_PRODUCT_CHANGEALL, 30016, nullptr},
    {241, 89146, nullptr}, {242, 89147, nullptr}, {243, 89145, nullptr}, {245, 30009, nullptr},
    {IDC_PRODUCT_PRINT, 80005, nullptr}, {IDOK, 80001, nullptr}, {IDCANCEL, 80007, nullptr}, {0, 0, nullptr},
};

C_BLDll* BL() { return mainBusinessLogic; }

void Enable(HWND dialog, int control, bool enabled) { EnableWindow(GetDlgItem(dialog, control), enabled ? TRUE : FALSE); }

// This dialog's steps of the view's refresh, its enabling rules: no throw pattern for an exhaust
// device; in plug-in mode a supply device keeps its throw and type; a caller that fixed the number
// of devices without permission to change allows no choice at all; the change-all box only with
// the permission.
void devicePropertiesRefresh(HWND dialog, const DLG_DEVICE_PROPERTIES& r) {
  const bool plugInSupply = r.partType == PRODUCT_SUPPLY && BL()->PlugInMode;
  Enable(dialog, IDC_PRODUCT_THROW, r.partType != PRODUCT_EXHAUST && !plugInSupply);
  Enable(dialog, IDC_PRODUCT_TYPE, !plugInSupply);
  Enable(dialog, IDC_PRODUCT_SIZE, true);
  Enable(dialog, IDOK, true);
  if (r.devicesForAirflow > 0 && !deviceDialog.mayChange)
    for (int control : {IDC_PRODUCT_THROW, IDC_PRODUCT_TYPE, IDC_PRODUCT_SIZE, IDOK}) Enable(dialog, control, false);
  Enable(dialog, IDC_PRODUCT_CHANGEALL, deviceDialog.mayChange);
}

// The three choices and the change-all box.
void devicePropertiesReadControls(HWND dialog) {
  productReadChoices(dialog, productCycle().record());
  deviceDialog.changeAll = IsDlgButtonChecked(dialog, IDC_PRODUCT_CHANGEALL) == BST_CHECKED;
}

void OnCommand(HWND dialog, WPARAM wParam) {
  const int control = LOWORD(wParam);
  switch (control) {
  case IDC_PRODUCT_THROW:
  case IDC_PRODUCT_TYPE:
  case IDC_PRODUCT_SIZE:
    if (HIWORD(wParam) != CBN_SELCHANGE) return;
    devicePropertiesReadControls(dialog);
    productChoiceChanged(control);
    return;
  case IDC_PRODUCT_PRINT:
    productPrint(dialog, true, 0, 0);
    return;
  case IDOK:
    devicePropertiesReadControls(dialog);
    EndDialog(dialog, 1);
    return;
  case IDCANCEL: EndDialog(dialog, 2); return;
  default: return;
  }
}

const ProductDialogKind deviceKind = {deviceTexts, HELP_DEVICE_PROPERTIES, OnCommand};

// The picture bitmaps deleted and the record released.
void devicePropertiesCleanup() { productEnd(); }

INT_PTR CALLBACK devicePropertiesDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return productDialogMessage(deviceKind, dialog, message, wParam, lParam);
}

}  // namespace

INT_PTR devicePropertiesDoModal(HWND owner, int32_t type, char* code, bool mayChange, int32_t devices) {
  ProductRequest request = {};
  request.partType = type;
  request.devices = devices;
  if (code) std::snprintf(request.productCode, sizeof request.productCode, "%s", code);
  deviceDialog = {mayChange, false};
  productBegin(request, PRODUCT_FIT_BY_EXCESS, true, devicePropertiesRefresh);
  const INT_PTR result = DialogBoxParamA(mainInstance, "DEVICE_PROPERTIES", owner, devicePropertiesDlgProc, 0);
  const DLG_DEVICE_PROPERTIES& r = productCycle().record();
  if (code) std::snprintf(code, sizeof r.productCode, "%s", r.productCode);
  if (result == 1 && deviceDialog.changeAll && (type == PRODUCT_SUPPLY || type == 0))
    BL()->UpdateDevice(r.productCode, true);
  devicePropertiesCleanup();
  return result;
}
