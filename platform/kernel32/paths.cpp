// Folders and path names: the temporary and current folders, full path names, the Windows file
// search (SearchPath) and unique temporary file names. Paths handed out use "\".
#include "kernel32/kernel32_internal.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::string CurrentFolder() {
    char path[PATH_MAX];
    if (!getcwd(path, sizeof path)) return "/";
    return path;
}

bool IsFile(const std::string& native) {
    struct stat st;
    return stat(native.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool IsFolder(const std::string& native) {
    struct stat st;
    return stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<std::string> Split(const std::string& list, char separator) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(separator, start);
        if (end == std::string::npos) end = list.size();
        if (end > start) out.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// Copies a full path out as CopyOutOrNeeded does and points filePart at its last element.
DWORD CopyOutPath(const std::string& native, DWORD size, LPSTR buffer, LPSTR* filePart) {
    std::string text = winport::SystemPath(native);
    DWORD result = winport::kernel32::CopyOutOrNeeded(text, buffer, size);
    if (filePart && result < size) {
        size_t slash = text.rfind('\\');
        *filePart = slash == std::string::npos ? buffer : (slash + 1 < text.size() ? buffer + slash + 1 : nullptr);
    }
    return result;
}

}  // namespace

namespace winport {
namespace kernel32 {

DWORD CopyOutOrNeeded(const std::string& text, LPSTR buffer, DWORD size) {
    if (!buffer || text.size() + 1 > size) return static_cast<DWORD>(text.size() + 1);
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<DWORD>(text.size());
}

std::string Native(LPCSTR path) { return winport::NativePath(path); }

std::string FolderOf(const std::string& native) {
    size_t slash = native.rfind('/');
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : native.substr(0, slash));
}

std::string AbsoluteNative(const std::string& native) {
    std::string whole = !native.empty() && native[0] == '/' ? native : CurrentFolder() + "/" + native;
    bool trailing = whole.size() > 1 && whole.back() == '/';
    std::vector<std::string> parts;
    for (const std::string& part : Split(whole, '/')) {
        if (part == ".") continue;
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::string out;
    for (const std::string& part : parts) out += "/" + part;
    if (out.empty()) return "/";
    if (trailing) out += "/";
    return out;
}

}  // namespace kernel32
}  // namespace winport

// The temporary folder: $TMPDIR, else /tmp, absolute, with a closing "\".
WINPORT_API DWORD GetTempPathA(DWORD size, LPSTR buffer) {
    const char* env = std::getenv("TMPDIR");
    std::string folder = env && *env ? winport::kernel32::AbsoluteNative(env) : std::string("/tmp");
    if (folder.back() != '/') folder += '/';
    return winport::kernel32::CopyOutOrNeeded(winport::SystemPath(folder), buffer, size);
}

WINPORT_API DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer) {
    return winport::kernel32::CopyOutOrNeeded(winport::SystemPath(CurrentFolder()), buffer, size);
}

WINPORT_API BOOL SetCurrentDirectoryA(LPCSTR pathName) {
    if (!pathName || !*pathName) return winport::kernel32::Fail(ERROR_INVALID_PARAMETER);
    if (chdir(winport::kernel32::Native(pathName).c_str()) != 0) {
        if (errno == ENOENT) return winport::kernel32::Fail(ERROR_FILE_NOT_FOUND);
        if (errno == ENOTDIR) return winport::kernel32::Fail(ERROR_DIRECTORY);
        return winport::kernel32::FailErrno();
    }
    return TRUE;
}

// The absolute form of a name, relative to the current folder; the file need not exist.
WINPORT_API DWORD GetFullPathNameA(LPCSTR fileName, DWORD size, LPSTR buffer, LPSTR* filePart) {
    if (!fileName || !*fileName) return winport::kernel32::Fail(ERROR_INVALID_NAME);
    return CopyOutPath(winport::kernel32::AbsoluteNative(winport::kernel32::Native(fileName)), size, buffer, filePart);
}

// Finds a file as Windows does. An absolute name, or one that starts with ".\" or "..\", is
// only checked where it points. Otherwise the name (which may hold folders) is looked for in
// the folders of path (separated by ";"), or, without a path, in the program's folder, the
// current folder and the folders of $PATH. The extension is added when the name has
// none. Returns as GetFullPathName; 0 with ERROR_FILE_NOT_FOUND when nothing is found.
WINPORT_API DWORD SearchPathA(LPCSTR path, LPCSTR fileName, LPCSTR extension, DWORD size, LPSTR buffer,
                              LPSTR* filePart) {
    if (!fileName || !*fileName) return winport::kernel32::Fail(ERROR_INVALID_PARAMETER);
    std::string name = winport::kernel32::Native(fileName);
    size_t slash = name.rfind('/');
    std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
    if (extension && *extension && last.find('.') == std::string::npos) name += extension;

    std::vector<std::string> candidates;
    bool pointed = name[0] == '/' || name.compare(0, 2, "./") == 0 || name.compare(0, 3, "../") == 0;
    if (pointed) {
        candidates.push_back(name);
    } else {
        std::vector<std::string> folders;
        if (path && *path) {
            folders = Split(winport::kernel32::Native(path), ';');
        } else {
            std::string program = winport::kernel32::ProgramPath();
            size_t end = program.rfind('/');
            if (end != std::string::npos) folders.push_back(end == 0 ? "/" : program.substr(0, end));
            folders.push_back(CurrentFolder());
            const char* env = std::getenv("PATH");
            if (env) {
                std::vector<std::string> more = Split(env, ':');
                folders.insert(folders.end(), more.begin(), more.end());
            }
        }
        for (const std::string& folder : folders) candidates.push_back(folder + "/" + name);
    }
    for (const std::string& candidate : candidates)
        if (IsFile(candidate)) return CopyOutPath(winport::kernel32::AbsoluteNative(candidate), size, buffer, filePart);
    return winport::kernel32::Fail(ERROR_FILE_NOT_FOUND);
}

// "<path>\<prefix, up to 3 characters><hex number>.TMP". A non-zero unique number (its low 16
// bits) is only put into the name and returned. With 0 the layer picks numbers until it creates
// a file that did not exist (an exclusive create, as mkstemp makes it), and returns the number
// used.
WINPORT_API UINT GetTempFileNameA(LPCSTR pathName, LPCSTR prefix, UINT unique, LPSTR tempFileName) {
    if (!pathName || !tempFileName) return winport::kernel32::Fail(ERROR_INVALID_PARAMETER);
    std::string folder = winport::kernel32::Native(pathName);
    if (folder.empty()) folder = ".";
    if (!IsFolder(folder)) return winport::kernel32::Fail(ERROR_DIRECTORY);
    if (folder.back() != '/') folder += '/';
    std::string start = folder + std::string(prefix ? prefix : "").substr(0, 3);

    auto nameOf = [&](UINT number) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "%X", number & 0xFFFFu);
        return start + hex + ".TMP";
    };
    auto store = [&](const std::string& native) {
        std::string text = winport::SystemPath(native);
        if (text.size() + 1 > MAX_PATH) return false;
        std::memcpy(tempFileName, text.c_str(), text.size() + 1);
        return true;
    };

    if (unique != 0) {
        if (!store(nameOf(unique))) return winport::kernel32::Fail(ERROR_BUFFER_OVERFLOW);
        return unique;
    }
    if (nameOf(0xFFFF).size() + 1 > MAX_PATH) return winport::kernel32::Fail(ERROR_BUFFER_OVERFLOW);
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    UINT first = static_cast<UINT>((now.tv_nsec / 1000) ^ getpid()) & 0xFFFFu;
    for (UINT i = 0; i < 0x10000u; ++i) {
        UINT number = (first + i) & 0xFFFFu;
        if (number == 0) continue;
        std::string native = nameOf(number);
        int fd = open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0) {
            close(fd);
            store(native);
            return number;
        }
        if (errno != EEXIST) return winport::kernel32::FailErrno();
    }
    return winport::kernel32::Fail(ERROR_FILE_EXISTS);
}
