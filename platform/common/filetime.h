// FILETIME arithmetic shared by the layer's modules (kernel32's time and file calls, the
// registry's key times, the version module): 100-nanosecond intervals since 1601-01-01 UTC as
// one 64-bit value, and its conversion from and to POSIX times.
#pragma once

#include <windows.h>

#include <cstdint>
#include <ctime>

namespace winport {

constexpr uint64_t kFileTimeTicksPerSecond = 10000000ULL;
// 100-nanosecond intervals from 1601-01-01 to 1970-01-01.
constexpr uint64_t kUnixEpochAsFileTime = 116444736000000000ULL;

// The two halves of a FILETIME as one value, and back.
uint64_t FileTimeValue(const FILETIME& ft);
FILETIME MakeFileTime(uint64_t value);
// A POSIX time as a FILETIME value (times before 1601 give 0).
uint64_t FileTimeFromTimespec(const struct timespec& ts);
// A FILETIME value as a POSIX time (nanoseconds always 0 .. 999999900).
struct timespec TimespecFromFileTime(uint64_t value);

}  // namespace winport
