// The settings dialog over the shared record cycle: every change of language, font or unit
// system is recomputed by the business logic (the unit labels and the airflow units follow); the
// colour comes from the colour dialog, the pattern steps round 1..6; owner-drawn samples show the
// printout font in the language's character set and the bubble fill. The second fill is kept as
// stored (its controls stay hidden).
#include "settingsdialog.h"

#include "captions.h"
#include "documents.h"
#include "pagecycle.h"
#include "shell.h"

#include "Bl/BLDll.h"
#include "Bl/BLPageRecords.h"
#include "PLib/gwdlgplace.h"
#include "PLib/gwgdi.h"
#include "PText/TextAPI.h"
#include "PText/TextDialog.h"

#include <commdlg.h>

#include <cstring>

namespace {

// Lets the user edit one settings record in a modal dialog. The record lives in a record cycle on
// the stack of settingsDoModal, and settingsBinding gives that cycle the business logic's read,
// write and free calls and the two functions that move values between record and controls. Changes
// of language, font, unit system, colour or pattern pass through OnCommand to Recompute, which
// takes the controls, updates the record and refreshes the dialog. The owner-drawn samples are
// painted straight from the record, so they need the cycle pointer set.
#define IDC_SETTINGS_LANGUAGE 202
#define IDC_SETTINGS_SOUND 203
#define IDC_SETTINGS_FONT 205
#define IDC_SETTINGS_FLOW 208
#define IDC_SETTINGS_LENGTH_UNIT 211
#define IDC_SETTINGS_TEMPERATURE_UNIT 213
#define IDC_SETTINGS_PRESSURE_UNIT 217
#define IDC_SETTINGS_FONT_SAMPLE 223
#define IDC_SETTINGS_FILL2_SAMPLE 224
#define IDC_SETTINGS_COLOUR1 225
#define IDC_SETTINGS_COLOUR2 226
#define IDC_SETTINGS_PATTERN1 227
#define IDC_SETTINGS_PATTERN2 228
#define IDC_SETTINGS_FILL1_SAMPLE 229
// CheckRadioButton treats the two unit system ids as a range, so they have to stay next to each
// other with this one lower.
#define IDC_SETTINGS_SI 230
#define IDC_SETTINGS_IMPERIAL 231
#define SETTINGS_PATTERNS 6

// Each row pairs a control id with a text id. The unit labels 211, 213 and 217 are left out
// because SettingsToControls sets them from the record.
const TEXTTABLE settingsTexts[] = {
    {250, 82112, nullptr}, {207, 82104, nullptr}, {251, 80005, nullptr}, {206, 82106, nullptr},
    {209, 82122, nullptr}, {253, 82117, nullptr}, {221, 82120, nullptr}, {225, 82118, nullptr},
    {227, 82119, nullptr}, {222, 82121, nullptr}, {226, 82118, nullptr}, {228, 82119, nullptr},
    {252, 85104, nullptr}, {230, 10045, nullptr}, {231, 10046, nullptr}, {204, 81711, nullptr},
    {212, 10044, nullptr}, {216, 10048, nullptr}, {218, 55002, nullptr}, {220, 10047, nullptr},
    {IDOK, 80001, nullptr}, {IDCANCEL, 80002, nullptr}, {0, 0, nullptr},
};
const TEXTTABLE noToolTips[] = {{0, 0, nullptr}};

C_BLDll* BL() { return mainBusinessLogic; }

// The sample font of the printout font example, made on demand for the font name and language.
HFONT sampleFont = nullptr;
// Clearing the handle makes the next DrawFontSample build a new font; without a font the call does
// nothing.
void DropSampleFont() {
  if (sampleFont) DeleteObject(sampleFont);
  sampleFont = nullptr;
}

void Label(HWND dialog, int control, int32_t text, bool changed) {
  if (changed) SetDlgItemTextA(dialog, control, TextAPI_Str(BL()->TextTable, text));
}

// The lists are made anew by every read and recompute, so they are always filled again.
void SettingsToControls(HWND dialog, const DLG_PROGRAM_SETTINGS& r, const DLG_PROGRAM_SETTINGS* shown) {
#define SETTINGS_CHANGED(field) CYCLE_CHANGED(r, shown, field)
  BL()->ComboData_FillByValue(dialog, IDC_SETTINGS_LANGUAGE, r.languages, r.language);
  BL()->ComboData_FillByValue(dialog, IDC_SETTINGS_FONT, r.fonts, r.fontChoice);
  // The shown record may be null, so that test has to come before its font name is compared.
  if (SETTINGS_CHANGED(language) || !shown || std::strcmp(r.fontName, shown->fontName) != 0)
    InvalidateRect(GetDlgItem(dialog, IDC_SETTINGS_FONT_SAMPLE), nullptr, TRUE);
  CheckRadioButton(dialog, IDC_SETTINGS_SI, IDC_SETTINGS_IMPERIAL, r.metric ? IDC_SETTINGS_SI : IDC_SETTINGS_IMPERIAL);
  Label(dialog, IDC_SETTINGS_LENGTH_UNIT, r.lengthUnitText, SETTINGS_CHANGED(lengthUnitText));
  Label(dialog, IDC_SETTINGS_TEMPERATURE_UNIT, r.temperatureUnitText, SETTINGS_CHANGED(temperatureUnitText));
  Label(dialog, IDC_SETTINGS_PRESSURE_UNIT, r.pressureUnitText, SETTINGS_CHANGED(pressureUnitText));
  BL()->ComboData_FillByValue(dialog, IDC_SETTINGS_FLOW, r.flowUnits, r.flowUnit);
  // The airflow unit can be chosen only in the metric system.
  EnableWindow(GetDlgItem(dialog, IDC_SETTINGS_FLOW), r.metric ? TRUE : FALSE);
  BL()->ComboData_FillByValue(dialog, IDC_SETTINGS_SOUND, r.soundFilters, r.soundFilter);
  if (SETTINGS_CHANGED(bubbleColour1) || SETTINGS_CHANGED(bubblePattern1))
    InvalidateRect(GetDlgItem(dialog, IDC_SETTINGS_FILL1_SAMPLE), nullptr, TRUE);
#undef SETTINGS_CHANGED
}

void SettingsFromControls(HWND dialog, DLG_PROGRAM_SETTINGS& r, FieldReader& reader) {
  r.language = reader.Choice(IDC_SETTINGS_LANGUAGE, r.language);
  r.fontChoice = reader.Choice(IDC_SETTINGS_FONT, r.fontChoice);
  const LRESULT at = SendDlgItemMessageA(dialog, IDC_SETTINGS_FONT, CB_GETCURSEL, 0, 0);
  // The reported length leaves out the closing zero, so it must be strictly less than the field
  // size for the text to fit. A list without a selection gives a negative index and leaves the
  // name alone.
  if (at >= 0 && SendDlgItemMessageA(dialog, IDC_SETTINGS_FONT, CB_GETLBTEXTLEN, static_cast<WPARAM>(at), 0) <
                     static_cast<LRESULT>(sizeof r.fontName)) {
    char name[sizeof r.fontName] = {};
    SendDlgItemMessageA(dialog, IDC_SETTINGS_FONT, CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(name));
    if (std::strcmp(name, r.fontName) != 0) {
      std::memcpy(r.fontName, name, sizeof name);
      // The cached font was made for the old name and would otherwise go on being drawn.
      DropSampleFont();
    }
  }
  r.metric = reader.Check(IDC_SETTINGS_SI);
  r.flowUnit = reader.Choice(IDC_SETTINGS_FLOW, r.flowUnit);
  r.soundFilter = reader.Choice(IDC_SETTINGS_SOUND, r.soundFilter);
}

// The entries are matched by position, so a null has to hold the place of a step that is not
// supplied.
const RecordBinding<DLG_PROGRAM_SETTINGS> settingsBinding = {
    [](C_BLDll* bl, DLG_PROGRAM_SETTINGS* r) { return bl->Settings_ReadVar(r); },
    nullptr,  // every choice is accepted
    [](C_BLDll* bl, DLG_PROGRAM_SETTINGS* r) { return bl->Settings_WriteVar(r); },
    [](C_BLDll* bl, DLG_PROGRAM_SETTINGS* r) { return bl->Settings_FreeVar(r); },
    nullptr,
    SettingsToControls,
    SettingsFromControls,
};

RecordCycle<DLG_PROGRAM_SETTINGS>* cycle = nullptr;

// The choices read, the lists and unit labels made anew for them, the controls and the font
// example renewed.
void Recompute(HWND dialog) {
  // The controls must be read first, or the update would work on the old choices and the refresh
  // would put those back. Colours and patterns have no part in SettingsFromControls, so values
  // that OnCommand has just set in the record survive this step.
  cycle->Take();
  BL()->Settings_UpdateVar(&cycle->record());
  cycle->Refresh();
  InvalidateRect(GetDlgItem(dialog, IDC_SETTINGS_FONT_SAMPLE), nullptr, TRUE);
}

void ChooseColour(HWND dialog, int32_t& colour) {
  // The colour dialog writes the user's custom colours back here; being static, they last from one
  // call to the next.
  static COLORREF custom[16];
  CHOOSECOLORA choice = {};
  choice.lStructSize = sizeof choice;
  choice.hwndOwner = dialog;
  choice.rgbResult = static_cast<COLORREF>(colour);
  choice.lpCustColors = custom;
  choice.Flags = CC_RGBINIT | CC_PREVENTFULLOPEN;
  // Cancelling the colour dialog returns zero and leaves the colour as it was.
  if (ChooseColorA(&choice)) colour = static_cast<int32_t>(choice.rgbResult);
}

void DrawFontSample(HDC dc, RECT r) {
  const DLG_PROGRAM_SETTINGS& s = cycle->record();
  if (!sampleFont) {
    LOGFONTA font = {};
    // A negative height asks for the character height, without the internal leading, rather than
    // the cell height.
    font.lfHeight = -14;
    font.lfCharSet = static_cast<BYTE>(BL()->GetLanguageCharset(s.language));
    // A face name holds 31 characters; a longer font name is cut.
    const size_t length = strnlen(s.fontName, sizeof font.lfFaceName - 1);
    std::memcpy(font.lfFaceName, s.fontName, length);
    sampleFont = CreateFontIndirectA(&font);
  }
  HGDIOBJ oldFont = SelectObject(dc, sampleFont);
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(WHITE_PEN));
  const COLORREF oldBack = SetBkColor(dc, RGB(255, 255, 255));
  // The white pen and brush make this wipe the sample's area before the text is drawn.
  Rectangle(dc, r.left, r.top, r.right, r.bottom);
  const UINT oldAlign = SetTextAlign(dc, TA_BASELINE | TA_LEFT);
  TextOutA(dc, 15, 30, s.fontName, static_cast<int>(strnlen(s.fontName, sizeof s.fontName)));
  SetTextAlign(dc, oldAlign);
  SetBkColor(dc, oldBack);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  // The sample font has to leave the device context here, since DropSampleFont may delete it
  // later.
  SelectObject(dc, oldFont);
}

BOOL OnDrawItem(HWND dialog, const DRAWITEMSTRUCT* item) {
  const int control = static_cast<int>(item->CtlID);
  if (control != IDC_SETTINGS_FONT_SAMPLE && control != IDC_SETTINGS_FILL1_SAMPLE && control != IDC_SETTINGS_FILL2_SAMPLE)
    return FALSE;
  RECT r = item->rcItem;
  const int frame = DrawDiagramFrame(item->hDC, r);
  // The frame's width comes off every side, so a frame of 2 makes the sample 4 narrower and 4
  // lower.
  InflateRect(&r, -frame, -frame);
  const DLG_PROGRAM_SETTINGS& s = cycle->record();
  if (control == IDC_SETTINGS_FONT_SAMPLE)
    DrawFontSample(item->hDC, r);
  else if (control == IDC_SETTINGS_FILL1_SAMPLE)
    BL()->DrawIsovelSample(dialog, item->hDC, nullptr, &r, s.bubblePattern1, s.bubbleColour1);
  else
    BL()->DrawIsovelSample(dialog, item->hDC, nullptr, &r, s.bubblePattern2, s.bubbleColour2);
  return TRUE;
}

// Steps 1 to 2 and so on up to 6, then back to 1; a stored value outside 1..6, such as 0 or 9,
// also restarts at 1.
int32_t NextPattern(int32_t pattern) { return pattern >= SETTINGS_PATTERNS || pattern < 1 ? 1 : pattern + 1; }

void OnCommand(HWND dialog, WPARAM wParam) {
  // Notifications that arrive while the cycle fills the controls are not the user's choices and
  // must not start another recompute.
  if (!cycle || cycle->Filling()) return;
  const int code = HIWORD(wParam);
  DLG_PROGRAM_SETTINGS& r = cycle->record();
  switch (LOWORD(wParam)) {
  case IDOK:
    // When the store does not succeed, the dialog stays open.
    if (cycle->Store()) EndDialog(dialog, 1);
    break;
  case IDCANCEL: EndDialog(dialog, 2); break;
  case IDC_SETTINGS_LANGUAGE:
  case IDC_SETTINGS_FONT:
    // The airflow and sound lists have no case here: nothing else is recomputed for them, and
    // SettingsFromControls picks up their choice.
    if (code == CBN_SELCHANGE) Recompute(dialog);
    break;
  case IDC_SETTINGS_SI:
  case IDC_SETTINGS_IMPERIAL:
    if (code == BN_CLICKED) Recompute(dialog);
    break;
  case IDC_SETTINGS_COLOUR1:
    ChooseColour(dialog, r.bubbleColour1);
    Recompute(dialog);
    break;
  case IDC_SETTINGS_COLOUR2:
    ChooseColour(dialog, r.bubbleColour2);
    Recompute(dialog);
    break;
  case IDC_SETTINGS_PATTERN1:
    r.bubblePattern1 = NextPattern(r.bubblePattern1);
    Recompute(dialog);
    break;
  case IDC_SETTINGS_PATTERN2:
    r.bubblePattern2 = NextPattern(r.bubblePattern2);
    Recompute(dialog);
    break;
  default: break;
  }
}

INT_PTR CALLBACK settingsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  ToolTip_HandleMsg(dialog, message, wParam, lParam, BL()->TextTable, noToolTips);
  switch (message) {
  case WM_INITDIALOG:
    gwdlg_center_of_owner(dialog);
    TextAPI_DialogTexts(BL()->TextTable, dialog, settingsTexts);
    dialogSetCaption(dialog, 82100);
    // These controls belong to the second fill. Hiding them leaves its colour and pattern in the
    // record untouched.
    for (int control : {222, IDC_SETTINGS_FILL2_SAMPLE, IDC_SETTINGS_COLOUR2, IDC_SETTINGS_PATTERN2})
      ShowWindow(GetDlgItem(dialog, control), SW_HIDE);
    cycle->Attach(dialog, BL());
    cycle->Load();
    SetFocus(GetDlgItem(dialog, IDCANCEL));
    // FALSE tells the dialog manager to keep the focus just set on Cancel instead of choosing a
    // control itself.
    return FALSE;
  case WM_DRAWITEM: return OnDrawItem(dialog, reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
  case WM_CLOSE: EndDialog(dialog, 2); return TRUE;
  case WM_HELP: helpOpenContext(dialog, HELP_SETTINGS_DIALOG); return TRUE;
  case WM_COMMAND: OnCommand(dialog, wParam); return TRUE;
  default: return FALSE;
  }
}

}  // namespace

INT_PTR settingsDoModal(HWND owner) {
  RecordCycle<DLG_PROGRAM_SETTINGS> settings(settingsBinding);
  // The pointer must be set before the dialog starts, because WM_INITDIALOG already uses it, and
  // cleared before the local cycle goes out of scope.
  cycle = &settings;
  const INT_PTR result = DialogBoxParamA(mainInstance, "DLG_SETTINGS", owner, settingsDlgProc, 0);
  cycle = nullptr;
  // The next run then builds its font from the settings it loads.
  DropSampleFont();
  return result;
}
