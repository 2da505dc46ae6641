// The parts of the record cycle that do not depend on the record: reading fields, rewriting a
// control only when its field changed, and showing an error.
#include "pagecycle.h"

#include "Bl/BLDll.h"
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
  GetDlgItemTextA(dialog, control, text, sizeof text);
  return text;
}

// The text as a number: blanks around it allowed, a comma taken for the point; false for
// anything else (empty included).
bool ReadNumber(const std::string& text, double* value) {
  std::string s = text;
  for (char& c : s)
    if (c == ',') c = '.';
  const char* start = s.c_str();
  while (*start == ' ') ++start;
  if (!*start) return false;
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(start, &end);
  if (end == start || errno == ERANGE || !std::isfinite(v)) return false;
  while (*end == ' ') ++end;
  if (*end) return false;
  *value = v;
  return true;
}

std::string FormatNumber(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

}  // namespace

void FieldReader::Refuse(int control, double minimum, double maximum, int decimals, LONG label) {
  if (refusedControl_) return;
  refusedControl_ = control;
  minimum_ = minimum;
  maximum_ = maximum;
  decimals_ = decimals;
  label_ = label;
}

double FieldReader::Number(int control, double current, double minimum, double maximum, LONG label) {
  double v;
  if (ReadNumber(ControlText(dialog_, control), &v) && v >= minimum && v <= maximum) return v;
  Refuse(control, minimum, maximum, 2, label);
  return current;
}

int32_t FieldReader::Integer(int control, int32_t current, int32_t minimum, int32_t maximum, LONG label) {
  double v;
  if (ReadNumber(ControlText(dialog_, control), &v) && v == std::floor(v) && v >= minimum && v <= maximum)
    return static_cast<int32_t>(v);
  Refuse(control, minimum, maximum, 0, label);
  return current;
}

void FieldReader::Text(int control, char* buffer, size_t size) {
  if (!size) return;
  std::memset(buffer, 0, size);
  GetDlgItemTextA(dialog_, control, buffer, static_cast<int>(size > INT_MAX ? INT_MAX : size));
}

int32_t FieldReader::Check(int control) { return IsDlgButtonChecked(dialog_, control) == BST_CHECKED ? 1 : 0; }

std::string FieldReader::RefusalText(C_BLDll* bl) const {
  std::string text = TextAPI_Str(bl->TextTable, 30059);
  if (label_) text += std::string(" ") + TextAPI_Str(bl->TextTable, label_);
  text += " (" + FormatNumber(minimum_, decimals_) + " ... " + FormatNumber(maximum_, decimals_) + ")";
  return text;
}

void cycleTextToControl(HWND dialog, int control, const char* text, const char* shown) {
  if (shown && std::strcmp(text, shown) == 0) return;
  SetDlgItemTextA(dialog, control, text);
}

void cycleNumberToControl(HWND dialog, int control, double value, int decimals, bool rewrite) {
  if (rewrite) SetDlgItemTextA(dialog, control, FormatNumber(value, decimals).c_str());
}

void cycleCheckToControl(HWND dialog, int control, int32_t value, bool rewrite) {
  if (rewrite) CheckDlgButton(dialog, control, value ? BST_CHECKED : BST_UNCHECKED);
}

void cycleShowError(HWND dialog, C_BLDll* bl, const char* text, int control) {
  char caption[256];
  std::snprintf(caption, sizeof caption, "%s", TextAPI_Str(bl->TextTable, 1));
  MessageBoxA(dialog, text, caption, MB_OK | MB_ICONEXCLAMATION);
  if (!control) return;
  HWND field = GetDlgItem(dialog, control);
  if (!field) return;
  SetFocus(field);
  SendMessageA(field, EM_SETSEL, 0, -1);
}
