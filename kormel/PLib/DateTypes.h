// Compact date records of the gw library and the day arithmetic on them: btdate (day, month,
// year in 4 bytes), sqdate (three 16-bit numbers) and gwdate (4 bytes that sort as raw bytes:
// year high, year low, month, day). Text form: day and month in two places, zero-padded, the
// year in four places (blank-padded), joined by points ("05.03.2006"); an all-zero record is "".
#pragma once

#include <windows.h>

#include <cstdint>

#pragma pack(push, 1)
typedef struct btdate {
    int8_t day;
    int8_t month;
    uint16_t year;
} btdate;

typedef struct sqdate {
    int16_t year;
    int16_t month;
    int16_t day;
} sqdate;

typedef struct gwdate {
    uint8_t yearHigh;
    uint8_t yearLow;
    uint8_t month;
    uint8_t day;
} gwdate;
#pragma pack(pop)
static_assert(sizeof(btdate) == 4, "btdate is 4 bytes");
static_assert(sizeof(sqdate) == 6, "sqdate is 6 bytes");
static_assert(sizeof(gwdate) == 4, "gwdate is 4 bytes");

// out needs room for 16 characters (btdate) or 21 (sqdate) at the most.
extern "C" ZEF_EXPORT void btdate_today(btdate* date);
extern "C" ZEF_EXPORT char* btdate_tostr(const btdate* date, char* out);
// "d.m.y" with day and month of one or two characters: 0, or -1 (the record unchanged) when the
// text is not a date or longer than 31 characters. Values are kept without range checks.
extern "C" ZEF_EXPORT int btdate_fromstr(const char* text, btdate* date);
extern "C" ZEF_EXPORT int btdate_cmp(const btdate* a, const btdate* b);  // <0, 0, >0
extern "C" ZEF_EXPORT void btdate_plusdays(btdate* date, int days);     // days < 1: no change
extern "C" ZEF_EXPORT int btdate_diffindays(const btdate* a, const btdate* b);  // a - b in days

extern "C" ZEF_EXPORT void sqdate_today(sqdate* date);
extern "C" ZEF_EXPORT char* sqdate_tostr(const sqdate* date, char* out);
extern "C" ZEF_EXPORT int sqdate_fromstr(const char* text, sqdate* date);
extern "C" ZEF_EXPORT int sqdate_cmp(const sqdate* a, const sqdate* b);
extern "C" ZEF_EXPORT void sqdate_plusdays(sqdate* date, int days);
extern "C" ZEF_EXPORT int sqdate_diffindays(const sqdate* a, const sqdate* b);

extern "C" ZEF_EXPORT void gwinitdate(gwdate* date, BYTE day, BYTE month, int year);
extern "C" ZEF_EXPORT void gwtoday(gwdate* date);
extern "C" ZEF_EXPORT int16_t gwdategetyear(const gwdate* date);
extern "C" ZEF_EXPORT void gwdatetobtdate(const gwdate* from, btdate* to);
extern "C" ZEF_EXPORT void btdatetogwdate(const btdate* from, gwdate* to);
extern "C" ZEF_EXPORT char* gwdatetostr(const gwdate* date, char* out);
extern "C" ZEF_EXPORT int gwstrtodate(const char* text, gwdate* date);  // 0, or -1 (unchanged)
// Today's day of the week from the local clock: 0 Sunday ... 6 Saturday.
extern "C" ZEF_EXPORT int gwdayofweek();
