// The place device dialog: reads the placement of the current part from the business logic,
// lets the person type the position, height, size and throw angle or turn a device by 90
// degrees, and has the business logic check and store the values on OK (or the close box).
#include "placedevice.h"

#include "documents.h"
#include "pages.h"
#include "shell.h"

#include "Bl/BLDll.h"
#include "Bl/BLPageRecords.h"
#include "PLib/gwdlgvalue.h"
#include "PText/TextAPI.h"
#include "PText/TextDialog.h"

#include <cstring>
#include <initializer_list>

namespace {

// Works on one PLACE_DEVICE_DIALOG that lives on the stack of placeDeviceDoModal and is reached
// from the dialog procedure through the dialog's user word. At WM_INITDIALOG the record is read
// from the business logic, the controls are enabled to suit an obstacle or a device, and then
// filled. What is typed stays in the controls until OK, when Validate reads it back, has it
// checked and then stored; a refusal keeps the dialog open. Rotation skips this path and acts on
// the business logic at once.
#define IDC_PLACE_POSITION_HEADING 408
#define IDC_PLACE_ROOM 409
#define IDC_PLACE_SIZE_HEADING 410

// The dialog object: kept in the dialog's user word for the dialog's duration.
struct PLACE_DEVICE_DIALOG {
  C_BLDll* bl;
  int toDialog, fromDialog, enabling;  // re-entry guards of the three transfer steps
  DLG_DEVICE_PLACEMENT record;
  HWND window;
};

// Loaded first by OnInit, which then writes over part of it: 701 to 706 get the record's dimension
// unit, and an obstacle gets its own window title and headings 408 and 410.
const TEXTTABLE placeTexts[] = {
    {0, 81704, nullptr},   {401, 81717, nullptr}, {701, 30001, nullptr}, {402, 81718, nullptr},
    {702, 30001, nullptr}, {403, 81719, nullptr}, {703, 30001, nullptr}, {404, 80133, nullptr},
    {704, 30001, nullptr}, {405, 80217, nullptr}, {705, 30001, nullptr}, {406, 80218, nullptr},
    {706, 30001, nullptr}, {407, 10002, nullptr}, {408, 20001, nullptr}, {108, 30016, nullptr},
    {409, 81727, nullptr}, {410, 20056, nullptr}, {411, 81720, nullptr}, {412, 20000, nullptr},
    {201, 82617, nullptr}, {1, 80001, nullptr},   {8, 80007, nullptr},   {0, 0, nullptr},
};

// The order must match the values array in ToDialog, which pairs the two by index: entry 3 is the
// length in both.
const int positionEdits[] = {IDC_PLACE_X, IDC_PLACE_Y, IDC_PLACE_HEIGHT, IDC_PLACE_LENGTH, IDC_PLACE_WIDTH,
                             IDC_PLACE_PARTHEIGHT};

// An obstacle has its size fields open and the device fields shut, a device the reverse. The X and
// Y fields are not touched for either.
void Enable(PLACE_DEVICE_DIALOG& d) {
  if (d.enabling) return;
  d.enabling = 1;
  const bool obstacle = d.record.obstacle != 0;
  for (int id : {410, 404, 405, 406, 104, 105, 106, 704, 705, 706}) gwenablectl(d.window, id, obstacle);
  for (int id : {403, 103, 703, 108, 411, 160, 412, 201}) gwenablectl(d.window, id, !obstacle);
  // The throw angle hangs on its own flag, whatever the kind of part.
  for (int id : {407, 107}) gwenablectl(d.window, id, d.record.angleAdjustable != 0);
  d.enabling = 0;
}

void ToDialog(PLACE_DEVICE_DIALOG& d) {
  if (d.toDialog) return;
  d.toDialog = 1;
  const DLG_DEVICE_PLACEMENT& r = d.record;
  const double values[] = {r.x, r.y, r.height, r.length, r.width, r.partHeight};
  for (int i = 0; i < 6; ++i) gwdoubletodlg(d.window, positionEdits[i], values[i], 0, 2);
  gwdoubletodlg(d.window, IDC_PLACE_ANGLE, r.throwAngle, 0, 0);
  gwcheckboxtodlg(d.window, IDC_PLACE_ALL, static_cast<char>(r.applyToAll != 0));
  d.toDialog = 0;
}

void FromDialog(PLACE_DEVICE_DIALOG& d) {
  if (d.fromDialog || d.toDialog) return;
  d.fromDialog = 1;
  DLG_DEVICE_PLACEMENT& r = d.record;
  // A field that holds no number in range keeps the record's value. The record is packed, so
  // each value goes through a local.
  auto read = [&d](int id, double current) {
    gwdoublefromdlg(d.window, id, &current, -9999999, 9999999, 0);
    return current;
  };
  r.x = read(IDC_PLACE_X, r.x);
  r.y = read(IDC_PLACE_Y, r.y);
  r.height = read(IDC_PLACE_HEIGHT, r.height);
  r.length = read(IDC_PLACE_LENGTH, r.length);
  r.width = read(IDC_PLACE_WIDTH, r.width);
  r.partHeight = read(IDC_PLACE_PARTHEIGHT, r.partHeight);
  r.throwAngle = read(IDC_PLACE_ANGLE, r.throwAngle);
  char all = 0;
  gwcheckboxfromdlg(d.window, IDC_PLACE_ALL, &all);
  r.applyToAll = all ? 1 : 0;
  d.fromDialog = 0;
}

void RepaintPicture(HWND dialog) { InvalidateRect(GetDlgItem(dialog, IDC_PLACE_PICTURE), nullptr, TRUE); }

void OnInit(PLACE_DEVICE_DIALOG& d) {
  HWND w = d.window;
  const HTEXTAPI texts = d.bl->TextTable;
  TextAPI_DialogTexts(texts, w, placeTexts);
  // Must come before Enable and ToDialog: until it has run, the record holds just the zeros from
  // placeDeviceDoModal.
  d.bl->PlaceDevice_ReadVar(&d.record);
  Enable(d);
  ToDialog(d);
  SetDlgItemTextA(w, IDC_PLACE_ROOM, d.record.roomDimensions);
  for (int id = 701; id <= 706; ++id) SetDlgItemTextA(w, id, TextAPI_Str(texts, d.record.dimensionUnit));
  if (d.record.obstacle) {
    SetWindowTextA(w, TextAPI_Str(texts, 20052));
    SetDlgItemTextA(w, IDC_PLACE_POSITION_HEADING, TextAPI_Str(texts, 20051));
    SetDlgItemTextA(w, IDC_PLACE_SIZE_HEADING, TextAPI_Str(texts, 20002));
  } else {
    RepaintPicture(w);
  }
}

// True when the business logic accepted the values and they are stored in the part.
bool Validate(PLACE_DEVICE_DIALOG& d) {
  FromDialog(d);
  // A negative answer is a refusal, with its reason in the record's message. The store follows
  // only a passed check, so refused values do not reach the part through PlaceDevice_WriteVar.
  if (d.bl->PlaceDevice_UpdateVar(&d.record) >= 0) {
    d.bl->PlaceDevice_WriteVar(&d.record);
    return true;
  }
  MessageBoxA(d.window, d.record.message, TextAPI_Str(d.bl->TextTable, 1), MB_OK | MB_ICONWARNING);
  RepaintPicture(d.window);
  return false;
}

INT_PTR CALLBACK placeDeviceProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) SetWindowLongPtrA(dialog, DWLP_USER, lParam);
  // Messages sent before WM_INITDIALOG find a zero user word and are left to the dialog manager.
  PLACE_DEVICE_DIALOG* d = reinterpret_cast<PLACE_DEVICE_DIALOG*>(GetWindowLongPtrA(dialog, DWLP_USER));
  if (!d) return FALSE;
  d->window = dialog;
  switch (message) {
  case WM_INITDIALOG: OnInit(*d); return FALSE;
  // Posted as OK, so the close box stores too, and refused values keep the dialog open.
  case WM_CLOSE: PostMessageA(dialog, WM_COMMAND, IDOK, 0); return TRUE;
  case WM_HELP: PostMessageA(dialog, WM_COMMAND, 9, 0); return TRUE;
  case WM_COMMAND: {
    const int id = LOWORD(wParam);
    switch (id) {
    case IDOK:
      if (Validate(*d)) EndDialog(dialog, 1);
      return TRUE;
    // Cancel ends with the same 8 as Close, so callers have one answer for leaving without
    // storing.
    case IDCANCEL:
    case IDC_PLACE_CLOSE: EndDialog(dialog, IDC_PLACE_CLOSE); return TRUE;
    case 9: helpOpenContext(dialog, HELP_DEVICE_PAGE); return TRUE;
    case IDC_PLACE_ROTATE:
      d->bl->PlaceDevice_Rotate(&d->record);
      RepaintPicture(dialog);
      return TRUE;
    default:
      if (HIWORD(wParam) == EN_SETFOCUS) {
        SetFocus(reinterpret_cast<HWND>(lParam));
        SendMessageA(reinterpret_cast<HWND>(lParam), EM_SETSEL, 0, 32767);
      }
      return TRUE;
    }
  }
  default: return FALSE;
  }
}

}  // namespace

INT_PTR placeDeviceDoModal(HWND owner) {
  PLACE_DEVICE_DIALOG d;
  // Sets the three guards to 0 as well; a guard left at another value would make its step return
  // at once.
  std::memset(&d, 0, sizeof d);
  d.bl = mainBusinessLogic;
  if (!d.bl) return IDC_PLACE_CLOSE;
  const INT_PTR result =
      DialogBoxParamA(mainInstance, "DLG_PLACE_DEVICE", owner, placeDeviceProc, reinterpret_cast<LPARAM>(&d));
  std::memset(&d, 0, sizeof d);
  return result;
}
