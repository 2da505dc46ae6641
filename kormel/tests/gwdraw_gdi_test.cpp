// The one-call GDI helpers: the sunken picture frame pixel by pixel, formatted text, fonts,
// lines and rectangles, and object selection.
#include <gtest/gtest.h>

#include "PLib/gwgdi.h"
#include "gwdraw_test_support.h"

#include <zeftest/canvas.h>

#include <string>

namespace {

// The helpers are checked in two ways. Where colours matter they draw into a canvas whose pixels
// are read back; where the calls matter they draw into a recording that lists the texts and lines
// it received. The tests also pin down who owns what: which object is left selected in the device
// context, and which handle the caller has to delete.
constexpr COLORREF kWhite = RGB(255, 255, 255);

TEST(GwGdi, DiagramFrameLines) {
    // Larger than the 100 by 50 frame, so that pixels just outside it can be shown to stay grey.
    zeftest::Canvas c(110, 60);
    // A grey background, so that the frame's white lines show.
    RECT all{0, 0, 110, 60};
    HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
    FillRect(c.dc, &all, grey);
    DeleteObject(grey);
    HPEN mine = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    HGDIOBJ old = SelectObject(c.dc, mine);
    EXPECT_EQ(DrawDiagramFrame(c.dc, RECT{0, 0, 100, 50}), 3);
    EXPECT_EQ(GetCurrentObject(c.dc, OBJ_PEN), mine);  // the caller's pen is back
    SelectObject(c.dc, old);
    DeleteObject(mine);

    // A COLORREF holds blue, green and red from the high byte down, so 0x99A8AC is red 0xAC, green
    // 0xA8 and blue 0x99.
    const COLORREF outerTL = 0x99A8AC, innerTL = 0x646F71, innerBR = 0xD8E9EC, grey0 = RGB(128, 128, 128);
    // The points sit mostly at line ends, where two colours meet and an error of one pixel shows:
    // column 0 has the outer colour down to y = 48 and is white at 49.
    struct Pixel {
        int x, y;
        COLORREF c;
    } pixels[] = {
        {0, 0, outerTL},  {0, 48, outerTL},  {98, 0, outerTL},  {1, 1, innerTL},   {1, 47, innerTL},
        {97, 1, innerTL}, {98, 1, innerBR},  {98, 47, innerBR}, {1, 48, innerBR},  {98, 48, innerBR},
        {99, 0, kWhite},  {99, 48, kWhite},  {99, 49, kWhite},  {50, 49, kWhite},  {0, 49, kWhite},
        {100, 49, grey0}, {100, 0, grey0},   {50, 50, grey0},   {2, 2, grey0},     {50, 25, grey0},
    };
    for (const Pixel& p : pixels) EXPECT_EQ(c.At(p.x, p.y), p.c) << p.x << "," << p.y;
    // The outer white lines run along x = 99 and y = 49.
    EXPECT_EQ(c.Count(kWhite, RECT{99, 0, 100, 50}), 50);
    EXPECT_EQ(c.Count(kWhite, RECT{0, 49, 100, 50}), 100);
    EXPECT_EQ(c.Count(kWhite, all), 149);  // the two meet at (99, 49)
}

TEST(GwGdi, FormattedText) {
    gwdrawtest::Recording r = gwdrawtest::Record([](HDC dc) {
        EXPECT_EQ(gwtxt(dc, 5, 6, "%s", ""), 0);  // an empty text draws nothing
        EXPECT_EQ(gwtxt(dc, 5, 6, nullptr), 0);
        // The precision comes from the argument list: 2 turns 3.14159 into "3.14".
        EXPECT_NE(gwtxt(dc, 7, 8, "%0.*f m", 2, 3.14159), 0);
        std::string longText(400, 'a');
        EXPECT_NE(gwtxt(dc, 1, 2, "%s", longText.c_str()), 0);
    });
    // Four calls with a format or null were made, but the empty text and the null format leave no
    // record.
    ASSERT_EQ(r.texts.size(), 2u);
    EXPECT_EQ(r.texts[0].text, "3.14 m");
    EXPECT_EQ(r.texts[0].x, 7);
    EXPECT_EQ(r.texts[0].y, 8);
    EXPECT_EQ(r.texts[1].text, std::string(255, 'a'));  // at most 255 characters
}

TEST(GwGdi, FontsLinesAndObjects) {
    HFONT f = gwfont(40, 700, 1, 0, "A face name far longer than thirty-one characters");
    ASSERT_TRUE(f);
    LOGFONTA lf;
    ASSERT_EQ(GetObjectA(f, sizeof lf, &lf), (int)sizeof lf);
    // The height of 40 is stored negated, which to GDI means the height of the characters and not
    // of the whole cell.
    EXPECT_EQ(lf.lfHeight, -40);
    EXPECT_EQ(lf.lfWeight, 700);
    EXPECT_EQ(lf.lfItalic, 1);
    EXPECT_EQ(lf.lfUnderline, 0);
    EXPECT_EQ(lf.lfCharSet, DEFAULT_CHARSET);
    // A LOGFONTA has room for 32 bytes of face name including the terminating zero, so 31
    // characters remain.
    EXPECT_EQ(std::string(lf.lfFaceName), std::string("A face name far longer than thirty-one characters").substr(0, 31));
    EXPECT_EQ(gwdeleteobject(f), 1);
    EXPECT_EQ(gwdeleteobject(nullptr), 0);

    zeftest::Canvas c(40, 30);
    HGDIOBJ font = GetCurrentObject(c.dc, OBJ_FONT);
    EXPECT_EQ(gwselectobject(c.dc, nullptr), nullptr);
    EXPECT_EQ(GetCurrentObject(c.dc, OBJ_FONT), font);
    // The new font is returned already selected, not the one it replaced, so a caller who wants
    // the old font back must fetch it beforehand, as done above.
    HFONT selected = gwfontMF(c.dc, 12, 400, 0, 0, "Arial");
    EXPECT_EQ(GetCurrentObject(c.dc, OBJ_FONT), selected);
    // The old font goes back in first, because a font should not be deleted while a device context
    // still has it selected.
    EXPECT_EQ(gwselectobject(c.dc, font), selected);
    gwdeleteobject(selected);

    gwdrawtest::Recording r = gwdrawtest::Record([](HDC dc) {
        gwline(dc, 1, 2, 30, 4);
        gwrect(dc, 10, 20, 30, 40);
    });
    ASSERT_EQ(r.lines.size(), 5u);
    EXPECT_EQ(r.lines[0].x1, 1);
    EXPECT_EQ(r.lines[0].y2, 4);
    // The end points of the four sides, running from the top-left corner (10, 20) along the top,
    // down the right, back along the bottom and up. Right and bottom are used as given, without
    // taking off a pixel.
    const int corners[][2] = {{30, 20}, {30, 40}, {10, 40}, {10, 20}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(r.lines[1 + i].x2, corners[i][0]);
        EXPECT_EQ(r.lines[1 + i].y2, corners[i][1]);
    }
    int w = 0, h = 0;
    EXPECT_EQ(gwgetsystemfontsize(&w, &h), h);
    EXPECT_EQ(w, LOWORD(GetDialogBaseUnits()));
    EXPECT_GT(h, 0);
    // Both pointers may be null when only the returned height is wanted.
    EXPECT_EQ(gwgetsystemfontsize(nullptr, nullptr), h);
}

}  // namespace
