// Properties of moist air at a total pressure of 1000 hPa: humidity ratio x (kg water per kg dry
// air) from temperature t (degrees Celsius) and relative humidity phi (percent) and back, dew
// point, enthalpy h (kJ per kg dry air), temperature from enthalpy, and the saturation
// temperature of an enthalpy.
#pragma once

#include <windows.h>

ZEF_EXPORT double Air_HumidityRatio(double t, double phi);
ZEF_EXPORT double Air_RelativeHumidity(double t, double x);
// The temperature at which saturated air holds x. Beyond what saturated air below the boiling
// point can hold (and for an infinite x) the highest temperature below the boiling point; NaN for NaN.
ZEF_EXPORT double Air_DewPoint(double x);
ZEF_EXPORT double Air_Enthalpy(double t, double x);
ZEF_EXPORT double Air_TempFromEnthalpy(double h, double x);
// From the saturation table (h -30 ... 95 kJ/kg), linear in between; extrapolated below -30;
// -100 for h of 95 or more.
ZEF_EXPORT double Air_SaturationTempFromEnthalpy(double h);
