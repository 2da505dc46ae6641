// The sound level a room's devices cause at a point: distance and directivity, the room term,
// the texts, and points outside the room.
#include "calc_room_fixture.h"
#include "calc_test_support.h"

#include "Calculation/SoundFilters.h"

#include <cmath>

namespace {

class CalcRoomSound : public calctest::RoomTest {
protected:
    CalcRoomSound() {
        Climate(80, 22, 18);
        room_->Absorption = 1;  // no reverberant sound: the level is the direct sound
        device_ = Add("TSD-300");
        Place(device_, 3, 2, 1.5);
    }
    double At(double x, double y, double z) { return room_->GetSoundLevelAtPoint(POINT3D(x, y, z), 1, 1, false); }
    DB_SupDevice* device_ = nullptr;
};

}  // namespace

TEST_F(CalcRoomSound, DirectSoundByDistanceAndSurfaces) {
    const double lw = device_->GetSoundLevel(1, host_.Settings.SoundFilter);
    ASSERT_GT(lw, 10);
    // The direct level is summed with the (here 0 dB) reverberant part.
    const double middle = At(5000, 2000, 1500);  // 2 m away
    EXPECT_NEAR(middle, AddLevels(0, lw + 10 * std::log10(1 / (12.56 * 4))), 1e-9);
    EXPECT_EQ(At(3200, 2000, 1500), At(3700, 2000, 1500));  // nearer than 0.7 m counts as 0.7 m
    // Within 300 mm of a wall and of the ceiling: Q = 4, 6 dB more at the same distance.
    Place(device_, 0.2, 2, 2.9);
    EXPECT_NEAR(At(2200, 2000, 2900), AddLevels(0, lw + 10 * std::log10(4.0) + 10 * std::log10(1 / (12.56 * 4))),
                1e-9);
    EXPECT_NEAR(At(2200, 2000, 2900) - middle, 6, 0.3);
}

TEST_F(CalcRoomSound, ReverberantSoundInTheRoomTerm) {
    RoomSize(5, 5, 2.5);  // 100 m2 of surface
    room_->Absorption = 0.5;
    Place(device_, 2.5, 2.5, 2.4);
    const double lw = device_->GetSoundLevel(1, host_.Settings.SoundFilter);
    const double t = 10 * std::log10(4 * 0.5 / (0.5 * 100));
    EXPECT_NEAR(t, -13.98, 0.005);
    const double r = std::sqrt(2.0 * 2.0 + 2.0 * 2.0 + 2.3 * 2.3);
    const double direct = lw + 10 * std::log10(2 / (12.56 * r * r));  // under the ceiling: Q = 2
    const double reverberant = std::max(AddLevels(0, lw) + t, 0.0);
    EXPECT_NEAR(room_->GetSoundLevelAtPoint(POINT3D(500, 500, 100), 1, 1, false), AddLevels(reverberant, direct),
                1e-9);
}

TEST_F(CalcRoomSound, TextsAndFailures) {
    char text[64];
    EXPECT_EQ(room_->GetSoundLevelTextAtPoint(POINT3D(1000, 1000, 1100), nullptr, 0, 0), -1);
    EXPECT_EQ(room_->GetSoundLevelTextAtPoint(POINT3D(1000, 1000, 1100), text, sizeof text, 0), 0);
    EXPECT_STRNE(text, "no data");
    EXPECT_EQ(room_->GetMaxSoundLevelText(text, sizeof text), 0);
    room_->Absorption = 0;
    calctest::Reports reports;
    EXPECT_EQ(room_->GetSoundLevelTextAtPoint(POINT3D(1000, 1000, 1100), text, sizeof text, 0), -2);
    EXPECT_STREQ(text, "no data");
    EXPECT_NE(reports.Take().find("Cannot calculate room sound level, because absorption factor is 0."),
              std::string::npos);
    room_->Absorption = 0.3;
    RoomSize(0, 0, 0);  // no surface: an error, not an infinite room term
    EXPECT_EQ(At(0, 0, 0), -1);
}

TEST_F(CalcRoomSound, PointsAroundStayInsideTheRoom) {
    POINT3D best;
    const double around = room_->GetMaxSoundLevelAround(POINT3D(3000, 3000, 1100), &best, 1000, 1, 1);
    EXPECT_GT(around, 0);
    EXPECT_EQ(best.y, 2000);  // the point nearest to the device
    EXPECT_EQ(room_->GetMaxSoundLevelAround(POINT3D(3000, 2000, 1100), nullptr, 50000, 1, 1), 0);
    EXPECT_GT(room_->GetMaxSoundLevel(1, 1), 0);
}
