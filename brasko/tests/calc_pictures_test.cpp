// Plan and side views of rooms with the throw bubbles of the catalogue's devices, kept as expected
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
    // Every device's bubbles of the view lie in the room: along the view's axis within its cell
    // (bubble box), in height between floor and ceiling.
    void ExpectSideBubblesInTheRoom(int view) {
        for (DB_SupDevice* d : room_->SupDevices) {
            ASSERT_GE(d->Bubbles.Count(), 1);
            for (int b = 0; b < d->Bubbles.Count(); ++b) {
                const THROWBUBBLE& t = d->Bubbles[b];
                EXPECT_EQ(t.y1, 0);
                EXPECT_EQ(t.y2, room_->Size[2]);
                for (int i = 0; i < t.size(); ++i) {
                    EXPECT_GE(t[i].x, t.x1 - 1) << view << " " << b << " " << i;
                    EXPECT_LE(t[i].x, t.x2 + 1) << view << " " << b << " " << i;
                    EXPECT_GE(t[i].y, -1) << view << " " << b << " " << i;
                    EXPECT_LE(t[i].y, room_->Size[2] + 1) << view << " " << b << " " << i;
                }
            }
        }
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
    // Along the room's length: each diffuser's jets along the ceiling to both sides.
    ASSERT_EQ(room_->MakeAllBubbles(4, 0.2), 0);
    ExpectSideBubblesInTheRoom(4);
    calctest::CheckViewPicture(*room_, 4, "calc_side_swirl");
}

TEST_F(CalcPictures, WallGrillesThrowingAcrossTheRoom) {
    RoomSize(6, 4, 2.7);
    room_->SplitY = 1;
    Climate(120, 22, 17);
    At("TWG-400x150", 0.1, 1, 0);
    At("TWG-400x150", 0.1, 3, 0);
    ASSERT_EQ(room_->MakeAllBubbles(5, 0.2), 0);
    calctest::CheckPlanPicture(*room_, "calc_plan_wall");
    ASSERT_EQ(room_->MakeAllBubbles(4, 0.2), 0);
    ExpectSideBubblesInTheRoom(4);
    // Where the cold jet leaves the ceiling and falls, its outline turns a corner: nowhere does
    // it run on past the bend and come back.
    for (DB_SupDevice* d : room_->SupDevices) {
        const THROWBUBBLE& t = d->Bubbles[0];
        for (int i = 0; i < t.size(); ++i) {
            const POINT3D& a = t[(i + t.size() - 1) % t.size()];
            const POINT3D& b = t[i];
            const POINT3D& c = t[(i + 1) % t.size()];
            const POINT3D in = b - a, out = c - b;
            EXPECT_GT(in.x * out.x + in.y * out.y, -0.8 * in.Length() * out.Length()) << i;
        }
    }
    calctest::CheckViewPicture(*room_, 4, "calc_side_wall");
}

TEST_F(CalcPictures, DisplacementUnitAtAWall) {
    RoomSize(6, 4, 3);
    room_->Principle = PRINCIPLE_DISPLACEMENT;
    Climate(80, 24, 20);
    // Facing into the room (+y), standing on the floor against the wall, as large as the unit is:
    // 330 mm deep, 770 mm wide and 1120 mm high.
    DB_SupDevice* unit = At("TDL-315", 3, 0.165, 270);
    unit->Size[0] = 330, unit->Size[1] = 770, unit->Size[2] = 1120;
    Place(unit, 3, 0.165, 0.56);
    ASSERT_EQ(room_->MakeAllBubbles(5, 0.25), 0);
    ASSERT_EQ(room_->SupDevices.GetAt(0)->Bubbles.Count(), 1);
    calctest::CheckPlanPicture(*room_, "calc_plan_displacement");
    // Across the room, the unit's air spreading along the floor.
    ASSERT_EQ(room_->MakeAllBubbles(1, 0.25), 0);
    ExpectSideBubblesInTheRoom(1);
    calctest::CheckViewPicture(*room_, 1, "calc_side_displacement");
}
