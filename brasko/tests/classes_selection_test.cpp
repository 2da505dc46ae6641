// The automatic device selection: the grid of cells the devices are placed on, where each kind of
// device goes in its cell, the filing order of the tries, the checks of a try, and whole searches
// over the catalogue in rooms of several sizes.
#include "classes_host.h"

#include "Classes/DBExhDevice.h"
#include "Classes/DBRoom.h"
#include "Classes/DBSupDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using modeltest::ModelHost;

// Fixture with a single current room that each test sizes and fills itself. A test usually sets
// the size first and then asks for defaults or devices, because both the airflow and the grid
// depend on the floor.
class Selection : public ::testing::Test {
protected:
    Selection() {
        project_ = host_.MakeProject();
        room_ = project_->AddRoom();
        project_->SetCurrentRoom(room_);
    }
    // Takes metres and stores millimetres. It writes Size only, so airflow and device counts stay
    // as they were until SetDefaults is called.
    void RoomSize(double l, double w, double h) {
        room_->Size[0] = l * 1000;
        room_->Size[1] = w * 1000;
        room_->Size[2] = h * 1000;
    }
    // count devices of the product, without placing them.
    void Devices(const char* code, int count) {
        // Earlier devices go first, so the room ends with exactly count devices, also when a test
        // calls this several times. A failed assertion in the loop leaves this helper but not the
        // calling test.
        room_->SupDevices.DisposeAll();
        for (int i = 0; i < count; ++i) ASSERT_NE(room_->CreatePart(TYPEID_SUPDEVICE, 0, code), nullptr);
    }
    ModelHost host_;
    DB_Project* project_ = nullptr;
    DB_Room* room_ = nullptr;
};

// SplitX and SplitY count the dividing lines, so the number of cells is one more. In 12 x 4 m, 3 x
// 2 cells measure 4 x 2 m and 6 x 1 cells 2 x 4 m, equally far from square, and the later one is
// taken. In 8 x 8 m four devices get square cells of 4 m.
TEST_F(Selection, TheGridHasTheSquarestCellsAndALaterDivisorWinsATie) {
    RoomSize(12, 4, 3);
    Devices("TSD-300", 6);
    ASSERT_EQ(room_->SplitRoom(6), 0);
    EXPECT_EQ(room_->SplitX + 1, 6);  // 3 x 2 and 6 x 1 both deviate by 0.5
    EXPECT_EQ(room_->SplitY + 1, 1);
    RoomSize(8, 8, 3);
    Devices("TSD-300", 4);
    ASSERT_EQ(room_->SplitRoom(4), 0);
    EXPECT_EQ(room_->SplitX + 1, 2);
    EXPECT_EQ(room_->SplitY + 1, 2);
}

// The devices are spread along the chosen walls. Two facing walls share an even number, so 6 gives
// 3 on each, but 5 cannot be halved and makes a single row. Walls across X put the row along Y, so
// the grid turns from 3 x 2 to 2 x 3.
TEST_F(Selection, WallDevicesLineTheChosenWalls) {
    RoomSize(12, 6, 3);
    room_->Arrangement = WALL_Y_MIN | WALL_Y_MAX;
    struct Case {
        int arrangement, count, nx, ny;
    } cases[] = {{WALL_Y_MIN | WALL_Y_MAX, 5, 5, 1}, {WALL_Y_MIN | WALL_Y_MAX, 6, 3, 2}, {WALL_Y_MAX, 6, 6, 1},
                 {WALL_X_MIN | WALL_X_MAX, 6, 2, 3}, {WALL_X_MIN, 3, 1, 3}};
    for (const Case& c : cases) {
        room_->Arrangement = c.arrangement;
        Devices("TWG-400x150", c.count);
        ASSERT_EQ(room_->SplitRoom(c.count), 0);
        EXPECT_EQ(room_->SplitX + 1, c.nx) << c.arrangement << " " << c.count;
        EXPECT_EQ(room_->SplitY + 1, c.ny) << c.arrangement << " " << c.count;
        // Placing succeeds only when the grid has one cell for each device, as with 3 x 2 cells
        // for 6 devices.
        ASSERT_EQ(room_->UpdateDevicesPositionsByRoomSplit(), 0);
    }
}

TEST_F(Selection, ARoomWithoutFloorOrDevicesIsNotSplit) {
    RoomSize(0, 0, 3);
    Devices("TSD-300", 2);
    EXPECT_EQ(room_->SplitRoom(2), -1);
    RoomSize(6, 4, 3);
    Devices("TSD-300", 0);
    // The floor is now valid, but the room holds no devices, so the split is refused even though 2
    // are asked for.
    EXPECT_EQ(room_->SplitRoom(2), -1);
    // A split that does not match the devices places nothing.
    Devices("TSD-300", 3);
    // One dividing line each way makes 2 x 2 = 4 cells for 3 devices.
    room_->SplitX = 1;
    room_->SplitY = 1;
    EXPECT_EQ(room_->UpdateDevicesPositionsByRoomSplit(), -1);
    room_->SplitX = -3;
    room_->SplitY = -2;
    EXPECT_EQ(room_->UpdateDevicesPositionsByRoomSplit(), -1);
}

TEST_F(Selection, EachKindGoesToItsPlaceInItsCell) {
    RoomSize(9, 9, 3);
    Devices("TWG-400x150", 9);  // one-way wall grilles
    room_->SplitX = room_->SplitY = 2;
    room_->Arrangement = WALL_Y_MIN;
    ASSERT_EQ(room_->UpdateDevicesPositionsByRoomSplit(), 0);
    // Cells are numbered along Y first: the index is 3 times the column plus the row. Column 1,
    // row 1 is the middle of the 3 m cells, with its centre at 4.5 m. It does not touch the chosen
    // wall, so the device stays at the centre.
    DB_SupDevice* middle = room_->SupDevices.GetAt(3 * 1 + 1);
    EXPECT_DOUBLE_EQ(middle->PositionX(), 4.5);
    EXPECT_DOUBLE_EQ(middle->PositionY(), 4.5);
    // The cells at the wall y = 0 put their device on that wall, turned into the room.
    DB_SupDevice* wall = room_->SupDevices.GetAt(3 * 1 + 0);
    EXPECT_DOUBLE_EQ(wall->PositionX(), 4.5);
    // The centre of this cell would be at 1.5 m. The device is moved so that its back touches the
    // wall, which puts its middle half its depth into the room.
    EXPECT_NEAR(wall->PositionY(), wall->DimensionY() / 2, 1e-9);
    EXPECT_EQ(wall->PlanAngle, 270);

    Devices("TSD-300", 4);  // four-way ceiling diffusers stay at their cell centres
    ASSERT_EQ(room_->SplitRoom(4), 0);
    ASSERT_EQ(room_->UpdateDevicesPositionsByRoomSplit(), 0);
    for (int i = 0; i < 4; ++i) {
        // The cells are 4.5 m wide, so the centres lie at 2.25 and 6.75 m, and both leave 2.25
        // after division by 4.5. The wall chosen above has no effect on these devices.
        EXPECT_DOUBLE_EQ(std::fmod(room_->SupDevices.GetAt(i)->PositionX(), 4.5), 2.25);
        EXPECT_DOUBLE_EQ(std::fmod(room_->SupDevices.GetAt(i)->PositionY(), 4.5), 2.25);
    }
}

TEST_F(Selection, AcceptedRowsComeFirstAndRangeFailuresLast) {
    room_->ClearAlternatives();
    auto row = [](const char* code, int flags) {
        DEVICE_ALTERNATIVE r;
        std::memset(&r, 0, sizeof r);
        r.Flags = flags;
        std::strcpy(r.ProductCode, code);
        return r;
    };
    // An accepted row, one without flags, goes to the front, so P2 stands before P1 although it
    // was filed later. The sound failure Q follows them, and the range failures R and S close the
    // list in the order they were filed.
    room_->FileAlternative(row("P1", 0));
    room_->FileAlternative(row("P2", 0));
    room_->FileAlternative(row("Q", ALT_SOUND_HIGH));
    room_->FileAlternative(row("R", ALT_AIRFLOW_HIGH));
    room_->FileAlternative(row("S", ALT_PRESSURE_LOW));
    const char* expected[] = {"P2", "P1", "Q", "R", "S"};
    ASSERT_EQ(room_->Alternatives.Count(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_STREQ(room_->Alternatives[i].ProductCode, expected[i]);
    // Filing also keeps count of the rows without flags.
    EXPECT_EQ(room_->AcceptedAlternatives, 2);
}

// A throw of 5 m fits 4 x 6 m because one side is long enough. In 4 x 4.5 m it is longer than both
// sides and is refused.
TEST_F(Selection, AThrowFitsADisplacementRoomUnlessLongerThanBothSides) {
    room_->Principle = PRINCIPLE_DISPLACEMENT;
    Devices("TDL-200", 1);
    RoomSize(4, 6, 3);
    EXPECT_TRUE(room_->CheckThrowFitsRoom(room_->SupDevices.GetAt(0), 5));
    RoomSize(4, 4.5, 3);
    EXPECT_FALSE(room_->CheckThrowFitsRoom(room_->SupDevices.GetAt(0), 5));
}

TEST_F(Selection, TemperatureDemandsNeedTheDevicesLimit) {
    Devices("TSD-300", 1);
    room_->Principle = PRINCIPLE_MIXING;
    // The supply air is 10 degrees colder than the room, so a limit of 8 fails and one of 12
    // passes.
    room_->RoomTemp = 24;
    room_->SupplyTemp = 14;
    room_->SupDevices.GetAt(0)->TMaxDt_C = 8;
    EXPECT_FALSE(room_->CheckTemperatureDemands());
    room_->SupDevices.GetAt(0)->TMaxDt_C = 12;
    EXPECT_TRUE(room_->CheckTemperatureDemands());
    room_->SupDevices.GetAt(0)->TMaxDt_C = NULLDOUBLE;  // not given: passes with a warning
    EXPECT_TRUE(room_->CheckTemperatureDemands());
    // With displacement the limit is not applied, so even 1 degree passes.
    room_->Principle = PRINCIPLE_DISPLACEMENT;
    room_->SupDevices.GetAt(0)->TMaxDt_C = 1;
    EXPECT_TRUE(room_->CheckTemperatureDemands());
}

TEST_F(Selection, WithoutAirflowNothingIsSearched) {
    // The airflow is marked as given and set to zero, and the floor area is zero too, so neither
    // source yields an airflow. The search stops with -1 before it files a row.
    room_->AirflowGiven = 1;
    room_->AirflowEntered = 0;
    room_->Size[0] = room_->Size[1] = 0;
    EXPECT_EQ(room_->AutomaticDeviceSelection(), -1);
    EXPECT_EQ(room_->Alternatives.Count(), 0);
}

TEST_F(Selection, TheSearchLeavesTheRoomsDevicesAsTheyWere) {
    RoomSize(12, 4, 3);
    room_->SetDefaults(ROOM_DEFAULTS_AIRFLOW);
    Devices("TSD-500", 2);
    // Each device gets one distinct position and the split an unusual 5 x 4 cells. A search that
    // placed the devices again or left its own grid behind would change these values.
    room_->SupDevices.GetAt(0)->PositionX(1.25);
    room_->SupDevices.GetAt(1)->PositionY(3.5);
    room_->SplitX = 4;
    room_->SplitY = 3;
    const DB_SupDevice* first = room_->SupDevices.GetAt(0);
    const int held = host_.Factory->Count();
    ASSERT_EQ(room_->AutomaticDeviceSelection(), 0);
    ASSERT_EQ(room_->SupDevices.size(), 2);
    // The same object must be back, not an equal copy, since others may hold a pointer to it.
    EXPECT_EQ(room_->SupDevices.GetAt(0), first);
    EXPECT_DOUBLE_EQ(room_->SupDevices.GetAt(0)->PositionX(), 1.25);
    EXPECT_DOUBLE_EQ(room_->SupDevices.GetAt(1)->PositionY(), 3.5);
    EXPECT_EQ(room_->SplitX, 4);
    EXPECT_EQ(room_->SplitY, 3);
    EXPECT_EQ(host_.Factory->Count(), held);  // the devices it tried are gone
    EXPECT_GT(room_->Alternatives.Count(), 0);
}

TEST_F(Selection, NoDeviceCountsAreSearchedAsOneToTwo) {
    RoomSize(6, 4, 3);
    room_->SetDefaults(ROOM_DEFAULTS_AIRFLOW);
    room_->MinDevices = 0;
    room_->MaxDevices = 0;
    ASSERT_EQ(room_->AutomaticDeviceSelection(), 0);
    // Makes sure the loop below has rows to check.
    ASSERT_GT(room_->Alternatives.Count(), 0);
    for (int i = 0; i < room_->Alternatives.Count(); ++i) {
        const DEVICE_ALTERNATIVE& row = room_->Alternatives[i];
        EXPECT_TRUE(row.DeviceCount == 1 || row.DeviceCount == 2) << row.DeviceCount;
        EXPECT_EQ(std::string(row.ProductCode, 4), "TSD-");
    }
}

TEST_F(Selection, CountsFromAProjectFileAreSearchedWithinTheLimit) {
    RoomSize(6, 4, 3);
    room_->SetDefaults(ROOM_DEFAULTS_AIRFLOW);
    // Counts no page would store (the limit is 50), as a project file may bring them.
    const struct {
        int min, max;
    } cases[] = {{100000, 200000}, {2147483647, 0}};
    // Both limits are cut to 50, which leaves 50 as the only count tried. In the second case the
    // minimum is the largest int, and adding to it before the cut would overflow.
    for (const auto& c : cases) {
        room_->MinDevices = c.min;
        room_->MaxDevices = c.max;
        ASSERT_EQ(room_->AutomaticDeviceSelection(), 0);
        for (int i = 0; i < room_->Alternatives.Count(); ++i) EXPECT_EQ(room_->Alternatives[i].DeviceCount, 50);
    }
}

TEST_F(Selection, ATryBelowTheProductsAirflowEndsItsProduct) {
    RoomSize(6, 4, 3);
    room_->SetDefaults(ROOM_DEFAULTS_AIRFLOW);
    // Set after SetDefaults so that the given 30 l/s is used instead of the 36 l/s that follows
    // from 24 m2.
    room_->AirflowGiven = 1;
    room_->AirflowEntered = 30;  // 15 l/s a device for two: below the largest diffuser's range
    room_->MinDevices = 2;
    room_->MaxDevices = 6;
    ASSERT_EQ(room_->AutomaticDeviceSelection(), 0);
    int rows600 = 0;
    for (int i = 0; i < room_->Alternatives.Count(); ++i) {
        const DEVICE_ALTERNATIVE& row = room_->Alternatives[i];
        // The length 8 includes the terminator, so only the exact code matches and not a longer
        // one that starts the same.
        if (std::strncmp(row.ProductCode, "TSD-600", 8) != 0) continue;
        ++rows600;
        EXPECT_EQ(row.DeviceCount, 2);
        EXPECT_TRUE(row.Flags & ALT_AIRFLOW_LOW) << row.Flags;
    }
    // More devices only lower each one's share: 15 l/s for two, 10 for three, 5 for six. The first
    // count already fails as too low, so it is filed once and the counts 3 to 6 are not tried for
    // this product.
    EXPECT_EQ(rows600, 1);
}

}  // namespace
