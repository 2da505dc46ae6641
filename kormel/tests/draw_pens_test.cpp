// Tests of the drawing object's pens, fonts, default hooks and stroke-font texts.
#include "draw_test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using drawtest::ExpectPoint;
using drawtest::RecordingBackend;

// A memory context gives the default pen hook something to select into, so the test can read the
// result back with GetCurrentObject and GetObjectA. The inner block ends the drawing's life before
// DeleteDC, while the context it was given still exists.
TEST(DrawPens, DefaultGdiPensAreMadeOncePerChange) {
  HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_NE(dc, nullptr);
  {
    PDraw d(0, DR_HDC, DR_COLORS_STANDARD);
    d.SetHDC(dc);
    EXPECT_EQ(d.SetPen(3), 0);
    HPEN pen = d.penHandle;
    ASSERT_NE(pen, nullptr);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen);
    LOGPEN info{};
    ASSERT_NE(GetObjectA(pen, sizeof info, &info), 0);
    EXPECT_EQ(info.lopnStyle, static_cast<UINT>(PS_SOLID));
    // A COLORREF is laid out as 0x00BBGGRR, so this is red 204 with no green or blue.
    EXPECT_EQ(info.lopnColor, 0x0000CCu);
    EXPECT_EQ(d.brushHandle, GetStockObject(NULL_BRUSH));
    // SetPen returns the id that was current before the call, hence 3 here and again at the change
    // to 0.
    EXPECT_EQ(d.SetPen(3), 3);
    EXPECT_EQ(d.penHandle, pen);  // nothing new was made
    EXPECT_EQ(d.SetPen(0), 3);
    // Pen 0 leaves no handle in the drawing, but a context must always hold some pen, so the stock
    // null pen is selected there.
    EXPECT_EQ(d.penHandle, nullptr);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(NULL_PEN));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(NULL_BRUSH));
    d.SetPen(4);
    ASSERT_NE(GetObjectA(d.penHandle, sizeof info, &info), 0);
    EXPECT_EQ(info.lopnStyle, static_cast<UINT>(PS_DOT));
    d.SetPen(1);
    EXPECT_EQ(d.penHandle, GetStockObject(BLACK_PEN));
  }
  DeleteDC(dc);
}

TEST(DrawPens, InstalledHooksAreCalledAndNullBringsTheDefaultBack) {
  PDraw d(0, DR_HDC, DR_COLORS_CAD);
  static int calls;
  // A lambda without captures is needed for a plain function pointer, so the counter is static; it
  // is reset because a static outlives one run of the test.
  calls = 0;
  d.SetFunction_SetPen([](PDraw& draw, int id) {
    ++calls;
    int previous = draw.penId;
    draw.penId = id;
    return previous;
  });
  EXPECT_EQ(d.SetPen(9), 0);
  EXPECT_EQ(d.SetPen(2), 9);
  EXPECT_EQ(calls, 2);
  d.SetFunction_SetPen(nullptr);
  // The previous id lives in the drawing and not in the hook, so the default hook returns the 2
  // that the installed one stored.
  EXPECT_EQ(d.SetPen(0), 2);
  EXPECT_EQ(d.setPenHook, &PDraw::DefaultSetPen);
  EXPECT_EQ(d.SetEdgePen(5), 0);
  EXPECT_EQ(d.SetEdgePen(6), 5);
  EXPECT_EQ(d.CreateBrush(0), nullptr);
  EXPECT_EQ(d.CreateFontA(1), GetStockObject(ANSI_VAR_FONT));
  EXPECT_EQ(d.CreateGLPen(3), 0);
}

TEST(DrawFonts, DefaultFontsSetTheTextState) {
  PDraw d(0, DR_HDC, DR_COLORS_STANDARD);
  // Set directly so that the stroke fonts below can be seen to copy the current pen into
  // textPenId, where font 105 puts 0.
  d.penId = 7;
  EXPECT_EQ(d.SetFont(105), 0);
  EXPECT_FALSE(d.strokeFont);
  EXPECT_EQ(d.textAlign, 6);
  EXPECT_EQ(d.fontHeight, 120);
  EXPECT_STREQ(d.fontFace, "Arial");
  EXPECT_EQ(d.textPenId, 0);
  // The unit is the height divided by 24 and the spacing is a fifth of the height: font 2 gives 30
  // / 24 = 1.25 and 30 / 5 = 6. Ids 1 and 50 give the same measures.
  struct { int id; double height, spacing; } cases[] = {{2, 30, 6}, {3, 110, 22}, {101, 110, 22}, {1, 100, 20}, {50, 100, 20}};
  for (auto& c : cases) {
    d.SetFont(c.id);
    EXPECT_TRUE(d.strokeFont) << c.id;
    EXPECT_EQ(d.textAlign, 30) << c.id;
    EXPECT_DOUBLE_EQ(d.strokeCharHeight, c.height / 24) << c.id;
    EXPECT_DOUBLE_EQ(d.strokeCharWidth, c.height / 24) << c.id;
    EXPECT_EQ(d.strokeCharSpacing, c.spacing) << c.id;
    EXPECT_EQ(d.textPenId, 7) << c.id;
    EXPECT_EQ(d.fontFace, nullptr) << c.id;
  }
  EXPECT_EQ(d.SetFont(105), 50);
}

TEST(DrawFonts, LineFontDimensions) {
  PDraw d(0, DR_HDC, DR_COLORS_STANDARD);
  // Height is divided by 24 and width by 12, so 48 and 24 both give 2, and a width of 12 gives 1.
  // A width of 0 takes the height's unit.
  struct { double h, w, s, unitH, unitW; } cases[] = {{48, 0, 5, 2, 2}, {48, 24, 5, 2, 2}, {48, 12, 5, 2, 1}};
  for (auto& c : cases) {
    EXPECT_EQ(d.UpdateLineFontDimensions(c.h, c.w, c.s), 0);
    EXPECT_EQ(d.strokeCharHeight, c.unitH);
    EXPECT_EQ(d.strokeCharWidth, c.unitW);
    EXPECT_EQ(d.strokeCharSpacing, c.s);
  }
}

// A stroke-font text with unit measures, no spacing and the given alignment, drawn at p.
std::vector<RecordingBackend::Call> StrokeText(const char* text, int align, const double p[3], int textPen = 0) {
  RecordingBackend backend(DR_HDC);
  PDraw d(0, DR_HDC, DR_COLORS_STANDARD);
  // This hook only swaps the id, so no GDI pen is made; the drawing has no device context here.
  d.SetFunction_SetPen([](PDraw& draw, int id) {
    int previous = draw.penId;
    draw.penId = id;
    return previous;
  });
  d.penId = 1;
  d.strokeFont = true;
  d.textAlign = align;
  d.textPenId = textPen ? textPen : 1;
  // 24 by 12 makes both units 1, so the expected coordinates in the tests can be read directly as
  // glyph units.
  d.UpdateLineFontDimensions(24, 12, 0);
  d.DrawTextA(p, text);
  EXPECT_EQ(d.penId, 1);  // the caller's pen is back
  return backend.calls;
}

TEST(DrawFonts, StrokeTextIsAlignedAndDrawnLineByLine) {
  const double p[3] = {0, 0, 5};
  // Each of the two characters advances 12, so the text is 24 wide and half of that lies left of
  // the point: "H" covers -12 to 0 and "-" covers 0 to 12.
  auto lines = StrokeText("H-", 30, p);
  // "H" has five strokes from its origin, "-" one; centred: the text starts at -12.
  ASSERT_EQ(lines.size(), 6u);
  ExpectPoint(lines[0].points[0], -12, 0, 5);
  ExpectPoint(lines[0].points[1], -12, 24, 5);
  ExpectPoint(lines[4].points[1], 0, 0, 5);
  ExpectPoint(lines[5].points[0], 0, 12, 5);
  ExpectPoint(lines[5].points[1], 12, 12, 5);
  for (auto& line : lines) EXPECT_FALSE(line.closed);

  // Top alignment moves down a cell, right alignment by the whole width.
  lines = StrokeText("-", 2, p);
  ASSERT_EQ(lines.size(), 1u);
  // The dash lies at 12 in its 24-high cell, so y is 12 - 24 = -12; its width of 12 gives x = -12.
  ExpectPoint(lines[0].points[0], -12, -12, 5);
}

TEST(DrawFonts, UndefinedBytesDrawTheMissingBox) {
  const double p[3] = {0, 0, 0};
  // The literal is split because a hex escape takes every hex digit that follows, and the "1"
  // would become part of it.
  auto lines = StrokeText("\xe9" "1", 24, p);  // an accented letter, then "1"
  ASSERT_EQ(lines.size(), 4u + 3u);
  ExpectPoint(lines[0].points[1], 0, 24, 0);
  ExpectPoint(lines[1].points[1], 8, 24, 0);
  ExpectPoint(lines[3].points[1], 0, 0, 0);
  ExpectPoint(lines[4].points[0], 8, 0, 0);  // "1" starts 8 width units on
  ExpectPoint(lines[4].points[1], 12, 0, 0);
}

TEST(DrawFonts, TextIsDrawnInTheTextPen) {
  const double p[3] = {0, 0, 0};
  // Pen 4 differs from the caller's pen 1, so the recorded stroke shows the switch while
  // StrokeText checks that 1 comes back.
  auto lines = StrokeText("-", 24, p, 4);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].pen, 4);
}

}  // namespace
