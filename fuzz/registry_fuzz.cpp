// Fuzz target of the registry's user store: the input is the store file. The layer loads it (a
// damaged one is set aside and a fresh store started), the whole tree is walked and every value
// read, then a value is written; the store as written must load again with that value.
#include "fuzz_files.h"

#include <windows.h>
#include <winport.h>

#include <sanitizer/common_interface_defs.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

const std::string& StoreFolder() {
    static const std::string folder = [] {
        const std::string config = fuzzfiles::Scratch() + "/config";
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        std::filesystem::create_directories(config + "/winport/registry");
        // The layer reports every damaged store on stderr; those reports go nowhere while an
        // input runs, the sanitizers' reports to the real stderr.
        static int realStderr = dup(2);
        __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<intptr_t>(realStderr)));
        return config + "/winport/registry";
    }();
    return folder;
}

// Stderr to nowhere for the life of the object.
class Quiet {
public:
    Quiet() : saved_(dup(2)) {
        int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        dup2(null, 2);
        close(null);
    }
    ~Quiet() {
        dup2(saved_, 2);
        close(saved_);
    }

private:
    int saved_;
};

// Puts a file in place of the store as a new file, so the layer sees that it changed.
void Replace(const std::string& store, const std::string& content) {
    const std::string next = store + ".next";
    fuzzfiles::WriteFile(next, reinterpret_cast<const uint8_t*>(content.data()), content.size());
    std::rename(next.c_str(), store.c_str());
}

void Walk(HKEY key, int depth) {
    char name[1024];
    static BYTE data[1 << 16];
    for (DWORD i = 0; i < 64; ++i) {
        DWORD nameSize = sizeof name, type = 0, dataSize = sizeof data;
        if (RegEnumValueA(key, i, name, &nameSize, nullptr, &type, data, &dataSize) != ERROR_SUCCESS) break;
        DWORD needed = 0;
        RegQueryValueExA(key, name, nullptr, &type, nullptr, &needed);
        DWORD small = 1;
        RegQueryValueExA(key, name, nullptr, &type, data, &small);
    }
    if (depth > 600) return;
    for (DWORD i = 0; i < 16; ++i) {
        DWORD nameSize = sizeof name;
        if (RegEnumKeyExA(key, i, name, &nameSize, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        HKEY sub = nullptr;
        if (RegOpenKeyExA(key, name, 0, KEY_READ, &sub) != ERROR_SUCCESS) continue;
        Walk(sub, depth + 1);
        RegCloseKey(sub);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string folder = StoreFolder();
    const std::string store = folder + "/user.reg";
    Quiet quiet;
    Replace(store, std::string(reinterpret_cast<const char*>(data), size));
    Walk(HKEY_CURRENT_USER, 0);

    HKEY key = nullptr;
    DWORD disposition = 0;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Fuzz", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                        &disposition) == ERROR_SUCCESS) {
        const char text[] = "written";
        fuzzfiles::Require(RegSetValueExA(key, "Value", 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                                          sizeof text) == ERROR_SUCCESS,
                           "a value is written");
        RegCloseKey(key);
        // Loaded again from the file as written: the value is there.
        std::string written;
        {
            std::ifstream in(store, std::ios::binary);
            written.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        Replace(store, written);
        char back[16] = {};
        DWORD backSize = sizeof back, type = 0;
        HKEY again = nullptr;
        fuzzfiles::Require(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Fuzz", 0, KEY_READ, &again) == ERROR_SUCCESS,
                           "the written key loads again");
        fuzzfiles::Require(RegQueryValueExA(again, "Value", nullptr, &type, reinterpret_cast<BYTE*>(back),
                                            &backSize) == ERROR_SUCCESS &&
                               std::strcmp(back, text) == 0,
                           "the written value loads again");
        RegCloseKey(again);
    }
    // Damaged stores set aside by the layer would pile up.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind("user.reg.damaged-", 0) == 0) std::filesystem::remove(entry.path());
    // The store stays open across inputs, emptied after each: what an input allocated it frees,
    // so the fuzzer needs no leak search after it.
    winport::ForgetRegistryCache();
    return 0;
}
