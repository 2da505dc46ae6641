// The printout builder: one per interface object (C_BLDll::Printout). It records a whole
// document — room pages, technical pages, summary pages — into one print job writing to one
// output file, and lets the job write it as PDF or RTF at the end.
// The job and its entry are in PrintoutJob*.cpp, the shared text and table operations in
// PrintoutText*.cpp, the pages in PrintoutRoom*, PrintoutDevice*, PrintoutTechnical*,
// PrintoutCO2* and PrintoutSummary*.cpp.
#pragma once

#include "Bl/BLPageRecords.h"
#include "Bl/BLPrintoutOptions.h"

#include <cstdint>
#include <string>
#include <vector>

class C_BLDll;
class PPrint;
class StorageIO;

// One entry of a room's device list: a supply product with the number of its devices, or the
// room's exhaust device.
struct PRINTOUT_DEVICE_ENTRY {
  int32_t id;             // the first supply device of this product, or the exhaust device; 0 ends the list
  char productCode[128];  // the part's product code
  int32_t count;          // devices this entry stands for
  int32_t partType;       // 210 supply device, 220 exhaust device
};
static_assert(sizeof(PRINTOUT_DEVICE_ENTRY) == 140, "device entry layout");

// Entries of a device list, not counting the end entry after the last one.
constexpr int kPrintoutMaxDeviceEntries = 1024;

// Unit kinds of C_BLPrintout::PrintUnit.
enum PRINTOUT_UNIT_KIND {
  PRINTOUT_UNIT_LENGTH = 1,
  PRINTOUT_UNIT_AREA = 2,
  PRINTOUT_UNIT_VOLUME = 3,
  PRINTOUT_UNIT_VELOCITY = 4,
  PRINTOUT_UNIT_TEMPERATURE = 5,
  PRINTOUT_UNIT_AIRFLOW = 6,
  PRINTOUT_UNIT_AIRFLOW_PER_AREA = 7,
  PRINTOUT_UNIT_POWER = 8,
  PRINTOUT_UNIT_POWER_PER_AREA = 9,
};

// Bits of the project's printout contents flags.
enum {
  PRINTOUT_ROOM_PAGES = 1,       // room (catalogue) pages of each room
  PRINTOUT_TECHNICAL_PAGES = 2,  // technical pages of each room
  PRINTOUT_SUMMARY_PAGES = 4,    // summary pages after all rooms
  PRINTOUT_DEVICE_TABLE = 8,     // device list table on the technical pages
  PRINTOUT_CO2_DIAGRAM = 16,     // CO2 diagram on the technical pages
};

// Fonts, indices into C_BLPrintout::Fonts.
enum {
  PRINTOUT_FONT_13 = 0,
  PRINTOUT_FONT_9 = 1,
  PRINTOUT_FONT_7 = 2,
  PRINTOUT_FONT_13_BOLD = 3,
  PRINTOUT_FONT_9_BOLD = 4,
  PRINTOUT_FONT_7_BOLD = 5,
};

// Page geometry in tenths of a millimetre.
constexpr int kPrintoutPrintableWidth = 1900;
constexpr int kPrintoutTabWidth = 35;  // tab i stands at 35 x i
constexpr int kPrintoutTabs = 60;
constexpr int kPrintoutHeaderHeight = 230;
constexpr int kPrintoutFooterHeight = 170;

class C_BLPrintout {
public:
  // Every member cleared; the owner sets Owner.
  C_BLPrintout() = default;
  // Forgets the job, the stream and the owner without deleting them (End has released them).
  ~C_BLPrintout();
  C_BLPrintout(const C_BLPrintout&) = delete;
  C_BLPrintout& operator=(const C_BLPrintout&) = delete;

  // ---- the job (PrintoutJob*.cpp) ----------------------------------------------------------
  // Makes the printout the options ask for. nameBuffer is the caller's 2048-byte block: the
  // project file's path (first half) and the output folder or empty for the temporary folder
  // (second half); on return the first half holds the base name (empty for device-only
  // printouts) and the second the output file's path. 0 done; -1 a project printout without a
  // room selected for printing; -2 no contents chosen; -3 no name buffer, an output folder that
  // does not fit, no job for the output kind, or a page that failed; -4 the output file cannot
  // be opened; -5012 the job could not write the file. The room current before is current
  // again afterwards, and the project's modified flag is as it was.
  int CreatePrintout(char* nameBuffer, const char* caption, DLG_PRINTOUT_OPTIONS options);
  // Starts a printout: cleans old temporary files, names and opens the output file, installs
  // header and footer. 0, -3 or -4.
  int Begin(char* nameBuffer, const char* caption);
  // Ends a printout on every path: restores the remembered room, deletes job and stream. 0.
  int End();
  // Puts the output file's name (without extension) into the builder's name buffer. 0, or -3
  // for a null buffer or a folder too long for the name.
  int MakeFileName(char* nameBuffer);
  // Gives the output path the extension of the output kind. 0.
  int SetExtension();
  // Opens the output stream and the job, sets up page, fonts, choices and tabs. 0, -3 (no job
  // for the output kind) or -4.
  int Open(const char* caption);
  int PageSetup();     // code page, A4 portrait, margins, black lines of width 1; 0
  // The code page the printout is written in for an interface language.
  static int CodePage(int language);
  int CreateFonts();   // the six fonts in the project's printout face, else "Arial"; 0
  int LoadChoices();   // the project's contents and view flags; 0
  // Deletes this system's own temporary files that are at least hours old. 0, or -1 when no
  // file matches.
  int CleanTempFiles(int hours);
  // This system's own subfolder of the temporary folder ("" when there is none), and the prefix
  // of the temporary files it keeps there.
  static std::string OwnTempFolder();
  static constexpr char kTempFilePrefix[] = "ZeforaWebTXT";
  // The identifiers of the rooms selected for printing, in project order (ids is emptied
  // first and grows as needed). Returns the count.
  int GetRoomsToPrint(std::vector<int32_t>& ids);
  // Ends a printout into a caller's folder once the job holds more than 50 pages: 1 when it
  // did, else 0.
  int CheckPageLimit();
  int FillHeaderTexts(const char* caption);  // 0
  int GetFooterTexts();                      // 0
  int PrintHeader();                         // records the page header; its height 230
  int PrintFooter();                         // records the page footer; its height 170

  // ---- text and table operations (PrintoutText*.cpp) ---------------------------------------
  // Texts are printed as they stand, never used as formats. Tabs are tab numbers.
  void PrintLine(const char* text, int tab);
  void PrintValue(double value, int decimals, int tab);
  void PrintUnit(int unitKind, int tab);
  void PrintSectionTitle(const char* text);
  // endX 999999 stands for the printable width.
  void PrintRule(int lineWidth, int startX, int endX, int lineStyle);
  static bool IsBreakChar(char c);
  void PrintWrapped(int firstTab, int lastTab, const char* text);
  void PrintWrappedLines(const char* text, int firstTab, int lastTab);
  void PrintLabelledText(const char* label, const char* text, bool bold);
  // Row forms, each ending its line: labels at tab 4 (6 indented), texts or numbers ("%.*f" with
  // the decimals, else as noted) at tabs 22, 26, 28 or 30, units two tabs after their number.
  void PrintLabelRowBold(const char* label);  // in the 9-point bold font
  void PrintLabelRow(const char* label);
  void PrintLabelValueRow(const char* label, const char* value);
  void PrintLabelValueUnitRow(const char* label, float value, int decimals, const char* unit, bool indented = false);
  void PrintTwoValuesRow(const char* first, const char* second);
  void PrintLabelTwoValuesRow(const char* label, const char* first, const char* second);
  void PrintLabelTwoValuesUnitsRow(const char* label, float first, float second, int decimals, const char* unit,
                                   bool indented = false);
  void PrintThreeValuesRow(const char* first, const char* second, const char* third);
  void PrintLabelNumberRow(const char* label, float number);                         // "%.0f" at tab 30
  void PrintLabelThreeNumbersRow(const char* label, float first, float second, float third);  // "%.0f" "%.3f" "%.0f"
  // A blank line in the 7-point font.
  void PrintBlankLine();
  void PrintOctaveBandHeader();
  void PrintSoundRows(const DLG_DEVICE_PROPERTIES& record);
  // Fills entries (kPrintoutMaxDeviceEntries + 1 slots) with the current room's device list;
  // returns the number of devices it stands for, 0 for nothing to print.
  int BuildDeviceList(PRINTOUT_DEVICE_ENTRY* entries);
  void PrintDeviceHeading(int tab, int count, const DLG_DEVICE_PROPERTIES& record, bool bold, bool exhaust);
  void SetPrintLanguage();
  // The language text of textId, "" when the text database gives none.
  const char* TextOf(int textId) const;

  // ---- room pages (PrintoutRoom*.cpp) ------------------------------------------------------
  int PrintRoom(DLG_PRINTOUT_OPTIONS options);      // 0
  int PrintProjectBlock();                          // 0
  int PrintRoomBlock();                             // 0
  int PrintRoomBody(DLG_PRINTOUT_OPTIONS options);  // 0, or -1 without a device to print

  // ---- device blocks (PrintoutDevice*.cpp) -------------------------------------------------
  int PrintDevicePage(DLG_DEVICE_PROPERTIES record, int partType, int deviceOnly);  // 0
  int PrintSoundTable(DLG_DEVICE_PROPERTIES record);                                // 0
  int PrintProductPicture(DLG_DEVICE_PROPERTIES record);  // 0, or -1 without a picture file
  int PrintProductData(DLG_DEVICE_PROPERTIES record);     // 0
  // The lines of the current font that the picture and data blocks take with their titles line.
  int ProductBlockLines();

  // ---- technical pages (PrintoutTechnical*.cpp), CO2 block (PrintoutCO2*.cpp) --------------
  int PrintTechnicalPages();       // 0, or the negative result of PrintDeviceTableAndViews
  int PrintDeviceTableAndViews();  // device table, model views and sound note; 0
  int PrintCO2Diagram();           // 0

  // ---- summary pages (PrintoutSummary*.cpp) ------------------------------------------------
  int PrintSummaryPage(bool first);  // 0
  int PrintRoomSummary();            // 0, or -1 when the room has no device entry

  // ---- members ------------------------------------------------------------------------------
  StorageIO* Output = nullptr;          // the open output file; owned, deleted by End
  PPrint* Job = nullptr;                // the print job; owned, deleted by End
  char OutputPath[1024] = {};           // the output file's path
  int32_t Fonts[6] = {};                // PRINTOUT_FONT_* handles
  int32_t ContentsFlags = 0;            // PRINTOUT_* bits of the project
  int32_t ViewFlags = 0;                // the project's printout view flags
  int32_t TabTable[kPrintoutTabs] = {};
  int16_t PrintLanguage = 0;            // kept by SetPrintLanguage
  int16_t PreviousLanguage = 0;         // kept by SetPrintLanguage
  int32_t RememberedRoom = 0;           // the room current when the printout started; 0 none
  char ProjectFileName[1024] = {};      // header: base name of the project file
  char CaptionText[255] = {};           // header: the caller's caption
  char Date[255] = {};                  // header: today's date
  char TechnicalDbLine[255] = {};       // header: the technical database and its date
  char FooterCompany[255] = {};         // footer texts of the technical database
  char FooterWeb[255] = {};
  char NameBuffer[2048] = {};           // the builder's copy of the caller's name block
  int32_t TempFolder = 0;               // 1 when the output goes to the temporary folder
  int32_t Stop = 0;                     // 1 once the page limit ended the printout
  int32_t PictureCounter = 0;           // numbers the rendered pictures; 1 at Begin and End
  C_BLDll* Owner = nullptr;             // the interface object holding this builder; not owned
  int32_t OutputKind = 0;               // PPRINTER_PDF or PPRINTER_RTF while a job is open
  uint8_t ModifiedBefore = 0;           // the project's modified flag when the printout started
};

// Header and footer callbacks of the job: the builder is the job's user parameter. The height
// recorded, or -1 without a builder.
int PrintoutHeaderCallback(PPrint* job);
int PrintoutFooterCallback(PPrint* job);
