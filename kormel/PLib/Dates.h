// Day numbers and leap years in the Julian and the Gregorian calendar, and a date formatted by
// the user's short-date pattern.
//
// A day number counts days from 15 October 1582 Gregorian (day 0), which is 5 October 1582
// Julian; it runs on without a gap through both calendars (and proleptically before), so day
// numbers of Julian and Gregorian dates compare directly. Day 152384 is 1 January 2000 Gregorian.
#pragma once

#include <windows.h>

enum CALENDARTYPE {
    CALENDAR_JULIAN = 1,     // every fourth year is a leap year
    CALENDAR_GREGORIAN = 2,  // every fourth year, but not years divisible by 100 and not by 400
};

#define DATE_INVALID_GDN -99999999

ZEF_EXPORT bool Date_IsLeapYearCal(int year, CALENDARTYPE cal);
ZEF_EXPORT bool Date_IsLeapYear(int year);  // Gregorian
// The day number of a date, or DATE_INVALID_GDN for a month outside 1..12, a day outside the
// month, or a date too far out for a 32-bit day number.
ZEF_EXPORT int Date_DateToGdn(int year, int month, int day, CALENDARTYPE cal);
// The date of a day number in the calendar; each pointer may be null.
ZEF_EXPORT void Date_GdnToDate(int gdn, int* year, int* month, int* day, CALENDARTYPE cal);
// 0 Sunday ... 6 Saturday; day 0 is a Friday (5).
ZEF_EXPORT int Date_DayOfWeek(int gdn);
// The date by the short-date pattern (profile section "Intl", key "sShortDate", default
// "d/m/y"): runs of d, m and y give day, month and year, one letter without padding, more letters
// zero-padded to that width; a year run shorter than three letters gives the year modulo 100.
// The result is in a buffer of this thread (80 characters) that the next call overwrites.
ZEF_EXPORT char* Date_ToStr(int year, int month, int day);
