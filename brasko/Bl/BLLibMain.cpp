// What the library does when a process loads it: memory tracking off (its allocations are the
// interface objects and the texts handed out) and the database engine's thread check on, since
// the web link uses instances on several threads at once.
#include "PLib/MemoryTrack.h"
#include "vorda.h"

namespace {

struct BraskoLibrary {
  BraskoLibrary() {
    MT_SetMode(false, false);
    vdenablethreadcheck();
  }
};

const BraskoLibrary library;

}  // namespace
