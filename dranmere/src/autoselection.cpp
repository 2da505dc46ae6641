// The automatic device selection dialog over the current room's selection record: the numbers
// of devices, the placement (and the walls for a placement along walls), the throw pattern
// buttons with their icons, the device group, type and kind. Each narrowing choice has the
// business logic rebuild the choices; Search checks and stores the record, runs the selection
// and shows the alternatives in the results dialog.
#include "autoselection.h"

#include "documents.h"
#include "pagecycle.h"
#include "results.h"
#include "shell.h"

#include "Bl/BLDll.h"
#include "Bl/BLPageRecords.h"
#include "PLib/NullValues.h"
#include "PLib/gwdlgvalue.h"
#include "PText/TextAPI.h"
#include "PText/TextDialog.h"

#include <cstring>
#include <initializer_list>
#include <string>

namespace {

const int kPatternButtons = IDC_AUTO_PATTERN_LAST - IDC_AUTO_PATTERN_FIRST + 1;
const int kPatternIcons = 10;
const int kWallBits[4] = {1, 2, 4, 8};  // above, left, right, below: controls 111 to 114
const int kHelpContext = 11;

const TEXTTABLE autoSelectTexts[] = {
    {0, 10014, nullptr},   {401, 20004, nullptr}, {402, 81302, nullptr}, {403, 81303, nullptr},
    {404, 20005, nullptr}, {405, 20006, nullptr}, {407, 89203, nullptr}, {303, 20007, nullptr},
    {304, 20008, nullptr}, {305, 20009, nullptr}, {306, 20010, nullptr}, {307, 20011, nullptr},
    {1023, 81321, nullptr}, {2, 80002, nullptr},  {0, 0, nullptr},
};
const TEXTTABLE noToolTips[] = {{0, 0, nullptr}};

// The number of items of a throw pattern list, up to its end item (value NULLFLOAT).
int PatternCount(const DLG_COMBO_ITEM* list) {
  int count = 0;
  while (list && list[count].value != NULLFLOAT) ++count;
  return count;
}

void SelectionToControls(HWND dialog, const DLG_AUTOMATIC_SELECTION& r, const DLG_AUTOMATIC_SELECTION* shown) {
  cycleNumberToControl(dialog, IDC_AUTO_MIN, r.minDevices, 0, CYCLE_CHANGED(r, shown, minDevices));
  cycleNumberToControl(dialog, IDC_AUTO_MAX, r.maxDevices, 0, CYCLE_CHANGED(r, shown, maxDevices));
  for (int i = 0; i < 4; ++i) cycleCheckToControl(dialog, IDC_AUTO_WALL_ABOVE + i, r.walls & kWallBits[i], true);
  // The business logic rebuilds the lists at every narrowing choice, so they are always refilled.
  cycleListToControl(dialog, mainBusinessLogic, IDC_AUTO_PLACEMENT, r.positions, r.position, true);
  const int patterns = PatternCount(r.throws);
  for (int i = 0; i < kPatternButtons; ++i) {
    const bool chosen = i < patterns && r.throws[i].value == static_cast<float>(r.throwCode);
    CheckDlgButton(dialog, IDC_AUTO_PATTERN_FIRST + i, chosen ? BST_CHECKED : BST_UNCHECKED);
  }
  cycleListToControl(dialog, mainBusinessLogic, IDC_AUTO_GROUP, r.groups, r.group, true);
  cycleListToControl(dialog, mainBusinessLogic, IDC_AUTO_TYPE, r.deviceNames, r.device, true);
  cycleListToControl(dialog, mainBusinessLogic, IDC_AUTO_KIND, r.dampers, r.damper, true);
}

// Always accepted: a number edit that holds no whole number in range keeps the record's value.
void SelectionFromControls(HWND dialog, DLG_AUTOMATIC_SELECTION& r, FieldReader& reader) {
  for (int id : {IDC_AUTO_MIN, IDC_AUTO_MAX}) {
    LONG value = id == IDC_AUTO_MIN ? r.minDevices : r.maxDevices;
    gwlongfromdlg(dialog, id, &value, -9999999, 999999, 0);
    (id == IDC_AUTO_MIN ? r.minDevices : r.maxDevices) = static_cast<int32_t>(value);
  }
  int32_t walls = 0;
  for (int i = 0; i < 4; ++i)
    if (reader.Check(IDC_AUTO_WALL_ABOVE + i)) walls |= kWallBits[i];
  r.walls = walls;
  r.position = reader.Choice(IDC_AUTO_PLACEMENT, r.position);
  const int patterns = PatternCount(r.throws);
  for (int i = 0; i < kPatternButtons; ++i)
    if (reader.Check(IDC_AUTO_PATTERN_FIRST + i))
      r.throwCode = i < patterns ? static_cast<int32_t>(r.throws[i].value) : 0;
  r.group = reader.Choice(IDC_AUTO_GROUP, r.group);
  r.device = reader.Choice(IDC_AUTO_TYPE, r.device);
  r.damper = reader.Choice(IDC_AUTO_KIND, r.damper);
}

// The complaint of the check: a text number (20049 minimum, 20050 maximum) when refused.
const char* SelectionError(C_BLDll* bl, const DLG_AUTOMATIC_SELECTION&, int result) {
  return result >= 1 ? bl->GetStrParam(result, "%s", "") : nullptr;
}

const RecordBinding<DLG_AUTOMATIC_SELECTION> selectionBinding = {
    [](C_BLDll* bl, DLG_AUTOMATIC_SELECTION* r) { return bl->AutomaticDeviceSelection_ReadVar(r); },
    [](C_BLDll* bl, DLG_AUTOMATIC_SELECTION* r) { return bl->AutomaticDeviceSelection_UpdateVar(r); },
    [](C_BLDll* bl, DLG_AUTOMATIC_SELECTION* r) { return bl->AutomaticDeviceSelection_WriteVar(r); },
    [](C_BLDll* bl, DLG_AUTOMATIC_SELECTION* r) { return bl->AutomaticDeviceSelection_FreeVar(r); },
    SelectionError,
    SelectionToControls,
    SelectionFromControls,
};

// The dialog object, kept in the dialog's user word; the record lives in the cycle.
struct AUTO_SELECT_DIALOG {
  C_BLDll* bl = nullptr;
  RecordCycle<DLG_AUTOMATIC_SELECTION> cycle{selectionBinding};
  bool walls = false;  // re-entry guard of the walls step
  HICON icons[kPatternIcons] = {};
  HWND window = nullptr;
};

// The wall check boxes, their heading and the room rectangle are shown only for a placement
// along walls.
void ShowWalls(AUTO_SELECT_DIALOG& d) {
  if (d.walls) return;
  d.walls = true;
  const int show = d.cycle.record().wallPosition ? SW_SHOW : SW_HIDE;
  for (int id : {111, 112, 113, 114, IDC_AUTO_WALLS_HEADING, IDC_AUTO_ROOM}) ShowWindow(GetDlgItem(d.window, id), show);
  d.walls = false;
}

void DestroyIcons(AUTO_SELECT_DIALOG& d) {
  for (HICON& icon : d.icons) {
    if (icon) DestroyIcon(icon);
    icon = nullptr;
  }
}

// Only the throw patterns the current choices allow can be pressed: a button gets the icon of
// its pattern and is enabled when the icon loads; the others are disabled and show none.
void PatternIcons(AUTO_SELECT_DIALOG& d) {
  for (int i = 0; i < kPatternButtons; ++i) {
    SendDlgItemMessageA(d.window, IDC_AUTO_PATTERN_FIRST + i, BM_SETIMAGE, IMAGE_ICON, 0);
    gwenablectl(d.window, IDC_AUTO_PATTERN_FIRST + i, 0);
  }
  DestroyIcons(d);
  const std::string names(d.cycle.record().throwKeys,
                          strnlen(d.cycle.record().throwKeys, sizeof d.cycle.record().throwKeys));
  size_t start = 0;
  for (int i = 0; i < kPatternIcons && start <= names.size(); ++i) {
    size_t end = names.find(';', start);
    if (end == std::string::npos) end = names.size();
    const std::string name = names.substr(start, end - start);
    start = end + 1;
    if (name.empty()) continue;
    d.icons[i] = static_cast<HICON>(LoadImageA(mainInstance, name.c_str(), IMAGE_ICON, 32, 32, 0));
    if (!d.icons[i] || i >= kPatternButtons) continue;
    SendDlgItemMessageA(d.window, IDC_AUTO_PATTERN_FIRST + i, BM_SETIMAGE, IMAGE_ICON,
                        reinterpret_cast<LPARAM>(d.icons[i]));
    gwenablectl(d.window, IDC_AUTO_PATTERN_FIRST + i, 1);
  }
  InvalidateRect(d.window, nullptr, FALSE);
}

// A narrowing choice: the business logic rebuilds the choices for it.
void Narrow(AUTO_SELECT_DIALOG& d, bool patterns) {
  if (d.cycle.Filling()) return;
  d.cycle.Take();
  d.bl->AutomaticDeviceSelection_UpdateVar(&d.cycle.record());
  ShowWalls(d);
  if (patterns) PatternIcons(d);
  d.cycle.Refresh();
}

// Checks and stores the conditions, searches, and shows the alternatives; the dialog ends when
// one of them was placed.
void Search(AUTO_SELECT_DIALOG& d) {
  if (!d.cycle.Store()) return;
  SetCursor(LoadCursorA(nullptr, IDC_WAIT));
  d.bl->AutomaticDeviceSelection_Search();
  const INT_PTR placed = resultsDoModal(d.window);
  SetCursor(LoadCursorA(nullptr, IDC_ARROW));
  if (placed == 1) EndDialog(d.window, AUTO_SELECT_ENDED);
}

// The caption's text is also the command's, whose mnemonic mark a caption does not show.
void CaptionWithoutMnemonic(HWND dialog) {
  char caption[256];
  GetWindowTextA(dialog, caption, sizeof caption);
  char* out = caption;
  for (const char* in = caption; *in; ++in)
    if (*in != '&' || in[1] == '&') *out++ = *in;
  *out = '\0';
  SetWindowTextA(dialog, caption);
}

void OnInit(AUTO_SELECT_DIALOG& d) {
  TextAPI_DialogTexts(d.bl->TextTable, d.window, autoSelectTexts);
  CaptionWithoutMnemonic(d.window);
  gwsetcursor(d.window, IDCANCEL);
  d.cycle.Attach(d.window, d.bl);
  d.cycle.Load();
  ShowWalls(d);
  PatternIcons(d);
}

BOOL OnCommand(AUTO_SELECT_DIALOG& d, int id, int code, HWND control) {
  switch (id) {
  case IDC_AUTO_PLACEMENT:
  case IDC_AUTO_GROUP:
  case IDC_AUTO_TYPE:
    if (code == CBN_SELCHANGE) Narrow(d, true);
    return TRUE;
  case IDC_AUTO_SEARCH: Search(d); return TRUE;
  case IDCANCEL: EndDialog(d.window, AUTO_SELECT_ENDED); return TRUE;
  case 9: helpOpenContext(d.window, kHelpContext); return TRUE;
  default:
    if (id >= IDC_AUTO_PATTERN_FIRST && id <= IDC_AUTO_PATTERN_LAST) {
      if (code == BN_CLICKED) Narrow(d, true);
    } else if (id >= IDC_AUTO_WALL_ABOVE && id <= IDC_AUTO_WALL_BELOW) {
      if (code == BN_CLICKED) Narrow(d, false);
    } else if (code == EN_SETFOCUS && control) {
      SetFocus(control);
      SendMessageA(control, EM_SETSEL, 0, 32767);
    }
    return TRUE;
  }
}

INT_PTR CALLBACK autoSelectProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) SetWindowLongPtrA(dialog, DWLP_USER, lParam);
  auto* d = reinterpret_cast<AUTO_SELECT_DIALOG*>(GetWindowLongPtrA(dialog, DWLP_USER));
  if (!d) return FALSE;
  d->window = dialog;
  ToolTip_HandleMsg(dialog, message, wParam, lParam, d->bl->TextTable, noToolTips);
  switch (message) {
  case WM_INITDIALOG: OnInit(*d); return FALSE;
  case WM_CLOSE: PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0); return TRUE;
  case WM_HELP: PostMessageA(dialog, WM_COMMAND, 9, 0); return TRUE;
  case WM_COMMAND: return OnCommand(*d, LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
  default: return FALSE;
  }
}

}  // namespace

INT_PTR autoSelectDoModal(HWND owner) {
  AUTO_SELECT_DIALOG d;
  d.bl = mainBusinessLogic;
  if (!d.bl) return 1;
  DialogBoxParamA(mainInstance, "DLG_AUTOMATIC_DEVICE_SELECTION", owner, autoSelectProc, reinterpret_cast<LPARAM>(&d));
  // Buttons are gone with the dialog; the record's lists and the icons are released here.
  d.cycle.Release();
  DestroyIcons(d);
  return 1;
}
