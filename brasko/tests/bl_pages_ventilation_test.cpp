// The ventilation and exhaust pages and the common mounting height: hours and minutes, given and
// computed values, limits stored before they are checked, the result warning, the exhaust
// airflow per device, the missing product when the page is stored, and heights in metres.
#include "bl_test_support.h"

#include "Bl/BLPageRecords.h"
#include "Classes/DBExhDevice.h"
#include "Classes/DBProject.h"
#include "Classes/DBRoom.h"
#include "Classes/DBSupDevice.h"
#include "PLib/NullValues.h"

#include <cstring>
#include <string>

namespace {

// Seconds left over after the last whole minute are dropped: 3725 s is 62 minutes and 5 seconds,
// shown as 1:02. Zero and NULLDOUBLE both give a single blank, while a negative time is shown as
// 0:00.
TEST(BlHours, SecondsAsHoursAndMinutes) {
  const struct {
    double seconds;
    const char* text;
  } cases[] = {{3725, "1:02"}, {7200, "2:00"}, {9000, "2:30"}, {0, " "}, {NULLDOUBLE, " "}, {-5, "0:00"}};
  for (const auto& c : cases) {
    char text[16];
    BL_FormatHours(text, sizeof(text), c.seconds);
    EXPECT_STREQ(text, c.text) << c.seconds;
  }
}

// Each test gets a fresh instance and a zeroed page record. The instance already has a current
// room, so tests change that room directly and compare it with the page.
class BlVentilation : public ::testing::Test {
protected:
  DB_Room* room() const { return bl_->Project->GetCurrentRoom(); }
  // Reads the page before updating it, so the update works on the room's own values. The result is
  // that of the update alone: 0 accepted, 1 accepted with a warning, -1 refused. A failed read is
  // reported but does not stop the update.
  int Update() {
    EXPECT_EQ(bl_->Ventilation_ReadVar(&page_), 0);
    return bl_->Ventilation_UpdateVar(&page_);
  }
  bltest::Instance bl_;
  DLG_VENTILATION page_ = {};
};

TEST_F(BlVentilation, AnUnchangedPageKeepsTheFlagClear) {
  ASSERT_EQ(Update(), 0) << +page_.message;
  // Cleared only after the first update, so the check below covers just an update and a write of
  // values nobody changed.
  bl_->Project->Modified = 0;
  ASSERT_EQ(bl_->Ventilation_UpdateVar(&page_), 0) << +page_.message;
  ASSERT_EQ(bl_->Ventilation_WriteVar(&page_), 0);
  EXPECT_EQ(bl_->Project->Modified, 0);
  EXPECT_EQ(+page_.flowUnit, BL_UNIT_LS);
  EXPECT_EQ(+page_.flowDecimals, 0);
  // Values not given are the room's computed ones.
  EXPECT_DOUBLE_EQ(+page_.values[VENT_AIRFLOW], room()->AirflowGiven ? room()->AirflowEntered : room()->Airflow);
  EXPECT_NE(+page_.buildUpTime[0], 0);
}

TEST_F(BlVentilation, AGivenAirflowAboveItsLimitIsStoredAndReported) {
  ASSERT_EQ(Update(), 0) << +page_.message;
  page_.given[VENT_AIRFLOW] = 1;
  // The limit scales with the floor: a 10 m2 room would allow 200 l/s and be given 210 here.
  page_.values[VENT_AIRFLOW] = 21 * room()->GetFloorArea();  // the limit is 20 l/s per m2
  EXPECT_EQ(bl_->Ventilation_UpdateVar(&page_), -1);
  EXPECT_NE(std::string(+page_.message).find(bl_->GetStrParam(81027, nullptr)), std::string::npos);
  // A result of -1 does not mean the room is untouched: the refused airflow is already marked as
  // given and stored in it.
  EXPECT_EQ(room()->AirflowGiven, 1);
  EXPECT_DOUBLE_EQ(room()->AirflowEntered, 21 * room()->GetFloorArea());
}

TEST_F(BlVentilation, AMixingRoomKeepsNoGivenGradient) {
  ASSERT_EQ(room()->Principle, PRINCIPLE_MIXING);
  ASSERT_EQ(Update(), 0) << +page_.message;
  page_.given[VENT_GRADIENT] = 1;
  page_.values[VENT_GRADIENT] = 1;
  // The result is not checked; what counts is that the update clears the given mark in the page
  // record as well as in the room.
  bl_->Ventilation_UpdateVar(&page_);
  EXPECT_EQ(+page_.given[VENT_GRADIENT], 0);
  EXPECT_EQ(room()->GradientGiven, 0);
  EXPECT_EQ(+page_.gradientShown, 0);
}

TEST_F(BlVentilation, AHighAirflowPerAreaGivesTheResultWarning) {
  ASSERT_EQ(Update(), 0) << +page_.message;
  page_.given[VENT_AIRFLOW_PER_AREA] = 1;
  // 15 lies between the warning threshold and the 20 l/s per m2 at which an airflow is refused, so
  // the update returns 1 and not -1.
  page_.values[VENT_AIRFLOW_PER_AREA] = 15;  // warned above 10 l/s per m2
  EXPECT_EQ(bl_->Ventilation_UpdateVar(&page_), 1) << +page_.message;
  EXPECT_STREQ(room()->Warning, +page_.message);
  EXPECT_NE(+page_.message[0], 0);
}

TEST_F(BlVentilation, ARoomSwitchedToDisplacementStartsWithValuesThatDetermineTheRest) {
  DLG_ROOM_DESCRIPTION description = {};
  ASSERT_EQ(bl_->RoomDescription_ReadVar(&description), 0);
  description.principle = PRINCIPLE_DISPLACEMENT;
  // Written with no update of the room page in between, so the write itself has to carry the new
  // principle to the room.
  ASSERT_EQ(bl_->RoomDescription_WriteVar(&description), 0);
  bl_->RoomDescription_FreeVar(&description);
  ASSERT_EQ(Update(), 0) << +page_.message;
  EXPECT_EQ(+page_.gradientShown, 1);
  // Room temperature, airflow and gradient given, each still open to the user; the cooling and
  // the supply temperature follow from them.
  for (int line : {VENT_ROOM_TEMPERATURE, VENT_AIRFLOW, VENT_GRADIENT}) {
    EXPECT_EQ(+page_.given[line], 1) << line;
    EXPECT_EQ(+page_.mayBeGiven[line], 1) << line;
  }
  for (int line : {VENT_COOLING, VENT_SUPPLY_TEMPERATURE}) {
    EXPECT_EQ(+page_.given[line], 0) << line;
    EXPECT_NE(+page_.values[line], NULLDOUBLE) << line;
  }
  EXPECT_LT(+page_.values[VENT_SUPPLY_TEMPERATURE], +page_.values[VENT_ROOM_TEMPERATURE]);
}

TEST_F(BlVentilation, WithoutACurrentRoomNothingIsRead) {
  bl_->Project->CurrentRoom = nullptr;
  // A non-zero pattern, so that a read which cleared or partly filled the record before failing
  // would show in the byte comparison.
  memset(&page_, 0x5a, sizeof(page_));
  const DLG_VENTILATION before = page_;
  EXPECT_EQ(bl_->Ventilation_ReadVar(&page_), -1);
  EXPECT_EQ(memcmp(&before, &page_, sizeof(page_)), 0);
  EXPECT_EQ(bl_->Ventilation_WriteVar(&page_), -1);
  EXPECT_EQ(bl_->Ventilation_UpdateVar(&page_), -1);
}

class BlExhaust : public ::testing::Test {
protected:
  // Runs after a fatal assertion too, and before the members are destroyed, so the page's list is
  // released while the instance still exists.
  void TearDown() override { bl_->ExhaustDevice_FreeVar(&page_); }
  DB_Room* room() const { return bl_->Project->GetCurrentRoom(); }
  bltest::Instance bl_;
  DLG_EXHAUST_DEVICE page_ = {};
};

TEST_F(BlExhaust, TheTotalIsSharedByTheDevices) {
  ASSERT_EQ(bl_->ExhaustDevice_ReadVar(&page_), 0);
  ASSERT_NE(room()->ExhDevice, nullptr);
  EXPECT_NE(+page_.damperModes, nullptr);
  page_.include = 1;
  const struct {
    int number;
    // Three devices share 100 as 33.33 each; with no devices the share is 0 instead of a division
    // by zero.
    double perDevice;
  } cases[] = {{3, 100.0 / 3}, {0, 0}};
  for (const auto& c : cases) {
    page_.totalAirflow = 100;
    page_.number = c.number;
    // Contradicts the total on purpose, as 3 devices at 50 would make 150: the total wins and the
    // share is computed again.
    page_.airflowPerDevice = 50;
    bl_->ExhaustDevice_UpdateVar(&page_);
    EXPECT_DOUBLE_EQ(+page_.airflowPerDevice, c.perDevice) << c.number;
    EXPECT_DOUBLE_EQ(room()->ExhDevice->Airflow, c.perDevice);
    EXPECT_DOUBLE_EQ(room()->ExhaustAirflow, 100);
  }
  EXPECT_EQ(bl_->Project->Modified, 1);
}

TEST_F(BlExhaust, AMissingProductIsRefusedOnlyWhenThePageIsStored) {
  ASSERT_EQ(bl_->ExhaustDevice_ReadVar(&page_), 0);
  page_.include = 1;
  page_.number = 2;
  page_.totalAirflow = 40;
  page_.airflowPerDevice = 20;
  EXPECT_EQ(bl_->ExhaustDevice_UpdateVar(&page_), 0) << +page_.message;
  // The same values passed without this mark; it stays set for the later update, which passes
  // because a product has been chosen by then.
  page_.storing = 1;
  EXPECT_EQ(bl_->ExhaustDevice_UpdateVar(&page_), -1);
  EXPECT_NE(std::string(+page_.message).find(bl_->GetStrParam(30008, nullptr)), std::string::npos);
  // With a product chosen the page is stored, and its sound level is shown.
  ASSERT_EQ(bl_->AddDevice(220, "TEV-125"), 0);
  // The page is not read again after the device is added, so the update itself fetches the product
  // code and sound text.
  EXPECT_EQ(bl_->ExhaustDevice_UpdateVar(&page_), 0) << +page_.message;
  EXPECT_STREQ(+page_.productCode, "TEV-125");
  EXPECT_NE(+page_.soundText[0], 0);
  EXPECT_EQ(bl_->ExhaustDevice_WriteVar(&page_), 0);
}

TEST_F(BlExhaust, NotIncludedTheTotalFollowsTheRoomAirflow) {
  room()->IncludeExhaust = 0;
  room()->AirflowEntered = 123;
  ASSERT_EQ(bl_->ExhaustDevice_ReadVar(&page_), 0);
  EXPECT_DOUBLE_EQ(+page_.totalAirflow, 123);
  // Typed over the total while the exhaust is not included, so the update puts the room's 123
  // back.
  page_.totalAirflow = 5;
  EXPECT_EQ(bl_->ExhaustDevice_UpdateVar(&page_), 0);
  EXPECT_DOUBLE_EQ(+page_.totalAirflow, 123);
}

TEST(BlDevicesHeight, EverySupplyDeviceTakesTheHeight) {
  bltest::Instance bl;
  DB_Room* room = bl->Project->GetCurrentRoom();
  // Room sizes are in millimetres, so this is a 4 m high room; the page's 2.5 m becomes 2500 in
  // the devices' coordinates.
  room->Size[2] = 4000;
  ASSERT_EQ(bl->AddDevice(210, "TSD-300"), 0);
  ASSERT_EQ(bl->AddDevice(210, "TSD-300"), 0);
  DLG_DEVICES_HEIGHT height = {};
  ASSERT_EQ(bl->DevicesHeight_ReadVar(&height), 0);
  EXPECT_EQ(+height.unit, BL_UNIT_M);
  // The page starts without a height even though the room has devices, and writing it back in that
  // state is refused.
  EXPECT_EQ(+height.height, NULLDOUBLE);
  EXPECT_EQ(bl->DevicesHeight_WriteVar(&height), -1);
  height.height = 2.5;
  // Adding devices came before this, so the check after the loop sees only the effect of the
  // height write, which leaves the flag at 0.
  bl->Project->Modified = 0;
  ASSERT_EQ(bl->DevicesHeight_WriteVar(&height), 0);
  for (const DB_SupDevice* device : room->SupDevices)
    EXPECT_DOUBLE_EQ(device->Cs.GetOrigin().z, 2500);
  EXPECT_EQ(bl->Project->Modified, 0);
  bl->Project->CurrentRoom = nullptr;
  EXPECT_EQ(bl->DevicesHeight_ReadVar(&height), -1);
}

}  // namespace
