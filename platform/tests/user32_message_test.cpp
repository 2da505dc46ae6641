// Messages: the queue's order (posted, quit, paint, timer), re-entrant sending, painting and
// validation, timers on the test clock, key state and the translation of keys into characters.
#include <windows.h>
#include <winport_user.h>
#include <zeftest/windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks the message queue, timers, painting and keyboard through one window whose procedure
// records what reaches it. Proc adds message numbers to seen, counts paints with their last update
// rectangle, and tracks how deep sends nest. Time is a test clock that moves when a test advances
// it or when a loop waits for a timer, so intervals can be checked exactly. Tests set up a state,
// pump messages, then read these shared variables.
std::vector<UINT> seen;
int paints = 0;
RECT lastPaint{};
int depth = 0, deepest = 0;

LRESULT CALLBACK Proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    // BeginPaint validates the update area; without it the window would stay marked and WM_PAINT
    // would keep coming.
    case WM_PAINT: {
        ++paints;
        PAINTSTRUCT ps;
        BeginPaint(w, &ps);
        lastPaint = ps.rcPaint;
        EndPaint(w, &ps);
        seen.push_back(m);
        return 0;
    }
    // Sends itself wp - 1 until 0, so wp = 5 nests six calls. The outermost returns 5 * 10 = 50;
    // the results of the inner ones are dropped.
    case WM_USER + 1:
        ++depth;
        deepest = std::max(deepest, depth);
        if (wp > 0) SendMessageA(w, WM_USER + 1, wp - 1, 0);
        --depth;
        return static_cast<LRESULT>(wp) * 10;
    case WM_TIMER:
    case WM_USER:
    case WM_CHAR:
    case WM_KEYDOWN:
        seen.push_back(m);
        return 0;
    default: return DefWindowProcA(w, m, wp, lp);
    }
}

class MessageTest : public zeftest::TopWindowTest {
protected:
    // The test clock starts before any timer is set. Pumping once uses up the window's first
    // paint, so each test counts from zero.
    void SetUp() override {
        winport::user32::UseTestClock(true);
        window = MakeTopWindow("MessageTestWindow", Proc, "m", WS_POPUP | WS_VISIBLE, 200, 100);
        winport::user32::ProcessMessages();
        seen.clear();
        paints = 0;
    }
    // The windows go while the test clock still runs; only then does real time return.
    void TearDown() override {
        TopWindowTest::TearDown();
        winport::user32::UseTestClock(false);
    }
    HWND window = nullptr;
};

TEST_F(MessageTest, PostedComeBeforeQuitPaintAndTimers) {
    SetTimer(window, 7, 100, nullptr);
    // 150 is past the timer's 100, so it is already due when the loop starts. Timer and paint are
    // made ready before the post, which shows that the order goes by kind and not by age.
    winport::user32::AdvanceClock(150);
    InvalidateRect(window, nullptr, TRUE);
    PostMessageA(window, WM_USER, 0, 0);
    PostQuitMessage(3);
    MSG msg;
    std::vector<UINT> order;
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        order.push_back(msg.message);
        DispatchMessageA(&msg);
    }
    EXPECT_EQ(order, (std::vector<UINT>{WM_USER}));
    // GetMessageA returns 0 for the quit message, which ends the loop, and leaves the exit code in
    // wParam.
    EXPECT_EQ(msg.wParam, 3u);
    // After the quit message: paint, then the timer.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT));
    // Dispatching lets Proc validate the window; otherwise the next peek would find the paint
    // again instead of the timer.
    DispatchMessageA(&msg);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    KillTimer(window, 7);
}

TEST_F(MessageTest, TimersFollowTheTestClockWithoutCatchingUp) {
    SetTimer(window, 1, 200, nullptr);
    winport::user32::ProcessMessages();
    EXPECT_TRUE(seen.empty());
    // One millisecond short of the 200 interval, so nothing is due yet.
    winport::user32::AdvanceClock(199);
    winport::user32::ProcessMessages();
    EXPECT_TRUE(seen.empty());
    winport::user32::AdvanceClock(1000);  // five intervals pass, one WM_TIMER comes
    winport::user32::ProcessMessages();
    EXPECT_EQ(seen, (std::vector<UINT>{WM_TIMER}));
    EXPECT_TRUE(KillTimer(window, 1));
    EXPECT_FALSE(KillTimer(window, 1));
    winport::user32::AdvanceClock(1000);
    seen.clear();
    winport::user32::ProcessMessages();
    EXPECT_TRUE(seen.empty());
}

TEST_F(MessageTest, AWaitingLoopMovesTheTestClockToTheNextTimer) {
    // Static because a lambda passed as a timer procedure cannot capture locals. It is set to 0
    // separately so that a repeated run starts afresh.
    static int fired;
    fired = 0;
    SetTimer(nullptr, 0, 500, [](HWND, UINT, UINT_PTR, DWORD) {
        if (++fired == 3) PostQuitMessage(0);
    });
    DWORD start = winport::user32::ClockNow();
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0)) DispatchMessageA(&msg);
    EXPECT_EQ(fired, 3);
    // Three timer calls 500 apart make 1500, with no AdvanceClock in the test: waiting in
    // GetMessageA moved the clock.
    EXPECT_EQ(winport::user32::ClockNow() - start, 1500u);
}

TEST_F(MessageTest, SendIsSynchronousAndReentrant) {
    EXPECT_EQ(SendMessageA(window, WM_USER + 1, 5, 0), 50);
    EXPECT_EQ(deepest, 6);
    // This handle names no window, so no procedure runs; Proc would have returned 10.
    EXPECT_EQ(SendMessageA(reinterpret_cast<HWND>(static_cast<uintptr_t>(0x12340)), WM_USER + 1, 1, 0), 0);
}

TEST_F(MessageTest, InvalidationsGatherIntoOnePaintThatValidates) {
    RECT a{10, 10, 20, 20}, b{50, 5, 60, 30};
    InvalidateRect(window, &a, FALSE);
    InvalidateRect(window, &b, FALSE);
    RECT update;
    EXPECT_TRUE(GetUpdateRect(window, &update, FALSE));
    UpdateWindow(window);
    EXPECT_EQ(paints, 1);
    // The paint rectangle encloses both areas: left and top are the smaller values, 10 and 5,
    // right and bottom the larger, 60 and 30.
    EXPECT_EQ(lastPaint.left, 10);
    EXPECT_EQ(lastPaint.top, 5);
    EXPECT_EQ(lastPaint.right, 60);
    EXPECT_EQ(lastPaint.bottom, 30);
    EXPECT_FALSE(GetUpdateRect(window, &update, FALSE));
    UpdateWindow(window);
    EXPECT_EQ(paints, 1);
    // Hidden windows are not painted.
    ShowWindow(window, SW_HIDE);
    InvalidateRect(window, nullptr, TRUE);
    winport::user32::ProcessMessages();
    EXPECT_EQ(paints, 1);
}

TEST_F(MessageTest, KeysBecomeCharactersWithShiftAndToggles) {
    // Key messages go to the window with the focus.
    SetFocus(window);
    winport::user32::PressKey('A');
    winport::user32::PressKey('A', true);
    winport::user32::PressKey(VK_CAPITAL);
    winport::user32::PressKey('B');
    winport::user32::PressKey('3', true);
    std::string typed;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        // TranslateMessage posts WM_CHAR to the queue, so the character turns up in a later round
        // of this loop.
        if (msg.message == WM_CHAR) typed += static_cast<char>(msg.wParam);
        DispatchMessageA(&msg);
    }
    // Plain A gives a, and with Shift A. Caps Lock then makes B a capital without Shift, while 3
    // with Shift gives #.
    EXPECT_EQ(typed, "aAB#");
    // The low bit is the toggle, on after one press; the high bit tells whether the key is down.
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 1);
    EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);
    winport::user32::KeyDown(VK_SHIFT);
    winport::user32::ProcessMessages();
    EXPECT_NE(GetKeyState(VK_SHIFT) & 0x8000, 0);
    winport::user32::KeyUp(VK_SHIFT);
    winport::user32::PressKey(VK_CAPITAL);
    winport::user32::ProcessMessages();
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 0);
}

}  // namespace
