// The built program run by the tests as a user starts it: a child process of its own, with the
// arguments and the environment given, its error output kept, stopped when it outlives its time.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace orvasktest {

// The program beside the databases, as the build puts it.
std::string ProgramPath();

// One run of a program (started at construction): its process, its error output in a file.
class Program {
public:
    // Starts `path` with `args` in this process's environment, where each "NAME=value" of
    // `settings` replaces the variable of that name and "NAME=" removes it.
    Program(const std::string& path, const std::vector<std::string>& args, const std::vector<std::string>& settings);
    ~Program();  // kills a program still running
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool started() const { return pid_ > 0; }
    bool running();
    // Waits up to `seconds` for the end; the exit code, or -1 when it was killed (by a signal or
    // by this wait, after the time ran out).
    int Wait(double seconds);
    // What the program wrote to its error output so far.
    std::string errors() const;

private:
    pid_t pid_ = -1;
    int status_ = -1;
    bool ended_ = false;
    std::string errorFile_;
};

// Runs a program (found on the PATH) to its end, at most `seconds`, with the settings as for
// Program, and gives its standard output, with the exit code in *status (-1 when it did not end
// by itself).
std::string Output(const std::vector<std::string>& argv, const std::vector<std::string>& settings, int* status,
                   double seconds = 20);

// The program of that name on the PATH, "" when there is none.
std::string FindOnPath(const std::string& name);

}  // namespace orvasktest
