// Day numbers in the Julian and the Gregorian calendar (see Dates.h) and Date_ToStr.
#include "PLib/Dates.h"

#include <cstdio>
#include <cstring>

namespace {

// Converts calendar dates to a running day number and back, and formats a date by the user's
// pattern. Both directions count from 1 January of year 1 in the chosen calendar and then shift by
// kDaysBeforeDay0, so the two functions must keep the same shifts to stay inverse. Only the leap
// year rule and a shift of two days separate the calendars.
const int kMonthLength[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
const long long kDaysBeforeDay0 = 577736;  // day 1 of year 1 Gregorian counted as 1 ... to 15 Oct 1582

// Does not check the month, which must be 1 to 12 for the array access.
int MonthLength(int year, int month, CALENDARTYPE cal) {
    return month == 2 && Date_IsLeapYearCal(year, cal) ? 29 : kMonthLength[month - 1];
}

// Rounds down where plain division rounds towards zero: -1 / 4 has to be -1, or leap days before
// year 1 would be miscounted.
long long FloorDiv(long long a, long long b) {
    long long q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

thread_local char dateText[80];

// Appends the number to out (room bytes left), padded to width when width > 1.
void PutNumber(char* out, size_t room, unsigned value, int width) {
    if (width > 1)
        std::snprintf(out, room, "%0*u", width, value);
    else
        std::snprintf(out, room, "%u", value);
}

}  // namespace

bool Date_IsLeapYearCal(int year, CALENDARTYPE cal) {
    if (year % 4 != 0) return false;
    if (cal == CALENDAR_JULIAN) return true;
    return year % 100 != 0 || year % 400 == 0;
}

bool Date_IsLeapYear(int year) { return Date_IsLeapYearCal(year, CALENDAR_GREGORIAN); }

int Date_DateToGdn(int year, int month, int day, CALENDARTYPE cal) {
    // The month is tested first because MonthLength uses it as an index.
    if (month < 1 || month > 12 || day < 1 || day > MonthLength(year, month, cal)) return DATE_INVALID_GDN;
    long long y = static_cast<long long>(year) - 1;
    long long days = 365 * y + FloorDiv(y, 4);
    if (cal != CALENDAR_JULIAN) days += FloorDiv(y, 400) - FloorDiv(y, 100);
    for (int m = 1; m < month; ++m) days += MonthLength(year, m, cal);
    days += day - kDaysBeforeDay0;
    // Year 1 starts two days earlier in the Julian calendar. 5 October 1582 Julian comes to 2
    // before this line and to 0 after it.
    if (cal == CALENDAR_JULIAN) days -= 2;
    if (days < -2147483647LL || days > 2147483647LL) return DATE_INVALID_GDN;
    return static_cast<int>(days);
}

void Date_GdnToDate(int gdn, int* year, int* month, int* day, CALENDARTYPE cal) {
    // Days since 1 January of year 1 in the calendar (0 is that day).
    long long n = static_cast<long long>(gdn) + kDaysBeforeDay0 - 1 + (cal == CALENDAR_JULIAN ? 2 : 0);
    long long y;
    if (cal == CALENDAR_JULIAN) {
        long long quads = FloorDiv(n, 1461);
        n -= quads * 1461;
        // Four years have 1461 days, and the last of them, n = 1460, would divide to 4. The limit
        // of 3 keeps it as 31 December of the leap year.
        long long years = n / 365 < 3 ? n / 365 : 3;
        n -= years * 365;
        y = 1 + 4 * quads + years;
    } else {
        long long cycles = FloorDiv(n, 146097);
        n -= cycles * 146097;
        long long centuries = n / 36524 < 3 ? n / 36524 : 3;  // the cycle's last day stays in its last century
        n -= centuries * 36524;
        // Needs no limit: n is at most 36524 here, which gives 24 and leaves 1460.
        long long quads = n / 1461;
        n -= quads * 1461;
        long long years = n / 365 < 3 ? n / 365 : 3;
        n -= years * 365;
        y = 1 + 400 * cycles + 100 * centuries + 4 * quads + years;
    }
    int m = 1;
    while (m < 12 && n >= MonthLength(static_cast<int>(y), m, cal)) n -= MonthLength(static_cast<int>(y), m++, cal);
    if (year) *year = static_cast<int>(y);
    if (month) *month = m;
    if (day) *day = static_cast<int>(n) + 1;
}

// The remainder lies between -6 and 6, so adding 12 keeps the sum positive for days before day 0,
// and 12 % 7 makes day 0 a 5.
int Date_DayOfWeek(int gdn) { return (gdn % 7 + 12) % 7; }

char* Date_ToStr(int year, int month, int day) {
    char pattern[80];
    GetProfileStringA("Intl", "sShortDate", "d/m/y", pattern, sizeof pattern);
    char* out = dateText;
    const size_t size = sizeof dateText;
    size_t used = 0;
    out[0] = '\0';
    for (const char* p = pattern; *p && used + 1 < size;) {
        char c = *p;
        char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != 'd' && lower != 'm' && lower != 'y') {
            out[used++] = c;
            out[used] = '\0';
            ++p;
            continue;
        }
        int run = 0;
        while (*p == c || *p == (lower == c ? c - 'a' + 'A' : lower)) {
            ++run;
            ++p;
        }
        if (lower == 'd') {
            PutNumber(out + used, size - used, static_cast<unsigned>(day), run);
        } else if (lower == 'm') {
            PutNumber(out + used, size - used, static_cast<unsigned>(month), run);
        } else {
            unsigned y = static_cast<unsigned>(year);
            // For 2006, "yy" gives 06 and "y" gives 6, while "yyyy" gives 2006.
            if (run < 3) y %= 100;
            std::snprintf(out + used, size - used, "%0*u", run, y);
        }
        // Measured from the text itself, because snprintf returns the length it wanted even when
        // it had to cut.
        used = std::strlen(out);
    }
    return out;
}
