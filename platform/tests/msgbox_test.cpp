// The headless message box: hook answers, default buttons.
#include <windows.h>
#include <winport.h>

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Holds copies of the strings, so the test can compare them after MessageBoxA has returned.
struct Seen {
    std::string text, caption;
    UINT type = 0;
};

int Answer(HWND, const char* text, const char* caption, UINT type, void* context) {
    auto* seen = static_cast<Seen*>(context);
    seen->text = text;
    seen->caption = caption;
    seen->type = type;
    return IDNO;
}

}  // namespace

TEST(MessageBox, DefaultButtonWithoutHook) {
    // The default button counts by position: MB_DEFBUTTON3 on Yes, No, Cancel gives IDCANCEL, and
    // without a flag the first button answers.
    struct Case { UINT type; int answer; } cases[] = {
        {MB_OK, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_YESNO, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
        {MB_RETRYCANCEL, IDRETRY},
    };
    for (const Case& c : cases) EXPECT_EQ(MessageBoxA(nullptr, "t", "c", c.type), c.answer) << c.type;
}

// Only a box with Cancel, or a plain OK box, can be closed: the others grey their close command.
TEST(MessageBox, ABoxWithoutCancelGreysItsClose) {
    struct Case { UINT type; bool greyed; } cases[] = {
        {MB_OK, false}, {MB_OKCANCEL, false}, {MB_YESNOCANCEL, false}, {MB_RETRYCANCEL, false},
        {MB_YESNO, true}, {MB_ABORTRETRYIGNORE, true},
    };
    for (const Case& c : cases) {
        // Static because the hook is a plain function pointer, so its lambda cannot capture. The
        // value outlives each round and is therefore reset.
        static UINT state;
        state = 0;
        winport::SetMessageBoxHook(
            [](HWND, const char*, const char* caption, UINT, void*) {
                HWND box = FindWindowA("#32770", caption);
                // The value -1 marks a box that was not found. It has every bit set, MF_GRAYED
                // too, so it must be ruled out before the grey test below.
                state = box ? GetMenuState(GetSystemMenu(box, FALSE), SC_CLOSE, MF_BYCOMMAND) : static_cast<UINT>(-1);
                return IDOK;
            },
            nullptr);
        MessageBoxA(nullptr, "t", "Close test", c.type);
        // Cleared before the ASSERT, which leaves the test on failure and would otherwise keep the
        // hook installed for later tests.
        winport::SetMessageBoxHook(nullptr, nullptr);
        ASSERT_NE(state, static_cast<UINT>(-1)) << c.type;
        EXPECT_EQ((state & MF_GRAYED) != 0, c.greyed) << c.type;
    }
}

TEST(MessageBox, HookAnswersAndSeesTheBox) {
    Seen seen;
    winport::SetMessageBoxHook(Answer, &seen);
    // Without a hook MB_YESNO answers IDYES, so IDNO can only come from Answer.
    EXPECT_EQ(MessageBoxA(nullptr, "Save changes?", "Zefora web", MB_YESNO | MB_ICONQUESTION), IDNO);
    winport::SetMessageBoxHook(nullptr, nullptr);
    EXPECT_EQ(seen.text, "Save changes?");
    EXPECT_EQ(seen.caption, "Zefora web");
    EXPECT_EQ(seen.type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
}

TEST(Wsprintf, BoundsAt1024) {
    char buffer[1100];
    std::string longText(2000, 'x');
    // 2000 characters are cut to 1024; the terminating zero comes on top and is not counted, so
    // the buffer needs at least 1025 bytes.
    EXPECT_EQ(wsprintfA(buffer, "%s", longText.c_str()), 1024);
    EXPECT_EQ(std::string(buffer).size(), 1024u);
    EXPECT_EQ(wsprintfA(buffer, "%d-%s", 42, "a"), 4);
    EXPECT_STREQ(buffer, "42-a");
}

namespace {

// A snapshot taken while the box is up, since its window is gone once MessageBoxA returns.
struct BoxView {
    bool found = false;
    std::string title;
    std::vector<int> buttons;
    std::string text;
    bool ownerEnabled = true;
    HWND owner = nullptr;
    int focusId = 0;
};

// Records the box and returns 0, which is no button's id: MessageBoxA then answers with the
// default button, as the IDNO in the test below shows.
int Look(HWND owner, const char*, const char* caption, UINT, void* context) {
    auto* view = static_cast<BoxView*>(context);
    HWND box = FindWindowA("#32770", caption);
    view->found = box != nullptr;
    if (!box) return 0;
    char title[64];
    GetWindowTextA(box, title, sizeof title);
    view->title = title;
    // Buttons are listed in the order of this probe, not as they stand in the box: Yes, No, Cancel
    // is recorded as IDCANCEL, IDYES, IDNO.
    for (int id : {IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO})
        if (GetDlgItem(box, id)) view->buttons.push_back(id);
    char text[128];
    GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
    view->text = text;
    view->ownerEnabled = owner ? IsWindowEnabled(owner) != FALSE : true;
    view->focusId = GetDlgCtrlID(GetFocus());
    return 0;
}

}  // namespace

TEST(MessageBox, IsADialogOfTheLayerOverItsDisabledOwner) {
    HWND owner = CreateWindowExA(0, "Static", "owner", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    BoxView view;
    winport::SetMessageBoxHook(Look, &view);
    EXPECT_EQ(MessageBoxA(owner, "Save changes?", "Question box", MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2), IDNO);
    winport::SetMessageBoxHook(nullptr, nullptr);
    EXPECT_TRUE(view.found);
    EXPECT_EQ(view.title, "Question box");
    EXPECT_EQ(view.buttons, (std::vector<int>{IDCANCEL, IDYES, IDNO}));
    EXPECT_EQ(view.text, "Save changes?");
    EXPECT_FALSE(view.ownerEnabled);
    EXPECT_EQ(view.focusId, IDNO);  // the default button has the focus
    // Owner enabled again and box destroyed by the time the call returns.
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(FindWindowA("#32770", "Question box"), nullptr);
    // A task-modal box without owner holds off the thread's windows while it is up.
    winport::SetMessageBoxHook([](HWND, const char*, const char*, UINT, void* owner) -> int {
        // Here owner is the hook's context, not the box's owner, which is null. The answer carries
        // the finding out: IDOK means the window was disabled.
        return IsWindowEnabled(static_cast<HWND>(owner)) ? IDCANCEL : IDOK;
    }, owner);
    EXPECT_EQ(MessageBoxA(nullptr, "Cannot create mainwindow !", "Zefora web", 0x2030), IDOK);
    winport::SetMessageBoxHook(nullptr, nullptr);
    EXPECT_TRUE(IsWindowEnabled(owner));
    DestroyWindow(owner);
}

// A line longer than the box is wide breaks into several: the box grows so that all of them show
// above its buttons.
TEST(MessageBox, ALongLineBreaksAndTheButtonsStayBelowIt) {
    // Set only at the end of the hook, so a hook that never ran or gave up early fails the test.
    static bool checked;
    checked = false;
    winport::SetMessageBoxHook(
        [](HWND, const char* text, const char* caption, UINT, void*) {
            HWND box = FindWindowA("#32770", caption);
            HWND label = GetDlgItem(box, 0xFFFF);
            HWND ok = GetDlgItem(box, IDOK);
            EXPECT_TRUE(box && label && ok);
            // EXPECT does not stop, and ASSERT cannot be used in a function that returns a value,
            // hence the explicit return.
            if (!box || !label || !ok) return IDOK;
            RECT own, needed;
            GetClientRect(label, &own);
            // DT_CALCRECT takes the width to break at from this rectangle and moves its bottom to
            // fit the text.
            needed = own;
            HDC dc = GetDC(label);
            // A fresh DC has the default font; measuring needs the one the label draws with.
            HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(label, WM_GETFONT, 0, 0)));
            DrawTextA(dc, text, -1, &needed, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
            TEXTMETRICA metrics;
            GetTextMetricsA(dc, &metrics);
            SelectObject(dc, old);
            ReleaseDC(label, dc);
            EXPECT_LE(needed.bottom, own.bottom);
            // The text has one line feed, so unbroken it would be two lines high; three show that
            // a line was wrapped.
            EXPECT_GE(needed.bottom, 3 * metrics.tmHeight);  // the long line broke
            RECT labelRect, okRect, client;
            GetWindowRect(label, &labelRect);
            GetWindowRect(ok, &okRect);
            EXPECT_GE(okRect.top, labelRect.bottom);
            GetClientRect(box, &client);
            // Converts the button's rectangle, as two points, from screen to client coordinates,
            // so that it can be compared with the client area.
            MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&okRect), 2);
            EXPECT_LE(okRect.bottom, client.bottom);
            checked = true;
            return IDOK;
        },
        nullptr);
    const std::string text = "The current devices do not meet these demands of the room:          Please enter a valid "
                             "value: Throw, Sound level, Airflow per floor area.\nChange the devices and look again.";
    EXPECT_EQ(MessageBoxA(nullptr, text.c_str(), "Long box", MB_OK | MB_ICONWARNING), IDOK);
    winport::SetMessageBoxHook(nullptr, nullptr);
    EXPECT_TRUE(checked);
}
