// The tests' main window on the X display: the program started and found, the mouse and the
// keyboard at points of it, screenshots read back through the image library.
#include "xwindow.h"

#include <libgfl.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

namespace orvasktest {

// Drives the program's main window on an X display and checks it by pictures. SetUp makes the
// session; Start runs the program and records its window and top left corner, which clicks and
// drags add to their window coordinates, so Start has to come first. For a picture, Shot has
// XSession write a PNG, and PartOf decodes it and copies the wanted part to a canvas. Differing
// compares two canvases in grey; the waits for a change and for a settled picture take shot after
// shot with it until ten seconds are over.
std::unique_ptr<zeftest::Canvas> PartOf(const std::string& png, RECT r) {
    // A static, so the library is initialised once in the process, at the first call, and the
    // result is kept for the later ones.
    static const bool started = gflLibraryInit() == GFL_NO_ERROR;
    GFL_BITMAP* shot = nullptr;
    if (!started || gflLoadBitmap(png.c_str(), &shot, nullptr, nullptr) != GFL_NO_ERROR) return nullptr;
    auto canvas = std::make_unique<zeftest::Canvas>(r.right - r.left, r.bottom - r.top);
    // The part copied as one picture (blue, green, red; rows of whole words): a pixel at a time
    // would take seconds under the sanitizers.
    const int stride = (canvas->w * 3 + 3) & ~3;
    // Starting at 0xFF leaves white whatever part of r lies beyond the right or bottom edge of the
    // shot. r.left and r.top must not be negative, since they index the shot directly. The stride
    // is rounded up to 4 bytes: 5 pixels take 15 bytes and get 16.
    std::vector<uint8_t> bits(static_cast<size_t>(stride) * canvas->h, 0xFF);
    for (int y = r.top; y < r.bottom && y < shot->Height; ++y)
        for (int x = r.left; x < r.right && x < shot->Width; ++x) {
            const uint8_t* p = shot->Data + static_cast<size_t>(y) * shot->BytesPerLine + x * shot->BytesPerPixel;
            uint8_t* q = bits.data() + static_cast<size_t>(y - r.top) * stride + 3 * (x - r.left);
            q[0] = p[2];
            q[1] = p[1];
            q[2] = p[0];
        }
    gflFreeBitmap(shot);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = canvas->w;
    // A negative height means rows from the top down, the order in which the loop filled them; a
    // positive one would turn the picture upside down.
    bi.bmiHeader.biHeight = -canvas->h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    bi.bmiHeader.biCompression = BI_RGB;
    // SetDIBits wants a bitmap that is not selected into a device context, so the canvas's own is
    // taken out for the call and put back after it.
    SelectObject(canvas->dc, canvas->old);
    SetDIBits(canvas->dc, canvas->bm, 0, canvas->h, bits.data(), &bi, DIB_RGB_COLORS);
    SelectObject(canvas->dc, canvas->bm);
    return canvas;
}

int Differing(zeftest::Canvas& a, zeftest::Canvas& b) {
    const std::vector<int> p = zeftest::GreyPixels(a), q = zeftest::GreyPixels(b);
    int n = 0;
    // A pixel counts from a difference of 41 grey levels: 200 against 160 is still the same, 200
    // against 159 is not.
    for (size_t i = 0; i < p.size() && i < q.size(); ++i) n += std::abs(p[i] - q[i]) > 40;
    return n;
}

double ModifiedAt(const std::string& path) {
    struct stat st;
    // A missing file gives 0, so one written later shows as newer. A double holds present-day
    // times to about a quarter of a microsecond.
    return stat(path.c_str(), &st) == 0 ? st.st_mtim.tv_sec + st.st_mtim.tv_nsec * 1e-9 : 0;
}

void ProgramWindowTest::SetUp() {
    const std::string missing = XSession::Missing();
    // scripts/setup installs every tool these tests need: one missing is a fault of the machine, never
    // a reason to pass quietly.
    if (!missing.empty()) GTEST_FAIL() << missing << " is not installed (scripts/setup installs it): the program cannot be tried on a real X display";
    x_ = std::make_unique<XSession>();
    ASSERT_FALSE(x_->display().empty()) << "Xvfb did not start";
}

void ProgramWindowTest::Start(const std::vector<std::string>& args) {
    std::vector<std::string> all = x_->settings();
    all.push_back("ASAN_OPTIONS=detect_leaks=0");
    // Programs that follow the XDG convention keep their settings there, so the user's own are
    // neither read nor changed.
    all.push_back("XDG_CONFIG_HOME=" + config_.path());
    program_ = std::make_unique<Program>(ProgramPath(), args, all);
    ASSERT_TRUE(program_->started());
    // The width of 600 passes over narrower windows with the same title, such as a message box.
    window_ = x_->WaitForWindow("^Zefora web", 600, 60);
    ASSERT_NE(window_, "") << "no main window; the program says:\n" << program_->errors();
    x_->GeometryOf(window_, &left_, &top_);
    // The program gives its window the focus; a message box shown over it at the start (plug-in
    // mode) takes it instead, and is the test's to answer.
    for (double waited = 0; waited < 10; waited += 0.1) {
        const std::string focus = x_->Xdotool({"getwindowfocus"});
        if (focus == window_) {
            // The shot itself is not used; taking it waits until the window has finished painting.
            SettledShot(shots_.file("started.png"), {0, 0, 800, 600});
            return;
        }
        if (x_->NameOf(focus).compare(0, 10, "Zefora web") == 0) return;
        Pause(0.1);
    }
}

// The picture has to be taken before the click, or a quick change would already be in it. Only
// `part` is compared, so changes elsewhere in the window do not count.
void ProgramWindowTest::ClickAndWait(int x, int y, RECT part) {
    std::unique_ptr<zeftest::Canvas> before = Shot(shots_.file("before.png"), part);
    ASSERT_TRUE(before);
    ClickAt(x, y);
    EXPECT_TRUE(WaitForChange(*before, part)) << "the window did not change after the click at " << x << "," << y;
}

// The pointer moves in 4 steps with the button down, so the program sees a drag and not one jump:
// from 10 to 50 it goes to 20, 30, 40 and 50. Multiplying before dividing makes the last step land
// exactly on the end point. An empty `drawn` skips the check that the release changed the picture.
void ProgramWindowTest::DragAt(int x0, int y0, int x1, int y1, RECT drawn, const std::function<void()>& whileHeld) {
    x_->MoveMouse(left_ + x0, top_ + y0);
    x_->Xdotool({"mousedown", "1"});
    constexpr int kSteps = 4;
    for (int i = 1; i <= kSteps; ++i)
        x_->MoveMouse(left_ + x0 + (x1 - x0) * i / kSteps, top_ + y0 + (y1 - y0) * i / kSteps);
    if (whileHeld) whileHeld();
    std::unique_ptr<zeftest::Canvas> held;
    if (!IsRectEmpty(&drawn)) held = SettledShot(shots_.file("held.png"), drawn);
    x_->Xdotool({"mouseup", "1"});
    if (held) {
        EXPECT_TRUE(WaitForChange(*held, drawn)) << "nothing was drawn after the drag";
    }
}

void ProgramWindowTest::TypeInto(int x, int y, const std::string& text) {
    ClickAt(x, y);
    // End and then shift+Home select the whole line, so the typed text replaces what the field
    // held.
    x_->Key("End");
    x_->Key("shift+Home");
    x_->Type(text);
}

bool ProgramWindowTest::WaitForText(const std::string& png, RECT part, bool text) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    do {
        std::unique_ptr<zeftest::Canvas> shot = Shot(png, part);
        if (!shot) return false;
        const std::vector<int> grey = zeftest::GreyPixels(*shot);
        // Any pixel darker than 80 counts as text. With `text` false the wait is for the last such
        // pixel to go.
        if (std::any_of(grey.begin(), grey.end(), [](int g) { return g < 80; }) == text) return true;
        Pause(0.1);
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

bool ProgramWindowTest::WaitForChange(zeftest::Canvas& before, RECT part, const std::string& window) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    do {
        std::unique_ptr<zeftest::Canvas> now = Shot(shots_.file("now.png"), part, window);
        // A shot that failed is tried again until the deadline, whereas WaitForText gives up on it
        // at once.
        if (now && Differing(before, *now) > 0) return true;
        Pause(0.1);
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

void ProgramWindowTest::KeyIn(const std::string& window, const std::string& key) {
    ASSERT_TRUE(x_->WaitForFocus(window, 10)) << "the window shown did not take the focus";
    x_->Key(key);
}

std::unique_ptr<zeftest::Canvas> ProgramWindowTest::Shot(const std::string& png, RECT part, const std::string& window) {
    if (!x_->Screenshot(window.empty() ? window_ : window, png)) return nullptr;
    return PartOf(png, part);
}

std::unique_ptr<zeftest::Canvas> ProgramWindowTest::SettledShot(const std::string& png, RECT part,
                                                                const std::string& window) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::unique_ptr<zeftest::Canvas> last = Shot(png, part, window);
    while (last && std::chrono::steady_clock::now() < deadline) {
        Pause(0.2);
        std::unique_ptr<zeftest::Canvas> next = Shot(png, part, window);
        // Two shots 0.2 seconds apart without a difference count as settled. When the deadline
        // passes first, the latest shot is returned although the picture was still changing.
        if (!next || Differing(*last, *next) == 0) return next;
        last = std::move(next);
    }
    return last;
}

void ProgramWindowTest::ExpectShot(const std::string& png, RECT part, const std::string& name, double tolerance,
                                   const std::string& window) {
    const bool update = std::getenv("ORVASK_UPDATE_PICTURES") != nullptr;
    const std::string expected = std::string(ORVASK_TEST_PICTURES) + "/" + name + ".png";
    std::unique_ptr<zeftest::Canvas> shot;
    if (update) {
        // In update mode the expected picture is about to be replaced and cannot be waited for, so
        // a settled shot is taken instead.
        shot = SettledShot(png, part, window);
    } else {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        do {
            shot = Shot(png, part, window);
            ASSERT_TRUE(shot);
            // A picture that comes late is given its time; after ten seconds the last shot goes to
            // ExpectPicture below for the verdict.
            if (zeftest::MatchesPicture(*shot, expected, tolerance)) break;
            Pause(0.2);
        } while (std::chrono::steady_clock::now() < deadline);
    }
    ASSERT_TRUE(shot);
    zeftest::ExpectPicture(*shot, expected, name, tolerance, update);
}

std::string ProgramWindowTest::OpenFileMenu() {
    x_->Click(left_ + kFileMenuX, top_ + kFileMenuY);
    // The point 20 pixels below the click lies in the opened menu, but also in the main window,
    // which is therefore left out.
    return x_->WaitForWindowAt(left_ + kFileMenuX, top_ + kFileMenuY + 20, window_, 10);
}

void ProgramWindowTest::FileMenu(int row) {
    const std::string menu = OpenFileMenu();
    ASSERT_NE(menu, "") << "the File menu did not open";
    int x, y, width, height;
    x_->GeometryOf(menu, &x, &y, &width, &height);
    // A negative row counts from the bottom: in a menu at y 50 and 200 high, row 30 clicks at 80
    // and row -10 at 240.
    x_->Click(x + 20, row >= 0 ? y + row : y + height + row);
}

void ProgramWindowTest::ChooseSecondEntry(int x, int y, const std::string& owner) {
    int ox = left_, oy = top_;
    if (!owner.empty()) x_->GeometryOf(owner, &ox, &oy);
    // Listed before the click, so that only a window new since then can be taken for the list, not
    // the owner below it.
    const std::vector<std::string> before = x_->ShownWindows();
    x_->Click(ox + x, oy + y);
    const std::string list = x_->WaitForWindowAt(ox + x, oy + y + 25, before, 10);
    ASSERT_NE(list, "") << "the list did not open";
    int lx, ly;
    x_->GeometryOf(list, &lx, &ly);
    x_->Click(lx + 40, ly + kListSecondRow);
    // A list still open could take the next click meant for the window under it.
    EXPECT_TRUE(x_->WaitForWindowGone(list, 10)) << "the list stayed open";
}

}  // namespace orvasktest
