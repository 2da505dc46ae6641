// Small utilities of the gw library: a table-driven pseudo-random number, a byte scrambler, a
// resource-string reader and a busy wait that keeps the thread's message queue looked at.
#pragma once

#include <windows.h>

// The next value of a fixed table of 100 values between 0 and 1 (the first position comes from
// the tick counter; after the 100th value the table starts again).
extern "C" ZEF_EXPORT float gwrandom();
// Scrambles length bytes in place with a keystream that starts afresh from seed; gwuncrypt with
// the same seed restores them.
extern "C" ZEF_EXPORT void gwcrypt(unsigned char* buffer, int length, unsigned seed);
extern "C" ZEF_EXPORT void gwuncrypt(unsigned char* buffer, int length, unsigned seed);

// The string resource with that number from the module given to gwinit, in a buffer of 255
// characters that the next call on this thread overwrites; an empty text when there is none.
extern "C" ZEF_EXPORT char* gwstrID(unsigned id);
// Waits until the tick counter reaches its start value plus milliseconds, peeking (without
// removing) at the thread's messages meanwhile; returns the final tick count.
extern "C" ZEF_EXPORT DWORD gwdelay(unsigned milliseconds);
