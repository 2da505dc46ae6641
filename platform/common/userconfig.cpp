// The user's configuration folder of the layer and safe file replacement; see userconfig.h.
#include "common/userconfig.h"

#include <winport.h>

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace winport {

std::string UserConfigFolder() {
    // The base-directory rules ignore relative values.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/') return std::string(config) + "/winport";
    const char* home = std::getenv("HOME");
    std::string base;
    if (home && home[0] == '/') {
        base = home;
    } else {
        struct passwd entry;
        struct passwd* found = nullptr;
        char buffer[4096];
        if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir)
            base = found->pw_dir;
    }
    if (base.empty()) return std::string();
    return base + "/.config/winport";
}

int MakeFolders(const std::string& folder, mode_t mode) {
    if (folder.empty()) return ENOENT;
    struct stat st;
    if (stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    size_t slash = folder.find_last_of('/');
    if (slash != std::string::npos && slash > 0) {
        int rc = MakeFolders(folder.substr(0, slash), mode);
        if (rc != 0) return rc;
    }
    if (mkdir(folder.c_str(), mode) != 0) return errno == EEXIST ? 0 : errno;
    // The new folder's name survives a power loss only once its parent is synced; the values a
    // store then writes into it would vanish with it.
    return SyncFolderOf(folder.c_str());
}

int ReplaceFile(const std::string& path, const std::string& content, mode_t mode) {
    return ReplaceFileContents(path, content, static_cast<int>(mode));
}

}  // namespace winport
