// Shared helpers of the library's tests: the built test data, temporary folders and registry keys,
// report modes set for one test, the report output captured, and the test program run again as a
// child process in a scenario.
#pragma once

#include "PLib/PDebug.h"
#include "PLib/gwstate.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace plibtest {

// A file the build puts beside the programs (ZEF_TEST_DATA under ctest): dictionaries, test databases.
inline std::string TestData(const std::string& name) {
    const char* dir = std::getenv("ZEF_TEST_DATA");
    return std::string(dir ? dir : ".") + "/" + name;
}

// $TMPDIR (the sandbox under ctest), else /tmp.
inline std::string TempBase() {
    const char* base = std::getenv("TMPDIR");
    return base && *base ? base : "/tmp";
}

// A new folder under $TMPDIR whose name starts with prefix, or "" when none could be made.
inline std::string MakeTempFolder(const std::string& prefix) {
    std::string pattern = TempBase() + "/" + prefix + "XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    return mkdtemp(buf.data()) ? std::string(buf.data()) : std::string();
}

// Deletes a registry key with everything below it.
inline void DeleteKeyTree(HKEY root, const std::string& path) {
    HKEY key;
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
    char name[256];
    for (;;) {
        DWORD n = sizeof name;
        if (RegEnumKeyExA(key, 0, name, &n, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        DeleteKeyTree(key, name);
    }
    RegCloseKey(key);
    RegDeleteKeyA(root, path.c_str());
}

// A fresh folder under $TMPDIR, removed with everything in it at the end of the test.
class TempDir {
public:
    TempDir() : path_(MakeTempFolder("plibtest")) {}
    ~TempDir() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteAll(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A module handle that names no module: the log then goes to the temporary folder.
inline HINSTANCE NoModule() {
    static int* somewhereOnTheHeap = new int(0);
    return reinterpret_cast<HINSTANCE>(somewhereOnTheHeap);
}

// Sets the four report modes for the life of the object and restores the previous ones.
class ReportModes {
public:
    ReportModes(unsigned fatal, unsigned error, unsigned warning, unsigned message) : saved_(*PDebug::Settings) {
        PDebug::Settings->FatalMode = fatal;
        PDebug::Settings->ErrorMode = error;
        PDebug::Settings->WarningMode = warning;
        PDebug::Settings->MessageMode = message;
    }
    explicit ReportModes(unsigned all) : ReportModes(all, all, all, all) {}
    ~ReportModes() {
        PDebug::Settings->FatalMode = saved_.FatalMode;
        PDebug::Settings->ErrorMode = saved_.ErrorMode;
        PDebug::Settings->WarningMode = saved_.WarningMode;
        PDebug::Settings->MessageMode = saved_.MessageMode;
    }

private:
    PDebugSettings saved_;
};

// Report lines printed on the console while the object lives (modes with LOGMODE_CONSOLE).
class Console {
public:
    Console() { testing::internal::CaptureStdout(); }
    ~Console() {
        if (!taken_) testing::internal::GetCapturedStdout();
    }
    std::string Take() {
        taken_ = true;
        return testing::internal::GetCapturedStdout();
    }

private:
    bool taken_ = false;
};

// The environment variable that makes the test program run one child scenario and exit.
constexpr const char* kChildScenario = "PLIB_TEST_CHILD";

// Runs this test program again with the scenario and TMPDIR set; returns its exit status, or -1.
inline int RunChild(const std::string& scenario, const std::string& tmpdir) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        if (entry.rfind("TMPDIR=", 0) == 0 || entry.rfind(std::string(kChildScenario) + "=", 0) == 0) continue;
        env.push_back(entry);
    }
    env.push_back("TMPDIR=" + tmpdir);
    env.push_back(std::string(kChildScenario) + "=" + scenario);
    std::vector<char*> envp;
    for (std::string& entry : env) envp.push_back(&entry[0]);
    envp.push_back(nullptr);
    char program[] = "/proc/self/exe";
    char* argv[] = {program, nullptr};
    pid_t pid;
    if (posix_spawn(&pid, program, nullptr, nullptr, argv, envp.data()) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

}  // namespace plibtest
