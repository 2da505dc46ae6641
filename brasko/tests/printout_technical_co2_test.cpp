// The CO2 block of the technical pages: when it is recorded and where it starts, its picture,
// and the sentence of the room's CO2 figures.
#include "printout_technical_fixture.h"

#include "PLib/NullValues.h"
#include "PLib/StorageIO.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Runs PrintCO2Diagram against the recording job and reads its log back as texts, breaks and
// pictures. SetUp turns the CO2 flag on and starts the picture counter at 1; a test then sets room
// figures, flags or lines left before it prints. Expected sentences come from the same text number
// the page uses, so the checks do not depend on the language of the texts.
class PrintoutCO2 : public printouttest::PrintoutPages {
protected:
  void SetUp() override {
    PrintoutPages::SetUp();
    printout_->ContentsFlags = PRINTOUT_TECHNICAL_PAGES | PRINTOUT_CO2_DIAGRAM;
    printout_->PictureCounter = 1;
  }
  // A negative result means nothing could be rendered here. The picture test asks this first, so
  // that it can expect either one placed image or none.
  bool DiagramDrawable() {
    std::unique_ptr<StorageIO> picture(StorageIO::Get(STORAGE_IO_MEMORY));
    picture->Open("probe.png", STORAGE_IO_WRITE);
    return bl_->DrawCO2Diagram(nullptr, picture.get(), 0, 0, 2660, 1400) >= 0;
  }
};

TEST_F(PrintoutCO2, NothingWithoutItsFlag) {
  printout_->ContentsFlags = PRINTOUT_TECHNICAL_PAGES | PRINTOUT_DEVICE_TABLE;
  EXPECT_EQ(printout_->PrintCO2Diagram(), 0);
  EXPECT_TRUE(job_.log.empty());
  EXPECT_EQ(printout_->PictureCounter, 1);
}

TEST_F(PrintoutCO2, TheSentenceGivesTheTimeInHoursAndMinutes) {
  room()->Persons = 4;
  room()->Activity = 1;  // 18 l/h a person
  room()->CO2Steady = 1234;
  const struct {
    double time;
    const char* hours;
    const char* minutes;
  } cases[] = {
      {10000, "2", "38"},  // 0.95 x 10000 s = 9500 s
      {3600, "0", "57"},
      {0, "0", "0"},
      {NULLDOUBLE, "-", "-"},  // a room whose CO2 build-up cannot be computed
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.time);
    room()->TimeTo95CO2 = c.time;
    // The log keeps growing across calls, so without this a sentence from an earlier case could
    // satisfy the search.
    job_.log.clear();
    EXPECT_EQ(printout_->PrintCO2Diagram(), 0);
    // 72 is 4 persons x 18 l/h. 9500 s is 158.3 minutes, hence 2 and 38; 0.95 x 3600 s is 3420 s,
    // hence 0 and 57.
    const std::string sentence = bl_->GetStrParam(82735, "%s%s%s%s%s", "4", "72", "1234", c.hours, c.minutes);
    EXPECT_NE(JoinedFrom().find(sentence), std::string::npos) << JoinedFrom();
  }
}

TEST_F(PrintoutCO2, UnknownFiguresPrintADash) {
  room()->Persons = 0;
  room()->CO2Steady = NULLDOUBLE;
  room()->TimeTo95CO2 = NULLDOUBLE;
  EXPECT_EQ(printout_->PrintCO2Diagram(), 0);
  const std::string sentence = bl_->GetStrParam(82735, "%s%s%s%s%s", "0", "0", "-", "-", "-");
  EXPECT_NE(JoinedFrom().find(sentence), std::string::npos) << JoinedFrom();
}

TEST_F(PrintoutCO2, TheBlockStartsOnANewPageWithTooFewLinesLeft) {
  const struct {
    // The limit lies between 21 and 22 lines: at 21 the new page replaces the two line breaks.
    int left;
    std::vector<std::string> breaks;
  } cases[] = {{21, {"newpage"}}, {22, {"newline", "newline"}}, {25, {"newline", "newline"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.left);
    job_.log.clear();
    job_.linesLeft = c.left;
    printout_->PrintCO2Diagram();
    const size_t title = Find(T(82734)).index;
    ASSERT_NE(title, std::string::npos);
    EXPECT_EQ(BreaksBetween(0, title), c.breaks);
  }
}

TEST_F(PrintoutCO2, ThePictureIsPlacedWhenTheDiagramCanBeDrawn) {
  room()->Persons = 4;
  EXPECT_EQ(printout_->PrintCO2Diagram(), 0);
  // The counter moves on even when no picture is placed.
  EXPECT_EQ(printout_->PictureCounter, 2);
  if (DiagramDrawable()) {
    const auto images = StreamImages();
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].first, "image 0 1330 700 ZeforaWeb_Print_DrawCO2Diagram_1.png");
    EXPECT_GT(images[0].second, 0);
  } else {
    EXPECT_TRUE(job_.Lines("image ").empty());
    EXPECT_TRUE(Has(T(82734))) << "the title stays";
  }
}

}  // namespace
