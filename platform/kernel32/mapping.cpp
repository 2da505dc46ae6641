// File mappings over mmap: CreateFileMapping over an open file (read-only or read-write),
// MapViewOfFile for a window of it, UnmapViewOfFile by the view's base address. A view stays
// valid after its mapping and file handles are closed, as on Windows.
#include "kernel32/kernel32_internal.h"

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/mman.h>
#include <sys/stat.h>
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

}  // namespace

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
