// The gw library's date records: text form, parsing, comparison and day arithmetic, shared by
// btdate and sqdate through one form of (year, month, day).
#include "PLib/DateTypes.h"

#include "PLib/Dates.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Converts date records to and from text, compares them and counts days. The work for btdate and
// sqdate is done once on Ymd: FromBt and FromSq widen a record to plain ints, and ToBt and ToSq
// narrow the result back to the record's field sizes. A gwdate has no text code of its own and
// goes through btdate. Parsing does not check that a day or month exists, so the arithmetic has to
// cope with such values.
struct Ymd {
    int year, month, day;
};

// A month outside 1 to 12 has length 0, so the day counts below pass over it instead of reading
// outside the array.
int MonthLength(int month, int year) {
    static const int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && Date_IsLeapYear(year) ? 29 : lengths[month - 1];
}

int YearLength(int year) { return Date_IsLeapYear(year) ? 366 : 365; }

// The result is the difference in the first field that differs, so only its sign has a meaning; it
// is not a number of days.
int Compare(const Ymd& a, const Ymd& b) {
    if (a.year != b.year) return a.year - b.year;
    if (a.month != b.month) return a.month - b.month;
    return a.day - b.day;
}

// Adds days in place; a month outside 1..12 has no days to count through, so nothing changes.
void PlusDays(Ymd* d, int days) {
    if (days < 1 || d->month < 1 || d->month > 12) return;
    // Wider than int, so that adding the day to a count near INT_MAX can't overflow in the loop
    // test.
    long long remaining = days;
    while (d->day + remaining > MonthLength(d->month, d->year)) {
        // Uses up the days to the first of the next month; the 1 is the step over the month's end.
        // 30.01.2006 plus 3 uses 2 days to reach 1 February, and the remaining 1 gives 2 February.
        // A day already past the month's end makes this amount zero or negative, which carries its
        // excess into the next month.
        remaining -= MonthLength(d->month, d->year) - d->day + 1;
        d->day = 1;
        if (++d->month > 12) {
            d->month = 1;
            ++d->year;
        }
        if (remaining == 0) return;
    }
    d->day += static_cast<int>(remaining);
}

int DiffInDays(const Ymd& a, const Ymd& b) {
    int order = Compare(a, b);
    if (order == 0) return 0;
    // Counting runs from the earlier date e to the later date l, so the sum grows upwards; the
    // sign for a - b is put back at the end.
    const Ymd& e = order < 0 ? a : b;
    const Ymd& l = order < 0 ? b : a;
    long long days = 0;
    int month = e.month, day = e.day;
    if (e.year != l.year) {
        // Across years the count first goes to 1 January after e, then over the whole years
        // between, and continues from 1 January of l's year. From 30.12.2005 to 05.03.2006 this is
        // 2 days, then 31 + 28 for the months and 4 for the days, 65 in all.
        days += MonthLength(e.month, e.year) - e.day + 1;
        for (int m = e.month + 1; m <= 12; ++m) days += MonthLength(m, e.year);
        for (int y = e.year + 1; y < l.year; ++y) days += YearLength(y);
        month = 1;
        day = 1;
    }
    for (int m = month; m < l.month; ++m) days += MonthLength(m, l.year);
    days += l.day - day;
    if (days > INT_MAX) days = INT_MAX;
    return static_cast<int>(order < 0 ? -days : days);
}

// A field read as "%d" reads it: leading blanks and a sign, then at least one digit.
bool ReadNumber(const char* field, long* value) {
    const char* p = field;
    while (std::isspace(static_cast<unsigned char>(*p))) ++p;
    if (*p == '+' || *p == '-') ++p;
    // strtol gives 0 for text without digits, so this test is what tells a bad field from a real
    // 0. Text after the digits is ignored: a year field of "2006 x" reads as 2006.
    if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
    *value = std::strtol(field, nullptr, 10);
    // Where long is wider than int, the limits keep the later cast to int from changing the value.
    if (*value > INT_MAX) *value = INT_MAX;
    if (*value < INT_MIN) *value = INT_MIN;
    return true;
}

// Parses "d.m.y" (day and month of one or two characters).
bool Parse(const char* text, Ymd* out) {
    // 31 characters and the terminator just fill the copy below.
    if (!text || std::strlen(text) > 31) return false;
    char copy[32];
    std::strcpy(copy, text);
    char* first = std::strchr(copy, '.');
    if (!first || first - copy < 1 || first - copy > 2) return false;
    char* second = std::strchr(first + 1, '.');
    if (!second || second - first - 1 < 1 || second - first - 1 > 2) return false;
    *first = *second = '\0';
    long day, month, year;
    // The three fields are all read before out is touched, so a failure leaves it as it was.
    if (!ReadNumber(copy, &day) || !ReadNumber(first + 1, &month) || !ReadNumber(second + 1, &year)) return false;
    out->day = static_cast<int>(day);
    out->month = static_cast<int>(month);
    out->year = static_cast<int>(year);
    return true;
}

// Two places with the leading blank made "0".
void TwoPlaces(char* out, size_t size, int value) {
    std::snprintf(out, size, "%2d", value);
    if (out[0] == ' ') out[0] = '0';
}

Ymd FromBt(const btdate* d) { return Ymd{d->year, d->month, d->day}; }
Ymd FromSq(const sqdate* d) { return Ymd{d->year, d->month, d->day}; }

void ToBt(const Ymd& v, btdate* d) {
    d->day = static_cast<int8_t>(v.day);
    // Nothing is checked here, and the year keeps only its low 16 bits: 70000 is stored as 4464.
    d->month = static_cast<int8_t>(v.month);
    d->year = static_cast<uint16_t>(v.year);
}

void ToSq(const Ymd& v, sqdate* d) {
    d->year = static_cast<int16_t>(v.year);
    d->month = static_cast<int16_t>(v.month);
    d->day = static_cast<int16_t>(v.day);
}

Ymd Today() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return Ymd{now.wYear, now.wMonth, now.wDay};
}

}  // namespace

void btdate_today(btdate* date) { ToBt(Today(), date); }

char* btdate_tostr(const btdate* date, char* out) {
    char text[32] = "";
    if (date->day || date->month || date->year) {
        char day[8], month[8], year[8];
        TwoPlaces(day, sizeof day, date->day);
        TwoPlaces(month, sizeof month, date->month);
        std::snprintf(year, sizeof year, "%4d", date->year);
        std::snprintf(text, sizeof text, "%s.%s.%s", day, month, year);
    }
    std::strcpy(out, text);
    return out;
}

int btdate_fromstr(const char* text, btdate* date) {
    Ymd v;
    if (!Parse(text, &v)) return -1;
    ToBt(v, date);
    return 0;
}

int btdate_cmp(const btdate* a, const btdate* b) { return Compare(FromBt(a), FromBt(b)); }

void btdate_plusdays(btdate* date, int days) {
    Ymd v = FromBt(date);
    PlusDays(&v, days);
    ToBt(v, date);
}

int btdate_diffindays(const btdate* a, const btdate* b) { return DiffInDays(FromBt(a), FromBt(b)); }

void sqdate_today(sqdate* date) { ToSq(Today(), date); }

char* sqdate_tostr(const sqdate* date, char* out) {
    out[0] = '\0';
    if (!date->day && !date->month && !date->year) return out;
    char day[8], month[8];
    TwoPlaces(day, sizeof day, date->day);
    TwoPlaces(month, sizeof month, date->month);
    // The buffer is the caller's and its size is unknown here. With the widest 16-bit values the
    // text takes 20 characters and the terminator.
    std::sprintf(out, "%s.%s.%4hd", day, month, date->year);
    return out;
}

int sqdate_fromstr(const char* text, sqdate* date) {
    Ymd v;
    if (!Parse(text, &v)) return -1;
    ToSq(v, date);
    return 0;
}

int sqdate_cmp(const sqdate* a, const sqdate* b) { return Compare(FromSq(a), FromSq(b)); }

void sqdate_plusdays(sqdate* date, int days) {
    Ymd v = FromSq(date);
    PlusDays(&v, days);
    ToSq(v, date);
}

int sqdate_diffindays(const sqdate* a, const sqdate* b) { return DiffInDays(FromSq(a), FromSq(b)); }

void gwinitdate(gwdate* date, BYTE day, BYTE month, int year) {
    // The high byte comes first, so comparing raw bytes orders by year: 2006 is stored as 7 and
    // 214, since 7 * 256 + 214 = 2006.
    date->yearHigh = static_cast<uint8_t>((year >> 8) & 0xFF);
    date->yearLow = static_cast<uint8_t>(year & 0xFF);
    date->month = month;
    date->day = day;
}

void gwtoday(gwdate* date) {
    Ymd v = Today();
    gwinitdate(date, static_cast<BYTE>(v.day), static_cast<BYTE>(v.month), v.year);
}

int16_t gwdategetyear(const gwdate* date) { return static_cast<int16_t>(date->yearHigh * 256 + date->yearLow); }

void gwdatetobtdate(const gwdate* from, btdate* to) {
    to->day = static_cast<int8_t>(from->day);
    to->month = static_cast<int8_t>(from->month);
    // Years above 32767 come back negative from gwdategetyear, and the cast to 16 unsigned bits
    // restores them: 40000 is returned as -25536 and becomes 40000 again.
    to->year = static_cast<uint16_t>(gwdategetyear(from));
}

void btdatetogwdate(const btdate* from, gwdate* to) {
    gwinitdate(to, static_cast<BYTE>(from->day), static_cast<BYTE>(from->month), from->year);
}

char* gwdatetostr(const gwdate* date, char* out) {
    btdate bt;
    gwdatetobtdate(date, &bt);
    return btdate_tostr(&bt, out);
}

int gwstrtodate(const char* text, gwdate* date) {
    btdate bt;
    // Parsing goes into a local record, so the caller's date stays unchanged when the text is
    // refused.
    if (btdate_fromstr(text, &bt) != 0) return -1;
    btdatetogwdate(&bt, date);
    return 0;
}

int gwdayofweek() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return now.wDayOfWeek;
}
