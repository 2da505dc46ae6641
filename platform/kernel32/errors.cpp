// The last error of each thread, the translation of POSIX errors into Windows error numbers,
// and FormatMessage over a table of the system's texts for the common error numbers.
#include "kernel32/kernel32_internal.h"

#include <cerrno>
#include <cstring>

namespace {

// Failures recorded here meet in this variable: Fail stores a Windows number, FailErrno stores a
// translated errno, and GetLastError hands the value back. Because it is thread_local, a failure
// in one thread never replaces the number another thread is about to read. FormatMessageA goes the
// other way, from number to sentence through the table, and reports its own failures through Fail,
// so a failed call replaces the number the caller was working on. Reading the value does not clear
// it.
thread_local DWORD lastError = ERROR_SUCCESS;

// One row of the table. The text carries no line end, since FormatMessageA adds it, and it points
// to a string literal, so a pointer handed out stays valid for the whole run.
struct SystemText {
    DWORD code;
    const char* text;
};

// The system's sentences for the error numbers the layer gives, as Windows words them.
const SystemText kSystemTexts[] = {
    {ERROR_SUCCESS, "The operation completed successfully."},
    {ERROR_INVALID_FUNCTION, "Incorrect function."},
    {ERROR_FILE_NOT_FOUND, "The system cannot find the file specified."},
    {ERROR_PATH_NOT_FOUND, "The system cannot find the path specified."},
    {ERROR_TOO_MANY_OPEN_FILES, "The system cannot open the file."},
    {ERROR_ACCESS_DENIED, "Access is denied."},
    {ERROR_INVALID_HANDLE, "The handle is invalid."},
    {ERROR_NOT_ENOUGH_MEMORY, "Not enough memory resources are available to process this command."},
    {ERROR_INVALID_DATA, "The data is invalid."},
    {ERROR_OUTOFMEMORY, "Not enough memory resources are available to complete this operation."},
    {ERROR_INVALID_DRIVE, "The system cannot find the drive specified."},
    {ERROR_NOT_SAME_DEVICE, "The system cannot move the file to a different disk drive."},
    {ERROR_NO_MORE_FILES, "There are no more files."},
    {ERROR_WRITE_PROTECT, "The media is write protected."},
    {ERROR_WRITE_FAULT, "The system cannot write to the specified device."},
    {ERROR_READ_FAULT, "The system cannot read from the specified device."},
    {ERROR_GEN_FAILURE, "A device attached to the system is not functioning."},
    {ERROR_SHARING_VIOLATION, "The process cannot access the file because it is being used by another process."},
    {ERROR_LOCK_VIOLATION,
     "The process cannot access the file because another process has locked a portion of the file."},
    {ERROR_HANDLE_EOF, "Reached the end of the file."},
    {ERROR_HANDLE_DISK_FULL, "The disk is full."},
    {ERROR_NOT_SUPPORTED, "The request is not supported."},
    {ERROR_FILE_EXISTS, "The file exists."},
    {ERROR_CANNOT_MAKE, "The directory or file cannot be created."},
    {ERROR_INVALID_PARAMETER, "The parameter is incorrect."},
    {ERROR_BROKEN_PIPE, "The pipe has been ended."},
    {ERROR_DISK_FULL, "There is not enough space on the disk."},
    {ERROR_CALL_NOT_IMPLEMENTED, "This function is not supported on this system."},
    {ERROR_INSUFFICIENT_BUFFER, "The data area passed to a system call is too small."},
    {ERROR_INVALID_NAME, "The filename, directory name, or volume label syntax is incorrect."},
    {ERROR_MOD_NOT_FOUND, "The specified module could not be found."},
    {ERROR_PROC_NOT_FOUND, "The specified procedure could not be found."},
    {ERROR_BUFFER_OVERFLOW, "The file name is too long."},
    {ERROR_NEGATIVE_SEEK, "An attempt was made to move the file pointer before the beginning of the file."},
    {ERROR_DIR_NOT_EMPTY, "The directory is not empty."},
    {ERROR_NOT_LOCKED, "The segment is already unlocked."},
    {ERROR_BAD_PATHNAME, "The specified path is invalid."},
    {ERROR_BUSY, "The requested resource is in use."},
    {ERROR_ALREADY_EXISTS, "Cannot create a file when that file already exists."},
    {ERROR_FILENAME_EXCED_RANGE, "The filename or extension is too long."},
    {ERROR_FILE_TOO_LARGE, "The file size exceeds the limit allowed and cannot be saved."},
    {ERROR_MORE_DATA, "More data is available."},
    {ERROR_NO_MORE_ITEMS, "No more data is available."},
    {ERROR_ENVVAR_NOT_FOUND, "The system could not find the environment option that was entered."},
    {ERROR_DIRECTORY, "The directory name is invalid."},
    {ERROR_INVALID_ADDRESS, "Attempt to access invalid address."},
    {ERROR_ARITHMETIC_OVERFLOW, "Arithmetic result exceeded 32 bits."},
    {ERROR_NOACCESS, "Invalid access to memory location."},
    {ERROR_INVALID_FLAGS, "Invalid flags."},
    {ERROR_FILE_INVALID,
     "The volume for a file has been externally altered so that the opened file is no longer valid."},
    {ERROR_MAPPED_ALIGNMENT, "The base address or the file offset specified does not have the proper alignment."},
    {ERROR_BADDB, "The configuration registry database is corrupt."},
    {ERROR_BADKEY, "The configuration registry key is invalid."},
    {ERROR_CANTOPEN, "The configuration registry key could not be opened."},
    {ERROR_CANTREAD, "The configuration registry key could not be read."},
    {ERROR_CANTWRITE, "The configuration registry key could not be written."},
    {ERROR_REGISTRY_CORRUPT,
     "The registry is corrupted. The structure of one of the files containing registry data is corrupted, or the "
     "system's memory image of the file is corrupted, or the file could not be recovered because the alternate copy "
     "or log was absent or corrupted."},
    {ERROR_KEY_DELETED, "Illegal operation attempted on a registry key that has been marked for deletion."},
    {ERROR_NO_UNICODE_TRANSLATION, "No mapping for the Unicode character exists in the target multi-byte code page."},
    {ERROR_INVALID_WINDOW_HANDLE, "Invalid window handle."},
    {ERROR_INVALID_MENU_HANDLE, "Invalid menu handle."},
    {ERROR_CLASS_ALREADY_EXISTS, "Class already exists."},
    {ERROR_CLASS_DOES_NOT_EXIST, "Class does not exist."},
    {ERROR_TIMEOUT, "This operation returned because the timeout period expired."},
    {ERROR_RESOURCE_DATA_NOT_FOUND, "The specified image file did not contain a resource section."},
    {ERROR_RESOURCE_TYPE_NOT_FOUND, "The specified resource type cannot be found in the image file."},
    {ERROR_RESOURCE_NAME_NOT_FOUND, "The specified resource name cannot be found in the image file."},
    {ERROR_CANT_RESOLVE_FILENAME, "The name of the file cannot be resolved by the system."},
};

// Scans from the top and takes the first match, so a second row with the same code would never be
// reached. A number without a row gives nullptr, which FormatMessageA turns into a failure.
const char* SystemTextOf(DWORD code) {
    for (const SystemText& entry : kSystemTexts)
        if (entry.code == code) return entry.text;
    return nullptr;
}

}  // namespace

namespace winport {
namespace kernel32 {

// Leaves the last error alone, so MoveFileExA can translate an errno, clean up with another system
// call and only then record the number. Several errno values share one result, so the way back is
// not possible. The mapping knows nothing of the operation: callers that need another number for
// the same errno, such as CreateDirectoryA with ERROR_ALREADY_EXISTS for EEXIST, test for it
// before coming here.
DWORD ErrorFromErrno(int err) {
    switch (err) {
    case 0: return ERROR_SUCCESS;
    // ENOENT does not say whether the file or a folder on its path is missing; callers that must
    // tell them apart use MissingError instead.
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_FILE_EXISTS;
    case EBADF: return ERROR_INVALID_HANDLE;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    // A used-up quota is reported like a full disk, as in both cases no more can be stored.
    case ENOSPC:
    case EDQUOT: return ERROR_DISK_FULL;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case EROFS: return ERROR_WRITE_PROTECT;
    case EBUSY:
    case ETXTBSY: return ERROR_BUSY;
    case EFBIG: return ERROR_FILE_TOO_LARGE;
    case ELOOP: return ERROR_CANT_RESOLVE_FILENAME;
    // ENOTSUP has the same value as EOPNOTSUPP on Linux, so it is covered here, and a case of its
    // own would not compile.
    case ENOSYS:
    case EOPNOTSUPP: return ERROR_NOT_SUPPORTED;
    case EPIPE: return ERROR_BROKEN_PIPE;
    case EAGAIN: return ERROR_LOCK_VIOLATION;
    // An errno without a case, EIO for one, still gives a number other than ERROR_SUCCESS, so the
    // failure stays visible.
    default: return ERROR_GEN_FAILURE;
    }
}

// Reads errno at the moment of the call, so it must come before any cleanup that may change errno;
// CreateFileA calls it ahead of close for this reason.
BOOL FailErrno() { return FailErrno(errno); }

// For callers that hold the error as a value, as CopyInto does with the result of Commit. Passing
// 0 would store ERROR_SUCCESS and still return FALSE.
BOOL FailErrno(int err) {
    lastError = ErrorFromErrno(err);
    return FALSE;
}

// The constant FALSE lets a caller record the error and leave in one return statement. It also
// serves as the count of 0 in FormatMessageA; functions that fail with another value, such as
// SetFilePointer, ignore it and return their own.
BOOL Fail(DWORD error) {
    lastError = error;
    return FALSE;
}

}  // namespace kernel32
}  // namespace winport

WINPORT_API DWORD GetLastError(void) { return lastError; }

// Not only for failures: CreateFileA stores ERROR_ALREADY_EXISTS this way along with a valid
// handle.
WINPORT_API void SetLastError(DWORD error) { lastError = error; }

// Formats a message into the caller's buffer. Supported: FORMAT_MESSAGE_FROM_SYSTEM (the
// system's sentence for an error number, ended by CR LF as Windows gives it) and
// FORMAT_MESSAGE_FROM_STRING, both with FORMAT_MESSAGE_IGNORE_INSERTS (the text is copied as it
// stands). Returns the characters stored without the terminator, 0 on failure: no text for
// the number gives ERROR_MR_MID_NOT_FOUND, a short buffer ERROR_INSUFFICIENT_BUFFER, and any
// other combination of flags ERROR_INVALID_PARAMETER.
WINPORT_API DWORD FormatMessageA(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId, LPSTR buffer,
                                 DWORD size, va_list* arguments) {
    (void)languageId;
    (void)arguments;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the buffer argument is really the address of a pointer,
    // so copying text there would overwrite that pointer.
    if ((flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) || (flags & FORMAT_MESSAGE_FROM_HMODULE) ||
        !(flags & FORMAT_MESSAGE_IGNORE_INSERTS) || !buffer)
        return winport::kernel32::Fail(ERROR_INVALID_PARAMETER);
    std::string text;
    // Tested first, so when both source flags are set the caller's string wins and messageId is
    // ignored.
    if (flags & FORMAT_MESSAGE_FROM_STRING) {
        if (!source) return winport::kernel32::Fail(ERROR_INVALID_PARAMETER);
        text = static_cast<const char*>(source);
    } else if (flags & FORMAT_MESSAGE_FROM_SYSTEM) {
        const char* found = SystemTextOf(messageId);
        if (!found) return winport::kernel32::Fail(ERROR_MR_MID_NOT_FOUND);
        // The line end counts towards the length: "Access is denied." has 17 characters, so 19 are
        // returned and the buffer needs a size of at least 20.
        text = std::string(found) + "\r\n";
    } else {
        return winport::kernel32::Fail(ERROR_INVALID_PARAMETER);
    }
    // Checked before the copy, so a short buffer is left untouched rather than given a cut text. A
    // size of 0 fails even for an empty text, because the terminator needs room.
    if (text.size() + 1 > size) return winport::kernel32::Fail(ERROR_INSUFFICIENT_BUFFER);
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    // An empty source string also returns 0, but leaves the last error as it was.
    return static_cast<DWORD>(text.size());
}
