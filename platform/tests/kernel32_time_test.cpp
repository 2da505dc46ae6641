// Time: FILETIME and SYSTEMTIME conversions on known dates, local time in a fixed time zone and the
// tick count's direction.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

ULONGLONG Value(const FILETIME& ft) { return (ULONGLONG(ft.dwHighDateTime) << 32) | ft.dwLowDateTime; }

FILETIME Make(ULONGLONG v) {
    FILETIME ft;
    ft.dwLowDateTime = DWORD(v);
    ft.dwHighDateTime = DWORD(v >> 32);
    return ft;
}

}  // namespace

TEST(Time, KnownDatesBothWays) {
    struct Case {
        WORD year, month, day, hour, minute, second, ms, dayOfWeek;
        ULONGLONG value;
    } cases[] = {
        {1601, 1, 1, 0, 0, 0, 0, 1, 0ULL},
        {1970, 1, 1, 0, 0, 0, 0, 4, 116444736000000000ULL},
        {2000, 2, 29, 12, 30, 15, 250, 2, 125963010152500000ULL},
        {2038, 1, 19, 3, 14, 8, 0, 2, 116444736000000000ULL + 2147483648ULL * 10000000ULL},
        {1900, 3, 1, 0, 0, 0, 0, 4, 94405824000000000ULL},
    };
    for (const Case& c : cases) {
        SYSTEMTIME st = {c.year, c.month, 0, c.day, c.hour, c.minute, c.second, c.ms};
        FILETIME ft;
        ASSERT_TRUE(SystemTimeToFileTime(&st, &ft)) << c.year;
        EXPECT_EQ(Value(ft), c.value) << c.year << "-" << c.month << "-" << c.day;

        SYSTEMTIME back;
        FILETIME given = Make(c.value);
        ASSERT_TRUE(FileTimeToSystemTime(&given, &back));
        EXPECT_EQ(back.wYear, c.year);
        EXPECT_EQ(back.wMonth, c.month);
        EXPECT_EQ(back.wDay, c.day);
        EXPECT_EQ(back.wHour, c.hour);
        EXPECT_EQ(back.wMinute, c.minute);
        EXPECT_EQ(back.wSecond, c.second);
        EXPECT_EQ(back.wMilliseconds, c.ms);
        EXPECT_EQ(back.wDayOfWeek, c.dayOfWeek) << c.year;
    }
}

TEST(Time, BadFieldsAreRefused) {
    SYSTEMTIME bad[] = {
        {1600, 12, 0, 31, 0, 0, 0, 0}, {2001, 2, 0, 29, 0, 0, 0, 0}, {2000, 13, 0, 1, 0, 0, 0, 0},
        {2000, 1, 0, 0, 0, 0, 0, 0},   {2000, 1, 0, 1, 24, 0, 0, 0}, {2000, 1, 0, 1, 0, 0, 0, 1000},
    };
    for (const SYSTEMTIME& st : bad) {
        FILETIME ft;
        SetLastError(0);
        EXPECT_FALSE(SystemTimeToFileTime(&st, &ft)) << st.wYear << "-" << st.wMonth << "-" << st.wDay;
        EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
    }
    FILETIME tooLarge = Make(0x8000000000000000ULL);
    SYSTEMTIME st;
    EXPECT_FALSE(FileTimeToSystemTime(&tooLarge, &st));
}

// Sets TZ for the life of the object and puts the previous zone back.
class TimeZone {
public:
    explicit TimeZone(const char* zone) {
        const char* old = std::getenv("TZ");
        had_ = old != nullptr;
        if (had_) saved_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~TimeZone() {
        if (had_)
            setenv("TZ", saved_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool had_;
    std::string saved_;
};

TEST(Time, LocalTimeUsesTheOffsetInForceAtTheInstant) {
    // Central European time: UTC+1, and UTC+2 from the last Sunday of March to that of October.
    TimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
    constexpr ULONGLONG kSecond = 10000000ULL, kHour = 3600 * kSecond;
    constexpr ULONGLONG kUnixEpoch = 116444736000000000ULL;
    const struct {
        ULONGLONG unixSeconds;  // UTC
        int hours;              // local offset
    } cases[] = {
        {1610712000, 1},  // 2021-01-15 12:00
        {1626350400, 2},  // 2021-07-15 12:00
        {1616893200, 2},  // 2021-03-28 01:00, the first hour of summer time
        {1616889600, 1},  // 2021-03-28 00:00, the last hour of winter time
        {1635634800, 2},  // 2021-10-30 23:00, summer time an hour before the repeated hour
        {1635645600, 1},  // 2021-10-31 02:00, winter time after it
    };
    // Local times inside the repeated hour (02:00 to 03:00 on 2021-10-31) name two instants, so
    // they have no round trip.
    for (const auto& c : cases) {
        FILETIME utc = Make(kUnixEpoch + c.unixSeconds * kSecond), local, back;
        ASSERT_TRUE(FileTimeToLocalFileTime(&utc, &local)) << c.unixSeconds;
        EXPECT_EQ(Value(local), Value(utc) + c.hours * kHour) << c.unixSeconds;
        ASSERT_TRUE(LocalFileTimeToFileTime(&local, &back)) << c.unixSeconds;
        EXPECT_EQ(Value(back), Value(utc)) << c.unixSeconds;
    }
}

TEST(Time, SystemClockAndComparison) {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    EXPECT_GT(Value(now), 116444736000000000ULL + 1600000000ULL * 10000000ULL);
    FILETIME same = now;
    EXPECT_EQ(CompareFileTime(&now, &same), 0);
    FILETIME later = Make(Value(now) + 1);
    EXPECT_EQ(CompareFileTime(&now, &later), -1);
    EXPECT_EQ(CompareFileTime(&later, &now), 1);

    SYSTEMTIME st;
    GetSystemTime(&st);
    EXPECT_GE(st.wYear, 2020);
    EXPECT_LE(st.wMilliseconds, 999);
    DWORD a = GetTickCount();
    Sleep(2);
    EXPECT_GE(DWORD(GetTickCount() - a), 1u);
}
