// Throw bubbles: boxes from the room split, placement into the room per view, the displacement
// outlines by device kind, and the mixing band and plan outlines.
#include "calc_room_fixture.h"
#include "calc_test_support.h"

#include <cmath>

namespace {

class CalcBubbles : public calctest::RoomTest {
protected:
    // A displacement device on the floor whose near zones all come out as `length` m.
    DB_SupDevice* Displacement(int kind, double x, double y, double length) {
        DB_SupDevice* d = Mixing(kind, x, y, 0);
        d->Principle = PRINCIPLE_DISPLACEMENT;
        d->ThrowCharacter = 130000;
        d->Size[0] = 600;
        d->Size[1] = 400;
        d->Size[2] = 800;
        for (double& c : d->NearZone) c = 1;
        Climate(length / std::cbrt(1.0 / 3), 20, 20);  // dT at most 1 counts as 1; z = 0
        return d;
    }
};

double Radius(const POINT3D& p) { return std::hypot(p.x, p.y); }

}  // namespace

TEST_F(CalcBubbles, PlanBoxIsTheDeviceCellOrLess) {
    room_->SplitX = 1;
    DB_SupDevice* d = Mixing(KIND_ONE_WAY, 4.5, 1, 2.5);
    double x1 = 4500, x2 = 4500, y1 = 1000, y2 = 1000;  // unset edges lie on the device
    ASSERT_EQ(d->GetBubbleBox(5, &x1, &x2, &y1, &y2), 0);
    EXPECT_EQ(x1, 3000);
    EXPECT_EQ(x2, 6000);
    EXPECT_EQ(y1, 0);
    EXPECT_EQ(y2, 4000);
    x1 = 4500, x2 = 5500, y1 = 1000, y2 = 1000;  // an obstacle 1 m ahead
    d->GetBubbleBox(5, &x1, &x2, &y1, &y2);
    EXPECT_EQ(x2, 5500);
    // Side view 3 runs along L - x: the device at 1500 mm of it, in the cell 0 .. 3000.
    d->GetBubbleBox(3, &x1, &x2, &y1, &y2);
    EXPECT_EQ(x1, 0);
    EXPECT_EQ(x2, 3000);
    EXPECT_EQ(y2, 3000);
    room_->SplitY = -2;
    calctest::Reports reports;
    EXPECT_EQ(d->GetBubbleBox(5, &x1, &x2, &y1, &y2), -1);
    EXPECT_NE(reports.Take().find("Cannot get bubble box for device TSD-300."), std::string::npos);
    project_->SetCurrentRoom(nullptr);
    project_->CurrentRoom = nullptr;
    EXPECT_EQ(d->MakeBubbles(5, 0.2), -1);
}

TEST_F(CalcBubbles, PlanBubblesTurnWithTheDeviceAndSideViewsPlaceIt) {
    RoomSize(6, 5, 3);
    Climate(100, 22, 22);
    DB_SupDevice* d = Mixing(KIND_ONE_WAY, 3, 2.5, 2.5);
    d->PlanAngle = 90;  // throws along room -y
    ASSERT_EQ(d->MakeBubbles(5, 0.2), 0);
    ASSERT_EQ(d->Bubbles.Count(), 1);
    const THROWBUBBLE& plan = d->Bubbles[0];
    // Symmetric about the device's x, below it, down to the wall y = 0 where the box cuts it.
    double lowest = 2500, sumX = 0, sumY = 0;
    for (int i = 0; i < plan.size(); ++i) {
        lowest = std::min(lowest, plan[i].y);
        sumX += plan[i].x;
        sumY += plan[i].y;
        EXPECT_LE(plan[i].y, 2500 + 200) << i;
    }
    EXPECT_NEAR(sumX / plan.size(), 3000, 50);
    EXPECT_LT(sumY / plan.size(), 2000);
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(plan.y1, 0);

    // In side view 2 (horizontal coordinate W - y) a device at y = 1 m stands at 4000 mm.
    d->Kind = KIND_FOUR_WAY;
    d->PlanAngle = 0;
    Place(d, 3, 1, 2.5);
    d->Bubbles.RemoveAll();
    ASSERT_EQ(d->MakeSideBubbles(2, 0.2), 0);
    ASSERT_GE(d->Bubbles.Count(), 2);
    EXPECT_NEAR(d->Bubbles[0][0].x, 4000 - 150, 1e-6);  // the jet +y starts at its half size, drawn mirrored
    EXPECT_NEAR(d->Bubbles[0][0].y, 2500 - 25, 1e-6);
}

TEST_F(CalcBubbles, DisplacementPlanOutlinesByKind) {
    // Kind 1100, 0.6 m deep, near zones 3 m, 1 m free to its left and 3.5 m ahead.
    RoomSize(3.5, 6, 3);
    DB_SupDevice* d = Displacement(KIND_ONE_WAY, 0, 5, 3);
    d->PlanAngle = 0;
    Place(d, 0, 5, 0);
    ASSERT_NEAR(d->GetNearZoneLength(0.2), 3, 1e-9);
    ASSERT_EQ(d->MakeDisplacementPlanBubble(0.2), 0);
    ASSERT_EQ(d->Bubbles.Count(), 1);
    const THROWBUBBLE& b = d->Bubbles[0];
    ASSERT_EQ(b.size(), 6);
    // Point 3 (3 m to the left, 2.7 m ahead) moved along its circle to 1 m, then cut to 3.5 m ahead;
    // turned so that the throw lies along +x.
    EXPECT_NEAR(std::sqrt(9 + 2.7 * 2.7 - 1), 3.91, 0.005);
    EXPECT_NEAR(b[2].x, 3.5, 1e-9);
    EXPECT_NEAR(b[2].y, 1, 1e-9);
    EXPECT_NEAR(b[3].y, -3, 1e-9);  // 5 m free to the right: not clamped

    // Kind 1500: a closed circle of nine points.
    d->Bubbles.RemoveAll();
    d->Kind = KIND_FOUR_WAY;
    ASSERT_EQ(d->MakeDisplacementPlanBubble(0.2), 0);
    const THROWBUBBLE& c = d->Bubbles[0];
    ASSERT_EQ(c.size(), 9);
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(Radius(c[i]), 3, 1e-9) << i;
    EXPECT_TRUE(c[0].IsSame(c[8]));

    calctest::Reports reports;
    d->Kind = KIND_TWO_WAY;
    EXPECT_EQ(d->MakeDisplacementPlanBubble(0.25), -2);
    d->ThrowCharacter = 150000;
    EXPECT_EQ(d->MakeDisplacementPlanBubble(0.25), -1);
    const std::string text = reports.Take();
    EXPECT_NE(text.find("81917"), std::string::npos);
    EXPECT_NE(text.find("Device TSD-300 has wrong throw character."), std::string::npos);
}

TEST_F(CalcBubbles, DisplacementSideOutlines) {
    DB_SupDevice* d = Displacement(KIND_ONE_WAY, 1, 2, 2);
    ASSERT_EQ(d->MakeDisplacementSideBubble(DIR_PLUS_X, 4, 0.2), 0);
    ASSERT_EQ(d->Bubbles.Count(), 1);
    EXPECT_EQ(d->Bubbles[0].size(), 6);  // on the floor, lower than its own height: no second point
    EXPECT_NEAR(d->Bubbles[0][4].x, -0.3 + 2, 1e-9);  // starts at its back, ends 2 m on
    Place(d, 1, 2, 1);
    ASSERT_EQ(d->MakeDisplacementSideBubble(DIR_PLUS_X, 3, 0.25), 0);
    const THROWBUBBLE& mirrored = d->Bubbles[1];
    EXPECT_EQ(mirrored.size(), 7);
    for (int i = 0; i < mirrored.size(); ++i) EXPECT_LE(mirrored[i].x, 0.3 + 1e-9) << i;  // view 3 runs along -x
    EXPECT_EQ(d->MakeDisplacementSideBubble(DIR_MINUS_X, 4, 0.25), 0);  // not thrown: nothing made
    EXPECT_EQ(d->Bubbles.Count(), 2);
    // The views along y show the device's face towards the viewer as a rectangle.
    d->Bubbles.RemoveAll();
    d->MakeDisplacementSideBubbles(1, 0.25);
    ASSERT_EQ(d->Bubbles.Count(), 3);
    EXPECT_EQ(d->Bubbles[2].noSmoothing, 1);
    EXPECT_NEAR(d->Bubbles[2][2].x - d->Bubbles[2][0].x, 0.4, 1e-9);
}

TEST_F(CalcBubbles, MixingBandAroundAPath) {
    DB_SupDevice* d = Mixing(KIND_ONE_WAY, 1, 2, 2.5);
    d->Size[2] = 200;  // half height 0.1
    POLYLINE path;
    THROWBUBBLE outline;
    EXPECT_EQ(d->MakeJetOutline(DIR_PLUS_X, 4, 0.2, &path, &outline, false), -1);
    path.push_back(0.15, 0, 0);
    path.push_back(2, 0, 0);
    ASSERT_EQ(d->MakeJetOutline(DIR_PLUS_X, 4, 0.2, &path, &outline, false), 0);
    ASSERT_EQ(outline.size(), 3);  // the ends moved by the half height, and the tip
    EXPECT_TRUE(outline[0].IsSame(POINT3D(0.15, -0.1, 0)));
    EXPECT_TRUE(outline[1].IsSame(POINT3D(2, 0, 0)));
    EXPECT_TRUE(outline[2].IsSame(POINT3D(0.15, 0.1, 0)));

    path.Clear();
    for (int i = 0; i <= 40; ++i) path.push_back(0.15 + i * 0.1, 0, 0);
    ASSERT_EQ(d->MakeJetOutline(DIR_PLUS_X, 4, 0.2, &path, &outline, false), 0);
    ASSERT_EQ(outline.size(), 81);
    bool narrowed = false;
    for (int r = 1; r < 40; ++r) {
        const double half = outline[r].Distance(path[r]);
        EXPECT_NEAR(outline[80 - r].Distance(path[r]), half, 1e-9);
        EXPECT_GE(half, 0.03 - 1e-12) << r;
        if (r <= 5) {
            EXPECT_GE(half, 0.1 - 1e-12) << r;  // while widening: at least the half size
        }
        narrowed = narrowed || half < 0.1;
    }
    EXPECT_TRUE(narrowed);  // towards the tip the band narrows below the half size

    // Coincident points at the end are straightened without dividing by a zero length.
    path.Clear();
    for (int i = 0; i < 10; ++i) path.push_back(0.15 + i * 0.1, -0.01 * i * i, 0);
    for (int i = 0; i < 4; ++i) path.push_back(path.LastPoint()->x, path.LastPoint()->y, 0);
    d->WidthFactor = 2;
    ASSERT_EQ(d->MakeJetOutline(DIR_PLUS_X, 4, 0.2, &path, &outline, true), 0);
    for (int i = 0; i < outline.size(); ++i) EXPECT_TRUE(std::isfinite(outline[i].x + outline[i].y)) << i;
    for (int i = 0; i < path.size(); ++i) EXPECT_TRUE(std::isfinite(path[i].x + path[i].y)) << i;
}

TEST_F(CalcBubbles, MixingPlanOutlines) {
    RoomSize(12, 8, 3);
    Climate(100, 22, 22);
    DB_SupDevice* d = Mixing(KIND_ONE_WAY, 1, 4, 2.5);
    ASSERT_EQ(d->MakeMixingPlanBubble(0.2), 0);
    ASSERT_EQ(d->Bubbles.Count(), 1);
    const THROWBUBBLE& b = d->Bubbles[0];
    ASSERT_EQ(b.size(), 7);
    const double l = b[3].x;  // the tip
    ASSERT_GT(l, 3);
    EXPECT_NEAR(b[1].x, 0.3 * l, 1e-9);  // shoulders at C L and (C + 1) L / 1.9, T L / 2 to the side
    EXPECT_NEAR(b[2].x, 1.3 * l / 1.9, 1e-9);
    EXPECT_NEAR(b[2].y, -0.2 * l, 1e-9);
    EXPECT_NEAR(b[4].y, 0.2 * l, 1e-9);
    // With an arm of 4 m: 1.2, 2.74 and 0.8.
    EXPECT_NEAR(0.3 * 4, 1.2, 1e-12);
    EXPECT_NEAR(1.3 * 4 / 1.9, 2.74, 0.005);

    d->Bubbles.RemoveAll();
    d->Kind = KIND_FOUR_WAY;
    Place(d, 6, 4, 2.5);
    ASSERT_EQ(d->MakeMixingPlanBubble(0.2), 0);
    const THROWBUBBLE& e = d->Bubbles[0];
    ASSERT_EQ(e.size(), 9);
    EXPECT_NEAR(e[0].x, d->GetMixingArmLength(DIR_PLUS_X, 0.2, nullptr, true), 1e-9);
    EXPECT_NEAR(e[2].y, d->GetMixingArmLength(DIR_PLUS_Y, 0.2, nullptr, true), 1e-6);
    EXPECT_TRUE(e[0].IsSame(e[8]));

    d->Kind = KIND_ONE_WAY;
    d->TBh = 0;
    calctest::Reports reports;
    EXPECT_EQ(d->MakeMixingPlanBubble(0.2), -2);
    EXPECT_NE(reports.Take().find("Cannot calculate isovel for device TSD-300, because TBh is 0."), std::string::npos);
}
