// The technical pages of a room: the device table with its rows and values, the model views in
// the order of their flags with their page breaks, the sound note by the ventilation principle,
// and the room's current part kept.
#include "printout_technical_fixture.h"

#include "Classes/DBExhDevice.h"
#include "Classes/DBSupDevice.h"
#include "PLib/StorageIO.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Prints the device table, the model views and the notes of one room into the recording job, then
// searches the log for texts, tabs, page breaks and images. A test adds devices, sets the room's
// figures, chooses the content with ContentsFlags and ViewFlags, and calls the print method.
// Several expected values are asked from the same room and device objects, so these tests check
// layout and choice of text more than the calculations. Tests that print repeatedly clear the log
// between runs when they search it, since it keeps the lines of earlier calls.
class PrintoutTechnical : public printouttest::PrintoutPages {
protected:
  // Whether the model drawing can render a view into a picture stream at all.
  bool ModelDrawable() {
    std::unique_ptr<StorageIO> picture(StorageIO::Get(STORAGE_IO_MEMORY));
    picture->Open("probe.png", STORAGE_IO_WRITE);
    RECT rect{0, 0, 1620, 900};
    return bl_->DrawModel(nullptr, nullptr, nullptr, picture.get(), &rect, 0, 5, 99300, 99201) >= 0;
  }
  // A mixing room with two TSD-300, one TSD-400 and two included TEV-125 exhaust devices.
  void MixingRoomWithExhaust() {
    // The two TSD-300 are deliberately not neighbours: the table must still gather them in one row
    // with count 2, ahead of TSD-400.
    ASSERT_EQ(bl_->AddDevice(210, "TSD-300"), 0);
    ASSERT_EQ(bl_->AddDevice(210, "TSD-400"), 0);
    ASSERT_EQ(bl_->AddDevice(210, "TSD-300"), 0);
    ASSERT_EQ(bl_->AddDevice(220, "TEV-125"), 0);
    room()->IncludeExhaust = 1;
    // One exhaust entry stands for two devices through this count, so its airflow is divided by 2.
    room()->ExhaustCount = 2;
    room()->AirflowGiven = 1;
  }
  // Builds the expected note from text 89204 + damper, or 89207 + damper when a distance is given;
  // damper 1 thus reads 89205 or 89208. The level is taken with exhaust damper mode 1, so the
  // result fits rooms in that mode.
  std::string SoundNote(int damper, const char* distance = nullptr) {
    char level[32];
    snprintf(level, sizeof level, "%0.0f", room()->GetMaxSoundLevel(damper, 1));
    const std::string filter = T(bl_->Settings.SoundFilter);
    const char* note = distance ? bl_->GetStrParam(89207 + damper, "%s%s%s ", level, filter.c_str(), distance)
                                : bl_->GetStrParam(89204 + damper, "%s%s", level, filter.c_str());
    // A missing text becomes a visible marker, because a std::string must not be built from a null
    // pointer.
    return note ? note : "(no text)";
  }
};

TEST_F(PrintoutTechnical, TwoViewsPlanFirstWithoutTheTableAndTheSoundNote) {
  ASSERT_EQ(bl_->AddDevice(210, "TSD-300"), 0);
  room()->SupplyDamperMode = 1;
  printout_->ContentsFlags = PRINTOUT_TECHNICAL_PAGES;
  // The flags are bits: 3 asks for the first two views, titles 10009 and 10010, and 31 for all
  // five up to 10013.
  printout_->ViewFlags = 3;
  printout_->PictureCounter = 1;
  EXPECT_EQ(printout_->PrintDeviceTableAndViews(), 0);

  EXPECT_FALSE(Has(T(30085))) << "no device table without its flag";
  const size_t plan = Find(T(10009)).index, rear = Find(T(10010)).index;
  ASSERT_NE(plan, std::string::npos);
  // Both titles must be found before their order is compared, since npos is the largest size_t and
  // a missing rear title would pass as coming later.
  ASSERT_NE(rear, std::string::npos);
  EXPECT_LT(plan, rear);
  for (int title : {10011, 10012, 10013})
    EXPECT_FALSE(Has(T(title))) << title;

  // The pictures have the next numbers, whether or not the model could be drawn.
  EXPECT_EQ(printout_->PictureCounter, 3);
  const auto images = StreamImages();
  if (ModelDrawable()) {
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].first, "image 0 1800 1000 ZeforaWeb_Print_DrawModel_1.png");
    EXPECT_EQ(images[1].first, "image 0 1800 1000 ZeforaWeb_Print_DrawModel_2.png");
    EXPECT_GT(images[0].second, 0);
    EXPECT_GT(images[1].second, 0);
  } else {
    EXPECT_TRUE(images.empty()) << "a view that cannot be drawn keeps its title only";
  }

  // The sound note, with the room's highest level and the isovels' end velocity.
  const std::string joined = JoinedFrom(rear);
  EXPECT_NE(joined.find(SoundNote(1)), std::string::npos) << joined;
  const std::string unit = T(30096);
  // Searched from the rear title on, so this also proves that the notes follow the last view.
  EXPECT_NE(joined.find(bl_->GetStrParam(30093, "%0.2f%s", room()->BubbleEndVelocity, unit.c_str())),
            std::string::npos)
      << joined;
}

TEST_F(PrintoutTechnical, TheTableAloneHasNoViewsAndNoSoundNote) {
  ASSERT_EQ(bl_->AddDevice(210, "TSD-300"), 0);
  room()->SupplyDamperMode = 1;
  printout_->ContentsFlags = PRINTOUT_TECHNICAL_PAGES | PRINTOUT_DEVICE_TABLE;
  printout_->ViewFlags = 0;
  EXPECT_EQ(printout_->PrintDeviceTableAndViews(), 0);
  EXPECT_TRUE(Has(T(30085)));
  EXPECT_TRUE(Has(T(30103))) << "mixing rooms show the throw column";
  EXPECT_FALSE(Has(T(10009)));
  EXPECT_EQ(JoinedFrom().find(SoundNote(1)), std::string::npos) << "no sound note";
  EXPECT_TRUE(job_.Lines("image ").empty());
}

TEST_F(PrintoutTechnical, NothingWithoutViewsAndTable) {
  ASSERT_EQ(bl_->AddDevice(210, "TSD-300"), 0);
  // The CO2 flag alone must not make this method print; that block has its own print method.
  printout_->ContentsFlags = PRINTOUT_TECHNICAL_PAGES | PRINTOUT_CO2_DIAGRAM;
  printout_->ViewFlags = 0;
  EXPECT_EQ(printout_->PrintDeviceTableAndViews(), 0);
  EXPECT_TRUE(job_.log.empty());
}

TEST_F(PrintoutTechnical, ARoomWithoutDevicesSaysSo) {
  printout_->ContentsFlags = PRINTOUT_TECHNICAL_PAGES | PRINTOUT_DEVICE_TABLE;
  printout_->ViewFlags = 31;
  EXPECT_EQ(printout_->PrintDeviceTableAndViews(), 0);
  // Without devices the section title and the message are all that is left, although the table and
  // all five views were asked for.
  EXPECT_EQ(job_.Texts(), (std::vector<std::string>{T(82701), " ", T(30079)}));
}

TEST_F(PrintoutTechnical, RowsForEachProductAndTheExhaustInTheUsersUnits) {
  MixingRoomWithExhaust();
  // Cubic metres per hour: 360 among three supply devices, 216 among two exhaust devices.
  bl_->Settings.FlowUnit = BL_UNIT_M3H;
  room()->AirflowEntered = 360;
  room()->ExhaustAirflow = 216;
  printout_->ContentsFlags = PRINTOUT_TECHNICAL_PAGES | PRINTOUT_DEVICE_TABLE;
  EXPECT_EQ(printout_->PrintDeviceTableAndViews(), 0);

  // Row numbers at tab 0 after the "No." label, airflow per device at tab 16.
  const std::vector<std::string> numbers = AtTab(0);
  // The column label shares tab 0 with the row numbers, so at least four texts are needed and the
  // last three are the rows.
  ASSERT_GE(numbers.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(numbers.end() - 3, numbers.end()), (std::vector<std::string>{"1", "2", "3"}));
  const std::vector<std::string> airflow = AtTab(16);
  ASSERT_GE(airflow.size(), 3u);
  // Figures are per device, not per row: 360 / 3 gives 120.00 in both supply rows, whatever their
  // counts, and 216 / 2 gives 108.00. In this unit two decimals are shown, against none for the 80
  // of the single-device test.
  EXPECT_EQ(std::vector<std::string>(airflow.end() - 3, airflow.end()),
            (std::vector<std::string>{"120.00", "120.00", "108.00"}));
  EXPECT_EQ(Find("[" + T(BL_UNIT_M3H) + "]").font, Font(PRINTOUT_FONT_7));

  // Headings at tab 8: the two supply products, then the exhaust device with its mark; counts.
  std::vector<std::string> headings, counts;
  // Product names here begin with T and counts do not, which is what separates them. Another text
  // with a leading T at this tab would be taken for a heading and upset the count of three.
  for (const std::string& text : AtTab(8))
    (text.rfind("T", 0) == 0 ? headings : counts).push_back(text);
  ASSERT_EQ(headings.size(), 3u);
  EXPECT_EQ(headings[0].rfind("TSD-300, ", 0), 0u) << headings[0];
  EXPECT_EQ(headings[1].rfind("TSD-400, ", 0), 0u) << headings[1];
  EXPECT_EQ(headings[2], "TEV-125 (" + T(30102) + ")");
  EXPECT_EQ(std::vector<std::string>(counts.end() - 3, counts.end()), (std::vector<std::string>{"2", "1", "2"}));
}

TEST_F(PrintoutTechnical, MeasuringPressureAndThrowOfARow) {
  ASSERT_EQ(bl_->AddDevice(210, "TSD-300"), 0);
  room()->AirflowGiven = 1;
  room()->AirflowEntered = 80;
  printout_->ContentsFlags = PRINTOUT_TECHNICAL_PAGES | PRINTOUT_DEVICE_TABLE;
  EXPECT_EQ(printout_->PrintDeviceTableAndViews(), 0);
  DB_SupDevice* device = room()->SupDevices.GetAt(0);
  const double pressure = device->GetMeasuringPressure();
  const double throwLength = device->GetThrowLengthInDirection(DIR_PLUS_X, 0.2);
  char text[64];
  snprintf(text, sizeof text, "%.0f", pressure);
  // A negative result means there is no value to show and prints as a dash; the throw below
  // follows the same rule.
  EXPECT_EQ(AtTab(24).back(), pressure >= 0 ? std::string(text) : "-");
  snprintf(text, sizeof text, "%.2f", throwLength);
  EXPECT_EQ(AtTab(40).back(), throwLength >= 0 ? std::string(text) : "-");
  EXPECT_EQ(AtTab(16).back(), "80");
}

TEST_F(PrintoutTechnical, DisplacementNoteDistanceByAirflowPerDevice) {
  const struct {
    int devices;
    // The room's 150 l/s gives 75 per device with two devices and 50 with three, so the change
    // from 2.0 to 1.0 lies between those two figures.
    const char* distance;
  } cases[] = {{2, "2.0"}, {3, "1.0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.devices);
    room()->Principle = PRINCIPLE_DISPLACEMENT;
    // Devices stay in the room between cases; without this the second case would have five, at 30
    // l/s each.
    bl_->DeleteAllDevices();
    for (int i = 0; i < c.devices; ++i)
      ASSERT_EQ(bl_->AddDevice(210, "TDL-200"), 0);
    room()->Airflow = 150;
    room()->SupplyDamperMode = 1;
    printout_->ContentsFlags = PRINTOUT_TECHNICAL_PAGES | PRINTOUT_DEVICE_TABLE;
    // One view is requested because the sound note comes with the views and not with the table.
    printout_->ViewFlags = 1;
    job_.log.clear();
    EXPECT_EQ(printout_->PrintDeviceTableAndViews(), 0);
    EXPECT_NE(JoinedFrom().find(SoundNote(1, c.distance)), std::string::npos) << JoinedFrom();
    EXPECT_FALSE(Has(T(30103))) << "no throw column in displacement rooms";
  }
}

TEST_F(PrintoutTechnical, TheExhaustNoteFollowsTheDamperMode) {
  MixingRoomWithExhaust();
  printout_->ContentsFlags = PRINTOUT_TECHNICAL_PAGES;
  printout_->ViewFlags = 1;
  // Modes 1 to 3 map to texts 89200 to 89202.
  for (int mode : {1, 2, 3}) {
    room()->ExhDevice->DamperMode = mode;
    job_.log.clear();
    printout_->PrintDeviceTableAndViews();
    EXPECT_NE(JoinedFrom().find(T(89199 + mode)), std::string::npos) << mode;
  }
  room()->ExhDevice->DamperMode = 7;
  // Needed here above all: the note of mode 3 would still be in the log and break the check that
  // none is printed.
  job_.log.clear();
  printout_->PrintDeviceTableAndViews();
  for (int mode : {1, 2, 3})
    EXPECT_EQ(JoinedFrom().find(T(89199 + mode)), std::string::npos) << "no note for damper mode 7";
}

TEST_F(PrintoutTechnical, ViewsStartANewPageWhenTooFewLinesAreLeft) {
  ASSERT_EQ(bl_->AddDevice(210, "TSD-300"), 0);
  printout_->ContentsFlags = PRINTOUT_TECHNICAL_PAGES;
  printout_->ViewFlags = 1;
  const struct {
    int kind;
    int left;
    bool newPage;
  } cases[] = {{1, 31, true}, {1, 32, false}, {2, 38, true}, {2, 39, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", " << c.left << " lines left");
    printout_->OutputKind = c.kind;
    job_.log.clear();
    job_.linesLeft = c.left;
    printout_->PrintDeviceTableAndViews();
    const size_t section = Find(T(82701)).index, title = Find(T(10009)).index;
    ASSERT_NE(title, std::string::npos);
    // Counting starts at the section title, so breaks before it do not matter. The line break
    // before the view title is kept even at the top of a new page.
    EXPECT_EQ(BreaksBetween(section, title), c.newPage ? (std::vector<std::string>{"newpage", "newline"})
                                                        : (std::vector<std::string>{"newline"}));
  }
}

TEST_F(PrintoutTechnical, TheCurrentPartIsCurrentAgain) {
  ASSERT_EQ(bl_->AddDevice(210, "TSD-300"), 0);
  ASSERT_EQ(bl_->AddDevice(210, "TSD-400"), 0);
  CDB_Part* second = room()->SupDevices.GetAt(1);
  const struct {
    int contents;
    int views;
  } cases[] = {{PRINTOUT_DEVICE_TABLE, 0}, {0, 1}, {PRINTOUT_DEVICE_TABLE, 31}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.contents << "/" << c.views);
    printout_->ContentsFlags = PRINTOUT_TECHNICAL_PAGES | c.contents;
    printout_->ViewFlags = c.views;
    room()->SetCurrentPart(second);
    printout_->PrintDeviceTableAndViews();
    EXPECT_EQ(room()->GetCurrentPart(), second);
    // No selection is a state to keep as well: after printing, the room must not be left with one
    // of its devices current.
    room()->SetCurrentPart(nullptr);
    printout_->PrintDeviceTableAndViews();
    EXPECT_EQ(room()->GetCurrentPart(), nullptr);
  }
}

TEST_F(PrintoutTechnical, TheTechnicalPagesEndWithTheCO2Block) {
  ASSERT_EQ(bl_->AddDevice(210, "TSD-300"), 0);
  printout_->ContentsFlags = PRINTOUT_TECHNICAL_PAGES | PRINTOUT_DEVICE_TABLE | PRINTOUT_CO2_DIAGRAM;
  printout_->ViewFlags = 0;
  printout_->TempFolder = 1;
  EXPECT_EQ(printout_->PrintTechnicalPages(), 0);
  const size_t table = Find(T(30085)).index, co2 = Find(T(82734)).index;
  ASSERT_NE(table, std::string::npos);
  // Checked before the comparison, which a missing CO2 title would otherwise pass with npos.
  ASSERT_NE(co2, std::string::npos);
  EXPECT_GT(co2, table);
}

}  // namespace
