// The log objects' text forms: round trips, the worked examples, field counts and the byte forms.
#include <gtest/gtest.h>

#include <cstring>

#include "PDiagrams.h"
#include "plib_test_support.h"

namespace {

// Fields not set here keep PLogFont's defaults, which the worked example shows: text colour 0,
// background 16777215 and transparent 1.
PLogFont Arial() {
  PLogFont f;
  f.lfHeight = 10;
  f.lfWeight = 400;
  std::strcpy(f.lfFaceName, "Arial");
  return f;
}

TEST(PDiagramsLogObject, WorkedExamples) {
  PLogPen pen;
  pen.lopnWidth.x = 16;
  pen.lopnColor = 0xFF0000;
  PLogBrush brush;
  brush.lbColor = 0xC0C0C0;
  unsigned char bytes[] = {0x01, 0xAB, 0x7F};
  struct Case {
    // A reference member lets temporaries such as PLogGrid() sit in the table: brace-initialising
    // an aggregate extends their lifetime to that of cases. Building a Case through a constructor
    // would leave the references dangling.
    const PLogObject& obj;
    const char* text;
  } cases[] = {
      {pen, "0!16!0!16711680"},
      {brush, "0!12632256!0"},
      {Arial(), "10!0!0!0!400!0!0!0!0!0!0!0!0!Arial!0!16777215!1"},
      {PLogGrid(), "0!1!0!0.000000!1000.000000!!100!100!!6!100!0!1.000000"},
      {PLogText("qv [l/s]"), "qv [l/s]"},
      {PLogData(bytes, 3), "01ab7f"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.obj.ToString(), c.text);
}

// Every kind written and read back into a fresh object gives the same text (so the same fields).
TEST(PDiagramsLogObject, RoundTrips) {
  PLogPen pen;
  pen.lopnStyle = 2;
  pen.lopnWidth = POINT{-3, 7};
  pen.lopnColor = 0xFFFFFFFF;
  PLogBrush brush;
  brush.lbStyle = 2;
  brush.lbColor = 0x123456;
  brush.lbHatch = 5;
  PLogFont font = Arial();
  font.lfEscapement = -900;
  font.lfItalic = 255;
  // 200 lies above 127, so a character set passed through a signed byte would come back negative
  // and change the text.
  font.lfCharSet = 200;
  font.text_color = 0xFF;
  font.bk_color = 0;
  font.transparent = false;
  // The constructor and the text order their fields differently: factor is the fourth argument
  // here but the thirteenth and last field of the text, right after extra.
  PLogGrid grid(GRID_AXIS_Y, GRID_POSITION_RIGHT, GRID_SCALE_LOG, 0.5f, 10, 1000, "10;20;50;100", -1, 0, "", 24, 150,
                -42);
  // A default grid has two empty list fields, so its text holds "!!" twice; a reader that skipped
  // empty fields would come up short.
  PLogGrid empty;
  PLogText text("Pressure drop [Pa]");
  unsigned char bytes[] = {0x00, 0x80, 0xFF, 0x10};
  PLogData data(bytes, 4);

  PLogPen pen2;
  PLogBrush brush2;
  PLogFont font2;
  PLogGrid grid2, empty2;
  PLogText text2;
  unsigned char back[4] = {};
  // The reading side needs its own buffer of the same size, since the text carries no length and
  // the bytes are written straight into back.
  PLogData data2(back, 4);
  std::pair<PLogObject*, PLogObject*> pairs[] = {{&pen, &pen2},   {&brush, &brush2}, {&font, &font2}, {&grid, &grid2},
                                                 {&empty, &empty2}, {&text, &text2}, {&data, &data2}};
  for (auto& [from, to] : pairs) {
    std::string t = from->ToString();
    EXPECT_EQ(to->FromString(t.c_str()), 0) << t;
    EXPECT_EQ(to->ToString(), t);
  }
  // Equal texts cannot reveal a field that ToString leaves out, so some values are also checked
  // directly.
  EXPECT_EQ(data.ToString(), "0080ff10");
  EXPECT_EQ(std::memcmp(bytes, back, 4), 0);
  EXPECT_EQ(grid2.extra, -42);
  EXPECT_FLOAT_EQ(grid2.factor, 0.5f);
  EXPECT_EQ(grid2.steps, "10;20;50;100");
  EXPECT_FALSE(font2.transparent);
}

TEST(PDiagramsLogObject, FieldCounts) {
  plibtest::ReportModes quiet(LOGMODE_CONSOLE);
  plibtest::Console console;
  PLogPen pen;
  // A short string is refused but not undone: the fields present are stored, so x becomes 16 while
  // the colour is still 0.
  EXPECT_EQ(pen.FromString("0!16!0"), -1);
  EXPECT_EQ(pen.lopnWidth.x, 16);
  EXPECT_EQ(pen.lopnColor, 0u);
  EXPECT_EQ(pen.FromString("0!16!0!"), -1);  // a trailing "!" gives no fourth field
  EXPECT_EQ(pen.FromString("0!16!0!255!7"), -1);
  // The surplus fifth field makes the call return -1, yet the four before it have been stored.
  EXPECT_EQ(pen.lopnColor, 255u);
  EXPECT_EQ(pen.FromString(nullptr), -1);
  EXPECT_EQ(pen.FromString("0!!0!1"), 0);  // an empty field between two "!" counts
  std::string out = console.Take();
  EXPECT_NE(out.find("PLogPen::FromString ( const char *_str ) wrong parameter #5 in string \"0!16!0!255!7\""),
            std::string::npos);
  // Only a surplus field is reported by number; the strings above that lacked a fourth field just
  // returned -1.
  EXPECT_EQ(out.find("#4"), std::string::npos);

  PLogGrid grid;
  EXPECT_EQ(grid.FromString("0!1!0!0.000000!100.000000!20!100!100!!6!100!0"), -1);  // 12 fields
  // The missing thirteenth field leaves factor at its default of 1, while the maximum of 100 has
  // already replaced 1000.
  EXPECT_FLOAT_EQ(grid.factor, 1.0f);
  EXPECT_FLOAT_EQ(grid.max_val, 100.0f);
  EXPECT_EQ(grid.FromString("0!1!0!0.000000!100.000000!20!100!100!!6!100!0!2"), 0);
  EXPECT_FLOAT_EQ(grid.factor, 2.0f);
  // The empty sixth field still takes a place, which is what puts the 5 in the ninth, alt_steps.
  PLogGrid fromText("1!2!1!1!10!!-1!0!5!0!0!0!1");
  EXPECT_EQ(fromText.axis, GRID_AXIS_Y);
  EXPECT_EQ(fromText.alt_steps, "5");

  PLogFont font;
  std::string face(40, 'F');
  EXPECT_EQ(font.FromString(("10!0!0!0!400!0!0!0!0!0!0!0!0!" + face + "!0!16777215!1").c_str()), 0);
  // A name that is too long is cut, not refused: 31 letters and the terminator fill the 32
  // characters of lfFaceName.
  EXPECT_EQ(std::string(font.lfFaceName), face.substr(0, 31));
  EXPECT_EQ(font.FromString("1!2!3!4!5!257!0!0!0!0!0!0!0!A!0!0!7"), 0);  // a byte keeps its low 8 bits
  EXPECT_EQ(font.lfItalic, 1);
  // The last field was 7, so transparent accepts a nonzero value other than 1.
  EXPECT_TRUE(font.transparent);
  // Numbers read like atol: blanks, a sign, digits up to the first other character.
  EXPECT_EQ(pen.FromString("  -5x!1e3!abc!99999999999"), 0);
  // lopnStyle is unsigned and holds -5 as 4294967291, hence the cast back.
  EXPECT_EQ(static_cast<int>(pen.lopnStyle), -5);
  // Reading "1e3" stops at the e and gives 1, not 1000. For the oversized last field only
  // acceptance is checked, not the resulting colour.
  EXPECT_EQ(pen.lopnWidth.x, 1);
  EXPECT_EQ(pen.lopnWidth.y, 0);
}

TEST(PDiagramsLogObject, DataReadsIntoTheCallersBytes) {
  plibtest::ReportModes quiet(LOGMODE_SILENT);
  struct Case {
    const char* text;
    unsigned char want[4];
  } cases[] = {
      {"0a0B", {0x0A, 0x0B, 0x55, 0x55}},
      {"abc", {0xAB, 0x00, 0x55, 0x55}},
      {"zz", {0xEF, 0x55, 0x55, 0x55}},
      {"", {0x55, 0x55, 0x55, 0x55}},
      {"0102030405060708", {1, 2, 3, 4}},  // never past size
  };
  for (const auto& c : cases) {
    unsigned char buf[6];
    // The 0x55 filling makes untouched bytes visible: "abc" stores 0xAB, then 0x00 for the lone
    // last digit, and leaves the other bytes at 0x55. The two bytes beyond the wrapper's size of 4
    // act as a guard.
    std::memset(buf, 0x55, sizeof buf);
    PLogData d(buf, 4);
    EXPECT_EQ(d.FromString(c.text), 0) << c.text;
    EXPECT_EQ(std::memcmp(buf, c.want, 4), 0) << c.text;
    EXPECT_EQ(buf[4], 0x55);
  }
  PLogData none;
  // Without a buffer there is nowhere to store 0xFF, but that is no error; a null string still is.
  EXPECT_EQ(none.FromString("ff"), 0);
  EXPECT_EQ(none.ToString(), "");
  EXPECT_EQ(none.FromString(nullptr), -1);
  PLogText t("kept");
  EXPECT_EQ(t.FromString(nullptr), -1);
  EXPECT_EQ(t.text, "kept");
}

TEST(PDiagramsLogObject, FromRecords) {
  PLogFont f;
  // The colours and the flag come from the other arguments, so they are taken over even when the
  // null record makes the call return -1.
  EXPECT_EQ(f.FromLOGFONT(nullptr, 0xFF, 0x00FF00, false), -1);
  EXPECT_EQ(f.text_color, 0xFFu);
  EXPECT_EQ(f.bk_color, 0x00FF00u);
  EXPECT_FALSE(f.transparent);
  LOGPEN lp{PS_DASH, {5, 0}, 0x123};
  PLogPen p;
  EXPECT_EQ(p.FromLOGPEN(&lp), 0);
  EXPECT_EQ(p.ToString(), "1!5!0!291");
  EXPECT_EQ(p.FromLOGPEN(nullptr), -1);
  EXPECT_EQ(p.lopnStyle, UINT{PS_DASH});
  PLogBrush b;
  EXPECT_EQ(b.FromLOGBRUSH(nullptr), -1);
  PLogPen copy(p);
  EXPECT_EQ(copy.ToString(), p.ToString());
}

}  // namespace
