// A fresh folder of its own for each kernel32 file test, removed afterwards.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>
#include <zeftest/files.h>

#include <cstdlib>
#include <filesystem>
#include <string>

class KernelFolder : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(owned_.path().empty());
        native_ = owned_.path();
        folder_ = native_;
        for (char& c : folder_)
            if (c == '/') c = '\\';
    }
    // A path inside the folder in the system's backslash form.
    std::string Path(const std::string& name) const { return folder_ + "\\" + name; }
    std::string NativePath(const std::string& name) const { return native_ + "/" + name; }

    void WriteText(const std::string& name, const std::string& text) {
        HANDLE h = CreateFileA(Path(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        ASSERT_TRUE(WriteFile(h, text.data(), DWORD(text.size()), &written, nullptr));
        ASSERT_TRUE(CloseHandle(h));
    }
    std::string ReadText(const std::string& name) {
        HANDLE h = CreateFileA(Path(name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE) return "<missing>";
        char buffer[4096];
        DWORD read = 0;
        ReadFile(h, buffer, sizeof buffer, &read, nullptr);
        CloseHandle(h);
        return std::string(buffer, read);
    }

    zeftest::TempDir owned_{"k32"};  // removed with everything in it, read-only parts included
    std::string folder_;             // backslash form
    std::string native_;
};
