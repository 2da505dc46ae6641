// Files in the tests: test data, temporary folders, whole-file reads and writes.
#include "zeftest/files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

namespace zeftest {

// Looks up folders in environment variables, an empty variable counting as unset, and makes,
// fills, reads and clears files there without throwing filesystem errors. New folders come from
// mkdtemp, and TempDir hands its folder to RemoveTree when it is destroyed.
std::string TestData(const std::string& name) {
    const char* dir = std::getenv("ZEF_TEST_DATA");
    return std::string(dir && *dir ? dir : ZEF_TEST_DATA_DIR) + "/" + name;
}

std::string MakeFolderIn(const std::string& parent, const std::string& prefix) {
    std::string pattern = parent + "/" + prefix + "XXXXXX";
    // mkdtemp writes the chosen name over the six X's in place, so it needs a writable,
    // null-terminated copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    return mkdtemp(buffer.data()) ? std::string(buffer.data()) : std::string();
}

std::string TempFolder() {
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? tmp : "/tmp";
}

std::string MakeTempFolder(const std::string& prefix) { return MakeFolderIn(TempFolder(), prefix); }

void RemoveTree(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ignored;
    // A test may leave folders without write or search rights; give them back first.
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (auto it = fs::recursive_directory_iterator(path, ignored); it != fs::recursive_directory_iterator();
         it.increment(ignored)) {
        // Setting permissions follows links, so a link's target, perhaps outside the tree, would
        // be changed.
        if (it->is_symlink(ignored)) continue;
        // A folder is visited before the increment that opens it, so these rights come in time for
        // the descent.
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(path, ignored);
}

TempDir::TempDir(const std::string& prefix, const std::string& parent) : path_(MakeFolderIn(parent, prefix)) {}

TempDir::~TempDir() {
    if (!path_.empty()) RemoveTree(path_);
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    // An empty or unopened file inserts nothing and sets failbit on bytes, yet str() still returns
    // "".
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteWholeFile(const std::string& path, const std::string& bytes) {
    std::error_code ignored;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ignored);
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before returning.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace zeftest
