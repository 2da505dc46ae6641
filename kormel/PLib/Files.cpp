// File and folder helpers over the layer's file functions. DelTree looks at each entry without
// following links (a link is a reparse point), so a link to a folder outside the tree loses only
// the link.
#include "PLib/Files.h"

#include "PLib/gwstate.h"

#include <winport.h>

#include <cstring>

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsLink(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

}  // namespace

bool FileExists(const char* path) {
    if (!path || !*path) return false;
    DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool FileExists(const std::string& path) { return FileExists(path.c_str()); }

bool DirExists(const char* path) {
    if (!path || !*path) return false;
    DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirExists(const std::string& path) { return DirExists(path.c_str()); }

// Each folder along the path is made in turn. A path that ends in a separator names the same
// folder as without it.
DWORD MkDir(const std::string& path) {
    if (path.empty()) return ERROR_PATH_NOT_FOUND;
    if (DirExists(path)) return 1;
    std::string whole = path;
    while (whole.size() > 1 && IsSeparator(whole.back())) whole.pop_back();
    for (size_t i = 1; i < whole.size(); ++i) {
        if (!IsSeparator(whole[i]) || IsSeparator(whole[i - 1])) continue;
        std::string part = whole.substr(0, i);
        if (DirExists(part)) continue;
        if (!CreateDirectoryA(part.c_str(), nullptr)) return GetLastError();
    }
    return CreateDirectoryA(whole.c_str(), nullptr) ? 0 : GetLastError();
}

DWORD MkDir(const char* path) { return MkDir(std::string(path ? path : "")); }

DWORD DelTree(const std::string& path) {
    if (path.empty()) return ERROR_PATH_NOT_FOUND;
    if (IsLink(path)) return DeleteFileA(path.c_str()) ? 0 : GetLastError();
    std::string folder = path;
    while (folder.size() > 1 && IsSeparator(folder.back())) folder.pop_back();
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return RemoveDirectoryA(folder.c_str()) ? 0 : GetLastError();
    DWORD error = 0;
    do {
        if (!std::strcmp(found.cFileName, ".") || !std::strcmp(found.cFileName, "..")) continue;
        std::string entry = folder + "\\" + found.cFileName;
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !IsLink(entry))
            error = DelTree(entry);
        else if (!DeleteFileA(entry.c_str()))
            error = GetLastError();
    } while (!error && FindNextFileA(find, &found));
    FindClose(find);
    if (error) return error;
    return RemoveDirectoryA(folder.c_str()) ? 0 : GetLastError();
}

DWORD DelTree(const char* path) { return DelTree(std::string(path ? path : "")); }

DWORD GetFileSize(const std::string& path) { return GetFileSize(path.c_str()); }

DWORD GetFileSize(const char* path) {
    // A file name never holds "*" or "?"; the search below must not take them as a pattern.
    if (!path || !*path || std::strpbrk(path, "*?")) return 0;
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA(path, &found);
    if (find == INVALID_HANDLE_VALUE) return 0;
    FindClose(find);
    return (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? 0 : found.nFileSizeLow;
}

namespace {

// The folder of the module's file; false with the system's error number in *error.
bool ModuleFolder(HINSTANCE module, std::string* folder, DWORD* error) {
    if (!module) module = gwinstance();
    char name[MAX_PATH * 4];
    DWORD n = GetModuleFileNameA(module, name, sizeof name);
    if (n == 0 || n >= sizeof name) {
        *error = n ? ERROR_INSUFFICIENT_BUFFER : GetLastError();
        return false;
    }
    std::string path(name, n);
    size_t cut = path.find_last_of("\\/");
    *folder = cut == std::string::npos ? std::string() : path.substr(0, cut);
    while (!folder->empty() && folder->back() == ' ') folder->pop_back();
    return true;
}

}  // namespace

DWORD GetProgramDirectory(HINSTANCE module, char* dir, int size) {
    if (!dir || size <= 0) return ERROR_INVALID_PARAMETER;
    std::memset(dir, 0, static_cast<size_t>(size));
    std::string folder;
    DWORD error = 0;
    if (!ModuleFolder(module, &folder, &error)) return error;
    folder = folder.substr(0, static_cast<size_t>(size - 1));
    while (!folder.empty() && folder.back() == ' ') folder.pop_back();
    std::memcpy(dir, folder.data(), folder.size());
    return 0;
}

DWORD GetProgramDirectory(HINSTANCE module, std::string& dir) {
    DWORD error = 0;
    std::string folder;
    if (!ModuleFolder(module, &folder, &error)) return error;
    dir = folder;
    return 0;
}
