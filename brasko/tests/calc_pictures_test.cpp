// Plan views of rooms with the throw bubbles of the catalogue's devices, kept as expected
// pictures: ceiling swirl diffusers in a split room, wall grilles, and a displacement unit.
#include "calc_pictures.h"
#include "calc_room_fixture.h"

namespace {

class CalcPictures : public calctest::RoomTest {
protected:
    DB_SupDevice* At(const char* code, double x, double y, int angle) {
        DB_SupDevice* d = Add(code);
        d->PlanAngle = angle;
        Place(d, x, y, d->PositionZ());
        return d;
    }
};

}  // namespace

TEST_F(CalcPictures, SwirlDiffusersInFourCells) {
    RoomSize(8, 6, 3);
    room_->SplitX = room_->SplitY = 1;
    Climate(240, 22, 16);
    for (double x : {2.0, 6.0})
        for (double y : {1.5, 4.5}) ASSERT_EQ(At("TSD-400", x, y, 0)->Kind, KIND_FOUR_WAY);
    ASSERT_EQ(room_->MakeAllBubbles(5, 0.2), 0);
    for (DB_SupDevice* d : room_->SupDevices) {
        ASSERT_EQ(d->Bubbles.Count(), 1);
        // Each bubble stays inside its own cell.
        const THROWBUBBLE& b = d->Bubbles[0];
        for (int i = 0; i < b.size(); ++i) {
            EXPECT_GE(b[i].x, b.x1);
            EXPECT_LE(b[i].x, b.x2);
        }
        EXPECT_EQ(b.x2 - b.x1, 4000);
    }
    calctest::CheckPlanPicture(*room_, "calc_plan_swirl");
}

TEST_F(CalcPictures, WallGrillesThrowingAcrossTheRoom) {
    RoomSize(6, 4, 2.7);
    room_->SplitY = 1;
    Climate(120, 22, 17);
    At("TWG-400x150", 0.1, 1, 0);
    At("TWG-400x150", 0.1, 3, 0);
    ASSERT_EQ(room_->MakeAllBubbles(5, 0.2), 0);
    calctest::CheckPlanPicture(*room_, "calc_plan_wall");
}

TEST_F(CalcPictures, DisplacementUnitAtAWall) {
    RoomSize(6, 4, 3);
    room_->Principle = PRINCIPLE_DISPLACEMENT;
    Climate(80, 24, 20);
    At("TDL-315", 3, 0.3, 270);  // facing into the room (+y)
    ASSERT_EQ(room_->MakeAllBubbles(5, 0.25), 0);
    ASSERT_EQ(room_->SupDevices.GetAt(0)->Bubbles.Count(), 1);
    calctest::CheckPlanPicture(*room_, "calc_plan_displacement");
}
