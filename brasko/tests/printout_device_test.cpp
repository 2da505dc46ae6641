// The device blocks of the room pages: the diagram block with its pictures, names and legend, the
// sound table, the product picture sized from its bitmap, and the technical data in two columns.
#include "printout_room_fixture.h"

#include "PLib/StorageIO.h"

#include <zeftest/files.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <tuple>

namespace printouttest {
namespace {

// A 24-bit bitmap file of the size, all white.
std::string BitmapFile(const std::string& path, int width, int height) {
  // Bitmap rows are padded to a multiple of 4 bytes: 90 pixels take 270 bytes, and (270 + 3) & ~3
  // gives 272; 300 pixels take 900 and need no padding.
  const uint32_t stride = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
  const uint32_t pixels = stride * static_cast<uint32_t>(height);
  // The file and info headers take 14 + 40 = 54 bytes. Everything starts as 0xff, which makes the
  // pixels white, so the calls below have to set every header byte, the zero fields included.
  std::string bytes(54 + pixels, '\xff');
  // Writes the low byte first, as the format asks: 54 in four bytes becomes 36 00 00 00 in
  // hexadecimal.
  const auto put = [&bytes](size_t at, uint32_t value, int size) {
    for (int i = 0; i < size; i++)
      bytes[at + static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xff);
  };
  put(0, 'B' | ('M' << 8), 2);
  put(2, 54 + pixels, 4);
  put(6, 0, 4);
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, static_cast<uint32_t>(width), 4);
  put(22, static_cast<uint32_t>(height), 4);
  put(26, 1, 2);
  put(28, 24, 2);
  put(30, 0, 4);
  put(34, pixels, 4);
  put(38, 2835, 4);
  put(42, 2835, 4);
  put(46, 0, 4);
  put(50, 0, 4);
  zeftest::WriteWholeFile(path, bytes);
  // The path is handed back so that a table of cases can make its files while it is being filled.
  return path;
}

DLG_DEVICE_PROPERTIES Record(const char* code) {
  DLG_DEVICE_PROPERTIES record;
  // Fields a test does not set are zero or empty, so a block prints nothing from leftover memory.
  memset(&record, 0, sizeof(record));
  snprintf(record.productCode, sizeof(record.productCode), "%s", code);
  return record;
}

class DeviceBlocks : public RoomPages {
protected:
  std::string Picture(const char* name) const {
    return std::string(bl_->Settings.ProgramDir) + "\\Pictures\\" + name;
  }
};

TEST_F(DeviceBlocks, DiagramAreaWithItsLegend) {
  // The recorder's text height is 40, so the legend lines stand at 8.5, 9, 10.5, 11 and 13 x 40.
  Room()->RoomAttenuation = 4.7;
  for (int deviceOnly : {0, 1}) {
    SCOPED_TRACE(deviceOnly);
    // The entries of the first pass must go, or the single drawing area and the exact list of
    // placed items below would not match on the second.
    Clear();
    EXPECT_EQ(printout_->PrintDevicePage(Record(""), 210, deviceOnly), 0);
    EXPECT_EQ(Texts().front(), Text(30080));
    const std::vector<Entry> areas = Of(Entry::StartDrawing);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0].tab, 0);
    EXPECT_EQ(areas[0].width, 2030);
    EXPECT_EQ(areas[0].height, 784);  // 14 rows of 1.4 x 40
    std::vector<Placed> legend = {{800, 360, Picture("VentilationPrintRed.bmp")}, {910, 340, Text(89146)}};
    // For a single device the blue picture and its text are left out, yet the lines below keep
    // their height of 520: the gap is not closed.
    if (deviceOnly != 1) {
      legend.emplace_back(800, 440, Picture("VentilationPrintBlue.bmp"));
      legend.emplace_back(910, 420, Text(89147));
    }
    legend.emplace_back(840, 520, Text(89145));
    // The attenuation of 4.7 set above is expected as "4": the decimals are cut off, where
    // rounding would give 5.
    legend.emplace_back(1190, 520, "4");
    legend.emplace_back(1260, 520, Text(30009));
    // No product code: neither diagram can be drawn and both are left out.
    EXPECT_EQ(Drawn(), legend);
    // Width and height are packed into one number, 120050, so that one check covers both and names
    // the picture when it fails.
    for (const Entry& e : Of(Entry::DrawImage))
      EXPECT_EQ(e.width * 1000 + e.height, 120 * 1000 + 50) << e.text;
    EXPECT_EQ(Count(Entry::StopDrawing), 1);
  }
}

TEST_F(DeviceBlocks, DiagramPicturesAreNumberedAndStayInMemory) {
  ASSERT_EQ(bl_->AddDevice(210, "TSD-300"), 0);
  const DLG_DEVICE_PROPERTIES record = Record("TSD-300");
  // Whether the diagrams can be drawn here at all.
  std::unique_ptr<StorageIO> probe(StorageIO::Get(STORAGE_IO_MEMORY));
  // Both diagrams are first drawn straight into memory to learn whether they succeed. The expected
  // list is built from the answers, so the test holds whether or not a diagram can be drawn. The
  // size asked for, 1512 x 1080, is twice the 756 x 540 at which the pictures are placed.
  ASSERT_EQ(probe->Open("probe.png", STORAGE_IO_WRITE), 0);
  const bool pressureDrop = bl_->DrawPressureDropDiagram(nullptr, probe.get(), 0, 0, 1512, 1080, 210, "TSD-300", 0,
                                                         true, 10) >= 0;
  const bool throwLength =
      bl_->DrawThrowLengthDiagram(nullptr, probe.get(), 0, 0, 1512, 1080, 210, "TSD-300", 0) >= 0;
  probe->Close();

  for (int device = 0; device < 2; device++) {
    Clear();
    printout_->PrintDevicePage(record, 210, 0);
    // The first pass uses numbers 1 and 2, the second 3 and 4. A number belongs to the attempt:
    // the second diagram keeps its even number even if the first could not be drawn.
    const std::string first = std::to_string(2 * device + 1), second = std::to_string(2 * device + 2);
    std::vector<Placed> diagrams;
    if (pressureDrop)
      diagrams.emplace_back(2, 0, "ZeforaWeb_Print_DrawPressureDropDiagram_" + first + ".png");
    if (throwLength)
      diagrams.emplace_back(0, 566, "ZeforaWeb_Print_DrawThrowLengthDiagram_" + second + ".png");
    std::vector<Placed> placed;
    // Diagrams drawn in memory reach the job with their bytes, which tells them apart from the
    // legend's pictures, given by file name.
    for (const Entry& e : Of(Entry::DrawImage))
      if (e.bytes > 0) {
        placed.emplace_back(e.tab, e.y, e.text);
        EXPECT_EQ(e.width * 1000 + e.height, 756 * 1000 + 540);
      }
    EXPECT_EQ(placed, diagrams);
    // With the second diagram below the first, the area holds both.
    EXPECT_EQ(Of(Entry::StartDrawing).at(0).height, throwLength ? 566 + 540 : 784);
  }
  // Counting starts at 1 and the two pages take four numbers, so 5 is the next one free.
  EXPECT_EQ(printout_->PictureCounter, 5);
  // Nothing of the pictures reaches the disk.
  for (const std::filesystem::path& folder :
       {std::filesystem::current_path(), std::filesystem::path(zeftest::TempFolder())})
    for (const auto& file : std::filesystem::directory_iterator(folder))
      EXPECT_EQ(file.path().filename().string().rfind("ZeforaWeb_Print_", 0), std::string::npos) << file.path();
}

TEST_F(DeviceBlocks, SoundTableOfTheTwoOctaveBandRows) {
  DLG_DEVICE_PROPERTIES record = Record("TSD-300");
  // The eight values differ from one another, so a swapped or shifted column would show. Value i
  // stands at tab 12 + 4 * i, under its band in the heading.
  const int32_t corrections[8] = {-12, -8, -5, -3, 0, 2, 1, -4};
  const int32_t relative[8] = {-1, -2, -3, -4, -5, -6, -7, -8};
  memcpy(record.soundCorrections, corrections, sizeof(corrections));
  memcpy(record.relativeSpectrum, relative, sizeof(relative));
  EXPECT_EQ(printout_->PrintSoundTable(record), 0);

  EXPECT_EQ(LineOf(Text(82730)), (Line{{0, Text(82730)}, {12, "63"}, {16, "125"}, {20, "250"}, {24, "500"},
                                       {28, "1k"}, {32, "2k"}, {36, "4k"}, {40, "8k"}, {44, Text(30075)}}));
  const std::vector<Entry> rules = Of(Entry::Line);
  ASSERT_EQ(rules.size(), 1u);
  EXPECT_EQ(rules[0].tab, 0);
  EXPECT_EQ(rules[0].width, 1610);
  EXPECT_EQ(LineOf(Text(30076)), (Line{{0, Text(82908)}, {8, Text(30076)}, {12, "-12"}, {16, "-8"}, {20, "-5"},
                                       {24, "-3"}, {28, "0"}, {32, "2"}, {36, "1"}, {40, "-4"}, {44, Text(30077)}}));
  // The second row has no text at tab 0; the label there stands in the first row alone.
  EXPECT_EQ(LineOf(Text(30078)), (Line{{8, Text(30078)}, {12, "-1"}, {16, "-2"}, {20, "-3"}, {24, "-4"},
                                       {28, "-5"}, {32, "-6"}, {36, "-7"}, {40, "-8"}, {44, Text(30077)}}));
  EXPECT_EQ(Entries().back().kind, Entry::Text) << "the last row stays open";
}

TEST_F(DeviceBlocks, ProductPictureIs45MillimetresHighInItsProportions) {
  const zeftest::TempDir dir("pictures");
  struct Case {
    std::string file;
    int result, width;  // width -1: no picture
  };
  // The height is fixed at 450 and the width follows the bitmap: 450 * 300 / 200 = 675, and 450 *
  // 90 / 200 = 202.5, cut to 202. The missing file, taken as 0 x 1, gets width 0 and is still
  // passed to the job, whereas an empty name places no image and returns -1.
  const Case cases[] = {
      {BitmapFile(dir.file("wide.bmp"), 300, 200), 0, 675},
      {BitmapFile(dir.file("tall.bmp"), 90, 200), 0, 202},
      {dir.file("missing.bmp"), 0, 0},  // read as 0 x 1: the job reports it and leaves it out
      {"", -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Clear();
    DLG_DEVICE_PROPERTIES record = Record("TSD-300");
    snprintf(record.picture, sizeof(record.picture), "%s", c.file.c_str());
    EXPECT_EQ(printout_->PrintProductPicture(record), c.result);
    const std::vector<Entry> images = Of(Entry::Image);
    ASSERT_EQ(images.size(), c.width < 0 ? 0u : 1u);
    if (c.width >= 0) {
      EXPECT_EQ(images[0].tab, 2);
      EXPECT_EQ(images[0].width, c.width);
      EXPECT_EQ(images[0].height, 450);
      EXPECT_EQ(images[0].text, c.file);
    }
    EXPECT_EQ(Count(Entry::NewLine), 2) << "two lines down, the picture's line left open";
  }
}

TEST_F(DeviceBlocks, TechnicalDataInTwoColumnsBesideThePicture) {
  std::string nineteen, longItem(200, 'x');
  // Despite the variable's name this makes 21 items, d0 to d20, two more than are printed.
  for (int i = 0; i < 21; i++)
    nineteen += "d" + std::to_string(i) + ";";
  // Rows are 1.4 x 40 = 56 apart.
  struct Case {
    std::string text;
    std::vector<Placed> items;
  };
  // The first ten items stand at x 140 and the next nine at 490, where the rows start again at 0:
  // d9 is at (140, 504), d10 at (490, 0) and d18 at (490, 448).
  std::vector<Placed> columns;
  for (int i = 0; i < 19; i++)
    columns.emplace_back(i < 10 ? 140 : 490, 56 * (i < 10 ? i : i - 10), "d" + std::to_string(i));
  // An empty item takes up no row, so b follows a directly at 56, but it does count towards the
  // ten of the first column: ten empty items send the long one to the second. An item is cut to
  // 127 characters.
  const Case cases[] = {
      {"a;;b;c", {{140, 0, "a"}, {140, 56, "b"}, {140, 112, "c"}}},
      {nineteen, columns},  // items after the 19th are not printed
      {";;;;;;;;;;" + longItem, {{490, 0, longItem.substr(0, 127)}}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Clear();
    DLG_DEVICE_PROPERTIES record = Record("TSD-300");
    snprintf(record.dimensions, sizeof(record.dimensions), "%s", c.text.c_str());
    EXPECT_EQ(printout_->PrintProductData(record), 0);
    const std::vector<Entry> areas = Of(Entry::StartDrawing);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0].tab, 26);
    EXPECT_EQ(areas[0].width, 770);
    EXPECT_EQ(areas[0].height, 588);  // 10.5 rows
    // The heading is drawn first in every case, even when there are no items at all.
    std::vector<Placed> expected = {{0, 0, Text(30084)}};
    expected.insert(expected.end(), c.items.begin(), c.items.end());
    EXPECT_EQ(Drawn(), expected);
    for (const Entry& e : Of(Entry::DrawText))
      EXPECT_EQ(e.flags, 17);
  }
}

}  // namespace
}  // namespace printouttest
