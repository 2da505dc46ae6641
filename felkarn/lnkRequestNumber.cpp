// Request numbers: drawn from the counter by an interlocked step, one above the last, and never
// handed out twice; at the largest 32-bit number the counter stops instead of wrapping into
// numbers already used or negative.
#include "internal/lnkRequest.h"

#include <climits>

int lnkDrawRequestNumber(LONG volatile* counter) {
  for (;;) {
    const LONG last = InterlockedCompareExchange(counter, 0, 0);
    if (last >= INT_MAX || last < 1)
      return -1;
    if (InterlockedCompareExchange(counter, last + 1, last) == last)
      return last + 1;
  }
}
