// Time: the millisecond tick count, the system (UTC) and local time as SYSTEMTIME, and FILETIME
// (100-nanosecond intervals since 1601-01-01 UTC) with its conversions.
#include "kernel32/kernel32_internal.h"

#include <ctime>

namespace {

constexpr uint64_t kTicksPerSecond = winport::kFileTimeTicksPerSecond;
constexpr uint64_t kTicksPerDay = kTicksPerSecond * 86400ULL;
// Days from 0000-03-01 (proleptic Gregorian) to 1601-01-01, for the civil-date arithmetic below.
constexpr int64_t kDaysTo1601 = 584694;

// Days since 1601-01-01 of a Gregorian date (months 1..12).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = y / 400;  // years here are >= 1600, never negative
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - kDaysTo1601;
}

void CivilFromDays(int64_t days, int64_t* y, unsigned* m, unsigned* d) {
    days += kDaysTo1601;
    const int64_t era = days / 146097;
    const unsigned doe = static_cast<unsigned>(days - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    *d = doy - (153 * mp + 2) / 5 + 1;
    *m = mp < 10 ? mp + 3 : mp - 9;
    *y = static_cast<int64_t>(yoe) + era * 400 + (*m <= 2);
}

bool IsLeap(unsigned y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

unsigned DaysInMonth(unsigned y, unsigned m) {
    static const unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

struct timespec Now(clockid_t clock) {
    struct timespec ts;
    clock_gettime(clock, &ts);
    return ts;
}

SYSTEMTIME FromTm(const struct tm& tm, long nanoseconds) {
    SYSTEMTIME st;
    st.wYear = static_cast<WORD>(tm.tm_year + 1900);
    st.wMonth = static_cast<WORD>(tm.tm_mon + 1);
    st.wDayOfWeek = static_cast<WORD>(tm.tm_wday);
    st.wDay = static_cast<WORD>(tm.tm_mday);
    st.wHour = static_cast<WORD>(tm.tm_hour);
    st.wMinute = static_cast<WORD>(tm.tm_min);
    st.wSecond = static_cast<WORD>(tm.tm_sec > 59 ? 59 : tm.tm_sec);
    st.wMilliseconds = static_cast<WORD>(nanoseconds / 1000000);
    return st;
}

// The local time zone's offset from UTC, in seconds, at the given UTC instant.
int64_t LocalOffsetAt(int64_t unixSeconds) {
    time_t t = static_cast<time_t>(unixSeconds);
    struct tm tm;
    if (!localtime_r(&t, &tm)) return 0;
    return tm.tm_gmtoff;
}

int64_t UnixSeconds(uint64_t fileTime) {
    return static_cast<int64_t>(fileTime / kTicksPerSecond) -
           static_cast<int64_t>(winport::kUnixEpochAsFileTime / kTicksPerSecond);
}

// A FILETIME value moved by a number of seconds; false when it leaves the valid range.
bool Shift(uint64_t value, int64_t seconds, uint64_t* out) {
    int64_t ticks = seconds * static_cast<int64_t>(kTicksPerSecond);
    if (ticks < 0 && value < static_cast<uint64_t>(-ticks)) return false;
    uint64_t shifted = value + static_cast<uint64_t>(ticks);
    if (shifted >= 0x8000000000000000ULL) return false;
    *out = shifted;
    return true;
}

}  // namespace

// Milliseconds of a monotonic clock; wraps after 49.7 days as on Windows.
WINPORT_API DWORD GetTickCount(void) {
    struct timespec ts = Now(CLOCK_MONOTONIC);
    uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
    return static_cast<DWORD>(ms);
}

WINPORT_API void GetLocalTime(LPSYSTEMTIME time) {
    struct timespec ts = Now(CLOCK_REALTIME);
    struct tm tm;
    localtime_r(&ts.tv_sec, &tm);
    *time = FromTm(tm, ts.tv_nsec);
}

WINPORT_API void GetSystemTime(LPSYSTEMTIME time) {
    struct timespec ts = Now(CLOCK_REALTIME);
    struct tm tm;
    gmtime_r(&ts.tv_sec, &tm);
    *time = FromTm(tm, ts.tv_nsec);
}

WINPORT_API void GetSystemTimeAsFileTime(LPFILETIME time) {
    *time = winport::MakeFileTime(winport::FileTimeFromTimespec(Now(CLOCK_REALTIME)));
}

// The date and time as a FILETIME; the day of the week is not read. Out-of-range fields (year
// outside 1601..30827, a day the month does not have ...) fail with ERROR_INVALID_PARAMETER.
WINPORT_API BOOL SystemTimeToFileTime(const SYSTEMTIME* system, LPFILETIME file) {
    if (!system || !file) return winport::kernel32::Fail(ERROR_INVALID_PARAMETER);
    const SYSTEMTIME& st = *system;
    if (st.wYear < 1601 || st.wYear > 30827 || st.wMonth < 1 || st.wMonth > 12 || st.wDay < 1 ||
        st.wDay > DaysInMonth(st.wYear, st.wMonth) || st.wHour > 23 || st.wMinute > 59 || st.wSecond > 59 ||
        st.wMilliseconds > 999)
        return winport::kernel32::Fail(ERROR_INVALID_PARAMETER);
    uint64_t days = static_cast<uint64_t>(DaysFromCivil(st.wYear, st.wMonth, st.wDay));
    uint64_t seconds = static_cast<uint64_t>(st.wHour) * 3600u + st.wMinute * 60u + st.wSecond;
    uint64_t value = days * kTicksPerDay + seconds * kTicksPerSecond + st.wMilliseconds * 10000ULL;
    *file = winport::MakeFileTime(value);
    return TRUE;
}

// The FILETIME as date and time, with the day of the week (0 = Sunday); values from 2^63 on
// fail with ERROR_INVALID_PARAMETER.
WINPORT_API BOOL FileTimeToSystemTime(const FILETIME* file, LPSYSTEMTIME system) {
    if (!file || !system) return winport::kernel32::Fail(ERROR_INVALID_PARAMETER);
    uint64_t value = winport::FileTimeValue(*file);
    if (value >= 0x8000000000000000ULL) return winport::kernel32::Fail(ERROR_INVALID_PARAMETER);
    int64_t days = static_cast<int64_t>(value / kTicksPerDay);
    uint64_t rest = value % kTicksPerDay;
    int64_t year;
    unsigned month, day;
    CivilFromDays(days, &year, &month, &day);
    SYSTEMTIME st;
    st.wYear = static_cast<WORD>(year);
    st.wMonth = static_cast<WORD>(month);
    st.wDay = static_cast<WORD>(day);
    st.wDayOfWeek = static_cast<WORD>((days + 1) % 7);  // 1601-01-01 was a Monday
    st.wHour = static_cast<WORD>(rest / (3600 * kTicksPerSecond));
    st.wMinute = static_cast<WORD>(rest / (60 * kTicksPerSecond) % 60);
    st.wSecond = static_cast<WORD>(rest / kTicksPerSecond % 60);
    st.wMilliseconds = static_cast<WORD>(rest / 10000 % 1000);
    *system = st;
    return TRUE;
}

// UTC to local time, with the zone's offset (daylight saving included) at that instant.
WINPORT_API BOOL FileTimeToLocalFileTime(const FILETIME* file, LPFILETIME local) {
    if (!file || !local) return winport::kernel32::Fail(ERROR_INVALID_PARAMETER);
    uint64_t value = winport::FileTimeValue(*file);
    uint64_t shifted;
    if (!Shift(value, LocalOffsetAt(UnixSeconds(value)), &shifted)) return winport::kernel32::Fail(ERROR_INVALID_PARAMETER);
    *local = winport::MakeFileTime(shifted);
    return TRUE;
}

// Local time to UTC: the offset is the one in force at the resulting instant.
WINPORT_API BOOL LocalFileTimeToFileTime(const FILETIME* local, LPFILETIME file) {
    if (!local || !file) return winport::kernel32::Fail(ERROR_INVALID_PARAMETER);
    uint64_t value = winport::FileTimeValue(*local);
    int64_t guess = UnixSeconds(value) - LocalOffsetAt(UnixSeconds(value));
    uint64_t shifted;
    if (!Shift(value, -LocalOffsetAt(guess), &shifted)) return winport::kernel32::Fail(ERROR_INVALID_PARAMETER);
    *file = winport::MakeFileTime(shifted);
    return TRUE;
}

WINPORT_API LONG CompareFileTime(const FILETIME* a, const FILETIME* b) {
    uint64_t x = winport::FileTimeValue(*a), y = winport::FileTimeValue(*b);
    return x < y ? -1 : (x > y ? 1 : 0);
}
