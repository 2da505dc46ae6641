// Shared helpers of the library's tests beside those of zeftest: registry keys, report modes set
// for one test, the report output captured, a numeric locale with a decimal comma, and the test
// program run again as a child process in a scenario.
#pragma once

#include "PLib/PDebug.h"
#include "PLib/gwstate.h"

#include <windows.h>

#include <gtest/gtest.h>
#include <zeftest/child.h>
#include <zeftest/files.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace plibtest {

// The shared helpers of every test program, under the names the library's tests have used.
using zeftest::MakeTempFolder;
using zeftest::TempDir;
using zeftest::TestData;
inline std::string TempBase() { return zeftest::TempFolder(); }
inline std::string ReadAll(const std::string& path) { return zeftest::ReadWholeFile(path); }
inline void WriteAll(const std::string& path, const std::string& bytes) { zeftest::WriteWholeFile(path, bytes); }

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

// A numeric locale whose decimal separator is a comma, built for the test (no such locale is
// installed), set for the process while the object lives, as a program using the library might.
class CommaLocale {
public:
    CommaLocale() : folder_(MakeTempFolder("locale")) {
        std::string source = folder_ + "/comma.src";
        WriteAll(source, "LC_NUMERIC\ndecimal_point \"<U002C>\"\nthousands_sep \"<U002E>\"\n"
                         "grouping 3;3\nEND LC_NUMERIC\n");
        std::string program = "/usr/bin/localedef", force = "-c", in = "-i", charmap = "-f",
                    ascii = "ANSI_X3.4-1968", target = folder_ + "/comma";
        char* argv[] = {&program[0], &force[0], &in[0], &source[0], &charmap[0], &ascii[0], &target[0], nullptr};
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid;
        int status = 0;
        if (posix_spawn(&pid, program.c_str(), &quiet, nullptr, argv, environ) == 0) waitpid(pid, &status, 0);
        posix_spawn_file_actions_destroy(&quiet);
        setenv("LOCPATH", folder_.c_str(), 1);
        active_ = std::setlocale(LC_NUMERIC, "comma") != nullptr;
        unsetenv("LOCPATH");
    }
    ~CommaLocale() {
        std::setlocale(LC_NUMERIC, "C");
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;
    bool active() const { return active_; }

private:
    std::string folder_;
    bool active_ = false;
};

// The environment variable that makes the test program run one child scenario and exit.
constexpr const char* kChildScenario = "PLIB_TEST_CHILD";

// Runs this test program again with the scenario and TMPDIR set; returns its exit status, or -1.
inline int RunChild(const std::string& scenario, const std::string& tmpdir) {
    return zeftest::RunSelf({}, {"TMPDIR=" + tmpdir, std::string(kChildScenario) + "=" + scenario});
}

}  // namespace plibtest
