// The general library's side of the gw drawing sources: their memory blocks are the library's
// gw blocks, their errors go through the diagnostics class.
#include "PLib/gwdrawhost.h"

#include "PLib/PDebug.h"
#include "PLib/gwmemory.h"

void* gwdrawhost_alloc(unsigned size, LONG tag) { return gwGmalloc(size, tag); }

void gwdrawhost_free(void* block) { gwGfree(block); }

void gwdrawhost_report(const char* file, int line, const char* text) {
    PDebug::SetFileLine(file, line);
    PDebug::AfterReport(PDebug::Error(PDebug::FormatOutputString("PLib: %s", text)), false, -1);
}
