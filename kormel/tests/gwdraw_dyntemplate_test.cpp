// Dynamic dialog templates: header and item bytes in the standard layout, the statements'
// default styles, the hex dump, dialogs made from the templates, and refusals of templates that
// outgrow their block or texts longer than 255 characters.
#include <gtest/gtest.h>

#include "PLib/MemoryTrack.h"
#include "PLib/gwdyntemplate.h"
#include "plib_test_support.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// The bytes of a little-endian layout, built field by field.
struct Bytes {
    // The offset of the next field is the size of this vector, and the methods return the object
    // so that a layout reads as one chain.
    std::vector<BYTE> b;
    Bytes& d(DWORD v) { return put(v, 4); }
    Bytes& w(WORD v) { return put(v, 2); }
    Bytes& text(const char* s) {
        // Each character becomes a 16-bit word, and a zero word ends the text, so an empty text is
        // that word alone. The cast to BYTE keeps characters above 127 from being widened with
        // their sign.
        for (; *s; ++s) w((BYTE)*s);
        return w(0);
    }
    // Counts from the start of the template, as the layout demands: a 26-byte header gets two zero
    // bytes before the first item at 28.
    Bytes& align(size_t to) {
        while (b.size() % to) b.push_back(0);
        return *this;
    }
    Bytes& put(DWORD v, int n) {
        for (int i = 0; i < n; ++i) b.push_back((BYTE)(v >> (8 * i)));
        return *this;
    }
};

struct Freed {
    // The caller owns the block that createdyndlg returns and gives it back through MT_Free. A
    // null result is not passed here, since unique_ptr skips its deleter for null.
    void operator()(DLGTEMPLATE* t) const { MT_Free(t, __FILE__, __LINE__); }
};
using Template = std::unique_ptr<DLGTEMPLATE, Freed>;

// Compares just as many bytes as were built, so whatever lies in the block behind them is not
// looked at.
bool Starts(const DLGTEMPLATE* t, const Bytes& want) {
    return memcmp(t, want.b.data(), want.b.size()) == 0;
}

TEST(GwDynTemplate, HeaderLayout) {
    // Without DS_SETFONT: no font element; menu and class by ordinal, a title.
    Template t(createdyndlg(WS_POPUP | WS_CAPTION, WS_EX_TOOLWINDOW, 3, 10, 20, 200, 100, nullptr, 7, nullptr, 0,
                            "Filter", "Arial", 9));
    ASSERT_TRUE(t);
    Bytes want;
    want.d(WS_POPUP | WS_CAPTION).d(WS_EX_TOOLWINDOW).w(3).w(10).w(20).w(200).w(100);
    // A null menu name with ordinal 7 is written as 0xFFFF and 7, and a null class with ordinal 0
    // as a single zero word. The face and size passed in the call leave no trace without
    // DS_SETFONT.
    want.w(0xFFFF).w(7).w(0).text("Filter");
    EXPECT_TRUE(Starts(t.get(), want));
    // With it: the point size and face follow the title; names for menu and class.
    Template f(createdyndlg(DS_SETFONT | WS_POPUP, 0, 0, 1, 2, 3, 4, "MENU1", 9, "MYCLASS", 5, nullptr, "MS Sans Serif", 8));
    ASSERT_TRUE(f);
    Bytes font;
    // Names win over the ordinals 9 and 5 given beside them, and the null title shrinks to one
    // zero word.
    font.d(DS_SETFONT | WS_POPUP).d(0).w(0).w(1).w(2).w(3).w(4).text("MENU1").text("MYCLASS").w(0).w(8).text("MS Sans Serif");
    EXPECT_TRUE(Starts(f.get(), font));
}

// The statements take no template: they append to the one that createdyndlg made last, so the
// order of calls is the order of the items. The count of 6 in the header is the caller's figure
// and matches the six statements below.
TEST(GwDynTemplate, StatementsAndItems) {
    Template t(createdyndlg(WS_POPUP, 0, 6, 0, 0, 100, 50, nullptr, 0, nullptr, 0, "T", nullptr, 0));
    ASSERT_TRUE(t);
    EXPECT_EQ(PUSHBUTTON("OK", 1, 5, 6, 40, 14, 0), 1);
    EXPECT_EQ(DEFPUSHBUTTON("Go", 2, 5, 6, 40, 14, 0), 1);
    EXPECT_EQ(EDITTEXT(3, 1, 2, 3, 4, 0), 1);
    EXPECT_EQ(CONTROL("x", 4, "GWSTATIC", 0, 1, 2, 3, 4), 1);
    // Name and ordinal are given for both class and text. The ordinals 0x0080 and 77 are the ones
    // written; the two strings are ignored.
    EXPECT_EQ(adddyncontrol(0x50000000, 0, 1, 2, 3, 4, 5, "button", 0x0080, "Ignored", 77), 1);
    EXPECT_EQ(LTEXT("Name:", 6, 1, 2, 30, 8, SS_RIGHT), 1);  // a style replaces the default
    Bytes want;
    want.d(WS_POPUP).d(0).w(6).w(0).w(0).w(100).w(50).w(0).w(0).text("T");
    // An item starts on a 4-byte boundary with style, extended style, position, size and id,
    // followed by class, text and a zero word for no creation data. 0xFFFF and 0x0080 name the
    // button class.
    want.align(4).d(0x50030000).d(0).w(5).w(6).w(40).w(14).w(1).w(0xFFFF).w(0x0080).text("OK").w(0);
    want.align(4).d(0x50030001).d(0).w(5).w(6).w(40).w(14).w(2).w(0xFFFF).w(0x0080).text("Go").w(0);
    want.align(4).d(0x50830000).d(0).w(1).w(2).w(3).w(4).w(3).w(0xFFFF).w(0x0081).text("").w(0);
    want.align(4).d(0x50030001).d(0).w(1).w(2).w(3).w(4).w(4).text("GWSTATIC").text("x").w(0);
    want.align(4).d(0x50000000).d(0).w(1).w(2).w(3).w(4).w(5).w(0xFFFF).w(0x0080).w(0xFFFF).w(77).w(0);
    // SS_RIGHT, which is 2, takes the place of the alignment, while the child, visible and group
    // bits 0x50020000 are still added.
    want.align(4).d(0x50020002).d(0).w(1).w(2).w(30).w(8).w(6).w(0xFFFF).w(0x0082).text("Name:").w(0);
    EXPECT_TRUE(Starts(t.get(), want));

    // The default styles of the other statements.
    struct Case {
        const char* what;
        // The lambdas capture nothing and so convert to plain function pointers; they reach their
        // template through the shared current one.
        int (*add)();
        DWORD style;
        WORD atom;
    } cases[] = {
        {"CHECKBOX", [] { return CHECKBOX("c", 1, 0, 0, 1, 1, 0); }, 0x50030002, 0x80},
        {"AUTOCHECKBOX", [] { return AUTOCHECKBOX("c", 1, 0, 0, 1, 1, 0); }, 0x50030003, 0x80},
        {"AUTO3STATE", [] { return AUTO3STATE("c", 1, 0, 0, 1, 1, 0); }, 0x50030006, 0x80},
        {"GROUPBOX", [] { return GROUPBOX("c", 1, 0, 0, 1, 1, 0); }, 0x50030007, 0x80},
        {"LTEXT", [] { return LTEXT("c", 1, 0, 0, 1, 1, 0); }, 0x50020000, 0x82},
        {"RTEXT", [] { return RTEXT("c", 1, 0, 0, 1, 1, 0); }, 0x50020002, 0x82},
        {"CTEXT", [] { return CTEXT("c", 1, 0, 0, 1, 1, 0); }, 0x50020001, 0x82},
        {"ICON", [] { return ICON("c", 1, 0, 0, 1, 1, 0); }, 0x50020003, 0x82},
        {"COMBOBOX", [] { return COMBOBOX(1, 0, 0, 1, 1, 0); }, 0x50030001, 0x85},
        {"SCROLLBAR", [] { return SCROLLBAR(1, 0, 0, 1, 1, 0); }, 0x50020000, 0x84},
    };
    for (const Case& c : cases) {
        // A fresh template for each case makes it the current one and puts the item at a known
        // offset.
        Template one(createdyndlg(0, 0, 1, 0, 0, 1, 1, nullptr, 0, nullptr, 0, nullptr, nullptr, 0));
        ASSERT_EQ(c.add(), 1) << c.what;
        const BYTE* item = reinterpret_cast<const BYTE*>(one.get()) + 24;  // header 18, three 0 words, aligned
        DWORD style;
        WORD atom[2];
        memcpy(&style, item, 4);
        // The fixed part of an item is 18 bytes, two double words and five words, and the class
        // follows directly.
        memcpy(atom, item + 18, 4);
        EXPECT_EQ(style, c.style) << c.what;
        EXPECT_EQ(atom[0], 0xFFFF) << c.what;
        EXPECT_EQ(atom[1], c.atom) << c.what;
    }
}

TEST(GwDynTemplate, TemplatesOpenAsDialogs) {
    // The count of 3 must match the three statements that follow, because the system reads that
    // many items from the block.
    Template t(createdyndlg(WS_POPUP | WS_CAPTION | DS_SETFONT, 0, 3, 10, 10, 160, 80, nullptr, 0, nullptr, 0,
                            "Made in memory", "MS Sans Serif", 8));
    ASSERT_TRUE(t);
    ASSERT_EQ(LTEXT("Length:", 100, 5, 5, 40, 10, 0), 1);
    ASSERT_EQ(EDITTEXT(101, 50, 5, 60, 12, 0), 1);
    ASSERT_EQ(DEFPUSHBUTTON("OK", IDOK, 50, 40, 40, 14, 0), 1);
    HWND dlg = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), t.get(), nullptr,
                                          [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0);
    ASSERT_NE(dlg, nullptr);
    char text[64] = "";
    GetWindowTextA(dlg, text, sizeof text);
    EXPECT_STREQ(text, "Made in memory");
    HWND label = GetDlgItem(dlg, 100), edit = GetDlgItem(dlg, 101), ok = GetDlgItem(dlg, IDOK);
    ASSERT_TRUE(label && edit && ok);
    GetWindowTextA(label, text, sizeof text);
    EXPECT_STREQ(text, "Length:");
    GetClassNameA(edit, text, sizeof text);
    // Compared without regard to case, since the window class may be registered in another
    // spelling than the one asked for.
    EXPECT_EQ(lstrcmpiA(text, "Edit"), 0);
    EXPECT_TRUE(GetWindowLongA(ok, GWL_STYLE) & BS_DEFPUSHBUTTON);
    DestroyWindow(dlg);
}

TEST(GwDynTemplate, RefusedRatherThanWrittenPastTheBlock) {
    plibtest::ReportModes modes(LOGMODE_CONSOLE);
    plibtest::Console console;
    const std::string longest(255, 'a'), tooLong(256, 'a');
    // Nothing has to be freed after this refusal, as no template is handed out. The next line
    // shows that 255 characters is still accepted.
    EXPECT_EQ(createdyndlg(0, 0, 0, 0, 0, 1, 1, nullptr, 0, nullptr, 0, tooLong.c_str(), nullptr, 0), nullptr);
    Template t(createdyndlg(0, 0, 0, 0, 0, 1, 1, nullptr, 0, nullptr, 0, longest.c_str(), nullptr, 0));
    ASSERT_TRUE(t);
    // A refused text or class name leaves the template usable; items are added to it further down.
    EXPECT_EQ(LTEXT(tooLong.c_str(), 1, 0, 0, 1, 1, 0), 0);
    EXPECT_EQ(CONTROL("x", 1, tooLong.c_str(), 0, 0, 0, 1, 1), 0);
    // Items of 255-character texts until the block is full: the last one that fits is whole, the
    // next is refused and nothing lies past the block.
    int added = 0;
    while (LTEXT(longest.c_str(), 1, 0, 0, 1, 1, 0) == 1) ++added;
    // This comes to 536 bytes, already a multiple of 4, so equal items lie next to each other
    // without padding.
    const int item = 18 + 4 + 256 * 2 + 2;  // header, class atom, text, creation data (aligned to 4)
    // The 600 covers the header, whose title of 255 characters brings it to 18 + 4 + 512 = 534
    // bytes, and the 1 leaves some slack.
    EXPECT_GE(added, (DYNDLG_BLOCK_SIZE - 600) / item - 1);
    EXPECT_LE(added, DYNDLG_BLOCK_SIZE / item);
    EXPECT_EQ(LTEXT("", 1, 0, 0, 1, 1, 0), 1);  // a small item still fits the room left
    std::string out = console.Take();
    EXPECT_NE(out.find("createdyndlg(): a text is longer than 255 characters"), std::string::npos);
    EXPECT_NE(out.find("adddyncontrol(): the template outgrows its block"), std::string::npos);
}

TEST(GwDynTemplate, HexDump) {
    plibtest::ReportModes modes(LOGMODE_CONSOLE);
    // The style has a different value in each byte, so the dump shows the byte order. Its low byte
    // 0x38 lacks the DS_SETFONT bit 0x40, so no font follows the title.
    Template t(createdyndlg(0x12345638, 0, 0, 0, 0, 0, 0, nullptr, 0, nullptr, 0, "AB", nullptr, 0));
    ASSERT_TRUE(t);
    plibtest::Console console;
    // Takes no argument and prints the template made last.
    debugDynDlg();
    std::string out = console.Take();
    EXPECT_NE(out.find("DynDlg: buf = "), std::string::npos);
    EXPECT_NE(out.find(", size = 28:"), std::string::npos) << out;  // header 18, menu and class 4, title 6
    EXPECT_NE(out.find("0x0000:  38 56 34 12 00 00 00 00   00 00 00 00 00 00 00 00"), std::string::npos) << out;
    // The second row starts at byte 16 with the height, the last word of the header, then the
    // empty menu and class, and the title as 16-bit characters.
    EXPECT_NE(out.find("0x0010:  00 00 00 00 00 00 41 00   42 00 00 00"), std::string::npos) << out;
    EXPECT_NE(out.find("-----------------------"), std::string::npos);
}

}  // namespace
