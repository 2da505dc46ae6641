// Dialog, menu and tool-tip texts from the text database through text tables, and texts of one
// language in UTF-16.
#include "gwdlg_test_support.h"
#include "plib_test_support.h"

#include <string>

using gwdlgtest::ValuesDialogTest;
using gwdlgtest::WindowText;

namespace {

class TextTablesTest : public ValuesDialogTest {
protected:
    void SetUp() override {
        ValuesDialogTest::SetUp();
        texts = TextAPI_Init(zeftest::TestData("KTText.db").c_str(), zeftest::TestData("KTText.vdd").c_str());
        ASSERT_NE(texts, 0);
    }
    void TearDown() override {
        TextAPI_Close(texts);
        ValuesDialogTest::TearDown();
    }
    HTEXTAPI texts = 0;
};

// The menu's item texts with their states, popups' items in brackets.
std::string Dump(HMENU menu) {
    std::string out;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[100] = "";
        GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        out += (i ? " " : "") + std::string((state & MF_SEPARATOR) ? "-" : text);
        if (HMENU sub = GetSubMenu(menu, i)) out += "[" + Dump(sub) + "]";
        else if (state & MF_GRAYED) out += "(g)";
    }
    return out;
}

}  // namespace

TEST_F(TextTablesTest, DialogTexts) {
    const TEXTTABLE table[] = {
        {0, 10001, nullptr},                  // the caption
        {IDC_GW_LABEL, 10005, nullptr},
        {IDC_GW_CHECK, 0, "Heat & cool"},     // a fixed text
        {IDC_GW_RADIO1, 99999, nullptr},      // no such text
        {IDC_GW_MISSING, 10006, nullptr},     // no such control: nothing happens
        {0, 0, nullptr},
    };
    EXPECT_EQ(TextAPI_DialogTexts(texts, dlg, table), 0);
    EXPECT_EQ(WindowText(dlg), "Supply air temperature");
    EXPECT_EQ(Text(IDC_GW_LABEL), "Increase airflow");
    EXPECT_EQ(Text(IDC_GW_CHECK), "Heat & cool");
    EXPECT_EQ(Text(IDC_GW_RADIO1), "dialogstr(99999) not found");
    // In German, with the ampersands shown as they are.
    TextAPI_SetLng(texts, 1513);
    TextAPI_SetMode(texts, TEXTAPI_MODE_AMPERSAND, 1);
    EXPECT_EQ(TextAPI_DialogTexts(texts, dlg, table), 0);
    EXPECT_EQ(WindowText(dlg), "Zulufttemperatur");
    EXPECT_EQ(Text(IDC_GW_CHECK), "Heat && cool");
    // A long text with ampersands stays within 255 characters.
    const std::string many(200, '&');
    const TEXTTABLE longOne[] = {{IDC_GW_TEXT, 0, many.c_str()}, {0, 0, nullptr}};
    TextAPI_DialogTexts(texts, dlg, longOne);
    EXPECT_EQ(Text(IDC_GW_TEXT), std::string(254, '&'));
    // With the missing-text policy of an empty text, that is shown.
    TextAPI_SetMode(texts, TEXTAPI_MODE_MISSING, 1);
    TextAPI_DialogTexts(texts, dlg, table);
    EXPECT_EQ(Text(IDC_GW_RADIO1), "");

    const TEXTTABLE empty[] = {{0, 0, nullptr}};
    SetWindowTextA(dlg, "kept");
    EXPECT_EQ(TextAPI_DialogTexts(texts, dlg, empty), 0);
    EXPECT_EQ(TextAPI_DialogTexts(texts, dlg, nullptr), -1301);
    plibtest::ReportModes quiet(LOGMODE_SILENT);
    EXPECT_EQ(TextAPI_DialogTexts(texts + 1000, dlg, table), 0);  // a bad handle: reported, nothing touched
    EXPECT_EQ(WindowText(dlg), "kept");
}

TEST_F(TextTablesTest, MenuTextsByCommandAndPopupKey) {
    // The menu bar: a file popup (New, a grayed Open, a separator, Exit), a second popup holding an
    // inner popup and an item, and a third popup.
    auto build = [] {
        HMENU bar = CreateMenu(), file = CreatePopupMenu(), second = CreatePopupMenu(), inner = CreatePopupMenu(),
              third = CreatePopupMenu();
        AppendMenuA(file, MF_STRING, 100, "new");
        AppendMenuA(file, MF_STRING | MF_GRAYED, 101, "open");
        AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(file, MF_STRING, 103, "exit");
        AppendMenuA(inner, MF_STRING, 110, "contents");
        AppendMenuA(second, MF_POPUP, reinterpret_cast<UINT_PTR>(inner), "inner");
        AppendMenuA(second, MF_STRING, 111, "about");
        AppendMenuA(third, MF_STRING, 120, "x");
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "file");
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(second), "second");
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(third), "third");
        return bar;
    };
    const TEXTTABLE table[] = {
        {-1, 82600, nullptr}, {100, 80008, nullptr}, {101, 82605, nullptr}, {103, 82607, nullptr},
        {-2, 82603, nullptr}, {-21, 30017, nullptr}, {110, 82614, nullptr}, {111, 99999, nullptr},
        {120, 0, "never"},  // inside the third popup, which has no entry
        {0, 0, nullptr},
    };
    HMENU bar = build();
    EXPECT_EQ(TextAPI_MenuTexts(texts, bar, table), 0);
    EXPECT_EQ(Dump(bar), "&File[&New &Open(g) - E&xit] &Help[&Documents[&Contents] menustr(99999) not found] third[x]");
    DestroyMenu(bar);
    // Without an entry for the second popup neither it nor anything inside it changes.
    TEXTTABLE withoutSecond[sizeof table / sizeof table[0]];
    int n = 0;
    for (const TEXTTABLE& e : table)
        if (e.id != -2) withoutSecond[n++] = e;
    bar = build();
    TextAPI_SetLng(texts, 1513);
    EXPECT_EQ(TextAPI_MenuTexts(texts, bar, withoutSecond), 0);
    EXPECT_EQ(Dump(bar), "&Datei[&Neu \xd6&ffnen(g) - &Beenden] second[inner[contents] about] third[x]");
    EXPECT_EQ(TextAPI_MenuTexts(texts, bar, nullptr), -1401);
    EXPECT_EQ(TextAPI_MenuTexts(texts, nullptr, table), 0);
    DestroyMenu(bar);
}

namespace {

// The values dialog with tool tips: every message goes to ToolTip_HandleMsg first.
HTEXTAPI tipTexts = 0;
std::string lastTip;
const TEXTTABLE kTips[] = {
    {IDC_GW_TEXT, 10005, nullptr},
    {IDC_GW_LABEL, 10006, nullptr},  // its class is "Static", not "STATIC": it gets a tool
    {IDC_GW_CHECK, 0, "Fixed tip"},
    {0, 0, nullptr},
};

INT_PTR CALLBACK TippedDialog(HWND d, UINT m, WPARAM wp, LPARAM lp) {
    ToolTip_HandleMsg(d, m, wp, lp, tipTexts, kTips);
    if (m == WM_NOTIFY && reinterpret_cast<NMHDR*>(lp)->code == TTN_GETDISPINFOA) {
        const char* text = reinterpret_cast<NMTTDISPINFOA*>(lp)->lpszText;
        lastTip = text ? text : "<null>";
    }
    return m == WM_INITDIALOG;
}

HWND TipOf(HWND dialog) {
    struct Find {
        HWND owner, tip;
    } find{dialog, nullptr};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND w, LPARAM p) -> BOOL {
            auto* f = reinterpret_cast<Find*>(p);
            char cls[64] = "";
            GetClassNameA(w, cls, sizeof cls);
            if (std::string(cls) == TOOLTIPS_CLASSA && GetWindow(w, GW_OWNER) == f->owner) f->tip = w;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&find));
    return find.tip;
}

}  // namespace

TEST_F(TextTablesTest, ToolTipsAskTheTextDatabase) {
    tipTexts = texts;
    HWND tipped = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_GWDLG_VALUES), nullptr, TippedDialog, 0);
    ShowWindow(tipped, SW_SHOW);
    HWND tip = TipOf(tipped);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 3);
    winport::user32::UseTestClock(true);
    struct Case {
        int control;
        const char* text;
    } cases[] = {{IDC_GW_TEXT, "Increase airflow"}, {IDC_GW_CHECK, "Fixed tip"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        lastTip.clear();
        winport::user32::MoveMouse(GetDlgItem(tipped, c.control), 3, 3);
        winport::user32::ProcessMessages();
        winport::user32::AdvanceClock(SendMessageA(tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0) + 10);
        winport::user32::ProcessMessages();
        EXPECT_EQ(lastTip, c.text);
        EXPECT_TRUE(IsWindowVisible(tip));
        winport::user32::AdvanceClock(SendMessageA(tip, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0) + 10);
        winport::user32::ProcessMessages();
    }
    winport::user32::UseTestClock(false);
    // The label's tool (a static control lets the mouse through, so it is asked directly); a
    // control without an entry gets no answer; other messages are left alone.
    NMTTDISPINFOA request{};
    request.hdr.hwndFrom = tip;
    request.hdr.idFrom = reinterpret_cast<UINT_PTR>(GetDlgItem(tipped, IDC_GW_LABEL));
    request.hdr.code = TTN_GETDISPINFOA;
    request.lpszText = request.szText;
    ToolTip_HandleMsg(tipped, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&request), texts, kTips);
    EXPECT_STREQ(request.lpszText, "Decrease airflow");
    request.hdr.idFrom = reinterpret_cast<UINT_PTR>(GetDlgItem(tipped, IDC_GW_NUMBER));
    request.lpszText = request.szText;
    ToolTip_HandleMsg(tipped, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&request), texts, kTips);
    EXPECT_EQ(request.lpszText, request.szText);
    ToolTip_HandleMsg(tipped, WM_COMMAND, 0, 0, texts, kTips);
    DestroyWindow(tipped);
    EXPECT_FALSE(IsWindow(tip));  // it goes with its dialog
}

TEST_F(TextTablesTest, TextsInUtf16) {
    WCHAR out[32];
    EXPECT_EQ(TextAPI_StrLngUnicode(texts, 1512, 10001, out, 5), 4);  // "Supply air temperature" cut
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(out)), u"Supp");
    EXPECT_EQ(out[4], 0);
    EXPECT_EQ(TextAPI_StrLngUnicode(texts, 1513, 10005, out, 32), 17);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(out)), u"Luftmenge erh\u00f6hen");
    EXPECT_EQ(TextAPI_StrLngUnicode(texts, 1512, 10001, nullptr, 5), -1);
    EXPECT_EQ(TextAPI_StrLngUnicode(texts, 1512, 99999, out, 32), -1);  // no such text (mode 0: none)
    EXPECT_EQ(out[0], 0);
}
