// The run's sandbox, made under the build tree (or the temporary folder when the build tree is
// not writable) before any test and removed when the program returns from its tests.
#include "sandbox.h"

#include "zeftest/files.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace zeftest {

namespace {

// The name of the running program, to tell the sandboxes of programs running at once apart.
std::string ProgramName() {
    std::error_code ignored;
    std::string name = std::filesystem::read_symlink("/proc/self/exe", ignored).filename().string();
    return name.empty() ? "test" : name;
}

std::string MakeRoot() {
    std::error_code ignored;
    std::filesystem::create_directories(ZEF_TEST_SANDBOX_DIR, ignored);
    std::string root = MakeFolderIn(ZEF_TEST_SANDBOX_DIR, ProgramName() + "-");
    if (root.empty()) root = MakeFolderIn(TempFolder(), ProgramName() + "-sandbox-");
    // Others may enter it, as they may the build tree: a test that drops its rights in a child
    // process still reaches its files.
    if (!root.empty())
        std::filesystem::permissions(root, std::filesystem::perms(0755), std::filesystem::perm_options::replace,
                                     ignored);
    return root;
}

}  // namespace

Sandbox::Sandbox() {
    if (const char* inherited = std::getenv("ZEF_TEST_SANDBOX"); inherited && *inherited) {
        ok_ = true;
        return;
    }
    root_ = MakeRoot();
    if (root_.empty()) {
        std::fprintf(stderr, "test: no sandbox folder could be made under %s or the temporary folder\n",
                     ZEF_TEST_SANDBOX_DIR);
        return;
    }
    const struct {
        const char* variable;
        const char* folder;
    } places[] = {{"HOME", ""},
                  {"XDG_CONFIG_HOME", "/config"},
                  {"XDG_CACHE_HOME", "/cache"},
                  {"XDG_DATA_HOME", "/data"},
                  {"TMPDIR", "/tmp"}};
    for (const auto& place : places) {
        std::string path = root_ + place.folder;
        std::error_code error;
        std::filesystem::create_directories(path, error);
        if (error) {
            std::fprintf(stderr, "test: cannot make %s: %s\n", path.c_str(), error.message().c_str());
            return;
        }
        setenv(place.variable, path.c_str(), 1);
    }
    setenv("ZEF_TEST_SANDBOX", root_.c_str(), 1);
    // Windows stay headless even where a display is set; a test that wants its own X server says so.
    setenv("ZEF_HEADLESS", "1", 1);
    ok_ = true;
}

Sandbox::~Sandbox() {
    if (!root_.empty()) RemoveTree(root_);
}

}  // namespace zeftest
