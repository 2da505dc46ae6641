// The user's mail program in the tests: while a catcher lives, the layer hands it the argument
// vector it would start the mail program with, instead of starting it.
#pragma once

#include <winport_mapi.h>

#include <string>
#include <vector>

namespace zeftest {

// Catches every start of the mail program while it lives and answers it with `status`; when it
// goes, the layer's own composer is in place again.
class MailCatcher {
public:
    MailCatcher() : previous_(winport::SetMailComposer(&MailCatcher::Capture, this)) {}
    ~MailCatcher() { winport::SetMailComposer(nullptr, nullptr); }
    MailCatcher(const MailCatcher&) = delete;
    MailCatcher& operator=(const MailCatcher&) = delete;

    // The composer that was in place when the catcher came.
    winport::MailComposer previous() const { return previous_; }

    std::vector<std::vector<std::string>> calls;  // the argument vectors, in order
    int status = 0;                               // what each start answers

private:
    static int Capture(const std::vector<std::string>& argv, void* context) {
        auto* catcher = static_cast<MailCatcher*>(context);
        catcher->calls.push_back(argv);
        return catcher->status;
    }

    winport::MailComposer previous_;
};

}  // namespace zeftest
