// The unit converter of the interface object: values cross the interface in the units of the
// settings and are computed in base units (m, l/s, degC, Pa); every conversion between the two
// goes through here, and FormatValue is the system's fixed-point number formatter.
#pragma once

#include <windows.h>

class C_BLDll;

// Exported: the desktop shows its numbers with the same formatter as the printout.
class ZEF_EXPORT C_BLUnits {
public:
  explicit C_BLUnits(C_BLDll* owner = nullptr) : Owner(owner) {}

  // Each converts value from one unit to another (BL_UNIT ids; -1 = the unit of the settings)
  // through the base unit. NULLDOUBLE passes unchanged; a unit id of another quantity gives
  // NULLDOUBLE; decimals >= 0 (capped at 5) round half up: floor(v * 10^d + 0.5) / 10^d.
  double ConvertLength(double value, int fromUnit, int toUnit, int decimals) const;
  // Like ConvertLength with millimetres as the metric side (feet on the other).
  double ConvertLengthMM(double value, int fromUnit, int toUnit, int decimals) const;
  // Square metres and square feet, named by the length units.
  double ConvertArea(double value, int fromUnit, int toUnit, int decimals) const;
  double ConvertFlow(double value, int fromUnit, int toUnit, int decimals) const;
  // Flow per floor area: l/s per m2, m3/h per m2, cfm per ft2, named by the flow units.
  double ConvertFlowPerArea(double value, int fromUnit, int toUnit, int decimals) const;
  double ConvertTemperature(double value, int fromUnit, int toUnit, int decimals) const;
  // Degrees per metre or degF per foot (no offset), named by the temperature units. Needs a
  // current room: NULLDOUBLE without one.
  double ConvertTemperatureGradient(double value, int fromUnit, int toUnit, int decimals) const;
  double ConvertPressure(double value, int fromUnit, int toUnit, int decimals) const;

  // The value as fixed-point text with 0 to 5 decimals (halves away from zero; the sign of a
  // negative value stays, so -0.3 with 0 decimals is "-0"), "?" for NULLDOUBLE and -32768; out
  // is cleared over outLength bytes and always terminated. 0.
  static int FormatValue(char* out, int outLength, double value, int decimals);

  C_BLDll* Owner;  // the interface object whose settings name the current units
};
