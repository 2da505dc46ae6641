// Duct sizes: tests, copying, text form and the measures of a rectangular or round duct.
#include "ovuductsize.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

// Reads, writes, compares and measures duct sizes in millimetres. Kind 1 is a rectangle of b by h;
// kind 0 is round with its diameter in b. The functions share no state, and the velocity builds on
// the area.
ZRAPI int16_t ovuds_is_rectangular(const ovuductsizetype* size) { return size->kind == 1 ? 1 : 0; }

ZRAPI int16_t ovuds_is_circular(const ovuductsizetype* size) { return size->kind != 1 ? 1 : 0; }

ZRAPI void ovuds_copy(ovuductsizetype* destination, const ovuductsizetype* source) { *destination = *source; }

ZRAPI void ovuds_swap(ovuductsizetype* size) {
    const int16_t b = size->b;
    size->b = size->h;
    size->h = b;
}

// The text needs room for 14 characters, two signed five-digit numbers, the x and the terminator.
ZRAPI char* ovuds_sprintf(const ovuductsizetype* size, char* text) {
    if (size->kind == 1) std::sprintf(text, "%hdx%hd", size->b, size->h);
    else std::sprintf(text, "%hd", size->b);
    return text;
}

// Needs writable text: the x is overwritten to split the numbers, so "200X100" gives 200 by 100
// and leaves "200" in the buffer.
ZRAPI int16_t ovuds_sscanf(char* text, ovuductsizetype* size) {
    char* upper = std::strchr(text, 'X');
    if (upper) *upper = 'x';
    char* x = std::strchr(text, 'x');
    if (x) {
        *x = '\0';
        if (std::sscanf(text, "%hd", &size->b) != 1) return -1;
        int16_t h;
        if (std::sscanf(x + 1, "%hd", &h) != 1) return -1;
        size->h = h;
        size->kind = 1;
        return 0;
    }
    if (std::sscanf(text, "%hd", &size->b) != 1) return -1;
    size->kind = 0;
    // Keeps h defined for round sizes, since ovuds_equal_size compares it as well.
    size->h = size->b;
    return 0;
}

ZRAPI int16_t ovuds_equal_size(const ovuductsizetype* a, const ovuductsizetype* b) {
    return a->kind == b->kind && a->b == b->b && a->h == b->h ? 1 : 0;
}

// One side of a reaching the larger side of b is enough, and equality counts: 300x100 against
// 200x250 gives 1.
ZRAPI int16_t ovuds_greater_b_or_h(const ovuductsizetype* a, const ovuductsizetype* b) {
    const int16_t larger = std::max(b->b, b->h);
    return a->b >= larger || a->h >= larger ? 1 : 0;
}

// Diameter of the circle with the same area: 200x100 gives about 159.6.
ZRAPI float ovuds_dekv(const ovuductsizetype* size) {
    if (size->kind == 0) return size->b;
    const float x = 4.0f * size->b * size->h / 3.1415927f;
    return x < 0.001f ? 0.0f : std::sqrt(x);
}

// Four times the area over the perimeter: 200x100 gives 133.3, and zero sides give 0 instead of a
// division by zero.
ZRAPI float ovuds_dhydr(const ovuductsizetype* size) {
    if (size->kind == 0) return size->b;
    const float divisor = 2.0f * size->b + 2.0f * size->h;
    return divisor < 1e-6f ? 0.0f : 4.0f * size->b * size->h / divisor;
}

ZRAPI int16_t ovuds_diagonal(const ovuductsizetype* size) {
    if (size->kind == 0) return size->b;
    const double squares = static_cast<double>(size->b) * size->b + static_cast<double>(size->h) * size->h;
    if (squares < 0.5) return 0;
    // Sides near the 16-bit limit have a diagonal beyond it: it saturates.
    return static_cast<int16_t>(std::min(std::floor(std::sqrt(squares) + 0.5), 32767.0));
}

ZRAPI double ovuds_m2(const ovuductsizetype* size) {
    if (size->kind == 0) return 0.785398163375 * (size->b / 1000.0) * (size->b / 1000.0);
    return (size->b / 1000.0) * (size->h / 1000.0);
}

// Litres per second become cubic metres first: 100 through 200x100 is 0.1 / 0.02 = 5 m/s.
ZRAPI double ovuds_vms(const ovuductsizetype* size, double airflow) {
    const double area = ovuds_m2(size);
    return area > 1e-6 ? airflow / 1000.0 / area : 0.0;
}
