// WinHelp over HTML pages: the help file "X.hlp" stands for the folder "X" beside it, which
// holds a page per context ("<n>.html") and the contents page ("index.html"). A page that
// exists is opened with the desktop's opener through the spawn seam; HELP_QUIT has no viewer
// of ours to close and answers TRUE.
#include <windows.h>
#include <winport.h>
#include <winport_shell.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

BOOL WinHelpA(HWND, LPCSTR helpFile, UINT command, ULONG_PTR data) {
    if (command == HELP_QUIT) return TRUE;
    if (!helpFile || !*helpFile) return FALSE;
    std::string folder = winport::NativePath(helpFile);
    size_t slash = folder.find_last_of('/'), dot = folder.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) folder.erase(dot);
    std::string page;
    switch (command) {
    case HELP_CONTEXT:
    case HELP_CONTEXTPOPUP: page = std::to_string(static_cast<unsigned long>(data)) + ".html"; break;
    case HELP_FINDER:
    case HELP_CONTENTS: page = "index.html"; break;
    default: return FALSE;
    }
    std::string path = folder + "/" + page;
    if (path[0] != '/') {
        char here[4096];
        path = std::string(getcwd(here, sizeof here) ? here : "") + "/" + path;
    }
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return FALSE;
    return winport::Spawn({"xdg-open", path}) ? TRUE : FALSE;
}
