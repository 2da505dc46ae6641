// The "<pdo>" serialiser: saving, loading, names, cuts and copies.
#include <gtest/gtest.h>

#include <memory>

#include "PDiagrams.h"
#include "plib_test_support.h"

namespace {

TEST(PDiagramsSerialize, SavesInRegistrationOrder) {
  PLogText header("Pressure drop");
  PLogPen pen;
  pen.lopnWidth.x = 16;
  PDiagramSerialize s;
  std::string out = "old";
  // Save replaces the string's old content instead of appending, so an empty serialiser leaves it
  // empty.
  EXPECT_EQ(s.Save(&out), 0);
  EXPECT_EQ(out, "");
  EXPECT_EQ(s.Load(""), 0);
  ASSERT_EQ(s.AddObject("HeaderLogText", &header), 0);
  ASSERT_EQ(s.AddObject("LogPen", &pen), 0);
  EXPECT_EQ(s.AddObject(nullptr, &pen), -1);
  EXPECT_EQ(s.AddObject("x", nullptr), -1);
  EXPECT_EQ(s.Save(&out), 0);
  // The two refused calls to AddObject left no entry behind, or their items would show up here.
  EXPECT_EQ(out, "<pdo name=\"HeaderLogText\">Pressure drop</pdo>\n<pdo name=\"LogPen\">0!16!0!0</pdo>\n");
  plibtest::ReportModes quiet(LOGMODE_SILENT);
  EXPECT_EQ(s.Save(nullptr), -1);
  EXPECT_EQ(s.Load(nullptr), -1);
}

TEST(PDiagramsSerialize, LoadRestoresEveryObject) {
  PLogText text("a b");
  PLogGrid grid(GRID_AXIS_Y, GRID_POSITION_LEFT, GRID_SCALE_LOG, 1, 10, 100, "10;20;50", -1, 0, "", 24, 100, 3);
  unsigned char bytes[3] = {1, 2, 0xFE};
  PDiagramSerialize s;
  // The serialiser works on the caller's own objects, not on copies: Load below writes into text,
  // grid and bytes, so they must stay alive as long as s is used.
  s.AddObject("Text", &text);
  s.AddObject("Grid", &grid);
  EXPECT_EQ(s.AddData("Bytes", bytes, 3), 0);
  EXPECT_EQ(s.AddData("Bytes", bytes, 0), -1);
  EXPECT_EQ(s.AddData("Bytes", nullptr, 3), -1);
  std::string saved;
  s.Save(&saved);
  // Everything is altered after saving, so the checks below pass only if Load really writes the
  // saved values back.
  text.text = "changed";
  grid.Reset();
  bytes[0] = bytes[1] = bytes[2] = 0;
  EXPECT_EQ(s.Load(saved.c_str()), 0);
  EXPECT_EQ(text.text, "a b");
  EXPECT_EQ(grid.steps, "10;20;50");
  EXPECT_EQ(grid.scale, GRID_SCALE_LOG);
  EXPECT_EQ(bytes[2], 0xFE);
}

TEST(PDiagramsSerialize, NamesCutsAndMissingItems) {
  plibtest::ReportModes quiet(LOGMODE_SILENT);
  PLogText a("a"), b("b"), kept("kept");
  PLogPen last;
  PDiagramSerialize s;
  s.AddObject("T", &a);
  s.AddObject("T", &b);
  s.AddObject("Missing", &kept);
  // Each registered entry looks up its own name, so leading junk and the unregistered "Other" are
  // passed over, and an entry without an item is no error.
  EXPECT_EQ(s.Load("junk<pdo name=\"Other\">x</pdo><pdo name=\"T\">first<cut</pdo>\n<pdo name=\"T\">second</pdo>"), 0);
  EXPECT_EQ(a.text, "first");  // both entries take the first item, cut at "<"
  EXPECT_EQ(b.text, "first");
  EXPECT_EQ(kept.text, "kept");
  EXPECT_EQ(s.Load("<pdo name=\"T\">no end"), 0);  // no "<" after the value: untouched
  EXPECT_EQ(a.text, "first");
  s.AddObject("Pen", &last);
  // A malformed value of the last entry decides the result even though the others loaded.
  EXPECT_EQ(s.Load("<pdo name=\"T\">x</pdo><pdo name=\"Pen\">1!2</pdo>"), -1);
  // Pen now stands first in the text, but the result is the same and T is still loaded after it.
  EXPECT_EQ(s.Load("<pdo name=\"Pen\">1!2</pdo><pdo name=\"T\">x</pdo>"), -1);
  EXPECT_EQ(a.text, "x");
}

// Copies share the data wrappers: each lives as long as a serialiser holds it, and is freed once.
TEST(PDiagramsSerialize, CopiesShareTheDataWrappers) {
  unsigned char bytes[2] = {0x12, 0x34};
  std::string saved;
  PDiagramSerialize assigned;
  {
    // Held by pointer so that the original can be destroyed while its copies are still in use.
    auto first = std::make_unique<PDiagramSerialize>();
    first->AddData("D", bytes, 2);
    PDiagramSerialize copy(*first);
    assigned = copy;
    first.reset();
    // The wrapper made by AddData must have outlived first here, and below it must outlive copy
    // too, leaving assigned as its last holder.
    copy.Save(&saved);
    EXPECT_EQ(saved, "<pdo name=\"D\">1234</pdo>\n");
  }
  EXPECT_EQ(assigned.Load("<pdo name=\"D\">abcd</pdo>"), 0);
  // The wrapper refers to the caller's array, so loading through a copy changes bytes itself.
  EXPECT_EQ(bytes[0], 0xAB);
  assigned.Save(&saved);
  EXPECT_EQ(saved, "<pdo name=\"D\">abcd</pdo>\n");
}

}  // namespace
