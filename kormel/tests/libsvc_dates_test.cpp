// Day numbers in both calendars, across the calendar change, and dates by the short-date pattern.
#include "PLib/Dates.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

// Gregorian century years are leap only when divisible by 400, so 1900 is not and 2000 is. The
// Julian calendar takes every fourth year, so 1900 tells the two rules apart.
TEST(DayNumbers, LeapYears) {
    EXPECT_FALSE(Date_IsLeapYear(1900));
    EXPECT_TRUE(Date_IsLeapYearCal(1900, CALENDAR_JULIAN));
    EXPECT_TRUE(Date_IsLeapYear(2000));
    EXPECT_FALSE(Date_IsLeapYear(2006));
    EXPECT_TRUE(Date_IsLeapYear(2004));
}

TEST(DayNumbers, AnchorsAndInvalidDates) {
    // Day 0 is one physical day with two names: 15 October Gregorian is 5 October Julian, ten days
    // apart. Day numbers before it are negative.
    EXPECT_EQ(Date_DateToGdn(1582, 10, 15, CALENDAR_GREGORIAN), 0);
    EXPECT_EQ(Date_DateToGdn(1582, 10, 5, CALENDAR_JULIAN), 0);
    EXPECT_EQ(Date_DateToGdn(1582, 10, 4, CALENDAR_JULIAN), -1);
    EXPECT_EQ(Date_DateToGdn(2000, 1, 1, CALENDAR_GREGORIAN), 152384);
    struct Case { int y, m, d; } invalid[] = {{2001, 2, 29}, {2000, 13, 1}, {2000, 0, 1}, {2000, 4, 31}, {2000, 1, 0}};
    for (const Case& c : invalid) EXPECT_EQ(Date_DateToGdn(c.y, c.m, c.d, CALENDAR_GREGORIAN), DATE_INVALID_GDN);
    EXPECT_EQ(Date_DateToGdn(1900, 2, 29, CALENDAR_GREGORIAN), DATE_INVALID_GDN);
    // By 1900 the gap has grown: the Julian leap day falls on 13 March Gregorian, a date that
    // exists in both calendars.
    EXPECT_EQ(Date_DateToGdn(1900, 2, 29, CALENDAR_JULIAN), Date_DateToGdn(1900, 3, 13, CALENDAR_GREGORIAN));
    EXPECT_EQ(Date_DateToGdn(2000000000, 1, 1, CALENDAR_GREGORIAN), DATE_INVALID_GDN);  // beyond 32 bits

    int y, m, d;
    Date_GdnToDate(-1, &y, &m, &d, CALENDAR_GREGORIAN);
    // Packing the date as yyyymmdd lets one comparison check all three parts.
    EXPECT_EQ(y * 10000 + m * 100 + d, 15821014);
    Date_GdnToDate(-1, &y, &m, &d, CALENDAR_JULIAN);
    EXPECT_EQ(y * 10000 + m * 100 + d, 15821004);
    Date_GdnToDate(152384, nullptr, &m, nullptr, CALENDAR_GREGORIAN);  // null pointers allowed
    EXPECT_EQ(m, 1);
}

TEST(DayNumbers, DayOfWeek) {
    EXPECT_EQ(Date_DayOfWeek(0), 5);   // 15 October 1582, a Friday
    EXPECT_EQ(Date_DayOfWeek(-1), 4);  // Thursday
    EXPECT_EQ(Date_DayOfWeek(152384), 6);  // 1 January 2000, a Saturday
    // A day number of -7 needs care: (-7 + 5) % 7 is -2 in C++, so the remainder must be brought
    // back into 0 to 6.
    EXPECT_EQ(Date_DayOfWeek(-7), 5);
}

// Every day of the years 1 to 2400 converts there and back, and consecutive dates have
// consecutive day numbers, in both calendars.
TEST(DayNumbers, RoundTripEveryDay) {
    for (CALENDARTYPE cal : {CALENDAR_JULIAN, CALENDAR_GREGORIAN}) {
        int first = Date_DateToGdn(1, 1, 1, cal), last = Date_DateToGdn(2400, 12, 31, cal);
        // Starts on the day before 1 January of year 1, so the first pass also satisfies the
        // succession check.
        int py = 0, pm = 12, pd = 31;
        int failures = 0;
        for (int gdn = first; gdn <= last && failures < 5; ++gdn) {
            int y, m, d;
            Date_GdnToDate(gdn, &y, &m, &d, cal);
            bool next = (y == py && m == pm && d == pd + 1) || (y == py && m == pm + 1 && d == 1) ||
                        (y == py + 1 && m == 1 && d == 1 && pm == 12 && pd == 31);
            if (Date_DateToGdn(y, m, d, cal) != gdn || !next) {
                ADD_FAILURE() << "calendar " << cal << " day " << gdn << ": " << y << "-" << m << "-" << d;
                ++failures;
            }
            py = y;
            pm = m;
            pd = d;
        }
        // Shows that the loop really reached the end: an empty range would leave py at 0, and
        // stopping after five failures leaves it short.
        EXPECT_EQ(py, 2400);
    }
}

namespace {

class ShortDate : public ::testing::Test {
 protected:
    // A null value deletes the profile entry. Doing it here clears the pattern even when an ASSERT
    // ends the test early.
    void TearDown() override { WriteProfileStringA("Intl", "sShortDate", nullptr); }
};

}  // namespace

TEST_F(ShortDate, PatternsFromTheProfile) {
    // The letter count sets the minimum width, in either case: "d" gives 5, "dd" gives 05. Two
    // year letters keep the last two digits, three already give 2006, and six pad it to 002006.
    struct Case { const char* pattern; const char* text; } cases[] = {
        {"dd.MM.yy", "05.03.06"}, {"d/m/yy", "5/3/06"}, {"yyyy-MM-dd", "2006-03-05"},
        {"DD MM YYY", "05 03 2006"}, {"d.m.yyyyyy", "5.3.002006"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteProfileStringA("Intl", "sShortDate", c.pattern));
        EXPECT_STREQ(Date_ToStr(2006, 3, 5), c.text) << c.pattern;
    }
    WriteProfileStringA("Intl", "sShortDate", nullptr);
    // A single y also drops the century but does not pad: 2006 gives 6, 1999 gives 99.
    EXPECT_STREQ(Date_ToStr(2006, 3, 5), "5/3/6");  // the default d/m/y
    EXPECT_STREQ(Date_ToStr(1999, 12, 31), "31/12/99");
    // A pattern of wide fields stays within the buffer.
    ASSERT_TRUE(WriteProfileStringA("Intl", "sShortDate", std::string(79, 'd').c_str()));
    EXPECT_EQ(std::string(Date_ToStr(2006, 3, 5)).size(), 79u);
}
