// The parts of the record cycle that do not depend on the record: reading fields, rewriting a
// control only when its field changed, and showing an error.
#include "pagecycle.h"

#include "droppedwidth.h"

#include "Bl/BLDll.h"
#include "Bl/BLPageRecords.h"
#include "Bl/BLUnits.h"
#include "PLib/NullValues.h"
#include "PText/TextAPI.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::string ControlText(HWND dialog, int control) {
  char text[256] = {};
  // Text beyond 255 characters is cut. The zeroed buffer leaves an empty string when the control
  // gives no text, and ReadNumber refuses that.
  GetDlgItemTextA(dialog, control, text, sizeof text);
  return text;
}

// The text as a number: blanks around it allowed, a comma taken for the point; false for
// anything else (empty included).
bool ReadNumber(const std::string& text, double* value) {
  std::string s = text;
  // "2,5" reads as 2.5. A thousands separator is not understood: "1,234.5" becomes "1.234.5",
  // where the parse stops at the second point and the leftover text refuses it.
  for (char& c : s)
    if (c == ',') c = '.';
  const char* start = s.c_str();
  while (*start == ' ') ++start;
  if (!*start) return false;
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(start, &end);
  // strtod also accepts "inf" and "nan". They are refused here because ChoiceNumber has no range
  // check of its own to catch them.
  if (end == start || errno == ERANGE || !std::isfinite(v)) return false;
  while (*end == ' ') ++end;
  // Anything left after the number refuses the whole text, so "12 m" does not pass as 12.
  if (*end) return false;
  *value = v;
  return true;
}

// The control that the write functions leave alone during a refresh.
HWND keptDialog = nullptr;
int keptControl = 0;

// Control 0 never matches, so the cleared state (nullptr, 0) keeps nothing.
bool Kept(HWND dialog, int control) { return control && dialog == keptDialog && control == keptControl; }

bool Blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// As the printout and every other text of the system: halves away from zero.
std::string FormatNumber(double value, int decimals) {
  char text[128];
  C_BLUnits::FormatValue(text, sizeof text, value, decimals);
  return text;
}

}  // namespace

void FieldReader::Refuse(int control, double minimum, double maximum, LONG label) {
  // The first refusal wins, so control, range and label in the message belong to the same field.
  // The control id doubles as the flag, so it must not be 0.
  if (refusedControl_) return;
  refusedControl_ = control;
  minimum_ = minimum;
  maximum_ = maximum;
  label_ = label;
}

double FieldReader::Number(int control, double current, double minimum, double maximum, LONG label) {
  double v;
  // Both limits are accepted. v is set only when ReadNumber succeeds, so the range tests must come
  // after it.
  if (ReadNumber(ControlText(dialog_, control), &v) && v >= minimum && v <= maximum) return v;
  Refuse(control, minimum, maximum, label);
  return current;
}

double FieldReader::NumberOrEmpty(int control, double current, double minimum, double maximum, LONG label) {
  // Tested before Number, which would refuse an empty field.
  if (Blank(ControlText(dialog_, control))) return NULLDOUBLE;
  return Number(control, current, minimum, maximum, label);
}

int32_t FieldReader::Integer(int control, int32_t current, int32_t minimum, int32_t maximum, LONG label) {
  double v;
  // The test is on the value, not the spelling: "3.0" and "1e2" pass, "2.5" does not. The range is
  // checked on the double, before the cast could overflow.
  if (ReadNumber(ControlText(dialog_, control), &v) && v == std::floor(v) && v >= minimum && v <= maximum)
    return static_cast<int32_t>(v);
  Refuse(control, minimum, maximum, label);
  return current;
}

void FieldReader::Text(int control, char* buffer, size_t size) {
  if (!size) return;
  // Clears the whole field, so no tail of a longer earlier text stays behind the new terminator.
  std::memset(buffer, 0, size);
  GetDlgItemTextA(dialog_, control, buffer, static_cast<int>(size > INT_MAX ? INT_MAX : size));
}

int32_t FieldReader::Check(int control) { return IsDlgButtonChecked(dialog_, control) == BST_CHECKED ? 1 : 0; }

int32_t FieldReader::Choice(int control, int32_t current) {
  const LRESULT index = SendDlgItemMessageA(dialog_, control, CB_GETCURSEL, 0, 0);
  if (index < 0) return current;
  return static_cast<int32_t>(SendDlgItemMessageA(dialog_, control, CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}

double FieldReader::ChoiceNumber(int control, double current) {
  const LRESULT index = SendDlgItemMessageA(dialog_, control, CB_GETCURSEL, 0, 0);
  if (index < 0) return current;
  const LRESULT length = SendDlgItemMessageA(dialog_, control, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  // CB_GETLBTEXT takes no buffer size, so the length is checked first; 255 characters and the
  // terminator just fill the buffer.
  if (length < 0 || length > 255) return current;
  char text[256] = {};
  SendDlgItemMessageA(dialog_, control, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
  double v;
  return ReadNumber(text, &v) ? v : current;
}

std::string FieldReader::RefusalText(C_BLDll* bl) const {
  std::string text = TextAPI_Str(bl->TextTable, 30059);
  if (label_) text += std::string(" ") + TextAPI_Str(bl->TextTable, label_);
  // A limit of 100 is formatted with 0 decimals and 0.1 with 2; a finer limit appears rounded,
  // though the check uses its exact value.
  const auto limit = [](double v) { return FormatNumber(v, v == std::floor(v) ? 0 : 2); };
  text += " (" + limit(minimum_) + " ... " + limit(maximum_) + ")";
  return text;
}

void cycleKeepControl(HWND dialog, int control) {
  // One pair serves every dialog. RecordCycle::Refresh sets it before toControls and clears it
  // afterwards; left set, it would block later writes to that control.
  keptDialog = dialog;
  keptControl = control;
}

void cycleTextToControl(HWND dialog, int control, const char* text, const char* shown) {
  // The comparison is with the snapshot, not with the control's present text.
  if (Kept(dialog, control) || (shown && std::strcmp(text, shown) == 0)) return;
  SetDlgItemTextA(dialog, control, text);
}

void cycleNumberToControl(HWND dialog, int control, double value, int decimals, bool rewrite) {
  if (!rewrite || Kept(dialog, control)) return;
  // The marker is tested before formatting, so it never appears as a number.
  SetDlgItemTextA(dialog, control, value == NULLDOUBLE ? "" : FormatNumber(value, decimals).c_str());
}

void cycleCheckToControl(HWND dialog, int control, int32_t value, bool rewrite) {
  if (rewrite && !Kept(dialog, control)) CheckDlgButton(dialog, control, value ? BST_CHECKED : BST_UNCHECKED);
}

void cycleListToControl(HWND dialog, C_BLDll* bl, int control, DLG_COMBO_ITEM* list, double value, bool rewrite) {
  if (!rewrite || Kept(dialog, control)) return;
  bl->ComboData_FillByValue(dialog, control, list, value);
  comboFitDroppedWidth(GetDlgItem(dialog, control));
}

void cycleShowError(HWND dialog, C_BLDll* bl, const char* text, int control) {
  char caption[256];
  std::snprintf(caption, sizeof caption, "%s", TextAPI_Str(bl->TextTable, 1));
  MessageBoxA(dialog, text, caption, MB_OK | MB_ICONEXCLAMATION);
  if (!control) return;
  HWND field = GetDlgItem(dialog, control);
  // The dialog may have been destroyed while the message box was open; then no field is found and
  // nothing is focused.
  if (!field) return;
  SetFocus(field);
  SendMessageA(field, EM_SETSEL, 0, -1);
}
