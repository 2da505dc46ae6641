// A real X display for the tests that try the program as a person does: an Xvfb of its own,
// xdotool for the mouse and the keyboard, xwd for screenshots (made PNG by scripts/xwdtopng).
#pragma once

#include "program.h"

#include <memory>
#include <string>
#include <vector>

namespace orvasktest {

class XSession {
public:
    // What is missing for a session ("" when nothing is): Xvfb, xdotool, xwd or python3.
    static std::string Missing();

    XSession();  // starts Xvfb on a free display (1024 x 768, 24 bits)
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    // ":n", "" when the server did not start.
    const std::string& display() const { return display_; }
    // The settings that put a program on this display.
    std::vector<std::string> settings() const;

    // Runs xdotool with the arguments on this display; its output (trailing newline removed),
    // and *ok whether it exited with 0.
    std::string Xdotool(const std::vector<std::string>& args, bool* ok = nullptr) const;
    // The shown top-level window whose name matches the pattern (xdotool's regular expression)
    // and that is at least `minWidth` wide, within `seconds`; "" when none appeared.
    std::string WaitForWindow(const std::string& pattern, int minWidth, double seconds) const;
    // A shown window other than `except` that holds the screen point, within `seconds` (a
    // menu or a list that pops up there); "" when none appeared.
    std::string WaitForWindowAt(int x, int y, const std::string& except, double seconds) const;
    // The same with windows other than all of `except` (those shown before, say).
    std::string WaitForWindowAt(int x, int y, const std::vector<std::string>& except, double seconds) const;
    // Waits until the window is no longer shown (closed or hidden), at most `seconds`; whether it
    // went.
    bool WaitForWindowGone(const std::string& window, double seconds) const;
    // The top-level windows shown now.
    std::vector<std::string> ShownWindows() const;
    // Waits until the window holds the keyboard focus, at most `seconds`; whether it does. Keys
    // typed before a new dialog has the focus would go to the window behind it.
    bool WaitForFocus(const std::string& window, double seconds) const;
    // The window's name, "" when it has none.
    std::string NameOf(const std::string& window) const;
    // Waits until the window's name matches `predicate`, at most `seconds`; the last name seen.
    template <class Predicate>
    std::string WaitForName(const std::string& window, Predicate predicate, double seconds) const;
    // The window's position on the screen and its size.
    void GeometryOf(const std::string& window, int* x, int* y, int* width = nullptr, int* height = nullptr) const;

    // Moves the mouse to the screen point (and waits until it is there), and clicks the left
    // button there.
    void MoveMouse(int x, int y) const;
    void Click(int x, int y) const;
    // Types the text; presses a key by its X name ("Return", "Down", "ctrl+s").
    void Type(const std::string& text) const;
    void Key(const std::string& key) const;

    // Writes a screenshot of the window as a PNG; false when it could not be made.
    bool Screenshot(const std::string& window, const std::string& png) const;

private:
    std::unique_ptr<Program> server_;
    std::string display_;
    std::string displayFile_;
};

// Waits between two looks at a state the test waits for, in seconds.
void Pause(double seconds);

template <class Predicate>
std::string XSession::WaitForName(const std::string& window, Predicate predicate, double seconds) const {
    std::string name;
    for (double waited = 0; waited < seconds; waited += 0.1) {
        name = NameOf(window);
        if (predicate(name)) break;
        Pause(0.1);
    }
    return name;
}

}  // namespace orvasktest
