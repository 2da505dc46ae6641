// The Ventilation page, the third tab: the supply air's carbon dioxide and the number of persons,
// the values the person already knows (each behind a tick that makes it given), the results the
// business logic computes from them, and the CO2 build-up diagram. Every keystroke and every tick
// is recomputed at once; the field being typed in keeps its text.
#include "pages.h"

#include "documents.h"
#include "mainwindow.h"
#include "pagecycle.h"
#include "pageprotocol.h"
#include "shell.h"

#include "Bl/BLDll.h"
#include "Bl/BLPageRecords.h"
#include "PText/TextAPI.h"
#include "PText/TextDialog.h"

namespace {

#define IDC_VENT_CO2 101
#define IDC_VENT_PERSONS 102
#define IDC_VENT_RESULT_COOLING 109
#define IDC_VENT_RESULT_EXHAUST 111
#define IDC_VENT_RESULT_FLOOR 112
#define IDC_VENT_RESULT_LOAD 113
#define IDC_VENT_RESULT_BUILDUP 114
#define IDC_VENT_RESULT_TIME1000 115
#define IDC_VENT_DIAGRAM 120

// The seven known values in the record's order: the tick, the value field, its decimals (-1: the
// record's flow decimals) and its unit label.
struct KnownLine {
  int check;
  int edit;
  int decimals;
};
const KnownLine knownLines[VENT_LINES] = {
    {103, 123, 0}, {104, 124, 1}, {105, 125, 0}, {106, 126, -1}, {116, 129, 2}, {107, 127, 1}, {108, 128, 1},
};
// What only a displacement room shows: the gradient row and two results.
const int displacementOnly[] = {108, 128, 408, 111, 211, 411, 112, 212, 412};

const TEXTTABLE ventilationTexts[] = {
    {250, 81022, nullptr}, {201, 30020, nullptr}, {202, 81024, nullptr}, {401, 30021, nullptr},
    {402, 30022, nullptr}, {251, 81030, nullptr}, {103, 81036, nullptr}, {104, 81025, nullptr},
    {105, 81026, nullptr}, {106, 81027, nullptr}, {116, 30098, nullptr}, {107, 81028, nullptr},
    {108, 81029, nullptr}, {403, 30021, nullptr}, {405, 30024, nullptr}, {252, 81039, nullptr},
    {209, 81031, nullptr}, {211, 81033, nullptr}, {212, 81034, nullptr}, {213, 81035, nullptr},
    {214, 89144, nullptr}, {215, 81038, nullptr}, {413, 30028, nullptr}, {414, 30029, nullptr},
    {415, 30029, nullptr}, {0, 0, nullptr},
};
const TEXTTABLE ventilationTips[] = {
    {IDC_VENT_CO2, 30020, nullptr}, {IDC_VENT_PERSONS, 81024, nullptr}, {123, 81036, nullptr}, {124, 81025, nullptr},
    {125, 81026, nullptr}, {126, 81027, nullptr}, {129, 30098, nullptr}, {127, 81028, nullptr},
    {128, 81029, nullptr}, {0, 0, nullptr},
};

RecordCycle<DLG_VENTILATION>* ventilationCycle = nullptr;
HWND ventilationPage = nullptr;
// Set while a change is recomputed: the fields written meanwhile start no recompute of their own.
bool ventilationRecomputing = false;

C_BLDll* BL() { return mainBusinessLogic; }

int Decimals(const DLG_VENTILATION& r, int line) {
  return knownLines[line].decimals < 0 ? r.flowDecimals : knownLines[line].decimals;
}

void UnitLabel(HWND page, int control, int32_t unit, const DLG_VENTILATION* shown, int32_t shownUnit) {
  if (!shown || unit != shownUnit) SetDlgItemTextA(page, control, TextAPI_Str(BL()->TextTable, unit));
}

void VentilationToControls(HWND page, const DLG_VENTILATION& r, const DLG_VENTILATION* shown) {
#define VENT_CHANGED(field) CYCLE_CHANGED(r, shown, field)
  cycleNumberToControl(page, IDC_VENT_CO2, r.supplyCO2, 0, VENT_CHANGED(supplyCO2));
  cycleNumberToControl(page, IDC_VENT_PERSONS, r.persons, 0, VENT_CHANGED(persons));
  for (int i = 0; i < VENT_LINES; ++i) {
    cycleCheckToControl(page, knownLines[i].check, r.given[i], VENT_CHANGED(given[i]));
    cycleNumberToControl(page, knownLines[i].edit, r.values[i], Decimals(r, i),
                         VENT_CHANGED(values[i]) || VENT_CHANGED(flowDecimals));
  }
  cycleNumberToControl(page, IDC_VENT_RESULT_COOLING, r.coolingEffect, 1, VENT_CHANGED(coolingEffect));
  cycleNumberToControl(page, IDC_VENT_RESULT_EXHAUST, r.exhaustTemperature, 1, VENT_CHANGED(exhaustTemperature));
  cycleNumberToControl(page, IDC_VENT_RESULT_FLOOR, r.floorTemperature, 1, VENT_CHANGED(floorTemperature));
  cycleNumberToControl(page, IDC_VENT_RESULT_LOAD, r.co2Load, 0, VENT_CHANGED(co2Load));
  cycleTextToControl(page, IDC_VENT_RESULT_BUILDUP, r.buildUpTime, shown ? shown->buildUpTime : nullptr);
  cycleTextToControl(page, IDC_VENT_RESULT_TIME1000, r.timeTo1000ppm, shown ? shown->timeTo1000ppm : nullptr);
  UnitLabel(page, 406, r.flowUnit, shown, shown ? shown->flowUnit : 0);
  UnitLabel(page, 410, r.flowPerAreaUnit, shown, shown ? shown->flowPerAreaUnit : 0);
  for (int control : {404, 407, 411, 412}) UnitLabel(page, control, r.temperatureUnit, shown, shown ? shown->temperatureUnit : 0);
  UnitLabel(page, 408, r.gradientUnit, shown, shown ? shown->gradientUnit : 0);
  UnitLabel(page, 409, r.powerPerAreaUnit, shown, shown ? shown->powerPerAreaUnit : 0);
#undef VENT_CHANGED
}

// An empty value field is no value; the carbon dioxide at steady state is never below 0. Only
// the values given are read: the others show what the room computes, which the person cannot
// edit and the record already holds.
void VentilationFromControls(HWND, DLG_VENTILATION& r, FieldReader& reader) {
  r.supplyCO2 = reader.Number(IDC_VENT_CO2, r.supplyCO2, 0, 9999999, 30020);
  r.persons = reader.Integer(IDC_VENT_PERSONS, r.persons, 0, 9999999, 81024);
  for (int i = 0; i < VENT_LINES; ++i) r.given[i] = reader.Check(knownLines[i].check);
  const LONG labels[VENT_LINES] = {81036, 81025, 81026, 81027, 30098, 81028, 81029};
  for (int i = 0; i < VENT_LINES; ++i) {
    if (!r.given[i]) continue;
    const double minimum = i == VENT_CO2_STEADY ? 0 : -9999999;
    r.values[i] = reader.NumberOrEmpty(knownLines[i].edit, r.values[i], minimum, 9999999, labels[i]);
  }
}

int VentilationUpdate(C_BLDll* bl, DLG_VENTILATION* r) {
  r->message[0] = '\0';
  return bl->Ventilation_UpdateVar(r);
}

// A negative check refuses with its text; a positive one is a warning, shown, and the record is
// stored all the same.
const char* VentilationError(C_BLDll* bl, const DLG_VENTILATION& r, int result) {
  if (result < 0) return r.message;
  if (result > 0 && ventilationPage) cycleShowError(ventilationPage, bl, r.message, 0);
  return nullptr;
}

const RecordBinding<DLG_VENTILATION> ventilationBinding = {
    [](C_BLDll* bl, DLG_VENTILATION* r) { return bl->Ventilation_ReadVar(r); },
    VentilationUpdate,
    [](C_BLDll* bl, DLG_VENTILATION* r) { return bl->Ventilation_WriteVar(r); },
    nullptr,
    VentilationError,
    VentilationToControls,
    VentilationFromControls,
};

void Enable(HWND page) {
  const DLG_VENTILATION& r = ventilationCycle->record();
  const bool displacement = r.gradientShown >= 1;
  for (int i = 0; i < VENT_LINES; ++i) {
    if (i == VENT_GRADIENT && !displacement) continue;
    // A value given can always be withdrawn, even where the values given leave no other choice.
    EnableWindow(GetDlgItem(page, knownLines[i].check), r.mayBeGiven[i] != 0 || r.given[i] != 0);
    EnableWindow(GetDlgItem(page, knownLines[i].edit), r.given[i] != 0);
  }
  for (int control : displacementOnly) ShowWindow(GetDlgItem(page, control), displacement ? SW_SHOWNA : SW_HIDE);
}

void RepaintDiagram(HWND page) { InvalidateRect(GetDlgItem(page, IDC_VENT_DIAGRAM), nullptr, TRUE); }

void Reload(HWND page) {
  ventilationCycle->Load();
  VentilationUpdate(BL(), &ventilationCycle->record());
  Enable(page);
  ventilationCycle->Refresh();
  RepaintDiagram(page);
}

// The changed control's text stays as typed; every other field shows the recomputed record.
void Recompute(HWND page, int control) {
  ventilationRecomputing = true;
  ventilationCycle->Take();
  VentilationUpdate(BL(), &ventilationCycle->record());
  Enable(page);
  ventilationCycle->Refresh(control);
  RepaintDiagram(page);
  ventilationRecomputing = false;
}

bool IsValueField(int control) {
  if (control == IDC_VENT_CO2 || control == IDC_VENT_PERSONS) return true;
  for (const KnownLine& line : knownLines)
    if (line.edit == control) return true;
  return false;
}

bool IsKnownTick(int control) {
  for (const KnownLine& line : knownLines)
    if (line.check == control) return true;
  return false;
}

void OnCommand(HWND page, WPARAM wParam, LPARAM lParam) {
  const int control = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (!ventilationCycle || ventilationCycle->Filling()) return;
  if (IsValueField(control)) {
    if (code == EN_CHANGE && !ventilationRecomputing) Recompute(page, control);
  } else if (IsKnownTick(control)) {
    if (!ventilationRecomputing) Recompute(page, control);
  } else {
    pageSelectAllOnFocus(wParam, lParam);
  }
}

BOOL OnNotify(HWND page, LPARAM lParam) {
  if (!ventilationCycle) return FALSE;
  if (pageNotification(lParam) == TABN_RELOAD) {
    Reload(page);
    return pageAnswer(page, 0);
  }
  return pageHandleNotification(page, lParam, *ventilationCycle, BL()->TextTable, ventilationTexts, true);
}

BOOL OnInit(HWND page) {
  mainRedrawMenuBar();
  ventilationPage = page;
  ventilationCycle = new RecordCycle<DLG_VENTILATION>(ventilationBinding);
  ventilationCycle->Attach(page, BL());
  Reload(page);
  TextAPI_DialogTexts(BL()->TextTable, page, ventilationTexts);
  SetFocus(GetDlgItem(page, IDC_VENT_CO2));
  return FALSE;
}

void OnDestroy() {
  delete ventilationCycle;
  ventilationCycle = nullptr;
  ventilationPage = nullptr;
}

}  // namespace

INT_PTR CALLBACK ventilationPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  ToolTip_HandleMsg(page, message, wParam, lParam, mainBusinessLogic->TextTable, ventilationTips);
  switch (message) {
  case WM_INITDIALOG: return OnInit(page);
  case WM_DESTROY: OnDestroy(); return FALSE;
  case WM_NOTIFY: return OnNotify(page, lParam);
  case WM_HELP: helpOpenContext(page, HELP_VENTILATION_PAGE); return TRUE;
  case WM_COMMAND: OnCommand(page, wParam, lParam); return FALSE;
  default: return FALSE;
  }
}
