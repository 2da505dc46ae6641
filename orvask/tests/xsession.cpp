// The tests' X session: Xvfb started through a shell that hands it a file for -displayfd.
#include "xsession.h"

#include <zeftest/files.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <unistd.h>

namespace orvasktest {

namespace {

// The screenshot converter of the scripts folder.
std::string Converter() { return std::string(ORVASK_SOURCE_DIR) + "/../scripts/xwdtopng"; }

// Empty lines are left out, and a last line without a newline still counts: "12\n\n34" gives "12"
// and "34".
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The value of "NAME=value" in xdotool's shell output, 0 when it is missing.
int ShellValue(const std::string& text, const std::string& name) {
    // The comparison takes in the "=", so a longer name with the same beginning does not match.
    // For "WIDTH=800" it covers 6 characters and the number is read from the seventh.
    for (const std::string& line : Lines(text))
        if (line.compare(0, name.size() + 1, name + "=") == 0) return std::atoi(line.c_str() + name.size() + 1);
    return 0;
}

}  // namespace

void Pause(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

std::string XSession::Missing() {
    for (const char* tool : {"Xvfb", "xdotool", "xwd", "python3"})
        if (FindOnPath(tool).empty()) return tool;
    return "";
}

XSession::XSession()
    : displayFile_(zeftest::TempFolder() + "/orvask-display-" + std::to_string(getpid()) + ".txt") {
    // A file left by an earlier process with the same id would otherwise be read as this server's
    // display number.
    unlink(displayFile_.c_str());
    // With exec the shell becomes Xvfb, so the process id that Program holds, and later kills, is
    // the server's own. Xvfb picks a free display and writes its number to descriptor 3, which the
    // shell has opened on the file.
    server_ = std::make_unique<Program>(
        "/bin/sh",
        std::vector<std::string>{"-c", "exec Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>'" + displayFile_ + "'"},
        std::vector<std::string>{});
    // At most 200 looks 0.05 seconds apart, about 10 seconds, and fewer when the server ends
    // early; display_ then stays empty.
    for (int i = 0; i < 200 && server_->running(); ++i) {
        const std::string number = zeftest::ReadWholeFile(displayFile_);
        // The newline shows that the number is complete: of "17\n" a look too early might find
        // only "1". The display is then ":17".
        if (!number.empty() && number.back() == '\n') {
            display_ = ":" + number.substr(0, number.size() - 1);
            break;
        }
        Pause(0.05);
    }
}

XSession::~XSession() {
    server_.reset();
    unlink(displayFile_.c_str());
}

// The empty ZEF_HEADLESS removes an inherited one, so that the program is not started with it on
// this display.
std::vector<std::string> XSession::settings() const { return {"DISPLAY=" + display_, "ZEF_HEADLESS="}; }

std::string XSession::Xdotool(const std::vector<std::string>& args, bool* ok) const {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    int status = -1;
    // Output's default limit of 20 seconds holds here; an xdotool killed by it gives -1 and so *ok
    // false. The newlines are taken off so that a window id can be compared as it is.
    std::string out = Output(argv, settings(), &status);
    while (!out.empty() && out.back() == '\n') out.pop_back();
    if (ok) *ok = status == 0;
    return out;
}


// Only the pauses are counted, not the time xdotool takes, so the real wait is longer than
// `seconds`. With 0 seconds there is no look at all. The other waits of this class count in the
// same way.
std::string XSession::WaitForWindow(const std::string& pattern, int minWidth, double seconds) const {
    for (double waited = 0; waited < seconds; waited += 0.1) {
        for (const std::string& window : Lines(Xdotool({"search", "--onlyvisible", "--name", pattern}))) {
            int x, y, width, height;
            GeometryOf(window, &x, &y, &width, &height);
            if (width >= minWidth) return window;
        }
        Pause(0.1);
    }
    return "";
}

bool XSession::WaitForFocus(const std::string& window, double seconds) const {
    for (double waited = 0; waited < seconds; waited += 0.1) {
        if (Xdotool({"getwindowfocus"}) == window) return true;
        Pause(0.1);
    }
    return false;
}

std::string XSession::WaitForWindowAt(int px, int py, const std::string& except, double seconds) const {
    return WaitForWindowAt(px, py, std::vector<std::string>{except}, seconds);
}

std::vector<std::string> XSession::ShownWindows() const {
    // The empty pattern matches every name, so windows are listed whatever their title.
    return Lines(Xdotool({"search", "--onlyvisible", "--name", ""}));
}

bool XSession::WaitForWindowGone(const std::string& window, double seconds) const {
    for (double waited = 0; waited < seconds; waited += 0.1) {
        const std::vector<std::string> shown = ShownWindows();
        if (std::find(shown.begin(), shown.end(), window) == shown.end()) return true;
        Pause(0.1);
    }
    return false;
}

// The right and bottom edges do not belong to a window: one at x 100 and 50 wide holds 100 to 149.
// A window that vanished after the listing reads as 0 wide and holds no point.
std::string XSession::WaitForWindowAt(int px, int py, const std::vector<std::string>& except, double seconds) const {
    for (double waited = 0; waited < seconds; waited += 0.1) {
        for (const std::string& window : ShownWindows()) {
            if (std::find(except.begin(), except.end(), window) != except.end()) continue;
            int x, y, width, height;
            GeometryOf(window, &x, &y, &width, &height);
            // The root window holds every point; it is as large as the screen.
            if (width < 1024 && px >= x && px < x + width && py >= y && py < y + height) return window;
        }
        Pause(0.1);
    }
    return "";
}

std::string XSession::NameOf(const std::string& window) const { return Xdotool({"getwindowname", window}); }

// One xdotool call serves all four values, and each one missing from its output becomes 0. x and y
// must not be null; width and height may be.
void XSession::GeometryOf(const std::string& window, int* x, int* y, int* width, int* height) const {
    const std::string geometry = Xdotool({"getwindowgeometry", "--shell", window});
    *x = ShellValue(geometry, "X");
    *y = ShellValue(geometry, "Y");
    if (width) *width = ShellValue(geometry, "WIDTH");
    if (height) *height = ShellValue(geometry, "HEIGHT");
}

void XSession::Click(int x, int y) const {
    MoveMouse(x, y);
    // xdotool clicks wherever the pointer is, so the move has to be complete before this.
    Xdotool({"click", "1"});
}

void XSession::MoveMouse(int x, int y) const {
    // xdotool's wait for the move would wait in vain for a mouse that is already there.
    const std::string at = Xdotool({"getmouselocation", "--shell"});
    if (ShellValue(at, "X") == x && ShellValue(at, "Y") == y) return;
    Xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y)});
}

// The delay is 30 milliseconds a key, so a text of more than some 660 characters would run past
// the 20 seconds that Xdotool's call of Output allows.
void XSession::Type(const std::string& text) const { Xdotool({"type", "--delay", "30", text}); }

void XSession::Key(const std::string& key) const { Xdotool({"key", key}); }

bool XSession::Screenshot(const std::string& window, const std::string& png) const {
    const std::string xwd = png + ".xwd";
    int status = -1;
    // xwd gets the display as an argument and so needs no settings. Its dump stands beside the
    // picture as "<png>.xwd" until the converter has run, whether that succeeds or not.
    Output({"xwd", "-silent", "-display", display_, "-id", window, "-out", xwd}, {}, &status);
    if (status != 0) return false;
    Output({"python3", Converter(), xwd, png}, {}, &status);
    unlink(xwd.c_str());
    return status == 0;
}

}  // namespace orvasktest
