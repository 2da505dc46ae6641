// Open files over POSIX descriptors: CreateFile with its five creation modes, access rights and
// share modes, and the calls on an open file handle (read, write, seek, size, end of file,
// flush, times). Handles are entries of the kernel object table, never raw descriptors.
#include "kernel32/kernel32_internal.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using winport::kernel32::ErrorFromErrno;
using winport::kernel32::Fail;
using winport::kernel32::FailErrno;
using winport::kernel32::FileObject;
using winport::kernel32::KernelObject;

std::shared_ptr<FileObject> FileOf(HANDLE handle) {
    return winport::kernel32::Find<FileObject>(handle, KernelObject::Kind::File);
}

// The access rights that matter here: GENERIC_ALL is both, GENERIC_EXECUTE reads.
DWORD DataAccess(DWORD access) {
    DWORD out = access & (GENERIC_READ | GENERIC_WRITE);
    if (access & FILE_APPEND_DATA) out |= GENERIC_WRITE;
    if (access & GENERIC_ALL) out |= GENERIC_READ | GENERIC_WRITE;
    if (access & GENERIC_EXECUTE) out |= GENERIC_READ;
    return out;
}

// Opens the descriptor. Write access opens for reading too where permitted, so that the handle
// can hold its share locks; ReadFile still checks the handle's own rights.
int OpenDescriptor(const std::string& native, DWORD access, int extra, mode_t mode) {
    int flags = O_CLOEXEC | extra;
    if (access & GENERIC_WRITE) {
        int fd = open(native.c_str(), flags | O_RDWR, mode);
        if (fd >= 0 || errno != EACCES || (access & GENERIC_READ)) return fd;
        return open(native.c_str(), flags | O_WRONLY, mode);
    }
    return open(native.c_str(), flags | O_RDONLY, mode);
}

bool ReadOnlyOnDisk(const std::string& native) {
    struct stat st;
    return stat(native.c_str(), &st) == 0 && !S_ISDIR(st.st_mode) && !(st.st_mode & S_IWUSR);
}

// Where a transfer starts: at the file pointer, or where an OVERLAPPED structure says (its
// status and count cleared). False for an event to signal, which this layer does not offer.
bool TransferStart(const FileObject& object, LPOVERLAPPED overlapped, int64_t* start) {
    if (!overlapped) {
        *start = object.position;
        return true;
    }
    if (overlapped->hEvent) return false;
    *start = static_cast<int64_t>((static_cast<uint64_t>(overlapped->OffsetHigh) << 32) | overlapped->Offset);
    overlapped->Internal = 0;
    overlapped->InternalHigh = 0;
    return true;
}

// The end of a transfer of `done` bytes from `start`: the file pointer after them, the count
// and, given `overlapped`, its status and count. The result (TRUE, or FALSE with `error` as the
// last error).
BOOL TransferEnd(FileObject& object, LPOVERLAPPED overlapped, int64_t start, DWORD done, LPDWORD count, DWORD error) {
    object.position = start + done;
    if (count) *count = done;
    if (overlapped) {
        overlapped->Internal = error;
        overlapped->InternalHigh = done;
    }
    return error == ERROR_SUCCESS ? TRUE : Fail(error);
}

}  // namespace

namespace winport {
namespace kernel32 {

FileObject::~FileObject() { close(fd); }

DWORD MissingError(const std::string& native) {
    struct stat st;
    return stat(FolderOf(native).c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
}

}  // namespace kernel32
}  // namespace winport

// Opens or creates a file. CREATE_NEW fails on an existing file (ERROR_FILE_EXISTS);
// CREATE_ALWAYS and OPEN_ALWAYS succeed either way and leave ERROR_ALREADY_EXISTS as the last
// error when the file was there; OPEN_EXISTING and TRUNCATE_EXISTING need the file. A file is
// truncated only after the share check passed. Write access to a read-only file and any open
// of a folder give ERROR_ACCESS_DENIED. FILE_ATTRIBUTE_READONLY creates the file read-only.
WINPORT_API HANDLE CreateFileA(LPCSTR fileName, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES security,
                               DWORD creation, DWORD flags, HANDLE templateFile) {
    (void)security;
    (void)templateFile;
    if (!fileName || !*fileName || creation < CREATE_NEW || creation > TRUNCATE_EXISTING) {
        SetLastError(creation < CREATE_NEW || creation > TRUNCATE_EXISTING ? ERROR_INVALID_PARAMETER
                                                                           : ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    const bool appendOnly = (access & FILE_APPEND_DATA) && !(DataAccess(access & ~FILE_APPEND_DATA) & GENERIC_WRITE);
    access = DataAccess(access);
    if (creation == TRUNCATE_EXISTING && !(access & GENERIC_WRITE)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::string native = winport::kernel32::Native(fileName);
    mode_t mode = (flags & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
    int extra = (flags & FILE_FLAG_WRITE_THROUGH) ? O_DSYNC : 0;
    if (flags & FILE_FLAG_OPEN_REPARSE_POINT) extra |= O_NOFOLLOW;
    if (appendOnly) extra |= O_APPEND;

    if ((access & GENERIC_WRITE) && ReadOnlyOnDisk(native) && creation != CREATE_NEW) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }

    int fd = -1;
    bool created = false;
    if (creation == CREATE_NEW) {
        fd = OpenDescriptor(native, access, extra | O_CREAT | O_EXCL, mode);
        created = fd >= 0;
    } else if (creation == CREATE_ALWAYS || creation == OPEN_ALWAYS) {
        // Tell "opened" from "created" exactly, also when another process creates it meanwhile.
        for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
            fd = OpenDescriptor(native, access, extra, mode);
            if (fd >= 0 || errno != ENOENT) break;
            fd = OpenDescriptor(native, access, extra | O_CREAT | O_EXCL, mode);
            created = fd >= 0;
            if (fd < 0 && errno != EEXIST) break;
        }
    } else {
        fd = OpenDescriptor(native, access, extra, mode);
    }
    if (fd < 0) {
        if (errno == ENOENT)
            SetLastError(winport::kernel32::MissingError(native));
        else
            FailErrno();
        return INVALID_HANDLE_VALUE;
    }

    struct stat st;
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        close(fd);
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    if (!winport::kernel32::AcquireShareLocks(fd, access, shareMode)) {
        close(fd);
        if (created) unlink(native.c_str());
        return INVALID_HANDLE_VALUE;
    }
    bool existed = !created && (creation == CREATE_ALWAYS || creation == OPEN_ALWAYS);
    if ((creation == CREATE_ALWAYS && existed) || creation == TRUNCATE_EXISTING) {
        int rc;
        while ((rc = ftruncate(fd, 0)) != 0 && errno == EINTR) {
        }
        if (rc != 0) {
            FailErrno();
            close(fd);
            return INVALID_HANDLE_VALUE;
        }
    }
    HANDLE handle = winport::kernel32::AddObject(std::make_shared<FileObject>(fd, access, native));
    SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

// Reads up to toRead bytes at the file pointer, or at the offset of `overlapped`; at the end of
// the file it succeeds with fewer (or none), except that a positioned read of nothing fails
// with ERROR_HANDLE_EOF.
WINPORT_API BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, LPOVERLAPPED overlapped) {
    if (read) *read = 0;
    std::shared_ptr<FileObject> object = FileOf(file);
    if (!object) return FALSE;
    if (!buffer && toRead) return Fail(ERROR_INVALID_PARAMETER);
    if (!(object->access & GENERIC_READ)) return Fail(ERROR_ACCESS_DENIED);
    std::lock_guard<std::mutex> guard(object->positionLock);
    int64_t start;
    if (!TransferStart(*object, overlapped, &start)) return Fail(ERROR_INVALID_PARAMETER);
    DWORD done = 0;
    while (done < toRead) {
        ssize_t n = ::pread(object->fd, static_cast<char*>(buffer) + done, toRead - done, static_cast<off_t>(start + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return TransferEnd(*object, overlapped, start, done, read, ErrorFromErrno(errno));
        if (n == 0) break;
        done += static_cast<DWORD>(n);
    }
    // A positioned read that finds nothing at the end of the file fails as on Windows.
    const bool atEnd = overlapped && done == 0 && toRead > 0;
    return TransferEnd(*object, overlapped, start, done, read, atEnd ? ERROR_HANDLE_EOF : ERROR_SUCCESS);
}

// Writes at the file pointer, or at the offset of `overlapped`; a short write (a full disk)
// fails with what was written.
WINPORT_API BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written, LPOVERLAPPED overlapped) {
    if (written) *written = 0;
    std::shared_ptr<FileObject> object = FileOf(file);
    if (!object) return FALSE;
    if (!buffer && toWrite) return Fail(ERROR_INVALID_PARAMETER);
    if (!(object->access & GENERIC_WRITE)) return Fail(ERROR_ACCESS_DENIED);
    std::lock_guard<std::mutex> guard(object->positionLock);
    int64_t start;
    if (!TransferStart(*object, overlapped, &start)) return Fail(ERROR_INVALID_PARAMETER);
    DWORD done = 0;
    while (done < toWrite) {
        ssize_t n = ::pwrite(object->fd, static_cast<const char*>(buffer) + done, toWrite - done,
                             static_cast<off_t>(start + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return TransferEnd(*object, overlapped, start, done, written, n < 0 ? ErrorFromErrno(errno) : ERROR_DISK_FULL);
        done += static_cast<DWORD>(n);
    }
    return TransferEnd(*object, overlapped, start, done, written, ERROR_SUCCESS);
}

// Moves the file pointer. With distanceHigh the distance is the 64-bit value of both halves
// and the new position's high half is stored back; without it the distance is a signed 32-bit
// value and a position beyond 32 bits is refused. Returns the new position's low half, with
// NO_ERROR as the last error; INVALID_SET_FILE_POINTER on failure (before the start of the
// file: ERROR_NEGATIVE_SEEK).
WINPORT_API DWORD SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD method) {
    std::shared_ptr<FileObject> object = FileOf(file);
    if (!object) return INVALID_SET_FILE_POINTER;
    int64_t move = distanceHigh ? static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(*distanceHigh)) << 32) |
                                                       static_cast<uint32_t>(distance))
                                : static_cast<int64_t>(distance);
    std::lock_guard<std::mutex> guard(object->positionLock);
    int64_t origin;
    if (method == FILE_BEGIN) {
        origin = 0;
    } else if (method == FILE_CURRENT) {
        origin = object->position;
    } else if (method == FILE_END) {
        struct stat st;
        origin = fstat(object->fd, &st) == 0 ? st.st_size : -1;
    } else {
        Fail(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    if (origin < 0) {
        FailErrno();
        return INVALID_SET_FILE_POINTER;
    }
    if ((move > 0 && origin > INT64_MAX - move)) {
        Fail(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    int64_t target = origin + move;
    if (target < 0) {
        Fail(ERROR_NEGATIVE_SEEK);
        return INVALID_SET_FILE_POINTER;
    }
    if (!distanceHigh && target > 0xFFFFFFFFLL) {
        Fail(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    object->position = target;
    if (distanceHigh) *distanceHigh = static_cast<LONG>(static_cast<uint64_t>(target) >> 32);
    SetLastError(NO_ERROR);
    return static_cast<DWORD>(static_cast<uint64_t>(target) & 0xFFFFFFFFu);
}

// The size's low half (the high half through sizeHigh), with NO_ERROR as the last error.
WINPORT_API DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh) {
    std::shared_ptr<FileObject> object = FileOf(file);
    if (!object) return INVALID_FILE_SIZE;
    struct stat st;
    if (fstat(object->fd, &st) != 0) {
        FailErrno();
        return INVALID_FILE_SIZE;
    }
    uint64_t size = static_cast<uint64_t>(st.st_size);
    if (sizeHigh) *sizeHigh = static_cast<DWORD>(size >> 32);
    SetLastError(NO_ERROR);
    return static_cast<DWORD>(size & 0xFFFFFFFFu);
}

// Cuts or extends the file to the file pointer.
WINPORT_API BOOL SetEndOfFile(HANDLE file) {
    std::shared_ptr<FileObject> object = FileOf(file);
    if (!object) return FALSE;
    if (!(object->access & GENERIC_WRITE)) return Fail(ERROR_ACCESS_DENIED);
    std::lock_guard<std::mutex> guard(object->positionLock);
    int rc;
    while ((rc = ftruncate(object->fd, static_cast<off_t>(object->position))) != 0 && errno == EINTR) {
    }
    if (rc != 0) return FailErrno();
    return TRUE;
}

WINPORT_API BOOL FlushFileBuffers(HANDLE file) {
    std::shared_ptr<FileObject> object = FileOf(file);
    if (!object) return FALSE;
    if (!(object->access & GENERIC_WRITE)) return Fail(ERROR_ACCESS_DENIED);
    int rc;
    while ((rc = fsync(object->fd)) != 0 && errno == EINTR) {
    }
    return rc == 0 ? TRUE : FailErrno();
}

// The file's times; the creation time is the birth time where the file system keeps one,
// else the last write time.
WINPORT_API BOOL GetFileInformationByHandle(HANDLE file, LPBY_HANDLE_FILE_INFORMATION information) {
    if (!information) return Fail(ERROR_INVALID_PARAMETER);
    std::shared_ptr<FileObject> object = FileOf(file);
    if (!object) return FALSE;
    struct stat st;
    if (fstat(object->fd, &st) != 0) return FailErrno();
    *information = {};
    information->dwFileAttributes = winport::kernel32::AttributesOf(st);
    GetFileTime(file, &information->ftCreationTime, &information->ftLastAccessTime, &information->ftLastWriteTime);
    information->dwVolumeSerialNumber = static_cast<DWORD>(st.st_dev);
    const uint64_t size = static_cast<uint64_t>(st.st_size), index = static_cast<uint64_t>(st.st_ino);
    information->nFileSizeHigh = static_cast<DWORD>(size >> 32);
    information->nFileSizeLow = static_cast<DWORD>(size);
    information->nNumberOfLinks = static_cast<DWORD>(st.st_nlink);
    information->nFileIndexHigh = static_cast<DWORD>(index >> 32);
    information->nFileIndexLow = static_cast<DWORD>(index);
    return TRUE;
}

namespace winport {

bool OwnRegularFile(HANDLE file) {
    std::shared_ptr<kernel32::FileObject> object = FileOf(file);
    struct stat st;
    return object && fstat(object->fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid();
}

}  // namespace winport

WINPORT_API BOOL GetFileTime(HANDLE file, LPFILETIME creation, LPFILETIME lastAccess, LPFILETIME lastWrite) {
    std::shared_ptr<FileObject> object = FileOf(file);
    if (!object) return FALSE;
    struct statx sx;
    if (statx(object->fd, "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) return FailErrno();
    auto toFileTime = [](const struct statx_timestamp& t) {
        struct timespec ts;
        ts.tv_sec = static_cast<time_t>(t.tv_sec);
        ts.tv_nsec = static_cast<long>(t.tv_nsec);
        return winport::kernel32::MakeFileTime(winport::kernel32::FileTimeFromTimespec(ts));
    };
    if (creation) *creation = toFileTime((sx.stx_mask & STATX_BTIME) ? sx.stx_btime : sx.stx_mtime);
    if (lastAccess) *lastAccess = toFileTime(sx.stx_atime);
    if (lastWrite) *lastWrite = toFileTime(sx.stx_mtime);
    return TRUE;
}

// Sets the last access and last write times (null leaves one as it is); a creation time
// cannot be set here and is ignored.
WINPORT_API BOOL SetFileTime(HANDLE file, const FILETIME* creation, const FILETIME* lastAccess,
                             const FILETIME* lastWrite) {
    (void)creation;
    std::shared_ptr<FileObject> object = FileOf(file);
    if (!object) return FALSE;
    struct timespec times[2];
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_nsec = UTIME_OMIT;
    if (lastAccess) times[0] = winport::kernel32::TimespecFromFileTime(winport::kernel32::FileTimeValue(*lastAccess));
    if (lastWrite) times[1] = winport::kernel32::TimespecFromFileTime(winport::kernel32::FileTimeValue(*lastWrite));
    return futimens(object->fd, times) == 0 ? TRUE : FailErrno();
}
