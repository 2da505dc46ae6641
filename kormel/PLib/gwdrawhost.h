// What the gw drawing sources (gwgdi, gwdiagram, gwcurve) need of the library they are built
// into: memory blocks and error reports. The general library supplies them in gwdrawhost.cpp; a
// library that compiles the same sources into itself supplies its own three definitions.
#pragma once

#include <windows.h>

// Exported names of the gw drawing sources: exported from the general library; hidden inside a
// library that builds its own copy of them (it defines GW_DRAW_BUILT_IN).
#ifndef GW_DRAW_API
#ifdef GW_DRAW_BUILT_IN
#define GW_DRAW_API extern "C"
#else
#define GW_DRAW_API extern "C" ZEF_EXPORT
#endif
#endif

// A locked block of size bytes (the host's gw memory block), or null; the tag is bookkeeping.
void* gwdrawhost_alloc(unsigned size, LONG tag);
// Frees a block of gwdrawhost_alloc; null is ignored.
void gwdrawhost_free(void* block);
// Reports an error found at file:line; text names the function ("gwd_init(): ...").
void gwdrawhost_report(const char* file, int line, const char* text);
