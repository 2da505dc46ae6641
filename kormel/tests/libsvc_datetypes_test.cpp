// The gw date records: text form and parsing, comparison, adding days and differences.
#include "PLib/DateTypes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

// The year is padded to four places, so a nonzero date here fills ten characters, while the
// all-zero date gives an empty text. Note the initialisers: btdate runs day, month, year and
// sqdate year, month, day.
TEST(BtDate, TextForm) {
    char out[32];
    btdate d = {5, 3, 2006};
    EXPECT_STREQ(btdate_tostr(&d, out), "05.03.2006");
    btdate zero = {0, 0, 0};
    EXPECT_STREQ(btdate_tostr(&zero, out), "");
    btdate early = {12, 11, 33};
    EXPECT_STREQ(btdate_tostr(&early, out), "12.11.  33");  // the year blank-padded
    sqdate s = {2006, 3, 5};
    EXPECT_STREQ(sqdate_tostr(&s, out), "05.03.2006");
    gwdate g;
    gwinitdate(&g, 5, 3, 2006);
    EXPECT_STREQ(gwdatetostr(&g, out), "05.03.2006");
}

TEST(BtDate, Parsing) {
    // Day and month take one or two digits, so "2006.03.05" fails on its first field and
    // "5.123.2006" on its second. No field may be empty. A short year gets no century: "5.12.06"
    // is year 6.
    struct Case { const char* text; int result; int day, month, year; } cases[] = {
        {"5.3.2006", 0, 5, 3, 2006},   {"05.03.2006", 0, 5, 3, 2006}, {"5.12.06", 0, 5, 12, 6},
        {"45.3.2006", 0, 45, 3, 2006},  // kept without range checks
        {"2006.03.05", -1, 0, 0, 0},   {".3.2006", -1, 0, 0, 0},     {"5..2006", -1, 0, 0, 0},
        {"5.3.", -1, 0, 0, 0},         {"5.123.2006", -1, 0, 0, 0},  {"", -1, 0, 0, 0},
        {"a.3.2006", -1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Starts from a recognisable date, so that a refused text can be shown to leave the record
        // as it was.
        btdate d = {1, 1, 1999};
        EXPECT_EQ(btdate_fromstr(c.text, &d), c.result) << c.text;
        if (c.result == 0) {
            EXPECT_EQ(d.day, c.day) << c.text;
            EXPECT_EQ(d.month, c.month) << c.text;
            EXPECT_EQ(d.year, c.year) << c.text;
        } else {
            EXPECT_EQ(d.day, 1) << c.text;  // unchanged
            EXPECT_EQ(d.year, 1999) << c.text;
        }
        sqdate s = {1999, 1, 1};
        EXPECT_EQ(sqdate_fromstr(c.text, &s), c.result) << c.text;
    }
    // The front part alone parses, as the table shows; the 30 blanks behind it, 38 characters in
    // all, make it refused.
    std::string tooLong = "5.3.2006" + std::string(30, ' ');
    btdate d = {1, 1, 1999};
    EXPECT_EQ(btdate_fromstr(tooLong.c_str(), &d), -1);
    gwdate g;
    gwinitdate(&g, 1, 2, 2003);
    EXPECT_EQ(gwstrtodate("x", &g), -1);
    EXPECT_EQ(gwdategetyear(&g), 2003);
    EXPECT_EQ(gwstrtodate("31.12.2010", &g), 0);
    EXPECT_EQ(g.day, 31);
    EXPECT_EQ(gwdategetyear(&g), 2010);
}

TEST(BtDate, AddingDays) {
    // Zero and negative counts leave the date alone, as does a month of 13. 1900 has no 29
    // February, so the Gregorian rule applies. From 2000 to 2010, 3653 is 10 * 365 plus the leap
    // days of 2000, 2004 and 2008.
    struct Case { btdate from; int days; btdate to; } cases[] = {
        {{31, 1, 2006}, 1, {1, 2, 2006}},   {{31, 12, 2006}, 1, {1, 1, 2007}},
        {{30, 1, 2006}, 5, {4, 2, 2006}},   {{28, 2, 2004}, 1, {29, 2, 2004}},
        {{28, 2, 1900}, 1, {1, 3, 1900}},   {{1, 1, 2006}, 365, {1, 1, 2007}},
        {{5, 3, 2006}, 0, {5, 3, 2006}},    {{5, 3, 2006}, -3, {5, 3, 2006}},
        {{1, 1, 2000}, 3653, {1, 1, 2010}}, {{5, 13, 2006}, 10, {5, 13, 2006}},  // no such month
    };
    for (const Case& c : cases) {
        btdate d = c.from;
        btdate_plusdays(&d, c.days);
        EXPECT_EQ(btdate_cmp(&d, &c.to), 0) << int(c.from.day) << "." << int(c.from.month) << "." << c.from.year
                                              << " + " << c.days;
        // The year is signed in sqdate and unsigned in btdate, and a braced initialiser refuses
        // that narrowing without the cast.
        sqdate s = {static_cast<int16_t>(c.from.year), c.from.month, c.from.day};
        sqdate_plusdays(&s, c.days);
        EXPECT_EQ(s.day, c.to.day);
        EXPECT_EQ(s.year, c.to.year);
    }
}

TEST(BtDate, DifferencesAndComparison) {
    struct Case { int year; int days; } febs[] = {{2000, 29}, {2004, 29}, {1900, 28}, {2006, 28}};
    for (const Case& c : febs) {
        btdate feb = {1, 2, static_cast<uint16_t>(c.year)}, mar = {1, 3, static_cast<uint16_t>(c.year)};
        // The result is the first date minus the second, so from 1 February to 1 March it equals
        // the length of February.
        EXPECT_EQ(btdate_diffindays(&mar, &feb), c.days) << c.year;
        EXPECT_EQ(btdate_diffindays(&feb, &mar), -c.days) << c.year;
    }
    btdate a = {15, 6, 1998}, b = {3, 2, 2006};
    // Seven years to 15 June 2005 are 7 * 365 + 2 = 2557 days, and 233 more lead to 3 February
    // 2006.
    EXPECT_EQ(btdate_diffindays(&b, &a), 2790);
    EXPECT_EQ(btdate_diffindays(&a, &b), -2790);
    EXPECT_EQ(btdate_diffindays(&a, &a), 0);
    // Adding the difference gets from one to the other.
    btdate step = a;
    // This works only from the earlier date to the later, since btdate_plusdays ignores negative
    // counts.
    btdate_plusdays(&step, btdate_diffindays(&b, &a));
    EXPECT_EQ(btdate_cmp(&step, &b), 0);
    // The earlier date has the larger day and month, so this passes only if the year is compared
    // first.
    EXPECT_LT(btdate_cmp(&a, &b), 0);
    EXPECT_GT(btdate_cmp(&b, &a), 0);
    sqdate s1 = {1998, 6, 15}, s2 = {2006, 2, 3};
    EXPECT_EQ(sqdate_diffindays(&s2, &s1), 2790);
    EXPECT_LT(sqdate_cmp(&s1, &s2), 0);
}

TEST(GwDate, SortsAsBytes) {
    gwdate a, b;
    gwinitdate(&a, 31, 12, 2005);
    gwinitdate(&b, 1, 1, 2006);
    // Byte order equals date order only while the year's high byte comes first, then its low byte,
    // ahead of month and day. Here 2005 is 07 D5 and 2006 is 07 D6, which decides before the
    // larger month and day of the earlier date count.
    EXPECT_LT(std::memcmp(&a, &b, 4), 0);
    EXPECT_EQ(a.yearHigh, 2005 >> 8);
    EXPECT_EQ(a.yearLow, 2005 & 0xFF);
    btdate bt;
    gwdatetobtdate(&b, &bt);
    EXPECT_EQ(bt.year, 2006);
    EXPECT_EQ(bt.month, 1);
    gwdate back;
    btdatetogwdate(&bt, &back);
    EXPECT_EQ(std::memcmp(&back, &b, 4), 0);
    gwtoday(&a);
    btdate today;
    btdate_today(&today);
    EXPECT_EQ(gwdategetyear(&a), today.year);
    // The weekday depends on when the test runs, so only its range can be checked.
    int weekday = gwdayofweek();
    EXPECT_GE(weekday, 0);
    EXPECT_LE(weekday, 6);
}
