// ShellExecute: a document or a link opened with the desktop's opener ("xdg-open") through the
// spawn seam. Nothing a caller passes reaches a shell: the path is checked to exist and handed
// over absolute (so that no name is ever taken for an option), a link only when it begins with
// a scheme.
#include <shellapi.h>
#include <winport.h>
#include <winport_shell.h>

#include <cctype>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

HINSTANCE Answer(INT_PTR code) { return reinterpret_cast<HINSTANCE>(code); }

// "https://...", "mailto:...": letters, digits, '+', '-' and '.' before a colon, two at least
// (so that "C:\x" is a path).
bool IsLink(const std::string& text) {
    size_t colon = text.find(':');
    if (colon == std::string::npos || colon < 2 || !isalpha(static_cast<unsigned char>(text[0]))) return false;
    for (size_t i = 0; i < colon; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (!isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    return colon + 1 < text.size();
}

bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

}  // namespace

HINSTANCE ShellExecuteA(HWND, LPCSTR verb, LPCSTR file, LPCSTR, LPCSTR directory, INT) {
    if (!file || !*file) return Answer(SE_ERR_FNF);
    if (verb && *verb && strcasecmp(verb, "open") != 0 && strcasecmp(verb, "explore") != 0) return Answer(SE_ERR_NOASSOC);
    std::string target = file;
    if (!IsLink(target)) {
        std::string path = winport::NativePath(file);
        if (path.empty() || path[0] != '/') {
            std::string base;
            if (directory && *directory) {
                base = winport::NativePath(directory);
            } else {
                char here[4096];
                base = getcwd(here, sizeof here) ? here : "/";
            }
            path = base + "/" + path;
        }
        if (!Exists(path)) {
            size_t slash = path.find_last_of('/');
            std::string folder = slash == std::string::npos || slash == 0 ? "/" : path.substr(0, slash);
            return Answer(Exists(folder) ? SE_ERR_FNF : SE_ERR_PNF);
        }
        target = path;
    }
    return Answer(winport::Spawn({"xdg-open", target}) ? 42 : SE_ERR_NOASSOC);
}
