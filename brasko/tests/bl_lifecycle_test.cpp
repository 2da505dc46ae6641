// The interface object's life: both forms of Create, the construction failures and what they
// leave open, the caption and help file, and Dispose.
#include "bl_test_support.h"

#include "Bl/BLError.h"
#include "PLib/Registry.h"
#include "PTech/PTech.h"

#include <zeftest/files.h>

#include <cstring>
#include <string>

namespace {

// The message of the exception Create raises, or "" when it raised none.
std::string CreateFailure(const char* settingsFile) {
  try {
    C_BLDll::Dispose(C_BLDll::Create(BL_MODE_WEB, settingsFile));
  } catch (const C_BLError& e) {
    return e.what();
  }
  return "";
}

TEST(BlLifeCycle, CreateWithAFileReadsAndWritesIt) {
  zeftest::TempDir dir("bl");
  const std::string path = dir.file("settings.bin");
  C_BLSettings stored;
  stored.FlowUnit = 30030;
  stored.LanguageId = 1513;
  ASSERT_EQ(stored.Save(path.c_str()), 0);
  C_BLDll* bl = C_BLDll::Create(BL_MODE_WEB, path.c_str());
  ASSERT_NE(bl, nullptr);
  EXPECT_EQ(bl->Mode, BL_MODE_WEB);
  EXPECT_STREQ(bl->SettingsFile, path.c_str());
  EXPECT_EQ(bl->Settings.FlowUnit, 30030);
  bl->Settings.PressureUnit = 20048;
  EXPECT_EQ(C_BLDll::Dispose(bl), 0);
  C_BLSettings written;
  EXPECT_EQ(written.Load(path.c_str()), 0);
  EXPECT_EQ(written.PressureUnit, 20048);
  EXPECT_EQ(written.LanguageId, 1513);
}

// Without a path (null for the desktop, empty for the web) the settings live in the registry.
TEST(BlLifeCycle, CreateWithoutAPathKeepsTheSettingsInTheRegistry) {
  for (const char* path : {static_cast<const char*>(nullptr), ""}) {
    SCOPED_TRACE(path ? "empty path" : "null path");
    C_BLDll* bl = C_BLDll::Create(path ? BL_MODE_WEB : BL_MODE_DESKTOP, path);
    ASSERT_NE(bl, nullptr);
    EXPECT_EQ(bl->SettingsFile[0], '\0');
    bl->Settings.WindowPlacement.x = path ? 12 : 34;
    C_BLDll::Dispose(bl);
    Reg_Init("Tarsel", "Zefora web", "2006.6");
    C_BLSettings stored;
    EXPECT_EQ(stored.Load(nullptr), 0);
    EXPECT_EQ(stored.WindowPlacement.x, path ? 12 : 34);
    Reg_Close();
  }
}

TEST(BlLifeCycle, ConstructionOpensTheDatabasesAndFillsTheTexts) {
  bltest::Instance bl(false);
  ASSERT_NE(bl.get(), nullptr);
  EXPECT_GT(bl->ProjectDb, 0);
  EXPECT_NE(bl->TechDb, 0);
  EXPECT_NE(bl->KandoriDb, 0);
  EXPECT_NE(bl->TextTable, 0);
  EXPECT_STREQ(bl->Caption, "Zefora web - Version 2006.6");
  EXPECT_EQ(std::string(bl->HelpFile), std::string(bl->Settings.ProgramDir) + "\\Help\\ZeforaWeb_en.htm");
  EXPECT_EQ(bl->FileName[0], '\0');
  EXPECT_EQ(bl->Project, nullptr);
  EXPECT_EQ(bl->Units.Owner, bl.get());
  EXPECT_EQ(bl->ErrorListEnabled, 0);
  EXPECT_EQ(bl->ErrorList_Add(1, "id", "text", -1, 0, nullptr), -1);
}

// Defaulted settings take the bubble colours from the technical database; stored ones stay.
TEST(BlLifeCycle, BubbleColoursOfDefaultedSettingsComeFromTheTechnicalDatabase) {
  char cls[] = "clB", first[] = "PEN_BUBBLE1", second[] = "PEN_BUBBLE2";
  bltest::Instance fresh(false);
  ASSERT_NE(fresh.get(), nullptr);
  EXPECT_EQ(fresh->Settings.BubbleColor1,
            static_cast<int>(Tech_GetFloatAtt(fresh->TechDb, cls, first, 1403, 0xFF8200)));
  EXPECT_EQ(fresh->Settings.BubbleColor2,
            static_cast<int>(Tech_GetFloatAtt(fresh->TechDb, cls, second, 1403, 0xFF8200)));

  zeftest::TempDir dir("bl");
  const std::string path = dir.file("settings.bin");
  C_BLSettings stored;
  stored.BubbleColor1 = 0x123456;
  stored.BubbleColor2 = 0x654321;
  ASSERT_EQ(stored.Save(path.c_str()), 0);
  C_BLDll* bl = C_BLDll::Create(BL_MODE_WEB, path.c_str());
  ASSERT_NE(bl, nullptr);
  EXPECT_EQ(bl->Settings.BubbleColor1, 0x123456);
  EXPECT_EQ(bl->Settings.BubbleColor2, 0x654321);
  C_BLDll::Dispose(bl);
}

// Each missing database raises its step's text; a failed construction gives back what it opened
// (the leak check at the end of the run sees a database left open), so a later instance works.
TEST(BlLifeCycle, AMissingDatabaseRaisesItsText) {
  struct Case {
    const char* missing;
    const char* text;
  };
  const Case cases[] = {
      {"KTText.db", "Fatal error: Can't initialize TextAPI"},
      {"KTProject.vdd", "Fatal error: Cannot init project database."},
      {"KTTechnicalData.db", "Cannot init technical database."},
      {"Tarsel_06c.zrd", "Cannot init Kandori technical database."},
  };
  zeftest::TempDir dir("bl");
  const std::string settings = dir.file("settings.bin");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.missing);
    {
      bltest::Installation installation(c.missing);
      EXPECT_EQ(CreateFailure(settings.c_str()), c.text);
    }
    EXPECT_EQ(CreateFailure(settings.c_str()), "");
  }
}

TEST(BlLifeCycle, DisposeOfNullIsZero) { EXPECT_EQ(C_BLDll::Dispose(nullptr), 0); }

}  // namespace
