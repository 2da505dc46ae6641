// Message boxes on a display wait for the person: the box is on screen (its screenshot is its
// own picture) and stays up until a click or a key through XTest answers it, with the buttons,
// Enter, Escape and the buttons' letters as Windows has them. A test hook still answers for the
// person when one is set.
#ifdef ZEF_HAVE_XTEST
#include "xserver.h"

#include <winport.h>

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace xserver;

// What the person does: a click on a button of the box, or a key.
struct Act {
    int button;           // the button clicked, 0 for a key
    unsigned long key;    // the keysym pressed
};

// The person at the display, called by a thread timer from the box's own message loop: once the
// box has been on screen for a while, the next act; after each act but the last, the box must
// still be up a while later.
struct Person {
    Display* d = nullptr;
    const char* caption = nullptr;
    std::vector<Act> acts;
    size_t done = 0;
    std::chrono::steady_clock::time_point seenSince{};
    bool seen = false;
    bool pictured = false;           // the box's screenshot was compared
    int differing = -1;              // pixels of the screenshot that differ from its own picture
    std::string xwd, display;
};
Person* person = nullptr;

constexpr auto kStaysUp = std::chrono::milliseconds(400);

void CALLBACK Look(HWND, UINT, UINT_PTR, DWORD) {
    Person& p = *person;
    HWND box = FindWindowA("#32770", p.caption);
    Window shown = box ? FindShown(p.d, p.caption) : 0;
    if (!shown) {
        p.seen = false;
        return;
    }
    auto now = std::chrono::steady_clock::now();
    if (!p.seen) {
        p.seen = true;
        p.seenSince = now;
        return;
    }
    if (now - p.seenSince < kStaysUp || p.done >= p.acts.size()) return;
    if (!p.pictured) {
        // What the person sees is the box's own picture.
        RECT r;
        GetWindowRect(box, &r);
        zeftest::Canvas own(r.right - r.left, r.bottom - r.top);
        zeftest::CopyWindowPicture(box, own);
        const std::string folder = TempFolder();
        p.differing = ScreenshotDiffers(p.xwd, p.display, shown, folder + "/msgbox_screen.xwd", own, folder + "/msgbox_own.png");
        p.pictured = true;
    }
    const Act& act = p.acts[p.done++];
    if (act.button) ClickAt(p.d, CentreOf(GetDlgItem(box, act.button)));
    else Press(p.d, act.key);
    p.seenSince = now;  // the box that stays up is looked at again a while later
}

TEST_F(Presenter, MessageBoxWaitsForThePerson) {
    struct Case {
        UINT type;
        std::vector<Act> acts;
        int answer;
    } cases[] = {
        // The question of a changed project: No clicked.
        {MB_YESNOCANCEL | MB_ICONQUESTION, {{IDNO, 0}}, IDNO},
        // Escape does not answer a box without Cancel; Enter takes the default button.
        {MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, {{0, XK_Escape}, {0, XK_Return}}, IDNO},
        {MB_OKCANCEL | MB_ICONEXCLAMATION, {{0, XK_Escape}}, IDCANCEL},
        {MB_OK, {{0, XK_Escape}}, IDOK},
        // A button's letter answers with it.
        {MB_ABORTRETRYIGNORE | MB_ICONHAND, {{0, XK_i}}, IDIGNORE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Person p;
        p.d = d;
        p.caption = "Zefora web";
        p.acts = c.acts;
        p.xwd = xwd;
        p.display = server->display();
        person = &p;
        UINT_PTR timer = SetTimer(nullptr, 0, 50, Look);
        int answer = MessageBoxA(nullptr, "Save the changes?", p.caption, c.type);
        KillTimer(nullptr, timer);
        person = nullptr;
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(p.done, c.acts.size()) << "the box was answered before the person had done everything";
        EXPECT_TRUE(p.pictured) << "the box was never on screen long enough";
        EXPECT_EQ(p.differing, 0) << "the screen does not show the box's picture; see " << TempFolder();
        EXPECT_TRUE(PumpUntil([&] { return FindShown(d, "Zefora web") == 0; })) << "the box stayed on screen";
    }

    // A test's hook still answers for the person.
    winport::MessageBoxHook old = winport::SetMessageBoxHook(
        [](HWND, const char*, const char*, UINT, void*) -> int { return IDRETRY; }, nullptr);
    EXPECT_EQ(MessageBoxA(nullptr, "Try again?", "Zefora web", MB_RETRYCANCEL), IDRETRY);
    winport::SetMessageBoxHook(old, nullptr);
}

}  // namespace

#endif
