// The printout's shared text operations: text and values at tab stops, unit labels, section
// titles, rules and word-wrapped texts. Texts from the databases and the project are printed as
// they stand: every text goes to the job as the argument of "%s".
#include "Printout/BLPrintout.h"

#include "Bl/BLDll.h"
#include "Bl/BLUnits.h"
#include "PPrint.h"
#include "PText/TextAPI.h"
#include "Classes/DBProject.h"

#include <cstdio>
#include <cstring>
#include <string>

// Puts text, numbers, units, lines and wrapped paragraphs into the print job, with the row helpers
// built on PrintLine and fixed tabs. PrintLine leaves the line open, so several calls fill one
// line until NewLine ends it; the row helpers, PrintRule and PrintWrapped end their own line.
// Helpers that change the font put the earlier one back before returning. Texts come from the
// owner's text table, whose language SetPrintLanguage selects, and a missing text becomes an empty
// string.
const char* C_BLPrintout::TextOf(int textId) const {
  const char* text = Owner->GetStrParam(textId, nullptr);
  return text ? text : "";
}

void C_BLPrintout::PrintLine(const char* text, int tab) { Job->PrintText(tab, PPRINT_LEFT, "%s", text ? text : ""); }

void C_BLPrintout::PrintValue(double value, int decimals, int tab) {
  char text[128];
  C_BLUnits::FormatValue(text, sizeof(text), value, decimals);
  PrintLine(text, tab);
}

// The length setting alone decides between feet and metres for area, volume, velocity and power
// per area too; airflow labels follow the flow setting. An unknown kind prints an empty text.
void C_BLPrintout::PrintUnit(int unitKind, int tab) {
  const C_BLSettings& settings = Owner->Settings;
  const bool feet = settings.LengthUnit == BL_UNIT_FT;
  const int flow = settings.FlowUnit;
  // Each text copied at once: the next one may reuse the text database's buffer.
  const auto text = [this](int textId) { return std::string(TextOf(textId)); };
  std::string label;
  switch (unitKind) {
  case PRINTOUT_UNIT_LENGTH:
    label = "[" + text(feet ? 30049 : 30001) + "]";
    break;
  case PRINTOUT_UNIT_AREA:
    label = "[" + text(feet ? 30052 : 30055) + "]";
    break;
  case PRINTOUT_UNIT_VOLUME:
    label = "[" + text(feet ? 30057 : 30056) + "]";
    break;
  case PRINTOUT_UNIT_VELOCITY:
    label = "[" + text(feet ? 30049 : 30001) + "/s]";
    break;
  case PRINTOUT_UNIT_TEMPERATURE:
    label = "[" + text(settings.TemperatureUnit == BL_UNIT_DEGF ? 30033 : 30023) + "]";
    break;
  case PRINTOUT_UNIT_AIRFLOW:
    // The flow unit's number doubles as the id of its text, so it goes straight to the text
    // lookup. A setting other than m3/h or cfm is labelled as l/s.
    label = "[" + text(flow == BL_UNIT_M3H || flow == BL_UNIT_CFM ? flow : BL_UNIT_LS) + "]";
    break;
  case PRINTOUT_UNIT_AIRFLOW_PER_AREA:
    label = "[" + text(flow == BL_UNIT_M3H ? 30060 : flow == BL_UNIT_CFM ? 30061 : 30027) + "]";
    break;
  case PRINTOUT_UNIT_POWER:
    label = "[" + text(30024) + "]";
    break;
  case PRINTOUT_UNIT_POWER_PER_AREA:
    label = "[" + text(30024) + "/" + text(feet ? 30052 : 30055) + "]";
    break;
  default:
    break;
  }
  PrintLine(label.c_str(), tab);
}

void C_BLPrintout::PrintSectionTitle(const char* text) {
  PPrintSettingsHolder settings(Job);
  Job->SetLineWidth(4);
  Job->SetLineStyle(0);
  const int width = Job->GetPrintableWidth();
  Job->StartDrawing(0, width, 20);
  Job->DrawLine(0, 0, width, 0);
  Job->StopDrawing();
  const int previous = Job->SetFont(Fonts[PRINTOUT_FONT_13]);
  PrintLine(text, 0);
  Job->SetFont(previous);
}

void C_BLPrintout::PrintRule(int lineWidth, int startX, int endX, int lineStyle) {
  PPrintSettingsHolder settings(Job);
  Job->SetLineWidth(lineWidth);
  Job->SetLineStyle(lineStyle);
  // 999999 stands for the full printable width, which is known only from the job at this point.
  if (endX == 999999)
    endX = Job->GetPrintableWidth();
  Job->StartDrawing(0, endX, lineWidth + 15);
  Job->DrawLine(startX, 2, endX, 2);
  Job->StopDrawing();
  // An RTF line that holds only a drawing takes no height of its own.
  if (OutputKind == PPRINTER_RTF)
    PrintLine(" ", 0);
  Job->NewLine(1);
}

bool C_BLPrintout::IsBreakChar(char c) { return c == ' ' || c == '.' || c == ',' || c == ':'; }

// Breaks greedily: at each break character the text since lineStart is measured, and if it is too
// wide the line is printed up to the previous break. With equally wide characters and space for 6,
// "aa bb cc" is still within the width at "aa bb "; at the end 8 exceeds 6, so "aa bb " is printed
// and "cc" follows on the next line.
void C_BLPrintout::PrintWrapped(int firstTab, int lastTab, const char* text) {
  const std::string all = text ? text : "";
  const int width = Job->GetTabPos(lastTab) - Job->GetTabPos(firstTab);
  const auto print = [this, firstTab](const std::string& part) {
    Job->PrintText(firstTab, PPRINT_LEFT | PPRINT_HORIZONTAL, "%s", part.c_str());
  };
  size_t lineStart = 0;
  size_t breakEnd = 0;  // one past the last break point of the current line; 0 none yet
  for (size_t i = 0; i < all.size(); i++) {
    // The last character counts as a break point too, otherwise a final word would never be
    // measured and could run past the width.
    if (!IsBreakChar(all[i]) && i + 1 != all.size())
      continue;
    // Wrap at the previous break point once the line runs wider; a word wider than the whole
    // width has no earlier break point on its line and stays there, running past the last tab.
    if (breakEnd > lineStart && Job->GetTextWidth(all.substr(lineStart, i + 1 - lineStart).c_str()) > width) {
      print(all.substr(lineStart, breakEnd - lineStart));
      Job->NewLine(1);
      // The next line starts right behind the break character, which stays on the line above, so
      // no character is lost or printed twice.
      lineStart = breakEnd;
    }
    breakEnd = i + 1;
  }
  if (lineStart < all.size())
    print(all.substr(lineStart));
  Job->NewLine(1);
}

// Splits at "\r\n" only and wraps each piece separately. Null prints nothing, while an empty text
// still ends the line. An empty piece in the middle gives a blank line: "a\r\n\r\nb" takes three
// lines.
void C_BLPrintout::PrintWrappedLines(const char* text, int firstTab, int lastTab) {
  if (text == nullptr)
    return;
  if (text[0] == '\0') {
    Job->NewLine(1);
    return;
  }
  // Any length is wrapped in full (a project note holds up to 8191 characters).
  const std::string all = text;
  size_t start = 0;
  for (;;) {
    const size_t end = all.find("\r\n", start);
    PrintWrapped(firstTab, lastTab, all.substr(start, end == std::string::npos ? std::string::npos : end - start).c_str());
    if (end == std::string::npos)
      break;
    start = end + 2;
    // A "\r\n" at the very end adds no further blank line.
    if (start == all.size())
      break;
  }
}

void C_BLPrintout::PrintLabelledText(const char* label, const char* text, bool bold) {
  // The -1 is only a filler: the font is put back under the same condition under which it was
  // changed.
  const int previous = bold ? Job->SetFont(Fonts[PRINTOUT_FONT_9_BOLD]) : -1;
  PrintLine(label, 0);
  if (bold)
    Job->SetFont(previous);
  // The label's line is still open here. PrintWrappedLines does nothing for null, so the line feed
  // has to come from this branch; otherwise the text starts at tab 8 beside the label.
  if (text == nullptr || text[0] == '\0')
    Job->NewLine(1);
  else
    PrintWrappedLines(text, 8, 54);
}

namespace {

// Returns a string by value, so a c_str() taken from it inside a call lasts until that call has
// finished.
std::string Fixed(float value, int decimals) {
  char text[128];
  std::snprintf(text, sizeof(text), "%.*f", decimals, static_cast<double>(value));
  return text;
}

}  // namespace

void C_BLPrintout::PrintLabelRowBold(const char* label) {
  const int previous = Job->SetFont(Fonts[PRINTOUT_FONT_9_BOLD]);
  PrintLabelRow(label);
  Job->SetFont(previous);
}

void C_BLPrintout::PrintLabelRow(const char* label) {
  PrintLine(label, 4);
  Job->NewLine(1);
}

void C_BLPrintout::PrintLabelValueRow(const char* label, const char* value) {
  PrintLine(label, 4);
  PrintLine(value, 22);
  Job->NewLine(1);
}

void C_BLPrintout::PrintLabelValueUnitRow(const char* label, float value, int decimals, const char* unit,
                                          bool indented) {
  PrintLine(label, indented ? 6 : 4);
  PrintLine(Fixed(value, decimals).c_str(), 22);
  PrintLine(unit, 24);
  Job->NewLine(1);
}

void C_BLPrintout::PrintTwoValuesRow(const char* first, const char* second) {
  PrintLine(first, 22);
  PrintLine(second, 28);
  Job->NewLine(1);
}

void C_BLPrintout::PrintLabelTwoValuesRow(const char* label, const char* first, const char* second) {
  PrintLine(label, 4);
  // Label and values share a line because the label is printed without a line feed;
  // PrintTwoValuesRow supplies it.
  PrintTwoValuesRow(first, second);
}

void C_BLPrintout::PrintLabelTwoValuesUnitsRow(const char* label, float first, float second, int decimals,
                                               const char* unit, bool indented) {
  PrintLine(label, indented ? 6 : 4);
  PrintLine(Fixed(first, decimals).c_str(), 22);
  PrintLine(unit, 24);
  PrintLine(Fixed(second, decimals).c_str(), 28);
  PrintLine(unit, 30);
  Job->NewLine(1);
}

void C_BLPrintout::PrintThreeValuesRow(const char* first, const char* second, const char* third) {
  PrintLine(first, 22);
  PrintLine(second, 26);
  PrintLine(third, 30);
  Job->NewLine(1);
}

// The number stands at tab 30, under the third column of PrintThreeValuesRow.
void C_BLPrintout::PrintLabelNumberRow(const char* label, float number) {
  PrintLine(label, 4);
  PrintLine(Fixed(number, 0).c_str(), 30);
  Job->NewLine(1);
}

void C_BLPrintout::PrintLabelThreeNumbersRow(const char* label, float first, float second, float third) {
  PrintLine(label, 4);
  // Only the middle number has decimals: 1250, 0.5 and 30 print as "1250", "0.500" and "30".
  PrintThreeValuesRow(Fixed(first, 0).c_str(), Fixed(second, 3).c_str(), Fixed(third, 0).c_str());
}

void C_BLPrintout::PrintBlankLine() {
  // The small font is set before the line feeds and restored after them, so the whole gap is made
  // in it.
  const int previous = Job->SetFont(Fonts[PRINTOUT_FONT_7]);
  Job->NewLine(1);
  PrintLine(" ", 0);
  Job->NewLine(1);
  Job->SetFont(previous);
}

void C_BLPrintout::SetPrintLanguage() {
  const int language = Owner->Project ? Owner->Project->Language : 0;
  // Without a project the language is 0, and values up to 1500 all become 1512; 1501 and above are
  // kept.
  PrintLanguage = static_cast<int16_t>(language <= 1500 ? 1512 : language);
  PreviousLanguage = TextAPI_SetLng(Owner->TextTable, PrintLanguage);
}
