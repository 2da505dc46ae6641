// Duct sizes: a rectangular connection (width b by height h) or a round one (diameter b), in mm,
// and the ovuds_ functions that test, copy, print, parse, compare and measure them.
#pragma once

#include "zrflowdata.h"

#pragma pack(push, 2)
struct ovuductsizetype {
    int16_t kind;  // 1 rectangular, 0 round
    int16_t b;     // width, or the diameter of a round duct (mm)
    int16_t h;     // height (mm); equal to b for a round duct read from text
};
#pragma pack(pop)
static_assert(sizeof(ovuductsizetype) == 6, "duct size layout");

// Flags are 1 (true) or 0. The tests and the printing take every kind but 1 as round, the
// measuring functions every kind but 0 as rectangular.
ZRAPI int16_t ovuds_is_rectangular(const ovuductsizetype* size);
ZRAPI int16_t ovuds_is_circular(const ovuductsizetype* size);
ZRAPI void ovuds_copy(ovuductsizetype* destination, const ovuductsizetype* source);
// Exchanges b and h.
ZRAPI void ovuds_swap(ovuductsizetype* size);
// Writes "BxH" (rectangular) or "B" into text (room for 13 characters); returns text.
ZRAPI char* ovuds_sprintf(const ovuductsizetype* size, char* text);
// Reads "BxH", "BXH" or "B" from text, which is changed in place: its first "X" becomes "x" and
// it is cut at the first "x". 0 when read, -1 when not (kind and h are then left alone).
ZRAPI int16_t ovuds_sscanf(char* text, ovuductsizetype* size);
// 1 when kind, b and h are all equal.
ZRAPI int16_t ovuds_equal_size(const ovuductsizetype* a, const ovuductsizetype* b);
// 1 when the larger side of a is at least the larger side of b.
ZRAPI int16_t ovuds_greater_b_or_h(const ovuductsizetype* a, const ovuductsizetype* b);
// Equivalent diameter in mm (round: b; else sqrt(4 b h / pi), 0 when that is below 0.001).
ZRAPI float ovuds_dekv(const ovuductsizetype* size);
// Hydraulic diameter in mm (round: b; else 4 b h / (2 b + 2 h), 0 for a divisor below 1e-6).
ZRAPI float ovuds_dhydr(const ovuductsizetype* size);
// Diagonal in whole mm (round: b).
ZRAPI int16_t ovuds_diagonal(const ovuductsizetype* size);
// Cross-section area in m2.
ZRAPI double ovuds_m2(const ovuductsizetype* size);
// Air velocity in m/s of an airflow in l/s; 0 when the area is not above 1e-6.
ZRAPI double ovuds_vms(const ovuductsizetype* size, double airflow);
