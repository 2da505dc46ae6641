// Resources: the compiled resources each module registers at load (code made by tools/rc),
// found by the module handle (the module's load address), type and name; the resource functions
// over them, and string tables (blocks of 16 counted WCHAR strings, block n + 1 holding the
// strings 16n to 16n + 15).
#include "user32/user32_internal.h"

#include <winport_version.h>

#include <dlfcn.h>

#include <cstring>

namespace winport {
namespace user32 {

namespace {

// Keeps a list of the resource tables that modules register and answers the resource calls from
// it. A module is identified by the load address dladdr reports, both when a table is registered
// and when a handle is looked up, so the two sides meet on the same number. Lookup scans the list
// under resourceLock, and FindResourceData, FindResourceA and LoadStringA all rest on it. No
// resource is copied: an HRSRC is the address of a table entry and the HGLOBAL from LoadResource
// is the address of its bytes, so a module's tables must stay in memory while such handles are in
// use.
struct Registered {
    uintptr_t base;
    // The key UnregisterModuleResources searches by; several tables may share one base, but each
    // is taken out by the anchor it was registered with.
    const void* anchor;
    const ResourceEntry* entries;
    size_t count;
};

std::mutex resourceLock;
// The list is built on the first call, so a module may register from a static constructor whatever
// the order in which static objects are initialised. Callers hold resourceLock while they use the
// reference.
std::vector<Registered>& Modules() {
    static std::vector<Registered> modules;
    return modules;
}

uintptr_t BaseOf(const void* address) {
    Dl_info info;
    if (!address || !dladdr(address, &info) || !info.dli_fbase) return 0;
    return reinterpret_cast<uintptr_t>(info.dli_fbase);
}

uintptr_t ModuleBase(HMODULE module) {
    // A null handle stands for the program itself. Going through BaseOf turns an address inside a
    // loaded module into its load address, and 0 means that no module holds it.
    return BaseOf(module ? static_cast<const void*>(module) : static_cast<const void*>(GetModuleHandleA(nullptr)));
}

// Whether a type or name argument names the entry's number or text.
bool Matches(LPCSTR wanted, WORD id, const char* text) {
    // An entry carries either a number or a text. A numeric argument therefore matches only
    // entries without a text, even if a named entry has the same number in its id field.
    if (IS_INTRESOURCE(wanted)) return !text && id == static_cast<WORD>(reinterpret_cast<ULONG_PTR>(wanted));
    // "#101" is the written form of number 101. The digits must run to the end of the string, so
    // "#10x" matches nothing.
    if (wanted[0] == '#') {
        char* end = nullptr;
        unsigned long n = std::strtoul(wanted + 1, &end, 10);
        return end && !*end && !text && n == id;
    }
    return text && SameName(text, wanted);
}

// Walks the tables in the order of registration and returns the first match, so an earlier table
// wins over a later one of the same module. The pointer stays usable after the lock is released
// because it points into the module's own table, not into the vector.
const ResourceEntry* Lookup(HMODULE module, LPCSTR type, LPCSTR name) {
    if (!type || !name) return nullptr;
    uintptr_t base = ModuleBase(module);
    if (!base) return nullptr;
    std::lock_guard<std::mutex> guard(resourceLock);
    for (const Registered& m : Modules()) {
        if (m.base != base) continue;
        for (size_t i = 0; i < m.count; ++i) {
            const ResourceEntry& e = m.entries[i];
            if (Matches(type, e.typeId, e.typeName) && Matches(name, e.nameId, e.nameText)) return &e;
        }
    }
    return nullptr;
}

// Accepts a handle only if it lies within a table still registered, so LoadResource and
// SizeofResource refuse handles of a module that has unregistered, before reading through them.
bool Known(HRSRC resource) {
    auto* e = reinterpret_cast<const ResourceEntry*>(resource);
    std::lock_guard<std::mutex> guard(resourceLock);
    for (const Registered& m : Modules())
        if (e >= m.entries && e < m.entries + m.count) return true;
    return false;
}

}  // namespace

void RegisterModuleResources(const void* anchor, const ResourceEntry* entries, size_t count) {
    uintptr_t base = BaseOf(anchor);
    if (!base || !entries) return;
    {
        std::lock_guard<std::mutex> guard(resourceLock);
        Modules().push_back(Registered{base, anchor, entries, count});
    }
    // Runs after the lock is released, so RegisterVersionInfo is not called with resourceLock
    // held. Type 16 is RT_VERSION, and it counts only when the entry has no type text.
    for (size_t i = 0; i < count; ++i)
        if (entries[i].typeId == 16 && !entries[i].typeName)
            winport::RegisterVersionInfo(reinterpret_cast<HMODULE>(base), entries[i].data, entries[i].size);
}

void UnregisterModuleResources(const void* anchor) {
    uintptr_t base = 0;
    bool version = false;
    {
        std::lock_guard<std::mutex> guard(resourceLock);
        auto& list = Modules();
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->anchor != anchor) continue;
            base = it->base;
            // The table is examined before the erase, since the iterator is no longer valid
            // afterwards.
            for (size_t i = 0; i < it->count; ++i) version |= it->entries[i].typeId == 16 && !it->entries[i].typeName;
            list.erase(it);
            break;
        }
    }
    if (base && version) winport::RegisterVersionInfo(reinterpret_cast<HMODULE>(base), nullptr, 0);
}

bool FindResourceData(HMODULE module, LPCSTR type, LPCSTR name, const BYTE** data, DWORD* size) {
    const ResourceEntry* e = Lookup(module, type, name);
    if (!e) return false;
    *data = e->data;
    *size = e->size;
    return true;
}

}  // namespace user32
}  // namespace winport

using namespace winport::user32;

WINPORT_API HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) {
    // FindResourceA takes the name before the type, while Lookup and FindResourceExA take the type
    // first.
    const ResourceEntry* e = Lookup(module, type, name);
    if (!e) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<HRSRC>(const_cast<ResourceEntry*>(e));
}

// Every resource is language neutral here: the language asked for is not looked at.
WINPORT_API HRSRC FindResourceExA(HMODULE module, LPCSTR type, LPCSTR name, WORD) {
    return FindResourceA(module, name, type);
}

WINPORT_API HGLOBAL LoadResource(HMODULE, HRSRC resource) {
    if (!resource || !Known(resource)) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    return const_cast<BYTE*>(reinterpret_cast<const ResourceEntry*>(resource)->data);
}

WINPORT_API LPVOID LockResource(HGLOBAL resourceData) { return resourceData; }

WINPORT_API DWORD SizeofResource(HMODULE, HRSRC resource) {
    if (!resource || !Known(resource)) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return 0;
    }
    return reinterpret_cast<const ResourceEntry*>(resource)->size;
}

// LoadResource allocates nothing, so there is nothing to release; FALSE is this function's value
// for success.
WINPORT_API BOOL FreeResource(HGLOBAL) { return FALSE; }

WINPORT_API int LoadStringA(HINSTANCE module, UINT id, LPSTR buffer, int size) {
    if (!buffer || size <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Ends the buffer at once, so that the later returns of 0 leave the caller an empty string.
    buffer[0] = '\0';
    const BYTE* data;
    DWORD bytes;
    // For id 37 the block is (37 >> 4) + 1 = 3 and the place within it is 37 & 15 = 5, so the loop
    // steps over five strings and reads the sixth.
    if (!FindResourceData(module, RT_STRING, MAKEINTRESOURCEA((id >> 4) + 1), &data, &bytes)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    size_t pos = 0;
    for (UINT i = 0; i <= (id & 15); ++i) {
        if (pos + 2 > bytes) return 0;
        WORD length;
        // Copied byte by byte because the block may not be aligned for a WORD. The length counts
        // WCHARs, hence the doubling below, and both checks against bytes keep a truncated block
        // from being read past its end.
        std::memcpy(&length, data + pos, 2);
        pos += 2;
        if (pos + length * 2u > bytes) return 0;
        if (i == (id & 15)) {
            if (length == 0) return 0;
            std::u16string text(length, u'\0');
            std::memcpy(&text[0], data + pos, length * 2u);
            return CopyText(NarrowText(reinterpret_cast<const WCHAR*>(text.data()), text.size()), buffer, size);
        }
        pos += length * 2u;
    }
    return 0;
}
