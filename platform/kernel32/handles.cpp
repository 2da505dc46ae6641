// The table of kernel object handles (files, searches, mappings) and CloseHandle over it.
#include "kernel32/kernel32_internal.h"

#include <mutex>
#include <unordered_map>

namespace {

std::mutex tableLock;
using Table = std::unordered_map<uintptr_t, std::shared_ptr<winport::kernel32::KernelObject>>;
Table objects;
uintptr_t nextSerial = 1;

// The entry of a live handle of the kind; the end of the table (and ERROR_INVALID_HANDLE as the
// last error) otherwise. The caller holds tableLock.
Table::iterator EntryOf(HANDLE handle, winport::kernel32::KernelObject::Kind kind) {
    auto it = objects.find(reinterpret_cast<uintptr_t>(handle));
    if (it == objects.end() || it->second->kind != kind) {
        SetLastError(ERROR_INVALID_HANDLE);
        return objects.end();
    }
    return it;
}

}  // namespace

namespace winport {
namespace kernel32 {

// Handle values are a never-reused serial number shifted left, with 3 in the low bits: neither
// NULL, INVALID_HANDLE_VALUE nor any object address.
HANDLE AddObject(std::shared_ptr<KernelObject> object) {
    std::lock_guard<std::mutex> guard(tableLock);
    uintptr_t value = (nextSerial++ << 4) | 3;
    objects.emplace(value, std::move(object));
    return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<KernelObject> FindObject(HANDLE handle, KernelObject::Kind kind) {
    std::lock_guard<std::mutex> guard(tableLock);
    auto it = EntryOf(handle, kind);
    return it == objects.end() ? nullptr : it->second;
}

std::shared_ptr<KernelObject> RemoveObject(HANDLE handle, KernelObject::Kind kind) {
    std::lock_guard<std::mutex> guard(tableLock);
    auto it = EntryOf(handle, kind);
    if (it == objects.end()) return nullptr;
    std::shared_ptr<KernelObject> object = std::move(it->second);
    objects.erase(it);
    return object;
}

bool KindOf(HANDLE handle, KernelObject::Kind* kind) {
    std::lock_guard<std::mutex> guard(tableLock);
    auto it = objects.find(reinterpret_cast<uintptr_t>(handle));
    if (it == objects.end()) return false;
    *kind = it->second->kind;
    return true;
}

}  // namespace kernel32
}  // namespace winport

// Closes a file or a file mapping. Search handles belong to FindClose; they, stale and foreign
// handles are refused with ERROR_INVALID_HANDLE.
WINPORT_API BOOL CloseHandle(HANDLE object) {
    using winport::kernel32::KernelObject;
    KernelObject::Kind kind;
    if (!winport::kernel32::KindOf(object, &kind) || kind == KernelObject::Kind::Find)
        return winport::kernel32::Fail(ERROR_INVALID_HANDLE);
    // The object is released outside the table's lock, when its last user is done with it.
    return winport::kernel32::RemoveObject(object, kind) ? TRUE : FALSE;
}
