// The vocabulary of node codes that every whole-model operation shares: which codes hold points
// and which vectors, the converters' option word and filter sections, and the default eye.
#include "shapes.h"

namespace sorvel {

bool IsPointCode(int16_t t) {
    if (t == 99 || (t >= 1001 && t <= 1003) || t == 1031 || t == 1041 || (t >= 1101 && t <= 1929) || t == 1980)
        return true;
    if ((t >= 2001 && t <= 2003) || (t >= 2051 && t <= 2054) || (t >= 3001 && t <= 3003) || t == 3013) return true;
    switch (t) {
    case 2011: case 2021: case 2023: case 2024: case 2031: case 2033: case 2034: case 2041: case 2043:
    case 2044: case 2061: case 2063: case 2064: case 2501: case 2511: case 2513: case 2521: case 2531:
    case 2533: case 2541: case 2551: case 2553: case 2561: case 2563: case 2571: case 2581: case 2591:
    case 2601:
        return true;
    default:
        return false;
    }
}

bool IsVectorCode(int16_t t) {
    if (t >= 1930 && t <= 1949) return true;
    switch (t) {
    case 1032: case 1042: case 1043: case 1981: case 1982: case 2004: case 2012: case 2022: case 2032:
    case 2042: case 2062: case 2502: case 2503: case 2512: case 2514: case 2522: case 2532: case 2534:
    case 2542: case 2543: case 2552: case 2554: case 2555: case 2562: case 2572: case 2573: case 2592:
    case 2602: case 2603: case 2620: case 3012:
        return true;
    default:
        return false;
    }
}

int32_t OptionSegments(int32_t options) {
    if (options & 0x20) return 64;
    if (options & 0x10) return 48;
    if (options & 0x08) return 32;
    if (options & 0x04) return 24;
    return 16;
}

// A section starts at a 1995 node with the exclusion or the mask bit and runs to the next 1995
// node that starts none; that node is skipped with it.
int32_t SkipFilter(const gm_model* m, int32_t index, int16_t exclusionBit, int16_t maskBit) {
    auto starts = [&](const gm_node& n) { return (n.attr & (exclusionBit | maskBit)) != 0; };
    if (!starts(m->nodes[index])) return index + 1;
    int32_t j = index + 1;
    while (j < m->count && !(m->nodes[j].type == 1995 && !starts(m->nodes[j]))) ++j;
    return std::min(j + 1, m->count);
}

const gm_eyeinfo& DefaultEye() {
    static const gm_eyeinfo eye = [] {
        gm_eyeinfo e;
        const gm_vector view{0, 0, -1}, up{0, 1, 0};
        gm_eyeinfo_init(&e, &view, &up);
        return e;
    }();
    return eye;
}

}  // namespace sorvel
