// Small routines that the shape generators share: angle sums kept within -pi..pi, swaps of
// 16-bit values and flags, and the choice of a drawing pen among four edge pens.
#include "core/sorvel_internal.h"

namespace sorvel {

// a + b brought into -pi..pi (one turn at most).
double gm_angle_add(double a, double b) {
    double sum = a + b;
    if (b > 0 && sum > kPi) return sum - kTwoPi;
    if (b <= 0 && sum < -kPi) return sum + kTwoPi;
    return sum;
}

// a - b brought into -pi..pi (one turn at most).
double gm_angle_sub(double a, double b) {
    double difference = a - b;
    if (difference < -kPi) return difference + kTwoPi;
    if (difference > kPi) return difference - kTwoPi;
    return difference;
}

void gm_short_swap(int16_t* a, int16_t* b) {
    int16_t t = *a;
    *a = *b;
    *b = t;
}

// When exactly one of the two flags is set in the word, it is cleared and the other set.
void gm_flags_swap(int16_t* word, int16_t flagA, int16_t flagB) {
    bool hasA = (*word & flagA) != 0;
    bool hasB = (*word & flagB) != 0;
    if (hasA == hasB) return;
    *word = static_cast<int16_t>((*word & ~(flagA | flagB)) | (hasA ? flagB : flagA));
}

// p1 when it draws (not 0, 98 or 99); else the first drawing pen of p2..p4; else 98 when p1 or
// one of the others is 98; else 99.
int16_t gm_pen_choose(int16_t p1, int16_t p2, int16_t p3, int16_t p4) {
    auto draws = [](int16_t pen) { return pen != 0 && pen != GM_PEN_HIDDEN && pen != GM_PEN_AUX; };
    if (draws(p1)) return p1;
    for (int16_t pen : {p2, p3, p4})
        if (draws(pen)) return pen;
    if (p1 == GM_PEN_HIDDEN) return GM_PEN_HIDDEN;
    for (int16_t pen : {p2, p3, p4})
        if (pen == GM_PEN_HIDDEN) return GM_PEN_HIDDEN;
    return GM_PEN_AUX;
}

}  // namespace sorvel
