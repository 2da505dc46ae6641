// File mappings over mmap: CreateFileMapping over an open file (read-only or read-write),
// MapViewOfFile for a window of it, UnmapViewOfFile by the view's base address. A view stays
// valid after its mapping and file handles are closed, as on Windows. Also the copy out of a view
// that turns the fault of a file cut under it into a failed copy.
#include "kernel32/kernel32_internal.h"

#include <atomic>
#include <cerrno>
#include <csetjmp>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <ucontext.h>
#include <unistd.h>

namespace {

using winport::kernel32::Fail;
using winport::kernel32::FileObject;
using winport::kernel32::KernelObject;

// Windows places views on 64 KiB boundaries; offsets must be multiples of it.
constexpr uint64_t kGranularity = 65536;

struct MappingObject : KernelObject {
    MappingObject(int descriptor, bool writable, uint64_t bytes)
        : KernelObject(Kind::Mapping), fd(descriptor), readWrite(writable), size(bytes) {}
    ~MappingObject() override { close(fd); }
    const int fd;  // a descriptor of its own, so the file handle may close first
    const bool readWrite;
    const uint64_t size;
};

std::mutex viewLock;
std::map<uintptr_t, size_t> views;  // base address -> length

// ---- copies out of a view ---------------------------------------------------------------------
// Windows refuses to cut a file while a view of it exists; Linux lets any program cut it, and a
// read of a mapped page past the new end raises SIGBUS in the reading thread. A copy out of a view
// therefore runs with a place to resume kept for its thread: the handler of SIGBUS, when the
// fault lies in the bytes that thread's copy reads, resumes there and the copy fails. Every other
// SIGBUS goes to what handled it before, or ends the process as it would have.

struct ViewCopy {
    sigjmp_buf resume;
    uintptr_t begin, end;  // the bytes read
};

thread_local ViewCopy* copying = nullptr;  // the running copy of this thread, or null
thread_local sigset_t maskAtFault;         // the thread's signal mask when its copy faulted

struct sigaction before;  // the disposition found when the handler was installed

void OnBusError(int signal, siginfo_t* info, void* context) {
    ViewCopy* copy = copying;
    const uintptr_t at = reinterpret_cast<uintptr_t>(info->si_addr);
    // si_code > 0: raised by the kernel for this thread's access, not sent by a process.
    if (copy && info->si_code > 0 && at >= copy->begin && at < copy->end) {
        maskAtFault = static_cast<ucontext_t*>(context)->uc_sigmask;
        siglongjmp(copy->resume, 1);
    }
    if (before.sa_flags & SA_SIGINFO) {
        before.sa_sigaction(signal, info, context);
        return;
    }
    if (before.sa_handler == SIG_IGN && info->si_code <= 0) return;
    if (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN) {
        before.sa_handler(signal);
        return;
    }
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    raise(signal);
}

// Installs the handler, unless it is in place (called with viewLock held whenever a view is made,
// so that a handler another part of the process installed since is kept as the one before).
void GuardViews() {
    struct sigaction current;
    if (sigaction(SIGBUS, nullptr, &current) != 0) return;
    if ((current.sa_flags & SA_SIGINFO) && current.sa_sigaction == OnBusError) return;
    struct sigaction ours = {};
    ours.sa_sigaction = OnBusError;
    ours.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&ours.sa_mask);
    before = current;
    sigaction(SIGBUS, &ours, nullptr);
}

}  // namespace

namespace winport {

bool ReadView(const void* from, size_t bytes, void (*read)(void* context), void* context) {
    ViewCopy copy;
    copy.begin = reinterpret_cast<uintptr_t>(from);
    copy.end = copy.begin + bytes;
    ViewCopy*& running = copying;  // looked up once: the copy is short and often made
    ViewCopy* const outer = running;
    // The mask is not saved here (that would cost a call of the system on every copy): a resumed
    // copy sets the one the handler found, which unblocks what the handler's run blocked.
    if (sigsetjmp(copy.resume, 0) != 0) {
        running = outer;
        pthread_sigmask(SIG_SETMASK, &maskAtFault, nullptr);
        return false;
    }
    running = &copy;
    std::atomic_signal_fence(std::memory_order_seq_cst);  // the reads start after the guard is set
    read(context);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    running = outer;
    return true;
}

bool CopyFromView(void* to, const void* from, size_t bytes) {
    struct Copy {
        void* to;
        const void* from;
        size_t bytes;
    } copy = {to, from, bytes};
    return ReadView(from, bytes, [](void* context) {
        const Copy* c = static_cast<const Copy*>(context);
        std::memcpy(c->to, c->from, c->bytes);
    }, &copy);
}

}  // namespace winport

// A mapping of the file: PAGE_READONLY needs a handle that reads, PAGE_READWRITE one that reads
// and writes. A maximum size of 0 is the file's size (an empty file cannot be mapped); a larger
// read-write maximum extends the file. Named (shared) mappings are not supported.
WINPORT_API HANDLE CreateFileMappingA(HANDLE file, LPSECURITY_ATTRIBUTES security, DWORD protect, DWORD maxSizeHigh,
                                      DWORD maxSizeLow, LPCSTR name) {
    (void)security;
    if (name) {
        Fail(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    auto object = winport::kernel32::Find<FileObject>(file, KernelObject::Kind::File);
    if (!object) return nullptr;
    DWORD page = protect & 0xFF;
    if (page != PAGE_READONLY && page != PAGE_READWRITE) {
        Fail(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    bool readWrite = page == PAGE_READWRITE;
    if (!(object->access & GENERIC_READ) || (readWrite && !(object->access & GENERIC_WRITE))) {
        Fail(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    struct stat st;
    if (fstat(object->fd, &st) != 0) {
        winport::kernel32::FailErrno();
        return nullptr;
    }
    uint64_t fileSize = static_cast<uint64_t>(st.st_size);
    uint64_t size = (static_cast<uint64_t>(maxSizeHigh) << 32) | maxSizeLow;
    if (size == 0) size = fileSize;
    if (size == 0) {
        Fail(ERROR_FILE_INVALID);
        return nullptr;
    }
    if (size > fileSize) {
        if (!readWrite) {
            Fail(ERROR_ACCESS_DENIED);
            return nullptr;
        }
        if (ftruncate(object->fd, static_cast<off_t>(size)) != 0) {
            winport::kernel32::FailErrno();
            return nullptr;
        }
    }
    int fd = fcntl(object->fd, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) {
        winport::kernel32::FailErrno();
        return nullptr;
    }
    return winport::kernel32::AddObject(std::make_shared<MappingObject>(fd, readWrite, size));
}

// A view of bytes from the offset (0 bytes: to the mapping's end). FILE_MAP_WRITE needs a
// read-write mapping; FILE_MAP_COPY gives a private copy-on-write view.
WINPORT_API LPVOID MapViewOfFile(HANDLE mapping, DWORD access, DWORD offsetHigh, DWORD offsetLow, SIZE_T bytes) {
    auto object = winport::kernel32::Find<MappingObject>(mapping, KernelObject::Kind::Mapping);
    if (!object) return nullptr;
    uint64_t offset = (static_cast<uint64_t>(offsetHigh) << 32) | offsetLow;
    if (offset % kGranularity != 0) {
        Fail(ERROR_MAPPED_ALIGNMENT);
        return nullptr;
    }
    if (offset >= object->size || bytes > object->size - offset) {
        Fail(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    size_t length = bytes ? bytes : static_cast<size_t>(object->size - offset);
    bool copy = access == FILE_MAP_COPY;
    bool write = !copy && (access & FILE_MAP_WRITE);
    if (write && !object->readWrite) {
        Fail(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    int prot = PROT_READ | ((write || copy) ? PROT_WRITE : 0);
    void* base = mmap(nullptr, length, prot, copy ? MAP_PRIVATE : MAP_SHARED, object->fd, static_cast<off_t>(offset));
    if (base == MAP_FAILED) {
        winport::kernel32::FailErrno();
        return nullptr;
    }
    std::lock_guard<std::mutex> guard(viewLock);
    GuardViews();
    views[reinterpret_cast<uintptr_t>(base)] = length;
    return base;
}

// Unmaps a view by the base address MapViewOfFile gave; other addresses give
// ERROR_INVALID_ADDRESS.
WINPORT_API BOOL UnmapViewOfFile(LPCVOID base) {
    size_t length;
    {
        std::lock_guard<std::mutex> guard(viewLock);
        auto it = views.find(reinterpret_cast<uintptr_t>(base));
        if (it == views.end()) return Fail(ERROR_INVALID_ADDRESS);
        length = it->second;
        views.erase(it);
    }
    return munmap(const_cast<void*>(base), length) == 0 ? TRUE : winport::kernel32::FailErrno();
}
