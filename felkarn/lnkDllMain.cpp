// The web link library's entry: at load the library takes its own folder as the program folder
// (the databases and the log file lie beside it), switches memory tracking off and starts the
// request list; at unload the list lock goes.
#include "internal/lnkRequest.h"

#include "PLib/MemoryTrack.h"
#include "PLib/gwstate.h"

namespace {

HMODULE libraryModule = nullptr;

struct lnkLibrary {
  lnkLibrary() {
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&libraryModule), &libraryModule);
    gwinit(libraryModule);
    MT_SetMode(false, false);
    lnkStartList();
  }
  ~lnkLibrary() { lnkStopList(); }
};

const lnkLibrary library;

}  // namespace
