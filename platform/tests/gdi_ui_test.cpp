// The user-interface drawing helpers and DC state: DrawText, DrawEdge, DrawFocusRect,
// InvertRect, icons, SaveDC/RestoreDC, palettes, device capabilities.
#include <windows.h>

#include <gtest/gtest.h>

#include "gdi_fixture.h"

namespace {

// Draws text, edges, focus rectangles and icons on small canvases and judges the result by reading
// pixels back, mostly against values taken from the same system: text metrics, system colours or a
// second drawing. The ellipsis test draws each string twice, once cut by DrawText and once cut
// beforehand by CutOneByOne, and wants equal pixels. The last test leaves drawing mostly aside and
// checks saved DC state, palettes and device figures. Fonts, bitmaps and palettes are selected out
// of a DC before they are deleted.
TEST(GdiUi, DrawTextMeasuresAndPlaces) {
    Canvas c(200, 100);
    HFONT font = CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
    SelectObject(c.dc, font);
    TEXTMETRICA tm;
    GetTextMetricsA(c.dc, &tm);
    SIZE one;
    GetTextExtentPoint32A(c.dc, "Save", 4, &one);
    // With DT_CALCRECT nothing is drawn: the call writes the measured size into the rectangle, so
    // its height may start at 0.
    RECT r{0, 0, 500, 0};
    int h = DrawTextA(c.dc, "&Save", -1, &r, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(h, tm.tmHeight);
    EXPECT_EQ(r.right, one.cx);  // the prefix "&" takes no room
    // Wide enough for one "Save" but not for two, so each of the three words breaks onto a line of
    // its own.
    RECT narrow{0, 0, one.cx + 2, 0};
    h = DrawTextA(c.dc, "Save Save Save", -1, &narrow, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(h, 3 * tm.tmHeight);
    // Centred on both axes in a single line.
    RECT box{0, 0, 200, 100};
    SetBkMode(c.dc, TRANSPARENT);
    DrawTextA(c.dc, "Save", -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // The limits start outside the canvas on the opposite sides, so the first inked pixel replaces
    // all four.
    int minX = 200, maxX = -1, minY = 100, maxY = -1;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            if (GetPixel(c.dc, x, y) != RGB(255, 255, 255)) {
                minX = std::min(minX, x); maxX = std::max(maxX, x);
                minY = std::min(minY, y); maxY = std::max(maxY, y);
            }
    // The ink is measured, while DrawText centres the text's cell, so side bearings, the empty
    // descent and integer halving need a few pixels of tolerance.
    EXPECT_NEAR((minX + maxX) / 2, 100, 2);
    EXPECT_NEAR((minY + maxY) / 2, 50, 3);
    // A font must not be deleted while a DC holds it, so a stock font takes its place first.
    SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

// The cut as it was first made, one character dropped and the rest measured again at a time:
// the reference the faster cut must draw exactly.
std::string CutOneByOne(HDC dc, const std::string& s, int width, UINT format) {
    // Measures with the font and character spacing now set in the DC. DT_NOPREFIX makes "&" count
    // as a character, and tabs are expanded only if the caller's format does so, as that changes
    // the width.
    auto w = [&](const std::string& t) {
        RECT r{0, 0, 0, 0};
        DrawTextA(dc, t.data(), (int)t.size(), &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX | (format & DT_EXPANDTABS));
        return (int)r.right;
    };
    if (w(s) <= width) return s;
    std::string t = s;
    if (format & DT_PATH_ELLIPSIS) {
        // The tail begins with the last separator itself, so "C:\Projects\Hospital
        // wing\ventilation.prj" keeps "\ventilation.prj" whole and loses characters from the end
        // of "C:\Projects\Hospital wing".
        size_t slash = s.find_last_of("\\/");
        if (slash != std::string::npos) {
            std::string tail = s.substr(slash);
            std::string head = s.substr(0, slash);
            while (!head.empty() && w(head + "..." + tail) > width) head.pop_back();
            // A head cut down to nothing drops the path form: the code goes on to the end cut,
            // which starts again from the full string in t.
            if (!head.empty()) return head + "..." + tail;
        }
    }
    while (!t.empty() && w(t + "...") > width) t.pop_back();
    // If not even one character fits, as at width 0, the result is the bare "...", which may be
    // wider than the space given.
    return t + "...";
}

TEST(GdiUi, EllipsisCutsKeepAsMuchAsFits) {
    struct Font { int height, weight, extra; const char* face; } fonts[] = {
        {-12, FW_NORMAL, 0, "MS Sans Serif"}, {-17, FW_BOLD, 0, "Arial"}, {-13, FW_NORMAL, 3, "Times New Roman"}};
    const char* texts[] = {
        "Supply air terminal devices in room B-204",
        "W",
        "iiiiiiiiiiiiiiiiiiii WWWWWWWWWW iiiiiiiiii",
        "trailing spaces      ",
        "C:\\Projects\\Hospital wing\\ventilation.prj",
        "/home/planner/projects/a/very/long/folder/name/room layout.prj",
        "noslash-but-long-enough-to-be-cut-somewhere",
        "Room\tSupply\tExhaust\tSound level dB(A)",
    };
    // From no room at all to 233 pixels, so that strings are cut to the dots alone, cut part way
    // or left whole.
    const int widths[] = {0, 12, 37, 101, 233};
    const UINT formats[] = {DT_END_ELLIPSIS, DT_PATH_ELLIPSIS, DT_END_ELLIPSIS | DT_EXPANDTABS,
                            DT_PATH_ELLIPSIS | DT_EXPANDTABS};
    Canvas cut(300, 20), expected(300, 20);
    SetBkMode(cut.dc, TRANSPARENT);
    SetBkMode(expected.dc, TRANSPARENT);
    for (const Font& f : fonts) {
        HFONT font = CreateFontA(f.height, 0, 0, 0, f.weight, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, f.face);
        SelectObject(cut.dc, font);
        SelectObject(expected.dc, font);
        // Both DCs need the same font and spacing, since CutOneByOne measures on the expected one
        // and the other cuts by its own.
        SetTextCharacterExtra(cut.dc, f.extra);
        SetTextCharacterExtra(expected.dc, f.extra);
        for (const char* text : texts)
            for (int width : widths)
                for (UINT format : formats) {
                    RECT all{0, 0, cut.w, cut.h};
                    FillRect(cut.dc, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
                    FillRect(expected.dc, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
                    // The ellipsis flags stay out of the common part so that the reference is
                    // drawn just as CutOneByOne returned it. DT_NOCLIP lets dots wider than the
                    // rectangle show on both canvases.
                    UINT common = DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP | (format & DT_EXPANDTABS);
                    RECT r{0, 0, width, cut.h};
                    DrawTextA(cut.dc, text, -1, &r, common | format);
                    // This only measures on the expected canvas, so it is still white when the
                    // reference is drawn.
                    std::string reference = CutOneByOne(expected.dc, text, width, format);
                    r = RECT{0, 0, width, cut.h};
                    DrawTextA(expected.dc, reference.c_str(), -1, &r, common);
                    ASSERT_EQ(zeftest::GreyPixels(cut), zeftest::GreyPixels(expected))
                        << f.face << " \"" << text << "\" in " << width << " format " << format << ": \"" << reference << "\"";
                }
        SelectObject(cut.dc, GetStockObject(SYSTEM_FONT));
        SelectObject(expected.dc, GetStockObject(SYSTEM_FONT));
        DeleteObject(font);
    }
}

TEST(GdiUi, EdgesFocusAndInversion) {
    Canvas c(30, 30);
    RECT r{5, 5, 25, 25};
    // BF_ADJUST shrinks r to the area inside the two-pixel edge: left goes from 5 to 7 and bottom
    // from 25 to 23. Right and bottom are exclusive, so the outermost edge pixel there is 24.
    DrawEdge(c.dc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    EXPECT_EQ(GetPixel(c.dc, 5, 5), GetSysColor(COLOR_3DSHADOW));       // outer top-left
    EXPECT_EQ(GetPixel(c.dc, 24, 24), GetSysColor(COLOR_3DHILIGHT));    // outer bottom-right
    EXPECT_EQ(GetPixel(c.dc, 6, 6), GetSysColor(COLOR_3DDKSHADOW));     // inner top-left
    EXPECT_EQ(GetPixel(c.dc, 23, 23), GetSysColor(COLOR_3DLIGHT));      // inner bottom-right
    EXPECT_EQ(r.left, 7);
    EXPECT_EQ(r.bottom, 23);
    RECT f{2, 2, 28, 28};
    COLORREF before = GetPixel(c.dc, 2, 2);
    DrawFocusRect(c.dc, &f);
    EXPECT_NE(GetPixel(c.dc, 2, 2), before);
    // The focus rectangle is drawn by XOR, so drawing it again at the same place takes it away.
    DrawFocusRect(c.dc, &f);
    EXPECT_EQ(GetPixel(c.dc, 2, 2), before);
    RECT all{0, 0, 30, 30};
    InvertRect(c.dc, &all);
    // The corner lies outside the edge and the focus rectangle, so it was still white and inverts
    // to black.
    EXPECT_EQ(GetPixel(c.dc, 0, 0), 0u);
}

TEST(GdiUi, IconDrawnThroughItsMask) {
    // Mask: left half 1 (transparent), right half 0; colour red.
    BYTE maskBits[4 * 2] = {0xC0, 0, 0xC0, 0, 0xC0, 0, 0xC0, 0};
    // Rows of a bitmap made this way are padded to 16 bits, so each row of four pixels takes two
    // bytes; 0xC0 sets its two leftmost bits.
    HBITMAP mask = CreateBitmap(4, 4, 1, 1, maskBits);
    HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    // Made to match the screen, because a new memory DC holds a monochrome bitmap and would give a
    // monochrome one.
    HBITMAP colour = CreateCompatibleBitmap(screen, 4, 4);
    DeleteDC(screen);
    HDC mem = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(mem, colour);
    RECT all{0, 0, 4, 4};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(mem, &all, red);
    // The transparent half must be black: the colour is combined by XOR where the mask keeps the
    // background, and only black leaves that unchanged.
    RECT left{0, 0, 2, 4};
    FillRect(mem, &left, (HBRUSH)GetStockObject(BLACK_BRUSH));
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(red);
    ICONINFO ii{TRUE, 0, 0, mask, colour};
    HICON icon = CreateIconIndirect(&ii);
    ASSERT_TRUE(icon);
    // The icon has its own copies of both bitmaps, so they can go before it is drawn.
    DeleteObject(mask);
    DeleteObject(colour);
    Canvas c(10, 10);
    // Zero width and height without DI_DEFAULTSIZE mean the icon's own size, so it covers pixels 2
    // to 5 and (5, 5) is its last one.
    ASSERT_TRUE(DrawIconEx(c.dc, 2, 2, icon, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(GetPixel(c.dc, 2, 2), RGB(255, 255, 255));  // transparent part keeps the background
    EXPECT_EQ(GetPixel(c.dc, 5, 5), RGB(255, 0, 0));
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_FALSE(DrawIconEx(c.dc, 2, 2, icon, 0, 0, 0, nullptr, DI_NORMAL));
}

TEST(GdiUi, SavedStateAndPalettesAndCaps) {
    Canvas c(4, 4);
    SetTextColor(c.dc, RGB(1, 2, 3));
    int level = SaveDC(c.dc);
    EXPECT_EQ(level, 1);
    SetTextColor(c.dc, RGB(9, 9, 9));
    SetMapMode(c.dc, MM_HIMETRIC);
    EXPECT_TRUE(RestoreDC(c.dc, -1));
    EXPECT_EQ(GetTextColor(c.dc), RGB(1, 2, 3));
    EXPECT_EQ(GetMapMode(c.dc), MM_TEXT);
    // Restoring with -1 took the latest saved state off the stack, so level 1 no longer exists.
    EXPECT_FALSE(RestoreDC(c.dc, 1));

    // LOGPALETTE already holds one entry, so this has room for the two used here.
    BYTE buf[sizeof(LOGPALETTE) + 2 * sizeof(PALETTEENTRY)];
    LOGPALETTE* lp = reinterpret_cast<LOGPALETTE*>(buf);
    lp->palVersion = 0x300;
    lp->palNumEntries = 2;
    lp->palPalEntry[0] = PALETTEENTRY{10, 20, 30, 0};
    lp->palPalEntry[1] = PALETTEENTRY{200, 100, 50, 0};
    HPALETTE pal = CreatePalette(lp);
    ASSERT_TRUE(pal);
    HPALETTE oldPal = SelectPalette(c.dc, pal, FALSE);
    EXPECT_EQ(RealizePalette(c.dc), 2u);
    // The index is looked up in the palette selected into the DC, which gives the second entry's
    // colour.
    SetPixel(c.dc, 0, 0, PALETTEINDEX(1));
    EXPECT_EQ(GetPixel(c.dc, 0, 0), RGB(200, 100, 50));
    EXPECT_EQ(GetNearestPaletteIndex(pal, RGB(12, 20, 30)), 0u);
    SelectPalette(c.dc, oldPal, FALSE);
    DeleteObject(pal);
    HPALETTE half = CreateHalftonePalette(c.dc);
    // No entries and no buffer asks for the size of the palette.
    EXPECT_EQ(GetPaletteEntries(half, 0, 0, nullptr), 256u);
    DeleteObject(half);

    struct Cap { int index, value; } caps[] = {{LOGPIXELSX, 96}, {LOGPIXELSY, 96}, {HORZRES, 1280}, {VERTRES, 1024},
                                               {BITSPIXEL, 32}, {PLANES, 1}, {TECHNOLOGY, DT_RASDISPLAY}};
    for (const Cap& k : caps) EXPECT_EQ(GetDeviceCaps(c.dc, k.index), k.value) << k.index;
}

}  // namespace
