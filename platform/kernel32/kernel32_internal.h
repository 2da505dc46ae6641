// What the kernel32 files of the layer share: the table of kernel object handles (files,
// searches, mappings), the translation of POSIX errors into Windows error numbers, file
// attributes, native path helpers and the Windows rule for copying a text out into a caller's
// buffer. FILETIME arithmetic and BaseName/Canonical come from common/, which other modules use.
//
// Where each service lives:
//   globalmem.cpp  GlobalAlloc ... GlobalFree           sync.cpp     critical sections, Interlocked,
//   time.cpp       tick count, SYSTEMTIME, FILETIME                  Sleep, thread and process ids
//   errors.cpp     GetLastError, FormatMessage          debug.cpp    IsDebuggerPresent, DebugBreak,
//   module.cpp     LoadLibrary, GetModuleFileName ...                OutputDebugString
//   process.cpp    command line, environment, exit      muldiv.cpp   MulDiv
//   handles.cpp    the handle table, CloseHandle        strings.cpp  lstrcmp, lstrcmpi, lstrcpy ...
//   files.cpp      CreateFile and open-file calls       sharing.cpp  share modes as locks
//   fileops.cpp    delete, copy, move, attributes, folders
//   replacefile.cpp the safe replacement of a whole file (winport::AtomicFile, winport.h)
//   paths.cpp      temporary/current folders, full names, SearchPath, GetTempFileName
//   find.cpp       FindFirstFile ...                    mapping.cpp  file mappings
//   profile.cpp    INI files                            codepage.cpp code page conversions
#pragma once

#include <windows.h>
#include <winport.h>

#include "common/filetime.h"
#include "common/native_path.h"

#include <cstdint>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <sys/stat.h>

namespace winport {
namespace kernel32 {

// ---- kernel object handles ------------------------------------------------------------------
// A kernel object handle is an entry in a locked table, never an address or a descriptor: a
// stale, foreign or wrong-kind handle is found missing and refused with ERROR_INVALID_HANDLE.
// Handle values are never reused within a process.
struct KernelObject {
    enum class Kind { File, Find, Mapping };
    explicit KernelObject(Kind k) : kind(k) {}
    virtual ~KernelObject() = default;
    const Kind kind;
};

// Enters the object into the table and returns its new handle.
HANDLE AddObject(std::shared_ptr<KernelObject> object);
// The object of a handle when it is live and of the given kind; null (and ERROR_INVALID_HANDLE
// as the last error) otherwise.
std::shared_ptr<KernelObject> FindObject(HANDLE handle, KernelObject::Kind kind);
template <class T>
std::shared_ptr<T> Find(HANDLE handle, KernelObject::Kind kind) {
    return std::static_pointer_cast<T>(FindObject(handle, kind));
}
// Takes the handle out of the table; returns its object, or null (ERROR_INVALID_HANDLE) when
// the handle is not live or not of the kind. The object itself lives on while others use it.
std::shared_ptr<KernelObject> RemoveObject(HANDLE handle, KernelObject::Kind kind);
// The kind of a live handle, for CloseHandle; false when the handle is not live.
bool KindOf(HANDLE handle, KernelObject::Kind* kind);

// ---- open files ------------------------------------------------------------------------------
// An open file: the descriptor, the access it was opened for (GENERIC_READ / GENERIC_WRITE) and
// its native path. The descriptor closes (and its share locks go) with the last user.
struct FileObject : KernelObject {
    FileObject(int descriptor, DWORD accessRights, std::string nativePath)
        : KernelObject(Kind::File), fd(descriptor), access(accessRights), path(std::move(nativePath)) {}
    ~FileObject() override;
    const int fd;
    const DWORD access;
    const std::string path;
    // The handle's file pointer. Reads and writes are positioned (pread/pwrite) at it, so a
    // seek costs no system call; the lock keeps a transfer and its advance together.
    std::mutex positionLock;
    int64_t position = 0;
};

// ---- share modes -----------------------------------------------------------------------------
// Share modes are advisory locks (open-file-description locks, so they hold across processes
// and are never lost by closing another descriptor) on reserved bytes far past any data.
// Takes the locks of a handle opened on fd with the access and share mode; false with
// ERROR_SHARING_VIOLATION when another open handle does not share what this one wants, or
// wants what this one does not share. Without locking support the open is let through.
bool AcquireShareLocks(int fd, DWORD access, DWORD share);
// True when an open handle on the file does not share the given access (GENERIC_READ,
// GENERIC_WRITE, or DELETE for deleting, moving and replacing the file).
bool AccessDenied(const std::string& native, DWORD access);
constexpr DWORD kDeleteAccess = 0x00010000;  // DELETE

// ---- errors ----------------------------------------------------------------------------------
// The Windows error number for a POSIX errno value.
DWORD ErrorFromErrno(int err);
// Sets the last error from errno (or the given value) and returns FALSE, for one-line failures.
BOOL FailErrno();
BOOL FailErrno(int err);
BOOL Fail(DWORD error);

// ERROR_FILE_NOT_FOUND when the folder of a missing path exists, ERROR_PATH_NOT_FOUND when not.
DWORD MissingError(const std::string& native);

// ---- attributes ------------------------------------------------------------------------------
// The Windows attributes of a file: FILE_ATTRIBUTE_DIRECTORY for folders; FILE_ATTRIBUTE_READONLY
// for files the owner may not write; files are FILE_ATTRIBUTE_ARCHIVE, as files written on
// Windows are.
DWORD AttributesOf(const struct stat& st);
// FILE_ATTRIBUTE_REPARSE_POINT for a symbolic link (added to the attributes of what it names), else 0.
DWORD LinkAttribute(const std::string& native);

// ---- time ------------------------------------------------------------------------------------
// FILETIME arithmetic lives in common/filetime.h.
using winport::FileTimeFromTimespec;
using winport::FileTimeValue;
using winport::kUnixEpochAsFileTime;
using winport::MakeFileTime;
using winport::TimespecFromFileTime;

// ---- texts -----------------------------------------------------------------------------------
// The Windows rule of the path and name functions: when the text and its terminator fit into
// size characters, it is copied and its length returned; otherwise nothing is copied and the
// size needed (terminator included) is returned.
DWORD CopyOutOrNeeded(const std::string& text, LPSTR buffer, DWORD size);

// The native path of the running program ("" when it cannot be read).
std::string ProgramPath();

// The native form of a layer path; empty for a null pointer.
std::string Native(LPCSTR path);
// The absolute native form of a path (relative to the current folder), with "." and ".."
// elements resolved textually, as GetFullPathName does.
std::string AbsoluteNative(const std::string& native);
// The folder of a native path: "." for a bare name, "/" for a name in the root.
std::string FolderOf(const std::string& native);
// BaseName and Canonical live in common/native_path.h.
using winport::BaseName;
using winport::Canonical;

}  // namespace kernel32
}  // namespace winport
