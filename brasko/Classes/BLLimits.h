// The value-limits checker of the interface object: values entered on the pages are checked
// against the minimum (1401) and maximum (1402) of their "clB" setting in the technical database,
// and the message shown when a value is outside is written. A missing limit is no limit.
#pragma once

#include <cstdint>

class C_BLDll;

class C_BLLimits {
public:
    C_BLLimits() = default;
    ~C_BLLimits() { LabelTextId = 0; }

    void SetOwner(C_BLDll* owner) { Owner = owner; }
    C_BLDll* GetOwner() const { return Owner; }

    // Each check clears the buffer, answers 0 when the value is inside and -1 with the limit text
    // in the buffer when it is outside.
    // The value rounded to the decimals.
    int CheckValue(double value, const char* key, int textId, int decimals, char* buffer, int size);
    // From the settings' temperature unit to degC, 1 decimal; limits shown in that unit.
    int CheckTemperature(double value, const char* key, int textId, char* buffer, int size);
    // The same with the temperature-gradient conversion.
    int CheckTemperatureDifference(double value, const char* key, int textId, char* buffer, int size);
    // From the length unit (-1 the settings') to m, 2 decimals; limits shown in that unit.
    int CheckLength(double value, const char* key, int textId, char* buffer, int size, int lengthUnit);
    // From the flow unit to l/s; the maximum is per m2 of the current room's floor area.
    int CheckRoomAirflow(double value, const char* key, int textId, int decimals, char* buffer, int size, int flowUnit);
    int CheckExhaustAirflow(double value, const char* key, int textId, int decimals, char* buffer, int size,
                            int flowUnit);
    // From the settings' flow per floor area to l/s per m2; the minimum is divided by the floor area.
    int CheckAirflowPerArea(double value, const char* key, int textId, int decimals, char* buffer, int size);

    // The key's minimum and maximum; NULLDOUBLE without a key or when the database lacks them.
    double GetMin(const char* key);
    double GetMax(const char* key);
    // -1 without a key or when the rounded value is outside; the limits are handed out.
    int IsInRange(double value, const char* key, double* min, double* max, int decimals);
    int IsInRangeOnly(double value, const char* key, int decimals);
    // "%s %s  (%s - %s)": label, the text of textId, minimum, maximum. Returns 0.
    int FormatLimitText(int textId, double min, double max, int decimals, char* buffer, int size);
    // "%s %s": label and the text of textId. Returns 0.
    int FormatLabel(int textId, char* buffer, int size);
    // The text of textId filled with the value and the unit's text, into the buffer and the
    // current room's warning text. Returns 0.
    int SetRoomWarning(int textId, double value, int unitTextId, char* buffer, int size, int decimals);
    // The value limited to the key's limits (the maximum of the total exhaust airflow per m2).
    double Clamp(double value, const char* key);

    int32_t LabelTextId = 30059;  // the text that opens every limit message

private:
    C_BLDll* Owner = nullptr;
};
