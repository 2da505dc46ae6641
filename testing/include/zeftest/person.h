// The person in front of a test's modal loops: the steps a person would take at a dialog,
// each run on the active window when a loop goes idle.
#pragma once

#include <windows.h>
#include <winport_user.h>

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace zeftest {

// Each time a modal loop is idle while it lives, the next step runs on the active window; with
// the steps used up the loop is left to give up (and the test sees the dialog cancelled).
class Person {
public:
    explicit Person(std::vector<std::function<void(HWND)>> steps) : steps_(std::move(steps)) {
        previous_ = winport::user32::SetIdleHook(Idle, this);
    }
    ~Person() { winport::user32::SetIdleHook(previous_, nullptr); }
    Person(const Person&) = delete;
    Person& operator=(const Person&) = delete;
    // Whether every step was taken.
    bool Done() const { return next_ == steps_.size(); }
    // How many steps were taken.
    size_t Taken() const { return next_; }

private:
    static BOOL Idle(void* context) {
        Person* self = static_cast<Person*>(context);
        if (self->next_ >= self->steps_.size()) return FALSE;
        self->steps_[self->next_++](GetActiveWindow());
        return TRUE;
    }
    std::vector<std::function<void(HWND)>> steps_;
    size_t next_ = 0;
    winport::user32::IdleHook previous_;
};

}  // namespace zeftest
