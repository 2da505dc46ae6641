// One result row of the automatic device selection: a product and a device count that were tried,
// with the reasons the try was rejected. Rows are stored byte for byte with the room.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct DEVICE_ALTERNATIVE {
    int32_t Flags;        // rejection reasons (ALT_*); 0 = accepted
    int32_t DeviceCount;  // supply devices of this try
    char ProductCode[50];  // not always terminated: readers take at most 50 characters
    char ProductText[50];
    char ThrowText[10];
    double AirflowPerDevice;  // l/s
    char SoundText[20];
    char PressureText[20];
    char VelocityText[10];
};
#pragma pack(pop)
static_assert(sizeof(DEVICE_ALTERNATIVE) == 176, "alternative row layout");
static_assert(offsetof(DEVICE_ALTERNATIVE, ProductCode) == 8 && offsetof(DEVICE_ALTERNATIVE, ProductText) == 58 &&
                  offsetof(DEVICE_ALTERNATIVE, ThrowText) == 108 &&
                  offsetof(DEVICE_ALTERNATIVE, AirflowPerDevice) == 118 &&
                  offsetof(DEVICE_ALTERNATIVE, SoundText) == 126 && offsetof(DEVICE_ALTERNATIVE, PressureText) == 146 &&
                  offsetof(DEVICE_ALTERNATIVE, VelocityText) == 166,
              "alternative row offsets");

// Rejection reasons of a row.
enum : int32_t {
    ALT_NO_VALUE = 0x1,           // a sound level or occupied-zone velocity had no value
    ALT_ROOM_TOO_LOUD = 0x2,      // the room is too loud at its centre already
    ALT_NO_THROW = 0x4,           // the throw length had no value
    ALT_NO_FLOWDATA = 0x8,        // the product has no flow data
    ALT_VELOCITY_HIGH = 0x10,     // occupied-zone velocity above the maximum end velocity
    ALT_SOUND_HIGH = 0x20,        // sound level above the maximum
    ALT_THROW_TOO_LONG = 0x40,    // the throw does not fit the room
    ALT_TEMPERATURE = 0x80,       // temperature demands not met
    ALT_AIRFLOW_LOW = 0x100,      // airflow per device below the product's range
    ALT_AIRFLOW_HIGH = 0x200,     // above it
    ALT_PRESSURE_LOW = 0x400,     // pressure drop below the product's minimum or 5 Pa
    ALT_PRESSURE_HIGH = 0x800,    // above the product's maximum
};
