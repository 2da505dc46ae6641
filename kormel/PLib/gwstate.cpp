// The gw library's process-wide state and gwinit, which sets it afresh for a module.
#include "PLib/gwstate.h"

HWND gw_hwnd = nullptr;
const char* gw_szAppname = nullptr;
const char* gw_szHelpfilename = nullptr;
char gw_szWorkfilename[MAX_PATH] = "";

namespace {
HINSTANCE gwModule = nullptr;
}

char* gwinit(HINSTANCE module) {
    gwModule = module;
    gw_hwnd = nullptr;
    gw_szAppname = nullptr;
    gw_szHelpfilename = nullptr;
    gw_szWorkfilename[0] = '\0';
    // The common dialogs' help-message number, once they register it, is cleared here too.
    return gw_szWorkfilename;
}

HINSTANCE gwinstance() { return gwModule; }
