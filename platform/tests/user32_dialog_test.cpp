// Dialogs from the test resource script and from templates built in memory: the controls a
// template makes, WM_INITDIALOG, tab and arrow navigation, the default button, Escape, modal
// loops ended from inside, dialog item helpers.
#include <windows.h>
#include <winport_user.h>

#include "res/tests_resource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives the dialog manager with simulated input and checks what its dialogs report. The fixture
// points the global current at a log of its own, the dialog procedures write events into it, and
// the tests compare the lines. With a modeless dialog a test queues keys and then calls
// ProcessMessages, since the effects show only after the queue is handled. DialogBoxParamA does
// not return until the dialog ends, so the tests that need input in a modal loop act from an idle
// hook, one step per call. The globals are null outside a test's use of them, and the procedures
// check for that.
HINSTANCE Module() { return GetModuleHandleA(nullptr); }

// What a dialog procedure saw during one test. Each entry in lines is one event as text, such as
// "command 1 0", "help 1001 focus" or "edit" followed by a control id, so a test can compare whole
// sequences.
struct Log {
    std::vector<std::string> lines;
    LPARAM initParam = 0;
    HWND initFocus = nullptr;
};
// Points at the running test's log and does not own it. It is set in SetUp and cleared in
// TearDown, because a window procedure has no other way to reach the fixture.
Log* current = nullptr;

// Records what it is sent and ends the dialog on OK or Cancel. The results 10 and 20 differ from
// the button ids 1 and 2, so a test can tell that the value came through EndDialog. Returning TRUE
// for WM_INITDIALOG lets the dialog manager put the focus on the control named in wParam.
INT_PTR CALLBACK Recorder(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        if (current) {
            current->initParam = lParam;
            current->initFocus = reinterpret_cast<HWND>(wParam);
        }
        return TRUE;
    // The low word holds the control id and the high word the notification. BN_CLICKED is 0, so OK
    // gives "command 1 0", and the commands that Return and Escape produce pass the same filter as
    // a mouse click.
    case WM_COMMAND:
        // Clicks only (notifications of the controls are WM_COMMAND messages too).
        if (current && HIWORD(wParam) == BN_CLICKED)
            current->lines.push_back("command " + std::to_string(LOWORD(wParam)) + " " + std::to_string(HIWORD(wParam)));
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, LOWORD(wParam) == IDOK ? 10 : 20);
        return TRUE;
    case WM_HELP:
        if (current) {
            auto* info = reinterpret_cast<HELPINFO*>(lParam);
            // The suffix appears only if the handle in HELPINFO is the window with the focus, so
            // one string checks both the id and the handle.
            current->lines.push_back("help " + std::to_string(info->iCtrlId) + (info->hItemHandle == GetFocus() ? " focus" : ""));
        }
        return TRUE;
    default: return FALSE;
    }
}

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override { current = &log; }
    // The log is detached first, so messages sent while the dialog is destroyed are not recorded.
    // The hook goes because its argument points at a local of the test, and the last pump keeps
    // leftover messages from reaching the next test. A test that left dialog null skips the
    // destruction.
    void TearDown() override {
        current = nullptr;
        if (IsWindow(dialog)) DestroyWindow(dialog);
        winport::user32::SetIdleHook(nullptr, nullptr);
        winport::user32::ProcessMessages();
    }
    // Opens the resource dialog modeless and keeps the handle for TearDown to destroy. The 77 has
    // no meaning of its own; it is the value expected back as the lParam of WM_INITDIALOG.
    HWND Open() {
        dialog = CreateDialogParamA(Module(), MAKEINTRESOURCEA(IDD_CONTROLS), nullptr, Recorder, 77);
        ShowWindow(dialog, SW_SHOW);
        return dialog;
    }
    // The buffer starts empty, so a failed lookup compares as an empty string and not as stray
    // memory.
    std::string Class(int id) {
        char name[32] = "";
        GetClassNameA(GetDlgItem(dialog, id), name, sizeof name);
        return name;
    }
    Log log;
    HWND dialog = nullptr;
};

TEST_F(DialogTest, ResourceTemplateMakesItsControls) {
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(log.initParam, 77);
    // The dialog manager offers the first control that can take a tab stop. The label is passed
    // over, and since Recorder returned TRUE the focus really ends there.
    EXPECT_EQ(log.initFocus, GetDlgItem(dialog, IDC_NAME));
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_NAME));
    char title[32];
    GetWindowTextA(dialog, title, sizeof title);
    EXPECT_STREQ(title, "Controls");
    EXPECT_EQ(Class(IDC_NAME_LABEL), "Static");
    EXPECT_EQ(Class(IDC_NAME), "Edit");
    EXPECT_EQ(Class(IDC_CHECK), "Button");
    EXPECT_EQ(Class(IDC_LIST), "ListBox");
    EXPECT_EQ(Class(IDC_CHOICE), "ComboBox");
    LONG style = GetWindowLongA(GetDlgItem(dialog, IDC_APPLY), GWL_STYLE);
    EXPECT_EQ(style & WS_TABSTOP, 0);  // NOT WS_TABSTOP took the default away
    EXPECT_NE(style & WS_VISIBLE, 0);
    EXPECT_EQ(GetWindowLongA(GetDlgItem(dialog, IDC_CHECK), GWL_STYLE) & BS_TYPEMASK, BS_AUTOCHECKBOX);
    // Dialog units of the 8-point font: 6 by 13 pixels per 4 by 8 units.
    RECT r{0, 0, 4, 8};
    // Horizontal units are scaled by 6/4 and vertical ones by 13/8, so a rectangle of 4 by 8 units
    // yields the base size itself. The pixel sizes below all follow from these two ratios.
    MapDialogRect(dialog, &r);
    EXPECT_EQ(r.right, 6);
    EXPECT_EQ(r.bottom, 13);
    RECT edit;
    GetWindowRect(GetDlgItem(dialog, IDC_NAME), &edit);
    // GetWindowRect answers in screen coordinates, so the client origin is taken off to get the
    // position the template gave: 40 * 6 / 4 = 60.
    POINT origin{0, 0};
    ClientToScreen(dialog, &origin);
    EXPECT_EQ(edit.left - origin.x, 60);   // x 40 units
    EXPECT_EQ(edit.right - edit.left, 150);  // 100 units
    RECT client;
    GetClientRect(dialog, &client);
    // 220 * 6 / 4 = 330 across and 160 * 13 / 8 = 260 down. It is the client area that has the
    // template's size; the frame is added outside it.
    EXPECT_EQ(client.right, 330);  // 220 units
    EXPECT_EQ(client.bottom, 260); // 160 units
    // The answer packs two things: the default button's id in the low word and, in the high word,
    // the flag that there is one.
    EXPECT_EQ(SendMessageA(dialog, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
    EXPECT_NE(SendDlgItemMessageA(dialog, IDC_PICTURE, STM_GETICON, 0, 0), 0) << "the icon static found no icon";
}

TEST_F(DialogTest, TabGoesThroughTabStopsAndBack) {
    Open();
    std::vector<int> order;
    for (int i = 0; i < 9; ++i) {
        // The focus is noted before each Tab, so nine rounds give nine stops and the ninth Tab has
        // already wrapped to the first. The queue must be handled in every round, or the next
        // GetFocus would read the old control.
        order.push_back(GetDlgCtrlID(GetFocus()));
        winport::user32::PressKey(VK_TAB);
        winport::user32::ProcessMessages();
    }
    // The radio group is one stop (its first button, WS_TABSTOP); Apply has none.
    std::vector<int> expected = {IDC_NAME, IDC_NOTES, IDC_CHECK, IDC_RADIO1, IDC_LIST, IDC_CHOICE, 1001 /* edit of IDC_ENTRY */, IDOK, IDCANCEL};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_NAME);  // round again after the last
    // The second argument reverses the direction: from the first stop the focus goes back to the
    // last.
    winport::user32::PressKey(VK_TAB, true);
    winport::user32::ProcessMessages();
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDCANCEL);
}

TEST_F(DialogTest, F1InAnyControlAsksTheDialogForHelpAboutThatControl) {
    Open();
    // The two ids differ where the focus sits in an inner window: the combo box IDC_ENTRY is
    // represented by its edit field, which has the id 1001.
    struct Case { int id; int focusId; } cases[] = {
        {IDC_NAME, IDC_NAME},     {IDC_NOTES, IDC_NOTES}, {IDC_CHECK, IDC_CHECK}, {IDC_RADIO2, IDC_RADIO2},
        {IDC_LIST, IDC_LIST},     {IDC_CHOICE, IDC_CHOICE}, {IDC_ENTRY, 1001 /* its edit field */},
        {IDOK, IDOK},             {IDC_APPLY, IDC_APPLY},
    };
    for (const Case& c : cases) {
        // Cleared for each control, so the comparison with a one-element vector also fails if a
        // key press asks for help twice.
        log.lines.clear();
        // The focus is set directly because Tab would not stop at some of these, such as
        // IDC_APPLY.
        SetFocus(GetDlgItem(dialog, c.id));
        winport::user32::PressKey(VK_F1);
        winport::user32::ProcessMessages();
        EXPECT_EQ(log.lines, (std::vector<std::string>{"help " + std::to_string(c.focusId) + " focus"})) << c.id;
    }
    // With its list open a combo box still asks for help, about itself.
    log.lines.clear();
    SetFocus(GetDlgItem(dialog, IDC_CHOICE));
    SendMessageA(GetDlgItem(dialog, IDC_CHOICE), CB_SHOWDROPDOWN, TRUE, 0);
    winport::user32::PressKey(VK_F1);
    winport::user32::ProcessMessages();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"help " + std::to_string(IDC_CHOICE) + " focus"}));
    // The help key must leave the list open.
    EXPECT_TRUE(SendMessageA(GetDlgItem(dialog, IDC_CHOICE), CB_GETDROPPEDSTATE, 0, 0));
}

TEST_F(DialogTest, ArrowsMoveWithinTheRadioGroupAndCheck) {
    Open();
    SetFocus(GetDlgItem(dialog, IDC_RADIO1));
    // An arrow key does two things here: it moves the focus and checks the button it arrives at.
    winport::user32::PressKey(VK_RIGHT);
    winport::user32::ProcessMessages();
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_RADIO2));
    EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_RADIO2), static_cast<UINT>(BST_CHECKED));
    winport::user32::PressKey(VK_RIGHT);
    // Two presses from the second of three buttons: first to IDC_RADIO3, then round to IDC_RADIO1.
    // Both are queued before one pump.
    winport::user32::PressKey(VK_RIGHT);  // wraps inside the group
    winport::user32::ProcessMessages();
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_RADIO1));
    EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_RADIO1), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_RADIO2), static_cast<UINT>(BST_UNCHECKED));
    // The checked radio button is the group's tab stop.
    EXPECT_NE(GetWindowLongA(GetDlgItem(dialog, IDC_RADIO1), GWL_STYLE) & WS_TABSTOP, 0);
}

TEST_F(DialogTest, ReturnPressesTheDefaultOrFocusedButtonAndEscapeCancels) {
    Open();
    SetFocus(GetDlgItem(dialog, IDC_NAME));
    // Recorder answers this with EndDialog, but the dialog is modeless and its window must remain
    // usable, as the rest of the test goes on with it.
    winport::user32::PressKey(VK_RETURN);
    winport::user32::ProcessMessages();
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "command 1 0");
    // A push button with the focus looks like the default and is what Return presses.
    SetFocus(GetDlgItem(dialog, IDC_APPLY));
    // The default look travels with the focus: IDC_APPLY gains BS_DEFPUSHBUTTON and IDOK loses it,
    // so there are not two default buttons at once.
    EXPECT_EQ(GetWindowLongA(GetDlgItem(dialog, IDC_APPLY), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    EXPECT_EQ(GetWindowLongA(GetDlgItem(dialog, IDOK), GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
    winport::user32::PressKey(VK_RETURN);
    winport::user32::ProcessMessages();
    EXPECT_EQ(log.lines.back(), "command " + std::to_string(IDC_APPLY) + " 0");
    SetFocus(GetDlgItem(dialog, IDC_CHECK));
    // A check box cannot be the default button, so when it takes the focus the look returns to
    // IDOK.
    EXPECT_EQ(GetWindowLongA(GetDlgItem(dialog, IDOK), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    // Return in the multi-line edit with ES_WANTRETURN is a new line, not the default button.
    SetFocus(GetDlgItem(dialog, IDC_NOTES));
    // The count is compared rather than the text, because a Return that reached the default button
    // would add a command line.
    size_t before = log.lines.size();
    winport::user32::TypeText("a");
    winport::user32::PressKey(VK_RETURN);
    winport::user32::TypeText("b");
    winport::user32::ProcessMessages();
    EXPECT_EQ(log.lines.size(), before);
    char notes[16];
    GetDlgItemTextA(dialog, IDC_NOTES, notes, sizeof notes);
    EXPECT_STREQ(notes, "a\r\nb");
    winport::user32::PressKey(VK_ESCAPE);
    winport::user32::ProcessMessages();
    EXPECT_EQ(log.lines.back(), "command 2 0");
}

TEST_F(DialogTest, MnemonicOfALabelFocusesTheNextControl) {
    Open();
    SetFocus(GetDlgItem(dialog, IDOK));
    // The message is built by hand and given straight to IsDialogMessageA, without the queue. A
    // static cannot take the focus, so its mnemonic passes on to the control after it.
    MSG msg{GetFocus(), WM_SYSCHAR, 'n', 0, 0, {0, 0}};
    EXPECT_TRUE(IsDialogMessageA(dialog, &msg));
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_NAME));
    // On a button the mnemonic acts as a click, so the check box changes state as well.
    msg = MSG{GetFocus(), WM_SYSCHAR, 'c', 0, 0, {0, 0}};
    IsDialogMessageA(dialog, &msg);
    EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_CHECK), static_cast<UINT>(BST_CHECKED));
    // A message for another window is not the dialog's.
    HWND other = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    // The target is neither the dialog nor one of its children, so FALSE leaves the message for
    // the caller to dispatch.
    msg = MSG{other, WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
    EXPECT_FALSE(IsDialogMessageA(dialog, &msg));
    DestroyWindow(other);
}

TEST_F(DialogTest, ModalLoopEndsWithTheResultAndGivesTheOwnerBack) {
    HWND owner = CreateWindowExA(0, "Static", "owner", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    struct Step {
        int calls = 0;
        HWND owner;
        bool ownerDisabled = false;
    } step;
    step.owner = owner;
    // The hook takes a plain function pointer, so the lambda captures nothing and reaches the
    // test's state through the void pointer. The calls counter makes it act once; later calls
    // return FALSE.
    winport::user32::SetIdleHook([](void* p) -> BOOL {
        Step* s = static_cast<Step*>(p);
        HWND box = GetActiveWindow();
        if (s->calls++ == 0) {
            // This has to be read inside the loop, since the owner is enabled again by the time
            // DialogBoxParamA returns.
            s->ownerDisabled = !IsWindowEnabled(s->owner);
            SetDlgItemTextA(box, IDC_NAME, "typed");
            winport::user32::ClickCenter(GetDlgItem(box, IDOK));
            return TRUE;
        }
        return FALSE;
    }, &step);
    INT_PTR result = DialogBoxParamA(Module(), MAKEINTRESOURCEA(IDD_CONTROLS), owner, Recorder, 5);
    // The click on OK becomes WM_COMMAND with IDOK, and Recorder turns that into EndDialog with
    // 10.
    EXPECT_EQ(result, 10);
    EXPECT_TRUE(step.ownerDisabled);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), owner);
    EXPECT_EQ(log.lines.back(), "command 1 0");
    // A missing template gives -1 without a loop.
    EXPECT_EQ(DialogBoxParamA(Module(), "NO_SUCH_DIALOG", owner, Recorder, 0), -1);
    DestroyWindow(owner);
}

// The owner of a modal dialog: a window with a button and an edit field, that records the
// clicks of its button and the WM_SETCURSOR of a press refused on it.
struct OwnerLog {
    int clicks = 0, refusedPresses = 0;
};
OwnerLog* ownerLog = nullptr;

// Counts and then still calls DefWindowProcA, because the beep and the raising of the dialog come
// from the default handling. HTERROR is -2 but arrives in a 16-bit word as 65534, so without the
// cast to short the comparison would not match.
LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (ownerLog && message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) ++ownerLog->clicks;
    if (ownerLog && message == WM_SETCURSOR && static_cast<short>(LOWORD(lParam)) == HTERROR &&
        HIWORD(lParam) == WM_LBUTTONDOWN && reinterpret_cast<HWND>(wParam) == window)
        ++ownerLog->refusedPresses;
    return DefWindowProcA(window, message, wParam, lParam);
}

// While a modal dialog is open its owner takes no input: a click on the owner's button reaches
// neither the button nor the owner (the owner hears of it as WM_SETCURSOR with HTERROR, beeps
// and brings the dialog forward), the owner's controls cannot take the focus nor the owner be
// activated, keys go to the dialog, and Return still answers it. The same holds for a minimised
// window's controls.
TEST_F(DialogTest, ADisabledOwnerTakesNoPressKeyFocusOrActivation) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = OwnerProc;
    wc.hInstance = Module();
    wc.lpszClassName = "Modal owner test";
    RegisterClassA(&wc);
    HWND owner = CreateWindowExA(0, wc.lpszClassName, "owner", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 0, 0, 300, 200,
                                 nullptr, nullptr, Module(), nullptr);
    HWND button = CreateWindowExA(0, "Button", "Press", WS_CHILD | WS_VISIBLE, 10, 10, 80, 24, owner, nullptr, Module(), nullptr);
    HWND edit = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE, 10, 50, 80, 24, owner, nullptr, Module(), nullptr);
    // The focus starts in the owner's edit field, so the dialog has to take it away before typed
    // keys can reach it.
    SetFocus(edit);
    OwnerLog seen;
    ownerLog = &seen;
    // Carries results out of the idle hook. They are stored and checked after the loop has ended,
    // and beeps first holds the starting count, then the difference.
    struct Step {
        HWND owner, button, edit, dialog = nullptr;
        int beeps = 0;
        bool refusedFocus = false, refusedActivation = false, dialogActive = false, keysToDialog = false;
        int calls = 0;
    } step{owner, button, edit};
    // Each case queues input that the modal loop handles before the hook's next call, so the
    // effects of one step are checked in the following one. Moving a check into the step that
    // sends the input would test the state before it.
    winport::user32::SetIdleHook([](void* p) -> BOOL {
        Step* s = static_cast<Step*>(p);
        switch (s->calls++) {
        case 0:
            s->dialog = GetActiveWindow();
            s->beeps = winport::user32::BeepCount();
            winport::user32::ClickCenter(s->button);
            return TRUE;
        case 1:
            s->dialogActive = GetActiveWindow() == s->dialog;
            s->beeps = winport::user32::BeepCount() - s->beeps;
            // SetFocus also returns null when no window had the focus before, so the null alone
            // does not prove a refusal and GetFocus is asked too.
            s->refusedFocus = SetFocus(s->edit) == nullptr && GetFocus() != s->edit;
            s->refusedActivation = SetActiveWindow(s->owner) == nullptr && GetActiveWindow() == s->dialog &&
                                   !SetForegroundWindow(s->owner);
            // After the attempts to move the focus away it is put on a known field, so the typed
            // letter has one expected destination.
            SetFocus(GetDlgItem(s->dialog, IDC_NAME));
            winport::user32::TypeText("x");
            return TRUE;
        case 2: {
            char text[16] = "";
            GetDlgItemTextA(s->dialog, IDC_NAME, text, sizeof text);
            // Both halves matter: the letter is in the dialog's field and the owner's edit field
            // is still empty.
            s->keysToDialog = std::string(text).find('x') != std::string::npos && GetWindowTextLengthA(s->edit) == 0;
            // Return presses OK, which ends the loop with 10. Without this step DialogBoxParamA
            // would not return.
            winport::user32::PressKey(VK_RETURN);
            return TRUE;
        }
        default: return FALSE;
        }
    }, &step);
    EXPECT_EQ(DialogBoxParamA(Module(), MAKEINTRESOURCEA(IDD_CONTROLS), owner, Recorder, 0), 10);
    // Cleared before the enabling and minimising below, so only what happened during the modal
    // loop is counted.
    ownerLog = nullptr;
    EXPECT_EQ(seen.clicks, 0) << "the click reached the disabled owner's button";
    EXPECT_EQ(seen.refusedPresses, 1);
    EXPECT_EQ(step.beeps, 1);
    EXPECT_TRUE(step.dialogActive);
    EXPECT_TRUE(step.refusedFocus);
    EXPECT_TRUE(step.refusedActivation);
    EXPECT_TRUE(step.keysToDialog);

    // Enabled again, the owner's controls take the focus; minimised, they do not.
    winport::user32::SetIdleHook(nullptr, nullptr);
    SetFocus(edit);
    EXPECT_EQ(GetFocus(), edit);
    // Taking the focus away first makes the check after minimising meaningful: edit must not get
    // it back. The null from SetFocus fits an absent previous focus too, so the GetFocus
    // comparison decides.
    SetFocus(nullptr);
    ShowWindow(owner, SW_MINIMIZE);
    EXPECT_EQ(SetFocus(edit), nullptr);
    EXPECT_NE(GetFocus(), edit);
    DestroyWindow(owner);
    // A class can be unregistered only once its windows are gone, so this follows DestroyWindow.
    UnregisterClassA(wc.lpszClassName, Module());
}

// Ends the dialog while it is still being initialised and hands its own parameter back as the
// result, so a modal call returns without any input.
INT_PTR CALLBACK EndsAtOnce(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        EndDialog(dialog, lParam);
        return TRUE;
    }
    return FALSE;
}

// Builds an extended template with one edit and one button, as the system's dynamic templates do.
std::vector<WORD> ExtendedTemplate() {
    std::vector<WORD> t;
    // Templates are stored as 16-bit words with the low half first: dword(300) appends 0x012C and
    // then 0.
    auto dword = [&t](DWORD d) {
        t.push_back(static_cast<WORD>(d & 0xFFFF));
        t.push_back(static_cast<WORD>(d >> 16));
    };
    // Widens plain ASCII to 16-bit characters and adds the terminating zero that the format needs
    // even after an empty string.
    auto text = [&t](const char* s) {
        while (*s) t.push_back(static_cast<WORD>(*s++));
        t.push_back(0);
    };
    // Every item must start on a DWORD boundary, counted here in words from the start of the
    // vector. The header takes 31 words, so one zero brings the first item to index 32.
    auto align = [&t] {
        if (t.size() % 2) t.push_back(0);
    };
    // The pair 1 and 0xFFFF at the start marks the extended format. In the older one these words
    // would be the style.
    t.push_back(1);
    t.push_back(0xFFFF);
    dword(0);                                                        // help id
    dword(0);                                                        // extended style
    dword(WS_POPUP | WS_CAPTION | DS_SETFONT | DS_MODALFRAME);       // style
    // Must equal the number of items appended below, because the reader relies on it to know where
    // to stop.
    t.push_back(2);                                                  // items
    t.push_back(0); t.push_back(0); t.push_back(100); t.push_back(50);
    t.push_back(0);                                                  // menu
    t.push_back(0);                                                  // class
    text("Memory");
    // The font fields are present because the style has DS_SETFONT; without that flag they must be
    // left out.
    t.push_back(10);                                                 // points
    t.push_back(400);                                                // weight
    t.push_back(0);                                                  // italic, charset
    text("Arial");
    align();
    dword(0); dword(0); dword(WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_UPPERCASE);
    t.push_back(4); t.push_back(4); t.push_back(60); t.push_back(12);
    dword(300);
    // 0xFFFF says that a predefined class number follows instead of a name, and 0x0081 is the edit
    // control. The button further down gives its class by name, so both forms are read.
    t.push_back(0xFFFF); t.push_back(0x0081);
    text("abc");
    // The number of bytes of creation data. Zero means that none follow and the next item begins
    // after alignment.
    t.push_back(0);
    align();
    dword(0); dword(0); dword(WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON);
    t.push_back(4); t.push_back(20); t.push_back(40); t.push_back(14);
    dword(IDOK);
    text("Button");
    t.push_back(0xFFFF); t.push_back(7);  // title by number
    t.push_back(0);
    return t;
}

TEST_F(DialogTest, InMemoryExtendedTemplate) {
    std::vector<WORD> t = ExtendedTemplate();
    auto* tmpl = reinterpret_cast<LPCDLGTEMPLATEA>(t.data());
    // Passes 33 through WM_INITDIALOG and back out of EndDialog, which checks the modal path with
    // a template in memory.
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, tmpl, nullptr, EndsAtOnce, 33), 33);
    dialog = CreateDialogIndirectParamA(nullptr, tmpl, nullptr, Recorder, 0);
    ASSERT_NE(dialog, nullptr);
    char text[16];
    GetDlgItemTextA(dialog, 300, text, sizeof text);
    EXPECT_STREQ(text, "ABC");  // the edit's own style made it upper case
    RECT r{0, 0, 4, 8};
    MapDialogRect(dialog, &r);
    // The base size is now 8 by 16 pixels: 4 * 8 / 4 = 8 and 8 * 16 / 8 = 16.
    EXPECT_EQ(r.right, 8);   // 10-point font
    EXPECT_EQ(r.bottom, 16);
    EXPECT_EQ(SendMessageA(dialog, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
    // A damaged template (an unknown control class) makes no dialog.
    t[t.size() - 8] = 0x00AA;
    std::vector<WORD> bad = ExtendedTemplate();
    // Finds the edit's class number by its 0xFFFF prefix, at index 45. The other 0xFFFF words are
    // followed by 0 or 7 and do not match, and the bound i + 1 keeps the look ahead inside the
    // vector.
    size_t at = 0;
    for (size_t i = 0; i + 1 < bad.size(); ++i)
        if (bad[i] == 0xFFFF && bad[i + 1] == 0x0081) at = i + 1;
    // The predefined control classes run from 0x0080 to 0x0085, so this number names none.
    bad[at] = 0x0099;
    EXPECT_EQ(CreateDialogIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(bad.data()), nullptr, Recorder, 0), nullptr);
}

TEST_F(DialogTest, DialogItemIntegers) {
    Open();
    // Covers the limits of both readings: 4294967295 is the largest unsigned value and one more
    // fails, while 2147483648 is one too many for a signed number. Leading blanks are accepted,
    // trailing letters are not.
    struct Case { const char* text; BOOL isSigned; BOOL ok; UINT value; } cases[] = {
        {"42", FALSE, TRUE, 42},       {"  -17", TRUE, TRUE, static_cast<UINT>(-17)},
        {"-17", FALSE, FALSE, 0},      {"12abc", TRUE, FALSE, 0},
        {"", TRUE, FALSE, 0},          {"4294967295", FALSE, TRUE, 4294967295u},
        {"4294967296", FALSE, FALSE, 0}, {"2147483648", TRUE, FALSE, 0},
    };
    for (const Case& c : cases) {
        SetDlgItemTextA(dialog, IDC_NAME, c.text);
        // Starts at neither TRUE nor FALSE, so the check fails if the call leaves the flag
        // unwritten.
        BOOL ok = 7;
        EXPECT_EQ(GetDlgItemInt(dialog, IDC_NAME, &ok, c.isSigned), c.value) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }
    // The value travels as unsigned, and the last argument decides that it is written as -5 and
    // not as 4294967291.
    SetDlgItemInt(dialog, IDC_NAME, static_cast<UINT>(-5), TRUE);
    char text[16];
    GetDlgItemTextA(dialog, IDC_NAME, text, sizeof text);
    EXPECT_STREQ(text, "-5");
    CheckRadioButton(dialog, IDC_RADIO1, IDC_RADIO3, IDC_RADIO3);
    EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_RADIO3), static_cast<UINT>(BST_CHECKED));
    // Choosing one button clears the others in the given range, which is why IDC_RADIO3 is
    // unchecked afterwards.
    CheckRadioButton(dialog, IDC_RADIO1, IDC_RADIO3, IDC_RADIO1);
    EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_RADIO3), static_cast<UINT>(BST_UNCHECKED));
    CheckDlgButton(dialog, IDC_CHECK, BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_CHECK), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(GetDlgItem(dialog, 9999), nullptr);
}

// For the colour messages the brush itself is the return value of the dialog procedure, not TRUE
// with a separate result. A system colour brush belongs to the system, so nobody here deletes it.
INT_PTR CALLBACK Colours(HWND, UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_CTLCOLORSTATIC || message == WM_CTLCOLOREDIT) {
        if (current) current->lines.push_back((message == WM_CTLCOLOREDIT ? "edit " : "static ") +
                                              std::to_string(GetDlgCtrlID(reinterpret_cast<HWND>(lParam))));
        return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_WINDOW));
    }
    return message == WM_INITDIALOG;
}

TEST_F(DialogTest, ControlsAskTheirDialogForColoursWhenTheyPaint) {
    dialog = CreateDialogParamA(Module(), MAKEINTRESOURCEA(IDD_CONTROLS), nullptr, Colours, 0);
    ShowWindow(dialog, SW_SHOW);
    // Asks for painting at once, since this test does not pump the queue before it reads the log.
    UpdateWindow(dialog);
    // Searches for a line instead of comparing the whole log, because other controls ask for
    // colours too and the order of painting is not under test.
    auto has = [&](const std::string& s) { return std::find(log.lines.begin(), log.lines.end(), s) != log.lines.end(); };
    EXPECT_TRUE(has("static " + std::to_string(IDC_NAME_LABEL)));
    EXPECT_TRUE(has("edit " + std::to_string(IDC_NAME)));
}

}  // namespace
