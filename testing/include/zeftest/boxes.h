// Message boxes in the tests: every box shown while a catcher lives is recorded and answered,
// since nobody is there to look at it.
#pragma once

#include <windows.h>
#include <winport.h>

#include <string>
#include <vector>

namespace zeftest {

// Records every message box shown while it lives and answers it with `answer`, or with the box's
// default button when `answer` is 0. Catchers nest: the innermost one records; when it goes, the
// one around it (or the hook that was there before) takes over again.
class BoxCatcher {
public:
    struct Box {
        HWND owner;
        std::string text;
        std::string caption;
        UINT type;
    };

    explicit BoxCatcher(int answer = 0);
    ~BoxCatcher();
    BoxCatcher(const BoxCatcher&) = delete;
    BoxCatcher& operator=(const BoxCatcher&) = delete;

    // The text of the last box shown, "" when none was.
    std::string Last() const { return boxes.empty() ? std::string() : boxes.back().text; }

    std::vector<Box> boxes;

private:
    static int Hook(HWND owner, const char* text, const char* caption, UINT type, void* context);

    int answer_;
    BoxCatcher* outer_;
    winport::MessageBoxHook previous_;  // the hook in place before the outermost catcher
};

}  // namespace zeftest
