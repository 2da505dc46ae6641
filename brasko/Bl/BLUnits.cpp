// Unit conversions between the units of the settings and the base units, and the fixed-point
// number formatter.
#include "Bl/BLUnits.h"

#include "Bl/BLDll.h"
#include "Bl/BLText.h"
#include "PLib/NullValues.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Each constant is the size of one unit in the base unit beside it. A change reaches both
// directions except for two numbers written out again below: 304.8 in kLengthMM and 1.8 in the
// temperature lambdas.
constexpr double kFoot = 0.3048;                       // m
constexpr double kCubicMetrePerHour = 0.2801120448179272;  // l/s (1/3.57)
constexpr double kCubicFootPerMinute = 0.4719474431998475;  // l/s
constexpr double kFahrenheitStep = 0.5555555555555556;  // degC per degF
constexpr double kInchOfWater = 24.908;                // Pa

// Rounds half up to at most 5 decimals; a negative count leaves the value.
double Round(double value, int decimals) {
  if (decimals < 0 || value == NULLDOUBLE)
    return value;
  if (decimals > 5)
    decimals = 5;
  // Adding 0.5 before floor sends ties upward for both signs: with one decimal 1.25 gives
  // floor(13.0) / 10 = 1.3, while -1.25 gives floor(-12.0) / 10 = -1.2.
  const double scale = std::pow(10.0, decimals);
  return std::floor(value * scale + 0.5) / scale;
}

// One quantity's two directions: into the base unit and out of it. Each answers false for a
// unit that is not of this quantity.
struct Quantity {
  // Both change v in place. For the base unit v stays and the answer is true; for a foreign unit v
  // stays and the answer is false.
  bool (*toBase)(double& v, int unit);
  bool (*fromBase)(double& v, int unit);
};

// Rounds last, so rounding never feeds into the conversion: 10 ft to metres with 2 decimals is 10
// * 0.3048 = 3.048, then floor(304.8 + 0.5) / 100 = 3.05.
double Convert(const Quantity& q, double value, int from, int to, int current, int decimals) {
  // The marker must leave before any arithmetic, or scaling would turn it into a number that no
  // longer compares equal to NULLDOUBLE.
  if (value == NULLDOUBLE)
    return value;
  if (from == -1)
    from = current;
  if (to == -1)
    to = current;
  // Compared after -1 is resolved, so naming the current unit explicitly also skips both steps and
  // their floating-point error.
  if (from != to) {
    if (!q.toBase(value, from) || !q.fromBase(value, to))
      return NULLDOUBLE;
  }
  return Round(value, decimals);
}

// A linear quantity: the base unit and one other unit of the given size.
template <int kBase, int kOther>
bool LinearToBase(double& v, int unit, double factor) {
  if (unit == kBase)
    return true;
  if (unit != kOther)
    return false;
  v *= factor;
  return true;
}
template <int kBase, int kOther>
bool LinearFromBase(double& v, int unit, double factor) {
  if (unit == kBase)
    return true;
  if (unit != kOther)
    return false;
  v /= factor;
  return true;
}

const Quantity kLength = {
    [](double& v, int u) { return LinearToBase<BL_UNIT_M, BL_UNIT_FT>(v, u, kFoot); },
    [](double& v, int u) { return LinearFromBase<BL_UNIT_M, BL_UNIT_FT>(v, u, kFoot); }};
// The base here is the millimetre under the id BL_UNIT_M, so both lambdas must use 304.8 as the
// size of a foot.
const Quantity kLengthMM = {
    [](double& v, int u) { return LinearToBase<BL_UNIT_M, BL_UNIT_FT>(v, u, kFoot * 1000.0); },
    [](double& v, int u) { return LinearFromBase<BL_UNIT_M, BL_UNIT_FT>(v, u, 304.8); }};
// The length id names the square unit, so the foot factor applies twice: 100 ft2 is 100 * 0.3048 *
// 0.3048 = 9.290304 m2.
const Quantity kArea = {
    [](double& v, int u) {
      if (u == BL_UNIT_FT)
        v = v * kFoot * kFoot;
      return u == BL_UNIT_M || u == BL_UNIT_FT;
    },
    [](double& v, int u) {
      if (u == BL_UNIT_FT)
        v = v / kFoot / kFoot;
      return u == BL_UNIT_M || u == BL_UNIT_FT;
    }};
const Quantity kFlow = {
    [](double& v, int u) {
      if (u == BL_UNIT_M3H)
        v *= kCubicMetrePerHour;
      else if (u == BL_UNIT_CFM)
        v *= kCubicFootPerMinute;
      return u == BL_UNIT_LS || u == BL_UNIT_M3H || u == BL_UNIT_CFM;
    },
    [](double& v, int u) {
      if (u == BL_UNIT_M3H)
        v /= kCubicMetrePerHour;
      else if (u == BL_UNIT_CFM)
        v /= kCubicFootPerMinute;
      return u == BL_UNIT_LS || u == BL_UNIT_M3H || u == BL_UNIT_CFM;
    }};
const Quantity kFlowPerArea = {
    [](double& v, int u) {
      if (u == BL_UNIT_M3H)
        v *= kCubicMetrePerHour;
      else if (u == BL_UNIT_CFM)
        v = v * kCubicFootPerMinute / kFoot / kFoot;
      return u == BL_UNIT_LS || u == BL_UNIT_M3H || u == BL_UNIT_CFM;
    },
    [](double& v, int u) {
      if (u == BL_UNIT_M3H)
        v /= kCubicMetrePerHour;
      else if (u == BL_UNIT_CFM)
        v = v / kCubicFootPerMinute * kFoot * kFoot;
      return u == BL_UNIT_LS || u == BL_UNIT_M3H || u == BL_UNIT_CFM;
    }};
// The offset comes off before scaling and goes back on after it: 68 degF is 36 * 0.5556 = 20 degC,
// and 20 * 1.8 + 32 = 68.
const Quantity kTemperature = {
    [](double& v, int u) {
      if (u == BL_UNIT_DEGF)
        v = (v - 32.0) * kFahrenheitStep;
      return u == BL_UNIT_DEGC || u == BL_UNIT_DEGF;
    },
    [](double& v, int u) {
      if (u == BL_UNIT_DEGF)
        v = v * 1.8 + 32.0;
      return u == BL_UNIT_DEGC || u == BL_UNIT_DEGF;
    }};
// A gradient is a difference per length: no offset.
const Quantity kGradient = {
    [](double& v, int u) {
      if (u == BL_UNIT_DEGF)
        v = v * kFahrenheitStep / kFoot;
      return u == BL_UNIT_DEGC || u == BL_UNIT_DEGF;
    },
    [](double& v, int u) {
      if (u == BL_UNIT_DEGF)
        v = v * 1.8 * kFoot;
      return u == BL_UNIT_DEGC || u == BL_UNIT_DEGF;
    }};
const Quantity kPressure = {
    [](double& v, int u) { return LinearToBase<BL_UNIT_PA, BL_UNIT_INWG>(v, u, kInchOfWater); },
    [](double& v, int u) { return LinearFromBase<BL_UNIT_PA, BL_UNIT_INWG>(v, u, kInchOfWater); }};

}  // namespace

double C_BLUnits::ConvertLength(double value, int fromUnit, int toUnit, int decimals) const {
  return Convert(kLength, value, fromUnit, toUnit, Owner->Settings.LengthUnit, decimals);
}

double C_BLUnits::ConvertLengthMM(double value, int fromUnit, int toUnit, int decimals) const {
  return Convert(kLengthMM, value, fromUnit, toUnit, Owner->Settings.LengthUnit, decimals);
}

double C_BLUnits::ConvertArea(double value, int fromUnit, int toUnit, int decimals) const {
  return Convert(kArea, value, fromUnit, toUnit, Owner->Settings.LengthUnit, decimals);
}

double C_BLUnits::ConvertFlow(double value, int fromUnit, int toUnit, int decimals) const {
  return Convert(kFlow, value, fromUnit, toUnit, Owner->Settings.FlowUnit, decimals);
}

double C_BLUnits::ConvertFlowPerArea(double value, int fromUnit, int toUnit, int decimals) const {
  return Convert(kFlowPerArea, value, fromUnit, toUnit, Owner->Settings.FlowUnit, decimals);
}

double C_BLUnits::ConvertTemperature(double value, int fromUnit, int toUnit, int decimals) const {
  return Convert(kTemperature, value, fromUnit, toUnit, Owner->Settings.TemperatureUnit, decimals);
}

double C_BLUnits::ConvertTemperatureGradient(double value, int fromUnit, int toUnit, int decimals) const {
  // Tested before the conversion, so without a current room even equal units give NULLDOUBLE.
  if (!Owner->HasCurrentRoom())
    return NULLDOUBLE;
  return Convert(kGradient, value, fromUnit, toUnit, Owner->Settings.TemperatureUnit, decimals);
}

double C_BLUnits::ConvertPressure(double value, int fromUnit, int toUnit, int decimals) const {
  return Convert(kPressure, value, fromUnit, toUnit, Owner->Settings.PressureUnit, decimals);
}

// Adds half a unit of the last decimal away from zero, then cuts digits from a scientific print.
// For 12.5 with 2 decimals the sum 12.505 prints as 1.2505e+01, point is 2, and the text becomes
// "12.50".
int C_BLUnits::FormatValue(char* out, int outLength, double value, int decimals) {
  if (out == nullptr || outLength <= 0)
    return 0;
  memset(out, 0, outLength);
  char text[128] = {};
  if (value == NULLDOUBLE || value == -32768.0 || !std::isfinite(value)) {
    text[0] = '?';
  } else {
    if (decimals < 0)
      decimals = 0;
    if (decimals > 5)
      decimals = 5;
    const double half = 0.5 * std::pow(10.0, -decimals);
    const double sum = value < 0 ? value - half : value + half;
    // 20 significant digits and the position of the decimal point.
    char e[40];
    // The print is one digit, a separator, 19 digits and an 'e' at index 21, so the exponent
    // starts at e + 22. A change of precision must also change the digits array, the copy length
    // and that offset.
    snprintf(e, sizeof(e), "%.19e", std::fabs(sum));
    char digits[20];
    digits[0] = e[0];
    memcpy(digits + 1, e + 2, 19);
    const int point = atoi(e + 22) + 1;  // integer digits (0 or less: the value is below 1)
    // Positions outside the 20 digits read as zero. This supplies the zeros after the point of
    // small values: 0.04 with 1 decimal has the sum 0.09 and point -1, so digit(-1) makes it
    // "0.0".
    auto digit = [&](int i) { return i >= 0 && i < 20 ? digits[i] : '0'; };
    size_t n = 0;
    // The last byte is kept for the terminator, which the zeroed text already holds.
    const size_t limit = sizeof(text) - 1;
    if (value < 0)
      text[n++] = '-';
    if (point <= 0)
      text[n++] = '0';
    for (int i = 0; i < point && n < limit; i++)
      text[n++] = digit(i);
    if (decimals > 0 && n < limit)
      text[n++] = '.';
    for (int i = 0; i < decimals && n < limit; i++)
      text[n++] = digit(point + i);
  }
  BL_CopyText(out, static_cast<size_t>(outLength), text);
  return 0;
}
