// What the presenter's tests share: an Xvfb of their own with the presenter on it (one for the
// whole test program, since the layer decides once a process whether it presents), twm when a
// test needs a window manager, XTest input, and xwd screenshots compared with a window's own
// pixels. Only built with the XTest library.
#pragma once

#include <windows.h>
#include <zeftest/canvas.h>

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace xserver {

// The program of that name on PATH; "" when there is none.
std::string FindProgram(const char* name);

// Xvfb on the first display number it finds free (it writes the number to a pipe), stopped at
// the end.
class VirtualServer {
public:
    explicit VirtualServer(const std::string& program);
    ~VirtualServer();
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

// Handles the layer's messages once (which also runs the presenter).
void ProcessOnce();

// Handles the layer's messages until `done` or five seconds.
template <class Done>
bool PumpUntil(Done done) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        ProcessOnce();
        usleep(5000);
    }
    return true;
}

// The X window whose title is `title` under `under` (a child of it, or of a frame a window
// manager put around it), mapped and viewable unless `anyState`; 0 for none.
Window FindNamed(Display* d, Window under, const char* title, bool anyState, int depth = 0);
Window FindShown(Display* d, const char* title);

// A left click at the screen point, through XTest.
void ClickAt(Display* d, POINT screen);
POINT CentreOf(HWND control);
// Types the text key by key, with Shift where the character needs it.
void Type(Display* d, const char* text);
// Presses and releases the key of the keysym.
void Press(Display* d, unsigned long keysym);

// Runs a program to its end; true when it exited with 0.
bool Run(std::vector<std::string> args);

// The pixels of an XWD file (true colour, 24 or 32 bits a pixel, as Xvfb's screen gives) as
// 0x00RRGGBB rows; false for a file this reader does not take.
bool ReadXwd(const std::string& file, int* width, int* height, std::vector<uint32_t>* pixels);

// How many pixels of an xwd screenshot of the X window differ from the window's own picture,
// written as a PNG and read back; -1 when either could not be had.
int ScreenshotDiffers(const std::string& xwd, const std::string& display, Window window, const std::string& screenshot,
                      zeftest::Canvas& own, const std::string& png);

// The folder for the tests' files (TMPDIR, else /tmp).
std::string TempFolder();

// One Xvfb for the tests of this program, with the presenter on it, and a connection of the
// tests' own to look at it.
class Presenter : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    static std::string xvfb, xwd;
    static VirtualServer* server;
    static Display* d;
};

// twm (a small window manager of the ICCCM) on the server, stopped at the end; ready once it has
// made windows of its own. Its fonts are the server's built-in one, since Xvfb may have no others.
class WindowManager {
public:
    WindowManager(Display* d, const std::string& program, const std::string& folder);
    ~WindowManager();
    bool ready() const { return ready_; }

private:
    pid_t pid_ = -1;
    bool ready_ = false;
};

}  // namespace xserver
