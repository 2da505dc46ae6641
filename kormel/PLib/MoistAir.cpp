// Moist-air formulas at 1000 hPa over the saturation vapour pressure
//   ps(T) = exp(77.345 + 0.0057 T - 7235 / T) / (T^8.2 * 100)  [hPa], T = t + 273.16 K,
// and the table of saturation temperatures by enthalpy.
#include "PLib/MoistAir.h"

#include <cmath>

namespace {

const double kKelvin = 273.16;
const double kPressure = 1000.0;  // hPa

double SaturationPressure(double T) { return std::exp(77.345 + 0.0057 * T - 7235.0 / T) / (std::pow(T, 8.2) * 100.0); }

double SaturatedRatio(double T) {
    double ps = SaturationPressure(T);
    return 0.622 * ps / (kPressure - ps);
}

// Enthalpy (kJ/kg) and the temperature on the saturation line (degrees Celsius).
const double kSaturation[26][2] = {
    {-30, -30.55}, {-25, -25.97}, {-20, -21.54}, {-15, -17.31}, {-10, -13.29}, {-5, -9.52}, {0, -6.0},
    {5, -2.74},    {10, 0.29},    {15, 3.08},    {20, 5.66},    {25, 8.04},    {30, 10.24}, {35, 12.29},
    {40, 14.2},    {45, 15.97},   {50, 17.64},   {55, 19.2},    {60, 20.66},   {65, 22.05}, {70, 23.35},
    {75, 24.59},   {80, 25.77},   {85, 26.89},   {90, 27.96},   {95, 28.97},
};

}  // namespace

double Air_HumidityRatio(double t, double phi) {
    double ps = SaturationPressure(t + kKelvin);
    return (phi / 100.0) * 0.622 * ps / (kPressure - ps);
}

double Air_RelativeHumidity(double t, double x) {
    double ps = SaturationPressure(t + kKelvin);
    return x * 100.0 * (kPressure - ps) / (0.622 * ps);
}

// Steps up in 0.5 K from 243.16 K until saturated air holds more than x, then interpolates
// between the last two steps. Past the boiling point at 1000 hPa saturated air has no finite
// humidity ratio, so the stepping stops below it.
double Air_DewPoint(double x) {
    if (std::isnan(x)) return x;
    double T0 = 243.16, x0 = 0.0;
    for (;;) {
        double T = T0 + 0.5;
        if (SaturationPressure(T) >= kPressure) return T0 - kKelvin;
        double xs = SaturatedRatio(T);
        if (xs > x) return (x - x0) / (xs - x0) * (T - T0) + T0 - kKelvin;
        T0 = T;
        x0 = xs;
    }
}

double Air_Enthalpy(double t, double x) { return 1.006 * t + x * (2501.0 + 1.85 * t); }

double Air_TempFromEnthalpy(double h, double x) { return (h - 2501.0 * x) / (1.006 + 1.85 * x); }

double Air_SaturationTempFromEnthalpy(double h) {
    for (int i = 1; i < 26; ++i) {
        if (kSaturation[i][0] > h) {
            const double* a = kSaturation[i - 1];
            const double* b = kSaturation[i];
            return a[1] + (h - a[0]) / (b[0] - a[0]) * (b[1] - a[1]);
        }
    }
    return -100.0;
}
