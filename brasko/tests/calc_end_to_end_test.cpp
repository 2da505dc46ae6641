// One office computed end to end with a catalogue device: airflow, cooling, CO2 over time, sound
// under the device, throw and occupied-zone velocity, each within what a ventilation designer
// would expect of such a room.
#include "calc_room_fixture.h"

#include "Calculation/SoundFilters.h"

namespace {

class CalcOffice : public calctest::RoomTest {};

}  // namespace

TEST_F(CalcOffice, ValuesADesignerWouldFindPlausible) {
    RoomSize(5, 4, 2.7);
    room_->Principle = PRINCIPLE_MIXING;
    room_->CO2SteadyGiven = room_->CoolingGiven = room_->AirflowPerAreaGiven = room_->GradientGiven = 0;
    room_->Persons = 2;
    room_->Activity = 1;
    room_->SupplyCO2 = 400;
    room_->Absorption = 0.2;
    room_->AirflowGiven = room_->RoomTempGiven = room_->SupplyTempGiven = 1;
    room_->AirflowEntered = 80;
    room_->RoomTempEntered = 22;
    room_->SupplyTempEntered = 16;
    DB_SupDevice* d = Add("TSD-300");
    ASSERT_NE(d, nullptr);
    Place(d, 2.5, 2, d->PositionZ());
    ASSERT_EQ(room_->UpdateResults(), 0);

    EXPECT_NEAR(room_->Cooling, 576, 1e-9);          // 80 l/s x 6 K x 1.2
    EXPECT_NEAR(room_->CoolingPerArea, 28.8, 1e-9);  // W/m2: a cooled office
    EXPECT_NEAR(room_->CO2Steady, 525, 1e-9);        // 400 + 36 / 3.6 / 0.08
    const double hour = room_->GetCO2Concentration(3600);
    EXPECT_GT(hour, 500);
    EXPECT_LT(hour, 525);
    EXPECT_GT(room_->TimeTo95CO2, 10 * 60);  // the room's 54 m3 fill up within the hours of a working day
    EXPECT_LT(room_->TimeTo95CO2, 3 * 3600);

    const double sound = room_->GetSoundLevelAtPoint(POINT3D(2500, 2000, 1100), 1, 1, false);
    EXPECT_GT(sound, 15);  // dB(A) under a diffuser at an office airflow
    EXPECT_LT(sound, 40);
    const double throwLength = d->GetThrowLengthInDirection(DIR_PLUS_X, 0.2);
    EXPECT_GT(throwLength, 1.5);  // a 300 mm swirl diffuser at 80 l/s under the ceiling: about 2 m
    EXPECT_LT(throwLength, 2.5);
    const double velocity = d->GetMaxOccupiedZoneVelocity();
    EXPECT_GE(velocity, 0);
    // The swirl has slowed the jets below 0.2 m/s before the walls 2 to 2.5 m away: no draught.
    EXPECT_LT(velocity, 0.2);
    std::printf("office: %.0f W, CO2 %.0f ppm after 1 h (%.0f steady, 95 %% after %.0f min), %.1f dB(A), throw "
                "%.2f m, %.2f m/s in the occupied zone\n",
                room_->Cooling, hour, room_->CO2Steady, room_->TimeTo95CO2 / 60, sound, throwLength, velocity);
}
