// The user's configuration folder of the layer and safe file replacement; see userconfig.h.
#include "common/userconfig.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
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
    if (mkdir(folder.c_str(), mode) != 0 && errno != EEXIST) return errno;
    return 0;
}

int ReplaceFile(const std::string& path, const std::string& content, mode_t mode) {
    size_t slash = path.find_last_of('/');
    std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string temp = (slash == std::string::npos ? std::string() : folder) + ".winport-" + name + ".XXXXXX";
    int fd = mkstemp(&temp[0]);
    if (fd < 0) return errno;
    int rc = 0;
    const char* p = content.data();
    size_t left = content.size();
    while (left > 0 && rc == 0) {
        ssize_t n = write(fd, p, left);
        if (n < 0) {
            if (errno != EINTR) rc = errno;
        } else {
            p += n;
            left -= static_cast<size_t>(n);
        }
    }
    if (rc == 0 && fchmod(fd, mode) != 0) rc = errno;
    if (rc == 0 && fsync(fd) != 0) rc = errno;
    if (close(fd) != 0 && rc == 0) rc = errno;
    if (rc == 0 && rename(temp.c_str(), path.c_str()) != 0) rc = errno;
    if (rc != 0) {
        unlink(temp.c_str());
        return rc;
    }
    // Make the rename itself durable.
    int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return 0;
}

}  // namespace winport
