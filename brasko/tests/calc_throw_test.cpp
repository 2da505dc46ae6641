// A supply device's throw: directions, free distances, throw lengths with the ceiling factor,
// near zones, neighbouring jets, and the jet path with its attachment, steps and walls.
#include "calc_room_fixture.h"
#include "calc_test_support.h"

#include "Calculation/Throw-private.h"

#include <cmath>
#include <cstring>

namespace {

using calctest::RoomTest;

class CalcThrow : public RoomTest {};

}  // namespace

TEST_F(CalcThrow, DirectionsTurnWithThePlanAngle) {
    DB_SupDevice* d = Mixing(KIND_ONE_WAY, 3, 2, 2.5);
    EXPECT_EQ(d->ToRoomDirection(DIR_PLUS_X), DIR_PLUS_X);
    d->PlanAngle = 90;
    EXPECT_EQ(d->ToRoomDirection(DIR_PLUS_X), DIR_MINUS_Y);
    EXPECT_EQ(d->ToDeviceDirection(DIR_MINUS_Y), DIR_PLUS_X);
    EXPECT_EQ(d->ToRoomDirection(DIR_DOWN), DIR_DOWN);
    EXPECT_TRUE(d->ThrowsInRoomDirection(DIR_MINUS_Y));
    EXPECT_FALSE(d->ThrowsInRoomDirection(DIR_PLUS_X));
    // A displacement device of kind 1100 throws three ways.
    d->PlanAngle = 0;
    d->Principle = PRINCIPLE_DISPLACEMENT;
    EXPECT_TRUE(d->ThrowsInDeviceDirection(DIR_PLUS_Y));
    EXPECT_TRUE(d->ThrowsInDeviceDirection(DIR_MINUS_Y));
    EXPECT_FALSE(d->ThrowsInDeviceDirection(DIR_MINUS_X));
    d->Kind = 4242;
    calctest::Reports reports;
    EXPECT_FALSE(d->ThrowsInDeviceDirection(DIR_PLUS_X));
    EXPECT_NE(reports.Take().find("81916"), std::string::npos);
}

TEST_F(CalcThrow, CellAndObstacleDistances) {
    room_->SplitX = 1;  // cells 3000 mm wide
    DB_SupDevice* d = Mixing(KIND_ONE_WAY, 4.5, 1, 2.5);
    EXPECT_DOUBLE_EQ(d->GetCellDistance(DIR_PLUS_X), 1.5);
    EXPECT_DOUBLE_EQ(d->GetCellDistance(DIR_MINUS_X), 1.5);
    EXPECT_DOUBLE_EQ(d->GetCellDistance(DIR_PLUS_Y), 3);
    EXPECT_DOUBLE_EQ(d->GetCellDistance(DIR_MINUS_Y), 1);
    EXPECT_EQ(d->GetCellDistance(DIR_DOWN), -1);
    room_->SplitX = -1;  // no cells: no distance, never a division by zero
    EXPECT_EQ(d->GetCellDistance(DIR_PLUS_X), -1);

    room_->SplitX = 0;
    Place(d, 1, 2, 2.5);
    Obstacle(4, 2, 2.7, 1, 1, 0.3);
    Obstacle(5.5, 2, 2.7, 0.2, 1, 0.6);  // farther: the nearer one wins
    double distance = 0, height = 0;
    EXPECT_DOUBLE_EQ(d->GetObstacleDistance(DIR_PLUS_X, &distance, &height), 2.5);
    EXPECT_DOUBLE_EQ(distance, 2.5);
    EXPECT_DOUBLE_EQ(height, 0.3);
    EXPECT_EQ(d->GetObstacleDistance(DIR_MINUS_X, nullptr, nullptr), 0);
    EXPECT_DOUBLE_EQ(d->GetFreeDistance(DIR_PLUS_X), 2.5);
    EXPECT_DOUBLE_EQ(d->GetFreeDistance(DIR_MINUS_X), 1);
    EXPECT_DOUBLE_EQ(d->GetHalfSize(DIR_PLUS_Y), 0.15);
    EXPECT_DOUBLE_EQ(d->GetHalfSize(DIR_DOWN), 0.025);
}

TEST_F(CalcThrow, CeilingFactorByFreeHeightAndJetAngle) {
    DB_SupDevice* d = Mixing(KIND_ONE_WAY, 3, 2, 2.85);
    d->ThrowType = 12;
    EXPECT_NEAR(d->GetCeilingFactor(), 1.04, 1e-12);  // 0.15 m free: halfway between 1.08 and 1.0
    d->JetAngle = 60;
    EXPECT_EQ(d->GetCeilingFactor(), 0.9);
    d->JetAngle = 90;
    Place(d, 3, 2, 1);
    EXPECT_EQ(d->GetCeilingFactor(), 0.91);
    Place(d, 3, 2, 3.2);  // above the ceiling: no free height
    EXPECT_EQ(d->GetCeilingFactor(), 1.27);
    d->ThrowType = 17;
    calctest::Reports reports;
    EXPECT_EQ(d->GetCeilingFactor(), 0);
    EXPECT_NE(reports.Take().find("81913"), std::string::npos);
}

TEST_F(CalcThrow, ThrowLengthsAndTheirFailures) {
    Climate(100, 22, 18);
    DB_SupDevice* d = Mixing(KIND_ONE_WAY, 3, 2, 2);
    const double root = std::sqrt(0.02), v0 = 100 / 1000.0 / 0.02;
    EXPECT_NEAR(d->GetThrowLength(DIR_PLUS_X, 0.2), root * v0 * 1.01 * 2 / 0.2, 1e-9);
    // A KESTLA product of 600 x 300 mm throws 0.15 m farther along its long side only.
    d->Size[0] = 600;
    const double plainX = d->GetThrowLength(DIR_PLUS_X, 0.2), plainY = d->GetThrowLength(DIR_PLUS_Y, 0.2);
    std::strcpy(d->Name, "KESTLA-600");
    EXPECT_NEAR(d->GetThrowLength(DIR_PLUS_X, 0.2) - plainX, 0.15, 1e-12);
    EXPECT_EQ(d->GetThrowLength(DIR_PLUS_Y, 0.2), plainY);
    std::strcpy(d->Name, "TSD-300");

    EXPECT_EQ(d->GetThrowLength(DIR_PLUS_X, 0), -1);  // an end velocity never reached
    calctest::Reports reports;
    d->ThrowType = 15;
    EXPECT_EQ(d->GetThrowLength(DIR_PLUS_X, 0.2), -2);
    d->ThrowType = 99;
    EXPECT_EQ(d->GetThrowLength(DIR_PLUS_X, 0.2), -3);
    d->ThrowType = 11;
    d->TDeviceConstant = 0;
    EXPECT_EQ(d->GetThrowLength(DIR_PLUS_X, 0.2), -1);
    d->TAeff_m2 = 0;
    EXPECT_EQ(d->GetThrowLength(DIR_PLUS_X, 0.2), -1);
    const std::string text = reports.Take();
    EXPECT_NE(text.find("81911"), std::string::npos);
    EXPECT_NE(text.find("Cannot calculate throw length for the device TSD-300, because TDeviceConstant is 0."),
              std::string::npos);
    EXPECT_NE(text.find("81910"), std::string::npos);
}

TEST_F(CalcThrow, VerticalJetsIterateWithBuoyancy) {
    DB_SupDevice* d = Mixing(KIND_VERTICAL, 3, 2, 2.8);
    Climate(100, 22, 22);  // isothermal: t = 1, the plain jet formula
    const double root = std::sqrt(0.02), v0 = 5;
    EXPECT_NEAR(d->GetThrowLength(DIR_DOWN, 0.5), root * v0 * 2 / 0.5, 0.01);
    Climate(100, 22, 16);  // cold air falls farther
    EXPECT_GT(d->GetThrowLength(DIR_DOWN, 0.5), root * v0 * 2 / 0.5);
    Climate(100, 22, 22);
    room_->CoolingGiven = 1;  // no temperature difference although cooling is given: no throw
    EXPECT_EQ(d->GetThrowLength(DIR_DOWN, 0.5), -1);
}

TEST_F(CalcThrow, NearZonesOfDisplacementDevices) {
    DB_SupDevice* d = Mixing(KIND_ONE_WAY, 0.2, 2, 0);
    d->Principle = PRINCIPLE_DISPLACEMENT;
    for (double& c : d->NearZone) c = 1;  // every ratio 1
    Climate(10, 22, 20);
    const double plain = std::cbrt(2.0 / 3) * 10;  // to 0.2 m/s: dT 2, mounted on the floor
    // The length goes with the inverse of the end velocity, at every velocity offered.
    const struct {
        double velocity, share;
    } velocities[] = {{0.2, 1}, {0.25, 0.8}, {0.3, 2.0 / 3}, {0.4, 0.5}};
    for (const auto& v : velocities) {
        EXPECT_NEAR(d->GetNearZoneLength(v.velocity), plain * v.share, 1e-9) << v.velocity;
        EXPECT_NEAR(d->GetNearZoneLengthX(v.velocity), plain * v.share, 1e-9) << v.velocity;
        EXPECT_NEAR(d->GetThrowLength(DIR_PLUS_X, v.velocity), plain * v.share, 1e-9) << v.velocity;
    }
    Climate(10, NULLDOUBLE, 20);  // an unknown temperature counts as no difference (at least 1)
    EXPECT_NEAR(d->GetNearZoneLength(0.2), std::cbrt(1.0 / 3) * 10, 1e-9);
    d->NearZone[1418 - 1414] = 0;
    calctest::Reports reports;
    EXPECT_EQ(d->GetNearZoneLength(0.25), -1);
    EXPECT_NE(reports.Take().find("81908"), std::string::npos);
}

TEST_F(CalcThrow, NeighbouringJetsLengthenTheThrow) {
    DB_SupDevice* d = Mixing(KIND_ONE_WAY, 1, 2, 2.5);
    EXPECT_EQ(d->GetSammanlagringsEffectFactor(10, DIR_PLUS_X), 1);  // 4 m wide jet in a 6 m cell
    EXPECT_NEAR(d->GetSammanlagringsEffectFactor(20, DIR_PLUS_X), 1.8 - 0.8 * 6 / 8, 1e-12);
    d->Kind = KIND_FOUR_WAY;
    EXPECT_EQ(d->GetSammanlagringsEffectFactor(20, DIR_PLUS_X), 1);
}

TEST_F(CalcThrow, OccupiedZoneVelocity) {
    Climate(100, 22, 22);
    DB_SupDevice* low = Mixing(KIND_ONE_WAY, 1, 2, 1.5);
    DB_SupDevice* high = Mixing(KIND_ONE_WAY, 1, 1, 2.7);
    high->TDeviceConstant = 4;  // a jet long enough to come down the far wall
    EXPECT_DOUBLE_EQ(low->GetOccupiedZoneVelocity(DIR_PLUS_X), 5.0 / 2);  // two devices share 100 l/s
    const double v = high->GetOccupiedZoneVelocity(DIR_PLUS_X);
    EXPECT_GT(v, 0.15);  // the jet comes down at the far wall faster than its end velocity
    EXPECT_LT(v, 2.5);
    char text[32];
    EXPECT_EQ(room_->GetMaxOccupiedZoneVelocityText(text, sizeof text, false), 2.5);
    EXPECT_STREQ(text, ">0.45");
    low->Principle = PRINCIPLE_DISPLACEMENT;
    EXPECT_EQ(low->GetOccupiedZoneVelocity(DIR_PLUS_X), 0);
}

TEST(CalcTable, AttachmentByDistanceToTheCeiling) {
    const double attachment[10] = {1, 0.95, 0.7, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(calc::TableLookup(attachment, 10, 0.05), 1);
    EXPECT_NEAR(calc::TableLookup(attachment, 10, 0.15), 0.825, 1e-12);
    EXPECT_EQ(calc::TableLookup(attachment, 10, 0.3), 0);
    EXPECT_EQ(calc::TableLookup(attachment, 10, 1), 0);
    EXPECT_EQ(calc::TableLookup(attachment, 10, -3), 1);
    EXPECT_EQ(calc::TableLookup(attachment, 10, std::nan("")), 1);
}

TEST_F(CalcThrow, IsothermalJetRunsLevelToTheWallThenTurnsDown) {
    Climate(100, 22, 22);
    DB_SupDevice* d = Mixing(KIND_ONE_WAY, 1, 2, 2);  // 1 m under the ceiling: no attachment
    POLYLINE path;
    const double l = d->GetJetPath(DIR_PLUS_X, 0.2, &path, nullptr, false, false);
    ASSERT_GT(l, 5);
    // Level up to the wall of its cell 5 m ahead, then down along it.
    bool reachedWall = false;
    for (int i = 1; i < path.size(); ++i) {
        if (!reachedWall && path[i].y == 0) {
            EXPECT_LE(path[i].x, 5 + 1e-9) << i;
            continue;
        }
        reachedWall = true;
        EXPECT_NEAR(path[i].x, 5, 1e-9) << i;
        EXPECT_LT(path[i].y, path[i - 1].y) << i;
    }
    EXPECT_TRUE(reachedWall);
    EXPECT_EQ(path[0].x, 0.15);
    // Without a wall the jet runs straight to its end (whole steps of at most l / 50).
    EXPECT_EQ(d->GetJetPath(DIR_PLUS_X, 0.2, &path, nullptr, true, false), l);
    EXPECT_NEAR(path.LastPoint()->x, 0.15 + l, l / 50);
    EXPECT_EQ(path.LastPoint()->y, 0);
}

TEST_F(CalcThrow, JetStepsFollowTheThrowLength) {
    RoomSize(20, 10, 3);
    Climate(100, 22, 22);
    DB_SupDevice* d = Mixing(KIND_ONE_WAY, 1, 5, 2);
    const double f = d->GetCeilingFactor(), root = std::sqrt(0.02), v0 = 5;
    POLYLINE path;
    struct Case {
        double length;
        int points;
    } cases[] = {{1, 51}, {4.01, 81}, {15, 201}};
    for (const Case& c : cases) {
        const double v = root * v0 * f * 2 / (c.length + 0.15);
        EXPECT_NEAR(d->GetJetPath(DIR_PLUS_X, v, &path, nullptr, true, false), c.length, 1e-9);
        EXPECT_EQ(path.size(), c.points) << c.length;
    }
    // A jet angle of 0 is taken as 5 degrees.
    POLYLINE at5;
    d->JetAngle = 5;
    d->GetJetPath(DIR_PLUS_X, 0.5, &at5, nullptr, false, false);
    d->JetAngle = 0;
    d->GetJetPath(DIR_PLUS_X, 0.5, &path, nullptr, false, false);
    ASSERT_EQ(path.size(), at5.size());
    for (int i = 0; i < path.size(); ++i) EXPECT_TRUE(path[i].IsSame(at5[i])) << i;
    EXPECT_LT(path.LastPoint()->y, -1);  // aimed almost straight down

    EXPECT_EQ(d->GetJetPath(DIR_PLUS_X, 0.5, nullptr, nullptr, false, false), -1);
    d->ThrowCharacter = 130000;
    calctest::Reports reports;
    EXPECT_EQ(d->GetJetPath(DIR_PLUS_X, 0.5, &path, nullptr, false, false), -2);
    EXPECT_NE(reports.Take().find("Device TSD-300 has wrong throw character."), std::string::npos);
}

TEST_F(CalcThrow, ColdJetsDropAndBeamsStopThem) {
    Climate(100, 24, 14);
    DB_SupDevice* d = Mixing(KIND_ONE_WAY, 1, 2, 2);
    POLYLINE path;
    ASSERT_GT(d->GetJetPath(DIR_PLUS_X, 0.2, &path, nullptr, true, false), 0);
    for (int i = 1; i < path.size(); ++i) EXPECT_LE(path[i].y, path[i - 1].y) << i;
    EXPECT_LT(path.LastPoint()->y, -0.1);

    // A beam 2 m ahead hanging 0.8 m down from the ceiling stops a jet along the ceiling.
    Climate(100, 22, 22);
    Place(d, 1, 2, 2.95);
    Obstacle(3.5, 2, 2.6, 1, 4, 0.8);
    double o = 0;
    d->GetJetPath(DIR_PLUS_X, 0.2, &path, &o, false, false);
    EXPECT_DOUBLE_EQ(o, 2);
    EXPECT_LE(path.LastPoint()->x, 2 + 1e-9);  // turned down at the beam
}
