// The device pages: positions with their boxes and favourites, the results of the automatic
// selection (which rows are shown, their order, placing one), the device properties with their
// product files kept inside their folders, the isovel page and the place-device dialog.
#include "bl_test_support.h"

#include "Bl/BLPageRecords.h"
#include "Classes/BLLimits.h"
#include "Classes/DBExhDevice.h"
#include "Classes/DBObstacle.h"
#include "Classes/DBProject.h"
#include "Classes/DBRoom.h"
#include "Classes/DBSupDevice.h"
#include "PLib/NullValues.h"

#include <zeftest/files.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Each test gets its own instance with a project and a current room. The helpers ask the project
// for the current room on every call instead of keeping a pointer, so they follow it when a test
// adds rooms.
class BlDevicePages : public ::testing::Test {
protected:
  DB_Room* room() const { return bl_->Project->GetCurrentRoom(); }
  DB_SupDevice* device(int i) const { return room()->SupDevices.GetAt(i); }
  // Takes metres and writes millimetres straight into the room, past the checks of the room page:
  // Room(6, 4, 2.8) stores 6000, 4000 and 2800.
  void Room(double length, double width, double height) {
    room()->Size[0] = length * 1000;
    room()->Size[1] = width * 1000;
    room()->Size[2] = height * 1000;
  }
  // Appends a result row directly, so no selection has to run first. Rows differ only in flags,
  // text and velocity; the other values are fixed or zero and cannot decide an order.
  void File(int flags, const char* text, const char* velocity = "0.20") {
    DEVICE_ALTERNATIVE row = {};
    row.Flags = flags;
    row.DeviceCount = 2;
    snprintf(row.ProductCode, sizeof(row.ProductCode), "TSD-300");
    snprintf(row.ProductText, sizeof(row.ProductText), "%s", text);
    snprintf(row.VelocityText, sizeof(row.VelocityText), "%s", velocity);
    row.AirflowPerDevice = 40;
    room()->Alternatives.Append(row);
  }
  // Keeps the order of the record, so one comparison checks both which rows are shown and how they
  // are sorted. Call it before DeviceResults_FreeVar, which sets the rows to null.
  std::vector<std::string> ProductTexts(const DLG_DEVICE_RESULTS& r) {
    std::vector<std::string> texts;
    for (int i = 0; i < r.rowCount; i++)
      texts.emplace_back(r.rows[i].productText);
    return texts;
  }
  bltest::Instance bl_;
};

TEST_F(BlDevicePages, PositionsReportBoxesOfAtLeastTwoAndTheFavourites) {
  ASSERT_EQ(bl_->AddDevice(210, "TSD-300"), 0);
  ASSERT_EQ(bl_->AddDevice(210, "TSD-400"), 0);
  ASSERT_EQ(bl_->AddObstacle(), 0);
  // The box is set by hand to have one side below the reported minimum of 2 and others above it:
  // 0.5 comes out as 2, while 30 stays 30.
  device(0)->DrawnLow = POINT3D(10, 20, 0);
  device(0)->DrawnSize = POINT3D(0.5, 30, 40);  // drawn as a line
  // Index 1 makes this the second favourite, so its code and its throw key are expected right
  // after the first semicolon of their lists.
  FAVORITE_DEVICE& favourite = bl_->Project->FavoritesMixing[1];
  snprintf(favourite.Code, sizeof(favourite.Code), "XYZ-1");
  favourite.SubType = 1900;
  DLG_DEVICE_POSITION page = {};
  ASSERT_EQ(bl_->DevicePosition_ReadVar(&page), 0);
  // The unary plus gives the macro a copy of the field, or a pointer for an array. The macros take
  // their arguments by reference, and a reference cannot bind to a field of a packed record.
  EXPECT_EQ(+page.roomId, room()->GetId());
  // The obstacle was added last, so it is the current part rather than one of the two devices.
  EXPECT_EQ(+page.currentPart, room()->Obstacles.GetAt(0)->GetId());
  ASSERT_EQ(+page.deviceCount, 2);
  ASSERT_EQ(+page.obstacleCount, 1);
  EXPECT_EQ(+page.devices[0].id, device(0)->GetId());
  EXPECT_DOUBLE_EQ(+page.devices[0].x, 10);
  EXPECT_DOUBLE_EQ(+page.devices[0].sizeX, 2);
  EXPECT_DOUBLE_EQ(+page.devices[0].sizeY, 30);
  EXPECT_DOUBLE_EQ(+page.obstacles[0].sizeZ, 2);
  EXPECT_NE(+page.devices[0].pressureText[0], 0);
  EXPECT_EQ(+page.selectionColour, 33535);
  EXPECT_EQ(+page.principle, PRINCIPLE_MIXING);
  EXPECT_EQ(+page.scale, 0);
  const std::string keys = page.favouriteThrows;
  EXPECT_EQ(std::count(keys.begin(), keys.end(), ';'), 7);
  // Nine characters cover the second key and its closing semicolon, so a longer key that merely
  // starts the same way would fail.
  EXPECT_EQ(keys.substr(keys.find(';') + 1, 9), "TP_4WAYR;");
  EXPECT_EQ(std::string(+page.favourites).find("XYZ-1"), std::string(+page.favourites).find(';') + 1);
  // A second read replaces the arrays; the free empties them.
  ASSERT_EQ(bl_->DevicePosition_ReadVar(&page), 0);
  EXPECT_EQ(+page.deviceCount, 2);
  EXPECT_EQ(bl_->DevicePosition_FreeVar(&page), 0);
  EXPECT_EQ(+page.devices, nullptr);
  EXPECT_EQ(+page.obstacleCount, 0);
  // Freeing a record that is already empty must also succeed, so a caller may free without knowing
  // whether it was done before.
  EXPECT_EQ(bl_->DevicePosition_FreeVar(&page), 0);

  bl_->Project->CurrentRoom = nullptr;
  // A marker value: a read that fails for want of a current room must leave the record as it was.
  page.roomId = 99;
  EXPECT_EQ(bl_->DevicePosition_ReadVar(&page), -1);
  EXPECT_EQ(+page.roomId, 99);
}

TEST_F(BlDevicePages, ResultsShowTheUsefulRowsAndReturnTheirCount) {
  DLG_DEVICE_RESULTS results = {};
  EXPECT_EQ(bl_->DeviceResults_ReadVar(nullptr, 0), -1);
  File(0, "b");
  File(ALT_ROOM_TOO_LOUD, "c");
  File(ALT_NO_VALUE, "a");
  EXPECT_EQ(bl_->DeviceResults_ReadVar(&results, 1), 2);
  // The row with ALT_ROOM_TOO_LOUD is left out because useful rows exist. The ALT_NO_VALUE row is
  // kept but comes last, although its text "a" would sort before "b".
  EXPECT_EQ(ProductTexts(results), (std::vector<std::string>{"b", "a"}));
  EXPECT_STREQ(+results.rows[0].airflow, "40.00");
  EXPECT_EQ(std::string(+results.titles[1]), std::string(bl_->GetStrParam(81088, nullptr)) + ", m/s");
  EXPECT_EQ(+results.titles[4][0], 0);
  EXPECT_EQ(bl_->DeviceResults_FreeVar(&results), 0);
  EXPECT_EQ(+results.rows, nullptr);
  // With only rows of other flags, every row is shown.
  room()->Alternatives.RemoveAll();
  File(ALT_ROOM_TOO_LOUD, "x");
  File(ALT_SOUND_HIGH, "y");
  EXPECT_EQ(bl_->DeviceResults_ReadVar(&results, 0), 2);
  bl_->DeviceResults_FreeVar(&results);
  // The free has left no rows, and sorting an empty record is answered with -2, unlike the -1 for
  // a null record.
  EXPECT_EQ(bl_->DeviceResults_Sort(&results, 1), -2);
}

TEST_F(BlDevicePages, VelocitiesThatAreNotNumbersSortAsTexts) {
  // The rows are filed as p, q, r, with the text between the two numbers, so the expected order r,
  // p, q cannot come from leaving them as filed.
  File(0, "p", "0.30");
  File(0, "q", "<0.15");
  File(0, "r", "0.20");
  DLG_DEVICE_RESULTS results = {};
  ASSERT_EQ(bl_->DeviceResults_ReadVar(&results, 6), 3);
  // "<0.15" against a number compares as text ('<' after the digits); numbers compare as numbers.
  EXPECT_EQ(ProductTexts(results), (std::vector<std::string>{"r", "p", "q"}));
  bl_->DeviceResults_FreeVar(&results);
}

TEST_F(BlDevicePages, EachColumnSortsByItsValue) {
  // The values separate the columns by the order they give. Device count and throw give b, c, a;
  // airflow, sound and velocity give a, c, b; pressure alone gives c, b, a, from 10, 20 and 30.
  // When changing a value, recheck the expected orders below.
  const struct {
    const char* text;
    int devices;
    const char *throwText, *pressure, *sound, *velocity;
    double airflow;
  } rows[] = {{"a", 3, "3.0", "30", "25", "0.10", 10}, {"b", 1, "1.0", "20", "35", "0.30", 30},
              {"c", 2, "2.0", "10", "30", "0.20", 20}};
  for (const auto& r : rows) {
    DEVICE_ALTERNATIVE row = {};
    row.DeviceCount = r.devices;
    snprintf(row.ProductText, sizeof(row.ProductText), "%s", r.text);
    snprintf(row.ThrowText, sizeof(row.ThrowText), "%s", r.throwText);
    snprintf(row.PressureText, sizeof(row.PressureText), "%s", r.pressure);
    snprintf(row.SoundText, sizeof(row.SoundText), "%s", r.sound);
    snprintf(row.VelocityText, sizeof(row.VelocityText), "%s", r.velocity);
    row.AirflowPerDevice = r.airflow;
    room()->Alternatives.Append(row);
  }
  const struct {
    int column;
    std::vector<std::string> order;
  } cases[] = {{1, {"a", "b", "c"}}, {2, {"b", "c", "a"}}, {3, {"a", "c", "b"}}, {4, {"c", "b", "a"}},
               {5, {"a", "c", "b"}}, {6, {"a", "c", "b"}}, {0, {"b", "c", "a"}}};
  for (const auto& c : cases) {
    // Every column starts from an empty record and a new read, so the order left by the previous
    // column cannot help the next one.
    DLG_DEVICE_RESULTS results = {};
    ASSERT_EQ(bl_->DeviceResults_ReadVar(&results, c.column), 3);
    EXPECT_EQ(ProductTexts(results), c.order) << "column " << c.column;
    bl_->DeviceResults_FreeVar(&results);
  }
}

TEST_F(BlDevicePages, ASavedResultReplacesTheSupplyDevices) {
  ASSERT_EQ(bl_->AddDevice(210, "TSD-500"), 0);
  // The count is the number of devices to place. Two in the room afterwards, not three, shows that
  // the TSD-500 was removed first.
  EXPECT_EQ(bl_->DeviceResults_SaveSelectedResult("TSD-300", 2), 0);
  ASSERT_EQ(room()->SupDevices.size(), 2);
  EXPECT_STREQ(device(1)->Name, "TSD-300");
}

TEST_F(BlDevicePages, ASavedResultTakesOnlyACountASelectionMayTry) {
  ASSERT_EQ(bl_->AddDevice(210, "TSD-500"), 0);
  // Zero and -1 lie below the smallest count, 51 is the first one above the largest, and the last
  // two are far beyond it. The count has to be checked before the old devices are removed, or a
  // refused save would leave the room empty.
  for (int devices : {0, -1, 51, 20000, 2147483647}) {
    EXPECT_EQ(bl_->DeviceResults_SaveSelectedResult("TSD-300", devices), -1) << devices;
    ASSERT_EQ(room()->SupDevices.size(), 1);
    EXPECT_STREQ(device(0)->Name, "TSD-500");
  }
  // The upper limit itself is accepted: 50 devices replace the one.
  EXPECT_EQ(bl_->DeviceResults_SaveSelectedResult("TSD-300", 50), 0);
  EXPECT_EQ(room()->SupDevices.size(), 50);
}

TEST_F(BlDevicePages, PropertiesOfAProduct) {
  DLG_DEVICE_PROPERTIES page = {};
  // Type 0 without a code asks for the product of the current part, which an empty room cannot
  // answer. A type with a code, as in the next call, names the product directly and needs no
  // device in the room.
  EXPECT_EQ(bl_->DeviceProperties_ReadVar(&page, 0, nullptr), -1);  // no current part
  ASSERT_EQ(bl_->DeviceProperties_ReadVar(&page, 210, "TSD-400"), 0);
  EXPECT_STREQ(+page.productCode, "TSD-400");
  EXPECT_EQ(+page.principle, PRINCIPLE_MIXING);
  EXPECT_EQ(+page.throwCode, 1500);
  EXPECT_NE(+page.throws, nullptr);
  EXPECT_NE(+page.devices, nullptr);
  EXPECT_NE(+page.sizes, nullptr);
  EXPECT_GE(+page.product, 0);
  // The blanks that align the value are part of the searched text, so a change of the column width
  // fails here too.
  EXPECT_NE(std::string(+page.dimensions).find("   A =  400;"), std::string::npos) << +page.dimensions;
  EXPECT_NE(std::string(+page.placementText).find(bl_->GetStrParam(89600, nullptr)), std::string::npos);
  // The picture and drawing the product names, shipped in the program folder.
  EXPECT_NE(std::string(+page.picture).find("Pictures\\TSD.bmp"), std::string::npos) << +page.picture;
  EXPECT_NE(std::string(+page.drawing).find("Drawings\\TSD_Dim.bmp"), std::string::npos) << +page.drawing;
  EXPECT_DOUBLE_EQ(+page.roomAttenuation, 4);
  // Counts the bands that are not zero instead of adding their values, since negative and positive
  // corrections could cancel out. One filled band is enough.
  int sum = 0;
  for (int v : page.relativeSpectrum)
    sum += v != 0;
  EXPECT_GT(sum, 0);
  EXPECT_EQ(bl_->DeviceProperties_FreeVar(&page), 0);
  EXPECT_EQ(+page.sizes, nullptr);
  // The current supply device's own product.
  ASSERT_EQ(bl_->AddDevice(210, "TSD-600"), 0);
  // The same call that failed at the start now succeeds, because the added device is the current
  // part; the page fills in its type and code.
  ASSERT_EQ(bl_->DeviceProperties_ReadVar(&page, 0, nullptr), 0);
  EXPECT_EQ(+page.partType, 210);
  EXPECT_STREQ(+page.productCode, "TSD-600");
  bl_->DeviceProperties_FreeVar(&page);
}

TEST(BlDeviceProperties, ProductFilesStayInTheirFolders) {
  // Declared before the instance, so the installation is in place when the instance starts and is
  // removed only after the instance is gone.
  bltest::Installation install("", "testdata/PagesTest.db");
  bltest::Instance bl;
  zeftest::TempDir program("program");
  // Points the instance at an empty temporary program folder, so the paths answered below depend
  // only on the files this test creates.
  snprintf(bl->Settings.ProgramDir, sizeof(bl->Settings.ProgramDir), "%s", program.path().c_str());
  // This file lies in the program folder itself, outside both product folders. The picture path
  // must not lead to it, even though it exists.
  zeftest::WriteWholeFile(program.file("secret.bmp"), "x");
  CreateDirectoryA(program.file("Pictures").c_str(), nullptr);
  CreateDirectoryA(program.file("Drawings").c_str(), nullptr);
  zeftest::WriteWholeFile(program.file("Drawings/plan.bmp"), "x");
  DLG_DEVICE_PROPERTIES page = {};
  page.principle = 1;
  ASSERT_EQ(bl->DeviceProperties_ReadVar(&page, 210, "AA-1"), 0);
  EXPECT_STREQ(+page.productCode, "AA-1");
  // The fallback is a fixed name inside Pictures. The test creates no such file, so the name is
  // answered whether or not the file is there.
  EXPECT_EQ(std::string(+page.picture), program.path() + "\\Pictures\\Empty.bmp");
  EXPECT_EQ(std::string(+page.drawing), program.path() + "\\Drawings\\plan.bmp");
  EXPECT_EQ(+page.dimensions[0], 0);  // no dimensions
  // Without flow data: the warning, and no sound rows.
  EXPECT_STREQ(+page.flowWarning, "There is no pressure drop and sound data for this device.");
  for (int band = 0; band < 8; band++) {
    EXPECT_EQ(+page.soundCorrections[band], 0);
    EXPECT_EQ(+page.relativeSpectrum[band], 0);
  }
  bl->DeviceProperties_FreeVar(&page);
}

TEST_F(BlDevicePages, TheIsovelDeviceListCarriesNumbersSetCurrentPartTakes) {
  // Rooms from the seventeenth on have identifiers a float cannot hold with a part number added.
  for (int i = 0; i < 17; i++)
    ASSERT_EQ(bl_->AddRoom(), 0);
  // A float holds every whole number only up to 16777216, so 17000001 would become 17000000 and
  // two parts could share a value. The list therefore carries the identifier modulo 1000000, which
  // a float holds exactly.
  ASSERT_GE(room()->GetId(), 17000000);
  ASSERT_EQ(bl_->AddDevice(210, "TSD-300"), 0);
  ASSERT_EQ(bl_->AddDevice(210, "TSD-400"), 0);
  ASSERT_EQ(bl_->SetCurrentPart(0), 0);  // none current: the page takes the first
  DLG_ISOVEL_VIEW page = {};
  ASSERT_EQ(bl_->IsovelView_ReadVar(&page), 0);
  EXPECT_EQ(room()->GetCurrentPart(), device(0));
  EXPECT_EQ(+page.currentDevice, device(0)->GetId() % 1000000);
  ASSERT_NE(+page.devices, nullptr);
  EXPECT_EQ(+page.devices[1].value, static_cast<float>(device(1)->GetId() % 1000000));
  // The page picks the second device from its list, and the list shows it as current.
  EXPECT_EQ(bl_->SetCurrentPart(static_cast<int>(+page.devices[1].value)), 0);
  EXPECT_EQ(room()->GetCurrentPart(), device(1));
  ASSERT_EQ(bl_->IsovelView_ReadVar(&page), 0);
  bltest::ComboBox combo;
  // The call returns the number of entries, 2, and selects the one whose value equals the current
  // device. Both sides must use the same remainder, or nothing would match and the selection at
  // index 1 would be missing.
  ASSERT_EQ(bl_->ComboData_FillByValue(combo.dialog(), 100, +page.devices, +page.currentDevice), 2);
  EXPECT_EQ(combo.send(CB_GETCURSEL), 1);
  EXPECT_EQ(+page.storeEndVelocity, 1);
  EXPECT_NE(+page.endVelocities, nullptr);
  bl_->IsovelView_FreeVar(&page);
  EXPECT_EQ(+page.devices, nullptr);
}

TEST_F(BlDevicePages, TheIsovelWarningListsTheFailedChecks) {
  ASSERT_EQ(bl_->AddDevice(210, "TSD-300"), 0);
  room()->AirflowGiven = 1;
  room()->AirflowEntered = 2000;  // far above the product's airflow range
  DLG_ISOVEL_VIEW page = {};
  ASSERT_EQ(bl_->IsovelView_ReadVar(&page), 0);
  // The read itself still succeeds; failed checks are told only through the flag and the text.
  ASSERT_EQ(+page.warningFlag, 1);
  const std::string warning = page.warning;
  // A find result of 0 means that the warning begins with this phrase and a single blank.
  EXPECT_EQ(warning.find(std::string(bl_->GetStrParam(30097, nullptr)) + " "), 0u) << warning;
  EXPECT_NE(warning.find(bl_->GetStrParam(55002, nullptr)), std::string::npos);
  // A warning about demands, not about input: no input-error phrase, no run of blanks.
  EXPECT_EQ(warning.find(bl_->GetStrParam(30059, nullptr)), std::string::npos) << warning;
  EXPECT_EQ(warning.find("  "), std::string::npos) << warning;
  // Takes the three characters just before the closing text 89204. They are a full stop, a
  // backslash and the letter n: the line break is written out as two characters, not as a newline.
  EXPECT_EQ(warning.substr(warning.size() - strlen(bl_->GetStrParam(89204, nullptr)) - 3, 3), ".\\n");
  bl_->IsovelView_FreeVar(&page);
}

// The throw text of a mixing and of a displacement device: its pieces, each with something in
// it, and last the pressure at the measuring point with its unit.
TEST_F(BlDevicePages, TheThrowTextEndsWithTheMeasuringPressure) {
  const struct {
    int principle;
    const char* code;
  } cases[] = {{PRINCIPLE_MIXING, "TSD-300"}, {PRINCIPLE_DISPLACEMENT, "TDL-200"}};
  for (const auto& c : cases) {
    // The principle is set before the device is added, so each product goes into a room of its own
    // principle.
    room()->Principle = c.principle;
    ASSERT_EQ(bl_->AddDevice(210, c.code), 0) << c.code;
    char text[1024];
    ASSERT_EQ(bl_->GetDeviceThrowText(text, sizeof(text)), 0);
    const std::string throwText = text;
    // Pieces are joined by a comma and two blanks, so the last such separator marks where the
    // pressure begins; adding 3 steps over it.
    const size_t last = throwText.rfind(",  ");
    ASSERT_NE(last, std::string::npos) << throwText;
    const std::string pressure = throwText.substr(last + 3);
    const std::string unit = bl_->GetStrParam(BL_UNIT_PA, nullptr);
    // Text 82717 may stand in place of a pressure and then has no unit. Otherwise the piece must
    // be longer than a blank and the unit, which leaves at least one character for the value in
    // front.
    if (pressure != bl_->GetStrParam(82717, nullptr)) {
      EXPECT_GT(pressure.size(), unit.size() + 1) << throwText;
      EXPECT_EQ(pressure.substr(pressure.size() - unit.size() - 1), " " + unit) << throwText;
    }
    // An empty piece would put two separators side by side, which shows as a comma, two blanks and
    // another comma.
    EXPECT_EQ(throwText.find(",  ,"), std::string::npos) << throwText;
  }
}

TEST_F(BlDevicePages, TheIsovelRoomAirflowIsBoundedByTheMaximumPerFloorArea) {
  Room(6, 4, 2.8);
  ASSERT_EQ(bl_->AddDevice(210, "TSD-300"), 0);
  room()->AirflowGiven = 1;
  room()->AirflowEntered = 60;
  // The limit counts per floor area, so the bound is worked out from the room of 6 by 4 metres and
  // moves with the limits table instead of being fixed here.
  const double maximum = bl_->Limits->GetMax("RoomAirflow_l_s") * room()->GetFloorArea();
  // Keeps the table below meaningful: 80 has to lie under the maximum to count as an accepted
  // value.
  ASSERT_GT(maximum, 100);
  // Typed values: an office's airflow is taken, one beyond the maximum for the floor is refused.
  const struct {
    // The cases build on each other. The 80 replaces the 60 set above, one above the maximum is
    // dropped and leaves that 80, and the maximum itself is still taken. The write returns 0 even
    // when the airflow is not taken.
    double typed, kept;
  } cases[] = {{80, 80}, {maximum + 1, 80}, {maximum, maximum}};
  for (const auto& c : cases) {
    DLG_ISOVEL_VIEW isovel = {};
    ASSERT_EQ(bl_->IsovelView_ReadVar(&isovel), 0);
    isovel.roomAirflow = c.typed;
    ASSERT_EQ(bl_->IsovelView_WriteVar(&isovel), 0);
    EXPECT_DOUBLE_EQ(room()->AirflowEntered, c.kept) << c.typed;
    bl_->IsovelView_FreeVar(&isovel);
  }
}

// The exhaust total that follows the supply airflow is shared by the exhaust devices, so the
// airflow of each (shown on the exhaust page, answered to the CAD product) stays the total's share.
TEST_F(BlDevicePages, TheExhaustDevicesShareTheTotalThatFollowsTheAirflow) {
  Room(6, 4, 2.8);
  ASSERT_EQ(bl_->AddDevice(210, "TSD-300"), 0);
  ASSERT_EQ(bl_->AddDevice(220, "TEV-100"), 0);
  room()->AirflowGiven = 1;
  room()->AirflowEntered = 120;
  room()->IncludeExhaust = 1;
  // A consistent start: a total of 100 shared by two devices is 50 for each. The single exhaust
  // record holds the airflow of one device, not the total.
  room()->ExhaustCount = 2;
  room()->ExhaustAirflow = 100;
  room()->ExhDevice->Airflow = 50;
  DLG_ISOVEL_VIEW isovel = {};
  ASSERT_EQ(bl_->IsovelView_ReadVar(&isovel), 0);
  isovel.roomAirflow = 100;
  isovel.exhaustAirflow = 80;
  ASSERT_EQ(bl_->IsovelView_WriteVar(&isovel), 0);
  bl_->IsovelView_FreeVar(&isovel);
  EXPECT_DOUBLE_EQ(room()->ExhaustAirflow, 80);
  // The new total of 80 shared by two devices gives 40; a write that changed only the total would
  // leave 50 here.
  EXPECT_DOUBLE_EQ(room()->ExhDevice->Airflow, 40);
}

TEST_F(BlDevicePages, ThrowAngleAtTheEdgeOfItsRange) {
  Room(4, 4, 3);
  ASSERT_EQ(bl_->AddDevice(210, "TWG-300x100"), 0);  // 90 +/- 45 degrees
  DLG_ISOVEL_VIEW isovel = {};
  ASSERT_EQ(bl_->IsovelView_ReadVar(&isovel), 0);
  ASSERT_EQ(+isovel.angleAdjustable, 1);
  // 135 is exactly 90 + 45. The isovel page does not take the edge: the device keeps 90, and the
  // write puts 90 back into the record as well. An angle inside the range, such as 100, is stored.
  isovel.throwAngle = 135;
  ASSERT_EQ(bl_->IsovelView_WriteVar(&isovel), 0);
  EXPECT_DOUBLE_EQ(device(0)->JetAngle, 90);
  EXPECT_DOUBLE_EQ(+isovel.throwAngle, 90);
  isovel.throwAngle = 100;
  ASSERT_EQ(bl_->IsovelView_WriteVar(&isovel), 0);
  EXPECT_DOUBLE_EQ(device(0)->JetAngle, 100);
  bl_->IsovelView_FreeVar(&isovel);

  DLG_DEVICE_PLACEMENT place = {};
  ASSERT_EQ(bl_->PlaceDevice_ReadVar(&place), 0);
  // The place-device dialog includes the edge that the isovel page leaves out, so 135 passes here
  // and 136 is the first whole angle refused.
  place.throwAngle = 135;
  EXPECT_EQ(bl_->PlaceDevice_UpdateVar(&place), 0) << +place.message;
  place.throwAngle = 136;
  EXPECT_EQ(bl_->PlaceDevice_UpdateVar(&place), -1);
  EXPECT_NE(+place.message[0], 0);
}

TEST_F(BlDevicePages, PlacementBoundsFollowTheDeviceAndItsRotation) {
  Room(4, 4, 3);
  ASSERT_EQ(bl_->AddDevice(210, "TSD-300"), 0);
  DLG_DEVICE_PLACEMENT place = {};
  ASSERT_EQ(bl_->PlaceDevice_ReadVar(&place), 0);
  EXPECT_EQ(+place.dimensionUnit, BL_UNIT_M);
  EXPECT_EQ(+place.obstacle, 0);
  EXPECT_EQ(+place.part, device(0)->GetId());
  // Half of the side lying along x sets the bounds in the 4 metre room. Unrotated, half of 0.6
  // gives 0.3 to 3.7; turned by 90 or 270 degrees, half of 0.2 gives 0.1 to 3.9.
  place.length = 0.6;
  place.width = 0.2;
  const struct {
    int rotation;
    double x;
    int result;
  } cases[] = {{0, 0.29, -1}, {0, 0.3, 0}, {0, 3.7, 0}, {0, 3.71, -1}, {90, 0.1, 0}, {90, 0.09, -1}, {270, 3.9, 0}};
  for (const auto& c : cases) {
    place.rotation = c.rotation;
    place.x = c.x;
    // The middle of the room, far from both walls in either rotation, so only x decides the
    // result.
    place.y = 2;
    EXPECT_EQ(bl_->PlaceDevice_UpdateVar(&place), c.result) << c.rotation << " " << c.x;
  }
  // Four turns come back to 0; the device takes each turn at once.
  place.rotation = 0;
  for (int turn = 1; turn <= 4; turn++) {
    ASSERT_EQ(bl_->PlaceDevice_Rotate(&place), 0);
    // The angle wraps around: the turns give 90, 180, 270 and then 360 % 360 = 0. No write of the
    // page is needed in between.
    EXPECT_EQ(device(0)->PlanAngle, (turn * 90) % 360);
  }
  EXPECT_EQ(+place.rotation, 0);
}

TEST_F(BlDevicePages, AMovedDeviceIsWrittenAndAnUnchangedOneIsNot) {
  Room(6, 4, 3);
  ASSERT_EQ(bl_->AddDevice(210, "TSD-300"), 0);
  DLG_DEVICE_PLACEMENT place = {};
  ASSERT_EQ(bl_->PlaceDevice_ReadVar(&place), 0);
  // Adding the device may have marked the project, so the flag is cleared to show only what the
  // page's write does.
  bl_->Project->Modified = 0;
  ASSERT_EQ(bl_->PlaceDevice_WriteVar(&place), 0);
  EXPECT_EQ(bl_->Project->Modified, 0);
  place.x = 1.5;
  place.y = 1.25;
  // The update checks the typed position and the write stores it, turning metres into millimetres:
  // 1.5 becomes 1500 and 1.25 becomes 1250.
  ASSERT_EQ(bl_->PlaceDevice_UpdateVar(&place), 0) << +place.message;
  ASSERT_EQ(bl_->PlaceDevice_WriteVar(&place), 0);
  EXPECT_EQ(bl_->Project->Modified, 1);
  EXPECT_DOUBLE_EQ(device(0)->Cs.GetOrigin().x, 1500);
  EXPECT_DOUBLE_EQ(device(0)->Cs.GetOrigin().y, 1250);
}

TEST_F(BlDevicePages, APlacementThatIsNotANumberIsRefused) {
  Room(6, 4, 3);
  ASSERT_EQ(bl_->AddDevice(210, "TSD-300"), 0);
  // A copy taken before the page is used, to compare with after the refused write.
  const POINT3D origin = device(0)->Cs.GetOrigin();
  DLG_DEVICE_PLACEMENT place = {};
  ASSERT_EQ(bl_->PlaceDevice_ReadVar(&place), 0);
  // Every ordered comparison with a NaN is false, so a plain test for below the minimum or above
  // the maximum would let it through.
  place.y = std::nan("");
  EXPECT_EQ(bl_->PlaceDevice_UpdateVar(&place), -1);
  EXPECT_NE(+place.message[0], 0);
  // The write refuses the value by itself, so a caller that ignores the failed update still cannot
  // move the device.
  EXPECT_EQ(bl_->PlaceDevice_WriteVar(&place), -1);
  EXPECT_DOUBLE_EQ(device(0)->Cs.GetOrigin().y, origin.y);
}

TEST_F(BlDevicePages, ADisplacementDeviceShowsItsLowerSide) {
  Room(6, 4, 3);
  room()->Principle = PRINCIPLE_DISPLACEMENT;
  ASSERT_EQ(bl_->AddDevice(210, "TDL-200"), 0);
  device(0)->Size[2] = 400;
  const POINT3D origin = device(0)->Cs.GetOrigin();
  // The origin is the middle of the device's height. With a size of 400 its lower side is at 1200
  // - 200 = 1000 millimetres, shown as 1.0 metre.
  device(0)->Cs.SetOrigin(POINT3D(origin.x, origin.y, 1200));
  DLG_DEVICE_PLACEMENT place = {};
  ASSERT_EQ(bl_->PlaceDevice_ReadVar(&place), 0);
  EXPECT_DOUBLE_EQ(+place.height, 1.0);
  bl_->Project->Modified = 0;
  // The write has to add the half height again before comparing. Taking 1.0 metre as the origin
  // would look like a move and lower the device on every write.
  ASSERT_EQ(bl_->PlaceDevice_WriteVar(&place), 0);
  EXPECT_EQ(bl_->Project->Modified, 0);
}

TEST_F(BlDevicePages, AnObstacleIsSizedWithinTheRoom) {
  Room(6, 4, 3);
  ASSERT_EQ(bl_->AddObstacle(), 0);
  DLG_DEVICE_PLACEMENT place = {};
  ASSERT_EQ(bl_->PlaceDevice_ReadVar(&place), 0);
  EXPECT_EQ(+place.obstacle, 1);
  // Longer than the 6 metre room. The same record is corrected below and passes, so a refusal does
  // not spoil it for further use.
  place.length = 7;
  EXPECT_EQ(bl_->PlaceDevice_UpdateVar(&place), -1);
  EXPECT_NE(std::string(+place.message).find(bl_->GetStrParam(80133, nullptr)), std::string::npos);
  place.length = 2;
  place.x = 1;
  ASSERT_EQ(bl_->PlaceDevice_UpdateVar(&place), 0) << +place.message;
  ASSERT_EQ(bl_->PlaceDevice_WriteVar(&place), 0);
  EXPECT_DOUBLE_EQ(room()->Obstacles.GetAt(0)->Size[0], 2000);
}

}  // namespace
