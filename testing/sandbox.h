// The run's sandbox: a fresh folder that stands in for the user's home and XDG folders and the
// temporary folder while the test program runs (private to the test main).
#pragma once

#include <string>

namespace zeftest {

// Makes the sandbox and points HOME, XDG_CONFIG_HOME, XDG_CACHE_HOME, XDG_DATA_HOME and TMPDIR
// into it (and ZEF_TEST_SANDBOX at it; ZEF_HEADLESS becomes 1, so that no window appears on a
// display); the destructor removes it with everything in it. A child process started by a test
// (ZEF_TEST_SANDBOX already set) keeps its parent's sandbox and removes nothing. ok() is false, after a message on stderr, when no folder could be made.
class Sandbox {
public:
    Sandbox();
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;
    bool ok() const { return ok_; }

private:
    std::string root_;  // empty when inherited from the parent
    bool ok_ = false;
};

}  // namespace zeftest
