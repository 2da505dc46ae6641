// This library's side of the gw drawing sources it compiles in (the diagram plotter, smooth
// curves and GDI helpers of the general library): their blocks are this library's gw blocks,
// which tell the user when memory runs out; their error reports are dropped, as this library
// reports through its results.
#include "PLib/gwdrawhost.h"

#include "gw.h"

void* gwdrawhost_alloc(unsigned size, LONG) { return zrd114::gwGmalloc(size); }

void gwdrawhost_free(void* block) { zrd114::gwGfree(block); }

void gwdrawhost_report(const char*, int, const char*) {}
