// Keyboard accelerators: the table of the test script as loaded, tables made from arrays, and
// which key strokes TranslateAccelerator turns into which commands, with the menu messages
// before them, for a window with a menu bar and a window menu.
#include <windows.h>
#include <winport_user.h>
#include <zeftest/windows.h>

#include "res/tests_resource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> heard;

LRESULT CALLBACK Frame(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    case WM_COMMAND:
        heard.push_back("command " + std::to_string(LOWORD(wp)) + " from " + std::to_string(HIWORD(wp)) +
                        (lp ? " with a control" : ""));
        return 0;
    case WM_SYSCOMMAND:
        heard.push_back("syscommand " + std::to_string(wp & 0xFFF0) + " from " + std::to_string(HIWORD(wp)));
        return 0;
    case WM_INITMENU: heard.push_back("initmenu"); return 0;
    case WM_INITMENUPOPUP: heard.push_back(std::string("popup ") + (HIWORD(lp) ? "window menu" : std::to_string(LOWORD(lp)))); return 0;
    default: return DefWindowProcA(w, m, wp, lp);
    }
}

HINSTANCE Module() { return GetModuleHandleA(nullptr); }

class AcceleratorTest : public zeftest::TopWindowTest {
protected:
    void SetUp() override {
        frame = MakeTopWindow("AccelFrame", Frame, "f", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 400, 300);
        ASSERT_TRUE(SetMenu(frame, LoadMenuA(Module(), MAKEINTRESOURCEA(IDM_MAIN))));
        table = LoadAcceleratorsA(Module(), MAKEINTRESOURCEA(IDA_MAIN));
        ASSERT_NE(table, nullptr);
        heard.clear();
    }
    void TearDown() override {
        DestroyAcceleratorTable(table);
        BYTE keys[256] = {};
        SetKeyboardState(keys);
        TopWindowTest::TearDown();
    }
    // Translates one message with the given modifier keys held.
    int Translate(UINT message, WPARAM key, bool shift, bool control, bool alt) {
        BYTE keys[256] = {};
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        keys[VK_CONTROL] = control ? 0x80 : 0;
        keys[VK_MENU] = alt ? 0x80 : 0;
        SetKeyboardState(keys);
        MSG msg{frame, message, key, 1, 0, {0, 0}};
        return TranslateAcceleratorA(frame, table, &msg);
    }
    HWND frame = nullptr;
    HACCEL table = nullptr;
};

TEST_F(AcceleratorTest, TheScriptsTableAsLoaded) {
    ASSERT_EQ(CopyAcceleratorTableA(table, nullptr, 0), 6);
    ACCEL entries[6] = {};
    ASSERT_EQ(CopyAcceleratorTableA(table, entries, 6), 6);
    struct Expected {
        BYTE flags;
        WORD key, command;
    } expected[] = {
        {FVIRTKEY | FCONTROL, 'N', IDM_FILE_NEW},
        {FVIRTKEY, VK_F5, IDA_REFRESH},
        {0, 3, IDA_COPY},
        {FALT, 'k', IDA_KEEP},
        {FVIRTKEY | FCONTROL | FSHIFT | FNOINVERT, 'X', IDM_DISABLED},
        {FVIRTKEY | FALT, VK_F4, SC_CLOSE},  // the last entry's end mark is not part of the table
    };
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(entries[i].fVirt, expected[i].flags) << i;
        EXPECT_EQ(entries[i].key, expected[i].key) << i;
        EXPECT_EQ(entries[i].cmd, expected[i].command) << i;
    }
    ACCEL two[2] = {};
    EXPECT_EQ(CopyAcceleratorTableA(table, two, 2), 2);  // as many as the buffer holds
    EXPECT_EQ(LoadAcceleratorsA(Module(), "NO_SUCH_TABLE"), nullptr);
}

TEST_F(AcceleratorTest, KeyStrokesBecomeCommands) {
    struct Case {
        const char* what;
        UINT message;
        WPARAM key;
        bool shift, control, alt;
        int result;
        std::vector<std::string> messages;
    } cases[] = {
        // A menu bar command: the menu is initialised as if it were opened, then the command.
        {"Ctrl+N", WM_KEYDOWN, 'N', false, true, false, 1, {"initmenu", "popup 0", "command 1001 from 1"}},
        {"N alone", WM_KEYDOWN, 'N', false, false, false, 0, {}},
        {"Ctrl+Shift+N", WM_KEYDOWN, 'N', true, true, false, 0, {}},  // the modifiers must match exactly
        {"Ctrl+N as a character", WM_CHAR, 'N', false, true, false, 0, {}},
        // A command that is in no menu goes straight to the window.
        {"F5", WM_KEYDOWN, VK_F5, false, false, false, 1, {"command 1500 from 1"}},
        {"F5 released", WM_KEYUP, VK_F5, false, false, false, 0, {}},
        {"Ctrl+C as a character", WM_CHAR, 3, false, true, false, 1, {"command 1501 from 1"}},
        {"Alt+k", WM_SYSCHAR, 'k', false, false, true, 1, {"command 1502 from 1"}},
        {"k without Alt", WM_CHAR, 'k', false, false, false, 0, {}},
        // A grey menu item's accelerator initialises the menu and sends nothing.
        {"Ctrl+Shift+X", WM_KEYDOWN, 'X', true, true, false, 0, {"initmenu", "popup 0"}},
        // A window menu command comes as WM_SYSCOMMAND.
        {"Alt+F4", WM_SYSKEYDOWN, VK_F4, false, false, true, 1, {"initmenu", "popup window menu", "syscommand 61536 from 1"}},
    };
    for (const Case& c : cases) {
        heard.clear();
        EXPECT_EQ(Translate(c.message, c.key, c.shift, c.control, c.alt), c.result) << c.what;
        EXPECT_EQ(heard, c.messages) << c.what;
    }
}

TEST_F(AcceleratorTest, MinimisedDisabledAndCapturedWindows) {
    // A minimised window's menu commands are not sent; commands outside its menus are.
    SetWindowLongA(frame, GWL_STYLE, GetWindowLongA(frame, GWL_STYLE) | WS_MINIMIZE);
    EXPECT_EQ(Translate(WM_KEYDOWN, 'N', false, true, false), 0);
    EXPECT_EQ(Translate(WM_KEYDOWN, VK_F5, false, false, false), 1);
    EXPECT_EQ(heard, (std::vector<std::string>{"command 1500 from 1"}));
    SetWindowLongA(frame, GWL_STYLE, GetWindowLongA(frame, GWL_STYLE) & ~WS_MINIMIZE);
    // While the mouse is captured the menu is not initialised.
    heard.clear();
    SetCapture(frame);
    EXPECT_EQ(Translate(WM_KEYDOWN, 'N', false, true, false), 1);
    ReleaseCapture();
    EXPECT_EQ(heard, (std::vector<std::string>{"command 1001 from 1"}));
    // A disabled window gets nothing.
    heard.clear();
    EnableWindow(frame, FALSE);
    EXPECT_EQ(Translate(WM_KEYDOWN, VK_F5, false, false, false), 0);
    EnableWindow(frame, TRUE);
    EXPECT_TRUE(heard.empty());
}

TEST_F(AcceleratorTest, TablesFromArraysAndStaleHandles) {
    ACCEL made[] = {{FVIRTKEY | FSHIFT, VK_DELETE, 77}};
    HACCEL own = CreateAcceleratorTableA(made, 1);
    ASSERT_NE(own, nullptr);
    MSG msg{frame, WM_KEYDOWN, VK_DELETE, 1, 0, {0, 0}};
    BYTE keys[256] = {};
    keys[VK_SHIFT] = 0x80;
    SetKeyboardState(keys);
    EXPECT_EQ(TranslateAcceleratorA(frame, own, &msg), 1);
    EXPECT_EQ(heard, (std::vector<std::string>{"command 77 from 1"}));
    EXPECT_TRUE(DestroyAcceleratorTable(own));
    // A destroyed table is refused everywhere.
    EXPECT_FALSE(DestroyAcceleratorTable(own));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(TranslateAcceleratorA(frame, own, &msg), 0);
    EXPECT_EQ(CopyAcceleratorTableA(own, nullptr, 0), 0);
    EXPECT_EQ(CreateAcceleratorTableA(made, 0), nullptr);
    EXPECT_EQ(TranslateAcceleratorA(frame, table, nullptr), 0);
}

// The usual main loop: a translated accelerator is not dispatched as a key stroke.
TEST_F(AcceleratorTest, InTheMessageLoop) {
    SetFocus(frame);
    winport::user32::PressKey(VK_F5);
    MSG msg;
    int keys = 0;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (TranslateAcceleratorA(frame, table, &msg)) continue;
        if (msg.message == WM_KEYDOWN) ++keys;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    EXPECT_EQ(keys, 0);
    EXPECT_EQ(heard, (std::vector<std::string>{"command 1500 from 1"}));
}

}  // namespace
