// Starting outside programs: an argument vector spawned directly (posix_spawnp, no shell), not
// waited for (a thread of ours reaps it), or handed to the hook a test installed.
#include <winport_shell.h>

#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace winport {
namespace {
std::mutex hookLock;
SpawnHook hook = nullptr;
void* hookContext = nullptr;
}  // namespace

SpawnHook SetSpawnHook(SpawnHook h, void* context) {
    std::lock_guard<std::mutex> hold(hookLock);
    SpawnHook old = hook;
    hook = h;
    hookContext = context;
    return old;
}

bool Spawn(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    SpawnHook h;
    void* context;
    {
        std::lock_guard<std::mutex> hold(hookLock);
        h = hook;
        context = hookContext;
    }
    if (h) return h(argv, context);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

}  // namespace winport
