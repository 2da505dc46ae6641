// Synchronisation and threads: critical sections (a recursive POSIX mutex kept in the
// section's own storage), the interlocked operations, Sleep and the thread and process ids.
#include <windows.h>

#include <cerrno>
#include <ctime>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

namespace {

// Both checks guard the cast in MutexOf: a larger mutex would write past the opaque bytes.
static_assert(sizeof(pthread_mutex_t) <= sizeof(CRITICAL_SECTION::opaque), "the mutex fits the section's storage");
static_assert(alignof(pthread_mutex_t) <= alignof(CRITICAL_SECTION), "the section's storage is aligned for the mutex");

// Only reinterprets the storage; the mutex exists from InitializeCriticalSection until
// DeleteCriticalSection.
pthread_mutex_t* MutexOf(LPCRITICAL_SECTION cs) { return reinterpret_cast<pthread_mutex_t*>(cs->opaque); }

}  // namespace

WINPORT_API void InitializeCriticalSection(LPCRITICAL_SECTION cs) {
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    // The owning thread may enter again, where a default mutex could deadlock; each successful
    // enter needs its own leave.
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(MutexOf(cs), &attributes);
    pthread_mutexattr_destroy(&attributes);
}

WINPORT_API void DeleteCriticalSection(LPCRITICAL_SECTION cs) { pthread_mutex_destroy(MutexOf(cs)); }

WINPORT_API void EnterCriticalSection(LPCRITICAL_SECTION cs) { pthread_mutex_lock(MutexOf(cs)); }

WINPORT_API BOOL TryEnterCriticalSection(LPCRITICAL_SECTION cs) {
    // Fails at once when another thread owns the section; the owner itself succeeds and adds a
    // level.
    return pthread_mutex_trylock(MutexOf(cs)) == 0 ? TRUE : FALSE;
}

WINPORT_API void LeaveCriticalSection(LPCRITICAL_SECTION cs) { pthread_mutex_unlock(MutexOf(cs)); }

// The interlocked operations are full barriers, as on Windows.
WINPORT_API LONG InterlockedIncrement(LONG volatile* value) { return __atomic_add_fetch(value, 1, __ATOMIC_SEQ_CST); }

WINPORT_API LONG InterlockedDecrement(LONG volatile* value) { return __atomic_sub_fetch(value, 1, __ATOMIC_SEQ_CST); }

WINPORT_API LONG InterlockedExchange(LONG volatile* target, LONG value) {
    return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}

WINPORT_API LONG InterlockedExchangeAdd(LONG volatile* addend, LONG value) {
    // Returns the value before the addition: adding 3 to 5 returns 5 and leaves 8.
    return __atomic_fetch_add(addend, value, __ATOMIC_SEQ_CST);
}

WINPORT_API LONG InterlockedCompareExchange(LONG volatile* destination, LONG exchange, LONG comparand) {
    LONG expected = comparand;
    // On a mismatch the builtin stores the current value in expected; on a match expected already
    // equals the old value, so both paths return what was there before.
    __atomic_compare_exchange_n(destination, &expected, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
    return expected;
}

// Sleep(0) gives up the rest of the time slice; INFINITE never returns.
WINPORT_API void Sleep(DWORD milliseconds) {
    if (milliseconds == 0) {
        sched_yield();
        return;
    }
    if (milliseconds == INFINITE) {
        // pause returns after a signal handler has run, hence the loop.
        for (;;) pause();
    }
    struct timespec rest;
    rest.tv_sec = milliseconds / 1000;
    // 2500 ms becomes 2 s and 500000000 ns; the remainder keeps tv_nsec below the one second
    // nanosleep accepts.
    rest.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
    // An interrupted nanosleep writes the time left into rest, so the retry doesn't start the full
    // wait again.
    while (nanosleep(&rest, &rest) != 0 && errno == EINTR) {
    }
}

// In the process's main thread this equals GetCurrentProcessId.
WINPORT_API DWORD GetCurrentThreadId(void) { return static_cast<DWORD>(gettid()); }

WINPORT_API DWORD GetCurrentProcessId(void) { return static_cast<DWORD>(getpid()); }
