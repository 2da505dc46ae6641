// Child processes of the tests: posix_spawn with a changed environment, output to files.
#include "program.h"

#include <zeftest/files.h>

#include <chrono>
#include <cstdlib>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Runs child processes through posix_spawnp and reports how they end. Program and Output both
// merge the caller's settings into a copy of this process's environment, give the child /dev/null
// as input and wait for it by polling waitpid. Program drops the standard output and keeps the
// error output in a file that can be read while the child runs; Output keeps the standard output
// and drops the errors. A child can be reaped only once, so Program notes the end in ended_ and
// status_, and its methods look there before they use the process id again.
extern char** environ;

namespace orvasktest {

namespace {

std::string NameOf(const std::string& setting) { return setting.substr(0, setting.find('=')); }

std::vector<std::string> Environment(const std::vector<std::string>& settings) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        bool replaced = false;
        for (const std::string& s : settings) replaced = replaced || NameOf(*e) == NameOf(s);
        if (!replaced) env.push_back(*e);
    }
    // The loop above has dropped every inherited variable that a setting names; only settings with
    // a value come back. "DISPLAY=" is 8 characters and 8 > 7 + 1 fails, so the variable stays
    // removed; "DISPLAY=:5" is added.
    for (const std::string& s : settings)
        if (s.size() > NameOf(s).size() + 1) env.push_back(s);
    return env;
}

// The pointers lead into the strings of `texts`, which must stay alive and unchanged until the
// spawn is done. The null at the end is how posix_spawnp finds the end of a list.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> p;
    for (std::string& t : texts) p.push_back(&t[0]);
    p.push_back(nullptr);
    return p;
}

// Spawns argv with the environment, standard output and error into the files ("" keeps them);
// the process id, or -1.
pid_t Spawn(std::vector<std::string> argv, std::vector<std::string> env, const std::string& out,
            const std::string& err) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (!out.empty()) posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (!err.empty()) posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    std::vector<char*> args = Pointers(argv), envp = Pointers(env);
    // An error comes back as the return value, and pid is then not to be relied on, so it is set
    // to -1 again.
    if (posix_spawnp(&pid, argv[0].c_str(), &actions, nullptr, args.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Waits for the process up to `seconds`; its exit code, or -1 (killed, or killed now).
int WaitFor(pid_t pid, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    for (;;) {
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (done < 0) return -1;
        if (std::chrono::steady_clock::now() > until) {
            kill(pid, SIGKILL);
            // SIGKILL does not reap: without this wait the child would stay a zombie.
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace

std::string ProgramPath() { return zeftest::TestData("orvask"); }

// The process id and the object's address keep the error files of Programs alive at the same time
// apart.
Program::Program(const std::string& path, const std::vector<std::string>& args, const std::vector<std::string>& settings)
    : errorFile_(zeftest::TempFolder() + "/orvask-errors-" + std::to_string(getpid()) + "-" +
                 std::to_string(reinterpret_cast<uintptr_t>(this)) + ".txt") {
    std::vector<std::string> argv{path};
    argv.insert(argv.end(), args.begin(), args.end());
    pid_ = Spawn(argv, Environment(settings), "/dev/null", errorFile_);
}

Program::~Program() {
    // Once the child is reaped the system may give its id to another process, so an ended one must
    // not be signalled.
    if (pid_ > 0 && !ended_) {
        kill(pid_, SIGKILL);
        int status;
        waitpid(pid_, &status, 0);
    }
    unlink(errorFile_.c_str());
}

bool Program::running() {
    if (pid_ <= 0 || ended_) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) != pid_) return true;
    // This waitpid has used up the exit status; it is kept here for a later Wait.
    ended_ = true;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return false;
}

int Program::Wait(double seconds) {
    if (pid_ <= 0) return -1;
    if (!ended_) {
        status_ = WaitFor(pid_, seconds);
        ended_ = true;
    }
    return status_;
}

std::string Program::errors() const { return zeftest::ReadWholeFile(errorFile_); }

std::string Output(const std::vector<std::string>& argv, const std::vector<std::string>& settings, int* status,
                   double seconds) {
    const std::string out = zeftest::TempFolder() + "/orvask-output-" + std::to_string(getpid()) + ".txt";
    pid_t pid = Spawn(argv, Environment(settings), out, "/dev/null");
    *status = pid > 0 ? WaitFor(pid, seconds) : -1;
    std::string text = zeftest::ReadWholeFile(out);
    unlink(out.c_str());
    return text;
}

std::string FindOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    // An empty entry is skipped. For "/usr/bin:/bin" end is 8, then 13; start becomes 14, past the
    // size of 13, and the loop stops.
    for (size_t start = 0; start <= folders.size();) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        const std::string candidate = folders.substr(start, end - start) + "/" + name;
        if (end > start && access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return "";
}

}  // namespace orvasktest
