// Dialog field tables: texts parsed into each kind of variable and shown again (empty markers,
// weeks, dates with their questions and messages, ranges), refused definitions, the printed form,
// the exchange with a dialog, and filter conditions read and tested.
#include <gtest/gtest.h>

#include "PLib/DateTypes.h"
#include "PLib/MemoryTrack.h"
#include "PLib/NullValues.h"
#include "PLib/gwdyntemplate.h"
#include "PLib/gwfieldtable.h"
#include "PLib/internal/FieldFilter.h"
#include "plib_test_support.h"

#include <zeftest/boxes.h>

#include <cstring>
#include <string>

namespace {

struct Release {
    // The table and its fields go back through the library's own release, even when an assertion
    // leaves the test early.
    void operator()(GWDLG* d) const { gwdlg_release(d); }
};
using Table = std::unique_ptr<GWDLG, Release>;

// The fields lie directly behind the table record in the same block. The index counts definitions
// from 0, not dialog ids, and is not checked against the number of fields.
GWDLGFIELD* Field(GWDLG* d, int i) { return reinterpret_cast<GWDLGFIELD*>(d + 1) + i; }

std::string Shown(GWDLG* d, short id) {
    char buf[300];
    gwdlg_getfieldtobuf(d, id, 0, buf);
    return buf;
}

// Feeds texts to the table without a dialog, by passing a null window, and checks the result, the
// text shown afterwards and the message box. The cases run in order on the same variables: a
// refused text leaves the old value, so 12 in the float field still shows the 3.50 stored just
// before.
TEST(GwFieldTable, TextsIntoVariablesAndBack) {
    zeftest::BoxCatcher boxes;
    // The language holds for the whole process, so the test puts it back to F at the end.
    gwsetdlglanguage('E');
    Table d(gwdlg_init(20, 1, 2, 0, 0));
    ASSERT_TRUE(d);
    BYTE b = 0;
    int16_t shortZ = 0;
    LONG longZ = 0;
    float f = 0;
    double o = 0;
    // The sizes follow the kind of field. The Str, Blanks and week fields fill their arrays
    // without a terminator, while the Term field of width 5 needs a sixth byte for it.
    char s[8], S[6], z[6], w[4], W[6];
    gwdlg_bytefield(d.get(), 10, 3, 0, 10, &b, "Byte");
    gwdlg_shozfield(d.get(), 11, 5, -100, 100, &shortZ, "Short");
    gwdlg_longzfield(d.get(), 12, 8, 0, 1e6, &longZ, "Long");
    gwdlg_flofield(d.get(), 13, 6, 2, 0, 10, &f, "Float");
    gwdlg_dobzfield(d.get(), 14, 8, 1, -5, 5, &o, "Double");
    gwdlg_strfield(d.get(), 15, 8, s, "Str");
    gwdlg_ssfield(d.get(), 16, 6, S, "Blanks");
    gwdlg_szfield(d.get(), 17, 5, z, "Term");
    gwdlg_weekfield(d.get(), 18, w, "Week");
    gwdlg_week6field(d.get(), 19, W, "Week6");
    // The value -2.25 lies exactly between two texts of one decimal and is rounded to the even
    // digit, -2.2. The Term field cuts a long text to its 5 characters instead of refusing it.
    struct Case {
        short id;
        const char* text;
        int result;
        const char* shown;
        const char* box;
    } cases[] = {
        {10, "7", 0, "7", ""},          {10, "", 0, "", ""},  // 0 shows empty
        {10, "11", -1, "", "0 ... 10 !"}, {10, "x", -1, "", ""},
        {11, "", 0, "", ""},            {11, "-42", 0, "-42", ""},
        {12, "", 0, "", ""},            {12, "123456", 0, "123456", ""},
        {13, "3,5", 0, "3.50", ""},     {13, "12", -1, "3.50", "0.000000 ... 10.000000 !"},
        {14, "", 0, "", ""},            {14, "-2.25", 0, "-2.2", ""},
        {15, "abc   ", 0, "abc", ""},   {16, "xy", 0, "xy", ""},
        {17, "too long text", 0, "too l", ""},
        {18, "0231", 0, "0231", ""},    {18, "0254", -1, "0231", "Week format is WWYY"},
        {18, "02x1", -1, "0231", "Week format is WWYY"}, {18, "    ", 0, "", ""},
        {19, "0231", 0, "0231", ""},    {19, "9931", 0, "9931", ""},
    };
    for (const Case& c : cases) {
        // Emptied before each case, so that a box from an earlier case cannot be taken for this
        // one's.
        boxes.boxes.clear();
        EXPECT_EQ(gwdlg_getfieldfrombuf(nullptr, d.get(), c.id, 0, c.text), c.result) << c.id << " " << c.text;
        EXPECT_EQ(Shown(d.get(), c.id), c.shown) << c.id << " " << c.text;
        EXPECT_EQ(boxes.Last(), c.box) << c.id << " " << c.text;
    }
    EXPECT_EQ(shortZ, -42);
    // The six-character week stores the century as well: 99 became 1999 here, and further down 02
    // becomes 2002.
    EXPECT_EQ(memcmp(W, "199931", 6), 0);
    // The trailing blanks typed after abc are dropped and the rest is filled with zeros, whereas
    // the Blanks field below is filled with spaces.
    EXPECT_EQ(memcmp(s, "abc\0\0\0\0\0", 8), 0);
    EXPECT_EQ(memcmp(S, "xy    ", 6), 0);
    gwdlg_getfieldfrombuf(nullptr, d.get(), 11, 0, "  ");
    EXPECT_EQ(shortZ, NULLSHORT);  // an empty "I" field stores the marker
    EXPECT_EQ(gwdlg_getfieldfrombuf(nullptr, d.get(), 99, 0, "1"), -1);
    EXPECT_EQ(boxes.Last(), "WARNING: Unknown datafield ID=99");
    gwdlg_getfieldfrombuf(nullptr, d.get(), 19, 0, "0231");
    EXPECT_EQ(memcmp(W, "200231", 6), 0);
    EXPECT_EQ(gwdlg_getfielddatasize(d.get(), 19), 6);
    EXPECT_EQ(gwdlg_fieldisnumeral(d.get(), 14), 1);
    EXPECT_EQ(gwdlg_fieldisnumeral(d.get(), 15), 0);
    EXPECT_DOUBLE_EQ(gwdlg_getfieldtodob(d.get(), 12), 123456);
    // The field name is found without regard to case: it was defined as Week6.
    EXPECT_EQ(gwdlg_getfieldID(d.get(), "week6"), 19);
    EXPECT_EQ(gwdlg_getcolumnwidth(d.get(), 16), 6);
    gwsetdlglanguage('F');
}

TEST(GwFieldTable, NumbersKeepThePointInACommaLocale) {
    plibtest::CommaLocale comma;
    // Without such a locale the test would prove nothing, so it is skipped rather than passed.
    if (!comma.active()) GTEST_SKIP() << "no locale could be built";
    Table d(gwdlg_init(2, 1, 0, 2, 0));
    ASSERT_TRUE(d);
    float f = 0;
    double o = 0;
    gwdlg_flofield(d.get(), -1, 6, 2, 0, 10, &f, "Float");
    gwdlg_dobfield(d.get(), -2, 8, 1, -5, 5, &o, "Double");
    // Typed with a point or a comma, read whole and shown with a point.
    for (const char* typed : {"3.25", "3,25"}) {
        SCOPED_TRACE(typed);
        // Cleared so that the second spelling cannot pass on the value the first one left. 3.25 is
        // exact in binary, which allows the plain comparison.
        f = 0;
        EXPECT_EQ(gwdlg_getfieldfrombuf(nullptr, d.get(), -1, 0, typed), 0);
        EXPECT_EQ(f, 3.25f);
        EXPECT_EQ(Shown(d.get(), -1), "3.25");
    }
    // A filter condition on a decimal field reads and shows its value with the point too.
    GWDLGFIELD* O = Field(d.get(), 1);
    ASSERT_EQ(FieldFilterParse(O, "> 1.5", true), 0);
    double limit = 0;
    // The limit is kept as raw bytes in the field, so it is copied out rather than read through a
    // cast pointer, which might not be aligned.
    memcpy(&limit, O->value1, sizeof limit);
    EXPECT_EQ(limit, 1.5);
    char shown[64];
    FieldFilterText(O, shown);
    EXPECT_STREQ(shown, ">1.5");
}

// A year such as 1850 is a question and not an error: the answer decides whether the date is
// stored. A year of three digits or a text that is no date is refused without a choice.
TEST(GwFieldTable, DatesAskAboutUnusualYears) {
    gwsetdlglanguage('E');
    Table d(gwdlg_init(2, 1, 0, 0, 0));
    btdate date{};
    gwdlg_btdatefield(d.get(), 20, &date, "Date");
    {
        // This catcher answers every box with No. Its scope ends before the one that answers Yes
        // begins, so just one is in force at a time.
        zeftest::BoxCatcher no(IDNO);
        EXPECT_EQ(gwdlg_getfieldfrombuf(nullptr, d.get(), 20, 0, "1.2.1850"), -1);
        ASSERT_EQ(no.boxes.size(), 1u);
        EXPECT_EQ(no.boxes[0].text, "Year of date ok?\r\n1.2.1850");
        // Year 0 is the empty date, so the refused text has left the variable untouched.
        EXPECT_EQ(date.year, 0);
    }
    {
        zeftest::BoxCatcher yes(IDYES);
        EXPECT_EQ(gwdlg_getfieldfrombuf(nullptr, d.get(), 20, 0, "1.2.1850"), 0);
        EXPECT_EQ(date.year, 1850);
    }
    zeftest::BoxCatcher boxes;
    // Level 0 turns the question off and the unusual year is stored straight away; level 1 below
    // brings the checks back.
    gwdlg_setwarninglevel(d.get(), 0);
    EXPECT_EQ(gwdlg_getfieldfrombuf(nullptr, d.get(), 20, 0, "3.4.1851"), 0);  // stored without asking
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(date.year, 1851);
    gwdlg_setwarninglevel(d.get(), 1);
    EXPECT_EQ(gwdlg_getfieldfrombuf(nullptr, d.get(), 20, 0, "1.2.999"), -1);
    EXPECT_EQ(boxes.Last(), "Yearnumber must has all four digits!");
    EXPECT_EQ(gwdlg_getfieldfrombuf(nullptr, d.get(), 20, 0, "no date"), -1);
    EXPECT_EQ(boxes.Last(), "Date format is DD.MM.YYYY");
    gwsetdlglanguage('S');
    gwdlg_getfieldfrombuf(nullptr, d.get(), 20, 0, "no date");
    EXPECT_EQ(boxes.Last(), "Datumformat \xE4r DD.MM.\xC5\xC5\xC5\xC5");
    // An unknown code brings a warning and changes nothing, so the next message still comes in the
    // language set by S.
    gwsetdlglanguage('X');
    EXPECT_EQ(boxes.Last(), "Warning:Unknown dialog language code!");
    gwdlg_getfieldfrombuf(nullptr, d.get(), 20, 0, "no date");
    EXPECT_EQ(boxes.Last(), "Datumformat \xE4r DD.MM.\xC5\xC5\xC5\xC5");  // kept
    EXPECT_EQ(gwdlg_getfieldfrombuf(nullptr, d.get(), 20, 0, ""), 0);
    EXPECT_EQ(date.year, 0);
    gwsetdlglanguage('F');
}

TEST(GwFieldTable, DefinitionsRefused) {
    plibtest::ReportModes modes(LOGMODE_CONSOLE);
    plibtest::Console console;
    zeftest::BoxCatcher boxes;
    Table d(gwdlg_init(2, 1, 0, 0, 0));
    // The second array has exactly 125 bytes, the widest text field allowed, with no room for a
    // terminator. That is why it is later compared by length.
    char wide[200], ok[125];
    EXPECT_EQ(gwdlg_strfield(d.get(), 1, 126, wide, "Wide"), -1);  // would not fit the parse field
    EXPECT_EQ(gwdlg_szfield(d.get(), 1, 0, wide, "None"), -1);
    // The two refused definitions used up no room: a table for two fields still takes two more,
    // and just the third is turned away.
    EXPECT_EQ(gwdlg_strfield(d.get(), 1, 125, ok, "Widest"), 0);
    EXPECT_EQ(gwdlg_strfield(d.get(), 2, 10, ok, "Second"), 0);
    EXPECT_EQ(gwdlg_strfield(d.get(), 3, 10, ok, "Third"), -1);
    EXPECT_EQ(boxes.Last(), "Too many dialogfields !");
    EXPECT_EQ(gwdlg_getNfields(d.get()), 2);
    EXPECT_NE(console.Take().find("a text field of width 126"), std::string::npos);
    // Reading the widest field takes its 125 characters.
    const std::string text(200, 'q');
    // A text of 200 characters is cut to the field's 125 and not refused, so nothing is written
    // behind the array.
    EXPECT_EQ(gwdlg_getfieldfrombuf(nullptr, d.get(), 1, 0, text.c_str()), 0);
    EXPECT_EQ(std::string(ok, 125), text.substr(0, 125));
    Table big(gwdlg_init(500, 1, 0, 0, 0));
    // A request for 500 fields is lowered to the limit instead of failing.
    EXPECT_EQ(big->capacity, GWDLG_MAX_FIELDS);
}

TEST(GwFieldTable, PrintedForm) {
    Table d(gwdlg_init(4, 1, 0, 0, 0));
    LONG n = 42;
    char memo[120] = "First line of a memo that goes on and on beyond the width of one printed row";
    BYTE check = 1;
    gwdlg_longfield(d.get(), 1, 6, 0, 100, &n, "Count");
    gwdlg_memofield(d.get(), 2, sizeof memo, memo, "Remarks");
    gwdlg_checkboxfield(d.get(), 3, &check, "On");
    FILE* out = tmpfile();
    ASSERT_EQ(gwdlg_fprintf(d.get(), out), 3);
    rewind(out);
    std::string printed;
    for (int c; (c = fgetc(out)) != EOF;) printed += (char)c;
    fclose(out);
    // Names are filled up with dots to 11 characters, here 5 letters and 6 dots, and then a colon
    // and a blank follow.
    EXPECT_EQ(printed.substr(0, printed.find("\r\n")), "Count......: 42");
    EXPECT_NE(printed.find("Remarks....: First line"), std::string::npos) << printed;
    // The 13 blanks are the 11 of the name column and the 2 of the colon and blank, so the rows of
    // a memo stand under each other.
    EXPECT_NE(printed.find("\r\n             "), std::string::npos) << printed;  // the next row indented
    EXPECT_NE(printed.find("On.........: @\r\n"), std::string::npos) << printed;
}

// Parses conditions in two modes, checking alone and storing, then shows them again and tests them
// against the live variables.
TEST(GwFieldTable, FilterConditions) {
    Table d(gwdlg_init(6, 1, 0, 5, 0));
    LONG count = 12;
    char name[11] = "Supply ABC";
    char memo[40] = "a memo";
    BYTE nb = 0;
    gwdlg_longfield(d.get(), -1, 6, 0, 1000, &count, "Count");
    gwdlg_szfield(d.get(), -2, 10, name, "Name");
    gwdlg_memofield(d.get(), -3, sizeof memo, memo, "Memo");
    gwdlg_bytezfield(d.get(), -4, 3, 0, 100, &nb, "Marked");
    GWDLGFIELD* L = Field(d.get(), 0);
    GWDLGFIELD* z = Field(d.get(), 1);
    GWDLGFIELD* m = Field(d.get(), 2);
    GWDLGFIELD* B = Field(d.get(), 3);
    EXPECT_EQ(L->filterable, 1);
    // A condition value has room for 16 bytes, so 15 characters and the terminator just fit, and a
    // value in a range may have 14. An empty text is valid and removes the condition.
    struct Case {
        GWDLGFIELD* f;
        const char* text;
        int result;
        int op;
    } cases[] = {
        {L, "> 10", 0, GWDLG_OP_GT},  {L, "5..9", 0, GWDLG_OP_RANGE}, {L, "  =12", 0, GWDLG_OP_EQ},
        {L, ">=", -1, 0},             {L, "3..", -1, 0},              {L, "abc", -1, 0},
        {L, "", 0, GWDLG_OP_NONE},    {z, "abc", 0, GWDLG_OP_CONTAINS}, {z, "<>supply", 0, GWDLG_OP_NE},
        {z, "123456789012345", 0, GWDLG_OP_CONTAINS},  // 15 characters and the terminator fill the field
        {z, "1234567890123456", -1, 0},                // one more would not fit
        {z, "123456789012345..2", -1, 0},              // a range value above 14
        {m, "memo", 0, GWDLG_OP_CONTAINS}, {m, ">memo", -1, 0},
        {B, "5", -1, 0},  // cannot be filtered
    };
    for (const Case& c : cases) {
        // The operator is remembered because a call with false must judge the text without
        // changing the field; the call with true then stores it.
        const uint8_t before = c.f->op;
        EXPECT_EQ(FieldFilterParse(c.f, c.text, false), c.result) << c.text;
        EXPECT_EQ(c.f->op, before) << c.text;  // only checked
        if (c.result == 0) {
            FieldFilterParse(c.f, c.text, true);
            EXPECT_EQ(c.f->op, c.op) << c.text;
        }
    }
    FieldFilterParse(L, "> 10", true);
    LONG v;
    memcpy(&v, L->value1, 4);
    EXPECT_EQ(v, 10);
    char shown[64];
    FieldFilterText(L, shown);
    EXPECT_STREQ(shown, ">10");
    FieldFilterParse(L, "5..9", true);
    FieldFilterText(L, shown);
    EXPECT_STREQ(shown, "5..9");

    // Tested against the variables.
    FieldFilterParse(L, ">10", true);
    // Matches inside Supply ABC because case is ignored and the blank counts as an ordinary
    // character.
    FieldFilterParse(z, "ply a", true);
    FieldFilterParse(m, "", true);
    d->filterActive = 1;
    EXPECT_EQ(gwdlg_filterok(d.get()), 1);
    // The limit itself does not satisfy a greater-than condition. With 11 the count passes again,
    // so the next refusal comes from the name alone.
    count = 10;
    EXPECT_EQ(gwdlg_filterok(d.get()), 0);
    count = 11;
    strcpy(name, "Exhaust");
    EXPECT_EQ(gwdlg_filterok(d.get()), 0);
    FieldFilterParse(z, "exhaust", true);
    EXPECT_EQ(gwdlg_filterok(d.get()), 1);
    FieldFilterParse(z, "=EXHAUST", true);
    EXPECT_EQ(gwdlg_filterok(d.get()), 1);
    // All conditions must hold: the name still matches, but 11 lies outside 5 to 9.
    FieldFilterParse(L, "5..9", true);
    EXPECT_EQ(gwdlg_filterok(d.get()), 0);
    gwdlg_resetfilter(d.get());
    EXPECT_EQ(gwdlg_filteractive(d.get()), 0);
    EXPECT_EQ(gwdlg_filterok(d.get()), 1);  // whatever the variables hold
    EXPECT_EQ(L->op, GWDLG_OP_RANGE);      // the operators stay
    // A table without fields has nothing to filter and gives 2 at once, which is why a null window
    // will do.
    Table none(gwdlg_init(1, 1, 0, 0, 0));
    EXPECT_EQ(gwdlg_runfilterdlg(nullptr, none.get()), 2);
}

TEST(GwFieldTable, DialogExchange) {
    DLGTEMPLATE* t = createdyndlg(WS_POPUP, 0, 4, 0, 0, 200, 100, nullptr, 0, nullptr, 0, "fields", nullptr, 0);
    ASSERT_TRUE(t);
    EDITTEXT(101, 5, 5, 60, 12, 0);
    EDITTEXT(102, 5, 20, 60, 12, 0);
    EDITTEXT(145, 5, 35, 60, 12, 0);  // shown, never read
    AUTOCHECKBOX("on", 103, 5, 50, 60, 12, 0);
    HWND dlg = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), t, nullptr,
                                          [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0);
    // The window has been made from the template by now, so the block can go before the result is
    // even checked.
    MT_Free(t, __FILE__, __LINE__);
    ASSERT_NE(dlg, nullptr);
    Table d(gwdlg_init(4, 1, 0, 0, 0));
    double length = 2.5;
    char name[9] = "room";
    LONG hidden = 7;
    BYTE on = 1;
    gwdlg_dobfield(d.get(), 101, 8, 2, 0, 100, &length, "Length");
    gwdlg_szfield(d.get(), 102, 8, name, "Name");
    gwdlg_longfield(d.get(), 145, 4, 0, 99, &hidden, "Hidden");
    gwdlg_checkboxfield(d.get(), 103, &on, "On");
    gwdlg_setfields(dlg, d.get());
    char text[64];
    GetDlgItemTextA(dlg, 101, text, sizeof text);
    EXPECT_STREQ(text, "2.50");
    EXPECT_EQ(IsDlgButtonChecked(dlg, 103), BST_CHECKED);
    // The field width of 8 has also become the typing limit of the control.
    EXPECT_EQ(SendDlgItemMessageA(dlg, 102, EM_GETLIMITTEXT, 0, 0), 8);
    SetDlgItemTextA(dlg, 101, "7,25");
    // Text set by the program does not count as the user's change, so the modified flag that
    // typing would raise is set by hand.
    SendDlgItemMessageA(dlg, 101, EM_SETMODIFY, TRUE, 0);
    SetDlgItemTextA(dlg, 145, "55");
    CheckDlgButton(dlg, 103, BST_UNCHECKED);
    EXPECT_EQ(gwdlg_getfields(dlg, d.get()), 0);
    EXPECT_DOUBLE_EQ(length, 7.25);
    // The control 145 now reads 55, but fields with this id are shown and not read back, so the
    // variable keeps its 7.
    EXPECT_EQ(hidden, 7);
    EXPECT_EQ(on, 0);
    EXPECT_EQ(gwdlg_getmodify(d.get()), 1);
    EXPECT_EQ(SendDlgItemMessageA(dlg, 101, EM_GETMODIFY, 0, 0), 0);  // the control's flag cleared
    {
        zeftest::BoxCatcher boxes;
        SetDlgItemTextA(dlg, 101, "700");
        EXPECT_EQ(gwdlg_getfields(dlg, d.get()), -1);
        EXPECT_EQ(boxes.Last(), "0.000000 ... 100.000000 !");
        // An id without a field gives -2, which sets it apart from the -1 of a refused value.
        EXPECT_EQ(gwdlg_getfield(dlg, d.get(), 77), -2);
    }
    // The answer is the number of fields, all four of them, the hidden one included.
    EXPECT_EQ(gwdlg_clrdialog(dlg, d.get()), 4);
    GetDlgItemTextA(dlg, 102, text, sizeof text);
    EXPECT_STREQ(text, "");
    DestroyWindow(dlg);
}

}  // namespace
