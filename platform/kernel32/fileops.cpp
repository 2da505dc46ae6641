// Operations on files and folders by name: delete, copy, move, attributes, make and remove
// folders. Files that open handles do not share for deleting cannot be deleted, moved or
// replaced (ERROR_SHARING_VIOLATION), and read-only files cannot be deleted or replaced
// (ERROR_ACCESS_DENIED), as on Windows.
#include "kernel32/kernel32_internal.h"

#include <winport.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using winport::kernel32::Fail;
using winport::kernel32::FailErrno;

BOOL FailMissing(const std::string& native) { return Fail(winport::kernel32::MissingError(native)); }

bool Exists(const std::string& native, struct stat* st) { return lstat(native.c_str(), st) == 0; }

bool ReadOnly(const struct stat& st) { return !S_ISDIR(st.st_mode) && !S_ISLNK(st.st_mode) && !(st.st_mode & S_IWUSR); }

// Copies the open source into the target through the layer's safe replacement (a temporary
// file beside it, renamed into place) with the source's mode and last write time: replacing an
// existing target or, with noReplace, only where none exists.
BOOL CopyInto(int source, const struct stat& sourceStat, const std::string& target, bool noReplace) {
    winport::AtomicFile out(target, static_cast<int>(sourceStat.st_mode & 07777));
    std::vector<char> buffer(1 << 16);
    for (;;) {
        ssize_t n = read(source, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return FailErrno();
        if (n == 0) break;
        if (!out.Write(buffer.data(), static_cast<size_t>(n))) return FailErrno(out.Error());
    }
    int err = out.Commit(!noReplace);
    if (err != 0) return err == EEXIST ? Fail(ERROR_FILE_EXISTS) : FailErrno(err);
    struct timespec times[2] = {sourceStat.st_atim, sourceStat.st_mtim};
    utimensat(AT_FDCWD, target.c_str(), times, 0);
    return TRUE;
}

}  // namespace

namespace winport {
namespace kernel32 {

DWORD AttributesOf(const struct stat& st) {
    if (S_ISDIR(st.st_mode)) return FILE_ATTRIBUTE_DIRECTORY;
    return (st.st_mode & S_IWUSR) ? FILE_ATTRIBUTE_ARCHIVE : (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE);
}

DWORD LinkAttribute(const std::string& native) {
    struct stat st;
    return lstat(native.c_str(), &st) == 0 && S_ISLNK(st.st_mode) ? FILE_ATTRIBUTE_REPARSE_POINT : 0;
}

}  // namespace kernel32
}  // namespace winport

WINPORT_API BOOL DeleteFileA(LPCSTR fileName) {
    if (!fileName || !*fileName) return Fail(ERROR_PATH_NOT_FOUND);
    std::string native = winport::kernel32::Native(fileName);
    struct stat st;
    if (!Exists(native, &st)) return FailMissing(native);
    if (S_ISDIR(st.st_mode) || ReadOnly(st)) return Fail(ERROR_ACCESS_DENIED);
    if (winport::kernel32::AccessDenied(native, winport::kernel32::kDeleteAccess)) return Fail(ERROR_SHARING_VIOLATION);
    return unlink(native.c_str()) == 0 ? TRUE : FailErrno();
}

// Copies a file with its attributes and last write time. With failIfExists an existing target
// is kept (ERROR_FILE_EXISTS); otherwise it is replaced at once by the complete copy. A copy
// onto the file itself fails with ERROR_SHARING_VIOLATION, as on Windows.
WINPORT_API BOOL CopyFileA(LPCSTR existing, LPCSTR newName, BOOL failIfExists) {
    if (!existing || !*existing || !newName || !*newName) return Fail(ERROR_PATH_NOT_FOUND);
    std::string to = winport::kernel32::Native(newName);
    HANDLE source = CreateFileA(existing, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                0, nullptr);
    if (source == INVALID_HANDLE_VALUE) return FALSE;
    auto object = winport::kernel32::Find<winport::kernel32::FileObject>(source, winport::kernel32::KernelObject::Kind::File);
    struct stat sourceStat, targetStat;
    BOOL result = FALSE;
    if (!object) {
        // Closed by another thread between open and use: nothing to copy from.
    } else if (fstat(object->fd, &sourceStat) != 0) {
        FailErrno();
    } else if (stat(to.c_str(), &targetStat) == 0) {
        if (targetStat.st_dev == sourceStat.st_dev && targetStat.st_ino == sourceStat.st_ino)
            Fail(failIfExists ? ERROR_FILE_EXISTS : ERROR_SHARING_VIOLATION);
        else if (failIfExists)
            Fail(ERROR_FILE_EXISTS);
        else if (S_ISDIR(targetStat.st_mode) || ReadOnly(targetStat))
            Fail(ERROR_ACCESS_DENIED);
        else if (winport::kernel32::AccessDenied(to, GENERIC_WRITE))
            Fail(ERROR_SHARING_VIOLATION);
        else
            result = CopyInto(object->fd, sourceStat, to, false);
    } else if (errno != ENOENT) {
        FailErrno();
    } else {
        result = CopyInto(object->fd, sourceStat, to, true);
        if (!result && GetLastError() == ERROR_FILE_NOT_FOUND) SetLastError(ERROR_PATH_NOT_FOUND);
    }
    object.reset();
    CloseHandle(source);
    return result;
}

WINPORT_API BOOL MoveFileA(LPCSTR existing, LPCSTR newName) {
    return MoveFileExA(existing, newName, MOVEFILE_COPY_ALLOWED);
}

// Renames a file or folder. An existing target is replaced (atomically) only with
// MOVEFILE_REPLACE_EXISTING, and never when it is a folder; otherwise ERROR_ALREADY_EXISTS.
// Between file systems a file is copied and the original deleted when MOVEFILE_COPY_ALLOWED
// is given, else ERROR_NOT_SAME_DEVICE.
WINPORT_API BOOL MoveFileExA(LPCSTR existing, LPCSTR newName, DWORD flags) {
    if (!existing || !*existing || !newName || !*newName) return Fail(ERROR_INVALID_PARAMETER);
    std::string from = winport::kernel32::Native(existing), to = winport::kernel32::Native(newName);
    bool replace = (flags & MOVEFILE_REPLACE_EXISTING) != 0;
    struct stat fromStat, toStat;
    if (!Exists(from, &fromStat)) return FailMissing(from);
    if (winport::kernel32::AccessDenied(from, winport::kernel32::kDeleteAccess)) return Fail(ERROR_SHARING_VIOLATION);
    if (Exists(to, &toStat)) {
        bool same = toStat.st_dev == fromStat.st_dev && toStat.st_ino == fromStat.st_ino;
        if (!same) {
            if (!replace) return Fail(ERROR_ALREADY_EXISTS);
            if (S_ISDIR(toStat.st_mode) || ReadOnly(toStat)) return Fail(ERROR_ACCESS_DENIED);
            if (winport::kernel32::AccessDenied(to, winport::kernel32::kDeleteAccess)) return Fail(ERROR_SHARING_VIOLATION);
        }
    }
    int moved = replace ? rename(from.c_str(), to.c_str())
                        : renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
    if (moved != 0 && !replace && errno == EINVAL) {
        // Without RENAME_NOREPLACE support the check above stands in for it.
        if (Exists(to, &toStat)) return Fail(ERROR_ALREADY_EXISTS);
        moved = rename(from.c_str(), to.c_str());
    }
    if (moved == 0) return TRUE;
    if (errno == EEXIST) return Fail(ERROR_ALREADY_EXISTS);
    if (errno == ENOENT) return Fail(ERROR_PATH_NOT_FOUND);
    if (errno != EXDEV) return FailErrno();
    if (!(flags & MOVEFILE_COPY_ALLOWED) || S_ISDIR(fromStat.st_mode)) return Fail(ERROR_NOT_SAME_DEVICE);
    if (!CopyFileA(existing, newName, replace ? FALSE : TRUE)) return FALSE;
    if (unlink(from.c_str()) != 0) {
        DWORD error = winport::kernel32::ErrorFromErrno(errno);
        unlink(to.c_str());  // the move did not happen: the original stays, the copy goes
        return Fail(error);
    }
    return TRUE;
}

// The attributes of a file or folder by name (see AttributesOf).
WINPORT_API DWORD GetFileAttributesA(LPCSTR fileName) {
    if (!fileName || !*fileName) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_FILE_ATTRIBUTES;
    }
    std::string native = winport::kernel32::Native(fileName);
    struct stat st;
    // A link whose target is gone is still there, as a link.
    if (stat(native.c_str(), &st) != 0 && (errno != ENOENT || lstat(native.c_str(), &st) != 0)) {
        if (errno == ENOENT)
            SetLastError(winport::kernel32::MissingError(native));
        else
            FailErrno();
        return INVALID_FILE_ATTRIBUTES;
    }
    return winport::kernel32::AttributesOf(st) | winport::kernel32::LinkAttribute(native);
}

WINPORT_API BOOL GetFileAttributesExA(LPCSTR fileName, GET_FILEEX_INFO_LEVELS level, LPVOID information) {
    if (level != GetFileExInfoStandard || !information) return Fail(ERROR_INVALID_PARAMETER);
    DWORD attributes = GetFileAttributesA(fileName);
    if (attributes == INVALID_FILE_ATTRIBUTES) return FALSE;
    struct stat st;
    if (stat(winport::kernel32::Native(fileName).c_str(), &st) != 0) return FailErrno();
    auto* data = static_cast<WIN32_FILE_ATTRIBUTE_DATA*>(information);
    data->dwFileAttributes = attributes;
    data->ftCreationTime = winport::kernel32::MakeFileTime(winport::kernel32::FileTimeFromTimespec(st.st_mtim));
    data->ftLastAccessTime = winport::kernel32::MakeFileTime(winport::kernel32::FileTimeFromTimespec(st.st_atim));
    data->ftLastWriteTime = data->ftCreationTime;
    const uint64_t size = S_ISDIR(st.st_mode) ? 0 : static_cast<uint64_t>(st.st_size);
    data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data->nFileSizeLow = static_cast<DWORD>(size);
    return TRUE;
}

// Only FILE_ATTRIBUTE_READONLY has an effect on files: it takes away every write permission;
// without it the owner may write again. Folders keep their permissions.
WINPORT_API BOOL SetFileAttributesA(LPCSTR fileName, DWORD attributes) {
    if (!fileName || !*fileName) return Fail(ERROR_PATH_NOT_FOUND);
    std::string native = winport::kernel32::Native(fileName);
    struct stat st;
    if (stat(native.c_str(), &st) != 0) return errno == ENOENT ? FailMissing(native) : FailErrno();
    if (S_ISDIR(st.st_mode)) return TRUE;
    mode_t mode = st.st_mode & 07777;
    mode = (attributes & FILE_ATTRIBUTE_READONLY) ? (mode & ~static_cast<mode_t>(0222)) : (mode | S_IWUSR);
    return chmod(native.c_str(), mode) == 0 ? TRUE : FailErrno();
}

WINPORT_API BOOL CreateDirectoryA(LPCSTR pathName, LPSECURITY_ATTRIBUTES security) {
    (void)security;
    if (!pathName || !*pathName) return Fail(ERROR_PATH_NOT_FOUND);
    std::string native = winport::kernel32::Native(pathName);
    if (mkdir(native.c_str(), 0777) == 0) return TRUE;
    if (errno == EEXIST) return Fail(ERROR_ALREADY_EXISTS);
    if (errno == ENOENT || errno == ENOTDIR) return Fail(ERROR_PATH_NOT_FOUND);
    return FailErrno();
}

WINPORT_API BOOL RemoveDirectoryA(LPCSTR pathName) {
    if (!pathName || !*pathName) return Fail(ERROR_PATH_NOT_FOUND);
    std::string native = winport::kernel32::Native(pathName);
    if (rmdir(native.c_str()) == 0) return TRUE;
    if (errno == ENOENT) return FailMissing(native);
    if (errno == ENOTDIR) return Fail(ERROR_DIRECTORY);
    if (errno == EEXIST) return Fail(ERROR_DIR_NOT_EMPTY);
    return FailErrno();
}
