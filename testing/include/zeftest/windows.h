// Windows in the tests: window classes registered once per run, and a fixture whose tests each
// get a top-level window of their own, destroyed afterwards with the messages that leaves processed.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

namespace zeftest {

// Registers the window class `name` with `proc` and `windowExtra` bytes per window; a second call
// for the same name does nothing (the first registration stays).
void RegisterWindowClass(const char* name, WNDPROC proc, int windowExtra = 0);

// Fills the client area of window, painted through dc, with colour.
void FillClient(HWND window, HDC dc, COLORREF colour);

// Lays the child window page over the display area of the tab control tab (in the coordinates of
// page's parent), on top, and shows it.
void ShowOverTab(HWND page, HWND tab);

// Destroys the window when it still exists and processes the messages that leaves.
void DestroyAndSettle(HWND window);

// A test with one top-level window: MakeTopWindow registers the class (once per run) and makes the
// window at (0, 0) with the given title, style and size; TearDown destroys it.
class TopWindowTest : public ::testing::Test {
protected:
    HWND MakeTopWindow(const char* className, WNDPROC proc, const char* title, DWORD style, int width, int height);
    void TearDown() override;

private:
    HWND top_ = nullptr;
};

}  // namespace zeftest
