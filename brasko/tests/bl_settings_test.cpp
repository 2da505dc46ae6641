// The settings record: its defaults, its validation, and its 632-byte block in a file and in the
// registry, as written and read back.
#include "Bl/BLSettings.h"

#include "PLib/Registry.h"

#include <zeftest/files.h>

#include <cmath>
#include <cstring>

#include <sys/stat.h>

namespace {

// The registry key of the program, opened for one test and closed after it.
class BlSettingsRegistry : public ::testing::Test {
protected:
  // Both values are deleted first because the tests write them and TearDown only closes the key. A
  // block left by RegistryRoundTrip would otherwise be found by
  // WithoutAValueTheInterfaceLanguageIsTaken, which needs Load to find none.
  void SetUp() override {
    Reg_Init("Tarsel", "Zefora web", "2006.6");
    Reg_DeleteAtt(nullptr, "General\\Settings");
    Reg_DeleteAtt(nullptr, "General\\InterfaceLng");
  }
  void TearDown() override { Reg_Close(); }
};

// The length comes from sizeof, so zero bytes inside the record are compared too and a difference
// in any field shows.
std::string Block(const C_BLSettings& s) { return std::string(reinterpret_cast<const char*>(&s), sizeof(s)); }

TEST(BlSettings, DefaultsOfANewRecord) {
  C_BLSettings s;
  // The record is stored as its raw bytes, so its size is the stored format: a field added or
  // widened changes what files and registry values must hold.
  EXPECT_EQ(sizeof(s), 632u);
  EXPECT_EQ(s.Marker, 0.4);
  EXPECT_EQ(s.LanguageId, 1512);
  EXPECT_EQ(s.PrintContents, 0);
  EXPECT_EQ(s.PrintViews, 1);
  EXPECT_EQ(s.PrintOutput, 1);
  EXPECT_STREQ(s.PrintFont, "Arial");
  EXPECT_EQ(s.SoundFilter, 30009);
  EXPECT_EQ(s.FlowUnit, 82722);
  EXPECT_EQ(s.TemperatureUnit, 30023);
  EXPECT_EQ(s.LengthUnit, 30001);
  EXPECT_EQ(s.PressureUnit, 82721);
  EXPECT_EQ(s.BubbleColor1, 0xFF8200);
  EXPECT_EQ(s.BubbleColor2, 0xA50000);
  EXPECT_EQ(s.BubblePattern1, 3);
  EXPECT_EQ(s.BubblePattern2, 4);
  EXPECT_EQ(s.WindowPlacement.width, 800);
  EXPECT_EQ(s.WindowPlacement.height, 600);
  EXPECT_EQ(s.WindowPlacement.showCommand, 10);
  // The program folder depends on where the test runs, so it is only required not to be empty.
  EXPECT_NE(s.ProgramDir[0], '\0');
  EXPECT_EQ(s.FileDialogDir[0], '\0');
  EXPECT_EQ(s.Validate(), 0);
}

// Each damaged field makes the whole block invalid; the defaults keep a language in range and
// the file-dialog folder.
TEST(BlSettings, ValidationReplacesADamagedBlockByTheDefaults) {
  struct Case {
    const char* what;
    void (*damage)(C_BLSettings&);
  };
  // The unit cases include values that are valid in another field: 30001 is the default length
  // unit but no flow unit, and 30023 the default temperature unit but no length unit. Each field
  // is therefore checked against its own list. The marker case moves 0.4 to the next double, so
  // the comparison has to be exact.
  const Case cases[] = {
      {"marker off by its last bit", [](C_BLSettings& s) { s.Marker = std::nextafter(0.4, 1.0); }},
      {"language 1600", [](C_BLSettings& s) { s.LanguageId = 1600; }},
      {"output kind 3", [](C_BLSettings& s) { s.PrintOutput = 3; }},
      {"empty font", [](C_BLSettings& s) { s.PrintFont[0] = '\0'; }},
      {"font without its end", [](C_BLSettings& s) { memset(s.PrintFont, 'A', sizeof(s.PrintFont)); }},
      {"control character in the font", [](C_BLSettings& s) { s.PrintFont[1] = '\n'; }},
      {"sound filter", [](C_BLSettings& s) { s.SoundFilter = 20044; }},
      {"flow unit", [](C_BLSettings& s) { s.FlowUnit = 30001; }},
      {"temperature unit", [](C_BLSettings& s) { s.TemperatureUnit = 0; }},
      {"length unit", [](C_BLSettings& s) { s.LengthUnit = 30023; }},
      {"pressure unit", [](C_BLSettings& s) { s.PressureUnit = -1; }},
      {"pattern 0", [](C_BLSettings& s) { s.BubblePattern1 = 0; }},
      {"pattern 7", [](C_BLSettings& s) { s.BubblePattern2 = 7; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    C_BLSettings s;
    // Values other than the defaults are set before the damage, so that a reset can be told from
    // an untouched field: the flow unit 30030 must go back to 82722, while the language and the
    // folder must stay.
    s.LanguageId = 1518;
    s.FlowUnit = 30030;
    strcpy(s.FileDialogDir, "/home/user/projects");
    c.damage(s);
    EXPECT_EQ(s.Validate(), 1);
    EXPECT_EQ(s.FlowUnit, 82722);
    EXPECT_EQ(s.Marker, 0.4);
    EXPECT_STREQ(s.PrintFont, "Arial");
    // Accepts 1512 as well as 1518 and nothing else, because one case damages the language itself:
    // 1600 is out of range and cannot be kept, while the other cases leave 1518 in place.
    EXPECT_EQ(s.LanguageId, s.LanguageId == 1512 ? 1512 : 1518);
    EXPECT_STREQ(s.FileDialogDir, "/home/user/projects");
  }
}

TEST(BlSettings, AFileDialogFolderWithoutItsEndIsEmptied) {
  C_BLSettings s;
  memset(s.FileDialogDir, 'x', sizeof(s.FileDialogDir));
  // Emptying the folder counts as a change, so the result is 1 although the other fields were
  // valid.
  EXPECT_EQ(s.Validate(), 1);
  EXPECT_EQ(s.FileDialogDir[0], '\0');
}

TEST(BlSettings, FileRoundTripKeepsEveryByte) {
  zeftest::TempDir dir("settings");
  const std::string path = dir.file("settings.bin");
  C_BLSettings s;
  s.LanguageId = 1518;
  s.TemperatureUnit = 30033;
  s.WindowPlacement.x = 17;
  strcpy(s.FileDialogDir, "/data/rooms");
  ASSERT_EQ(s.Save(path.c_str()), 0);
  // The file is exactly the record, with nothing before or after it.
  EXPECT_EQ(zeftest::ReadWholeFile(path), Block(s));

  C_BLSettings loaded;
  // 0 means that the stored block was valid and taken as it was; a Load that had to correct or
  // create something returns 1.
  EXPECT_EQ(loaded.Load(path.c_str()), 0);
  EXPECT_EQ(Block(loaded), Block(s));
}

// A save of the bytes the file holds already leaves the file itself in place (the same inode);
// any other content, a longer file included, is written anew.
TEST(BlSettings, ASaveOfTheSameBytesLeavesTheFileAsItIs) {
  zeftest::TempDir dir("settings");
  const std::string path = dir.file("settings.bin");
  C_BLSettings s;
  ASSERT_EQ(s.Save(path.c_str()), 0);
  // Gives 0 when the file cannot be examined. The inode tells a skipped write from a rewrite with
  // equal bytes, which comparing the contents could not.
  auto inode = [&] {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
  };
  const auto first = inode();
  ASSERT_EQ(s.Save(path.c_str()), 0);
  EXPECT_EQ(inode(), first);

  s.LanguageId = 1518;
  ASSERT_EQ(s.Save(path.c_str()), 0);
  // After a change the path names another file, so the new content was not written over the old
  // one in place.
  EXPECT_NE(inode(), first);
  EXPECT_EQ(zeftest::ReadWholeFile(path), Block(s));
  // The file now begins with the right 632 bytes and has one more. Comparing only the record's
  // length would take it for unchanged and leave the extra byte there.
  zeftest::WriteWholeFile(path, Block(s) + "x");
  ASSERT_EQ(s.Save(path.c_str()), 0);
  EXPECT_EQ(zeftest::ReadWholeFile(path), Block(s));
}

TEST(BlSettings, AMissingOrShortFileGivesTheDefaultsWrittenAtOnce) {
  zeftest::TempDir dir("settings");
  const std::string missing = dir.file("none.bin");
  C_BLSettings s;
  // Load creates the missing file itself, so a first start leaves a complete block behind.
  EXPECT_EQ(s.Load(missing.c_str()), 1);
  EXPECT_EQ(zeftest::ReadWholeFile(missing).size(), 632u);

  const std::string shortFile = dir.file("short.bin");
  C_BLSettings other;
  other.LanguageId = 1520;
  // Only 100 of the 632 bytes are stored. The language lies within them, so 1520 arrives in the
  // loaded record, and the file is then completed to the full block.
  zeftest::WriteWholeFile(shortFile, Block(other).substr(0, 100));
  C_BLSettings t;
  EXPECT_EQ(t.Load(shortFile.c_str()), 1);
  EXPECT_EQ(t.LanguageId, 1520);  // the bytes read are taken when they are valid
  EXPECT_EQ(zeftest::ReadWholeFile(shortFile), Block(t));
}

TEST(BlSettings, ALanguageOutOfRangeIsStoredAs1512) {
  zeftest::TempDir dir("settings");
  const std::string path = dir.file("settings.bin");
  C_BLSettings s;
  s.LanguageId = 1600;
  // The block goes to the file directly, not through Save, so that the bad language is certain to
  // be there when Load reads it.
  zeftest::WriteWholeFile(path, Block(s));
  C_BLSettings loaded;
  EXPECT_EQ(loaded.Load(path.c_str()), 1);
  EXPECT_EQ(loaded.LanguageId, 1512);
  C_BLSettings rewritten;
  // The stored bytes are copied out without a second Load, which would correct the language itself
  // and hide what the file really holds.
  memcpy(static_cast<void*>(&rewritten), zeftest::ReadWholeFile(path).data(), sizeof(rewritten));
  EXPECT_EQ(rewritten.LanguageId, 1512);
}

TEST(BlSettings, AFileOutsideAnExistingFolderIsNotWritten) {
  zeftest::TempDir dir("settings");
  C_BLSettings s;
  EXPECT_EQ(s.Save(dir.file("missing/settings.bin").c_str()), -1);
  // The parent folder exists here, yet a path that climbs with two dots is refused; the next call
  // names a folder instead of a file.
  EXPECT_EQ(s.Save((dir.path() + "/../settings.bin").c_str()), -1);
  EXPECT_EQ(s.Save(dir.path().c_str()), -1);
  EXPECT_FALSE(zeftest::ReadWholeFile(dir.file("missing/settings.bin")).size());
}

TEST_F(BlSettingsRegistry, RegistryRoundTrip) {
  C_BLSettings s;
  s.PressureUnit = 20048;
  ASSERT_EQ(s.Save(nullptr), 0);
  C_BLSettings loaded;
  // An empty path selects the registry just as a null one does.
  EXPECT_EQ(loaded.Load(""), 0);
  EXPECT_EQ(Block(loaded), Block(s));
}

TEST_F(BlSettingsRegistry, WithoutAValueTheInterfaceLanguageIsTaken) {
  Reg_SetIntAtt(nullptr, "General\\InterfaceLng", 1518);
  C_BLSettings s;
  // With no stored block the language comes from the separate interface value, and the full block
  // is written to the registry at once, as the size below shows.
  EXPECT_EQ(s.Load(nullptr), 1);
  EXPECT_EQ(s.LanguageId, 1518);
  int size = 0;
  char block[632];
  ASSERT_NE(Reg_GetAtt(nullptr, "General\\Settings", &size, block, sizeof(block)), nullptr);
  EXPECT_EQ(size, 632);
}

TEST_F(BlSettingsRegistry, AShorterValueIsReadButNotUsedNorRewritten) {
  char shortValue[100] = {};
  ASSERT_EQ(Reg_SetAtt(nullptr, "General\\Settings", sizeof(shortValue), shortValue), 1);
  C_BLSettings s;
  // Unlike a short file, a short registry value changes nothing: its zero bytes would have made
  // the marker 0, but 0.4 stays, Load returns 0 and the value keeps its 100 bytes.
  EXPECT_EQ(s.Load(nullptr), 0);
  EXPECT_EQ(s.Marker, 0.4);
  int size = 0;
  char block[632];
  ASSERT_NE(Reg_GetAtt(nullptr, "General\\Settings", &size, block, sizeof(block)), nullptr);
  EXPECT_EQ(size, 100);
}

TEST(BlSettings, UnitTextsFollowTheUnits) {
  C_BLSettings s;
  EXPECT_EQ(s.GetAreaUnitText(), 30055);
  EXPECT_EQ(s.GetVolumeUnitText(), 30056);
  EXPECT_EQ(s.GetGradientUnitText(), 30025);
  EXPECT_EQ(s.GetPowerPerAreaUnitText(), 30026);
  EXPECT_EQ(s.GetFlowPerAreaUnitText(), 30027);
  s.LengthUnit = 30049;
  s.TemperatureUnit = 30033;
  s.FlowUnit = 30030;
  EXPECT_EQ(s.GetAreaUnitText(), 30052);
  EXPECT_EQ(s.GetVolumeUnitText(), 30057);
  EXPECT_EQ(s.GetGradientUnitText(), 30036);
  EXPECT_EQ(s.GetPowerPerAreaUnitText(), 30037);
  EXPECT_EQ(s.GetFlowPerAreaUnitText(), 30060);
  // Only the flow unit changes here, so the step from 30060 to 30061 comes from it alone.
  s.FlowUnit = 30032;
  EXPECT_EQ(s.GetFlowPerAreaUnitText(), 30061);
}

}  // namespace
