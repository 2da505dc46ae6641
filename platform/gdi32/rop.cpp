// The raster operations applied to pixels: the sixteen binary operations of SetROP2 and the 256
// ternary operations of BitBlt (pattern, source, destination).
#include "gdi32/gdi32_internal.h"

namespace winport {
namespace gdi32 {

uint32_t Rop2(int mode, uint32_t p, uint32_t d) {
    switch (mode) {
    case R2_COPYPEN: return p;
    case R2_XORPEN: return (p ^ d) & 0xFFFFFF;
    case R2_NOT: return ~d & 0xFFFFFF;
    case R2_NOP: return d;
    default: break;
    }
    // The mode's code minus one is the truth table of the result for (pen, destination) bits:
    // bit (2 * pen + destination).
    unsigned c = (unsigned)(mode - 1) & 15;
    uint32_t r = 0;
    if (c & 1) r |= ~p & ~d;
    if (c & 2) r |= ~p & d;
    if (c & 4) r |= p & ~d;
    if (c & 8) r |= p & d;
    return r & 0xFFFFFF;
}

uint32_t Rop3(DWORD rop, uint32_t p, uint32_t s, uint32_t d) {
    unsigned code = (rop >> 16) & 0xFF;
    switch (code) {
    case 0xCC: return s;
    case 0xF0: return p;
    case 0x00: return 0;
    case 0xFF: return 0xFFFFFF;
    case 0x55: return ~d & 0xFFFFFF;
    case 0x66: return (s ^ d) & 0xFFFFFF;
    case 0x88: return s & d;
    case 0xEE: return s | d;
    case 0x5A: return (p ^ d) & 0xFFFFFF;
    default: break;
    }
    // The code is the truth table over bit (4 * pattern + 2 * source + destination).
    uint32_t r = 0;
    for (unsigned i = 0; i < 8; ++i) {
        if (!(code & (1u << i))) continue;
        uint32_t t = ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
        r |= t;
    }
    return r & 0xFFFFFF;
}

}  // namespace gdi32
}  // namespace winport
