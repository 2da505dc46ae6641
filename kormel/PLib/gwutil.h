// Small utilities of the gw library: a table-driven pseudo-random number and a byte scrambler.
#pragma once

#include <windows.h>

// The next value of a fixed table of 100 values between 0 and 1 (the first position comes from
// the tick counter; after the 100th value the table starts again).
extern "C" ZEF_EXPORT float gwrandom();
// Scrambles length bytes in place with a keystream that starts afresh from seed; gwuncrypt with
// the same seed restores them.
extern "C" ZEF_EXPORT void gwcrypt(unsigned char* buffer, int length, unsigned seed);
extern "C" ZEF_EXPORT void gwuncrypt(unsigned char* buffer, int length, unsigned seed);
