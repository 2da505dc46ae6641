// File searches: FindFirstFile / FindNextFile / FindClose over a folder's names, with "*" and
// "?" in the last path element ("*.*" matches every name, with or without a dot). Names are
// matched case-sensitively, as the file system keeps them; "." and ".." are listed first, as
// Windows lists them, and the other names follow in byte order.
#include "kernel32/kernel32_internal.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <mutex>
#include <sys/stat.h>
#include <vector>

namespace {

using winport::kernel32::KernelObject;

struct FindObject : KernelObject {
    FindObject() : KernelObject(Kind::Find) {}
    std::mutex lock;
    std::string folder;              // native, with a closing "/"
    std::vector<std::string> names;  // the matches, in the order they are handed out
    size_t next = 0;
};

// "*" matches any run of characters, "?" any one character, or none at the end of the name or
// before a dot (so "?.tx?" also finds "x.tx", as on Windows).
bool Matches(const char* pattern, const char* name) {
    for (; *pattern; ++pattern) {
        if (*pattern == '*') {
            while (pattern[1] == '*') ++pattern;
            for (const char* rest = name;; ++rest) {
                if (Matches(pattern + 1, rest)) return true;
                if (!*rest) return false;
            }
        }
        if (*pattern == '?') {
            if ((!*name || *name == '.') && Matches(pattern + 1, name)) return true;
            if (!*name) return false;
            ++name;
            continue;
        }
        if (*pattern != *name) return false;
        ++name;
    }
    return *name == '\0';
}

bool NameMatches(const std::string& pattern, const std::string& name) {
    if (pattern == "*.*" || pattern == "*") return true;
    return Matches(pattern.c_str(), name.c_str());
}

// Fills the record for a name; false when the entry has gone meanwhile or does not fit.
bool Describe(const std::string& folder, const std::string& name, WIN32_FIND_DATAA* data) {
    if (name.size() >= MAX_PATH) return false;
    std::string path = folder + name;
    struct stat st;
    if (stat(path.c_str(), &st) != 0 && lstat(path.c_str(), &st) != 0) return false;
    std::memset(data, 0, sizeof *data);
    data->dwFileAttributes = winport::kernel32::AttributesOf(st) | winport::kernel32::LinkAttribute(path);
    data->ftCreationTime = winport::kernel32::MakeFileTime(winport::kernel32::FileTimeFromTimespec(st.st_mtim));
    data->ftLastAccessTime = winport::kernel32::MakeFileTime(winport::kernel32::FileTimeFromTimespec(st.st_atim));
    data->ftLastWriteTime = winport::kernel32::MakeFileTime(winport::kernel32::FileTimeFromTimespec(st.st_mtim));
    uint64_t size = S_ISDIR(st.st_mode) ? 0 : static_cast<uint64_t>(st.st_size);
    data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data->nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFFu);
    std::memcpy(data->cFileName, name.c_str(), name.size() + 1);
    return true;
}

// Hands out the next match that still exists; false at the end.
bool Next(FindObject& find, WIN32_FIND_DATAA* data) {
    std::lock_guard<std::mutex> guard(find.lock);
    while (find.next < find.names.size())
        if (Describe(find.folder, find.names[find.next++], data)) return true;
    return false;
}

}  // namespace

// Starts a search. No match gives ERROR_FILE_NOT_FOUND, a missing folder ERROR_PATH_NOT_FOUND.
WINPORT_API HANDLE FindFirstFileA(LPCSTR fileName, LPWIN32_FIND_DATAA findData) {
    if (!fileName || !*fileName || !findData) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::string native = winport::kernel32::Native(fileName);
    size_t slash = native.rfind('/');
    std::string folder = slash == std::string::npos ? "./" : native.substr(0, slash + 1);
    std::string pattern = slash == std::string::npos ? native : native.substr(slash + 1);
    if (pattern.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }

    auto find = std::make_shared<FindObject>();
    find->folder = folder;
    DIR* dir = opendir(folder.c_str());
    if (!dir) {
        SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : winport::kernel32::ErrorFromErrno(errno));
        return INVALID_HANDLE_VALUE;
    }
    std::vector<std::string> dots, others;
    while (struct dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (!NameMatches(pattern, name)) continue;
        (name == "." || name == ".." ? dots : others).push_back(name);
    }
    closedir(dir);
    std::sort(dots.begin(), dots.end());
    std::sort(others.begin(), others.end());
    find->names = dots;
    find->names.insert(find->names.end(), others.begin(), others.end());

    if (!Next(*find, findData)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    return winport::kernel32::AddObject(find);
}

// The next match; FALSE with ERROR_NO_MORE_FILES at the end.
WINPORT_API BOOL FindNextFileA(HANDLE find, LPWIN32_FIND_DATAA findData) {
    auto object = winport::kernel32::Find<FindObject>(find, KernelObject::Kind::Find);
    if (!object) return FALSE;
    if (!findData) return winport::kernel32::Fail(ERROR_INVALID_PARAMETER);
    return Next(*object, findData) ? TRUE : winport::kernel32::Fail(ERROR_NO_MORE_FILES);
}

WINPORT_API BOOL FindClose(HANDLE find) {
    return winport::kernel32::RemoveObject(find, KernelObject::Kind::Find) ? TRUE : FALSE;
}
