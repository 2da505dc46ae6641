// Running the test program again as a child process: for scenarios that end the process, and for
// tests that change process-wide state the other tests must not see.
#pragma once

#include <string>
#include <vector>

namespace zeftest {

// Runs this test program again with the arguments `args` and this process's environment, where
// each "NAME=value" of `settings` replaces the variable of that name. Returns the child's exit
// status, or -1 when it could not be started or did not exit on its own (killed by a signal).
int RunSelf(const std::vector<std::string>& args, const std::vector<std::string>& settings);
// As RunSelf, for another program (a copy of this one placed elsewhere, say).
int RunProgram(const std::string& program, const std::vector<std::string>& args,
               const std::vector<std::string>& settings);

// True in a child started by RunThisTestInChild.
bool InTestChild();

// Runs the current test alone in a child process of this program and returns its exit status
// (0 when it passed). The test's body then reads:
//     if (!zeftest::InTestChild()) { ASSERT_EQ(zeftest::RunThisTestInChild(), 0); return; }
int RunThisTestInChild();

}  // namespace zeftest
