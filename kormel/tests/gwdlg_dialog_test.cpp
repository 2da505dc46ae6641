// Services for dialog windows: the modeless register that serves keyboard navigation to the
// registered dialogs, modal dialogs in a face and size chosen at run time (the template rewrite
// checked byte by byte), anchored controls and control colours.
#include "gwdlg_test_support.h"
#include "plib_test_support.h"

#include "PLib/internal/DialogFontTemplate.h"

#include <cstring>
#include <string>
#include <vector>

using gwdlgtest::Person;
using gwdlgtest::QuietDialog;

namespace {

HWND OpenValues(DLGPROC procedure = QuietDialog, LPARAM param = 0) {
    HWND d = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_GWDLG_VALUES), nullptr, procedure, param);
    ShowWindow(d, SW_SHOW);
    return d;
}

// Reads the thread's messages the way the desktop program's loop does: each is offered to the
// modeless register first. Returns how many the register took.
int PumpThroughRegister() {
    int taken = 0;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (Modeless_IsDialogMessage(&msg)) {
            ++taken;
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return taken;
}

}  // namespace

TEST(GwModeless, TheRegisterServesKeyboardNavigation) {
    HWND first = OpenValues(), second = OpenValues();
    ASSERT_EQ(Modeless_Add(first), 1);
    ASSERT_EQ(Modeless_Add(second), 1);
    // Tab in the second dialog moves to its next control.
    SetActiveWindow(second);
    SetFocus(GetDlgItem(second, IDC_GW_NUMBER));
    winport::user32::PressKey(VK_TAB);
    EXPECT_GT(PumpThroughRegister(), 0);
    EXPECT_EQ(GetFocus(), GetDlgItem(second, IDC_GW_TEXT));
    // Once removed, its keys are no longer the register's: Tab reaches the edit field itself.
    EXPECT_EQ(Modeless_Del(second), 1);
    EXPECT_EQ(Modeless_Del(second), 0);
    PumpThroughRegister();
    winport::user32::PressKey(VK_TAB);
    EXPECT_EQ(PumpThroughRegister(), 0);
    EXPECT_EQ(GetFocus(), GetDlgItem(second, IDC_GW_TEXT));
    EXPECT_EQ(Modeless_Add(nullptr), 0);
    EXPECT_EQ(Modeless_Del(nullptr), 0);
    EXPECT_EQ(Modeless_IsDialogMessage(nullptr), 0);
    EXPECT_EQ(Modeless_Del(first), 1);
    DestroyWindow(first);
    DestroyWindow(second);
    winport::user32::ProcessMessages();
}

TEST(GwModeless, AThousandSlots) {
    HWND dialog = OpenValues();
    HWND late = OpenValues();
    // One window may stand in many slots; the 1001st registration is refused.
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(Modeless_Add(dialog), 1) << i;
    EXPECT_EQ(Modeless_Add(late), 0);
    SetActiveWindow(late);
    SetFocus(GetDlgItem(late, IDC_GW_NUMBER));
    PumpThroughRegister();
    winport::user32::PressKey(VK_TAB);
    PumpThroughRegister();  // the refused dialog is not served: its edit field keeps the focus
    EXPECT_EQ(GetFocus(), GetDlgItem(late, IDC_GW_NUMBER));
    // Removing one registration of a window registered twice leaves it served.
    EXPECT_EQ(Modeless_Del(dialog), 1);
    SetActiveWindow(dialog);
    SetFocus(GetDlgItem(dialog, IDC_GW_NUMBER));
    winport::user32::PressKey(VK_TAB);
    EXPECT_GT(PumpThroughRegister(), 0);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_GW_TEXT));
    while (Modeless_Del(dialog)) {
    }
    DestroyWindow(dialog);
    DestroyWindow(late);
    winport::user32::ProcessMessages();
}

namespace {

// A small standard template: header, menu, class and title elements, an optional font block,
// and one item, written the way a resource compiler writes it.
struct TemplateBytes {
    std::vector<BYTE> bytes;
    void W(WORD w) {
        bytes.push_back(BYTE(w));
        bytes.push_back(BYTE(w >> 8));
    }
    void D(DWORD d) {
        W(WORD(d));
        W(WORD(d >> 16));
    }
    void Text(const char* s) {
        for (; *s; ++s) W(BYTE(*s));
        W(0);
    }
    void Align() {
        while (bytes.size() % 4) bytes.push_back(0);
    }
};

TemplateBytes Header(DWORD style) {
    TemplateBytes t;
    t.D(style);
    t.D(0);
    t.W(1);
    t.W(10), t.W(20), t.W(100), t.W(50);
    t.W(0);          // no menu
    t.W(0xFFFF), t.W(0x8002);  // an ordinal class
    t.Text("Ti");    // the title
    return t;
}

void Item(TemplateBytes* t) {
    t->Align();
    t->D(WS_CHILD | WS_VISIBLE);
    t->D(0);
    t->W(5), t->W(5), t->W(40), t->W(12);
    t->W(7);
    t->W(0xFFFF), t->W(0x0081);  // edit
    t->Text("x");
    t->W(0);
}

}  // namespace

TEST(GwDialogFont, TemplateRewrittenByteForByte) {
    const DWORD style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
    // Without a font block: the block and the flag are added.
    TemplateBytes plain = Header(style);
    const size_t headerEnd = plain.bytes.size();  // 18 + 2 + 4 + 6 = 30
    Item(&plain);
    TemplateBytes expected = Header(style | DS_SETFONT);
    expected.W(12);
    expected.Text("Arial");  // 2 + 12 bytes: now at 44, on a multiple of 4
    Item(&expected);
    expected.bytes.resize(plain.bytes.size() + (2 * 5 + 4) - 0 + 2, 0);
    std::vector<BYTE> out;
    ASSERT_TRUE(kormel::plib::RewriteDialogFont(plain.bytes.data(), plain.bytes.size(), "Arial", 12, &out));
    EXPECT_EQ(headerEnd, 30u);
    EXPECT_EQ(out, expected.bytes);

    // With a font block: it is replaced, the item unchanged.
    TemplateBytes withFont = Header(style | DS_SETFONT);
    withFont.W(8);
    withFont.Text("MS Sans Serif");
    const size_t oldBlock = withFont.bytes.size() - headerEnd;
    Item(&withFont);
    TemplateBytes replaced = Header(style | DS_SETFONT);
    replaced.W(9);
    replaced.Text("Tahoma");
    Item(&replaced);
    replaced.bytes.resize(withFont.bytes.size() + (2 * 6 + 4) - oldBlock + 2, 0);
    ASSERT_TRUE(kormel::plib::RewriteDialogFont(withFont.bytes.data(), withFont.bytes.size(), "Tahoma", 9, &out));
    EXPECT_EQ(out, replaced.bytes);

    // Refused: the extended form, and templates that end inside their header or elements.
    TemplateBytes extended;
    extended.W(1), extended.W(0xFFFF);
    extended.bytes.resize(40, 0);
    EXPECT_FALSE(kormel::plib::RewriteDialogFont(extended.bytes.data(), extended.bytes.size(), "Arial", 8, &out));
    EXPECT_TRUE(out.empty());
    for (size_t cut : {size_t(10), headerEnd - 1, headerEnd + 5}) {
        EXPECT_FALSE(kormel::plib::RewriteDialogFont(withFont.bytes.data(), cut, "Arial", 8, &out)) << cut;
    }
}

class GwDialogFontRegistry : public ::testing::Test {
protected:
    void SetUp() override { Reg_Init("ZefTest", "GwDialogFont", "1"); }
    void TearDown() override {
        Reg_Close();
        plibtest::DeleteKeyTree(HKEY_CURRENT_USER, "Software\\ZefTest\\GwDialogFont");
    }
    // Runs the values dialog with DialogBoxFont; returns the face and height of its font.
    std::pair<std::string, LONG> Run(const char* face, int size) {
        static LOGFONTA seen;
        seen = LOGFONTA{};
        Person person({[](HWND d) { winport::user32::ClickCenter(GetDlgItem(d, IDOK)); }});
        INT_PTR r = DialogBoxFont(nullptr, GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_GWDLG_VALUES),
                                  [](HWND d, UINT m, WPARAM wp, LPARAM) -> INT_PTR {
                                      if (m == WM_INITDIALOG) {
                                          HFONT f = reinterpret_cast<HFONT>(SendMessageA(d, WM_GETFONT, 0, 0));
                                          GetObjectA(f, sizeof seen, &seen);
                                          return TRUE;
                                      }
                                      if (m == WM_COMMAND && LOWORD(wp) == IDOK) EndDialog(d, 77);
                                      return FALSE;
                                  },
                                  face, size);
        EXPECT_EQ(r, 77);
        return {seen.lfFaceName, seen.lfHeight};
    }
};

TEST_F(GwDialogFontRegistry, FaceAndSizeFromArgumentsOrRegistry) {
    EXPECT_EQ(Run("Arial", 12), std::make_pair(std::string("Arial"), LONG(-16)));
    // Given both, the registry is neither read nor written.
    EXPECT_STREQ(Reg_GetStringAtt(nullptr, "Window Preferences\\Dialogs\\Font1.Name", "<none>"), "<none>");
    EXPECT_EQ(Reg_GetIntAtt(nullptr, "Window Preferences\\Dialogs\\Font1.Size", -1), -1);
    // Neither given and an empty registry: the defaults, written back.
    EXPECT_EQ(Run(nullptr, 0), std::make_pair(std::string("MS Sans Serif"), LONG(-13)));
    EXPECT_STREQ(Reg_GetStringAtt(nullptr, "Window Preferences\\Dialogs\\Font1.Name", ""), "MS Sans Serif");
    EXPECT_EQ(Reg_GetIntAtt(nullptr, "Window Preferences\\Dialogs\\Font1.Size", -1), 10);
    // The stored setting is used.
    Reg_SetStringAtt(nullptr, "Window Preferences\\Dialogs\\Font1.Name", "Courier New");
    Reg_SetIntAtt(nullptr, "Window Preferences\\Dialogs\\Font1.Size", 9);
    EXPECT_EQ(Run(nullptr, 0), std::make_pair(std::string("Courier New"), LONG(-12)));
    EXPECT_EQ(Run("Arial", 0).second, LONG(-12));
    // A missing template.
    EXPECT_EQ(DialogBoxFont(nullptr, GetModuleHandleA(nullptr), "NO_SUCH_DIALOG", QuietDialog, "Arial", 8), -1);
}

TEST(GwDialogAnchor, ControlsKeepTheirDistancesToAnchoredEdges) {
    static DLGCTLANCHOR table[] = {
        {IDC_GW_TEXT, 1, 1, 1, 0, {}},     // stretches with the width
        {IDC_GW_MEMO, 1, 1, 1, 1, {}},     // stretches both ways
        {IDOK, 0, 1, 1, 0, {}},            // moves with the right edge
        {IDCANCEL, 0, 0, 0, 1, {}},        // moves with the bottom edge
        {IDC_GW_NUMBER, 1, 1, 0, 0, {}},   // stays
        {0, 0, 0, 0, 0, {}},               // the dialog
        {-1, 0, 0, 0, 0, {}},
    };
    HWND d = OpenValues([](HWND d, UINT m, WPARAM wp, LPARAM lp) -> INT_PTR {
        DlgCtl_Anchor(d, m, wp, lp, table);
        return m == WM_INITDIALOG;
    });
    auto rect = [&](int id) {
        RECT r;
        GetWindowRect(GetDlgItem(d, id), &r);
        MapWindowPoints(nullptr, d, reinterpret_cast<POINT*>(&r), 2);
        return r;
    };
    const RECT text = rect(IDC_GW_TEXT), memo = rect(IDC_GW_MEMO), ok = rect(IDOK), cancel = rect(IDCANCEL),
               number = rect(IDC_GW_NUMBER);
    EXPECT_EQ(table[0].rect.left, text.left);
    RECT outer;
    GetWindowRect(d, &outer);
    // A minimised dialog moves nothing.
    SendMessageA(d, WM_SIZE, SIZE_MINIMIZED, 0);
    EXPECT_EQ(rect(IDC_GW_TEXT).right, text.right);
    SetWindowPos(d, nullptr, 0, 0, outer.right - outer.left + 40, outer.bottom - outer.top + 30, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(rect(IDC_GW_TEXT).left, text.left);
    EXPECT_EQ(rect(IDC_GW_TEXT).right, text.right + 40);
    EXPECT_EQ(rect(IDC_GW_TEXT).bottom, text.bottom);
    EXPECT_EQ(rect(IDC_GW_MEMO).right, memo.right + 40);
    EXPECT_EQ(rect(IDC_GW_MEMO).bottom, memo.bottom + 30);
    EXPECT_EQ(rect(IDC_GW_MEMO).top, memo.top);
    EXPECT_EQ(rect(IDOK).left, ok.left + 40);
    EXPECT_EQ(rect(IDOK).right - rect(IDOK).left, ok.right - ok.left);
    EXPECT_EQ(rect(IDCANCEL).top, cancel.top + 30);
    EXPECT_EQ(rect(IDCANCEL).left, cancel.left);
    EXPECT_EQ(rect(IDC_GW_NUMBER).right, number.right);
    EXPECT_EQ(rect(IDC_GW_NUMBER).top, number.top);
    DestroyWindow(d);
}

TEST(GwControlColours, OneCachedBrush) {
    HWND d = OpenValues();
    HDC dc = GetDC(d);
    const LPARAM text = reinterpret_cast<LPARAM>(GetDlgItem(d, IDC_GW_TEXT));
    const LPARAM number = reinterpret_cast<LPARAM>(GetDlgItem(d, IDC_GW_NUMBER));
    const WPARAM w = reinterpret_cast<WPARAM>(dc);
    EXPECT_EQ(CtlColor_SetColor(d, IDC_GW_TEXT, w, number, 0, RGB(255, 0, 0)), nullptr);  // another control
    HBRUSH red = CtlColor_SetColor(d, IDC_GW_TEXT, w, text, RGB(0, 0, 255), RGB(255, 0, 0));
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 255));
    EXPECT_EQ(GetBkColor(dc), RGB(255, 0, 0));
    EXPECT_EQ(CtlColor_SetColor(d, IDC_GW_TEXT, w, text, 0, RGB(255, 0, 0)), red);  // the same background
    // Alternating backgrounds: a new brush each time, the one before deleted.
    HBRUSH face = CtlColor_SetColor(d, IDC_GW_NUMBER, w, number, 0xFFFFFFFFu, 0xFFFFFFFFu);
    EXPECT_EQ(GetObjectType(red), 0u);
    EXPECT_EQ(GetTextColor(dc), GetSysColor(COLOR_BTNTEXT));
    EXPECT_EQ(GetBkColor(dc), GetSysColor(COLOR_BTNFACE));
    LOGBRUSH lb{};
    GetObjectA(face, sizeof lb, &lb);
    EXPECT_EQ(lb.lbColor, GetSysColor(COLOR_BTNFACE));
    HBRUSH again = CtlColor_SetColor(d, IDC_GW_TEXT, w, text, 0, RGB(255, 0, 0));
    EXPECT_EQ(GetObjectType(face), 0u);
    CtlColor_Close();
    EXPECT_EQ(GetObjectType(again), 0u);
    EXPECT_NE(CtlColor_SetColor(d, IDC_GW_TEXT, w, text, 0, RGB(255, 0, 0)), nullptr);  // made anew
    CtlColor_Close();
    ReleaseDC(d, dc);
    DestroyWindow(d);
}
