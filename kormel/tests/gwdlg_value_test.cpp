// Dialog value exchange through edit fields, check boxes and radio buttons, and the control and
// command helpers, on a dialog built from a resource script and typed into through the input
// seam; numbers keep the C locale's form when the process runs in another.
#include "gwdlg_test_support.h"
#include "plib_test_support.h"

#include <zeftest/boxes.h>

#include <cstdio>
#include <cstring>

using gwdlgtest::ValuesDialogTest;

namespace {

// The parse table of the number readers: what the field holds, the range, whether a message is
// asked for, and what comes out.
struct ParseCase {
    const char* text;
    double min, max;
    short showmsg;
    int result;
    double value;       // stored when result is 0; else the variable keeps 99
    const char* box;    // the message shown, null for none
};

const ParseCase kDoubleCases[] = {
    {"2,5", 0, 10, 0, 0, 2.5, nullptr},
    {"2.5", 0, 10, 0, 0, 2.5, nullptr},
    {"", 0, 10, 0, 0, 0, nullptr},                       // empty is 0 ...
    {"   ", -1, 10, 0, 0, 0, nullptr},
    {"", 1, 10, 1, -1, 99, "1.00 ... 10.00 !"},          // ... and is range-checked
    {"abc", 0, 10, 1, -1, 99, nullptr},                  // letters alone fail without a message
    {"12abc", 0, 20, 0, 0, 12, nullptr},                 // what follows the number is ignored
    {"  -3,25  ", -5, 0, 0, 0, -3.25, nullptr},
    {"10", 0, 10, 0, 0, 10, nullptr},                    // both ends are inside
    {"10,01", 0, 10, 1, -1, 99, "0.00 ... 10.00 !"},
    {"-0,5", 0, 10, 0, -1, 99, nullptr},                 // out of range, silently
    {"1e400", 0, 10, 1, -1, 99, "0.00 ... 10.00 !"},
    {"nan", 0, 10, 1, -1, 99, "0.00 ... 10.00 !"},
};

}  // namespace

TEST_F(ValuesDialogTest, NumberParseTable) {
    for (const ParseCase& c : kDoubleCases) {
        SCOPED_TRACE(c.text);
        zeftest::BoxCatcher boxes;
        const int beeps = winport::user32::BeepCount();
        SetText(IDC_GW_NUMBER, c.text);
        SetFocus(Item(IDC_GW_TEXT));
        double value = 99;
        EXPECT_EQ(gwdoublefromdlg(dlg, IDC_GW_NUMBER, &value, c.min, c.max, c.showmsg), c.result);
        EXPECT_EQ(value, c.value);
        float single = 99;
        EXPECT_EQ(gwfloatfromdlg(dlg, IDC_GW_NUMBER, &single, float(c.min), float(c.max), 0), c.result);
        EXPECT_EQ(single, float(c.value));
        if (c.box) {
            ASSERT_EQ(boxes.boxes.size(), 1u);
            EXPECT_EQ(boxes.Last(), c.box);
            EXPECT_EQ(boxes.boxes[0].owner, dlg);
            EXPECT_EQ(winport::user32::BeepCount(), beeps + 1);
            EXPECT_EQ(GetFocus(), Item(IDC_GW_NUMBER));
        } else {
            EXPECT_TRUE(boxes.boxes.empty());
            EXPECT_EQ(GetFocus(), Item(IDC_GW_TEXT));
        }
    }
}

TEST_F(ValuesDialogTest, NumbersKeepThePointInACommaLocale) {
    plibtest::CommaLocale comma;
    if (!comma.active()) GTEST_SKIP() << "no locale could be built";
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    ASSERT_STREQ(probe, "1,5");  // the locale is really in effect
    // Written with a point ...
    gwdoubletodlg(dlg, IDC_GW_NUMBER, 2.5, 0, 2);
    EXPECT_EQ(Text(IDC_GW_NUMBER), "2.50");
    gwfloattodlg(dlg, IDC_GW_TEXT, 0.125f, 0, 3);
    EXPECT_EQ(Text(IDC_GW_TEXT), "0.125");
    // ... read back with a point or a comma, the range message with points.
    for (const char* typed : {"2.5", "2,5"}) {
        SCOPED_TRACE(typed);
        SetText(IDC_GW_NUMBER, typed);
        double d = 0;
        float f = 0;
        EXPECT_EQ(gwdoublefromdlg(dlg, IDC_GW_NUMBER, &d, 0, 10, 0), 0);
        EXPECT_EQ(d, 2.5);
        EXPECT_EQ(gwfloatfromdlg(dlg, IDC_GW_NUMBER, &f, 0, 10, 0), 0);
        EXPECT_EQ(f, 2.5f);
    }
    zeftest::BoxCatcher boxes;
    double d = 0;
    EXPECT_EQ(gwdoublefromdlg(dlg, IDC_GW_NUMBER, &d, 0, 1.5, 1), -1);
    EXPECT_EQ(boxes.Last(), "0.00 ... 1.50 !");
    // The printf-style texts of list views, tree views and message boxes too.
    gwLVinsertcol(dlg, IDC_GW_LISTVIEW, 0, LVCFMT_LEFT, 80, "%s", "Flow");
    const int line = gwLVsetlinecoltext(dlg, IDC_GW_LISTVIEW, -1, 0, "%.1f l/s", 25.0);
    EXPECT_EQ(gwdlgtest::CellText(Item(IDC_GW_LISTVIEW), line, 0), "25.0 l/s");
    HTREEITEM node = gwTVadd(dlg, IDC_GW_TREE, nullptr, nullptr, "%.2f m", 2.75);
    EXPECT_EQ(gwdlgtest::ItemText(Item(IDC_GW_TREE), node), "2.75 m");
    gwnearmsg(dlg, "%.1f %%", 12.5);
    EXPECT_EQ(boxes.Last(), "12.5 %");
}

TEST_F(ValuesDialogTest, WholeNumbersAreRangeCheckedInTheirType) {
    struct Case {
        const char* text;
        int result;
        LONG value;
        const char* box;
    } cases[] = {
        {"42", 0, 42, nullptr},           {"  -7 ", 0, -7, nullptr}, {"12abc", 0, 12, nullptr},
        {"2,5", 0, 2, nullptr},           {"abc", -1, 99, nullptr},  {"", 0, 0, nullptr},
        {"101", -1, 99, "-100 ... 100 !"}, {"70000", -1, 99, "-100 ... 100 !"},
        {"99999999999999999999", -1, 99, "-100 ... 100 !"},  // too large for any type: out of range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SetText(IDC_GW_NUMBER, c.text);
        zeftest::BoxCatcher boxes;
        short s = 99;
        EXPECT_EQ(gwshortfromdlg(dlg, IDC_GW_NUMBER, &s, -100, 100, 1), c.result);
        EXPECT_EQ(s, c.value);
        EXPECT_EQ(boxes.Last(), c.box ? c.box : "");
        LONG l = 99;
        EXPECT_EQ(gwlongfromdlg(dlg, IDC_GW_NUMBER, &l, -100, 100, 0), c.result);
        EXPECT_EQ(l, c.value);
    }
    // 70000 wraps into a short's range if taken as a short; it must stay out of range.
    SetText(IDC_GW_NUMBER, "70000");
    short s = 99;
    EXPECT_EQ(gwshortfromdlg(dlg, IDC_GW_NUMBER, &s, -32768, 32767, 0), -1);
    EXPECT_EQ(s, 99);
    LONG l = 0;
    EXPECT_EQ(gwlongfromdlg(dlg, IDC_GW_NUMBER, &l, 0, 100000, 0), 0);
    EXPECT_EQ(l, 70000);
}

TEST_F(ValuesDialogTest, NoValueAndZeroFormsOfTheReaders) {
    SetText(IDC_GW_NUMBER, "   ");
    double d = 1;
    EXPECT_EQ(gwdoublefromdlgN(dlg, IDC_GW_NUMBER, &d, 5, 10, 1), 0);  // no range check for an empty field
    EXPECT_EQ(d, NULLDOUBLE);
    float f = 1;
    EXPECT_EQ(gwfloatfromdlgN(dlg, IDC_GW_NUMBER, &f, 5, 10, 1), 0);
    EXPECT_EQ(f, NULLFLOAT);
    LONG l = 1;
    EXPECT_EQ(gwlongfromdlgN(dlg, IDC_GW_NUMBER, &l, 5, 10, 1), 0);
    EXPECT_EQ(l, NULLLONG);
    short s = 1;
    EXPECT_EQ(gwshortfromdlgN(dlg, IDC_GW_NUMBER, &s, 5, 10, 1), 0);
    EXPECT_EQ(s, NULLSHORT);
    EXPECT_EQ(gwdoublefromdlg0(dlg, IDC_GW_NUMBER, &d, 5, 10, 1), 0);
    EXPECT_EQ(d, 0);
    EXPECT_EQ(gwshortfromdlg0(dlg, IDC_GW_NUMBER, &s, 5, 10, 1), 0);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(gwlongfromdlgN(dlg, IDC_GW_NUMBER, nullptr, 5, 10, 1), 0);  // a null variable is skipped
    // A field with a number goes through the plain reader.
    SetText(IDC_GW_NUMBER, "7,5");
    EXPECT_EQ(gwdoublefromdlgN(dlg, IDC_GW_NUMBER, &d, 5, 10, 0), 0);
    EXPECT_EQ(d, 7.5);
    EXPECT_EQ(gwdoublefromdlg0(dlg, IDC_GW_NUMBER, &d, 8, 10, 0), -1);
    EXPECT_EQ(d, 7.5);
    // A missing control is not empty: it reads as 0 and is range-checked.
    d = 3;
    EXPECT_EQ(gwdoublefromdlgN(dlg, IDC_GW_MISSING, &d, 5, 10, 0), -1);
    EXPECT_EQ(d, 3);
    EXPECT_EQ(gwdoublefromdlgN(dlg, IDC_GW_MISSING, &d, -1, 10, 0), 0);
    EXPECT_EQ(d, 0);
}

TEST_F(ValuesDialogTest, WritersFormatAndLimitTheField) {
    struct Case {
        const char* name;
        void (*write)(HWND, int);
        const char* text;
        LRESULT limit;  // 77: left as it was
    } cases[] = {
        {"double", [](HWND d, int id) { gwdoubletodlg(d, id, 2.5, 8, 2); }, "    2.50", 16},
        {"float", [](HWND d, int id) { gwfloattodlg(d, id, 0.125f, 0, 3); }, "0.125", 16},
        {"long", [](HWND d, int id) { gwlongtodlg(d, id, -1234567, 0); }, "-1234567", 9},
        {"short five digits", [](HWND d, int id) { gwshorttodlg(d, id, 12345, 0); }, "12345", 4},
        {"short width", [](HWND d, int id) { gwshorttodlg(d, id, 5, 3); }, "  5", 4},
        {"double N marker", [](HWND d, int id) { gwdoubletodlgN(d, id, NULLDOUBLE, 8, 2); }, "", 77},
        {"double N value", [](HWND d, int id) { gwdoubletodlgN(d, id, 1, 0, 1); }, "1.0", 16},
        {"float N marker", [](HWND d, int id) { gwfloattodlgN(d, id, NULLFLOAT, 8, 2); }, "", 77},
        {"long N marker", [](HWND d, int id) { gwlongtodlgN(d, id, NULLLONG, 0); }, "", 77},
        {"long N 0x80000000 is a value", [](HWND d, int id) { gwlongtodlgN(d, id, LONG(0x80000000u), 0); },
         "-2147483648", 9},
        {"short N marker", [](HWND d, int id) { gwshorttodlgN(d, id, NULLSHORT, 0); }, "", 77},
        {"double 0 tiny", [](HWND d, int id) { gwdoubletodlg0(d, id, 1e-10, 0, 2); }, "", 77},
        {"double 0 small", [](HWND d, int id) { gwdoubletodlg0(d, id, 2e-9, 0, 10); }, "0.0000000020", 16},
        {"float 0 zero", [](HWND d, int id) { gwfloattodlg0(d, id, -0.0f, 0, 2); }, "", 77},
        {"long 0", [](HWND d, int id) { gwlongtodlg0(d, id, 0, 0); }, "", 77},
        {"short 0 value", [](HWND d, int id) { gwshorttodlg0(d, id, -3, 0); }, "-3", 4},
        {"text", [](HWND d, int id) { gwstrtodlg(d, id, "Room 12   ", 20); }, "Room 12", 20},
        {"text cut", [](HWND d, int id) { gwstrtodlg(d, id, "Supply air", 6); }, "Supply", 6},
        {"text whole", [](HWND d, int id) { gwstrtodlg(d, id, "abc", 0); }, "abc", 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetText(IDC_GW_NUMBER, "old");
        SendDlgItemMessageA(dlg, IDC_GW_NUMBER, EM_LIMITTEXT, 77, 0);
        c.write(dlg, IDC_GW_NUMBER);
        EXPECT_EQ(Text(IDC_GW_NUMBER), c.text);
        EXPECT_EQ(Limit(IDC_GW_NUMBER), c.limit);
    }
    // The limit holds what a person types: the short field takes 4 of the 6 digits.
    gwshorttodlg(dlg, IDC_GW_NUMBER, 12345, 0);
    Type(IDC_GW_NUMBER, "123456");
    EXPECT_EQ(Text(IDC_GW_NUMBER), "1234");
    short s = 0;
    EXPECT_EQ(gwshortfromdlg(dlg, IDC_GW_NUMBER, &s, 0, 9999, 0), 0);
    EXPECT_EQ(s, 1234);
    // A text longer than the writer's 599 characters is cut there.
    std::string longText(700, 'x');
    gwstrtodlg(dlg, IDC_GW_TEXT, longText.c_str(), 0);
    EXPECT_EQ(Text(IDC_GW_TEXT).size(), 599u);
}

TEST_F(ValuesDialogTest, TypedTextsComeBackBoundedByTheBuffer) {
    Type(IDC_GW_TEXT, "Office 1.12   ");
    char buf[32];
    memset(buf, 'z', sizeof buf);
    EXPECT_EQ(gwstrfromdlg(dlg, IDC_GW_TEXT, buf, 20), 11);
    EXPECT_STREQ(buf, "Office 1.12");
    EXPECT_EQ(buf[20], 'z');  // nothing written past the size given
    memset(buf, 'z', sizeof buf);
    EXPECT_EQ(gwstrfromdlg(dlg, IDC_GW_TEXT, buf, 7), 6);
    EXPECT_STREQ(buf, "Office");
    EXPECT_EQ(buf[7], 'z');
    EXPECT_EQ(gwstrfromdlg(dlg, IDC_GW_TEXT, buf, 0), 0);
    // The reader takes at most 597 characters.
    std::string longText(700, 'y');
    SetText(IDC_GW_TEXT, longText.c_str());
    std::string big(800, 'z');
    EXPECT_EQ(gwstrfromdlg(dlg, IDC_GW_TEXT, &big[0], 800), 597);

    // Multi-line fields: the text and the limit; an identifier below 1 names the control itself.
    gwmemotodlg(dlg, IDC_GW_MEMO, "first line\r\nsecond  ", 100);
    EXPECT_EQ(Limit(IDC_GW_MEMO), 100);
    char memo[64];
    memset(memo, 'z', sizeof memo);
    EXPECT_EQ(gwmemofromdlg(dlg, IDC_GW_MEMO, memo, 40), 18);
    EXPECT_STREQ(memo, "first line\r\nsecond  ");
    memset(memo, 'z', sizeof memo);
    EXPECT_EQ(gwmemofromdlg(Item(IDC_GW_MEMO), 0, memo, 7), 5);  // size - 2 characters
    EXPECT_STREQ(memo, "first");
    EXPECT_EQ(memo[7], 'z');
    gwmemotodlg(Item(IDC_GW_MEMO), -1, "direct", 0);
    EXPECT_EQ(Text(IDC_GW_MEMO), "direct");
    gwmemotodlg(dlg, IDC_GW_MISSING, "nowhere", 5);  // nothing happens
    EXPECT_EQ(gwmemofromdlg(dlg, IDC_GW_MISSING, memo, sizeof memo), 0);
    EXPECT_STREQ(memo, "");
}

TEST_F(ValuesDialogTest, CheckBoxesAndRadioButtons) {
    gwcheckboxtodlg(dlg, IDC_GW_CHECK, 1);
    gwradiotodlg(dlg, IDC_GW_RADIO2, 1);
    char check = 5, radio1 = 5, radio2 = 5;
    EXPECT_EQ(gwcheckboxfromdlg(dlg, IDC_GW_CHECK, &check), 0);
    EXPECT_EQ(gwradiofromdlg(dlg, IDC_GW_RADIO1, &radio1), 0);
    EXPECT_EQ(gwradiofromdlg(dlg, IDC_GW_RADIO2, &radio2), 0);
    EXPECT_EQ(check, 1);
    EXPECT_EQ(radio1, 0);
    EXPECT_EQ(radio2, 1);
    // A click by the person is what the reader sees next.
    winport::user32::ClickCenter(Item(IDC_GW_CHECK));
    winport::user32::ClickCenter(Item(IDC_GW_RADIO1));
    winport::user32::ProcessMessages();
    gwcheckboxfromdlg(dlg, IDC_GW_CHECK, &check);
    gwradiofromdlg(dlg, IDC_GW_RADIO1, &radio1);
    gwradiofromdlg(dlg, IDC_GW_RADIO2, &radio2);
    EXPECT_EQ(check, 0);
    EXPECT_EQ(radio1, 1);
    EXPECT_EQ(radio2, 0);
    EXPECT_EQ(gwcheckboxfromdlg(dlg, IDC_GW_CHECK, nullptr), 0);
}

TEST_F(ValuesDialogTest, ControlsAndCommands) {
    EXPECT_EQ(gwenablectl(dlg, IDC_GW_TEXT, 1), 1);  // already enabled: its state
    EXPECT_EQ(gwenablectl(dlg, IDC_GW_TEXT, 0), 0);  // the system's answer: it was enabled
    EXPECT_FALSE(IsWindowEnabled(Item(IDC_GW_TEXT)));
    EXPECT_EQ(gwenablectl(dlg, IDC_GW_TEXT, 0), 0);
    EXPECT_NE(gwenablectl(dlg, IDC_GW_TEXT, 1), 0);  // it was disabled
    EXPECT_TRUE(IsWindowEnabled(Item(IDC_GW_TEXT)));
    EXPECT_EQ(gwenablectl(dlg, IDC_GW_MISSING, 1), 0);

    SetFocus(Item(IDC_GW_NUMBER));
    EXPECT_EQ(gwsetcursor(dlg, IDC_GW_TEXT), Item(IDC_GW_NUMBER));
    EXPECT_EQ(GetFocus(), Item(IDC_GW_TEXT));
    EXPECT_EQ(gwsetcursor(dlg, IDC_GW_MISSING), nullptr);
    EXPECT_EQ(GetFocus(), Item(IDC_GW_TEXT));

    gwdestroyctl(dlg, IDC_GW_LABEL);
    EXPECT_EQ(Item(IDC_GW_LABEL), nullptr);
    gwdestroyctl(dlg, IDC_GW_LABEL);

    EXPECT_EQ(gwgetcmdctlID(MAKEWPARAM(IDC_GW_DROPDOWN, CBN_SELCHANGE)), IDC_GW_DROPDOWN);
    EXPECT_EQ(gwgetnotify(MAKEWPARAM(IDC_GW_DROPDOWN, CBN_SELCHANGE), 0), CBN_SELCHANGE);

    // Menu items of a window's menu.
    EXPECT_EQ(gwenablemenuitem(dlg, 40001, MF_GRAYED), 0);  // no menu
    HMENU menu = CreateMenu();
    AppendMenuA(menu, MF_STRING, 40001, "&Print");
    SetMenu(dlg, menu);
    EXPECT_EQ(gwenablemenuitem(dlg, 40001, MF_GRAYED), MF_ENABLED);
    EXPECT_EQ(GetMenuState(menu, 40001, MF_BYCOMMAND) & MF_GRAYED, UINT(MF_GRAYED));
    EXPECT_EQ(gwenablemenuitem(dlg, 40001, MF_ENABLED), MF_GRAYED);
}
