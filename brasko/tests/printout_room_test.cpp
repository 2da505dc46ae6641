// The room pages of the printout: the project and room blocks with their values in the user's
// units, and the body's device sections, one per product in the order of first appearance, with
// their page breaks and the page limit.
#include "printout_room_fixture.h"

#include "Bl/BLSettings.h"
#include "PLib/NullValues.h"

#include <cstring>

namespace printouttest {
namespace {

// The headings of the device sections: texts in the 9-point bold font at tab 0 after the body's
// title.
std::vector<std::string> Headings(const std::vector<Entry>& entries, const std::string& bodyTitle) {
  std::vector<std::string> out;
  // Stays set once the title is met, so bold texts of the project and room blocks are left out.
  // The title itself goes through the same filter and is kept out only if its font or tab differs.
  bool body = false;
  for (const Entry& e : entries) {
    body = body || (e.kind == Entry::Text && e.text == bodyTitle);
    if (body && e.kind == Entry::Text && e.tab == 0 && e.font == 9 && e.bold)
      out.push_back(e.text);
  }
  return out;
}

// A text shorter than start compares unequal, so it gives false and needs no length check.
bool StartsWith(const std::string& text, const std::string& start) { return text.compare(0, start.size(), start) == 0; }

TEST_F(RoomPages, RoomValuesInTheUsersUnits) {
  // The expected lines hold tab and text pairs and are compared whole, so a value in the wrong
  // column or one too many fails as well as a wrong number.
  struct Case {
    const char* name;
    int lengthUnit, flowUnit, temperatureUnit;
    Line dimensions;   // the line of values under the dimension labels
    Line ventilation;  // the line of values under the ventilation labels
  };
  const Case cases[] = {
      {"metric",
       BL_UNIT_M, BL_UNIT_LS, BL_UNIT_DEGC,
       {{0, "10.00"}, {8, "5.00"}, {16, "3.00"}, {24, "50.00"}, {32, "150.00"}, {40, "0.25"}},
       // Entered room temperature as it stands, the rest computed; l/s without decimals.
       {{0, "22.5"}, {8, "16.0"}, {16, "100"}, {24, "2.00"}, {32, "1234"}, {40, "24.7"}}},
      {"imperial",
       BL_UNIT_FT, BL_UNIT_CFM, BL_UNIT_DEGF,
       {{0, "32.81"}, {8, "16.40"}, {16, "9.84"}, {24, "538.20"}, {32, "5297.20"}, {40, "0.82"}},
       // 22.5 entered in degF stays 22.5; 16 degC computed is 60.8 degF; per square foot.
       {{0, "22.5"}, {8, "60.8"}, {16, "212"}, {24, "0.39"}, {32, "1234"}, {40, "2.3"}}},
      {"cubic metres per hour",
       BL_UNIT_M, BL_UNIT_M3H, BL_UNIT_DEGC,
       {{0, "10.00"}, {8, "5.00"}, {16, "3.00"}, {24, "50.00"}, {32, "150.00"}, {40, "0.25"}},
       // The entered airflow in m3/h with two decimals.
       {{0, "22.5"}, {8, "16.0"}, {16, "360.50"}, {24, "7.14"}, {32, "1234"}, {40, "24.7"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // IndexOf finds the first match in the log, so without this the second case would read back
    // the values of the first. The font entries go too: texts read back with font 0 until a font
    // is selected again.
    Clear();
    bl_->Settings.LengthUnit = c.lengthUnit;
    bl_->Settings.FlowUnit = c.flowUnit;
    bl_->Settings.TemperatureUnit = c.temperatureUnit;
    DB_Room* room = Room();
    // The area and volume follow from the sides: 10 x 5 gives 50.00 and, times 3, 150.00. In feet
    // the same room shows 538.20 and 5297.20.
    room->DimensionX(10);
    room->DimensionY(5);
    room->DimensionZ(3);
    room->MaxEndVelocity = 0.25;
    room->RoomTempGiven = 1;
    room->RoomTempEntered = 22.5;
    room->SupplyTempGiven = 0;
    room->SupplyTemp = 16;
    // Only the cubic metres case takes the entered airflow, which is printed unconverted as
    // 360.50. The other two show the computed one below.
    room->AirflowGiven = c.flowUnit == BL_UNIT_M3H;
    room->AirflowEntered = 360.5;
    // Computed values are held in l/s whatever the display unit: 100 l/s shows as 212 cfm, and 2
    // l/s per square metre as 4.24 / 10.76 = 0.39 cfm per square foot.
    room->Airflow = 100;
    room->AirflowPerAreaGiven = 0;
    room->AirflowPerArea = 2;
    room->CoolingGiven = 0;
    // Printed without decimals, so 1234.4 shows as 1234 in each of the unit settings. The value
    // per area keeps one decimal: 24.7 / 10.76 gives 2.3.
    room->Cooling = 1234.4;
    room->CoolingPerArea = 24.7;

    EXPECT_EQ(printout_->PrintRoomBlock(), 0);
    // The values stand three new lines below their labels. A label that was not printed gives an
    // empty line, which fails the comparison.
    EXPECT_EQ(LineAfter(Text(80133), 3), c.dimensions);
    EXPECT_EQ(LineAfter(Text(55002), 3), c.ventilation);
  }
}

TEST_F(RoomPages, TitleLineNamesTypeAndPrincipleAndUnknownValuesShowADash) {
  struct Case {
    const char* name;
    int principle;
    int principleText;
    const char* shown;
  };
  const Case cases[] = {{"", PRINCIPLE_MIXING, 30071, "\"---\""},
                        {"Office 1.02", PRINCIPLE_DISPLACEMENT, 30072, "\"Office 1.02\""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    Clear();
    DB_Room* room = Room();
    snprintf(room->RoomName, sizeof(room->RoomName), "%s", c.name);
    room->Principle = c.principle;
    // With the given flag off, the computed temperature is the one printed, and NULLDOUBLE marks
    // that as unknown. With the flag on, the entered value would be used and no dash could be
    // expected.
    room->RoomTempGiven = 0;
    room->RoomTemp = NULLDOUBLE;
    snprintf(room->Warning, sizeof(room->Warning), "%s", "Check the cooling.");
    printout_->PrintRoomBlock();

    const int title = IndexOf(Text(80150));
    // Stops here on -1, which as an unsigned index below would reach far outside the entries.
    ASSERT_GE(title, 0);
    EXPECT_EQ(Entries()[static_cast<size_t>(title)].font, 13) << "section title";
    Line expected = {{0, Text(80150)}, {8, c.shown}};
    // The type's column is expected only when the room has a type text, so the line holds three or
    // four texts and the principle stays at tab 40 either way.
    if (room->GetRoomTypeTextId() > 0)
      expected.emplace_back(32, Text(room->GetRoomTypeTextId()));
    expected.emplace_back(40, Text(c.principleText));
    EXPECT_EQ(LineOf(Text(80150)), expected);
    EXPECT_EQ(LineAfter(Text(55002), 3).front(), (std::pair<int, std::string>(0, "-")));
    EXPECT_EQ(LineOf("Check the cooling."), (Line{{0, "Check the cooling."}}));
  }
}

TEST_F(RoomPages, ProjectAndRoomBlocksOnlyWithoutTheDeviceOnlyFlag) {
  snprintf(bl_->Project->Info[0], sizeof(bl_->Project->Info[0]), "%s", "Harbour offices");
  snprintf(bl_->Project->Note, sizeof(bl_->Project->Note), "%s", "First line\r\nSecond line");
  ASSERT_EQ(bl_->AddDevice(210, "TSD-300"), 0);

  EXPECT_EQ(printout_->PrintRoom(ProjectOptions(0)), 0);
  const int project = IndexOf(Text(80209));
  const int room = IndexOf(Text(80133));
  const int devices = IndexOf(Text(82718));
  ASSERT_GE(project, 0);
  // As project is at least 0 here, the chain also fails when either of the other two is missing
  // and gives -1.
  EXPECT_TRUE(project < room && room < devices) << "project, room, then the devices";
  EXPECT_EQ(LineOf("Harbour offices"), (Line{{0, Text(80209)}, {8, "Harbour offices"}}));
  EXPECT_GE(IndexOf("Second line"), 0) << "every line of the note";

  // A negative flag counts as set, just like 1. The body's title being the very first text shows
  // that neither block was printed before it.
  for (int deviceOnly : {1, -1}) {
    Clear();
    EXPECT_EQ(printout_->PrintRoom(DeviceOptions("TSD-300", 0, deviceOnly)), 0);
    ASSERT_FALSE(Texts().empty());
    EXPECT_EQ(Texts().front(), Text(82718)) << deviceOnly;
    EXPECT_EQ(IndexOf(Text(80209)), -1);
  }
}

TEST_F(RoomPages, OneSectionPerProductInTheOrderOfFirstAppearance) {
  // The products are interleaved on purpose: TSD-300 stands at places 1, 3, 4 and 6 and TSD-400 at
  // 2 and 5, which gives the counts 4 and 2 and puts TSD-300 first.
  for (const char* code : {"TSD-300", "TSD-400", "TSD-300", "TSD-300", "TSD-400", "TSD-300"})
    ASSERT_EQ(bl_->AddDevice(210, code), 0);
  ASSERT_EQ(bl_->AddDevice(220, "TEV-125"), 0);
  Room()->IncludeExhaust = 1;
  // The exhaust device was added once, yet its heading must say 2: the number comes from this
  // field and not from the calls of AddDevice.
  Room()->ExhaustCount = 2;

  EXPECT_EQ(printout_->PrintRoomBody(ProjectOptions()), 0);
  const std::vector<std::string> headings = Headings(Entries(), Text(82718));
  ASSERT_EQ(headings.size(), 3u);
  EXPECT_TRUE(StartsWith(headings[0], "TSD-300, ")) << headings[0];
  EXPECT_NE(headings[0].find(" (4 " + Text(30081) + ")"), std::string::npos) << headings[0];
  EXPECT_TRUE(StartsWith(headings[1], "TSD-400, ")) << headings[1];
  EXPECT_NE(headings[1].find(" (2 " + Text(30081) + ")"), std::string::npos) << headings[1];
  // Compared whole, since the exhaust heading has nothing between the code and its brackets. The
  // supply headings carry more text after the comma, so only their start and their count are
  // checked.
  EXPECT_EQ(headings[2], "TEV-125 (" + Text(30102) + ") (2 " + Text(30081) + ")");
  // Each section: its sound table, diagrams, picture and data titles.
  for (int text : {82730, 30080, 81710, 81711}) {
    int n = 0;
    for (const std::string& t : Texts())
      n += t == Text(text);
    EXPECT_EQ(n, 3) << text;
  }
}

TEST_F(RoomPages, ARoomWithoutDevicesSaysSo) {
  ASSERT_EQ(Room()->SupDevices.size(), 0);
  // The body reports -1 when there is nothing to list, but PrintRoom below still returns 0: an
  // empty room does not fail the printout.
  EXPECT_EQ(printout_->PrintRoomBody(ProjectOptions()), -1);
  EXPECT_EQ(Texts().back(), Text(30079));
  Clear();
  EXPECT_EQ(printout_->PrintRoom(ProjectOptions()), 0);
  EXPECT_EQ(Texts().back(), Text(30079));
  EXPECT_TRUE(Headings(Entries(), Text(82718)).empty());
}

TEST_F(RoomPages, ASingleDeviceSectionOfTheOptionsProduct) {
  struct Case {
    const char* code;
    int exhaust;
    std::string heading;  // start of the heading
  };
  const Case cases[] = {{"TSD-400", 0, "TSD-400, "}, {"TEV-125", 1, "TEV-125 (" + Text(30102) + ")"}};
  // No device is added to the room in this test. With the device-only flag set, the section is
  // built from the code and exhaust flag of the options alone.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    Clear();
    EXPECT_EQ(printout_->PrintRoomBody(DeviceOptions(c.code, c.exhaust, 1)), 0);
    const std::vector<std::string> headings = Headings(Entries(), Text(82718));
    ASSERT_EQ(headings.size(), 1u);
    EXPECT_TRUE(StartsWith(headings[0], c.heading)) << headings[0];
    EXPECT_EQ(headings[0].find(Text(30081)), std::string::npos) << "a count of 1 is not shown";
  }
}

TEST_F(RoomPages, ASectionStartsOnANewPageWithFewerThan39LinesLeft) {
  ASSERT_EQ(bl_->AddDevice(210, "TSD-300"), 0);
  // The two sides of the limit: 38 lines left must break the page, 39 must not.
  for (const auto& [linesLeft, newPage] : {std::pair<int, bool>{38, true}, {39, false}}) {
    SCOPED_TRACE(linesLeft);
    Clear();
    job_.linesLeft = linesLeft;
    printout_->PrintRoomBody(ProjectOptions());
    const std::vector<Entry> entries = Entries();
    // The at call throws when no heading was printed, so the test fails there instead of reading a
    // wrong entry.
    const int heading = IndexOf(Headings(entries, Text(82718)).at(0));
    EXPECT_EQ(entries[static_cast<size_t>(heading)].page, newPage ? 1 : 0);
  }
}

TEST_F(RoomPages, ThePictureAndDataTitlesBeginANewPageWithTheBlocksThatDoNotFit) {
  ASSERT_EQ(bl_->AddDevice(210, "TSD-300"), 0);
  // The 14.7 lines of the data area are rounded up to 15, which makes 17 with the two lines above
  // it. So 16 lines left move the blocks and 17 keep them.
  const int needed = printout_->ProductBlockLines();
  // The titles' line, a blank line, and the data area (14.7 lines of 40 units) beside the picture.
  EXPECT_EQ(needed, 2 + 15);
  for (const auto& [linesLeft, moved] : {std::pair<int, bool>{needed - 1, true}, {needed, false}}) {
    SCOPED_TRACE(linesLeft);
    Clear();
    job_.linesLeft = linesLeft;
    printout_->PrintRoomBody(ProjectOptions());
    const std::vector<Entry> entries = Entries();
    const Entry& diagrams = entries[static_cast<size_t>(IndexOf(Text(30080)))];
    const Entry& titles = entries[static_cast<size_t>(IndexOf(Text(81710)))];
    // Compared with the diagrams' page and not with a fixed number, because both cases leave fewer
    // than 39 lines and the section itself may already have started a new page.
    EXPECT_EQ(titles.page, diagrams.page + (moved ? 1 : 0));
    // The picture and the data stand on the titles' page.
    for (const Entry& e : entries) {
      if (e.kind == Entry::Image || (e.kind == Entry::DrawText && e.text == Text(30084))) {
        EXPECT_EQ(e.page, titles.page) << e.text;
      }
    }
  }
}

TEST_F(RoomPages, ThePageLimitEndsTheBodyOfAPrintoutIntoAGivenFolder) {
  for (const char* code : {"TSD-300", "TSD-400", "TSD-500"})
    ASSERT_EQ(bl_->AddDevice(210, code), 0);
  // With TempFolder 0 the limit applies and one section is printed before the body ends. With 1,
  // as the fixture sets it for the other tests, all three sections come out.
  for (const auto& [tempFolder, sections] : {std::pair<int, size_t>{0, 1}, {1, 3}}) {
    SCOPED_TRACE(tempFolder);
    Clear();
    job_.pages = 52;
    printout_->TempFolder = tempFolder;
    // The first case leaves Stop at 1, so it is reset before the second, which expects 0.
    printout_->Stop = 0;
    // Reaching the limit is not an error for the caller: the result is 0 in both cases, and only
    // Stop tells that the body was cut short.
    EXPECT_EQ(printout_->PrintRoomBody(ProjectOptions()), 0);
    EXPECT_EQ(Headings(Entries(), Text(82718)).size(), sections);
    EXPECT_EQ(printout_->Stop, tempFolder ? 0 : 1);
  }
}

}  // namespace
}  // namespace printouttest
