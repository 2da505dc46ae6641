// The project and room pages: reading and writing with the change test and the modified flag,
// dimensions compared in centimetres and stored in millimetres, the units, the principle switch,
// the room-type defaults, the limits, and adding, copying and deleting rooms through the page.
#include "bl_test_support.h"

#include "Bl/BLPageRecords.h"
#include "Classes/DBObstacle.h"
#include "Classes/DBProject.h"
#include "Classes/DBRoom.h"
#include "Classes/DBSupDevice.h"

#include <cmath>
#include <cstring>
#include <string>

namespace {

// Every test starts from a room of 5 by 4 by 3 metres, with its page read and updated once and the
// project unmarked. A modified flag seen later therefore comes from the test's own steps.
class BlRoomPage : public ::testing::Test {
protected:
  // The order matters: the sizes must be in the room before the page reads them, and the flag is
  // cleared last because the update may set it.
  void SetUp() override {
    room()->Size[0] = 5000;
    room()->Size[1] = 4000;
    room()->Size[2] = 3000;
    ReadAndUpdate();
    bl_->Project->Modified = 0;
  }
  // Releases the lists that reading the page allocates, while the instance still exists.
  void TearDown() override { bl_->RoomDescription_FreeVar(&page_); }
  DB_Room* room() const { return bl_->Project->GetCurrentRoom(); }
  // A failed ASSERT leaves only this helper; the code that called it goes on with its next
  // statement.
  void ReadAndUpdate() {
    ASSERT_EQ(bl_->RoomDescription_ReadVar(&page_), 0);
    ASSERT_EQ(bl_->RoomDescription_UpdateVar(&page_), 0) << +page_.message;
  }
  // Gives the room one selection result, so a test can see whether a write keeps or drops the
  // results. The check makes sure that there is something to lose.
  void FileOneAlternative() {
    DEVICE_ALTERNATIVE row = {};
    row.DeviceCount = 1;
    room()->FileAlternative(row);
    ASSERT_EQ(bl_->HasDeviceAlternatives(), 1);
  }

  bltest::Instance bl_;
  DLG_ROOM_DESCRIPTION page_ = {};
};

TEST(BlProjectPage, UnchangedWriteKeepsTheFlagClear) {
  bltest::Instance bl;
  DLG_PROJECT_INFORMATION page = {};
  // Written straight into the project before the read, so the record and the project agree and the
  // first write finds no difference.
  snprintf(bl->Project->Info[2], 128, "Tampere");
  ASSERT_EQ(bl->ProjectInformation_ReadVar(&page), 0);
  EXPECT_STREQ(+page.city, "Tampere");
  EXPECT_EQ(bl->ProjectInformation_UpdateVar(&page), 0);
  EXPECT_EQ(bl->ProjectInformation_WriteVar(&page), 0);
  EXPECT_EQ(bl->Project->Modified, 0);
  snprintf(page.notes, sizeof(page.notes), "second floor");
  EXPECT_EQ(bl->ProjectInformation_WriteVar(&page), 0);
  EXPECT_EQ(bl->Project->Modified, 1);
  EXPECT_STREQ(bl->Project->Note, "second floor");
}

TEST_F(BlRoomPage, UnchangedWriteChangesNothingAndATitleMarksTheProject) {
  FileOneAlternative();
  // Filing the alternative may mark the project, and the flag must be clear before the unchanged
  // write.
  bl_->Project->Modified = 0;
  ASSERT_EQ(bl_->RoomDescription_UpdateVar(&page_), 0);
  ASSERT_EQ(bl_->RoomDescription_WriteVar(&page_), 0);
  EXPECT_EQ(bl_->Project->Modified, 0);
  EXPECT_EQ(bl_->HasDeviceAlternatives(), 1);
  snprintf(page_.title, sizeof(page_.title), "Office");
  ASSERT_EQ(bl_->RoomDescription_WriteVar(&page_), 0);
  EXPECT_EQ(bl_->Project->Modified, 1);
  // Even a new title, which has no effect on airflow or size, counts as a change of the room and
  // drops its selection results.
  EXPECT_EQ(bl_->HasDeviceAlternatives(), 0);
  EXPECT_STREQ(room()->RoomName, "Office");
}

TEST_F(BlRoomPage, TheTitleIsTakenOnlyFromItsField) {
  memset(page_.title, 'T', sizeof(page_.title));  // not terminated
  ASSERT_EQ(bl_->RoomDescription_WriteVar(&page_), 0);
  // The copy has to stop at the end of the field: every character of it arrives, and nothing from
  // the fields behind it.
  EXPECT_EQ(strlen(room()->RoomName), sizeof(page_.title));
  // A stored name can be longer than the page's field. The 200 characters are cut to 127, with the
  // terminator kept.
  snprintf(room()->RoomName, sizeof(room()->RoomName), "%s", std::string(200, 'r').c_str());
  ASSERT_EQ(bl_->RoomDescription_ReadVar(&page_), 0);
  EXPECT_EQ(strlen(+page_.title), 127u);
  EXPECT_LT(strnlen(+page_.soundLabel, sizeof(page_.soundLabel)), sizeof(page_.soundLabel));
  EXPECT_STREQ(+page_.soundLabel, (std::string(bl_->GetStrParam(30009, nullptr)) + " " +
                                  bl_->GetStrParam(20055, nullptr)).c_str());
}

TEST_F(BlRoomPage, ALengthIsComparedInCentimetresAndStoredInMillimetres) {
  // An unlikely count that serves as a marker: a change of the floor plan works out the persons
  // anew, so 77 survives only if no such change ran.
  room()->Persons = 77;
  // 5.004 and 5.00 metres are both 500 whole centimetres, so the plan counts as unchanged, yet the
  // room stores 5004 millimetres and the project is marked.
  page_.length = 5.004;
  ASSERT_EQ(bl_->RoomDescription_UpdateVar(&page_), 0);
  EXPECT_DOUBLE_EQ(room()->Size[0], 5004);
  EXPECT_EQ(room()->Persons, 77);  // no change of plan: persons stay
  EXPECT_EQ(bl_->Project->Modified, 1);
  page_.width = 6;
  ASSERT_EQ(bl_->RoomDescription_UpdateVar(&page_), 0);
  EXPECT_NE(room()->Persons, 77);
}

TEST_F(BlRoomPage, FeetAreShownWithTwoDecimals) {
  bl_->Settings.LengthUnit = BL_UNIT_FT;
  ReadAndUpdate();
  // 3000 / 304.8 is 9.8425, shown as 9.84. Turned back, that would be about 2999 millimetres, so
  // the update must not take the rounded value for a new height.
  EXPECT_DOUBLE_EQ(+page_.height, 9.84);
  EXPECT_EQ(+page_.lengthUnit, BL_UNIT_FT);
  EXPECT_DOUBLE_EQ(room()->Size[2], 3000);
}

TEST_F(BlRoomPage, APrincipleSwitchEmptiesTheRoom) {
  ASSERT_EQ(bl_->AddDevice(210, "TSD-300"), 0);
  ASSERT_EQ(bl_->AddObstacle(), 0);
  ReadAndUpdate();
  ASSERT_EQ(+page_.hasParts, 1);
  EXPECT_EQ(+page_.mixingWithParts, 1);
  page_.principle = PRINCIPLE_DISPLACEMENT;
  // The write alone performs the switch. It removes devices and obstacles together, because the
  // parts belong to the old principle.
  ASSERT_EQ(bl_->RoomDescription_WriteVar(&page_), 0);
  EXPECT_EQ(room()->SupDevices.size(), 0);
  EXPECT_EQ(room()->Obstacles.size(), 0);
  EXPECT_EQ(room()->Principle, PRINCIPLE_DISPLACEMENT);
  ReadAndUpdate();
  EXPECT_EQ(+page_.hasParts, 0);
}

TEST_F(BlRoomPage, ADimensionOutsideItsLimitIsReportedAndReachesTheRoomOnlyOnceCorrected) {
  ASSERT_EQ(bl_->AddDevice(TYPEID_SUPDEVICE, "TSD-300"), 0);
  ASSERT_EQ(bl_->SetPartPosWCS(0, 1000, 1000, -1), 0);
  // Persons, airflow and the device's position are what a change of size could alter, so known
  // values are set here and compared after every refused dimension.
  room()->Persons = 4;
  room()->AirflowGiven = 1;
  room()->AirflowEntered = 80;
  room()->UpdateResults();
  ReadAndUpdate();
  DB_SupDevice* device = room()->SupDevices.GetAt(0);
  const double x = device->PositionX(), y = device->PositionY();
  const struct {
    // Axis 0 is the length, 1 the width and 2 the height, in metres. The length is tried on both
    // sides of its limits, 200 and 0.5.
    int axis;
    double value;
  } cases[] = {{0, 200}, {0, 0.5}, {1, 0.5}, {2, 30}};
  for (const auto& c : cases) {
    ReadAndUpdate();
    // The record is packed: its fields are set through copies.
    auto set = [this, &c](double value) {
      if (c.axis == 0)
        page_.length = value;
      else if (c.axis == 1)
        page_.width = value;
      else
        page_.height = value;
    };
    auto get = [this, &c] { return double(c.axis == 0 ? page_.length : c.axis == 1 ? page_.width : page_.height); };
    const double good = get();
    set(c.value);
    // Emptied first, so a text found afterwards was written by this update.
    page_.message[0] = 0;
    bl_->Project->Modified = 0;
    EXPECT_EQ(bl_->RoomDescription_UpdateVar(&page_), -1);
    EXPECT_NE(+page_.message[0], 0);
    // The typed value stays in the record for correction; the room has seen none of it.
    EXPECT_DOUBLE_EQ(get(), c.value);
    EXPECT_DOUBLE_EQ(room()->Size[0], 5000);
    EXPECT_DOUBLE_EQ(room()->Size[1], 4000);
    EXPECT_DOUBLE_EQ(room()->Size[2], 3000);
    EXPECT_EQ(room()->Persons, 4);
    EXPECT_DOUBLE_EQ(room()->AirflowEntered, 80);
    EXPECT_DOUBLE_EQ(device->PositionX(), x);
    EXPECT_DOUBLE_EQ(device->PositionY(), y);
    EXPECT_EQ(bl_->Project->Modified, 0);
    // Typing the old value back is no change at all.
    set(good);
    EXPECT_EQ(bl_->RoomDescription_UpdateVar(&page_), 0) << +page_.message;
    EXPECT_EQ(room()->Persons, 4);
    EXPECT_DOUBLE_EQ(room()->AirflowEntered, 80);
    EXPECT_EQ(bl_->Project->Modified, 0);
  }
  // An accepted new length runs its dependent changes.
  page_.length = 6;
  EXPECT_EQ(bl_->RoomDescription_UpdateVar(&page_), 0) << +page_.message;
  EXPECT_DOUBLE_EQ(room()->Size[0], 6000);
  EXPECT_EQ(bl_->Project->Modified, 1);
}

TEST_F(BlRoomPage, ADimensionThatIsNotANumberIsRefusedAndNothingStored) {
  page_.width = std::nan("");
  // A valid change in another field, made along with the bad width. It must not reach the room
  // either: the record is taken as a whole or not at all.
  page_.absorption = 0.2;
  page_.message[0] = 0;
  EXPECT_EQ(bl_->RoomDescription_UpdateVar(&page_), -1);
  EXPECT_NE(+page_.message[0], 0);
  EXPECT_DOUBLE_EQ(room()->Size[1], 4000);
  EXPECT_NE(room()->Absorption, 0.2);
  EXPECT_EQ(bl_->Project->Modified, 0);
}

TEST_F(BlRoomPage, AnotherRoomTypeFillsTheRecordWithItsDefaults) {
  page_.roomType = 4;
  // Asks the next update to fill the record from the room type. The update clears the request,
  // otherwise the second one would overwrite the user's corrections with the defaults again.
  page_.applyTypeDefaults = 1;
  page_.length = 5, page_.width = 4, page_.height = 3;
  ASSERT_EQ(bl_->RoomDescription_UpdateVar(&page_), 0);
  EXPECT_EQ(+page_.applyTypeDefaults, 0);
  EXPECT_DOUBLE_EQ(+page_.length, 12);
  EXPECT_DOUBLE_EQ(+page_.width, 8);
  EXPECT_DOUBLE_EQ(+page_.height, 3.2);
  EXPECT_EQ(+page_.activity, 2);
  EXPECT_EQ(room()->RoomType, 4);
  EXPECT_NE(+page_.roomTypes, nullptr);
  EXPECT_NE(+page_.endVelocities, nullptr);
  // The room keeps its size until the record is updated again.
  EXPECT_DOUBLE_EQ(room()->Size[0], 5000);
  EXPECT_DOUBLE_EQ(room()->Size[2], 3000);
  // The first update put 12 by 8 by 3.2 into the record only; this one compares the record with
  // the room and stores 12000, 8000 and 3200.
  ASSERT_EQ(bl_->RoomDescription_UpdateVar(&page_), 0) << +page_.message;
  EXPECT_DOUBLE_EQ(room()->Size[0], 12000);
  EXPECT_DOUBLE_EQ(room()->Size[1], 8000);
  EXPECT_DOUBLE_EQ(room()->Size[2], 3200);
}

TEST_F(BlRoomPage, RoomsAddedCopiedAndDeletedThroughThePage) {
  ASSERT_EQ(bl_->RoomDescription_AddRoom(&page_), 0);
  // The new room becomes the current one, and the record follows it through its identifier.
  EXPECT_EQ(+page_.roomId, room()->GetId());
  EXPECT_EQ(bl_->Project->Rooms.size(), 2);
  snprintf(room()->RoomName, 256, "Kept");
  const int original = room()->GetId();
  ASSERT_EQ(bl_->RoomDescription_CopyRoom(&page_), 0);
  EXPECT_NE(+page_.roomId, original);
  // The copy is now current and has no name, although its source is called "Kept".
  EXPECT_EQ(room()->RoomName[0], 0);
  EXPECT_EQ(bl_->Project->Rooms.size(), 3);
  int current = 0;
  // Three rooms and three deletions: the count goes from 3 to 2 to 1 and stays there, as a project
  // keeps at least one room. The call still returns 0 and answers the current room's identifier.
  for (int i = 0; i < 3; i++)
    ASSERT_EQ(bl_->RoomDescription_DeleteRoom(&current), 0);
  EXPECT_EQ(bl_->Project->Rooms.size(), 1);
  EXPECT_EQ(current, room()->GetId());
  // At 100 rooms the page adds and copies nothing.
  while (bl_->Project->Rooms.size() < 100)
    ASSERT_EQ(bl_->AddRoom(), 0);
  // A marker: at the room limit both calls return 0, so only the untouched identifier and the room
  // count show that nothing was done.
  page_.roomId = 5;
  EXPECT_EQ(bl_->RoomDescription_AddRoom(&page_), 0);
  EXPECT_EQ(bl_->RoomDescription_CopyRoom(&page_), 0);
  EXPECT_EQ(bl_->Project->Rooms.size(), 100);
  EXPECT_EQ(+page_.roomId, 5);
}

TEST_F(BlRoomPage, WithoutACurrentRoom) {
  bl_->Project->CurrentRoom = nullptr;
  DLG_ROOM_DESCRIPTION page = {};
  EXPECT_EQ(bl_->RoomDescription_ReadVar(&page), -1);
  EXPECT_EQ(bl_->RoomDescription_WriteVar(&page), -1);
  // Deleting without a current room is no error, unlike reading or writing, and leaves the
  // caller's number alone.
  int id = 7;
  EXPECT_EQ(bl_->RoomDescription_DeleteRoom(&id), 0);
  EXPECT_EQ(id, 7);
}

}  // namespace
