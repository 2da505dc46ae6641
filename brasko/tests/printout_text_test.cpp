// The printout's text and table operations recorded into a job that logs them: unit labels,
// wrapping, labelled texts, section titles and rules, the octave-band rows, the device list of a
// room (counted by product code) and the heading of a device entry.
#include "printout_test_support.h"

#include "Bl/BLText.h"
#include "Classes/DBExhDevice.h"
#include "Classes/DBProject.h"
#include "Classes/DBRoom.h"
#include "Classes/DBSupDevice.h"
#include "PText/TextAPI.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using printouttest::PrintoutFixture;
using Lines = std::vector<std::string>;

class PrintoutText : public PrintoutFixture {
protected:
  DB_Room* room() const { return bl_->Project->GetCurrentRoom(); }
  // Expected labels are looked up by id, so the tests hold whatever wording the text database has.
  std::string text(int id) const { return bl_->GetStrParam(id, nullptr); }
};

// Each row sets all three units, so none is inherited from the row before. The last row has a kind
// that matches no unit: its label is empty, yet one text operation is still logged.
TEST_F(PrintoutText, UnitLabelsFollowTheSettings) {
  const struct {
    int kind, length, flow, temperature;
    const char* label;
  } cases[] = {
      {PRINTOUT_UNIT_LENGTH, BL_UNIT_M, BL_UNIT_LS, BL_UNIT_DEGC, "[#30001]"},
      {PRINTOUT_UNIT_LENGTH, BL_UNIT_FT, BL_UNIT_LS, BL_UNIT_DEGC, "[#30049]"},
      {PRINTOUT_UNIT_VELOCITY, BL_UNIT_M, BL_UNIT_LS, BL_UNIT_DEGC, "[#30001/s]"},
      {PRINTOUT_UNIT_VELOCITY, BL_UNIT_FT, BL_UNIT_LS, BL_UNIT_DEGC, "[#30049/s]"},
      {PRINTOUT_UNIT_TEMPERATURE, BL_UNIT_M, BL_UNIT_LS, BL_UNIT_DEGF, "[#30033]"},
      {PRINTOUT_UNIT_TEMPERATURE, BL_UNIT_M, BL_UNIT_LS, BL_UNIT_DEGC, "[#30023]"},
      {PRINTOUT_UNIT_AIRFLOW, BL_UNIT_M, BL_UNIT_M3H, BL_UNIT_DEGC, "[#30030]"},
      {PRINTOUT_UNIT_AIRFLOW, BL_UNIT_M, BL_UNIT_CFM, BL_UNIT_DEGC, "[#30032]"},
      {PRINTOUT_UNIT_AIRFLOW, BL_UNIT_M, BL_UNIT_LS, BL_UNIT_DEGC, "[#82722]"},
      {PRINTOUT_UNIT_AIRFLOW_PER_AREA, BL_UNIT_M, BL_UNIT_M3H, BL_UNIT_DEGC, "[#30060]"},
      {PRINTOUT_UNIT_AIRFLOW_PER_AREA, BL_UNIT_M, BL_UNIT_CFM, BL_UNIT_DEGC, "[#30061]"},
      {PRINTOUT_UNIT_AIRFLOW_PER_AREA, BL_UNIT_M, BL_UNIT_LS, BL_UNIT_DEGC, "[#30027]"},
      {PRINTOUT_UNIT_AREA, BL_UNIT_FT, BL_UNIT_LS, BL_UNIT_DEGC, "[#30052]"},
      {PRINTOUT_UNIT_AREA, BL_UNIT_M, BL_UNIT_LS, BL_UNIT_DEGC, "[#30055]"},
      {PRINTOUT_UNIT_VOLUME, BL_UNIT_FT, BL_UNIT_LS, BL_UNIT_DEGC, "[#30057]"},
      {PRINTOUT_UNIT_VOLUME, BL_UNIT_M, BL_UNIT_LS, BL_UNIT_DEGC, "[#30056]"},
      {PRINTOUT_UNIT_POWER, BL_UNIT_M, BL_UNIT_LS, BL_UNIT_DEGC, "[#30024]"},
      {PRINTOUT_UNIT_POWER_PER_AREA, BL_UNIT_M, BL_UNIT_LS, BL_UNIT_DEGC, "[#30024/#30055]"},
      {PRINTOUT_UNIT_POWER_PER_AREA, BL_UNIT_FT, BL_UNIT_LS, BL_UNIT_DEGC, "[#30024/#30052]"},
      {10, BL_UNIT_M, BL_UNIT_LS, BL_UNIT_DEGC, ""},
  };
  for (const auto& c : cases) {
    bl_->Settings.LengthUnit = c.length;
    bl_->Settings.FlowUnit = c.flow;
    bl_->Settings.TemperatureUnit = c.temperature;
    job_.log.clear();
    printout_->PrintUnit(c.kind, 7);
    // "#n" in the expected label stands for text n of the text database.
    std::string expected = c.label;
    // Each pass replaces one mark of six characters, '#' and five digits: "[#30024/#30055]" takes
    // two passes, first 30024, then 30055. The loop ends when no '#' is left, so the texts looked
    // up must not contain one themselves.
    for (size_t at; (at = expected.find('#')) != std::string::npos;)
      expected.replace(at, 6, text(std::stoi(expected.substr(at + 1, 5))));
    EXPECT_EQ(job_.log, Lines{"text 7 1 " + expected}) << c.kind << " " << c.length;
  }
}

TEST_F(PrintoutText, ValuesAreFormattedAndTextsPrintedAsTheyStand) {
  printout_->PrintValue(12.345, 2, 3);
  printout_->PrintValue(-0.26, 1, 4);
  // The percent signs must arrive unchanged: a line is printed as data, never used as a format
  // string.
  printout_->PrintLine("100 %s %n %d", 5);
  EXPECT_EQ(job_.log, (Lines{"text 3 1 12.35", "text 4 1 -0.3", "text 5 1 100 %s %n %d"}));
}

// A line takes words while they fit in 17 characters. "the quick brown " is 16 long and "fox"
// would make it 19, so the break falls before "fox"; "fox jumps over it" is exactly 17 and stays
// whole. In the third case the break comes after the full stop, without any space there.
TEST_F(PrintoutText, WrappingBreaksAtTheLastBreakPointThatFits) {
  // Tabs 0 to 10: 350 units, 17 characters of 20.
  const struct {
    const char* text;
    // The space at a break stays at the end of its line, so the lines joined together give the
    // text back without loss.
    Lines lines;
  } cases[] = {
      {"short text", {"short text"}},
      {"the quick brown fox jumps over it", {"the quick brown ", "fox jumps over it"}},
      {"one,two:three.four five six seven", {"one,two:three.", "four five six ", "seven"}},
      // A word wider than the space stays on its own line, running past the last tab.
      {"a supercalifragilistic word", {"a ", "supercalifragilistic ", "word"}},
      {"supercalifragilistic", {"supercalifragilistic"}},
      {"", {}},
  };
  for (const auto& c : cases) {
    job_.log.clear();
    printout_->PrintWrapped(0, 10, c.text);
    Lines expected;
    for (size_t i = 0; i < c.lines.size(); i++) {
      expected.push_back("text 0 17 " + c.lines[i]);
      expected.push_back("newline");
    }
    // An empty text prints no text operation but still ends one line.
    if (c.lines.empty())
      expected.push_back("newline");
    EXPECT_EQ(job_.log, expected) << c.text;
  }
}

TEST_F(PrintoutText, TextsOfSeveralLinesAreWrappedLineByLine) {
  printout_->PrintWrappedLines("first line\r\nsecond line is longer than that\r\nthird", 0, 10);
  // The carriage return and line feed count as one line end and neither is printed. The second
  // line is wrapped again on its own, as "second line is " is 15 characters and "longer" does not
  // fit after it, which makes four printed lines from three.
  EXPECT_EQ(job_.Texts(), (Lines{"first line", "second line is ", "longer than that", "third"}));
  EXPECT_EQ(job_.Lines("newline").size(), 4u);

  job_.log.clear();
  // Null prints nothing at all, while the empty string below still takes up one line.
  printout_->PrintWrappedLines(nullptr, 0, 10);
  EXPECT_TRUE(job_.log.empty());
  printout_->PrintWrappedLines("", 0, 10);
  EXPECT_EQ(job_.log, Lines{"newline"});

  // A project note of 8191 characters on one line is printed whole, none of it lost.
  job_.log.clear();
  std::string note;
  // Seven characters are added at a time, so the loop stops at 8197 and the resize cuts the note
  // to exactly 8191. The "%s" in each word would show if the note were ever taken as a format.
  while (note.size() < 8191)
    note += "word%s ";
  note.resize(8191);
  printout_->PrintWrappedLines(note.c_str(), 8, 54);
  // Joining the pieces works as a comparison because wrapping keeps the spaces at the breaks.
  std::string printed;
  for (const std::string& line : job_.Texts())
    printed += line;
  EXPECT_EQ(printed, note);
}

TEST_F(PrintoutText, LabelledTextsTakeTheBoldFontForTheLabelOnly) {
  printout_->PrintLabelledText("Note:", "a b", true);
  EXPECT_EQ(job_.log, (Lines{"font 5", "text 0 1 Note:", "font 0", "text 8 17 a b", "newline"}));
  job_.log.clear();
  // Without bold no font operation is logged, and an empty text leaves out its own operation but
  // not the newline.
  printout_->PrintLabelledText("Note:", "", false);
  EXPECT_EQ(job_.log, (Lines{"text 0 1 Note:", "newline"}));
}

// Every row form puts its label and values at its own tabs and ends the line; texts are printed
// as they stand.
TEST_F(PrintoutText, RowFormsPutTheirPartsAtFixedTabs) {
  // A lambda cannot capture the member printout_ by name, so the pointer is copied into a local
  // first.
  C_BLPrintout* p = printout_;
  const struct {
    const char* form;
    std::function<void()> print;
    // The numbers also pin the rounding: 12.5 without decimals gives 12 and 1.25 with one gives
    // 1.2, since both are exact ties and go to the even digit. In the row of three numbers the
    // middle one has three decimals and the outer two have none.
    Lines log;
  } cases[] = {
      {"bold label", [p] { p->PrintLabelRowBold("Head"); }, {"font 5", "text 4 1 Head", "newline", "font 0"}},
      {"label", [p] { p->PrintLabelRow("%s"); }, {"text 4 1 %s", "newline"}},
      {"label, value", [p] { p->PrintLabelValueRow("Size", "200x100"); },
       {"text 4 1 Size", "text 22 1 200x100", "newline"}},
      {"label, value, unit", [p] { p->PrintLabelValueUnitRow("Flow", 12.345f, 2, "l/s"); },
       {"text 4 1 Flow", "text 22 1 12.35", "text 24 1 l/s", "newline"}},
      {"indented label, value, unit", [p] { p->PrintLabelValueUnitRow("Flow", 12.5f, 0, "l/s", true); },
       {"text 6 1 Flow", "text 22 1 12", "text 24 1 l/s", "newline"}},
      {"two values", [p] { p->PrintTwoValuesRow("a", "b"); }, {"text 22 1 a", "text 28 1 b", "newline"}},
      {"label, two values", [p] { p->PrintLabelTwoValuesRow("L", "a", "b"); },
       {"text 4 1 L", "text 22 1 a", "text 28 1 b", "newline"}},
      {"label, two values with units", [p] { p->PrintLabelTwoValuesUnitsRow("dp", 1.25f, -3, 1, "Pa"); },
       {"text 4 1 dp", "text 22 1 1.2", "text 24 1 Pa", "text 28 1 -3.0", "text 30 1 Pa", "newline"}},
      {"indented, two values with units", [p] { p->PrintLabelTwoValuesUnitsRow("dp", 7, 8, 0, "Pa", true); },
       {"text 6 1 dp", "text 22 1 7", "text 24 1 Pa", "text 28 1 8", "text 30 1 Pa", "newline"}},
      {"three values", [p] { p->PrintThreeValuesRow("a", "b", "c"); },
       {"text 22 1 a", "text 26 1 b", "text 30 1 c", "newline"}},
      {"label, number", [p] { p->PrintLabelNumberRow("Count", 2.6f); }, {"text 4 1 Count", "text 30 1 3", "newline"}},
      {"label, three numbers", [p] { p->PrintLabelThreeNumbersRow("N", 1.4f, 0.12345f, 99.5f); },
       {"text 4 1 N", "text 22 1 1", "text 26 1 0.123", "text 30 1 100", "newline"}},
      {"blank line", [p] { p->PrintBlankLine(); }, {"font 3", "newline", "text 0 1  ", "newline", "font 0"}},
  };
  for (const auto& c : cases) {
    job_.log.clear();
    c.print();
    EXPECT_EQ(job_.log, c.log) << c.form;
  }
}

TEST_F(PrintoutText, SectionTitlesAndRules) {
  printout_->PrintSectionTitle("Room 1");
  EXPECT_EQ(job_.log, (Lines{"push", "linewidth 4", "linestyle 0", "start 0 1900 20", "line 0 0 1900 0", "stop",
                             "font 1", "text 0 1 Room 1", "font 0", "pop"}));
  const struct {
    int kind;
    Lines log;
  } cases[] = {
      {PPRINTER_PDF, {"push", "linewidth 3", "linestyle 2", "start 0 1900 18", "line 100 2 1900 2", "stop", "newline", "pop"}},
      {PPRINTER_RTF,
       {"push", "linewidth 3", "linestyle 2", "start 0 1900 18", "line 100 2 1900 2", "stop", "text 0 1  ", "newline",
        "pop"}},
  };
  for (const auto& c : cases) {
    job_.log.clear();
    printout_->OutputKind = c.kind;
    // The right end of 999999 is cut to the page width of 1900. The two output kinds differ only
    // at the end, where RTF gets a text of one space before the newline.
    printout_->PrintRule(3, 100, 999999, 2);
    EXPECT_EQ(job_.log, c.log) << c.kind;
  }
  job_.log.clear();
  printout_->PrintRule(1, 0, 700, 0);
  // Entry 3 follows push, linewidth and linestyle. A right end of 700 is below the page width and
  // is kept.
  EXPECT_EQ(job_.log[3], "start 0 700 16");
}

TEST_F(PrintoutText, OctaveBandRows) {
  DLG_DEVICE_PROPERTIES record = {};
  for (int band = 0; band < 8; band++) {
    // Every band gets its own value in both arrays, so a band printed at the wrong tab shows up.
    // Band n stands at tab 12 + 4n, from 12 for the first to 40 for the last, with the unit at 44.
    record.soundCorrections[band] = -band;
    record.relativeSpectrum[band] = 10 * band;
  }
  printout_->PrintOctaveBandHeader();
  // The second row ends without a newline, which is left to the caller.
  printout_->PrintSoundRows(record);
  const std::string hz = text(30075), db = text(30077);
  EXPECT_EQ(job_.log, (Lines{"text 12 1 63", "text 16 1 125", "text 20 1 250", "text 24 1 500", "text 28 1 1k",
                             "text 32 1 2k", "text 36 1 4k", "text 40 1 8k", "text 44 1 " + hz, "newline",
                             "text 0 1 " + text(82908), "text 8 1 " + text(30076), "text 12 1 0", "text 16 1 -1",
                             "text 20 1 -2", "text 24 1 -3", "text 28 1 -4", "text 32 1 -5", "text 36 1 -6",
                             "text 40 1 -7", "text 44 1 " + db, "newline", "text 8 1 " + text(30078),
                             "text 12 1 0", "text 16 1 10", "text 20 1 20", "text 24 1 30", "text 28 1 40",
                             "text 32 1 50", "text 36 1 60", "text 40 1 70", "text 44 1 " + db}));
}

TEST_F(PrintoutText, TheDeviceListCountsDevicesByProductCode) {
  // Two sizes of one family share their description: counted apart by their codes.
  for (const char* code : {"TSD-400", "TSD-300", "TSD-400", "TSD-400", "TSD-300", "TSD-400"})
    ASSERT_EQ(bl_->AddDevice(210, code), 0);
  // One entry more than the maximum leaves space for the zeroed entry that ends the list.
  PRINTOUT_DEVICE_ENTRY entries[kPrintoutMaxDeviceEntries + 1];
  // The filler makes sure that the zeros checked below are written by BuildDeviceList and were not
  // there before.
  memset(entries, 0x55, sizeof(entries));
  // The result is the number of devices, 4 + 2, not the number of entries.
  EXPECT_EQ(printout_->BuildDeviceList(entries), 6);
  EXPECT_STREQ(entries[0].productCode, "TSD-400");
  EXPECT_EQ(entries[0].count, 4);
  EXPECT_EQ(entries[0].partType, 210);
  // Entries stand in the order their codes first appear in the room, and each carries the id of
  // the first device with that code.
  EXPECT_EQ(entries[0].id, room()->SupDevices.GetAt(0)->GetId());
  EXPECT_STREQ(entries[1].productCode, "TSD-300");
  EXPECT_EQ(entries[1].count, 2);
  EXPECT_EQ(entries[1].id, room()->SupDevices.GetAt(1)->GetId());
  EXPECT_EQ(entries[2].id, 0);
  EXPECT_EQ(entries[2].count, 0);

  // The room's exhaust devices follow as one entry when the room includes them.
  ASSERT_EQ(bl_->AddDevice(220, "TEV-125"), 0);
  ASSERT_NE(room()->ExhDevice, nullptr);
  room()->IncludeExhaust = 1;
  room()->ExhaustCount = 3;
  // The three exhaust devices are added to the six supply devices. Their number comes from
  // ExhaustCount, although only one device was added.
  EXPECT_EQ(printout_->BuildDeviceList(entries), 9);
  EXPECT_STREQ(entries[2].productCode, "TEV-125");
  EXPECT_EQ(entries[2].count, 3);
  EXPECT_EQ(entries[2].partType, 220);
  EXPECT_EQ(entries[3].id, 0);
  room()->IncludeExhaust = 0;
  EXPECT_EQ(printout_->BuildDeviceList(entries), 6);
  // The array still holds the exhaust entry of the build before, so the end mark has to be written
  // over it.
  EXPECT_EQ(entries[2].id, 0);
}

TEST_F(PrintoutText, AnEmptyRoomHasNoDeviceList) {
  PRINTOUT_DEVICE_ENTRY entries[kPrintoutMaxDeviceEntries + 1];
  memset(entries, 0x55, sizeof(entries));
  EXPECT_EQ(printout_->BuildDeviceList(entries), 0);
  // With no devices the end mark is the very first entry.
  EXPECT_EQ(entries[0].id, 0);
  EXPECT_EQ(entries[0].count, 0);
}

// The count is shown only from two up. A throw code without a text (4711) leaves a blank after the
// comma, and code 0 drops that part altogether. With a count of 0 the exhaust mark is left out as
// well.
TEST_F(PrintoutText, DeviceHeadings) {
  const std::string fourWay = text(89603), pcs = text(30081), exhaust = text(30102);
  const struct {
    int count, throwCode;
    bool bold, exhaust;
    std::string heading;
  } cases[] = {
      {1, 1500, false, false, "TSD-400, " + fourWay},
      {3, 1500, true, false, "TSD-400, " + fourWay + " (3 " + pcs + ")"},
      {1, 4711, false, false, "TSD-400,  "},
      {2, 0, false, true, "TSD-400 (" + exhaust + ") (2 " + pcs + ")"},
      {0, 0, false, true, "TSD-400"},
  };
  DLG_DEVICE_PROPERTIES record = {};
  BL_CopyText(record.productCode, "TSD-400");
  for (const auto& c : cases) {
    job_.log.clear();
    record.throwCode = c.throwCode;
    printout_->PrintDeviceHeading(2, c.count, record, c.bold, c.exhaust);
    // The font goes back to 0 after the heading, and no newline is logged, so the line stays open
    // for the caller.
    EXPECT_EQ(job_.log, (Lines{c.bold ? "font 5" : "font 2", "text 2 1 " + c.heading, "font 0"})) << c.heading;
  }
}

TEST_F(PrintoutText, ThePrintLanguageIsTheProjectsAndTheOneBeforeIsKept) {
  const short before = TextAPI_GetLng(bl_->TextTable);
  const struct {
    int project, language;
  } cases[] = {{1513, 1513}, {1500, 1512}, {0, 1512}};
  // Language 1513 is taken over as it is, while 1500 and 0 both lead to 1512.
  for (const auto& c : cases) {
    bl_->Project->Language = c.project;
    printout_->SetPrintLanguage();
    EXPECT_EQ(printout_->PrintLanguage, c.language);
    EXPECT_EQ(TextAPI_GetLng(bl_->TextTable), c.language);
    // Setting the table back each round gives the next call the same starting language. Otherwise
    // PreviousLanguage would end up holding the language of the round before, and the table would
    // stay changed after the test.
    TextAPI_SetLng(bl_->TextTable, before);
  }
  EXPECT_EQ(printout_->PreviousLanguage, before);
}

}  // namespace
