// Small utilities of the gw library: the table-driven pseudo-random number and the byte
// scrambler pair.
#include "PLib/gwutil.h"

#include "PLib/gwstate.h"

#include <cstdio>
#include <cstring>

namespace {

// Values between 0 and 1 with three decimals, taken in turn.
const float kRandomTable[100] = {
    0.985f, 0.402f, 0.651f, 0.122f, 0.555f, 0.071f, 0.911f, 0.323f, 0.562f, 0.069f,
    0.246f, 0.443f, 0.191f, 0.561f, 0.778f, 0.201f, 0.682f, 0.211f, 0.318f, 0.366f,
    0.284f, 0.464f, 0.403f, 0.802f, 0.173f, 0.654f, 0.756f, 0.672f, 0.596f, 0.197f,
    0.104f, 0.106f, 0.475f, 0.544f, 0.394f, 0.606f, 0.527f, 0.906f, 0.675f, 0.457f,
    0.604f, 0.622f, 0.481f, 0.926f, 0.203f, 0.986f, 0.462f, 0.427f, 0.971f, 0.009f,
    0.904f, 0.709f, 0.177f, 0.245f, 0.743f, 0.193f, 0.146f, 0.336f, 0.557f, 0.455f,
    0.562f, 0.513f, 0.195f, 0.644f, 0.856f, 0.986f, 0.093f, 0.130f, 0.854f, 0.104f,
    0.943f, 0.613f, 0.471f, 0.088f, 0.006f, 0.709f, 0.464f, 0.541f, 0.523f, 0.797f,
    0.736f, 0.621f, 0.373f, 0.678f, 0.666f, 0.594f, 0.807f, 0.504f, 0.038f, 0.516f,
    0.112f, 0.967f, 0.175f, 0.542f, 0.898f, 0.742f, 0.932f, 0.297f, 0.230f, 0.916f,
};
int randomPosition = -1;  // before the first call

// The scrambler's keystream: a fixed table taken cyclically, plus the seed, reduced to 0..250.
const unsigned kKeyTable[16] = {17, 211, 73, 5, 142, 99, 31, 187, 64, 233, 11, 158, 89, 201, 46, 127};
const unsigned char kMask = 0xA5;

unsigned char Key(int position, unsigned seed) { return (unsigned char)((kKeyTable[position % 16] + seed) % 251u); }

}  // namespace

float gwrandom() {
    if (randomPosition < 0) {
        // The first position comes from the tick counter: its units digit becomes the tens.
        char digits[16];
        int n = snprintf(digits, sizeof digits, "%u", (unsigned)GetTickCount());
        randomPosition = n < 3 ? 0 : (digits[n - 1] - '0') * 10 + (digits[n - 2] - '0');
    } else {
        randomPosition = randomPosition >= 99 ? 0 : randomPosition + 1;
    }
    return kRandomTable[randomPosition];
}

void gwcrypt(unsigned char* buffer, int length, unsigned seed) {
    for (int i = 0; i < length; ++i) buffer[i] = (unsigned char)((buffer[i] + Key(i, seed)) ^ kMask);
}

void gwuncrypt(unsigned char* buffer, int length, unsigned seed) {
    for (int i = 0; i < length; ++i) buffer[i] = (unsigned char)((buffer[i] ^ kMask) - Key(i, seed));
}

char* gwstrID(unsigned id) {
    thread_local char text[256];
    if (LoadStringA(gwinstance(), id, text, 255) <= 0) text[0] = '\0';
    return text;
}

DWORD gwdelay(unsigned milliseconds) {
    const DWORD start = GetTickCount();
    DWORD now = start;
    MSG msg;
    // Unsigned differences keep the wait right across the counter's wrap-around.
    while (now - start < milliseconds) {
        PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
        now = GetTickCount();
    }
    return now;
}
