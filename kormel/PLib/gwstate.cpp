// The gw library's process-wide state and gwinit, which sets it afresh for a module; the window
// titles, the help call and the modal dialogs that use it.
#include "PLib/gwstate.h"

#include "PLib/gwutil.h"

#include <cstdio>
#include <cstring>

HWND gw_hwnd = nullptr;
const char* gw_szAppname = nullptr;
const char* gw_szHelpfilename = nullptr;
char gw_szWorkfilename[MAX_PATH] = "";

namespace {
HINSTANCE gwModule = nullptr;
UINT gwHelpMessage = 0;

constexpr int kTitleLength = 255;     // characters of a window title
constexpr int kWorkfileShown = 259;   // characters of the work-file name in a window header
}  // namespace

char* gwinit(HINSTANCE module) {
    gwModule = module;
    gw_hwnd = nullptr;
    gw_szAppname = nullptr;
    gw_szHelpfilename = nullptr;
    gw_szWorkfilename[0] = '\0';
    gwHelpMessage = 0;
    return gw_szWorkfilename;
}

HINSTANCE gwinstance() { return gwModule; }

UINT& gwhelpmessage() { return gwHelpMessage; }

INT_PTR gwrunmodaldlg(HWND owner, WORD templateId, DLGPROC procedure) {
    return DialogBoxParamA(gwModule, MAKEINTRESOURCEA(templateId), owner, procedure, 0);
}

BOOL gwcallhelp(HWND window, int stringId) {
    if (!gw_szHelpfilename) return FALSE;
    char keyword[256];
    lstrcpynA(keyword, gwstrID(static_cast<unsigned>(stringId)), sizeof keyword);
    return WinHelpA(window, gw_szHelpfilename, HELP_KEY, reinterpret_cast<ULONG_PTR>(keyword));
}

BOOL gwrenamewindow(HWND window, const char* first, const char* second) {
    char title[kTitleLength + 1];
    std::snprintf(title, sizeof title, "%s - %s", first ? first : "", second ? second : "");
    return SetWindowTextA(window, title);
}

char* gwwindowheader(char* dst, int size) {
    if (!dst || size < 1) return dst;
    if (gw_szWorkfilename[0])
        std::snprintf(dst, static_cast<size_t>(size), "%s - %.*s", gw_szAppname ? gw_szAppname : "", kWorkfileShown,
                      gw_szWorkfilename);
    else
        std::snprintf(dst, static_cast<size_t>(size), "%s", gw_szAppname ? gw_szAppname : "");
    return dst;
}

BOOL gwrenamemainwindow() { return gwrenamewindow(gw_hwnd, gw_szAppname, gw_szWorkfilename); }
