// What the layer's tests that look at files directly (not through the layer) share: zeftest's
// temporary folders and whole-file reads and writes, and a fixture that gives each test a user
// configuration folder of its own (for the registry store and the profile files kept there).
#pragma once

#include <gtest/gtest.h>
#include <zeftest/files.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace platform_test {

using zeftest::MakeTempFolder;
using zeftest::ReadWholeFile;
using zeftest::WriteWholeFile;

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
        if (!root_.empty()) zeftest::RemoveTree(root_);
    }

    std::filesystem::path root_;

private:
    std::string prefix_;
    std::string savedConfig_;
};

}  // namespace platform_test
