// The summary pages: one section per room kept on one page, the room line with its cooling power
// and highest sound level, and a row per product with airflow per device and measuring pressure.
#include "printout_technical_fixture.h"

#include "Classes/DBExhDevice.h"
#include "PLib/NullValues.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

class PrintoutSummary : public printouttest::PrintoutPages {
protected:
  void SetUp() override {
    PrintoutPages::SetUp();
    printout_->ContentsFlags = PRINTOUT_SUMMARY_PAGES;
    printout_->TempFolder = 1;
  }
  // Three entries: TSD-300 (two), TSD-400, and two included TEV-125 exhaust devices.
  void ThreeEntries() {
    ASSERT_EQ(bl_->AddDevice(210, "TSD-300"), 0);
    ASSERT_EQ(bl_->AddDevice(210, "TSD-400"), 0);
    ASSERT_EQ(bl_->AddDevice(210, "TSD-300"), 0);
    ASSERT_EQ(bl_->AddDevice(220, "TEV-125"), 0);
    room()->IncludeExhaust = 1;
    room()->ExhaustCount = 2;
    room()->ExhaustAirflow = 60;
    room()->AirflowGiven = 1;
    room()->AirflowEntered = 300;
  }
};

TEST_F(PrintoutSummary, ASectionOfThreeEntriesNeeds13LinesInPdfAnd16InRtf) {
  ThreeEntries();
  const struct {
    int kind;
    int left;
    bool newPage;
  } cases[] = {{1, 12, true}, {1, 13, false}, {2, 15, true}, {2, 16, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", " << c.left << " lines left");
    printout_->OutputKind = c.kind;
    job_.log.clear();
    job_.linesLeft = c.left;
    EXPECT_EQ(printout_->PrintRoomSummary(), 0);
    ASSERT_FALSE(job_.log.empty());
    EXPECT_EQ(job_.log[0] == "newpage", c.newPage) << job_.log[0];
  }
}

TEST_F(PrintoutSummary, RoomLineAndRows) {
  ThreeEntries();
  snprintf(room()->RoomName, sizeof room()->RoomName, "%s", "Office 1.12");
  room()->CoolingGiven = 1;
  room()->CoolingEntered = 1234.4;
  EXPECT_EQ(printout_->PrintRoomSummary(), 0);

  const printouttest::PrintedText name = Find("\"Office 1.12\"");
  EXPECT_EQ(name.tab, 4);
  EXPECT_EQ(name.font, Font(PRINTOUT_FONT_9_BOLD));
  EXPECT_EQ(AtTab(36).back(), "1234");
  char level[32];
  snprintf(level, sizeof level, "%0.0f", room()->GetMaxSoundLevel(room()->SupplyDamperMode, room()->ExhDevice->DamperMode));
  EXPECT_EQ(AtTab(46).back(), level[0] == '-' ? "-" : level);
  // The airflow per device: 100 l/s for each supply entry, 30 l/s for the exhaust entry.
  const std::vector<std::string> airflow = AtTab(16);
  ASSERT_GE(airflow.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(airflow.end() - 3, airflow.end()), (std::vector<std::string>{"100", "100", "30"}));
  const std::vector<std::string> numbers = AtTab(0);
  EXPECT_EQ(std::vector<std::string>(numbers.end() - 3, numbers.end()), (std::vector<std::string>{"1", "2", "3"}));
  const std::vector<std::string> atFour = AtTab(4);
  EXPECT_NE(std::find(atFour.begin(), atFour.end(), "TEV-125 (" + T(30102) + ")"), atFour.end());
  // A dotted rule above each row and one closing the section.
  EXPECT_EQ(job_.Lines("linestyle 2").size(), 4u);
}

TEST_F(PrintoutSummary, AnEmptyRoomShowsItsLineAndNoDevices) {
  room()->RoomName[0] = '\0';
  room()->CoolingGiven = 0;
  room()->Cooling = NULLDOUBLE;
  EXPECT_EQ(printout_->PrintRoomSummary(), -1);
  EXPECT_TRUE(Has("\"---\""));
  EXPECT_EQ(AtTab(36).back(), "-");
  EXPECT_EQ(AtTab(4).back(), T(30079));
}

TEST_F(PrintoutSummary, OnlyTheFirstRoomHasTheProjectLine) {
  snprintf(bl_->Project->Info[0], sizeof bl_->Project->Info[0], "%s", "Harbour offices");
  ASSERT_EQ(bl_->AddDevice(210, "TSD-300"), 0);
  EXPECT_EQ(printout_->PrintSummaryPage(true), 0);
  EXPECT_TRUE(Has(T(80209)));
  EXPECT_NE(JoinedFrom().find("Harbour offices"), std::string::npos);
  job_.log.clear();
  EXPECT_EQ(printout_->PrintSummaryPage(false), 0);
  EXPECT_FALSE(Has(T(80209)));
  EXPECT_EQ(JoinedFrom().find("Harbour offices"), std::string::npos);
}

}  // namespace
