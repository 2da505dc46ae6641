// What the layer's tests that look at files directly (not through the layer) share: a fresh
// temporary folder, whole-file reads and writes, and a fixture that gives each test a user
// configuration folder of its own (for the registry store and the profile files kept there).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace platform_test {

// A new folder "<prefix>XXXXXX" in the temporary folder; empty when it cannot be made.
inline std::filesystem::path MakeTempFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
    return mkdtemp(&pattern[0]) ? std::filesystem::path(pattern) : std::filesystem::path();
}

// The file's bytes as they are ("" when it cannot be read).
inline std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Writes the file with exactly these bytes, making its folder first where it is missing.
inline void WriteWholeFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Each test gets a fresh folder root_ (named by the prefix) with $XDG_CONFIG_HOME set to
// root_/config; afterwards the variable is restored and the folder removed. A derived SetUp
// calls this one first and stops when it failed (HasFatalFailure).
class ConfigFolderTest : public ::testing::Test {
protected:
    explicit ConfigFolderTest(const char* prefix) : prefix_(prefix) {}

    void SetUp() override {
        root_ = MakeTempFolder(prefix_);
        ASSERT_FALSE(root_.empty());
        const char* config = getenv("XDG_CONFIG_HOME");
        savedConfig_ = config ? config : "";
        setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    }
    void TearDown() override {
        if (savedConfig_.empty())
            unsetenv("XDG_CONFIG_HOME");
        else
            setenv("XDG_CONFIG_HOME", savedConfig_.c_str(), 1);
        if (!root_.empty()) std::filesystem::remove_all(root_);
    }

    std::filesystem::path root_;

private:
    std::string prefix_;
    std::string savedConfig_;
};

}  // namespace platform_test
