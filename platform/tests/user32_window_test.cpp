// Windows: creation and destruction with their messages in order, window data and subclassing,
// relations, geometry from styles, placement, focus, and stale handles.
#include <windows.h>
#include <winport_user.h>
#include <zeftest/windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Tests that create real windows and check message order, relations, geometry, placement and
// focus. The window procedure appends a line to this shared journal for each creation, destruction
// or focus message, and tests compare the journal with the expected sequence. The fixture
// registers the class once and empties the journal before each test. Tests that care about order
// empty it again after building their windows, so that creation messages don't get in the way.
std::vector<std::string> journal;

// Reading the text sends WM_GETTEXT to the window, which re-enters RecordingProc when called from
// there. That message is not recorded, so the nesting ends at once and leaves no entry. Names
// longer than 63 characters are cut.
std::string Name(HWND w) {
    char text[64] = "";
    GetWindowTextA(w, text, sizeof text);
    return text;
}

// Each message is recorded before default handling and then passed on. The default result for
// WM_CREATE is 0, which lets creation go ahead.
LRESULT CALLBACK RecordingProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    case WM_CREATE: journal.push_back("create " + Name(w)); break;
    case WM_DESTROY: journal.push_back("destroy " + Name(w)); break;
    case WM_NCDESTROY: journal.push_back("ncdestroy " + Name(w)); break;
    case WM_SETFOCUS: journal.push_back("setfocus " + Name(w)); break;
    case WM_KILLFOCUS: journal.push_back("killfocus " + Name(w)); break;
    default: break;
    }
    return DefWindowProcA(w, m, wp, lp);
}

class WindowTest : public ::testing::Test {
protected:
    // Runs once for the suite, as a second registration of the same class name would fail. The 8
    // is the number of extra bytes per window that WindowDataAndSubclassing uses.
    static void SetUpTestSuite() { zeftest::RegisterWindowClass("RecordingWindow", RecordingProc, 8); }
    void SetUp() override { journal.clear(); }
    // The position 100,50 and size 400 by 300 are relied on by the coordinate test. The styles
    // passed here lack WS_VISIBLE, so a test that needs a visible window calls ShowWindow.
    HWND Top(const char* name, DWORD style = WS_OVERLAPPEDWINDOW) {
        return CreateWindowExA(0, "RecordingWindow", name, style, 100, 50, 400, 300, nullptr, nullptr, nullptr, nullptr);
    }
    HWND Child(HWND parent, const char* name, int id, int x = 0, int y = 0) {
        // For a child window the menu argument carries the control id, hence the cast from integer
        // to HMENU.
        return CreateWindowExA(0, "RecordingWindow", name, WS_CHILD | WS_VISIBLE, x, y, 50, 20, parent,
                               reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), nullptr, nullptr);
    }
};

TEST_F(WindowTest, DestroySendsDestroyParentFirstAndNcDestroyChildrenFirst) {
    HWND top = Top("top");
    HWND a = Child(top, "a", 1);
    Child(a, "a1", 2);
    Child(top, "b", 3);
    journal.clear();
    ASSERT_TRUE(DestroyWindow(top));
    // WM_DESTROY travels down, each parent before its children, while WM_NCDESTROY comes back up.
    // Window a therefore ends only after a1, and top ends last.
    std::vector<std::string> expected = {"destroy top", "destroy a", "destroy a1", "destroy b",
                                         "ncdestroy a1", "ncdestroy a", "ncdestroy b", "ncdestroy top"};
    EXPECT_EQ(journal, expected);
    EXPECT_FALSE(IsWindow(top));
    EXPECT_FALSE(IsWindow(a));
    // A stale handle is refused, never used.
    SetLastError(0);
    EXPECT_FALSE(SetWindowTextA(a, "x"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    // The style of a living child has WS_CHILD set and cannot be 0, so 0 here means the handle was
    // refused.
    EXPECT_EQ(GetWindowLongA(a, GWL_STYLE), 0);
}

TEST_F(WindowTest, OwnedWindowsGoBeforeTheirOwner) {
    HWND owner = Top("owner");
    // Without WS_CHILD the parent argument makes the other window the owner. GetParent then
    // reports the owner, as the window is a popup.
    HWND owned = CreateWindowExA(0, "RecordingWindow", "owned", WS_POPUP, 0, 0, 10, 10, owner, nullptr, nullptr, nullptr);
    EXPECT_EQ(GetWindow(owned, GW_OWNER), owner);
    EXPECT_EQ(GetParent(owned), owner);
    journal.clear();
    DestroyWindow(owner);
    ASSERT_GE(journal.size(), 2u);
    EXPECT_EQ(journal[0], "destroy owned");
    EXPECT_FALSE(IsWindow(owned));
}

LRESULT CALLBACK Subclass(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    // The user data must hold the previous procedure before a message arrives here, otherwise
    // there is nothing valid to call.
    WNDPROC previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(w, GWLP_USERDATA));
    if (m == WM_SETTEXT) journal.push_back(std::string("subclass sees ") + reinterpret_cast<LPCSTR>(lp));
    // CallWindowProc is needed because the stored value may be a special handle instead of a plain
    // function address.
    return CallWindowProcA(previous, w, m, wp, lp);
}

TEST_F(WindowTest, WindowDataAndSubclassing) {
    HWND top = Top("top");
    HWND child = Child(top, "child", 42);
    EXPECT_EQ(GetDlgCtrlID(child), 42);
    EXPECT_EQ(GetDlgItem(top, 42), child);
    EXPECT_EQ(GetWindowLongA(child, GWL_ID), 42);
    // Changing the id takes effect for lookups at once, so the parent now finds the child under
    // 43.
    SetWindowLongPtrA(child, GWLP_ID, 43);
    EXPECT_EQ(GetDlgItem(top, 43), child);
    // Extra bytes: 8 declared by the class; beyond them the index is refused.
    EXPECT_EQ(SetWindowLongPtrA(child, 0, 0x1234567890LL), 0);
    // The value needs more than 32 bits, so reading it back whole shows that all 8 bytes were
    // kept.
    EXPECT_EQ(GetWindowLongPtrA(child, 0), 0x1234567890LL);
    SetLastError(0);
    // Valid bytes are 0 to 7, so index 8 is the first one past the end and gives 0 with the
    // invalid index error, 1413.
    EXPECT_EQ(GetWindowLongA(child, 8), 0);
    EXPECT_EQ(GetLastError(), 1413u);

    LONG_PTR old = SetWindowLongPtrA(child, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Subclass));
    EXPECT_EQ(old, reinterpret_cast<LONG_PTR>(RecordingProc));
    // Stores the old procedure where Subclass looks for it. This must come before SetWindowText,
    // the first call that sends the child a message through Subclass.
    SetWindowLongPtrA(child, GWLP_USERDATA, old);
    SetWindowTextA(child, "renamed");
    EXPECT_EQ(Name(child), "renamed");
    ASSERT_FALSE(journal.empty());
    // Name has sent a WM_GETTEXT since the renaming, but neither procedure records that, so the
    // last entry is still the one for WM_SETTEXT.
    EXPECT_EQ(journal.back(), "subclass sees renamed");
    char cls[32];
    EXPECT_EQ(GetClassNameA(child, cls, sizeof cls), 15);
    EXPECT_STREQ(cls, "RecordingWindow");
    DestroyWindow(top);
}

TEST_F(WindowTest, EnumChildWindowsVisitsInZOrderDepthFirst) {
    HWND top = Top("top");
    HWND a = Child(top, "a", 1);
    HWND a1 = Child(a, "a1", 2);
    HWND b = Child(top, "b", 3);
    std::vector<HWND> seen;
    // The lambda captures nothing so that it can convert to a plain callback, and the vector
    // travels through the LPARAM. Returning TRUE keeps the enumeration going.
    EnumChildWindows(top, [](HWND h, LPARAM p) -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
        return TRUE;
    }, reinterpret_cast<LPARAM>(&seen));
    // Window a1 comes before b because a's descendants are visited before its next sibling.
    // Siblings appear in creation order here.
    EXPECT_EQ(seen, (std::vector<HWND>{a, a1, b}));
    EXPECT_EQ(GetWindow(top, GW_CHILD), a);
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
    EXPECT_TRUE(IsChild(top, a1));
    EXPECT_FALSE(IsChild(a, b));
    DestroyWindow(top);
}

TEST_F(WindowTest, ClientAreaFollowsTheFrameStyles) {
    // Expected client sizes of a 400 by 300 window. A thin border takes 1 pixel a side, the sizing
    // frame 4, the dialog frame 3 and the client edge 2. A caption takes 19 more in height and a
    // vertical scroll bar 16 in width, so the overlapped window keeps 392 by 273.
    struct Case { DWORD style; DWORD exStyle; int width, height; } cases[] = {
        {WS_POPUP, 0, 400, 300},
        {WS_POPUP | WS_BORDER, 0, 398, 298},
        {WS_OVERLAPPEDWINDOW, 0, 400 - 8, 300 - 8 - 19},
        {WS_POPUP | WS_CAPTION, WS_EX_DLGMODALFRAME, 400 - 6, 300 - 6 - 19},
        {WS_POPUP | WS_VSCROLL, WS_EX_CLIENTEDGE, 400 - 4 - 16, 300 - 4},
    };
    for (const Case& c : cases) {
        HWND w = CreateWindowExA(c.exStyle, "RecordingWindow", "w", c.style, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
        RECT r;
        GetClientRect(w, &r);
        EXPECT_EQ(r.right, c.width) << std::hex << c.style;
        EXPECT_EQ(r.bottom, c.height) << std::hex << c.style;
        RECT adjusted{0, 0, r.right, r.bottom};
        // The reverse calculation should lead back to 400 by 300. It takes no account of scroll
        // bars, so that style is masked out and its case skips the comparison.
        AdjustWindowRectEx(&adjusted, c.style & ~WS_VSCROLL, FALSE, c.exStyle);
        if (!(c.style & WS_VSCROLL)) {
            EXPECT_EQ(adjusted.right - adjusted.left, 400);
            EXPECT_EQ(adjusted.bottom - adjusted.top, 300);
        }
        DestroyWindow(w);
    }
}

TEST_F(WindowTest, CoordinatesMapBetweenWindows) {
    // A bare popup has no frame, so its client origin is its window origin, 100,50. Point 1,1 in a
    // at 10,20 thus maps to 111,71 on screen.
    HWND top = Top("top", WS_POPUP);
    HWND a = Child(top, "a", 1, 10, 20);
    HWND b = Child(top, "b", 2, 30, 5);
    POINT p{1, 1};
    ClientToScreen(a, &p);
    EXPECT_EQ(p.x, 111);
    EXPECT_EQ(p.y, 71);
    POINT q{0, 0};
    // From a at 10,20 to b at 30,5 the shift is -20 across and 15 down. The result packs the
    // horizontal shift in the low word, which needs the cast to short to keep its sign.
    int offsets = MapWindowPoints(a, b, &q, 1);
    EXPECT_EQ(q.x, -20);
    EXPECT_EQ(q.y, 15);
    EXPECT_EQ(static_cast<short>(LOWORD(offsets)), -20);
    RECT r;
    GetWindowRect(a, &r);
    EXPECT_EQ(r.left, 110);
    EXPECT_EQ(r.top, 70);
    // Window b covers x 30 to 79 and y 5 to 24, while a starts at y 20, so 35,10 lies in b alone.
    // A point outside both children yields the parent itself.
    EXPECT_EQ(ChildWindowFromPoint(top, POINT{35, 10}), b);
    EXPECT_EQ(ChildWindowFromPoint(top, POINT{200, 200}), top);
    DestroyWindow(top);
}

TEST_F(WindowTest, PlacementKeepsTheRestoredRectangleWhileMinimised) {
    HWND top = Top("top");
    ShowWindow(top, SW_SHOWNORMAL);
    SetWindowPos(top, nullptr, 10, 20, 500, 400, SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(top, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(top));
    WINDOWPLACEMENT wp{};
    // The length must be set before the call, as it tells the system which structure it is given.
    wp.length = sizeof wp;
    ASSERT_TRUE(GetWindowPlacement(top, &wp));
    EXPECT_EQ(wp.showCmd, static_cast<UINT>(SW_SHOWMINIMIZED));
    EXPECT_EQ(wp.rcNormalPosition.left, 10);
    // Left 10 plus width 500 gives 510: the rectangle is that of the last normal state, not of the
    // minimised window.
    EXPECT_EQ(wp.rcNormalPosition.right, 510);
    ShowWindow(top, SW_RESTORE);
    RECT r;
    GetWindowRect(top, &r);
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.bottom, 420);
    // The structure is reused to set a new normal rectangle and maximise in one call. The
    // rectangle read back must be the stored one, not the maximised size.
    wp.rcNormalPosition = {0, 0, 800, 600};
    wp.showCmd = SW_SHOWMAXIMIZED;
    SetWindowPlacement(top, &wp);
    EXPECT_TRUE(IsZoomed(top));
    GetWindowPlacement(top, &wp);
    EXPECT_EQ(wp.rcNormalPosition.right, 800);
    DestroyWindow(top);
}

TEST_F(WindowTest, FocusMovesWithKillBeforeSetAndLeavesDisabledAndDestroyedWindows) {
    HWND top = Top("top");
    ShowWindow(top, SW_SHOW);
    HWND a = Child(top, "a", 1);
    HWND b = Child(top, "b", 2);
    SetFocus(a);
    journal.clear();
    // SetFocus returns the window that had the focus before. The loser hears WM_KILLFOCUS before
    // the winner gets WM_SETFOCUS.
    EXPECT_EQ(SetFocus(b), a);
    EXPECT_EQ(journal, (std::vector<std::string>{"killfocus a", "setfocus b"}));
    EnableWindow(b, FALSE);
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(SetFocus(b), nullptr);  // a disabled window takes no focus
    EnableWindow(b, TRUE);
    // Disabling b took its focus away, so b must get it back before the next step can show where
    // the focus goes on destruction.
    SetFocus(b);
    DestroyWindow(b);
    EXPECT_EQ(GetFocus(), top);  // the parent of a destroyed focus window takes it
    DestroyWindow(top);
    EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(WindowTest, CreateFailsForUnknownClassAndChildWithoutParent) {
    EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(1407));
    // The class exists this time, so what makes the call fail is WS_CHILD with a null parent.
    EXPECT_EQ(CreateWindowExA(0, "RecordingWindow", "", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
    WNDCLASSA wc{};
    wc.lpfnWndProc = RecordingProc;
    // Differs only in case from the class the fixture registered, so registration must be refused
    // with a zero atom.
    wc.lpszClassName = "recordingwindow";
    EXPECT_EQ(RegisterClassA(&wc), 0);  // names are compared without regard to case
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
}

}  // namespace
