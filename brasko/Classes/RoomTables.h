// The technical database's tables behind the room defaults: the room-type rows ("clC"
// "RoomTypes", attribute 1603) and the device counts by floor area ("clB" "MixingDevices" and
// "DisplacingDevices", attribute 1605), with their readers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class C_BLDll;

#pragma pack(push, 1)
struct ROOM_TYPE_ROW {
    float Type;               // compared with the room type after cutting to an integer
    int32_t TextId;           // text number of the type's name
    float Length;             // m
    float Width;              // m
    float Height;             // m
    float RoomTemperature;    // degC
    float SupplyTemperature;  // degC
    float Gradient;           // degC per m
    int32_t Activity;
    float MaxSoundLevel;      // dB(A)
    float Absorption;
    uint8_t Unused[4];
    float PersonsPerArea;     // persons per m2
};
struct DEVICE_COUNT_ROW {
    float FloorAreaLimit;  // m2
    int32_t MinDevices;
    int32_t MaxDevices;
};
#pragma pack(pop)
static_assert(sizeof(ROOM_TYPE_ROW) == 52 && offsetof(ROOM_TYPE_ROW, Activity) == 32 &&
                  offsetof(ROOM_TYPE_ROW, PersonsPerArea) == 48,
              "room-type row layout");
static_assert(sizeof(DEVICE_COUNT_ROW) == 12, "device-count row layout");

constexpr int ROOM_TYPE_ROWS_MAX = 512;

// The room-type rows (at most 512); empty when the table is absent or empty.
std::vector<ROOM_TYPE_ROW> ReadRoomTypes(C_BLDll* owner);
// The device-count rows of the table of that key; empty when absent.
std::vector<DEVICE_COUNT_ROW> ReadDeviceCounts(C_BLDll* owner, const char* key);
