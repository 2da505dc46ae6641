// The product catalogue dialog over the shared product view (productview.h): the principle and
// device radios choose which products the three choice lists offer; Print makes a product sheet
// without project; help.
#include "productcatalog.h"

#include "productview.h"
#include "shell.h"

namespace {

#define IDC_CATALOG_MIXING 103
#define IDC_CATALOG_DISPLACEMENT 104
#define IDC_CATALOG_SUPPLY 105
#define IDC_CATALOG_EXHAUST 106

const TEXTTABLE catalogTexts[] = {
    {201, 84203, nullptr}, {204, 10026, nullptr}, {206, 81552, nullptr}, {207, 81710, nullptr},
    {210, 81711, nullptr}, {209, 81708, nullptr}, {211, 82730, nullptr}, {IDC_PRODUCT_PRINT, 80005, nullptr},
    {250, 82753, nullptr}, {243, 89145, nullptr}, {245, 30009, nullptr}, {IDC_CATALOG_MIXING, 81020, nullptr},
    {IDC_CATALOG_DISPLACEMENT, 81021, nullptr}, {251, 30008, nullptr}, {IDC_CATALOG_SUPPLY, 10063, nullptr},
    {IDC_CATALOG_EXHAUST, 10064, nullptr}, {241, 89146, nullptr}, {IDCANCEL, 80007, nullptr}, {0, 0, nullptr},
};

// The catalogue's steps of the view's refresh: no throw pattern for exhaust products, the
// principle chosen only for supply products, and the radios showing the record.
void productCatalogRefresh(HWND dialog, const DLG_DEVICE_PROPERTIES& r) {
  const bool supply = r.partType == PRODUCT_SUPPLY;
  EnableWindow(GetDlgItem(dialog, IDC_PRODUCT_THROW), r.partType != PRODUCT_EXHAUST);
  CheckRadioButton(dialog, IDC_CATALOG_MIXING, IDC_CATALOG_DISPLACEMENT,
                   r.principle == 1 ? IDC_CATALOG_MIXING : IDC_CATALOG_DISPLACEMENT);
  EnableWindow(GetDlgItem(dialog, IDC_CATALOG_MIXING), supply);
  EnableWindow(GetDlgItem(dialog, IDC_CATALOG_DISPLACEMENT), supply);
  CheckRadioButton(dialog, IDC_CATALOG_SUPPLY, IDC_CATALOG_EXHAUST, supply ? IDC_CATALOG_SUPPLY : IDC_CATALOG_EXHAUST);
}

// The three choices, the principle and the kind of device.
void productCatalogReadControls(HWND dialog) {
  DLG_DEVICE_PROPERTIES& r = productCycle().record();
  productReadChoices(dialog, r);
  r.principle = IsDlgButtonChecked(dialog, IDC_CATALOG_MIXING) == BST_CHECKED ? 1 : 2;
  r.partType = IsDlgButtonChecked(dialog, IDC_CATALOG_SUPPLY) == BST_CHECKED ? PRODUCT_SUPPLY : PRODUCT_EXHAUST;
}

void OnCommand(HWND dialog, WPARAM wParam) {
  const int control = LOWORD(wParam);
  switch (control) {
  case IDC_CATALOG_MIXING:
  case IDC_CATALOG_DISPLACEMENT:
  case IDC_CATALOG_SUPPLY:
  case IDC_CATALOG_EXHAUST: {
    if (HIWORD(wParam) != BN_CLICKED) return;
    productCatalogReadControls(dialog);
    DLG_DEVICE_PROPERTIES& r = productCycle().record();
    r.device = r.product = -1;
    r.throwCode = 0;
    productRecompute();
    return;
  }
  case IDC_PRODUCT_THROW:
  case IDC_PRODUCT_TYPE:
  case IDC_PRODUCT_SIZE:
    if (HIWORD(wParam) != CBN_SELCHANGE) return;
    productCatalogReadControls(dialog);
    productChoiceChanged(control);
    return;
  case IDC_PRODUCT_PRINT: productPrint(dialog, false, 1, productCycle().record().principle); return;
  case IDOK:
    productCatalogReadControls(dialog);
    EndDialog(dialog, 1);
    return;
  case IDCANCEL: EndDialog(dialog, 2); return;
  default: return;
  }
}

const ProductDialogKind catalogKind = {catalogTexts, HELP_PRODUCT_CATALOG, OnCommand};

// The picture bitmaps deleted and the record released.
void productCatalogCleanup() { productEnd(); }

INT_PTR CALLBACK productCatalogDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return productDialogMessage(catalogKind, dialog, message, wParam, lParam);
}

}  // namespace

INT_PTR productCatalogDoModal(HWND owner) {
  ProductRequest request = {};
  request.partType = PRODUCT_SUPPLY;
  request.principle = 1;
  productBegin(request, PRODUCT_FIT_BY_SHAPE, false, productCatalogRefresh);
  const INT_PTR result = DialogBoxParamA(mainInstance, "PRODUCT_CATALOG", owner, productCatalogDlgProc, 0);
  productCatalogCleanup();
  return result;
}
