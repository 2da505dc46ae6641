// Message-box catchers over the layer's message-box hook.
#include "zeftest/boxes.h"

namespace zeftest {

namespace {

// Catchers nest as a stack: the newest receives the boxes, records them and returns its preset
// answer, and its destructor hands the hook back to the outer one, so they must be destroyed in
// reverse order.
BoxCatcher* innermost = nullptr;

}  // namespace

BoxCatcher::BoxCatcher(int answer) : answer_(answer), outer_(innermost), previous_(nullptr) {
    winport::MessageBoxHook previous = winport::SetMessageBoxHook(&BoxCatcher::Hook, this);
    // Only the outermost catcher keeps the hook found before it.
    if (!outer_) previous_ = previous;
    innermost = this;
}

BoxCatcher::~BoxCatcher() {
    innermost = outer_;
    if (outer_)
        winport::SetMessageBoxHook(&BoxCatcher::Hook, outer_);
    else
        winport::SetMessageBoxHook(previous_, nullptr);
}

int BoxCatcher::Hook(HWND owner, const char* text, const char* caption, UINT type, void* context) {
    BoxCatcher* self = static_cast<BoxCatcher*>(context);
    self->boxes.push_back({owner, text ? text : "", caption ? caption : "", type});
    return self->answer_;
}

}  // namespace zeftest
