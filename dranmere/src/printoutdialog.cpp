// The printout dialog over the shared record cycle: the content check boxes (technical
// information enables the device list, the views and the CO2 diagram), the output kind, the
// owner-drawn room list whose print flags change at once with each click, Select all and Deselect
// all, Preview and Send by e-mail, and Close, which stores the choices.
#include "printoutdialog.h"

#include "captions.h"
#include "documents.h"
#include "pagecycle.h"
#include "printouts.h"
#include "shell.h"

#include "Bl/BLDll.h"
#include "Bl/BLPageRecords.h"
#include "Bl/BLPrintoutOptions.h"
#include "PText/TextAPI.h"
#include "PText/TextDialog.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Keeps two kinds of choices on two paths. The check boxes and the output kind live in a DLG_PRINT
// record inside a RecordCycle, which printBinding ties to the business logic and the controls;
// they are stored on Close and before each printout. The print flags of the rooms bypass that
// record: they are read and written in the project one room at a time, and the list is just
// repainted. Preview and mail both go through printoutCreate, which leaves the document's path in
// the second half of printoutFileNames.
#define IDC_PRINT_ROOMS 101
#define IDC_PRINT_CATALOGUE 102
#define IDC_PRINT_TECHNICAL 103
#define IDC_PRINT_SUMMARY 104
#define IDC_PRINT_PDF 105
#define IDC_PRINT_RTF 106
#define IDC_PRINT_VIEW_FIRST 110  // 110-114: top, rear, right, front, left
#define IDC_PRINT_DEVICES 115
#define IDC_PRINT_CO2 116
#define IDC_PRINT_SELECT_ALL 201
#define IDC_PRINT_DESELECT_ALL 202
#define IDC_PRINT_PREVIEW 203
#define IDC_PRINT_CLOSE 204
#define IDC_PRINT_MAIL 205
#define IDC_PRINT_VIEW_LABEL 401
#define IDC_PRINT_VIEW_PICTURE_FIRST 510
#define PRINT_VIEW_COUNT 5
#define CMD_PRINT_HELP 9

const TEXTTABLE printTexts[] = {
    {301, 30038, nullptr},
    {302, 30039, nullptr},
    {303, 30043, nullptr},
    {IDC_PRINT_CATALOGUE, 30040, nullptr},
    {IDC_PRINT_TECHNICAL, 30041, nullptr},
    {IDC_PRINT_VIEW_LABEL, 10004, nullptr},
    {IDC_PRINT_DEVICES, 20060, nullptr},
    {IDC_PRINT_CO2, 82734, nullptr},
    {IDC_PRINT_SUMMARY, 30042, nullptr},
    {IDC_PRINT_PDF, 30044, nullptr},
    {IDC_PRINT_RTF, 30045, nullptr},
    {IDC_PRINT_SELECT_ALL, 30046, nullptr},
    {IDC_PRINT_DESELECT_ALL, 30047, nullptr},
    {IDC_PRINT_PREVIEW, 30043, nullptr},
    {IDC_PRINT_CLOSE, 80007, nullptr},
    {IDC_PRINT_MAIL, 30048, nullptr},
    {0, 0, nullptr},
};
// Each text stands twice, for a view's check box (110 to 114) and for its picture (510 to 514).
const TEXTTABLE printTips[] = {
    {110, 10009, nullptr}, {510, 10009, nullptr}, {111, 10010, nullptr}, {511, 10010, nullptr},
    {112, 10012, nullptr}, {512, 10012, nullptr}, {113, 10013, nullptr}, {513, 10013, nullptr},
    {114, 10011, nullptr}, {514, 10011, nullptr}, {0, 0, nullptr},
};

C_BLDll* BL() { return mainBusinessLogic; }

// The room list: each room's line, its item data the room's position + 1.
void FillRooms(HWND dialog, int32_t rooms) {
  HWND list = GetDlgItem(dialog, IDC_PRINT_ROOMS);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  for (int32_t i = 0; i < rooms; ++i) {
    DLG_PRINT_ROOM room = {};
    room.index = i;
    if (BL()->Print_GetCurrentRoom(&room) != 0) continue;
    // LB_ADDSTRING reads up to a zero byte, so the end is forced in case the label fills its
    // array.
    room.label[sizeof room.label - 1] = '\0';
    const LRESULT at = SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(room.label));
    if (at >= 0) SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(i + 1));
  }
  SendMessageA(list, LB_SETCURSEL, 0, 0);
}

void PrintToControls(HWND dialog, const DLG_PRINT& r, const DLG_PRINT* shown) {
#define PRINT_CHANGED(field) CYCLE_CHANGED(r, shown, field)
  cycleCheckToControl(dialog, IDC_PRINT_CATALOGUE, r.catalogue, PRINT_CHANGED(catalogue));
  cycleCheckToControl(dialog, IDC_PRINT_TECHNICAL, r.technical, PRINT_CHANGED(technical));
  cycleCheckToControl(dialog, IDC_PRINT_DEVICES, r.deviceList, PRINT_CHANGED(deviceList));
  cycleCheckToControl(dialog, IDC_PRINT_CO2, r.co2, PRINT_CHANGED(co2));
  cycleCheckToControl(dialog, IDC_PRINT_SUMMARY, r.summary, PRINT_CHANGED(summary));
  // One bit per view, bit 0 for control 110. A views value of 5 is binary 00101 and ticks 110 and
  // 112, top and right.
  for (int view = 0; view < PRINT_VIEW_COUNT; ++view)
    cycleCheckToControl(dialog, IDC_PRINT_VIEW_FIRST + view, (r.views >> view) & 1, PRINT_CHANGED(views));
  cycleCheckToControl(dialog, IDC_PRINT_PDF, r.outputKind == 1, PRINT_CHANGED(outputKind));
  cycleCheckToControl(dialog, IDC_PRINT_RTF, r.outputKind == 2, PRINT_CHANGED(outputKind));
  // The list is made anew only for the first showing or a changed number of rooms, because
  // FillRooms also moves the selection back to the first line.
  if (!shown || PRINT_CHANGED(rooms)) FillRooms(dialog, r.rooms);
#undef PRINT_CHANGED
}

void PrintFromControls(HWND, DLG_PRINT& r, FieldReader& reader) {
  r.catalogue = reader.Check(IDC_PRINT_CATALOGUE);
  r.technical = reader.Check(IDC_PRINT_TECHNICAL);
  r.deviceList = reader.Check(IDC_PRINT_DEVICES);
  r.co2 = reader.Check(IDC_PRINT_CO2);
  r.summary = reader.Check(IDC_PRINT_SUMMARY);
  // Emptied first because the loop only adds bits. With 110 and 114 ticked, and 1 as the answer
  // for a ticked box, 1 << 0 and 1 << 4 give 17.
  r.views = 0;
  for (int view = 0; view < PRINT_VIEW_COUNT; ++view) r.views |= reader.Check(IDC_PRINT_VIEW_FIRST + view) << view;
  // Neither kind ticked keeps the stored one.
  if (reader.Check(IDC_PRINT_PDF))
    r.outputKind = 1;
  else if (reader.Check(IDC_PRINT_RTF))
    r.outputKind = 2;
}

// An answer above 0 of the check is the number of the text that says what it refused.
const char* PrintError(C_BLDll* bl, const DLG_PRINT&, int result) {
  return result > 0 ? TextAPI_Str(bl->TextTable, result) : nullptr;
}

// The entries go by position: read, check, store, release, error text, record to controls,
// controls to record. The release entry is null, so nothing is freed here through the business
// logic.
const RecordBinding<DLG_PRINT> printBinding = {
    [](C_BLDll* bl, DLG_PRINT* r) { return bl->Print_ReadVar(r); },
    [](C_BLDll* bl, DLG_PRINT* r) { return bl->Print_UpdateVar(r); },
    [](C_BLDll* bl, DLG_PRINT* r) { return bl->Print_WriteVar(r); },
    nullptr,
    PrintError,
    PrintToControls,
    PrintFromControls,
};

// The dialog's record, kept in its user word.
struct PRINTOUT_DIALOG {
  RecordCycle<DLG_PRINT> cycle{printBinding};
};

PRINTOUT_DIALOG* Of(HWND dialog) { return reinterpret_cast<PRINTOUT_DIALOG*>(GetWindowLongPtrA(dialog, DWLP_USER)); }

// What the printout is handed: the project file's name, then the finished document's path; and
// the options of a room printout (all zero: not a single device's sheet).
char printoutFileNames[2 * PRINTOUT_NAME_HALF];
DLG_PRINTOUT_OPTIONS printoutOptions;

// Technical information enables what it holds.
void Enable(HWND dialog) {
  // Asks the check box and not the record, so it must run after the box has its state: after Load
  // in OnInit, after the click in OnCommand.
  const BOOL technical = IsDlgButtonChecked(dialog, IDC_PRINT_TECHNICAL) == BST_CHECKED;
  for (int control : {IDC_PRINT_DEVICES, IDC_PRINT_VIEW_LABEL, IDC_PRINT_CO2})
    EnableWindow(GetDlgItem(dialog, control), technical);
  for (int view = 0; view < PRINT_VIEW_COUNT; ++view) {
    EnableWindow(GetDlgItem(dialog, IDC_PRINT_VIEW_FIRST + view), technical);
    EnableWindow(GetDlgItem(dialog, IDC_PRINT_VIEW_PICTURE_FIRST + view), technical);
  }
}

// Enough after a flag changed, since DrawRoom asks the business logic for the flag each time it
// paints a line.
void RepaintRooms(HWND dialog) { InvalidateRect(GetDlgItem(dialog, IDC_PRINT_ROOMS), nullptr, TRUE); }

// The print flag of the chosen room, inverted at once in the project.
void ToggleRoom(HWND dialog) {
  const LRESULT at = SendDlgItemMessageA(dialog, IDC_PRINT_ROOMS, LB_GETCURSEL, 0, 0);
  if (at < 0) return;
  DLG_PRINT_ROOM room = {};
  room.index = static_cast<int32_t>(at);
  // The whole room is fetched first, so that the write hands back its other fields as they were.
  if (BL()->Print_GetCurrentRoom(&room) != 0) return;
  room.selected = room.selected ? 0 : 1;
  BL()->Print_SetCurrentRoom(&room);
  RepaintRooms(dialog);
}

void SetAllRooms(HWND dialog, int32_t selected) {
  // Goes by the record's number of rooms, not by the lines of the list; a room that cannot be read
  // is passed over.
  const int32_t rooms = Of(dialog)->cycle.record().rooms;
  for (int32_t i = 0; i < rooms; ++i) {
    DLG_PRINT_ROOM room = {};
    room.index = i;
    if (BL()->Print_GetCurrentRoom(&room) != 0) continue;
    room.selected = selected;
    BL()->Print_SetCurrentRoom(&room);
  }
  RepaintRooms(dialog);
}

// One room line: a check box square (crossed when the room is printed), its number and name.
void DrawRoom(const DRAWITEMSTRUCT* item) {
  // An itemID of (UINT)-1 turns into -1 and stands for no line; the current selection is drawn
  // then, or nothing if there is none.
  int index = static_cast<int>(item->itemID);
  if (index < 0) index = static_cast<int>(SendMessageA(item->hwndItem, LB_GETCURSEL, 0, 0));
  if (index < 0) return;
  char text[1024] = {};
  // The terminating zero needs a byte too, so 1023 characters is the longest line drawn.
  if (SendMessageA(item->hwndItem, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0) >= static_cast<LRESULT>(sizeof text))
    return;
  SendMessageA(item->hwndItem, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
  DLG_PRINT_ROOM room = {};
  room.index = index;
  if (BL()->Print_GetCurrentRoom(&room) != 0) return;
  const std::string all = text;
  // A tab parts number and name: a line of 12, a tab and Hall gives "12" and "Hall". Without a tab
  // find answers npos, the whole text becomes the number and no name is drawn.
  const size_t tab = all.find('\t');
  const std::string number = all.substr(0, tab);
  const std::string name = tab == std::string::npos ? "" : all.substr(tab + 1);

  HDC dc = item->hDC;
  // The average character width of the system font is the unit of the columns. With 8 pixels the
  // square ends at 14, the number runs from 24 to 56 and the name starts at 96.
  const int w = LOWORD(GetDialogBaseUnits());
  RECT r = item->rcItem;
  // Rectangle leaves out its bottom edge, so one more pixel puts the lower border on the top line
  // of the next row and neighbours share it.
  r.bottom += 1;
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
  Rectangle(dc, r.left, r.top, r.right, r.bottom);
  const RECT box = {r.left + 2, r.top + 2, 2 * w - 2, r.bottom - 2};
  Rectangle(dc, box.left, box.top, box.right, box.bottom);
  if (room.selected) {
    MoveToEx(dc, box.left, box.top, nullptr);
    LineTo(dc, box.right - 1, box.bottom - 1);
    MoveToEx(dc, box.right - 1, box.top, nullptr);
    LineTo(dc, box.left, box.bottom - 1);
  }
  HGDIOBJ oldFont = SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkMode(dc, TRANSPARENT);
  const UINT format = DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS | DT_NOPREFIX;
  RECT numberRect = {3 * w, r.top, 7 * w, r.bottom};
  DrawTextA(dc, number.c_str(), -1, &numberRect, format);
  if (tab != std::string::npos) {
    RECT nameRect = {12 * w, r.top, r.right, r.bottom};
    DrawTextA(dc, name.c_str(), -1, &nameRect, format);
  }
  SelectObject(dc, oldFont);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
}

// Makes the printout of the stored choices; opens the document when asked. -5 when the choices
// were refused; else the printout's answer, every failure said.
int printoutCreate(HWND dialog, bool open) {
  // Cleared each time, so no path from an earlier printout is left in the second half, which goes
  // in empty.
  std::memset(printoutFileNames, 0, sizeof printoutFileNames);
  std::memset(&printoutOptions, 0, sizeof printoutOptions);
  // The printout works from stored choices, so it has to wait for a store that succeeds.
  if (!Of(dialog)->cycle.Store()) return -5;
  HCURSOR previous = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
  if (BL()->FileName[0]) std::snprintf(printoutFileNames, PRINTOUT_NAME_HALF, "%s", BL()->FileName);
  const int result = BL()->Print_CreatePrintout(printoutFileNames, printoutOptions);
  SetCursor(previous);
  printoutFileNames[sizeof printoutFileNames - 1] = '\0';
  if (result == 0) {
    if (open) printoutOpen(printoutFileNames + PRINTOUT_NAME_HALF);
  } else {
    printoutShowFailure(dialog, result);
  }
  return result;
}

// Makes the printout and mails it; a mail that fails is said. The last answer.
int printoutSendMail(HWND dialog) {
  int result = printoutCreate(dialog, false);
  // Mail needs a finished document. A refusal or failure ends here with no further message.
  if (result != 0) return result;
  result = BL()->SendMail(printoutFileNames + PRINTOUT_NAME_HALF);
  if (result != 0) {
    char caption[256];
    std::snprintf(caption, sizeof caption, "%s", TextAPI_Str(BL()->TextTable, 1));
    MessageBoxA(dialog, TextAPI_Str(BL()->TextTable, 30099), caption, MB_OK | MB_ICONEXCLAMATION);
  }
  return result;
}

BOOL OnInit(HWND dialog, LPARAM lParam) {
  // Comes first because Of, and through it the rest of the dialog, finds the object in this word.
  SetWindowLongPtrA(dialog, DWLP_USER, lParam);
  PRINTOUT_DIALOG* self = reinterpret_cast<PRINTOUT_DIALOG*>(lParam);
  TextAPI_DialogTexts(BL()->TextTable, dialog, printTexts);
  dialogSetCaption(dialog, 80005);
  self->cycle.Attach(dialog, BL());
  self->cycle.Load();
  Enable(dialog);
  SetFocus(GetDlgItem(dialog, IDC_PRINT_CATALOGUE));
  // FALSE keeps the focus just set; TRUE would let the dialog manager move it to its own choice.
  return FALSE;
}

void OnCommand(HWND dialog, WPARAM wParam, LPARAM lParam) {
  PRINTOUT_DIALOG* self = Of(dialog);
  // Filling the controls sends notifications of its own, which must not pass for the person's
  // clicks.
  if (!self || self->cycle.Filling()) return;
  const int code = HIWORD(wParam);
  switch (LOWORD(wParam)) {
  case IDCANCEL:
  case IDC_PRINT_CLOSE:
    // Cancel, Close and the close box share this path: all of them store, and a refused store
    // keeps the dialog open.
    if (self->cycle.Store()) EndDialog(dialog, 1);
    break;
  case CMD_PRINT_HELP: helpOpenContext(dialog, HELP_PRINTOUT_DIALOG); break;
  case IDC_PRINT_ROOMS:
    if (code == LBN_SELCHANGE || code == LBN_DBLCLK) ToggleRoom(dialog);
    break;
  case IDC_PRINT_TECHNICAL:
    if (code == BN_CLICKED) {
      self->cycle.Take();
      Enable(dialog);
    }
    break;
  case IDC_PRINT_SELECT_ALL: SetAllRooms(dialog, 1); break;
  case IDC_PRINT_DESELECT_ALL: SetAllRooms(dialog, 0); break;
  case IDC_PRINT_PREVIEW: printoutCreate(dialog, true); break;
  case IDC_PRINT_MAIL: printoutSendMail(dialog); break;
  default:
    if (code == EN_SETFOCUS && lParam) SendMessageA(reinterpret_cast<HWND>(lParam), EM_SETSEL, 0, -1);
    break;
  }
}

INT_PTR CALLBACK printoutDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // Runs ahead of each message and reads the text table, so mainBusinessLogic has to be there as
  // long as the dialog.
  ToolTip_HandleMsg(dialog, message, wParam, lParam, BL()->TextTable, printTips);
  switch (message) {
  case WM_INITDIALOG: return OnInit(dialog, lParam);
  case WM_CLOSE: PostMessageA(dialog, WM_COMMAND, IDC_PRINT_CLOSE, 0); return TRUE;
  case WM_HELP: PostMessageA(dialog, WM_COMMAND, CMD_PRINT_HELP, 0); return TRUE;
  case WM_DRAWITEM: DrawRoom(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)); return TRUE;
  case WM_COMMAND: OnCommand(dialog, wParam, lParam); return TRUE;
  default: return FALSE;
  }
}

}  // namespace

INT_PTR printoutDoModal(HWND owner) {
  PRINTOUT_DIALOG dialog;
  DialogBoxParamA(mainInstance, "DLG_PRINTOUT", owner, printoutDlgProc, reinterpret_cast<LPARAM>(&dialog));
  return 0;
}
