// The test program run again as a child process, through posix_spawn of /proc/self/exe.
#include "zeftest/child.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include <spawn.h>
#include <sys/wait.h>

// Programs are started with the current environment plus overriding settings, and their exit code
// is waited for; a test can rerun itself this way, with a mark variable telling the child which
// side it is on.
extern char** environ;

namespace zeftest {

namespace {

constexpr const char* kChildMark = "ZEF_TEST_CHILD";

std::string VariableName(const std::string& setting) { return setting.substr(0, setting.find('=')); }

}  // namespace

int RunSelf(const std::vector<std::string>& args, const std::vector<std::string>& settings) {
    return RunProgram("/proc/self/exe", args, settings);
}

int RunProgram(const std::string& program, const std::vector<std::string>& args,
               const std::vector<std::string>& settings) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        bool replaced = false;
        // An inherited variable is dropped when a setting has the same name, so the child does not
        // see two values for it.
        for (const std::string& setting : settings) replaced = replaced || VariableName(entry) == VariableName(setting);
        if (!replaced) env.push_back(entry);
    }
    env.insert(env.end(), settings.begin(), settings.end());
    std::vector<char*> envp;
    // These pointers lead into the strings of env, which must stay unchanged until the spawn.
    for (std::string& entry : env) envp.push_back(&entry[0]);
    envp.push_back(nullptr);

    std::vector<std::string> argStrings{program};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : argStrings) argv.push_back(&arg[0]);
    argv.push_back(nullptr);

    pid_t pid;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
    int status = 0;
    // A child ended by a signal also gives -1, which no exit code (0 to 255) can equal.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

bool InTestChild() {
    const char* mark = std::getenv(kChildMark);
    return mark && std::strcmp(mark, "1") == 0;
}

int RunThisTestInChild() {
    // Outside a running test there is no name to filter by.
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    if (!test) return -1;
    std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
    return RunSelf({filter, "--gtest_brief=1"}, {std::string(kChildMark) + "=1"});
}

}  // namespace zeftest
