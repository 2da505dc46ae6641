// The optional thread check: one process-wide lock over the handle tables, the debug counters
// and the message boxes, and the ownership of each file block by the thread that made it.
#include "engine.h"

namespace vorda {
namespace {

CRITICAL_SECTION engineLock;

// Lives as long as its thread; the token it hands out turns false when the thread ends.
struct ThreadLife {
    ThreadToken token = std::make_shared<std::atomic<bool>>(true);
    ~ThreadLife() { token->store(false); }
};
thread_local ThreadLife threadLife;

}  // namespace

std::atomic<bool> threadCheck{false};

void EnterEngineLock() { EnterCriticalSection(&engineLock); }

void LeaveEngineLock() { LeaveCriticalSection(&engineLock); }

ThreadToken CurrentThreadToken() { return threadLife.token; }

void EndThreadCheck() {
    if (threadCheck.exchange(false)) DeleteCriticalSection(&engineLock);
}

}  // namespace vorda

VDAPI void vdenablethreadcheck(void) {
    if (vorda::threadCheck.load()) return;  // the section is made once
    InitializeCriticalSection(&vorda::engineLock);
    vorda::threadCheck.store(true);
}

VDAPI void vdcheckthreads(void) {
    if (!vorda::ThreadCheckOn()) return;
    vorda::ReleaseBlocksOfEndedThreads();
}
