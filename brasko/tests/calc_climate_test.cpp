// A room's airflow, cooling, temperatures and CO2: the derived values, their order, the
// enterable flags, and rooms where a value cannot be known.
#include "calc_room_fixture.h"

#include <cmath>

namespace {

class CalcClimate : public calctest::RoomTest {
protected:
    // Nothing given: the room defaults give some values.
    CalcClimate() {
        room_->CO2SteadyGiven = room_->RoomTempGiven = room_->CoolingGiven = room_->AirflowGiven =
            room_->AirflowPerAreaGiven = room_->SupplyTempGiven = room_->GradientGiven = 0;
        room_->Persons = 0;
    }
    void Give(uint8_t& flag, double& entered, double value) {
        flag = 1;
        entered = value;
    }
};

bool KnownOrMissing(double v) { return v == NULLDOUBLE || std::isfinite(v); }

}  // namespace

TEST_F(CalcClimate, CoolingFromAirflowAndBack) {
    room_->Principle = PRINCIPLE_MIXING;
    Give(room_->AirflowGiven, room_->AirflowEntered, 100);
    Give(room_->RoomTempGiven, room_->RoomTempEntered, 24);
    Give(room_->SupplyTempGiven, room_->SupplyTempEntered, 16);
    ASSERT_EQ(room_->UpdateResults(), 0);
    EXPECT_NEAR(room_->Cooling, 960, 1e-9);
    EXPECT_NEAR(room_->CoolingPerArea, 960 / 24.0, 1e-9);
    EXPECT_NEAR(room_->AirflowPerArea, 100 / 24.0, 1e-9);
    // Enterable: not CO2, cooling, airflow per area; room, supply and airflow yes.
    EXPECT_FALSE(room_->CO2SteadyEnabled);
    EXPECT_FALSE(room_->CoolingEnabled);
    EXPECT_FALSE(room_->AirflowPerAreaEnabled);
    EXPECT_TRUE(room_->RoomTempEnabled);
    EXPECT_TRUE(room_->SupplyTempEnabled);
    EXPECT_TRUE(room_->AirflowEnabled);

    room_->AirflowGiven = 0;
    Give(room_->CoolingGiven, room_->CoolingEntered, 960);
    room_->UpdateResults();
    EXPECT_NEAR(room_->Airflow, 100, 1e-9);
}

TEST_F(CalcClimate, CarbonDioxideSteadyStateAndBuildUp) {
    room_->Persons = 4;
    room_->Activity = 1;  // 18 l/h a person
    room_->SupplyCO2 = 400;
    Give(room_->AirflowGiven, room_->AirflowEntered, 20);
    room_->UpdateResults();
    EXPECT_NEAR(room_->CO2Steady, 1400, 1e-9);
    EXPECT_EQ(room_->CO2Production, 72);
    EXPECT_NEAR(room_->GetCO2Concentration(0), 400, 1e-9);
    EXPECT_LT(room_->GetCO2Concentration(3600), 1400);
    EXPECT_GT(room_->GetCO2Concentration(3600), 1000);
    EXPECT_GT(room_->TimeTo1000ppm, 0);
    EXPECT_GT(room_->TimeTo95CO2, room_->TimeTo1000ppm);
    EXPECT_NEAR(room_->GetCO2Concentration(room_->TimeTo1000ppm), 1000, 1e-6);
    EXPECT_EQ(room_->GetTimeToCO2Level(300), 0);  // below the supply air: from the start
    EXPECT_EQ(room_->GetTimeToCO2Level(1500), NULLDOUBLE);  // above the steady state: never

    room_->AirflowGiven = 0;
    Give(room_->CO2SteadyGiven, room_->CO2SteadyEntered, 1000);
    room_->UpdateResults();
    EXPECT_NEAR(room_->Airflow, 4 * 1000 * 18 / 3.6 / 600, 1e-9);  // 33.3 l/s
    EXPECT_EQ(room_->GetCO2Concentration(-1), -1);
}

TEST_F(CalcClimate, PersonsBeyondTheirRangeCountAsTheMost) {
    // 1000 persons at most: a count beyond, as a project file or an unchecked page may give,
    // reckons as that many.
    room_->Activity = 1;
    room_->SupplyCO2 = 400;
    Give(room_->CO2SteadyGiven, room_->CO2SteadyEntered, 1000);
    room_->Persons = 1000;
    room_->UpdateResults();
    const double airflow = room_->Airflow, production = room_->CO2Production;
    EXPECT_NEAR(airflow, 1000 * 1000 * 18 / 3.6 / 600, 1e-6);
    room_->Persons = 2147483647;
    room_->UpdateResults();
    EXPECT_EQ(room_->Airflow, airflow);
    EXPECT_EQ(room_->CO2Production, production);
    EXPECT_TRUE(KnownOrMissing(room_->TimeTo1000ppm));
    EXPECT_TRUE(KnownOrMissing(room_->GetCO2Concentration(600)));
}

TEST_F(CalcClimate, UnknownValuesStayUnknown) {
    Give(room_->CoolingGiven, room_->CoolingEntered, 500);
    Give(room_->AirflowGiven, room_->AirflowEntered, 50);
    room_->UpdateResults();
    EXPECT_EQ(room_->RoomTemp, NULLDOUBLE);
    EXPECT_EQ(room_->SupplyTemp, NULLDOUBLE);
    EXPECT_EQ(room_->CO2Steady, NULLDOUBLE);  // no persons

    // A room of no size in either principle: results unknown, never infinite.
    for (int principle : {PRINCIPLE_MIXING, PRINCIPLE_DISPLACEMENT}) {
        room_->Principle = principle;
        RoomSize(0, 0, 0);
        room_->Persons = 3;
        room_->SupplyCO2 = 400;
        Give(room_->RoomTempGiven, room_->RoomTempEntered, 22);
        Give(room_->GradientGiven, room_->GradientEntered, 1);
        room_->UpdateResults();
        for (double v : {room_->Cooling, room_->Airflow, room_->AirflowPerArea, room_->SupplyTemp, room_->ExhaustTemp,
                         room_->FloorTemp, room_->Gradient, room_->CoolingPerArea, room_->TimeTo95CO2,
                         room_->TimeTo1000ppm, room_->CO2Steady})
            EXPECT_TRUE(KnownOrMissing(v)) << principle << " " << v;
        EXPECT_EQ(room_->GetCO2Concentration(60), -1);
        EXPECT_EQ(room_->CoolingPerArea, NULLDOUBLE);
    }
}

TEST_F(CalcClimate, DisplacementRoomFillsTemperaturesFromTheGradient) {
    room_->Principle = PRINCIPLE_DISPLACEMENT;
    Give(room_->AirflowGiven, room_->AirflowEntered, 100);
    Give(room_->SupplyTempGiven, room_->SupplyTempEntered, 19);
    Give(room_->GradientGiven, room_->GradientEntered, 1);
    room_->UpdateResults();
    // Cooling H A G (1.2 q / A + 2.5), then the exhaust, room and floor temperatures.
    EXPECT_NEAR(room_->Cooling, 3 * 24 * 1 * (1.2 * 100 / 24 + 2.5), 1e-9);
    EXPECT_NEAR(room_->ExhaustTemp, 19 + room_->Cooling / 120, 1e-9);
    EXPECT_GT(room_->RoomTemp, 19);
    EXPECT_LT(room_->RoomTemp, room_->ExhaustTemp + 1.1);
    EXPECT_GT(room_->FloorTemp, 19);
    EXPECT_LT(room_->FloorTemp, room_->RoomTemp);
}
