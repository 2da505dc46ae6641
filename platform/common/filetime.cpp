// FILETIME arithmetic: the 64-bit value of a FILETIME and its conversions from and to POSIX
// times.
#include "common/filetime.h"

namespace winport {

uint64_t FileTimeValue(const FILETIME& ft) {
    return (static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

FILETIME MakeFileTime(uint64_t value) {
    FILETIME ft;
    ft.dwLowDateTime = static_cast<DWORD>(value & 0xFFFFFFFFu);
    ft.dwHighDateTime = static_cast<DWORD>(value >> 32);
    return ft;
}

uint64_t FileTimeFromTimespec(const struct timespec& ts) {
    // tv_nsec counts forward from tv_sec even before 1970: -1 s with 999999900 ns gives -10000000
    // + 9999999 = -1 tick. A remainder below 100 ns is dropped.
    int64_t ticks = static_cast<int64_t>(ts.tv_sec) * static_cast<int64_t>(kFileTimeTicksPerSecond) + ts.tv_nsec / 100;
    int64_t value = ticks + static_cast<int64_t>(kUnixEpochAsFileTime);
    // A negative value would wrap to a huge unsigned one, so a time before 1601 is held at 0.
    return value < 0 ? 0 : static_cast<uint64_t>(value);
}

struct timespec TimespecFromFileTime(uint64_t value) {
    int64_t ticks = static_cast<int64_t>(value) - static_cast<int64_t>(kUnixEpochAsFileTime);
    int64_t seconds = ticks / static_cast<int64_t>(kFileTimeTicksPerSecond);
    int64_t rest = ticks % static_cast<int64_t>(kFileTimeTicksPerSecond);
    // Division rounds toward zero, but tv_nsec must not be negative. One tick before 1970 gives
    // seconds 0 and rest -1, which become -1 and 9999999, that is 999999900 ns.
    if (rest < 0) {
        rest += kFileTimeTicksPerSecond;
        --seconds;
    }
    struct timespec ts;
    ts.tv_sec = static_cast<time_t>(seconds);
    ts.tv_nsec = static_cast<long>(rest * 100);
    return ts;
}

}  // namespace winport
