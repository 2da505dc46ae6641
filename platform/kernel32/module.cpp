// Modules over the dynamic linker: a module handle is the load address of the program or of a
// shared library (dladdr's dli_fbase); GetModuleHandle(NULL) is the program. LoadLibrary,
// GetProcAddress and FreeLibrary go through dlopen; module file names are absolute and use "\".
#include "kernel32/kernel32_internal.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <vector>

namespace {

struct LoadedObject {
    uintptr_t base;
    std::string path;  // native, as the dynamic linker names it ("" for the program)
};

std::vector<LoadedObject> LoadedObjects() {
    std::vector<LoadedObject> out;
    dl_iterate_phdr(
        [](struct dl_phdr_info* info, size_t, void* data) {
            uintptr_t lowest = UINTPTR_MAX;
            for (int i = 0; i < info->dlpi_phnum; ++i)
                if (info->dlpi_phdr[i].p_type == PT_LOAD && info->dlpi_phdr[i].p_vaddr < lowest)
                    lowest = info->dlpi_phdr[i].p_vaddr;
            if (lowest == UINTPTR_MAX) return 0;
            uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
            LoadedObject object{(info->dlpi_addr + lowest) & ~(page - 1), info->dlpi_name ? info->dlpi_name : ""};
            static_cast<std::vector<LoadedObject>*>(data)->push_back(object);
            return 0;
        },
        &out);
    return out;
}

// The program is the first object the dynamic linker reports.
uintptr_t ProgramBase() {
    std::vector<LoadedObject> objects = LoadedObjects();
    return objects.empty() ? 0 : objects.front().base;
}

// The base and native path of the module that holds an address; false when none does.
bool ModuleAt(const void* address, uintptr_t* base, std::string* path) {
    Dl_info info;
    if (!address || !dladdr(address, &info) || !info.dli_fbase) return false;
    *base = reinterpret_cast<uintptr_t>(info.dli_fbase);
    if (*base == ProgramBase())
        *path = winport::kernel32::ProgramPath();
    else
        *path = winport::kernel32::Canonical(info.dli_fname ? info.dli_fname : "");
    return !path->empty();
}

std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The libraries LoadLibrary opened: module base -> the dlopen handles not yet freed.
std::mutex libraryLock;
std::map<uintptr_t, std::vector<void*>> libraries;

uintptr_t BaseOfHandle(void* handle) {
    struct link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map) return 0;
    Dl_info info;
    if (!dladdr(map->l_ld, &info) || !info.dli_fbase) return 0;
    return reinterpret_cast<uintptr_t>(info.dli_fbase);
}

}  // namespace

namespace winport {
namespace kernel32 {

std::string ProgramPath() {
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return std::string();
    return std::string(path, static_cast<size_t>(n));
}

}  // namespace kernel32
}  // namespace winport

// The absolute file name of a module (the program for NULL). A module is named by its load
// address or by any address inside it. A name that does not fit is cut to size - 1 characters
// and terminated; the result is then size with ERROR_INSUFFICIENT_BUFFER.
WINPORT_API DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size) {
    std::string path;
    if (!module) {
        path = winport::kernel32::ProgramPath();
    } else {
        uintptr_t base;
        if (!ModuleAt(module, &base, &path)) return winport::kernel32::Fail(ERROR_MOD_NOT_FOUND);
    }
    if (path.empty()) return winport::kernel32::Fail(ERROR_MOD_NOT_FOUND);
    std::string text = winport::SystemPath(path);
    if (size == 0 || !fileName) return winport::kernel32::Fail(ERROR_INSUFFICIENT_BUFFER);
    if (text.size() + 1 > size) {
        std::memcpy(fileName, text.data(), size - 1);
        fileName[size - 1] = '\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    std::memcpy(fileName, text.c_str(), text.size() + 1);
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(text.size());
}

// The handle of a loaded module: NULL names the program; a name with a folder is compared as
// a whole path, a plain name with the modules' file names.
WINPORT_API HMODULE GetModuleHandleA(LPCSTR moduleName) {
    if (!moduleName) return reinterpret_cast<HMODULE>(ProgramBase());
    std::string wanted = winport::NativePath(moduleName);
    bool withFolder = wanted.find('/') != std::string::npos;
    if (withFolder) wanted = winport::kernel32::Canonical(wanted);
    std::vector<LoadedObject> objects = LoadedObjects();
    for (size_t i = 0; i < objects.size(); ++i) {
        std::string path = i == 0 ? winport::kernel32::ProgramPath() : winport::kernel32::Canonical(objects[i].path);
        if (path.empty()) continue;
        if (withFolder ? path == wanted : winport::kernel32::BaseName(path) == wanted)
            return reinterpret_cast<HMODULE>(objects[i].base);
    }
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

// As GetModuleHandle; with GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS the module that holds the
// address moduleName points to. Reference counts are never changed: only a LoadLibrary needs a
// FreeLibrary here.
WINPORT_API BOOL GetModuleHandleExA(DWORD flags, LPCSTR moduleName, HMODULE* module) {
    if (!module) return winport::kernel32::Fail(ERROR_INVALID_PARAMETER);
    *module = nullptr;
    if (flags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS) {
        uintptr_t base;
        std::string path;
        if (!ModuleAt(moduleName, &base, &path)) return winport::kernel32::Fail(ERROR_MOD_NOT_FOUND);
        *module = reinterpret_cast<HMODULE>(base);
        return TRUE;
    }
    *module = GetModuleHandleA(moduleName);
    return *module ? TRUE : FALSE;
}

// Loads a shared library. A plain name is looked for in the program's folder first (as Windows
// does), then where the dynamic linker looks.
WINPORT_API HMODULE LoadLibraryA(LPCSTR fileName) {
    if (!fileName || !*fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::string name = winport::NativePath(fileName);
    void* handle = nullptr;
    if (name.find('/') == std::string::npos) {
        std::string besideProgram = FolderOf(winport::kernel32::ProgramPath()) + "/" + name;
        struct stat st;
        if (stat(besideProgram.c_str(), &st) == 0) handle = dlopen(besideProgram.c_str(), RTLD_NOW);
    }
    if (!handle) handle = dlopen(name.c_str(), RTLD_NOW);
    if (!handle) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    uintptr_t base = BaseOfHandle(handle);
    if (!base) {
        dlclose(handle);
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    std::lock_guard<std::mutex> guard(libraryLock);
    libraries[base].push_back(handle);
    return reinterpret_cast<HMODULE>(base);
}

// Releases one LoadLibrary of the module; other modules are refused with ERROR_INVALID_HANDLE.
WINPORT_API BOOL FreeLibrary(HMODULE module) {
    void* handle = nullptr;
    {
        std::lock_guard<std::mutex> guard(libraryLock);
        auto it = libraries.find(reinterpret_cast<uintptr_t>(module));
        if (it == libraries.end()) return winport::kernel32::Fail(ERROR_INVALID_HANDLE);
        handle = it->second.back();
        it->second.pop_back();
        if (it->second.empty()) libraries.erase(it);
    }
    dlclose(handle);
    return TRUE;
}

// A function or variable that the module itself defines (not one of the libraries it uses).
// Ordinals are not supported: a value below 0x10000 gives ERROR_PROC_NOT_FOUND.
WINPORT_API FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
    if (reinterpret_cast<uintptr_t>(procName) < 0x10000) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    uintptr_t base = module ? reinterpret_cast<uintptr_t>(module) : ProgramBase();
    std::string path;
    uintptr_t found;
    if (!ModuleAt(reinterpret_cast<const void*>(base), &found, &path) || found != base) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    void* handle = base == ProgramBase() ? dlopen(nullptr, RTLD_LAZY) : dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (!handle) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    void* symbol = dlsym(handle, procName);
    dlclose(handle);
    Dl_info info;
    if (!symbol || !dladdr(symbol, &info) || reinterpret_cast<uintptr_t>(info.dli_fbase) != base) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(symbol);
}
