// The message boxes: the system's boxes with their types, the library's own message dialog built
// in memory (its size, buttons, captions and answers), the longest-line measure, and placing
// dialogs over their owner or at the cursor.
#include "gwdlg_test_support.h"
#include "plib_test_support.h"

#include <zeftest/boxes.h>

#include <string>
#include <vector>

using gwdlgtest::Person;
using gwdlgtest::WindowText;

namespace {

using BoxFunction = int (*)(HWND, const char*);

// What the person saw of an own message dialog.
struct Seen {
    int widthUnits = 0;  // the client width in dialog units
    std::vector<std::string> buttons;
    std::vector<int> ids;
    std::string title, text;
};

Seen Look(HWND box) {
    Seen seen;
    RECT client;
    GetClientRect(box, &client);
    RECT unit{0, 0, 4, 8};
    MapDialogRect(box, &unit);
    seen.widthUnits = MulDiv(client.right, 4, unit.right);
    seen.title = WindowText(box);
    seen.text = WindowText(GetDlgItem(box, 100));
    for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        char cls[32];
        GetClassNameA(c, cls, sizeof cls);
        if (std::string(cls) == "Button") {
            seen.buttons.push_back(WindowText(c));
            seen.ids.push_back(GetDlgCtrlID(c));
        }
    }
    return seen;
}

class OwnMessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        gwinit(plibtest::NoModule());
        gw_szAppname = "Zefora web";
        gwsetmsgboxmode(1);
    }
    void TearDown() override {
        gwsetmsgboxmode(0);
        gwsetmsgboxlng("&Ok", "&Cancel", "&Yes", "&No");
        gwinit(plibtest::NoModule());
    }
    // Shows the box; the person looks at it and clicks the button with that identifier (0: presses
    // Escape).
    int Show(BoxFunction box, const char* text, int click, Seen* seen) {
        Person person({[&](HWND b) {
            *seen = Look(b);
            if (click) winport::user32::ClickCenter(GetDlgItem(b, click));
            else winport::user32::PressKey(VK_ESCAPE);
        }});
        return box(nullptr, text);
    }
};

}  // namespace

TEST(GwMessageBox, SystemBoxesOfEachKind) {
    gwinit(plibtest::NoModule());
    gw_szAppname = "Zefora web";
    struct Case {
        BoxFunction box;
        UINT type;
        int answer;
    } cases[] = {
        {gwmsg, MB_OK | MB_ICONINFORMATION, IDOK},
        {gwokcancelmsg, MB_OKCANCEL | MB_ICONQUESTION, IDCANCEL},
        {gwyesnomsg, MB_YESNO | MB_ICONQUESTION, IDNO},
        {gwyesnocancelmsg, MB_YESNOCANCEL | MB_ICONQUESTION, IDYES},
    };
    HWND owner = CreateWindowExA(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    for (const Case& c : cases) {
        zeftest::BoxCatcher boxes(c.answer);
        EXPECT_EQ(c.box(nullptr, "Save the project?"), c.answer);
        EXPECT_EQ(c.box(owner, "Save the project?"), c.answer);
        ASSERT_EQ(boxes.boxes.size(), 2u);
        EXPECT_EQ(boxes.boxes[0].type, c.type | MB_TASKMODAL);
        EXPECT_EQ(boxes.boxes[1].type, c.type);
        EXPECT_EQ(boxes.boxes[1].caption, "Zefora web");
    }
    gw_szAppname = nullptr;
    zeftest::BoxCatcher boxes;
    gwmsg(owner, "x");
    EXPECT_EQ(boxes.boxes[0].caption, "");  // no application name: no caption of the program's own
    DestroyWindow(owner);
}

TEST_F(OwnMessageBoxTest, SizeButtonsAndAnswers) {
    const std::string line52(52, 'a'), line100(100, 'b');
    const std::string twoLines = std::string(10, 'c') + "\r\n" + line52;
    struct Case {
        const char* name;
        BoxFunction box;
        std::string text;
        int click;
        int answer;
        int width;
        std::vector<std::string> buttons;
        std::vector<int> ids;
    } cases[] = {
        {"information", gwmsg, "Saved.", IDOK, IDOK, 120, {"&Ok"}, {IDOK}},
        {"ok cancel", gwokcancelmsg, "Go on?", IDCANCEL, IDCANCEL, 120, {"&Ok", "&Cancel"}, {IDOK, IDCANCEL}},
        {"yes no short", gwyesnomsg, "Delete?", IDYES, IDYES, 120, {"&Yes", "&No"}, {IDYES, IDNO}},
        {"yes no 52", gwyesnomsg, line52, IDNO, IDNO, 180, {"&Yes", "&No"}, {IDYES, IDNO}},
        {"yes no 100", gwyesnomsg, line100, IDNO, IDNO, 200, {"&Yes", "&No"}, {IDYES, IDNO}},
        {"longest line counts", gwyesnomsg, twoLines, IDYES, IDYES, 180, {"&Yes", "&No"}, {IDYES, IDNO}},
        {"three buttons", gwyesnocancelmsg, "Save?", IDNO, IDNO, 136, {"&Yes", "&No", "&Cancel"}, {IDYES, IDNO, IDCANCEL}},
        {"escape without cancel", gwyesnomsg, "Delete?", 0, IDCANCEL, 120, {"&Yes", "&No"}, {IDYES, IDNO}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Seen seen;
        EXPECT_EQ(Show(c.box, c.text.c_str(), c.click, &seen), c.answer);
        EXPECT_EQ(seen.widthUnits, c.width);
        EXPECT_EQ(seen.buttons, c.buttons);
        EXPECT_EQ(seen.ids, c.ids);
        EXPECT_EQ(seen.title, "Zefora web");
        EXPECT_EQ(seen.text, c.text);
    }
}

TEST_F(OwnMessageBoxTest, CaptionsInTheProgramsLanguage) {
    const std::string yes = "&Ja" + std::string(40, ' ') + "x";  // cut to 31 characters, then the blanks
    gwsetmsgboxlng("&OK", "&Abbrechen", yes.c_str(), "&Nein   ");
    gwsetmsgboxlng("never", nullptr, "seen", "here");  // all four must be given
    Seen seen;
    EXPECT_EQ(Show(gwyesnocancelmsg, "Speichern?", IDCANCEL, &seen), IDCANCEL);
    EXPECT_EQ(seen.buttons, (std::vector<std::string>{"&Ja", "&Nein", "&Abbrechen"}));  // cut to 31, blanks off
}

TEST_F(OwnMessageBoxTest, TextsBeyondTheTemplateBlockAreCut) {
    // 5000 characters cannot go into a 4000-byte template as 16-bit characters: the text is cut,
    // the buttons stay.
    const std::string huge(5000, 'x');
    Seen seen;
    EXPECT_EQ(Show(gwokcancelmsg, huge.c_str(), IDOK, &seen), IDOK);
    EXPECT_EQ(seen.buttons.size(), 2u);
    EXPECT_GT(seen.text.size(), 1500u);
    EXPECT_LT(seen.text.size(), 2000u);
    // A long application name is cut too; the box still has its text and buttons.
    const std::string longName(3000, 'N');
    gw_szAppname = longName.c_str();
    EXPECT_EQ(Show(gwmsg, "short", IDOK, &seen), IDOK);
    EXPECT_EQ(seen.text, "short");
    EXPECT_EQ(seen.buttons.size(), 1u);
    EXPECT_LE(seen.title.size(), 2000u);
}

TEST_F(OwnMessageBoxTest, FocusComesBack) {
    HWND owner = CreateWindowExA(0, "Edit", "", WS_POPUP | WS_VISIBLE, 0, 0, 80, 30, nullptr, nullptr, nullptr, nullptr);
    SetFocus(owner);
    Person person({[](HWND b) { winport::user32::ClickCenter(GetDlgItem(b, IDYES)); }});
    EXPECT_EQ(gwyesnomsg(owner, "Delete?"), IDYES);
    EXPECT_EQ(GetFocus(), owner);
    DestroyWindow(owner);
}

TEST(GwMessageBox, LongestLine) {
    struct Case {
        const char* text;
        int length;
    } cases[] = {
        {"", 0},
        {"0123456789\r\n0123456789012345678901234", 25},
        {"abc\r\rxy", 3},
        {"K\xfchl\xe4ggregat", 10},  // bytes from 128 up do not count
        {"a\tb\nc", 3},             // nor control characters
    };
    for (const Case& c : cases) EXPECT_EQ(gwmaxrowlen(c.text), c.length) << c.text;
}

TEST(GwDialogPlacement, OverTheOwnerAndInsideTheScreen) {
    auto popup = [](HWND owner, int x, int y, int w, int h) {
        return CreateWindowExA(0, "Static", "", WS_POPUP, x, y, w, h, owner, nullptr, nullptr, nullptr);
    };
    auto at = [](HWND w) {
        RECT r;
        GetWindowRect(w, &r);
        return std::make_pair(int(r.left), int(r.top));
    };
    const int screenW = GetSystemMetrics(SM_CXSCREEN), usableH = GetSystemMetrics(SM_CYSCREEN) - 20;
    HWND owner = popup(nullptr, 100, 100, 400, 300);
    HWND dialog = popup(owner, 0, 0, 200, 100);
    gwdlg_center_of_owner(dialog);
    EXPECT_EQ(at(dialog), std::make_pair(200, 200));
    // Past the right edge: ends 2 pixels inside it.
    SetWindowPos(owner, nullptr, screenW - 150, 100, 400, 300, SWP_NOZORDER);
    gwdlg_center_of_owner(dialog);
    EXPECT_EQ(at(dialog).first, screenW - 200 - 2);
    // Wider than the owner at the screen's left edge (the product catalogue over the main
    // window): its left edge stays on the screen.
    SetWindowPos(owner, nullptr, 0, 0, 800, 600, SWP_NOZORDER);
    HWND wide = popup(owner, 0, 0, 828, 639);
    gwdlg_center_of_owner(wide);
    EXPECT_EQ(at(wide).first, 0);
    DestroyWindow(wide);
    // Taller than the usable screen: 2 pixels above its bottom, with a negative top.
    HWND tall = popup(nullptr, 0, 0, 100, usableH + 100);
    gwdlg_center_of_owner(tall);
    EXPECT_EQ(at(tall).second, usableH - (usableH + 100) - 2);
    // Without an owner: centred on the screen.
    HWND alone = popup(nullptr, 0, 0, 200, 100);
    gwdlg_center_of_owner(alone);
    EXPECT_EQ(at(alone), std::make_pair((screenW - 200) / 2, (GetSystemMetrics(SM_CYSCREEN) - 100) / 2));
    // At the cursor: at least 10 from the top-left corner, inside the screen.
    SetCursorPos(3, 4);
    gwdlgtocursor(alone, 0, 0);
    EXPECT_EQ(at(alone), std::make_pair(10, 10));
    SetCursorPos(500, 400);
    gwdlgtocursor(alone, 5, 6);
    EXPECT_EQ(at(alone), std::make_pair(505, 406));
    gwdlg_center_to_cursor(alone);
    EXPECT_EQ(at(alone), std::make_pair(400, 350));
    SetCursorPos(screenW - 5, 400);
    gwdlgtocursor(alone, 0, 0);
    EXPECT_EQ(at(alone).first, screenW - 200 - 2);
    for (HWND w : {dialog, owner, tall, alone}) DestroyWindow(w);
}
