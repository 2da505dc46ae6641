// The automatic-selection, settings and printout pages: the selection numbers and their limits,
// the chosen device type kept by name, units converted once on a switch, the printout choices as
// bits, the rooms to print, and the printout's output folder.
#include "bl_test_support.h"

#include "Bl/BLPageRecords.h"
#include "Classes/DBProject.h"
#include "Classes/DBRoom.h"
#include "PLib/NullValues.h"

#include <zeftest/files.h>

#include <cstring>
#include <string>

namespace {

// The record belongs to the fixture, so TearDown releases its lists however a test ends.
class BlSelectionPage : public ::testing::Test {
protected:
  void TearDown() override { bl_->AutomaticDeviceSelection_FreeVar(&page_); }
  DB_Room* room() const { return bl_->Project->GetCurrentRoom(); }
  bltest::Instance bl_;
  DLG_AUTOMATIC_SELECTION page_ = {};
};

TEST_F(BlSelectionPage, TheNumbersOfDevicesAreChecked) {
  ASSERT_EQ(bl_->AutomaticDeviceSelection_ReadVar(&page_), 0);
  const struct {
    // The result is the number of the text to show: 20049 concerns the minimum, 20050 the maximum.
    // The minimum is checked first, so 51 and 60, both above 50, give 20049. A minimum above the
    // maximum, as in 3 and 2, is reported for the maximum.
    int min, max, result;
  } cases[] = {{1, 4, 0}, {3, 2, 20050}, {0, 4, 20049}, {2, 51, 20050}, {51, 60, 20049}};
  for (const auto& c : cases) {
    page_.minDevices = c.min;
    page_.maxDevices = c.max;
    EXPECT_EQ(bl_->AutomaticDeviceSelection_UpdateVar(&page_), c.result) << c.min << " " << c.max;
  }
}

TEST_F(BlSelectionPage, CountsOutsideTheirLimitsAreNotStored) {
  ASSERT_EQ(bl_->AutomaticDeviceSelection_ReadVar(&page_), 0);
  // Set after the read, so the room differs from the record and any value stored by a refused
  // write would show.
  room()->MinDevices = 2;
  room()->MaxDevices = 6;
  const int position = room()->PositionGroup;
  const struct {
    int min, max, result;
  } cases[] = {{0, 4, 20049}, {51, 60, 20049}, {2, 51, 20050}, {3, 2, 20050}, {1, 100000, 20050}, {-5, 2000000000, 20049}};
  for (const auto& c : cases) {
    page_.minDevices = c.min;
    page_.maxDevices = c.max;
    // A valid choice beside the bad counts. It must be dropped as well, which shows that the
    // counts are checked before the first field is stored.
    page_.position = 17000000;
    EXPECT_EQ(bl_->AutomaticDeviceSelection_WriteVar(&page_), c.result) << c.min << " " << c.max;
    EXPECT_EQ(room()->MinDevices, 2);
    EXPECT_EQ(room()->MaxDevices, 6);
    EXPECT_EQ(room()->PositionGroup, position) << "nothing of the record is stored";
  }
  // Both ends of the range, 1 and 50, are allowed.
  page_.minDevices = 1;
  page_.maxDevices = 50;
  ASSERT_EQ(bl_->AutomaticDeviceSelection_WriteVar(&page_), 0);
  EXPECT_EQ(room()->MinDevices, 1);
  EXPECT_EQ(room()->MaxDevices, 50);
}

TEST_F(BlSelectionPage, ListsKeysAndTheDeviceTypeKeptByName) {
  ASSERT_EQ(bl_->AutomaticDeviceSelection_ReadVar(&page_), 0);
  EXPECT_EQ(+page_.device, -10);
  EXPECT_NE(+page_.positions, nullptr);
  EXPECT_NE(+page_.throws, nullptr);
  EXPECT_NE(+page_.deviceNames, nullptr);
  EXPECT_EQ(std::string(+page_.throwKeys).substr(0, 3), "TP_");
  EXPECT_EQ(+page_.deviceNames[0].value, -10.0f);
  // Choose the wall grilles: position, then the device type by its name.
  page_.position = 17000000;
  // The device types depend on the position, so the update must run before the list is read. Entry
  // 1 taken earlier would belong to the old position.
  ASSERT_EQ(bl_->AutomaticDeviceSelection_UpdateVar(&page_), 0);
  EXPECT_EQ(+page_.wallPosition, 1);
  ASSERT_GE(+page_.deviceNames[1].value, 0);
  // List values are floats, while the record holds the choice as a whole number.
  page_.device = static_cast<int>(page_.deviceNames[1].value);
  bl_->Project->Modified = 0;
  ASSERT_EQ(bl_->AutomaticDeviceSelection_WriteVar(&page_), 0);
  EXPECT_STREQ(room()->DeviceTypeText, "Wall grille");
  EXPECT_EQ(room()->PositionGroup, 17000000);
  EXPECT_EQ(bl_->Project->Modified, 1);
  const int chosen = page_.device;
  bl_->AutomaticDeviceSelection_FreeVar(&page_);
  // The room keeps only the name, so the read has to look it up in the list to find the same
  // number again.
  ASSERT_EQ(bl_->AutomaticDeviceSelection_ReadVar(&page_), 0);
  EXPECT_EQ(+page_.device, chosen);
  // All device types leave the name empty, without marking the project.
  page_.device = -10;
  bl_->Project->Modified = 0;
  ASSERT_EQ(bl_->AutomaticDeviceSelection_WriteVar(&page_), 0);
  EXPECT_EQ(room()->DeviceTypeText[0], 0);
  EXPECT_EQ(bl_->Project->Modified, 0);
}

TEST(BlSettingsPage, AUnitSwitchConvertsTheRoomsOnce) {
  bltest::Instance bl;
  DB_Room* room = bl->Project->GetCurrentRoom();
  room->AirflowEntered = 100;
  DLG_PROGRAM_SETTINGS page = {};
  ASSERT_EQ(bl->Settings_ReadVar(&page), 0);
  EXPECT_EQ(+page.metric, 1);
  EXPECT_EQ(+page.lengthUnitText, 20046);
  EXPECT_EQ(+page.fontChoice, 1);  // "Arial", found by its name
  ASSERT_NE(+page.languages, nullptr);
  EXPECT_STREQ(+page.languages[0].text, "English");
  EXPECT_NE(+page.soundFilters, nullptr);
  // The update only refills the unit lists for the other system. Neither the room nor the settings
  // change until the write, so the user can still choose a flow unit.
  page.metric = 0;
  ASSERT_EQ(bl->Settings_UpdateVar(&page), 0);
  EXPECT_EQ(+page.flowUnits[0].value, static_cast<float>(BL_UNIT_CFM));
  EXPECT_EQ(+page.pressureUnitText, BL_UNIT_INWG);
  page.flowUnit = BL_UNIT_CFM;
  ASSERT_EQ(bl->Settings_WriteVar(&page), 0);
  // One cfm is about 0.4719 l/s, so 100 l/s become about 211.89 cfm.
  const double cfm = 100 / 0.4719474431998475;
  EXPECT_NEAR(room->AirflowEntered, cfm, 0.01);
  EXPECT_EQ(bl->Settings.LengthUnit, BL_UNIT_FT);
  EXPECT_EQ(bl->Settings.FlowUnit, BL_UNIT_CFM);
  // The settings already hold the new units, so this write finds no switch. Converting again would
  // turn 211.89 into about 449.
  ASSERT_EQ(bl->Settings_WriteVar(&page), 0);
  EXPECT_NEAR(room->AirflowEntered, cfm, 0.01);
  EXPECT_EQ(bl->Settings_FreeVar(&page), 0);
  EXPECT_EQ(+page.fonts, nullptr);
}

TEST(BlPrintPage, ChoicesAsBitsAndTheRoomsToPrint) {
  bltest::Instance bl;
  DLG_PRINT print = {};
  ASSERT_EQ(bl->Print_ReadVar(&print), 0);
  EXPECT_EQ(+print.rooms, 1);
  print.catalogue = 2;  // any non-zero value sets its bit
  print.technical = print.deviceList = print.summary = 0;
  print.co2 = 1;
  // The views are bits of their own, here the first and the third. They come back unchanged and do
  // not appear in the contents value checked below.
  print.views = 0x5;
  print.outputKind = 2;
  EXPECT_EQ(bl->Print_UpdateVar(&print), 0);
  ASSERT_EQ(bl->Print_WriteVar(&print), 0);
  // Two bits are set, one each for the catalogue and the co2 choice. The 2 given for the catalogue
  // is reduced to its bit, so the next read answers 1.
  EXPECT_EQ(bl->Project->PrintContents, 0x11);
  DLG_PRINT again = {};
  ASSERT_EQ(bl->Print_ReadVar(&again), 0);
  EXPECT_EQ(+again.catalogue, 1);
  EXPECT_EQ(+again.technical, 0);
  EXPECT_EQ(+again.views, 0x5);
  EXPECT_EQ(+again.outputKind, 2);

  snprintf(bl->Project->GetCurrentRoom()->RoomName, 256, "Office");
  DLG_PRINT_ROOM room = {};
  ASSERT_EQ(bl->Print_GetCurrentRoom(&room), 0);
  // The record's index starts at 0, but the label counts from 1 and separates its parts with tabs.
  EXPECT_STREQ(+room.label, "1:\tOffice\t");
  EXPECT_EQ(+room.found, 1);
  room.selected = 0;
  ASSERT_EQ(bl->Print_SetCurrentRoom(&room), 0);
  EXPECT_EQ(bl->Project->GetCurrentRoom()->PrintSelected, 0);
  DLG_PRINT_ROOM past = {};
  // The project has one room, so index 1 is just past the end. The read fails and leaves the label
  // alone, while the write for the same index returns 0.
  past.index = 1;
  snprintf(past.label, sizeof(past.label), "kept");
  EXPECT_EQ(bl->Print_GetCurrentRoom(&past), -1);
  EXPECT_STREQ(+past.label, "kept");
  EXPECT_EQ(+past.found, 0);
  EXPECT_EQ(bl->Print_SetCurrentRoom(&past), 0);
}

TEST(BlPrintPage, TheOutputFolderIsChecked) {
  bltest::Instance bl;
  zeftest::TempDir out("printout");
  const struct {
    std::string folder;
    int result;
  } cases[] = {{out.path() + "/../" + "x", -4}, {out.path() + "/missing", -4}, {out.file("plain.pdf"), -4},
               {out.path(), 0}, {"", 0}};
  // Created before the loop runs, so the entry with this path is refused for being a file, not for
  // being absent.
  zeftest::WriteWholeFile(out.file("plain.pdf"), "x");
  for (const auto& c : cases) {
    char block[2048] = {};
    // The folder is the second half of the 2048-byte block and starts at byte 1024; the first half
    // stays empty here.
    snprintf(block + 1024, 1024, "%s", c.folder.c_str());
    EXPECT_EQ(bl->Print_CreatePrintout(block, DLG_PRINTOUT_OPTIONS{}), c.result) << c.folder;
  }
  char unterminated[2048];
  // Neither half has a terminator, so the folder's length must be limited by its field. Reading on
  // would run past the end of the block.
  memset(unterminated, 'a', sizeof(unterminated));
  EXPECT_EQ(bl->Print_CreatePrintout(unterminated, DLG_PRINTOUT_OPTIONS{}), -4);
  EXPECT_EQ(bl->Print_CreatePrintout(nullptr, DLG_PRINTOUT_OPTIONS{}), -4);
}

}  // namespace
