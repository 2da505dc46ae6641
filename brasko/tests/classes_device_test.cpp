// The supply device's product and placement, and the value limits: mounting heights, keeping a
// device inside its room, turning it to the nearest wall, the product constants with their
// fallbacks, the airflow of one device, the pressure-drop text; the limit checks and their texts.
#include "classes_host.h"

#include "Classes/DBRoom.h"
#include "Classes/DBSupDevice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using modeltest::ModelHost;

// The room is made current because a device finds its room through the project: without a current
// room its heights and airflow answer -1. The project, the room and the devices belong to the
// host's factory, so the raw pointers here are not deleted.
class Device : public ::testing::Test {
protected:
    // The default argument matters: TEST_F builds the fixture without arguments. The expected
    // numbers below rest on the product data and limits of this test database.
    explicit Device(const char* technical = "testdata/ModelTest.db") : host_(technical) {
        project_ = host_.MakeProject();
        room_ = project_->AddRoom();
        project_->SetCurrentRoom(room_);
    }
    // The device belongs to the room, and each one added lowers the share of airflow of the
    // others.
    DB_SupDevice* Add(const char* code) {
        return dynamic_cast<DB_SupDevice*>(room_->CreatePart(TYPEID_SUPDEVICE, 0, code));
    }
    // Takes metres, while the room keeps its size in millimetres.
    void RoomSize(double l, double w, double h) {
        room_->Size[0] = l * 1000;
        room_->Size[1] = w * 1000;
        room_->Size[2] = h * 1000;
    }
    ModelHost host_;
    DB_Project* project_ = nullptr;
    DB_Room* room_ = nullptr;
};

// The floor-related groups are capped by a low room: 12000000 stands at 500 mm but at 400 in a
// room of 0.4 m, and 16000000 at 1000 but at 800 in a room of 0.8 m. 17000000, and 11000000 with
// throw type 13, hang 200 mm below the ceiling.
TEST_F(Device, DefaultMountingHeightsFollowThePositionGroup) {
    DB_SupDevice* device = Add("TSD-300");
    ASSERT_NE(device, nullptr);
    struct Case {
        int group, throwType;
        double height, expected;  // m, mm
    } cases[] = {
        {12000000, 11, 0.4, 400},  {12000000, 11, 2.7, 500},  {16000000, 11, 0.8, 800}, {16000000, 11, 3, 1000},
        {17000000, 11, 3, 2800},   {14000000, 11, 3, 0},      {99000000, 11, 3, 1500},  {11000000, 13, 3, 2800},
    };
    for (const Case& c : cases) {
        device->PositionGroup = c.group;
        device->ThrowType = c.throwType;
        RoomSize(4, 4, c.height);
        EXPECT_NEAR(device->GetDefaultMountingHeight(), c.expected, 1e-9) << c.group << " in " << c.height;
    }
    // The room is still 3 m high from the last case, so a ceiling device 0.25 m high sits at 3000
    // - 250 = 2750 mm, which is also its greatest height.
    device->PositionGroup = 11000000;
    device->ThrowType = 11;
    device->ProductHeight = 0.25;
    EXPECT_NEAR(device->GetDefaultMountingHeight(), 2750, 1e-9);
    EXPECT_EQ(device->GetMinHeight(), 0);
    EXPECT_NEAR(device->GetMaxHeight(), 2750, 1e-9);
    // The field is cleared as well as the call made, so the three checks below run without a
    // current room whatever the call does with null.
    project_->SetCurrentRoom(nullptr);
    project_->CurrentRoom = nullptr;
    EXPECT_EQ(device->GetDefaultMountingHeight(), -1);
    EXPECT_EQ(device->KeepInsideRoom(), -1);
    EXPECT_EQ(device->GetAirflow(), -1);
}

// The lower clamp is applied before the upper one, so the upper one wins when both cannot hold,
// and the device then reaches past the lower wall. Half of its 3 m length is 1.5 m; across it,
// half of 0.2 m leaves y = 2 alone. After the quarter turn the same length limits y to 4 - 1.5 =
// 2.5 and x stays at 1.
TEST_F(Device, ADeviceLargerThanItsRoomEndsAtTheUpperClamp) {
    DB_SupDevice* device = Add("TSD-300");
    RoomSize(2, 4, 3);
    device->Size[0] = 3000;
    device->Size[1] = 200;
    device->PlanAngle = 0;
    device->PositionX(0.2);
    device->PositionY(2);
    ASSERT_EQ(device->KeepInsideRoom(), 0);
    EXPECT_DOUBLE_EQ(device->PositionX(), 0.5);  // 1.5 by the lower clamp, then 2 - 1.5
    EXPECT_DOUBLE_EQ(device->PositionY(), 2);
    // Turned a quarter, its length lies along y.
    device->PlanAngle = 90;
    device->PositionX(1);
    device->PositionY(3.9);
    device->KeepInsideRoom();
    EXPECT_DOUBLE_EQ(device->PositionY(), 2.5);
    EXPECT_DOUBLE_EQ(device->PositionX(), 1);
}

// The four positions are each 0.5 m from one wall of the 6 x 4 m room and clearly further from the
// others, so no tie arises. The wall at y = 0 gives 270 and the one at y = 4 gives 90; swapping
// the two would turn the device to face its wall.
TEST_F(Device, AOneWayDeviceTurnsAwayFromTheWallItStandsAt) {
    DB_SupDevice* device = Add("TWG-400x150");
    ASSERT_EQ(device->Kind, KIND_ONE_WAY);
    RoomSize(6, 4, 3);
    device->PositionX(0.5);
    device->PositionY(2);
    device->TurnToNearestWall();
    EXPECT_EQ(device->PlanAngle, 0);
    device->PositionX(3);
    device->PositionY(0.5);
    device->TurnToNearestWall();
    EXPECT_EQ(device->PlanAngle, 270);
    device->PositionY(3.5);
    device->TurnToNearestWall();
    EXPECT_EQ(device->PlanAngle, 90);
    device->PositionX(5.5);
    device->PositionY(2);
    device->TurnToNearestWall();
    EXPECT_EQ(device->PlanAngle, 180);
    // A four-way device keeps its turn, cut to a quarter.
    DB_SupDevice* swirl = Add("TSD-300");
    // The angle is cut down, not rounded: 135 becomes 90.
    swirl->PlanAngle = 135;
    swirl->TurnToNearestWall();
    EXPECT_EQ(swirl->PlanAngle, 90);
}

// NearZone is indexed by attribute number less 1414, so 1418 is element 4 and 1420 is element 6. A
// missing temperature limit stays NULLDOUBLE, which keeps it apart from a real 0. The two copies
// together carry the name, the kind and the near zone to another device.
TEST_F(Device, ProductConstantsLoadWithTheirFallbacks) {
    DB_SupDevice* device = Add("TWG-400x150");
    EXPECT_DOUBLE_EQ(device->TAeff_m2, 0.042);
    EXPECT_DOUBLE_EQ(device->NearZone[1418 - 1414], 3.0);  // the larger of 1422 and 1424
    EXPECT_DOUBLE_EQ(device->NearZone[1420 - 1414], 1.5);  // from 1416
    EXPECT_EQ(device->TMaxDt_C, NULLDOUBLE);                // not given
    EXPECT_EQ(device->DamperFlag, 2);
    EXPECT_EQ(device->PositionGroup, 12000000);
    DB_SupDevice* other = Add("TSD-300");
    other->CopyProductFrom(*device);
    other->CopyClassificationFrom(*device);
    EXPECT_STREQ(other->Name, "TWG-400x150");
    EXPECT_EQ(other->Kind, KIND_ONE_WAY);
    EXPECT_DOUBLE_EQ(other->NearZone[1418 - 1414], 3.0);
}

// The second device is added only to be counted: 100 shared by two gives 50. The measuring
// pressure is the square of airflow over factor, (50 / 5) squared = 100, and a factor of 0 answers
// -1 instead of dividing by it.
TEST_F(Device, TheAirflowOfADeviceIsTheRoomAirflowShared) {
    DB_SupDevice* first = Add("TSD-300");
    EXPECT_EQ(first->GetAirflow(), -1) << "no airflow in use yet";
    Add("TSD-300");
    room_->Airflow = 100;
    EXPECT_DOUBLE_EQ(first->GetAirflow(), 50);
    first->KFactor = 5;
    EXPECT_DOUBLE_EQ(first->GetMeasuringPressure(), 100);
    first->KFactor = 0;
    EXPECT_EQ(first->GetMeasuringPressure(), -1);
}

// The text holds three values parted by slashes, one for each damper mode. With DamperFlag 2 only
// the first value is shown and the others become dashes. A null buffer answers -1, while a product
// that is not found answers -2 and still fills the buffer.
TEST_F(Device, APressureDropTextShowsEveryDamperModeOrOnlyTheFirst) {
    DB_SupDevice* device = Add("TSD-300");
    room_->Airflow = 100;
    char text[64];
    EXPECT_EQ(device->GetPressureDropText(nullptr, 10, 82721), -1);
    ASSERT_EQ(device->GetPressureDropText(text, sizeof text, 82721), 0);
    const std::string all = text;
    EXPECT_EQ(std::count(all.begin(), all.end(), '/'), 2) << all;
    EXPECT_EQ(all.find("-"), std::string::npos) << all;
    device->DamperFlag = 2;
    ASSERT_EQ(device->GetPressureDropText(text, sizeof text, 82721), 0);
    EXPECT_EQ(std::string(text).substr(std::string(text).find('/')), "/-/-") << text;
    DB_SupDevice* none = Add("NOPRODUCT-1");
    EXPECT_EQ(none->GetPressureDropText(text, sizeof text, 82721), -2);
    EXPECT_STREQ(text, "no data");
}

// ---- value limits -----------------------------------------------------------------------------

TEST_F(Device, AValueIsCheckedAfterRoundingAndBothLimitsCountAsInside) {
    // CheckedValue allows 1 to 5. With 2 decimals 5.006 becomes 5.01 and 0.994 becomes 0.99, both
    // outside. A value inside also empties the text, so an old message does not linger.
    C_BLLimits& limits = *host_.Limits;
    char text[256];
    EXPECT_EQ(limits.CheckValue(4.996, "CheckedValue", 100, 2, text, sizeof text), 0);  // 5.00
    EXPECT_STREQ(text, "");
    EXPECT_EQ(limits.CheckValue(1, "CheckedValue", 100, 2, text, sizeof text), 0);
    EXPECT_EQ(limits.CheckValue(5.006, "CheckedValue", 100, 2, text, sizeof text), -1);
    EXPECT_STREQ(text, "text 30059 text 100  (1.00 - 5.00)");
    EXPECT_EQ(limits.CheckValue(0.994, "CheckedValue", 100, 2, text, sizeof text), -1);
}

TEST_F(Device, AMissingLimitIsNoLimit) {
    // MinimumOnly has a minimum of 1 and no maximum, so 1e12 passes the check and the clamp
    // unchanged while 0 is raised to 1. An unknown key limits nothing, but a range check given no
    // key at all answers -1.
    C_BLLimits& limits = *host_.Limits;
    char text[256];
    EXPECT_EQ(limits.CheckValue(1e12, "MinimumOnly", 100, 2, text, sizeof text), 0);
    EXPECT_EQ(limits.CheckValue(0.5, "MinimumOnly", 100, 2, text, sizeof text), -1);
    EXPECT_EQ(limits.CheckValue(-1e12, "NoSuchKey", 100, 2, text, sizeof text), 0);
    EXPECT_EQ(limits.GetMax("MinimumOnly"), NULLDOUBLE);
    EXPECT_EQ(limits.GetMin(nullptr), NULLDOUBLE);
    EXPECT_EQ(limits.IsInRange(3, nullptr, nullptr, nullptr, 2), -1);
    EXPECT_DOUBLE_EQ(limits.Clamp(1e12, "MinimumOnly"), 1e12);
    EXPECT_DOUBLE_EQ(limits.Clamp(0, "MinimumOnly"), 1);
}

TEST_F(Device, TheRoomAirflowMaximumIsPerSquareMetreOfFloor) {
    // The maximum of 5 per m2 times 10 m2 gives 50 for the room, while the minimum of 20 is
    // already for the whole room. The check per m2 works the other way: 20 / 10 = 2.00 is the
    // minimum and 5.00 stays as it is.
    RoomSize(5, 2, 3);  // 10 m2
    C_BLLimits& limits = *host_.Limits;
    char text[256];
    EXPECT_EQ(limits.CheckRoomAirflow(60, "RoomAirflow_l_s", 81027, 2, text, sizeof text, 82722), -1);
    EXPECT_STREQ(text, "text 30059 text 81027  (20.00 - 50.00)");
    EXPECT_EQ(limits.CheckRoomAirflow(50, "RoomAirflow_l_s", 81027, 2, text, sizeof text, 82722), 0);
    // Per m2: the minimum is divided by the floor area.
    EXPECT_EQ(limits.CheckAirflowPerArea(1.9, "RoomAirflow_l_s", 30098, 2, text, sizeof text), -1);
    EXPECT_STREQ(text, "text 30059 text 30098  (2.00 - 5.00)");
    RoomSize(0, 0, 3);  // no floor: no minimum per m2, no infinity in the text
    EXPECT_EQ(limits.CheckAirflowPerArea(9, "RoomAirflow_l_s", 30098, 2, text, sizeof text), -1);
    EXPECT_EQ(std::string(text).find("inf"), std::string::npos) << text;
}

TEST_F(Device, ATemperatureIsCheckedInCelsius) {
    // The value arrives in the chosen unit and is converted before the check, whereas the limits
    // are converted back for the text: 18 degC is shown as 64.4 and 26 degC as 78.8. 85 degF is
    // about 29.4 degC and so too warm.
    host_.Settings.TemperatureUnit = 30033;  // degF
    C_BLLimits& limits = *host_.Limits;
    char text[256];
    EXPECT_EQ(limits.CheckTemperature(70, "RoomTemperature_C", 81025, text, sizeof text), 0);  // 21.1 degC
    EXPECT_EQ(limits.CheckTemperature(85, "RoomTemperature_C", 81025, text, sizeof text), -1);
    EXPECT_STREQ(text, "text 30059 text 81025  (64.4 - 78.8)");
}

TEST_F(Device, LimitAndWarningTextsAreCutToTheirBuffers) {
    C_BLLimits& limits = *host_.Limits;
    char small[12];
    limits.FormatLabel(100, small, sizeof small);
    EXPECT_STREQ(small, "text 30059");  // 10 characters: size - 2
    char text[256];
    limits.SetRoomWarning(80176, 12.345, 30001, text, sizeof text, 1);
    // One decimal turns 12.345 into 12.3, and the unit's text follows directly. The same warning
    // is also kept in the current room.
    EXPECT_STREQ(text, "text 80176: 12.3text 30001");
    EXPECT_STREQ(room_->Warning, text);
}

}  // namespace
