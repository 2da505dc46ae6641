// The view of one product that the device properties and product catalogue dialogs share, over
// the one device-properties record: the choice lists, the picture and dimension drawing fitted
// into their controls, the dimension list, the sound-data list, the room attenuation, the product
// printout, and the "Pressure loss diagram" window that paints the product's diagram.
#include "productview.h"

#include "captions.h"
#include "childclasses.h"
#include "documents.h"
#include "droppedwidth.h"
#include "framedpaint.h"
#include "printouts.h"
#include "shell.h"

#include "Bl/BLDll.h"
#include "Bl/BLPrintoutOptions.h"
#include "ImgConv.h"
#include "PLib/gwdlgplace.h"
#include "PLib/gwdlgvalue.h"
#include "PLib/gwgdi.h"
#include "PText/TextAPI.h"

#include <commctrl.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

// The dialog shown and what it asked for.
struct ProductState {
  // Set by productBegin; ReadRecord passes it to the business logic when the record is loaded.
  ProductRequest request;
  ProductFit fit = PRODUCT_FIT_BY_EXCESS;
  bool workingPoint = false;
  // Called at the end of each transfer to the controls, so the dialog's own enabling and radios
  // come after the shared part.
  ProductRefreshHook hook = nullptr;
  // True only while productRefresh(true) runs; the first load leaves it false and Invalidate then
  // does nothing.
  bool invalidating = false;
  // Set when the business logic made the choice lists anew: the old lists are gone, so the
  // snapshot's list pointers say nothing any more.
  bool listsRenewed = true;
  // Both bitmaps are owned here: PictureToControl deletes one before it loads the next, and
  // productEnd deletes what is left.
  HBITMAP picture = nullptr;
  HBITMAP drawing = nullptr;
};
ProductState productState;
// Null outside productBegin and productEnd. There is one record and one state, so one product
// dialog at a time.
RecordCycle<DLG_DEVICE_PROPERTIES>* cycle = nullptr;

C_BLDll* BL() { return mainBusinessLogic; }

const TEXTTABLE noToolTips[] = {{0, 0, nullptr}};

int ReadRecord(C_BLDll* bl, DLG_DEVICE_PROPERTIES* r) {
  r->principle = productState.request.principle;
  r->devicesForAirflow = productState.request.devices;
  productState.listsRenewed = true;
  return bl->DeviceProperties_ReadVar(r, productState.request.partType, productState.request.productCode);
}

void Invalidate(HWND dialog, int control) {
  if (productState.invalidating) InvalidateRect(GetDlgItem(dialog, control), nullptr, TRUE);
}

void ListToControl(HWND dialog, int control, DLG_COMBO_ITEM* list, int32_t value, bool changed) {
  if (!changed) return;
  // No list means nothing to choose, so the box is emptied instead of keeping entries of the
  // former product.
  if (list)
    BL()->ComboData_FillByValue(dialog, control, list, value);
  else
    SendDlgItemMessageA(dialog, control, CB_RESETCONTENT, 0, 0);
  comboFitDroppedWidth(GetDlgItem(dialog, control));
  Invalidate(dialog, control);
}

// A picture file shown in its bitmap control, fitted to the control's client area.
void PictureToControl(HWND dialog, int control, const char* file, HBITMAP& shown) {
  HWND window = GetDlgItem(dialog, control);
  if (shown) DeleteObject(shown);
  shown = nullptr;
  int w = 0, h = 0;
  // An image that cannot be loaded leaves the size at 0; no bitmap is made and the control is sent
  // a null one, which clears it.
  if (std::unique_ptr<IImgConvert> image{IImgConvert::get()}; image && image->Load(file)) {
    w = image->GetWidth();
    h = image->GetHeight();
  }
  RECT client;
  GetClientRect(window, &client);
  if (w > 0 && h > 0) {
    productFitPicture(w, h, client.right - client.left, client.bottom - client.top, productState.fit);
    shown = static_cast<HBITMAP>(LoadImageA(nullptr, file, IMAGE_BITMAP, w, h, LR_LOADFROMFILE));
  }
  SendMessageA(window, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(shown));
  // Without a new picture the whole dialog is repainted, so what the old one covered is drawn
  // over.
  if (productState.invalidating && !shown) InvalidateRect(dialog, nullptr, TRUE);
  Invalidate(dialog, control);
}

// One entry per piece of the dimension text between semicolons, in two columns.
void DimensionsToControl(HWND dialog, const char* text) {
  HWND list = GetDlgItem(dialog, IDC_PRODUCT_DIMENSIONS);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  RECT client;
  GetClientRect(list, &client);
  SendMessageA(list, LB_SETCOLUMNWIDTH, static_cast<WPARAM>((client.right - client.left) / 2), 0);
  // The scan stops at the size of the field, even if the text fills it without a zero byte.
  const std::string all(text, strnlen(text, sizeof DLG_DEVICE_PROPERTIES{}.dimensions));
  size_t from = 0;
  while (from < all.size()) {
    // For "L 300;;H 200" the pieces are "L 300", an empty one that is skipped, and "H 200". The
    // last piece has no semicolon and ends with the text, which puts from past the end and stops
    // the loop.
    size_t end = all.find(';', from);
    if (end == std::string::npos) end = all.size();
    const std::string piece = all.substr(from, end - from);
    if (!piece.empty()) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(piece.c_str()));
    from = end + 1;
  }
  Invalidate(dialog, IDC_PRODUCT_DIMENSIONS);
}

void SoundRow(HWND list, int row, const char* title, const int32_t values[8]) {
  LVITEMA item = {};
  item.mask = LVIF_TEXT;
  item.iItem = row;
  item.pszText = const_cast<char*>(title);
  ListView_InsertItem(list, &item);
  // Column 0 holds the title, so band 0 goes to column 1 and band 7 to column 8.
  for (int band = 0; band < 8; ++band) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", values[band]);
    ListView_SetItemText(list, row, band + 1, text);
  }
}

// The "dL" and "Kok" rows, or nothing when every value is 0.
void productSoundListFill(HWND dialog, const DLG_DEVICE_PROPERTIES& r) {
  HWND list = GetDlgItem(dialog, IDC_PRODUCT_SOUND);
  ListView_DeleteAllItems(list);
  bool any = false;
  for (int band = 0; band < 8; ++band) any = any || r.soundCorrections[band] != 0 || r.relativeSpectrum[band] != 0;
  if (any) {
    SoundRow(list, 0, "dL", r.soundCorrections);
    SoundRow(list, 1, "Kok", r.relativeSpectrum);
  }
  Invalidate(dialog, IDC_PRODUCT_SOUND);
}

void TextToControl(HWND dialog, int control, const char* text, const char* shown) {
  if (!shown || !*text || std::strcmp(text, shown) != 0) {
    SetDlgItemTextA(dialog, control, text);
    Invalidate(dialog, control);
  }
}

void ProductToControls(HWND dialog, const DLG_DEVICE_PROPERTIES& r, const DLG_DEVICE_PROPERTIES* shown) {
#define PRODUCT_CHANGED(field) CYCLE_CHANGED(r, shown, field)
#define PRODUCT_TEXT_CHANGED(field) (!shown || std::memcmp(r.field, shown->field, sizeof r.field) != 0)
  TextToControl(dialog, IDC_PRODUCT_PLACEMENT, r.placementText, shown ? shown->placementText : nullptr);
  TextToControl(dialog, IDC_PRODUCT_ERROR, r.flowWarning, shown ? shown->flowWarning : nullptr);
  const bool renewed = productState.listsRenewed;
  // Read once and cleared, so all three lists are made anew together and the next refresh goes by
  // the values again.
  productState.listsRenewed = false;
  ListToControl(dialog, IDC_PRODUCT_THROW, r.throws, r.throwCode, renewed || PRODUCT_CHANGED(throwCode));
  ListToControl(dialog, IDC_PRODUCT_TYPE, r.devices, r.device, renewed || PRODUCT_CHANGED(device));
  const bool sizes = renewed || PRODUCT_CHANGED(product);
  ListToControl(dialog, IDC_PRODUCT_SIZE, r.sizes, r.product, sizes);
  // The diagram control paints from the record itself, so a new product needs only this; it is
  // invalidated on the first load too, past the Invalidate switch.
  if (sizes || PRODUCT_TEXT_CHANGED(productCode)) InvalidateRect(GetDlgItem(dialog, IDC_PRODUCT_DIAGRAM), nullptr, TRUE);
  if (PRODUCT_TEXT_CHANGED(picture)) PictureToControl(dialog, IDC_PRODUCT_PICTURE, r.picture, productState.picture);
  if (PRODUCT_TEXT_CHANGED(drawing)) PictureToControl(dialog, IDC_PRODUCT_DRAWING, r.drawing, productState.drawing);
  if (PRODUCT_TEXT_CHANGED(dimensions)) DimensionsToControl(dialog, r.dimensions);
  if (PRODUCT_TEXT_CHANGED(soundCorrections) || PRODUCT_TEXT_CHANGED(relativeSpectrum)) productSoundListFill(dialog, r);
  if (PRODUCT_CHANGED(roomAttenuation)) {
    gwdoubletodlgN(dialog, IDC_PRODUCT_ATTENUATION, r.roomAttenuation, 0, 0);
    Invalidate(dialog, IDC_PRODUCT_ATTENUATION);
  }
  if (productState.hook) productState.hook(dialog, r);
#undef PRODUCT_TEXT_CHANGED
#undef PRODUCT_CHANGED
}

void ProductFromControls(HWND dialog, DLG_DEVICE_PROPERTIES& r, FieldReader&) { productReadChoices(dialog, r); }

// Check and store are null: productRecompute calls the update itself, and the record is only read
// and released through the cycle.
const RecordBinding<DLG_DEVICE_PROPERTIES> productBinding = {
    ReadRecord,
    nullptr,
    nullptr,
    [](C_BLDll* bl, DLG_DEVICE_PROPERTIES* r) { return bl->DeviceProperties_FreeVar(r); },
    nullptr,
    ProductToControls,
    ProductFromControls,
};

// The diagram of the record's product inside a sunken frame.
void PaintDiagram(HWND window) {
  PaintFramedDiagram(window, [](HDC dc, int x, int y, int width, int height) {
    if (!cycle || !mainBusinessLogic) return;
    const DLG_DEVICE_PROPERTIES& record = cycle->record();
    mainBusinessLogic->DrawPressureDropDiagram(dc, nullptr, x, y, width, height, record.partType, record.productCode,
                                               record.devicesForAirflow, productState.workingPoint, 3);
  });
}

LRESULT CALLBACK pressureLossProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return DefWindowProcA(window, message, wParam, lParam);
  PaintDiagram(window);
  return 0;
}

// The owner-drawn controls draw nothing: the answer says the item is done.
BOOL productDrawItem() { return TRUE; }

// The sound-data list's nine columns.
void productSoundListColumns(HWND dialog) {
  HWND list = GetDlgItem(dialog, IDC_PRODUCT_SOUND);
  char first[32];
  std::snprintf(first, sizeof first, "%s", TextAPI_Str(BL()->TextTable, 82731));
  // The eight octave bands in Hz, in the order of the arrays that SoundRow writes: index 0 goes
  // under 63. With 98 pixels for the first column and 38 for the others the table is 98 + 8 * 38 =
  // 402 wide.
  const char* const titles[9] = {first, "63", "125", "250", "500", "1K", "2K", "4K", "8K"};
  for (int i = 0; i < 9; ++i) {
    LVCOLUMNA column = {};
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    column.fmt = LVCFMT_RIGHT;
    column.cx = i == 0 ? 98 : 38;
    column.pszText = const_cast<char*>(titles[i]);
    column.iSubItem = i;
    ListView_InsertColumn(list, i, &column);
  }
}

}  // namespace

// Only shrinks, and keeps the proportions but for rounding down. By shape, 300 by 280 into 200 by
// 100 starts with the width as 300 > 280, giving 200 by 186; the closing height pass makes it 107
// by 100.
void productFitPicture(int& w, int& h, int cw, int ch, ProductFit rule) {
  // A size of 0 or less leaves the picture as it is and keeps zero out of the divisions.
  if (cw <= 0 || ch <= 0 || w <= 0 || h <= 0) return;
  const auto byWidth = [&] {
    if (w > cw) {
      // The height is worked out first, while w still has the old width, and multiplied before
      // dividing so that the integer division loses little.
      h = cw * h / w;
      w = cw;
    }
  };
  const auto byHeight = [&] {
    if (h > ch) {
      w = ch * w / h;
      h = ch;
    }
  };
  // By excess, the side that sticks out further goes first; the other rule goes by whether the
  // picture is wider than high.
  const bool widthFirst = rule == PRODUCT_FIT_BY_EXCESS ? w - cw > h - ch : w > h;
  if (widthFirst)
    byWidth();
  else
    byHeight();
  // The rule fits one side; the other may still be too large.
  byWidth();
  byHeight();
}

void productBegin(const ProductRequest& request, ProductFit fit, bool workingPoint, ProductRefreshHook hook) {
  // Must come first: the bitmap handles would be lost in the reset below, and the old cycle when
  // the new one takes its place.
  productEnd();
  productState = ProductState();
  productState.request = request;
  productState.request.productCode[sizeof request.productCode - 1] = '\0';
  productState.fit = fit;
  productState.workingPoint = workingPoint;
  productState.hook = hook;
  cycle = new RecordCycle<DLG_DEVICE_PROPERTIES>(productBinding);
}

RecordCycle<DLG_DEVICE_PROPERTIES>& productCycle() {
  assert(cycle && "productBegin first");
  return *cycle;
}

void productEnd() {
  if (productState.picture) DeleteObject(productState.picture);
  if (productState.drawing) DeleteObject(productState.drawing);
  // Nulled after deleting, so a second call finds nothing to do; productBegin calls it each time.
  productState.picture = productState.drawing = nullptr;
  delete cycle;  // releases the record
  cycle = nullptr;
}

void productReadChoices(HWND dialog, DLG_DEVICE_PROPERTIES& r) {
  FieldReader reader(dialog);
  r.throwCode = reader.Choice(IDC_PRODUCT_THROW, r.throwCode);
  r.device = reader.Choice(IDC_PRODUCT_TYPE, r.device);
  r.product = reader.Choice(IDC_PRODUCT_SIZE, r.product);
}

void productRecompute() {
  DLG_DEVICE_PROPERTIES& r = cycle->record();
  r.productCode[0] = '\0';
  productState.listsRenewed = true;
  BL()->DeviceProperties_UpdateVar(&r);
  productRefresh(true);
}

void productChoiceChanged(int control) {
  DLG_DEVICE_PROPERTIES& r = cycle->record();
  // Choices depend on the ones before them: a new throw pattern resets type and size to -1, a new
  // type just the size, a new size neither. The caller must have read the controls into the record
  // first.
  if (control == IDC_PRODUCT_THROW) r.device = -1;
  if (control == IDC_PRODUCT_THROW || control == IDC_PRODUCT_TYPE) r.product = -1;
  productRecompute();
}

void productRefresh(bool invalidate) {
  productState.invalidating = invalidate;
  cycle->Refresh();
  productState.invalidating = false;
}

void productPrint(HWND dialog, bool withProjectName, int32_t deviceOnly, int32_t principle) {
  C_BLDll* bl = BL();
  const DLG_DEVICE_PROPERTIES& r = cycle->record();
  char names[2 * PRINTOUT_NAME_HALF] = {};
  // The first half stays empty without a project name; snprintf cuts a longer one at 1023
  // characters, so the second half stays untouched for the document's path.
  if (withProjectName && bl->FileName[0]) std::snprintf(names, PRINTOUT_NAME_HALF, "%s", bl->FileName);
  DLG_PRINTOUT_OPTIONS options = {};
  std::snprintf(options.productCode, sizeof options.productCode, "%s", r.productCode);
  options.exhaust = r.partType == PRODUCT_EXHAUST ? 1 : 0;
  options.deviceOnly = deviceOnly;
  options.principle = principle;
  const int result = bl->Print_CreatePrintout(names, options);
  names[sizeof names - 1] = '\0';
  if (result == 0)
    printoutOpen(names + PRINTOUT_NAME_HALF);
  else
    printoutShowFailure(dialog, result);
}

INT_PTR productDialogMessage(const ProductDialogKind& kind, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  ToolTip_HandleMsg(dialog, message, wParam, lParam, BL()->TextTable, noToolTips);
  switch (message) {
  case WM_INITDIALOG:
    gwdlg_center_of_owner(dialog);
    dialogSetCaption(dialog, 80003);
    TextAPI_DialogTexts(BL()->TextTable, dialog, kind.texts);
    productSoundListColumns(dialog);
    // Needs productBegin to have run: the cycle is used without a test here and for each command.
    cycle->Attach(dialog, BL());
    cycle->Load();
    SetFocus(GetDlgItem(dialog, IDCANCEL));
    return FALSE;
  case WM_COMMAND:
    // Notifications sent while the controls are being filled are answered but not passed on.
    if (!cycle->Filling()) kind.command(dialog, wParam);
    return TRUE;
  case WM_CLOSE: EndDialog(dialog, 2); return TRUE;
  case WM_HELP: helpOpenContext(dialog, kind.helpContext); return TRUE;
  case WM_DRAWITEM: return productDrawItem();
  default: return FALSE;
  }
}

int pressureLossRegisterClass(HINSTANCE instance) {
  WNDCLASSA wc = {};
  // CS_HREDRAW and CS_VREDRAW repaint the whole window on a change of size, as the diagram is
  // drawn to fit it.
  wc.style = CS_BYTEALIGNWINDOW | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = pressureLossProc;
  wc.cbWndExtra = 4;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = "Pressure loss diagram";
  // 0 when registered, -1 when not, for instance because the class name is taken already.
  return RegisterClassA(&wc) ? 0 : -1;
}
