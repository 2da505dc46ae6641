// Owner-drawn push buttons, the GWSTATIC control, the shade windows and gray cells: requests for
// other controls left alone, the layouts and states of a button with a bitmap or a 32-bit icon as
// a picture, the static
// control's record, and the frame colours pixel by pixel.
#include <gtest/gtest.h>

#include "PLib/gwownerdraw.h"
#include "PLib/gwpenbrush.h"
#include "PLib/gwstate.h"
#include "gwdraw_test_support.h"
#include "plib_test_support.h"

#include <zeftest/canvas.h>
#include <zeftest/windows.h>

#include <string>

namespace {

const COLORREF kWhite = RGB(255, 255, 255);

DRAWITEMSTRUCT Request(HDC dc, UINT type, UINT id, RECT r, UINT state) {
    DRAWITEMSTRUCT d{};
    d.CtlType = type;
    d.CtlID = id;
    d.itemAction = ODA_DRAWENTIRE;
    d.itemState = state;
    d.hDC = dc;
    d.rcItem = r;
    return d;
}

class GwOwnerDraw : public zeftest::TopWindowTest {
protected:
    void SetUp() override { gwinit(GetModuleHandleA(nullptr)); }
    void TearDown() override {
        zeftest::TopWindowTest::TearDown();
        gwinit(plibtest::NoModule());
    }
};

TEST_F(GwOwnerDraw, RequestsForOtherControlsAreLeftAlone) {
    zeftest::Canvas c(80, 30);
    HINSTANCE module = GetModuleHandleA(nullptr);
    RECT r{0, 0, 80, 30};
    DRAWITEMSTRUCT other = Request(c.dc, ODT_BUTTON, 7, r, 0), list = Request(c.dc, ODT_LISTBOX, 5, r, 0),
                   mine = Request(c.dc, ODT_BUTTON, 5, r, 0);
    EXPECT_EQ(DrawPushButtonIcon(5, &other, module, "GWDRAW_ICON", "OK", 0, 16, 16), 0);
    EXPECT_EQ(DrawPushButtonIcon(5, &list, module, "GWDRAW_ICON", "OK", 0, 16, 16), 0);
    EXPECT_EQ(DrawPushButtonBmp(5, &other, module, "GWDRAW_BUTTON", "OK", 0), 0);
    EXPECT_EQ(DrawPushButtonBmp(5, &mine, module, "NO_SUCH_BITMAP", "OK", 0), 0);
    EXPECT_EQ(DrawPushButtonIcon(5, &mine, module, "NO_SUCH_ICON", "OK", 0, 16, 16), 0);
    EXPECT_EQ(DrawPushButtonBmp(5, nullptr, module, "GWDRAW_BUTTON", "OK", 0), 0);
    EXPECT_EQ(c.Count(kWhite, r), 80 * 30);
    EXPECT_EQ(DrawPushButtonBmp(5, &mine, module, "GWDRAW_BUTTON", "OK", 0), 1);
    EXPECT_LT(c.Count(kWhite, r), 80 * 30);
    EXPECT_EQ(GetCurrentObject(c.dc, OBJ_PEN), GetStockObject(NULL_PEN));
    EXPECT_EQ(GetCurrentObject(c.dc, OBJ_BRUSH), GetStockObject(NULL_BRUSH));
}

TEST_F(GwOwnerDraw, ButtonsPicture) {
    zeftest::Canvas c(340, 120);
    HINSTANCE module = GetModuleHandleA(nullptr);
    struct Button {
        RECT r;
        int layout;
        UINT state;
        bool icon;
        const char* text;
    } buttons[] = {
        {{5, 5, 105, 35}, GWBUTTON_PICTURE_LEFT, 0, false, "Left"},
        {{115, 5, 215, 35}, GWBUTTON_PICTURE_RIGHT, ODS_FOCUS, true, "Right"},
        {{225, 5, 335, 35}, GWBUTTON_PICTURE_LEFT | GWBUTTON_FONT_FIXED, ODS_SELECTED, false, "Pressed"},
        {{5, 45, 105, 115}, GWBUTTON_PICTURE_ABOVE, 0, true, "Above"},
        {{115, 45, 215, 115}, GWBUTTON_PICTURE_BELOW | GWBUTTON_FONT_SYSTEM, 0, false, "Below"},
        {{225, 45, 335, 115}, GWBUTTON_PICTURE_ABOVE, ODS_DISABLED, true, "Disabled"},
    };
    for (const Button& b : buttons) {
        DRAWITEMSTRUCT d = Request(c.dc, ODT_BUTTON, 9, b.r, b.state);
        int drew = b.icon ? DrawPushButtonIcon(9, &d, module, "GWDRAW_ICON", b.text, b.layout, 16, 16)
                          : DrawPushButtonBmp(9, &d, module, "GWDRAW_BUTTON", b.text, b.layout);
        EXPECT_EQ(drew, 1) << b.text;
    }
    // The picture of the first button sits 3 pixels in from the left, centred on the middle.
    // (the middle of 5..34 is 19).
    EXPECT_EQ(c.At(5 + 3, 19 - 8), RGB(0, 0, 0));  // its dark border, top-left corner
    EXPECT_EQ(c.At(5 + 3 + 1, 19 - 8 + 1), RGB(200, 230, 200));
    // Pressed: everything one pixel right and down.
    EXPECT_EQ(c.At(225 + 3 + 1, 19 - 8 + 1), RGB(0, 0, 0));
    EXPECT_EQ(c.At(225 + 3 + 1 + 1, 19 - 8 + 1 + 1), RGB(200, 230, 200));
    EXPECT_EQ(c.At(5, 5), GetSysColor(COLOR_WINDOWFRAME));  // the outline
    // The 32-bit icon drawn with its alpha: the picture of the second button sits at the right
    // (x 197 = 214 - 16 - 1, y 11); its transparent corner shows the face, its border and check
    // mark their own colours, not black all over.
    EXPECT_EQ(c.At(197, 11), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(c.At(198, 11), RGB(0, 0, 0));
    EXPECT_EQ(c.At(198, 12), RGB(200, 230, 200));
    EXPECT_EQ(c.At(197 + 12, 11 + 5), RGB(0, 150, 0));
    // Above the text: centred on 54, three pixels below the top.
    EXPECT_EQ(c.At(46, 48), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(c.At(47, 49), RGB(200, 230, 200));
    zeftest::ExpectPicture(c, gwdrawtest::Expected("gwdraw_buttons"), "gwdraw_buttons", 0.005, gwdrawtest::Update());
}

TEST_F(GwOwnerDraw, StaticControl) {
    ASSERT_NE(gwstatic_register_class(), 0);
    HWND top = MakeTopWindow("GwOwnerDrawTop", DefWindowProcA, "static", WS_OVERLAPPEDWINDOW, 300, 120);
    HWND s = CreateWindowA("GWSTATIC", "First", WS_CHILD | WS_VISIBLE, 10, 10, 200, 30, top, (HMENU)(INT_PTR)40,
                           GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(s, nullptr);
    char text[300] = "";
    GetWindowTextA(s, text, sizeof text);
    EXPECT_STREQ(text, "First");
    const std::string longText(250, 'w');
    EXPECT_EQ(gwstatic_set_txt(top, 40, longText.c_str()), 0);
    EXPECT_EQ(GetWindowTextA(s, text, sizeof text), 199);  // the first 199 are kept
    EXPECT_EQ(std::string(text), longText.substr(0, 199));
    SetWindowTextA(s, "Through the message");
    GetWindowTextA(s, text, sizeof text);
    EXPECT_STREQ(text, "Through the message");
    EXPECT_EQ(gwstatic_set_txtcolor(top, 40, RGB(200, 0, 0)), RGB(200, 0, 0));
    EXPECT_EQ(gwstatic_set_bkgcolor(top, 40, RGB(255, 255, 200)), 0);
    EXPECT_NE(gwstatic_create_font(top, 40, 16, FW_BOLD, 0, 0, "Arial"), 0);
    EXPECT_NE(gwstatic_create_font(top, 40, 14, FW_NORMAL, 1, 0, "Arial"), 0);  // the first font goes
    // Controls that are missing or of another class.
    EXPECT_EQ(gwstatic_set_txt(top, 41, "x"), -1);
    EXPECT_EQ(gwstatic_set_txtcolor(top, 41, 0), CLR_INVALID);
    EXPECT_EQ(gwstatic_create_font(top, 41, 14, 400, 0, 0, "Arial"), 0);
    HWND plain = CreateWindowA("STATIC", "plain", WS_CHILD, 0, 50, 50, 20, top, (HMENU)(INT_PTR)42, nullptr, nullptr);
    EXPECT_EQ(gwstatic_set_txt(top, 42, "x"), -1);
    DestroyWindow(plain);

    // Painted: background, sunken frame, text from 4 pixels in.
    UpdateWindow(s);
    const std::string png = zeftest::TempFolder() + "/gwdraw_static.png";
    ASSERT_TRUE(winport::WriteWindowToPNG(s, png.c_str()));
    DestroyWindow(s);  // the record, its font and brush go with it
}

TEST_F(GwOwnerDraw, ShadeWindowsAndGrayCells) {
    ASSERT_NE(gwregisterJshade(), 0);
    HWND top = MakeTopWindow("GwOwnerDrawTop", DefWindowProcA, "shades", WS_OVERLAPPEDWINDOW, 200, 120);
    HWND a = CreateWindowA("JSHADEA", "", WS_CHILD | WS_VISIBLE, 10, 10, 60, 40, top, nullptr, nullptr, nullptr);
    HWND b = CreateWindowA("JSHADEB", "", WS_CHILD | WS_VISIBLE, 90, 10, 60, 40, top, nullptr, nullptr, nullptr);
    ASSERT_TRUE(a && b);
    UpdateWindow(top);
    const std::string png = zeftest::TempFolder() + "/gwdraw_shades.png";
    ASSERT_TRUE(winport::WriteWindowToPNG(top, png.c_str()));

    const COLORREF face = GetSysColor(COLOR_BTNFACE), shadow = GetSysColor(COLOR_BTNSHADOW),
                   light = GetSysColor(COLOR_BTNHIGHLIGHT);
    zeftest::Canvas c(60, 40);
    RECT cell{2, 2, 30, 20};
    gwgraycell(c.dc, &cell, 3);
    EXPECT_EQ(c.At(10, 2), light);   // top edge
    EXPECT_EQ(c.At(2, 10), light);   // left edge
    EXPECT_EQ(c.At(30, 10), shadow);  // right edge, included
    EXPECT_EQ(c.At(10, 20), shadow);  // bottom edge, included
    EXPECT_EQ(c.At(10, 5), shadow);   // the inner, sunken frame: top in shadow
    EXPECT_EQ(c.At(27, 10), light);   // and its right in highlight
    EXPECT_EQ(c.At(15, 12), face);
    EXPECT_EQ(c.At(31, 21), kWhite);
    RECT hollow{35, 2, 55, 20};
    gwgrayhollow(c.dc, &hollow);
    EXPECT_EQ(c.At(35, 10), shadow);
    EXPECT_EQ(c.At(45, 2), shadow);
    EXPECT_EQ(c.At(45, 20), light);
    EXPECT_EQ(c.At(55, 10), light);
    EXPECT_EQ(c.At(45, 10), kWhite);  // only the frame
    gwgraycell(c.dc, nullptr, 1);
    gwgrayhollow(nullptr, &hollow);
    gwrelease();
}

}  // namespace
