// Share modes as advisory locks. Each handle holds shared locks on one reserved byte per access
// right it has and one per share right it denies; an open tests the opposite bytes: the "deny"
// byte of each access it wants and the "access" byte of each right it denies. Locks are taken
// before the test, so two racing opens can at worst both fail, never both succeed.
// Also the holds on files: one more reserved byte, on which every holder takes a shared lock.
#include "kernel32/kernel32_internal.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Far beyond any file's data, below the largest offset a lock may name.
constexpr off_t kLockBase = static_cast<off_t>(0x7FFFFFFF00000000LL);
enum : off_t { kAccessRead, kAccessWrite, kAccessDelete, kDenyRead, kDenyWrite, kDenyDelete, kRanges, kHeld = kRanges };

bool SetLock(int fd, short type, off_t slot, off_t length = 1) {
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = kLockBase + slot;
    lock.l_len = length;
    return fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// 1 when another open file description holds a lock on the slot, 0 when none does, -1 when the
// file system cannot tell.
int LockedByOthers(int fd, off_t slot) {
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = kLockBase + slot;
    lock.l_len = 1;
    if (fcntl(fd, F_OFD_GETLK, &lock) != 0) return -1;
    return lock.l_type != F_UNLCK ? 1 : 0;
}

bool HeldByOthers(int fd, off_t slot) { return LockedByOthers(fd, slot) == 1; }

}  // namespace

namespace winport {
namespace kernel32 {

bool AcquireShareLocks(int fd, DWORD access, DWORD share) {
    bool reads = (access & GENERIC_READ) != 0, writes = (access & GENERIC_WRITE) != 0;
    if (!reads && !writes) return true;  // a handle without data access takes part in no share check
    off_t held[kRanges];
    int count = 0;
    if (reads) held[count++] = kAccessRead;
    if (writes) held[count++] = kAccessWrite;
    if (!(share & FILE_SHARE_READ)) held[count++] = kDenyRead;
    if (!(share & FILE_SHARE_WRITE)) held[count++] = kDenyWrite;
    if (!(share & FILE_SHARE_DELETE)) held[count++] = kDenyDelete;
    for (int i = 0; i < count; ++i) {
        if (!SetLock(fd, F_RDLCK, held[i])) {
            bool taken = errno == EAGAIN;  // someone holds the byte exclusively
            SetLock(fd, F_UNLCK, 0, kRanges);
            if (!taken) return true;  // the file system keeps no locks (or the descriptor cannot read)
            SetLastError(ERROR_SHARING_VIOLATION);
            return false;
        }
    }
    bool conflict = (reads && HeldByOthers(fd, kDenyRead)) || (writes && HeldByOthers(fd, kDenyWrite)) ||
                    (!(share & FILE_SHARE_READ) && HeldByOthers(fd, kAccessRead)) ||
                    (!(share & FILE_SHARE_WRITE) && HeldByOthers(fd, kAccessWrite));
    if (conflict) {
        SetLock(fd, F_UNLCK, 0, kRanges);
        SetLastError(ERROR_SHARING_VIOLATION);
        return false;
    }
    return true;
}

bool AccessDenied(const std::string& native, DWORD access) {
    int fd = open(native.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    bool denied = ((access & GENERIC_READ) && HeldByOthers(fd, kDenyRead)) ||
                  ((access & GENERIC_WRITE) && HeldByOthers(fd, kDenyWrite)) ||
                  ((access & kDeleteAccess) && HeldByOthers(fd, kDenyDelete));
    close(fd);
    return denied;
}

}  // namespace kernel32
}  // namespace winport

ZEF_EXPORT BOOL winport::HoldFile(HANDLE file) {
    auto object = kernel32::Find<kernel32::FileObject>(file, kernel32::KernelObject::Kind::File);
    if (!object) return FALSE;
    // A shared lock: holders never keep each other out.
    if (!SetLock(object->fd, F_RDLCK, kHeld)) return kernel32::FailErrno();
    return TRUE;
}

ZEF_EXPORT int winport::FileHeld(const char* path) {
    if (!path) return -1;
    int fd = open(kernel32::Native(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return -1;
    // This descriptor holds nothing, so any lock found is a holder's.
    int held = LockedByOthers(fd, kHeld);
    close(fd);
    return held;
}
