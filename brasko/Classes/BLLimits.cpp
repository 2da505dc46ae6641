// The value-limits checker: rounding, the inside test against the "clB" minimum and maximum of a
// key (a limit the technical database lacks is no limit), the unit conversions of the checks,
// and the limit and room-warning texts.
#include "Classes/BLLimits.h"

#include "Bl/BLDll.h"
#include "Classes/DBProject.h"
#include "Classes/DBRoom.h"
#include "PLib/NullValues.h"
#include "PTech/PTech.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The limits in "clB" are held in these units, so the checks that convert bring the entered value
// to them before comparing and turn the limits back only for the message.
constexpr int kUnitMetre = 30001;
constexpr int kUnitCelsius = 30023;
constexpr int kUnitLitresPerSecond = 82722;

// A negative count becomes 0. Callers pass 5 as the cap for rounding and 10 for texts.
int ClampDecimals(int decimals, int most) { return decimals < 0 ? 0 : (decimals > most ? most : decimals); }

// value x 10^d + 0.5 rounded down, divided by 10^d; halves go up.
double Round(double value, int decimals) {
    // The "no value" marker must pass unrounded, or it would no longer compare equal to
    // NULLDOUBLE. For other values, 2.25 at 1 decimal gives floor(22.5 + 0.5) / 10 = 2.3, while
    // -2.25 gives -2.2.
    if (value == NULLDOUBLE) return value;
    const double scale = std::pow(10.0, ClampDecimals(decimals, 5));
    return std::floor(value * scale + 0.5) / scale;
}

// An infinite or NaN limit counts as missing too, so it neither rejects a value nor gets scaled by
// a floor area.
bool Known(double limit) { return limit != NULLDOUBLE && std::isfinite(limit); }

// Inside unless below a known minimum or above a known maximum (both limits count as inside).
bool Inside(double value, double min, double max) {
    if (Known(min) && value < min) return false;
    if (Known(max) && value > max) return false;
    return true;
}

// Copies at most size - 2 characters and terminates the buffer.
void CopyMessage(char* buffer, int size, const char* text) {
    if (!buffer || size <= 0) return;
    // With size 10 at most 8 characters are copied and the last two bytes are zeroed; with size 1
    // nothing is copied and the single byte becomes the terminator.
    const size_t room = size >= 2 ? static_cast<size_t>(size - 2) : 0;
    const size_t n = std::min(std::strlen(text), room);
    std::memcpy(buffer, text, n);
    buffer[n] = 0;
    buffer[size - 1] = 0;
}

void ClearBuffer(char* buffer, int size) {
    if (buffer && size > 0) std::memset(buffer, 0, static_cast<size_t>(size));
}

// A converted limit: an unknown one stays unknown.
template <class Convert>
double ConvertLimit(double limit, Convert convert) {
    // The conversion is skipped for an unknown limit, so NULLDOUBLE reaches the text formatting
    // unaltered.
    return Known(limit) ? convert(limit) : NULLDOUBLE;
}

// Null when the owner, its project or the current room is missing; callers test for it and then
// leave out the floor-area step.
DB_Room* CurrentRoom(C_BLDll* owner) {
    return owner && owner->Project ? owner->Project->GetCurrentRoom() : nullptr;
}

}  // namespace

double C_BLLimits::GetMin(const char* key) {
    // A missing key or owner gives the same NULLDOUBLE as a missing database entry, so Known is
    // the one test callers need.
    if (!key || !Owner) return NULLDOUBLE;
    return Tech_GetFloatAtt(Owner->TechDb, const_cast<char*>("clB"), const_cast<char*>(key), 1401, NULLDOUBLE);
}

double C_BLLimits::GetMax(const char* key) {
    if (!key || !Owner) return NULLDOUBLE;
    return Tech_GetFloatAtt(Owner->TechDb, const_cast<char*>("clB"), const_cast<char*>(key), 1402, NULLDOUBLE);
}

int C_BLLimits::IsInRange(double value, const char* key, double* min, double* max, int decimals) {
    if (!key) return -1;
    const double low = GetMin(key), high = GetMax(key);
    if (min) *min = low;
    if (max) *max = high;
    return Inside(Round(value, decimals), low, high) ? 0 : -1;
}

int C_BLLimits::IsInRangeOnly(double value, const char* key, int decimals) {
    return IsInRange(value, key, nullptr, nullptr, decimals);
}

int C_BLLimits::CheckValue(double value, const char* key, int textId, int decimals, char* buffer, int size) {
    ClearBuffer(buffer, size);
    // Preset because IsInRange leaves both untouched when there is no key; the message is then
    // written with unknown limits.
    double min = NULLDOUBLE, max = NULLDOUBLE;
    if (IsInRange(value, key, &min, &max, decimals) == 0) return 0;
    FormatLimitText(textId, min, max, decimals, buffer, size);
    return -1;
}

// Needs an owner, whose units do the conversion. Unlike CheckValue, a null key passes here: both
// limits come back unknown and Inside accepts the value. The same holds for the other converting
// checks below.
int C_BLLimits::CheckTemperature(double value, const char* key, int textId, char* buffer, int size) {
    ClearBuffer(buffer, size);
    const C_BLUnits& units = Owner->Units;
    const double v = units.ConvertTemperature(value, -1, kUnitCelsius, 1);
    const double min = GetMin(key), max = GetMax(key);
    if (Inside(v, min, max)) return 0;
    auto back = [&units](double t) { return units.ConvertTemperature(t, kUnitCelsius, -1, 1); };
    FormatLimitText(textId, ConvertLimit(min, back), ConvertLimit(max, back), 1, buffer, size);
    return -1;
}

int C_BLLimits::CheckTemperatureDifference(double value, const char* key, int textId, char* buffer, int size) {
    ClearBuffer(buffer, size);
    const C_BLUnits& units = Owner->Units;
    // A difference must not take on the offset between scale zeros: 10 degC of difference is 18
    // degF, whereas a temperature of 10 degC is 50 degF.
    const double v = units.ConvertTemperatureGradient(value, -1, kUnitCelsius, 1);
    const double min = GetMin(key), max = GetMax(key);
    if (Inside(v, min, max)) return 0;
    auto back = [&units](double t) { return units.ConvertTemperatureGradient(t, kUnitCelsius, -1, 1); };
    FormatLimitText(textId, ConvertLimit(min, back), ConvertLimit(max, back), 1, buffer, size);
    return -1;
}

int C_BLLimits::CheckLength(double value, const char* key, int textId, char* buffer, int size, int lengthUnit) {
    ClearBuffer(buffer, size);
    const C_BLUnits& units = Owner->Units;
    // The comparison is made in metres at 2 decimals, so 2504 mm counts as 2.50 m and still meets
    // a maximum of 2.5.
    const double v = units.ConvertLength(value, lengthUnit, kUnitMetre, 2);
    const double min = GetMin(key), max = GetMax(key);
    if (Inside(v, min, max)) return 0;
    auto back = [&units, lengthUnit](double l) { return units.ConvertLength(l, kUnitMetre, lengthUnit, 2); };
    FormatLimitText(textId, ConvertLimit(min, back), ConvertLimit(max, back), 2, buffer, size);
    return -1;
}

// The minimum applies to the whole room but the maximum is scaled: 5 l/s per m2 in a room of 20 m2
// allows 100 l/s. The message shows the scaled maximum, in the caller's flow unit.
int C_BLLimits::CheckRoomAirflow(double value, const char* key, int textId, int decimals, char* buffer, int size,
                                 int flowUnit) {
    ClearBuffer(buffer, size);
    const C_BLUnits& units = Owner->Units;
    const double v = units.ConvertFlow(value, flowUnit, kUnitLitresPerSecond, ClampDecimals(decimals, 5));
    const double min = GetMin(key);
    double max = GetMax(key);
    // The maximum is per m2 of floor area; without a current room it stands as it is.
    if (DB_Room* room = CurrentRoom(Owner))
        if (Known(max)) max *= room->GetFloorArea();
    if (Inside(v, min, max)) return 0;
    auto back = [&units, flowUnit](double q) { return units.ConvertFlow(q, kUnitLitresPerSecond, flowUnit, 2); };
    FormatLimitText(textId, ConvertLimit(min, back), ConvertLimit(max, back), 2, buffer, size);
    return -1;
}

int C_BLLimits::CheckExhaustAirflow(double value, const char* key, int textId, int decimals, char* buffer, int size,
                                    int flowUnit) {
    return CheckRoomAirflow(value, key, textId, decimals, buffer, size, flowUnit);
}

int C_BLLimits::CheckAirflowPerArea(double value, const char* key, int textId, int decimals, char* buffer, int size) {
    ClearBuffer(buffer, size);
    const C_BLUnits& units = Owner->Units;
    // Clamped once here because the same count serves the conversion of the value, the conversion
    // of the limits and the text.
    decimals = ClampDecimals(decimals, 5);
    const double v = units.ConvertFlowPerArea(value, -1, kUnitLitresPerSecond, decimals);
    double min = GetMin(key);
    const double max = GetMax(key);
    // The minimum is an airflow of the room: per m2 it needs a floor area, else it is unknown.
    DB_Room* room = CurrentRoom(Owner);
    const double area = room ? room->GetFloorArea() : 0;
    // The reverse of CheckRoomAirflow: a minimum of 30 l/s in 20 m2 becomes 1.5 l/s per m2, and
    // the maximum is already per m2. Testing the area first avoids a division by zero.
    if (Known(min)) min = area > 0 ? min / area : NULLDOUBLE;
    if (Inside(v, min, max)) return 0;
    auto back = [&units, decimals](double q) { return units.ConvertFlowPerArea(q, kUnitLitresPerSecond, -1, decimals); };
    FormatLimitText(textId, ConvertLimit(min, back), ConvertLimit(max, back), decimals, buffer, size);
    return -1;
}

// The limits must already be in the unit to be shown; nothing is converted here.
int C_BLLimits::FormatLimitText(int textId, double min, double max, int decimals, char* buffer, int size) {
    decimals = ClampDecimals(decimals, 10);
    char minText[128] = {}, maxText[128] = {};
    C_BLUnits::FormatValue(minText, sizeof minText, min, decimals);
    C_BLUnits::FormatValue(maxText, sizeof maxText, max, decimals);
    const std::string label = Owner ? Owner->GetStrParam(LabelTextId, nullptr) : "";
    const std::string text = Owner ? Owner->GetStrParam(textId, nullptr) : "";
    std::string message = label + " " + text + "  (" + minText + " - " + maxText + ")";
    CopyMessage(buffer, size, message.c_str());
    return 0;
}

int C_BLLimits::FormatLabel(int textId, char* buffer, int size) {
    const std::string label = Owner ? Owner->GetStrParam(LabelTextId, nullptr) : "";
    const std::string text = Owner ? Owner->GetStrParam(textId, nullptr) : "";
    CopyMessage(buffer, size, (label + " " + text).c_str());
    return 0;
}

int C_BLLimits::SetRoomWarning(int textId, double value, int unitTextId, char* buffer, int size, int decimals) {
    char format[16];
    // The doubled percent signs survive this call, so 1 decimal builds "%.1f%s", which the next
    // text lookup fills with the value and the unit. The clamp keeps the result well within 16
    // bytes.
    std::snprintf(format, sizeof format, "%%.%df%%s", ClampDecimals(decimals, 10));
    const char* unitText = Owner->GetStrParam(unitTextId, nullptr);
    // Copied before GetStrParam is called again, so the unit text does not depend on the first
    // returned pointer staying valid.
    const std::string unit = unitText ? unitText : "";
    const char* filled = Owner->GetStrParam(textId, format, value, unit.c_str());
    const std::string warning = filled ? filled : "";
    CopyMessage(buffer, size, warning.c_str());
    // The room's copy is cut to its own size, independently of the caller's buffer. The sizeof
    // relies on Warning being an array member, not a pointer.
    if (DB_Room* room = CurrentRoom(Owner)) CopyMessage(room->Warning, sizeof room->Warning, warning.c_str());
    return 0;
}

// Neither rounds nor converts, so the value must already be in the unit of the key's limits.
// Without a key both limits are unknown and the value comes back unchanged.
double C_BLLimits::Clamp(double value, const char* key) {
    const double min = GetMin(key);
    double max = GetMax(key);
    // The name has 29 characters, so comparing 30 includes the terminator and only the exact key
    // matches, not a longer one starting the same. For it, a maximum of 5 in a room of 20 m2 cuts
    // 130 to 100.
    if (key && std::strncmp(key, "ExhaustDeviceTotalAirflow_l_s", 30) == 0 && Known(max))
        if (DB_Room* room = CurrentRoom(Owner)) max *= room->GetFloorArea();
    if (Known(min) && value < min) value = min;
    // Applied after the minimum, so the maximum wins should the two limits ever cross.
    if (Known(max) && value > max) value = max;
    return value;
}
