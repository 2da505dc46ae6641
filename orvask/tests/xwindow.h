// The program's main window on the tests' own X display, as the tests that try the program as a
// person share it: started and found, clicked and typed into at points of the window, parts of
// screenshots compared with expected pictures, the File menu opened with the mouse.
#pragma once

#include "program.h"
#include "xsession.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <zeftest/canvas.h>
#include <zeftest/files.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvasktest {

// The rectangle of the screenshot (a PNG) in a canvas of its own; null when it cannot be read.
std::unique_ptr<zeftest::Canvas> PartOf(const std::string& png, RECT r);
// How many pixels of two pictures of one size differ clearly.
int Differing(zeftest::Canvas& a, zeftest::Canvas& b);
// The modification time of the file in seconds, 0 when there is none.
double ModifiedAt(const std::string& path);

// Where things are in the main window (the layer's metrics): the File menu title and the row of
// Exit in the menu that pops up, from the menu's top; the row of a list's second entry from the
// top of the list that pops up.
constexpr int kFileMenuX = 17, kFileMenuY = 31;
constexpr int kMenuExitRow = 139;
constexpr int kListSecondRow = 19;

class ProgramWindowTest : public testing::Test {
protected:
    // Skips the test, with a message, where Xvfb, xdotool, xwd or python3 is missing; else starts
    // the X session.
    void SetUp() override;

    // Starts the program with the arguments and finds its main window, and waits until the window
    // holds the keyboard focus and is drawn, so that the first input reaches it. Each test's
    // starts keep the settings (the recent files, the placement) in a folder of the test's own: a
    // test sees what it left itself, whatever ran before.
    void Start(const std::vector<std::string>& args = {});

    // Clicks a point of the window, `x` and `y` from its top left corner (as in its pictures).
    void ClickAt(int x, int y) { x_->Click(left_ + x, top_ + y); }
    // Clicks a point of the window and waits until the part of it changes (a tab chosen and its
    // page shown, say): the program has taken the click.
    void ClickAndWait(int x, int y, RECT part);
    // Presses the left button at a point of the window, moves the mouse in steps to another and
    // lets the button go there; `whileHeld` runs before the button goes. The program takes the
    // press, the moves and the release in their order; when `drawn` is not empty, the drag waits
    // until that part of the window changes from how it looked with the button held (the plan
    // drawn anew), so that the next input finds what the drag left.
    void DragAt(int x0, int y0, int x1, int y1, RECT drawn = {}, const std::function<void()>& whileHeld = {});
    // Clicks a field and types over its text.
    void TypeInto(int x, int y, const std::string& text);
    // Waits until the part of the window (`window`: another one) no longer looks as `before`,
    // for up to ten seconds by the clock: the program has drawn what the last input asked for.
    // Whether it changed.
    bool WaitForChange(zeftest::Canvas& before, RECT part, const std::string& window = "");
    // Waits until the part of the window shows dark text (`text` false: none), for up to ten
    // seconds by the clock, each look kept as `png`. Whether it does.
    bool WaitForText(const std::string& png, RECT part, bool text);
    // Presses the key (its X name) in a window just shown (a dialog, a question) once it holds
    // the keyboard focus: pressed before, it would go to the window behind.
    void KeyIn(const std::string& window, const std::string& key);
    // A screenshot of the window (`window`: another one), and the part of it in the rectangle.
    std::unique_ptr<zeftest::Canvas> Shot(const std::string& png, RECT part, const std::string& window = "");
    // A screenshot of the part of the window (`window`: another one) once the program has
    // finished drawing it: taken again until two shots are alike, for up to ten seconds by the
    // clock (a shot may take long on a loaded machine).
    std::unique_ptr<zeftest::Canvas> SettledShot(const std::string& png, RECT part, const std::string& window = "");
    // A screenshot of the part of the window (`window`: another one) compared with its expected
    // picture. On a loaded machine the program may still be drawing what the last input asked
    // for, so the shot is taken again until it matches, for up to ten seconds; the last one is
    // compared and any difference reported. ORVASK_UPDATE_PICTURES set renews the picture from a
    // settled shot.
    void ExpectShot(const std::string& png, RECT part, const std::string& name, double tolerance,
                    const std::string& window = "");

    // Opens the File menu with the mouse; the menu's window.
    std::string OpenFileMenu();
    // Opens the File menu and clicks the item `row` pixels below the menu's top (negative: above
    // its bottom).
    void FileMenu(int row);
    // Opens the list of the drop-down at the point of the window and clicks its second entry,
    // and waits until the list is gone; `owner` is the window the drop-down is in ("" the main
    // window), the point from its corner.
    void ChooseSecondEntry(int x, int y, const std::string& owner = "");

    zeftest::TempDir config_{"orvask-config"};
    zeftest::TempDir shots_{"orvask-shots"};  // the screenshots the waits take
    std::unique_ptr<XSession> x_;
    std::unique_ptr<Program> program_;
    std::string window_;
    int left_ = 0, top_ = 0;
};

}  // namespace orvasktest
