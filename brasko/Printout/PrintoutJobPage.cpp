// The printout's page set-up: code page, paper and margins, the six fonts, and the page header
// (page number, logo, caption, technical database, date, project file) and footer (company and
// web texts of the technical database).
#include "Printout/BLPrintout.h"

#include "Bl/BLDll.h"
#include "Bl/BLText.h"
#include "Bl/internal/BLDataFolder.h"
#include "Classes/DBProject.h"
#include "PLib/DateTypes.h"
#include "PLib/Dates.h"
#include "PPrint.h"
#include "PTech/PTech.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Prepares everything that looks the same on each page and draws the page header and footer. When
// the job is opened, the page format is set and the fonts created; then the header and footer
// texts are gathered once into members and two callbacks are registered. From then on the job
// calls back through its user parameter, and the drawing methods only read those stored texts and
// font handles. The texts must therefore be filled before the first page begins.
constexpr size_t kHalf = 1024;

// Header texts inside the header's drawing area: x for RTF and PDF output, y, flags.
struct HeaderText {
  // Both x positions are kept because the choice depends on the output kind, which is known only
  // while drawing; the flags go to DrawText unchanged.
  int rtfX, pdfX, y, flags;
};
constexpr HeaderText kCaptionAt = {105, 420, 20, 17};
constexpr HeaderText kTechnicalDbAt = {105, 420, 50, 17};
constexpr HeaderText kDateAt = {105, 420, 120, 17};
constexpr HeaderText kProjectFileAt = {1190, 1400, 120, 18};

}  // namespace

// Maps a language id to the Windows code page for its script: 1250 Central European, 1257 Baltic,
// 1251 Cyrillic. An id not listed gets Western 1252, so a new language with another script needs
// its own case; 1525, for example, gives 1257.
int C_BLPrintout::CodePage(int language) {
  switch (language) {
  case 1518: case 1520: case 1522: case 1530: case 1532: case 1533: case 1534: case 1535:
    return 1250;
  case 1525: case 1526: case 1527:
    return 1257;
  case 1528: case 1531:
    return 1251;
  default:
    return 1252;
  }
}

int C_BLPrintout::PageSetup() {
  Job->SetCodePage(CodePage(Owner->Settings.LanguageId));
  Job->SetPageFormat(4, 1);
  Job->SetMargins(150, 50, 70, 50);
  Job->SetColor(0);
  Job->SetLineWidth(1);
  Job->SetLineStyle(0);
  return 0;
}

int C_BLPrintout::CreateFonts() {
  char face[128] = "";
  if (Owner->Project)
    BL_CopyText(face, Owner->Project->FontName);
  // Without a project, or with one that names no font, Arial is used.
  if (face[0] == '\0')
    BL_CopyText(face, "Arial");
  const struct {
    int slot, size, style;
  } fonts[] = {{PRINTOUT_FONT_13, 13, 0}, {PRINTOUT_FONT_13_BOLD, 13, 1}, {PRINTOUT_FONT_9, 9, 0},
               {PRINTOUT_FONT_9_BOLD, 9, 1},  {PRINTOUT_FONT_7, 7, 0},      {PRINTOUT_FONT_7_BOLD, 7, 1}};
  for (const auto& font : fonts) {
    int handle = Job->CreateFont(face, font.size, font.style);
    // The fallback is made font by font, so one size or style the chosen face cannot supply does
    // not change the others.
    if (handle < 0)
      handle = Job->CreateFont("Arial", font.size, font.style);
    Fonts[font.slot] = handle;
  }
  Job->SetTextColor(0);
  Job->SetFont(Fonts[PRINTOUT_FONT_9]);
  return 0;
}

int C_BLPrintout::FillHeaderTexts(const char* caption) {
  // The first half of NameBuffer holds the base name, already stripped of its path by
  // MakeFileName, so the header shows no folder.
  BL_CopyText(ProjectFileName, NameBuffer);
  BL_CopyText(CaptionText, caption);
  btdate today;
  btdate_today(&today);
  BL_CopyText(Date, Date_ToStr(today.year, today.month, today.day));

  // Emptied first, so a label too long to fit with its date leaves an empty line instead of a cut
  // one.
  TechnicalDbLine[0] = '\0';
  const std::string label = TextOf(30095);
  const std::string file = BL_DataFolder(Owner->Settings.ProgramDir) + "\\KTTechnicalData.db";
  WIN32_FILE_ATTRIBUTE_DATA data;
  SYSTEMTIME written;
  FILETIME local;
  // The conversions run only if the file was found, and a failure of any of the three calls leads
  // to the "Not found!" text. The date is the last write in local time, without leading zeros: 5
  // March 2020 gives 5.3.2020.
  if (GetFileAttributesExA(file.c_str(), GetFileExInfoStandard, &data) &&
      FileTimeToLocalFileTime(&data.ftLastWriteTime, &local) && FileTimeToSystemTime(&local, &written)) {
    char date[32];
    snprintf(date, sizeof(date), "%i.%i.%i", written.wDay, written.wMonth, written.wYear);
    // The 4 covers the three characters of " - " and one to spare.
    if (label.size() + strlen(date) + 4 <= sizeof(TechnicalDbLine) - 1)
      snprintf(TechnicalDbLine, sizeof(TechnicalDbLine), "%s - %s", label.c_str(), date);
  } else {
    snprintf(TechnicalDbLine, sizeof(TechnicalDbLine), "%s - Not found!", label.c_str());
  }
  return 0;
}

// Without an open technical database both footer texts are empty, and the footer still prints its
// lines.
int C_BLPrintout::GetFooterTexts() {
  char cls[] = "clB", company[] = "FooterCompany", web[] = "FooterWWW", none[] = "";
  BL_CopyText(FooterCompany, Owner->TechDb ? Tech_GetStringAtt(Owner->TechDb, cls, company, 1504, none) : none);
  BL_CopyText(FooterWeb, Owner->TechDb ? Tech_GetStringAtt(Owner->TechDb, cls, web, 1504, none) : none);
  return 0;
}

// The rule under the header and above the footer: a line across the printable width.
static void PrintFullRule(PPrint* job) {
  // The line lies at half the height of a 20-unit area, leaving equal space above and below it.
  const int width = job->GetPrintableWidth();
  job->StartDrawing(0, width, 20);
  job->DrawLine(0, 10, width, 10);
  job->StopDrawing();
}

// Colour, line and font are set anew because a page can begin in the middle of the body, whatever
// settings are then in use.
int C_BLPrintout::PrintHeader() {
  PPrintSettingsHolder settings(Job);
  Job->SetTextColor(0);
  Job->SetColor(0);
  Job->SetLineWidth(1);
  Job->SetLineStyle(0);

  // The page number: the job writes each page's number in place of the placeholder. The header
  // is recorded apart from the body, so its first text selects its font itself.
  Job->SetFont(Fonts[PRINTOUT_FONT_9]);
  Job->PrintText(52, PPRINT_RIGHT, "%s", Owner->GetStrParam(82739, "%s", PPRINT_CURRENT_PAGE));
  Job->NewLine(1);

  const std::string logo = std::string(Owner->Settings.ProgramDir) + "\\Pictures\\TarselLogo.bmp";
  Job->PrintImage(3, logo.c_str(), 500, 160, false);

  const bool rtf = OutputKind == PPRINTER_RTF;
  // The area spans 34 tab steps for RTF and 28 otherwise, so it relies on the tab table that Open
  // sets.
  Job->StartDrawing(12, Job->GetTabPos(40) - Job->GetTabPos(rtf ? 6 : 12), 150);
  const auto text = [this, rtf](const HeaderText& at, int font, const char* value) {
    Job->SetFont(Fonts[font]);
    Job->DrawText(rtf ? at.rtfX : at.pdfX, at.y, at.flags, "%s", value);
  };
  text(kCaptionAt, PRINTOUT_FONT_9, CaptionText);
  text(kTechnicalDbAt, PRINTOUT_FONT_7, TechnicalDbLine);
  text(kDateAt, PRINTOUT_FONT_9, Date);
  text(kProjectFileAt, PRINTOUT_FONT_7, ProjectFileName);
  Job->SetFont(Fonts[PRINTOUT_FONT_9]);
  Job->StopDrawing();
  Job->NewLine(1);
  PrintFullRule(Job);
  return kPrintoutHeaderHeight;
}

int C_BLPrintout::PrintFooter() {
  PPrintSettingsHolder settings(Job);
  Job->SetTextColor(0);
  Job->SetColor(0);
  Job->SetLineWidth(1);
  Job->SetLineStyle(0);
  Job->SetFont(Fonts[PRINTOUT_FONT_7]);
  PrintFullRule(Job);
  Job->NewLine(1);
  PrintLine(FooterCompany, 0);
  // Printed before the line feed, so it shares the company text's line, starting at tab 41.
  PrintLine(FooterWeb, 41);
  Job->NewLine(1);
  PrintLine(" ", 0);
  Job->NewLine(1);
  return kPrintoutFooterHeight;
}

// Begin stores the printout as the job's user parameter before registering this; without one, -1
// is returned and nothing is drawn.
int PrintoutHeaderCallback(PPrint* job) {
  auto* printout = static_cast<C_BLPrintout*>(job->GetUserParam());
  return printout ? printout->PrintHeader() : -1;
}

int PrintoutFooterCallback(PPrint* job) {
  auto* printout = static_cast<C_BLPrintout*>(job->GetUserParam());
  return printout ? printout->PrintFooter() : -1;
}
