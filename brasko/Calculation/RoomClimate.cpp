// A room's ventilation values: airflow, cooling power, supply, room, exhaust and floor
// temperatures, temperature gradient and CO2 levels, derived from the ones the user gave, with
// the flags that say which values may still be entered and the CO2 build-up over time. Units:
// l/s, W, degrees Celsius, K/m, ppm, litres per hour and person, seconds, metres. A value that
// cannot be known is NULLDOUBLE, never an infinity.
#include "Bl/BLDll.h"
#include "Classes/DBPart.h"
#include "Classes/DBRoom.h"

#include <PLib.h>

#include <cmath>

namespace {

constexpr double kAirHeat = 1.2;  // W per l/s and kelvin

bool Known(double v) { return v != NULLDOUBLE; }

// Finite results stay, anything else is not known.
double Result(double v) { return std::isfinite(v) ? v : NULLDOUBLE; }

// The persons within the range of their setting: a count from a project file, or a page written
// without its check, is bounded before it is multiplied.
double InRange(C_BLDll* owner, int32_t persons) { return ClampBySetting(owner, "NumberOfPersons", persons); }

}  // namespace

double DB_Room::GetFloorArea() { return DimensionX() * DimensionY(); }

double DB_Room::GetVolume() { return DimensionX() * DimensionY() * DimensionZ(); }

double DB_Room::GetCoolingPower() {
    const double q = Airflow;
    if (!Known(q)) return NULLDOUBLE;
    if (Principle != PRINCIPLE_DISPLACEMENT) {
        if (!Known(RoomTemp) || !Known(SupplyTemp)) return NULLDOUBLE;
        return Result(q * (RoomTemp - SupplyTemp) * kAirHeat);
    }
    const double a = GetFloorArea(), h = DimensionZ();
    if (!Known(Gradient) || !(h > 0) || !(a > 0)) return NULLDOUBLE;
    return Result(h * a * Gradient * (kAirHeat * q / a + 2.5));
}

double DB_Room::GetRequiredAirflow() {
    const double a = GetFloorArea();
    double q = NULLDOUBLE;
    if (Known(AirflowPerArea)) {
        q = a * AirflowPerArea;
    } else if (Known(CO2Steady) && Known(SupplyCO2) && CO2Steady != SupplyCO2 && Known(CO2PerPerson)) {
        q = InRange(Owner, Persons) * 1000 * CO2PerPerson / 3.6 / (CO2Steady - SupplyCO2);
    } else if (Known(Cooling)) {
        if (Principle != PRINCIPLE_DISPLACEMENT) {
            if (Known(RoomTemp) && Known(SupplyTemp) && RoomTemp != SupplyTemp)
                q = Cooling / ((RoomTemp - SupplyTemp) * kAirHeat);
        } else {
            const double h = DimensionZ();
            if (a > 0 && Known(Gradient) && Gradient != 0 && h > 0)
                q = (Cooling / (h * a * Gradient) - 2.5) * a / kAirHeat;
        }
    }
    if (!Known(q) || q < 0) return NULLDOUBLE;
    return Result(q);
}

double DB_Room::GetGradientFromCooling() {
    const double a = GetFloorArea(), h = DimensionZ();
    if (Principle != PRINCIPLE_DISPLACEMENT || !Known(Cooling) || !Known(Airflow) || !(a > 0) || !(h > 0))
        return NULLDOUBLE;
    return Result(Cooling / (a * 2.5 + kAirHeat * Airflow) / h);
}

double DB_Room::GetExhaustAirTemperature() {
    if (Principle != PRINCIPLE_DISPLACEMENT || !Known(Cooling) || !Known(Airflow) || !(Airflow > 0) ||
        !Known(SupplyTemp))
        return NULLDOUBLE;
    return Result(SupplyTemp + Cooling / (kAirHeat * Airflow));
}

double DB_Room::GetSupplyTemperatureFromCooling() {
    const double q = Airflow;
    if (!Known(RoomTemp) || !Known(Cooling) || !Known(q) || !(q > 0)) return NULLDOUBLE;
    if (Principle != PRINCIPLE_DISPLACEMENT) return Result(RoomTemp - Cooling / (kAirHeat * q));
    const double a = GetFloorArea();
    if (!Known(Gradient) || !(a > 0)) return NULLDOUBLE;
    return Result(RoomTemp - 1 / (0.48 * q / a + 1) * Cooling / (kAirHeat * q) - 1.1 * Gradient);
}

double DB_Room::GetRoomTemperatureFromCooling() {
    const double q = Airflow;
    if (!Known(q) || !(q > 0) || !Known(SupplyTemp)) return NULLDOUBLE;
    if (Principle != PRINCIPLE_DISPLACEMENT) {
        if (!Known(Cooling)) return NULLDOUBLE;
        return Result(SupplyTemp + Cooling / (kAirHeat * q));
    }
    const double a = GetFloorArea();
    if (!(a > 0) || !Known(ExhaustTemp) || !Known(Gradient)) return NULLDOUBLE;
    return Result((ExhaustTemp - SupplyTemp) / (kAirHeat * 0.4 * q / a + 1) + SupplyTemp + 1.1 * Gradient);
}

double DB_Room::GetFloorTemperature() {
    const double a = GetFloorArea();
    if (Principle != PRINCIPLE_DISPLACEMENT || !Known(ExhaustTemp) || !Known(SupplyTemp) || !Known(Airflow) ||
        !(a > 0))
        return NULLDOUBLE;
    return Result((ExhaustTemp - SupplyTemp) / (kAirHeat * Airflow / a * 0.4 + 1) + SupplyTemp);
}

double DB_Room::GetCO2Production() {
    CO2PerPerson = Activity == 2 ? 21 : Activity == 3 ? 24 : 18;
    return Persons > 0 ? CO2PerPerson * InRange(Owner, Persons) : NULLDOUBLE;
}

double DB_Room::GetCO2Concentration(double seconds) {
    const double v = GetVolume();
    if (!Known(Airflow) || !(Airflow > 0) || !Known(CO2PerPerson) || CO2PerPerson == 0 || !(v > 0) ||
        !(seconds >= 0) || !Known(SupplyCO2))
        return -1;
    const double q = Airflow / 1000, rise = InRange(Owner, Persons) * CO2PerPerson / 3.6 / q;
    const double level = SupplyCO2 + rise * (1 - std::exp(-seconds * q / v));
    return std::isfinite(level) ? level : -1;
}

// The time the room takes from the supply-air level to the level; 0 for a level at or below the
// supply air's, NULLDOUBLE for one the room never reaches.
double DB_Room::GetTimeToCO2Level(double ppm) {
    const double v = GetVolume();
    if (!(v > 0) || Persons <= 0 || !(ppm > 0) || !Known(Airflow) || !(Airflow > 0) || !Known(CO2PerPerson) ||
        CO2PerPerson == 0 || !Known(SupplyCO2))
        return NULLDOUBLE;
    if (ppm <= SupplyCO2) return 0;
    const double q = Airflow / 1000, rise = InRange(Owner, Persons) * CO2PerPerson / 3.6 / q;
    const double remaining = 1 - (ppm - SupplyCO2) / rise;
    if (!(remaining > 0)) return NULLDOUBLE;
    return Result(-(v / q) * std::log(remaining));
}

// The time to 95 % of the steady-state level; 0 when that lies at or below the supply air's
// level, NULLDOUBLE when it is never reached.
double DB_Room::GetTimeTo95PercentCO2() {
    const double v = GetVolume();
    if (!(v > 0) || Persons <= 0 || !Known(Airflow) || !(Airflow > 0) || !Known(CO2PerPerson) ||
        !Known(SupplyCO2) || !Known(CO2Steady))
        return NULLDOUBLE;
    const double q = Airflow / 1000, production = InRange(Owner, Persons) * CO2PerPerson / 3.6;
    const double rise = q * (0.95 * CO2Steady - SupplyCO2);
    if (rise <= 0) return 0;
    if (!(production - rise > 0)) return NULLDOUBLE;
    return Result((v / q) * std::log(production / (production - rise)));
}

int DB_Room::UpdateResults() {
    C_BLUnits& units = Owner->Units;
    CO2Steady = CO2SteadyGiven ? CO2SteadyEntered : NULLDOUBLE;
    RoomTemp = RoomTempGiven ? units.ConvertTemperature(RoomTempEntered, -1, 30023, -1) : NULLDOUBLE;
    Cooling = CoolingGiven ? CoolingEntered : NULLDOUBLE;
    Airflow = AirflowGiven ? units.ConvertFlow(AirflowEntered, -1, 82722, 2) : NULLDOUBLE;
    AirflowPerArea = AirflowPerAreaGiven ? units.ConvertFlowPerArea(AirflowPerAreaEntered, -1, 82722, 2) : NULLDOUBLE;
    SupplyTemp = SupplyTempGiven ? units.ConvertTemperature(SupplyTempEntered, -1, 30023, 1) : NULLDOUBLE;
    Gradient = GradientGiven ? units.ConvertTemperatureGradient(GradientEntered, -1, 30023, 1) : NULLDOUBLE;
    CoolingPerArea = ExhaustTemp = FloorTemp = TimeTo95CO2 = TimeTo1000ppm = CO2PerPerson = NULLDOUBLE;
    CO2Production = GetCO2Production();

    const double area = GetFloorArea();
    // Each rule fills one unknown value; after every success the list starts again from the top.
    for (bool filled = true; filled;) {
        filled = false;
        auto fill = [&filled](double& target, double value) {
            if (Known(target) || !Known(value)) return false;
            target = value;
            return filled = true;
        };
        if (!Known(CO2Steady) && Known(SupplyCO2) && Known(CO2PerPerson) && Known(Airflow) && Airflow > 0 &&
            Persons > 0 &&
            fill(CO2Steady, Result(SupplyCO2 + CO2PerPerson * InRange(Owner, Persons) / 3.6 / (Airflow / 1000))))
            continue;
        if (fill(Cooling, GetCoolingPower())) continue;
        if (fill(Airflow, GetRequiredAirflow())) continue;
        if (Known(Airflow) && area > 0 && fill(AirflowPerArea, Airflow / area)) continue;
        if (fill(Gradient, GetGradientFromCooling())) continue;
        if (fill(ExhaustTemp, GetExhaustAirTemperature())) continue;
        if (fill(SupplyTemp, Known(GetSupplyTemperatureFromCooling()) ? GetSupplyTemperatureFromCooling() : RoomTemp))
            continue;
        if (fill(RoomTemp, Known(GetRoomTemperatureFromCooling()) ? GetRoomTemperatureFromCooling() : SupplyTemp))
            continue;
        fill(FloorTemp, GetFloorTemperature());
    }
    if (area > 0 && Known(Cooling)) CoolingPerArea = Cooling / area;
    TimeTo95CO2 = GetTimeTo95PercentCO2();
    TimeTo1000ppm = GetTimeToCO2Level(1000);
    return UpdateInputFlags();
}

int DB_Room::UpdateInputFlags() {
    const bool co2 = CO2SteadyGiven, room = RoomTempGiven, cool = CoolingGiven, air = AirflowGiven,
               area = AirflowPerAreaGiven, sup = SupplyTempGiven, grad = GradientGiven;
    bool airflow;
    if (Principle != PRINCIPLE_DISPLACEMENT) {
        CO2SteadyEnabled = !((room && cool && sup) || air || area);
        RoomTempEnabled = !sup || !cool || (!air && !area && !co2);
        CoolingEnabled = !room || !sup || (!air && !area && !co2);
        airflow = (!room || !cool || !sup) && !co2;
        SupplyTempEnabled = !room || !cool || (!air && !area && !co2);
    } else {
        const unsigned c = (co2 ? 1u : 0u) | (room ? 2u : 0u) | (cool ? 4u : 0u) | ((air || area) ? 8u : 0u) |
                           (sup ? 16u : 0u) | (grad ? 32u : 0u);
        unsigned d = (c & (1u | 8u | 16u)) == 0 ? 38u : 0u;
        // Each set of values that determines the others may be completed while the given lie in it.
        for (unsigned set : {2u | 8u | 32u, 1u | 2u | 32u, 2u | 4u | 8u, 1u | 2u | 4u, 4u | 16u | 32u})
            if ((c & ~set) == 0) d |= set;
        CO2SteadyEnabled = (d & 1u) != 0;
        RoomTempEnabled = (d & 2u) != 0;
        CoolingEnabled = (d & 4u) != 0;
        airflow = (d & 8u) != 0;
        SupplyTempEnabled = (d & 16u) != 0;
        GradientEnabled = (d & 32u) != 0;
    }
    AirflowPerAreaEnabled = airflow && !air;
    AirflowEnabled = airflow && !area;
    return 0;
}
