// Pixel tests of the drawing module: lines and their end points, styled pens, hatch brushes,
// fill rules, ellipses, XOR drawing, mapping modes, clipping, text placement, DIB round trips.
#include <windows.h>
#include <libgfl.h>
#include <winport_gdi.h>

#include <gtest/gtest.h>
#include <zeftest/files.h>

#include <vector>

#include "gdi_fixture.h"

namespace {

// The canvases start out white, so kWhite in a check also means "not drawn on". kBlack equals the
// default pen's colour, which is why several tests draw lines or outlines without selecting a pen.
const COLORREF kWhite = RGB(255, 255, 255), kBlack = 0;

TEST(GdiLines, EndPointIsLeftOut) {
    Canvas c(20, 20);
    MoveToEx(c.dc, 2, 5, nullptr);
    LineTo(c.dc, 10, 5);
    EXPECT_EQ(c.At(2, 5), kBlack);
    EXPECT_EQ(c.At(9, 5), kBlack);
    EXPECT_EQ(c.At(10, 5), kWhite);
    // Eight pixels, x from 2 to 9. The count also shows that nothing was drawn off the row.
    EXPECT_EQ(c.Count(kBlack, RECT{0, 0, 20, 20}), 8);
    POINT p;
    GetCurrentPositionEx(c.dc, &p);
    // The current position moves onto the end point although that pixel was not drawn, so a
    // following LineTo starts there and a joined path leaves no gap.
    EXPECT_EQ(p.x, 10);
    // A diagonal covers one pixel per step.
    MoveToEx(c.dc, 0, 10, nullptr);
    LineTo(c.dc, 5, 15);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(c.At(i, 10 + i), kBlack) << i;
    EXPECT_EQ(c.At(5, 15), kWhite);
}

TEST(GdiLines, FarOffCoordinatesAreSafe) {
    Canvas c(20, 20);
    // The two ends are 4,000,000,000 units apart, more than a 32-bit int can hold, so the line has
    // to be cut to the canvas in wider arithmetic.
    MoveToEx(c.dc, -2000000000, 10, nullptr);
    LineTo(c.dc, 2000000000, 10);
    EXPECT_EQ(c.At(0, 10), kBlack);
    EXPECT_EQ(c.At(19, 10), kBlack);
    POINT distant[3] = {{-2000000000, -2000000000}, {2000000000, 0}, {0, 2000000000}};
    // For the filled shapes only the result is checked; the pixels they leave are not.
    EXPECT_TRUE(Polygon(c.dc, distant, 3));
    EXPECT_TRUE(Ellipse(c.dc, -2000000000, -2000000000, 2000000000, 2000000000));
    HRGN r = CreateEllipticRgn(-2000000000, -2000000000, 2000000000, 2000000000);
    EXPECT_TRUE(r);
    EXPECT_TRUE(PtInRegion(r, 0, 0));
    DeleteObject(r);
}

TEST(GdiLines, DashedAndDottedPens) {
    // The lengths are in pixels for a pen one pixel wide: a dash repeats every 24 pixels, a dot
    // every 6.
    struct Case { int style; int on, off; } cases[] = {{PS_DASH, 18, 6}, {PS_DOT, 3, 3}};
    for (const Case& k : cases) {
        Canvas c(60, 5);
        // With TRANSPARENT the gaps are not painted, so they keep the canvas's white. The last
        // part of the test covers the opaque case.
        SetBkMode(c.dc, TRANSPARENT);
        HPEN pen = CreatePen(k.style, 1, kBlack);
        HGDIOBJ old = SelectObject(c.dc, pen);
        MoveToEx(c.dc, 0, 2, nullptr);
        LineTo(c.dc, 60, 2);
        for (int x = 0; x < k.on; ++x) EXPECT_EQ(c.At(x, 2), kBlack) << k.style << " " << x;
        for (int x = k.on; x < k.on + k.off; ++x) EXPECT_EQ(c.At(x, 2), kWhite) << k.style << " " << x;
        // The first pixel of the second repeat, x = 24 for the dash and x = 6 for the dot, must be
        // drawn again.
        EXPECT_EQ(c.At(k.on + k.off, 2), kBlack);
        // The pen is taken out of the DC before it is deleted, as GDI expects of an object in use.
        // The other tests do the same by selecting a stock object.
        SelectObject(c.dc, old);
        DeleteObject(pen);
    }
    // An opaque background fills the gaps with the background colour.
    Canvas c(30, 5);
    SetBkColor(c.dc, RGB(255, 0, 0));
    HPEN pen = CreatePen(PS_DOT, 1, kBlack);
    SelectObject(c.dc, pen);
    MoveToEx(c.dc, 0, 2, nullptr);
    LineTo(c.dc, 30, 2);
    // The dots cover x 0 to 2 and the gap x 3 to 5. No background mode is set here: OPAQUE is a
    // DC's default.
    EXPECT_EQ(c.At(4, 2), RGB(255, 0, 0));
    SelectObject(c.dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
}

TEST(GdiBrushes, HatchesRepeatEveryEightPixels) {
    Canvas c(32, 32);
    SetBkMode(c.dc, TRANSPARENT);
    HBRUSH b = CreateHatchBrush(HS_CROSS, RGB(0, 0, 255));
    RECT r{0, 0, 32, 32};
    FillRect(c.dc, &r, b);
    // FillRect takes the brush as an argument and does not leave it selected, so it can be deleted
    // at once.
    DeleteObject(b);
    // A full row and a full column of 8 pixels share one pixel: 8 + 8 - 1 = 15.
    int blue = c.Count(RGB(0, 0, 255), RECT{0, 0, 8, 8});
    EXPECT_EQ(blue, 15);  // one row and one column of the 8x8 cell
    // Compares with a cell one period to the right and two periods down, so both axes are checked
    // for the repeat.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(c.At(x, y), c.At(x + 8, y + 16));
    // Aligned on the brush origin, and opaque: the gaps take the background colour.
    Canvas shifted(32, 32);
    SetBkMode(shifted.dc, OPAQUE);
    SetBkColor(shifted.dc, RGB(255, 255, 0));
    SetBrushOrgEx(shifted.dc, 3, 5, nullptr);
    b = CreateHatchBrush(HS_CROSS, RGB(0, 0, 255));
    FillRect(shifted.dc, &r, b);
    DeleteObject(b);
    // The first canvas, with its brush origin at (0, 0), is the pattern: its pixel (x, y) must
    // turn up at (x + 3, y + 5). Blue stays blue; what was left white there is yellow here.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(shifted.At(x + 3, y + 5), c.At(x, y) == RGB(0, 0, 255) ? RGB(0, 0, 255) : RGB(255, 255, 0))
                << x << " " << y;
}

TEST(GdiShapes, PolygonFillModes) {
    // A five-pointed star: its centre is outside with ALTERNATE and inside with WINDING.
    POINT star[5] = {{50, 5}, {79, 95}, {2, 39}, {98, 39}, {21, 95}};
    for (int mode : {ALTERNATE, WINDING}) {
        Canvas c(100, 100);
        // Without a pen there is no outline, so the pixels below show the fill alone.
        SelectObject(c.dc, GetStockObject(NULL_PEN));
        SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
        SetPolyFillMode(c.dc, mode);
        Polygon(c.dc, star, 5);
        // The star's edges wind twice around its centre: an even number of crossings leaves it out
        // under ALTERNATE, a winding number other than zero fills it under WINDING.
        EXPECT_EQ(c.At(50, 55), mode == WINDING ? kBlack : kWhite) << mode;
        // The upper arm is wound round once, so both modes fill it.
        EXPECT_EQ(c.At(50, 20), kBlack);
    }
}

TEST(GdiShapes, RectangleAndEllipseCover) {
    Canvas c(40, 40);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    SelectObject(c.dc, red);
    // The right and bottom edges given are exclusive: the box covers pixels 5 to 14 with its
    // outline drawn inside it.
    Rectangle(c.dc, 5, 5, 15, 15);
    EXPECT_EQ(c.At(5, 5), kBlack);      // outline
    EXPECT_EQ(c.At(14, 14), kBlack);    // right and bottom inside the box
    EXPECT_EQ(c.At(15, 15), kWhite);
    EXPECT_EQ(c.At(10, 10), RGB(255, 0, 0));
    Ellipse(c.dc, 20, 20, 40, 40);
    EXPECT_EQ(c.At(30, 30), RGB(255, 0, 0));
    EXPECT_EQ(c.At(20, 20), kWhite);    // corner outside the ellipse
    EXPECT_EQ(c.At(20, 30), kBlack);    // left end of the outline
    EXPECT_EQ(c.At(39, 30), kBlack);    // right end
    SelectObject(c.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(red);
}

TEST(GdiShapes, ARectangleFillsThePixelsOfTheSamePolygon) {
    // A rectangle filled in one colour without a pen, and the same outline as a polygon of five
    // points (its start repeated), give the same pixels: within a clip of two overlapping
    // squares, partly off the canvas, down to a single pixel.
    const RECT boxes[] = {{5, 5, 15, 15}, {-10, 3, 25, 60}, {0, 0, 41, 41}, {2, 2, 4, 4}, {22, 8, 24, 38}};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    // CombineRgn stores its result in a region that already exists, so clip is created empty
    // first.
    HRGN a = CreateRectRgn(0, 0, 25, 25), b = CreateRectRgn(15, 15, 40, 40), clip = CreateRectRgn(0, 0, 0, 0);
    // XOR leaves out the shared square from 15 to 24. The last box, one pixel wide at x = 22,
    // therefore comes out in two pieces, rows 8 to 14 and 25 to 36.
    CombineRgn(clip, a, b, RGN_XOR);
    for (const RECT& r : boxes) {
        SCOPED_TRACE(testing::Message() << r.left << "," << r.top << "," << r.right << "," << r.bottom);
        Canvas rectangle(40, 40), polygon(40, 40);
        for (Canvas* c : {&rectangle, &polygon}) {
            SelectObject(c->dc, red);
            SelectObject(c->dc, GetStockObject(NULL_PEN));
            // The DC works with a copy of the region, so one clip serves every canvas and is
            // deleted only at the end.
            SelectClipRgn(c->dc, clip);
        }
        Rectangle(rectangle.dc, r.left, r.top, r.right, r.bottom);
        // Without a pen a rectangle stops a pixel short on the right and bottom.
        const POINT points[5] = {
            {r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}, {r.left, r.top}};
        Polygon(polygon.dc, points, 5);
        for (Canvas* c : {&rectangle, &polygon}) {
            // The clip is lifted before the pixels are read: GetPixel answers CLR_INVALID outside
            // it, which would be equal on both canvases and hide anything drawn there by mistake.
            SelectClipRgn(c->dc, nullptr);
            SelectObject(c->dc, GetStockObject(WHITE_BRUSH));
        }
        int filled = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                ASSERT_EQ(rectangle.At(x, y), polygon.At(x, y)) << x << "," << y;
                filled += rectangle.At(x, y) == RGB(255, 0, 0);
            }
        // Two blank canvases would also be equal, so each box must have filled something.
        EXPECT_GT(filled, 0);
    }
    DeleteObject(red);
    DeleteObject(a);
    DeleteObject(b);
    DeleteObject(clip);
}

TEST(GdiRop, XorTwiceRestores) {
    Canvas c(30, 30);
    HBRUSH b = CreateSolidBrush(RGB(10, 200, 30));
    RECT r{0, 0, 15, 30};
    FillRect(c.dc, &r, b);
    DeleteObject(b);
    // Stored row by row: pixel (x, y) is at y * 30 + x.
    std::vector<COLORREF> before;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) before.push_back(c.At(x, y));
    HPEN pen = CreatePen(PS_SOLID, 3, RGB(200, 100, 50));
    SelectObject(c.dc, pen);
    // XOR with the same colour twice gives the old value back. The line and the ellipse overlap,
    // which does no harm because the order of XORs does not matter, but each pass must touch
    // exactly the same pixels the same number of times.
    SetROP2(c.dc, R2_XORPEN);
    for (int pass = 0; pass < 2; ++pass) {
        MoveToEx(c.dc, 2, 2, nullptr);
        LineTo(c.dc, 28, 25);
        Ellipse(c.dc, 5, 5, 25, 25);
        // The top of the ellipse's outline must differ after the first pass; otherwise the final
        // comparison would also succeed if nothing had been drawn.
        if (pass == 0) { EXPECT_NE(c.At(15, 5), before[5 * 30 + 15]); }
    }
    SelectObject(c.dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) ASSERT_EQ(c.At(x, y), before[y * 30 + x]) << x << "," << y;
}

TEST(GdiRop, ShapeBorderMeetsTheOperationOnce) {
    Canvas c(20, 20);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    SelectObject(c.dc, red);
    SelectObject(c.dc, GetStockObject(WHITE_PEN));
    SetROP2(c.dc, R2_XORPEN);
    Rectangle(c.dc, 2, 2, 12, 12);
    // White XOR white is black. If the red fill reached the border as well, the pixel would meet
    // the operation twice and come out red.
    EXPECT_EQ(c.At(2, 2), kBlack);               // white pen on white
    EXPECT_EQ(c.At(6, 6), RGB(0, 255, 255));     // red brush on white
    SetROP2(c.dc, R2_NOT);
    // Changing the operation draws nothing: the pixel is still white before the line inverts it.
    EXPECT_EQ(c.At(15, 15), kWhite);
    SelectObject(c.dc, GetStockObject(BLACK_PEN));
    MoveToEx(c.dc, 15, 15, nullptr);
    LineTo(c.dc, 18, 15);
    EXPECT_EQ(c.At(15, 15), kBlack);             // R2_NOT ignores the pen's colour
    SelectObject(c.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(red);
}

TEST(GdiMapping, AnisotropicScalesAndFlips) {
    Canvas c(100, 100);
    // The mode comes before the extents, because MM_TEXT, the default, has fixed extents and
    // ignores attempts to set them.
    SetMapMode(c.dc, MM_ANISOTROPIC);
    SetWindowOrgEx(c.dc, 0, 0, nullptr);
    SetWindowExtEx(c.dc, 1000, 1000, nullptr);
    // With the origin at the bottom of the canvas and a negative y extent, logical y grows
    // upwards.
    SetViewportOrgEx(c.dc, 0, 100, nullptr);
    SetViewportExtEx(c.dc, 100, -100, nullptr);
    POINT p{500, 200};
    LPtoDP(c.dc, &p, 1);
    // x = 500 * 100 / 1000 = 50 and y = 100 + 200 * -100 / 1000 = 80.
    EXPECT_EQ(p.x, 50);
    EXPECT_EQ(p.y, 80);
    DPtoLP(c.dc, &p, 1);
    EXPECT_EQ(p.x, 500);
    EXPECT_EQ(p.y, 200);
    SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
    SelectObject(c.dc, GetStockObject(NULL_PEN));
    Rectangle(c.dc, 100, 100, 301, 301);  // device (10, 70)-(30, 90)
    // Back to one unit per pixel before reading the canvas. The viewport origin outlives a change
    // of mode, so it is reset separately.
    SetMapMode(c.dc, MM_TEXT);
    SetViewportOrgEx(c.dc, 0, 0, nullptr);
    EXPECT_EQ(c.At(20, 80), kBlack);
    // Without the flip the rectangle would lie at (10, 10)-(30, 30) and cover this pixel.
    EXPECT_EQ(c.At(20, 20), kWhite);
    // Isotropic: the smaller scale wins on both axes.
    SetMapMode(c.dc, MM_ISOTROPIC);
    // The window extent goes first, since setting the viewport extent fits it to the window's
    // proportions. The scales asked for are 200 / 100 = 2 and 50 / 100 = 0.5; the smaller gives 50
    // on both axes.
    SetWindowExtEx(c.dc, 100, 100, nullptr);
    SetViewportExtEx(c.dc, 200, 50, nullptr);
    SIZE vp;
    GetViewportExtEx(c.dc, &vp);
    EXPECT_EQ(vp.cx, 50);
    EXPECT_EQ(vp.cy, 50);
    // Metric: a tenth of a millimetre per unit, y upwards.
    SetMapMode(c.dc, MM_LOMETRIC);
    SetViewportOrgEx(c.dc, 0, 0, nullptr);
    POINT q{254, -254};
    LPtoDP(c.dc, &q, 1);
    // 254 tenths of a millimetre are 25.4 mm, one inch, so the device has 96 pixels to the inch.
    // The negative y comes out positive because logical y points up and device y down.
    EXPECT_EQ(q.x, 96);
    EXPECT_EQ(q.y, 96);
}

TEST(GdiClip, RegionsLimitDrawing) {
    Canvas c(50, 50);
    HRGN a = CreateRectRgn(0, 0, 30, 30), b = CreateRectRgn(20, 20, 50, 50), x = CreateRectRgn(0, 0, 0, 0);
    // Two squares without their common part, 20 to 29 on both axes, cannot be described by a
    // single rectangle, hence COMPLEXREGION.
    EXPECT_EQ(CombineRgn(x, a, b, RGN_XOR), COMPLEXREGION);
    SelectClipRgn(c.dc, x);
    RECT all{0, 0, 50, 50};
    FillRect(c.dc, &all, (HBRUSH)GetStockObject(BLACK_BRUSH));
    EXPECT_EQ(c.At(25, 25), CLR_INVALID);  // GetPixel outside the clip
    SelectClipRgn(c.dc, nullptr);
    EXPECT_EQ(c.At(5, 5), kBlack);
    EXPECT_EQ(c.At(25, 25), kWhite);  // in both: out of the XOR
    EXPECT_EQ(c.At(45, 45), kBlack);
    EXPECT_EQ(c.At(45, 5), kWhite);
    // With no clip set, the intersection starts from the whole canvas, so drawing is now limited
    // to x 40 to 49 and y 0 to 9.
    IntersectClipRect(c.dc, 40, 0, 50, 10);
    FillRect(c.dc, &all, (HBRUSH)GetStockObject(BLACK_BRUSH));
    SelectClipRgn(c.dc, nullptr);
    EXPECT_EQ(c.At(45, 5), kBlack);
    // Still white: x = 35 lies left of the new clip and outside both earlier squares.
    EXPECT_EQ(c.At(35, 5), kWhite);
    DeleteObject(a);
    DeleteObject(b);
    DeleteObject(x);
}

TEST(GdiObjects, StaleAndForeignHandlesAreRefused) {
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    ASSERT_TRUE(pen);
    EXPECT_TRUE(DeleteObject(pen));
    // The value is still an address that was once good, so the second call has to recognise the
    // handle as dead instead of following it.
    EXPECT_FALSE(DeleteObject(pen));
    EXPECT_EQ(GetObjectType(pen), 0u);
    int local = 0;
    // A valid address that never was a GDI object must be turned down too, both as an object and
    // as a DC.
    EXPECT_FALSE(DeleteObject(reinterpret_cast<HGDIOBJ>(&local)));
    EXPECT_EQ(GetPixel(reinterpret_cast<HDC>(&local), 0, 0), CLR_INVALID);
    Canvas c(4, 4);
    EXPECT_EQ(SelectObject(c.dc, pen), nullptr);
    // Stock objects survive DeleteObject.
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN)));
    EXPECT_EQ(GetObjectType(GetStockObject(BLACK_PEN)), (DWORD)OBJ_PEN);
    LOGFONTA lf{};
    lf.lfHeight = -20;
    strcpy(lf.lfFaceName, "Arial");
    HFONT f = CreateFontIndirectA(&lf);
    LOGFONTA back{};
    // GetObject returns the number of bytes it stored, here the whole structure.
    EXPECT_EQ(GetObjectA(f, sizeof back, &back), (int)sizeof(LOGFONTA));
    EXPECT_EQ(back.lfHeight, -20);
    DeleteObject(f);
}

// The box of the pixels that are not white.
RECT Ink(const Canvas& c, int w, int h) {
    // Starts inside out, so that the first inked pixel sets all four sides. Unlike an ordinary
    // RECT, right and bottom are inclusive; without ink the result stays {w, h, -1, -1}.
    RECT r{w, h, -1, -1};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (c.At(x, y) != kWhite) {
                r.left = std::min<LONG>(r.left, x); r.top = std::min<LONG>(r.top, y);
                r.right = std::max<LONG>(r.right, x); r.bottom = std::max<LONG>(r.bottom, y);
            }
    return r;
}

TEST(GdiText, AlignmentPlacesTheText) {
    // A negative height asks for the size of the characters without internal leading, which is why
    // tmHeight less tmInternalLeading is 20 below. A positive one would ask for the whole cell.
    HFONT font = CreateFontA(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    ASSERT_TRUE(font);
    SIZE size;
    TEXTMETRICA tm;
    {
        Canvas c(10, 10);
        SelectObject(c.dc, font);
        GetTextExtentPoint32A(c.dc, "HHH", 3, &size);
        GetTextMetricsA(c.dc, &tm);
        // The font goes back out of the DC before this canvas ends, as it is used on others and
        // deleted last.
        SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
    }
    EXPECT_GT(size.cx, 20);
    EXPECT_EQ(size.cy, tm.tmHeight);
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 20);
    struct Case { UINT align; } cases[] = {{TA_LEFT | TA_TOP}, {TA_RIGHT | TA_TOP}, {TA_CENTER | TA_BASELINE}, {TA_LEFT | TA_BOTTOM}};
    for (const Case& k : cases) {
        Canvas c(200, 100);
        SelectObject(c.dc, font);
        SetBkMode(c.dc, TRANSPARENT);
        SetTextAlign(c.dc, k.align);
        TextOutA(c.dc, 100, 50, "HHH", 3);
        RECT ink = Ink(c, 200, 100);
        // TA_CENTER (6) contains the bit of TA_RIGHT (2), so the masked value is compared as a
        // whole; testing single bits would take centred text for right-aligned text. TA_BASELINE
        // (24) and TA_BOTTOM (8) overlap the same way.
        int h = k.align & TA_CENTER;
        // The few pixels of tolerance allow for the blank space at the sides of an H.
        if (h == TA_LEFT) { EXPECT_NEAR(ink.left, 100, 3) << k.align; }
        if (h == TA_RIGHT) { EXPECT_NEAR(ink.right, 100, 3) << k.align; }
        if (h == TA_CENTER) { EXPECT_NEAR((ink.left + ink.right) / 2, 100, 2) << k.align; }
        int v = k.align & TA_BASELINE;
        // Capital H sits on the baseline and reaches the cap height.
        if (v == TA_TOP) { EXPECT_NEAR(ink.bottom + 1, 50 + tm.tmAscent, 2) << k.align; }
        // Ink gives the last inked row, so one is added to get the edge below it, which is where
        // the baseline lies.
        if (v == TA_BASELINE) { EXPECT_NEAR(ink.bottom + 1, 50, 1) << k.align; }
        if (v == TA_BOTTOM) { EXPECT_NEAR(ink.bottom + 1, 50 - tm.tmDescent, 2) << k.align; }
        SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
    }
    // TA_UPDATECP writes at the current position and moves it on.
    Canvas c(200, 100);
    SelectObject(c.dc, font);
    SetTextAlign(c.dc, TA_UPDATECP);
    MoveToEx(c.dc, 10, 10, nullptr);
    // Under TA_UPDATECP the coordinates passed are ignored; the position set by MoveToEx counts.
    TextOutA(c.dc, 0, 0, "HHH", 3);
    POINT p;
    GetCurrentPositionEx(c.dc, &p);
    EXPECT_EQ(p.x, 10 + size.cx);
    SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

TEST(GdiText, EscapementTurnsText) {
    // Angles are in tenths of a degree, anticlockwise: 900 is a quarter turn, so the text runs up
    // the canvas.
    HFONT font = CreateFontA(-20, 0, 900, 900, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    Canvas c(100, 200);
    SelectObject(c.dc, font);
    SetBkMode(c.dc, TRANSPARENT);
    SetTextAlign(c.dc, TA_LEFT | TA_BASELINE);
    TextOutA(c.dc, 50, 150, "HHHHH", 5);
    RECT ink = Ink(c, 100, 200);
    // Upwards from the reference point, to the left of it.
    EXPECT_GT(ink.bottom - ink.top, 2 * (ink.right - ink.left));
    // The text starts at y = 150 and goes up, so its lowest inked row is about 149. The baseline
    // is now the vertical x = 50, with the letters' tops to its left.
    EXPECT_NEAR(ink.bottom, 149, 2);
    EXPECT_LE(ink.right, 50);
    SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

// Dialog text (8 points, 11 pixels): the letters stand apart, with a blank column between
// them, and an 8 is no B; the ink stays within the extent the text measures (a pixel beyond it
// at most, as a letter's overhang).
TEST(GdiText, SmallTextKeepsItsLettersApart) {
    HFONT font = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
    ASSERT_TRUE(font);
    // Runs of columns holding ink, and the leftmost ink column's gaps (rows without ink
    // between its first and last ink).
    auto look = [&](const char* text, int* runs, int* leftGaps, int* extent) {
        Canvas c(100, 20);
        SelectObject(c.dc, font);
        SIZE size;
        GetTextExtentPoint32A(c.dc, text, (int)strlen(text), &size);
        *extent = size.cx;
        TextOutA(c.dc, 10, 2, text, (int)strlen(text));
        RECT ink = Ink(c, 100, 20);
        // The text starts at x = 10, so ink from x = 9 is one pixel of overhang. On the right the
        // cell ends at 9 + size.cx, and one more pixel is allowed there too.
        EXPECT_GE(ink.left, 9) << text;
        EXPECT_LE(ink.right, 10 + size.cx) << text;
        *runs = 0;
        bool before = false;
        for (int x = 0; x < 100; ++x) {
            bool any = false;
            // Only pure black counts as ink here, while Ink takes any pixel that is not white.
            for (int y = 0; y < 20; ++y) any = any || c.At(x, y) == kBlack;
            *runs += any && !before;
            // A run is counted when an inked column follows a blank one: touching letters merge
            // into one run, and a letter broken apart would give two.
            before = any;
        }
        *leftGaps = 0;
        for (int y = ink.top; y <= ink.bottom; ++y) *leftGaps += c.At(ink.left, y) != kBlack;
        SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
    };
    struct Case { const char* text; int letters; } cases[] = {{"floor", 5}, {"Building", 8}, {"Grille", 6}};
    for (const Case& k : cases) {
        int runs, gaps, extent;
        look(k.text, &runs, &gaps, &extent);
        // Fewer runs than letters means that neighbours touch, more that a letter has a blank
        // column inside.
        EXPECT_EQ(runs, k.letters) << k.text;
    }
    // An 8's left side is two bowls, a B's a straight stem.
    int runs, eightGaps, bGaps, extent8, extentB;
    look("8", &runs, &eightGaps, &extent8);
    look("B", &runs, &bGaps, &extentB);
    EXPECT_GT(eightGaps, 0);
    EXPECT_EQ(bGaps, 0);
    // The advances are the font's own (the widths do not follow the hinted shapes).
    EXPECT_EQ(extent8, 6);
    EXPECT_EQ(extentB, 7);
    DeleteObject(font);
}

TEST(GdiText, SingleByteTextFollowsTheFontsCharset) {
    Canvas c(4, 4);
    // The same byte, 0xE6, is a different letter in each charset's code page: 1252, 1251 and 1250.
    struct Case { BYTE charset; char16_t unicode; } cases[] = {{ANSI_CHARSET, u'\u00E6'}, {RUSSIAN_CHARSET, u'\u0436'},
                                                             {EASTEUROPE_CHARSET, u'\u0107'}};
    for (const Case& k : cases) {
        HFONT font = CreateFontA(-40, 0, 0, 0, FW_NORMAL, 0, 0, 0, k.charset, 0, 0, 0, 0, "Arial");
        SelectObject(c.dc, font);
        SIZE a, w;
        GetTextExtentPoint32A(c.dc, "\xE6", 1, &a);
        WCHAR wide[1] = {k.unicode};
        GetTextExtentPoint32W(c.dc, wide, 1, &w);
        // The widths stand in for the letters: the byte string must measure the same as the letter
        // it should decode to. The large font makes differences in width easier to see.
        EXPECT_EQ(a.cx, w.cx) << (int)k.charset;
        SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
        DeleteObject(font);
    }
}

TEST(GdiText, FontDataIsTheTrueTypeFile) {
    HFONT font = CreateFontA(0, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_TT_PRECIS, 0, 0, 0, "Times New Roman");
    Canvas c(4, 4);
    SelectObject(c.dc, font);
    DWORD size = GetFontData(c.dc, 0, 0, nullptr, 0);
    // This has to come before the vector is made: GDI_FONTDATA_ERROR is 0xFFFFFFFF and would ask
    // for about 4 GB.
    ASSERT_NE(size, GDI_FONTDATA_ERROR);
    std::vector<BYTE> data(size);
    ASSERT_EQ(GetFontData(c.dc, 0, 0, data.data(), size), size);
    EXPECT_EQ(data[0], 0);
    EXPECT_EQ(data[1], 1);  // sfnt version 1.0
    // The table's tag is passed with its first letter in the lowest byte: 'h' is 0x68 and 'd'
    // 0x64. The length of this table is fixed at 54 bytes by the TrueType format.
    DWORD head = GetFontData(c.dc, 0x64616568 /* "head" */, 0, nullptr, 0);
    EXPECT_EQ(head, 54u);
    SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

TEST(GdiBitmaps, DibRoundTrips) {
    for (int bpp : {1, 4, 8, 24, 32}) {
        Canvas c(7, 5);
        // At 1 and 4 bits the third colour falls back to black, so that only black and white have
        // to survive.
        COLORREF colours[3] = {kBlack, kWhite, bpp >= 8 ? RGB(255, 0, 0) : kBlack};
        // The pattern shifts by two from one row to the next, so rows that are swapped, flipped or
        // read with the wrong length show up.
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x) SetPixel(c.dc, x, y, colours[(x + 2 * y) % 3]);
        // Room for the largest colour table, 256 entries: GetDIBits writes one behind the header
        // at 8 bits and below, and SetDIBits reads it back from there.
        std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + 256 * 4);
        BITMAPINFO* bi = reinterpret_cast<BITMAPINFO*>(info.data());
        bi->bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 7, 5, 1, (WORD)bpp, BI_RGB, 0, 0, 0, 0, 0};
        // Each row is padded to 4 bytes. At 24 bits, 7 * 24 = 168 bits give (168 + 31) / 32 = 6
        // words, or 24 bytes a row and 120 in all.
        std::vector<BYTE> bits(((7 * bpp + 31) / 32) * 4 * 5);
        ASSERT_EQ(GetDIBits(c.dc, c.bm, 0, 5, bits.data(), bi, DIB_RGB_COLORS), 5) << bpp;
        Canvas d(7, 5);
        ASSERT_EQ(SetDIBits(d.dc, d.bm, 0, 5, bits.data(), bi, DIB_RGB_COLORS), 5) << bpp;
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x) ASSERT_EQ(d.At(x, y), c.At(x, y)) << bpp << " " << x << "," << y;
    }
    // A damaged header is refused.
    BITMAPINFO bad{};
    // The width is negative, which has no meaning. A negative height would be valid and mean rows
    // from the top down.
    bad.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), -3, 5, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    BYTE px[64] = {};
    Canvas d(4, 4);
    EXPECT_EQ(SetDIBits(d.dc, d.bm, 0, 1, px, &bad, DIB_RGB_COLORS), 0);
}

TEST(GdiBitmaps, BitBltAndDibSection) {
    BITMAPINFO bi{};
    // The negative height puts the top row first in memory, so the index of a pixel in bits is y *
    // 4 + x.
    bi.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 4, -4, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_TRUE(dib);
    // A 32-bit DIB pixel is 0x00RRGGBB, while a COLORREF has red in its lowest byte. Blue below is
    // therefore 0x000000FF in memory.
    static_cast<uint32_t*>(bits)[1] = 0x00FF0000;  // row 0, x 1: red
    HDC mem = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(mem, dib);
    EXPECT_EQ(GetPixel(mem, 1, 0), RGB(255, 0, 0));
    Canvas c(10, 10);
    BitBlt(c.dc, 3, 3, 4, 4, mem, 0, 0, SRCCOPY);
    EXPECT_EQ(c.At(4, 3), RGB(255, 0, 0));
    EXPECT_EQ(c.At(3, 3), kBlack);
    SetPixel(mem, 2, 2, RGB(0, 0, 255));
    // Drawing through the DC must land in the caller's memory: pixel (2, 2) is word 2 * 4 + 2 =
    // 10.
    EXPECT_EQ(static_cast<uint32_t*>(bits)[2 * 4 + 2], 0x000000FFu);
    StretchBlt(c.dc, 0, 0, 8, 8, mem, 0, 0, 4, 4, SRCCOPY);
    // Doubled in size, the source pixel (1, 0) covers x 2 to 3 and y 0 to 1; both opposite corners
    // are checked.
    EXPECT_EQ(c.At(2, 0), RGB(255, 0, 0));
    EXPECT_EQ(c.At(3, 1), RGB(255, 0, 0));
    SelectObject(mem, old);
    DeleteObject(dib);
    DeleteDC(mem);
}

TEST(GdiBitmaps, ReadingADibSectionLeavesItsBitsAlone) {
    // Two palette entries of the same colour: reading must not renumber the pixels.
    std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + 2 * sizeof(RGBQUAD));
    BITMAPINFO* bi = reinterpret_cast<BITMAPINFO*>(info.data());
    bi->bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 4, 1, 1, 8, BI_RGB, 0, 0, 0, 2, 0};
    bi->bmiColors[0] = RGBQUAD{0, 0, 255, 0};
    bi->bmiColors[1] = RGBQUAD{0, 0, 255, 0};
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_TRUE(dib);
    // Pixel 2 uses the second entry. Code that turned pixels into colours and looked up the first
    // match on the way back would make it 0, with no visible difference.
    static_cast<BYTE*>(bits)[2] = 1;
    HDC mem = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(mem, dib);
    EXPECT_EQ(GetPixel(mem, 2, 0), RGB(255, 0, 0));
    Canvas c(4, 1);
    BitBlt(c.dc, 0, 0, 4, 1, mem, 0, 0, SRCCOPY);
    // Checked after both a GetPixel and a BitBlt have read from the bitmap.
    EXPECT_EQ(static_cast<BYTE*>(bits)[2], 1);
    SelectObject(mem, old);
    DeleteObject(dib);
    DeleteDC(mem);
}

TEST(GdiPng, DcWritesAPng) {
    // Colours in every channel, so that swapped channels or rows show.
    Canvas c(12, 9);
    // The lower right quarter stays white, apart from one corner pixel with a different value in
    // each channel.
    RECT red{0, 0, 6, 4}, green{6, 0, 12, 4}, blue{0, 4, 6, 9};
    HBRUSH brushes[3] = {CreateSolidBrush(RGB(220, 10, 10)), CreateSolidBrush(RGB(10, 200, 30)),
                         CreateSolidBrush(RGB(20, 40, 230))};
    FillRect(c.dc, &red, brushes[0]);
    FillRect(c.dc, &green, brushes[1]);
    FillRect(c.dc, &blue, brushes[2]);
    for (HBRUSH b : brushes) DeleteObject(b);
    SetPixel(c.dc, 11, 8, RGB(1, 2, 3));
    zeftest::TempDir dir;
    std::string path = dir.file("gdi_test_out.png");
    ASSERT_TRUE(winport::WriteDCToPNG(c.dc, path.c_str()));
    // Read back through the picture library: the file's pixels are the DC's.
    ASSERT_EQ(gflLibraryInit(), GFL_NO_ERROR);
    GFL_LOAD_PARAMS lp;
    gflGetDefaultLoadParams(&lp);
    GFL_BITMAP* png = nullptr;
    ASSERT_EQ(gflLoadBitmap(path.c_str(), &png, &lp, nullptr), GFL_NO_ERROR);
    ASSERT_EQ(png->Width, 12);
    ASSERT_EQ(png->Height, 9);
    ASSERT_GE(png->ComponentsPerPixel, 3);
    int wrong = 0;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 12; ++x) {
            // Rows are found by BytesPerLine, which may include padding, and pixels by the
            // component count, so a file read back with an alpha channel works as well.
            const GFL_UINT8* p = png->Data + y * png->BytesPerLine + png->ComponentsPerPixel * x;
            // Differences are counted and checked once, so a bad picture gives one failure and not
            // one for each pixel.
            wrong += RGB(p[0], p[1], p[2]) != c.At(x, y);
        }
    EXPECT_EQ(wrong, 0);
    gflFreeBitmap(png);
    gflLibraryExit();
    remove(path.c_str());
}

}  // namespace
