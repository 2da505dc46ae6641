// Multi-column list boxes: the header's column positions and font, a change of width, refusals
// of other classes and too many columns, text shortened to a column, and items drawn in their
// columns as a picture.
#include <gtest/gtest.h>

#include "PLib/gwdyntemplate.h"
#include "PLib/gwmclb.h"
#include "PLib/MemoryTrack.h"
#include "PLib/gwstate.h"
#include "gwdraw_test_support.h"
#include "plib_test_support.h"

#include <zeftest/boxes.h>
#include <zeftest/canvas.h>

#include <cstring>
#include <string>

namespace {

// The fixture builds a real dialog holding a header, a list box and a static control that serves
// as the wrong class. Tests set up the header with relative column widths and read back the pixel
// positions it worked out. The drawing test then sends hand-made draw requests to a canvas and
// looks for the column lines at those same positions. Header setup has to come before reading
// positions or drawing items.
const int kList = 100, kHeader = 101, kOther = 102;

// A dialog of an owner-drawn list box and its header above it, the header 412 pixels wide and one
// pixel right of the list box, so that positions read the same in both.
class GwMclb : public ::testing::Test {
protected:
    HWND dlg = nullptr;
    // The header's window class must be registered before the dialog is created, since the
    // template names it.
    void SetUp() override {
        gwinit(GetModuleHandleA(nullptr));
        gwLBheader_register();
        DLGTEMPLATE* t = createdyndlg(WS_POPUP, 0, 3, 0, 0, 300, 200, nullptr, 0, nullptr, 0, "lists", nullptr, 0);
        ASSERT_TRUE(t);
        CONTROL("", kHeader, "GWLBHDR", WS_CHILD, 0, 0, 10, 10);
        CONTROL("", kList, "LISTBOX", LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | WS_BORDER, 0, 20, 10, 10);
        CONTROL("", kOther, "STATIC", WS_CHILD, 0, 0, 10, 10);
        dlg = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), t, nullptr,
                                         [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0);
        // The template is no longer needed once the dialog has been created, and freeing it ahead
        // of the assertion releases it on failure too.
        MT_Free(t, __FILE__, __LINE__);
        ASSERT_NE(dlg, nullptr);
        // Set in pixels, because template sizes are in dialog units that vary with the font. The
        // list box's border takes one pixel, so its inside starts at x = 11, where the header
        // starts.
        MoveWindow(GetDlgItem(dlg, kList), 10, 40, 413, 120, FALSE);
        MoveWindow(GetDlgItem(dlg, kHeader), 11, 10, 412, 30, FALSE);
    }
    void TearDown() override {
        // TearDown also runs when an assertion stops SetUp early, so there may be no dialog yet.
        if (dlg) DestroyWindow(dlg);
        gwinit(plibtest::NoModule());
    }
};

TEST_F(GwMclb, ColumnPositionsAndFont) {
    // Relative widths adding up to 40. At scale 10 the second column starts at 10 x 10 + 4 = 104
    // and the third at 104 + 20 x 10 + 4 = 308.
    const signed char widths[] = {10, 20, 10};
    ASSERT_EQ(gwLBheader_init(dlg, kHeader, "Code|Name\\long|Size", widths, 3), 0);
    int pos[GWLBHDR_MAX_COLUMNS] = {0}, columns = 0;
    HFONT font = nullptr;
    ASSERT_EQ(gwLBheader_getinfo(dlg, kHeader, pos, &columns, &font), 0);
    EXPECT_EQ(columns, 3);
    EXPECT_EQ(pos[0], 0);
    EXPECT_EQ(pos[1], 104);  // scale (412 - 4 x 3) / 40 = 10
    EXPECT_EQ(pos[2], 308);
    ASSERT_NE(font, nullptr);
    LOGFONTA lf;
    GetObjectA(font, sizeof lf, &lf);
    // The character width is that of the system font but at most 10: a base width of 8 gives a
    // font 8 wide and 16 high.
    const int cw = std::min(10, (int)LOWORD(GetDialogBaseUnits()));
    EXPECT_EQ(lf.lfWidth, cw);
    EXPECT_EQ(lf.lfHeight, 2 * cw);
    EXPECT_STREQ(lf.lfFaceName, "Courier New");

    // A new width: positions from the fractions, the font made again.
    SendMessageA(GetDlgItem(dlg, kHeader), GWLBHDR_SETWIDTH, 824, 0);
    gwLBheader_getinfo(dlg, kHeader, pos, &columns, &font);
    // 104 / 412 of 824 is 208. Working out a whole scale anew would give (824 - 12) / 40 = 20 and
    // a start of 204 instead.
    EXPECT_EQ(pos[1], 208);
    EXPECT_EQ(pos[2], 616);

    // Set up again: new titles, one column; the variable-pitch font.
    ASSERT_EQ(gwLBheader_init_ansivar(dlg, kHeader, "All", widths, 1), 0);
    gwLBheader_getinfo(dlg, kHeader, pos, &columns, &font);
    EXPECT_EQ(columns, 1);
    GetObjectA(font, sizeof lf, &lf);
    EXPECT_STREQ(lf.lfFaceName, "MS Sans Serif");
}

TEST_F(GwMclb, RefusedHeaders) {
    const signed char widths[21] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    // In place before the first refusal, since a real message box would wait for someone to click
    // it.
    zeftest::BoxCatcher boxes;
    EXPECT_EQ(gwLBheader_init(dlg, kOther, "a", widths, 1), -1);
    EXPECT_EQ(boxes.Last(), "Noncompatible listboxheaderclass!");
    // Values that are neither zero nor null, so that the checks below prove that a refusal resets
    // both outputs.
    int columns = 9;
    HFONT font = reinterpret_cast<HFONT>(1);
    EXPECT_EQ(gwLBheader_getinfo(dlg, kOther, nullptr, &columns, &font), -1);
    EXPECT_EQ(columns, 0);
    EXPECT_EQ(font, nullptr);
    EXPECT_EQ(gwLBheader_getinfo(dlg, 555, nullptr, &columns, nullptr), -1);  // no such control: no box
    EXPECT_EQ(boxes.boxes.size(), 2u);
    ASSERT_EQ(gwLBheader_init(dlg, kHeader, "a|b", widths, 2), 0);
    // Too many columns return 0, unlike the -1 for a wrong class, so the box and the unchanged
    // header are the only signs of the refusal.
    EXPECT_EQ(gwLBheader_init(dlg, kHeader, "many", widths, 21), 0);
    EXPECT_EQ(boxes.Last(), "Too many listboxheadercolumns!");
    gwLBheader_getinfo(dlg, kHeader, nullptr, &columns, nullptr);
    EXPECT_EQ(columns, 2);  // nothing changed
}

TEST_F(GwMclb, TextShortenedToAColumn) {
    zeftest::Canvas c(10, 10);
    SelectObject(c.dc, GetStockObject(ANSI_VAR_FONT));
    // Measures in the same device context and font that gwsettextwidth is given, so the limits
    // below hold for whatever font is installed.
    auto width = [&](const char* s) {
        SIZE z;
        GetTextExtentPoint32A(c.dc, s, (int)strlen(s), &z);
        return (int)z.cx;
    };
    char two[] = "Wm";
    gwsettextwidth(c.dc, two, 1);
    EXPECT_STREQ(two, "Wm");  // never below two characters
    char fits[] = "short";
    // One pixel more than the text needs, so it counts as fitting.
    gwsettextwidth(c.dc, fits, width("short") + 1);
    EXPECT_STREQ(fits, "short");
    char longer[] = "a rather long product name";
    const int max = width("a rather");
    // The text is shortened in place, which is why these tests use arrays and not string literals.
    gwsettextwidth(c.dc, longer, max);
    EXPECT_LT(width(longer), max);
    EXPECT_EQ(longer[strlen(longer) - 1], '>');
    // Without the closing '>' the rest must be an unchanged beginning of the name.
    EXPECT_EQ(std::string("a rather long product name").find(std::string(longer, strlen(longer) - 1)), 0u);
    char tiny[] = "abcdef";
    // Even with no room at all, one character and the mark remain.
    gwsettextwidth(c.dc, tiny, 0);
    EXPECT_STREQ(tiny, "a>");
}

TEST_F(GwMclb, ItemsPicture) {
    const signed char widths[] = {8, 20, 8};
    ASSERT_EQ(gwLBheader_init(dlg, kHeader, "Code|Name\\and text|Size", widths, 3), 0);
    HWND list = GetDlgItem(dlg, kList);
    // \1 separates the columns. The literal is split before 125 because an octal escape takes up
    // to three digits: "\1125" would read as \112 followed by 5. "\180" needs no split, as 8 is
    // not an octal digit.
    const char* items[] = {"TSD-100\1Supply diffuser\2round, white\1" "125",
                           "Only one column, no separator at all",
                           "TEV-80\1Exhaust valve with a name far too long for its column\180",
                           "\1\1empty first two"};
    // The list box has no LBS_SORT, so the items keep this order and their index can serve as
    // itemID below.
    for (const char* t : items) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
    zeftest::Canvas c(420, 4 * 34);
    // One row for each look: the second item is selected, the third has the focus, the others are
    // plain.
    for (int i = 0; i < 4; ++i) {
        DRAWITEMSTRUCT d{};
        d.CtlType = ODT_LISTBOX;
        d.CtlID = kList;
        d.itemID = (UINT)i;
        d.itemAction = ODA_DRAWENTIRE;
        d.itemState = i == 1 ? ODS_SELECTED : i == 2 ? ODS_FOCUS : 0;
        d.hwndItem = list;
        d.hDC = c.dc;
        d.rcItem = RECT{0, 34 * i, 413, 34 * i + 34};
        gwLB_drawitem(dlg, &d);
    }
    DRAWITEMSTRUCT button{};
    button.CtlType = ODT_BUTTON;
    button.hDC = c.dc;
    // The request covers the whole canvas, so anything drawn for it would spoil the picture
    // compared below.
    button.rcItem = RECT{0, 0, 420, 136};
    gwLB_drawitem(dlg, &button);  // not a list box: ignored
    // The column lines in the button-face colour.
    int pos[GWLBHDR_MAX_COLUMNS] = {0}, columns = 0;
    gwLBheader_getinfo(dlg, kHeader, pos, &columns, nullptr);
    // pos[1] and pos[2] mean something only if the header really has three columns.
    ASSERT_EQ(columns, 3);
    // y = 30 lies in the first row, which spans 0 to 33. The header's positions serve directly as
    // x in the canvas.
    EXPECT_EQ(c.At(pos[1], 30), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(c.At(pos[2], 30), GetSysColor(COLOR_BTNFACE));
    zeftest::ExpectPicture(c, gwdrawtest::Expected("gwdraw_listbox"), "gwdraw_listbox", 0.005, gwdrawtest::Update());
    const std::string png = zeftest::TempFolder() + "/gwdraw_listbox_dialog.png";
    ShowWindow(dlg, SW_SHOW);
    UpdateWindow(dlg);
    // Only the writing is checked here; the image is not compared with a stored one.
    EXPECT_TRUE(winport::WriteWindowToPNG(dlg, png.c_str()));
}

}  // namespace
