// The presenter's tests' shared fixture: Xvfb started with -displayfd, twm with a configuration
// of the server's built-in font, XTest input, and an xwd reader (see xserver.h).
#include "xserver.h"

#include <winport.h>
#include <winport_user.h>
#include <libgfl.h>

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Starts a private X server and a window manager as child processes, feeds synthetic input to that
// server and compares what it displays with pictures the layer draws of its own windows. The suite
// setup finds the programs, starts the server, points the environment at it and opens the
// connection that the tests share; the per-test setup turns a failure of any of these into a test
// failure. Input helpers queue events and flush them, and the window search finds X windows by
// title. A screenshot goes through an external program into a file, is decoded into pixels and is
// counted against a PNG read back from disk. Teardown must stop the presenter and close the
// connection before the server ends.
extern char** environ;

namespace xserver {

// Tries each PATH directory in order and returns the first path that may be executed, or an empty
// string. Callers need the full path because posix_spawn, unlike posix_spawnp, does not search
// PATH.
std::string FindProgram(const char* name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        std::string candidate = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return std::string();
}

// The server picks a free display number itself and writes it to descriptor 3, which is the pipe's
// write end in the child. If it writes "99" and a newline, display_ becomes ":99"; on any failure
// display_ stays empty, which is how callers tell.
VirtualServer::VirtualServer(const std::string& program) {
    int fds[2];
    if (pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args = {program, "-displayfd", "3", "-screen", "0", "800x600x24", "-nolisten", "tcp", "-noreset"};
    std::vector<char*> argv;
    // argv points into the strings of args, so args must stay alive and unchanged until the spawn.
    for (std::string& a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's copy of the write end closed, a server that exits early gives end of file
    // on the read below instead of a wait for the full timeout.
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // Each byte may take up to 10 seconds to arrive; a newline, end of file or the timeout ends
    // the number.
    while (pid_ > 0 && poll(&p, 1, 10000) > 0) {
        char c;
        if (read(fds[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    close(fds[0]);
    if (!number.empty()) display_ = ":" + number;
}

VirtualServer::~VirtualServer() {
    // kill with 0 or -1 would signal a whole group of processes, so a server that was not spawned
    // must not get past here.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status;
    waitpid(pid_, &status, 0);
}

void ProcessOnce() { winport::user32::ProcessMessages(); }

// Searches the children of a window and, starting from depth 0, their children too: a window
// manager puts a client's window inside a frame, one level further from the root. Without anyState
// a match must be viewable, meaning that it and its ancestors are mapped, so an iconified window
// is not found.
Window FindNamed(Display* d, Window under, const char* title, bool anyState, int depth) {
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(d, under, &root, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        XWindowAttributes a;
        if (XFetchName(d, children[i], &name) && name && std::strcmp(name, title) == 0 &&
            (anyState || (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable)))
            found = children[i];
        if (name) XFree(name);
        if (!found && depth < 1) found = FindNamed(d, children[i], title, anyState, depth + 1);
    }
    if (children) XFree(children);
    return found;
}

Window FindShown(Display* d, const char* title) { return FindNamed(d, DefaultRootWindow(d), title, false); }

// The pointer moves first because the button events carry no position: they land wherever the
// pointer is.
void ClickAt(Display* d, POINT screen) {
    XTestFakeMotionEvent(d, -1, screen.x, screen.y, 0);
    XTestFakeButtonEvent(d, 1, True, 0);
    XTestFakeButtonEvent(d, 1, False, 0);
    XFlush(d);
}

POINT CentreOf(HWND control) {
    RECT r{};
    GetWindowRect(control, &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

void Type(Display* d, const char* text) {
    KeyCode shift = XKeysymToKeycode(d, XK_Shift_L);
    for (const char* p = text; *p; ++p) {
        KeySym sym = static_cast<unsigned char>(*p);  // the keysyms of printable ASCII are its codes
        KeyCode code = XKeysymToKeycode(d, sym);
        // A character that is not its key's unshifted symbol needs Shift. On a US layout "!" is on
        // the key whose first symbol is "1", so Shift is held; "4" matches its key and is typed
        // plain.
        bool shifted = XkbKeycodeToKeysym(d, code, 0, 0) != sym;
        if (shifted) XTestFakeKeyEvent(d, shift, True, 0);
        XTestFakeKeyEvent(d, code, True, 0);
        XTestFakeKeyEvent(d, code, False, 0);
        if (shifted) XTestFakeKeyEvent(d, shift, False, 0);
    }
    XFlush(d);
}

// Runs a program to its end; true when it exited with 0.
bool Run(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawn(&pid, args[0].c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The XWD file's layout (X11/XWDFile.h, whose Xmd.h types clash with the layer's): a header of
// 25 CARD32 fields and the window's name, colour entries of 12 bytes, then the pixel rows.
constexpr size_t kXwdHeader = 100, kXwdColour = 12;
constexpr uint32_t kXwdVersion = 7;

// The pixels of an XWD file (true colour, 24 or 32 bits a pixel, as Xvfb's screen gives) as
// 0x00RRGGBB rows; false for a file this reader does not take.
bool ReadXwd(const std::string& file, int* width, int* height, std::vector<uint32_t>* pixels) {
    std::vector<unsigned char> bytes;
    if (FILE* f = std::fopen(file.c_str(), "rb")) {
        unsigned char chunk[65536];
        size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
        std::fclose(f);
    }
    // The fields read below go up to index 19, which ends at byte 80, so this minimum covers them.
    if (bytes.size() < kXwdHeader) return false;
    // The header: CARD32 fields, most significant byte first.
    auto field = [&](size_t i) {
        const unsigned char* p = &bytes[4 * i];
        return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
    };
    const uint32_t headerSize = field(0), version = field(1), format = field(2), w = field(4), h = field(5);
    const uint32_t byteOrder = field(7), bitsPerPixel = field(11), bytesPerLine = field(12);
    const uint32_t masks[3] = {field(14), field(15), field(16)}, colours = field(19);
    if (version != kXwdVersion || format != ZPixmap || (bitsPerPixel != 24 && bitsPerPixel != 32) || w > 10000 || h > 10000)
        return false;
    // The header size already includes the window's name. With a header of 107 bytes and 256
    // colours the pixels start at 107 + 3072 = 3179.
    const uint64_t start = uint64_t{headerSize} + uint64_t{colours} * kXwdColour;
    // Sums in 64 bits cannot wrap here, and this check is what keeps the pixel loop inside the
    // buffer. A row may be longer than its pixels because of padding.
    if (bytesPerLine < w * (bitsPerPixel / 8) || start + uint64_t{bytesPerLine} * h > bytes.size()) return false;
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    pixels->assign(static_cast<size_t>(w) * h, 0);
    const unsigned size = bitsPerPixel / 8;
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            const unsigned char* p = &bytes[static_cast<size_t>(start + uint64_t{y} * bytesPerLine + x * size)];
            uint32_t v = 0;
            // Puts the pixel's bytes together so that the least significant ends up lowest,
            // whichever order the file uses.
            for (unsigned k = 0; k < size; ++k) v |= static_cast<uint32_t>(p[byteOrder == LSBFirst ? k : size - 1 - k]) << (8 * k);
            uint32_t rgb = 0;
            for (uint32_t mask : masks) {
                // mask & -mask is the mask's lowest set bit, and dividing by it shifts the channel
                // down. For v 0x123456 and mask 0xFF0000 that is 0x120000 / 0x10000 = 0x12; after
                // the green and blue masks rgb is 0x123456.
                uint32_t part = mask ? (v & mask) / (mask & -mask) : 0;  // the channel, shifted down
                rgb = rgb << 8 | (part & 0xFF);
            }
            (*pixels)[static_cast<size_t>(y) * w + x] = rgb;
        }
    return true;
}

// How many pixels of an xwd screenshot of the X window differ from the window's own picture,
// written as a PNG and read back; -1 when either could not be had.
int ScreenshotDiffers(const std::string& xwd, const std::string& display, Window window, const std::string& screenshot,
                      zeftest::Canvas& own, const std::string& png) {
    // The library is initialised on the first call only, and its result is kept for later ones.
    static const bool started = gflLibraryInit() == GFL_NO_ERROR;
    char id[32];
    std::snprintf(id, sizeof id, "0x%lx", static_cast<unsigned long>(window));
    if (!started || !winport::WriteDCToPNG(own.dc, png.c_str()) ||
        !Run({xwd, "-silent", "-display", display, "-id", id, "-out", screenshot}))
        return -1;
    int w = 0, h = 0;
    std::vector<uint32_t> shot;
    GFL_BITMAP* picture = nullptr;
    if (!ReadXwd(screenshot, &w, &h, &shot) || gflLoadBitmap(png.c_str(), &picture, nullptr, nullptr) != GFL_NO_ERROR) return -1;
    int differing = -1;
    // Pictures of different sizes leave the result at -1, so a window still being resized does not
    // count as equal.
    if (picture->Width == w && picture->Height == h && picture->ComponentsPerPixel >= 3) {
        differing = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Rows are stepped by BytesPerLine, which may include padding, and only the first
                // three components are compared, so an alpha channel has no effect.
                const uint8_t* p = picture->Data + static_cast<size_t>(y) * picture->BytesPerLine + x * picture->BytesPerPixel;
                uint32_t rgb = static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
                differing += rgb != shot[static_cast<size_t>(y) * w + x];
            }
    }
    gflFreeBitmap(picture);
    return differing;
}

void Press(Display* d, unsigned long keysym) {
    KeyCode code = XKeysymToKeycode(d, keysym);
    XTestFakeKeyEvent(d, code, True, 0);
    XTestFakeKeyEvent(d, code, False, 0);
    XFlush(d);
}

std::string TempFolder() {
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? tmp : "/tmp";
}

std::string Presenter::xvfb, Presenter::xwd;
VirtualServer* Presenter::server = nullptr;
Display* Presenter::d = nullptr;

void Presenter::SetUpTestSuite() {
    xvfb = FindProgram("Xvfb");
    xwd = FindProgram("xwd");
    // Leaves d null, as does the return below; SetUp reports the cause for each test.
    if (xvfb.empty() || xwd.empty()) return;
    server = new VirtualServer(xvfb);
    if (server->display().empty()) return;
    XInitThreads();  // the other clipboard client runs in a thread of its own
    // twm is started without a display argument, so it finds the server through this inherited
    // variable.
    setenv("DISPLAY", server->display().c_str(), 1);
    setenv("ZEF_HEADLESS", "0", 1);
    d = XOpenDisplay(server->display().c_str());
}

// Xlib ends the whole process by default when a connection's server disappears, so both clients
// let go before the server is deleted. The server is deleted even when d was never opened.
void Presenter::TearDownTestSuite() {
    if (d) {
        winport::user32::StopPresenting();
        EXPECT_FALSE(winport::user32::Presenting());
        XCloseDisplay(d);
        d = nullptr;
    }
    delete server;
    server = nullptr;
}

void Presenter::SetUp() {
    // scripts/setup installs both: one missing fails the test rather than letting it pass quietly.
    if (xvfb.empty()) GTEST_FAIL() << "Xvfb is not installed (scripts/setup installs it): the presenter cannot be tried";
    if (xwd.empty()) GTEST_FAIL() << "xwd (x11-apps) is not installed (scripts/setup installs it): the presenter's screen cannot be checked";
    ASSERT_NE(d, nullptr) << "Xvfb did not start";
    ASSERT_TRUE(winport::user32::Presenting());
}

namespace {

unsigned RootChildren(Display* d) {
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count);
    if (children) XFree(children);
    return count;
}

}  // namespace

// Takes the window manager as ready once the root window has more children than before the spawn,
// so the count must be taken first. It polls every 10 ms, 500 times at most, or about 5 seconds;
// ready_ then stays false.
WindowManager::WindowManager(Display* d, const std::string& program, const std::string& folder) {
    unsigned before = RootChildren(d);
    const std::string config = folder + "/presenter.twmrc";
    if (FILE* f = std::fopen(config.c_str(), "w")) {
        for (const char* font : {"TitleFont", "ResizeFont", "MenuFont", "IconFont", "IconManagerFont"})
            std::fprintf(f, "%s \"fixed\"\n", font);
        std::fclose(f);
    }
    std::vector<std::string> args = {program, "-f", config};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    for (int i = 0; pid_ > 0 && i < 500 && !ready_; ++i) {
        usleep(10000);
        ready_ = RootChildren(d) > before;
    }
}

WindowManager::~WindowManager() {
    if (pid_ <= 0) return;
    // twm takes SIGTERM through its toolkit, which can miss it while it waits for events: a
    // while later it is killed.
    kill(pid_, SIGTERM);
    int status;
    pid_t ended = 0;
    // waitpid gives 0 while the process still runs, so this waits up to 100 times 20 ms, about 2
    // seconds, and reaps the process if it ends in that time.
    for (int i = 0; i < 100 && (ended = waitpid(pid_, &status, WNOHANG)) == 0; ++i) usleep(20000);
    if (ended == 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
    }
}

}  // namespace xserver
