// The Room page, the second tab: the current room's type, title, ventilation principle,
// dimensions with the floor area and volume worked out while the person types, the persons'
// activity, the absorption factor and the checks of the device selection; and the buttons that
// add, copy and delete rooms. Every change of the room list and every rename marks the project
// changed, so that Exit asks before it is lost.
#include "pages.h"

#include "documents.h"
#include "mainwindow.h"
#include "pagecycle.h"
#include "pageprotocol.h"
#include "shell.h"

#include "Bl/BLDll.h"
#include "Bl/BLPageRecords.h"
#include "Classes/DBProject.h"
#include "Classes/DBRoom.h"
#include "PText/TextAPI.h"
#include "PText/TextDialog.h"

#include <cstdio>
#include <cstring>

namespace {

#define IDC_ROOM_TYPE 101
#define IDC_ROOM_TITLE 102
#define IDC_ROOM_MIXING 103
#define IDC_ROOM_DISPLACEMENT 104
#define IDC_ROOM_LENGTH 105
#define IDC_ROOM_WIDTH 106
#define IDC_ROOM_HEIGHT 107
#define IDC_ROOM_AREA 108
#define IDC_ROOM_SOUNDLEVEL 109
#define IDC_ROOM_DAMPER 110
#define IDC_ROOM_ACTIVITY 111
#define IDC_ROOM_ABSORPTION 112
#define IDC_ROOM_ENDVELOCITY 113
#define IDC_ROOM_ADD 120
#define IDC_ROOM_COPY 121
#define IDC_ROOM_DELETE 122
#define IDC_ROOM_VOLUME 123
#define IDC_ROOM_CHECK_ENDVELOCITY 308
#define IDC_ROOM_CHECK_THROW 309
#define IDC_ROOM_CHECK_TEMPERATURE 310
#define IDC_ROOM_CHECK_SOUND 311
#define IDC_ROOM_SOUNDLABEL 312
#define IDC_ROOM_DAMPERLABEL 313
#define IDC_ROOM_LENGTHUNIT 405
#define IDC_ROOM_WIDTHUNIT 406
#define IDC_ROOM_HEIGHTUNIT 407
#define IDC_ROOM_AREAUNIT 408
#define IDC_ROOM_VOLUMEUNIT 409

// Shown when the project already holds as many rooms as the page may make.
#define TEXT_ROOM_LIMIT 30107

// The questions of the record, in its order.
enum { QUESTION_PRINCIPLE, QUESTION_DELETE, QUESTION_COPY, QUESTION_ADD, QUESTION_TYPE };

// The sound-limit row shows the record's label (sound filter and "limit"), not a fixed text.
const TEXTTABLE roomTexts[] = {
    {201, 10026, nullptr}, {202, 30000, nullptr}, {250, 81019, nullptr}, {IDC_ROOM_MIXING, 81020, nullptr},
    {IDC_ROOM_DISPLACEMENT, 81021, nullptr}, {251, 81711, nullptr}, {205, 81009, nullptr}, {206, 30091, nullptr},
    {207, 81011, nullptr}, {208, 30053, nullptr}, {213, 30054, nullptr}, {211, 81012, nullptr},
    {212, 81013, nullptr}, {IDC_ROOM_ADD, 30010, nullptr}, {IDC_ROOM_COPY, 30011, nullptr},
    {IDC_ROOM_DELETE, 30012, nullptr}, {IDC_ROOM_CHECK_SOUND, 81311, nullptr},
    {IDC_ROOM_CHECK_ENDVELOCITY, 81313, nullptr}, {IDC_ROOM_CHECK_THROW, 81314, nullptr},
    {IDC_ROOM_CHECK_TEMPERATURE, 20003, nullptr}, {410, 81310, nullptr}, {IDC_ROOM_DAMPERLABEL, 80167, nullptr},
    {0, 0, nullptr},
};
const TEXTTABLE roomTips[] = {
    {IDC_ROOM_TYPE, 10026, nullptr}, {IDC_ROOM_TITLE, 30000, nullptr}, {IDC_ROOM_LENGTH, 81009, nullptr},
    {IDC_ROOM_WIDTH, 30091, nullptr}, {IDC_ROOM_HEIGHT, 81011, nullptr}, {IDC_ROOM_AREA, 30053, nullptr},
    {IDC_ROOM_VOLUME, 30054, nullptr}, {IDC_ROOM_ACTIVITY, 81012, nullptr}, {IDC_ROOM_ABSORPTION, 81013, nullptr},
    {IDC_ROOM_SOUNDLEVEL, 81312, nullptr}, {IDC_ROOM_DAMPER, 80167, nullptr},
    {IDC_ROOM_ENDVELOCITY, 81313, nullptr}, {0, 0, nullptr},
};

RecordCycle<DLG_ROOM_DESCRIPTION>* roomCycle = nullptr;
// Set while the area and volume are written, so that their change notifications are ignored.
bool roomRecomputing = false;

C_BLDll* BL() { return mainBusinessLogic; }

std::string Format2(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

// Selects the entry of the end-velocity list whose text is the limit with two decimals.
void SelectEndVelocity(HWND page, double limit) {
  const LRESULT index = SendDlgItemMessageA(page, IDC_ROOM_ENDVELOCITY, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                            reinterpret_cast<LPARAM>(Format2(limit).c_str()));
  if (index >= 0) SendDlgItemMessageA(page, IDC_ROOM_ENDVELOCITY, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void UnitLabel(HWND page, int control, int32_t unit, int32_t shownUnit, bool rewrite) {
  if (rewrite || unit != shownUnit) SetDlgItemTextA(page, control, TextAPI_Str(BL()->TextTable, unit));
}

// Area = length x width and volume = area x height, from the record, with two decimals.
void ShowAreaAndVolume(HWND page, const DLG_ROOM_DESCRIPTION& r) {
  roomRecomputing = true;
  const double area = r.length * r.width;
  SetDlgItemTextA(page, IDC_ROOM_AREA, Format2(area).c_str());
  SetDlgItemTextA(page, IDC_ROOM_VOLUME, Format2(area * r.height).c_str());
  roomRecomputing = false;
}

void RoomToControls(HWND page, const DLG_ROOM_DESCRIPTION& r, const DLG_ROOM_DESCRIPTION* shown) {
  C_BLDll* bl = BL();
#define ROOM_CHANGED(field) CYCLE_CHANGED(r, shown, field)
  cycleListToControl(page, bl, IDC_ROOM_TYPE, r.roomTypes, r.roomType, ROOM_CHANGED(roomTypes) || ROOM_CHANGED(roomType));
  cycleListToControl(page, bl, IDC_ROOM_ACTIVITY, r.activities, r.activity,
                     ROOM_CHANGED(activities) || ROOM_CHANGED(activity));
  cycleListToControl(page, bl, IDC_ROOM_ABSORPTION, r.absorptions, r.absorption,
                     ROOM_CHANGED(absorptions) || ROOM_CHANGED(absorption));
  SendDlgItemMessageA(page, IDC_ROOM_TITLE, EM_LIMITTEXT, sizeof r.title, 0);
  cycleTextToControl(page, IDC_ROOM_TITLE, r.title, shown ? shown->title : nullptr);
  cycleCheckToControl(page, IDC_ROOM_MIXING, r.principle != 2, ROOM_CHANGED(principle));
  cycleCheckToControl(page, IDC_ROOM_DISPLACEMENT, r.principle == 2, ROOM_CHANGED(principle));
  cycleCheckToControl(page, IDC_ROOM_CHECK_SOUND, r.checkSound & 0xFF, ROOM_CHANGED(checkSound));
  cycleCheckToControl(page, IDC_ROOM_CHECK_ENDVELOCITY, r.checkEndVelocity & 0xFF, ROOM_CHANGED(checkEndVelocity));
  cycleCheckToControl(page, IDC_ROOM_CHECK_THROW, r.checkThrow & 0xFF, ROOM_CHANGED(checkThrow));
  cycleCheckToControl(page, IDC_ROOM_CHECK_TEMPERATURE, r.checkTemperature & 0xFF, ROOM_CHANGED(checkTemperature));
  cycleListToControl(page, bl, IDC_ROOM_SOUNDLEVEL, r.soundLevels, r.soundLimit,
                     ROOM_CHANGED(soundLevels) || ROOM_CHANGED(soundLimit));
  cycleListToControl(page, bl, IDC_ROOM_DAMPER, r.damperModes, r.damperMode,
                     ROOM_CHANGED(damperModes) || ROOM_CHANGED(damperMode));
  if (ROOM_CHANGED(endVelocities) || ROOM_CHANGED(endVelocityLimit)) {
    cycleListToControl(page, bl, IDC_ROOM_ENDVELOCITY, r.endVelocities, r.endVelocityLimit, true);
    SelectEndVelocity(page, r.endVelocityLimit);
  }
  cycleNumberToControl(page, IDC_ROOM_LENGTH, r.length, 2, ROOM_CHANGED(length));
  cycleNumberToControl(page, IDC_ROOM_WIDTH, r.width, 2, ROOM_CHANGED(width));
  cycleNumberToControl(page, IDC_ROOM_HEIGHT, r.height, 2, ROOM_CHANGED(height));
  cycleTextToControl(page, IDC_ROOM_SOUNDLABEL, r.soundLabel, shown ? shown->soundLabel : nullptr);
  UnitLabel(page, IDC_ROOM_LENGTHUNIT, r.lengthUnit, shown ? shown->lengthUnit : 0, !shown);
  UnitLabel(page, IDC_ROOM_WIDTHUNIT, r.lengthUnit, shown ? shown->lengthUnit : 0, !shown);
  UnitLabel(page, IDC_ROOM_HEIGHTUNIT, r.lengthUnit, shown ? shown->lengthUnit : 0, !shown);
  UnitLabel(page, IDC_ROOM_AREAUNIT, r.areaUnit, shown ? shown->areaUnit : 0, !shown);
  UnitLabel(page, IDC_ROOM_VOLUMEUNIT, r.volumeUnit, shown ? shown->volumeUnit : 0, !shown);
#undef ROOM_CHANGED
  ShowAreaAndVolume(page, r);
}

// The check flags are kept in the lowest byte of their fields.
int32_t CheckByte(FieldReader& reader, int control, int32_t current) {
  return (current & ~0xFF) | reader.Check(control);
}

void RoomFromControls(HWND page, DLG_ROOM_DESCRIPTION& r, FieldReader& reader) {
  r.roomType = reader.Choice(IDC_ROOM_TYPE, r.roomType);
  r.activity = reader.Choice(IDC_ROOM_ACTIVITY, r.activity);
  r.soundLimit = reader.Choice(IDC_ROOM_SOUNDLEVEL, r.soundLimit);
  r.damperMode = reader.Choice(IDC_ROOM_DAMPER, r.damperMode);
  r.absorption = reader.ChoiceNumber(IDC_ROOM_ABSORPTION, r.absorption);
  r.endVelocityLimit = reader.ChoiceNumber(IDC_ROOM_ENDVELOCITY, r.endVelocityLimit);
  reader.Text(IDC_ROOM_TITLE, r.title, sizeof r.title);
  r.principle = reader.Check(IDC_ROOM_DISPLACEMENT) ? 2 : 1;
  r.length = reader.Number(IDC_ROOM_LENGTH, r.length, 0, 9999999, 81009);
  r.width = reader.Number(IDC_ROOM_WIDTH, r.width, 0, 9999999, 30091);
  r.height = reader.Number(IDC_ROOM_HEIGHT, r.height, 0, 9999999, 81011);
  char area[sizeof r.areaText];
  reader.Text(IDC_ROOM_AREA, area, sizeof area);
  std::memcpy(r.areaText, area, sizeof area);
  r.checkSound = CheckByte(reader, IDC_ROOM_CHECK_SOUND, r.checkSound);
  r.checkEndVelocity = CheckByte(reader, IDC_ROOM_CHECK_ENDVELOCITY, r.checkEndVelocity);
  r.checkThrow = CheckByte(reader, IDC_ROOM_CHECK_THROW, r.checkThrow);
  r.checkTemperature = CheckByte(reader, IDC_ROOM_CHECK_TEMPERATURE, r.checkTemperature);
  (void)page;
}

int RoomUpdate(C_BLDll* bl, DLG_ROOM_DESCRIPTION* r) {
  r->message[0] = '\0';
  return bl->RoomDescription_UpdateVar(r);
}

const char* RoomError(C_BLDll*, const DLG_ROOM_DESCRIPTION& r, int result) {
  static const char unknown[] = "?";
  if (!result) return nullptr;
  return r.message[0] ? r.message : unknown;
}

const RecordBinding<DLG_ROOM_DESCRIPTION> roomBinding = {
    [](C_BLDll* bl, DLG_ROOM_DESCRIPTION* r) { return bl->RoomDescription_ReadVar(r); },
    RoomUpdate,
    [](C_BLDll* bl, DLG_ROOM_DESCRIPTION* r) { return bl->RoomDescription_WriteVar(r); },
    [](C_BLDll* bl, DLG_ROOM_DESCRIPTION* r) { return bl->RoomDescription_FreeVar(r); },
    RoomError,
    RoomToControls,
    RoomFromControls,
};

// In plug-in mode the CAD product owns the rooms and their principle.
void Enable(HWND page) {
  const DLG_ROOM_DESCRIPTION& r = roomCycle->record();
  const BOOL free = !BL()->PlugInMode;
  for (int control : {IDC_ROOM_MIXING, IDC_ROOM_DISPLACEMENT, IDC_ROOM_ADD, IDC_ROOM_COPY, IDC_ROOM_DELETE})
    EnableWindow(GetDlgItem(page, control), free);
  EnableWindow(GetDlgItem(page, IDC_ROOM_SOUNDLEVEL), (r.checkSound & 0xFF) != 0);
  EnableWindow(GetDlgItem(page, IDC_ROOM_SOUNDLABEL), (r.checkSound & 0xFF) != 0);
  EnableWindow(GetDlgItem(page, IDC_ROOM_ENDVELOCITY), (r.checkEndVelocity & 0xFF) != 0);
}

void Reload(HWND page) {
  roomCycle->Load();
  RoomUpdate(BL(), &roomCycle->record());
  Enable(page);
  roomCycle->Refresh();
}

// Takes the controls, has the business logic recompute the record, and shows it again.
void Recheck(HWND page) {
  roomCycle->Take();
  RoomUpdate(BL(), &roomCycle->record());
  Enable(page);
  roomCycle->Refresh();
}

int Ask(HWND page, int question, UINT style) {
  char caption[256];
  std::snprintf(caption, sizeof caption, "%s", TextAPI_Str(BL()->TextTable, 1));
  return MessageBoxA(page, TextAPI_Str(BL()->TextTable, roomCycle->record().questions[question]), caption, style);
}

// The person chose a room type: with devices in the room, asked first whether the new type's
// defaults are to be used; No keeps the new type without them (taken when the page is stored).
// After each question the page may be gone (destroyed while the question was open).
void OnTypeChosen(HWND page) {
  if (roomCycle->record().hasParts > 0 &&
      (Ask(page, QUESTION_TYPE, MB_YESNO | MB_ICONEXCLAMATION) != IDYES || !IsWindow(page)))
    return;
  roomCycle->Take();
  roomCycle->record().applyTypeDefaults = 1;
  RoomUpdate(BL(), &roomCycle->record());
  Enable(page);
  roomCycle->Refresh();
}

// Every keystroke renames the room at once, so that the room selector follows. The record and
// the room then agree when the page is stored, so the rename itself marks the project changed.
void OnTitleChanged() {
  roomCycle->Take();
  DB_Room* room = BL()->Project ? BL()->Project->GetCurrentRoom() : nullptr;
  if (!room) return;
  char title[sizeof room->RoomName] = {};
  std::snprintf(title, sizeof title, "%.127s", roomCycle->record().title);
  if (std::strcmp(title, room->RoomName) != 0) {
    std::memcpy(room->RoomName, title, sizeof title);
    BL()->Project->Modified = 1;
  }
  mainFillRoomCombo();
}

// A switch of the principle in a room with devices or obstacles removes them: asked first; Cancel
// puts the principle back.
void OnPrincipleChosen(HWND page, int principle) {
  const DLG_ROOM_DESCRIPTION& r = roomCycle->record();
  const bool ask = principle == 1 ? r.displacementWithParts > 0 : r.mixingWithParts > 0;
  if (!ask || Ask(page, QUESTION_PRINCIPLE, MB_OKCANCEL | MB_ICONEXCLAMATION) == IDOK || !IsWindow(page)) return;
  // The buttons show the other principle now, the record still the room's.
  const int kept = principle == 1 ? 2 : 1;
  roomCycle->Take();
  roomCycle->record().principle = kept;
  Enable(page);
  CheckDlgButton(page, IDC_ROOM_MIXING, kept == 1 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(page, IDC_ROOM_DISPLACEMENT, kept == 2 ? BST_CHECKED : BST_UNCHECKED);
  roomCycle->Refresh();
}

void OnDimensionChanged(HWND page) {
  if (roomRecomputing || roomCycle->Filling()) return;
  roomCycle->Take();
  ShowAreaAndVolume(page, roomCycle->record());
}

size_t RoomCount() { return BL()->Project ? BL()->Project->Rooms.size() : 0; }

// Add, copy and delete change the room list: the project is marked changed, the selector refilled
// and the new current room read. Add and copy store the page first and stop when it is refused;
// at the business logic's limit of rooms nothing is made and the person is told so.
void OnRoomListCommand(HWND page, int command) {
  const int question = command == IDC_ROOM_ADD ? QUESTION_ADD : command == IDC_ROOM_COPY ? QUESTION_COPY : QUESTION_DELETE;
  if (Ask(page, question, MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK || !IsWindow(page)) return;
  if (command != IDC_ROOM_DELETE && !roomCycle->Store()) return;
  const size_t before = RoomCount();
  DLG_ROOM_DESCRIPTION& r = roomCycle->record();
  if (command == IDC_ROOM_ADD) BL()->RoomDescription_AddRoom(&r);
  if (command == IDC_ROOM_COPY) BL()->RoomDescription_CopyRoom(&r);
  if (command == IDC_ROOM_DELETE) BL()->RoomDescription_DeleteRoom(&r.roomId);
  if (command != IDC_ROOM_DELETE && RoomCount() == before) {
    cycleShowError(page, BL(), TextAPI_Str(BL()->TextTable, TEXT_ROOM_LIMIT), 0);
  } else if (BL()->Project) {
    BL()->Project->Modified = 1;
  }
  mainFillRoomCombo();
  if (IsWindow(page)) Reload(page);
}

void OnCommand(HWND page, WPARAM wParam, LPARAM lParam) {
  if (!roomCycle) return;
  const int control = LOWORD(wParam);
  const int code = HIWORD(wParam);
  switch (control) {
  case IDC_ROOM_TYPE:
    if (code == CBN_SELCHANGE) OnTypeChosen(page);
    break;
  case IDC_ROOM_TITLE:
    if (code == EN_CHANGE && !roomCycle->Filling()) OnTitleChanged();
    break;
  case IDC_ROOM_MIXING:
  case IDC_ROOM_DISPLACEMENT:
    if (code == BN_CLICKED && !roomCycle->Filling()) OnPrincipleChosen(page, control == IDC_ROOM_MIXING ? 1 : 2);
    break;
  case IDC_ROOM_LENGTH:
  case IDC_ROOM_WIDTH:
  case IDC_ROOM_HEIGHT:
    if (code == EN_CHANGE || code == 1) OnDimensionChanged(page);
    break;
  case IDC_ROOM_CHECK_ENDVELOCITY:
  case IDC_ROOM_CHECK_THROW:
  case IDC_ROOM_CHECK_TEMPERATURE:
  case IDC_ROOM_CHECK_SOUND:
    if ((code == BN_CLICKED || code == 1) && !roomCycle->Filling()) Recheck(page);
    break;
  case IDC_ROOM_ADD:
  case IDC_ROOM_COPY:
  case IDC_ROOM_DELETE:
    if (code == BN_CLICKED) OnRoomListCommand(page, control);
    break;
  default: pageSelectAllOnFocus(wParam, lParam); break;
  }
}

BOOL OnNotify(HWND page, LPARAM lParam) {
  if (!roomCycle) return FALSE;
  if (pageNotification(lParam) == TABN_RELOAD) {
    Reload(page);
    return pageAnswer(page, 0);
  }
  return pageHandleNotification(page, lParam, *roomCycle, BL()->TextTable, roomTexts, true);
}

BOOL OnInit(HWND page) {
  mainRedrawMenuBar();
  roomCycle = new RecordCycle<DLG_ROOM_DESCRIPTION>(roomBinding);
  roomCycle->Attach(page, BL());
  Reload(page);
  TextAPI_DialogTexts(BL()->TextTable, page, roomTexts);
  SetFocus(GetDlgItem(page, IDC_ROOM_TYPE));
  return FALSE;
}

void OnDestroy() {
  delete roomCycle;
  roomCycle = nullptr;
}

}  // namespace

INT_PTR CALLBACK roomPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  ToolTip_HandleMsg(page, message, wParam, lParam, mainBusinessLogic->TextTable, roomTips);
  switch (message) {
  case WM_INITDIALOG: return OnInit(page);
  case WM_DESTROY: OnDestroy(); return FALSE;
  case WM_NOTIFY: return OnNotify(page, lParam);
  case WM_HELP: helpOpenContext(page, HELP_ROOM_PAGE); return TRUE;
  case WM_COMMAND: OnCommand(page, wParam, lParam); return TRUE;
  default: return FALSE;
  }
}
