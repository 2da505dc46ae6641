// The test programs' entry: a sandbox of its own for the run (home, configuration, cache, data and
// temporary folders), the built test data as the default data folder, and the sanitizers' settings
// built in, so a test program gives the same result under CTest, by hand from any folder, and in a
// debugger.
#include "lsan_suppressions.h"
#include "sandbox.h"

#include <gtest/gtest.h>

// LeakSanitizer reads these on its own: leaks inside outside libraries that keep process-wide
// caches until exit.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
    return kLsanSuppressions;
}

// UndefinedBehaviorSanitizer prints where a report came from.
extern "C" __attribute__((visibility("default"), used)) const char* __ubsan_default_options() {
    return "print_stacktrace=1";
}

// ThreadSanitizer (the thread build) stops at its first report, so the test fails there.
extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_options() {
    return "halt_on_error=1 second_deadlock_stack=1";
}

// The C library's dynamic loader frees a code-page converter's module when a thread's last
// converter closes at thread exit; its own lock is invisible to ThreadSanitizer, which then takes
// two threads' loader bookkeeping for a race.
extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_suppressions() {
    return "race:_dl_close_worker\n";
}

int main(int argc, char** argv) {
    zeftest::Sandbox sandbox;
    if (!sandbox.ok()) return 1;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
