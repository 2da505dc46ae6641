// Time: FILETIME and SYSTEMTIME conversions on known dates, the local time round trip and the
// tick count's direction.
#include <windows.h>

#include <gtest/gtest.h>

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

TEST(Time, LocalRoundTripAndSystemClock) {
    FILETIME now, local, back;
    GetSystemTimeAsFileTime(&now);
    EXPECT_GT(Value(now), 116444736000000000ULL + 1600000000ULL * 10000000ULL);
    ASSERT_TRUE(FileTimeToLocalFileTime(&now, &local));
    ASSERT_TRUE(LocalFileTimeToFileTime(&local, &back));
    EXPECT_EQ(Value(back), Value(now));
    EXPECT_EQ(CompareFileTime(&now, &back), 0);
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
